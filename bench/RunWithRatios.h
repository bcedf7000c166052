// The main of a benchmark program whose reporter prints each case against its yardstick once
// all cases have run.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A console reporter that keeps the median real time and the median counters of every case, by its
// name (arguments after a "/"), for the ratios a benchmark program prints once all cases have run.
class MedianTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                const std::string name
                    = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
                mMedians[name] = run.GetAdjustedRealTime();
                mCounters[name] = run.counters;
            }
        }
    }

    // 0 for a case that did not run.
    double median(const std::string& name) const
    {
        auto it = mMedians.find(name);
        return it == mMedians.end() ? 0.0 : it->second;
    }
    const std::map<std::string, double>& medians() const { return mMedians; }
    // The median of a case's counter; 0 when the case did not run or has no such counter.
    double counter(const std::string& name, const std::string& counter) const
    {
        auto it = mCounters.find(name);
        if (it == mCounters.end())
            return 0.0;
        auto c = it->second.find(counter);
        return c == it->second.end() ? 0.0 : double(c->second);
    }

private:
    std::map<std::string, double> mMedians;
    std::map<std::string, benchmark::UserCounters> mCounters;
};

// The level editor's fill check (case "BM_CanFill") beside one filling of the same level ("BM_Fill").
class CanFillBesideFillReporter : public MedianTimeReporter {
public:
    void PrintRatios() const
    {
        const double check = median("BM_CanFill"), fill = median("BM_Fill");
        std::printf("\n%12s %12s %14s\n", "can_fill ms", "fill ms", "can_fill/fill");
        std::printf("%12.3f %12.3f %14.2f\n", check, fill, fill > 0.0 ? check / fill : 0.0);
        std::printf("\nGoal: can_fill under 200 ms (median).\n");
    }
};

template <class Reporter>
int RunWithRatios(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
