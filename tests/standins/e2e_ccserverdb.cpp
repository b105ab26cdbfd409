// The call-center server stand-in's database connection on the ODBC road, against the
// PostgreSQL test database: a connection the database dropped (its sessions ended, as a restart
// ends them) is opened afresh and the batch runs once more; while the database refuses new
// connections the batch fails as "database unreachable" (the reply's "ERR" "DB"), and the next
// batch after the outage runs; a statement the database itself refuses is never run twice, and
// nothing of its batch is kept.
#include "roads.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"
#include "testsupport.h"

#include "foundation/database.h"
#include "pgtestdb.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
