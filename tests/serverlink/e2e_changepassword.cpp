// The change-password dialog driven through its named controls against the call-center
// server stand-in on the demo hotel database.
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "linkfixture.h"
#include "serverlink/frmchangepassword.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

class ChangePasswordDialog : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        dialog_ = std::make_unique<frmChangePassword>();
        dialog_->SetLink(link_.get());
        dialog_->show();
    }
    void TearDown() override
    {
        dialog_.reset();
        LinkFixture::TearDown();
    }
    QLineEdit* Box(const char* name) { return dialog_->findChild<QLineEdit*>(QLatin1String(name)); }
    void Fill(const QString& existing, const QString& fresh, const QString& verify)
    {
        const QList<std::pair<const char*, QString>> boxes = {
            {"txtExistingPW", existing}, {"txtNewPW", fresh}, {"txtVerifyPW", verify}};
        for (const auto& [name, text] : boxes) {
            Box(name)->clear();
            QTest::keyClicks(Box(name), text);
        }
    }
    void PressOK()
    {
        MsgBoxSeam::Clear();
        QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    }
    QString Password()
    {
        return DbValue(QStringLiteral("select sUserPassword from tbSecurityUser where sUserID = 'operator'"));
    }

    std::unique_ptr<frmChangePassword> dialog_;
};

TEST_F(ChangePasswordDialog, PasswordIsChangedAndTheNewOneLogsIn)
{
    EXPECT_EQ(Box("txtNewPW")->echoMode(), QLineEdit::Password);
    Fill(QStringLiteral("oper1234"), QStringLiteral("n'ew 5678"), QStringLiteral("n'ew 5678"));
    PressOK();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Password changed.  Please use the New Password for next Login.")});
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Info);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(Password(), QStringLiteral("n'ew 5678"));
    EXPECT_TRUE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("n'ew 5678")));
    EXPECT_FALSE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("oper1234")));
    EXPECT_EQ(Globals::User.UserID, QStringLiteral("operator")); // still logged in
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("n'ew 5678")));
}

TEST_F(ChangePasswordDialog, WrongExistingPasswordIsRefusedAndTheBoxesKeepTheirTexts)
{
    Fill(QStringLiteral("wrong"), QStringLiteral("abc"), QStringLiteral("abc"));
    PressOK();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Change Password verification failed.")});
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Error);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(Box("txtExistingPW")->text(), QStringLiteral("wrong"));
    EXPECT_EQ(Box("txtNewPW")->text(), QStringLiteral("abc"));
    EXPECT_EQ(Box("txtVerifyPW")->text(), QStringLiteral("abc"));
    EXPECT_EQ(Password(), QStringLiteral("oper1234"));
    EXPECT_TRUE(dialog_->findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled());
}

TEST_F(ChangePasswordDialog, EntriesAreCheckedBeforeTheServerIsAsked)
{
    const struct {
        const char *existing, *fresh, *verify, *box;
        bool newBoxesEmptied;
    } cases[] = {
        {"  ", "abc", "abc", "Please Enter Existing Password", false},
        {"oper1234", "   ", "   ", "Please Enter New Password.", false},
        {"oper1234", "abc", "", "Please Enter New Verify Password.", false},
        {"oper1234", "abc", "ABC", "Verified password did not match with the New password", true},
        {"oper1234", "abc", "abc ", "Verified password did not match with the New password", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Fill(QLatin1String(c.existing), QLatin1String(c.fresh), QLatin1String(c.verify));
        PressOK();
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QLatin1String(c.box)});
        EXPECT_TRUE(dialog_->isVisible());
        EXPECT_EQ(Box("txtExistingPW")->text(), QLatin1String(c.existing));
        EXPECT_EQ(Box("txtNewPW")->text().isEmpty(), c.newBoxesEmptied || QLatin1String(c.fresh).isEmpty());
        if (c.newBoxesEmptied) {
            EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Plain);
            EXPECT_TRUE(Box("txtVerifyPW")->text().isEmpty());
        }
    }
    EXPECT_EQ(Password(), QStringLiteral("oper1234"));
}

TEST_F(ChangePasswordDialog, LinkDownSaysTheServerCouldNotBeReached)
{
    server_->Stop();
    ASSERT_TRUE(QTest::qWaitFor([this] { return link_->State() != frmSocket::sckConnected; }, 3000));
    Fill(QStringLiteral("oper1234"), QStringLiteral("abc"), QStringLiteral("abc"));
    PressOK();
    const QString text =
        QStringLiteral("The call-center server could not be reached: the password was not changed. "
                       "Check the connection and try again.");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{text});
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("ChangePassword : ") + text));
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(ChangePasswordDialog, CancelCloses)
{
    QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Change Log-in Password"));
}

TEST_F(ChangePasswordDialog, NoTypedPasswordOutlivesTheDialogClosing)
{
    const auto allEmpty = [this] {
        return Box("txtExistingPW")->text().isEmpty() && Box("txtNewPW")->text().isEmpty() &&
               Box("txtVerifyPW")->text().isEmpty();
    };
    const std::function<void()> closings[] = {
        [this] {
            QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        },
        [this] { dialog_->close(); },
        [this] { QTest::keyClick(dialog_.get(), Qt::Key_Escape); },
    };
    for (const auto& closeIt : closings) {
        dialog_->show();
        Fill(QStringLiteral("oper1234"), QStringLiteral("n3w"), QStringLiteral("n3w"));
        closeIt();
        EXPECT_FALSE(dialog_->isVisible());
        dialog_->show();
        EXPECT_TRUE(allEmpty());
    }
    // After a change, too.
    Fill(QStringLiteral("oper1234"), QStringLiteral("n3w"), QStringLiteral("n3w"));
    PressOK();
    EXPECT_EQ(Password(), QStringLiteral("n3w"));
    EXPECT_FALSE(dialog_->isVisible());
    dialog_->show();
    EXPECT_TRUE(allEmpty());
}

} // namespace
