#pragma once
// The event loop's largest gap (a timer's longest interval between two ticks, 10 ms apart unless
// asked), and how the kernel counted the GUI thread's time within it (/proc/thread-self/schedstat):
// on a processor, waiting for one while it could run, and neither (asleep: waiting for a lock, a
// thread or the system). On a busy machine a gap mostly spent waiting for a processor is the
// scheduler's; one spent on a processor is the program's own work on the GUI thread; one spent
// asleep, a wait for another thread (a lock it holds) or, where the event loop slept in it
// (bench/loopwait.h), the machine waking the thread late. A gap less the loop's sleep in it is what
// the program held the GUI thread for: the probe keeps the largest of those as well, which the
// goals are judged on.
#include "bench/loopwait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace BenchLoop {

struct Gap {
    qint64 ns = 0, runNs = 0, waitNs = 0;
    qint64 endNs = 0;   // when it ended, from the probe's start
    qint64 loopNs = 0;  // the event loop asleep in it, waiting for its next event
    double Ms() const { return double(ns) / 1e6; }
    // What the program held the GUI thread for: the gap less the loop's sleep.
    double HeldMs() const { return double(std::max<qint64>(0, ns - loopNs)) / 1e6; }
    double LoopMs() const { return double(loopNs) / 1e6; }
    double RunMs() const { return double(runNs) / 1e6; }
    double WaitMs() const { return double(waitNs) / 1e6; }
    double AsleepMs() const { return double(std::max<qint64>(0, ns - runNs - waitNs)) / 1e6; }
    double EndMs() const { return double(endNs) / 1e6; }
};

class GapProbe {
public:
    // intervalMs: the timer's (10 ms unless a benchmark looks closer).
    explicit GapProbe(int intervalMs = 10)
    {
        CountLoopSleep();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        largest_ = Gap();
        held_ = Gap();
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
    // The gap in which the program held the GUI thread longest (after Stop).
    Gap Held() const { return held_; }

private:
    struct Sample {
        qint64 at = 0, run = 0, wait = 0, loop = 0;
    };
    Sample Take() const
    {
        Sample s;
        s.at = clock_.nsecsElapsed();
        s.loop = LoopSleptNs();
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
        const Gap gap{now.at - last_.at, now.run - last_.run, now.wait - last_.wait, now.at, now.loop - last_.loop};
        if (gap.ns > largest_.ns)
            largest_ = gap;
        if (gap.HeldMs() > held_.HeldMs())
            held_ = gap;
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    Sample last_;
    Gap largest_;
    Gap held_;
};

} // namespace BenchLoop
