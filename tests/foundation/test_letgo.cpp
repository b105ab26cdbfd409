// Threads let go by their owners (a read stopped as its window closed, a report load cancelled as
// its viewer closed, a statement's cancel): the owner does not wait for them, the program's end
// does, so that none still uses the database drivers or Qt as they are taken down at exit (a
// report load let go as the program ended crashed it there).
#include "foundation/letgo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadStorage>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

enum class Kind { QtThread, RunLetGo };

// Lets go a thread of kind that runs work.
void LetGoThread(Kind kind, std::function<void()> work)
{
    if (kind == Kind::RunLetGo) {
        Module_Common::RunLetGo(std::move(work));
        return;
    }
    QThread* thread = QThread::create(std::move(work));
    thread->start();
    ASSERT_TRUE(Module_Common::LetGo(thread));
}

class LetGoThreads : public ::testing::TestWithParam<Kind> {};

// The owner does not wait; WaitForLetGoThreads does, and a QThread let go is deleted once ended.
TEST_P(LetGoThreads, TheOwnerGoesOnAndTheWaitEndsWithTheThread)
{
    std::atomic<bool> gate{false};
    std::atomic<bool> done{false};
    LetGoThread(GetParam(), [&] {
        while (!gate.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        done = true;
    });
    EXPECT_FALSE(Module_Common::WaitForLetGoThreads(0));
    gate = true;
    EXPECT_TRUE(Module_Common::WaitForLetGoThreads(60000));
    EXPECT_TRUE(done.load());
}

// A QThread let go after it ended is left to its owner.
TEST(LetGoThreadsEnded, AThreadThatHadEndedStaysWithItsOwner)
{
    QThread* thread = QThread::create([] {});
    thread->start();
    ASSERT_TRUE(thread->wait(60000));
    EXPECT_FALSE(Module_Common::LetGo(thread));
    delete thread;
}

// A thread's last steps after its finished signal (Qt's clean-up, here a thread-local object whose
// end waits on the test) are not waited for by the slot that takes its outcome: DeleteWhenEnded
// returns at once, and the thread object goes once the thread has ended, the event loop running.
TEST(DeleteWhenEnded, TheSlotThatTakesTheOutcomeDoesNotWaitForTheThreadsLastSteps)
{
    struct LastStep {
        std::atomic<bool>* release;
        std::atomic<bool>* releasedInTime;
        ~LastStep()
        {
            // Long enough that a slot waiting for the thread comes back after it, not for ever.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!release->load() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            *releasedInTime = release->load();
        }
    };
    static QThreadStorage<LastStep*> lastSteps;
    std::atomic<bool> release{false}, releasedInTime{false};
    QThread* thread = QThread::create([&] { lastSteps.setLocalData(new LastStep{&release, &releasedInTime}); });
    QPointer<QThread> watched(thread);
    bool took = false;
    QObject::connect(
        thread, &QThread::finished, QCoreApplication::instance(),
        [&] {
            Module_Common::DeleteWhenEnded(thread);
            took = true;
            release = true; // the thread's last step ends only now
        },
        Qt::QueuedConnection);
    thread->start();
    QElapsedTimer since;
    since.start();
    while (!watched.isNull() && since.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(took);
    EXPECT_TRUE(releasedInTime.load()) << "the slot waited for the thread's last step";
    EXPECT_TRUE(watched.isNull()) << "the thread object was not deleted once the thread had ended";
    EXPECT_TRUE(Module_Common::WaitForLetGoThreads(60000));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LetGoThreads, ::testing::Values(Kind::QtThread, Kind::RunLetGo),
                         [](const auto& info) { return info.param == Kind::QtThread ? "QtThread" : "RunLetGo"; });

// The child: lets a thread go that finishes its work a moment after the program has begun to
// end, and ends.
TEST(DISABLED_LetGoChild, EndsWhileAThreadLetGoWorks)
{
    const QString marker = qEnvironmentVariable("OLV_LETGO_MARKER");
    if (marker.isEmpty())
        GTEST_SKIP() << "run by the parent test only";
    const Kind kind = qEnvironmentVariable("OLV_LETGO_KIND") == QLatin1String("qt") ? Kind::QtThread : Kind::RunLetGo;
    LetGoThread(kind, [marker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        QFile file(marker);
        if (file.open(QIODevice::WriteOnly))
            file.write("ended");
    });
}

// The program's end waits for the threads it let go: the child's thread ends its work.
TEST_P(LetGoThreads, TheProgramsEndWaitsForThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath(QStringLiteral("ended"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OLV_LETGO_MARKER"), marker);
    env.insert(QStringLiteral("OLV_LETGO_KIND"), GetParam() == Kind::QtThread ? QStringLiteral("qt") : QStringLiteral("std"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DISABLED_LetGoChild.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(60000));
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    EXPECT_TRUE(QFile::exists(marker)) << "the program ended before the thread it let go";
}

} // namespace
