#pragma once
// The main window's job-entry commands and the incoming-call pop-up.
//
// New Job (menu, Ctrl+V, toolbar button "New") and Schedule Job open the shared tabbed
// job-entry window (frmNewJob) when [General] LoadNewJob is "1": the same window is brought
// forward while it is open. Under any other setting these commands name the single-list
// window, which this program does not have: they stay disabled, whatever the user's rights.
//
// Every job-entry window is connected to the main window: it stops and restarts its refresh
// timer and has its lists reloaded when it sends or closes.
#include <QString>

class frmMain;
class frmNewJob;

namespace JobEntryMenus {

// Connects the commands (call once, after the main window has read its settings).
void Connect(frmMain* main);

// The commands themselves.
void NewJob();
void ScheduleJob();

// The incoming-call pop-up: a new job-entry window of its own, pre-filled with the caller
// (the server link's pop-up hook).
bool OpenNewJobPopUp(const QString& room, const QString& ext, const QString& guestCode, const QString& guestName);

// The shared window while it is open (null otherwise).
frmNewJob* SharedWindow();

} // namespace JobEntryMenus
