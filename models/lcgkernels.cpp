#include "lcgkernels.h"

#include "lcgcount.h"

#include <algorithm>

// Every lane visits its own states and the lanes together visit each state
// of the count exactly once. The order of visits differs from the plain
// loop but a count does not depend on it.
//
// The kernels are written once, on the compiler's generic vectors, and
// compiled for each instruction set by the target attribute of the function
// that inlines them.

namespace lcg::detail {

namespace {

// Lanes hold state + 2^31 and compare signed: SSE2 and AVX2 have only a
// signed 32-bit comparison, and "s < T" becomes "s + 2^31 < T + 2^31" with no
// extra flip. The biased value follows the same recurrences as the state:
// mul is odd, so mul * 2^31 = 2^31 (mod 2^32), and the spaced lanes' steps
// below have an even factor (A - 1), so (A - 1) * 2^31 vanishes.
constexpr uint32_t kSignBias = 0x80000000u;

// Vectors of 4, 8 and 16 32-bit lanes (SSE2, NEON or WebAssembly SIMD;
// AVX2; AVX-512).
template <int Bytes>
struct Vec;
#define BRALUNE_LANES(BYTES)                                                  \
    template <>                                                               \
    struct Vec<BYTES> {                                                       \
        using Unsigned = uint32_t __attribute__((vector_size(BYTES)));        \
        using Signed = int32_t __attribute__((vector_size(BYTES)));           \
        using Halves = uint16_t __attribute__((vector_size(BYTES)));          \
        using Pairs = uint64_t __attribute__((vector_size(BYTES)));           \
        using Ints = int __attribute__((vector_size(BYTES)));                 \
        static constexpr int kLanes = BYTES / 4;                              \
    };
BRALUNE_LANES(16)
#ifdef BRALUNE_X86_KERNELS
BRALUNE_LANES(32)
BRALUNE_LANES(64)
#endif
#undef BRALUNE_LANES

// How many vectors are counted together, to hide the latency of each step.
constexpr int kVectors = 4;

// Lanes L states apart move by the jump s -> A s + C of L steps, A = a^L.
// With the multiplier a = 5 mod 8 and L = 2^k r (r odd), A - 1 has exactly
// k + 2 factors 2 and C = (A - 1) / (a - 1) exactly k (a - 1 is 4 times an
// odd number). A lane's m-th difference is (A - 1)^(m-1) A^t d with
// d = (A - 1) s + C, so it has (m - 1)(k + 2) + k factors 2 and vanishes
// mod 2^32 from there on: the lane carries its state and m - 1 differences,
// each advanced by one addition, the top one constant. With 2^15 | L one
// addition advances a lane, with 2^10 | L two, 2^7 three, 2^5 four, 2^4
// five. The factors 2 of a^L - 1 follow the lifting-the-exponent lemma;
// D. E. Knuth, TAOCP vol. 2, 3.2.1.2-3, for the multiplier and its potency.

// The biased states following `state`, one per lane: vectors 2v and 2v + 1
// hold an individual's two genes in the same lane, states 2i + 1 and 2i + 2,
// so that its pair is counted with no shuffle. Each pair of vectors holds
// 2 x lanes-per-vector consecutive states, the next pair the states after.
template <typename V>
__attribute__((always_inline)) inline void loadFirstStates(uint32_t state, typename V::Unsigned (&lanes)[kVectors])
{
    static_assert(kVectors % 2 == 0);
    // The first genes two steps at a time, the rest in a few
    // multiplications: the biased value follows the state's steps.
    constexpr Jump twoSteps = jumpOf(2);
    state = step(state);
    for (int j = 0; j < V::kLanes; ++j, state = twoSteps.apply(state))
        lanes[0][j] = state ^ kSignBias;
    lanes[1] = lanes[0] * kMultiplier + kIncrement;
    constexpr Jump nextPair = jumpOf(2 * V::kLanes);
    for (int u = 2; u < kVectors; ++u)
        lanes[u] = lanes[u - 2] * nextPair.mul + nextPair.add;
}

// Lane counters of kVectors vectors, summed into 64 bits before they can
// overflow: no lane counts more than kBlocksPerSlice states between two sums.
template <typename V>
struct LaneCounts {
    typename V::Unsigned lanes[kVectors] = {};
    // Pairs of vectors 2v, 2v + 1 whose lane's two states are both below.
    typename V::Unsigned pairLanes[kVectors / 2] = {};
    uint64_t pending = 0;  // steps counted into lanes since the last sum
    uint64_t total = 0;
    uint64_t pairTotal = 0;

    __attribute__((always_inline)) void flush()
    {
        for (int u = 0; u < kVectors; ++u) {
            for (int j = 0; j < V::kLanes; ++j)
                total += lanes[u][j];
            lanes[u] = typename V::Unsigned{};
        }
        for (int v = 0; v < kVectors / 2; ++v) {
            for (int j = 0; j < V::kLanes; ++j)
                pairTotal += pairLanes[v][j];
            pairLanes[v] = typename V::Unsigned{};
        }
        pending = 0;
    }

    LaneTally tally() const { return {total, pairTotal}; }
};

// Adds 1 to the lanes of `counter` where `below` holds. AVX-512 compares
// into a mask and adds under it; the others subtract the comparison's -1.
template <typename V, typename Mask>
__attribute__((always_inline)) inline void countBelow(typename V::Unsigned &counter, const Mask &below)
{
    if constexpr (V::kLanes == 16)
        counter = below ? counter + 1 : counter;
    else
        counter -= typename V::Unsigned(below);
}

// Counts, for `blocks` steps of every lane of s (each advanced by advance()),
// the states below the biased limit.
template <typename V, bool CountPairs, typename Advance>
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
            // Vectors go two by two, an individual's genes in the same lane.
            for (int v = 0; v < kVectors / 2; ++v) {
                const auto first = typename V::Signed(s[2 * v]), second = typename V::Signed(s[2 * v + 1]);
                countBelow<V>(counts.lanes[2 * v], first < limit);
                countBelow<V>(counts.lanes[2 * v + 1], second < limit);
                // Both genes below: their masks' AND, or, on AVX-512, the
                // larger below (GCC 12 makes scalar code of two masks' AND).
                if constexpr (CountPairs && V::kLanes == 16)
                    countBelow<V>(counts.pairLanes[v], (first > second ? first : second) < limit);
                else if constexpr (CountPairs)
                    counts.pairLanes[v] -= typename V::Unsigned((first < limit) & (second < limit));
                advance(2 * v);
                advance(2 * v + 1);
            }
        }
    }
}

// Products of one vector's lanes by constants, mod 2^32. SSE2 has no
// 32-bit multiplication, only one of the even lanes into 64 bits (pmuludq):
// there the products come out with the lanes in the order 0, 2, 1, 3. A
// group's states and differences all derive from the previous group's
// vectors this way, so their lanes stay matched, and so do the lanes of an
// individual's two genes. AVX2 and AVX-512 multiply 32-bit lanes in place.
template <int Bytes>
struct LaneProducts {
    using V = Vec<Bytes>;
    typename V::Unsigned even, odd;
    __attribute__((always_inline)) explicit LaneProducts(const typename V::Unsigned &lanes)
        : even(lanes), odd(typename V::Unsigned(typename V::Pairs(lanes) >> 32))
    {
    }

    __attribute__((always_inline)) void times(uint32_t factor, typename V::Unsigned &product) const
    {
        const typename V::Unsigned m = typename V::Unsigned{} + factor;
#if defined(__SSE2__)
        if constexpr (Bytes == 16) {
            using P = typename V::Unsigned;
            const P lo = P(__builtin_ia32_pmuludq128(typename V::Ints(even), typename V::Ints(m)));
            const P hi = P(__builtin_ia32_pmuludq128(typename V::Ints(odd), typename V::Ints(m)));
            product = __builtin_shufflevector(lo, hi, 0, 2, 4, 6);
            return;
        }
#endif
        product = even * m;
    }
};

// lanes * factor mod 2^32 for a factor with 2^16 | factor: only the lanes'
// low halves count, in one 16-bit multiplication (each half by the factor's
// high half; the high halves' products are shifted out).
template <int Bytes>
__attribute__((always_inline)) inline void timesHighFactor(const typename Vec<Bytes>::Unsigned &lanes,
                                                           const typename Vec<Bytes>::Halves &lowHalfFactor,
                                                           typename Vec<Bytes>::Unsigned &product)
{
    using V = Vec<Bytes>;
    product = typename V::Unsigned(typename V::Halves(lanes) * lowHalfFactor) << 16;
}

// The additions a step for a spacing with k factors 2.
constexpr int orderForTwos(int k)
{
    int order = 1;
    while (order * (k + 2) + k < 32)
        ++order;
    return order;
}

// The fewest factors 2 of a spacing of each order.
constexpr int kFewestTwos[kMaxOrder + 1] = {32, 15, 10, 7, 5, 4};
static_assert([] {
    for (int order = 1; order <= kMaxOrder; ++order)
        if (orderForTwos(kFewestTwos[order]) != order || orderForTwos(kFewestTwos[order] - 1) == order)
            return false;
    return true;
}());

// Whether (A - 1)^(i+1) has 2^16 as a factor for every spacing of `order`.
constexpr bool highFactor(int order, int i)
{
    return (i + 1) * (kFewestTwos[order] + 2) >= 16;
}

// Spaced layout: the lanes go group by group (kVectors vectors at a time),
// each lane through its steps; the next group's lanes start kVectors x
// lanes-per-vector states further on. Pairs are counted when CountPairs: the
// spacing and the split below are even, so a state's partner is in the
// partner vector's same lane at the same step.
template <int Bytes, int Order, bool CountPairs>
__attribute__((always_inline)) inline LaneTally countSpacedOrder(uint32_t state, const Spaced &lanes,
                                                                  uint32_t threshold)
{
    using V = Vec<Bytes>;
    constexpr int kGroupLanes = kVectors * V::kLanes;
    constexpr Jump nextGroup = jumpOf(kGroupLanes);
    // The generator's period is 2^32: this jump goes back a group.
    constexpr Jump groupBack = jumpOf((uint64_t(1) << 32) - kGroupLanes);
    const typename V::Signed limit = typename V::Signed{} + int32_t(threshold ^ kSignBias);

    // From a group's states s, the next group's are s' = J s + K and their
    // differences (A - 1)^(i+1) s' + (A - 1)^i C, i < Order, each one
    // product of s; those whose factor has 2^16 come from s' instead.
    const uint32_t rise = lanes.jump.mul - 1u;  // A - 1
    uint32_t factor[Order], term[Order];
    typename V::Halves lowHalfFactor[Order];
    uint32_t risePower = rise, prevTerm = lanes.jump.add;
    for (int i = 0; i < Order; ++i) {
        factor[i] = risePower * nextGroup.mul;
        term[i] = highFactor(Order, i) ? prevTerm : risePower * nextGroup.add + prevTerm;
        lowHalfFactor[i] = typename V::Halves{} + uint16_t(risePower >> 16);
        prevTerm = rise * prevTerm;
        risePower *= rise;
    }

    // The group before the first: the states up to `state` itself.
    typename V::Unsigned s[kVectors];
    loadFirstStates<V>(groupBack.apply(state), s);
    LaneCounts<V> counts;
    for (uint32_t first = 0; first < lanes.spacing; first += kGroupLanes) {
        // The state and its differences, lowest first; the biased state has
        // the same differences, (A - 1) being even.
        typename V::Unsigned diff[Order][kVectors];
        for (int u = 0; u < kVectors; ++u) {
            const LaneProducts<Bytes> before(s[u]);
            before.times(nextGroup.mul, s[u]);
            s[u] += nextGroup.add;
            for (int i = 0; i < Order; ++i) {
                if (highFactor(Order, i))
                    timesHighFactor<Bytes>(s[u], lowHalfFactor[i], diff[i][u]);
                else
                    before.times(factor[i], diff[i][u]);
                diff[i][u] += term[i];
            }
        }
        const bool longer = first + kGroupLanes <= lanes.longer;
        typename V::Unsigned lane[kVectors];
        for (int u = 0; u < kVectors; ++u)
            lane[u] = s[u];
        const auto advance = [&](int u) {
            lane[u] += diff[0][u];
            for (int i = 1; i < Order; ++i)
                diff[i - 1][u] += diff[i][u];
        };
        countLanes<V, CountPairs>(counts, lane, lanes.steps + longer, limit, advance);
    }
    counts.flush();
    // A group split by `longer`: its longer lanes' last states, which follow
    // one another, in the plain loop.
    const uint32_t split = lanes.longer - lanes.longer % kGroupLanes;
    LaneTally tally = counts.tally();
    if (split == lanes.longer)
        return tally;
    const uint64_t last = split + lanes.steps * lanes.spacing;
    const uint32_t from = advance(state, last);
    const Count tail = CountPairs ? countPairsReference(from, lanes.longer - split, threshold)
                                  : countBelowReference(from, lanes.longer - split, threshold);
    return {tally.below + tail.below, tally.pairs + tail.pairsBelow};
}

template <int Bytes, bool CountPairs>
__attribute__((always_inline)) inline LaneTally countSpaced(uint32_t state, const Spaced &lanes, uint32_t threshold)
{
    static_assert(kMaxOrder == 5);
    switch (lanes.order) {
    case 1:
        return countSpacedOrder<Bytes, 1, CountPairs>(state, lanes, threshold);
    case 2:
        return countSpacedOrder<Bytes, 2, CountPairs>(state, lanes, threshold);
    case 3:
        return countSpacedOrder<Bytes, 3, CountPairs>(state, lanes, threshold);
    case 4:
        return countSpacedOrder<Bytes, 4, CountPairs>(state, lanes, threshold);
    default:
        return countSpacedOrder<Bytes, 5, CountPairs>(state, lanes, threshold);
    }
}

template <int Bytes>
__attribute__((always_inline)) inline LaneTally countSpacedOrPairs(uint32_t state, const Spaced &lanes,
                                                                    uint32_t threshold, bool pairs)
{
    return pairs ? countSpaced<Bytes, true>(state, lanes, threshold)
                 : countSpaced<Bytes, false>(state, lanes, threshold);
}

// Consecutive layout: the lanes start at the states loadFirstStates gives
// them and move by the jump of as many steps as there are lanes.
template <int Bytes, bool CountPairs>
__attribute__((always_inline)) inline LaneTally countConsecutive(uint32_t state, uint64_t blocks, uint32_t threshold)
{
    using V = Vec<Bytes>;
    const Jump jump = jumpOf(kVectors * V::kLanes);
    const typename V::Signed limit = typename V::Signed{} + int32_t(threshold ^ kSignBias);
    typename V::Unsigned s[kVectors];
    loadFirstStates<V>(state, s);
    LaneCounts<V> counts;
    countLanes<V, CountPairs>(counts, s, blocks, limit, [&](int u) { s[u] = s[u] * jump.mul + jump.add; });
    counts.flush();
    return counts.tally();
}

template <int Bytes>
__attribute__((always_inline)) inline LaneTally countConsecutiveOrPairs(uint32_t state, uint64_t blocks,
                                                                         uint32_t threshold, bool pairs)
{
    return pairs ? countConsecutive<Bytes, true>(state, blocks, threshold)
                 : countConsecutive<Bytes, false>(state, blocks, threshold);
}

} // namespace

int orderOf(uint64_t spacing)
{
    return orderForTwos(spacing == 0 ? 32 : __builtin_ctzll(spacing));
}

Spaced spacedLanes(uint64_t n, uint32_t spacing)
{
    Spaced lanes;
    lanes.spacing = spacing;
    lanes.steps = n / spacing;
    lanes.longer = uint32_t(n % spacing);
    lanes.order = orderOf(spacing);
    lanes.jump = jumpOf(spacing);
    return lanes;
}

static_assert(kPortableGroup == kVectors * Vec<16>::kLanes);

LaneTally countSpacedPortable(uint32_t state, const Spaced &lanes, uint32_t threshold, bool pairs)
{
    return countSpacedOrPairs<16>(state, lanes, threshold, pairs);
}

#ifdef BRALUNE_X86_KERNELS

static_assert(kAvx2Lanes == kVectors * Vec<32>::kLanes && kAvx512Lanes == kVectors * Vec<64>::kLanes);

__attribute__((target("avx2")))
LaneTally countSpacedAvx2(uint32_t state, const Spaced &lanes, uint32_t threshold, bool pairs)
{
    return countSpacedOrPairs<32>(state, lanes, threshold, pairs);
}

__attribute__((target("avx512f")))
LaneTally countSpacedAvx512(uint32_t state, const Spaced &lanes, uint32_t threshold, bool pairs)
{
    return countSpacedOrPairs<64>(state, lanes, threshold, pairs);
}

__attribute__((target("avx2")))
LaneTally countConsecutiveAvx2(uint32_t state, uint64_t blocks, uint32_t threshold, bool pairs)
{
    return countConsecutiveOrPairs<32>(state, blocks, threshold, pairs);
}

__attribute__((target("avx512f")))
LaneTally countConsecutiveAvx512(uint32_t state, uint64_t blocks, uint32_t threshold, bool pairs)
{
    return countConsecutiveOrPairs<64>(state, blocks, threshold, pairs);
}

#endif

LaneTally countSpacedWith(Kernel kernel, uint32_t state, const Spaced &lanes, uint32_t threshold, bool pairs)
{
    switch (kernel) {
#ifdef BRALUNE_X86_KERNELS
    case Kernel::Avx2:
        return countSpacedAvx2(state, lanes, threshold, pairs);
    case Kernel::Avx512:
        return countSpacedAvx512(state, lanes, threshold, pairs);
#endif
    default:
        return countSpacedPortable(state, lanes, threshold, pairs);
    }
}

} // namespace lcg::detail
