#include "seedclock.h"

#include "splitmix64.h"

std::optional<int64_t> seedFromText(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    const std::string digits = text.substr(first, last - first + 1);
    // Ten digits would already pass the largest seed.
    if (digits.size() > 10)
        return 0;
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

uint32_t seededReading(uint32_t seed, uint64_t index)
{
    return uint32_t(splitMix64((uint64_t(seed) << 32) + index));
}

std::vector<uint32_t> seededLaunchSeeds(uint32_t seed, int populations, int generations)
{
    std::vector<uint32_t> seeds(size_t(populations) * size_t(generations));
    for (size_t i = 0; i < seeds.size(); ++i)
        seeds[i] = seededReading(seed, i);
    return seeds;
}
