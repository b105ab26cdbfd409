/*
 * Drives a real frmSocket over a loopback connection against a scripted server and checks what
 * goes out, how replies find their request, and what becomes of notices, logs, the keep-alive and
 * the reconnect. The fixture writes an ini file naming the peer's port, loads the link and stops
 * its timers, so that time-driven work happens when a test ticks it. A request blocks its caller
 * while events keep running, so an answer has to be scheduled before the call that needs it.
 * Replies are matched by their CNT number, which is 2 for the first request of a new link and
 * rises by one per request.
 */
#include "schedstat.h"
#include "foundation/clock.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/clsrsformat.h"
#include "foundation/globals.h"
#include "scriptedpeer.h"
#include "serverlink/frmsocket.h"
#include "framechars.h"
#include "qstringprint.h"
#include "testsupport.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using FrameChars::E;
using FrameChars::F;
using FrameChars::R;
using FrameChars::S;

// Builds one reply frame. cnt must be the number the request carried, and an omitted dta still
// leaves an empty DTA field: Reply(2, "1") holds RPLY|CNT2|RET1|DTA| between S and E.
QString Reply(qint32 cnt, const QString& ret, const QString& dta = QString())
{
    return S + QStringLiteral("RPLY|CNT") + QString::number(cnt) + QStringLiteral("|RET") + ret +
           QStringLiteral("|DTA") + dta + QStringLiteral("|") + E;
}

// Receives notice lines as the incoming-notice window does.
class NoticeSink : public QObject {
    Q_OBJECT
public:
    // Folds the type into the text so that one string comparison checks both: type 1 with the line
    // "x" is kept as "1:x".
    void AddNewMessage(int type, const QString& line)
    {
        lines << QString::number(type) + QLatin1Char(':') + line;
    }
    QStringList lines;
};

// Owns the link under test. A test's peer is a local of the test body, so it is destroyed before
// TearDown runs and the link outlives its server.
class LinkTest : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // The socket log depends on this being 1; the tests that read that log would find nothing
        // with the value 2.
        Globals::Workstation.LogQuery = 1;
        // Goes out as the UID field of the job counter request. A login request carries the name
        // being logged in instead.
        Globals::User.UserID = QStringLiteral("op1");
    }
    void TearDown() override
    {
        // The link goes before the base tears down, in the reverse order of the set-up, so it does
        // not outlive the program folder it logs to.
        link_.reset();
        ProgramFolderFixture::TearDown();
    }
    void WriteIni(const QString& body)
    {
        // Has to be written before Load, which takes the server's address, port and station id
        // from it.
        TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")), body.toUtf8());
    }
    // Loads a link pointed at the peer and waits until it is connected.
    frmSocket& LoadLink(ScriptedPeer& peer)
    {
        // The port comes from the peer, so no test depends on a particular port being free. MAC
        // becomes the StationId and the MAC field of requests.
        WriteIni(QStringLiteral("[General]\r\nMAC=ST01\r\nCCServerIP=127.0.0.1\r\nCCServerPort=%1\r\n")
                     .arg(peer.Port()));
        // A second call in the same test destroys the previous link here, so references returned
        // earlier must no longer be used.
        link_ = std::make_unique<frmSocket>();
        // Bounds the wait for a reply, so a missing answer fails the test after three seconds.
        // Tests that want the time-out lower it to 1.
        link_->ReplyTimeoutSec = 3;
        link_->Load();
        link_->Timer1()->stop(); // tests tick the timers themselves
        link_->Timer2()->stop();
        // The wait runs the event loop, which the connection needs to make progress. Both ends are
        // checked because either may learn of the connection first. This is an EXPECT since an
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return link_->Status() == 1 && peer.HasClient(); }, 5000))
            << link_->State() << " " << link_->Status() << " " << link_->ErrorMessage().toStdString()
            << " port " << link_->ServerPort() << " " << TodaysLog().toStdString();
        return *link_;
    }
    // The file name follows Clock, not the system date: with the clock set to 3 March 2024 this
    // reads Log/SCK-2024-03-03.log.
    QString SocketLog() const
    {
        return TestSupport::ReadFile(Path(QStringLiteral("Log/SCK-") +
                                          Clock::Today().toString(QStringLiteral("yyyy-MM-dd")) +
                                          QStringLiteral(".log")));
    }
    // Answers the peer's next request (the frame whose CNT is cnt) once it arrives.
    static void AnswerWhenAsked(ScriptedPeer& peer, qint32 cnt, const QString& text)
    {
        // Polls from a timer because the test itself is blocked inside the request while the
        // answer is due. The timer is a child of the peer, so it goes with the peer if the request
        // never comes. cnt and text are captured by value since this function returns before the
        // first tick.
        auto* timer = new QTimer(&peer);
        QObject::connect(timer, &QTimer::timeout, &peer, [&peer, cnt, text, timer] {
            // The closing bar keeps 2 from matching a request numbered 20.
            if (peer.Received().contains(QStringLiteral("|CNT") + QString::number(cnt) + QLatin1Char('|'))) {
                peer.Send(text);
                // Deferred, because deleting the timer inside its own signal would destroy the
                // lambda that is still running.
                timer->deleteLater();
            }
        });
        timer->start(5);
    }

    std::unique_ptr<frmSocket> link_;
};

TEST_F(LinkTest, ConnectsLogsAndCountsFromTwo)
{
    ScriptedPeer peer;
    frmSocket& link = LoadLink(peer);
    EXPECT_EQ(link.StationId(), QStringLiteral("ST01"));
    EXPECT_TRUE(
        SocketLog().contains(QStringLiteral("******* Connecting (127.0.0.1,%1) ******* ").arg(peer.Port())));

    // The first row of DTA holds the column names, so row 0 of the record set is the row "1", "2"
    // and GetData(0, 1) gives "2".
    AnswerWhenAsked(peer, 2,
                    Reply(2, QStringLiteral("1"),
                          QStringLiteral("a") + F + QStringLiteral("b") + R + QStringLiteral("1") + F +
                              QStringLiteral("2") + R));
    clsRSFormat rs;
    ASSERT_TRUE(link.SendQueryWithRS(QStringLiteral("Query Room No"), QStringLiteral("select 1"), rs));
    EXPECT_EQ(rs.GetData(0, 1), QStringLiteral("2"));
    clsMsgFmt sent;
    // The sent frame is parsed back, so these checks do not depend on the order of its fields.
    sent.SetMsg(peer.Frames().last());
    EXPECT_EQ(sent.GetField(QStringLiteral("CNT")), QStringLiteral("2"));
    EXPECT_EQ(sent.GetField(QStringLiteral("MAC")), QStringLiteral("ST01"));
    // The kind of request and the caller's name are joined without a separator.
    EXPECT_EQ(sent.GetField(QStringLiteral("INF")), QStringLiteral("QueryWithRSQuery Room No"));

    // The counter wraps: after 100000 comes 1, not 100001.
    link.SetCommandCounter(100000);
    EXPECT_EQ(link.getNextCntr(), 1);
}

TEST_F(LinkTest, LateAndForeignRepliesAreDroppedAndFailuresReported)
{
    ScriptedPeer peer;
    frmSocket& link = LoadLink(peer);
    QSignalSpy dropped(&link, &frmSocket::ReplyDropped);
    // A late reply of an older request arrives first, then the right one with RET 0.
    AnswerWhenAsked(peer, 2, Reply(77, QStringLiteral("1")) + Reply(2, QStringLiteral("0")));
    // Taking the reply numbered 77 would have made this true, as its RET is 1. The false result
    // and the single drop together show that the match is by CNT.
    EXPECT_FALSE(link.SendQueryWithoutRSCmd(QStringLiteral("x"), QStringLiteral("select 1")));
    EXPECT_EQ(dropped.count(), 1);

    // RET 1 with an empty DTA is success; "Room Info" lands in its own text.
    link.RoomInfoData = QStringLiteral("old");
    // The failed request used up number 2 all the same.
    AnswerWhenAsked(peer, 3, Reply(3, QStringLiteral("1")));
    EXPECT_TRUE(link.SendQueryWithoutRSCmd(QStringLiteral("Room Info"), QStringLiteral("select 1")));
    EXPECT_EQ(link.RoomInfoData, QString());

    // No answer at all: the wait ends after its time-out.
    link.ReplyTimeoutSec = 1;
    // Nobody answers number 4, so the call has to return by itself.
    EXPECT_FALSE(link.SendQueryWithoutRSCmd(QStringLiteral("x"), QStringLiteral("select 1")));
}

// The inner request runs inside the outer one's wait, so the outer call cannot return before the
// inner has finished. Its reply comes in meanwhile and has to be kept for it.
TEST_F(LinkTest, NestedRequestsBothGetTheirReplies)
{
    ScriptedPeer peer;
    frmSocket& link = LoadLink(peer);
    bool innerOk = false;
    // While the outer request waits, a timer starts a second request (as a refresh tick would).
    QTimer::singleShot(20, &link, [&] {
        clsRSFormat inner;
        innerOk = link.SendQueryWithRS(QStringLiteral("inner"), QStringLiteral("select 2"), inner);
    });
    // The server answers the outer request first, then the inner one.
    auto* timer = new QTimer(&peer);
    QObject::connect(timer, &QTimer::timeout, &peer, [&] {
        // Number 3 is the inner request; once it has been seen, both requests are outstanding.
        if (peer.Received().contains(QStringLiteral("|CNT3|"))) {
            peer.Send(Reply(2, QStringLiteral("1"), QStringLiteral("f") + R + QStringLiteral("outer") + R));
            peer.Send(Reply(3, QStringLiteral("1"), QStringLiteral("f") + R + QStringLiteral("inner") + R));
            timer->stop();
        }
    });
    timer->start(5);
    clsRSFormat outer;
    EXPECT_TRUE(link.SendQueryWithRS(QStringLiteral("outer"), QStringLiteral("select 1"), outer));
    EXPECT_TRUE(innerOk);
    // Guards against the two replies being swapped, which the success flags alone would not show.
    EXPECT_EQ(outer.GetData(0, 0), QStringLiteral("outer"));
}

TEST_F(LinkTest, RequestStartedInsideAnotherSendDoesNotLoseTheOuterReply)
{
    ScriptedPeer peer;
    frmSocket& link = LoadLink(peer);
    // The inner request starts in the events the outer send processes (as a notice's pop-up
    // would), so the outer reply arrives while the inner one waits.
    bool innerOk = false;
    // A zero delay makes the timer due at the first chance to process events, which is during the
    // outer send and before its wait begins.
    QTimer::singleShot(0, &link, [&] {
        clsRSFormat inner;
        innerOk = link.SendQueryWithRS(QStringLiteral("inner"), QStringLiteral("select 2"), inner);
    });
    // The two answers are scheduled independently, so reply 2 goes out without waiting for request
    // 3.
    AnswerWhenAsked(peer, 2,
                    Reply(2, QStringLiteral("1"), QStringLiteral("f") + R + QStringLiteral("outer") + R));
    AnswerWhenAsked(peer, 3,
                    Reply(3, QStringLiteral("1"), QStringLiteral("f") + R + QStringLiteral("inner") + R));
    clsRSFormat outer;
    EXPECT_TRUE(link.SendQueryWithRS(QStringLiteral("outer"), QStringLiteral("select 1"), outer));
    EXPECT_TRUE(innerOk);
    EXPECT_EQ(outer.GetData(0, 0), QStringLiteral("outer"));
}

TEST_F(LinkTest, TextEndingBeforeAnyFrameStartIsDroppedAndTheReplyStillTaken)
{
    ScriptedPeer peer;
    frmSocket& link = LoadLink(peer);
    // The tail of a frame that was cut off: an ETX with no STX before it.
    AnswerWhenAsked(peer, 2, QStringLiteral("|CNT2|RET0|") + E + Reply(2, QStringLiteral("1")));
    // The cut-off tail names the right CNT but RET0, so a true result shows it was not read as the
    // reply.
    EXPECT_TRUE(link.SendQueryWithoutRSCmd(QStringLiteral("x"), QStringLiteral("select 1")));
    AnswerWhenAsked(peer, 3,
                    QStringLiteral("junk") + E + QStringLiteral("more") + Reply(3, QStringLiteral("1")));
    EXPECT_TRUE(link.SendQueryWithoutRSCmd(QStringLiteral("x"), QStringLiteral("select 1")));
}

// A number comes back only with RET 1 and a row. Refused or without a row gives -1, whereas a row
// that holds no number gives 0.
TEST_F(LinkTest, JobCounterNeedsARowAndRetOne)
{
    ScriptedPeer peer;
    frmSocket& link = LoadLink(peer);
    struct Case {
        QString ret, dta;
        qint32 expected;
    };
    const Case cases[] = {
        {QStringLiteral("1"), QStringLiteral("CounterNo") + R + QStringLiteral("42") + R, 42},
        {QStringLiteral("1"), QStringLiteral("CounterNo") + R, -1}, // incremented, but no row came back
        {QStringLiteral("0"), QStringLiteral("CounterNo") + R + QStringLiteral("42") + R, -1},
        {QStringLiteral("1"), QStringLiteral("CounterNo") + R + QStringLiteral("abc") + R, 0},
    };
    for (const Case& c : cases) {
        // The number the next request will carry, read before sending so that the answer can be
        // scheduled for it.
        const qint32 cnt = link.CommandCounter() + 1;
        AnswerWhenAsked(peer, cnt, Reply(cnt, c.ret, c.dta));
        EXPECT_EQ(link.SendGetNextJobCounterCmd(), c.expected) << c.dta.toStdString();
    }
    clsMsgFmt sent;
    sent.SetMsg(peer.Frames().last());
    EXPECT_EQ(sent.GetField(QStringLiteral("INF")),
              QStringLiteral("GetNextJobCounterRetrieve Next Job Counter."));
    // Both statements travel in one request, separated by character 6, so the select reads the
    // counter after its increment.
    EXPECT_EQ(sent.GetField(QStringLiteral("QRY")),
              QStringLiteral("update CounterJob set CounterNo = CounterNo + 1 ") + QChar(6) +
                  QStringLiteral("select CounterNo from CounterJob "));
    EXPECT_EQ(sent.GetField(QStringLiteral("UID")), QStringLiteral("op1"));
}

TEST_F(LinkTest, LoginTakesTheDepartmentFromTheFifthColumn)
{
    ScriptedPeer peer;
    frmSocket& link = LoadLink(peer);
    const QString names = QStringLiteral("sUserId") + F + QStringLiteral("sUserPassword") + F +
                          QStringLiteral("a") + F + QStringLiteral("b") + F + QStringLiteral("sDept") + R;
    struct Case {
        QString ret, dta;
        bool ok;
        QString dept;
    };
    // The header row is present in each case. A user is accepted when RET is 1 and a data row
    // follows it; an empty fifth column then clears the department, while a failed login leaves it
    // alone.
    const Case cases[] = {
        {QStringLiteral("1"),
         names + QStringLiteral("u1") + F + QStringLiteral("pw") + F + F + F + QStringLiteral("HK") + R, true,
         QStringLiteral("HK")},
        {QStringLiteral("1"), names + QStringLiteral("u1") + F + QStringLiteral("pw") + F + F + F + R, true,
         QString()},
        {QStringLiteral("1"), names, false, QStringLiteral("kept")},
        {QStringLiteral("0"),
         names + QStringLiteral("u1") + F + QStringLiteral("pw") + F + F + F + QStringLiteral("HK") + R,
         false, QStringLiteral("kept")},
    };
    for (const Case& c : cases) {
        // A known value beforehand makes "left unchanged" distinguishable from "set to empty".
        Globals::User.UserDept = QStringLiteral("kept");
        const qint32 cnt = link.CommandCounter() + 1;
        AnswerWhenAsked(peer, cnt, Reply(cnt, c.ret, c.dta));
        EXPECT_EQ(link.SendLoginCmd(QStringLiteral("u1"), QStringLiteral("pw")), c.ok) << c.dta.toStdString();
        EXPECT_EQ(Globals::User.UserDept, c.dept);
    }
    clsMsgFmt sent;
    sent.SetMsg(peer.Frames().last());
    EXPECT_EQ(sent.GetField(QStringLiteral("UID")), QStringLiteral("u1"));
    EXPECT_EQ(sent.GetField(QStringLiteral("INF")), QStringLiteral("User Login (u1)"));
    EXPECT_EQ(sent.GetField(QStringLiteral("QRY")),
              QStringLiteral("select * from tbSecurityUser where sUserId = 'u1' and sUserPassword = 'pw'"));
    // Covers the request side, where the password stands quoted in the query; the next check
    // covers the row of the reply.
    EXPECT_FALSE(SocketLog().contains(QStringLiteral("'pw'")));
    EXPECT_FALSE(SocketLog().contains(QStringLiteral("HK")));
}

TEST_F(LinkTest, TheUsersRowNeverReachesTheSocketLogWhateverPathItsReplyTakes)
{
    ScriptedPeer peer;
    frmSocket& link = LoadLink(peer);
    link.ReplyTimeoutSec = 1;
    QSignalSpy dropped(&link, &frmSocket::ReplyDropped);
    TestSupport::NoteSecret(QStringLiteral("Sup3rS3cret"));
    // A header and one user row with the password in clear, as the reply to the login query would
    // carry it.
    const QString row = QStringLiteral("sUserID") + F + QStringLiteral("sUserPassword") + R +
                        QStringLiteral("u1") + F + QStringLiteral("Sup3rS3cret") + R;

    // Answered at once, within the send (kept for the wait that follows).
    peer.AnswerEachRequest([&](qint32 cnt) { return Reply(cnt, QStringLiteral("1"), row); });
    EXPECT_TRUE(link.SendLoginCmd(QStringLiteral("u1"), QStringLiteral("Sup3rS3cret")));
    // Ends the automatic answers, so that the next reply is sent while the client is already
    // waiting.
    peer.AnswerEachRequest(nullptr);
    // Answered while the client waits.
    const qint32 cnt = link.CommandCounter() + 1;
    AnswerWhenAsked(peer, cnt, Reply(cnt, QStringLiteral("1"), row));
    EXPECT_TRUE(link.SendLoginCmd(QStringLiteral("u1"), QStringLiteral("Sup3rS3cret")));
    // Answered after the wait ran out, and answered unasked: nobody waits for these.
    EXPECT_FALSE(link.SendLoginCmd(QStringLiteral("u1"), QStringLiteral("Sup3rS3cret")));
    // CommandCounter still holds the number of the login that just timed out, and 9999 belongs to
    // no request. Both replies must be dropped.
    peer.Send(Reply(link.CommandCounter(), QStringLiteral("1"), row) + Reply(9999, QStringLiteral("1"), row));
    // The log may be judged only after both stray replies have been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dropped.count() == 2; }, 10000));

    const QString log = SocketLog();
    // Proves that the replies were logged in some form, so the missing password is not merely due
    // to an empty log.
    EXPECT_TRUE(log.contains(QStringLiteral("withheld")));
    EXPECT_FALSE(log.contains(QStringLiteral("Sup3rS3cret"))) << log.toStdString();
}

TEST_F(LinkTest, RightsAskBothQueriesWhateverTheFirstGave)
{
    ScriptedPeer peer;
    frmSocket& link = LoadLink(peer);
    const QString rights = QStringLiteral("FunctionID") + R + QStringLiteral("10") + R;
    const QString types = QStringLiteral("sJobType") + R + QStringLiteral("001") + R;
    struct Case {
        QString ret1, dta1, ret2, dta2;
        bool ok;
        bool read; // both answered: a verdict on the rights
    };
    // The login may go on when either query yields a row. RightsRead is a separate answer: true
    // when both came back with RET 1, even if, as in the last case, they held no rows.
    const Case cases[] = {
        {QStringLiteral("1"), rights, QStringLiteral("1"), QStringLiteral("sJobType") + R, true,
         true},                                                                 // rights, no job types
        {QStringLiteral("0"), rights, QStringLiteral("1"), types, true, false}, // rights refused
        {QStringLiteral("1"), rights, QStringLiteral("0"), types, true, false}, // job types refused
        {QStringLiteral("1"), QStringLiteral("FunctionID") + R, QStringLiteral("1"),
         QStringLiteral("sJobType") + R, false, true},
    };
    for (const Case& c : cases) {
        const qsizetype before = peer.Frames().size();
        const qint32 cnt = link.CommandCounter() + 1;
        // Both answers are set up ahead because the one call below sends both requests, numbered
        // cnt and cnt + 1.
        AnswerWhenAsked(peer, cnt, Reply(cnt, c.ret1, c.dta1));
        AnswerWhenAsked(peer, cnt + 1, Reply(cnt + 1, c.ret2, c.dta2));
        EXPECT_EQ(link.SendSecurityCmd(QStringLiteral("u1")), c.ok);
        EXPECT_EQ(link.RightsRead(), c.read);
        // Two frames per call, also when the first query was refused. The ASSERT protects the
        // size() - 2 access further down.
        ASSERT_EQ(peer.Frames().size(), before + 2);
    }
    clsMsgFmt first, second;
    first.SetMsg(peer.Frames().at(peer.Frames().size() - 2));
    second.SetMsg(peer.Frames().last());
    EXPECT_EQ(
        first.GetField(QStringLiteral("QRY")),
        QStringLiteral(
            "Select FunctionID From tbSecurityUserGroupFunction, tbSecurityUser  Where "
            "tbSecurityUserGroupFunction.UserGroupId = tbSecurityUser.UserGroupId  And sUserId = 'u1'"));
    EXPECT_EQ(second.GetField(QStringLiteral("QRY")),
              QStringLiteral("Select sJobType From tbSecurityFunctionGroup  Where sUserID = 'u1'"));
    EXPECT_EQ(second.GetField(QStringLiteral("INF")), QStringLiteral("User Login (u1)"));
}

TEST_F(LinkTest, NoticesAnywhereInTheStreamAreQueuedAndDispatched)
{
    // The lines given to the sink contain the time of day, so the clock has to stand still.
    Clock::SetFixed(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9)));
    ScriptedPeer peer;
    frmSocket& link = LoadLink(peer);
    NoticeSink sink;
    QObject::connect(&link.Link(), &ServerLink::reminderArrived, &sink, &NoticeSink::AddNewMessage);
    QStringList popups;
    link.SetNewJobPopup(
        [&](const QString& room, const QString& ext, const QString& code, const QString& name) {
            popups << room + QLatin1Char('/') + ext + QLatin1Char('/') + code + QLatin1Char('/') + name;
            return true;
        });
    // The data row has the name before the code, while the pop-up takes the code first, hence
    // 1203/2203/G7/Mr Lee below.
    const QString msgw = S + QStringLiteral("MSGW|DTAroom") + F + QStringLiteral("ext") + F +
                         QStringLiteral("name") + F + QStringLiteral("code") + R + QStringLiteral("1203") +
                         F + QStringLiteral("2203") + F + QStringLiteral("Mr Lee") + F +
                         QStringLiteral("G7") + R + QStringLiteral("|") + E;
    const QString msal = S + QStringLiteral("MSAL|JOB42|RMDCall back|") + E;
    const QString mnew = S + QStringLiteral("MNEW|JOB1234|") + E;
    // A notice before the reply, one after it in the same write, one split over two writes.
    AnswerWhenAsked(peer, 2, msal + Reply(2, QStringLiteral("1")) + msgw + mnew.left(6));
    // The reply must be found although a notice stands before it and one and a half follow it.
    EXPECT_TRUE(link.SendQueryWithoutRSCmd(QStringLiteral("x"), QStringLiteral("select 1")));
    peer.Send(mnew.mid(6));
    // Three notices, the split one included; the reply is not counted among them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.PendingNotices().size() == 3; }, 10000));

    // One tick empties the whole queue.
    link.Timer2_Timer();
    EXPECT_EQ(link.PendingNotices().size(), 0);
    EXPECT_EQ(popups, QStringList{QStringLiteral("1203/2203/G7/Mr Lee")});
    // The window notice went to the pop-up, so the sink has just two lines: type 1 for the
    // reminder and type 2 for the new job.
    EXPECT_EQ(sink.lines, (QStringList{QStringLiteral("1:03/03/2024 02:05:09 PM\t\tRMN\t\t42\tCall back"),
                                       QStringLiteral("2:03/03/2024 02:05:09 PM\t\tNEW\t\t1234\t---")}));
    EXPECT_TRUE(SocketLog().contains(QStringLiteral("<<<<<< MSAL|JOB42|RMDCall back| >>>>>>")));
}

TEST_F(LinkTest, KeepAliveOnlyAfterFiveIdleSeconds)
{
    Clock::SetFixed(QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0)));
    ScriptedPeer peer;
    frmSocket& link = LoadLink(peer);
    auto tests = [&] { return peer.Received().count(QStringLiteral("TEST|MSGU There?|")); };
    link.Timer1_Timer(); // nothing sent yet: the keep-alive goes at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return tests() == 1; }, 10000));
    link.Timer1_Timer();
    // Exactly five seconds idle is not yet enough; the sixth, added below, triggers the frame.
    Clock::Advance(5);
    link.Timer1_Timer();
    // Gives a frame sent by mistake time to arrive before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(tests(), 1);
    Clock::Advance(1);
    link.Timer1_Timer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tests() == 2; }, 10000));
}

TEST_F(LinkTest, ReconnectsAfterTheServerRestartsWithoutBlocking)
{
    ScriptedPeer peer;
    frmSocket& link = LoadLink(peer);
    // Kept because the second peer has to listen where the ini file tells the link to connect.
    const quint16 port = peer.Port();
    link.ReconnectDelayMs = 0;
    peer.Close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.State() != frmSocket::sckConnected; }, 10000));
    // While disconnected, a send reports failure to its caller.
    EXPECT_FALSE(link.SendCmd(S + QStringLiteral("MPAG|x|") + E));

    ScriptedPeer again(port);
    SchedTimes::HeldTimer clock;
    clock.start();
    link.Timer1_Timer(); // closes and schedules the reconnect
    link.Timer1_Timer(); // connects
    // The ticks may only start the connection; it is completed by the events processed in the wait
    // below.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return link.Status() == 1 && again.HasClient(); }, 5000));
    EXPECT_TRUE(link.SendCmd(S + QStringLiteral("MPAG|x|") + E));
}

TEST_F(LinkTest, SendBufferSurvivesAnUnloadAndGoesOutFirst)
{
    ScriptedPeer peer;
    {
        frmSocket& link = LoadLink(peer);
        link.SetPendingSendBuffer(QStringLiteral("held"));
        // Unsent text is written to MsgBuffer.log with a line end added, and the next link picks
        // it up from there.
        link.Unload();
    }
    EXPECT_EQ(TestSupport::ReadFile(Path(QStringLiteral("MsgBuffer.log"))), QStringLiteral("held\r\n"));
    EXPECT_TRUE(SocketLog().contains(QStringLiteral("~~~~~~~~~~ Unload Form ~~~~~~~~~~ \r\n\r\n")));
    ScriptedPeer second;
    LoadLink(second);
    // startsWith shows that the held text precedes whatever else the new link sends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.Received().startsWith(QStringLiteral("held")); }, 10000));
    // The file is removed once loaded, so another load would not send the text again.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("MsgBuffer.log"))));
}

TEST_F(LinkTest, PortThatIsNotANumberStopsTheLoad)
{
    WriteIni(QStringLiteral("[General]\r\nCCServerPort=abc\r\nFTPUser=someone\r\n"));
    // Emptied first, so that a value found afterwards could only come from this Load. It stays
    // empty because loading stops at the bad port.
    Globals::Link.FTPUser.clear();
    // A local link instead of LoadLink, which would wait for a connection that cannot come.
    frmSocket link;
    link.Load();
    EXPECT_FALSE(link.Timer1()->isActive());
    EXPECT_FALSE(link.Timer2()->isActive());
    EXPECT_TRUE(Globals::Link.FTPUser.isEmpty());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmSocket                \tFormLoad : \t")));
}

TEST_F(LinkTest, SocketLogOnlyWhenLogQueryIsOne)
{
    Globals::Workstation.LogQuery = 2;
    ScriptedPeer peer;
    LoadLink(peer);
    // Other logs may create the folder, so an existing folder is accepted as long as the socket
    // log is empty.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Log"))) && !SocketLog().isEmpty());
    // Globals outlives the test, so the usual value is put back.
    Globals::Workstation.LogQuery = 1;
}

} // namespace

#include "test_frmsocket.moc"
