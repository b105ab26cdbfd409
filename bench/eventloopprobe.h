#pragma once
// The event loop's largest gap, as a person at the window feels it: a 10 ms timer that keeps
// the largest interval between two of its ticks (how long the GUI thread was held in one
// step), the largest of what the program held it for (a gap less the loop's own sleep in it,
// bench/loopwait.h), and a helper that runs the event loop until a condition holds.
#include "bench/loopwait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace BenchLoop {

class EventLoopProbe {
public:
    EventLoopProbe()
    {
        CountLoopSleep();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        largestNs_ = 0;
        heldNs_ = 0;
        clock_.start();
        lastNs_ = 0;
        lastSleptNs_ = LoopSleptNs();
        timer_.start();
    }
    // Stops the probe; the gap still open counts as well.
    double StopLargestGapMs()
    {
        timer_.stop();
        Tick();
        return double(largestNs_) / 1e6;
    }
    // The most the program held the GUI thread for in one gap (after the stop).
    double LargestHeldMs() const { return double(heldNs_) / 1e6; }

private:
    void Tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        const long long slept = LoopSleptNs();
        largestNs_ = qMax(largestNs_, now - lastNs_);
        heldNs_ = qMax(heldNs_, now - lastNs_ - qint64(slept - lastSleptNs_));
        lastNs_ = now;
        lastSleptNs_ = slept;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    qint64 largestNs_ = 0;
    qint64 heldNs_ = 0;
    long long lastSleptNs_ = 0;
};

// Runs the event loop for ms, as a program idles: asleep in the loop's wait (QTest::qWait sleeps
// 10 ms at a time outside it, which a probe would count as held).
inline void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the condition holds.
inline void RunUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    loop.exec();
}

} // namespace BenchLoop
