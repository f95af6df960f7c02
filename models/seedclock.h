#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A seed ("graine") stands in for the clock: the same seed replays a launch on
// any machine. Every reading a launch would take from the clock is derived
// from the seed and the reading's place in the launch.

constexpr int64_t kMinSeed = 1;
constexpr int64_t kMaxSeed = 999'999'999;

// Whether a launch accepts this seed (1..999 999 999).
inline bool seedAccepted(int64_t seed)
{
    return seed >= kMinSeed && seed <= kMaxSeed;
}

// The seed a panel text names: nothing for a blank text, the number for
// decimal digits (blanks around allowed), and 0, which no launch accepts, for
// anything else (a sign, a decimal point, letters, too many digits).
std::optional<int64_t> seedFromText(const std::string &text);

// The reading that stands for clock reading number `index` of a launch (in
// launch order, from 0): the low 32 bits of splitMix64(seed * 2^32 + index),
// which become the generator's state as a clock reading's low 32 bits do.
uint32_t seededReading(uint32_t seed, uint64_t index);

// What launchSeeds reads from the clock, derived from the seed instead: for
// population i and generation g (from 1), reading i * generations + g - 1.
std::vector<uint32_t> seededLaunchSeeds(uint32_t seed, int populations, int generations);
