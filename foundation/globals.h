#pragma once
// The program's shared state: one instance of each, under its own name. Start-up, the login,
// the options dialog and the main window set these; every subsystem reads them.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class clsLanguage;

namespace Globals {

// Start-up settings (VADazuze.ini), read by the start-up sequence and ReadClientSettings.
inline bool SQLServer = false;
inline bool GCM = false;
inline QString CompanyName = QStringLiteral("Unknown");
inline QString AdvertiseURL;
inline qint32 LogQuery = 1;
inline QString AlertNewJobSound;
inline QString AlertTimeoutSound;
inline qint16 ShowOnlyActiveJob = 1; // 1, or -1 for anything else
inline bool ShowAllPending = true;
inline bool ShowAllIncompleteTimeout = false;
inline QString ReportPath;
inline QString DataSource = QStringLiteral("VuviVedari.mdb");
inline bool EscMode = true;

// Server link settings.
inline QString CCServerIP = QStringLiteral("127.0.0.1");
inline QString FTPUser;
inline QString FTPPassword;

// Language captions.
inline qint16 Language = 0; // 0 English, 10000 Chinese (Simplified)
inline QString LangProgID = QStringLiteral("Lindquay.clsLanguage");
// The language object; empty between its release and its next creation.
inline std::shared_ptr<clsLanguage> LangObject;

// The logged-in user and the user's view.
inline QString UserID;
inline QString UserDept;
inline QString ShowByType;
inline QString ShowAddedBy;
inline QString UserJobTypeFilter;
inline QString UserStatusFilter;
inline bool UseSystemDate = true;
inline QString StartDate;
inline QString EndDate;
inline QString RefreshTime = QStringLiteral("60");

// User rights.
inline bool ReplyAllowed = false;
inline QString SecurityJobTypeFilter;

// The main window's load guard.
inline bool RefreshBusy = false;

// The shared windows: the main window, the hidden server link and the notice window.
inline QPointer<QWidget> MainForm;
inline QPointer<QWidget> SocketForm;
inline QPointer<QWidget> IncomingForm;

// The database login of the ODBC road ([General] DBUser and DBPassword of VADazuze.ini; the
// original used the built-in login "sa" with a fixed password, kept here as the defaults).
// The password is never written to a log.
inline QString DBUser = QStringLiteral("sa");
inline QString DBPassword = QStringLiteral("qxt");

// The list views' sort direction, flipped by every column-click handler and read by the
// number comparison of Module_ListView.
inline bool SortDescending = false;

// Job entry: the mode the job-entry window was opened in (Schedule Job: true), which window
// the main window opens ([General] LoadNewJob: "1" the tabbed window, else the single-list
// one) and whether common-area runners are found by location alone ([General]
// ExpireLocationByRoom).
inline bool ScheduleMode = false;
inline QString LoadNewJob = QStringLiteral("1");
inline bool ExpireLocationByRoom = false;

// The job choice: the job code the operator chose last, its description, the room (or
// location id) at the moment of the choice, and the code whose first character gives the job
// type for the room lookups. Nothing clears them; the next choice replaces them.
inline QString JobChoiceCode;
inline QString JobChoiceDesc;
inline QString JobChoiceRoomNo;
inline QString JobChoiceLookupCode;

// The main window: the settings it reads from VADazuze.ini as it loads (RoomNoLen ...
// LoadRoomAssignment; LoadNewJob and ExpireLocationByRoom are above), its refresh count,
// the recipients counted by the ad-hoc and room-assignment windows, and the status text of
// the job-list row last selected.
inline qint16 RoomNoLen = 4;
inline bool AllowVacant = true;
inline QString FrontDesk = QStringLiteral("007");
inline QString Property = QStringLiteral("*");
inline QString MappedDrive = QStringLiteral("Z");
inline QString URL;
inline QString LoadRoomAssignment = QStringLiteral("1");
inline qint32 RefreshTick = 0;
inline qint16 SelectedCount = 0;
inline QString SelectedJobStatus;

// The port of the FTP service on the server host (CCServerIP); 0 = the standard port 21.
inline quint16 FTPPort = 0;

// The options dialog's workstation flags: whether the paging list follows the job group
// ([General] FilterPageGroup) and the assignee filter ([Refresh] AssignTo, kept in memory only).
inline bool FilterPageGroup = false;
inline QString AssignTo = QStringLiteral("*");

} // namespace Globals
