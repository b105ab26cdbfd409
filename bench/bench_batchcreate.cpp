// Batch create of the room call paths over 2,000 rooms: the "Batch Create" page of the call-path
// tabs (EscalationPathTabs) on the demo hotel with 2,000 more rooms (5000 to 6999), its "Create"
// handler writing one row per room in one transaction. The page is out of sight in frmEscalation
// (its tab is hidden and disabled), so the benchmark drives the tabs' own widget, where the
// handler and its boxes are the same. Counters: rooms (rows written per run) and click_ms (the
// whole handler: range, room and duplicate reads, the transaction). Between runs the rows are
// removed outside the timing. A run that does not write a row for every room fails the program.
// The goal: the handler holds the window at most 500 ms on average for the 2,000 rooms (a quarter
// of a millisecond a room: one transaction on the embedded database writes thousands of rows in
// that time); over it the label says GOAL MISSED and the program exits 2.
#include "bench/benchmain.h"
#include "foundation/heappolicy.h"
#include "routingconfig/escalationpathtabs.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/msgbox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

constexpr int kRooms = 2000;
constexpr double kGoalMs = 500;

bool Exec(const QString& file, const QByteArray& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

bool MakeDatabase(const QString& file)
{
    QProcess make;
    make.start(QStringLiteral("bash"), {QStringLiteral(OLV_SOURCE_DIR "/scripts/make-demo-db.sh"), file});
    if (!make.waitForFinished(120000) || make.exitCode() != 0)
        return false;
    return Exec(file,
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO Room (RoomNo, ExtNo, GroupID, BlockNo) "
                               "SELECT CAST(5000 + i AS TEXT), CAST(5000 + i AS TEXT), 'Deluxe', '2' FROM n;")
                    .arg(kRooms - 1)
                    .toUtf8());
}

void BM_BatchCreate2000Rooms(benchmark::State& state)
{
    QTemporaryDir dir;
    Module_Main::SetProgramFolder(dir.path());
    const QString file = dir.filePath(QStringLiteral("VuviVedari.db"));
    if (!MakeDatabase(file)) {
        state.SkipWithError("the benchmark's database could not be made");
        return;
    }
    Globals::Workstation.SQLServer = false;
    Globals::Workstation.DataSource = QStringLiteral("VuviVedari.db");
    Globals::User.UserID = QStringLiteral("admin");
    EscalationPathTabs w;
    w.LoadChoices();
    w.SetEditEnabled(true);
    const auto set = [&w](const char* name, const QString& text) {
        w.findChild<QComboBox*>(QLatin1String(name))->setEditText(text);
    };
    set("cboStartRm", QStringLiteral("5000"));
    set("cboEndRm", QString::number(5000 + kRooms - 1));
    set("cboJobType1", QStringLiteral("888"));
    set("cboLevel1", QStringLiteral("0"));
    set("cboPager1", QStringLiteral("9901"));

    double clickMs = 0;
    int rooms = kRooms; // the fewest rows a run wrote
    for (auto _ : state) {
        MsgBoxSeam::Clear();
        QElapsedTimer t;
        t.start();
        w.Command1_Click();
        clickMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // The box says how many were made, and the table holds them.
        const int said = MsgBoxSeam::ShownTexts().value(0).section(QLatin1Char(' '), 0, 0).toInt();
        QString err;
        Module_Common::Recordset rs;
        const int stored =
            Module_Common::ExecRS(
                QStringLiteral("select count(*) from tbRoomEscalationDetail where sJobType = '888'"), rs, err)
                ? rs.Text(0).toInt()
                : 0;
        rs.Close();
        rooms = qMin(rooms, qMin(said, stored));
        Module_Common::ExecQuery(QStringLiteral("delete from tbRoomEscalationDetail where sJobType = '888'"),
                                 err);
        state.ResumeTiming();
    }
    if (rooms != kRooms)
        state.SkipWithError("the batch create did not write a row for every room");
    state.counters["rooms"] = rooms;
    const double meanMs = clickMs / double(state.iterations());
    state.counters["click_ms"] = meanMs;
    state.counters["goal_ms"] = kGoalMs;
    if (meanMs > kGoalMs)
        BenchMain::MissedGoal(state, "the batch create took " + std::to_string(int(meanMs)) + " ms (goal " +
                                         std::to_string(int(kGoalMs)) + ")");
    Module_Common::ResetConnections();
}
BENCHMARK(BM_BatchCreate2000Rooms)->Unit(benchmark::kMillisecond)->Iterations(5);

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
    return failed;
}
