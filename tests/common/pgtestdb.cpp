#include "pgtestdb.h"

#include "foundation/pgcompat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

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
        Exec(kAdmin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(DatabaseName()));
        QString why = Exec(kAdmin, QStringLiteral("CREATE DATABASE %1").arg(DatabaseName()));
        if (!why.isEmpty())
            return why;
        ::testing::AddGlobalTestEnvironment(new DropAtEnd);
        QSqlDatabase test = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kTest);
        test.setDatabaseName(AdminConnectionString(DatabaseName()));
        if (!test.open())
            return test.lastError().text();
        QFile file(compatScript);
        if (!file.open(QIODevice::ReadOnly))
            return compatScript + QStringLiteral(" cannot be read");
        QString err;
        if (!Module_Common::RunSqlScript(test, QString::fromUtf8(file.readAll()), err))
            return err;
        return QString();
    }();
    return result;
}

void DropDatabase()
{
    if (QSqlDatabase::contains(kTest))
        QSqlDatabase::database(kTest, false).close();
    if (QSqlDatabase::contains(kAdmin))
        Exec(kAdmin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(DatabaseName()));
}

QString TestConnectionString() { return AdminConnectionString(DatabaseName()); }

QString RunScript(const QString& script)
{
    QSqlDatabase test = QSqlDatabase::database(kTest, false);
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
