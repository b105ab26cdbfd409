#pragma once
// The database access layer: one shared connection to the call-center database and one to
// the SMS gateway's database, a query that reads a record set and a statement runner.
//
// The road is chosen by Globals::Workstation.SQLServer:
//  - False (the embedded default): an SQLite file named by Globals::Workstation.DataSource (DATA_SOURCE),
//    taken from the program folder when the name is relative;
//  - True: the ODBC data source "VuviVedari" with the login Globals::Workstation.DBUser and
//    Globals::Workstation.DBPassword ([General] DBUser / DBPassword, defaults "sa" and the old built-in
//    password); the password is never logged.
// The SMS gateway is always the ODBC data source "SMSServer" with the same login.
// Every statement goes through the dialect bridge of its connection (sqldialect.h): none on
// SQL Server, the SQLite rewrites on an SQLite file, the PostgreSQL rewrites when the data
// source leads to PostgreSQL.
//
// Record sets are read into memory (recordset.h): they stay readable after the connection
// is closed. Failures are reported to the daily log and never shown; see each procedure.
#include "foundation/keymeaning.h"
#include "foundation/recordset.h"
#include "foundation/sqldialect.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <mutex>
#include "sourcesite.h"

namespace Module_Common {

// Whether a work on the station's worker reads or changes: the words of its wait and of its
// failure say which. Prepares: the database is given what this version of the program keeps on it
// (its key indexes, once after an upgrade); the wait notice says so, its failures are a change's.
// ServerAnswer: no work of the database but the wait for the call-center server's answer (HeldWait,
// stationworker.h); only the wait notice speaks of it.
enum class StationWorkKind { Changes, Reads, Prepares, ServerAnswer };

// Prepares the database layer on the calling thread, once: Qt's registry of database drivers is
// made here, and the program's end then takes the layer down before Qt takes the drivers down
// (the station's workers ended, the threads let go waited for, and no connection opened any more:
// OpenConnection refuses once the application object is going). OpenConnection and the station's
// workers call it; a program whose own threads open connections with Qt directly calls it first.
void PrepareDatabaseLayer();
// The connections OpenConnection opened since the program started (every thread).
int ConnectionsOpened();
// The statements that failed since the program started, on every connection and thread, whatever
// road ran them (ExecRS, ReadRows, a read posted to the station's worker, a background query): the
// database refused them, broke them off or gave up waiting for another session's lock. A statement
// stopped on purpose is not counted.
int StatementsFailed();

// The connection strings the original built (the SQL Server ones carry the password: keep
// them out of logs). Qt opens the same sources from the parts, not from these strings.
QString MainConnectionString();
QString SMSConnectionString();

// The shared main connection.
bool ConnectDB();   // closes and releases the held connection, opens a new one
bool ReConnectDB(); // opens a new one in place of the held one
void CloseDB();     // closes and releases an open connection; otherwise nothing
// True when a query returned at least one row; rs is then open on its first row. A read that
// failed gives false as one that found nothing does (errText tells them apart): once the main
// window is up a window reads through ReadRows (readresult.h), whose rows come only with their
// outcome. On the worker's road (the main window up, the main thread) ExecRS tells the hook of
// SetWorkerRoadExecRSHook of the site that called it.
bool ExecRS(const QString& sql, Recordset& rs, QString& errText,
            SourceSite site = SourceSite::current());
// Runs one statement on the shared connection opened afresh for it, closed after it.
bool ExecQuery(const QString& sql, QString& errText);

// The shared SMS gateway connection.
bool ConnectDBSMS();
bool ReConnectDBSMS();
void CloseDBSMS();
bool ExecRSSMS(const QString& sql, Recordset& rs, QString& errText);
bool ExecQuerySMS(const QString& sql, QString& errText);

// The state of the shared connections: held at all, and open.
bool DBConnectionPresent();
bool DBConnectionOpen();
QSqlDatabase DBConnection(); // invalid when absent
// Drops both shared connections whatever their state (program end, tests).
void ResetConnections();
bool SMSConnectionPresent();
bool SMSConnectionOpen();
QSqlDatabase SMSConnection();

// Lower-level calls for code that keeps connections of its own (the call-center server
// stand-in, the report engine); no shared state, no reports, no reconnects.

// Opens a new connection named connectionName to an SQLite file (odbc false; a relative
// path is taken from the program folder; the file must exist) or to an ODBC data source
// (with Globals::Workstation.DBUser / DBPassword). On failure the current error is set, the closed
// connection stays registered under the name, and false is returned.
bool OpenConnection(const QString& connectionName, bool odbc, const QString& source);
// The same with the login given: for a connection opened on another thread, which reads no
// setting the GUI thread may change meanwhile.
struct ConnectionLogin {
    bool odbc = false;
    QString source; // the SQLite file or the ODBC data source
    QString user;
    QString password;
    // How long a statement waits for a lock another session holds (LockWaitSeconds()).
    int lockWaitSeconds = 10;
};
bool OpenConnection(const QString& connectionName, const ConnectionLogin& login);
// The login of the shared main connection, from the workstation's settings now.
ConnectionLogin MainConnectionLogin();
// The login of the shared SMS gateway connection (its data source, the workstation's login).
ConnectionLogin SMSConnectionLogin();
// [General] LockWaitSeconds: how long a statement waits for a lock another station holds before
// it is given up. Every connection OpenConnection opens gets it: the busy time-out on an SQLite
// file, lock_timeout on PostgreSQL, LOCK_TIMEOUT on SQL Server. From 1 to 600, 10 by default.
int LockWaitSeconds();
// The words a statement given up after waiting that long reports in place of the database's own
// ("database is locked", "canceling statement due to lock timeout" ...): what waited, that it was
// given up, and what to do. The caller says what was not saved; a read's words say it read.
QString LockWaitText(int seconds, StationWorkKind kind = StationWorkKind::Changes);
// Whether a failure's description is those words (of a change or of a read).
bool IsLockWaitText(const QString& description);

// Runs work with a connection of its own to the call-center database (login), opened and closed
// on a thread of its own, so the program's main thread keeps answering while the database waits
// for another station's lock: its event loop runs meanwhile without the person's input (held,
// and delivered once the work ends), and after a moment the wait notice shows (see
// SetWaitNoticeHook). On any other thread the work runs on the calling thread. The work's result
// is returned and its current error (Module_Common::SetError) is set on the calling thread. When
// the connection cannot be opened the work is not run: the failure is reported under "ConnectDB"
// as ConnectDB reports it, errText = "The database could not be opened.", the current error set,
// false.
// kind: whether the work reads or changes (the wait notice's words, and a lock wait's).
bool RunOnConnectionOfItsOwn(const ConnectionLogin& login,
                             const std::function<bool(QSqlDatabase& db, QString& errText)>& work, QString& errText,
                             StationWorkKind kind = StationWorkKind::Changes);
// The same through a connection opened for the work and closed after it (on the main thread, in
// the station worker's turn, its kept connection left open), for a database the program opens for each use and closes
// after it (the SMS gateway's: a gateway gone since the last use is found at once, never answered
// by a connection kept open on it). A connection that cannot be opened is reported under
// openLabel.
bool RunOnConnectionOpenedForIt(const ConnectionLogin& login,
                                const std::function<bool(QSqlDatabase& db, QString& errText)>& work,
                                QString& errText, const QString& openLabel,
                                StationWorkKind kind = StationWorkKind::Changes);
// What shows while the main thread waits for such work: called with the longest wait
// (LockWaitSeconds) and whether the work reads or changes once the work has run for a moment; the
// function it returns takes the notice away. The widgets library installs it; without one nothing
// is shown.
using WaitNoticeHook = std::function<std::function<void()>(int seconds, StationWorkKind kind)>;
void SetWaitNoticeHook(WaitNoticeHook hook);

// Once the program's main window is up no statement runs on the main thread: a statement there
// waits for the database while the windows cannot answer (another station's lock holds readers
// too). The main window says when it is up; every statement road of this layer then calls the
// hook for a statement on the main thread, with the statement and the site named for it (see
// GuiThreadStatementsNamed; "" for a site not named). The test harness installs a hook that
// fails the test; without a hook nothing is done.
void SetMainWindowUp(bool up);
bool MainWindowUp();
using GuiThreadStatementHook = std::function<void(const QString& statement, const QString& namedSite)>;
void SetGuiThreadStatementHook(GuiThreadStatementHook hook);
// ExecRS on the worker's road: a read whose failure comes back as "no rows" unless its caller
// looks at errText. The hook is called with the statement and the site that called ExecRS
// (ExecRSSite: "folder/file.cpp:Class::Function"); the test harness fails a test in which a site
// it does not name does so, so every window's read goes through ReadRows. Without a hook nothing
// is done.
using WorkerRoadExecRSHook = std::function<void(const QString& statement, const QString& site)>;
void SetWorkerRoadExecRSHook(WorkerRoadExecRSHook hook);
// A caller's place as the hook names it: the file from the source tree's top folder on, and the
// function's qualified name without its return type and parameters.
QString ExecRSSite(const SourceSite& where);
// Names the main thread's statements while it lives (start-up before the main window, or a site
// still to be moved off the main thread): the hook is told the name.
class GuiThreadStatementsNamed {
public:
    explicit GuiThreadStatementsNamed(const char* site);
    ~GuiThreadStatementsNamed();
    GuiThreadStatementsNamed(const GuiThreadStatementsNamed&) = delete;
    GuiThreadStatementsNamed& operator=(const GuiThreadStatementsNamed&) = delete;
};

// Closes and unregisters a connection opened by OpenConnection.
void RemoveConnection(const QString& connectionName);
// The dialect the bridge uses for a connection (found out when it was opened).
SqlDialect::Target DialectOf(const QSqlDatabase& db);
// What "the same key" means on db's database (keymeaning.h), read once as OpenConnection opened
// it; the road's own (RoadKeyMeaning) on a connection opened otherwise.
KeyMeaning KeyMeaningOf(const QSqlDatabase& db);
// MainKeyMeaning (keymeaning.h): the same of the station's call-center database.
// Whether the database behind an open connection answers a statement that reads it: after a
// failed statement, a database that answers refused it; one that does not cannot be reached.
bool DatabaseAnswers(const QSqlDatabase& db);
// How to stop query's statement on the embedded database while another thread runs it: the
// interrupt of the connection, which may come at any time while the connection is open (before
// the statement starts it is forgotten). Taken in the running thread; callable from any thread
// until the connection is closed. Empty on another road: an ODBC statement that may be stopped
// runs through StoppableOdbcStatement (odbcstatement.h), whose cancel reaches only its execution.
std::function<void()> StatementInterrupt(const QSqlQuery& query);
// Runs a batch of statements separated by Chr(6) on db, each through the bridge; rs gets the
// last statement's rows (closed when it returned none). Stops at the first failing statement:
// false, errText = the database's description, the current error set.
bool RunOnConnection(QSqlDatabase& db, const QString& sql, Recordset& rs, QString& errText);
// A read that another thread may stop: the thread that runs the statements gives it to
// RunOnConnection; Stop(), from any thread, cancels the statement running in the database (the
// embedded database's interrupt, the ODBC cancel while it executes, the read of its rows at the
// next row) and keeps the batch's later ones from starting.
// A batch stopped fails with kStoppedText, its rows not kept. Stop may wait on the database's
// driver (the ODBC cancel reaches the server).
class StatementStop {
public:
    static const QString kStoppedText;
    void Stop();
    bool Stopped() const;

    // For the running thread: how to stop the statement it is about to run (an empty function
    // once it has ended). False when the read is already stopped.
    bool Arm(std::function<void()> interrupt);

    // Run in the reading thread just before the statement starts, and after the first row was
    // read (tests stop there); none when empty.
    std::function<void()> beforeStatement;
    std::function<void()> whileFetching;

private:
    mutable std::mutex lock_;
    std::function<void()> interrupt_;
    bool stopped_ = false;
};
bool RunOnConnection(QSqlDatabase& db, const QString& sql, Recordset& rs, QString& errText, StatementStop& stop);
// Starts a transaction on db that holds the write lock from its start: on SQLite "BEGIN
// IMMEDIATE" (a second writer waits for it, up to the busy time-out, instead of reading first
// and then failing with "database is locked"), elsewhere the driver's own. False with errText =
// the database's description and the current error set.
bool BeginWriteTransaction(QSqlDatabase& db, QString& errText);
// One statement on db through the bridge; rowsChanged = the rows it inserted, changed or
// deleted (-1 when the driver cannot tell); rs, when given, gets its rows (closed when it
// returned none). A failure: errText, the current error set, false.
bool ExecCounted(QSqlDatabase& db, const QString& sql, int& rowsChanged, QString& errText,
                 Recordset* rs = nullptr);

} // namespace Module_Common
