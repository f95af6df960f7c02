#include "picturerandom.h"

#include <cstddef>
#include <utility>

uint64_t PictureRandom::next()
{
    return m_generator();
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
