// The notice window of the real client at a desktop: it stays on top of the other windows;
// a message box raised while it is up must still be seen and answered; a notice that comes
// while a long report loads is taken at once; it never takes the keyboard from the box the
// operator types in, and its key (F12) brings it forward from any window, after which Esc or the
// key again dismisses it and the keyboard goes back to that box. A box that waits stays in front of
// a notice that comes meanwhile; an incoming call's own window, opened by the server while a job is
// typed, leaves the keyboard in that job.
#include "desktopsession.h"

namespace e2e_notice {

using DesktopTests::DesktopSession;
using DesktopTests::kPillows;
using DesktopTests::kWaitMs;
using DesktopTests::Poll;

TEST_F(DesktopSession, AnErrorBoxRaisedUnderTheNoticeWindowIsSeenAndAnswered)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const QString entry = OpenWithKeys(main, {QStringLiteral("ctrl+v")}, QStringLiteral("^New Job$"));
    ASSERT_FALSE(entry.isEmpty());

    // Another client saved job 10001: the notice window comes up, clear of the entry window's boxes.
    ASSERT_TRUE(Control({QStringLiteral("push-newjob"), QStringLiteral("--job"), QStringLiteral("10001")}));
    const QString notice = NoticeOnScreen();
    ASSERT_FALSE(notice.isEmpty());
    EXPECT_TRUE(DesktopTests::Poll([&] { return Screen().OnTop(notice); }, DesktopTests::kWaitMs));

    // Send with nothing entered, in the entry window: "Invalid Room No.", which must not hide
    // behind the notice window.
    ASSERT_TRUE(Screen().Activate(entry));
    ExpectBoxAnsweredWithEnter(QStringLiteral("alt+s"), "\"Invalid Room No.\" of Send");

    // The program still answers: Close (Alt+C) closes the entry window, Ctrl+V in the main
    // window opens a new one.
    ExpectClientRunning("after the message box");
    ASSERT_TRUE(Screen().Activate(entry));
    Screen().Key(QStringLiteral("alt+c"));
    EXPECT_TRUE(WaitUntilGone(entry)) << "the entry window did not close";
    EXPECT_FALSE(OpenWithKeys(main, {QStringLiteral("ctrl+v")}, QStringLiteral("^New Job$")).isEmpty());
    ExpectClientRunning("at the end");
}

// The statistics window (GSM, Main > GSM) opens on today's jobs, 600,000 more of them, and
// reads them on a thread of its own. A notice that comes meanwhile shows in the middle of the
// screen and Alt+F4 takes it away, as at any other time (no box of the load holds the program);
// Cancel, which has the keyboard in the report's window, stops the load, the window closes, and
// the program goes on answering.
TEST_F(DesktopSession, ANoticeIsTakenWhileALongReportLoads)
{
    // Of a job type the job list does not show (it lists the types of tbJobDetail only); the
    // statistics count them all.
    ASSERT_TRUE(Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600000) "
        "INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, sJobType, "
        "nAssignType, sAssignToUser, sAssignToDept, sRemarks, sNotifyUsers, nCount, sAddedUserDept, "
        "sCourtesy, "
        "Duration, sMobileNo, nPicture) "
        "SELECT 5000000 + i, datetime('now', 'localtime', 'start of day', '+' || (i % 3600) || ' seconds'), "
        "'op1', i % 4, '1101', 'Guest ' || i, '999', 0, '3101', 'Housekeeping', 'Extra towels', '', 0, "
        "'Call Centre', 0, 20, '60-3101', 0 FROM n")));
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    // Main, then up past Exit to GSM; the notice comes as the report starts to load.
    ASSERT_TRUE(Screen().Activate(main));
    Screen().Key({QStringLiteral("alt"), QStringLiteral("Down"), QStringLiteral("Up"), QStringLiteral("Up"),
                  QStringLiteral("Return")});
    ASSERT_TRUE(Control({QStringLiteral("push-newjob"), QStringLiteral("--job"), QStringLiteral("10001")}));
    const QString notice = NoticeInMiddle();
    ASSERT_FALSE(notice.isEmpty());
    DismissNotice(notice);
    ExpectClientRunning("after the notice");

    const QString gsm = WaitForWindow(QStringLiteral("^GSM$"));
    ASSERT_FALSE(gsm.isEmpty());
    ASSERT_TRUE(Screen().Activate(gsm));
    Screen().Key(QStringLiteral("space"));
    Screen().Key(QStringLiteral("alt+F4"));
    EXPECT_TRUE(WaitUntilGone(gsm)) << "the statistics window did not close";
    ExpectClientRunning("after the report was cancelled");
    EXPECT_FALSE(OpenWithKeys(main, {QStringLiteral("ctrl+v")}, QStringLiteral("^New Job$")).isEmpty());
    ExpectClientRunning("at the end");
}

// A notice comes while the operator types an item's other details on the New Job form: the
// window comes on top and what is typed goes on into the box. F12 brings it forward with the
// keyboard; Esc dismisses it and the keyboard is back in the box, where the text goes on. The job
// is stored with the text as typed, and its own notice comes back. From the main window, F12
// brings the next notice forward and F12 again dismisses it: the main window has the keyboard
// again.
TEST_F(DesktopSession, TheNoticeKeyBringsTheNoticeForwardAndTheKeyboardGoesBackToItsBox)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const QString stored =
        QStringLiteral("select sOther from tbJobMaster where sJobCode = '%1' and sOther like 'Feather%'")
            .arg(kPillows.code);
    ASSERT_EQ(Rows(stored), QStringList());
    const QString entry = BeginPillowsItem(main);
    ASSERT_FALSE(entry.isEmpty());

    ASSERT_TRUE(Control({QStringLiteral("push-newjob"), QStringLiteral("--job"), QStringLiteral("10001")}));
    const QString notice = NoticeOnScreen();
    ASSERT_FALSE(notice.isEmpty());
    EXPECT_TRUE(Poll([&] { return Screen().OnTop(notice); }, kWaitMs));
    EXPECT_EQ(Screen().ActiveWindow(), entry) << "the notice took the keyboard from the New Job form";
    Screen().Type(QStringLiteral("-free"));

    // F12: the notice has the keyboard. Esc: it goes, and the keyboard is back in the box.
    Screen().Key(QStringLiteral("F12"));
    EXPECT_TRUE(Poll([&] { return Screen().ActiveWindow() == notice; }, kWaitMs))
        << "F12 did not bring the notice window forward; the keyboard is with "
        << Screen().Title(Screen().ActiveWindow()).toStdString();
    Screen().Key(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntilGone(notice)) << "Esc left the notice window on the screen";
    EXPECT_TRUE(Poll([&] { return Screen().ActiveWindow() == entry; }, kWaitMs))
        << "the keyboard did not go back to the New Job form but to "
        << Screen().Title(Screen().ActiveWindow()).toStdString();
    Screen().Type(QStringLiteral(" please"));
    Screen().Key(QStringLiteral("Return"));
    Screen().Type(kPillows.runnerTyped);
    Screen().Key(QStringLiteral("Return"));
    SendAndExpectClosed(entry);
    if (HasFailure())
        return;
    EXPECT_EQ(WaitForRows(stored, QStringLiteral("the job")), QStringList{kPillows.others});
    // The server passes the job's own notice back to this station too: it is taken away before
    // the next one comes, or F12 could bring it forward and dismiss it just before the next
    // notice shows the window again.
    const QString own = NoticeInMiddle();
    ASSERT_FALSE(own.isEmpty()) << "the notice of the job saved did not come";
    DismissNotice(own);

    // From the main window: F12 brings the next notice forward, F12 again dismisses it.
    ASSERT_TRUE(Screen().Activate(main));
    ASSERT_TRUE(Control({QStringLiteral("push-newjob"), QStringLiteral("--job"), QStringLiteral("10002")}));
    const QString next = NoticeInMiddle();
    ASSERT_FALSE(next.isEmpty());
    EXPECT_EQ(Screen().ActiveWindow(), main) << "the notice took the keyboard from the main window";
    Screen().Key(QStringLiteral("F12"));
    EXPECT_TRUE(Poll([&] { return Screen().ActiveWindow() == next; }, kWaitMs))
        << "F12 did not bring the notice window forward from the main window";
    Screen().Key(QStringLiteral("F12"));
    EXPECT_TRUE(WaitUntilGone(next)) << "F12 in the notice window left it on the screen";
    EXPECT_TRUE(Poll([&] { return Screen().ActiveWindow() == main; }, kWaitMs))
        << "the keyboard did not go back to the main window";
    ExpectClientRunning("at the end");
}

// A refusal waits for its answer in the entry window when a notice comes: the box stays in front
// of the notice window, and Enter answers it.
TEST_F(DesktopSession, ABoxThatWaitsStaysInFrontOfANoticeThatComes)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const QString entry = OpenWithKeys(main, {QStringLiteral("ctrl+v")}, QStringLiteral("^New Job$"));
    ASSERT_FALSE(entry.isEmpty());
    const QStringList before = WindowsShowing({main, entry});
    Screen().Key(QStringLiteral("alt+s")); // nothing typed: "Invalid Room No."
    const QString box = WaitForNewWindow(before);
    ASSERT_FALSE(box.isEmpty()) << "Send with nothing typed raised no box";
    ASSERT_TRUE(Control({QStringLiteral("push-newjob"), QStringLiteral("--job"), QStringLiteral("10001")}));
    const QString notice = NoticeOnScreen();
    ASSERT_FALSE(notice.isEmpty());
    EXPECT_TRUE(Poll([&] { return Screen().OnTop(box); }, kWaitMs)) << "the notice window covers the waiting box";
    EXPECT_EQ(Screen().ActiveWindow(), box) << "the notice took the keyboard from the box";
    Screen().Key(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntilGone(box)) << "Enter did not answer the box";
    ExpectClientRunning("at the end");
}

// A call comes in while a job is typed: its window comes up without the keyboard, and the rest of
// the job is typed into the job, which is sent as typed.
TEST_F(DesktopSession, ACallsWindowLeavesTheKeyboardInTheJobBeingTyped)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const QString stored =
        QStringLiteral("select sOther from tbJobMaster where sJobCode = '%1' and sRoomNo = '1101' and sOther like 'Feather%'")
            .arg(kPillows.code);
    ASSERT_EQ(Rows(stored), QStringList());
    const QString entry = BeginPillowsItem(main);
    ASSERT_FALSE(entry.isEmpty());

    const QStringList before = WindowsShowing({main, entry});
    ASSERT_TRUE(Control({QStringLiteral("push-call"), QStringLiteral("--room"), QStringLiteral("1203"),
                         QStringLiteral("--ext"), QStringLiteral("51203"), QStringLiteral("--guest"),
                         QStringLiteral("David Lee"), QStringLiteral("--code"), QStringLiteral("G20444")}));
    const QString call = WaitForNewWindow(before);
    ASSERT_FALSE(call.isEmpty()) << "the call opened no window";
    // Its own load settles (the room lookup) before the next keys.
    EXPECT_FALSE(Poll([&] { return Screen().ActiveWindow() != entry; }, 2000))
        << "the call's window took the keyboard: " << Screen().Title(Screen().ActiveWindow()).toStdString();
    Screen().Type(QStringLiteral("-free please"));
    Screen().Key(QStringLiteral("Return"));
    Screen().Type(kPillows.runnerTyped);
    Screen().Key(QStringLiteral("Return"));
    SendAndExpectClosed(entry);
    if (HasFailure())
        return;
    EXPECT_EQ(WaitForRows(stored, QStringLiteral("the job")), QStringList{kPillows.others});
    EXPECT_TRUE(StillShowing(call)) << "the call's window went";
    ExpectClientRunning("at the end");
}

} // namespace e2e_notice
