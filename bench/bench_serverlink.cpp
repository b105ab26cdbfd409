// Round trip of one query through the server link: SendQueryWithRS of a one-row query
// against the call-center server stand-in on loopback, on a fresh demo database; goal: each
// round trip's own time within 10 ms (the link waits for its reply on the event loop: on loopback
// a trip is a fraction of a millisecond of work). A trip's own time is its time less the time the
// process's threads (the stand-in's batch thread among them) waited for a processor within it, as
// the kernel counted it: on a machine whose every core is busy one trip in tens of thousands
// waits a tick or more for a processor, which is the scheduler's, not the link's
// (slowest_own_ms; slowest_ms is the slowest trip with those waits, and beside it how the GUI
// thread's and every thread's time was counted within it). The same round trip right after the
// link's keep-alive (a frame the server does not answer). And a junk frame (BM_JunkFrame, below). A missed goal says GOAL MISSED in
// the label and the program exits 2.
#include "bench/benchmain.h"
#include "tests/common/schedstat.h"
#include "foundation/clock.h"
#include "foundation/clsrsformat.h"
#include "foundation/globals.h"
#include "foundation/heappolicy.h"
#include "foundation/programfolder.h"
#include "serverlink/core/serverlink.h"
#include "serverlink/frmsocket.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr double kGoalRoundTripMs = 10;
// The junk frame: the GUI thread never held over 100 ms, the memory it takes at most twice the
// junk (what was received and one copy) and 8 MiB (the link's own buffers), and the log at most
// 64 KB (no junk written to it).
constexpr double kGoalJunkOwnMiB = 8;
constexpr double kGoalJunkGapMs = 100;
constexpr double kGoalJunkLogKB = 64;

struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<CallCenterServer> server;
    std::unique_ptr<frmSocket> link;

    bool Start()
    {
        Module_Main::SetProgramFolder(dir.path());
        const QString db = dir.filePath(QStringLiteral("hotel.db"));
        if (QProcess::execute(QStringLiteral("bash"), {QStringLiteral(OLV_SOURCE_DIR "/scripts/make-demo-db.sh"), db}) != 0)
            return false;
        Globals::Workstation.LogQuery = 0;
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
        return QTest::qWaitFor([this] { return link->Status() == 1; }, 5000);
    }
};

// The rig lives in main, inside the application's lifetime: its link (a window) and sockets must
// be gone before the application is, which a function's static outlives (a crash at exit).
Rig* theRig = nullptr;

// The rig started once for every round-trip benchmark; false when it could not start.
bool RigStarted()
{
    static const bool started = theRig->Start();
    return started;
}

// The round trips of one benchmark: each timed, and the slowest with how the kernel counted it
// (the GUI thread's and every thread's time waiting for a processor within it, the stand-in's
// batch thread among them; every thread's time on one).
class Trips {
public:
    // One round trip of the one-row query; false when no reply came.
    bool Run(benchmark::State& state, frmSocket& link)
    {
        clsRSFormat rs;
        // The kernel's counts are read outside the benchmark's own time.
        state.PauseTiming();
        const SchedTimes::Times gui0 = SchedTimes::ThisThread();
        const SchedTimes::Times all0 = SchedTimes::AllThreads();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const bool replied =
            link.SendQueryWithRS(QStringLiteral("bench"), QStringLiteral("select CounterNo from CounterJob"), rs);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        const SchedTimes::Times gui = SchedTimes::ThisThread() - gui0;
        const SchedTimes::Times all = SchedTimes::AllThreads() - all0;
        state.ResumeTiming();
        ms_.push_back(ms);
        if (ms > slowestMs_) {
            slowestMs_ = ms;
            slowestGui_ = gui;
            slowestAll_ = all;
        }
        // The trip's own time: the program's and the stand-in's work and their answers to each
        // other, without the time their threads waited for a processor (one after the other: a
        // trip is the one thread's question, then the other's answer).
        const double own = std::max(0.0, ms - all.WaitMs());
        if (own > slowestOwnMs_) {
            slowestOwnMs_ = own;
            slowestOwnTotalMs_ = ms;
        }
        benchmark::DoNotOptimize(rs.NumRow());
        return replied;
    }
    // The figures, and GOAL MISSED when the slowest trip took over the goal.
    void Report(benchmark::State& state, const std::string& what)
    {
        std::sort(ms_.begin(), ms_.end());
        state.counters["slowest_ms"] = slowestMs_;
        state.counters["median_ms"] = ms_.empty() ? 0 : ms_[ms_.size() / 2];
        state.counters["slowest_gui_wait_ms"] = slowestGui_.WaitMs();
        state.counters["slowest_all_wait_ms"] = slowestAll_.WaitMs();
        state.counters["slowest_all_run_ms"] = slowestAll_.RunMs();
        state.counters["slowest_own_ms"] = slowestOwnMs_;
        state.counters["goal_ms"] = kGoalRoundTripMs;
        if (slowestOwnMs_ > kGoalRoundTripMs)
            BenchMain::MissedGoal(state, what + " took " + std::to_string(slowestOwnMs_) +
                                             " ms without the waits for a processor (goal " +
                                             std::to_string(int(kGoalRoundTripMs)) + "; with them " +
                                             std::to_string(slowestOwnTotalMs_) + " ms)");
    }

private:
    std::vector<double> ms_;
    double slowestMs_ = 0;
    SchedTimes::Times slowestGui_, slowestAll_;
    double slowestOwnMs_ = 0;      // the slowest trip's own time (see Run)
    double slowestOwnTotalMs_ = 0; // that trip's time with the waits for a processor
};

void BM_SendQueryWithRS(benchmark::State& state)
{
    if (!RigStarted()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    Trips trips;
    for (auto _ : state)
        if (!trips.Run(state, *theRig->link))
            state.SkipWithError("no reply");
    trips.Report(state, "a round trip");
}
// Each repetition is reported, not only their aggregates: an aggregate keeps a label only when
// every repetition has the same one, so a repetition's GOAL MISSED would go unseen (and exit 0).
BENCHMARK(BM_SendQueryWithRS)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// A query sent right after the link's keep-alive (the frame the connection timer sends after five
// seconds without a send, which the server does not answer): the operator's command that follows
// an idle spell. Each round trip within the same 10 ms.
void BM_SendQueryAfterKeepAlive(benchmark::State& state)
{
    if (!RigStarted()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    frmSocket& link = *theRig->link;
    const QString keepAlive = QString(QChar(2)) + QStringLiteral("TEST|MSGU There?|") + QChar(3);
    const QTcpSocket* socket = link.Link().findChild<QTcpSocket*>(QStringLiteral("Winsock1"));
    if (!socket) {
        state.SkipWithError("the link has no socket");
        return;
    }
    Trips trips;
    for (auto _ : state) {
        // Sent as the timer's tick sends it: handed to the socket, which writes it on the event
        // loop's next pass.
        if (!link.SendData(keepAlive) || !QTest::qWaitFor([&] { return socket->bytesToWrite() == 0; }, 5000)) {
            state.SkipWithError("the keep-alive was not sent");
            return;
        }
        if (!trips.Run(state, link))
            state.SkipWithError("no reply");
    }
    trips.Report(state, "a round trip after the keep-alive");
}
BENCHMARK(BM_SendQueryAfterKeepAlive)->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(3);

// Resident memory of the process, in bytes: now (VmRSS) or its peak (VmHWM, which a stalled
// event loop cannot miss).
qint64 ResidentBytes(const QByteArray& field = "VmRSS:")
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

// Starts the peak of resident memory afresh at its present level.
void ResetPeakResident()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A broken or hostile server: sends a frame start, then 17 MiB without a frame end, then one
// notice frame, from a thread of its own on a plain socket (its work is not the link's).
class JunkPeer {
public:
    explicit JunkPeer(QByteArray bytes) : bytes_(std::move(bytes))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] {
            client_ = ::accept(listener_, nullptr, nullptr);
            for (qsizetype sent = 0; client_ >= 0 && sent < bytes_.size();) {
                const ssize_t n =
                    ::send(client_, bytes_.constData() + sent, size_t(bytes_.size() - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
            }
        });
    }
    ~JunkPeer()
    {
        thread_.join();
        if (client_ >= 0)
            ::close(client_);
        ::close(listener_);
    }
    quint16 Port() const { return port_; }

private:
    QByteArray bytes_;
    int listener_ = -1;
    int client_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
};

// What one junk run measured.
struct JunkFigures {
    double logKB = 0, rssMiB = 0, heldMiB = 0, gapMs = 0;
};

// One junk run in this process: the link reads the junk and the notice after it. False when the
// notice never came.
// The junk's size: OLV_BENCH_JUNK_MIB changes it (0 shows the machine's own timer gaps).
qsizetype JunkBytes()
{
    return qEnvironmentVariableIsSet("OLV_BENCH_JUNK_MIB")
               ? qsizetype(qEnvironmentVariableIntValue("OLV_BENCH_JUNK_MIB")) * 1024 * 1024
               : qsizetype(17) * 1024 * 1024;
}

bool MeasureJunk(JunkFigures& figures)
{
    const qsizetype kJunk = JunkBytes();
    QTemporaryDir dir;
    Module_Main::SetProgramFolder(dir.path());
    Globals::Workstation.LogQuery = 1;
    QByteArray bytes = '\x02' + QByteArray(kJunk, 'x') + "\x02MSAL|JOB42|RMDCall back|\x03";
    JunkPeer peer(std::move(bytes));
    QFile ini(dir.filePath(QStringLiteral("VADazuze.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[General]\r\nCCServerPort=%1\r\n").arg(peer.Port()).toUtf8());
    ini.close();
    ResetPeakResident();
    const qint64 rssBefore = ResidentBytes();
    qint64 rssPeak = rssBefore;
    qsizetype held = 0;
    QElapsedTimer clock;
    qint64 last = 0, widest = 0;
    bool read = false;
    {
        ServerLink link;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            widest = std::max(widest, clock.elapsed() - last);
            last = clock.elapsed();
            rssPeak = std::max(rssPeak, ResidentBytes());
            held = std::max(held, link.ReceiveHeldBytes());
        });
        clock.start();
        tick.start();
        link.Load();
        link.Timer1()->stop();
        link.Timer2()->stop();
        read = QTest::qWaitFor([&] { return link.PendingNotices().size() == 1; }, 60000);
        tick.stop();
        rssPeak = std::max({rssPeak, ResidentBytes(), ResidentBytes("VmHWM:")});
        link.Unload();
    }
    const QString log =
        dir.filePath(QStringLiteral("Log/SCK-") + Clock::Today().toString(QStringLiteral("yyyy-MM-dd")) +
                     QStringLiteral(".log"));
    figures.logKB = double(QFileInfo(log).size()) / 1024;
    figures.rssMiB = double(rssPeak - rssBefore) / (1024 * 1024);
    figures.heldMiB = double(held) / (1024 * 1024);
    figures.gapMs = double(widest);
    Globals::Workstation.LogQuery = 0;
    return read;
}

// Set in the environment of this program run again for the junk alone.
constexpr char kJunkChild[] = "OLV_BENCH_JUNK_CHILD";

// The junk run stands alone: this program run again in a process of its own for it, so its memory
// figure does not depend on what the heap of an earlier benchmark holds.
void BM_JunkFrame(benchmark::State& state)
{
    JunkFigures figures;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kJunkChild), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit) {
            state.SkipWithError("the junk run's process did not end");
            return;
        }
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || out.size() != 4) {
            state.SkipWithError("the notice after the junk never came");
            return;
        }
        figures = {out[0].toDouble(), out[1].toDouble(), out[2].toDouble(), out[3].toDouble()};
    }
    state.counters["log_KB"] = figures.logKB;
    state.counters["rss_growth_MiB"] = figures.rssMiB;
    state.counters["cutter_held_MiB"] = figures.heldMiB;
    state.counters["longest_gap_ms"] = figures.gapMs;
    const double junkMiB = double(JunkBytes()) / (1024 * 1024);
    std::string missed;
    if (figures.gapMs > kGoalJunkGapMs)
        missed += " the GUI thread was held " + std::to_string(int(figures.gapMs)) + " ms;";
    if (figures.rssMiB > 2 * junkMiB + kGoalJunkOwnMiB)
        missed += " memory grew " + std::to_string(int(figures.rssMiB)) + " MiB for " + std::to_string(int(junkMiB)) +
                  " MiB of junk;";
    if (figures.logKB > kGoalJunkLogKB)
        missed += " the log grew " + std::to_string(int(figures.logKB)) + " KB;";
    if (!missed.empty())
        BenchMain::MissedGoal(state, missed.substr(1));
}
BENCHMARK(BM_JunkFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The heap as Olvarin keeps it (its main makes the same setting).
    Module_Common::KeepFreedBlocks();
    BenchMain::OffscreenUnlessSet();
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kJunkChild)) {
        JunkFigures figures;
        const bool read = MeasureJunk(figures);
        std::printf("%f %f %f %f\n", figures.logKB, figures.rssMiB, figures.heldMiB, figures.gapMs);
        return read ? 0 : 1;
    }
    Rig rig;
    theRig = &rig;
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    return failed;
}
