#pragma once
// The event loop's largest gap, as a person at the window feels it: a 10 ms timer that keeps
// the largest interval between two of its ticks (how long the GUI thread was held in one
// step), and a helper that runs the event loop until a condition holds.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace BenchLoop {

class EventLoopProbe {
public:
    EventLoopProbe()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            largestNs_ = qMax(largestNs_, now - lastNs_);
            lastNs_ = now;
        });
    }
    void Start()
    {
        largestNs_ = 0;
        clock_.start();
        lastNs_ = 0;
        timer_.start();
    }
    // Stops the probe; the gap still open counts as well.
    double StopLargestGapMs()
    {
        timer_.stop();
        largestNs_ = qMax(largestNs_, clock_.nsecsElapsed() - lastNs_);
        return double(largestNs_) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    qint64 largestNs_ = 0;
};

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
