#pragma once
// The program's shared state, in four groups: the workstation's settings, the logged-in user and
// the user's view, the server link's settings, and the state the windows share while the program
// runs. Start-up, the login, the options dialog and the main window set these; every subsystem
// reads them. Each value has its default here and nowhere else; Reset() brings them all back.
//
// The shared windows (the main window, the hidden server link, the notice window) are widgets
// and live in foundation/widgets/sharedwindows.h.
#include "foundation/userview.h"

#include <QDate>
#include <QString>

#include <memory>

class clsLanguage;

namespace Globals {

// The workstation's settings: VADazuze.ini as the start-up sequence (ReadClientSettings), the
// main window and the options dialog read it.
struct WorkstationSettings {
    bool SQLServer = false; // false: the embedded SQLite file; true: the ODBC data sources
    bool GCM = false;
    QString CompanyName = QStringLiteral("Unknown");
    QString AdvertiseURL;
    qint32 LogQuery = 1;
    QString AlertNewJobSound;
    QString AlertTimeoutSound;
    qint16 ShowOnlyActiveJob = 1; // 1, or -1 for anything else
    bool ShowAllPending = true;
    bool ShowAllIncompleteTimeout = false;
    QString ReportPath;
    QString DataSource = QStringLiteral("VuviVedari.mdb");
    bool EscMode = true;

    // Language captions: the offset (0 English, 10000 Chinese (Simplified)) and the language
    // object's name.
    qint16 Language = 0;
    QString LangProgID = QStringLiteral("Lindquay.clsLanguage");

    // The database login of the ODBC road ([General] DBUser and DBPassword; the original used
    // the built-in login "sa" with a fixed password, kept here as the defaults). The password
    // is never written to a log.
    QString DBUser = QStringLiteral("sa");
    QString DBPassword = QStringLiteral("qxt");

    // How long a statement waits for another station's lock before it is given up ([General]
    // LockWaitSeconds; the access layer applies it to every connection it opens).
    int LockWaitSeconds = 10;

    // Job entry: which window the main window opens ([General] LoadNewJob: "1" the tabbed
    // window, else the single-list one) and whether common-area runners are found by location
    // alone ([General] ExpireLocationByRoom).
    QString LoadNewJob = QStringLiteral("1");
    bool ExpireLocationByRoom = false;

    // What the main window reads as it loads.
    qint16 RoomNoLen = 4;
    bool AllowVacant = true;
    QString FrontDesk = QStringLiteral("007");
    QString Property = QStringLiteral("*");
    QString MappedDrive = QStringLiteral("Z");
    QString URL;
    QString LoadRoomAssignment = QStringLiteral("1");

    // The options dialog's workstation flags: whether the paging list follows the job group
    // ([General] FilterPageGroup) and the assignee filter ([Refresh] AssignTo, kept in memory
    // only).
    bool FilterPageGroup = false;
    QString AssignTo = QStringLiteral("*");
};

// The logged-in user, the user's view (what the main window's lists show) and the user's
// rights, as the login and the options dialog leave them.
struct UserState {
    QString UserID;
    QString UserDept;
    QString ShowByType;
    QString ShowAddedBy;
    QString UserJobTypeFilter;
    QString UserStatusFilter;
    // True: the lists cover today alone; false: StartDate to EndDate (UserView::ViewDateRange).
    // Set from the user's row (UserView::TodayOnly); a user without one starts with false.
    bool UseSystemDate = false;
    QDate StartDate;
    QDate EndDate;
    // The seconds between two reloads of the main window's lists (the rule: UserView).
    int RefreshTime = UserView::DefaultRefreshSeconds;
    bool ReplyAllowed = false;
    QString SecurityJobTypeFilter;
    // The main window's commands the user's rights enable (the rights reader sets them; the
    // main window applies them to its own menus and toolbar).
    struct CommandRights {
        bool NewJob = false;
        bool Print = false;
        bool Reply = false;
        bool ScheduleJob = false;
        bool operator==(const CommandRights&) const = default;
    };
    CommandRights Rights;
};

// The server link's settings.
struct LinkSettings {
    QString CCServerIP = QStringLiteral("127.0.0.1");
    QString FTPUser;
    QString FTPPassword;
    // The port of the FTP service on the server host (CCServerIP); 0 = the standard port 21.
    quint16 FTPPort = 0;
};

// What the windows share while the program runs.
struct SessionState {
    // The language object; empty between its release and its next creation.
    std::shared_ptr<clsLanguage> LangObject;
    // The main window's load guard.
    bool RefreshBusy = false;
};

inline WorkstationSettings Workstation;
inline UserState User;
inline LinkSettings Link;
inline SessionState Session;

// Every value back to its default (tests start from here).
inline void Reset()
{
    Workstation = WorkstationSettings{};
    User = UserState{};
    Link = LinkSettings{};
    Session = SessionState{};
}

} // namespace Globals
