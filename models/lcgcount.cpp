#include "lcgcount.h"

#include "lcgkernels.h"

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

Kernel bestKernel()
{
    static const Kernel best = [] {
        if (kernelAvailable(Kernel::Avx512))
            return Kernel::Avx512;
        if (kernelAvailable(Kernel::Avx2))
            return Kernel::Avx2;
        return Kernel::Portable;
    }();
    return best;
}

int laneCount(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Avx2:
        return detail::kAvx2Lanes;
    case Kernel::Avx512:
        return detail::kAvx512Lanes;
    default:
        return detail::kPortableLanes;
    }
}

namespace {

uint64_t countBlocks(Kernel kernel, uint32_t state, uint64_t blocks, uint32_t threshold)
{
    switch (kernel) {
#ifdef BRALUNE_X86_KERNELS
    case Kernel::Avx2:
        return detail::countBlocksAvx2(state, blocks, threshold);
    case Kernel::Avx512:
        return detail::countBlocksAvx512(state, blocks, threshold);
#endif
    default:
        return detail::countBlocksPortable(state, blocks, threshold);
    }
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
    const uint64_t lanes = uint64_t(laneCount(kernel));
    const uint64_t blocks = n / lanes;
    uint64_t below = 0;
    if (blocks > 0) {
        below = countBlocks(kernel, state, blocks, uint32_t(threshold));
        state = advance(state, blocks * lanes);
    }
    const Count tail = countBelowReference(state, n - blocks * lanes, threshold);
    return {below + tail.below, tail.state};
}

Count countBelow(uint32_t state, uint64_t n, uint64_t threshold)
{
    return countBelowWith(bestKernel(), state, n, threshold);
}

} // namespace lcg
