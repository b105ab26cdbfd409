// The main window's memory over a busy day and the quiet after it, in a process of its own (no
// other benchmark's heap counts): the job list at one job, then at 80,000 jobs reloaded five
// times, then back at one job after 2 s with nothing to do. Counters (resident size in MiB, from
// /proc/self/status): rss_start (one job, before the large lists), rss_full (after the fifth
// load of 80,000 jobs), rss_back (one job again, 2 s later) and heap_free_MiB (what the C
// library's heap holds free then, given back to the system or not). The goal: the window gives
// back what the large lists took, rss_back at most kGoalBack times rss_start; above it the label
// says GOAL MISSED. A run that cannot do its work exits non-zero.
#include "bench/benchmain.h"
#include "bench/joblistdb.h"
#include "bench/mainwindowrig.h"
#include "foundation/globals.h"
#include "foundation/heappolicy.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/frmmain.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <memory>
#include <string>

namespace {

constexpr int kJobs = 80000;
constexpr int kLoads = 5;
constexpr double kGoalBack = 1.2;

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
    double start = 0, full = 0, back = 0, heapFree = 0;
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
        for (int k = 0; k < kLoads; ++k)
            reload();
        full = ResidentMiB();
        fullRows = window->grdJob->rowCount();
        if (!OneJobToday(file, true)) {
            state.SkipWithError("the jobs could not be moved");
            return;
        }
        reload();
        QTest::qWait(2000);
        back = ResidentMiB();
        heapFree = HeapFreeMiB();
        backRows = window->grdJob->rowCount();
        Globals::MainForm = nullptr;
    }
    if (fullRows != kJobs || backRows != 1) {
        state.SkipWithError("the job list did not list the jobs of the day");
        return;
    }
    state.counters["rss_start_MiB"] = start;
    state.counters["rss_full_MiB"] = full;
    state.counters["rss_back_MiB"] = back;
    state.counters["heap_free_MiB"] = heapFree;
    state.counters["back_to_start"] = back / start;
    if (back > kGoalBack * start)
        state.SetLabel("GOAL MISSED: " + std::to_string(back / start) + "x the start after the quiet");
}
BENCHMARK(BM_MainWindowMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The heap as Olvarin keeps it (its main makes the same setting).
    Module_Common::KeepFreedBlocks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MsgBoxSeam::Enable(true);
    benchmark::Initialize(&argc, argv);
    return BenchMain::Run();
}
