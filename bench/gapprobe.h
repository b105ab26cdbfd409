#pragma once
// The event loop's largest gap (a 10 ms timer's longest interval between two ticks), and how the
// kernel counted the GUI thread's time within it (/proc/thread-self/schedstat): on a processor,
// waiting for one while it could run, and neither (asleep: waiting for a lock, a thread or the
// system). On a busy machine a gap mostly spent waiting for a processor is the scheduler's; one
// spent on a processor is the program's own work on the GUI thread; one spent asleep, a wait for
// another thread (a lock it holds).
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace BenchLoop {

struct Gap {
    qint64 ns = 0, runNs = 0, waitNs = 0;
    qint64 endNs = 0; // when it ended, from the probe's start
    double Ms() const { return double(ns) / 1e6; }
    double RunMs() const { return double(runNs) / 1e6; }
    double WaitMs() const { return double(waitNs) / 1e6; }
    double AsleepMs() const { return double(std::max<qint64>(0, ns - runNs - waitNs)) / 1e6; }
    double EndMs() const { return double(endNs) / 1e6; }
};

class GapProbe {
public:
    GapProbe()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        largest_ = Gap();
        clock_.start();
        last_ = Take();
        timer_.start();
    }
    // Stops the probe; the gap still open counts as well.
    Gap Stop()
    {
        timer_.stop();
        Tick();
        return largest_;
    }

private:
    struct Sample {
        qint64 at = 0, run = 0, wait = 0;
    };
    Sample Take() const
    {
        Sample s;
        s.at = clock_.nsecsElapsed();
        if (std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
            long long run = 0, wait = 0;
            if (std::fscanf(f, "%lld %lld", &run, &wait) == 2) {
                s.run = run;
                s.wait = wait;
            }
            std::fclose(f);
        }
        return s;
    }
    void Tick()
    {
        const Sample now = Take();
        if (now.at - last_.at > largest_.ns)
            largest_ = Gap{now.at - last_.at, now.run - last_.run, now.wait - last_.wait, now.at};
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    Sample last_;
    Gap largest_;
};

} // namespace BenchLoop
