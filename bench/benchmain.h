#pragma once
// The end of every benchmark program: runs the benchmarks asked for and fails (exit code 1)
// when any of them could not do its work (it stopped with an error: a database that could not
// be made, a click that wrote nothing, a road without its server), naming each; otherwise, when
// any of them missed its goal (its label says GOAL MISSED, set through MissedGoal), exit code 2,
// naming each; else 0. A benchmark that measured nothing, or missed its goal, never reads as a
// pass to a script.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <string>
#include <vector>

namespace BenchMain {

// A window benchmark runs off screen unless a platform is set (the display benchmark sets its
// own screen). Called before the application is made.
inline void OffscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// What a label says when the benchmark missed its goal.
inline constexpr const char* kGoalMissed = "GOAL MISSED";

// Labels the run as having missed its goal: "GOAL MISSED: " and why.
inline void MissedGoal(benchmark::State& state, const std::string& why)
{
    state.SetLabel(std::string(kGoalMissed) + ": " + why);
}

class FailureCounter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                failed_.push_back(run.benchmark_name() + ": " + run.error_message);
            else if (run.report_label.find(kGoalMissed) != std::string::npos)
                missed_.push_back(run.benchmark_name() + ": " + run.report_label);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const std::vector<std::string>& Failed() const { return failed_; }
    const std::vector<std::string>& Missed() const { return missed_; }

private:
    std::vector<std::string> failed_;
    std::vector<std::string> missed_;
};

// Runs the benchmarks (after benchmark::Initialize); 1 when one of them failed, else 2 when one
// of them missed its goal, else 0.
inline int Run()
{
    FailureCounter reporter;
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0) {
        std::fprintf(stderr, "No benchmark ran.\n");
        return 1;
    }
    const auto tell = [](const char* what, const std::vector<std::string>& lines) {
        std::fprintf(stderr, "%zu benchmark(s) %s:\n", lines.size(), what);
        for (const std::string& line : lines)
            std::fprintf(stderr, "  %s\n", line.c_str());
    };
    if (!reporter.Missed().empty())
        tell("missed their goal", reporter.Missed());
    if (!reporter.Failed().empty()) {
        tell("could not do their work", reporter.Failed());
        return 1;
    }
    return reporter.Missed().empty() ? 0 : 2;
}

} // namespace BenchMain
