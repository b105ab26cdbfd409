// The call-center server stand-in's batches on both database roads: each batch is one
// transaction, kept whole or not at all. A statement the database refuses half-way keeps nothing;
// a session ended in the middle of a batch (while a statement waits on another session's lock,
// or just before the commit) leaves nothing and the batch runs once more, so it is stored once
// and answered as saved; a statement the request names as one that must change a row and that
// changes none keeps nothing, and the reply says why ("ERR" "CHG").
#include "demohotelroad.h"
#include "lockholder.h"
#include "roaddb.h"
#include "roads.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"
#include "standinstestutil.h"
#include "testsupport.h"

#include "foundation/database.h"

#include <gtest/gtest.h>

namespace e2e_standinbatch {

using namespace StandinTest;

const QString kJob = QStringLiteral("10001");
// A follow-up row of the test, and a statement that changes the job's row.
const QString kInsert = QStringLiteral(
    "INSERT into tbJobFollowUp (nJobId, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew) values "
    "(10001,'batchtest','2024-03-05 10:00:00.000',0,N'once',0)");
const QString kUpdate = QStringLiteral("update tbJobMaster set nIsNew = 0 where nJobID = 10001");

class StandinBatch : public DemoHotelRoad {
protected:
    void SetUp() override
    {
        DemoHotelRoad::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QString error;
        run_ = StandinDb::OpenExecutor(Odbc(), Roads::RoadSource(GetParam(), dbFile_), &error);
        ASSERT_TRUE(run_) << error.toStdString();
    }
    void TearDown() override
    {
        StandinDb::SetStatementHook(nullptr);
        run_ = nullptr;
        DemoHotelRoad::TearDown();
    }
    int TestRows() const
    {
        return Db()
            .Value(QStringLiteral("select count(*) from tbJobFollowUp where sAddedBy = 'batchtest'"))
            .toInt();
    }
    // Ends the stand-in's session at the hook's position, once: SQLite closes the connection;
    // PostgreSQL ends the session from another one, as a restart of the server does.
    void EndSessionAt(int position)
    {
        auto once = std::make_shared<bool>(false);
        StandinDb::SetStatementHook([this, position, once](QSqlDatabase& db, int at) {
            if (at != position || *once)
                return;
            *once = true;
            if (!Odbc()) {
                db.close();
                return;
            }
            QSqlQuery pid(db);
            ASSERT_TRUE(pid.exec(QStringLiteral("select pg_backend_pid()")) && pid.next());
            ASSERT_EQ(PgTestDb::RunScript(
                          QStringLiteral("SELECT pg_terminate_backend(%1);").arg(pid.value(0).toString())),
                      QString());
        });
    }

    BatchExecutor run_;
};

TEST_P(StandinBatch, AStatementTheDatabaseRefusesHalfWayKeepsNothingOfTheBatch)
{
    const BatchOutcome refused = run_({kInsert, QStringLiteral("select n from no_such_table")});
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.databaseDown);
    EXPECT_FALSE(refused.notAsSeen);
    EXPECT_EQ(TestRows(), 0) << "the insert before the refused statement is undone";
    EXPECT_TRUE(run_({QStringLiteral("select count(*) from tbJobMaster")}).ok) << "the connection goes on";
}

// The session ends in the middle of a batch: on PostgreSQL while its second statement waits on
// another session's lock on the job's row (that session ends it); on SQLite, whose sessions no
// one else can end, while another session holds the write lock, just before the second
// statement. Nothing of the first run is kept, the batch runs once more and is stored once.
TEST_P(StandinBatch, ASessionEndedInTheMiddleOfABatchRunsItOnceMoreAndStoresItOnce)
{
    std::unique_ptr<Roads::LockHolder> holder;
    if (Odbc()) {
        holder = std::make_unique<Roads::LockHolder>(
            GetParam(), dbFile_,
            QStringLiteral("SELECT nJobID FROM tbJobMaster WHERE nJobID = 10001 FOR UPDATE"), 0,
            [](const Roads::LockHolder::Runner& run) {
                EXPECT_EQ(Roads::EndSessionsWaitingOnALock(run), QString());
            });
    } else {
        holder = std::make_unique<Roads::LockHolder>(GetParam(), dbFile_, QString(), 500);
        EndSessionAt(1);
    }
    ASSERT_TRUE(holder->WaitHeld()) << holder->Error().toStdString();
    const BatchOutcome out = run_({kInsert, kUpdate});
    holder->Join();
    EXPECT_EQ(holder->Error(), QString());
    EXPECT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(TestRows(), 1) << "stored once, not once per run";
    EXPECT_EQ(Db().Value(QStringLiteral("select nIsNew from tbJobMaster where nJobID = ") + kJob),
              QStringLiteral("0"));
}

TEST_P(StandinBatch, ASessionEndedAsTheBatchCommitsRunsItAgainOnlyWhenItWasNotKept)
{
    EndSessionAt(2);
    const BatchOutcome out = run_({kInsert, kUpdate});
    EXPECT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_FALSE(out.outcomeUnknown);
    EXPECT_EQ(TestRows(), 1);
    StandinDb::SetStatementHook(nullptr);
    EXPECT_TRUE(run_({QStringLiteral("select count(*) from tbJobMaster")}).ok);
}

// Through the server, as a client sends it: "CHK" names the statements that must change a row.
TEST_P(StandinBatch, ABatchWhoseCheckedStatementChangesNoRowKeepsNothingAndSaysSo)
{
    CallCenterServer server(std::move(run_));
    CallCenterServer::Options options;
    options.port = 0;
    ASSERT_TRUE(server.Start(options));
    FrameClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    const auto send = [&](const QString& sql, const QString& cnt, const QString& checks) {
        client.Send(MsgFrame::Build(QStringLiteral("MSGQ"), {{QStringLiteral("MAC"), QStringLiteral("ST01")},
                                                             {QStringLiteral("UID"), QStringLiteral("op1")},
                                                             {QStringLiteral("INF"), QStringLiteral("test")},
                                                             {QStringLiteral("QRY"), sql},
                                                             {QStringLiteral("CNT"), cnt},
                                                             {QStringLiteral("CHK"), checks}}));
        return Parse(client.Next(20000));
    };
    const QString guard =
        QStringLiteral("update tbJobMaster set nIsNew = nIsNew where nJobID = 10001 and nStatus = ");
    const QString status =
        Db().Value(QStringLiteral("select nStatus from tbJobMaster where nJobID = ") + kJob);

    const struct {
        const char* name;
        QString guardStatus; // what the client saw
        QString checks;
        const char* ret;
        const char* err;
        int stored;
    } cases[] = {
        {"SeenAsItIs", status, QStringLiteral("1"), "1", "", 1},
        {"ChangedMeanwhile", QStringLiteral("99"), QStringLiteral("1"), "0", "CHG", 1},
        {"CheckNamesNoStatement", status, QStringLiteral("3"), "0", "", 1},
        {"CheckUnreadable", status, QStringLiteral("one"), "0", "", 1},
        {"NoCheck", QStringLiteral("99"), QString(), "1", "", 2},
    };
    int cnt = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const clsMsgFmt reply =
            send(guard + c.guardStatus + QChar(6) + kInsert, QString::number(++cnt), c.checks);
        EXPECT_EQ(reply.GetField(QStringLiteral("CNT")), QString::number(cnt));
        EXPECT_EQ(reply.GetField(QStringLiteral("RET")), QLatin1String(c.ret));
        EXPECT_EQ(reply.GetField(QStringLiteral("ERR")), QLatin1String(c.err));
        EXPECT_EQ(TestRows(), c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, StandinBatch, Roads::Both(), Roads::Name);

} // namespace e2e_standinbatch
