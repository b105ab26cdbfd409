#pragma once
// The main window's job-entry commands and the incoming-call pop-up.
//
// New Job (menu, Ctrl+V, toolbar button "New") and Schedule Job open the shared job-entry
// window: the tabbed frmNewJob when [General] LoadNewJob is "1", the single-list frmNewJob2
// under any other setting. The same window is brought forward while it is open, in the mode it
// was opened in: the mode belongs to the window, so a later Schedule Job never turns an open
// New Job window into a scheduled one. Both commands are enabled by the user's rights alone.
//
// Every job-entry window is connected to the main window: it stops and restarts its refresh
// timer and has its lists reloaded when it sends or closes; the timer runs again whenever a
// job-entry window goes, however it goes.
#include <QString>

class frmMain;
class frmNewJob;
class JobEntryForm;

namespace JobEntryMenus {

// Connects the commands (call once, after the main window has read its settings).
void Connect(frmMain* main);

// The commands themselves.
void NewJob();
void ScheduleJob();

// The incoming-call pop-up: a new tabbed job-entry window of its own, pre-filled with the
// caller (the server link's pop-up hook).
bool OpenNewJobPopUp(const QString& room, const QString& ext, const QString& guestCode, const QString& guestName);

// The shared window while it is open (null otherwise): either kind, and the tabbed one.
JobEntryForm* SharedForm();
frmNewJob* SharedWindow();

} // namespace JobEntryMenus
