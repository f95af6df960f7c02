// One selection run's computation: 100 generations and the published values.
#include "selectionrun.h"

#include <benchmark/benchmark.h>

static void Selection(benchmark::State &state)
{
    Scenario inputs;
    inputs.nbgen = int(state.range(0));
    inputs.f0 = 0.1;
    inputs.forces = {1.0, 0.95, 0.8};
    for (auto _ : state) {
        SelectionOutcome outcome;
        benchmark::DoNotOptimize(computeSelection(inputs, outcome));
        benchmark::DoNotOptimize(outcome.curve[100]);
    }
}
BENCHMARK(Selection)->Arg(100);
