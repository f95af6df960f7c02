#include "lcgkernels.h"

#include "lcgcount.h"

#include <algorithm>

// Every lane visits its own states and the lanes together visit
// state_1..state_{blocks*L}, each exactly once. The order of visits differs
// from the plain loop but a count does not depend on it.
//
// The kernels are written once, on the compiler's generic vectors, and
// compiled for each instruction set by the target attribute of the function
// that inlines them.

namespace lcg::detail {

namespace {

// Lanes hold state + 2^31 and compare signed: SSE2 and AVX2 have only a
// signed 32-bit comparison, and "s < T" becomes "s + 2^31 < T + 2^31" with no
// extra flip. The biased value follows the same recurrences as the state:
// mul is odd, so mul * 2^31 = 2^31 (mod 2^32), and the strided step d
// below has an even factor (A - 1), so (A - 1) * 2^31 vanishes.
constexpr uint32_t kSignBias = 0x80000000u;

// Vectors of 4, 8 and 16 32-bit lanes (SSE2 or NEON, AVX2, AVX-512).
template <int Bytes>
struct Vec;
#define BRALUNE_LANES(BYTES)                                                  \
    template <>                                                               \
    struct Vec<BYTES> {                                                       \
        using Unsigned = uint32_t __attribute__((vector_size(BYTES)));        \
        using Signed = int32_t __attribute__((vector_size(BYTES)));           \
        static constexpr int kLanes = BYTES / 4;                              \
    };
BRALUNE_LANES(16)
BRALUNE_LANES(32)
BRALUNE_LANES(64)
#undef BRALUNE_LANES

// How many vectors are counted together, to hide the latency of each step.
constexpr int kVectors = 4;

// The strided lanes move by the jump A s + C of 2^15 steps, and each lane's
// states then form an arithmetic progression mod 2^32. With the multiplier
// a = 5 mod 8, A = a^(2^15) is 1 mod 2^17 and C = 1 + a + ... + a^(2^15 - 1)
// is a multiple of 2^15. A lane's step d = s' - s = (A - 1) s + C changes by
// (A - 1)(s' - s) = (A - 1)^2 s + (A - 1) C, two multiples of 2^32: it stays
// the same. One addition advances a lane where the consecutive layout
// multiplies.
constexpr Jump kStride = jumpOf(kStridedLanes);
static_assert((kStride.mul - 1u) * (kStride.mul - 1u) == 0u && (kStride.mul - 1u) * kStride.add == 0u);

// The biased states following `state`, one per lane, vector after vector.
template <typename V>
__attribute__((always_inline)) inline void loadFirstStates(uint32_t state, typename V::Unsigned (&lanes)[kVectors])
{
    for (int u = 0; u < kVectors; ++u) {
        for (int j = 0; j < V::kLanes; ++j) {
            state = step(state);
            lanes[u][j] = state ^ kSignBias;
        }
    }
}

// Lane counters of kVectors vectors, summed into 64 bits before they can
// overflow: no lane counts more than kBlocksPerSlice states between two sums.
template <typename V>
struct LaneCounts {
    typename V::Unsigned lanes[kVectors] = {};
    uint64_t pending = 0;  // steps counted into lanes since the last sum
    uint64_t total = 0;

    __attribute__((always_inline)) void flush()
    {
        for (int u = 0; u < kVectors; ++u) {
            for (int j = 0; j < V::kLanes; ++j)
                total += lanes[u][j];
            lanes[u] = typename V::Unsigned{};
        }
        pending = 0;
    }
};

// Counts, for `blocks` steps of every lane of s (each advanced by advance()),
// the states below the biased limit.
template <typename V, typename Advance>
__attribute__((always_inline)) inline void countLanes(LaneCounts<V> &counts, typename V::Unsigned (&s)[kVectors],
                                                      uint64_t blocks, typename V::Signed limit, Advance advance)
{
    while (blocks > 0) {
        if (counts.pending == kBlocksPerSlice)
            counts.flush();
        const uint64_t slice = std::min(blocks, kBlocksPerSlice - counts.pending);
        blocks -= slice;
        counts.pending += slice;
        for (uint64_t b = 0; b < slice; ++b) {
            for (int u = 0; u < kVectors; ++u) {
                const auto below = typename V::Signed(s[u]) < limit;
                // AVX-512 compares into a mask and adds under it; the others
                // subtract the comparison's -1.
                if constexpr (V::kLanes == 16)
                    counts.lanes[u] = below ? counts.lanes[u] + 1 : counts.lanes[u];
                else
                    counts.lanes[u] -= typename V::Unsigned(below);
                advance(u);
            }
        }
    }
}

// Strided layout: the lanes go group by group (kVectors vectors at a time),
// each lane through its `blocks` states; the next group's lanes start
// kVectors x lanes-per-vector steps further on.
template <int Bytes>
__attribute__((always_inline)) inline uint64_t countStrided(uint32_t state, uint64_t blocks, uint32_t threshold)
{
    using V = Vec<Bytes>;
    constexpr int kGroupLanes = kVectors * V::kLanes;
    static_assert(kStridedLanes % kGroupLanes == 0);
    const Jump nextGroup = jumpOf(kGroupLanes);
    const typename V::Signed limit = typename V::Signed{} + int32_t(threshold ^ kSignBias);

    typename V::Unsigned start[kVectors];
    loadFirstStates<V>(state, start);
    LaneCounts<V> counts;
    for (int group = 0; group < kStridedLanes / kGroupLanes; ++group) {
        typename V::Unsigned s[kVectors], d[kVectors];
        for (int u = 0; u < kVectors; ++u) {
            s[u] = start[u];
            d[u] = start[u] * (kStride.mul - 1u) + kStride.add;
            start[u] = start[u] * nextGroup.mul + nextGroup.add;
        }
        countLanes(counts, s, blocks, limit, [&](int u) { s[u] += d[u]; });
    }
    counts.flush();
    return counts.total;
}

// Consecutive layout: lane j starts at state_{j+1} and moves by the jump of
// as many steps as there are lanes.
template <int Bytes>
__attribute__((always_inline)) inline uint64_t countConsecutive(uint32_t state, uint64_t blocks, uint32_t threshold)
{
    using V = Vec<Bytes>;
    const Jump jump = jumpOf(kVectors * V::kLanes);
    const typename V::Signed limit = typename V::Signed{} + int32_t(threshold ^ kSignBias);
    typename V::Unsigned s[kVectors];
    loadFirstStates<V>(state, s);
    LaneCounts<V> counts;
    countLanes(counts, s, blocks, limit, [&](int u) { s[u] = s[u] * jump.mul + jump.add; });
    counts.flush();
    return counts.total;
}

} // namespace

uint64_t countStridedPortable(uint32_t state, uint64_t blocks, uint32_t threshold)
{
    return countStrided<16>(state, blocks, threshold);
}

#ifdef BRALUNE_X86_KERNELS

static_assert(kAvx2Lanes == kVectors * Vec<32>::kLanes && kAvx512Lanes == kVectors * Vec<64>::kLanes);

__attribute__((target("avx2")))
uint64_t countStridedAvx2(uint32_t state, uint64_t blocks, uint32_t threshold)
{
    return countStrided<32>(state, blocks, threshold);
}

__attribute__((target("avx512f")))
uint64_t countStridedAvx512(uint32_t state, uint64_t blocks, uint32_t threshold)
{
    return countStrided<64>(state, blocks, threshold);
}

__attribute__((target("avx2")))
uint64_t countConsecutiveAvx2(uint32_t state, uint64_t blocks, uint32_t threshold)
{
    return countConsecutive<32>(state, blocks, threshold);
}

__attribute__((target("avx512f")))
uint64_t countConsecutiveAvx512(uint32_t state, uint64_t blocks, uint32_t threshold)
{
    return countConsecutive<64>(state, blocks, threshold);
}

#endif

} // namespace lcg::detail
