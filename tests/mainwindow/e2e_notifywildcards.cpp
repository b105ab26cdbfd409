// The main window's lists against the demo hotel on both database roads: a job whose notify list
// names a user is shown to that user only, whatever LIKE wildcards ("_", "%") the ids hold.
#include "pgtestdb.h"
#include "roads.h"
#include "testsupport.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/globals.h"
#include "mainwindow/joblistquery.h"
#include "mainwindow/listqueries.h"

#include <gtest/gtest.h>

namespace e2e_notifywildcards {

// Runs the job-list and scheduled-list statements as four users whose ids differ in a single
// character, and compares the job numbers that come back. SetUp builds a demo hotel for the road
// given as the test parameter; the test adds its own jobs to both job tables, and OurJobs runs a
// statement and picks those jobs out of the result. The database connections belong to
// Module_Common rather than to the fixture, so TearDown resets them before the base class does its
// own teardown.
class NotifyWildcards : public TestSupport::ProgramFolderFixture,
                        public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        OLV_REQUIRE_ROAD(GetParam());
        const QString why = Roads::MakeDemoHotel(GetParam(), Path(QStringLiteral("hotel.db")));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    void TearDown() override
    {
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    // The job numbers of the statement's rows among this test's jobs (90001 and up).
    static QStringList OurJobs(const QString& sql, const char* column)
    {
        Module_Common::Recordset rs;
        QString err;
        QStringList jobs;
        // A false return with an empty err counts as no rows: the caller then compares against an
        // empty list. Only an error text fails the test here.
        if (!Module_Common::ExecRS(sql, rs, err)) {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString() << "\n" << sql.toStdString();
            return jobs;
        }
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const QString job = rs.Text(QString::fromLatin1(column)).trimmed();
            // Text that is not a number converts to 0, so such rows drop out together with the
            // lower job numbers.
            if (job.toLongLong() >= 90001)
                jobs << job;
        }
        // Makes the result independent of the statement's row order. Duplicates stay, so a job
        // listed twice fails the comparison.
        jobs.sort();
        return jobs;
    }
};

INSTANTIATE_TEST_SUITE_P(Roads, NotifyWildcards, Roads::Both(), Roads::Name);

TEST_P(NotifyWildcards, AUserSeesOnlyTheJobsWhoseNotifyListNamesThem)
{
    // Each job is someone else's in every way but its notify list.
    const QString now = Module_Common::FormatDate(Clock::Now(), QStringLiteral("yyyy-mm-dd hh:mm:ss"));
    QString err;
    // The same four jobs go into both tables, so one expected list serves both statements.
    for (const char* table : {"tbJobMaster", "tbJobMasterSchedule"}) {
        ASSERT_TRUE(Module_Common::ExecQuery(
            QStringLiteral(
                "insert into @T (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, sJobType, "
                "nAssignType, sAssignToDept, sAssignToUser, sRemarks, nIsNew, sNotifyUsers, sAddedUserDept, "
                "sJobCode) values "
                "(90001,'@N','someone',1,'1101','A','001',0,'Elsewhere','9999','x',1,'^op11^','Elsewhere','"
                "1001'),"
                "(90002,'@N','someone',1,'1101','A','001',0,'Elsewhere','9999','x',1,'^op_1^','Elsewhere','"
                "1001'),"
                "(90003,'@N','someone',1,'1101','A','001',0,'Elsewhere','9999','x',1,'^op%1^','Elsewhere','"
                "1001'),"
                "(90004,'@N','someone',1,'1101','A','001',0,'Elsewhere','9999','x',1,'^op!1^','Elsewhere','"
                "1001')")
                .replace(QStringLiteral("@T"), QLatin1String(table))
                .replace(QStringLiteral("@N"), now),
            err))
            << err.toStdString();
    }
    // Put unescaped into a LIKE pattern, ^op_1^ or ^op%1^ would match all four notify lists,
    // giving 90001 to 90004 instead of one job.
    struct Case {
        const char* user;
        QStringList jobs;
    } cases[] = {{"op11", {"90001"}}, {"op_1", {"90002"}}, {"op%1", {"90003"}}, {"op!1", {"90004"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        JobListQuery::Inputs in;
        in.userID = QString::fromLatin1(c.user);
        // Matches neither department of the jobs, which are all "Elsewhere", so the notify list
        // alone can bring a job in.
        in.userDept = QStringLiteral("Nowhere");
        in.sqlServer = Globals::Workstation.SQLServer;
        in.now = Clock::Now();
        // The jobs were added with the current time, so a range of just today covers them.
        in.startDate = in.endDate = in.now.date();
        EXPECT_EQ(OurJobs(JobListQuery::BuildStatement(in), "nJobID"), c.jobs);
        EXPECT_EQ(OurJobs(ListQueries::ScheduledJobStatement(in, -1), "nJobID"), c.jobs);
    }
}

} // namespace e2e_notifywildcards
