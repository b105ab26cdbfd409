// What the job road takes from the editors: a divert written by frmDivert replaces the level-0
// runner of the runner lookups, and the level-1 minutes written by frmEditJob are a new job's
// duration.
#include "routingfixture.h"

#include "jobentry/runnerlookup.h"
#include "jobentry/runnerrule.h"
#include "routingconfig/frmdivert.h"
#include "routingconfig/frmeditjob.h"
#include "serverlink/jobstatements.h"
#include "serverlink/runnerlookuptarget.h"

#include <memory>

namespace e2e_jobroad {

// A job-entry window as far as the runner lookups and the runner rule see it.
class RunnerBox : public JobEntry::RunnerRuleWindow {
public:
    void SelectOrAddRunner(const QString& entry) override { runner = entry; }
    void SetDivertCaption(const QString& text) override { divert = text; }
    QString FloorText() const override { return floor; }
    QString SelectedLocationId() const override { return QString(); }
    bool IsSingleListForm() const override { return false; }
    QTime ScheduledTime() const override { return QTime(10, 0); }
    bool IsScheduleMode() const override { return false; }
    QString RoomText() const override { return room; }
    bool IsGuestRoomMode() const override { return !room.isEmpty(); }
    // A housekeeping job in room 1101 (Harbour Tower): path HK-HT, day runner 3101.
    RunnerBox() { Choice() = {QStringLiteral("1002"), QStringLiteral("1002"), QString(), QStringLiteral("1101")}; }
    QString runner;
    QString divert;
    QString floor;
    QString room;
};

class JobRoad : public RoadRoutingFixture {
protected:
    void SetUp() override
    {
        RoadRoutingFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::SetFixed(QDateTime(QDate::currentDate(), QTime(10, 0, 0)));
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
    ASSERT_TRUE(RunnerLookup::SendGetPagerGroup(before));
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
    ASSERT_TRUE(RunnerLookup::SendGetPagerGroup(after));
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

// The call path a new job takes is found however its rows store their keys (with blanks around
// them, in other letters): the room's path by job type or by job code, the pager's divert, the job
// code's own path, a common area's path by code and floor and by job type and floor.
TEST_P(JobRoad, ANewJobFindsItsCallPathHoweverTheKeysAreStored)
{
    enum class Lookup { Room, RoomByJobCode, Location, Rule };
    const struct {
        const char* name;
        const char* stored; // the rows as another station stored them
        const char* code;   // the job code chosen
        const char* room;
        const char* floor;
        Lookup lookup;
        const char* runner; // the runner proposed: the path's level-0 pager at ten
        const char* divert;
    } cases[] = {
        {"the room's path by job type",
         "UPDATE tbRoomEscalationDetail SET sRoom = ' 1101 ', sJobType = '001 ' WHERE sRoom = '1101' AND "
         "sJobType = '001'",
         "1002", "1101", "", Lookup::Room, "Aisha Rahman || 60-3101;3101", ""},
        {"the pager's divert",
         "INSERT INTO tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo) VALUES "
         "(' 3101 ', '60-3101', '3103', '60-3103')",
         "1002", "1101", "", Lookup::Room, "Chloe Lim || 60-3103;3103", "Diverted from: 3101"},
        {"a suite's path by job code",
         "UPDATE tbRoomEscalationDetailByJob SET sRoom = '2309 ', sJobCode = ' 3001' WHERE sRoom = '2309'", "3001",
         "2309", "", Lookup::RoomByJobCode, "Nadia Hassan || 60-7101;7101", ""},
        {"the job code's own path",
         "INSERT INTO tbEscalationByJobcode (sJobCode, sPath, sSite) VALUES ('ab12 ', 'SEC', 'Harbour Tower')",
         "AB12", "1101", "", Lookup::Rule, "Rashid Ali || 60-9501;9501", ""},
        {"a common area's path by code and floor",
         "UPDATE tbJobExpireLocationByRoom SET sFloor = ' r ', sJobCode = '8003 ' WHERE sFloor = 'R' AND "
         "sJobCode = '8003'",
         "8003", "", "R", Lookup::Location, "Rashid Ali || 60-9501;9501", ""},
        {"a common area's path by job type and floor",
         "UPDATE tbJobExpireLocation SET sJobType = '005 ', sFloor = ' g ' WHERE sJobType = '005' AND "
         "sFloor = 'G'",
         "5001", "", "G", Lookup::Rule, "Nadia Hassan || 60-7101;7101", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString stored = Roads::RunElsewhere(road_, dbFile_, QString::fromUtf8(c.stored));
        ASSERT_TRUE(stored.isEmpty()) << stored.toStdString();
        RunnerBox box;
        box.room = QString::fromUtf8(c.room);
        box.floor = QString::fromUtf8(c.floor);
        box.Choice() = {QString::fromUtf8(c.code), QString::fromUtf8(c.code), QString(), box.room};
        MsgBoxSeam::Clear();
        switch (c.lookup) {
        case Lookup::Room: EXPECT_TRUE(RunnerLookup::SendGetPagerGroup(box)); break;
        case Lookup::RoomByJobCode: EXPECT_TRUE(RunnerLookup::SendGetPagerGroupByJobCode(box)); break;
        case Lookup::Location: EXPECT_EQ(RunnerLookup::SendGetPagerGroupByLocation(box), 1); break;
        case Lookup::Rule: {
            JobEntry::RunnerRuleVariant variant;
            variant.codePathSite = QStringLiteral("Harbour Tower");
            EXPECT_TRUE(JobEntry::RunnerRule::Run(box, variant).runnerFound);
            break;
        }
        }
        EXPECT_EQ(box.runner, QString::fromUtf8(c.runner));
        EXPECT_EQ(box.divert, QString::fromUtf8(c.divert));
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, JobRoad, Roads::Both(), Roads::Name);

} // namespace e2e_jobroad
