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
    // Main > Adhoc Messaging (its A).
    const QString adhoc = OpenWithKeys(main, {QStringLiteral("alt"), QStringLiteral("Down"), QStringLiteral("a")},
                                       QStringLiteral("^Adhoc Messaging$"));
    ASSERT_FALSE(adhoc.isEmpty());

    // Tab by Tab: the property, the department, Show All Users, the directory, whose first
    // person (Aisha Rahman, pager 3101) Space chooses; "-> Add" takes her. Nine more Tabs to
    // the message box: "-> Del", the chosen list, the group's Add, its members, the code box
    // and its three buttons.
    const Desktop::Display& d = Screen();
    d.Key({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
           QStringLiteral("space"), QStringLiteral("Tab"), QStringLiteral("space")});
    for (int i = 0; i < 9; ++i)
        d.Key(QStringLiteral("Tab"));
    // After the sender's prefix the box holds already, the text; then the paste.
    d.Key(QStringLiteral("ctrl+End"));
    d.Type(QStringLiteral(" Lift 3 out of order"));
    d.Key(QStringLiteral("ctrl+v"));

    // "Send Now..." at the window's lower right corner, with the mouse.
    const QSize size = d.Size(adhoc);
    ASSERT_FALSE(size.isEmpty()) << "the client " << ClientEnd().toStdString() << " on Ctrl+V with an empty clipboard";
    d.ClickIn(adhoc, {size.width() - 64, size.height() - 37});
    WaitForPage(
        [](const QStringList& p) {
            return p.value(1) == QStringLiteral("3101") && p.value(3).contains(QStringLiteral("Lift 3 out of order"));
        },
        QStringLiteral("of the message to pager 3101"));
    ExpectClientRunning("after the message was sent");
}

} // namespace
