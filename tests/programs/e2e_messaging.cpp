// Messages with the real client at a desktop: an ad-hoc message to a person of the paging
// directory, with Ctrl+V pressed in the message box while the clipboard is empty (the
// desktop's clipboard of a fresh screen holds nothing).
#include "desktopsession.h"

namespace {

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

} // namespace
