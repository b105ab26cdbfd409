// The GUI thread's largest gap while another station holds the table the window reads, so that
// its readers wait too (LOCK TABLE ... IN ACCESS EXCLUSIVE MODE on PostgreSQL, BEGIN EXCLUSIVE on
// the embedded SQLite file) and gives it back after about 2 s, with the main window up (every
// statement on the station's worker). On the demo hotel, the call-center stand-in running the
// client's SQL on a thread of its own, as the job list opens the settling windows:
//
//   case 0 Idle:          the event loop with nothing to do under the lock (the baseline);
//   case 1 FollowUpOpen:  the follow-up window opened on a job (tbJobMaster held);
//   case 2 AssignOpen:    the re-assignment window opened on a job;
//   case 3 CourtesyOpen:  the courtesy-call window opened on a job;
//   case 4 EditorOpen:    the divert editor opened (tbPagingGroupDivert held);
//   case 5 EditorSave:    a save of its chosen row, which waits for the lock and goes through;
//   case 6 RefusedReload: in the duty-manager code editor (tbDMCode held), a save of its chosen
//                         row refused once the station's lock wait ran out, and the list's reload
//                         after it, which waits until the lock is given back (0.3 s after the
//                         refusal was told).
//
// Each figure is measured from the action until the lock was given back and the station's worker
// is idle again, on the embedded road (odbc:0) and on the ODBC road (odbc:1, PostgreSQL on
// 127.0.0.1:OLV_PG_PORT), each road's cases in a row at one station. gap_ms: the largest gap over
// the iterations, with how the kernel counted the GUI thread's time within that gap (on a
// processor, waiting for one, asleep: gap_cpu_ms, gap_runq_ms), which tells the program's own work
// from a busy machine's scheduling; held_ms: the most the program held the GUI thread in one gap
// (the gap less the event loop's own sleep in it, bench/loopwait.h). A window standing in for the
// station's main window is on the screen before the first case, as at a station. Goal: held_ms
// under 150 ms (exit 2 when missed); a case whose work did not happen (no window, no refusal, a
// lock not taken) fails.
#include "bench/benchmain.h"
#include "bench/eventloopprobe.h"
#include "bench/gapprobe.h"
#include "bench/pgroad.h"
#include "foundation/heappolicy.h"
#include "lockholder.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "joblookup/frmassignjob.h"
#include "joblookup/frmcourtesy.h"
#include "joblookup/frmreplymessage.h"
#include "joblookup/joblookupwindows.h"
#include "messaging/frmdmcodeinput.h"
#include "routingconfig/frmdivert.h"
#include "serverlink/cachedlists.h"
#include "serverlink/frmsocket.h"
#include "standins/callcenterserver.h"
#include "standins/httpendpoint.h"
#include "standins/sqlbatch.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr double kGoalGapMs = 150;
constexpr int kHeldMs = 2000;        // how long the other station holds the table
constexpr int kWaitThroughSeconds = 4; // a lock wait that outlasts the hold: the statement goes through
constexpr int kRefusedSeconds = 1;     // a lock wait the hold outlasts: the save is refused
constexpr int kSettleMs = 30000;       // the most a case may take to settle before it failed
const QString kJob = QStringLiteral("10001");

enum Case { Idle, FollowUpOpen, AssignOpen, CourtesyOpen, EditorOpen, EditorSave, RefusedReload, kCases };
const char* const kCaseNames[] = {"Idle",          "FollowUpOpen", "AssignOpen",   "CourtesyOpen",
                                  "EditorOpen",    "EditorSave",   "RefusedReload"};

// The station's main window as the cases find it: on the screen and painted before any settling
// window opens, so that what the program does once, as its first window shows (the font
// configuration read and the fonts listed, the style's and the glyphs' first paint: about 80 ms of
// work on the GUI thread, twice that on a busy machine), is behind it as it is at a station. A
// window with the kinds of controls the main window shows: a menu, a toolbar, a list with rows,
// labels, a box, a status bar. It stays open for the whole run.
std::unique_ptr<QMainWindow>& MainWindowStandIn()
{
    static std::unique_ptr<QMainWindow> main;
    return main;
}

QString ShowMainWindowStandIn()
{
    std::unique_ptr<QMainWindow>& main = MainWindowStandIn();
    if (main)
        return QString();
    main = std::make_unique<QMainWindow>();
    main->setWindowTitle(QStringLiteral("Station"));
    main->menuBar()->addMenu(QStringLiteral("&Main"))->addAction(QStringLiteral("E&xit"));
    main->addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Reply Job"));
    auto* centre = new QWidget();
    auto* layout = new QVBoxLayout(centre);
    layout->addWidget(new QLabel(QStringLiteral("Job list")));
    auto* box = new QComboBox();
    box->addItems({QStringLiteral("Opened"), QStringLiteral("Pending")});
    layout->addWidget(box);
    layout->addWidget(new QLineEdit(QStringLiteral("10001")));
    auto* list = new QTreeWidget();
    list->setHeaderLabels({QStringLiteral("Job"), QStringLiteral("Room"), QStringLiteral("Remarks")});
    for (int i = 0; i < 40; ++i)
        list->addTopLevelItem(new QTreeWidgetItem(
            {QString::number(10001 + i), QString::number(101 + i), QStringLiteral("Air-con not cooling")}));
    layout->addWidget(list);
    main->setCentralWidget(centre);
    main->statusBar()->showMessage(QStringLiteral("Ready"));
    main->resize(1024, 700);
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get()))
        return QStringLiteral("the main window stand-in was not shown");
    main->repaint();
    return QString();
}

// One station over the demo hotel on a road: its program folder, the call-center stand-in, the
// server link and the web endpoint, as the job list's windows find them once the main window is up.
struct Rig {
    Roads::Road road;
    QTemporaryDir dir;
    QString dbFile;
    HttpEndpoint web;
    std::unique_ptr<CallCenterServer> server;
    std::unique_ptr<frmSocket> link;

    explicit Rig(Roads::Road r) : road(r) {}
    ~Rig()
    {
        Module_Common::SetMainWindowUp(false);
        Globals::SocketForm = nullptr;
        Module_Main::ReleaseCachedLists();
        link.reset();
        server.reset();
        Module_Common::CloseStationConnection();
        Module_Common::ResetConnections();
        MsgBoxSeam::Enable(false);
    }

    // "" or why the station could not be set up.
    QString Start()
    {
        if (!dir.isValid())
            return QStringLiteral("no temporary folder");
        Module_Main::SetProgramFolder(dir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("registry")));
        Globals::Reset();
        dbFile = dir.filePath(QStringLiteral("hotel.db"));
        if (road == Roads::Road::Odbc) {
            if (PgTestDb::Port() == 0)
                return BenchPg::kNoServer;
            const QString why =
                PgTestDb::PrepareDatabase(QStringLiteral(OLV_SOURCE_DIR "/db/postgres-compat.sql"));
            if (!why.isEmpty())
                return why;
        }
        if (const QString why = Roads::MakeDemoHotel(road, dbFile); !why.isEmpty())
            return why;
        Globals::Workstation.LogQuery = 0;
        Globals::User.UserID = QStringLiteral("admin");
        Globals::User.UseSystemDate = true;
        Globals::User.StartDate = QDate::currentDate();
        QString error;
        server = std::make_unique<CallCenterServer>(
            StandinDb::OpenExecutor(road == Roads::Road::Odbc, Roads::RoadSource(road, dbFile), &error));
        if (!error.isEmpty())
            return error;
        CallCenterServer::Options options;
        options.port = 0;
        if (!server->Start(options))
            return QStringLiteral("the call-center stand-in cannot listen");
        QFile ini(dir.filePath(QStringLiteral("VADazuze.ini")));
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write the settings");
        ini.write(QStringLiteral("[General]\r\nMAC=ST01\r\nCCServerIP=127.0.0.1\r\nCCServerPort=%1\r\n")
                      .arg(server->Port())
                      .toUtf8());
        ini.close();
        link = std::make_unique<frmSocket>();
        link->ReplyTimeoutSec = 10;
        link->Load();
        link->Timer1()->stop();
        link->Timer2()->stop();
        if (!QTest::qWaitFor([this] { return link->Status() == 1; }, 10000))
            return QStringLiteral("the server link did not connect");
        QDir().mkpath(dir.filePath(QStringLiteral("www")));
        web.SetRoot(dir.filePath(QStringLiteral("www")));
        if (web.Listen() == 0)
            return QStringLiteral("the web endpoint cannot listen");
        Globals::Workstation.URL = QStringLiteral("http://127.0.0.1:%1").arg(web.Port());
        Globals::SocketForm = link.get();
        Globals::Session.RefreshBusy = false;
        Module_Main::LoadJobTypeList(link.get());
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();
        // As in the program once its main window is up: every statement on the station's worker.
        Module_Common::SetMainWindowUp(true);
        return ShowMainWindowStandIn();
    }
};

// One rig at a time (the road lives in the globals): made again when the road changes.
std::unique_ptr<Rig>& Current()
{
    static std::unique_ptr<Rig> rig;
    return rig;
}

Rig* RigFor(Roads::Road road, QString& why)
{
    std::unique_ptr<Rig>& rig = Current();
    if (rig && rig->road == road)
        return rig.get();
    rig.reset();
    rig = std::make_unique<Rig>(road);
    why = rig->Start();
    if (!why.isEmpty()) {
        rig.reset();
        return nullptr;
    }
    return rig.get();
}

using BenchLoop::Gap;
using BenchLoop::GapProbe;

// Runs the event loop until the station's worker has nothing left to do; false when it did not
// settle within the bound.
bool SettleWorker(const QElapsedTimer& since)
{
    for (;;) {
        auto answered = std::make_shared<bool>(false);
        Module_Common::AfterStationWorks(QCoreApplication::instance(), [answered] { *answered = true; });
        BenchLoop::RunUntil([&] { return *answered || since.elapsed() > kSettleMs; });
        if (!*answered)
            return false;
        if (Module_Common::StationWorksPending() == 0)
            return true;
    }
}

// A configuration editor as the cases drive it: the table another station holds, the list of
// rows and the button that saves the chosen row.
struct Editor {
    std::function<QWidget*()> open; // shown
    const char* table;
    const char* list;
    const char* save;
};

template <typename W>
QWidget* Shown()
{
    auto* w = new W();
    w->resize(1100, 640);
    w->show();
    return w;
}

const Editor kDivert{Shown<frmDivert>, "tbPagingGroupDivert", "ListView1", "cmdUpdate"};
const Editor kDutyCodes{Shown<frmDMCodeInput>, "tbDMCode", "lstCode", "cmdUpdate"};

QAbstractItemView* EditorList(const Editor& e, QWidget* w)
{
    return w ? w->findChild<QAbstractItemView*>(QLatin1String(e.list)) : nullptr;
}

// The editor opened with the table free, its first row chosen with the mouse: "" or why not.
QString EditorWithRowChosen(const Editor& e, QPointer<QWidget>& w)
{
    w = e.open();
    QAbstractItemView* list = EditorList(e, w);
    if (!list)
        return QStringLiteral("the editor has no list ") + QLatin1String(e.list);
    QElapsedTimer since;
    since.start();
    BenchLoop::RunUntil([&] { return list->model()->rowCount() > 0 || since.elapsed() > kSettleMs; });
    if (list->model()->rowCount() == 0)
        return QStringLiteral("the editor's list holds no rows");
    const QModelIndex first = list->model()->index(0, 2);
    list->scrollTo(first);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    if (!SettleWorker(since))
        return QStringLiteral("the chosen row was not read");
    return QString();
}

QWidget* OpenSettling(Case c)
{
    switch (c) {
    case FollowUpOpen: return JobLookupWindows::OpenFollowUpWindow(kJob, QString());
    case AssignOpen: return JobLookupWindows::OpenAssignJobWindow(kJob);
    case CourtesyOpen: return JobLookupWindows::OpenCourtesyWindow(kJob);
    default: return nullptr;
    }
}

// Under the other station's lock: starts the probe, acts, runs the loop until the lock was given
// back and the worker is idle, and gives the largest gap (negative, with why, when the work could
// not be done). With releaseWhen, the other station gives the lock back a moment after it holds
// (looked at from the event loop, also during the action) instead of after kHeldMs.
Gap g_lastGap;  // the last GapUnderLock's, with its parts
Gap g_lastHeld; // the gap of the last GapUnderLock the program held the GUI thread longest in
constexpr int kReleaseAfterMs = 300;

double GapUnderLock(Rig& rig, const char* table, const std::function<void()>& act, QString& why,
                    const std::function<bool()>& releaseWhen = {})
{
    Roads::LockHolder other(rig.road, rig.dbFile,
                            rig.road == Roads::Road::Odbc
                                ? QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(QLatin1String(table))
                                : QStringLiteral("BEGIN EXCLUSIVE"),
                            kHeldMs);
    if (!other.WaitHeld()) {
        why = QStringLiteral("the other station could not take the lock: ") + other.Error();
        return -1;
    }
    QTimer release;
    QElapsedTimer sinceSeen;
    if (releaseWhen) {
        QObject::connect(&release, &QTimer::timeout, [&] {
            if (!sinceSeen.isValid() && releaseWhen())
                sinceSeen.start();
            if (sinceSeen.isValid() && sinceSeen.elapsed() >= kReleaseAfterMs) {
                release.stop();
                other.Release();
            }
        });
        release.start(10);
    }
    GapProbe probe;
    QElapsedTimer since;
    since.start();
    probe.Start();
    act();
    BenchLoop::RunUntil([&] { return since.elapsed() >= kHeldMs + 100; });
    release.stop();
    const bool settled = SettleWorker(since);
    g_lastGap = probe.Stop();
    g_lastHeld = probe.Held();
    const double gap = g_lastGap.Ms();
    other.Join();
    if (!settled) {
        why = QStringLiteral("the station's worker did not settle");
        return -1;
    }
    if (!other.Error().isEmpty()) {
        why = other.Error();
        return -1;
    }
    return gap;
}

// One iteration of the case: the largest gap, or negative with why.
double RunCase(Rig& rig, Case c, QString& why)
{
    MsgBoxSeam::Clear();
    Globals::Workstation.LockWaitSeconds = c == RefusedReload ? kRefusedSeconds : kWaitThroughSeconds;
    switch (c) {
    case Idle: return GapUnderLock(rig, "tbJobMaster", [] {}, why);
    case FollowUpOpen:
    case AssignOpen:
    case CourtesyOpen: {
        QPointer<QWidget> w;
        const double gap = GapUnderLock(rig, "tbJobMaster", [&] { w = OpenSettling(c); }, why);
        const QString told = MsgBoxSeam::ShownTexts().join(u'\n');
        if (gap >= 0 && (w.isNull() || !w->isVisible()))
            why = QStringLiteral("the window did not stay open: ") + told;
        else if (gap >= 0 && !told.isEmpty())
            why = QStringLiteral("the window said: ") + told;
        delete w.data();
        return why.isEmpty() ? gap : -1;
    }
    case EditorOpen: {
        QPointer<QWidget> w;
        const double gap = GapUnderLock(rig, kDivert.table, [&] { w = kDivert.open(); }, why);
        if (gap >= 0 && (!EditorList(kDivert, w) || EditorList(kDivert, w)->model()->rowCount() == 0))
            why = QStringLiteral("the divert editor's list was not read after the lock");
        delete w.data();
        return why.isEmpty() ? gap : -1;
    }
    case EditorSave:
    case RefusedReload: {
        const Editor& e = c == EditorSave ? kDivert : kDutyCodes;
        QPointer<QWidget> w;
        why = EditorWithRowChosen(e, w);
        auto* save = w ? w->findChild<QAbstractButton*>(QLatin1String(e.save)) : nullptr;
        if (why.isEmpty() && (!save || !save->isEnabled()))
            why = QStringLiteral("the editor's ") + QLatin1String(e.save) + QStringLiteral(" is not there to click");
        double gap = -1;
        qint64 clickMs = 0;
        if (why.isEmpty()) {
            MsgBoxSeam::Clear();
            // A refused save's reload waits for the lock until the other station gives it back, a
            // moment after the refusal was told (the reload's own lock wait is as short as the
            // save's: a hold of a fixed length would end about as its wait ran out).
            std::function<bool()> refused;
            if (c == RefusedReload)
                refused = [] {
                    return MsgBoxSeam::ShownTexts().join(u'\n').contains(Module_Common::LockWaitText(kRefusedSeconds));
                };
            gap = GapUnderLock(
                rig, e.table,
                [&] {
                    QElapsedTimer click;
                    click.start();
                    QTest::mouseClick(save, Qt::LeftButton);
                    clickMs = click.elapsed();
                },
                why, refused);
        }
        const QString told = MsgBoxSeam::ShownTexts().join(u'\n');
        if (gap >= 0 && c == RefusedReload && !told.contains(Module_Common::LockWaitText(kRefusedSeconds)))
            why = QStringLiteral("the save was not refused for the lock: ") + told;
        else if (gap >= 0 && c == EditorSave && !told.isEmpty())
            why = QStringLiteral("the save said: ") + told;
        else if (gap >= 0 && (!EditorList(e, w) || EditorList(e, w)->model()->rowCount() == 0))
            why = QStringLiteral("the editor's list is empty after the save");
        else if (gap >= 0 && c == RefusedReload && !static_cast<frmDMCodeInput*>(w.data())->ReloadFailed().isEmpty())
            why = QStringLiteral("the reload after the refusal failed: ") +
                  static_cast<frmDMCodeInput*>(w.data())->ReloadFailed();
        // The save (and the reload after a refusal) ran to its end within the click, the window's
        // loop running meanwhile: it took as long as the lock held.
        std::fprintf(stderr, "%s: the click returned after %lld ms\n", kCaseNames[c], static_cast<long long>(clickMs));
        delete w.data();
        return why.isEmpty() ? gap : -1;
    }
    default: why = QStringLiteral("no such case"); return -1;
    }
}

void BM_GuiGapUnderLock(benchmark::State& state)
{
    const auto c = static_cast<Case>(state.range(0));
    const auto road = state.range(1) ? Roads::Road::Odbc : Roads::Road::SQLite;
    QString why;
    Rig* rig = RigFor(road, why);
    if (!rig) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    double largest = 0;
    Gap parts; // the largest gap's
    Gap held;  // the gap the program held the GUI thread longest in
    for (auto _ : state) {
        const double gap = RunCase(*rig, c, why);
        if (gap < 0) {
            state.SkipWithError((std::string(kCaseNames[c]) + ": " + why.toStdString()).c_str());
            return;
        }
        if (gap >= largest)
            parts = g_lastGap;
        largest = std::max(largest, gap);
        if (g_lastHeld.HeldMs() >= held.HeldMs())
            held = g_lastHeld;
    }
    state.counters["gap_ms"] = largest;
    state.counters["held_ms"] = held.HeldMs();
    state.counters["goal_ms"] = kGoalGapMs;
    state.counters["gap_cpu_ms"] = parts.RunMs();
    state.counters["gap_runq_ms"] = parts.WaitMs();
    state.SetLabel(kCaseNames[c]);
    std::fprintf(stderr,
                 "%s %s: largest GUI-thread gap %.1f ms (on a processor %.1f ms, waiting for one %.1f ms, "
                 "asleep %.1f ms, %.1f of it the event loop waiting for its next event); the most the program "
                 "held the thread in one gap %.1f ms\n",
                 road == Roads::Road::Odbc ? "odbc" : "sqlite", kCaseNames[c], largest, parts.RunMs(),
                 parts.WaitMs(), parts.AsleepMs(), parts.LoopMs(), held.HeldMs());
    if (held.HeldMs() >= kGoalGapMs)
        BenchMain::MissedGoal(state, std::string(kCaseNames[c]) + ": the GUI thread was held " +
                                         std::to_string(held.HeldMs()) + " ms in one gap, the goal is under " +
                                         std::to_string(kGoalGapMs) + " ms");
}

BENCHMARK(BM_GuiGapUnderLock)
    ->ArgNames({"case", "odbc"})
    ->ArgsProduct({{Idle, FollowUpOpen, AssignOpen, CourtesyOpen, EditorOpen, EditorSave, RefusedReload}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The heap as Olvarin keeps it (its main makes the same setting).
    Module_Common::KeepFreedBlocks();
    BenchMain::OffscreenUnlessSet();
    PgTestDb::OdbcFolder(); // before any ODBC use of the process
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    Current().reset();
    MainWindowStandIn().reset();
    Module_Common::ResetConnections();
    PgTestDb::DropDatabase();
    return failed;
}
