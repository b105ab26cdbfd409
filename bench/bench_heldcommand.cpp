// A command given to the main window during a wait of the whole program, at a busy night's size
// (20,000 and 80,000 open jobs), on the embedded road (odbc:0) and the ODBC road (odbc:1,
// PostgreSQL on 127.0.0.1:OLV_PG_PORT). The job list's first job is chosen; the person gives Enter
// while the program waits (their input is held, and what the window shows is watched from then
// on); another station changes a few jobs, the chosen one among them; the lists are read again
// (F5's Refresh) while the Enter is held; the wait ends and the Enter is delivered (not done: its
// row changed meanwhile, and told); then the lists are read again three times. The GUI thread's
// longest hold:
//
//   given_ms:    giving the command (the Enter's press and release taken and held);
//   delivery_ms: the wait's end until what was held is delivered;
//   held_reload_ms: the reload while the command is held;
//   after_reload_ms: the longest of the reloads after it;
//   before_reload_ms: a reload before any command, for comparison;
//   watch_ms, settle_ms: the weighing alone (a watch of the main window made, and weighed again);
//   given_cpu_ms, delivery_cpu_ms: the GUI thread's own time on a processor in those two steps.
//
// A figure that was a single step (given, delivery) is timed around that step; a reload's is its
// largest gap less the event loop's own sleep in it (bench/gapprobe.h). Goals: the weighing
// (watch_ms, settle_ms) at most 5 ms, at any size; the steps that weigh (given_ms, delivery_ms,
// which take the key's own handling and the delivery's as well) at most 10 ms; every reload's at
// most 100 ms. Over a goal the label says GOAL MISSED and the program exits 2.
#include "bench/benchmain.h"
#include "bench/eventloopprobe.h"
#include "bench/gapprobe.h"
#include "bench/joblistdb.h"
#include "bench/mainwindowrig.h"
#include "bench/pgroad.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/heappolicy.h"
#include "foundation/programfolder.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/heldcommands.h"
#include "foundation/widgets/msgbox.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/joblistrows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

// The GUI thread's own time on a processor so far (what a step cost it, apart from a busy
// machine's waits for a processor).
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

constexpr double kGoalWeighMs = 5;
constexpr double kGoalStepMs = 10;
constexpr double kGoalReloadMs = 100;

using BenchLoop::GapProbe;
using BenchLoop::RunUntil;

QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

// The database of `jobs` jobs on the road asked for; "" or why not.
QString UseJobs(int jobs, bool odbc)
{
    static std::map<int, QString> made;
    const QString file = Dir().filePath(QStringLiteral("jobs-%1.db").arg(jobs));
    if (!made.count(jobs))
        made[jobs] = BenchDb::MakeJobDatabase(file, jobs) ? QString() : QStringLiteral("the jobs could not be made");
    if (!made[jobs].isEmpty())
        return made[jobs];
    BenchDb::UseJobDatabase(file);
    if (!odbc) {
        Roads::UseRoad(Roads::Road::SQLite, file);
        BenchDb::UseJobListUser();
        return {};
    }
    static int onPostgres = 0;
    if (onPostgres != jobs) {
        const QString why = PgTestDb::Port() == 0 ? BenchPg::kNoServer : BenchPg::CopyToPostgres(file);
        if (!why.isEmpty())
            return why;
        onPostgres = jobs;
    }
    Roads::UseRoad(Roads::Road::Odbc, file);
    BenchDb::UseJobListUser();
    return {};
}

// F5's Refresh, until the lists are settled; the GUI thread's longest hold in it.
double Reload(frmMain& w)
{
    GapProbe probe;
    probe.Start();
    w.mnuFileRefresh_Click();
    RunUntil([&] { return !w.ReloadActive() && !Globals::Session.RefreshBusy; });
    probe.Stop();
    return probe.Held().HeldMs();
}

// Another station changes the remarks of ten jobs, the first listed (the one chosen) among them.
bool AnotherStationChanges(const frmMain& w, int round)
{
    const int first = w.grdJob->Text(0, MainWindowRules::JobColJobID - 1).toInt();
    QString err;
    return first > 0 && Module_Common::ExecQuery(QStringLiteral("UPDATE tbJobMaster SET sRemarks = 'Changed at another "
                                                                "station %1' WHERE nJobID BETWEEN %2 AND %3")
                                                     .arg(round)
                                                     .arg(first - 9)
                                                     .arg(first),
                                                 err);
}

void BM_HeldCommand(benchmark::State& state)
{
    const int jobs = int(state.range(0));
    const bool odbc = state.range(1) == 1;
    Module_Main::SetProgramFolder(Dir().path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir().path());
    const QString why = UseJobs(jobs, odbc);
    if (!why.isEmpty()) {
        state.SkipWithError(why.toUtf8().constData());
        return;
    }
    QStringList opened;
    GridCommands::OpenJobView = [&opened](const QString& job) { opened << job; };
    std::unique_ptr<frmMain> w = BenchWindow::Open();
    if (w->grdJob->rowCount() != jobs) {
        state.SkipWithError("the job list did not list every job");
        return;
    }
    double watchMs = 0, settleMs = 0, givenCpu = 0, deliveryCpu = 0;
    double given = 0, delivery = 0, heldReload = 0, afterReload = 0, beforeReload = 0;
    bool told = false;
    for (auto _ : state) {
        w->activateWindow();
        w->grdJob->setFocus();
        w->grdJob->SelectRow(0);
        QApplication::processEvents();
        beforeReload = Reload(*w);
        MsgBoxSeam::Clear();
        opened.clear();

        std::optional<Module_Common::HeldInput> wait(std::in_place);
        QElapsedTimer t;
        double cpu = ThreadCpuMs();
        t.start();
        QTest::keyClick(w->grdJob, Qt::Key_Return);
        given = double(t.nsecsElapsed()) / 1e6;
        givenCpu = ThreadCpuMs() - cpu;
        if (!opened.isEmpty()) {
            state.SkipWithError("the Enter was not held");
            return;
        }
        if (!AnotherStationChanges(*w, 1)) {
            state.SkipWithError("the other station's change was not stored");
            return;
        }
        heldReload = Reload(*w);

        GapProbe probe;
        probe.Start();
        t.restart();
        cpu = ThreadCpuMs();
        wait.reset();
        RunUntil([] { return !Module_Common::HeldInput::Pending(); });
        const double ended = double(t.nsecsElapsed()) / 1e6;
        deliveryCpu = ThreadCpuMs() - cpu;
        probe.Stop();
        delivery = std::max(probe.Held().HeldMs(), 0.0);
        told = opened.isEmpty() && !MsgBoxSeam::ShownTexts().isEmpty();
        state.SetIterationTime(ended / 1000.0);

        for (int round = 2; round <= 4; ++round) {
            AnotherStationChanges(*w, round);
            afterReload = std::max(afterReload, Reload(*w));
        }
        // The weighing alone, last: a watch of the window made, then weighed again.
        {
            QElapsedTimer weigh;
            weigh.start();
            const auto watch = HeldCommands::WatchShown(w.get(), [] {});
            watchMs = double(weigh.nsecsElapsed()) / 1e6;
            weigh.restart();
            watch->Settle();
            settleMs = double(weigh.nsecsElapsed()) / 1e6;
        }
    }
    state.SetLabel(odbc ? "ODBC" : "embedded");
    state.counters["jobs"] = jobs;
    state.counters["given_ms"] = given;
    state.counters["delivery_ms"] = delivery;
    state.counters["given_cpu_ms"] = givenCpu;
    state.counters["delivery_cpu_ms"] = deliveryCpu;
    state.counters["held_reload_ms"] = heldReload;
    state.counters["after_reload_ms"] = afterReload;
    state.counters["before_reload_ms"] = beforeReload;
    state.counters["watch_ms"] = watchMs;
    state.counters["settle_ms"] = settleMs;
    state.counters["goal_weigh_ms"] = kGoalWeighMs;
    state.counters["goal_step_ms"] = kGoalStepMs;
    state.counters["goal_reload_ms"] = kGoalReloadMs;
    state.counters["told_not_done"] = told ? 1 : 0;
    std::string missed;
    const auto goal = [&missed](const char* what, double ms, double goalMs) {
        if (ms > goalMs)
            missed += std::string(missed.empty() ? "" : "; ") + what + " " + std::to_string(int(ms)) + " ms (goal " +
                      std::to_string(int(goalMs)) + ")";
    };
    goal("weighing", watchMs, kGoalWeighMs);
    goal("weighing again", settleMs, kGoalWeighMs);
    goal("given", given, kGoalStepMs);
    goal("delivery", delivery, kGoalStepMs);
    goal("reload while held", heldReload, kGoalReloadMs);
    goal("reload after", afterReload, kGoalReloadMs);
    if (!missed.empty())
        BenchMain::MissedGoal(state, (odbc ? "ODBC: " : "embedded: ") + missed);
    if (!told)
        state.SkipWithError(("the Enter on a changed row was not told as not done: opened " +
                             opened.join(u',') + ", told " + MsgBoxSeam::ShownTexts().join(u'|'))
                                .toStdString()
                                .c_str());
    Globals::MainForm = nullptr;
    w.reset();
    GridCommands::OpenJobView = nullptr;
    Module_Common::ResetConnections();
}
BENCHMARK(BM_HeldCommand)
    ->ArgNames({"jobs", "odbc"})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Args({80000, 0})
    ->Args({80000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // The heap as Olvarin keeps it (its main makes the same setting).
    Module_Common::KeepFreedBlocks();
    BenchMain::OffscreenUnlessSet();
    PgTestDb::OdbcFolder();
    QApplication app(argc, argv);
    MsgBoxSeam::Enable(true);
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    Module_Common::ResetConnections();
    PgTestDb::DropDatabase(); // the database of the ODBC road, if it was made
    return failed;
}
