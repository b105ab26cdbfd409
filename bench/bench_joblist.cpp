// Loading 10,000 jobs into the main window's job list: the whole load (with the pause before
// the query switched off) and, apart, the query on its own, so the time spent outside the
// query (building the statement, rendering the rows into grdJob) can be read off.
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/msgbox.h"
#include "foundation/programfolder.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/joblistquery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kJobs = 10000;

bool MakeDatabase(const QString& file)
{
    QFile schema(QStringLiteral(OLV_SOURCE_DIR "/db/schema-sqlite.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    const QString rows = QStringLiteral(R"SQL(
INSERT INTO tbJobDetail (sJobType, Description) VALUES ('001', 'Housekeeping'), ('002', 'Engineering');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, sJobType, nAssignType,
    sAssignToUser, sAssignToDept, sRemarks, dtSettledDate, sNotifyUsers, nCount, sAddedUserDept, sCourtesy,
    Duration, dtNextExpire, sMobileNo, nPicture)
SELECT 100000 + i, datetime('now', 'localtime', 'start of day', '+' || (i % 600) || ' seconds'), 'op1', i % 9,
    printf('%04d', 1000 + i % 300), 'Guest ' || i, CASE WHEN i % 2 = 0 THEN '001' ELSE '002' END, i % 2,
    '3101', 'Housekeeping', 'Guest ' || i || '-1xExtra Towels please', NULL, '', i % 4, 'Call Centre', i % 2,
    20, datetime('now', 'localtime', '+' || (i % 90) || ' minutes'), '60-3101', 0
FROM n;
)SQL").arg(kJobs);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    bool ok = sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, rows.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

void BM_LoadJobMaster10000(benchmark::State& state)
{
    QTemporaryDir dir;
    Module_Main::SetProgramFolder(dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString file = dir.path() + QStringLiteral("/VuviVedari.db");
    if (!MakeDatabase(file)) {
        state.SkipWithError("the database could not be made");
        return;
    }
    Globals::SQLServer = false;
    Globals::DataSource = file;
    Globals::UserID = QStringLiteral("op1");
    Globals::UserDept = QStringLiteral("Call Centre");
    Globals::UserJobTypeFilter = QStringLiteral("(a.sJobType = '001' OR a.sJobType = '002')");
    Globals::UseSystemDate = true;

    frmMain window;
    window.LoadPauseMs = 0;
    window.EndProgram = [] {};
    Globals::MainForm = &window;
    window.Load();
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
