// Loading 10,000 jobs into the main window's job list: the whole load (with the pause before
// the query switched off; the rows are written in slices on the event loop) and, apart, the
// query on its own, so the time spent outside the query (building the statement, rendering the
// rows into grdJob) can be read off.
#include "bench/joblistdb.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/joblistquery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kJobs = 10000;

// Runs the event loop until the window's lists are settled.
void Settle(const frmMain& window)
{
    while (window.ReloadActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void BM_LoadJobMaster10000(benchmark::State& state)
{
    QTemporaryDir dir;
    Module_Main::SetProgramFolder(dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString file = dir.path() + QStringLiteral("/VuviVedari.db");
    if (!BenchDb::MakeJobDatabase(file, kJobs)) {
        state.SkipWithError("the database could not be made");
        return;
    }
    Globals::Workstation.SQLServer = false;
    Globals::Workstation.DataSource = file;
    Globals::User.UserID = QStringLiteral("op1");
    Globals::User.UserDept = QStringLiteral("Call Centre");
    Globals::User.UserJobTypeFilter = QStringLiteral("(a.sJobType = '001' OR a.sJobType = '002')");
    Globals::User.UseSystemDate = true;

    frmMain window;
    window.LoadPauseMs = 0;
    window.EndProgram = [] {};
    Globals::MainForm = &window;
    window.Load();
    Settle(window);
    window.TmrReFresh()->stop();
    window.Uptim()->stop();

    const QDate today = QDate::currentDate();
    const QString sql = JobListQuery::BuildStatement(JobListQuery::FromGlobals(today, today));
    double queryMs = 0;
    double loadMs = 0;
    qint16 status = 1;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Module_Common::ConnectDB();
        Module_Common::Recordset rs;
        QString err;
        Module_Common::ExecRS(sql, rs, err);
        Module_Common::CloseDB();
        queryMs += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        window.LoadJobMaster(status, today, today);
        Settle(window);
        loadMs += double(t.nsecsElapsed()) / 1e6;
        if (window.grdJob->rowCount() != kJobs)
            state.SkipWithError("not every job was listed");
    }
    const double n = double(state.iterations());
    state.counters["load_ms"] = loadMs / n;
    state.counters["query_ms"] = queryMs / n;
    state.counters["outside_query_ms"] = (loadMs - queryMs) / n;
    state.counters["rows"] = window.grdJob->rowCount();
    Globals::MainForm = nullptr;
    Module_Common::ResetConnections();
}
BENCHMARK(BM_LoadJobMaster10000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MsgBoxSeam::Enable(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
