// Two stations settle one job at the same moment, each through the server with the job as it saw
// it: a re-open and an extension of an open job, each a guarded batch (the job row's lock, the
// guard of the job as seen, the follow-up and the job's update). The server runs them on two
// connections at once: the second waits on the first one's lock of the job's row, and once the
// first has committed it finds the job changed (a follow-up more than it saw) and keeps nothing.
// On both database roads.
#include "demohotelroad.h"

#include "foundation/database.h"
#include "joblookup/followuprules.h"
#include "serverlink/jobstatements.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace e2e_guardedbatches {

namespace F = FollowUpRules;

class GuardedBatches : public DemoHotelRoad {
protected:
    void TearDown() override
    {
        StandinDb::SetStatementHook(nullptr);
        DemoHotelRoad::TearDown();
    }
};

// The batch a follow-up dialog sends for the job as it saw it, split as the server splits it,
// with the statements it names as ones that must change a row.
Batch Guarded(const F::FollowUpChange& c)
{
    QList<int> mustChange;
    for (const QString& p : JobStatements::GuardPositions(c.seen).split(QLatin1Char(','), Qt::SkipEmptyParts))
        mustChange << p.toInt() - 1;
    return Batch(F::BuildFollowUpBatch(c).split(QChar(6)), mustChange);
}

TEST_P(GuardedBatches, AReOpenAndAnExtensionSentTogetherKeepOnlyTheFirst)
{
    const QString job = Value(QStringLiteral("select min(nJobID) from tbJobMaster where nStatus = 1"));
    ASSERT_FALSE(job.isEmpty()) << "the demo hotel has an open job";
    const QString of = QStringLiteral(" from tbJobMaster where nJobID = ") + job;
    const QString followUps = QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job;

    // Both stations saw the job as it is now.
    JobSeen seen;
    seen.known = true;
    seen.status = Value(QStringLiteral("select nStatus") + of);
    seen.assignedName = Value(QStringLiteral("select coalesce(sAssignToDept, '')") + of).trimmed();
    seen.assignedPager = Value(QStringLiteral("select coalesce(sAssignToUser, '')") + of).trimmed();
    seen.settledBy = Value(QStringLiteral("select coalesce(sSettledBy, '')") + of).trimmed();
    seen.settledDateNamed = false;
    seen.courtesy = Value(QStringLiteral("select coalesce(sCourtesy, 0)") + of);
    seen.followUps = Value(followUps).toInt();
    const int before = seen.followUps;

    F::FollowUpChange reopen;
    reopen.jobNo = job.toInt();
    reopen.user = QStringLiteral("station1");
    reopen.now = QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0));
    reopen.sqlServer = true;
    reopen.status = F::Opened;
    reopen.statusWord = F::StatusWord(F::StatusEntries(QString()).at(F::Opened));
    reopen.text = QStringLiteral("re-opened at station 1");
    reopen.seen = seen;

    F::FollowUpChange extend = reopen;
    extend.user = QStringLiteral("station2");
    extend.status = F::Extended;
    extend.statusWord = F::StatusWord(F::StatusEntries(QString()).at(F::Extended));
    extend.text = QStringLiteral("extended at station 2");
    extend.seen.turnaround = Value(QStringLiteral("select nTurnAroundTime") + of);
    extend.ext = F::Extension{0, 1, 0, 60};
    extend.extended.turnaround = extend.seen.turnaround.toInt() + 60;
    extend.extended.nextExpire = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0));

    // The first batch stops before its commit until the second waits on its lock (PostgreSQL:
    // a lock not granted; SQLite: the second waits for the file's write lock as it begins).
    std::promise<void> firstAtCommit;
    std::atomic<bool> hooked{false};
    QString firstConnection;
    QString waitError;
    const int statements = Guarded(reopen).statements.size();
    StandinDb::SetStatementHook([&](QSqlDatabase& db, int at) {
        if (firstConnection.isEmpty())
            firstConnection = db.connectionName();
        if (db.connectionName() != firstConnection || at != statements || hooked.exchange(true))
            return;
        firstAtCommit.set_value();
        if (!Odbc())
            return;
        bool waiting = false;
        for (int waited = 0; waited < 30000 && !waiting; waited += 10) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("select count(*) from pg_locks where not granted")) && q.next())
                waiting = q.value(0).toInt() > 0;
            if (!waiting)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!waiting)
            waitError = QStringLiteral("the second batch never waited on the first one's lock");
    });

    const QString source = Roads::RoadSource(GetParam(), dbFile_);
    const bool odbc = Odbc();
    // Each station's batch on a connection of its own, opened on its own thread.
    const auto station = [odbc, source](const Batch& batch, std::shared_future<void> go) {
        QString error;
        BatchExecutor run = StandinDb::OpenExecutor(odbc, source, &error);
        if (!run) {
            BatchOutcome failed;
            failed.error = error;
            return failed;
        }
        go.wait();
        return run(batch);
    };
    std::promise<void> start;
    const std::shared_future<void> go = start.get_future().share();
    std::future<BatchOutcome> first = std::async(std::launch::async, station, Guarded(reopen), go);
    start.set_value();
    // Until the first batch is at its commit (or has ended without reaching it).
    std::future<void> atCommit = firstAtCommit.get_future();
    while (atCommit.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready &&
           first.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    }
    std::promise<void> startSecond;
    std::future<BatchOutcome> second =
        std::async(std::launch::async, station, Guarded(extend), startSecond.get_future().share());
    startSecond.set_value();

    const BatchOutcome one = first.get();
    const BatchOutcome two = second.get();
    StandinDb::SetStatementHook(nullptr);
    EXPECT_EQ(waitError, QString());
    EXPECT_TRUE(one.ok) << one.error.toStdString();
    EXPECT_FALSE(two.ok) << "the extension computed from the job as it was before the re-open";
    EXPECT_TRUE(two.notAsSeen) << two.error.toStdString();
    EXPECT_EQ(Value(followUps).toInt(), before + 1) << "one follow-up kept, not two";
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbJobFollowUp where sAddedBy = 'station2'")),
              QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("select nTurnAroundTime") + of), extend.seen.turnaround)
        << "the extension's times were not written";
}

INSTANTIATE_TEST_SUITE_P(Roads, GuardedBatches, Roads::Both(), Roads::Name);

} // namespace e2e_guardedbatches
