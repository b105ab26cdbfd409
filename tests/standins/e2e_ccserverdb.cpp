// The call-center server stand-in's database connection on the ODBC road, against the
// PostgreSQL test database: a connection the database dropped (its sessions ended, as a restart
// ends them) is opened afresh and the batch runs once more; while the database refuses new
// connections the batch fails as "database unreachable" (the reply's "ERR" "DB"), and the next
// batch after the outage runs; a statement the database itself refuses is never run twice, and
// nothing of its batch is kept. Every copy of an SQLite database into the test database (its
// schema from a template the server keeps) is fresh and holds the rows of that file; the tests'
// own session reads it by the database's search path, also when the copy was made in place.
#include "roaddb.h"
#include "roads.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"
#include "testsupport.h"

#include "foundation/database.h"
#include "pgtestdb.h"

#include <gtest/gtest.h>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace e2e_ccserverdb {

class StandinConnection : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        OLV_REQUIRE_ROAD(Roads::Road::Odbc);
        const QString why = Roads::MakeDemoHotel(Roads::Road::Odbc, Path(QStringLiteral("hotel.db")));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        QString error;
        run_ = StandinDb::OpenExecutor(true, Roads::RoadSource(Roads::Road::Odbc, QString()), &error);
        ASSERT_TRUE(run_) << error.toStdString();
    }
    void TearDown() override
    {
        if (outage_)
            Outage(false);
        run_ = nullptr;
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    QString Outage(bool down)
    {
        outage_ = down;
        return PgTestDb::AllowConnections(!down);
    }
    BatchOutcome Count() { return run_({QStringLiteral("select count(*) from tbPagingGroup")}); }

    BatchExecutor run_;
    bool outage_ = false;
};

TEST_F(StandinConnection, ALostConnectionIsOpenedAgainAndTheBatchRunsOnceMore)
{
    ASSERT_TRUE(Count().ok);
    ASSERT_EQ(PgTestDb::EndOtherSessions(), QString()); // the stand-in's session among them
    const BatchOutcome after = Count();
    EXPECT_TRUE(after.ok) << after.error.toStdString();
    EXPECT_FALSE(after.databaseDown);
    EXPECT_FALSE(after.dta.isEmpty());
}

TEST_F(StandinConnection, AnOutageIsToldAsSuchAndTheFirstBatchAfterItRuns)
{
    ASSERT_TRUE(Count().ok);
    ASSERT_EQ(Outage(true), QString());
    for (int attempt = 0; attempt < 2; ++attempt) {
        const BatchOutcome during = Count();
        EXPECT_FALSE(during.ok);
        EXPECT_TRUE(during.databaseDown) << during.error.toStdString();
    }
    ASSERT_EQ(Outage(false), QString());
    const BatchOutcome after = Count();
    EXPECT_TRUE(after.ok) << after.error.toStdString();
}

TEST_F(StandinConnection, AStatementTheDatabaseRefusesRunsOnce)
{
    ASSERT_EQ(PgTestDb::RunScript(QStringLiteral("CREATE TABLE dbo.standin_once (n int);")), QString());
    const BatchOutcome refused = run_({QStringLiteral("insert into standin_once (n) values (1)"),
                                       QStringLiteral("select n from no_such_table")});
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.databaseDown);
    const BatchOutcome rows = run_({QStringLiteral("select count(*) from standin_once")});
    ASSERT_TRUE(rows.ok) << rows.error.toStdString();
    // The batch is one transaction: the insert before the refused statement is undone with it.
    EXPECT_TRUE(rows.dta.endsWith(QChar(4) + QStringLiteral("0") + QChar(4))) << rows.dta.toStdString();
}

TEST_F(StandinConnection, EveryCopyIntoTheTestDatabaseIsFreshAndHoldsTheRowsOfItsFile)
{
    const Roads::RoadDb pg(Roads::Road::Odbc, QString());
    const QString count = QStringLiteral("select count(*) from tbPagingGroup");
    const QString ours = QStringLiteral("select count(*) from tbPagingGroup where sPagingName = 'Copy Check'");
    const QString demo = pg.Value(count);
    ASSERT_NE(demo, QStringLiteral("0"));
    ASSERT_EQ(pg.Run(QStringLiteral("DELETE FROM tbPagingGroup;")), QString()); // a test's write
    const QString file = Path(QStringLiteral("changed.db"));
    ASSERT_TRUE(TestSupport::CopyDemoDatabase(file));
    const Roads::RoadDb changed(Roads::Road::SQLite, file);
    ASSERT_EQ(changed.Run(QStringLiteral("INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName) VALUES "
                                         "('799', '65-799', 'Copy Check');")),
              QString());
    const auto copies = [&](const char* what, const QString& sqliteFile, int extra) {
        SCOPED_TRACE(what);
        ASSERT_EQ(Roads::CopySqliteToPostgres(sqliteFile), QString());
        EXPECT_EQ(pg.Value(count).toInt(), demo.toInt() + extra);
        EXPECT_EQ(pg.Value(ours), QString::number(extra));
    };
    // Nobody else in the test database: it is made again from the server's template.
    run_ = nullptr;
    Module_Common::ResetConnections();
    copies("the changed file", file, 1);
    copies("the demo hotel", Path(QStringLiteral("hotel.db")), 0);
    copies("the changed file again", file, 1);
    // The stand-in's session in the test database stays, and sees the new copy.
    QString error;
    run_ = StandinDb::OpenExecutor(true, Roads::RoadSource(Roads::Road::Odbc, QString()), &error);
    ASSERT_TRUE(run_) << error.toStdString();
    ASSERT_TRUE(Count().ok);
    copies("the demo hotel with a session in the database", Path(QStringLiteral("hotel.db")), 0);
    const BatchOutcome after = Count();
    ASSERT_TRUE(after.ok) << after.error.toStdString();
    EXPECT_TRUE(after.dta.contains(QChar(4) + demo + QChar(4))) << after.dta.toStdString();
}

// The clients' sessions in the test database other than the tests' own (-1 when unread).
int OtherClients()
{
    QSqlQuery q(PgTestDb::Session());
    return q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                 "pid <> pg_backend_pid() AND backend_type = 'client backend'")) &&
                   q.next()
               ? q.value(0).toInt()
               : -1;
}

TEST_F(StandinConnection, ACopyMadeWhereASessionStaysIsReadByTheTestsOwnSessionUnqualified)
{
    run_ = nullptr;
    Module_Common::ResetConnections();
    ASSERT_TRUE(QTest::qWaitFor([] { return OtherClients() == 0; }, TestSupport::Scaled(10000)));
    // The test database as a process first has it: no schema dbo, no search path of its own.
    ASSERT_EQ(PgTestDb::FromTemplate("nothing more", [](const QString&) { return QString(); }), QString());
    // A session of the process stays in it while the demo hotel is copied in.
    const QString stays = QStringLiteral("stays");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), stays);
        other.setDatabaseName(PgTestDb::TestConnectionString());
        ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();
        ASSERT_EQ(Roads::CopySqliteToPostgres(Path(QStringLiteral("hotel.db"))), QString());
        // The tests' own session names the tables as the client does, by the database's search path.
        const QString why =
            PgTestDb::RunScript(QStringLiteral("UPDATE tbPagingGroup SET sPagingName = sPagingName;"));
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        other.close();
    }
    QSqlDatabase::removeDatabase(stays);
}

} // namespace e2e_ccserverdb
