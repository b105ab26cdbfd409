// Opening the two job-entry windows on the demo hotel: the tabbed window's load reads the
// properties, the paging directory, the job types and the user's tabs, and the first tab's job
// codes; the single-list window's the properties and the paging directory; all directly from
// the database; then the window is shown and closed again. And the single-list window's job
// search (the whole catalogue, and a text), as the operator's Find runs it.
// Goals, each run of each measured on its own: a window opens (read, shown, closed) within 250 ms
// (the operator opens it with a guest on the line), a search within 100 ms (the list answers the
// Find as a person types); over a goal the label says GOAL MISSED and the program exits 2.
#include "bench/benchmain.h"
#include "tests/common/schedstat.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/heappolicy.h"
#include "foundation/programfolder.h"
#include "jobentry/frmnewjob.h"
#include "jobentry/frmnewjob2.h"
#include "jobentry/newjobrules.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

constexpr double kGoalOpenMs = 250;
constexpr double kGoalSearchMs = 100;

// Times each run of the benchmark's body; the slowest against the goal. Beside it, how the kernel
// counted the slowest run: the GUI thread's time on a processor and waiting for one, and the time
// every thread of the process (the painting's helper threads among them) waited for one.
template <typename Body>
void Timed(benchmark::State& state, double goalMs, const char* what, Body body)
{
    double slowestMs = 0;
    SchedTimes::Times slowestGui, slowestAll;
    for (auto _ : state) {
        // The kernel's counts are read outside the benchmark's own time.
        state.PauseTiming();
        const SchedTimes::Times gui0 = SchedTimes::ThisThread();
        const SchedTimes::Times all0 = SchedTimes::AllThreads();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        body();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        const SchedTimes::Times gui = SchedTimes::ThisThread() - gui0;
        const SchedTimes::Times all = SchedTimes::AllThreads() - all0;
        state.ResumeTiming();
        if (ms > slowestMs) {
            slowestMs = ms;
            slowestGui = gui;
            slowestAll = all;
        }
    }
    state.counters["slowest_ms"] = slowestMs;
    state.counters["slowest_gui_run_ms"] = slowestGui.RunMs();
    state.counters["slowest_gui_wait_ms"] = slowestGui.WaitMs();
    state.counters["slowest_all_wait_ms"] = slowestAll.WaitMs();
    state.counters["goal_ms"] = goalMs;
    if (slowestMs > goalMs)
        BenchMain::MissedGoal(state, std::string(what) + " took " + std::to_string(int(slowestMs)) + " ms (goal " +
                                         std::to_string(int(goalMs)) + "; of it the GUI thread waited " +
                                         std::to_string(int(slowestGui.WaitMs())) + " ms for a processor)");
}

struct Rig {
    QTemporaryDir dir;

    bool Start()
    {
        Module_Main::SetProgramFolder(dir.path());
        const QString db = dir.filePath(QStringLiteral("hotel.db"));
        if (QProcess::execute(QStringLiteral("bash"), {QStringLiteral(OLV_SOURCE_DIR "/scripts/make-demo-db.sh"), db}) != 0)
            return false;
        Globals::Workstation.LogQuery = 0;
        Globals::Workstation.SQLServer = false;
        Globals::Workstation.DataSource = db;
        Globals::User.UserID = QStringLiteral("operator");
        return Module_Common::ConnectDB();
    }
};

void BM_OpenNewJobWindow(benchmark::State& state)
{
    static Rig rig;
    static const bool started = rig.Start();
    if (!started) {
        state.SkipWithError("the demo database could not be made");
        return;
    }
    Timed(state, kGoalOpenMs, "opening the window", [] {
        QPointer<frmNewJob> window = new frmNewJob();
        window->show(); // loads the lists
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->Loaded());
        window->close(); // deletes itself
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}
// Each repetition is reported, not only their aggregates: an aggregate keeps a label only when
// every repetition has the same one, so a repetition's GOAL MISSED would go unseen (and exit 0).
BENCHMARK(BM_OpenNewJobWindow)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_OpenSingleListWindow(benchmark::State& state)
{
    static Rig rig;
    static const bool started = rig.Start();
    if (!started) {
        state.SkipWithError("the demo database could not be made");
        return;
    }
    Timed(state, kGoalOpenMs, "opening the window", [] {
        QPointer<frmNewJob2> window = new frmNewJob2();
        window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->Loaded());
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}
BENCHMARK(BM_OpenSingleListWindow)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_JobListSearch(benchmark::State& state)
{
    static Rig rig;
    static const bool started = rig.Start();
    if (!started) {
        state.SkipWithError("the demo database could not be made");
        return;
    }
    const QString search = state.range(0) ? QStringLiteral("50% o'clock") : QString();
    Timed(state, kGoalSearchMs, "the search", [&search] {
        Module_Common::Recordset rs;
        QString err;
        benchmark::DoNotOptimize(Module_Common::ExecRS(NewJobRules::JobListSql(search, false), rs, err));
    });
}
BENCHMARK(BM_JobListSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What the program has paid before an operator opens a job-entry window, since its main window
// is up by then: the first window of the process (the platform's first surface, the style, the
// fonts and the first text laid out), shown and drawn once here, outside every timing. Without
// it the first open of the run carried the process's start.
void ShowAFirstWindow()
{
    QWidget first;
    auto* layout = new QVBoxLayout(&first);
    layout->addWidget(new QLabel(QStringLiteral("Room")));
    layout->addWidget(new QLineEdit(QStringLiteral("1203")));
    auto* combo = new QComboBox;
    combo->addItem(QStringLiteral("Housekeeping"));
    layout->addWidget(combo);
    auto* table = new QTableWidget(3, 3);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Extra towels")));
    layout->addWidget(table);
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    first.show();
    first.repaint();
    QApplication::processEvents();
    first.close();
}

} // namespace

int main(int argc, char** argv)
{
    // The heap as Olvarin keeps it (its main makes the same setting).
    Module_Common::KeepFreedBlocks();
    BenchMain::OffscreenUnlessSet();
    QApplication app(argc, argv);
    ShowAFirstWindow();
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    return failed;
}
