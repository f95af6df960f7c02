#pragma once

#include <cstdint>
#include <functional>

// The run-time library's pseudo-random generator: a 32-bit linear
// congruential state, reseeded from a clock. The drift run relies on its exact
// sequence, so the arithmetic is fixed (see lcgcount.h for the constants).
class RandomSource {
public:
    // Returns a clock reading; only its low 32 bits seed the generator.
    using Clock = std::function<uint64_t()>;

    // Nanoseconds of the system's monotonic clock (CLOCK_MONOTONIC, or
    // QueryPerformanceCounter on Windows), each reading later than the last.
    static uint64_t monotonicNanoseconds();
    // A one-to-one mixing of 32 bits: distinct readings stay distinct seeds.
    static uint32_t scramble(uint32_t reading);
    // The default clock: the low 32 bits of monotonicNanoseconds, scrambled.
    // Raw readings a generation apart differ by a nearly constant step, and
    // seeds in such a pattern make the generations' draws correlated, which
    // biases small populations (allele 1 fixed in 44 to 48 % of runs instead
    // of 50 % at N = 5, f0 = 0.5, as measured here); scrambled readings do not.
    static uint64_t scrambledClockReading();

    // A source reading `clock` at each reseed; tests inject a replayable one.
    explicit RandomSource(Clock clock = scrambledClockReading, uint32_t state = 0);

    // Steps the state, then returns floor(bound * state / 2^32), in 0..bound-1.
    uint32_t drawBelow(uint32_t bound);
    // Steps the state, then returns it whole.
    uint32_t nextState();
    // Sets the state to the low 32 bits of a fresh clock reading.
    void reseed();

    uint32_t state() const { return m_state; }
    void setState(uint32_t state) { m_state = state; }

private:
    Clock m_clock;
    uint32_t m_state;
};
