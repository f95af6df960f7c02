#include "randomsource.h"

#include "lcgcount.h"

#include <atomic>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <ctime>
#endif

namespace {

// The system's monotonic clock in nanoseconds: CLOCK_MONOTONIC, or on Windows
// the high-resolution performance counter.
uint64_t systemNanoseconds()
{
#ifdef _WIN32
    LARGE_INTEGER ticks, frequency;
    QueryPerformanceCounter(&ticks);
    QueryPerformanceFrequency(&frequency);
    const uint64_t t = uint64_t(ticks.QuadPart), f = uint64_t(frequency.QuadPart);
    // Split so that the product cannot overflow after months of uptime.
    return t / f * 1'000'000'000u + t % f * 1'000'000'000u / f;
#else
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1'000'000'000u + uint64_t(now.tv_nsec);
#endif
}

} // namespace

uint64_t RandomSource::monotonicNanoseconds()
{
    // Windows' counter ticks every 100 ns, slower than a launch reads it, and
    // equal readings would give generations the same draws: each reading is
    // made later than the last one.
    static std::atomic<uint64_t> last{0};
    const uint64_t reading = systemNanoseconds();
    uint64_t previous = last.load(std::memory_order_relaxed);
    uint64_t next;
    do {
        next = reading > previous ? reading : previous + 1;
    } while (!last.compare_exchange_weak(previous, next, std::memory_order_relaxed));
    return next;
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
