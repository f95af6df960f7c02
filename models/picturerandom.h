#pragma once

#include "splitmix64.h"

#include <cstdint>
#include <vector>

// The choices a picture of a launch makes for itself (the order of
// generation 0's individuals, which individuals a row draws), drawn apart
// from the launch's own generator so that its curves never change, and
// spelled out here so that the same launch gives the same picture on every
// platform (std::shuffle's algorithm is the library's own).

// What a picture's random numbers are for: each its own stream.
enum class PictureChoice : uint64_t {
    FirstGeneration = 1,  // the order of generation 0's individuals
    Sample = 2,           // which individuals a row of more than it holds draws
};

// SplitMix64, with the uniform choices a picture needs.
class PictureRandom {
public:
    explicit PictureRandom(uint64_t seed) : m_generator(seed) {}
    // The next 64 random bits.
    uint64_t next();
    // A whole number uniform in 0..bound - 1 (bound > 0), without modulo bias.
    uint64_t below(uint64_t bound);
    // Puts the values in a uniformly random order (Fisher-Yates).
    void shuffle(std::vector<int> &values);

private:
    SplitMix64 m_generator;
};

// The seed of population `population`'s picture choice: its first reading
// (generation 1's draw) with the population and the choice, so that a
// launch, and a replay of its seed, give the same picture.
uint64_t pictureSeed(const std::vector<uint32_t> &readings, int generations, int population, PictureChoice choice);
