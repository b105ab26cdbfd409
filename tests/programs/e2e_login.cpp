// The start of the real client at a desktop: the login dialog after the splash, the demo
// users' logins, and a wrong password.
#include "desktopsession.h"

#include "testsupport.h"

#include <QDir>

namespace e2e_login {

using DesktopTests::DesktopSession;

struct Login {
    const char* user;
    const char* password;
};

class LoginAtDesktop : public DesktopSession, public ::testing::WithParamInterface<Login> {};

// Every daily log of the demo folder, one after the other.
QString DailyLogs(const QString& folder)
{
    QString text;
    const QDir logs(folder + QStringLiteral("/Log"));
    for (const QString& file : logs.entryList({QStringLiteral("RUV-*.log")}, QDir::Files, QDir::Name))
        text += TestSupport::ReadFile(logs.filePath(file));
    return text;
}

TEST_P(LoginAtDesktop, TheMainWindowComesForTheUser)
{
    const Login login = GetParam();
    const QString main = StartAndLogIn(QString::fromLatin1(login.user), QString::fromLatin1(login.password));
    ASSERT_FALSE(main.isEmpty());
    EXPECT_TRUE(Screen().Activate(main)) << "the main window cannot be given the focus";
    const QString logged = QStringLiteral("Logged in by:") + QString::fromLatin1(login.user);
    EXPECT_TRUE(
        DesktopTests::Poll([&] { return DailyLogs(DemoFolder()).contains(logged); }, DesktopTests::kWaitMs))
        << "the daily log does not name the user who logged in";
    ExpectClientRunning("after the login");
}

void PrintTo(const Login& login, std::ostream* os) { *os << login.user; }

INSTANTIATE_TEST_SUITE_P(DemoUsers, LoginAtDesktop,
                         ::testing::Values(Login{"operator", "oper1234"}, Login{"admin", "admin1234"}),
                         [](const ::testing::TestParamInfo<Login>& info) {
                             return std::string(info.param.user);
                         });

// A wrong password: a message box the Enter key takes away, the dialog stays for another try;
// Esc then cancels the login and the program ends by itself.
TEST_F(DesktopSession, AWrongPasswordIsRefusedAndEscEndsTheProgram)
{
    ASSERT_TRUE(StartClient());
    const QString login = WaitForWindow(QStringLiteral("^Login - Station DEMO01$"), DesktopTests::kStartMs);
    ASSERT_FALSE(login.isEmpty());
    ASSERT_TRUE(Screen().Activate(login));
    Screen().Type(QStringLiteral("operator"));
    Screen().Key(QStringLiteral("Tab"));
    Screen().Type(QStringLiteral("wrong-one"));
    ExpectBoxAnsweredWithEnter(QStringLiteral("Return"), "\"Password verification failed.\"");
    EXPECT_TRUE(StillShowing(login)) << "the login dialog went with the message box";
    EXPECT_TRUE(Screen().Windows(QStringLiteral("Call Center Client")).isEmpty())
        << "a refused login opened the main window";

    ASSERT_TRUE(Screen().Activate(login));
    Screen().Key(QStringLiteral("Escape"));
    EXPECT_TRUE(DesktopTests::Poll([this] { return !ClientRunning(); }, DesktopTests::kWaitMs))
        << "the program did not end after the login was cancelled";
    EXPECT_EQ(ClientEnd().toStdString(), "ended (exit code 0)");
}

// A blank SQLServer key ends the start at once: the program says so in a box that names the key
// and its file (the box of any failed start), Enter takes it away, and the program ends with
// exit code 1 and its "Main : " log line.
TEST_F(DesktopSession, ABlankSqlServerKeyIsToldBeforeTheProgramEnds)
{
    SetClientSetting(QStringLiteral("General"), QStringLiteral("SQLServer"), QString());
    ASSERT_TRUE(StartClient());
    const QString box = WaitForWindow(QStringLiteral("^Olvarin$"), DesktopTests::kStartMs);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(Screen().Windows(QStringLiteral("^Login")).isEmpty()) << "the start went on to the login";
    ASSERT_TRUE(Screen().Activate(box));
    Screen().Key(QStringLiteral("Return"));
    EXPECT_TRUE(DesktopTests::Poll([this] { return !ClientRunning(); }, DesktopTests::kWaitMs))
        << "the program did not end after its box";
    EXPECT_EQ(ClientEnd().toStdString(), "ended (exit code 1)");
    const QString log = DailyLogs(DemoFolder());
    EXPECT_TRUE(log.contains(QStringLiteral("Main : "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[General] SQLServer of "))) << log.toStdString();
}

} // namespace e2e_login
