// A room search of the query window over 10,000 jobs of one room (each with a follow-up, every
// fourth with a reminder), among 5,000 jobs of other rooms: the three statements through the
// server link to the call-center server stand-in (query_ms), and the rest of the search, the
// result tree built, shown, expanded and drawn (build_ms). The goal: build_ms at most twice
// query_ms.
#include "bench/benchmain.h"
#include "bench/joblistdb.h"
#include "foundation/globals.h"
#include "foundation/heappolicy.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/msgbox.h"
#include "joblookup/frmquery.h"
#include "serverlink/frmsocket.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>


#include <memory>

namespace {

constexpr int kJobs = 10000;
constexpr double kGoalBuildPerQuery = 2; // build_ms at most twice query_ms

bool MakeDatabase(const QString& file)
{
    const QString rows = QStringLiteral(R"SQL(
INSERT INTO tbJobDetail (sJobType, Description) VALUES ('001', 'Housekeeping'), ('002', 'Engineering');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode, sJobType, sGuestName,
    nAssignType, sAssignToDept, sAssignToUser, sRemarks, sAddedUserDept)
SELECT 100000 + i, datetime('2025-05-01 00:00:00', '+' || (i * 2) || ' minutes'), 'op1', i % 5,
    CASE WHEN i <= %2 THEN '1101' ELSE printf('%04d', 2000 + i % 300) END, '51101', 'G' || i,
    CASE WHEN i % 2 = 0 THEN '001' ELSE '002' END, 'Guest ' || i, 0, 'Aisha Rahman', '3101',
    'Guest ' || i || '-1xExtra Towels please', 'Call Centre'
FROM n;
INSERT INTO tbJobFollowUp (nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew)
SELECT nJobID, 'op1', datetime(dtAddedDate, '+10 minutes'), 0, 'Completed ** op1 ** Done', 0 FROM tbJobMaster;
INSERT INTO tbJobReminder (nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew, sPagingName)
SELECT nJobID, '[System]', datetime(dtAddedDate, '+20 minutes'), 1, 'Job not completed in 20 min', 0, '9901'
FROM tbJobMaster WHERE nJobID % 4 = 0;
)SQL")
                             .arg(kJobs + 5000)
                             .arg(kJobs);
    return BenchDb::MakeDatabase(file, rows);
}

struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<CallCenterServer> server;
    std::unique_ptr<frmSocket> link;
    std::unique_ptr<frmQuery> window;
    bool Start()
    {
        Module_Main::SetProgramFolder(dir.path());
        const QString db = dir.filePath(QStringLiteral("hotel.db"));
        if (!MakeDatabase(db))
            return false;
        Globals::Workstation.LogQuery = 0;
        Globals::Workstation.DataSource = db;
        Globals::User.UserID = QStringLiteral("op1");
        server = std::make_unique<CallCenterServer>(StandinDb::OpenSqliteExecutor(db));
        CallCenterServer::Options options;
        options.port = 0;
        if (!server->Start(options))
            return false;
        QFile ini(dir.filePath(QStringLiteral("VADazuze.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        ini.write(QStringLiteral("[General]\r\nCCServerPort=%1\r\n").arg(server->Port()).toUtf8());
        ini.close();
        link = std::make_unique<frmSocket>();
        link->Load();
        link->Timer1()->stop();
        link->Timer2()->stop();
        link->ReplyTimeoutSec = 120;
        if (!QTest::qWaitFor([this] { return link->Status() == 1; }, 5000))
            return false;
        window = std::make_unique<frmQuery>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->SetLink(link.get());
        window->Load();
        window->findChild<QDateEdit*>(QStringLiteral("cboStartDate"))->setDate(QDate(2025, 5, 1));
        window->findChild<QDateEdit*>(QStringLiteral("cboEndDate"))->setDate(QDate(2025, 6, 30));
        window->resize(989, 793);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
};

// The rig lives in main, inside the application's lifetime: its link (a window) and sockets must
// be gone before the application is, which a function's static outlives (a crash at exit).
Rig* theRig = nullptr;

void BM_QueryRoomSearch(benchmark::State& state)
{
    Rig& rig = *theRig;
    static const bool started = rig.Start();
    if (!started) {
        state.SkipWithError("the rig did not start");
        return;
    }
    double queryNs = 0, buildNs = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        QElapsedTimer total;
        total.start();
        const bool ok = rig.window->RefreshtvwByRoomNo(QStringLiteral("1101"));
        QApplication::processEvents(); // the tree drawn
        const qint64 all = total.nsecsElapsed();
        if (!ok || rig.window->Result().ChildKeys(QStringLiteral("LVL:1101")).size() != kJobs) {
            state.SkipWithError("the room's jobs were not all found");
            return;
        }
        queryNs += double(rig.window->LastTreeQueryNs());
        buildNs += double(all - rig.window->LastTreeQueryNs());
        ++runs;
    }
    state.counters["query_ms"] = queryNs / double(runs) / 1e6;
    state.counters["build_ms"] = buildNs / double(runs) / 1e6;
    state.counters["build_per_query"] = buildNs / queryNs;
    state.counters["goal_build_per_query"] = kGoalBuildPerQuery;
    state.counters["nodes"] = double(rig.window->Result().Count());
    if (buildNs > kGoalBuildPerQuery * queryNs)
        BenchMain::MissedGoal(state, "the tree took " + std::to_string(buildNs / queryNs) + "x the query");
}
BENCHMARK(BM_QueryRoomSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // The heap as Olvarin keeps it (its main makes the same setting).
    Module_Common::KeepFreedBlocks();
    BenchMain::OffscreenUnlessSet();
    QApplication app(argc, argv);
    Rig rig;
    theRig = &rig;
    MsgBoxSeam::Enable(true);
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    return failed;
}
