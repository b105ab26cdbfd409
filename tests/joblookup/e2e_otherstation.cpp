// Two stations on one job: a settling window (follow-up, re-assignment, courtesy call) opened at
// this station while another station settles or changes the same job stores nothing at Send and
// tells the operator who did what and when. The other station works through its own windows and
// the call-center server as user "supervisor", or straight on the database over a connection of
// its own; on both database roads (on the ODBC road, one PostgreSQL database for all).
#include "settlingforms.h"

namespace e2e_otherstation {

using TestSupport::WaitFor;

enum class Act { Complete, Cancel, ReAssign, Call, SettleInDatabase };

struct StationCase {
    const char* name;
    Form form;          // this station's window
    int status;         // its follow-up status
    const char* job;    // the job it is opened on
    Act act;            // what the other station does meanwhile
    const char* actJob; // on which job
    const char* told;   // part of what this station is told ("" = it saves as usual)
};

class OtherStation : public SettlingFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        SettlingFixture::SetUp();
    }
    // The other station's act, done to the end before this station sends.
    void OtherStationDoes(Act act, const QString& job)
    {
        if (act == Act::SettleInDatabase) {
            Direct(QStringLiteral("update tbJobMaster set nStatus = 0, sSettledBy = '3105', dtSettledDate = "
                                  "'2024-03-05 10:00:00' where nJobID = ") +
                   job);
            return;
        }
        const Form form = act == Act::ReAssign ? Form::Assign
                          : act == Act::Call   ? Form::Courtesy
                                               : Form::FollowUp;
        SettleAs(QStringLiteral("supervisor"), form, job, act == Act::Cancel ? 3 : 0);
    }
};

const StationCase kStationCases[] = {
    {"CompletedThereCompletedHere", Form::FollowUp, 0, "10003", Act::Complete, "10003",
     "Status already updated as completed !\nJob 10003 was changed at another station after this window "
     "opened: "
     "supervisor completed it at "},
    {"CompletedThereCancelledHere", Form::FollowUp, 3, "10009", Act::Complete, "10009",
     "Job 10009 was changed at another station after this window opened: supervisor completed it at "},
    {"ReAssignedThereSetPendingHere", Form::FollowUp, 2, "10001", Act::ReAssign, "10001",
     "supervisor re-assigned it to Ben Tan at "},
    {"CancelledThereReAssignedHere", Form::Assign, 0, "10001", Act::Cancel, "10001",
     "supervisor cancelled it at "},
    {"CalledThereCalledHere", Form::Courtesy, 0, "10002", Act::Call, "10002",
     "Mary recorded a courtesy call made at "},
    {"CompletedThereCalledHere", Form::Courtesy, 0, "10002", Act::Complete, "10002",
     "supervisor completed it at "},
    {"SettledInTheDatabaseReAssignedHere", Form::Assign, 0, "10003", Act::SettleInDatabase, "10003",
     "3105 settled it at 05/03/2024 10:00:00 AM"},
    {"AnotherJobCompletedThere", Form::Assign, 0, "10001", Act::Complete, "10003", ""},
};

TEST_P(OtherStation, AJobChangedAtAnotherStationIsNotOverwritten)
{
    for (const StationCase& c : kStationCases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        const QString job = QLatin1String(c.job);
        QPointer<QWidget> alive = OpenShown(c.form, job, c.status);
        ASSERT_FALSE(alive.isNull());

        OtherStationDoes(c.act, QLatin1String(c.actJob));
        const QStringList afterTheOther = Stored(job);
        Send(c.form, alive);

        if (!*c.told) {
            EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }))
                << "a change of another job is no reason to refuse";
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty())
                << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
            EXPECT_EQ(Rows(QStringLiteral("select sAssignToDept from tbJobMaster where nJobID = ") + job),
                      QStringList{QStringLiteral("Ben Tan")});
            continue;
        }
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
        EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Error);
        const QString told = MsgBoxSeam::ShownTexts().first();
        EXPECT_TRUE(told.contains(QLatin1String(c.told))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("Nothing was saved."))) << told.toStdString();
        EXPECT_EQ(Stored(job), afterTheOther) << "nothing of this station's window was stored";
        ASSERT_FALSE(alive.isNull()) << "the window stays, with what was entered";
        delete alive.data();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, OtherStation, Roads::Both(), Roads::Name);

} // namespace e2e_otherstation
