// The ad-hoc window's history over a long range: 2,000 paging-directory entries (people, and a
// group pager beside some of their numbers) and 20,000 messages, a month of them, listed from
// the first day to the last (connection opened, rows read, connection closed), on the embedded
// road (odbc:0) and on the ODBC road (odbc:1, the same rows copied into PostgreSQL; skipped when
// OLV_PG_PORT is not set).
//
// Beside the history's statement it times the statement of the history before it listed every
// message once per recipient (an inner match on the directory, which dropped the messages to
// numbers no longer there and doubled those with two entries): baseline_ms. And the history read
// as the window reads it, on a thread of its own (a BackgroundQuery), while the event loop's
// largest gap is measured: gap_ms, the longest the GUI thread waited (worst of the runs), and
// held_ms, the most the program held it in one gap (the gap less the event loop's own sleep in
// it, bench/loopwait.h). The goal: the history at most 1.5 times the baseline, and held_ms under
// 100 ms, the most the GUI thread may wait; the label says GOAL MISSED otherwise. worst_ms: the slowest history read on
// its own (no goal: the window does not wait for it). rows: the history's rows (one per message
// and recipient: 20,000).
//
// BM_StopWhileAFetchWaits: a new search stops the read it replaces within 250 ms, also while that
// read's fetch waits on the server (see there).
#include "bench/benchmain.h"
#include "bench/eventloopprobe.h"
#include "bench/gapprobe.h"
#include "bench/joblistdb.h"
#include "bench/pgroad.h"
#include "foundation/backgroundquery.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "messaging/adhocstatements.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <odbcinst.h>

#include <algorithm>

namespace {

// The history's goals: at most 1.5 times the earlier statement, the GUI thread held at most 100 ms.
constexpr double kGoalRatio = 1.5;
constexpr double kGoalHeldMs = 100;

constexpr int kDirectory = 2000;
constexpr int kMessages = 20000;
const QDate kFrom(2026, 3, 1);
const QDate kTo(2026, 3, 31);

// The history's statement as it was before each message was listed once per recipient.
QString BaselineSql(const QDate& from, const QDate& to)
{
    return QStringLiteral(
               "select "
               "tbGroupPaging.AdhocID,tbGroupPaging.dtAddedDate,tbGroupPaging.sAddedBy,tbGroupPaging.sRemarks,"
               "tbGroupPaging.sPagingGroupNo,tbPagingGroup.sPagerNo,tbGroupPaging.dtReadDate,tbGroupPaging."
               "nPicture from tbGroupPaging  LEFT OUTER JOIN tbPagingGroup ON "
               "tbGroupPaging.sPagingGroupNo=tbPagingGroup.sCallingNo "
               "where right(tbPagingGroup.sPagerNo,3) <> 'Grp' AND dtAddeddate between '") +
           from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00' AND '") +
           to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59' order by AdhocID desc");
}

// The schema, the directory (every tenth number also has a group pager) and the messages,
// each to one of the directory's numbers or, one in fifty, to a number no longer there.
bool MakeDatabase(const QString& file)
{
    const QString rows = QStringLiteral(R"SQL(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment, sStatus)
SELECT CASE WHEN i % 10 = 0 THEN printf('%05dGrp', i / 10) ELSE printf('60-%05d', i) END,
    printf('%05d', CASE WHEN i % 10 = 0 THEN i - 1 ELSE i END), 'Person ' || i, 'P1', 'Housekeeping', 'A'
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)
INSERT INTO tbGroupPaging (AdhocID, dtAddedDate, sAddedBy, sPagingGroupNo, sJobType, sRemarks, nPicture)
SELECT i, datetime('2026-03-01 00:00:00', '+' || (i * 2) || ' minutes'), 'op1',
    printf('%05d', CASE WHEN i % 50 = 0 THEN 90000 + i ELSE 1 + i % %1 END), 'ADHOC',
    'Message ' || i || ' to the floor', 0
FROM n;
)SQL").arg(kDirectory).arg(kMessages);
    return BenchDb::MakeDatabase(file, rows);
}

struct Rig {
    QTemporaryDir dir;
    QString file;
    bool made = false;
    Rig()
    {
        Module_Main::SetProgramFolder(dir.path());
        file = dir.filePath(QStringLiteral("VuviVedari.db"));
        made = MakeDatabase(file);
    }
};

Rig& TheRig()
{
    static Rig rig;
    return rig;
}

// Makes the database (once) and takes the road: on the ODBC road its rows copied by copy (once
// for each benchmark that asks). False, the benchmark stopped with why, when it cannot.
bool TakeRoad(benchmark::State& state, bool odbc, QString (*copy)(const QString& file))
{
    Rig& rig = TheRig();
    if (!rig.made) {
        state.SkipWithError("the database could not be made");
        return false;
    }
    if (odbc) {
        const QString why = copy(rig.file);
        if (!why.isEmpty()) {
            state.SkipWithError(why.toUtf8().constData());
            return false;
        }
    }
    Roads::UseRoad(odbc ? Roads::Road::Odbc : Roads::Road::SQLite, rig.file);
    return true;
}

// One read: the connection opened, the rows read, the connection closed. The rows read (-1 on a
// failure) and the time taken.
int TimedRead(const QString& sql, double& ms)
{
    QElapsedTimer t;
    t.start();
    Module_Common::ConnectDB();
    Module_Common::Recordset rs;
    QString err;
    const bool listed = Module_Common::ExecRS(sql, rs, err);
    Module_Common::CloseDB();
    ms = double(t.nsecsElapsed()) / 1e6;
    return listed ? rs.RecordCount() : (err.isEmpty() ? 0 : -1);
}

// The read as the window makes it, on a thread of its own: the most the program held the GUI
// thread in one gap of the event loop from the start until its rows are handed over (the gap less
// the loop's own sleep in it), or -1 when it did not list them all; gapMs, the largest gap.
double GuiHeldOfWindowRead(const QString& sql, double& gapMs)
{
    Module_Common::BackgroundQuery read;
    bool ended = false;
    QObject::connect(&read, &Module_Common::BackgroundQuery::finished, [&ended] { ended = true; });
    BenchLoop::GapProbe probe;
    probe.Start();
    if (!read.Start(sql))
        return -1;
    BenchLoop::RunUntil([&ended] { return ended; });
    gapMs = probe.Stop().Ms();
    const Module_Common::BackgroundQuery::Outcome outcome = read.Take();
    return !outcome.failed && outcome.rows && outcome.rows->RecordCount() == kMessages ? probe.Held().HeldMs() : -1;
}

// state.range(0): 1 on the ODBC road.
void BM_AdhocHistory(benchmark::State& state)
{
    const bool odbc = state.range(0) == 1;
    if (!TakeRoad(state, odbc, BenchPg::CopyToPostgres))
        return;
    Rig& rig = TheRig();
    const QString sql =
        AdhocStatements::HistorySql(kFrom, kTo, QString(), AdhocStatements::HistorySearch::None);
    const QString baseline = BaselineSql(kFrom, kTo);
    double historyMs = 0, baselineMs = 0, worstMs = 0, gapMs = 0, heldMs = 0;
    int rows = 0, runs = 0;
    // Each statement read once before the timings: the first read of the run found the database
    // cold, and it was always the history's.
    {
        double ms = 0;
        TimedRead(sql, ms);
        TimedRead(baseline, ms);
    }
    for (auto _ : state) {
        double ms = 0, oldMs = 0;
        rows = TimedRead(sql, ms);
        if (TimedRead(baseline, oldMs) < 0 || rows < 0) {
            state.SkipWithError("a statement was refused");
            break;
        }
        double gap = 0;
        const double held = GuiHeldOfWindowRead(sql, gap);
        if (held < 0) {
            state.SkipWithError("the history read on its thread did not list every message");
            break;
        }
        gapMs = std::max(gapMs, gap);
        heldMs = std::max(heldMs, held);
        state.SetIterationTime(ms / 1000.0);
        historyMs += ms;
        baselineMs += oldMs;
        worstMs = std::max(worstMs, ms);
        ++runs;
    }
    Roads::UseRoad(Roads::Road::SQLite, rig.file);
    if (runs == 0)
        return;
    if (rows != kMessages) {
        state.SkipWithError("the history did not list every message once");
        return;
    }
    historyMs /= runs;
    baselineMs /= runs;
    state.counters["history_ms"] = historyMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["baseline_ms"] = baselineMs;
    state.counters["ratio"] = baselineMs > 0 ? historyMs / baselineMs : 0;
    state.counters["rows"] = rows;
    state.counters["gap_ms"] = gapMs;
    state.counters["held_ms"] = heldMs;
    state.counters["goal_ratio"] = kGoalRatio;
    state.counters["goal_held_ms"] = kGoalHeldMs;
    const bool missed = historyMs > kGoalRatio * baselineMs || heldMs > kGoalHeldMs;
    state.SetLabel(std::string(odbc ? "ODBC" : "embedded") + (missed ? " GOAL MISSED" : ""));
}
BENCHMARK(BM_AdhocHistory)
    ->ArgName("odbc")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The stop a new search gives the read it replaces (the window's history read, a BackgroundQuery):
// the old read waits on the database in the middle of its rows - on the embedded road a statement
// stepping through rows it never returns, on the ODBC road the fetch of the second hundred rows
// streamed from the server (the data source with UseDeclareFetch=1, Fetch=100) that waits at row
// 150 - when the stop comes. stop_ms: from the stop to the read's end on the GUI thread (worst of
// the runs); goal 250 ms. idle_ms: the event loop's own largest gap over the same time, for the
// load of the machine.
constexpr double kStopGoalMs = 250;

// Streams the ODBC road's rows from the server a hundred at a time: the main data source's section
// of the tests' odbc.ini gets the driver's declare-fetch keys. They are written through the driver
// manager's installer library, which also drops its copy of what it read of odbc.ini: the driver
// reads a data source's keys through that copy, and once an earlier benchmark has connected, keys
// written to the file behind its back would reach the driver only when the copy expires.
QString StreamTheMainDataSource()
{
    const QByteArray ini = qgetenv("ODBCINI");
    const QByteArray section = Roads::RoadSource(Roads::Road::Odbc, QString()).toLatin1();
    if (ini.isEmpty() ||
        !SQLWritePrivateProfileString(section.constData(), "UseDeclareFetch", "1", ini.constData()) ||
        !SQLWritePrivateProfileString(section.constData(), "Fetch", "100", ini.constData()))
        return QStringLiteral("the tests' odbc.ini cannot be written");
    return QString();
}

void BM_StopWhileAFetchWaits(benchmark::State& state)
{
    const bool odbc = state.range(0) == 1;
    if (!TakeRoad(state, odbc, [](const QString& file) {
            const QString copied = BenchPg::CopyToPostgres(file);
            return copied.isEmpty() ? StreamTheMainDataSource() : copied;
        }))
        return;
    Rig& rig = TheRig();
    QSqlDatabase session = odbc ? PgTestDb::Session() : QSqlDatabase();
    const QString sql =
        odbc ? QStringLiteral("select x, pg_sleep(case when x = 150 then 600 else 0 end) as slept "
                              "from generate_series(1, 1000) as g(x)")
             : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                              "SELECT x FROM c WHERE x < 150 OR x > 4000000000000");
    double worstMs = 0, idleMs = 0;
    bool failed = false;
    for (auto _ : state) {
        Module_Common::BackgroundQuery read;
        bool ended = false;
        QElapsedTimer sinceStop;
        double ms = -1;
        QObject::connect(&read, &Module_Common::BackgroundQuery::finished, [&] {
            ended = true;
            if (sinceStop.isValid())
                ms = double(sinceStop.nsecsElapsed()) / 1e6;
        });
        if (!read.Start(sql)) {
            failed = true;
            break;
        }
        // The old read waits in its fetch: on PostgreSQL the session sleeps at row 150, on the
        // embedded database the statement has stepped for a while.
        QElapsedTimer waiting;
        waiting.start();
        BenchLoop::RunUntil([&] { return ended || waiting.elapsed() > 30000 || (odbc ? PgTestDb::WaitingFetch(session) != 0 : waiting.elapsed() > 300); });
        if (ended || waiting.elapsed() > 30000) {
            failed = true;
            // A read that did not stream its rows sleeps in the statement for minutes: ended on
            // the server, so that the benchmark fails now rather than waiting for it.
            if (odbc && !ended)
                PgTestDb::EndOtherSessions();
            break;
        }
        sinceStop.start();
        read.Stop(); // what a new search does to the read it replaces
        BenchLoop::RunUntil([&] { return ended || sinceStop.elapsed() > 30000; });
        if (!ended && odbc)
            PgTestDb::EndOtherSessions(); // as above: the stop did not reach the statement
        const bool stopped = read.Take().stopped;
        if (!ended || ms < 0 || !stopped) {
            failed = true;
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        worstMs = std::max(worstMs, ms);
        // The idle gap of the event loop over as long as the stop took, in the same run.
        BenchLoop::GapProbe idle;
        idle.Start();
        QElapsedTimer still;
        still.start();
        BenchLoop::RunUntil([&] { return still.elapsed() >= std::max<qint64>(qint64(ms), 50); });
        idleMs = std::max(idleMs, idle.Stop().Ms());
    }
    Roads::UseRoad(Roads::Road::SQLite, rig.file);
    if (failed) {
        state.SkipWithError("the read did not wait in a fetch, or the stop did not end it");
        return;
    }
    state.counters["stop_ms"] = worstMs;
    state.counters["idle_ms"] = idleMs;
    state.counters["goal_stop_ms"] = kStopGoalMs;
    const std::string road = odbc ? "ODBC, rows streamed" : "embedded";
    if (worstMs > kStopGoalMs)
        BenchMain::MissedGoal(state, road + ": the read ended more than 250 ms after the stop");
    else
        state.SetLabel(road);
}
BENCHMARK(BM_StopWhileAFetchWaits)
    ->ArgName("odbc")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) { return BenchPg::CoreMain(argc, argv); }
