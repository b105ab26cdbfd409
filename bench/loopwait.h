#pragma once
// How long the GUI thread's event loop slept waiting for its next event. The loop's dispatcher
// (GLib's, in the Qt of this system) sleeps in one poll of its main context; a wrapper around
// that poll adds up the time the thread spent in it. Between two ticks of a probe's timer, the
// time the loop slept is not the program's work: the gap less that time is what the program held
// the GUI thread for. A sleep that runs past the timer's due time is the machine waking the
// thread late: a virtual machine whose host stops one of its processors for a while (here, with
// every core busy, ~100 ms at a time, and the guest's own counts show no wait: the host's time).
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <glib.h>

#include <atomic>
#include <ctime>

namespace BenchLoop {

namespace LoopWaitDetail {

inline std::atomic<long long>& SleptNs()
{
    static std::atomic<long long> ns{0};
    return ns;
}

inline GPollFunc& NextPoll()
{
    static GPollFunc next = nullptr;
    return next;
}

inline long long Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

inline gint TimedPoll(GPollFD* fds, guint count, gint timeout)
{
    const long long start = Now();
    const gint ready = NextPoll()(fds, count, timeout);
    SleptNs().fetch_add(Now() - start, std::memory_order_relaxed);
    return ready;
}

} // namespace LoopWaitDetail

// Starts counting (once a process, from the GUI thread, the application made). False when the
// loop is not GLib's: the probes then count no sleep, and a gap is all held.
inline bool CountLoopSleep()
{
    static const bool counting = [] {
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(QThread::currentThread());
        if (!loop || !QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread() ||
            !loop->inherits("QEventDispatcherGlib"))
            return false;
        GMainContext* context = g_main_context_default();
        LoopWaitDetail::NextPoll() = g_main_context_get_poll_func(context);
        g_main_context_set_poll_func(context, &LoopWaitDetail::TimedPoll);
        return true;
    }();
    return counting;
}

// The GUI thread's time asleep in the loop's poll so far, in ns.
inline long long LoopSleptNs()
{
    return LoopWaitDetail::SleptNs().load(std::memory_order_relaxed);
}

} // namespace BenchLoop
