// A password matches only as typed, case and all, on both database roads, although the
// demo schemas compare the password column without regard to case (as a SQL Server with its
// default collation does): the login, the existing password of a change, and a stored password
// no frame can carry, whose user is sent to an administrator.
#include "foundation/widgets/msgbox.h"
#include "linkfixture.h"
#include "roaddb.h"
#include "serverlink/frmchangepassword.h"

#include <QLineEdit>
#include <QPushButton>

namespace e2e_passwordcase {

class PasswordCase : public RoadLinkFixture {
protected:
    void SetUp() override
    {
        RoadLinkFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db_ = std::make_unique<Roads::RoadDb>(road_, dbFile_);
        QObject::connect(server_.get(), &CallCenterServer::frameHandled, [this] { ++frames_; });
    }
    void TearDown() override
    {
        db_.reset();
        LinkFixture::TearDown();
    }
    QString Stored() const
    {
        return db_->Value(
            QStringLiteral("select sUserPassword from tbSecurityUser where sUserID = 'operator'"));
    }
    // Other spellings of the demo operator's password "oper1234".
    static QStringList OtherCases()
    {
        return {QStringLiteral("OPER1234"), QStringLiteral("Oper1234"), QStringLiteral("oPER1234"),
                QStringLiteral("oper1234 ")};
    }

    std::unique_ptr<Roads::RoadDb> db_;
    int frames_ = 0;
};

TEST_P(PasswordCase, TheLoginTakesThePasswordOnlyAsStored)
{
    ASSERT_EQ(Stored(), QStringLiteral("oper1234"));
    for (const QString& typed : OtherCases()) {
        SCOPED_TRACE(typed.toStdString());
        Globals::User.UserDept = QStringLiteral("none");
        EXPECT_FALSE(link_->SendLoginCmd(QStringLiteral("operator"), typed));
        EXPECT_FALSE(link_->ServerUnreachable()); // a refusal, not a lost server
        EXPECT_EQ(Globals::User.UserDept, QStringLiteral("none"));
    }
    EXPECT_TRUE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("oper1234")));
    EXPECT_EQ(Globals::User.UserDept, QStringLiteral("Call Centre"));
}

TEST_P(PasswordCase, AChangeTakesTheExistingPasswordOnlyAsStored)
{
    for (const QString& typed : OtherCases()) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_FALSE(
            link_->SendChangePasswordCmd(QStringLiteral("operator"), typed, QStringLiteral("new5678")));
        EXPECT_EQ(Stored(), QStringLiteral("oper1234"));
    }
    EXPECT_TRUE(link_->SendChangePasswordCmd(QStringLiteral("operator"), QStringLiteral("oper1234"),
                                             QStringLiteral("New5678")));
    EXPECT_EQ(Stored(), QStringLiteral("New5678"));
    EXPECT_FALSE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("new5678")));
    EXPECT_TRUE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("New5678")));
}

// A stored password holding "|" (set outside the program) cannot be checked over the link; its
// user is sent to an administrator instead of being told to remove the character. A new
// password holding it is the user's own choice, and is refused as any typed text is.
TEST_P(PasswordCase, AStoredPasswordNoFrameCanCarrySendsItsUserToAnAdministrator)
{
    const QString why = db_->Run(
        QStringLiteral("UPDATE tbSecurityUser SET sUserPassword = 'pw|1' WHERE sUserID = 'operator';"));
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString login =
        frmSocket::UnsendableStoredPassword(QStringLiteral("Password"), QStringLiteral("pw|1"));
    EXPECT_EQ(login, QStringLiteral("Password holds \"|\", which cannot be sent, so this password cannot be "
                                    "checked. Ask an administrator to set a new password."));
    EXPECT_EQ(frmSocket::UnsendableStoredPassword(QStringLiteral("Password"), QStringLiteral("pw1")),
              QString());

    frmChangePassword dialog;
    dialog.SetLink(link_.get());
    dialog.show();
    const struct {
        const char *existing, *fresh;
        QString told;
    } cases[] = {
        {"pw|1", "abc",
         frmSocket::UnsendableStoredPassword(QStringLiteral("Existing Password"), QStringLiteral("pw|1"))},
        {"pw1", "a|c",
         QStringLiteral("New Password holds \"|\", which cannot be sent. Remove it and send again.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.existing);
        for (const auto& [name, text] : {std::pair{"txtExistingPW", c.existing},
                                         std::pair{"txtNewPW", c.fresh}, std::pair{"txtVerifyPW", c.fresh}}) {
            auto* box = dialog.findChild<QLineEdit*>(QLatin1String(name));
            box->clear();
            box->insert(QLatin1String(text));
        }
        const int before = frames_;
        MsgBoxSeam::Clear();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{c.told});
        EXPECT_TRUE(dialog.isVisible());
        QTest::qWait(20);
        EXPECT_EQ(frames_, before);
    }
    EXPECT_TRUE(
        frmSocket::UnsendableStoredPassword(QStringLiteral("Existing Password"), QStringLiteral("pw|1"))
            .endsWith(QStringLiteral("Ask an administrator to set a new password.")));
    EXPECT_EQ(Stored(), QStringLiteral("pw|1"));
}

INSTANTIATE_TEST_SUITE_P(Roads, PasswordCase, Roads::Both(), Roads::Name);

} // namespace e2e_passwordcase
