// Reads that fail, over and over, on one connection kept open: the process's resident size
// after 1,000 failing reads and again after 20,000 more, on the embedded road (odbc:0) and on
// the ODBC road (PostgreSQL; skipped when OLV_PG_PORT is not set), its rows read at once
// (odbc:1) or streamed from the server a few at a time (odbc:2, the driver's UseDeclareFetch). Each
// road reads as the windows read: on the station's worker as a window's read once the main window
// is up (worker:1, ExecRS called on the window's thread, its statement run on the worker's kept
// connection), and as a read that may be stopped on a connection of its own (worker:0, the job
// list's, the history's and the settling windows'). The failures: a statement the database
// refuses as it runs (a division by zero), one it refuses before it runs (a table that is not
// there), and a read cut short after its first rows.
//
// grown_kib: the resident size's growth over the 20,000 reads; bytes_per_read the same per read.
// The goal: under 16 bytes a read (a leak of a few hundred bytes a read, as a driver's
// statement kept after its failure, grows the process by megabytes a day); GOAL MISSED
// otherwise. On the worker, connections_opened counts the connections opened over all the reads
// and ms_per_read gives a read's time: the database refused each read and still answers, so the
// goal is that none was opened (a reopen cost 137-177 ms on PostgreSQL).
#include "bench/benchmain.h"
#include "bench/pgroad.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/stationworker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

constexpr int kWarmUp = 1000;
constexpr int kReads = 20000;
constexpr double kGoalBytesPerRead = 16;

double ResidentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return double(line.mid(6).trimmed().split(' ').first().toLongLong());
    return 0;
}

// The failing statements, by state.range(2).
QString FailingSql(int kind, bool odbc)
{
    switch (kind) {
    case 0: // refused as it runs
        return odbc ? QStringLiteral("select 1 / (x - 1) as n from generate_series(1, 1) as g(x)")
                    : QStringLiteral("select abs(-9223372036854775807 - 1) as n");
    case 1: // refused before it runs
        return QStringLiteral("select n from tbNoSuchTable");
    default: // cut short after its first rows
        return odbc ? QStringLiteral("select 1 / (5 - x) as n from generate_series(1, 10) as g(x)")
                    : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 10) "
                                     "SELECT abs(CASE WHEN x = 5 THEN -9223372036854775807 - 1 ELSE x END) AS n FROM c");
    }
}

const char* KindName(int kind)
{
    switch (kind) {
    case 0: return "refused-running";
    case 1: return "refused-before";
    default: return "cut-short";
    }
}

struct Rig {
    QTemporaryDir dir;
    QString file;
    bool made = false;
    Rig()
    {
        Module_Main::SetProgramFolder(dir.path());
        file = dir.filePath(QStringLiteral("VuviVedari.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
            db.setDatabaseName(file);
            made = db.open() && QSqlQuery(db).exec(QStringLiteral("create table t (n integer)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("make"));
    }
};

Rig& TheRig()
{
    static Rig rig;
    return rig;
}

// One failing read on db, a read that may be stopped; false when it did not fail.
bool FailingRead(QSqlDatabase& db, const QString& sql)
{
    Module_Common::Recordset rs;
    QString err;
    Module_Common::StatementStop stop;
    const bool ok = Module_Common::RunOnConnection(db, sql, rs, err, stop);
    Module_Common::ClearError();
    return !ok && !err.isEmpty();
}

// One failing read of a window on the station's worker (the main window up); false when it did
// not fail.
bool FailingReadOnTheWorker(const QString& sql)
{
    Module_Common::Recordset rs;
    QString err;
    const bool ok = Module_Common::ExecRS(sql, rs, err);
    Module_Common::ClearError();
    return !ok && !err.isEmpty();
}

// While it lives the main window is up: ExecRS on this thread runs on the station's worker.
struct MainWindowUp {
    MainWindowUp() { Module_Common::SetMainWindowUp(true); }
    ~MainWindowUp() { Module_Common::SetMainWindowUp(false); }
};

// Closes and unregisters the benchmark's connection.
struct ConnectionGuard {
    QString name;
    ~ConnectionGuard() { Module_Common::RemoveConnection(name); }
};

// state.range(0): 1 on the ODBC road, 2 with the rows streamed; range(1): 1 on the station's worker;
// range(2): the failure (FailingSql).
void BM_FailedReads(benchmark::State& state)
{
    Rig& rig = TheRig();
    if (!rig.made) {
        state.SkipWithError("the database could not be made");
        return;
    }
    const bool odbc = state.range(0) >= 1;
    const bool streamed = state.range(0) == 2;
    const bool onWorker = state.range(1) == 1;
    const int kind = int(state.range(2));
    if (odbc) {
        // The connection below is the benchmark's own, not one the test database's helpers
        // open: the database is made first.
        static const QString why = [] {
            if (PgTestDb::Port() == 0)
                return BenchPg::kNoServer;
            const QString prepared =
                PgTestDb::PrepareDatabase(QStringLiteral(OLV_SOURCE_DIR "/db/postgres-compat.sql"));
            return prepared.isEmpty() ? PgTestDb::EnsureDatabase() : prepared;
        }();
        if (!why.isEmpty()) {
            state.SkipWithError(why.toUtf8().constData());
            return;
        }
    }
    Roads::UseRoad(odbc ? Roads::Road::Odbc : Roads::Road::SQLite, rig.file);
    const QString sql = FailingSql(kind, odbc);
    const QString name = QStringLiteral("failing");
    const ConnectionGuard guard{name};
    QSqlDatabase db;
    std::function<bool()> read;
    if (onWorker) {
        read = [&sql] { return FailingReadOnTheWorker(sql); };
    } else {
        Module_Common::ConnectionLogin login = Module_Common::MainConnectionLogin();
        if (streamed)
            login.source += QStringLiteral(";UseDeclareFetch=1;Fetch=2");
        if (!Module_Common::OpenConnection(name, login)) {
            state.SkipWithError("the connection could not be opened");
            return;
        }
        db = QSqlDatabase::database(name, false);
        read = [&db, &sql] { return FailingRead(db, sql); };
    }
    const MainWindowUp up;
    // The worker's connection is opened by a read that succeeds, before the count.
    if (onWorker) {
        Module_Common::Recordset rs;
        QString err;
        if (!Module_Common::ExecRS(QStringLiteral("select 1 as n"), rs, err)) {
            state.SkipWithError(("the worker's connection could not be opened: " + err).toUtf8().constData());
            return;
        }
    }
    const int openedBefore = Module_Common::ConnectionsOpened();
    double grownKiB = 0;
    double msPerRead = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWarmUp; ++i)
            if (!read()) {
                state.SkipWithError("a read that should fail did not");
                return;
            }
        malloc_trim(0);
        const double before = ResidentKiB();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kReads; ++i)
            if (!read()) {
                state.SkipWithError("a read that should fail did not");
                return;
            }
        msPerRead = double(clock.nsecsElapsed()) / 1e6 / kReads;
        malloc_trim(0);
        grownKiB = ResidentKiB() - before;
    }
    const int opened = Module_Common::ConnectionsOpened() - openedBefore;
    const double perRead = grownKiB * 1024 / kReads;
    state.counters["failing_reads"] = kReads;
    state.counters["grown_kib"] = grownKiB;
    state.counters["bytes_per_read"] = perRead;
    state.counters["ms_per_read"] = msPerRead;
    state.counters["goal_bytes_per_read"] = kGoalBytesPerRead;
    if (onWorker) {
        state.counters["connections_opened"] = opened;
        state.counters["goal_connections_opened"] = 0;
    }
    const std::string label = std::string(streamed ? "ODBC streamed " : odbc ? "ODBC " : "embedded ") +
                              (onWorker ? "worker " : "stoppable ") + KindName(kind);
    if (perRead >= kGoalBytesPerRead)
        BenchMain::MissedGoal(state, label + ", " + std::to_string(perRead) + " bytes a read");
    else if (onWorker && opened > 0)
        BenchMain::MissedGoal(state, label + ", " + std::to_string(opened) + " connections opened");
    else
        state.SetLabel(label);
}

// The worker reads through the station's data source: its rows are not streamed there.
BENCHMARK(BM_FailedReads)
    ->ArgNames({"odbc", "worker", "failure"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->ArgsProduct({{2}, {0}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return BenchPg::CoreMain(argc, argv); }
