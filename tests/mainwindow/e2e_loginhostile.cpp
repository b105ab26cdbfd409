// The login dialog against the call-center server stand-in, on both database roads, with every
// hostile text as the user id and the password of a user who really has them: the login goes
// through with exactly that user id (the password cut to the box's 20 characters, as typed),
// or it is refused with a message naming the box when no frame can carry the text; a wrong
// password is refused; nothing of the password reaches a log, no frame is sent for a refused
// text, and no row changes.
#include "../serverlink/linkfixture.h"
#include "roadhelpers.h"

#include "foundation/clsmsgfmt.h"
#include "foundation/userview.h"
#include "foundation/widgets/msgbox.h"
#include "mainwindow/frmlogin.h"
#include "foundation/widgets/textboxes.h"

#include <QLineEdit>
#include <QPushButton>

namespace e2e_loginhostile {

using MainWindowTest::Shown;

class LoginHostile : public RoadLinkFixture {
protected:
    void SetUp() override
    {
        RoadLinkFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db_ = std::make_unique<MainWindowTest::RoadDb>(road_, dbFile_);
        QObject::connect(server_.get(), &CallCenterServer::frameHandled, [this] { ++frames_; });
    }
    void TearDown() override
    {
        db_.reset();
        LinkFixture::TearDown();
    }
    static QString Literal(const QString& text)
    {
        return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    }
    // Pastes the texts into the dialog's boxes and presses OK. True when the dialog accepted.
    bool LogIn(frmLogin& dialog, const QString& user, const QString& password)
    {
        auto* userBox = dialog.findChild<QLineEdit*>(QStringLiteral("txtUserName"));
        auto* passwordBox = dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        userBox->clear();
        userBox->insert(user);
        passwordBox->clear();
        passwordBox->insert(password);
        MsgBoxSeam::Clear();
        dialog.setResult(QDialog::Rejected);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        return dialog.result() == QDialog::Accepted;
    }
    // The password of the user whose id is the text, as the 20-character box takes it.
    static QString Password(const QString& text) { return TextBoxes::KeepWholeCharacters(QString(), QStringLiteral("pw:") + text, 20); }
    QString SocketLog()
    {
        return TestSupport::ReadFile(Path(QStringLiteral("Log/SCK-") +
                                          Clock::Today().toString(QStringLiteral("yyyy-MM-dd")) +
                                          QStringLiteral(".log")));
    }

    std::unique_ptr<MainWindowTest::RoadDb> db_;
    int frames_ = 0;
};

TEST_P(LoginHostile, EveryHostileUserIdAndPasswordLogsInAsTypedOrIsRefusedByName)
{
    const QStringList texts = MainWindowTest::HostileTexts();
    // A user for each text: the text is the user id, and after "pw:" (cut to the password box's
    // length) the password.
    for (const QString& text : texts) {
        const QString why =
            db_->Run(QStringLiteral("INSERT INTO tbSecurityUser (sUserID, sUserPassword, UserGroupId, "
                                    "sDept) VALUES (%1, %2, 1, 'Call Centre');")
                         .arg(Literal(text), Literal(Password(text))));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    const QString users = db_->Value(QStringLiteral("select count(*) from tbSecurityUser"));
    const QString jobs = db_->Value(QStringLiteral("select count(*) from tbJobMaster"));
    const QStringList passwords =
        db_->Rows(QStringLiteral("select sUserID, sUserPassword from tbSecurityUser"));

    frmLogin dialog(link_.get());
    dialog.show();
    auto* passwordBox = dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    ASSERT_EQ(TextBoxes::WholeCharacterLimit(passwordBox), 20);
    QStringList secrets;
    for (const QString& text : texts) {
        SCOPED_TRACE(Shown(text));
        const QString password = Password(text);
        Globals::User.UserID.clear();
        UserView::SetLastLoginUser(QStringLiteral("someone"));
        const int framesBefore = frames_;
        const bool accepted = LogIn(dialog, text, QStringLiteral("pw:") + text);
        const QString refusal = MsgFrame::Unsendable(
            {{QStringLiteral("User Name"), text}, {QStringLiteral("Password"), password}});
        if (!refusal.isEmpty()) {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{refusal});
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("User Name holds ")));
            EXPECT_EQ(Globals::User.UserID, QString());
            EXPECT_EQ(UserView::LastLoginUser(), QStringLiteral("someone"));
            QTest::qWait(20);
            EXPECT_EQ(frames_, framesBefore);
            continue;
        }
        EXPECT_TRUE(accepted) << MsgBoxSeam::ShownTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
        EXPECT_EQ(Globals::User.UserID, text);
        EXPECT_EQ(UserView::LastLoginUser(), text);
        secrets << password;

        // The same user with a wrong password, and a password of another user.
        dialog.show();
        Globals::User.UserID.clear();
        EXPECT_FALSE(LogIn(dialog, text, QStringLiteral("wrong-pw")));
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Password verification failed.")});
        EXPECT_FALSE(LogIn(dialog, text, QStringLiteral("oper1234")));
        EXPECT_EQ(Globals::User.UserID, QString());
        dialog.show();
    }
    // A wildcard or a quote in the user id never stands for another user.
    for (const char* user : {"%", "_", "' or '1'='1"}) {
        dialog.show();
        EXPECT_FALSE(LogIn(dialog, QLatin1String(user), QStringLiteral("oper1234"))) << user;
    }
    EXPECT_EQ(db_->Value(QStringLiteral("select count(*) from tbSecurityUser")), users);
    EXPECT_EQ(db_->Value(QStringLiteral("select count(*) from tbJobMaster")), jobs);
    EXPECT_EQ(db_->Rows(QStringLiteral("select sUserID, sUserPassword from tbSecurityUser")), passwords);
    for (const QString& secret : secrets) {
        EXPECT_FALSE(TodaysLog().contains(secret)) << Shown(secret);
        EXPECT_FALSE(SocketLog().contains(secret)) << Shown(secret);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, LoginHostile, Roads::Both(), Roads::Name);

} // namespace e2e_loginhostile
