#pragma once
// The doubling series of the benchmarks that read ever larger results: sizes from 10,000 to
// 200,000 in doublings (160,000 to 200,000 the last step). Each size reports its processor time
// and page faults per call. Growth is judged on whole doublings only, never on a part of one
// (a fifth more time over a quarter more rows, raised to a power, is noise): "x_per_doubling" is
// the time's growth over the size half as large, where the series has one (2.0 = linear), and
// the series' last size reports "fit_x_per_doubling", the growth per doubling of a least-squares
// line through every size's time (log time over log size); the label says SUPERLINEAR when the
// fit is above 2.6. Processor time (user and system, so page faults count) is what a busy
// machine does not stretch as it stretches the wall clock. A benchmark that cannot do its work
// calls Fail, and the program then exits non-zero.
#include "bench/benchmain.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <iterator>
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
    // The size's time and faults per call, and the time's growth in the series `name`: over the
    // size half as large, and, at the series' last size, over the whole series.
    void Report(benchmark::State& state, const std::string& name, int size) const
    {
        static std::map<std::string, std::map<int, double>> series;
        const double calls = double(std::max<int64_t>(1, state.iterations()));
        const double ms = (CpuMs() - cpu_) / calls;
        state.counters["faults/call"] = double(MinorFaults() - faults_) / calls;
        state.counters["cpu_ms/call"] = ms;
        auto& times = series[name];
        times[size] = ms;
        const auto half = times.find(size / 2);
        if (size % 2 == 0 && half != times.end() && half->second > 0)
            state.counters["x_per_doubling"] = ms / half->second;
        if (size != kSizes[std::size(kSizes) - 1])
            return;
        const double fit = PerDoubling(times);
        if (fit <= 0)
            return;
        state.counters["fit_x_per_doubling"] = fit;
        state.counters["goal_fit_x_per_doubling"] = kSuperlinear;
        if (fit > kSuperlinear)
            BenchMain::MissedGoal(state, "SUPERLINEAR, x" + std::to_string(fit) + " per doubling over the series");
    }

    // The growth per doubling of the least-squares line through log2(time) over log2(size);
    // 0 when the sizes span less than two doublings.
    static double PerDoubling(const std::map<int, double>& times)
    {
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const auto& [size, ms] : times) {
            if (ms <= 0)
                continue;
            const double x = std::log2(double(size));
            const double y = std::log2(ms);
            n += 1;
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        if (n < 3 || times.rbegin()->first < 4 * times.begin()->first)
            return 0;
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        return std::pow(2.0, slope);
    }

private:
    long faults_;
    double cpu_;
};

} // namespace Growth
