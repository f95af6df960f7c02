#pragma once

#include "runrecord.h"

#include <optional>
#include <vector>

// The exact Wright-Fisher chain followed over a launch's generations, and what
// the summary of many populations reads from it.

// The distribution of the count of allele 1 (0..2N) at each generation
// 0..generations for the run's N, f0 and forces; empty when 2N is above what
// the chain accepts.
using ChainDistributions = std::vector<std::vector<double>>;
ChainDistributions chainDistributions(const RunRecord &run, int generations);

// Which end of the chain a history reaches.
enum class Absorption { Fixation, Loss };

// The chain's mean generation of fixation (or loss) among the histories fixed
// (lost) by `generation`: with F_t the share fixed at t,
//     sum_{t<=g} t (F_t - F_{t-1}) / F_g,   F_{-1} = 0,
// the first-passage distribution of an absorbing end (Ewens, Mathematical
// Population Genetics, sec. 2.2). Nothing when F_g is 0, or when the chain
// is shorter than `generation`. Valid only where the end absorbs, so never
// under mutation.
std::optional<double> chainMeanAbsorptionGeneration(const ChainDistributions &chain, int generation,
                                                    Absorption end);

// The expected heterozygosity 2pq over a distribution of counts 0..2N:
// sum_k P(k) 2 (k/2N)(1 - k/2N).
double chainMeanHeterozygosity(const std::vector<double> &distribution);
