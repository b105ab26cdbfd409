// The foundation's dialogs as the main window's menus open them.
#include "mainwindow/dialogmenus.h"
#include "serverlink/frmchangepassword.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace test_dialogmenus {

using DialogMenus = TestSupport::ProgramFolderFixture;

TEST_F(DialogMenus, TheChangePasswordDialogIsReleasedWhenItClosesAndReopensEmpty)
{
    QWidget owner;
    QPointer<frmChangePassword> first = FoundationDialogs::ChangePasswordForm(&owner);
    ASSERT_TRUE(first);
    FoundationDialogs::ShowShared(first);
    QTest::keyClicks(first->findChild<QLineEdit*>(QStringLiteral("txtExistingPW")), QStringLiteral("oper1234"));
    first->close();
    // Closing only queues the form's deletion, and no event loop runs here, so the queued delete
    // is delivered by hand; without this call the QPointer would still be set on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // The first form got eight characters typed into it before it closed, so an empty box here
    // shows that the second call doesn't bring typed passwords back.
    frmChangePassword* second = FoundationDialogs::ChangePasswordForm(&owner);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->findChild<QLineEdit*>(QStringLiteral("txtExistingPW"))->text().isEmpty());
    // This form is never closed, so nothing else has queued its deletion.
    delete second;
}

} // namespace test_dialogmenus
