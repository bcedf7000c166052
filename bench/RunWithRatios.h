// The main of a benchmark program whose reporter prints each case against its yardstick once
// all cases have run.
#pragma once

#include <benchmark/benchmark.h>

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
