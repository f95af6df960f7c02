#include "randomsource.h"

#include "lcgcount.h"

#include <ctime>
#include <utility>

uint64_t RandomSource::monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1'000'000'000u + uint64_t(now.tv_nsec);
}

RandomSource::RandomSource(Clock clock, uint32_t state)
    : m_clock(std::move(clock)), m_state(state)
{
}

uint32_t RandomSource::drawBelow(uint32_t bound)
{
    m_state = lcg::step(m_state);
    return uint32_t((uint64_t(bound) * m_state) >> 32);
}

void RandomSource::reseed()
{
    m_state = uint32_t(m_clock());
}
