#pragma once

#include "splitmix64.h"

#include <cstdint>

// A uniform double in [0, 1) from one 64-bit draw, as GCC's standard
// library makes it (std::generate_canonical<double, 53>): the draw rounded to
// a double and divided by 2^64, 1 itself replaced by the double below it.
double canonicalUniform(SplitMix64 &generator);

// A binomial sample of `trials` trials of probability p, for p <= 1/2 and
// trials · p >= 8: Devroye's rejection method (Non-Uniform Random Variate
// Generation, 1986, X.4, with its errata), written as GCC's standard library
// (libstdc++ 12, GPL-3+ with the runtime library exception) writes
// std::binomial_distribution<int64_t>, draw for draw, with a fresh
// distribution for each sample. The same sample from the same seed on every
// platform: another standard library (LLVM's, in WebAssembly) draws
// otherwise.
int64_t devroyeBinomial(int64_t trials, double p, SplitMix64 &generator);
