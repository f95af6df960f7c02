#pragma once

#include <cstdint>

// One exact binomial sample per generation, for populations too large to
// draw gene by gene.

// A sample of Binomial(trials, p): how many of `trials` independent genes
// are of allele 1 when each is with probability p, drawn from a generator
// seeded with `seed` (the same seed gives the same sample). trials must be
// 0..2^40; p at or below 0 (or NaN) gives 0, at or above 1 gives trials.
int64_t binomialSample(int64_t trials, double p, uint64_t seed);
