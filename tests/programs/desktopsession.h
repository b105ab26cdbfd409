#pragma once
// One operator's session at a desktop of its own, for the acceptance tests of the real
// Olvarin program: a virtual screen with a window manager (desktop.h), the demo hotel's
// program folder and stand-ins made and started by scripts/demo.sh on free ports, and the
// built client (build/programs/Olvarin) shown on that screen. The test types and clicks as a
// person does and checks what came of it in the demo database and in the pages the
// call-center stand-in received.
//
// Each test has a folder of its own, build/tests/programs/runs/<suite>.<test>/ (with the
// process id added while another run of the same test uses it), kept after the run: the demo folder (the
// client's logs in demo/Log/, the stand-ins' in demo/standins/), the client's output (client.log), the demo
// script's (demo.log), the steps with their times (steps.log) and, when the test failed, a picture of the
// screen (failure.png; box.png when an unexpected message box came).
//
// Several stations on one database server (UseStations): the demo script's --odbc road, its
// PostgreSQL server holding the hotel (its cluster in a temporary folder, its log kept as
// pg-server.log; where the test run has a server of its own, OLV_PG_PORT as scripts/test.sh
// gives it, a database of the test's own there instead, dropped at the end), and one client per station, each with its program folder (demo/stationK/,
// its logs in demo/stationK/Log/) and its output (clientK.log); the database checks then read
// that server.
#include "desktop.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

// Texts in the tests' messages as they read.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace DesktopTests {

using Desktop::kWaitMs;
using Desktop::Poll;
// How long the client may take to start, up to its login dialog (splash, server link).
constexpr int kStartMs = 90000;
// The colour of a list's highlighted row (the style's highlight; a tree view's is shaded a
// little from line to line).
constexpr QRgb kHighlight = 0x308cc6;
constexpr int kHighlightTolerance = 8;

// One item of a job as the operator types it on the job-entry forms, and the runner it is
// meant for.
struct JobItem {
    QString code;
    QString quantity;
    QString others;
    QString runnerTyped; // the start of the runner's name, typed into the runner box
    QString pager;       // that runner's pager
};
// Two pillows for a guest room, for Chloe Lim.
inline const JobItem kPillows{QStringLiteral("1002"), QStringLiteral("2"),
                              QStringLiteral("Feather-free please"), QStringLiteral("Chl"),
                              QStringLiteral("3103")};

class DesktopSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Several stations on one database server, for a fixture to call in its constructor: the
    // demo's PostgreSQL server with the hotel, and station k (1 ... count) the client of the
    // program folder demo/stationK (station id DEMO0k, its main window's title ends with
    // " - Station DEMO0k"). The test skips itself where the PostgreSQL server or its ODBC
    // driver is not installed. Without it, the one client of the demo folder on the embedded
    // database: station 0 of the calls below.
    void UseStations(int count) { stations_ = count; }

    // A key of the client's settings file (VADazuze.ini), before the client starts.
    void SetClientSetting(const QString& section, const QString& key, const QString& value, int station = 0);
    // Starts the client of the station's program folder: true once its process runs.
    bool StartClient(int station = 0);
    // Types the user and the password into the station's login dialog and presses Enter; its
    // main window's id ("" and a failure when it does not come).
    QString LogIn(const QString& user, const QString& password, int station = 0);
    QString StartAndLogIn(const QString& user, const QString& password, int station = 0);

    // The first window whose title matches the pattern (a regular expression), once it is
    // there; "" and a failure when none comes in time or a client ends meanwhile.
    QString WaitForWindow(const QString& titlePattern, int ms = kWaitMs);
    // The same among the windows of the station's client.
    QString StationWindow(int station, const QString& titlePattern, int ms = kWaitMs);
    // A window that was not there before (Screen().Windows() taken before the keys that
    // should bring it: a message box, say); "" when none comes (no failure).
    QString WaitForNewWindow(const QStringList& before, int ms = kWaitMs);
    // The windows on the screen, for a later WaitForNewWindow or NewWindow: taken again while a
    // window known to be there (`shown`) is missing from the look (xdotool's search may miss a window
    // on a busy machine, which would then look new).
    QStringList WindowsShowing(const QStringList& shown);
    // True while the window is on the screen: a look that misses it is taken again until it is
    // seen or kWaitMs has passed (one look may miss a window on a busy machine).
    bool StillShowing(const QString& window) { return WindowsShowing({window}).contains(window); }
    // The first window of `now` that is not in `before` ("" when none).
    static QString NewWindow(const QStringList& before, const QStringList& now);
    // True once the window is gone; false (no failure) when it is still there after ms.
    bool WaitUntilGone(const QString& window, int ms = kWaitMs);
    // Presses the key that must raise a message box (the box `what`): it comes on top of every
    // window, with the keyboard, and Enter takes it away.
    void ExpectBoxAnsweredWithEnter(const QString& key, const char* what);
    // The same for the box that came since `before` (Screen().Windows() taken before what
    // should raise it, a click say), a box of the station's client: its id ("" and a failure
    // when none came).
    // With `said`, what the box said (BoxText) before Enter took it away.
    QString AnswerBoxWithEnter(const QStringList& before, const char* what, int station = 0, QString* said = nullptr);
    // What the message box says, as its Ctrl+C copies it to the desktop's clipboard (its title,
    // its text and its buttons); "" and a failure when nothing came.
    QString BoxText(const QString& box);
    // Activates the window, presses the keys and waits for the window they open, which is
    // activated in turn ("" and a failure when it does not come).
    QString OpenWithKeys(const QString& from, const QStringList& keys, const QString& titlePattern);

    // Job entry, from the code box on: each box selects what it holds as it takes the focus,
    // so each text is typed straight over it; the item is added by the runner box's Enter.
    void TypeItem(const JobItem& item) const;
    // The item from the code box on, then Send.
    void TypeItemAndSend(const QString& window, const JobItem& item);
    // Send (Alt+S): the window closes once every item is saved. A message box instead (the
    // item never reached the list, a runner is missing ...) fails the test; it is taken away.
    void SendAndExpectClosed(const QString& window);

    // The lists: the top line of the highlighted row on the screen (the style's highlight
    // across at least minCount pixels of a line); -1 when no row is highlighted.
    int HighlightedRow(int minCount = 600) const;
    // A point of the main window in its job list below the rows, where a click gives the list
    // the keyboard.
    QPoint InJobList(const QString& main) const;
    // Presses the keys ("ctrl+Home", "ctrl+End", "Up" ...) in a list of the window until the
    // highlighted row is one that `wanted` takes (the list may still be settling, so the keys
    // are pressed again, as a person does); a click at `inList` (a point of the window below
    // the list's rows) gives the list the keyboard first, unless it is null (a click there may
    // take the highlight away and leave the current row: only a key that moves from it brings
    // the highlight back). Each try waits 5 s; keys that begin at an end of the list (Home,
    // End) are pressed again within a try while no row is highlighted. The highlighted row's
    // top line (-1 when none came).
    int ChooseRow(const QString& window, QPoint inList, const QStringList& keys,
                  const std::function<bool(int)>& wanted, int tries = 3);
    int ChooseRow(const QString& window, QPoint inList, const QString& key,
                  const std::function<bool(int)>& wanted, int tries = 3)
    {
        return ChooseRow(window, inList, QStringList{key}, wanted, tries);
    }
    // Reply Job of the pop-up menu of the main window's job list, on the row whose top line is
    // at `rowTop` of the screen: the follow-up dialog "Follow Up : <job>" ("" and a failure
    // when it does not come).
    QString ReplyToRow(const QString& main, int rowTop);
    // In the follow-up dialog: the status stays the first entry, "0 - Completed"; the text
    // (the runner and the extension boxes are passed), then Send: the toolbar's button clicked,
    // or Alt+S typed in the text box. True once the dialog has closed.
    enum class SendBy { Click, AltS };
    bool CompleteInFollowUp(const QString& dialog, const QString& text, SendBy send = SendBy::Click);

    // Ad-hoc messaging: Main > Adhoc Messaging (its A) of the main window ("" and a failure
    // when the window does not come); in it, the directory's first person (Aisha Rahman, pager
    // 3101) chosen and added with the keyboard, the focus then at the end of the message box,
    // after the sender's prefix; "Send Now..." at the window's lower right corner, with the
    // mouse.
    QString OpenAdhocMessaging(const QString& main);
    void AddFirstPersonAndGoToMessage() const;
    void ClickSendNow(const QString& adhoc) const;

    // The notice window of the station's client ("Incoming Messages"), once it has come to the
    // middle of the screen ("" and a failure when it does not); Alt+F4, the window manager's
    // close, empties it and sends it aside.
    QString NoticeInMiddle(int station = 0);
    // The same once it has come on screen anywhere: while a job-entry form is open it keeps clear
    // of the form's code box, item list and requester, and so may stand aside from the middle.
    QString NoticeOnScreen(int station = 0);
    void DismissNotice(const QString& notice);
    // Opens New Job from the main window with Ctrl+V and begins the pillows item as an operator
    // types it: room 1101, the code, the quantity, and "Feather" in its other details. The form's
    // window ("" when it did not open).
    QString BeginPillowsItem(const QString& main);

    // Whether every client started runs (false before any started).
    bool ClientRunning() const;
    // How a client ended: "ended (exit code n)" or "crashed (signal n)", "of station k ..."
    // on several stations; "" while every client runs.
    QString ClientEnd() const;
    // A failure when a client is no longer running, naming how it ended.
    void ExpectClientRunning(const char* when) const;
    // Why a wait of ms came to nothing: " in n s", or how a client ended meanwhile.
    std::string Meanwhile(int ms) const;

    // The demo database (on several stations, the database server's): every row of the
    // statement, its fields joined by "|".
    QStringList Rows(const QString& sql) const;
    // The demo SMS gateway's database (SMSServer.db of the demo folder): every row of the statement.
    QStringList SmsRows(const QString& sql) const;
    // Runs a statement that changes the database (the demo hotel, before the clients start).
    bool Execute(const QString& sql) const;
    // Another station's transaction on the stations' database, left open: the statements run in it
    // (a lock taken, say) and it stays open until Commit(), or until the object goes (then it is
    // rolled back). Started() is true once every statement has run.
    class OpenTransaction {
    public:
        bool Started() const { return started_; }
        bool Commit();
        ~OpenTransaction();

    private:
        friend class DesktopSession;
        QProcess psql_;
        bool started_ = false;
    };
    std::unique_ptr<OpenTransaction> BeginTransaction(const QStringList& statements) const;
    // Whether a statement of a client waits for a lock on the stations' database now.
    bool SomeoneWaitsForALock() const;
    // The rows of the statement once there are any ("" and a failure when none come).
    QStringList WaitForRows(const QString& sql, const QString& what, int ms = kWaitMs);
    // The highest job number in the table.
    qint64 LastJob(const QString& table = QStringLiteral("tbJobMaster")) const;
    // The highest follow-up number; the one follow-up since `after` must be a completion of
    // the job by the user with the text, and the job completed.
    qint64 LastFollowUp() const;
    void ExpectOneCompletionSince(qint64 after, const QString& job, const QString& user, const QString& text);

    // The call-center stand-in's control port: the pages the clients sent, one list of fields
    // each (calling number, pager, job, text, message id, photos), and its notices.
    QList<QStringList> Pages() const;
    QStringList WaitForPage(const std::function<bool(const QStringList&)>& wanted, const QString& what,
                            int ms = kWaitMs);
    bool Control(const QStringList& args, QString* out = nullptr) const;

    // A line of the test's steps.log: the seconds since the test began, then the text.
    void Note(const QString& text) const;

    const Desktop::Display& Screen() const { return desktop_; }
    QString RunFolder() const { return run_; }
    QString DemoFolder() const { return run_ + QStringLiteral("/demo"); }
    // The station's program folder: the demo folder, or demo/stationK.
    QString ProgramFolder(int station = 0) const;
    // The main window's id of the station's client, once logged in.
    QString MainWindow(int station = 0) const;
    // The process id of the station's client (0 before it started).
    qint64 ClientPid(int station = 0) const;

private:
    struct Client {
        QProcess process;
        QString main;
    };
    bool StartStandins(QString* why);
    void StopStandins();
    void StopClient();
    QString WaitForWindowOf(qint64 pid, const QString& titlePattern, int ms);
    // The statement through psql on the stations' database server (the stations' database, or
    // the one named): its rows, or false.
    bool Psql(const QString& sql, QStringList* rows, const QString& database = {}) const;
    // psql started on the stations' database server (the stations' database, or the one named),
    // tuples only and unaligned, with the arguments `more` after the connection's.
    void StartPsql(QProcess& p, const QString& database, const QStringList& more) const;

    Desktop::Display desktop_;
    QElapsedTimer clock_;
    QString run_;
    std::unique_ptr<QLockFile> runLock_;
    QProcess demo_;
    qint64 demoGroup_ = 0;
    std::map<int, std::unique_ptr<Client>> clients_; // by station
    int stations_ = 0;
    std::unique_ptr<QTemporaryDir> pgDir_; // the database server's cluster, on several stations
    quint16 controlPort_ = 0;
    quint16 pgPort_ = 0;
    // The stations' database on that server: the demo's on a server of its own.
    QString pgDatabase_ = QStringLiteral("vuvivedari");
};

} // namespace DesktopTests
