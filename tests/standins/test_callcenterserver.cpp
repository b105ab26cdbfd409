/*
 * Sends tagged frames to a CallCenterServer over real loopback sockets and checks the replies, the
 * broadcasts, the log and what is left in the database. Most tests share a fixture that makes a
 * small SQLite file, hands its executor to a server and starts it on a free port. FrameClient
 * collects the incoming frames while WaitFor or Pump runs the event loop, so a test has to wait
 * before it looks at a result. Other tests cover start-up failures, the password mask on its own,
 * and a server stopped in the middle of a request by its fault hook.
 */
#include "foundation/clsrsformat.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"
#include "standinstestutil.h"
#include "testsupport.h"

#include <QFile>
#include <QSignalSpy>

#include <functional>
#include <type_traits>

using namespace StandinTest;

namespace {

// Separates the statements of a batch inside the one QRY field; the reply's rows use a different
// mark, character 4.
const QChar kStatementSep(6);

// A batch is made from its statements and taken apart by name only: a wrapper of an executor that
// took the statements alone (and so dropped the checks) does not compile.
static_assert(!std::is_convertible_v<Batch, QStringList>);
// The reference form is checked as well, since that is how a function usually takes its list of
// statements.
static_assert(!std::is_convertible_v<Batch, const QStringList&>);
// The other direction: a plain list must not turn into a batch unnoticed, because such a batch
// would carry no checks.
static_assert(!std::is_convertible_v<QStringList, Batch>);
// Covers the std::function case: a callable that takes only the list cannot be called with a
// Batch, so it cannot stand in for a BatchExecutor.
static_assert(!std::is_invocable_v<std::function<BatchOutcome(const QStringList&)>, const Batch&>);

// Gives each test its own folder, database and running server, so a counter changed by one test
// starts at 5 again in the next.
class CallCenterServerTest : public TestSupport::ProgramFolderFixture {
protected:
    // The order matters: the base fixture comes first because Path() is used for the files, then
    // the database, then the executor on it, then the server that takes the executor. A fatal
    // failure in here keeps the test body from running.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        dbFile_ = Path(QStringLiteral("callcenter.db"));
        ASSERT_TRUE(MakeFixtureDatabase(dbFile_));
        QString error;
        BatchExecutor executor = StandinDb::OpenSqliteExecutor(dbFile_, &error);
        ASSERT_TRUE(executor) << error.toStdString();
        // The executor is moved in, so from here on the server owns it and the tests reach the
        // database through requests.
        server_ = std::make_unique<CallCenterServer>(std::move(executor));
        CallCenterServer::Options options;
        // Port 0 lets the system choose a free port, so runs side by side do not collide; clients
        // ask Port() for the real number.
        options.port = 0;
        // The masking test reads this file back beside the lines held in memory.
        options.logFile = Path(QStringLiteral("ccserver.log"));
        ASSERT_TRUE(server_->Start(options));
        ASSERT_NE(server_->Port(), 0);
    }
    void TearDown() override
    {
        // The server goes before the base class takes down the fixture its database and log file
        // were set up in.
        server_.reset();
        ProgramFolderFixture::TearDown();
    }
    // Connects a client and waits until the server has taken it.
    void Connect(FrameClient& client)
    {
        // Read before connecting, because the wait inside client.Connect runs the event loop and
        // the server may take the client there. Read afterwards, the count could already include
        // the new client, and the wait for one more would time out.
        const int before = server_->ClientCount();
        ASSERT_TRUE(client.Connect(server_->Port()));
        // A socket can be connected on the client's side before the server has accepted it. The
        // broadcast tests need the server's count to be right, or a push could miss the client.
        ASSERT_TRUE(WaitFor([&] { return server_->ClientCount() == before + 1; }));
    }

    QString dbFile_;
    std::unique_ptr<CallCenterServer> server_;
};

// The counter starts at 5, the update makes it 6 and the select reads 6, which shows that both
// statements ran in order and that DTA holds the select's rows.
TEST_F(CallCenterServerTest, BatchRepliesWithTheLastStatementsRowsAndTheCounter)
{
    FrameClient client;
    Connect(client);
    client.Send(Query(QStringLiteral("update CounterJob set CounterNo = CounterNo + 1 ") + kStatementSep +
                          QStringLiteral("select CounterNo from CounterJob "),
                      QStringLiteral("2")));
    const QString reply = client.Next();
    const clsMsgFmt m = Parse(reply);
    ASSERT_TRUE(m.IsMsgValid()) << reply.toStdString();
    EXPECT_EQ(reply.left(4), QStringLiteral("MSGR"));
    EXPECT_EQ(m.GetField(QStringLiteral("CNT")), QStringLiteral("2"));
    EXPECT_EQ(m.GetField(QStringLiteral("RET")), QStringLiteral("1"));
    clsRSFormat rs;
    ASSERT_TRUE(rs.InterprateString(m.GetField(QStringLiteral("DTA"))));
    EXPECT_EQ(rs.GetFieldName(0), QStringLiteral("CounterNo"));
    // NumRow is the index of the last row, not a count: 0 here for one row, and 1 in the next test
    // for two.
    EXPECT_EQ(rs.NumRow(), 0);
    EXPECT_EQ(rs.GetData(0, 0), QStringLiteral("6"));
}

TEST_F(CallCenterServerTest, RowsCarryDatesInTheClientsForm)
{
    FrameClient client;
    Connect(client);
    // SQLite has no #...# date literal, so RET 1 with the right rows shows that the literal was
    // translated before the statement ran. Room numbers are text and sorted downwards, which puts
    // 1203 in row 0 and 0815 in row 1.
    client.Send(Query(QStringLiteral("select sRoomNo, sGuestName, dtArrival, cDate, nNights from tbGuest "
                                     "where dtArrival >= #01/Mar/2024# order by sRoomNo desc"),
                      QStringLiteral("7")));
    const clsMsgFmt m = Parse(client.Next());
    EXPECT_EQ(m.GetField(QStringLiteral("RET")), QStringLiteral("1"));
    clsRSFormat rs;
    ASSERT_TRUE(rs.InterprateString(m.GetField(QStringLiteral("DTA"))));
    ASSERT_EQ(rs.NumRow(), 1);
    EXPECT_EQ(rs.GetData(0, 0), QStringLiteral("1203"));
    // Stored as 14:05:09; the client's form has a twelve-hour clock with AM or PM.
    EXPECT_EQ(rs.GetData(0, 2), QStringLiteral("03/03/2024 02:05:09 PM"));
    // A column holding a date alone still gets a time, and midnight is written as 12:00:00 AM.
    EXPECT_EQ(rs.GetData(0, 3), QStringLiteral("03/03/2024 12:00:00 AM"));
    EXPECT_EQ(rs.GetData(0, 4), QStringLiteral("3"));
    EXPECT_EQ(rs.GetData(1, 1), QStringLiteral("Ms O'Neil"));
    EXPECT_EQ(rs.GetData(1, 3), QString()); // Null

    // A time alone gets no date part: 14:30:00 becomes 02:30:00 PM. The raw DTA is compared here,
    // which fixes the layout: field name, character 4, value, character 4.
    client.Send(Query(QStringLiteral("select tStart from tbShift"), QStringLiteral("8")));
    const clsMsgFmt times = Parse(client.Next());
    EXPECT_EQ(times.GetField(QStringLiteral("DTA")),
              QStringLiteral("tStart") + QChar(4) + QStringLiteral("02:30:00 PM") + QChar(4));
}

TEST_F(CallCenterServerTest, SelectWithoutRowsGivesTheFieldNameRowAlone)
{
    FrameClient client;
    Connect(client);
    client.Send(
        Query(QStringLiteral("select sRoomNo from tbGuest where sRoomNo = 'none'"), QStringLiteral("3")));
    const clsMsgFmt m = Parse(client.Next());
    EXPECT_EQ(m.GetField(QStringLiteral("RET")), QStringLiteral("1"));
    // An empty result still names its field, so a client can tell it from a failed statement,
    // whose DTA is empty altogether.
    EXPECT_EQ(m.GetField(QStringLiteral("DTA")), QStringLiteral("sRoomNo") + QChar(4));
}

TEST_F(CallCenterServerTest, FailingStatementAnswersRetZeroAndStopsTheBatch)
{
    FrameClient client;
    Connect(client);
    // The bad statement comes first, so the update behind it shows whether the batch went on: the
    // counter would then be 99.
    client.Send(Query(QStringLiteral("select * from NoSuchTable") + kStatementSep +
                          QStringLiteral("update CounterJob set CounterNo = 99"),
                      QStringLiteral("4")));
    const clsMsgFmt m = Parse(client.Next());
    EXPECT_EQ(m.GetField(QStringLiteral("CNT")), QStringLiteral("4"));
    EXPECT_EQ(m.GetField(QStringLiteral("RET")), QStringLiteral("0"));
    EXPECT_EQ(m.GetField(QStringLiteral("DTA")), QString());

    // Asking on the same connection shows two things at once: the counter is still 5, and a failed
    // batch does not end the session.
    client.Send(Query(QStringLiteral("select CounterNo from CounterJob"), QStringLiteral("5")));
    const clsMsgFmt after = Parse(client.Next());
    EXPECT_EQ(after.GetField(QStringLiteral("DTA")),
              QStringLiteral("CounterNo") + QChar(4) + QStringLiteral("5") + QChar(4));
    EXPECT_TRUE(server_->LogLines().join(u'\n').contains(QStringLiteral("query failed")));
}

TEST_F(CallCenterServerTest, ScheduledJobHeaderRunsLikeAQuery)
{
    FrameClient client;
    Connect(client);
    QString frame = Query(QStringLiteral("update CounterJob set CounterNo = 40"), QStringLiteral("11"));
    // Only the header differs from an ordinary query; the text MSGQ occurs nowhere else in this
    // frame, so the replacement touches nothing more.
    frame.replace(QStringLiteral("MSGQ"), QStringLiteral("SCHE"));
    client.Send(frame);
    const clsMsgFmt m = Parse(client.Next());
    EXPECT_EQ(m.GetField(QStringLiteral("CNT")), QStringLiteral("11"));
    EXPECT_EQ(m.GetField(QStringLiteral("RET")), QStringLiteral("1"));
    // An update has no rows and not even a field name row, so DTA is empty although RET is 1.
    EXPECT_EQ(m.GetField(QStringLiteral("DTA")), QString());
}

TEST_F(CallCenterServerTest, TwoFramesInOneWriteAreBothAnswered)
{
    FrameClient client;
    Connect(client);
    // The two frames are joined before sending, so they go out in one write and the server has to
    // cut them apart itself. The replies are expected in the order of the requests.
    client.Send(Query(QStringLiteral("select 'a' as x"), QStringLiteral("21")) +
                Query(QStringLiteral("select 'b' as x"), QStringLiteral("22")));
    const clsMsgFmt first = Parse(client.Next());
    const clsMsgFmt second = Parse(client.Next());
    EXPECT_EQ(first.GetField(QStringLiteral("CNT")), QStringLiteral("21"));
    EXPECT_TRUE(first.GetField(QStringLiteral("DTA")).contains(u'a'));
    EXPECT_EQ(second.GetField(QStringLiteral("CNT")), QStringLiteral("22"));
    EXPECT_TRUE(second.GetField(QStringLiteral("DTA")).contains(u'b'));
}

TEST_F(CallCenterServerTest, FrameSplitOverTwoWritesIsAnsweredOnce)
{
    FrameClient client;
    Connect(client);
    // Turned into bytes first, so the cut after ten falls on bytes as they travel.
    const QByteArray frame = Query(QStringLiteral("select 1 as one"), QStringLiteral("31")).toUtf8();
    // Text ahead of the frame's start must be skipped, and the first ten bytes must be kept until
    // the rest arrives.
    client.Send(QByteArray("junk before the frame") + frame.left(10));
    // Gives the server time to read the first part by itself; without the pause both writes could
    // arrive as one.
    Pump(100);
    EXPECT_TRUE(client.Frames().isEmpty());
    client.Send(frame.mid(10));
    const clsMsgFmt m = Parse(client.Next());
    EXPECT_EQ(m.GetField(QStringLiteral("CNT")), QStringLiteral("31"));
    EXPECT_EQ(m.GetField(QStringLiteral("RET")), QStringLiteral("1"));
    // Waits once more, so that a second reply to the same frame would be noticed.
    Pump(100);
    EXPECT_TRUE(client.Frames().isEmpty());
}

TEST_F(CallCenterServerTest, NewJobNoticeGoesToEveryClient)
{
    FrameClient a, b;
    Connect(a);
    Connect(b);
    // The sender is among the receivers, and of all these fields only JOB comes back in the
    // notice. The frame has a CNT, yet it gets no counted reply.
    a.Send(MsgFrame::Build(QStringLiteral("MNEW"), {{QStringLiteral("MAC"), QStringLiteral("S1")},
                                                    {QStringLiteral("UID"), QStringLiteral("op1")},
                                                    {QStringLiteral("INF"), QStringLiteral("New Job")},
                                                    {QStringLiteral("CNT"), QStringLiteral("9")},
                                                    {QStringLiteral("JOB"), QStringLiteral("1234")},
                                                    {QStringLiteral("AST"), QStringLiteral("0")},
                                                    {QStringLiteral("ASD"), QStringLiteral("HK")},
                                                    {QStringLiteral("ASU"), QStringLiteral("5001")},
                                                    {QStringLiteral("ITE"), QStringLiteral("1001")}}));
    // While the loop waits for a's frame the event loop also serves b's socket, so b's notice is
    // kept in its own list until its turn.
    for (FrameClient* c : {&a, &b}) {
        const QString notice = c->Next();
        EXPECT_EQ(notice, QStringLiteral("MNEW|JOB1234|"));
    }
    Pump(100);
    EXPECT_TRUE(a.Frames().isEmpty()); // no reply to the notification itself
}

TEST_F(CallCenterServerTest, PushedCallAndReminderReachEveryClient)
{
    FrameClient a, b;
    Connect(a);
    Connect(b);
    // The pushes return the number of clients reached, two here.
    EXPECT_EQ(server_->PushIncomingCall(QStringLiteral("1203"), QStringLiteral("2203"),
                                        QStringLiteral("Mr|Lee"), QStringLiteral("G123")),
              2);
    EXPECT_EQ(server_->PushReminder(QStringLiteral("42"), QStringLiteral("Towels overdue")), 2);
    // Next takes the oldest frame first, so this also checks that each client gets the call before
    // the reminder, in the order they were pushed.
    for (FrameClient* c : {&a, &b}) {
        const QString call = c->Next();
        ASSERT_EQ(call.left(4), QStringLiteral("MSGW"));
        clsRSFormat rs;
        ASSERT_TRUE(rs.InterprateString(Parse(call).GetField(QStringLiteral("DTA"))));
        EXPECT_EQ(rs.GetData(0, 0), QStringLiteral("1203"));
        EXPECT_EQ(rs.GetData(0, 1), QStringLiteral("2203"));
        EXPECT_EQ(rs.GetData(0, 2), QStringLiteral("MrLee")); // a bar cannot travel in a frame
        EXPECT_EQ(rs.GetData(0, 3), QStringLiteral("G123"));

        const QString reminder = c->Next();
        EXPECT_EQ(reminder, QStringLiteral("MSAL|JOB42|RMDTowels overdue|"));
    }
}

TEST_F(CallCenterServerTest, ControlCommandsPushAndList)
{
    FrameClient a;
    Connect(a);
    // The number after OK is a count of clients: those the push reached, or, for "clients", those
    // connected.
    EXPECT_EQ(server_->RunControlCommand(
                  {QStringLiteral("push-reminder"), QStringLiteral("7"), QStringLiteral("Late")}),
              QStringLiteral("OK 1"));
    EXPECT_EQ(a.Next(), QStringLiteral("MSAL|JOB7|RMDLate|"));
    EXPECT_EQ(server_->RunControlCommand({QStringLiteral("clients")}), QStringLiteral("OK 1"));
    // An empty answer marks a refused command, whether its arguments are too few (a call needs
    // four values) or its name is unknown.
    EXPECT_EQ(server_->RunControlCommand({QStringLiteral("push-call"), QStringLiteral("1")}), QString());
    EXPECT_EQ(server_->RunControlCommand({QStringLiteral("bogus")}), QString());
}

TEST_F(CallCenterServerTest, PageIsRecordedAndNotAnswered)
{
    FrameClient client;
    Connect(client);
    // Attached before the frame is sent, since a signal raised earlier than the spy would not be
    // counted.
    QSignalSpy spy(server_.get(), &CallCenterServer::pageRecorded);
    // Written out by hand with characters 2 and 3 as the frame's ends, to include empty fields:
    // the doubled bars before AID and ATT must not stop the later fields from being read.
    client.Send(
        QString(QChar(2)) +
        QStringLiteral("MPAG|MACS1|UIDop1|PGP5001|PGNAnna|JOB888|REMCheck room 12`~A|CNT12||AID77||ATT2|") +
        QChar(3));
    ASSERT_TRUE(WaitFor([&] { return spy.count() == 1; }));
    const auto pages = server_->Pages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].pgp, QStringLiteral("5001"));
    EXPECT_EQ(pages[0].pgn, QStringLiteral("Anna"));
    EXPECT_EQ(pages[0].job, QStringLiteral("888"));
    EXPECT_EQ(pages[0].rem, QStringLiteral("Check room 12`~A"));
    EXPECT_EQ(pages[0].aid, QStringLiteral("77"));
    EXPECT_EQ(pages[0].att, QStringLiteral("2"));
    EXPECT_TRUE(server_->LogLines().join(u'\n').contains(QStringLiteral("PAGE to 5001 (Anna)")));
    // The page has a CNT of 12, so silence here shows that its header, not a missing counter,
    // keeps it from being answered.
    Pump(100);
    EXPECT_TRUE(client.Frames().isEmpty());
}

TEST_F(CallCenterServerTest, KeepAliveIsNotAnswered)
{
    FrameClient client;
    Connect(client);
    client.Send(QString(QChar(2)) + QStringLiteral("TEST|MSGU There?|") + QChar(3));
    Pump(150);
    EXPECT_TRUE(client.Frames().isEmpty());
}

// One malformed frame and the reply it should get. The counter decides between the test's two
// branches: a RET 0 reply with that number, or silence.
struct BadFrameCase {
    const char* name;
    const char* body; // between STX and ETX
    const char* cnt;  // the counter of the RET 0 reply; nullptr = no reply
};

// Joins the running server of the fixture with a parameter, so every bad frame meets a fresh
// server.
class CallCenterServerBadFrames : public CallCenterServerTest,
                                  public ::testing::WithParamInterface<BadFrameCase> {};

TEST_P(CallCenterServerBadFrames, AreLoggedAnsweredWhenCountedAndDoNotStopTheServer)
{
    const BadFrameCase& c = GetParam();
    FrameClient client;
    Connect(client);
    client.Send(QString(QChar(2)) + QString::fromUtf8(c.body) + QChar(3));
    if (c.cnt) {
        const clsMsgFmt m = Parse(client.Next());
        EXPECT_EQ(m.GetField(QStringLiteral("CNT")), QString::fromUtf8(c.cnt));
        EXPECT_EQ(m.GetField(QStringLiteral("RET")), QStringLiteral("0"));
    } else {
        // Silence can only be shown by waiting: a wrong reply would have to arrive within this
        // time.
        Pump(150);
        EXPECT_TRUE(client.Frames().isEmpty());
    }
    // Either wording will do, because a frame can be turned down while it is read or later, when
    // its query fails.
    const QString log = server_->LogLines().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("bad ")) || log.contains(QStringLiteral("query failed")))
        << log.toStdString();
    // Still serving.
    client.Send(Query(QStringLiteral("select 1 as one"), QStringLiteral("99")));
    EXPECT_EQ(Parse(client.Next()).GetField(QStringLiteral("CNT")), QStringLiteral("99"));
}

// A counter that can be read is answered even when the closing bar is missing, as with CNT8. The
// new-job frame has CNT5 and still gets no reply, since that header is not answered. In the case
// of empty statements, a hex digit straight after \x06 would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(Frames, CallCenterServerBadFrames,
                         ::testing::Values(BadFrameCase{"UnknownHeader", "XXXX|CNT7|", "7"},
                                           BadFrameCase{"NoClosingBar", "MSGQ|CNT8", "8"},
                                           BadFrameCase{"QueryWithoutQry", "MSGQ|MACS1|CNT9|", "9"},
                                           BadFrameCase{"EmptyStatements", "MSGQ|QRY\x06 \x06|CNT10|", "10"},
                                           BadFrameCase{"NotTagged", "garbage", nullptr},
                                           BadFrameCase{"Empty", "", nullptr},
                                           BadFrameCase{"NewJobWithoutJob", "MNEW|MACS1|CNT5|", nullptr}),
                         [](const ::testing::TestParamInfo<BadFrameCase>& info) {
                             // GoogleTest takes letters and digits in these names, and each must
                             // be unique within the suite.
                             return std::string(info.param.name);
                         });

TEST_F(CallCenterServerTest, LogMasksPasswordsInStatementsAndRows)
{
    FrameClient client;
    Connect(client);
    client.Send(Query(
        QStringLiteral("select * from tbSecurityUser where sUserId = 'op1' and sUserPassword = 'Sesame42'"),
        QStringLiteral("13")));
    const clsMsgFmt m = Parse(client.Next());
    EXPECT_EQ(m.GetField(QStringLiteral("RET")), QStringLiteral("1"));
    EXPECT_TRUE(
        m.GetField(QStringLiteral("DTA")).contains(QStringLiteral("Sesame42"))); // the client gets its row

    // The doubled quote is part of the value, so the mask has to run on to the real closing quote.
    client.Send(
        Query(QStringLiteral("update tbSecurityUser set sUserPassword = 'N3w''pw' WHERE sUserId = 'op1'"),
              QStringLiteral("14")));
    EXPECT_EQ(Parse(client.Next()).GetField(QStringLiteral("RET")), QStringLiteral("1"));

    const QString memory = server_->LogLines().join(u'\n');
    const QString file = TestSupport::ReadFile(Path(QStringLiteral("ccserver.log")));
    // Memory and file are checked alike, as masking one of them would still leave the password in
    // the other.
    for (const QString& log : {memory, file}) {
        EXPECT_FALSE(log.contains(QStringLiteral("Sesame42"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("N3w"))) << log.toStdString();
        // The statement must still be logged with its value replaced; leaving the line out would
        // not pass.
        EXPECT_TRUE(log.contains(QStringLiteral("sUserPassword = '***'")));
        EXPECT_TRUE(log.contains(QStringLiteral("withheld")));
    }
}

TEST_F(CallCenterServerTest, ClientThatLeavesIsForgotten)
{
    FrameClient a, b;
    Connect(a);
    Connect(b);
    a.Socket()->disconnectFromHost();
    // The server learns of the departure through the event loop, so the push has to wait until the
    // count is down to 1.
    ASSERT_TRUE(WaitFor([&] { return server_->ClientCount() == 1; }));
    EXPECT_EQ(server_->PushNewJob(QStringLiteral("5")), 1);
    EXPECT_EQ(b.Next(), QStringLiteral("MNEW|JOB5|"));
}

// For tests that make their own server or none: a program folder, but no database and no running
// server.
class CallCenterServerStart : public TestSupport::ProgramFolderFixture {};

TEST_F(CallCenterServerStart, BusyPortIsReportedNotFatal)
{
    // No request is sent in this test, so an executor that returns an empty outcome is enough.
    CallCenterServer first([](const Batch&) { return BatchOutcome{}; });
    CallCenterServer::Options options;
    options.port = 0;
    ASSERT_TRUE(first.Start(options));
    CallCenterServer second([](const Batch&) { return BatchOutcome{}; });
    // The first server is still listening, so asking for the port it was given makes the second
    // one's bind fail.
    options.port = first.Port();
    EXPECT_FALSE(second.Start(options));
    EXPECT_EQ(second.Port(), 0);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Start : ")));
}

TEST_F(CallCenterServerStart, MissingDatabaseGivesNoExecutor)
{
    QString error;
    EXPECT_FALSE(StandinDb::OpenSqliteExecutor(Path(QStringLiteral("none.db")), &error));
    EXPECT_FALSE(error.isEmpty());
    // SQLite normally creates a missing file when it opens one, so a mistyped path must be refused
    // without leaving an empty database behind.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("none.db"))));
}

TEST(StandinLogMask, HidesPasswordValues)
{
    struct Case {
        QString sql, expected;
    };
    // In order: a doubled quote belongs to the value; the N prefix goes with it; an insert has its
    // whole value list hidden, 'a' included, as the values there do not stand beside their column
    // names; the match ignores case, needs no blanks around the equals sign and works behind a
    // statement separator; and the word as a mere value of another column changes nothing.
    const Case cases[] = {
        {QStringLiteral("select * from tbSecurityUser where sUserId = 'a' and sUserPassword = 'x''y'"),
         QStringLiteral("select * from tbSecurityUser where sUserId = 'a' and sUserPassword = '***'")},
        {QStringLiteral("update tbSecurityUser set sUserPassword = N'pw' WHERE sUserId = 'a'"),
         QStringLiteral("update tbSecurityUser set sUserPassword = '***' WHERE sUserId = 'a'")},
        {QStringLiteral("insert into tbSecurityUser (sUserId, sUserPassword) values ('a', 'pw')"),
         QStringLiteral("insert into tbSecurityUser (sUserId, sUserPassword) values (***)")},
        {QStringLiteral("select 1") + QChar(6) + QStringLiteral("update t set PASSWORD='z'"),
         QStringLiteral("select 1") + QChar(6) + QStringLiteral("update t set PASSWORD='***'")},
        {QStringLiteral("select sRemarks from tbJobMaster where sRemarks = 'password'"),
         QStringLiteral("select sRemarks from tbJobMaster where sRemarks = 'password'")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StandinLog::MaskPasswords(c.sql), c.expected) << c.sql.toStdString();
}

} // namespace

// A server that goes down in the middle of a command: before the request runs nothing is
// written; after it ran the change is there but no reply comes. Either way every client is
// dropped, and the server listens again on the same port when started again.
TEST_F(CallCenterServerTest, AFaultHookStopsTheServerBeforeOrAfterARequestRuns)
{
    struct Case {
        CallCenterServer::Fault fault;
        QString counterAfter; // starts at 5
    };
    // The order counts, because both cases share one database: the first must leave the counter at
    // 5, so that the second can bring it to 6.
    for (const Case& c : {Case{CallCenterServer::Fault::StopBeforeRunning, QStringLiteral("5")},
                          Case{CallCenterServer::Fault::StopAfterRunning, QStringLiteral("6")}}) {
        SCOPED_TRACE(int(c.fault));
        // The client of the previous round was destroyed at the end of the loop body, but the
        // server notices only when events run. Connect would otherwise start from a count that is
        // about to drop.
        ASSERT_TRUE(WaitFor([&] { return server_->ClientCount() == 0; })) << "the last case's client is gone";
        // Kept now, while the server is listening, for the restart further down.
        const quint16 port = server_->Port();
        QStringList seen;
        // The hook sees the header and the statements already taken apart, so the batch of two is
        // noted as "MSGQ:2". It holds references to this round's variables and must be removed
        // before they go.
        server_->SetFaultHook([&](const QString& header, const QStringList& statements) {
            seen << header + QStringLiteral(":") + QString::number(statements.size());
            return header == u"MSGQ" ? c.fault : CallCenterServer::Fault::None;
        });
        QSignalSpy stopped(server_.get(), &CallCenterServer::stoppedByFault);
        FrameClient client;
        Connect(client);
        client.Send(Query(QStringLiteral("update CounterJob set CounterNo = CounterNo + 1 ") + kStatementSep +
                              QStringLiteral("select CounterNo from CounterJob "),
                          QStringLiteral("7")));
        ASSERT_TRUE(WaitFor([&] { return stopped.count() == 1; }));
        // One entry means the hook was asked once for the request, not once per statement.
        EXPECT_EQ(seen, QStringList{QStringLiteral("MSGQ:2")});
        EXPECT_FALSE(server_->IsListening());
        EXPECT_EQ(server_->ClientCount(), 0);
        EXPECT_TRUE(WaitFor([&] { return client.Socket()->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_TRUE(client.Frames().isEmpty()) << "no reply after a fault";

        // Without this the query below would stop the server again.
        server_->SetFaultHook({});
        CallCenterServer::Options options;
        options.port = port;
        ASSERT_TRUE(server_->Start(options)) << "listens again on the same port";
        FrameClient again;
        Connect(again);
        again.Send(Query(QStringLiteral("select CounterNo from CounterJob "), QStringLiteral("8")));
        clsRSFormat rs;
        ASSERT_TRUE(rs.InterprateString(Parse(again.Next()).GetField(QStringLiteral("DTA"))));
        // Read through a new client after the restart, so the value comes from the database and
        // not from the reply that was lost.
        EXPECT_EQ(rs.GetData(0, 0), c.counterAfter);
    }
}
