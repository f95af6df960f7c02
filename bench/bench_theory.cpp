// Speed of the theory: the exact chain at its largest, stepped and solved for
// its absorption, Kimura's fixation probability at the largest population.
#include "fixationprobability.h"
#include "wrightfisherchain.h"

#include <benchmark/benchmark.h>

namespace {

const Forces kSelection{1.2, 1.1, 1, 0, 0};

// 2N = 1000 genes, 200 generations, from the first step.
void ChainLargest(benchmark::State &state)
{
    for (auto _ : state) {
        WrightFisherChain chain(WrightFisherChain::kMaxGenes / 2, 0.1, kSelection);
        for (int t = 0; t < 200; ++t)
            chain.step();
        benchmark::DoNotOptimize(chain.shareFixed());
    }
}

// The chain's absorption probability at 2N = 1000 (as a launch's first
// asking costs; eventualFixation keeps the answer): directional selection,
// and a heterozygote advantage that keeps both alleles almost for ever.
void EventualFixationLargest(benchmark::State &state)
{
    const Forces forces = state.range(0) == 0 ? kSelection : Forces{0.5, 1, 0.5, 0, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(WrightFisherChain(WrightFisherChain::kMaxGenes / 2, 0.1, forces).eventualFixation());
}

// Additive and overdominant selection at N = 10^7.
void FixationProbability(benchmark::State &state)
{
    const Forces forces = state.range(0) == 0 ? Forces{1, 0.99, 0.98, 0, 0} : Forces{0.9, 1, 0.8, 0, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(fixationProbability(forces, 10'000'000, 0.3));
}

} // namespace

BENCHMARK(ChainLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(EventualFixationLargest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FixationProbability)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
