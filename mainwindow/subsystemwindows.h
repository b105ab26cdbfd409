#pragma once
// The windows of the other subsystems, as the main window reaches them: the rows of its menu
// table, the hooks of its lists, and the wishes those windows send back (reload the lists,
// show a loading text). The start-up calls ConnectGridCommands before it builds the main
// window and ConnectToMain after.
#include "mainwindow/windowmenus.h"

#include <QList>

class frmMain;

namespace SubsystemWindows {

// The menu items these windows answer: Query, Adhoc Messaging, the Configuration menu, the
// HSKP and Material menus, Lost And Found, DMLog and DMCode, Print and GSM.
QList<WindowMenus::Row> Rows(frmMain* main);

// The job list's double-click and pop-up menu, and the toolbar's Reply: the job view, the
// follow-up dialog, the courtesy call and the re-assignment.
void ConnectGridCommands();

// The windows' owner, and their reload and loading-text wishes to the main window.
void ConnectToMain(frmMain* main);

} // namespace SubsystemWindows
