// Rendering 10,000-job reports on the embedded database, and reading them on the ODBC road too.
// BM_RenderDetailReport10000: the Detail Service Request (one line per job, grouped by day, with
// the status formula) over a month of 10,000 jobs, rendered to PDF. Counters: query_ms (the
// report's statement with its bound selection, rows read), layout_ms, pdf_ms, total_ms, pages,
// pages_per_s (of the whole render) and ratio_to_query (total / query).
// BM_SubreportReport: reports 13 (Detail Service with Follow up, every job of the month with its
// follow-ups) and 19 (Detail Service By Job ID, one job with its follow-ups and reminders) over
// the same 10,000 jobs, a follow-up on every fourth job, on the embedded road (odbc:0) and on the
// ODBC road (odbc:1: the database copied into PostgreSQL, skipped when OLV_PG_PORT is not set).
// Counters: main_ms (the report's own query alone, its sub-reports left out), read_ms (the query
// with its sub-reports), layout_ms, total_ms (read + layout), read_to_main (read / main) and
// total_to_main (total / main).
// BM_ReportWindowGap: report 13 over the same 10,000 jobs loaded in its window (frmReport), on
// both roads, as a person asks for it: the request composed, read and laid out on the loader's
// thread and shown in the viewer. A 1 ms timer of the window's thread measures the largest gap
// between its firings from the request until the report is on view (gap_ms), and the most the
// program held the thread for in one of those gaps (held_ms: the gap less the event loop's own
// sleep in it, bench/loopwait.h; goal: 100 ms at most, the label says GOAL MISSED above it),
// beside the report's own time (report_ms) and its pages; idle_gap_ms is the same timer's largest
// gap over 2 s with nothing to do before each load (what a busy machine takes from the thread
// whatever the program does); when the goal is missed the label names the event that took
// longest on the window's thread.
// BM_ReportWindowClose: the same window closed while report 13 is being read, on both roads:
// close_ms is the time the close takes on the window's thread (goal: 100 ms at most, GOAL MISSED
// above it); the run fails when the load's connection is still open 30 s later.
#include "bench/benchmain.h"
#include "bench/gapprobe.h"
#include "bench/pgroad.h"
#include "tests/common/schedstat.h"
#include "reports/frmreport.h"
#include "reports/reportload.h"
#include "reports/reportviewer.h"
#include "reports/reportwindows.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/msgbox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <string>

namespace {

constexpr int kJobs = 10000;

bool MakeDatabase(const QString& file)
{
    QProcess make;
    make.start(QStringLiteral("bash"), {QStringLiteral(OLV_SOURCE_DIR "/scripts/make-demo-db.sh"), file});
    if (!make.waitForFinished(120000) || make.exitCode() != 0)
        return false;
    // 10,000 jobs in June 2025, spread over the month and the statuses.
    const QByteArray rows = QStringLiteral(R"SQL(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode, sJobType, sGuestName,
    nAssignType, sAssignToDept, sAssignToUser, sRemarks, sSettledBy, dtSettledDate, nIsNew, sNotifyUsers, nCount,
    nTurnAroundTime, sAddedUserDept, sJobCode, sCourtesy, Duration, dtNextExpire, sMobileNo, sOther, sQty, nPicture)
SELECT 200000 + i, datetime('2025-06-01 00:00:00', '+' || (i * 259) || ' seconds'), 'operator',
    CASE i % 6 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 3 ELSE 0 END,
    printf('%d%d%02d', 1 + i % 2, 1 + i % 3, 1 + i % 10), '5101', 'G' || i, '001', 'Guest number ' || i, 0,
    'Aisha Rahman', '3101', 'Guest number ' || i || '-1xExtra Towels', '60-3101',
    datetime('2025-06-01 00:00:00', '+' || (i * 259 + 600 + (i % 7) * 300) || ' seconds'), 0, '', 0, 0,
    'Call Centre', '1001', 0, 20, datetime('2025-06-01 00:00:00', '+' || (i * 259 + 1200) || ' seconds'), '60-3101',
    '', '1', 0
FROM n;
WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 4 FROM n WHERE i + 4 <= %1)
INSERT INTO tbJobFollowUp (nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew)
SELECT 200000 + i, 'admin', datetime('2025-06-01 00:00:00', '+' || (i * 259 + 300) || ' seconds'), 2,
    'Waiting for the guest ' || i, 0
FROM n;
INSERT INTO tbJobReminder (nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew, sPagingName)
SELECT nJobID, sAddedBy, dtAddedDate, nStatus, 'Reminder ' || sRemarks, 0, 'Aisha Rahman' FROM tbJobFollowUp
WHERE nJobID >= 200000;
)SQL")
                                .arg(kJobs)
                                .toUtf8();
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_exec(db, rows.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The program folder in dir on the embedded road: the database of 10,000 jobs and the report
// files. False (the benchmark skipped) when they cannot be made.
bool PrepareFolder(const QTemporaryDir& dir, benchmark::State& state)
{
    Module_Main::SetProgramFolder(dir.path());
    QString err;
    if (!MakeDatabase(dir.filePath(QStringLiteral("VuviVedari.db"))) ||
        !Reports::InstallReportFiles(dir.path(), err)) {
        state.SkipWithError("the benchmark's database or report files could not be made");
        return false;
    }
    Globals::Workstation.SQLServer = false;
    Globals::Workstation.DataSource = QStringLiteral("VuviVedari.db");
    return true;
}

void BM_RenderDetailReport10000(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!PrepareFolder(dir, state))
        return;
    QString err;
    Reports::ReportRequest r;
    r.ReportNumber = QStringLiteral("1");
    r.ReportStartDate = QDate(2025, 6, 1);
    r.ReportEndDate = QDate(2025, 6, 30);
    const Reports::ComposedReport composed = Reports::ComposeNumberedReport(r, false);
    const QString file = Reports::ReportFolder(composed.folder) + composed.fileName;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));

    double queryMs = 0;
    double layoutMs = 0;
    double pdfMs = 0;
    int pages = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Reports::ReportApplication app;
        auto doc = app.OpenReport(file, err);
        if (!doc || !app.LogOnServer()) {
            state.SkipWithError("the report could not be opened");
            return;
        }
        doc->SetRecordSelectionFormula(composed.formula);
        doc->SetReportTitle(composed.title);
        if (!doc->Read(app.Connection(), err)) {
            state.SkipWithError(err.toUtf8().constData());
            return;
        }
        queryMs += double(t.nsecsElapsed()) / 1e6;
        rows = int(doc->Rows().size());
        t.restart();
        const Reports::ReportPages laidOut = doc->Layout();
        layoutMs += double(t.nsecsElapsed()) / 1e6;
        pages = laidOut.Count();
        t.restart();
        if (!Reports::WritePdf(laidOut, pdf, err)) {
            state.SkipWithError(err.toUtf8().constData());
            return;
        }
        pdfMs += double(t.nsecsElapsed()) / 1e6;
    }
    if (rows < kJobs)
        state.SkipWithError("not every job was read");
    const double n = double(state.iterations());
    const double total = (queryMs + layoutMs + pdfMs) / n;
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["query_ms"] = queryMs / n;
    state.counters["layout_ms"] = layoutMs / n;
    state.counters["pdf_ms"] = pdfMs / n;
    state.counters["total_ms"] = total;
    state.counters["pages_per_s"] = pages / (total / 1000.0);
    state.counters["ratio_to_query"] = total / (queryMs / n);
    Module_Common::ResetConnections();
}
BENCHMARK(BM_RenderDetailReport10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reads and lays out one numbered report; ms receives the read time, layoutMs the layout's.
bool ReadAndLayOut(const QString& file, const QJsonObject& definition, const QString& formula, double& ms,
                   double* layoutMs, int& rows, QString& err)
{
    Reports::ReportApplication app;
    auto doc = Reports::ReportDocument::FromJson(definition, file, err);
    if (!doc || !app.LogOnServer())
        return false;
    doc->SetRecordSelectionFormula(formula);
    QElapsedTimer t;
    t.start();
    if (!doc->Read(app.Connection(), err))
        return false;
    ms += double(t.nsecsElapsed()) / 1e6;
    rows = int(doc->Rows().size());
    if (layoutMs) {
        t.restart();
        const Reports::ReportPages pages = doc->Layout();
        *layoutMs += double(t.nsecsElapsed()) / 1e6;
    }
    return true;
}

// The same database on the ODBC road: copied into PostgreSQL once per program. "" or why not.
QString OnPostgres(const QString& sqliteFile)
{
    static const QString why = BenchPg::CopyToPostgres(sqliteFile);
    return why;
}

// The program folder in dir on the road (PrepareFolder, then on the ODBC road the database in
// PostgreSQL and the settings pointing there). False (the benchmark failed) when it cannot be.
bool PrepareRoad(const QTemporaryDir& dir, benchmark::State& state, bool odbc)
{
    if (odbc && PgTestDb::Port() == 0) {
        state.SkipWithError(BenchPg::kNoServer.toUtf8().constData());
        return false;
    }
    if (!PrepareFolder(dir, state))
        return false;
    if (odbc) {
        const QString why = OnPostgres(dir.filePath(QStringLiteral("VuviVedari.db")));
        if (!why.isEmpty()) {
            state.SkipWithError(why.toUtf8().constData());
            return false;
        }
        Roads::UseRoad(Roads::Road::Odbc, Globals::Workstation.DataSource);
    }
    return true;
}

// state.range(0): the report number (13 or 19); state.range(1): 1 on the ODBC road.
void BM_SubreportReport(benchmark::State& state)
{
    const bool odbc = state.range(1) == 1;
    state.SetLabel(odbc ? "ODBC" : "embedded");
    QTemporaryDir dir;
    if (!PrepareRoad(dir, state, odbc))
        return;
    QString err;
    Reports::ReportRequest r;
    r.ReportNumber = QString::number(state.range(0));
    r.ReportStartDate = QDate(2025, 6, 1);
    r.ReportEndDate = QDate(2025, 6, 30);
    r.ReportJobID = QString::number(200000 + kJobs / 2); // report 19: a job with follow-ups
    const Reports::ComposedReport composed = Reports::ComposeNumberedReport(r, odbc);
    const QString file = Reports::ReportFolder(composed.folder) + composed.fileName;
    QJsonObject full;
    if (!Reports::ReadReportFile(file, full, err)) {
        state.SkipWithError(err.toUtf8().constData());
        return;
    }
    QJsonObject mainOnly = full;
    mainOnly.remove(QStringLiteral("subreports"));
    double mainMs = 0;
    double readMs = 0;
    double layoutMs = 0;
    int rows = 0;
    for (auto _ : state) {
        if (!ReadAndLayOut(file, mainOnly, composed.formula, mainMs, nullptr, rows, err) ||
            !ReadAndLayOut(file, full, composed.formula, readMs, &layoutMs, rows, err)) {
            state.SkipWithError(err.toUtf8().constData());
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["main_ms"] = mainMs / n;
    state.counters["read_ms"] = readMs / n;
    state.counters["layout_ms"] = layoutMs / n;
    state.counters["total_ms"] = (readMs + layoutMs) / n;
    state.counters["read_to_main"] = readMs / mainMs;
    state.counters["total_to_main"] = (readMs + layoutMs) / mainMs;
    Module_Common::ResetConnections();
}
BENCHMARK(BM_SubreportReport)
    ->ArgNames({"report", "odbc"})
    ->ArgsProduct({{13, 19}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The program's application: it times each event the window's thread hands out, so a gap can be
// put down to the event that made it (its receiver's class and the event's type).
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_++ > 0) {
            const bool done = QApplication::notify(receiver, event);
            --depth_;
            return done;
        }
        QElapsedTimer t;
        t.start();
        const SchedTimes::Times before = SchedTimes::ThisThread();
        const QEvent::Type type = event->type();
        const char* what = receiver->metaObject()->className();
        const bool done = QApplication::notify(receiver, event);
        --depth_;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (ms > slowestMs) {
            slowestMs = ms;
            slowestTimes = SchedTimes::ThisThread() - before;
            slowest = std::string(what) + " event " + std::to_string(int(type));
        }
        return done;
    }
    void ResetSlowest()
    {
        slowestMs = 0;
        slowestTimes = {};
        slowest.clear();
    }
    double slowestMs = 0;
    // How the kernel counted the slowest event: on a processor, waiting for one.
    SchedTimes::Times slowestTimes;
    std::string slowest;

private:
    int depth_ = 0;
};

TimedApplication* App() { return static_cast<TimedApplication*>(QCoreApplication::instance()); }

// The largest gap while the event loop has nothing else to do for ms: what the machine itself
// takes from the window's thread (other programs' work).
double IdleGap(int ms)
{
    BenchLoop::GapProbe meter(1);
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    meter.Start();
    wait.exec();
    return meter.Stop().Ms();
}

// Report 13 over June 2025: every job of the month with its follow-ups.
Reports::ReportRequest Report13()
{
    Reports::ReportRequest r;
    r.ReportNumber = QStringLiteral("13");
    r.ReportStartDate = QDate(2025, 6, 1);
    r.ReportEndDate = QDate(2025, 6, 30);
    return r;
}

// state.range(0): 1 on the ODBC road.
void BM_ReportWindowGap(benchmark::State& state)
{
    const bool odbc = state.range(0) == 1;
    QTemporaryDir dir;
    if (!PrepareRoad(dir, state, odbc))
        return;
    const Reports::ReportRequest r = Report13();
    frmReport viewer;
    viewer.show();
    QCoreApplication::processEvents();

    double gapMs = 0;
    double heldMs = 0;
    double slowestMs = 0;
    SchedTimes::Times slowestTimes;
    std::string slowest;
    double idleGapMs = 0;
    double reportMs = 0;
    int pages = 0;
    int rows = 0;
    for (auto _ : state) {
        idleGapMs = qMax(idleGapMs, IdleGap(2000));
        QElapsedTimer clock;
        BenchLoop::GapProbe meter(1); // a 1 ms timer of the window's thread
        QEventLoop wait;
        bool ok = false;
        App()->ResetSlowest();
        const auto done = QObject::connect(&viewer, &frmReport::loadFinished, [&](bool loaded) {
            ok = loaded;
            wait.quit();
        });
        meter.Start();
        clock.start();
        // As the report menu's Preview does: the request handed over from a turn of the event
        // loop, so the gap counts the window's own work.
        QTimer::singleShot(0, &viewer, [&] {
            if (!viewer.LoadRequest(r))
                wait.quit();
        });
        wait.exec();
        // The report on view: the events that follow its showing (the viewer's first paint).
        QCoreApplication::processEvents();
        const double gap = meter.Stop().Ms();
        const double held = meter.Held().HeldMs();
        reportMs += double(clock.nsecsElapsed()) / 1e6;
        QObject::disconnect(done);
        if (!ok) {
            state.SkipWithError("the report did not load in its window");
            return;
        }
        gapMs = qMax(gapMs, gap);
        if (held > heldMs) {
            heldMs = held;
            slowestMs = App()->slowestMs;
            slowestTimes = App()->slowestTimes;
            slowest = App()->slowest;
        }
        pages = viewer.Viewer()->PageCount();
        rows = int(viewer.CurrentReport()->Rows().size());
    }
    if (rows < kJobs)
        state.SkipWithError("not every job was read");
    state.SetLabel(std::string(odbc ? "ODBC" : "embedded") +
                   (heldMs > 100 ? " GOAL MISSED (slowest event: " + slowest + ")" : ""));
    state.counters["slowest_event_ms"] = slowestMs;
    state.counters["slowest_cpu_ms"] = slowestTimes.RunMs();
    state.counters["slowest_runq_ms"] = slowestTimes.WaitMs();
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["gap_ms"] = gapMs;
    state.counters["held_ms"] = heldMs;
    state.counters["idle_gap_ms"] = idleGapMs;
    state.counters["report_ms"] = reportMs / double(state.iterations());
    viewer.close();
    Module_Common::ResetConnections();
}
BENCHMARK(BM_ReportWindowGap)->ArgName("odbc")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// state.range(0): 1 on the ODBC road.
void BM_ReportWindowClose(benchmark::State& state)
{
    const bool odbc = state.range(0) == 1;
    QTemporaryDir dir;
    if (!PrepareRoad(dir, state, odbc))
        return;
    const Reports::ReportRequest r = Report13();
    const QStringList connections = QSqlDatabase::connectionNames();
    double closeMs = 0;
    for (auto _ : state) {
        auto* viewer = new frmReport;
        viewer->show();
        if (!viewer->LoadRequest(r)) {
            delete viewer;
            state.SkipWithError("the report could not be asked for");
            return;
        }
        // Closed while the rows are read.
        const Reports::LoadState& load = viewer->Viewer()->Loader()->State();
        while (load.stage.load() < Reports::LoadState::Reading)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QElapsedTimer clock;
        clock.start();
        delete viewer;
        closeMs = qMax(closeMs, double(clock.nsecsElapsed()) / 1e6);
        QElapsedTimer left;
        left.start();
        while (QSqlDatabase::connectionNames() != connections && left.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (QSqlDatabase::connectionNames() != connections) {
            state.SkipWithError("the closed window's load left its connection open");
            return;
        }
    }
    state.SetLabel(std::string(odbc ? "ODBC" : "embedded") + (closeMs > 100 ? " GOAL MISSED" : ""));
    state.counters["close_ms"] = closeMs;
    Module_Common::ResetConnections();
}
BENCHMARK(BM_ReportWindowClose)
    ->ArgName("odbc")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchMain::OffscreenUnlessSet();
    PgTestDb::OdbcFolder();
    TimedApplication app(argc, argv);
    MsgBoxSeam::Enable(true);
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    Module_Common::ResetConnections();
    PgTestDb::DropDatabase(); // the database of the ODBC road, if it was made
    return failed;
}
