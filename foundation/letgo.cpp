// Threads let go by their owners, waited for by the program's end.
#include "letgo.h"

#include "foundation/database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Module_Common {

namespace {

struct LetGoThreads {
    std::mutex lock;
    std::condition_variable ended;
    int running = 0;                 // RunLetGo's threads
    QList<QPointer<QThread>> qthreads; // LetGo's (main thread only)
};

LetGoThreads& Threads()
{
    // Never destroyed: a thread that outlives the wait at exit may still end into it. The
    // program's end waits for them once it has ended the database layer (a thread let go that
    // opens a connection then is refused).
    static LetGoThreads* const threads = [] {
        PrepareDatabaseLayer();
        return new LetGoThreads;
    }();
    return *threads;
}

} // namespace

void WaitForItAtTheEnd(QThread* thread)
{
    LetGoThreads& all = Threads();
    all.qthreads.removeAll(nullptr);
    all.qthreads.append(thread);
}

bool LetGo(QThread* thread)
{
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (thread->isFinished()) {
        QObject::disconnect(thread, &QThread::finished, thread, &QObject::deleteLater);
        return false;
    }
    WaitForItAtTheEnd(thread);
    return true;
}

void DeleteWhenEnded(QThread* thread)
{
    if (thread->wait(QDeadlineTimer(0))) {
        delete thread;
        return;
    }
    WaitForItAtTheEnd(thread);
    auto* look = new QTimer(thread);
    look->setInterval(1);
    QObject::connect(look, &QTimer::timeout, thread, [thread, look] {
        if (!thread->wait(QDeadlineTimer(0)))
            return;
        look->stop();
        thread->deleteLater();
    });
    look->start();
}

void RunLetGo(std::function<void()> work)
{
    LetGoThreads& all = Threads();
    {
        const std::lock_guard<std::mutex> hold(all.lock);
        ++all.running;
    }
    std::thread([&all, work = std::move(work)] {
        work();
        const std::lock_guard<std::mutex> hold(all.lock);
        --all.running;
        all.ended.notify_all();
    }).detach();
}

bool WaitForLetGoThreads(int ms)
{
    LetGoThreads& all = Threads();
    const QDeadlineTimer deadline(ms);
    bool none = true;
    for (const QPointer<QThread>& thread : std::as_const(all.qthreads)) {
        if (thread && !thread->wait(deadline))
            none = false;
    }
    std::unique_lock<std::mutex> hold(all.lock);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline.remainingTime());
    return all.ended.wait_until(hold, until, [&all] { return all.running == 0; }) && none;
}

} // namespace Module_Common
