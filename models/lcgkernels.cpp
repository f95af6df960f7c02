#include "lcgkernels.h"

#include "lcgcount.h"

#include <algorithm>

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

} // namespace

uint64_t countBlocksPortable(uint32_t state, uint64_t blocks, uint32_t threshold)
{
    constexpr int L = kPortableLanes;
    uint32_t lanes[L];
    firstStates(state, lanes);
    const Jump jump = jumpOf(L);
    uint64_t below = 0;
    while (blocks > 0) {
        const uint64_t slice = std::min(blocks, kBlocksPerSlice);
        blocks -= slice;
        uint32_t counts[L] = {};
        for (uint64_t b = 0; b < slice; ++b) {
            for (int j = 0; j < L; ++j) {
                counts[j] += lanes[j] < threshold;
                lanes[j] = jump.mul * lanes[j] + jump.add;
            }
        }
        for (int j = 0; j < L; ++j)
            below += counts[j];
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
