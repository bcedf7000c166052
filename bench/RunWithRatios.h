// What every benchmark program here is made of: contenders timed in turns inside each
// repetition, and a reporter that prints, once all cases have run, each case's time against its
// yardsticks as the median and the spread of the per-repetition ratios, with the goal it has.
//
// One call of a case's function is one repetition (9 by default). Inside it the contenders take
// turns: each round runs every contender once, the one that goes first rotating, each turn timed
// by the processor time of the process, so that a busy machine slows the sides alike and the
// time spent waiting for the processor is left out. A turn repeats its contender's call as often
// as it takes to last a fraction of a millisecond, the same count for every contender. The
// repetition's time of a contender is the median of its turns; the ratio of the first contender
// (ours) to each other one (a yardstick doing the same work) is taken per repetition.
#pragma once

#include "platform/HeapTuning.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace Bench {

struct Contender {
    std::string mName;
    std::function<void()> mRun;
};

// The goal of a case against one yardstick: ours' time over the yardstick's at most mAtMost;
// with no yardstick named, ours' own time at most mAtMost microseconds.
struct Goal {
    std::string mYardstick;
    double mAtMost;
};

inline double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline double MedianOf(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The shortest turn, in processor seconds.
constexpr double kTurnSeconds = 200e-6;

// Runs the contenders in turns as long as the benchmark wants; sets the counters "<name>_us"
// (median microseconds per call), "x_<name>" (ours over that contender) and "goal_x_<name>".
inline void Contest(benchmark::State& state, const std::vector<Contender>& sides, const std::vector<Goal>& goals = {})
{
    // Each contender once to warm up, once timed: the turn's count of calls comes from the fastest.
    double fastest = 1e9;
    for (const Contender& side : sides) {
        side.mRun();
        double start = ProcessorSeconds();
        side.mRun();
        fastest = std::min(fastest, ProcessorSeconds() - start);
    }
    int calls = static_cast<int>(std::clamp(std::ceil(kTurnSeconds / std::max(fastest, 1e-9)), 1.0, 100000.0));

    std::vector<std::vector<double>> times(sides.size());
    size_t first = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < sides.size(); ++k) {
            size_t i = (first + k) % sides.size();
            double start = ProcessorSeconds();
            for (int c = 0; c < calls; ++c)
                sides[i].mRun();
            times[i].push_back((ProcessorSeconds() - start) / calls);
        }
        benchmark::ClobberMemory();
        first = (first + 1) % sides.size();
    }
    std::vector<double> medians;
    for (const std::vector<double>& t : times)
        medians.push_back(MedianOf(t) * 1e6);
    for (size_t i = 0; i < sides.size(); ++i) {
        state.counters[sides[i].mName + "_us"] = medians[i];
        if (i > 0)
            state.counters["x_" + sides[i].mName] = medians[i] > 0 ? medians[0] / medians[i] : 0.0;
    }
    for (const Goal& goal : goals)
        state.counters[goal.mYardstick.empty() ? "goal_us" : "goal_x_" + goal.mYardstick] = goal.mAtMost;
}

// How this program was built: the build type and the compiler flags (set by bench/CMakeLists.txt).
inline std::string BuildDescription()
{
#if defined(BRAKKEN_BUILD_TYPE) && defined(BRAKKEN_BUILD_FLAGS)
    return std::string(BRAKKEN_BUILD_TYPE) + " (" + BRAKKEN_BUILD_FLAGS + ")";
#else
    return "unknown";
#endif
}

// A fresh folder for this run's files under the temporary folder, named after the program's
// case and this process, so that runs side by side never share one; removed when it goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : mPath(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

// Prints the median line of each case as it ends, and at the end a table of every case against
// each yardstick: the median of the per-repetition times and ratios, the smallest and largest
// ratio, and the goal when there is one.
class ContestReporter : public benchmark::ConsoleReporter {
public:
    bool ReportContext(const Context& context) override
    {
        bool ok = ConsoleReporter::ReportContext(context);
        GetOutputStream() << "Build: " << BuildDescription() << "\n";
        return ok;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.error_occurred) {
                shown.push_back(run);
                mFailed.push_back(run.benchmark_name() + ": " + run.error_message);
            } else if (run.run_type == Run::RT_Iteration) {
                Collect(run);
            } else if (run.aggregate_name == "median") {
                shown.push_back(run);
            }
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    // Prints the table; false when a goal was missed or a case failed.
    bool PrintRatios() const
    {
        std::printf("\nBuild: %s\n", BuildDescription().c_str());
        std::printf("Times are processor time per call, medians of the repetitions; a ratio is ours over the\n"
                    "yardstick in one repetition (median, then smallest and largest of the repetitions).\n\n");
        std::printf("%-44s %-16s %4s %11s %11s %7s %15s %7s\n", "case", "yardstick", "reps", "ours us", "yard us",
            "ratio", "spread", "goal");
        bool allMet = mFailed.empty();
        for (const std::string& name : mOrder) {
            const Case& c = mCases.at(name);
            for (const auto& [yardstick, ratios] : c.mRatios) {
                auto goal = c.mGoals.find(yardstick);
                double ratio = MedianOf(ratios);
                auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
                char goalText[32] = "";
                if (goal != c.mGoals.end()) {
                    bool met = ratio <= goal->second;
                    allMet = allMet && met;
                    std::snprintf(goalText, sizeof goalText, "<= %.2f %s", goal->second, met ? "met" : "MISSED");
                }
                std::printf("%-44s %-16s %4zu %11.2f %11.2f %7.3f %7.3f-%-7.3f %s\n", name.c_str(), yardstick.c_str(),
                    ratios.size(), MedianOf(c.mOurs), MedianOf(c.mTimes.at(yardstick)), ratio, *low, *high, goalText);
            }
        }
        for (const std::string& name : mOrder) {
            const Case& c = mCases.at(name);
            // A case with a goal for its own time, or with nothing to set its time beside.
            if (c.mTimeGoal <= 0 && !c.mRatios.empty())
                continue;
            char goalText[32] = "";
            if (c.mTimeGoal > 0) {
                bool met = MedianOf(c.mOurs) <= c.mTimeGoal;
                allMet = allMet && met;
                std::snprintf(goalText, sizeof goalText, "<= %.0f us %s", c.mTimeGoal, met ? "met" : "MISSED");
            }
            std::printf("%-44s %-16s %4zu %11.2f %11s %7s %15s %s\n", name.c_str(), "(own time)", c.mOurs.size(),
                MedianOf(c.mOurs), "", "", "", goalText);
        }
        for (const std::string& failure : mFailed)
            std::printf("FAILED %s\n", failure.c_str());
        return allMet;
    }

private:
    struct Case {
        std::vector<double> mOurs;
        std::map<std::string, std::vector<double>> mTimes, mRatios;
        std::map<std::string, double> mGoals;
        double mTimeGoal = 0; // microseconds, 0 for none
    };

    void Collect(const Run& run)
    {
        std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        if (!mCases.count(name))
            mOrder.push_back(name);
        Case& c = mCases[name];
        std::string ours;
        for (const auto& [counter, value] : run.counters) {
            if (counter == "goal_us") {
                c.mTimeGoal = value.value;
            } else if (counter.rfind("goal_x_", 0) == 0) {
                c.mGoals[counter.substr(7)] = value.value;
            } else if (counter.rfind("x_", 0) == 0) {
                std::string yardstick = counter.substr(2);
                c.mRatios[yardstick].push_back(value.value);
                auto time = run.counters.find(yardstick + "_us");
                if (time != run.counters.end())
                    c.mTimes[yardstick].push_back(time->second.value);
            }
        }
        // Ours is the one timed contender that is no yardstick.
        for (const auto& [counter, value] : run.counters) {
            const std::string suffix = "_us";
            if (counter.size() > suffix.size() && counter.compare(counter.size() - 3, 3, suffix) == 0
                && counter.rfind("goal_", 0) != 0 && !run.counters.count("x_" + counter.substr(0, counter.size() - 3)))
                c.mOurs.push_back(value.value);
        }
    }

    std::vector<std::string> mOrder;
    std::map<std::string, Case> mCases;
    std::vector<std::string> mFailed;
};

// The main of a benchmark program: 9 repetitions of every case unless the command line asks
// otherwise; exits with 1 when a goal was missed.
inline int RunWithRatios(int argc, char** argv)
{
    // The heap as the program keeps it, so pictures made and freed cost what they cost the player.
    platform::KeepFreedPictureMemory();
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9", minTime = "--benchmark_min_time=0.2";
    auto given = [&](const char* flag) {
        return std::any_of(args.begin(), args.end(), [&](const char* a) { return std::string(a).rfind(flag, 0) == 0; });
    };
    if (!given("--benchmark_repetitions"))
        args.insert(args.begin() + 1, repetitions.data());
    if (!given("--benchmark_min_time"))
        args.insert(args.begin() + 1, minTime.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    ContestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool met = reporter.PrintRatios();
    benchmark::Shutdown();
    return met ? 0 : 1;
}

} // namespace Bench
