#include "picturerandom.h"

#include <cstddef>
#include <utility>

uint64_t PictureRandom::next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

uint64_t PictureRandom::below(uint64_t bound)
{
    // Values under 2^64 mod bound would make the low residues likelier.
    const uint64_t reject = (0 - bound) % bound;
    for (;;) {
        const uint64_t value = next();
        if (value >= reject)
            return value % bound;
    }
}

void PictureRandom::shuffle(std::vector<int> &values)
{
    for (size_t i = values.size(); i > 1; --i)
        std::swap(values[i - 1], values[size_t(below(i))]);
}

uint64_t pictureSeed(const std::vector<uint32_t> &readings, int generations, int population, PictureChoice choice)
{
    const size_t first = size_t(population) * size_t(generations);
    const uint64_t reading = first < readings.size() ? readings[first] : 0;
    return (uint64_t(choice) << 60) ^ (uint64_t(population) << 32) ^ reading;
}
