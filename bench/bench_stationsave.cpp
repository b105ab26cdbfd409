// What a save costs the station over its own statements, on the ODBC road (PostgreSQL on
// 127.0.0.1:OLV_PG_PORT): the window's thread hands the save to the station's worker and waits
// for it (Module_Common::RunOnConnectionOfItsOwn). Each save is one transaction that changes one
// row; the overhead is the save's whole time less the time of its statements, measured inside it.
//
// BM_StationWorkerSave: the station's worker on its kept connection. Goal: a median overhead
//   under 10 ms (exit 2 when missed).
// BM_ConnectionPerSave: the road the saves took before the worker, for comparison: a thread and
//   a connection opened for each save and closed after it (no goal).
#include "benchmain.h"
#include "pgroad.h"

#include "foundation/database.h"
#include "foundation/stationworker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

constexpr double kGoalMedianMs = 10.0;

const Module_Common::ConnectionLogin& Login()
{
    static const Module_Common::ConnectionLogin login{true, QStringLiteral("VuviVedari"), QStringLiteral("olvtest"),
                                                      QStringLiteral("olvtest"), 10};
    return login;
}

QString Prepare()
{
    if (PgTestDb::Port() == 0)
        return BenchPg::kNoServer;
    PgTestDb::OdbcFolder();
    QString why = PgTestDb::PrepareDatabase(QStringLiteral(OLV_SOURCE_DIR "/db/postgres-compat.sql"));
    if (why.isEmpty())
        why = PgTestDb::RunScript(QStringLiteral("DROP TABLE IF EXISTS bench_save; "
                                                 "CREATE TABLE bench_save (id int PRIMARY KEY, n int NOT NULL); "
                                                 "INSERT INTO bench_save VALUES (1, 0);"));
    return why;
}

// The save's statements, timed: one transaction that changes one row.
bool Save(QSqlDatabase& db, QString& errText, qint64& statementsNs)
{
    QElapsedTimer inside;
    inside.start();
    bool ok = Module_Common::BeginWriteTransaction(db, errText);
    int rows = 0;
    ok = ok && Module_Common::ExecCounted(db, QStringLiteral("update bench_save set n = n + 1 where id = 1"), rows,
                                          errText);
    ok = ok && rows == 1 && db.commit();
    if (!ok)
        db.rollback();
    statementsNs = inside.nsecsElapsed();
    return ok;
}

// Main's road: a thread and a connection of its own for each save, the window's loop running.
bool SaveOnNewConnection(qint64& statementsNs, QString& errText)
{
    static std::atomic<int> serial{0};
    bool ok = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        const QString name = QStringLiteral("bench.write.") + QString::number(++serial);
        if (Module_Common::OpenConnection(name, Login())) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            ok = Save(db, errText, statementsNs);
        } else {
            errText = Module_Common::CurrentError().description;
        }
        Module_Common::RemoveConnection(name);
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    return ok;
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

template <typename SaveOnce>
void MeasureSaves(benchmark::State& state, SaveOnce saveOnce, bool withGoal)
{
    const QString why = Prepare();
    if (!why.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    std::vector<double> overheadMs;
    for (auto _ : state) {
        qint64 statementsNs = 0;
        QString err;
        QElapsedTimer whole;
        whole.start();
        const bool ok = saveOnce(statementsNs, err);
        const qint64 wholeNs = whole.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(("a save failed: " + err).toStdString().c_str());
            return;
        }
        overheadMs.push_back(static_cast<double>(wholeNs - statementsNs) / 1e6);
    }
    const double median = Percentile(overheadMs, 0.5);
    state.counters["overhead_median_ms"] = median;
    state.counters["overhead_p90_ms"] = Percentile(overheadMs, 0.9);
    if (withGoal) {
        state.counters["goal_median_ms"] = kGoalMedianMs;
        if (median >= kGoalMedianMs)
            BenchMain::MissedGoal(state, "a save's overhead over its statements is " + std::to_string(median) +
                                             " ms (median), the goal is under " + std::to_string(kGoalMedianMs) +
                                             " ms");
    }
}

void BM_StationWorkerSave(benchmark::State& state)
{
    MeasureSaves(
        state,
        [](qint64& statementsNs, QString& errText) {
            return Module_Common::RunOnConnectionOfItsOwn(
                Login(), [&](QSqlDatabase& db, QString& err) { return Save(db, err, statementsNs); }, errText);
        },
        true);
    Module_Common::CloseStationConnection();
}

void BM_ConnectionPerSave(benchmark::State& state) { MeasureSaves(state, &SaveOnNewConnection, false); }

BENCHMARK(BM_StationWorkerSave)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectionPerSave)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    Module_Common::ResetConnections();
    PgTestDb::DropDatabase();
    return failed;
}
