// The login dialog driven as an operator would, against the call-center server stand-in on a
// fresh demo database; and the start-up sequence around it.
#include "chinesecaptions.h"
#include "keyboard.h"
#include "startupwindows.h"
#include "testsupport.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/pgcompat.h"
#include "foundation/programfolder.h"
#include "foundation/stationworker.h"
#include "foundation/userview.h"
#include "foundation/widgets/frmfirstrun.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/frmincomingmessage.h"
#include "mainwindow/frmlogin.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/joblistrows.h"
#include "mainwindow/startup.h"
#include "serverlink/cachedlists.h"
#include "serverlink/frmsocket.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"
#include "foundation/widgets/textboxes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace test_login {

// Runs action once on the first visible top-level window of type T (a modal dialog's exec
// returns control to the test this way).
template <typename T>
void WhenShown(QObject* owner, std::function<void(T*)> action)
{
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, action] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<T*>(w); window && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                action(window);
                return;
            }
        }
    });
    timer->start(20);
}

class LoginFixture : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        dbFile_ = Path(QStringLiteral("VuviVedari.db"));
        ASSERT_TRUE(TestSupport::CopyDemoDatabase(dbFile_)) << "the demo database could not be made";
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("registry")));
        Module_Common::ResetConnections();
        Globals::Workstation.SQLServer = false;
        Globals::Workstation.DataSource = dbFile_;
        Globals::User.UserID.clear();
        Globals::User.UserDept.clear();
        Globals::User.RefreshTime = 60;
        Globals::User.UserJobTypeFilter.clear();
        Globals::User.UserStatusFilter.clear();

        QString error;
        server_ = std::make_unique<CallCenterServer>(StandinDb::OpenSqliteExecutor(dbFile_, &error));
        CallCenterServer::Options options;
        options.port = 0;
        ASSERT_TRUE(server_->Start(options)) << error.toStdString();
        TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")),
                               QStringLiteral("[General]\r\nSQLServer=0\r\nGCM=0\r\nMAC=TEST01\r\nDATA_SOURCE=%1\r\n"
                                              "CCServerIP=127.0.0.1\r\nCCServerPort=%2\r\n")
                                   .arg(dbFile_)
                                   .arg(server_->Port())
                                   .toUtf8());
    }
    void TearDown() override
    {
        if (link_)
            link_->Unload();
        link_.reset();
        server_.reset();
        Module_Common::ResetConnections();
        Globals::Workstation.DataSource = QStringLiteral("VuviVedari.mdb");
        Globals::User.UserID.clear();
        ProgramFolderFixture::TearDown();
    }
    frmSocket& Link()
    {
        link_ = std::make_unique<frmSocket>();
        link_->ReplyTimeoutSec = 5;
        link_->Load();
        EXPECT_TRUE(QTest::qWaitFor([&] { return link_->State() == frmSocket::sckConnected; }, 5000));
        return *link_;
    }
    void AddUser(const QString& values)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("loginfixture"));
        db.setDatabaseName(dbFile_);
        ASSERT_TRUE(db.open());
        QString err;
        EXPECT_TRUE(Module_Common::RunSqlScript(
            db, QStringLiteral("INSERT INTO tbSecurityUser (sUserID, sUserPassword, UserGroupId, sDept, StartDate) VALUES ") + values + QLatin1Char(';'),
            err)) << err.toStdString();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("loginfixture"));
    }
    QLineEdit* Box(frmLogin& d, const char* name) { return d.findChild<QLineEdit*>(QString::fromLatin1(name)); }

    QString dbFile_;
    std::unique_ptr<CallCenterServer> server_;
    std::unique_ptr<frmSocket> link_;
};

TEST_F(LoginFixture, TheDemoOperatorLogsInAndGetsTheViewOfTheRow)
{
    frmLogin dialog(&Link());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Login - Station TEST01"));
    EXPECT_EQ(Box(dialog, "txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(TextBoxes::WholeCharacterLimit(Box(dialog, "txtPassword")), 20);
    dialog.show();
    TypeLogin(&dialog, QStringLiteral("operator"), QStringLiteral("oper1234"));

    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Globals::User.UserID, QStringLiteral("operator"));
    EXPECT_EQ(Globals::User.UserDept, QStringLiteral("Call Centre"));
    EXPECT_EQ(UserView::LastLoginUser(), QStringLiteral("operator"));
    EXPECT_EQ(Globals::User.RefreshTime, 30);
    EXPECT_TRUE(Globals::User.UseSystemDate);
    EXPECT_TRUE(Globals::User.UserJobTypeFilter.startsWith(QStringLiteral("(a.sJobType = '001' OR a.sJobType = '002'")));
    EXPECT_TRUE(Globals::User.UserStatusFilter.contains(QStringLiteral(" OR a.nTurnAroundTime > 0 OR a.nStatus = 7)")));
    // The password never reaches a log.
    const QStringList logs = QDir(Path(QStringLiteral("Log"))).entryList(QDir::Files);
    for (const QString& log : logs)
        EXPECT_FALSE(TestSupport::ReadFile(Path(QStringLiteral("Log/") + log)).contains(QStringLiteral("oper1234"))) << log.toStdString();

    // The next time the dialog opens it offers the user id, and an empty password box.
    UserView::SetLastLoginUser(QStringLiteral("  operator "));
    frmLogin again(link_.get());
    EXPECT_EQ(Box(again, "txtUserName")->text(), QStringLiteral("operator"));
    EXPECT_EQ(Box(again, "txtPassword")->text(), QString());
}

// The Return that logs in is pressed in the password box and let go while the server checks the
// password: its release typed nothing, so once the dialog has gone nobody is told of a password not
// put in.
TEST_F(LoginFixture, TheReturnThatLogsInIsLetGoDuringTheCheckAndNothingIsTold)
{
    frmLogin dialog(&Link());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    MsgBoxSeam::Clear();
    QLineEdit* password = Box(dialog, "txtPassword");
    QTest::keyClicks(Box(dialog, "txtUserName"), QStringLiteral("operator"));
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("oper1234"));
    bool given = false;
    QTimer::singleShot(0, &dialog, [&] {
        given = Module_Common::HeldInput::Holding();
        QTest::keyRelease(password, Qt::Key_Return);
    });
    QTest::keyPress(password, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible() && !Module_Common::HeldInput::Pending(); }, 10000));
    QApplication::processEvents();
    EXPECT_TRUE(given) << "the check held no input";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
}

TEST_F(LoginFixture, AWrongOrCraftedPasswordIsRefused)
{
    frmLogin dialog(&Link());
    dialog.show();
    for (const QString& password : {QStringLiteral("wrong"), QStringLiteral("x' or '1'='1"), QStringLiteral("' OR 1=1 --")}) {
        MsgBoxSeam::Clear();
        TypeLogin(&dialog, QStringLiteral("operator"), password);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Password verification failed.")}) << password.toStdString();
        EXPECT_EQ(Box(dialog, "txtUserName")->text(), QString());
        EXPECT_EQ(Box(dialog, "txtPassword")->text(), QString());
        EXPECT_TRUE(Box(dialog, "txtUserName")->hasFocus() || !dialog.isActiveWindow());
        EXPECT_EQ(Globals::User.UserID, QString());
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(UserView::LastLoginUser(), QString());
}

TEST_F(LoginFixture, AServerThatCannotBeReachedIsNoWrongPassword)
{
    frmSocket& link = Link();
    frmLogin dialog(&link);
    dialog.show();
    server_->Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.State() != frmSocket::sckConnected; }, 10000));
    MsgBoxSeam::Clear();
    TypeLogin(&dialog, QStringLiteral("operator"), QStringLiteral("oper1234"));
    const QString text = QStringLiteral("The call-center server could not be reached: the password was not checked. "
                                        "Check the connection and try again.");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{text});
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Login : ") + text));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Box(dialog, "txtUserName")->text(), QStringLiteral("operator"));
}

// In Chinese, the login's own boxes are Chinese: a user id or a password no frame can carry
// (named by the box's label as the dialog shows it), and a server that cannot be reached. The
// texts the dialog was designed with ("Password verification failed.") stay as they are.
TEST_F(LoginFixture, TheLoginsOwnBoxesFollowTheChosenLanguage)
{
    const TestCaptions::ChineseWhileAlive chinese;
    ASSERT_TRUE(chinese.loaded);
    frmSocket& link = Link();
    frmLogin dialog(&link);
    dialog.show();
    const auto logIn = [&](const QString& user, const QString& password) {
        MsgBoxSeam::Clear();
        Box(dialog, "txtUserName")->clear();
        Box(dialog, "txtPassword")->clear();
        Keyboard::TypeInto(Box(dialog, "txtUserName"), user);
        Keyboard::Key(Qt::Key_Tab);
        Keyboard::Type(password);
        Keyboard::Enter();
        return MsgBoxSeam::ShownTexts();
    };
    EXPECT_EQ(logIn(QStringLiteral("oper|ator"), QStringLiteral("oper1234")),
              QStringList{QString::fromUtf8("用户名中含有\"|\"，无法发送。 请删除后重新发送。")});
    EXPECT_EQ(logIn(QStringLiteral("operator"), QStringLiteral("oper|1234")),
              QStringList{QString::fromUtf8("密码中含有\"|\"，无法发送，因此无法核对此密码。请让管理员设置新密码。")});
    EXPECT_EQ(logIn(QStringLiteral("operator"), QStringLiteral("wrong")),
              QStringList{QStringLiteral("Password verification failed.")});
    server_->Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.State() != frmSocket::sckConnected; }, 10000));
    EXPECT_EQ(logIn(QStringLiteral("operator"), QStringLiteral("oper1234")),
              QStringList{QString::fromUtf8("无法连接呼叫中心服务器：未核对密码。请检查连接后重试。")});
    // What was typed stays for the next try, and nobody is logged in.
    EXPECT_EQ(Box(dialog, "txtUserName")->text(), QStringLiteral("operator"));
    EXPECT_EQ(Globals::User.UserID, QString());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(LoginFixture, EmptyEntriesAreRefusedBeforeAnythingIsSent)
{
    frmLogin dialog(&Link());
    link_->Timer1()->stop(); // its keep-alive frame is no login frame
    dialog.show();
    QSignalSpy frames(server_.get(), &CallCenterServer::frameHandled);
    const struct {
        const char* user;
        const char* password;
        const char* box;
        const char* refused; // where the keyboard is then
    } cases[] = {
        {"", "oper1234", "Please Enter User Name.", "txtUserName"},
        {"   ", "oper1234", "Please Enter User Name.", "txtUserName"},
        {"operator", "", "Please Enter Password.", "txtPassword"},
        {"operator", "   ", "Please Enter Password.", "txtPassword"},
    };
    for (const auto& c : cases) {
        MsgBoxSeam::Clear();
        TypeLogin(&dialog, QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QString::fromUtf8(c.box)}) << c.user << "/" << c.password;
        // (OK was clicked: the keyboard left the boxes for it)
        ASSERT_NE(dialog.focusWidget(), nullptr);
        EXPECT_EQ(dialog.focusWidget()->objectName(), QLatin1String(c.refused))
            << c.user << "/" << c.password;
    }
    QTest::qWait(100);
    EXPECT_EQ(frames.count(), 0);
}

TEST_F(LoginFixture, AUserIdWithBlanksIsSentAndKeptAsTyped)
{
    frmLogin dialog(&Link());
    dialog.show();
    TypeLogin(&dialog, QStringLiteral(" admin "), QStringLiteral("admin1234"));
    // The database compares the blanks too: this user id is not the admin's.
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Password verification failed.")});
    TypeLogin(&dialog, QStringLiteral("admin"), QStringLiteral("admin1234"));
    EXPECT_EQ(Globals::User.UserID, QStringLiteral("admin"));
    EXPECT_EQ(Globals::User.RefreshTime, 60); // Null in the demo row
    EXPECT_FALSE(Globals::User.UseSystemDate);
}

TEST_F(LoginFixture, AViewThatCannotBeReadIsNoLogin)
{
    AddUser(QStringLiteral("('broken', 'pw1', 1, 'Call Centre', 'no date')"));
    frmLogin dialog(&Link());
    dialog.show();
    TypeLogin(&dialog, QStringLiteral("broken"), QStringLiteral("pw1"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Globals::User.UserID, QString());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Login : "))) << TodaysLog().toStdString();
    // Closing the dialog now leaves nobody logged in.
    dialog.close();
    EXPECT_EQ(Globals::User.UserID, QString());
}

TEST_F(LoginFixture, CancelAndEscapeLeaveNoUser)
{
    frmLogin dialog(&Link());
    dialog.show();
    Globals::User.UserID = QStringLiteral("stale");
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Globals::User.UserID, QString());

    frmLogin second(link_.get());
    second.show();
    Globals::User.UserID = QStringLiteral("stale");
    QTest::keyClick(&second, Qt::Key_Escape);
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(Globals::User.UserID, QString());
}

// Several stations side by side: the login dialog names its station as the main window's title
// does (" - Station " and the station id of the settings file); a station without an id shows
// the plain caption.
TEST_F(LoginFixture, TheDialogNamesItsStation)
{
    const struct {
        const char* mac; // nullptr: no MAC key
        const char* title;
    } cases[] = {
        {"DEMO02", "Login - Station DEMO02"},
        {"  DEMO 3  ", "Login - Station DEMO 3"},
        {"", "Login"},
        {nullptr, "Login"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mac ? c.mac : "(no key)");
        TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")),
                               c.mac ? QByteArray("[General]\r\nMAC=") + c.mac + "\r\n"
                                     : QByteArray("[General]\r\n"));
        frmLogin dialog;
        EXPECT_EQ(dialog.windowTitle(), QLatin1String(c.title));
        // The main window reads the same key the same way.
        EXPECT_EQ(MainWindowRules::StationTitle(QStringLiteral("Login")), QLatin1String(c.title));
    }
}

// The picture of the dialog in the documentation: written when OLV_SCREENSHOT_DIR names a folder.
// The cursor waits where the typing starts: in the password box when the user name is filled in
// from the last login, else in the user-name box.
TEST_F(LoginFixture, TheCursorWaitsInTheFirstBoxLeftToFill)
{
    const struct {
        const char* lastUser;
        const char* focused;
    } cases[] = {{"operator", "txtPassword"}, {"", "txtUserName"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastUser);
        UserView::SetLastLoginUser(QString::fromLatin1(c.lastUser));
        frmLogin dialog(&Link());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focused));
        // The first keys go there.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
        EXPECT_EQ(Box(dialog, c.focused)->text(), QStringLiteral("ab"));
        link_->Unload();
        link_.reset();
    }
}

TEST_F(LoginFixture, ScreenshotOfTheDialog)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    UserView::SetLastLoginUser(QStringLiteral("operator"));
    frmLogin dialog(&Link());
    dialog.show();
    QTest::keyClicks(Box(dialog, "txtPassword"), QStringLiteral("oper1234"));
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/login.png")));
}

// The start-up sequence against the same stand-in.
class StartupFixture : public LoginFixture {
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        TestSupport::WriteFile(Path(QStringLiteral("FirstRun.dat")), "01/01/2024 09:00:00 AM\r\n");
        options_.pauseMs = 0;
        options_.linkLoaded = [](frmSocket& link) { link.ReplyTimeoutSec = 5; };
    }
    void TearDown() override
    {
        ReleaseStartupWindows();
        Module_Main::JobTypeListRS.reset();
        LoginFixture::TearDown();
    }
    Module_Main::StartupOptions options_;
};

TEST_F(StartupFixture, ASecondCopyIsRefusedBeforeAnythingElse)
{
    QLockFile other(Path(Module_Main::ExeName() + QStringLiteral(".lock")));
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_EQ(Module_Main::RunStartup(options_), Module_Main::StartupOutcome::AnotherInstance);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Another Instance Of This Application Is Already Running.")});
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Log"))));
    EXPECT_TRUE(Globals::SocketForm.isNull());
}

TEST_F(StartupFixture, WithoutTheMarkerOnlyTheFirstRunDialogRuns)
{
    QFile::remove(Path(QStringLiteral("FirstRun.dat")));
    // Closed without Run, the set-up has not happened: the next start offers it again.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        bool shown = false;
        WhenShown<frmFirstRun>(this->server_.get(), [&](frmFirstRun* dialog) {
            shown = true;
            dialog->close();
        });
        EXPECT_EQ(Module_Main::RunStartup(options_), Module_Main::StartupOutcome::FirstRunDone);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Log"))).isDir());
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("FirstRun.dat"))));
        EXPECT_TRUE(Globals::SocketForm.isNull());
        EXPECT_TRUE(Globals::IncomingForm.isNull());
        // The program ended: a new start is not refused as a second copy.
        EXPECT_TRUE(Module_Main::AcquireInstanceLock());
        Module_Main::ReleaseInstanceLock();
    }
}

TEST_F(StartupFixture, ACancelledLoginUnloadsTheHiddenWindows)
{
    bool connected = false;
    WhenShown<frmLogin>(server_.get(), [&](frmLogin* dialog) {
        auto* link = qobject_cast<frmSocket*>(Globals::SocketForm.data());
        connected = link && link->State() == frmSocket::sckConnected;
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    });
    EXPECT_EQ(Module_Main::RunStartup(options_), Module_Main::StartupOutcome::LoginCancelled);
    EXPECT_TRUE(connected); // the login opened once the link was up
    EXPECT_TRUE(Globals::SocketForm.isNull());
    EXPECT_TRUE(Globals::IncomingForm.isNull());
    EXPECT_TRUE(Globals::MainForm.isNull());
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("Program Started")));
}

TEST_F(StartupFixture, ALoginOpensTheMainWindowAndLogsTheStart)
{
    WhenShown<frmLogin>(server_.get(), [](frmLogin* dialog) {
        TypeLogin(dialog, QStringLiteral("operator"), QStringLiteral("oper1234"));
    });
    ASSERT_EQ(Module_Main::RunStartup(options_), Module_Main::StartupOutcome::Running);
    ASSERT_FALSE(Globals::MainForm.isNull());
    EXPECT_TRUE(Globals::MainForm->isVisible());
    auto* incoming = qobject_cast<frmIncomingMessage*>(Globals::IncomingForm.data());
    ASSERT_NE(incoming, nullptr);
    EXPECT_TRUE(incoming->IsParked());
    // The main window loaded the job-type list through the server link.
    ASSERT_TRUE(Module_Main::JobTypeListRS);
    EXPECT_GE(Module_Main::JobTypeListRS->NumRow(), 0);
    EXPECT_FALSE(MsgBoxSeam::ShownTexts().contains(QStringLiteral("Fail to Load Job Type List.")));
    // The keyboard went from the login to the main window's job list.
    auto* main = qobject_cast<frmMain*>(Globals::MainForm.data());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([main] { return QApplication::focusWidget() == main->grdJob; }, 10000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    EXPECT_EQ(QApplication::activeWindow(), main);
    const QStringList started = TodaysLog().split(QStringLiteral("\r\n")).filter(QStringLiteral("Program Started"));
    ASSERT_EQ(started.size(), 1) << TodaysLog().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  Program Started at : \\d\\d/\\d\\d/\\d{4} .* Logged in by:operator$"))
                    .match(started[0]).hasMatch()) << started[0].toStdString();
}

TEST_F(StartupFixture, BadSettingsEndTheStartWithALogLineABoxAndNoWindowLeft)
{
    // A blank or wrong SQLServer or GCM value fails before anything is shown: the log line, and
    // the box every other failed start shows, naming the key and the file.
    const struct {
        const char* file;
        const char* key;
    } cases[] = {
        {"[General]\r\nSQLServer=\r\n", "SQLServer"},
        {"[General]\r\nSQLServer=1\r\nGCM=\r\n", "GCM"},
        {"[General]\r\nGCM=maybe\r\n", "GCM"},
        // A blank server address: no server could ever be reached.
        {"[General]\r\nCCServerIP=  \r\n", "CCServerIP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        MsgBoxSeam::Clear();
        TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")), c.file);
        EXPECT_EQ(Module_Main::RunStartup(options_), Module_Main::StartupOutcome::Failed);
        EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Main : "))) << TodaysLog().toStdString();
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
        const MsgBoxSeam::Shown box = MsgBoxSeam::ShownBoxes()[0];
        EXPECT_EQ(box.kind, MsgBoxSeam::Kind::Error);
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("The program cannot start: ")))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("[General] ") + QLatin1String(c.key) +
                                      QStringLiteral(" of ") + Module_Main::MainIni()))
            << box.text.toStdString();
        EXPECT_TRUE(Globals::SocketForm.isNull());
        EXPECT_TRUE(Module_Main::AcquireInstanceLock());
        Module_Main::ReleaseInstanceLock();
    }
    MsgBoxSeam::Clear();

    // A language offset too large for its number fails after the hidden windows exist: the
    // operator is told and nothing stays loaded.
    TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")),
                           QStringLiteral("[General]\r\nCCServerIP=127.0.0.1\r\nCCServerPort=%1\r\n").arg(server_->Port()).toUtf8());
    TestSupport::WriteFile(Module_Main::ProgramIni(), "[Advance]\r\nLanguage=70000\r\n");
    EXPECT_EQ(Module_Main::RunStartup(options_), Module_Main::StartupOutcome::Failed);
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MsgBoxSeam::ShownBoxes()[0].kind, MsgBoxSeam::Kind::Error);
    EXPECT_TRUE(Globals::SocketForm.isNull());
    EXPECT_TRUE(Globals::IncomingForm.isNull());
    EXPECT_TRUE(Module_Main::AcquireInstanceLock());
}

} // namespace test_login
