// The server link without its window: transport, framing, the exchange by counter and the
// notice queue, against a scripted peer on loopback.
#include "../scriptedpeer.h"

#include "foundation/clock.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/framecutter.h"
#include "foundation/globals.h"
#include "serverlink/core/serverlink.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace test_serverlink {

const QString S(QChar(2)), E(QChar(3)), R(QChar(4)), F(QChar(5));

QString Reply(qint32 cnt, const QString& dta)
{
    return S + QStringLiteral("MSGR|CNT%1|RET1|DTA").arg(cnt) + dta + QStringLiteral("|") + E;
}

class ServerLinkTest : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Globals::Workstation.LogQuery = 1;
        TestSupport::WriteFile(
            Path(QStringLiteral("VADazuze.ini")),
            QStringLiteral("[General]\r\nMAC=ST07\r\nCCServerIP=127.0.0.1\r\nCCServerPort=%1\r\n")
                .arg(peer_.Port())
                .toUtf8());
        states_ = std::make_unique<QSignalSpy>(&link_, &ServerLink::connectionStateChanged);
        link_.ReplyTimeoutSec = 3;
        link_.Load();
        link_.Timer1()->stop();
        link_.Timer2()->stop();
        ASSERT_TRUE(QTest::qWaitFor([this] { return link_.Status() == 1 && peer_.HasClient(); }, 5000));
    }
    void TearDown() override
    {
        link_.Unload();
        ProgramFolderFixture::TearDown();
    }

    ScriptedPeer peer_;
    ServerLink link_;
    std::unique_ptr<QSignalSpy> states_;
};

TEST_F(ServerLinkTest, RepliesFindTheirRequestByCounterEvenWhenRequestsNest)
{
    EXPECT_FALSE(states_->isEmpty());
    EXPECT_EQ(states_->last().at(0).toInt(), int(ServerLink::sckConnected));
    peer_.AnswerEachRequest(
        [](qint32 cnt) { return Reply(cnt, QStringLiteral("n") + R + QString::number(cnt * 10) + R); });
    // A timer starts a second request inside the first one's send.
    clsMsgFmt inner;
    bool innerOk = false;
    QTimer::singleShot(0, &link_, [&] {
        innerOk = link_.SendQueryAndWait(QStringLiteral("u1"), QStringLiteral("inner"),
                                         QStringLiteral("select 2"), inner);
    });
    clsMsgFmt outer;
    ASSERT_TRUE(link_.SendQueryAndWait(QStringLiteral("u1"), QStringLiteral("outer"),
                                       QStringLiteral("select 1"), outer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return innerOk; }, 10000));
    EXPECT_EQ(outer.GetField(QStringLiteral("CNT")), QStringLiteral("2"));
    EXPECT_EQ(outer.GetField(QStringLiteral("DTA")), QStringLiteral("n") + R + QStringLiteral("20") + R);
    EXPECT_EQ(inner.GetField(QStringLiteral("CNT")), QStringLiteral("3"));

    clsMsgFmt sent;
    sent.SetMsg(peer_.Frames().first());
    EXPECT_EQ(sent.MsgHeader(), QStringLiteral("SGQ|")); // the parser skips the first letter
    EXPECT_EQ(sent.GetField(QStringLiteral("MAC")), QStringLiteral("ST07"));
}

TEST_F(ServerLinkTest, OnlyWholeFramesAreSentAndNoValueSplitsABatch)
{
    const qsizetype before = peer_.Received().size();
    for (const QString& bad : {QString(), QStringLiteral("MSGQ|QRYx|"),
                               S + QStringLiteral("A|") + E + S + QStringLiteral("B|") + E})
        EXPECT_FALSE(link_.SendCmd(bad));
    // A separator inside a quoted value would make a statement of its own at the server.
    EXPECT_TRUE(link_
                    .BuildQueryFrame(QStringLiteral("u"), QStringLiteral("i"),
                                     QStringLiteral("select 1 from t where a = 'x") + QChar(6) +
                                         QStringLiteral("delete from t --'"),
                                     5)
                    .isEmpty());
    EXPECT_FALSE(link_
                     .BuildQueryFrame(QStringLiteral("u"), QStringLiteral("i"),
                                      QStringLiteral("update t set a = 'it''s'") + QChar(6) +
                                          QStringLiteral("select a from t"),
                                      5)
                     .isEmpty());
    QTest::qWait(50);
    EXPECT_EQ(peer_.Received().size(), before);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("SendCmd : ")));
}

// A broken or hostile peer sends a frame start and then 17 MiB without a frame end: the socket
// log keeps a few KB of it with its size, the cutter never holds much more than its cap while
// the event loop keeps turning (how long it may stall is bench_serverlink's to measure), and the
// frame after the junk is read as usual.
TEST_F(ServerLinkTest, AFrameStartWithoutItsEndIsDroppedWithinBounds)
{
    const QString log = Path(QStringLiteral("Log/SCK-") +
                             Clock::Today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log"));
    const qint64 logBefore = QFileInfo(log).size();
    const qsizetype junkBytes = 17 * 1024 * 1024;
    QByteArray junk(junkBytes + 1, 'x');
    junk[0] = '\x02';
    junk.replace(1, 7, "pw=abc;"); // a head that is not all alike

    qsizetype held = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] { held = qMax(held, link_.ReceiveHeldBytes()); });
    tick.start();
    peer_.SendBytes(junk);
    junk = QByteArray();
    peer_.Send(S + QStringLiteral("MSAL|JOB42|RMDCall back|") + E);
    ASSERT_TRUE(QTest::qWaitFor([&] { return link_.PendingNotices().size() == 1; }, 30000));
    tick.stop();

    const qint64 growth = QFileInfo(log).size() - logBefore;
    EXPECT_LT(growth, 8 * 1024);
    const QString text = TestSupport::ReadFile(log);
    EXPECT_TRUE(text.contains(QStringLiteral(" bytes) ") + QChar(2) + QStringLiteral("pw=abc;xxx")))
        << text.left(600).toStdString();
    // Every byte of the junk is counted, in the first line and the "more" line of its run.
    const QRegularExpression counts(QStringLiteral("dropped (\\d+) (more )?bytes"));
    qint64 told = 0;
    for (auto it = counts.globalMatch(text); it.hasNext();)
        told += it.next().captured(1).toLongLong();
    EXPECT_EQ(told, junkBytes + 1);
    EXPECT_LE(held, FrameCutter::MaxFrameBytes + 2 * 1024 * 1024);
}

TEST_F(ServerLinkTest, NoticesAreQueuedAndReachTheirReceivers)
{
    Clock::SetFixed(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9)));
    peer_.Send(S + QStringLiteral("MSAL|JOB42|RMDCall back|") + E + S + QStringLiteral("MNEW|JOB7|") + E);
    ASSERT_TRUE(QTest::qWaitFor([&] { return link_.PendingNotices().size() == 2; }, 10000));

    // Nobody listens: the reminder is reported, not lost silently.
    link_.Timer2_Timer();
    EXPECT_TRUE(link_.PendingNotices().isEmpty());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("ShowReminder : ")));

    QStringList lines;
    QObject::connect(&link_, &ServerLink::reminderArrived, [&](int type, const QString& line) {
        lines << QString::number(type) + QLatin1Char(':') + line;
    });
    peer_.Send(S + QStringLiteral("MSAL|JOB42|RMDCall back|") + E);
    ASSERT_TRUE(QTest::qWaitFor([&] { return link_.PendingNotices().size() == 1; }, 10000));
    link_.Timer2_Timer();
    EXPECT_EQ(lines, QStringList{QStringLiteral("1:03/03/2024 02:05:09 PM\t\tRMN\t\t42\tCall back")});
}

TEST_F(ServerLinkTest, ALostPeerWakesTheWaitAndIsToldAsAStateChange)
{
    link_.ReplyTimeoutSec = 30;
    QTimer::singleShot(100, &peer_, [this] { peer_.DropClients(); });
    clsMsgFmt reply;
    EXPECT_FALSE(
        link_.SendQueryAndWait(QStringLiteral("u1"), QStringLiteral("i"), QStringLiteral("select 1"), reply));
    states_->clear();
    link_.Timer1_Timer(); // the next tick closes the broken connection
    ASSERT_FALSE(states_->isEmpty());
    EXPECT_NE(states_->last().at(0).toInt(), int(ServerLink::sckConnected));
}

} // namespace test_serverlink
