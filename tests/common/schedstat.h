#pragma once
// How the kernel counted a stretch of wall-clock time (/proc/<task>/schedstat): the time the
// process's threads spent on a processor, and the time they spent waiting for one while they
// could run. A slow stretch on a busy machine that was mostly spent waiting for a processor is
// the scheduler's; one spent on a processor, or asleep (on a lock, a thread, a socket, a
// timer), is the program's. Each read opens a file (the sums, one per thread): tens of
// microseconds.
#include <QDir>
#include <QElapsedTimer>
#include <QString>

#include <sys/resource.h>

#include <cstdio>

namespace SchedTimes {

struct Times {
    qint64 runNs = 0;  // on a processor
    qint64 waitNs = 0; // runnable, waiting for a processor
    Times operator-(const Times& o) const { return {runNs - o.runNs, waitNs - o.waitNs}; }
    double RunMs() const { return double(runNs) / 1e6; }
    double WaitMs() const { return double(waitNs) / 1e6; }
};

inline Times Read(const char* path)
{
    Times t;
    if (std::FILE* f = std::fopen(path, "r")) {
        long long run = 0, wait = 0;
        if (std::fscanf(f, "%lld %lld", &run, &wait) == 2)
            t = {run, wait};
        std::fclose(f);
    }
    return t;
}

// The processor time of the whole process so far (user and system, every thread's, those that
// have ended as well), in ms.
inline double ProcessCpuMs()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

// The calling thread's times so far.
inline Times ThisThread() { return Read("/proc/thread-self/schedstat"); }

// A wall clock less the time the calling thread stood ready to run while every processor was
// taken: what the thread itself spent, at work or asleep (on a lock, a socket, a timer). A test
// that tells a wait from no wait by the time a call took reads this one, so that an over-full
// machine does not pass for a wait. Started and read on the same thread.
class HeldTimer {
public:
    void start()
    {
        readyNs_ = ThisThread().waitNs;
        wall_.start();
    }
    qint64 elapsed() const { return wall_.elapsed() - (ThisThread().waitNs - readyNs_) / 1000000; }

private:
    QElapsedTimer wall_;
    qint64 readyNs_ = 0;
};

// The sums over every thread of the process so far (a thread that ended meanwhile drops out of
// the sum: take both ends of a stretch while the same threads live).
inline Times AllThreads()
{
    Times sum;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        const Times t = Read(QStringLiteral("/proc/self/task/%1/schedstat").arg(task).toLatin1().constData());
        sum.runNs += t.runNs;
        sum.waitNs += t.waitNs;
    }
    return sum;
}

} // namespace SchedTimes
