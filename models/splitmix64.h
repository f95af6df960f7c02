#pragma once

#include <cstdint>

// SplitMix64 (Steele, Lea & Flood, "Fast splittable pseudorandom number
// generators", OOPSLA 2014).

// The generator's output for the state x: x plus the golden gamma, then two
// xor-shift-multiply rounds.
constexpr uint64_t splitMix64(uint64_t x)
{
    uint64_t z = x + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// The generator: a 64-bit stream whose every seed, even a 32-bit one, starts
// at full quality at once. A uniform random bit generator for the standard
// distributions.
class SplitMix64 {
public:
    using result_type = uint64_t;
    explicit SplitMix64(uint64_t seed) : m_state(seed) {}
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type(0); }
    result_type operator()()
    {
        const uint64_t output = splitMix64(m_state);
        m_state += 0x9E3779B97F4A7C15u;
        return output;
    }

private:
    uint64_t m_state;
};
