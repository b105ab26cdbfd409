/*
 * Drives the login, rights, password-change and job-counter commands of a client link against a
 * call-center server, and checks each answer against its side effects. Those show up in
 * Globals::User, in the database and in two logs: the socket log, read from its file, and today's
 * log, read through the fixture. Link, server and database access come from the fixture.
 * Globals::User outlives a single command, so a case sets the fields it watches to a known state
 * first. Hostile or wrong input comes before a proper login, which shows that the link still works
 * afterwards.
 */
#include "foundation/clsrsformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/sharedwindows.h"
#include "linkfixture.h"

namespace e2e_login {

// Every case runs on both database roads (the SQLite file, PostgreSQL through ODBC).
class LoginLink : public RoadLinkFixture {};

TEST_P(LoginLink, LoginChecksUserAndPasswordAndNeverLogsThePassword)
{
    // Emptied first, so that a department found after the login can only come from this login.
    Globals::User.UserDept.clear();
    EXPECT_TRUE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("oper1234")));
    EXPECT_FALSE(Globals::User.UserDept.isEmpty());
    // Each half is wrong once on its own: a known user with a wrong password, then a valid
    // password under an unknown user.
    EXPECT_FALSE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("wrong")));
    EXPECT_FALSE(link_->SendLoginCmd(QStringLiteral("nobody"), QStringLiteral("oper1234")));
    // A password made to break out of the literal logs nobody in.
    EXPECT_FALSE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("x' or '1'='1")));
    EXPECT_FALSE(link_->SendLoginCmd(QStringLiteral("x' or '1'='1' --"), QStringLiteral("x")));

    const QString socketLog = TestSupport::ReadFile(
        Path(QStringLiteral("Log/SCK-") + Clock::Today().toString(QStringLiteral("yyyy-MM-dd")) +
             QStringLiteral(".log")));
    // This check also shows that the log was found and read; on an empty text the two absence
    // checks below would pass for nothing.
    EXPECT_TRUE(socketLog.contains(QStringLiteral("User Login (operator)")));
    EXPECT_FALSE(socketLog.contains(QStringLiteral("oper1234")));
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("oper1234")));
}

TEST_P(LoginLink, RightsGrantTheirCommandsAndBuildTheJobTypeFilter)
{
    // Both start without any grant, so what is set below was granted by the command.
    Globals::User.ReplyAllowed = false;
    Globals::User.Rights = {};

    EXPECT_TRUE(link_->SendSecurityCmd(QStringLiteral("operator")));
    Globals::UserState::CommandRights all;
    all.NewJob = all.Print = all.Reply = all.ScheduleJob = true;
    EXPECT_EQ(Globals::User.Rights, all);
    EXPECT_TRUE(Globals::User.ReplyAllowed);
    EXPECT_TRUE(Globals::User.SecurityJobTypeFilter.startsWith(QStringLiteral("(a.sJobType = '")));

    // A user with neither rights nor job types.
    Globals::User.Rights = {};
    EXPECT_FALSE(link_->SendSecurityCmd(QStringLiteral("nobody")));
    // The default-constructed rights hold no grant, and the filter left by the operator above must
    // be gone as well, or it would carry over to the next user.
    EXPECT_EQ(Globals::User.Rights, Globals::UserState::CommandRights{});
    EXPECT_EQ(Globals::User.SecurityJobTypeFilter, QString());
}

TEST_P(LoginLink, PasswordChangeIsReportedOnlyWhenTheServerConfirmsIt)
{
    // The refused change runs first; it must leave the old password valid for the change that
    // follows.
    EXPECT_FALSE(link_->SendChangePasswordCmd(QStringLiteral("operator"), QStringLiteral("bad"),
                                              QStringLiteral("new1")));
    // The quote in the new password has to survive both the update and the login after it.
    EXPECT_TRUE(link_->SendChangePasswordCmd(QStringLiteral("operator"), QStringLiteral("oper1234"),
                                             QStringLiteral("it's new")));
    EXPECT_TRUE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("it's new")));
    EXPECT_FALSE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("oper1234")));

    // Neither the old nor the new password reaches a log.
    const QString socketLog = TestSupport::ReadFile(
        Path(QStringLiteral("Log/SCK-") + Clock::Today().toString(QStringLiteral("yyyy-MM-dd")) +
             QStringLiteral(".log")));
    EXPECT_TRUE(socketLog.contains(QStringLiteral("ChangePasswordChange Password From : operator")));
    // The third spelling has the quote doubled, as it stands inside an SQL literal, so a logged
    // statement would be caught too.
    for (const QString& secret :
         {QStringLiteral("oper1234"), QStringLiteral("it's new"), QStringLiteral("it''s new")}) {
        EXPECT_FALSE(socketLog.contains(secret)) << secret.toStdString();
        EXPECT_FALSE(TodaysLog().contains(secret)) << secret.toStdString();
    }
}

TEST_P(LoginLink, CountersIncrementAndRead)
{
    // Expectations are relative to the stored number: from 100 the calls give 101 and 102, and the
    // table ends at 102.
    const qint32 before = DbValue(QStringLiteral("select CounterNo from CounterJob")).toInt();
    EXPECT_EQ(link_->SendGetNextJobCounterCmd(), before + 1);
    EXPECT_EQ(link_->SendGetNextJobCounterCmd(), before + 2);
    EXPECT_EQ(DbValue(QStringLiteral("select CounterNo from CounterJob")).toInt(), before + 2);

    const qint32 count =
        DbValue(QStringLiteral("select Count from CounterMessage where CounterType='Adhoc'")).toInt();
    EXPECT_EQ(link_->SendGetNextJobCounter(QStringLiteral("Adhoc")), count + 1);
    EXPECT_EQ(link_->SendGetNextJobCounter(QStringLiteral("NoSuchType")), -1);
    // An error some earlier code left unreported does not make the counter fail.
    Module_Common::SetError(5, QStringLiteral("left over"));
    EXPECT_EQ(link_->SendGetNextJobCounter(QStringLiteral("Adhoc")), count + 2);
    Module_Common::ClearError();

    // The link down: no job number.
    server_->Stop();
    // The client learns of the closed connection through its event loop, so the loop runs for up
    // to ten seconds until the state changes.
    EXPECT_TRUE(QTest::qWaitFor([this] { return link_->State() != frmSocket::sckConnected; }, 10000));
    EXPECT_EQ(link_->SendGetNextJobCounterCmd(), -1);
}

// Qt's warnings while a test runs.
QStringList g_warnings;
// A Qt message handler is a plain function that can capture nothing, hence the list at namespace
// scope.
void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}

TEST_P(LoginLink, TheMessageCounterClosesItsConnectionAfterItsLastUse)
{
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
    const qint32 first = link_->SendGetNextJobCounter(QStringLiteral("Adhoc"));
    const qint32 second = link_->SendGetNextJobCounter(QStringLiteral("Adhoc"));
    // The former handler goes back before the checks, so their own output is not swallowed.
    qInstallMessageHandler(previous);
    EXPECT_EQ(second, first + 1);
    // Qt warns "still in use" when a database connection is removed while a query or a copy of it
    // is alive.
    EXPECT_TRUE(g_warnings.filter(QStringLiteral("still in use")).isEmpty())
        << g_warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_P(LoginLink, NoTypedTextAddsAFrameAFieldOrAStatement)
{
    int framesAtServer = 0;
    QObject::connect(server_.get(), &CallCenterServer::frameHandled, [&framesAtServer] { ++framesAtServer; });
    const QString jobsBefore = DbValue(QStringLiteral("select count(*) from tbJobMaster"));
    // With an empty table a delete that got through would go unnoticed at the end.
    ASSERT_NE(jobsBefore, QStringLiteral("0"));
    const QString stx(QChar(2)), etx(QChar(3));
    const struct {
        const char* name;
        QString user, password;
    } cases[] = {
        {"a whole frame in the user name",
         "operator" + etx + stx + "MSGQ|MACST01|UIDx|INFx|QRYdelete from tbJobMaster|CNT90|" + etx + stx +
             "TEST|MSGx",
         "oper1234"},
        {"a field in the password", "operator", "oper1234|QRYdelete from tbJobMaster"},
        {"a statement in the user name", "x" + QString(QChar(6)) + "delete from tbJobMaster --", "oper1234"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(link_->SendLoginCmd(c.user, c.password)) << c.name;
        EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Build Frame : "))) << c.name;
    }
    // The generic query call too: a statement holding "||" is refused, not cut at the server.
    clsRSFormat rs;
    EXPECT_FALSE(link_->SendQueryWithRS(QStringLiteral("x"), QStringLiteral("select 'a' || 'b'"), rs));

    // Gives a frame that did leave the client time to arrive and be counted; without the wait,
    // zero would prove nothing.
    QTest::qWait(100);
    EXPECT_EQ(framesAtServer, 0);
    EXPECT_EQ(DbValue(QStringLiteral("select count(*) from tbJobMaster")), jobsBefore);
    // The link is still good for a proper login.
    EXPECT_TRUE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("oper1234")));
}

INSTANTIATE_TEST_SUITE_P(Roads, LoginLink, Roads::Both(), Roads::Name);

} // namespace e2e_login
