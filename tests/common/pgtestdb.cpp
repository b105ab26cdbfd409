#include "pgtestdb.h"

#include "foundation/pgcompat.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace PgTestDb {
namespace {

QString DriverPath(const char* file)
{
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc/", "/usr/lib/aarch64-linux-gnu/odbc/",
                            "/usr/lib/odbc/", "/usr/local/lib/"}) {
        const QString path = QString::fromLatin1(dir) + QString::fromLatin1(file);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString::fromLatin1(file);
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QString kAdmin = QStringLiteral("PgTestDb.admin");
const QString kTest = QStringLiteral("PgTestDb.test");

QString AdminConnectionString(const QString& database)
{
    return QStringLiteral("DRIVER={%1};SERVER=127.0.0.1;PORT=%2;DATABASE=%3;UID=olvtest;PWD=olvtest")
        .arg(DriverPath("psqlodbcw.so"))
        .arg(Port())
        .arg(database);
}

QString Exec(const QString& connection, const QString& sql)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery query(db);
    if (!query.exec(sql))
        return sql + QStringLiteral(" : ") + query.lastError().text();
    return QString();
}

// The thread whose connections the tests' own session is among.
QThread*& SessionThread()
{
    static QThread* thread = nullptr;
    return thread;
}

QString& CompatTemplate()
{
    static QString name;
    return name;
}

// Whether the test database is still to be made as a copy of the compatibility template: it is
// made when first used, unless the first use is FromTemplate, which makes it from its own template
// straight away (a copy made and dropped again unused took a checkpoint, a copy and a drop).
bool& CopyPending()
{
    static bool pending = false;
    return pending;
}

// A template database's name: "olvtpl_" and a digest of what it was made from, so a changed
// script or demo row makes a new one.
QString TemplateName(const QByteArray& key)
{
    return QStringLiteral("olvtpl_") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24));
}

bool DatabaseExists(const QString& name)
{
    QSqlQuery query(QSqlDatabase::database(kAdmin, false));
    return query.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(name)) && query.next();
}

// Ends the sessions of the database name and waits for each until its process has gone
// (pg_terminate_backend's wait, which looks every 10 ms). The server's own statements that need
// a database nobody is in (DROP DATABASE ... WITH (FORCE), ALTER DATABASE ... RENAME) look again
// for sessions only every 100 ms, and one the process has just closed is nearly always still
// leaving then.
void EndSessionsIn(const QString& name)
{
    Exec(kAdmin,
         QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = '%1' "
                        "AND pid <> pg_backend_pid()")
             .arg(name));
}

// Drops the database name, if there is one.
QString DropIfExists(const QString& name)
{
    EndSessionsIn(name);
    return Exec(kAdmin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

// Runs work on a connection of its own to the database connectionString names, closed again
// before it returns (a database someone is in cannot be copied or renamed).
QString WithConnection(const QString& connectionString, const std::function<QString(QSqlDatabase&)>& work)
{
    const QString name = QStringLiteral("PgTestDb.build");
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(connectionString);
        why = db.open() ? work(db) : db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return why;
}

// Makes the template database name when the server has none: a copy of base that fill(its
// connection string) completes. Test processes start side by side: one makes it under an
// advisory lock of the server while the others wait for it, and it gets its name only once
// complete. "" or why not.
QString EnsureTemplate(const QString& name, const QString& base, const std::function<QString(const QString&)>& fill)
{
    if (DatabaseExists(name))
        return QString();
    const QString lockKey = QStringLiteral("hashtext('%1')").arg(name);
    QString why = Exec(kAdmin, QStringLiteral("SELECT pg_advisory_lock(%1)").arg(lockKey));
    if (!why.isEmpty())
        return why;
    if (!DatabaseExists(name)) {
        const QString building = name + QStringLiteral("_new");
        DropIfExists(building); // a failed try's
        why = Exec(kAdmin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(building, base));
        if (why.isEmpty())
            why = fill(AdminConnectionString(building));
        if (why.isEmpty()) {
            EndSessionsIn(building); // the fill's, closed
            why = Exec(kAdmin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
        }
        if (!why.isEmpty())
            DropIfExists(building);
    }
    Exec(kAdmin, QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(lockKey));
    return why;
}

// The tests' own session, closed (made when there is none yet).
QSqlDatabase ClosedSession()
{
    QSqlDatabase test = QSqlDatabase::contains(kTest) ? QSqlDatabase::database(kTest, false)
                                                      : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kTest);
    test.close();
    return test;
}

// The tests' own session opened afresh in the test database: a session takes the database's
// settings (db/schema-postgres.sql's search_path) only when it starts.
QString OpenSession()
{
    QSqlDatabase test = ClosedSession();
    test.setDatabaseName(AdminConnectionString(DatabaseName()));
    SessionThread() = QThread::currentThread();
    return test.open() ? QString() : test.lastError().text();
}

// The test database made again as a copy of the template database, and the tests' own
// session opened in it.
QString CloneInto(const QString& templateName)
{
    ClosedSession();
    DropIfExists(DatabaseName());
    // Nobody comes in before the copy has its settings: a session takes them only as it starts.
    QString why = Exec(kAdmin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY ALLOW_CONNECTIONS "
                                              "false")
                                   .arg(DatabaseName(), templateName));
    if (!why.isEmpty())
        return why;
    // A copy does not take the settings of its template (db/schema-postgres.sql's search_path).
    QSqlQuery settings(QSqlDatabase::database(kAdmin, false));
    if (!settings.exec(QStringLiteral("SELECT unnest(setconfig) FROM pg_db_role_setting s JOIN pg_database d ON "
                                      "d.oid = s.setdatabase WHERE s.setrole = 0 AND d.datname = '%1'")
                           .arg(templateName)))
        return settings.lastError().text();
    QStringList given;
    while (settings.next())
        given << settings.value(0).toString();
    settings.finish();
    for (const QString& setting : std::as_const(given)) {
        const qsizetype is = setting.indexOf(QLatin1Char('='));
        why = Exec(kAdmin, QStringLiteral("ALTER DATABASE %1 SET %2 = %3")
                               .arg(DatabaseName(), setting.left(is), setting.mid(is + 1)));
        if (!why.isEmpty())
            return why;
    }
    why = Exec(kAdmin, QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(DatabaseName()));
    return why.isEmpty() ? OpenSession() : why;
}

class DropAtEnd : public ::testing::Environment {
public:
    void TearDown() override { DropDatabase(); }
};

} // namespace

int Port() { return qEnvironmentVariableIntValue("OLV_PG_PORT"); }

QString SmsDbFile() { return OdbcFolder() + QStringLiteral("/sms.db"); }

QString DatabaseName() { return QStringLiteral("olvtest_%1").arg(QCoreApplication::applicationPid()); }

QString OdbcFolder()
{
    static bool written = false;
    const QString folder = Folder().path();
    if (!written) {
        written = true;
        QString ini = QStringLiteral("[SMSServer]\nDriver = %1\nDatabase = %2/sms.db\n\n")
                          .arg(DriverPath("libsqlite3odbc.so"), folder);
        if (Port() != 0)
            ini +=
                QStringLiteral("[VuviVedari]\nDriver = %1\nServername = 127.0.0.1\nPort = %2\nDatabase = %3\n"
                               "Username = olvtest\n\n")
                    .arg(DriverPath("psqlodbcw.so"))
                    .arg(Port())
                    .arg(DatabaseName());
        QFile odbc(folder + QStringLiteral("/odbc.ini"));
        if (odbc.open(QIODevice::WriteOnly | QIODevice::Truncate))
            odbc.write(ini.toUtf8());
        QFile inst(folder + QStringLiteral("/odbcinst.ini"));
        if (inst.open(QIODevice::WriteOnly | QIODevice::Truncate))
            inst.write("");
        qputenv("ODBCSYSINI", folder.toLocal8Bit());
        qputenv("ODBCINI", (folder + QStringLiteral("/odbc.ini")).toLocal8Bit());
    }
    return folder;
}

QString PrepareDatabase(const QString& compatScript)
{
    static QString result = [&] {
        OdbcFolder();
        if (Port() == 0)
            return QStringLiteral("OLV_PG_PORT is not set");
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kAdmin);
        admin.setDatabaseName(AdminConnectionString(QStringLiteral("postgres")));
        if (!admin.open())
            return QStringLiteral("The PostgreSQL server on port %1 does not answer: %2")
                .arg(Port())
                .arg(admin.lastError().text());
        QFile file(compatScript);
        if (!file.open(QIODevice::ReadOnly))
            return compatScript + QStringLiteral(" cannot be read");
        const QString compat = QString::fromUtf8(file.readAll());
        CompatTemplate() = TemplateName(QByteArray("compat\n") + compat.toUtf8());
        // The compatibility layer is made once per server; each process starts from a copy.
        QString why = EnsureTemplate(CompatTemplate(), QStringLiteral("template1"), [&](const QString& target) {
            return WithConnection(target, [&](QSqlDatabase& db) {
                QString err;
                Module_Common::RunSqlScript(db, compat, err);
                return err;
            });
        });
        if (!why.isEmpty())
            return why;
        SessionThread() = QThread::currentThread();
        CopyPending() = true;
        ::testing::AddGlobalTestEnvironment(new DropAtEnd);
        return QString();
    }();
    return result;
}

QString EnsureDatabase()
{
    if (!CopyPending())
        return QString();
    if (QThread::currentThread() != SessionThread())
        return QStringLiteral("the test database is first used on another thread than the one that prepared it");
    CopyPending() = false;
    return CloneInto(CompatTemplate());
}

QString FromTemplate(const QByteArray& key, const std::function<QString(const QString&)>& fill)
{
    // Not made yet: made from this template at once, with nobody in it.
    const bool notMade = CopyPending() && QThread::currentThread() == SessionThread();
    if (notMade)
        CopyPending() = false;
    if (!notMade) {
        const QString tested = TestConnectionString();
        // Only clients' sessions count: the server's own workers (autovacuum's) come and go in any
        // database and leave as it is dropped.
        QSqlQuery others(QSqlDatabase::database(kTest, false));
        if (!others.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                        "AND pid <> pg_backend_pid() AND backend_type = 'client backend'")) ||
            !others.next())
            return others.lastError().text();
        // A session of the process is in the test database: it stays, and the database is filled
        // where it is. The tests' own session started before the fill set the database's settings,
        // so it starts again.
        if (others.value(0).toInt() > 0) {
            others.finish();
            const QString why = fill(tested);
            return why.isEmpty() ? OpenSession() : why;
        }
    }
    const QString name = TemplateName(CompatTemplate().toUtf8() + '\n' + key);
    const QString why = EnsureTemplate(name, CompatTemplate(), fill);
    return why.isEmpty() ? CloneInto(name) : why;
}

void DropDatabase()
{
    if (CopyPending()) {
        CopyPending() = false; // never made
        return;
    }
    if (QSqlDatabase::contains(kTest))
        QSqlDatabase::database(kTest, false).close();
    if (QSqlDatabase::contains(kAdmin))
        DropIfExists(DatabaseName());
}

QString TestConnectionString()
{
    EnsureDatabase();
    return AdminConnectionString(DatabaseName());
}

namespace {

// psql on the test server as the tests' login; "" or what it said.
QString RunPsql(const QStringList& arguments)
{
    const TestSupport::ProgramRun psql = TestSupport::RunToItsEnd(
        QStringLiteral("psql"),
        QStringList{QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(Port()),
                    QStringLiteral("-U"), QStringLiteral("olvtest"), QStringLiteral("-qX"), QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1")} +
            arguments,
        {QStringLiteral("PGPASSWORD=olvtest")}, 600000);
    if (psql.exitCode < 0)
        return QStringLiteral("psql did not run, or did not end");
    if (psql.exitCode != 0)
        return QString::fromUtf8(psql.errors).trimmed();
    return QString();
}

} // namespace

QString MakeDatabaseInEncoding(const QString& name, const QString& encoding)
{
    const QString dropped = DropDatabaseNamed(name);
    if (!dropped.isEmpty())
        return dropped;
    return RunPsqlCommand(QStringLiteral("postgres"),
                          QStringLiteral("CREATE DATABASE %1 ENCODING '%2' TEMPLATE template0 LOCALE 'C'").arg(name, encoding));
}

QString RunPsqlCommand(const QString& database, const QString& command)
{
    return RunPsql({QStringLiteral("-d"), database, QStringLiteral("-c"), command});
}

QString RunPsqlFile(const QString& database, const QString& file)
{
    return RunPsql({QStringLiteral("-d"), database, QStringLiteral("-f"), file});
}

QString ConnectionStringOf(const QString& database) { return AdminConnectionString(database); }

QString DropDatabaseNamed(const QString& name)
{
    return RunPsqlCommand(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

int WaitingFetch(QSqlDatabase& session)
{
    QSqlQuery q(session);
    if (q.exec(QStringLiteral("select pid from pg_stat_activity where state = 'active' and wait_event = 'PgSleep' "
                              "and query ilike '%fetch % in %' and pid <> pg_backend_pid() "
                              "and datname = current_database()")) &&
        q.next())
        return q.value(0).toInt();
    return 0;
}

QSqlDatabase Session()
{
    EnsureDatabase();
    return QThread::currentThread() == SessionThread() ? QSqlDatabase::database(kTest, false) : QSqlDatabase();
}

QString RunScript(const QString& script)
{
    QSqlDatabase test = Session();
    QString err;
    Module_Common::RunSqlScript(test, script, err);
    return err;
}

QString EndOtherSessions()
{
    return RunScript(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                                    "current_database() AND pid <> pg_backend_pid();"));
}

QString AllowConnections(bool allow)
{
    if (const QString why = EnsureDatabase(); !why.isEmpty())
        return why;
    // A database cannot refuse connections while the statement runs in it: the server's own
    // database does it.
    const QString why =
        Exec(kAdmin, QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS %2")
                         .arg(DatabaseName(), allow ? QStringLiteral("true") : QStringLiteral("false")));
    if (!why.isEmpty() || allow)
        return why;
    return EndOtherSessions();
}

} // namespace PgTestDb
