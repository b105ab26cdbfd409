#pragma once
// The doubling series of the benchmarks that read ever larger results: sizes from 10,000 to
// 200,000 in doublings (160,000 to 200,000 the last step). Each size reports its processor time
// and page faults per call and "x_per_doubling": the time's growth over the size before, brought
// to one doubling (2.0 = linear; the label says SUPERLINEAR above 2.6). Processor time (user and
// system, so page faults count) is what a busy machine does not stretch as it stretches the wall
// clock. A benchmark that cannot do its work calls Fail, and the program then exits non-zero.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace Growth {

inline constexpr int kSizes[] = {10000, 20000, 40000, 80000, 160000, 200000};
inline constexpr double kSuperlinear = 2.6;

// A run that cannot do its work: the program's end (benchmain.h) names it and exits non-zero.
inline void Fail(benchmark::State& state, const char* why) { state.SkipWithError(why); }

inline long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

inline double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The sizes of the series as a benchmark's arguments, with time for a few calls of each.
inline void Series(benchmark::internal::Benchmark* b)
{
    for (const int size : kSizes)
        b->Arg(size);
    b->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

// Measures the calls of one run of a benchmark: started before its loop, Report after it.
class Meter {
public:
    Meter() : faults_(MinorFaults()), cpu_(CpuMs()) {}
    // The size's time and faults per call, and the time's growth over the size before in the
    // series `name`.
    void Report(benchmark::State& state, const std::string& name, int size) const
    {
        static std::map<std::string, std::map<int, double>> series;
        const double calls = double(std::max<int64_t>(1, state.iterations()));
        const double ms = (CpuMs() - cpu_) / calls;
        state.counters["faults/call"] = double(MinorFaults() - faults_) / calls;
        state.counters["cpu_ms/call"] = ms;
        auto& times = series[name];
        times[size] = ms;
        auto before = times.find(size);
        if (before == times.begin())
            return;
        --before;
        const double perDoubling =
            std::pow(ms / before->second, 1.0 / std::log2(double(size) / before->first));
        state.counters["x_per_doubling"] = perDoubling;
        if (perDoubling > kSuperlinear)
            state.SetLabel("SUPERLINEAR: x" + std::to_string(perDoubling) + " per doubling");
    }

private:
    long faults_;
    double cpu_;
};

} // namespace Growth
