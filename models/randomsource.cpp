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

uint32_t RandomSource::scramble(uint32_t x)
{
    // Each step (xor-shift, multiplication by an odd constant) is invertible.
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

uint64_t RandomSource::scrambledClockReading()
{
    return scramble(uint32_t(monotonicNanoseconds()));
}

RandomSource::RandomSource(Clock clock, uint32_t state)
    : m_clock(std::move(clock)), m_state(state)
{
}

uint32_t RandomSource::drawBelow(uint32_t bound)
{
    return uint32_t((uint64_t(bound) * nextState()) >> 32);
}

uint32_t RandomSource::nextState()
{
    m_state = lcg::step(m_state);
    return m_state;
}

void RandomSource::reseed()
{
    m_state = uint32_t(m_clock());
}
