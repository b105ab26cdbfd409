#pragma once
// The ODBC data sources of a test process and the PostgreSQL database behind them.
//
// On first use the process gets a folder with odbc.ini and odbcinst.ini (ODBCSYSINI and
// ODBCINI point at it; call before any other ODBC use) defining:
//   "SMSServer"  -> an SQLite file (SmsDbFile) through the SQLite ODBC driver;
//   "VuviVedari" -> the fresh PostgreSQL database DatabaseName() on 127.0.0.1:OLV_PG_PORT,
//                   when OLV_PG_PORT is set.
// PrepareDatabase creates that database once per process (role olvtest), with
// db/postgres-compat.sql applied, and drops it when the tests end. What every process would
// make alike is made once per server as a template database ("olvtpl_<digest>") that each
// process copies.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace PgTestDb {

// OLV_PG_PORT, or 0 when unset.
int Port();
QString OdbcFolder();
QString SmsDbFile();
QString DatabaseName();
// "" when the database can be had, else why not. compatScript: db/postgres-compat.sql. The
// database itself is made as it is first used through this interface (FromTemplate, Session,
// RunScript, TestConnectionString ...), or by EnsureDatabase; OLV_REQUIRE_PG makes it at once.
QString PrepareDatabase(const QString& compatScript);
// Makes the test database PrepareDatabase prepared when it is not made yet. "" or why not.
QString EnsureDatabase();
// Makes the test database again, fresh: a copy of the server's template for key (anything that
// tells one content from another), which fill(connection string of a new database, holding
// only db/postgres-compat.sql's objects) makes first when the server has none. When a session
// of the process is still in the test database, fill runs on the test database itself instead
// (that session stays; the server's own workers do not count). Either way the tests' own session
// (RunScript) is a new one afterwards, with the database's settings. "" or why not.
QString FromTemplate(const QByteArray& key, const std::function<QString(const QString&)>& fill);
// Drops the database PrepareDatabase made, if it did (the tests' runner does it at the end; a
// program without that runner calls it last).
void DropDatabase();
// The ODBC connection string of the test database (for a connection of a test's own).
QString TestConnectionString();
// A database of a test's own on the test server, made afresh (dropped first) in the encoding given
// under the C locale, as `createdb -E <encoding> -T template0 --locale=C` makes one. "" or why not.
QString MakeDatabaseInEncoding(const QString& name, const QString& encoding);
// Runs one command on a database of the test server (postgres for the server's own) through psql.
// "" or what psql said.
QString RunPsqlCommand(const QString& database, const QString& command);
// Runs a script file on that database as psql runs it, stopping at the first error
// (ON_ERROR_STOP). "" or what psql said.
QString RunPsqlFile(const QString& database, const QString& file);
// Its ODBC connection string; DropDatabaseNamed drops it. "" or why not.
QString ConnectionStringOf(const QString& database);
QString DropDatabaseNamed(const QString& name);
// The tests' own session in the test database (opened by PrepareDatabase, in the thread that
// called it; EndOtherSessions and AllowConnections leave it).
QSqlDatabase Session();
// The session of the test database that waits on the server inside a later fetch of streamed rows
// (a statement's pg_sleep), looked at from session; 0 while none does.
int WaitingFetch(QSqlDatabase& session);
// Runs a script on the test database as written (no bridge); "" or the failure.
QString RunScript(const QString& script);
// Ends every session of the test database but the tests' own (as a restart of the server
// ends them). "" or the failure.
QString EndOtherSessions();
// Lets sessions into the test database or refuses them (an outage of the database for the
// programs under test); refusing also ends every session but the tests' own. "" or the failure.
QString AllowConnections(bool allow);

} // namespace PgTestDb

// Skips a test when no PostgreSQL server is configured; fails it when one is configured but
// cannot be used. The test database is made as it is first used: for a fixture whose next step
// makes it afresh from a template (FromTemplate).
#define OLV_REQUIRE_PG_MADE_LATER()                                                                          \
    do {                                                                                                     \
        if (PgTestDb::Port() == 0)                                                                           \
            GTEST_SKIP() << "OLV_PG_PORT is not set: no PostgreSQL server for the ODBC road";                \
        const QString why_ =                                                                                 \
            PgTestDb::PrepareDatabase(QStringLiteral(OLV_SOURCE_DIR "/db/postgres-compat.sql"));             \
        ASSERT_TRUE(why_.isEmpty()) << why_.toStdString();                                                   \
    } while (0)
// The same with the test database made at once.
#define OLV_REQUIRE_PG()                                                                                     \
    do {                                                                                                     \
        OLV_REQUIRE_PG_MADE_LATER();                                                                         \
        const QString made_ = PgTestDb::EnsureDatabase();                                                    \
        ASSERT_TRUE(made_.isEmpty()) << made_.toStdString();                                                 \
    } while (0)
