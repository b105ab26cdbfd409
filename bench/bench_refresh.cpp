// The main window's refresh against the event loop, at 10,000 jobs: an event-loop probe (a
// 10 ms timer that records the largest gap between its ticks) runs while
//   (a) a burst of notices reaches the notice window in one go, as the server link's notice
//       timer hands over everything one read brought, and
//   (b) the refresh timer's tick runs a periodic refresh of the job list.
// Each prints the largest gap (how long the GUI thread was held in one step), the total time
// until the lists are settled, and the number of job-list loads the scenario caused; the burst
// also prints the time the notice window took to take the notices in (one step of the link's
// notice timer, apart from the reloads). The pause before the job-list query keeps its usual
// 500 ms.
//
// The goal of both: the GUI thread never held over 100 ms in one step (a person at the window
// feels a longer freeze): held_ms, the most the program held it in one gap (the gap less the
// event loop's own sleep in it, bench/loopwait.h); over the goal the label says GOAL MISSED and
// the program exits 2. Beside the largest gap, how the kernel counted the GUI thread's time in
// it: gap_cpu_ms on a processor (the program's own work), gap_runq_ms waiting for one (a busy
// machine's scheduling).
//
// OLV_BENCH_NOTICES sets the size of the burst (default 1000).
#include "bench/benchmain.h"
#include "bench/eventloopprobe.h"
#include "bench/gapprobe.h"
#include "bench/joblistdb.h"
#include "foundation/globals.h"
#include "foundation/heappolicy.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/frmincomingmessage.h"
#include "mainwindow/frmmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int kJobs = 10000;
constexpr double kGoalGapMs = 100;

using BenchLoop::GapProbe;
using BenchLoop::RunUntil;

// A loaded main window over 10,000 jobs and the notice window that asks it to reload.
struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<frmMain> window;
    std::unique_ptr<frmIncomingMessage> notice;
    int loads = 0;

    bool Start()
    {
        Module_Main::SetProgramFolder(dir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        const QString file = dir.path() + QStringLiteral("/VuviVedari.db");
        if (!BenchDb::MakeJobDatabase(file, kJobs))
            return false;
        BenchDb::UseJobDatabase(file);

        window = std::make_unique<frmMain>();
        window->EndProgram = [] {};
        Globals::MainForm = window.get();
        window->Uptim()->stop();
        window->Load();
        RunUntil([this] { return !window->ReloadActive(); });
        window->TmrReFresh()->stop();
        notice = std::make_unique<frmIncomingMessage>();
        notice->Park();
        QObject::connect(notice.get(), &frmIncomingMessage::refreshRequested, window.get(), &frmMain::RefreshGrd);
        QObject::connect(window.get(), &frmMain::jobListLoadStarted, [this] { ++loads; });
        return window->grdJob->rowCount() == kJobs;
    }
};

Rig& TheRig()
{
    static Rig rig;
    return rig;
}

bool RigStarted()
{
    static const bool started = TheRig().Start();
    return started;
}

// The figures of a scenario over its iterations: the largest gap of any (with how the kernel
// counted the GUI thread's time in it), the mean total time and the mean number of job-list loads.
struct Figures {
    double largestGapMs = 0;
    BenchLoop::Gap largestGap;
    BenchLoop::Gap held; // the gap the program held the GUI thread longest in
    double totalMs = 0;
    double loads = 0;
    int runs = 0;

    void Add(benchmark::State& state, GapProbe& probe, double runMs, int runLoads)
    {
        state.SetIterationTime(runMs / 1000.0);
        const BenchLoop::Gap gap = probe.Stop();
        if (gap.Ms() > largestGapMs) {
            largestGapMs = gap.Ms();
            largestGap = gap;
        }
        if (probe.Held().HeldMs() > held.HeldMs())
            held = probe.Held();
        totalMs += runMs;
        loads += runLoads;
        ++runs;
    }
    void Report(benchmark::State& state) const
    {
        const double n = qMax(1, runs);
        state.counters["largest_gap_ms"] = largestGapMs;
        state.counters["gap_cpu_ms"] = largestGap.RunMs();
        state.counters["gap_runq_ms"] = largestGap.WaitMs();
        state.counters["total_ms"] = totalMs / n;
        state.counters["job_list_loads"] = loads / n;
        state.counters["rows"] = TheRig().window->grdJob->rowCount();
        state.counters["held_ms"] = held.HeldMs();
        state.counters["goal_gap_ms"] = kGoalGapMs;
        if (held.HeldMs() > kGoalGapMs)
            BenchMain::MissedGoal(state, "the GUI thread was held " + std::to_string(int(held.HeldMs())) +
                                             " ms in one step (goal " + std::to_string(int(kGoalGapMs)) + ")");
    }
};

void BM_NoticeBurst(benchmark::State& state)
{
    if (!RigStarted()) {
        state.SkipWithError("the main window did not list every job");
        return;
    }
    Rig& rig = TheRig();
    const int notices = qEnvironmentVariableIsSet("OLV_BENCH_NOTICES") ? qEnvironmentVariableIntValue("OLV_BENCH_NOTICES")
                                                                        : 1000;
    Figures figures;
    double handOverMs = 0;
    for (auto _ : state) {
        rig.window->LoadPauseMs = 500;
        rig.loads = 0;
        bool delivered = false;
        GapProbe probe;
        probe.Start();
        QElapsedTimer total;
        total.start();
        QTimer::singleShot(0, [&] {
            QElapsedTimer handOver;
            handOver.start();
            for (int i = 0; i < notices; ++i)
                rig.notice->AddNewMessage(2, QStringLiteral("01/03/2024 10:00:00 AM\t\tNEW\t\t%1\t---").arg(200000 + i));
            handOverMs = qMax(handOverMs, double(handOver.nsecsElapsed()) / 1e6);
            delivered = true;
        });
        RunUntil([&] { return delivered && !rig.window->ReloadActive(); });
        const double totalMs = double(total.nsecsElapsed()) / 1e6;
        figures.Add(state, probe, totalMs, rig.loads);
        rig.notice->cmdCancel_Click();
        RunUntil([&] { return !rig.window->ReloadActive(); });
    }
    figures.Report(state);
    state.counters["notices"] = notices;
    // The notices' own share: adding the lines, as the link's notice timer does in one tick.
    state.counters["hand_over_ms"] = handOverMs;
}
BENCHMARK(BM_NoticeBurst)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_PeriodicRefresh10000(benchmark::State& state)
{
    if (!RigStarted()) {
        state.SkipWithError("the main window did not list every job");
        return;
    }
    Rig& rig = TheRig();
    Figures figures;
    for (auto _ : state) {
        rig.window->LoadPauseMs = 500;
        rig.loads = 0;
        rig.window->RefreshTick = 1000; // above any interval: this tick refreshes
        bool ticked = false;
        GapProbe probe;
        probe.Start();
        QElapsedTimer total;
        total.start();
        QTimer::singleShot(0, [&] {
            rig.window->TmrReFresh_Timer();
            ticked = true;
        });
        RunUntil([&] { return ticked && !rig.window->ReloadActive() && !Globals::Session.RefreshBusy; });
        const double totalMs = double(total.nsecsElapsed()) / 1e6;
        rig.window->TmrReFresh()->stop();
        figures.Add(state, probe, totalMs, rig.loads);
    }
    figures.Report(state);
}
BENCHMARK(BM_PeriodicRefresh10000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // The heap as Olvarin keeps it (its main makes the same setting).
    Module_Common::KeepFreedBlocks();
    BenchMain::OffscreenUnlessSet();
    QApplication app(argc, argv);
    MsgBoxSeam::Enable(true);
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    TheRig().notice.reset();
    Globals::MainForm = nullptr;
    TheRig().window.reset();
    return failed;
}
