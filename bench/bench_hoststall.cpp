// What the machine itself takes from a thread that has a processor to itself: one thread pinned to
// each processor the program may use (all, or taskset's list) spins for 10 s reading the clock,
// every processor busy (as the GUI-gap
// benchmarks are run beside a busy loop on every core). A jump of the clock between two reads
// while the guest's own scheduler counts no wait for that thread (/proc/thread-self/schedstat) is
// time the processor itself did not run: on a virtual machine, its host gave it to other work.
// The GUI thread loses the same time, at work or asleep in its event loop, whatever the program
// does: bench/loopwait.h tells the sleep apart, and the gap goals are judged without it.
// stall_ms: the longest such jump on any processor; stalls_over_50ms: how many there were over
// 50 ms, summed over the processors; busy_s: how long each spun. No goal: the figures are the
// machine's.
#include "bench/benchmain.h"
#include "tests/common/schedstat.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr auto kSpin = std::chrono::seconds(10);
constexpr long long kStallNs = 20'000'000;  // a jump this long is looked at
constexpr long long kCountedNs = 50'000'000; // and counted from this long

struct Seen {
    long long longestNs = 0;
    int over50 = 0;
    bool pinned = false;
};

Seen Spin(int processor)
{
    Seen seen;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    seen.pinned = pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + kSpin;
    Clock::time_point last = Clock::now();
    long long waitedNs = SchedTimes::ThisThread().waitNs;
    while (last < end) {
        const Clock::time_point now = Clock::now();
        const long long jumpNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count();
        if (jumpNs > kStallNs) {
            // The guest's scheduler's wait since the last look: a jump it did not make is the host's.
            const long long waited = SchedTimes::ThisThread().waitNs;
            const long long hostNs = jumpNs - (waited - waitedNs);
            waitedNs = waited;
            seen.longestNs = std::max(seen.longestNs, hostNs);
            if (hostNs > kCountedNs)
                ++seen.over50;
        }
        last = now;
    }
    return seen;
}

void BM_HostStall(benchmark::State& state)
{
    // The processors the program may use (taskset's list, or all of them).
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> processors;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &allowed))
                processors.push_back(i);
    if (processors.empty()) {
        state.SkipWithError("the processors the program may use are not known");
        return;
    }
    std::vector<Seen> seen(processors.size());
    for (auto _ : state) {
        std::vector<std::thread> spinners;
        for (size_t i = 0; i < seen.size(); ++i)
            spinners.emplace_back([i, &seen, &processors] { seen[i] = Spin(processors[i]); });
        for (std::thread& t : spinners)
            t.join();
    }
    long long longest = 0;
    int over50 = 0;
    for (const Seen& s : seen) {
        if (!s.pinned) {
            state.SkipWithError("a spinning thread could not be pinned to its processor");
            return;
        }
        longest = std::max(longest, s.longestNs);
        over50 += s.over50;
    }
    state.counters["processors"] = double(seen.size());
    state.counters["stall_ms"] = double(longest) / 1e6;
    state.counters["stalls_over_50ms"] = over50;
    state.counters["busy_s"] = double(std::chrono::duration_cast<std::chrono::seconds>(kSpin).count());
}
BENCHMARK(BM_HostStall)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    return BenchMain::Run();
}
