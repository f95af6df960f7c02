#include "lcgkernels.h"

#include "lcgcount.h"

#include <algorithm>
#include <cstring>

#ifdef BRALUNE_X86_KERNELS
#include <immintrin.h>
#endif

// Lane j starts at state_{j+1} and moves L steps at a time, so the lanes
// together visit state_1..state_{blocks*L}, each exactly once. The order of
// visits differs from the plain loop but a count does not depend on it.

namespace lcg::detail {

namespace {

template <int L>
void firstStates(uint32_t state, uint32_t (&lanes)[L])
{
    for (int j = 0; j < L; ++j) {
        state = step(state);
        lanes[j] = state;
    }
}

// The portable kernel's lanes move by the jump A s + C of 2^15 steps, and
// each lane's states then form an arithmetic progression mod 2^32. With the
// multiplier a = 5 mod 8, A = a^(2^15) is 1 mod 2^17 and C = 1 + a + ... + a^(2^15 - 1) is a
// multiple of 2^15. A lane's step d = s' - s = (A - 1) s + C changes by
// (A - 1)(s' - s) = (A - 1)^2 s + (A - 1) C, two multiples of 2^32: it stays
// the same. One addition advances a lane where the other kernels multiply,
// which baseline x86-64 (SSE2) and many other processors cannot do on vectors.
constexpr Jump kPortableJump = jumpOf(kPortableLanes);
static_assert((kPortableJump.mul - 1u) * (kPortableJump.mul - 1u) == 0u
              && (kPortableJump.mul - 1u) * kPortableJump.add == 0u);

// Four 32-bit lanes in a generic vector (SSE2 on x86-64, NEON on ARM).
using Lanes4 = uint32_t __attribute__((vector_size(16)));
using SignedLanes4 = int32_t __attribute__((vector_size(16)));
// Lanes counted together, as several vectors to hide the additions' latency.
constexpr int kGroupVectors = 4;
constexpr int kGroupLanes = 4 * kGroupVectors;
static_assert(kPortableLanes % kGroupLanes == 0);

// Lanes hold state + 2^31 and compare signed, as in the AVX2 kernel below.
constexpr uint32_t kSignBias = 0x80000000u;

} // namespace

uint64_t countBlocksPortable(uint32_t state, uint64_t blocks, uint32_t threshold)
{
    // Group by group, each lane from its first state through its `blocks`
    // states; the next group's lanes start kGroupLanes steps further on.
    uint32_t groupStart[kGroupLanes];
    firstStates(state, groupStart);
    const Jump nextGroup = jumpOf(kGroupLanes);
    const SignedLanes4 limit = SignedLanes4{} + int32_t(threshold ^ kSignBias);

    uint64_t below = 0;
    for (int group = 0; group < kPortableLanes / kGroupLanes; ++group) {
        // Filled as plain arrays and copied in whole vectors: GCC takes the
        // lane-by-lane writes into a vector for reads of an unset one.
        uint32_t starts[kGroupLanes], steps[kGroupLanes];
        for (int i = 0; i < kGroupLanes; ++i) {
            uint32_t &lane = groupStart[i];
            starts[i] = lane ^ kSignBias;
            steps[i] = (kPortableJump.mul - 1u) * lane + kPortableJump.add;
            lane = nextGroup.apply(lane);
        }
        Lanes4 s[kGroupVectors], d[kGroupVectors];
        std::memcpy(s, starts, sizeof s);
        std::memcpy(d, steps, sizeof d);
        for (uint64_t left = blocks; left > 0;) {
            const uint64_t slice = std::min(left, kBlocksPerSlice);
            left -= slice;
            Lanes4 counts[kGroupVectors] = {};
            for (uint64_t b = 0; b < slice; ++b) {
                for (int u = 0; u < kGroupVectors; ++u) {
                    // The comparison gives -1 where the state is below.
                    counts[u] -= Lanes4(SignedLanes4(s[u]) < limit);
                    s[u] += d[u];
                }
            }
            for (const Lanes4 &c : counts)
                below += uint64_t(c[0]) + c[1] + c[2] + c[3];
        }
    }
    return below;
}

#ifdef BRALUNE_X86_KERNELS

// AVX2 has only a signed 32-bit comparison, so these lanes hold state + 2^31.
// That biased value follows the very same recurrence (mul is odd, so
// (mul - 1) * 2^31 vanishes mod 2^32), and "s < T" becomes a signed
// "s + 2^31 < T + 2^31": one comparison per vector, no extra flip.
__attribute__((target("avx2")))
uint64_t countBlocksAvx2(uint32_t state, uint64_t blocks, uint32_t threshold)
{
    constexpr int W = 8;  // lanes per vector
    constexpr int U = kAvx2Lanes / W;  // independent vectors, to hide the multiply's latency
    constexpr uint32_t bias = 0x80000000u;
    alignas(32) uint32_t start[kAvx2Lanes];
    firstStates(state, start);
    for (uint32_t &s : start)
        s ^= bias;

    const Jump jump = jumpOf(kAvx2Lanes);
    const __m256i mul = _mm256_set1_epi32(int(jump.mul));
    const __m256i add = _mm256_set1_epi32(int(jump.add));
    const __m256i limit = _mm256_set1_epi32(int(threshold ^ bias));
    __m256i v[U];
    for (int u = 0; u < U; ++u)
        v[u] = _mm256_load_si256(reinterpret_cast<const __m256i *>(start + u * W));

    uint64_t below = 0;
    while (blocks > 0) {
        const uint64_t slice = std::min(blocks, kBlocksPerSlice);
        blocks -= slice;
        __m256i counts[U];
        for (int u = 0; u < U; ++u)
            counts[u] = _mm256_setzero_si256();
        for (uint64_t b = 0; b < slice; ++b) {
            for (int u = 0; u < U; ++u) {
                // The comparison gives -1 where the state is below.
                counts[u] = _mm256_sub_epi32(counts[u], _mm256_cmpgt_epi32(limit, v[u]));
                v[u] = _mm256_add_epi32(_mm256_mullo_epi32(v[u], mul), add);
            }
        }
        alignas(32) uint32_t lane[W];
        for (int u = 0; u < U; ++u) {
            _mm256_store_si256(reinterpret_cast<__m256i *>(lane), counts[u]);
            for (uint32_t c : lane)
                below += c;
        }
    }
    return below;
}

__attribute__((target("avx512f")))
uint64_t countBlocksAvx512(uint32_t state, uint64_t blocks, uint32_t threshold)
{
    constexpr int W = 16;
    constexpr int U = kAvx512Lanes / W;
    alignas(64) uint32_t start[kAvx512Lanes];
    firstStates(state, start);

    const Jump jump = jumpOf(kAvx512Lanes);
    const __m512i mul = _mm512_set1_epi32(int(jump.mul));
    const __m512i add = _mm512_set1_epi32(int(jump.add));
    const __m512i limit = _mm512_set1_epi32(int(threshold));
    const __m512i one = _mm512_set1_epi32(1);
    __m512i v[U];
    for (int u = 0; u < U; ++u)
        v[u] = _mm512_load_si512(start + u * W);

    uint64_t below = 0;
    while (blocks > 0) {
        const uint64_t slice = std::min(blocks, kBlocksPerSlice);
        blocks -= slice;
        __m512i counts[U];
        for (int u = 0; u < U; ++u)
            counts[u] = _mm512_setzero_si512();
        for (uint64_t b = 0; b < slice; ++b) {
            for (int u = 0; u < U; ++u) {
                const __mmask16 isBelow = _mm512_cmplt_epu32_mask(v[u], limit);
                counts[u] = _mm512_mask_add_epi32(counts[u], isBelow, counts[u], one);
                v[u] = _mm512_add_epi32(_mm512_mullo_epi32(v[u], mul), add);
            }
        }
        alignas(64) uint32_t lane[W];
        for (int u = 0; u < U; ++u) {
            _mm512_store_si512(lane, counts[u]);
            for (uint32_t c : lane)
                below += c;
        }
    }
    return below;
}

#endif

} // namespace lcg::detail
