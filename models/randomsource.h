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

    // Nanoseconds of CLOCK_MONOTONIC, the default clock.
    static uint64_t monotonicNanoseconds();

    // A source reading `clock` at each reseed; tests inject a replayable one.
    explicit RandomSource(Clock clock = monotonicNanoseconds, uint32_t state = 0);

    // Steps the state, then returns floor(bound * state / 2^32), in 0..bound-1.
    uint32_t drawBelow(uint32_t bound);
    // Sets the state to the low 32 bits of a fresh clock reading.
    void reseed();

    uint32_t state() const { return m_state; }
    void setState(uint32_t state) { m_state = state; }

private:
    Clock m_clock;
    uint32_t m_state;
};
