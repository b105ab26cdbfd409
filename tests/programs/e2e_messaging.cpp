// Messages with the real client at a desktop: an ad-hoc message to a person of the paging
// directory, with Ctrl+V pressed in the message box while the clipboard is empty (the
// desktop's clipboard of a fresh screen holds nothing); Esc on a message typed and not sent;
// Ctrl+Z and Ctrl+Y in the message.
#include "desktopsession.h"

namespace e2e_messaging {

using DesktopTests::DesktopSession;

TEST_F(DesktopSession, AnAdhocMessageIsSentAfterCtrlVOnAnEmptyClipboard)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const QString adhoc = OpenAdhocMessaging(main);
    ASSERT_FALSE(adhoc.isEmpty());

    // Aisha Rahman (pager 3101); after the sender's prefix the message box holds already, the
    // text, then the paste, then Send Now.
    AddFirstPersonAndGoToMessage();
    Screen().Type(QStringLiteral(" Lift 3 out of order"));
    Screen().Key(QStringLiteral("ctrl+v"));
    ASSERT_FALSE(Screen().Size(adhoc).isEmpty())
        << "the client " << ClientEnd().toStdString() << " on Ctrl+V with an empty clipboard";
    ClickSendNow(adhoc);
    WaitForPage(
        [](const QStringList& p) {
            return p.value(1) == QStringLiteral("3101") &&
                   p.value(3).contains(QStringLiteral("Lift 3 out of order"));
        },
        QStringLiteral("of the message to pager 3101"));
    ExpectClientRunning("after the message was sent");
}

// Esc on an ad-hoc message typed and not sent: the window asks first. Esc on the question (No)
// keeps the window with the message, which Send Now (Alt+S) then pages; with nothing typed Esc
// closes at once; typed again, Esc and then a stray Enter on the question keep the window with the
// message (No is the question's default), and only Yes (its key Y) closes it: nothing is paged.
TEST_F(DesktopSession, EscAsksBeforeATypedAdhocMessageIsThrownAway)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    QString adhoc = OpenAdhocMessaging(main);
    ASSERT_FALSE(adhoc.isEmpty());
    AddFirstPersonAndGoToMessage();
    Screen().Type(QStringLiteral(" Pool closed at 6 pm"));

    QStringList before = WindowsShowing({adhoc});
    Screen().Key(QStringLiteral("Escape"));
    QString question = WaitForNewWindow(before, 10000);
    ASSERT_FALSE(question.isEmpty()) << "Esc asked nothing";
    EXPECT_TRUE(StillShowing(adhoc)) << "Esc closed the window before the answer";
    EXPECT_TRUE(DesktopTests::Poll([&] { return Screen().ActiveWindow() == question; }, DesktopTests::kWaitMs))
        << "the question does not have the keyboard";
    Screen().Key(QStringLiteral("Escape")); // No
    ASSERT_TRUE(WaitUntilGone(question, 10000));
    ASSERT_TRUE(StillShowing(adhoc)) << "No closed the window";

    // The message stayed: Send Now (Alt+S) pages it.
    before = WindowsShowing({adhoc});
    Screen().Key(QStringLiteral("alt+s"));
    WaitForPage(
        [](const QStringList& p) {
            return p.value(1) == QStringLiteral("3101") && p.value(3).contains(QStringLiteral("Pool closed at 6 pm"));
        },
        QStringLiteral("of the message kept after No"));
    AnswerBoxWithEnter(before, "\"1 message(s) sent\"");
    const int pages = int(Pages().size());

    // Sent: nothing typed is held, Esc closes at once.
    ASSERT_TRUE(Screen().Activate(adhoc));
    before = WindowsShowing({adhoc});
    Screen().Key(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntilGone(adhoc, 10000)) << "Esc did not close the window holding nothing";
    EXPECT_TRUE(NewWindow(before, Screen().Windows()).isEmpty()) << "a window holding nothing asked";

    // Typed again: Esc, then a stray Enter on the question keeps the window and the message.
    adhoc = OpenAdhocMessaging(main);
    ASSERT_FALSE(adhoc.isEmpty());
    AddFirstPersonAndGoToMessage();
    Screen().Type(QStringLiteral(" Never sent"));
    before = WindowsShowing({adhoc});
    Screen().Key(QStringLiteral("Escape"));
    question = WaitForNewWindow(before, 10000);
    ASSERT_FALSE(question.isEmpty()) << "Esc asked nothing";
    Screen().Key(QStringLiteral("Return")); // the default: No
    ASSERT_TRUE(WaitUntilGone(question, 10000));
    ASSERT_TRUE(StillShowing(adhoc)) << "Enter on the question threw the message away";

    // Yes, by its key, closes the window; nothing is paged.
    ASSERT_TRUE(Screen().Activate(adhoc));
    before = WindowsShowing({adhoc});
    Screen().Key(QStringLiteral("Escape"));
    question = WaitForNewWindow(before, 10000);
    ASSERT_FALSE(question.isEmpty()) << "Esc asked nothing the second time";
    Screen().Key(QStringLiteral("y")); // Yes
    EXPECT_TRUE(WaitUntilGone(adhoc, 10000)) << "Yes kept the window";
    EXPECT_EQ(int(Pages().size()), pages);
    ExpectClientRunning("at the end");
}

// Ctrl+Z in the message takes back the last key typed, not all the typing, and Ctrl+Y puts it back
// on the X desktop too (whose own key for it is Ctrl+Shift+Z): the message paged is the one typed,
// less the one key taken back.
TEST_F(DesktopSession, CtrlZTakesBackTheLastKeyOfTheMessageAndCtrlYPutsItBack)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const QString adhoc = OpenAdhocMessaging(main);
    ASSERT_FALSE(adhoc.isEmpty());
    AddFirstPersonAndGoToMessage();
    Screen().Type(QStringLiteral(" Pool closed at 6 pm"));
    Screen().Key(QStringLiteral("ctrl+z"));
    Screen().Key(QStringLiteral("ctrl+z"));
    Screen().Key(QStringLiteral("ctrl+y"));
    ClickSendNow(adhoc);
    WaitForPage(
        [](const QStringList& p) {
            return p.value(1) == QStringLiteral("3101") && p.value(3).contains(QStringLiteral("Pool closed at 6 p")) &&
                   !p.value(3).contains(QStringLiteral("6 pm"));
        },
        QStringLiteral("of the message less its last key"));
    ExpectClientRunning("after the message was sent");
}

} // namespace e2e_messaging
