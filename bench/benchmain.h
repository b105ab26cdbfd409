#pragma once
// The end of every benchmark program: runs the benchmarks asked for and fails (exit code 1)
// when any of them could not do its work (it stopped with an error: a database that could not
// be made, a click that wrote nothing, a road without its server), naming each; otherwise 0.
// A benchmark that measured nothing never reads as a pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace BenchMain {

class FailureCounter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.error_occurred)
                failed_.push_back(run.benchmark_name() + ": " + run.error_message);
        ConsoleReporter::ReportRuns(runs);
    }
    const std::vector<std::string>& Failed() const { return failed_; }

private:
    std::vector<std::string> failed_;
};

// Runs the benchmarks (after benchmark::Initialize); 1 when one of them failed, else 0.
inline int Run()
{
    FailureCounter reporter;
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0) {
        std::fprintf(stderr, "No benchmark ran.\n");
        return 1;
    }
    if (reporter.Failed().empty())
        return 0;
    std::fprintf(stderr, "%zu benchmark(s) could not do their work:\n", reporter.Failed().size());
    for (const std::string& line : reporter.Failed())
        std::fprintf(stderr, "  %s\n", line.c_str());
    return 1;
}

} // namespace BenchMain
