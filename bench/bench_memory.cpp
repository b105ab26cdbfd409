// The main window's memory over a busy day and the quiet after it, in a process of its own (no
// other benchmark's heap counts): the job list at one job, then at 80,000 jobs reloaded five
// times, then back at one job after 2 s with nothing to do. Counters (resident size in MiB, from
// /proc/self/status): rss_start (one job, before the large lists), rss_full (after the fifth
// load of 80,000 jobs), rss_back (one job again, 2 s later) and heap_free_MiB (what the C
// library's heap holds free then, given back to the system or not). The goal: the window gives
// back what the large lists took, rss_back at most kGoalBack times rss_start.
// The reloads of the same size: faults_per_reload and cpu_ms_per_reload (page faults and the
// process's processor time, the median of the four reloads after the first load of 80,000, whose
// faults are first_load_faults); goal: a reload of the same size takes its pages from the heap,
// at most a fifth of the first load's faults (a reload after a trim faults again on most pages).
// Giving back: giveback_call_ms (the longest the GUI thread was held by a request to give memory
// back; goal kGoalCallMs), trim_ms (the longest give back, on a thread of its own) and trim_cpu_ms
// (the processor time it took), trims, heap_hold_ms (the longest the give back held the heap, for
// which any thread that allocates waits; goal kGoalHoldMs), and gap_giveback_ms (the GUI thread's
// largest gap, a 10 ms timer's, from the lists of one job settled, when memory is asked back,
// over the 2 s quiet; goal kGoalGapMs on held_ms), beside idle_gap_ms (the same timer over 1 s with nothing
// to do: the machine's own noise, which the gap takes in as well). Each gap is split as the kernel
// counted the GUI thread's time within it (bench/gapprobe.h): gap_cpu_ms on a processor (the
// program's own work), gap_runq_ms waiting for one (the machine's other work at the same
// priority), gap_asleep_ms neither (the timer's own 10 ms, and any wait for a lock another thread
// holds), gap_end_ms when it ended; gap_own_ms is what the program itself held the GUI thread for
// (on a processor, and asleep beyond the timer's interval); idle_* the same of the idle gap;
// held_ms, the most the program held the GUI thread in one gap, the gap less the event loop's own
// sleep in it (bench/loopwait.h), is what the gap's goal is judged on. Of the
// give back: heap_hold_cpu_ms (the processor time within the longest hold: the rest, the holder
// waiting for a processor, the heap held), measure_ms (the heap's measure), release_ms and
// release_cpu_ms (the longest free of what a reload replaced). gui_heap_wait_ms and
// idle_heap_wait_ms: the longest the GUI thread waited for the heap over the same two spans (a
// block past its own cache of small blocks taken and freed every 10 ms, which waits while another
// thread holds the heap's lock). A missed goal is named in the label (GOAL MISSED) and the program
// exits 2; a run that cannot do its work exits 1.
#include "bench/benchmain.h"
#include "bench/eventloopprobe.h"
#include "bench/gapprobe.h"
#include "bench/joblistdb.h"
#include "bench/mainwindowrig.h"
#include "foundation/globals.h"
#include "foundation/heappolicy.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/frmmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kJobs = 80000;
constexpr int kLoads = 5;
constexpr double kGoalBack = 1.2;
constexpr double kGoalFaultShare = 0.2; // a same-size reload's faults against the first load's
constexpr double kGoalCallMs = 50;
constexpr double kGoalGapMs = 50;
constexpr double kGoalHoldMs = 50;
constexpr double kTimerMs = 10; // the gap probe's interval, asleep by design

// What the program itself held the GUI thread for within a gap: its work on a processor, and any
// sleep past the timer's interval (a wait for a lock another thread holds).
double OwnMs(const BenchLoop::Gap& g)
{
    return g.RunMs() + std::max(0.0, g.AsleepMs() - kTimerMs);
}

// The process's page faults and processor time so far.
struct Usage {
    double faults = 0;
    double cpuMs = 0;
};

Usage UsageNow()
{
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {double(u.ru_minflt + u.ru_majflt), ms(u.ru_utime) + ms(u.ru_stime)};
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double ResidentMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return double(line.mid(6).trimmed().split(' ').first().toLongLong()) / 1024;
    return 0;
}

double HeapFreeMiB()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return double(mallinfo2().fordblks) / (1024 * 1024);
#else
    return 0;
#endif
}

bool Exec(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Every job but one moved to yesterday (one job on today's list) or back to today.
bool OneJobToday(const QString& file, bool one)
{
    return Exec(file, one ? "UPDATE tbJobMaster SET dtAddedDate = datetime(dtAddedDate, '-1 days') "
                            "WHERE nJobID <> 100001"
                          : "UPDATE tbJobMaster SET dtAddedDate = datetime(dtAddedDate, '+1 days') "
                            "WHERE nJobID <> 100001");
}

using BenchWindow::Settle;

// The longest the GUI thread waits for the heap: every 10 ms it takes and frees a block too large
// for its own cache of small blocks, which needs the heap's lock.
class HeapWaitProbe {
public:
    HeapWaitProbe()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QElapsedTimer clock;
            clock.start();
            void* block = std::malloc(kBlock);
            benchmark::DoNotOptimize(block);
            std::free(block);
            longestNs_ = qMax(longestNs_, clock.nsecsElapsed());
        });
    }
    void Start()
    {
        longestNs_ = 0;
        timer_.start();
    }
    double StopLongestMs()
    {
        timer_.stop();
        return double(longestNs_) / 1e6;
    }

private:
    static constexpr size_t kBlock = 8192;
    QTimer timer_;
    qint64 longestNs_ = 0;
};

void BM_MainWindowMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    Module_Main::SetProgramFolder(dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString file = dir.path() + QStringLiteral("/VuviVedari.db");
    if (!BenchDb::MakeJobDatabase(file, kJobs) || !OneJobToday(file, true)) {
        state.SkipWithError("the database could not be made");
        return;
    }
    BenchDb::UseJobDatabase(file);
    double start = 0, full = 0, back = 0, heapFree = 0, firstFaults = 0;
    BenchLoop::Gap gap, idle, held; // held: the gap the program held the GUI thread longest in
    double heapWaitMs = 0, idleHeapWaitMs = 0;
    std::vector<double> faults, cpuMs;
    int fullRows = 0, backRows = 0;
    for (auto _ : state) {
        auto window = BenchWindow::Open();
        const QDate today = QDate::currentDate();
        qint16 status = 1;
        const auto reload = [&] {
            window->LoadJobMaster(status, today, today);
            Settle(*window);
            window->grdJob->viewport()->repaint();
            QApplication::processEvents();
        };
        reload();
        start = ResidentMiB();
        if (!OneJobToday(file, false)) {
            state.SkipWithError("the jobs could not be moved");
            return;
        }
        for (int k = 0; k < kLoads; ++k) {
            const Usage before = UsageNow();
            reload();
            const Usage after = UsageNow();
            if (k == 0) {
                firstFaults = after.faults - before.faults;
                continue;
            }
            faults.push_back(after.faults - before.faults);
            cpuMs.push_back(after.cpuMs - before.cpuMs);
        }
        full = ResidentMiB();
        fullRows = window->grdJob->rowCount();
        Module_Common::WaitGiveBackDone();
        BenchLoop::GapProbe probe;
        HeapWaitProbe heapWait;
        probe.Start();
        heapWait.Start();
        BenchLoop::RunFor(1000);
        idle = probe.Stop();
        idleHeapWaitMs = heapWait.StopLongestMs();
        if (!OneJobToday(file, true)) {
            state.SkipWithError("the jobs could not be moved");
            return;
        }
        // The largest gap from the moment the lists of one job are settled and memory is asked
        // back.
        const QMetaObject::Connection readDone =
            QObject::connect(window.get(), &frmMain::reloadsSettled, [&probe, &heapWait] {
                probe.Start();
                heapWait.Start();
            });
        reload();
        QObject::disconnect(readDone);
        BenchLoop::RunFor(2000);
        gap = probe.Stop();
        held = probe.Held();
        heapWaitMs = heapWait.StopLongestMs();
        back = ResidentMiB();
        heapFree = HeapFreeMiB();
        backRows = window->grdJob->rowCount();
        Globals::MainForm = nullptr;
    }
    if (fullRows != kJobs || backRows != 1) {
        state.SkipWithError("the job list did not list the jobs of the day");
        return;
    }
    const Module_Common::GiveBackRecord given = Module_Common::WaitGiveBackDone();
    const double faultsPerReload = Median(faults);
    state.counters["rss_start_MiB"] = start;
    state.counters["rss_full_MiB"] = full;
    state.counters["rss_back_MiB"] = back;
    state.counters["heap_free_MiB"] = heapFree;
    state.counters["back_to_start"] = back / start;
    state.counters["goal_back_to_start"] = kGoalBack;
    state.counters["goal_faults_per_reload"] = kGoalFaultShare * firstFaults;
    state.counters["goal_giveback_call_ms"] = kGoalCallMs;
    state.counters["goal_heap_hold_ms"] = kGoalHoldMs;
    state.counters["goal_held_ms"] = kGoalGapMs;
    state.counters["first_load_faults"] = firstFaults;
    state.counters["faults_per_reload"] = faultsPerReload;
    state.counters["cpu_ms_per_reload"] = Median(cpuMs);
    state.counters["giveback_call_ms"] = given.longestCallMs;
    state.counters["trim_ms"] = given.longestTrimMs;
    state.counters["trim_cpu_ms"] = given.longestTrimCpuMs;
    state.counters["trims"] = given.trims;
    state.counters["heap_hold_ms"] = given.longestHoldMs;
    state.counters["heap_hold_cpu_ms"] = given.longestHoldCpuMs;
    state.counters["measure_ms"] = given.longestMeasureMs;
    state.counters["release_ms"] = given.longestReleaseMs;
    state.counters["release_cpu_ms"] = given.longestReleaseCpuMs;
    state.counters["gap_giveback_ms"] = gap.Ms();
    state.counters["gap_cpu_ms"] = gap.RunMs();
    state.counters["gap_runq_ms"] = gap.WaitMs();
    state.counters["gap_asleep_ms"] = gap.AsleepMs();
    state.counters["gap_end_ms"] = gap.EndMs();
    state.counters["gap_own_ms"] = OwnMs(gap);
    state.counters["held_ms"] = held.HeldMs();
    state.counters["idle_gap_ms"] = idle.Ms();
    state.counters["idle_cpu_ms"] = idle.RunMs();
    state.counters["idle_runq_ms"] = idle.WaitMs();
    state.counters["idle_asleep_ms"] = idle.AsleepMs();
    state.counters["idle_own_ms"] = OwnMs(idle);
    state.counters["gui_heap_wait_ms"] = heapWaitMs;
    state.counters["idle_heap_wait_ms"] = idleHeapWaitMs;
    std::fprintf(stderr,
                 "largest GUI-thread gap while memory went back %.1f ms (on a processor %.1f, waiting for one "
                 "%.1f, asleep %.1f: the program's own %.1f), %.0f ms after the lists settled; with nothing "
                 "to do %.1f ms (%.1f, %.1f, %.1f: own %.1f); the longest heap hold %.1f ms, %.1f of it on a "
                 "processor\n",
                 gap.Ms(), gap.RunMs(), gap.WaitMs(), gap.AsleepMs(), OwnMs(gap), gap.EndMs(), idle.Ms(),
                 idle.RunMs(), idle.WaitMs(), idle.AsleepMs(), OwnMs(idle), given.longestHoldMs,
                 given.longestHoldCpuMs);
    std::string missed;
    if (back > kGoalBack * start)
        missed += " " + std::to_string(back / start) + "x the start after the quiet;";
    if (faultsPerReload > kGoalFaultShare * firstFaults)
        missed += " a reload of the same size faulted more than a fifth of the first load;";
    if (given.longestCallMs > kGoalCallMs)
        missed += " giving back held the GUI thread over " + std::to_string(int(kGoalCallMs)) + " ms;";
    if (given.longestHoldMs > kGoalHoldMs)
        missed += " giving back held the heap over " + std::to_string(int(kGoalHoldMs)) + " ms;";
    if (held.HeldMs() > kGoalGapMs)
        missed += " the GUI thread's gap while memory went back over " + std::to_string(int(kGoalGapMs)) + " ms;";
    if (!missed.empty())
        BenchMain::MissedGoal(state, missed.substr(1));
}
BENCHMARK(BM_MainWindowMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The heap as Olvarin keeps it (its main makes the same setting).
    Module_Common::KeepFreedBlocks();
    BenchMain::OffscreenUnlessSet();
    QApplication app(argc, argv);
    MsgBoxSeam::Enable(true);
    benchmark::Initialize(&argc, argv);
    return BenchMain::Run();
}
