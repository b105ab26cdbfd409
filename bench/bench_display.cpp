// The main window at a real display with 10,000 open jobs: the GUI thread's largest gap (an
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
// measure (no X server, no window manager, a road without its database); a largest gap above
// 100 ms is labelled GOAL MISSED.
//
// largest_gap_ms: the largest gap of any run; total_ms: the mean time until the lists are
// settled; job_list_loads: the mean number of job-list loads a run caused.
#include "bench/benchmain.h"
#include "bench/eventloopprobe.h"
#include "bench/joblistdb.h"
#include "bench/pgroad.h"
#include "desktop.h"
#include "foundation/database.h"
#include "foundation/globals.h"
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

using BenchLoop::EventLoopProbe;
using BenchLoop::RunUntil;

constexpr int kJobs = 10000;
constexpr int kBurst = 1000;
constexpr double kGoalMs = 100;
const char* const kAtDisplay = "OLV_BENCH_AT_DISPLAY";

// The main window over 10,000 jobs, shown, and the notice window that asks it to reload.
struct Rig {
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
        if (!BenchDb::MakeJobDatabase(file, kJobs))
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
        return window->grdJob->rowCount() == kJobs;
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
        return window->grdJob->rowCount() == kJobs ? QString()
                                                   : QStringLiteral("the main window did not list every job");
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

// state.range(0): 0 a notice, 1 F5, 2 a burst of notices; state.range(1): 1 on the ODBC road.
void BM_AtDisplay(benchmark::State& state)
{
    if (!RigStarted()) {
        state.SkipWithError("the main window did not list every job on the screen");
        return;
    }
    Rig& rig = TheRig();
    const int what = int(state.range(0));
    const bool odbc = state.range(1) == 1;
    if (const QString why = rig.UseRoad(odbc); !why.isEmpty()) {
        state.SkipWithError(why.toUtf8().constData());
        return;
    }
    const int notices = what == 0 ? 1 : (what == 2 ? kBurst : 0);
    double largestMs = 0, totalMs = 0, loads = 0;
    int runs = 0;
    for (auto _ : state) {
        rig.window->LoadPauseMs = 500; // the program's own pause before the job list's query
        rig.loads = 0;
        bool delivered = false;
        EventLoopProbe probe;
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
        QTest::qWait(50);
        const double ms = double(total.nsecsElapsed()) / 1e6;
        const double gap = probe.StopLargestGapMs();
        state.SetIterationTime(ms / 1000.0);
        largestMs = qMax(largestMs, gap);
        totalMs += ms;
        loads += rig.loads;
        ++runs;
        rig.notice->cmdCancel_Click();
        RunUntil([&] { return !rig.window->ReloadActive(); });
    }
    const double n = qMax(1, runs);
    state.counters["largest_gap_ms"] = largestMs;
    state.counters["total_ms"] = totalMs / n;
    state.counters["job_list_loads"] = loads / n;
    state.counters["rows"] = rig.window->grdJob->rowCount();
    const char* names[] = {"a notice", "F5", "1,000 notices"};
    state.SetLabel(std::string(odbc ? "ODBC, " : "embedded, ") + names[what] +
                   (largestMs > kGoalMs ? " GOAL MISSED" : ""));
    if (odbc)
        rig.UseRoad(false);
}
BENCHMARK(BM_AtDisplay)
    ->ArgNames({"what", "odbc"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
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
    PgTestDb::OdbcFolder();
    QApplication app(argc, argv);
    MsgBoxSeam::Enable(true);
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    TheRig().notice.reset();
    Globals::MainForm = nullptr;
    TheRig().window.reset();
    Module_Common::ResetConnections();
    PgTestDb::DropDatabase(); // the database of the ODBC road, if it was made
    return failed;
}
