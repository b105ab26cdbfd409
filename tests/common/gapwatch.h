#pragma once
// The largest gap between two beats of a 10 ms timer on the GUI thread while a watch lives: a
// thread that waits for a statement misses every beat of the wait, one that keeps its event
// loop running misses none.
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
    // The largest gap so far, in milliseconds (up to now).
    qint64 Largest()
    {
        Beat();
        return largest_;
    }

private:
    void Beat()
    {
        const qint64 now = clock_.elapsed();
        largest_ = std::max(largest_, now - last_);
        last_ = now;
    }
    QTimer beat_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 largest_ = 0;
};

} // namespace TestSupport
