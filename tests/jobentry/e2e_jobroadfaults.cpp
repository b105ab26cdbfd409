// The job-entry windows on both database roads when the database fails under them: a room lookup
// that cannot read the database says so and keeps what the operator typed.
#include "jobentrylinkfixture.h"

#include "foundation/database.h"
#include "mainwindow/frmmain.h"

#include <QTimer>

using namespace JobEntryTests;

namespace e2e_jobroadfaults {

class JobRoadFaults : public EntryLinkFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override { SetUpOnRoad(GetParam()); }
    // Takes the room table out of reach of every statement (and brings it back).
    static void RoomTableAway(bool away)
    {
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(away ? QStringLiteral("ALTER TABLE Room RENAME TO RoomAway")
                                                  : QStringLiteral("ALTER TABLE RoomAway RENAME TO Room"),
                                             err))
            << err.toStdString();
    }
};

INSTANTIATE_TEST_SUITE_P(Roads, JobRoadFaults, Roads::Both(), Roads::Name);

TEST_P(JobRoadFaults, AFailedRoomLookupSaysSoAndKeepsTheTypedRoom)
{
    struct Case {
        Window window;
        bool byEnter; // Enter in the room box; else the lookup the room's length starts
    } cases[] = {{Window::Tabbed, false},
                 {Window::Tabbed, true},
                 {Window::SingleList, false},
                 {Window::SingleList, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(WindowName(c.window)) + (c.byEnter ? " Enter" : " typed"));
        MsgBoxSeam::Clear();
        Hands op = Open(c.window);
        QLineEdit* room = op.Box("txtRoomNo");
        // Three characters start no lookup until Enter; four start it at once.
        const QString typed = c.byEnter ? QStringLiteral("110") : QStringLiteral("1104");
        RoomTableAway(true);
        op.Type(room, typed);
        if (c.byEnter)
            op.Enter(room);
        RoomTableAway(false);
        const QStringList shown = MsgBoxSeam::ShownTexts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The room lookup failed"))) << shown[0].toStdString();
        EXPECT_EQ(room->text(), typed);
        EXPECT_TRUE(op.Box("txtCustName")->text().isEmpty());

        // With the database back, the room is found.
        MsgBoxSeam::Clear();
        op.Retype(room, QStringLiteral("1104"));
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
        EXPECT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Anna Müller"));
        delete op.w;
    }
}

// A job-entry window opened while the main window's Refresh holds the shared busy flag (F5, then
// New Job or an incoming call during the reload) leaves the flag to its holder; opened while
// nobody holds it, it takes the flag for its load and gives it back.
TEST_P(JobRoadFaults, AJobEntryLoadGivesBackOnlyTheBusyFlagItTook)
{
    for (const Window kind : {Window::Tabbed, Window::SingleList}) {
        for (const bool heldByRefresh : {true, false}) {
            SCOPED_TRACE(std::string(WindowName(kind)) + (heldByRefresh ? " during a refresh" : " alone"));
            Globals::Session.RefreshBusy = heldByRefresh;
            Hands op = Open(kind);
            EXPECT_TRUE(static_cast<JobEntryForm*>(op.w)->Loaded());
            EXPECT_EQ(Globals::Session.RefreshBusy, heldByRefresh);
            delete op.w;
            Globals::Session.RefreshBusy = false;
        }
    }
}

// Exit chosen while a job send waits for the server is refused: the send ends, the window says
// what was stored, and the program ends only on an Exit after that.
TEST_P(JobRoadFaults, ExitWaitsForAPendingJobSend)
{
    frmMain main;
    int ended = 0;
    main.EndProgram = [&] { ++ended; };
    for (const Window kind : {Window::Tabbed, Window::SingleList}) {
        SCOPED_TRACE(WindowName(kind));
        MsgBoxSeam::Clear();
        Hands op = Open(kind);
        auto* window = static_cast<JobEntryForm*>(op.w);
        const qint64 lastJob = Count(QStringLiteral("select max(nJobID) from tbJobMaster"));
        op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
        ChooseCode(op, QStringLiteral("1001"));
        op.AddItem(QStringLiteral("1"), QString());
        QStringList toldAtExit;
        bool exitChosen = false;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (exitChosen || !window->Sending())
                return;
            exitChosen = true;
            main.mnuFileExit_Click();
            toldAtExit = MsgBoxSeam::ShownTexts();
        });
        ticker.start(0);
        QPointer<QWidget> guard(op.w);
        ClickSend(op);
        ticker.stop();
        ASSERT_TRUE(exitChosen) << "the send never waited";
        EXPECT_EQ(ended, 0);
        ASSERT_EQ(toldAtExit.size(), 1);
        EXPECT_TRUE(toldAtExit[0].startsWith(QStringLiteral("A job is being sent")))
            << toldAtExit[0].toStdString();
        // The send finished on the link Exit left alone: stored, and the window closed as after any full
        // save.
        EXPECT_EQ(Rows(QStringLiteral("select sJobCode from tbJobMaster where nJobID > %1").arg(lastJob)),
                  QStringList{QStringLiteral("1001")});
        ASSERT_TRUE(TestSupport::WaitFor([&] { return guard.isNull() || !guard->isVisible(); }));
        delete guard.data();
    }
    EXPECT_TRUE(JobEntryForm::PendingSendText().isEmpty());
    main.mnuFileExit_Click();
    EXPECT_EQ(ended, 1);
}

} // namespace e2e_jobroadfaults
