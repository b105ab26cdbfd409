// Round trip of one query through the server link: SendQueryWithRS of a one-row query
// against the call-center server stand-in on loopback, on a fresh demo database.
#include "foundation/clsrsformat.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "serverlink/frmsocket.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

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

void BM_SendQueryWithRS(benchmark::State& state)
{
    static Rig rig;
    static const bool started = rig.Start();
    if (!started) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    for (auto _ : state) {
        clsRSFormat rs;
        if (!rig.link->SendQueryWithRS(QStringLiteral("bench"), QStringLiteral("select CounterNo from CounterJob"), rs))
            state.SkipWithError("no reply");
        benchmark::DoNotOptimize(rs.NumRow());
    }
}
BENCHMARK(BM_SendQueryWithRS)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
