// The program's end while the station's worker and threads it let go still use the database, on
// both roads, each run a program of its own (a child of the test): the program ends through the
// application object's end, a hundred times in a row, without running a work still queued then or
// opening a connection once the end has begun; and a wait that the application's quit ends returns
// only once its work has ended (the work may use what lives in the waiting frame).
#include "demohotelroad.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/letgo.h"
#include "foundation/programfolder.h"
#include "foundation/recordset.h"
#include "foundation/stationworker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace e2e_programend {

using Roads::Road;

const char* const kFolderVariable = "OLV_END_FOLDER";

// A mark a child leaves in its folder, and whether it is there.
void Mark(const QString& folder, const char* name, const QByteArray& what = "1")
{
    QFile file(QDir(folder).filePath(QLatin1String(name)));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(what);
}
QString Marked(const QString& folder, const char* name)
{
    return TestSupport::ReadFile(QDir(folder).filePath(QLatin1String(name)));
}

// Opened once the program's end has begun: the first routine of the application object's end
// (the last one added) opens it.
std::atomic<bool> g_ending{false};
// Set once the child's first work runs on the worker, and once it has read.
std::atomic<bool> g_running{false};
std::atomic<bool> g_read{false};

void WaitForTheEnd()
{
    while (!g_ending.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The children. Each sets its road from what the parent gave it.
class ProgramEndChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = qEnvironmentVariable(kFolderVariable);
        if (folder_.isEmpty())
            GTEST_SKIP() << "run by the parent test only";
        Module_Main::SetProgramFolder(folder_);
        Roads::UseRoad(qEnvironmentVariable("OLV_END_ROAD") == QLatin1String("odbc") ? Road::Odbc : Road::SQLite,
                       qEnvironmentVariable("OLV_END_DB"));
        Globals::Workstation.LockWaitSeconds = 2;
    }
    QString folder_;
};

// A program's life: connections opened on several threads at once as it starts; as it ends a
// read still running on the worker, another queued behind it, and a thread let go that opens a
// connection once that read is done.
TEST_F(ProgramEndChild, DISABLED_StartsAndEnds)
{
    const QString sql = QStringLiteral("select count(*) from tbLinenItem");
    {
        std::atomic<bool> go{false};
        std::atomic<int> opened{0};
        std::vector<std::thread> starting;
        for (int k = 0; k < 4; ++k)
            starting.emplace_back([&go, &opened, k] {
                while (!go.load())
                    std::this_thread::yield();
                const QString name = QStringLiteral("end.start.%1").arg(k);
                if (Module_Common::OpenConnection(name, Module_Common::MainConnectionLogin()))
                    ++opened;
                Module_Common::RemoveConnection(name);
            });
        go = true;
        for (std::thread& thread : starting)
            thread.join();
        ASSERT_EQ(opened.load(), 4) << Module_Common::CurrentError().description.toStdString();
    }
    QObject window;
    const QString folder = folder_;
    Module_Common::PostToStationWorker(
        Module_Common::MainConnectionLogin(),
        [folder, sql](QSqlDatabase& db, QString& errText) {
            g_running = true;
            WaitForTheEnd();
            // The end takes the works not started out of the queue (at most a while: a program
            // that does not goes on here).
            for (int waited = 0; waited < 2000 && Module_Common::StationWorksPending() > 1; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Module_Common::Recordset rs;
            const bool read = Module_Common::RunOnConnection(db, sql, rs, errText);
            Mark(folder, "running-ended", read ? "read" : errText.toUtf8());
            g_read = true;
            return read;
        },
        &window, {});
    while (!g_running.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Module_Common::PostToStationWorker(
        Module_Common::MainConnectionLogin(),
        [folder](QSqlDatabase&, QString&) {
            Mark(folder, "queued-ran");
            return true;
        },
        &window, {});
    Module_Common::RunLetGo([folder] {
        while (!g_read.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const bool opened = Module_Common::OpenConnection(QStringLiteral("end.late"), Module_Common::MainConnectionLogin());
        Module_Common::RemoveConnection(QStringLiteral("end.late"));
        Mark(folder, "late-connection", opened ? "opened" : "refused");
    });
    qAddPostRoutine([] { g_ending = true; });
}

// A wait on the worker that the application's quit ends: the call returns once the work, which
// writes into the waiting frame, has ended.
TEST_F(ProgramEndChild, DISABLED_QuitsDuringAWait)
{
    bool workEnded = false;
    int count = -1;
    QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
    const Module_Common::StationOutcome out = Module_Common::RunOnStationWorker(
        Module_Common::MainConnectionLogin(),
        [&workEnded, &count](QSqlDatabase& db, QString& errText) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            Module_Common::Recordset rs;
            const bool read =
                Module_Common::RunOnConnection(db, QStringLiteral("select count(*) from tbLinenItem"), rs, errText);
            count = read ? rs.Value(0).toInt() : -1;
            workEnded = true;
            return read;
        },
        Module_Common::StationWorkKind::Reads);
    Mark(folder_, "wait-returned", workEnded ? "after the work" : "before the work");
    EXPECT_TRUE(out.ok) << out.errText.toStdString();
    EXPECT_GT(count, 0);
}

class ProgramEnd : public DemoHotelRoad {
protected:
    // Runs the child test named once in a folder of its own; its exit code, or why it did not end.
    QString RunChild(const char* test, const QString& folder, int* exitCode)
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kFolderVariable), folder);
        env.insert(QStringLiteral("OLV_END_ROAD"), GetParam() == Road::Odbc ? QStringLiteral("odbc") : QStringLiteral("sqlite"));
        env.insert(QStringLiteral("OLV_END_DB"), dbFile_);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ProgramEndChild.") + QLatin1String(test),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        if (!child.waitForStarted(TestSupport::Scaled(60000)))
            return QStringLiteral("it did not start");
        if (!child.waitForFinished(TestSupport::Scaled(60000))) {
            child.kill();
            child.waitForFinished(10000);
            return QStringLiteral("it did not end within a minute");
        }
        *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        output_ = QString::fromUtf8(child.readAll());
        return QString();
    }

    QString output_;
};

// A program's end that spins is rare (once in a run of many); a child takes 2-3 s on a busy machine,
// so the suite ends ten of them and OLV_PROGRAM_ENDS=100 runs the hundred in a row.
TEST_P(ProgramEnd, AProgramEndsRunAfterRunWithoutUsingTheDatabaseOnceItsEndHasBegun)
{
    const QString folder = Path(QStringLiteral("child"));
    bool given = false;
    const int runs = qEnvironmentVariableIntValue("OLV_PROGRAM_ENDS", &given);
    for (int run = 1; run <= (given && runs > 0 ? runs : 10); ++run) {
        int exitCode = -1;
        const QString why = RunChild("DISABLED_StartsAndEnds", folder, &exitCode);
        ASSERT_EQ(why, QString()) << "run " << run;
        ASSERT_EQ(exitCode, 0) << "run " << run << ":\n" << output_.toStdString();
        ASSERT_EQ(Marked(folder, "running-ended"), QStringLiteral("read")) << "run " << run;
        ASSERT_EQ(Marked(folder, "queued-ran"), QString()) << "run " << run << ": a work queued as the program ended ran";
        ASSERT_EQ(Marked(folder, "late-connection"), QStringLiteral("refused"))
            << "run " << run << ": a connection was opened once the program's end had begun";
    }
}

TEST_P(ProgramEnd, AWaitTheApplicationsQuitEndsReturnsOnceItsWorkHasEnded)
{
    const QString folder = Path(QStringLiteral("child"));
    int exitCode = -1;
    ASSERT_EQ(RunChild("DISABLED_QuitsDuringAWait", folder, &exitCode), QString());
    EXPECT_EQ(Marked(folder, "wait-returned"), QStringLiteral("after the work")) << output_.toStdString();
    EXPECT_EQ(exitCode, 0) << output_.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, ProgramEnd, Roads::Both(), Roads::Name);

} // namespace e2e_programend
