#pragma once
// The largest gap between two beats of a 10 ms timer on the GUI thread while a watch lives: a
// thread that waits for a statement misses every beat of the wait, one that keeps its event
// loop running misses none.
//
// A test tells the two apart by the wait's own length: a window held by a statement that waits
// for a lock misses beats for the whole wait, one that answers misses at most what it does itself
// between two beats (well under half the wait). A gap does not count the time the thread stood
// ready to run while every processor was taken (the kernel's count for the thread): on an
// over-full machine that alone can pass a second, while a thread held by a wait is asleep, not
// ready, and misses the whole wait all the same. How short the gaps are is a benchmark's figure.
#include "schedstat.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace TestSupport {

class GapWatch {
public:
    GapWatch()
    {
        QObject::connect(&beat_, &QTimer::timeout, [this] { Beat(); });
        beat_.setInterval(10);
        clock_.start();
        beat_.start();
    }
    // The largest gap so far, in milliseconds (up to now), less the time the thread stood ready.
    qint64 Largest()
    {
        Beat();
        return largest_;
    }

    // The largest gap a window that answers can show while a statement waits lockWaitSeconds.
    static qint64 AnsweringBound(int lockWaitSeconds) { return qint64(lockWaitSeconds) * 1000 / 2; }

private:
    void Beat()
    {
        const qint64 now = clock_.elapsed();
        const qint64 readyNs = SchedTimes::ThisThread().waitNs;
        largest_ = std::max(largest_, now - last_ - (readyNs - lastReadyNs_) / 1000000);
        last_ = now;
        lastReadyNs_ = readyNs;
    }
    QTimer beat_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 largest_ = 0;
    qint64 lastReadyNs_ = SchedTimes::ThisThread().waitNs;
};

} // namespace TestSupport
