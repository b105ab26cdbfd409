// Exit while a password change waits for the call-center server's answer (the dialog is not
// modal, so the main window's Exit can be chosen meanwhile): the program does not end under the
// change, whose new password would be stored and never told; Exit says what it waits for, the
// dialog tells its outcome, and the next Exit ends the program.
#include "settlingforms.h"

#include "mainwindow/dialogmenus.h"
#include "mainwindow/frmmain.h"
#include "serverlink/frmchangepassword.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class ExitPassword : public SettlingFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        SettlingFixture::SetUp();
    }
};

TEST_P(ExitPassword, ExitWaitsForAPasswordChangeWithTheServer)
{
    frmMain main;
    int ended = 0;
    main.EndProgram = [&] { ++ended; };
    QPointer<frmChangePassword> form = FoundationDialogs::ChangePasswordForm(nullptr);
    FoundationDialogs::ShowShared(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    for (const auto& [name, text] : {std::pair{"txtExistingPW", "oper1234"}, std::pair{"txtNewPW", "fresh5678"},
                                     std::pair{"txtVerifyPW", "fresh5678"}})
        QTest::keyClicks(form->findChild<QLineEdit*>(QLatin1String(name)), QLatin1String(text));

    MsgBoxSeam::Clear();
    bool exitChosen = false;
    QStringList toldAtExit;
    int endedAtExit = -1;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (exitChosen || !form || !form->Sending())
            return;
        exitChosen = true;
        // The link stays for the change: Exit leaves a link it is not given alone.
        const QPointer<QWidget> link = Globals::SocketForm;
        Globals::SocketForm = nullptr;
        main.mnuFileExit_Click();
        Globals::SocketForm = link;
        toldAtExit = MsgBoxSeam::ShownTexts();
        endedAtExit = ended;
    });
    ticker.start(0);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    ticker.stop();

    ASSERT_TRUE(exitChosen) << "the change never waited";
    EXPECT_EQ(endedAtExit, 0);
    ASSERT_EQ(toldAtExit.size(), 1);
    EXPECT_TRUE(toldAtExit[0].startsWith(QStringLiteral("A password change is with the server")))
        << toldAtExit[0].toStdString();
    // The change finished and told its outcome; then Exit ends the program.
    EXPECT_EQ(MsgBoxSeam::ShownTexts().value(1),
              QStringLiteral("Password changed.  Please use the New Password for next Login."));
    EXPECT_EQ(Rows(QStringLiteral("select sUserPassword from tbSecurityUser where sUserID = 'operator'")),
              QStringList{QStringLiteral("fresh5678")});
    EXPECT_EQ(FoundationDialogs::PendingSendText(), QString());
    main.mnuFileExit_Click();
    EXPECT_EQ(ended, 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, ExitPassword, Roads::Both(), Roads::Name);

} // namespace
