// The main window at a real display with 10,000 and with 80,000 open jobs (jobs:): the GUI
// thread's largest gap (an
// event-loop probe, a 10 ms timer that records the largest interval between its ticks) while
//   - one notice comes in (the notice window shows it, the lists reload): BM_AtDisplay/what:0,
//   - F5 reloads the lists (the Refresh command): what:1,
//   - a burst of 1,000 notices comes in one read of the link, as the link's notice timer hands
//     them over: what:2,
// each on the embedded road (odbc:0) and on the ODBC road (odbc:1, the jobs copied into
// PostgreSQL; it fails when OLV_PG_PORT is not set). The windows are shown on a screen of the
// benchmark's own, an X server (Xvfb, 1366x768) with a window manager (openbox), so the figures
// include what drawing 10,000 rows costs where a person sees them: the program runs itself
// again on that screen and gives back its exit code. It fails (exit code 1) when it cannot
// measure (no X server, no window manager, a road without its database); held_ms, the most the
// program held the GUI thread in one gap (the gap less the event loop's own sleep in it,
// bench/loopwait.h), above 100 ms is labelled GOAL MISSED (at either size: a busy hotel's day
// keeps the window as quick to answer as a quiet one's) and the program exits 2.
//
// largest_gap_ms: the largest gap of any run, and how the kernel counted the GUI thread's time
// within it: gap_run_ms on a processor (the GUI thread's own work), gap_wait_ms runnable but
// waiting for a processor (the scheduler's, on a busy machine), gap_asleep_ms neither (waiting
// for another thread: a lock it holds); total_ms: the mean time until the lists are settled;
// job_list_loads: the mean number of job-list loads a run caused.
#include "bench/benchmain.h"
#include "bench/eventloopprobe.h"
#include "bench/gapprobe.h"
#include "bench/joblistdb.h"
#include "bench/pgroad.h"
#include "desktop.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/heappolicy.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/frmincomingmessage.h"
#include "mainwindow/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using BenchLoop::GapProbe;
using BenchLoop::RunUntil;

constexpr int kBurst = 1000;
constexpr double kGoalMs = 100;
const char* const kAtDisplay = "OLV_BENCH_AT_DISPLAY";

// The main window over `jobs` jobs, shown, and the notice window that asks it to reload.
struct Rig {
    explicit Rig(int jobs_) : jobs(jobs_) {}
    const int jobs;
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<frmMain> window;
    std::unique_ptr<frmIncomingMessage> notice;
    int loads = 0;
    bool onPostgres = false;

    bool Start()
    {
        Module_Main::SetProgramFolder(dir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        file = dir.path() + QStringLiteral("/VuviVedari.db");
        if (!BenchDb::MakeJobDatabase(file, jobs))
            return false;
        Roads::UseRoad(Roads::Road::SQLite, file);
        BenchDb::UseJobListUser();

        window = std::make_unique<frmMain>();
        window->EndProgram = [] {};
        Globals::MainForm = window.get();
        window->Uptim()->stop();
        window->LoadPauseMs = 0;
        window->show();
        window->resize(1366, 720);
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        RunUntil([this] { return !window->ReloadActive(); });
        window->TmrReFresh()->stop();
        notice = std::make_unique<frmIncomingMessage>();
        notice->Park();
        QObject::connect(notice.get(), &frmIncomingMessage::refreshRequested, window.get(), &frmMain::RefreshGrd);
        QObject::connect(window.get(), &frmMain::jobListLoadStarted, [this] { ++loads; });
        window->grdJob->setFocus();
        return window->grdJob->rowCount() == jobs;
    }

    void End()
    {
        notice.reset();
        Globals::MainForm = nullptr;
        window.reset();
        Module_Common::ResetConnections();
    }

    // The road of the next runs; "" or why it cannot be taken.
    QString UseRoad(bool odbc)
    {
        if (odbc) {
            if (!onPostgres) {
                const QString why = BenchPg::CopyToPostgres(file);
                if (!why.isEmpty())
                    return why;
                onPostgres = true;
            }
        }
        Roads::UseRoad(odbc ? Roads::Road::Odbc : Roads::Road::SQLite, file);
        window->LoadPauseMs = 0;
        window->RefreshGrd();
        RunUntil([this] { return !window->ReloadActive(); });
        return window->grdJob->rowCount() == jobs ? QString()
                                                   : QStringLiteral("the main window did not list every job");
    }
};

// The one rig of the program: over the jobs of the benchmark that runs (a rig over another count
// ends first); null when none is open.
std::unique_ptr<Rig>& TheRig()
{
    static std::unique_ptr<Rig> rig;
    return rig;
}

// The rig over `jobs` jobs, started; null when it could not start.
Rig* RigOver(int jobs)
{
    static bool started = false;
    std::unique_ptr<Rig>& rig = TheRig();
    if (rig && rig->jobs == jobs)
        return started ? rig.get() : nullptr;
    if (rig)
        rig->End();
    rig = std::make_unique<Rig>(jobs);
    started = rig->Start();
    return started ? rig.get() : nullptr;
}

// state.range(0): 0 a notice, 1 F5, 2 a burst of notices; state.range(1): 1 on the ODBC road;
// state.range(2): the open jobs.
void BM_AtDisplay(benchmark::State& state)
{
    Rig* const opened = RigOver(int(state.range(2)));
    if (!opened) {
        state.SkipWithError("the main window did not list every job on the screen");
        return;
    }
    Rig& rig = *opened;
    const int what = int(state.range(0));
    const bool odbc = state.range(1) == 1;
    if (const QString why = rig.UseRoad(odbc); !why.isEmpty()) {
        state.SkipWithError(why.toUtf8().constData());
        return;
    }
    const int notices = what == 0 ? 1 : (what == 2 ? kBurst : 0);
    double largestMs = 0, totalMs = 0, loads = 0;
    BenchLoop::Gap largest;
    BenchLoop::Gap held; // the gap the program held the GUI thread longest in
    int runs = 0;
    for (auto _ : state) {
        rig.window->LoadPauseMs = 500; // the program's own pause before the job list's query
        rig.loads = 0;
        bool delivered = false;
        GapProbe probe;
        probe.Start();
        QElapsedTimer total;
        total.start();
        QTimer::singleShot(0, [&] {
            if (notices == 0) {
                rig.window->mnuFileRefresh->trigger();
            } else {
                for (int i = 0; i < notices; ++i)
                    rig.notice->AddNewMessage(
                        2, QStringLiteral("01/03/2024 10:00:00 AM\t\tNEW\t\t%1\t---").arg(200000 + i));
            }
            delivered = true;
        });
        RunUntil([&] {
            // The notice window takes a burst in slices: every line listed, too.
            return delivered && rig.notice->MessageCount() == notices && !rig.window->ReloadActive() &&
                   !Globals::Session.RefreshBusy;
        });
        // What the reload changed is drawn before the probe stops.
        BenchLoop::RunFor(50);
        const double ms = double(total.nsecsElapsed()) / 1e6;
        const BenchLoop::Gap gap = probe.Stop();
        state.SetIterationTime(ms / 1000.0);
        if (gap.Ms() > largestMs) {
            largestMs = gap.Ms();
            largest = gap;
        }
        if (probe.Held().HeldMs() > held.HeldMs())
            held = probe.Held();
        totalMs += ms;
        loads += rig.loads;
        ++runs;
        rig.notice->cmdCancel_Click();
        RunUntil([&] { return !rig.window->ReloadActive(); });
    }
    const double n = qMax(1, runs);
    state.counters["largest_gap_ms"] = largestMs;
    state.counters["gap_run_ms"] = largest.RunMs();
    state.counters["gap_wait_ms"] = largest.WaitMs();
    state.counters["gap_asleep_ms"] = largest.AsleepMs();
    state.counters["total_ms"] = totalMs / n;
    state.counters["job_list_loads"] = loads / n;
    state.counters["rows"] = rig.window->grdJob->rowCount();
    const char* names[] = {"a notice", "F5", "1,000 notices"};
    const std::string label = std::string(odbc ? "ODBC, " : "embedded, ") + std::to_string(rig.jobs) + " jobs, " +
                              names[what];
    state.counters["held_ms"] = held.HeldMs();
    if (held.HeldMs() > kGoalMs)
        BenchMain::MissedGoal(state, label + ": the GUI thread was held " + std::to_string(int(held.HeldMs())) +
                                         " ms in one step (goal " + std::to_string(int(kGoalMs)) + ")");
    else
        state.SetLabel(label);
    if (odbc)
        rig.UseRoad(false);
}
// The first argument varies fastest: every case at one size before the next size (one window
// open at a time).
BENCHMARK(BM_AtDisplay)
    ->ArgNames({"what", "odbc", "jobs"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {10000, 80000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

// Runs this program again on a screen of its own; its exit code, or 1 when no screen could be
// had.
int RunAtDisplay(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    Desktop::Display display;
    QString why;
    if (display.Start(folder.path(), &why) != Desktop::Display::Outcome::Started) {
        std::fprintf(stderr, "No screen to measure on: %s\n", qPrintable(why));
        return 1;
    }
    QProcessEnvironment env = display.Environment();
    env.insert(QString::fromLatin1(kAtDisplay), QStringLiteral("1"));
    QProcess self;
    self.setProcessEnvironment(env);
    self.setProcessChannelMode(QProcess::ForwardedChannels);
    self.setProgram(QCoreApplication::applicationFilePath());
    self.setArguments(QCoreApplication::arguments().mid(1));
    self.start();
    if (!self.waitForStarted() || !self.waitForFinished(-1) || self.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "The benchmark at the screen did not end normally.\n");
        return 1;
    }
    return self.exitCode();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty(kAtDisplay))
        return RunAtDisplay(argc, argv);
    // The heap as Olvarin keeps it (its main makes the same setting).
    Module_Common::KeepFreedBlocks();
    PgTestDb::OdbcFolder();
    QApplication app(argc, argv);
    MsgBoxSeam::Enable(true);
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    if (TheRig())
        TheRig()->End();
    TheRig().reset();
    PgTestDb::DropDatabase(); // the database of the ODBC road, if it was made
    return failed;
}
