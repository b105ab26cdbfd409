#include "foundation/heappolicy.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib> // defines __GLIBC__ where the C library is glibc
#include <deque>
#include <mutex>
#include <thread>
#include <ctime>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Module_Common {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

#if defined(__GLIBC__)
// Pieces of free memory taken from the heap at a time, largest first.
constexpr size_t kLargestPiece = size_t(64) << 20;
constexpr size_t kSmallestPiece = size_t(32) << 10;
#endif

// Leaves the processor to the threads waiting for one, before a call that holds the heap: the
// thread comes back with a time slice of its own before it, so the call is rarely cut short by
// the scheduler (the heap held meanwhile, while whoever allocates waits for it).
void LeftTheProcessor()
{
    std::this_thread::yield();
}

// A call into the heap that held it for ms, cpuMs of it on a processor.
template <typename Record>
void Held(Record& r, double ms, double cpuMs)
{
    if (ms > r.longestHoldMs) {
        r.longestHoldMs = ms;
        r.longestHoldCpuMs = cpuMs;
    }
}

} // namespace

GiveBackPieces GiveBackInPieces(size_t freeBytes, const std::function<void()>& betweenPieces)
{
    GiveBackPieces done;
#if defined(__GLIBC__)
    const auto pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    std::vector<void*> held;
    held.reserve(freeBytes / kSmallestPiece + 1);
    size_t taken = 0;
    for (size_t size = kLargestPiece; size >= kSmallestPiece;) {
        if (taken + size > freeBytes) {
            size /= 2;
            continue;
        }
        const auto* const breakBefore = static_cast<const char*>(sbrk(0));
        const Clock::time_point start = Clock::now();
        const double cpu = ThreadCpuMs();
        auto* const piece = static_cast<char*>(std::malloc(size));
        const double pieceCpuMs = ThreadCpuMs() - cpu; // within the call's span
        Held(done, MsSince(start), pieceCpuMs);
        if (!piece)
            break;
        held.push_back(piece);
        // The piece's whole pages (the heap's own header lies before it): the piece is ours now,
        // so no other thread touches them while they go back.
        const uintptr_t first = (uintptr_t(piece) + pageSize - 1) & ~(pageSize - 1);
        const uintptr_t end = (uintptr_t(piece) + size) & ~(pageSize - 1);
        if (end > first && madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED) == 0) {
            done.bytes += end - first;
            ++done.pieces;
        }
        if (sbrk(0) != breakBefore || piece + size > breakBefore) {
            // No free piece of this size left: the heap grew for it (the piece then begins with
            // the heap's free top, given back with it), or the C library mapped it on its own.
            // Smaller ones may remain.
            size /= 2;
        } else {
            taken += size;
        }
        if (betweenPieces)
            betweenPieces();
        // Another thread that wants the processor (the GUI thread) runs before the next piece.
        LeftTheProcessor();
    }
    for (void* piece : held) {
        LeftTheProcessor();
        const Clock::time_point start = Clock::now();
        const double cpu = ThreadCpuMs();
        std::free(piece);
        const double freeCpuMs = ThreadCpuMs() - cpu;
        Held(done, MsSince(start), freeCpuMs);
    }
    // No trim of the C library's after them: it would go over every free block again, each
    // piece's pages included, holding the heap's lock throughout. What stays is the free blocks
    // smaller than a piece, and the heap's address space (its pages given back).
#else
    (void)freeBytes;
    (void)betweenPieces;
#endif
    return done;
}

namespace {

// The thread that measures the heap and trims it, asked by GiveBackFreeMemory. It lives as long
// as the process (never destroyed: no static destructor waits on it at exit).
class GiveBackThread {
public:
    static GiveBackThread& Get()
    {
        static GiveBackThread* const keeper = [] {
            auto* k = new GiveBackThread;
            std::thread([k] { k->Run(); }).detach();
            return k;
        }();
        return *keeper;
    }

    void Ask(double callMs)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        ++record_.asked;
        record_.longestCallMs = std::max(record_.longestCallMs, callMs);
        wake_.notify_one();
    }

    void Release(std::function<bool()> release)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        releases_.push_back(std::move(release));
        wake_.notify_one();
    }

    GiveBackRecord WaitDone()
    {
        std::unique_lock<std::mutex> hold(lock_);
        done_.wait(hold, [this] { return served_ == record_.asked && releases_.empty() && !releasing_; });
        return record_;
    }

private:
    void Run()
    {
        // At the priority of the thread that started it (the GUI thread), never below: nearly all
        // this thread does is done holding the heap's one lock (each free, the heap's measure, a
        // piece taken), and a thread that allocates waits for that lock until the holder runs
        // again. On a busy machine a thread at a lower priority waits a hundred milliseconds and
        // more for a processor, lock held, while the GUI thread waits on it; at the same priority
        // it runs again within a few. It leaves the processor to the others between pieces.
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [this] { return served_ != record_.asked || !releases_.empty(); });
            if (!releases_.empty()) {
                // Freed here, in the order asked, before a give back asked after them measures.
                std::function<bool()> release = std::move(releases_.front());
                releases_.pop_front();
                releasing_ = true;
                hold.unlock();
                const Clock::time_point start = Clock::now();
                const double cpu = ThreadCpuMs();
                for (bool more = true; more;) { // a step at a time, each on a slice of its own
                    LeftTheProcessor();
                    more = release();
                }
                release = nullptr;
                const double releaseCpuMs = ThreadCpuMs() - cpu;
                const double releaseMs = MsSince(start);
                hold.lock();
                if (releaseMs > record_.longestReleaseMs) {
                    record_.longestReleaseMs = releaseMs;
                    record_.longestReleaseCpuMs = releaseCpuMs;
                }
                releasing_ = false;
                done_.notify_all();
                continue;
            }
            const int asked = record_.asked; // the requests made meanwhile are served by this one
            hold.unlock();
            double trimMs = -1, trimCpuMs = 0, measureMs = 0, measureCpuMs = 0;
            GiveBackPieces pieces;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
            // The measure goes over every free block holding the heap: it counts as a hold.
            LeftTheProcessor();
            const Clock::time_point measured = Clock::now();
            const double measuredCpu = ThreadCpuMs();
            const struct mallinfo2 heap = mallinfo2();
            measureCpuMs = ThreadCpuMs() - measuredCpu;
            measureMs = MsSince(measured);
            if (rule_.Decide(heap.uordblks, heap.fordblks)) {
                const Clock::time_point start = Clock::now();
                const double cpu = ThreadCpuMs();
                pieces = GiveBackInPieces(heap.fordblks);
                trimCpuMs = ThreadCpuMs() - cpu;
                trimMs = MsSince(start);
            }
#endif
            hold.lock();
            Held(record_, measureMs, measureCpuMs);
            record_.longestMeasureMs = std::max(record_.longestMeasureMs, measureMs);
            if (trimMs >= 0) {
                ++record_.trims;
                if (trimMs > record_.longestTrimMs) {
                    record_.longestTrimMs = trimMs;
                    record_.longestTrimCpuMs = trimCpuMs;
                }
                Held(record_, pieces.longestHoldMs, pieces.longestHoldCpuMs);
            }
            served_ = asked;
            done_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    GiveBackRecord record_;
    int served_ = 0;
    std::deque<std::function<bool()>> releases_;
    bool releasing_ = false;
    GiveBackRule rule_; // used by the thread alone
};

} // namespace

void KeepFreedBlocks()
{
#if defined(__GLIBC__)
    // No block on a mapping of its own (freed, it would go back to the system whole), a freed
    // heap top kept up to 1 GiB, and one heap for every thread.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_ARENA_MAX, 1);
    // A small block freed is merged with its free neighbours at once, by the thread that frees
    // it. Left in the heap's fast lists, the hundreds of thousands of values a replaced record set
    // frees (off the GUI thread, in steps) waited there until the next allocation of a block of a
    // kilobyte or more merged them all in one go, holding the heap: on the GUI thread that was one
    // step of a hundred milliseconds, whenever the GUI thread was that allocation.
    mallopt(M_MXFAST, 0);
#endif
}

bool GiveBackRule::Decide(size_t inUse, size_t free)
{
    if (free >= kLeast && inUse <= largest_ / 2) {
        largest_ = inUse;
        return true;
    }
    largest_ = std::max(largest_, inUse);
    return false;
}

void GiveBackFreeMemory()
{
    const Clock::time_point start = Clock::now();
    GiveBackThread& keeper = GiveBackThread::Get();
    keeper.Ask(MsSince(start));
}

void ReleaseLater(std::function<void()> release)
{
    if (release)
        GiveBackThread::Get().Release([release = std::move(release)] {
            release();
            return false;
        });
}

void ReleaseInSteps(std::function<bool()> step)
{
    if (step)
        GiveBackThread::Get().Release(std::move(step));
}

GiveBackRecord WaitGiveBackDone() { return GiveBackThread::Get().WaitDone(); }

} // namespace Module_Common
