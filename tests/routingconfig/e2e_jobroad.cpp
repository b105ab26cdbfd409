// What the job road takes from the editors: a divert written by frmDivert replaces the level-0
// runner of the runner lookups, and the level-1 minutes written by frmEditJob are a new job's
// duration.
#include "routingfixture.h"

#include "jobentry/runnerlookup.h"
#include "routingconfig/frmdivert.h"
#include "routingconfig/frmeditjob.h"
#include "serverlink/jobstatements.h"
#include "serverlink/runnerlookuptarget.h"

#include <memory>

namespace e2e_jobroad {

// A job-entry window as far as the runner lookups see it.
class RunnerBox : public RunnerLookupTarget {
public:
    void SelectOrAddRunner(const QString& entry) override { runner = entry; }
    void SetDivertCaption(const QString& text) override { divert = text; }
    QString FloorText() const override { return QString(); }
    QString SelectedLocationId() const override { return QString(); }
    bool IsSingleListForm() const override { return false; }
    QTime ScheduledTime() const override { return QTime(10, 0); }
    QString runner;
    QString divert;
};

class JobRoad : public RoadRoutingFixture {
protected:
    void SetUp() override
    {
        RoadRoutingFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::SetFixed(QDateTime(QDate::currentDate(), QTime(10, 0, 0)));
        // A housekeeping job in room 1101 (Harbour Tower): path HK-HT, day runner 3101.
        Globals::Session.JobChoiceLookupCode = QStringLiteral("1002");
        Globals::Session.JobChoiceCode = QStringLiteral("1002");
        Globals::Session.JobChoiceRoomNo = QStringLiteral("1101");
    }
    void TearDown() override
    {
        Clock::Reset();
        RoadRoutingFixture::TearDown();
    }
};

TEST_P(JobRoad, RunnerLookupTakesTheDivertWrittenByTheEditor)
{
    RunnerBox before;
    ASSERT_TRUE(RunnerLookup::SendGetPagerGroup(&before));
    EXPECT_EQ(before.runner, QStringLiteral("Aisha Rahman || 60-3101;3101"));
    EXPECT_TRUE(before.divert.isEmpty());

    frmDivert window;
    window.show();
    Hands<frmDivert> op{&window};
    for (const auto& [combo, keys] :
         {std::pair{"cboPagerName", "3101"}, std::pair{"cboDivertPageName", "3103"}}) {
        Keyboard::Retype(op.Combo(combo), QLatin1String(keys));
    }
    op.Click("cmdAdd");

    RunnerBox after;
    ASSERT_TRUE(RunnerLookup::SendGetPagerGroup(&after));
    EXPECT_EQ(after.runner, QStringLiteral("Chloe Lim || 60-3103;3103"));
    EXPECT_EQ(after.divert, QStringLiteral("Diverted from: 3101"));
}

TEST_P(JobRoad, NewJobsTakeTheLevelOneMinutesWrittenByTheEditor)
{
    EXPECT_EQ(JobStatements::ReadExpiryMinutes(QStringLiteral("1002"), QStringLiteral("001")),
              20); // the job type's

    frmEditJob window;
    window.show();
    Hands<frmEditJob> op{&window};
    op.ClickRow("lstJob", 4, QStringLiteral("1002"));
    op.Type("txtTimer1", QStringLiteral("25"));
    op.Type("txtTimer2", QStringLiteral("50"));
    op.Click("Command1");
    EXPECT_EQ(JobStatements::ReadExpiryMinutes(QStringLiteral("1002"), QStringLiteral("001")), 25);

    // Without a level-1 row of its own the code takes its job type's minutes again.
    op.ClickRow("lstJob", 4, QStringLiteral("1002"));
    op.Type("txtTimer1", QString());
    op.Click("Command1");
    EXPECT_EQ(JobStatements::ReadExpiryMinutes(QStringLiteral("1002"), QStringLiteral("001")), 20);
    EXPECT_EQ(Value(QStringLiteral("select nExpireTimer from tbJobExpireByJob where sJobCode = '1002' and "
                                   "nExpireLevel = 2")),
              QStringLiteral("50"));
}

// A code's (or a job type's) level-1 minutes stored under the key with a blank after it, or in other
// letters, are still its minutes: the key is looked for as the database compares it.
TEST_P(JobRoad, NewJobsTakeTheLevelOneMinutesOfTheirKeyHoweverItIsStored)
{
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("insert into tbJobExpireByJob (sJobCode, nExpireLevel, nExpireTimer) values ('ab12 ', 1, 33)"),
        err))
        << err.toStdString();
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("insert into tbJobExpireAction (sJobType, nExpireLevel, nActionType, nRecipientType, "
                       "nExpireTimer) values ('00x ', 1, 2, 1, 44)"),
        err))
        << err.toStdString();
    EXPECT_EQ(JobStatements::ReadExpiryMinutes(QStringLiteral("AB12"), QStringLiteral("00A")), 33);
    EXPECT_EQ(JobStatements::ReadExpiryMinutes(QStringLiteral("X99"), QStringLiteral("00X")), 44);
}

INSTANTIATE_TEST_SUITE_P(Roads, JobRoad, Roads::Both(), Roads::Name);

} // namespace e2e_jobroad
