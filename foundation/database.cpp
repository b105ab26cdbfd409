// The connections and the statement runner under the shared procedures.
#include "database.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/sqlitefunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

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
    if (!db.driver())
        return QString();
    const QVariant handle = db.driver()->handle();
    // Qt hands the connection handle over as SQLHANDLE, a void pointer.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return QString();
    SQLHANDLE hdbc = *static_cast<const SQLHANDLE*>(handle.constData());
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

// How long a statement on the embedded database waits for another session's lock.
constexpr int kSqliteBusyMs = 5000;

// The embedded database's handle behind a driver; null on another road.
sqlite3* SqliteHandle(const QSqlDriver* driver)
{
    const QVariant connection = driver ? driver->handle() : QVariant();
    if (!connection.isValid() || qstrcmp(connection.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(connection.constData());
}

// The wait for a lock of a statement that may be stopped: as long as the usual busy time, and
// over once stopped.
int BusyUnlessStopped(void* stop, int tries)
{
    constexpr int kStepMs = 10;
    if (static_cast<const StatementStop*>(stop)->Stopped() || tries >= kSqliteBusyMs / kStepMs)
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

bool ExecOne(QSqlDatabase& db, SqlDialect::Target target, QStringView statement, Recordset* rs,
             QString& errText, int* rowsChanged = nullptr, StatementStop* stop = nullptr)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString text = SqlDialect::Translate(statement, target);
    // A statement that may be stopped: on the embedded database the connection's interrupt, and
    // a wait on another session's lock that ends once stopped; elsewhere the statement is
    // prepared first (the ODBC cancel needs its handle).
    struct Disarm {
        StatementStop* stop = nullptr;
        sqlite3* lite = nullptr;
        ~Disarm()
        {
            if (stop)
                stop->Arm({});
            if (lite)
                sqlite3_busy_timeout(lite, kSqliteBusyMs);
        }
    } disarm;
    bool ran = false;
    if (!stop) {
        ran = query.exec(text);
    } else if (sqlite3* lite = SqliteHandle(db.driver())) {
        disarm.stop = stop;
        disarm.lite = lite;
        sqlite3_busy_handler(lite, BusyUnlessStopped, stop);
        if (!stop->Arm([lite] { sqlite3_interrupt(lite); }))
            return Stopped(errText);
        ran = query.exec(text);
    } else if (query.prepare(text)) {
        disarm.stop = stop;
        if (!stop->Arm(StatementInterrupt(query)))
            return Stopped(errText);
        ran = query.exec();
    }
    if (!ran) {
        if (stop && stop->Stopped())
            return Stopped(errText);
        errText = Describe(query.lastError());
        SetError(ErrNo::Database, errText);
        return false;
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
    return true;
}

} // namespace

bool OpenConnection(const QString& connectionName, bool odbc, const QString& source)
{
    return OpenConnection(connectionName, ConnectionLogin{odbc, source, Globals::Workstation.DBUser,
                                                          Globals::Workstation.DBPassword});
}

bool OpenConnection(const QString& connectionName, const ConnectionLogin& login)
{
    const bool odbc = login.odbc;
    const QString& source = login.source;
    {
        const QMutexLocker lock(&DialectsLock());
        Dialects().remove(connectionName);
    }
    QSqlDatabase db =
        QSqlDatabase::addDatabase(odbc ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE"), connectionName);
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
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyMs));
    }
    if (!db.open()) {
        SetError(ErrNo::Database, Describe(db.lastError()));
        return false;
    }
    const SqlDialect::Target target = FindDialect(db);
    const QMutexLocker lock(&DialectsLock());
    Dialects().insert(connectionName, target);
    return true;
}

bool DatabaseAnswers(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return false;
    // An SQLite file is opened lazily: its catalogue is read to know it is there.
    QSqlQuery probe(db);
    return probe.exec(DialectOf(db) == SqlDialect::Target::SQLite ? QStringLiteral("select count(*) from sqlite_master")
                                                                 : QStringLiteral("select 1")) &&
           probe.next();
}

std::function<void()> StatementInterrupt(const QSqlQuery& query)
{
    const QSqlDriver* driver = query.driver();
    if (!driver)
        return {};
    const QVariant connection = driver->handle();
    if (connection.isValid() && qstrcmp(connection.typeName(), "sqlite3*") == 0) {
        sqlite3* db = SqliteHandle(driver);
        if (!db)
            return {};
        return [db] { sqlite3_interrupt(db); };
    }
    const QSqlResult* result = query.result();
    const QVariant statement = result ? result->handle() : QVariant();
    // Qt hands the ODBC statement handle over as SQLHANDLE, a void pointer.
    if (!statement.isValid() ||
        (qstrcmp(statement.typeName(), "SQLHANDLE") != 0 && qstrcmp(statement.typeName(), "void*") != 0))
        return {};
    SQLHANDLE stmt = *static_cast<const SQLHANDLE*>(statement.constData());
    if (!stmt)
        return {};
    return [stmt] { SQLCancel(stmt); };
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
