// The job-entry windows on both database roads when the database fails under them: a room lookup
// that cannot read the database says so and keeps what the operator typed.
#include "jobentrylinkfixture.h"

#include "foundation/database.h"
#include "foundation/stationworker.h"
#include "mainwindow/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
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

// A job saved while Exit's box stands: the box is read at leisure, and meanwhile the save is
// answered and its new-job notice reaches the server (the runner is paged then, not once the box
// is dismissed); the window then says which items were saved, as the box promised.
TEST_P(JobRoadFaults, AJobSavedWhileExitsBoxStandsIsAnnouncedWhenAnsweredAndTheWindowSaysWhatWasSaved)
{
    frmMain main;
    int ended = 0;
    main.EndProgram = [&] { ++ended; };
    auto* exitCommand = main.findChild<QAction*>(QStringLiteral("mnuFileExit"));
    ASSERT_NE(exitCommand, nullptr);
    for (const Window kind : {Window::Tabbed, Window::SingleList}) {
        SCOPED_TRACE(WindowName(kind));
        Hands op = Open(kind);
        auto* window = static_cast<JobEntryForm*>(op.w);
        op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
        ChooseCode(op, QStringLiteral("1001"));
        op.AddItem(QStringLiteral("1"), QString());
        const qsizetype noticesBefore = NoticedJobs().size();
        const auto noticed = [&] { return NoticedJobs().size() > noticesBefore; };

        // The person's hand: Exit from the menu while the send waits; each box read and answered
        // with Enter, Exit's once the notice is in (or, when it never comes while the box
        // stands, long after).
        bool exitChosen = false;
        bool noticedWhileExitsBoxStood = false;
        QStringList seen;
        QList<QMessageBox*> boxes; // each box once, as it first comes up
        QElapsedTimer exitsBoxUp;
        QTimer hand;
        QObject::connect(&hand, &QTimer::timeout, [&] {
            if (!exitChosen && window->Sending()) {
                exitChosen = true;
                // Chosen from the event loop, as a menu's command is (the hand goes on meanwhile).
                QTimer::singleShot(0, exitCommand, &QAction::trigger);
                return;
            }
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            const bool exits = box->text().startsWith(QStringLiteral("A job is being sent"));
            if (!boxes.contains(box)) {
                boxes << box;
                seen << box->text();
                if (exits)
                    exitsBoxUp.start();
            }
            if (exits && !noticed() && !exitsBoxUp.hasExpired(15000))
                return;
            if (exits)
                noticedWhileExitsBoxStood = noticed();
            QTest::keyClick(box, Qt::Key_Return);
        });
        MsgBoxSeam::Enable(false);
        // At every turn of the event loop: a send answered within a few milliseconds is still seen.
        hand.start(0);
        QPointer<QWidget> guard(op.w);
        ClickSend(op);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return !QApplication::activeModalWidget(); }, 30000));
        hand.stop();
        MsgBoxSeam::Enable(true);

        ASSERT_TRUE(exitChosen) << "the send never waited";
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(noticedWhileExitsBoxStood) << "the new-job notice waited for Exit's box";
        const QStringList jobs = NoticedJobs().mid(noticesBefore);
        ASSERT_EQ(jobs.size(), 1);
        ASSERT_EQ(seen.size(), 2) << seen.join(QLatin1Char('|')).toStdString();
        // Both stand at once, the save's in front of Exit's: the hand may come to either first.
        EXPECT_EQ(seen.filter(QStringLiteral("A job is being sent")).size(), 1) << seen.join(u'|').toStdString();
        EXPECT_TRUE(seen.contains(QStringLiteral("Saved: item 1 (job %1).").arg(jobs[0])))
            << seen.join(u'|').toStdString();
        EXPECT_EQ(Rows(QStringLiteral("select sJobCode from tbJobMaster where nJobID = %1").arg(jobs[0])),
                  QStringList{QStringLiteral("1001")});
        ASSERT_TRUE(TestSupport::WaitFor([&] { return guard.isNull() || !guard->isVisible(); }));
        delete guard.data();
    }
    EXPECT_TRUE(JobEntryForm::PendingSendText().isEmpty());
}

// While one job-entry window sends, a drag in another window (which waits for nothing) is that
// window's: the text the pointer passes over with the button down is selected, as at any time.
// (The program has held a press before, during a wait of the whole program.)
TEST_P(JobRoadFaults, ADragInAWindowThatWaitsForNothingSelectsWhileAnotherWindowSends)
{
    Hands sending = Open(Window::Tabbed);
    Hands other = Open(Window::SingleList);
    QLineEdit* name = other.Box("txtCustName");
    other.Type(name, QStringLiteral("Anna Smith"));
    name->deselect();
    {
        const Module_Common::HeldInput wait;
        QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, QPoint(3, name->height() / 2));
    }
    ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));
    name->deselect();

    auto* window = static_cast<JobEntryForm*>(sending.w);
    sending.Retype(sending.Box("txtRoomNo"), QStringLiteral("1104"));
    ChooseCode(sending, QStringLiteral("1001"));
    sending.AddItem(QStringLiteral("1"), QString());
    // The hand drags as the job reaches the server: the window waits for its answer then (not for
    // the database, which holds every window's input).
    bool dragged = false;
    QString selected;
    using Fault = CallCenterServer::Fault;
    server_->SetFaultHook([&](const QString& header, const QStringList& statements) {
        if (dragged || header != QLatin1String("MSGQ") || !window->Sending() ||
            !statements.join(QLatin1Char(' ')).contains(QStringLiteral("tbJobMaster"), Qt::CaseInsensitive))
            return Fault::None;
        dragged = true;
        const int y = name->height() / 2;
        QTest::mousePress(name, Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
        QTest::mouseMove(name, QPoint(name->width() / 2, y));
        QTest::mouseMove(name, QPoint(name->width() - 2, y));
        QTest::mouseRelease(name, Qt::LeftButton, Qt::NoModifier, QPoint(name->width() - 2, y));
        selected = name->selectedText();
        return Fault::None;
    });
    ClickSend(sending);
    server_->SetFaultHook(nullptr);
    ASSERT_TRUE(dragged) << "the send never waited";
    EXPECT_EQ(selected.toStdString(), "Anna Smith");
}

} // namespace e2e_jobroadfaults
