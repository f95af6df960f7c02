// The individuals' view: recomputing one population's genealogy from a
// launch of 1000 populations, and following its lines back to generation 0.
#include "genealogy.h"
#include "seedclock.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kGenerations = 200;

// Arguments: N, populations of the launch (the island model reads them all).
void RecomputeGenealogy(benchmark::State &state)
{
    DriftPlan plan{int(state.range(1)), kGenerations, int(state.range(0)), 0.5};
    const std::vector<uint32_t> seeds = seededLaunchSeeds(4821, plan.populations, plan.generations);
    const DriftTrajectories launch = *computeLaunch(plan, seeds, 1);
    for (auto _ : state) {
        const std::optional<Genealogy> genealogy = computeGenealogy(plan, seeds, launch, plan.populations - 1);
        benchmark::DoNotOptimize(genealogy->count1(kGenerations));
    }
}

// Argument: N. The lines of the last generation, and its figures.
void LinesBack(benchmark::State &state)
{
    DriftPlan plan{1, kGenerations, int(state.range(0)), 0.5};
    const std::vector<uint32_t> seeds = seededLaunchSeeds(4821, 1, plan.generations);
    const Genealogy genealogy = *computeGenealogy(plan, seeds, *computeLaunch(plan, seeds, 1), 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(genealogy.lines(kGenerations));
        benchmark::DoNotOptimize(genealogy.descent(kGenerations - 1));
    }
}

} // namespace

BENCHMARK(RecomputeGenealogy)->Args({100, 1})->Args({100, 1000})->Args({10'000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(LinesBack)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond);
