#pragma once
// Helpers that run the event loop: for a time, as a program idles, or until a condition holds.
// The loop's largest gap is measured by bench/gapprobe.h.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace BenchLoop {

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
