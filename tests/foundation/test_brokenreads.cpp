// Reads the database breaks off after some rows, and a stop while a fetch waits on the server,
// on both roads: on the embedded database an error raised while the statement steps; on the ODBC
// road the rows streamed from the server a hundred at a time (the driver's UseDeclareFetch), an
// error raised by a later row's fetch, and the session ended from another one mid-read. Every
// such read fails with the database's words and keeps no rows, whether it may be stopped or not.
#include "dbroadfixture.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

using namespace Module_Common;

namespace {

enum class BrokenRoad { SQLite, Odbc };

// The ODBC road's data source with its rows streamed from the server a hundred at a time.
const QString kStreamed = QStringLiteral("VuviVedari;UseDeclareFetch=1;Fetch=100");

using PgTestDb::WaitingFetch;

class BrokenReads : public DbRoadFixture, public ::testing::WithParamInterface<BrokenRoad> {
protected:
    void SetUp() override { SetUpRoad(GetParam() == BrokenRoad::Odbc); }
    bool Odbc() const { return GetParam() == BrokenRoad::Odbc; }

    struct Outcome {
        std::atomic<bool> done{false};
        bool ok = true;
        QString err;
        Recordset rs;
        QString afterwards; // a read of a new connection after the broken one: "" or why not
        std::chrono::steady_clock::time_point ended; // when the read returned
    };

    // Runs sql on a thread and a connection of its own (the rows streamed on the ODBC road),
    // through the read that may be stopped or the one that may not; while it runs, act (when
    // given) is called until it returns true. Waits for the read to end; false when it did not.
    bool Run(const QString& sql, bool stoppable, Outcome& out, StatementStop& stop,
             const std::function<bool()>& act = {})
    {
        std::thread reader([&] {
            const QString name = QStringLiteral("broken_read");
            const ConnectionLogin login{Odbc(), Odbc() ? kStreamed : QStringLiteral("VuviVedari.db"),
                                        QStringLiteral("olvtest"), QStringLiteral("olvtest"), 10};
            if (OpenConnection(name, login)) {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                out.ok = stoppable ? RunOnConnection(db, sql, out.rs, out.err, stop)
                                   : RunOnConnection(db, sql, out.rs, out.err);
                out.ended = std::chrono::steady_clock::now();
            } else {
                out.err = QStringLiteral("not opened");
            }
            RemoveConnection(name);
            ClearError();
            const QString again = QStringLiteral("again");
            if (OpenConnection(again, login)) {
                QSqlDatabase db = QSqlDatabase::database(again, false);
                out.afterwards = TestSupport::ReadsSeven(db);
            } else {
                out.afterwards = QStringLiteral("not opened again");
            }
            RemoveConnection(again);
            out.done.store(true);
        });
        const bool ended = TestSupport::WaitActing(out.done, 60000, act);
        if (!ended) {
            // The test fails; its read is ended so that it ends.
            stop.Stop();
            if (Odbc())
                PgTestDb::EndOtherSessions();
        }
        reader.join();
        return ended;
    }
};

// How a read is broken off.
enum class Break { ErrorAtRow450, SessionEnded };

struct BrokenCase {
    const char* name;
    Break how;
    bool stoppable;
};

const BrokenCase kBrokenCases[] = {
    {"an error at row 450, a read that may be stopped", Break::ErrorAtRow450, true},
    {"an error at row 450, a read that may not be stopped", Break::ErrorAtRow450, false},
    {"the session ended mid-read, a read that may be stopped", Break::SessionEnded, true},
    {"the session ended mid-read, a read that may not be stopped", Break::SessionEnded, false},
};

TEST_P(BrokenReads, AReadBrokenOffAfterSomeRowsFailsWithTheDatabasesWords)
{
    for (const BrokenCase& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        QString sql;
        QString words;
        std::function<bool()> act;
        QSqlDatabase session;
        if (c.how == Break::ErrorAtRow450) {
            sql = Odbc() ? QStringLiteral("select x, 1 / (450 - x) as n from generate_series(1, 1000) as g(x)")
                         : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000) "
                                          "SELECT x, abs(CASE WHEN x = 450 THEN -9223372036854775807 - 1 ELSE x END) "
                                          "AS n FROM c");
            words = Odbc() ? QStringLiteral("division by zero") : QStringLiteral("integer overflow");
        } else {
            if (!Odbc())
                continue; // an embedded file has no session another one could end
            // 100,000 rows; the fetch of the second hundred waits at row 150 until the session is
            // ended from the tests' own.
            sql = QStringLiteral("select x, pg_sleep(case when x = 150 then 600 else 0 end) as slept "
                                 "from generate_series(1, 100000) as g(x)");
            session = PgTestDb::Session();
            act = [&session] {
                const int pid = WaitingFetch(session);
                return pid != 0 &&
                       QSqlQuery(session).exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
            };
            words = QStringLiteral("terminat");
        }
        StatementStop stop;
        Outcome out;
        ASSERT_TRUE(Run(sql, c.stoppable, out, stop, act)) << "the read did not end";
        EXPECT_FALSE(out.ok) << "a read broken off returned " << out.rs.RecordCount() << " rows as its answer";
        EXPECT_TRUE(out.err.contains(words, Qt::CaseInsensitive)) << out.err.toStdString();
        EXPECT_NE(out.err, StatementStop::kStoppedText);
        EXPECT_FALSE(out.rs.IsOpen());
        EXPECT_EQ(out.afterwards, QString());
    }
}

// A stop while the reading thread waits in a fetch of later rows on the server ends the read
// at once: the embedded database's statement stepping through rows it does not return, and the
// ODBC road's fetch of the second hundred rows that waits at row 150.
TEST_P(BrokenReads, AStopWhileAFetchWaitsEndsTheRead)
{
    const QString sql =
        Odbc() ? QStringLiteral("select x, pg_sleep(case when x = 150 then 600 else 0 end) as slept "
                                "from generate_series(1, 1000) as g(x)")
               : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                "SELECT x FROM c WHERE x < 150 OR x > 4000000000000");
    StatementStop stop;
    // Once the rows come (the embedded database's statement has started, stepping through them).
    std::atomic<bool> fetching{false};
    (Odbc() ? stop.whileFetching : stop.beforeStatement) = [&fetching] { fetching.store(true); };
    QSqlDatabase session = Odbc() ? PgTestDb::Session() : QSqlDatabase();
    Outcome out;
    std::chrono::steady_clock::time_point stopped;
    bool stopGiven = false;
    std::thread stopper;
    const auto waitingThenStop = [&] {
        if (!fetching.load() || (Odbc() && WaitingFetch(session) == 0))
            return false;
        stopped = std::chrono::steady_clock::now();
        stopGiven = true;
        // From a thread of its own, as the windows give it.
        stopper = std::thread([&stop] { stop.Stop(); });
        return true;
    };
    const bool ended = Run(sql, true, out, stop, waitingThenStop);
    if (stopper.joinable())
        stopper.join();
    ASSERT_TRUE(ended) << "the stop did not end the read";
    ASSERT_TRUE(stopGiven) << "the read never waited in a fetch";
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(out.ended - stopped).count();
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.err, StatementStop::kStoppedText);
    EXPECT_FALSE(out.rs.IsOpen());
    EXPECT_EQ(out.afterwards, QString());
    std::printf("[ figure ] %s: the read ended %lld ms after the stop\n", Odbc() ? "ODBC" : "SQLite",
                static_cast<long long>(ms));
}

INSTANTIATE_TEST_SUITE_P(Roads, BrokenReads, ::testing::Values(BrokenRoad::SQLite, BrokenRoad::Odbc),
                         [](const auto& info) {
                             return std::string(info.param == BrokenRoad::SQLite ? "SQLite" : "Odbc");
                         });

} // namespace
