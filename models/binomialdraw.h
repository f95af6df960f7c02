#pragma once

#include <cstdint>

// One exact binomial sample per generation, for populations too large to
// draw gene by gene.

// SplitMix64 (Steele, Lea & Flood, "Fast splittable pseudorandom number
// generators", OOPSLA 2014): a 64-bit generator whose every seed, even a
// 32-bit one, starts a full-quality stream at once. A uniform random bit
// generator for the standard distributions.
class SplitMix64 {
public:
    using result_type = uint64_t;
    explicit SplitMix64(uint64_t seed) : m_state(seed) {}
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type(0); }
    result_type operator()()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

private:
    uint64_t m_state;
};

// A sample of Binomial(trials, p): how many of `trials` independent genes
// are of allele 1 when each is with probability p, drawn from a generator
// seeded with `seed` (the same seed gives the same sample). trials must be
// 0..2^40; p at or below 0 (or NaN) gives 0, at or above 1 gives trials.
int64_t binomialSample(int64_t trials, double p, uint64_t seed);
