#pragma once
// The ODBC data sources of a test process and the PostgreSQL database behind them.
//
// On first use the process gets a folder with odbc.ini and odbcinst.ini (ODBCSYSINI and
// ODBCINI point at it; call before any other ODBC use) defining:
//   "SMSServer"  -> an SQLite file (SmsDbFile) through the SQLite ODBC driver;
//   "VuviVedari" -> the fresh PostgreSQL database DatabaseName() on 127.0.0.1:OLV_PG_PORT,
//                   when OLV_PG_PORT is set.
// PrepareDatabase creates that database once per process (role olvtest), with
// db/postgres-compat.sql applied, and drops it when the tests end.
#include <gtest/gtest.h>
#include <QString>

namespace PgTestDb {

// OLV_PG_PORT, or 0 when unset.
int Port();
QString OdbcFolder();
QString SmsDbFile();
QString DatabaseName();
// "" when the database is ready, else why not. compatScript: db/postgres-compat.sql.
QString PrepareDatabase(const QString& compatScript);
// Drops the database PrepareDatabase made, if it did (the tests' runner does it at the end; a
// program without that runner calls it last).
void DropDatabase();
// The ODBC connection string of the test database (for a connection of a test's own).
QString TestConnectionString();
// Runs a script on the test database as written (no bridge); "" or the failure.
QString RunScript(const QString& script);
// Ends every session of the test database but the tests' own (as a restart of the server
// ends them). "" or the failure.
QString EndOtherSessions();
// Lets sessions into the test database or refuses them (an outage of the database for the
// programs under test); refusing also ends every session but the tests' own. "" or the failure.
QString AllowConnections(bool allow);

} // namespace PgTestDb

// Skips a test when no PostgreSQL server is configured; fails it when one is configured
// but cannot be used.
#define OLV_REQUIRE_PG()                                                                                     \
    do {                                                                                                     \
        if (PgTestDb::Port() == 0)                                                                           \
            GTEST_SKIP() << "OLV_PG_PORT is not set: no PostgreSQL server for the ODBC road";                \
        const QString why_ =                                                                                 \
            PgTestDb::PrepareDatabase(QStringLiteral(OLV_SOURCE_DIR "/db/postgres-compat.sql"));             \
        ASSERT_TRUE(why_.isEmpty()) << why_.toStdString();                                                   \
    } while (0)
