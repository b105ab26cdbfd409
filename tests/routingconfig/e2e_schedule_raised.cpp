// From the scheduler window to the main window's scheduled-job list on the demo hotel: the
// operator adds a recurring schedule that has already commenced, the call-center server
// stand-in raises the due schedules (its control command "run-schedules"), and the scheduled
// job is in the list the main window reads, for the schedule's job code at its room.
#include "routingfixture.h"

#include "mainwindow/joblistquery.h"
#include "mainwindow/listqueries.h"
#include "routingconfig/frmschedulejob.h"
#include "standins/callcenterserver.h"
#include "standins/schedulerunner.h"
#include "standins/sqlbatch.h"

#include <QDateEdit>
#include <QTimeEdit>

#include <memory>

namespace e2e_schedule_raised {

class ScheduleJobRaised : public RoadRoutingFixture {
protected:
    void SetUp() override
    {
        RoadRoutingFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedSecurityFilter_ = Globals::User.SecurityJobTypeFilter;
    }
    void TearDown() override
    {
        window_.reset();
        Globals::User.SecurityJobTypeFilter = savedSecurityFilter_;
        RoadRoutingFixture::TearDown();
    }
    static void Choose(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    std::unique_ptr<frmScheduleJob> window_;
    QString savedSecurityFilter_;
};

TEST_P(ScheduleJobRaised, AddedScheduleReachesTheScheduledJobList)
{
    // The operator adds a weekly in-room dining round for room 1205 that began two days ago.
    window_ = std::make_unique<frmScheduleJob>();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    Hands<frmScheduleJob> op{window_.get()};
    const QDateTime commence(Clock::Today().addDays(-2), QTime(7, 30));
    op.TypeCombo("cboCategory", QStringLiteral("Chef's rounds"));
    Choose(op.Combo("cboJobCode"), QStringLiteral("3001"));
    Choose(op.Combo("cboLocation"), QStringLiteral("1205"));
    Choose(op.Combo("cboInterval"), QStringLiteral("Weekly"));
    op.Control<QDateEdit>("DTStartDate")->setDate(commence.date());
    op.Control<QTimeEdit>("DTStartTime")->setTime(commence.time());
    op.Control<QDateEdit>("DTExpireDate")->setDate(Clock::Today().addMonths(1));
    op.Click("cmdAdd");
    ASSERT_EQ(Value("select count(*) from tbPM where JobCode = '3001' and Location = '1205'"),
              QStringLiteral("1"));
    EXPECT_EQ(Value("select count(*) from tbJobMasterSchedule where sAddedBy = 'Scheduler'"),
              QStringLiteral("0"));

    // The call-center server raises the due schedules.
    CallCenterServer server(StandinDb::OpenExecutor(OnOdbc(), Roads::RoadSource(road_, dbFile_)));
    StandinSchedules::ScheduleRunner runner =
        StandinSchedules::OpenScheduleRunner(OnOdbc(), Roads::RoadSource(road_, dbFile_));
    ASSERT_TRUE(runner);
    server.SetScheduleRunner([runner] { return runner(Clock::Now()); });
    const QString answer = server.RunControlCommand({QStringLiteral("run-schedules")});
    ASSERT_TRUE(answer.startsWith(QStringLiteral("OK "))) << answer.toStdString();
    EXPECT_GE(answer.mid(3).toInt(), 1);

    // The main window's scheduled-job list, for an operator whose rights cover the job type.
    Globals::User.SecurityJobTypeFilter = QStringLiteral("(a.sJobType = '003')");
    const JobListQuery::Inputs in = JobListQuery::FromGlobals(Clock::Today(), Clock::Today());
    QStringList listed;
    for (const QString& row : Rows(ListQueries::ScheduledJobStatement(in, -1)))
        if (row.section(QLatin1Char('|'), 2, 2) == StandinSchedules::kRaisedBy)
            listed << row;
    ASSERT_EQ(listed.size(), 1) << Rows(ListQueries::ScheduledJobStatement(in, -1)).join("\n").toStdString();
    // JobIdx, dtAddedDate, sAddedBy, nIsNew, nStatus, sRoomNo, sExtNo, sGuestName, sRemarks, ...,
    // nJobID (11), ..., Description (14)
    const QStringList cells = listed.first().split(QLatin1Char('|'));
    EXPECT_EQ(cells.value(1).left(19), commence.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(cells.value(5), QStringLiteral("1205"));
    EXPECT_EQ(cells.value(6), QStringLiteral("51205"));
    EXPECT_EQ(cells.value(7), QStringLiteral("Wang Fang"));
    EXPECT_EQ(cells.value(8), QStringLiteral("1xIn-Room Dining Order "));
    EXPECT_EQ(cells.value(14), Value("select Description from tbJobDetail where sJobType = '003'"));
    EXPECT_EQ(Rows("select sJobCode, sRoomNo from tbJobMasterSchedule where nJobID = " + cells.value(11)),
              QStringList{"3001|1205"});

    // The schedule moved on a week; raised again now, it gives nothing more.
    // (The moments are cut to the second here: substr of a moment is no statement on every road.)
    QStringList runs;
    for (const QString& row : Rows("select NextRun, LastRun from tbPM where JobCode = '3001'"))
        runs << row.section(QLatin1Char('|'), 0, 0).left(19) + "|" +
                    row.section(QLatin1Char('|'), 1, 1).left(19);
    EXPECT_EQ(runs, QStringList{commence.addDays(7).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + "|" +
                                commence.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    server.RunControlCommand({QStringLiteral("run-schedules")});
    EXPECT_EQ(Value("select count(*) from tbJobMasterSchedule where sJobCode = '3001' and sRoomNo = '1205' "
                    "and sAddedBy = 'Scheduler'"),
              QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Roads, ScheduleJobRaised, Roads::Both(), Roads::Name);

} // namespace e2e_schedule_raised
