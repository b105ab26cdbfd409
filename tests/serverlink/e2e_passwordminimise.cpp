// The change-password dialog minimised and brought back: it is still open, so what the operator
// typed stays; closing it still empties the boxes.
#include "foundation/widgets/msgbox.h"
#include "keyboard.h"
#include "linkfixture.h"
#include "serverlink/frmchangepassword.h"

#include <QLineEdit>
#include <QTest>

namespace e2e_passwordminimise {

using PasswordMinimise = RoadLinkFixture;
INSTANTIATE_TEST_SUITE_P(Roads, PasswordMinimise, Roads::Both(), Roads::Name);

TEST_P(PasswordMinimise, MinimisingKeepsTheTypedBoxesAndClosingEmptiesThem)
{
    frmChangePassword dialog;
    dialog.SetLink(link_.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const char* names[] = {"txtExistingPW", "txtNewPW", "txtVerifyPW"};
    // Reads the boxes afresh on each call, in the order of names, so snapshots can be compared as
    // lists.
    auto texts = [&] {
        QStringList out;
        for (const char* n : names)
            out << dialog.findChild<QLineEdit*>(QLatin1String(n))->text();
        return out;
    };
    for (const char* n : names)
        Keyboard::TypeInto(dialog.findChild<QLineEdit*>(QLatin1String(n)), QStringLiteral("oper1234"));
    const QStringList typed = texts();
    // Guards the comparison below: boxes that never took the typing would be equal before and
    // after too.
    ASSERT_EQ(typed, (QStringList{"oper1234", "oper1234", "oper1234"}));

    dialog.showMinimized();
    // Lets the events of minimising run before the window is restored; otherwise the dialog might
    // never react to them.
    QTest::qWait(50);
    dialog.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(texts(), typed);

    // The dialog lives on the stack, so its boxes can still be read once it is closed.
    dialog.close();
    EXPECT_EQ(texts(), (QStringList{"", "", ""}));
}

} // namespace e2e_passwordminimise
