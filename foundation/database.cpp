// The connections and the statement runner under the shared procedures.
#include "database.h"

#include "foundation/captions.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/keyindexes.h"
#include "foundation/letgo.h"
#include "foundation/odbcstatement.h"
#include "foundation/programfolder.h"
#include "foundation/sqlitefunctions.h"
#include "foundation/stationworker.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QThread>
#include <QTimer>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace Module_Common {
namespace {

// The dialect of each open connection, by name; connections of other threads (a report read
// on a thread of its own) are opened and closed while the program's own are used.
QHash<QString, SqlDialect::Target>& Dialects()
{
    static QHash<QString, SqlDialect::Target> dialects;
    return dialects;
}

QMutex& DialectsLock()
{
    static QMutex lock;
    return lock;
}

// The lock wait each open connection was given, by name (for the words of a wait given up).
QHash<QString, int>& LockWaits()
{
    static QHash<QString, int> waits;
    return waits;
}

// What "the same key" means on each open connection's database, by connection name, and on each
// database opened since the program started, by "<odbc>|<source>" (under DialectsLock()).
QHash<QString, KeyMeaning>& KeyMeanings()
{
    static QHash<QString, KeyMeaning> meanings;
    return meanings;
}
QHash<QString, KeyMeaning>& SourceKeyMeanings()
{
    static QHash<QString, KeyMeaning> meanings;
    return meanings;
}

QString SourceOf(const ConnectionLogin& login) { return QString::number(int(login.odbc)) + QLatin1Char('|') + login.source; }

// The blanks a key is trimmed of in the statements on db: those its database holds.
QString KeyBlanksOf(const QSqlDatabase& db)
{
    const QMutexLocker lock(&DialectsLock());
    const auto it = KeyMeanings().constFind(db.connectionName());
    return it == KeyMeanings().constEnd() ? QString() : it->blanks;
}

// A character as the hex digits of its UTF-8 bytes, for a statement that holds ASCII alone.
QString Utf8Hex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex()); }

// What the key compare means on a database just opened: on PostgreSQL, the blanks of KeyBlanks()
// its encoding holds (a statement holding one it does not is refused whole: "has no equivalent in
// encoding") and the letters its upper() folds, read from the database itself.
KeyMeaning ReadKeyMeaning(QSqlDatabase& db, SqlDialect::Target target)
{
    KeyMeaning meaning = RoadKeyMeaning(target);
    if (target != SqlDialect::Target::PostgreSQL)
        return meaning;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select current_setting('server_encoding')")) || !query.next()) {
        WriteLog(QStringLiteral("The encoding of %1 could not be read (%2): its keys are compared as on UTF8.")
                     .arg(db.databaseName(), query.lastError().text()));
        return meaning;
    }
    const QString encoding = query.value(0).toString();
    const bool utf8 = encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
    // Whether the database's encoding holds a character (UTF8 holds every one).
    const auto holds = [&query, utf8](const QString& character) {
        return utf8 ||
               query.exec(QStringLiteral("select convert_from(decode('%1', 'hex'), 'UTF8')").arg(Utf8Hex(character)));
    };
    // SQL_ASCII is no encoding: its bytes above 127 mean nothing to the database, whose trim and
    // upper() then know the ASCII characters alone.
    const bool ascii = encoding.compare(QLatin1String("SQL_ASCII"), Qt::CaseInsensitive) == 0;
    if (!utf8) {
        QString held;
        for (const QChar c : SqlDialect::KeyBlanks())
            if (c.unicode() < 0x80 || (!ascii && holds(QString(c))))
                held += c;
        meaning.blanks = held;
    }
    // The database's upper() of an accented letter (the first its encoding holds) and of "ß", in
    // the database's own collation, as a column or a literal has it (convert_from's is "C").
    meaning.fold = KeyFold::Ascii;
    if (ascii)
        return meaning;
    for (const char16_t letter : {u'\u00e9', u'\u0436', u'\u03b1'}) {
        const QString small(QChar{letter});
        if (!holds(small))
            continue;
        if (query.exec(QStringLiteral("select upper(convert_from(decode('%1', 'hex'), 'UTF8') collate \"default\")").arg(Utf8Hex(small))) &&
            query.next() && query.value(0).toString() == small.toUpper())
            meaning.fold = KeyFold::Letters;
        break;
    }
    const QString sharpS(QChar{u'\u00df'});
    if (meaning.fold == KeyFold::Letters && holds(sharpS) &&
        query.exec(QStringLiteral("select upper(convert_from(decode('%1', 'hex'), 'UTF8') collate \"default\")").arg(Utf8Hex(sharpS))) &&
        query.next() && query.value(0).toString() == QLatin1String("SS"))
        meaning.fold = KeyFold::Full;
    if (meaning.blanks.size() != SqlDialect::KeyBlanks().size() || meaning.fold != KeyFold::Letters)
        WriteLog(QStringLiteral("%1 is a %2 database: a key is trimmed of the %3 blanks it holds and compared "
                                "without the case of %4.")
                     .arg(db.databaseName(), encoding)
                     .arg(meaning.blanks.size())
                     .arg(meaning.fold == KeyFold::Ascii ? QStringLiteral("the ASCII letters alone")
                                                        : QStringLiteral("every letter")));
    return meaning;
}

// A statement given up because another session held a lock longer than the connection waits:
// SQLite's busy or locked, PostgreSQL's lock_not_available, SQL Server's lock time-out.
bool GivenUpWaitingForALock(const QSqlDatabase& db, const QSqlError& error)
{
    const QString code = error.nativeErrorCode().trimmed();
    if (db.driverName() == QLatin1String("QSQLITE") && (code == QLatin1String("5") || code == QLatin1String("6")))
        return true;
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    for (const char* words : {"database is locked", "database table is locked", "lock timeout",
                              "lock request time out"})
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

QString Describe(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error.");
    return text;
}

// The database product behind an ODBC connection ("PostgreSQL", "Microsoft SQL Server" ...).
QString OdbcDbmsName(const QSqlDatabase& db)
{
    SQLHDBC hdbc = OdbcConnectionHandle(db);
    if (!hdbc)
        return QString();
    SQLCHAR name[128] = {0};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, name, sizeof(name), &length)))
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
}

SqlDialect::Target FindDialect(const QSqlDatabase& db)
{
    if (db.driverName() == QLatin1String("QSQLITE")) {
        RegisterSqliteFunctions(db);
        return SqlDialect::Target::SQLite;
    }
    if (db.driverName() == QLatin1String("QODBC")) {
        const QString dbms = OdbcDbmsName(db);
        if (dbms.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
            return SqlDialect::Target::PostgreSQL;
        if (dbms.contains(QLatin1String("SQLite"), Qt::CaseInsensitive))
            return SqlDialect::Target::SQLite;
    }
    return SqlDialect::Target::PassThrough;
}

// The lock wait a connection was opened with, in seconds (the setting's when it is not known).
int ConnectionLockWait(const QSqlDatabase& db)
{
    {
        const QMutexLocker lock(&DialectsLock());
        const auto it = LockWaits().constFind(db.connectionName());
        if (it != LockWaits().constEnd())
            return it.value();
    }
    return LockWaitSeconds();
}

// The embedded database's handle behind a driver; null on another road.
sqlite3* SqliteHandle(const QSqlDriver* driver)
{
    const QVariant connection = driver ? driver->handle() : QVariant();
    if (!connection.isValid() || qstrcmp(connection.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(connection.constData());
}

// The wait for a lock of a statement that may be stopped: as long as the connection's lock wait,
// and over once stopped.
struct BusyWait {
    const StatementStop* stop;
    int limitMs;
};

// Ends a statement of the embedded database once stopped: an interrupt given before the
// statement started is forgotten by the database, the stop is not.
int EndOnceStopped(void* stop)
{
    return static_cast<const StatementStop*>(stop)->Stopped() ? 1 : 0;
}

int BusyUnlessStopped(void* wait, int tries)
{
    constexpr int kStepMs = 10;
    const auto* w = static_cast<const BusyWait*>(wait);
    if (w->stop->Stopped() || tries >= w->limitMs / kStepMs)
        return 0;
    sqlite3_sleep(kStepMs);
    return 1;
}

// A batch of statements separated by Chr(6), the last one's rows to rs (RunOnConnection).
bool RunBatch(QSqlDatabase& db, const QString& sql, Recordset& rs, QString& errText, StatementStop* stop);

bool Stopped(QString& errText)
{
    errText = StatementStop::kStoppedText;
    SetError(ErrNo::Database, errText);
    return false;
}

std::atomic<int> g_statementsFailed{0};

// A failed statement: the database's words, or the lock wait's when it waited for another session.
bool Failed(const QSqlDatabase& db, const QSqlError& error, QString& errText)
{
    ++g_statementsFailed;
    errText = GivenUpWaitingForALock(db, error) ? LockWaitText(ConnectionLockWait(db)) : Describe(error);
    SetError(ErrNo::Database, errText);
    return false;
}

// A statement that may be stopped on the ODBC road: through a statement of our own whose
// cancel reaches only its execution (odbcstatement.h), never a call beside it.
bool ExecStoppableOdbc(QSqlDatabase& db, const QString& text, Recordset* rs, QString& errText, int* rowsChanged,
                       StatementStop& stop)
{
    StoppableOdbcStatement statement(db);
    // Disarmed before the statement goes: a stop in progress is waited for.
    struct Disarm {
        StatementStop& stop;
        ~Disarm() { stop.Arm({}); }
    } disarm{stop};
    if (!stop.Arm([&statement] { statement.Stop(); }))
        return Stopped(errText);
    if (!statement.Prepare(text))
        return Failed(db, statement.LastError(), errText);
    if (stop.beforeStatement)
        stop.beforeStatement();
    statement.afterFirstRow = stop.whileFetching;
    switch (statement.Execute()) {
    case StoppableOdbcStatement::Outcome::Stopped:
        return Stopped(errText);
    case StoppableOdbcStatement::Outcome::Failed:
        return Failed(db, statement.LastError(), errText);
    case StoppableOdbcStatement::Outcome::Executed:
        break;
    }
    if (rowsChanged)
        *rowsChanged = statement.RowsAffected();
    if (rs)
        rs->Load(statement);
    // Stopped while the rows came: what was read is not the whole answer.
    if (statement.Stopped()) {
        if (rs)
            rs->Close();
        return Stopped(errText);
    }
    // A read the database broke off after some rows (an error at a later row, the session
    // ended): the rows read are not the answer either.
    if (statement.LastError().isValid()) {
        if (rs)
            rs->Close();
        return Failed(db, statement.LastError(), errText);
    }
    return true;
}

// The rule that no statement runs on the program's main thread once its main window is up.
std::atomic<bool> g_mainWindowUp{false};

GuiThreadStatementHook& GuiThreadHook()
{
    static GuiThreadStatementHook hook;
    return hook;
}

// The site named for this thread's statements now (GuiThreadStatementsNamed), innermost last: a
// name opened on another thread (a stand-in's batch thread) never names the main thread's.
QList<const char*>& NamedSites()
{
    static thread_local QList<const char*> sites;
    return sites;
}

void CheckNotOnMainThread(QStringView statement)
{
    if (!g_mainWindowUp.load(std::memory_order_relaxed))
        return;
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || !GuiThreadHook())
        return;
    GuiThreadHook()(statement.toString(),
                    NamedSites().isEmpty() ? QString() : QString::fromLatin1(NamedSites().constLast()));
}

bool ExecOne(QSqlDatabase& db, SqlDialect::Target target, QStringView statement, Recordset* rs,
             QString& errText, int* rowsChanged = nullptr, StatementStop* stop = nullptr)
{
    CheckNotOnMainThread(statement);
    const QString text = SqlDialect::Translate(statement, target, KeyBlanksOf(db));
    sqlite3* lite = stop ? SqliteHandle(db.driver()) : nullptr;
    if (stop && !lite && OdbcConnectionHandle(db))
        return ExecStoppableOdbc(db, text, rs, errText, rowsChanged, *stop);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A statement that may be stopped on the embedded database: the connection's interrupt, a
    // look at the stop every thousand steps of the statement (an interrupt that came before it
    // started is forgotten), and a wait on another session's lock that ends once stopped.
    struct Disarm {
        StatementStop* stop = nullptr;
        sqlite3* lite = nullptr;
        int busyMs = 0;
        ~Disarm()
        {
            if (stop)
                stop->Arm({});
            if (lite) {
                sqlite3_busy_timeout(lite, busyMs);
                sqlite3_progress_handler(lite, 0, nullptr, nullptr);
            }
        }
    } disarm;
    BusyWait busy{stop, 0};
    bool ran = false;
    if (!lite) {
        ran = query.exec(text);
    } else {
        disarm.stop = stop;
        disarm.lite = lite;
        disarm.busyMs = busy.limitMs = ConnectionLockWait(db) * 1000;
        sqlite3_busy_handler(lite, BusyUnlessStopped, &busy);
        sqlite3_progress_handler(lite, 1000, EndOnceStopped, stop);
        if (!stop->Arm([lite] { sqlite3_interrupt(lite); }))
            return Stopped(errText);
        if (stop->beforeStatement)
            stop->beforeStatement();
        ran = query.exec(text);
    }
    if (!ran) {
        if (stop && stop->Stopped())
            return Stopped(errText);
        return Failed(db, query.lastError(), errText);
    }
    if (rowsChanged)
        *rowsChanged = query.numRowsAffected();
    if (rs)
        rs->Load(query);
    // Stopped while the rows came: what was read is not the whole answer.
    if (stop && stop->Stopped()) {
        if (rs)
            rs->Close();
        return Stopped(errText);
    }
    // Broken off by the database after some rows: the step or the fetch of a later row failed.
    if (rs && query.lastError().isValid()) {
        rs->Close();
        return Failed(db, query.lastError(), errText);
    }
    return true;
}

// How long the connection's statements wait for another session's lock, in the words of its
// database; a database that takes none of them keeps its own.
void SetLockWait(QSqlDatabase& db, SqlDialect::Target target, int seconds)
{
    const QString ms = QString::number(seconds * 1000);
    QString sql;
    if (db.driverName() == QLatin1String("QSQLITE"))
        return; // the busy time-out was given as it opened
    if (target == SqlDialect::Target::PostgreSQL)
        sql = QStringLiteral("SET lock_timeout = ") + ms;
    else if (target == SqlDialect::Target::SQLite)
        sql = QStringLiteral("PRAGMA busy_timeout = ") + ms;
    else
        sql = QStringLiteral("SET LOCK_TIMEOUT ") + ms;
    QSqlQuery query(db);
    query.exec(sql);
}

} // namespace

int LockWaitSeconds()
{
    const int seconds = Globals::Workstation.LockWaitSeconds;
    return seconds >= 1 && seconds <= 600 ? seconds : Globals::WorkstationSettings().LockWaitSeconds;
}

namespace {
const QString kLockWaitEnglish =
    QStringLiteral("Another station was saving to the same rows: this change waited %1 seconds for it to finish and "
                   "was given up. Try again in a moment; if it keeps waiting, ask at the other stations whether a "
                   "save or a report is still running.");
const QString kReadLockWaitEnglish =
    QStringLiteral("Another station was saving to the rows this window reads: the read waited %1 seconds for it to "
                   "finish and was given up. Try again in a moment; if it keeps waiting, ask at the other stations "
                   "whether a save or a report is still running.");
constexpr qint32 kLockWaitCaption = 836;
constexpr qint32 kReadLockWaitCaption = 1244;

// In the chosen language on the application's thread, which sets the language; in English on the
// threads that run statements (the caller words it again: RunOnConnectionOfItsOwn, ReadResult).
// Asked only of a language object that is there: a failed lookup would clear the current error.
QString LockWaitWords(StationWorkKind kind)
{
    const bool read = kind == StationWorkKind::Reads;
    const QString& english = read ? kReadLockWaitEnglish : kLockWaitEnglish;
    const QCoreApplication* app = QCoreApplication::instance();
    const bool chosen = app && QThread::currentThread() == app->thread() && Globals::Session.LangObject;
    return chosen ? Module_Main::CaptionText(read ? kReadLockWaitCaption : kLockWaitCaption, english) : english;
}
} // namespace

QString LockWaitText(int seconds, StationWorkKind kind) { return LockWaitWords(kind).arg(seconds); }

bool IsLockWaitText(const QString& description)
{
    // The words before the number of seconds, in English or in the chosen language.
    const auto head = [](const QString& text) { return text.left(text.indexOf(QStringLiteral("%1"))); };
    for (const QString& text : {kLockWaitEnglish, kReadLockWaitEnglish, LockWaitWords(StationWorkKind::Changes),
                                LockWaitWords(StationWorkKind::Reads)})
        if (!head(text).isEmpty() && description.startsWith(head(text)))
            return true;
    return false;
}

namespace {

// The database layer's end (PrepareDatabaseLayer). Qt's drivers' registry takes itself down in a
// routine of the application object's end, and registers that routine again whenever a driver is
// looked up afterwards (a connection made): two threads that do so at once put it on the list
// twice, and the application's end then runs it for ever. So no connection is made once the
// application object is going: the lock below is held while one is made, and while the end is
// marked.
std::mutex& MakingConnections()
{
    static std::mutex lock;
    return lock;
}
bool g_layerEnded = false; // under MakingConnections()
std::atomic<int> g_connectionsOpened{0};

// How long the program's end waits for a statement still running on a worker or a thread let go:
// it was told to stop (a let-go thread) or has the lock wait for its bound.
constexpr int kEndWaitMs = 10000;

void EndDatabaseLayer()
{
    {
        const std::lock_guard<std::mutex> hold(MakingConnections());
        g_layerEnded = true;
    }
    EndStationWorkers(std::max(kEndWaitMs, LockWaitSeconds() * 1000 + 5000));
    WaitForLetGoThreads(kEndWaitMs);
}

} // namespace

void PrepareDatabaseLayer()
{
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        // The drivers' registry first: its own end routine is then on the list before this one's,
        // which runs first (the list runs from its last).
        QSqlDatabase::drivers();
        qAddPostRoutine(&EndDatabaseLayer);
    });
}

int ConnectionsOpened() { return g_connectionsOpened.load(); }
int StatementsFailed() { return g_statementsFailed.load(); }

bool OpenConnection(const QString& connectionName, bool odbc, const QString& source)
{
    return OpenConnection(connectionName, ConnectionLogin{odbc, source, Globals::Workstation.DBUser,
                                                          Globals::Workstation.DBPassword, LockWaitSeconds()});
}

bool OpenConnection(const QString& connectionName, const ConnectionLogin& login)
{
    const bool odbc = login.odbc;
    const QString& source = login.source;
    {
        const QMutexLocker lock(&DialectsLock());
        Dialects().remove(connectionName);
        LockWaits().remove(connectionName);
        KeyMeanings().remove(connectionName);
    }
    const int lockWait = login.lockWaitSeconds >= 1 ? login.lockWaitSeconds : LockWaitSeconds();
    PrepareDatabaseLayer();
    QSqlDatabase db;
    {
        const std::lock_guard<std::mutex> hold(MakingConnections());
        if (g_layerEnded) {
            SetError(ErrNo::Database, QStringLiteral("The program is ending: no connection is opened."));
            return false;
        }
        db = QSqlDatabase::addDatabase(odbc ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE"), connectionName);
    }
    if (!db.isValid()) {
        SetError(ErrNo::Database, QStringLiteral("The database driver is not available."));
        return false;
    }
    if (odbc) {
        db.setDatabaseName(source); // the data source name alone
        db.setUserName(login.user);
        db.setPassword(login.password);
    } else {
        const QString path = QDir::isRelativePath(source) ? Module_Main::InProgramFolder(source) : source;
        if (!QFileInfo(path).isFile()) {
            // SQLite would create an empty database; a missing file is a failed open.
            SetError(ErrNo::Database, QStringLiteral("Could not find file '%1'.").arg(path));
            return false;
        }
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWait * 1000));
    }
    if (!db.open()) {
        SetError(ErrNo::Database, Describe(db.lastError()));
        return false;
    }
    ++g_connectionsOpened;
    const SqlDialect::Target target = FindDialect(db);
    SetLockWait(db, target, lockWait);
    const KeyMeaning meaning = ReadKeyMeaning(db, target);
    ConnectionLogin used = login;
    used.lockWaitSeconds = lockWait;
    MakeMissingKeyIndexes(db, used, target, meaning.blanks);
    const QMutexLocker lock(&DialectsLock());
    Dialects().insert(connectionName, target);
    LockWaits().insert(connectionName, lockWait);
    KeyMeanings().insert(connectionName, meaning);
    SourceKeyMeanings().insert(SourceOf(login), meaning);
    return true;
}

void SetMainWindowUp(bool up) { g_mainWindowUp = up; }

bool MainWindowUp() { return g_mainWindowUp; }

void SetGuiThreadStatementHook(GuiThreadStatementHook hook) { GuiThreadHook() = std::move(hook); }

GuiThreadStatementsNamed::GuiThreadStatementsNamed(const char* site) { NamedSites().append(site); }

GuiThreadStatementsNamed::~GuiThreadStatementsNamed() { NamedSites().removeLast(); }

bool DatabaseAnswers(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return false;
    CheckNotOnMainThread(u"(whether the database answers)");
    // An SQLite file is opened lazily: its catalogue is read to know it is there.
    QSqlQuery probe(db);
    return probe.exec(DialectOf(db) == SqlDialect::Target::SQLite ? QStringLiteral("select count(*) from sqlite_master")
                                                                 : QStringLiteral("select 1")) &&
           probe.next();
}

std::function<void()> StatementInterrupt(const QSqlQuery& query)
{
    sqlite3* db = SqliteHandle(query.driver());
    if (!db)
        return {};
    return [db] { sqlite3_interrupt(db); };
}

namespace {

WaitNoticeHook& WaitNotice()
{
    static WaitNoticeHook hook;
    return hook;
}

} // namespace

WaitNoticeHook& WaitNoticeOfStation() { return WaitNotice(); }

void SetWaitNoticeHook(WaitNoticeHook hook) { WaitNotice() = std::move(hook); }

namespace {

bool RunOffTheWindowsThread(const ConnectionLogin& login,
                            const std::function<bool(QSqlDatabase& db, QString& errText)>& work, QString& errText,
                            bool ownConnection, const QString& openLabel, StationWorkKind kind)
{
    errText.clear();
    const QCoreApplication* app = QCoreApplication::instance();
    // The window's thread waits for the station's worker (its kept connection, or in its turn one
    // opened for the work); another thread runs the work itself.
    const StationOutcome outcome = app && QThread::currentThread() == app->thread()
                                       ? (ownConnection ? RunOnStationWorkerOwnConnection(login, work, kind)
                                                        : RunOnStationWorker(login, work, kind))
                                       : RunOnFreshConnection(login, work);
    if (!outcome.opened) {
        // As ConnectDB tells it: the log line with the server's words, then the failure the
        // caller gives on, which names them too.
        SetError(ErrNo::Database,
                 outcome.openError.isEmpty() ? QStringLiteral("The database could not be opened.") : outcome.openError);
        ReportError(nullptr, openLabel, false);
        errText = CannotOpenText(outcome.openError);
        SetError(ErrNo::Database, errText);
        return false;
    }
    if (outcome.outage) {
        // The database's own words go to the log; the caller tells what it means.
        WriteLog(QStringLiteral("The database server could not be reached: ") +
                 (outcome.hasError ? outcome.error.description : outcome.errText));
        errText = OutageText(kind);
        SetError(ErrNo::Database, errText);
        return false;
    }
    errText = outcome.errText;
    // A wait given up is told in the chosen language, and as a read's when the work reads.
    if (IsLockWaitText(errText))
        errText = LockWaitText(login.lockWaitSeconds >= 1 ? login.lockWaitSeconds : LockWaitSeconds(), kind);
    if (outcome.hasError)
        SetError(outcome.error.number, outcome.error.description);
    return outcome.ok;
}

} // namespace

bool RunOnConnectionOfItsOwn(const ConnectionLogin& login,
                             const std::function<bool(QSqlDatabase& db, QString& errText)>& work, QString& errText,
                             StationWorkKind kind)
{
    return RunOffTheWindowsThread(login, work, errText, false, QStringLiteral("ConnectDB"), kind);
}

bool RunOnConnectionOpenedForIt(const ConnectionLogin& login,
                                const std::function<bool(QSqlDatabase& db, QString& errText)>& work,
                                QString& errText, const QString& openLabel, StationWorkKind kind)
{
    return RunOffTheWindowsThread(login, work, errText, true, openLabel, kind);
}

void RemoveConnection(const QString& connectionName)
{
    if (connectionName.isEmpty() || !QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    {
        const QMutexLocker lock(&DialectsLock());
        Dialects().remove(connectionName);
        LockWaits().remove(connectionName);
        KeyMeanings().remove(connectionName);
    }
    QSqlDatabase::removeDatabase(connectionName);
}

SqlDialect::Target DialectOf(const QSqlDatabase& db)
{
    {
        const QMutexLocker lock(&DialectsLock());
        const auto it = Dialects().constFind(db.connectionName());
        if (it != Dialects().constEnd())
            return it.value();
    }
    const SqlDialect::Target target = FindDialect(db);
    if (db.isOpen()) {
        const QMutexLocker lock(&DialectsLock());
        Dialects().insert(db.connectionName(), target);
    }
    return target;
}

KeyMeaning KeyMeaningOf(const QSqlDatabase& db)
{
    {
        const QMutexLocker lock(&DialectsLock());
        const auto it = KeyMeanings().constFind(db.connectionName());
        if (it != KeyMeanings().constEnd())
            return it.value();
    }
    return RoadKeyMeaning(DialectOf(db));
}

KeyMeaning MainKeyMeaning()
{
    const ConnectionLogin login = MainConnectionLogin();
    {
        const QMutexLocker lock(&DialectsLock());
        const auto it = SourceKeyMeanings().constFind(SourceOf(login));
        if (it != SourceKeyMeanings().constEnd())
            return it.value();
    }
    return RoadKeyMeaning(login.odbc ? SqlDialect::Target::PostgreSQL : SqlDialect::Target::SQLite);
}

const QString StatementStop::kStoppedText = QStringLiteral("The read was stopped.");

void StatementStop::Stop()
{
    const std::lock_guard<std::mutex> hold(lock_);
    stopped_ = true;
    if (interrupt_)
        interrupt_();
}

bool StatementStop::Stopped() const
{
    const std::lock_guard<std::mutex> hold(lock_);
    return stopped_;
}

bool StatementStop::Arm(std::function<void()> interrupt)
{
    const std::lock_guard<std::mutex> hold(lock_);
    interrupt_ = std::move(interrupt);
    return !stopped_;
}

bool RunOnConnection(QSqlDatabase& db, const QString& sql, Recordset& rs, QString& errText)
{
    return RunBatch(db, sql, rs, errText, nullptr);
}

bool RunOnConnection(QSqlDatabase& db, const QString& sql, Recordset& rs, QString& errText, StatementStop& stop)
{
    return RunBatch(db, sql, rs, errText, &stop);
}

namespace {

bool RunBatch(QSqlDatabase& db, const QString& sql, Recordset& rs, QString& errText, StatementStop* stop)
{
    errText.clear();
    rs.Close();
    if (!db.isOpen()) {
        errText = QStringLiteral("Operation is not allowed when the object is closed.");
        SetError(ErrNo::Database, errText);
        return false;
    }
    const SqlDialect::Target target = DialectOf(db);
    const QList<QStringView> statements = QStringView(sql).split(QChar(6));
    qsizetype last = statements.size() - 1;
    while (last >= 0 && statements[last].trimmed().isEmpty())
        --last;
    if (last < 0) {
        errText = QStringLiteral("The statement is empty.");
        SetError(ErrNo::Database, errText);
        return false;
    }
    for (qsizetype k = 0; k <= last; ++k) {
        if (statements[k].trimmed().isEmpty())
            continue;
        if (!ExecOne(db, target, statements[k], k == last ? &rs : nullptr, errText, nullptr, stop))
            return false;
    }
    return true;
}

} // namespace

bool BeginWriteTransaction(QSqlDatabase& db, QString& errText)
{
    errText.clear();
    if (db.driverName() != QLatin1String("QSQLITE")) {
        if (db.transaction())
            return true;
        errText = Describe(db.lastError());
        SetError(ErrNo::Database, errText);
        return false;
    }
    // The driver's commit and rollback end this transaction as they end one of its own.
    return ExecOne(db, SqlDialect::Target::PassThrough, u"BEGIN IMMEDIATE", nullptr, errText);
}

bool ExecCounted(QSqlDatabase& db, const QString& sql, int& rowsChanged, QString& errText, Recordset* rs)
{
    errText.clear();
    if (rs)
        rs->Close();
    rowsChanged = -1;
    if (!db.isOpen()) {
        errText = QStringLiteral("Operation is not allowed when the object is closed.");
        SetError(ErrNo::Database, errText);
        return false;
    }
    return ExecOne(db, DialectOf(db), sql, rs, errText, &rowsChanged);
}

// Used by the shared procedures (database_shared.cpp).
bool ExecStatement(QSqlDatabase& db, const QString& sql, Recordset* rs, QString& errText)
{
    errText.clear();
    if (!db.isOpen()) {
        errText = QStringLiteral("Operation is not allowed when the object is closed.");
        SetError(ErrNo::Database, errText);
        return false;
    }
    return ExecOne(db, DialectOf(db), sql, rs, errText);
}

} // namespace Module_Common
