#include "lcgcount.h"

#include "lcgkernels.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace lcg {

uint64_t drawThreshold(uint32_t bound, uint32_t k)
{
    return ((uint64_t(k) << 32) + bound - 1) / bound;
}

Count countBelowReference(uint32_t state, uint64_t n, uint64_t threshold)
{
    uint64_t below = 0;
    for (uint64_t i = 0; i < n; ++i) {
        state = step(state);
        below += state < threshold;
    }
    return {below, state};
}

bool kernelAvailable(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Portable:
        return true;
#ifdef BRALUNE_X86_KERNELS
    case Kernel::Avx2:
        return __builtin_cpu_supports("avx2");
    case Kernel::Avx512:
        return __builtin_cpu_supports("avx512f");
#endif
    default:
        return false;
    }
}

const char *kernelName(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Avx2:
        return "avx2";
    case Kernel::Avx512:
        return "avx512";
    default:
        return "portable";
    }
}

Kernel kernelNamed(const char *setting)
{
    for (Kernel kernel : {Kernel::Portable, Kernel::Avx2, Kernel::Avx512})
        if (setting && std::strcmp(setting, kernelName(kernel)) == 0 && kernelAvailable(kernel))
            return kernel;
    if (kernelAvailable(Kernel::Avx512))
        return Kernel::Avx512;
    if (kernelAvailable(Kernel::Avx2))
        return Kernel::Avx2;
    return Kernel::Portable;
}

Kernel bestKernel()
{
    // Forcing a kernel lets a new machine run the path of an older one.
    static const Kernel best = kernelNamed(std::getenv("BRALUNE_NOYAU"));
    return best;
}

namespace {

// The shortest spacing of each order (detail::orderOf): for as many
// additions a step, the fewest lanes to set up.
constexpr uint32_t kShortestSpacing[detail::kMaxOrder + 1] = {0, 1u << 15, 1u << 10, 1u << 7, 1u << 5, 1u << 4};

// Spaced lanes `spacing` apart over n states.
detail::Spaced spacedOver(uint64_t n, uint32_t spacing)
{
    detail::Spaced lanes;
    lanes.spacing = spacing;
    lanes.steps = n / spacing;
    lanes.longer = uint32_t(n % spacing);
    lanes.order = detail::orderOf(spacing);
    lanes.jump = jumpOf(spacing);
    return lanes;
}

// The portable kernel's spacing for n states, 0 for the plain loop. Cost in
// vector operations of four lanes, measured: a step of a lane is its order's
// additions, a comparison and a count; setting a lane up, about eight
// operations an order (multiplications of four lanes without SSE4.1); the
// first states and the final sums, some 200; the plain loop, 12 a state
// (a multiplication's latency).
uint32_t portableSpacing(uint64_t n)
{
    uint64_t best = 12 * n;
    uint32_t spacing = 0;
    for (int order = 1; order <= detail::kMaxOrder; ++order) {
        const uint64_t lanes = kShortestSpacing[order];
        if (lanes > n)
            continue;
        const uint64_t cost = 200 + n / 4 * uint64_t(order + 2) + lanes / 4 * uint64_t(8 * order + 9);
        if (cost < best) {
            best = cost;
            spacing = uint32_t(lanes);
        }
    }
    return spacing;
}

// Below this many blocks of 2^15 states, setting up lanes 2^15 apart costs
// more than it saves and the vector kernels take consecutive lanes: the two
// layouts run even near 4 blocks with AVX2 and AVX-512 alike (measured).
constexpr uint64_t kMinStridedBlocks = 4;

uint64_t countSpaced(Kernel kernel, uint32_t state, const detail::Spaced &lanes, uint32_t threshold)
{
    switch (kernel) {
#ifdef BRALUNE_X86_KERNELS
    case Kernel::Avx2:
        return detail::countSpacedAvx2(state, lanes, threshold);
    case Kernel::Avx512:
        return detail::countSpacedAvx512(state, lanes, threshold);
#endif
    default:
        return detail::countSpacedPortable(state, lanes, threshold);
    }
}

// Consecutive lanes over whole blocks of the kernel's lanes, then the plain
// loop; the portable kernel has only the loop.
Count countConsecutive(Kernel kernel, uint32_t state, uint64_t n, uint64_t threshold)
{
    uint64_t below = 0;
#ifdef BRALUNE_X86_KERNELS
    if (kernel != Kernel::Portable) {
        const uint64_t lanes = kernel == Kernel::Avx2 ? detail::kAvx2Lanes : detail::kAvx512Lanes;
        const uint64_t blocks = n / lanes;
        if (blocks > 0) {
            below = kernel == Kernel::Avx2 ? detail::countConsecutiveAvx2(state, blocks, uint32_t(threshold))
                                           : detail::countConsecutiveAvx512(state, blocks, uint32_t(threshold));
            state = advance(state, blocks * lanes);
            n -= blocks * lanes;
        }
    }
#endif
    const Count tail = countBelowReference(state, n, threshold);
    return {below + tail.below, tail.state};
}

} // namespace

Count countBelowWith(Kernel kernel, uint32_t state, uint64_t n, uint64_t threshold)
{
    // A fixed allele needs no counting, only the generator's final state.
    if (threshold == 0)
        return {0, advance(state, n)};
    if (threshold >= kAllStates)
        return {n, advance(state, n)};

    if (!kernelAvailable(kernel))
        kernel = Kernel::Portable;
    uint32_t spacing = 0;
    if (kernel == Kernel::Portable)
        spacing = portableSpacing(n);
    else if (n / kShortestSpacing[1] >= kMinStridedBlocks)
        spacing = kShortestSpacing[1];
    if (spacing == 0)
        return countConsecutive(kernel, state, n, threshold);
    return {countSpaced(kernel, state, spacedOver(n, spacing), uint32_t(threshold)), advance(state, n)};
}

Count countBelow(uint32_t state, uint64_t n, uint64_t threshold)
{
    return countBelowWith(bestKernel(), state, n, threshold);
}

} // namespace lcg
