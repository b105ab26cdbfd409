// The shared connections to the call-center and SMS databases and the procedures on them.
#include "database.h"

#include "foundation/clock.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/keyindexes.h"
#include "foundation/readresult.h"
#include "foundation/stationworker.h"

#include <QCoreApplication>
#include <QThread>

namespace Module_Common {

// database.cpp: one statement through the bridge of db (rs filled when given).
bool ExecStatement(QSqlDatabase& db, const QString& sql, Recordset* rs, QString& errText);

namespace {

// One shared connection: the name it is registered under, "" while none is held.
struct SharedConnection {
    const char* prefix;
    QString name;
    int serial = 0;
};

SharedConnection g_main{"Olvarin.DB", {}, 0};
SharedConnection g_sms{"Olvarin.SMS", {}, 0};

const QString kMainDsn = QStringLiteral("VuviVedari");
const QString kSmsDsn = QStringLiteral("SMSServer");

QSqlDatabase Held(const SharedConnection& c)
{
    return c.name.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(c.name, false);
}

void Release(SharedConnection& c)
{
    RemoveConnection(c.name);
    c.name.clear();
}

// Opens a new connection and holds it (held, closed, when the open fails).
bool OpenNew(SharedConnection& c, bool odbc, const QString& source)
{
    // Qt keeps one connection per name: a replaced connection is closed, not left behind.
    Release(c);
    c.name = QString::fromLatin1(c.prefix) + QLatin1Char('.') + QString::number(++c.serial);
    return OpenConnection(c.name, odbc, source);
}

bool OpenMain(SharedConnection& c)
{
    const ConnectionLogin login = MainConnectionLogin();
    return OpenNew(c, login.odbc, login.source);
}

// One statement on the held connection (no copy of it outlives the call, so that a close
// after a failure releases it cleanly).
bool ExecOnHeld(const SharedConnection& c, const QString& sql, Recordset* rs, QString& errText)
{
    QSqlDatabase db = Held(c);
    return ExecStatement(db, sql, rs, errText);
}

QString DbmsString(const QString& dsn)
{
    return QStringLiteral("Provider=MSDASQL;") + QStringLiteral("DSN=") + dsn + QStringLiteral(";UID=") +
           Globals::Workstation.DBUser + QStringLiteral("; PWD=") + Globals::Workstation.DBPassword +
           QStringLiteral(";");
}

QString ReconnectedLine(const char* name)
{
    return QString::fromLatin1(name) + QStringLiteral(" Reconnected ") + GeneralDate(Clock::Now());
}

// The common course of ExecRS and ExecRSSMS after the connection step.
bool ReadRecordset(SharedConnection& c, const QString& sql, Recordset& rs, QString& errText,
                   const char* procedure, void (*close)(), bool (*reconnect)(), const char* logName)
{
    rs.Close();
    if (!ExecOnHeld(c, sql, &rs, errText)) {
        rs.Close();
        ReportError(nullptr, sql + QLatin1Char(':') + QLatin1String(procedure), false);
        close();
        if (reconnect())
            WriteLog(ReconnectedLine(logName));
        return false;
    }
    if (!rs.IsOpen())
        return false; // a statement without rows: a closed record set
    if (rs.RecordCount() <= 0) {
        rs.Close();
        return false;
    }
    rs.MoveFirst();
    return true;
}

// Once the main window is up, the main thread's statements on the call-center database run on
// the station's worker, on its kept connection (stationworker.h): the main thread waits with its
// event loop running (the windows paint, the person's input is held and delivered after), and
// the shared connection is not used. Before that (start-up, the login) and on any other thread
// they run on the shared connection as they always did.
bool OnWorkerRoad()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return MainWindowUp() && app && QThread::currentThread() == app->thread();
}

// Whether the database answered after the last failed statement of ExecRS: its reconnect opened a
// connection (a refused statement, not an outage).
bool g_answeredAfterFailure = true;

// The worker's connection could not be opened: told as ConnectDB tells it (the log line with the
// server's words); errText the words of it for the caller, set as the current error.
void TellCannotOpen(const StationOutcome& out, const QString& label, QString& errText)
{
    SetError(ErrNo::Database,
             out.openError.isEmpty() ? QStringLiteral("The database could not be opened.") : out.openError);
    ReportError(nullptr, label, false);
    errText = CannotOpenText(out.openError);
    SetError(ErrNo::Database, errText);
}

// The current error a failed work left behind, set on this thread.
void TakeWorkError(const StationOutcome& out)
{
    if (out.hasError)
        SetError(out.error.number, out.error.description);
    else
        SetError(ErrNo::Database, out.errText);
}

// A statement on the worker's connection: rs (when given) gets its rows; it reads when rs is given.
StationOutcome StatementOnWorker(const QString& sql, Recordset* rs)
{
    Recordset rows;
    const StationOutcome out = RunOnStationWorker(
        MainConnectionLogin(),
        [&sql, &rows, rs](QSqlDatabase& db, QString& err) { return ExecStatement(db, sql, rs ? &rows : nullptr, err); },
        rs ? StationWorkKind::Reads : StationWorkKind::Changes);
    if (rs)
        *rs = out.ok ? rows : Recordset();
    return out;
}

// ExecRS on the worker: a failed statement is reported. A database that refused it still answers
// and the connection stays; one that no longer answers (the worker closed the connection) is
// reconnected to, as on the shared connection ("ExecRS Reconnected" in the log).
bool ReadOnWorker(const QString& sql, Recordset& rs, QString& errText)
{
    rs.Close();
    const StationOutcome out = StatementOnWorker(sql, &rs);
    const QString label = sql + QStringLiteral(":ExecRS");
    if (!out.opened) {
        TellCannotOpen(out, QStringLiteral("ConnectDB"), errText);
        ReportError(nullptr, label, false);
        g_answeredAfterFailure = false;
        return false;
    }
    if (!out.ok) {
        // A failure always has its words: an empty text means "no rows" to the callers.
        errText = !out.errText.isEmpty() ? out.errText
                  : out.hasError && !out.error.description.isEmpty() ? out.error.description
                                                                     : OutageText(StationWorkKind::Reads);
        TakeWorkError(out);
        if (IsLockWaitText(errText)) {
            errText = LockWaitText(LockWaitSeconds(), StationWorkKind::Reads);
            SetError(ErrNo::Database, errText);
        }
        ReportError(nullptr, label, false);
        g_answeredAfterFailure = !out.outage;
        if (!out.outage)
            return false;
        const StationOutcome again = RunOnStationWorker(
            MainConnectionLogin(), [](QSqlDatabase&, QString&) { return true; }, StationWorkKind::Reads);
        g_answeredAfterFailure = again.opened;
        if (again.opened) {
            WriteLog(ReconnectedLine("ExecRS"));
        } else {
            QString words;
            TellCannotOpen(again, QStringLiteral("ReConnectDB"), words);
        }
        return false;
    }
    if (!rs.IsOpen())
        return false;
    if (rs.RecordCount() <= 0) {
        rs.Close();
        return false;
    }
    rs.MoveFirst();
    return true;
}

} // namespace

QString MainConnectionString()
{
    if (Globals::Workstation.SQLServer)
        return DbmsString(kMainDsn);
    QString text = QStringLiteral(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=##DATA_SOURCE##;Persist Security Info=False");
    return text.replace(QStringLiteral("##DATA_SOURCE##"), Globals::Workstation.DataSource,
                        Qt::CaseSensitive);
}

QString SMSConnectionString() { return DbmsString(kSmsDsn); }

ConnectionLogin MainConnectionLogin()
{
    const bool odbc = Globals::Workstation.SQLServer;
    return {odbc, odbc ? kMainDsn : Globals::Workstation.DataSource, Globals::Workstation.DBUser,
            Globals::Workstation.DBPassword, LockWaitSeconds()};
}

ConnectionLogin SMSConnectionLogin()
{
    return {true, kSmsDsn, Globals::Workstation.DBUser, Globals::Workstation.DBPassword, LockWaitSeconds()};
}

void ResetConnections()
{
    CloseStationConnection();
    Release(g_main);
    Release(g_sms);
    ForgetKeyIndexesTried();
}

bool DBConnectionPresent() { return !g_main.name.isEmpty(); }
bool DBConnectionOpen() { return Held(g_main).isOpen(); }
QSqlDatabase DBConnection() { return Held(g_main); }
bool SMSConnectionPresent() { return !g_sms.name.isEmpty(); }
bool SMSConnectionOpen() { return Held(g_sms).isOpen(); }
QSqlDatabase SMSConnection() { return Held(g_sms); }

namespace {
// ConnectDB and ReConnectDB on the worker's road: its connection opened (afresh for a reconnect).
bool OpenOnWorker(bool afresh, const char* label)
{
    const auto nothing = [](QSqlDatabase&, QString&) { return true; };
    const StationOutcome out = afresh ? RunOnStationWorkerReopened(MainConnectionLogin(), nothing, StationWorkKind::Reads)
                                      : RunOnStationWorker(MainConnectionLogin(), nothing, StationWorkKind::Reads);
    if (out.opened)
        return true;
    QString words;
    TellCannotOpen(out, QString::fromLatin1(label), words);
    return false;
}
} // namespace

bool ConnectDB()
{
    if (OnWorkerRoad())
        return OpenOnWorker(false, "ConnectDB");
    if (!OpenMain(g_main)) {
        ReportError(nullptr, QStringLiteral("ConnectDB"), false);
        CloseDB();
        return false;
    }
    return true;
}

bool ReConnectDB()
{
    if (OnWorkerRoad())
        return OpenOnWorker(true, "ReConnectDB");
    if (!OpenMain(g_main)) {
        ReportError(nullptr, QStringLiteral("ReConnectDB"), false);
        CloseDB();
        return false;
    }
    return true;
}

void CloseDB()
{
    if (DBConnectionPresent() && DBConnectionOpen())
        Release(g_main);
}

void CloseDBSMS()
{
    if (SMSConnectionPresent() && SMSConnectionOpen())
        Release(g_sms);
}

bool ConnectDBSMS()
{
    if (!OpenNew(g_sms, true, kSmsDsn)) {
        ReportError(nullptr, QStringLiteral("ConnectDBSMS"), false);
        return false;
    }
    return true;
}

bool ReConnectDBSMS()
{
    if (!OpenNew(g_sms, true, kSmsDsn)) {
        ReportError(nullptr, QStringLiteral("ReConnectDBSMS"), false);
        return false;
    }
    return true;
}

namespace {
WorkerRoadExecRSHook& WorkerRoadExecRS()
{
    static WorkerRoadExecRSHook hook;
    return hook;
}
} // namespace

void SetWorkerRoadExecRSHook(WorkerRoadExecRSHook hook) { WorkerRoadExecRS() = std::move(hook); }

QString ExecRSSite(const SourceSite& where)
{
    // The source tree's top folder is where this file's folder sits.
    static const QString kSelf = QStringLiteral("foundation/database_shared.cpp");
    static const QString top = [] {
        const QString self = QString::fromUtf8(SourceSite::current().file_name());
        return self.endsWith(kSelf) ? self.left(self.size() - kSelf.size()) : QString();
    }();
    QString file = QString::fromUtf8(where.file_name());
    if (!top.isEmpty() && file.startsWith(top))
        file = file.mid(top.size());
    // "bool Ns::Class::Function(const QString&) const" -> "Ns::Class::Function"; a lambda is
    // named by the function it is written in.
    QString function = QString::fromUtf8(where.function_name());
    function = function.left(function.indexOf(QLatin1Char('(')));
    function = function.mid(function.lastIndexOf(QLatin1Char(' ')) + 1);
    return file + QLatin1Char(':') + function;
}

bool ExecRS(const QString& sql, Recordset& rs, QString& errText, SourceSite site)
{
    errText.clear();
    if (sql.trimmed().isEmpty()) {
        rs.Close();
        return false;
    }
    if (OnWorkerRoad()) {
        if (WorkerRoadExecRS())
            WorkerRoadExecRS()(sql, ExecRSSite(site));
        return ReadOnWorker(sql, rs, errText);
    }
    if (!DBConnectionPresent())
        ConnectDB();
    return ReadRecordset(g_main, sql, rs, errText, "ExecRS", CloseDB, ReConnectDB, "ExecRS");
}

ReadResult ReadRows(const QString& sql)
{
    const QString label = sql + QStringLiteral(":ExecRS");
    if (OnWorkerRoad()) {
        Recordset rows;
        StationOutcome out = StatementOnWorker(sql, &rows);
        if (out.ok)
            return ReadResult::Read(std::move(rows));
        // Told in the log as ExecRS tells it; the worker opens its connection again only when the
        // database was gone (a refused read keeps it).
        if (!out.opened) {
            QString words;
            TellCannotOpen(out, QStringLiteral("ConnectDB"), words);
        } else {
            TakeWorkError(out);
        }
        ReportError(nullptr, label, false);
        return ReadResult::Failure(std::move(out));
    }
    if (!DBConnectionPresent() || !DBConnectionOpen())
        ConnectDB();
    StationOutcome out;
    if (!DBConnectionOpen()) {
        out.openError = HasError() ? CurrentError().description : QString();
        ReportError(nullptr, label, false);
        return ReadResult::Failure(std::move(out));
    }
    out.opened = true;
    Recordset rows;
    QString errText;
    if (ExecOnHeld(g_main, sql, &rows, errText))
        return ReadResult::Read(std::move(rows));
    out.errText = errText;
    out.hasError = HasError();
    out.error = CurrentError();
    out.outage = !IsLockWaitText(errText) && !DatabaseAnswers(DBConnection());
    ReportError(nullptr, label, false);
    if (out.outage) {
        CloseDB();
        if (ReConnectDB())
            WriteLog(ReconnectedLine("ExecRS"));
    }
    return ReadResult::Failure(std::move(out));
}

bool ReadFoundNoRows(const QString& errText)
{
    // On the worker's road a failure always has its words; on the shared connection an empty
    // text is also what a connection that could not open leaves.
    return errText.isEmpty() && (OnWorkerRoad() || DBConnectionPresent());
}

bool AnsweredAfterFailedRead()
{
    return OnWorkerRoad() ? g_answeredAfterFailure : DatabaseAnswers(DBConnection());
}

SqlDialect::Target MainDialect()
{
    if (OnWorkerRoad()) {
        SqlDialect::Target target = SqlDialect::Target::PassThrough;
        RunOnStationWorker(
            MainConnectionLogin(),
            [&target](QSqlDatabase& db, QString&) {
                target = DialectOf(db);
                return true;
            },
            StationWorkKind::Reads);
        return target;
    }
    if (!DBConnectionPresent() || !DBConnectionOpen())
        ConnectDB();
    return DialectOf(DBConnection());
}

bool ExecRSSMS(const QString& sql, Recordset& rs, QString& errText)
{
    errText.clear();
    if (sql.trimmed().isEmpty()) {
        rs.Close();
        return false;
    }
    // The SMS connection is not opened here: the main window opens it with ConnectDBSMS.
    return ReadRecordset(g_sms, sql, rs, errText, "ExecRSSMS", CloseDBSMS, ReConnectDBSMS, "ExecQuerySMS");
}

bool ExecQuery(const QString& sql, QString& errText)
{
    errText.clear();
    if (OnWorkerRoad()) {
        const StationOutcome out = StatementOnWorker(sql, nullptr);
        if (out.opened && out.ok)
            return true;
        QString description;
        if (!out.opened) {
            TellCannotOpen(out, QStringLiteral("ConnectDB"), description);
        } else {
            description = out.errText;
            TakeWorkError(out);
        }
        errText = sql + QStringLiteral(" : ") + description;
        ReportError(nullptr, sql + QStringLiteral(":ExecQuery"), false);
        return false;
    }
    bool result = false;
    ConnectDB(); // every statement runs on a connection opened afresh for it
    if (!DBConnectionPresent())
        return false;
    bool run = DBConnectionOpen();
    if (!run)
        run = ConnectDB();
    if (run) {
        QString description;
        if (!ExecOnHeld(g_main, sql, nullptr, description)) {
            errText = sql + QStringLiteral(" : ") + description;
            ReportError(nullptr, sql + QStringLiteral(":ExecQuery"), false);
            return false; // the connection stays as the failure left it
        }
        result = true;
    }
    CloseDB();
    return result;
}

bool ExecQuerySMS(const QString& sql, QString& errText)
{
    errText.clear();
    bool result = false;
    if (!SMSConnectionPresent())
        ConnectDBSMS();
    if (ConnectDBSMS()) {
        if (!ExecOnHeld(g_sms, sql, nullptr, errText)) {
            ReportError(nullptr, sql + QStringLiteral(":ExecQuerySMS"), false);
            CloseDBSMS();
            if (ReConnectDBSMS())
                WriteLog(ReconnectedLine("ExecQuerySMS"));
            return false;
        }
        result = true;
    }
    CloseDBSMS();
    return result;
}

} // namespace Module_Common
