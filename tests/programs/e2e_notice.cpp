// The notice window of the real client at a desktop: it stays on top of the other windows;
// a message box raised while it is up must still be seen and answered.
#include "desktopsession.h"

namespace {

using DesktopTests::DesktopSession;

TEST_F(DesktopSession, AnErrorBoxRaisedUnderTheNoticeWindowIsSeenAndAnswered)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const QString entry = OpenWithKeys(main, {QStringLiteral("ctrl+v")}, QStringLiteral("^New Job$"));
    ASSERT_FALSE(entry.isEmpty());

    // Another client saved job 10001: the notice window comes up in the middle of the screen.
    ASSERT_TRUE(Control({QStringLiteral("push-newjob"), QStringLiteral("--job"), QStringLiteral("10001")}));
    const QString notice = NoticeInMiddle();
    ASSERT_FALSE(notice.isEmpty());
    EXPECT_TRUE(Screen().OnTop(notice));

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

} // namespace
