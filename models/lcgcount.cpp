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

int laneCount(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Avx2:
        return detail::kAvx2Lanes;
    case Kernel::Avx512:
        return detail::kAvx512Lanes;
    default:
        return detail::kStridedLanes;
    }
}

namespace {

// Below this many blocks of 2^15 states, setting up the strided lanes costs
// more than it saves and the vector kernels take consecutive lanes: the two
// layouts run even near 4 blocks with AVX2 and AVX-512 alike (measured).
constexpr uint64_t kMinStridedBlocks = 4;

uint64_t countStrided(Kernel kernel, uint32_t state, uint64_t blocks, uint32_t threshold)
{
    switch (kernel) {
#ifdef BRALUNE_X86_KERNELS
    case Kernel::Avx2:
        return detail::countStridedAvx2(state, blocks, threshold);
    case Kernel::Avx512:
        return detail::countStridedAvx512(state, blocks, threshold);
#endif
    default:
        return detail::countStridedPortable(state, blocks, threshold);
    }
}

uint64_t countConsecutive(Kernel kernel, uint32_t state, uint64_t blocks, uint32_t threshold)
{
    switch (kernel) {
#ifdef BRALUNE_X86_KERNELS
    case Kernel::Avx2:
        return detail::countConsecutiveAvx2(state, blocks, threshold);
    case Kernel::Avx512:
        return detail::countConsecutiveAvx512(state, blocks, threshold);
#endif
    default:
        return 0;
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
    uint64_t below = 0;
    // Long counts first take whole blocks of 2^15 states, lanes advancing by
    // additions; the portable kernel has no other layout.
    const uint64_t strided = n / detail::kStridedLanes;
    if (strided >= kMinStridedBlocks || (kernel == Kernel::Portable && strided > 0)) {
        below += countStrided(kernel, state, strided, uint32_t(threshold));
        state = advance(state, strided * detail::kStridedLanes);
        n -= strided * detail::kStridedLanes;
    }
    // Then the vector kernels' consecutive lanes, then the plain loop.
    if (kernel != Kernel::Portable) {
        const uint64_t lanes = uint64_t(laneCount(kernel));
        const uint64_t blocks = n / lanes;
        if (blocks > 0) {
            below += countConsecutive(kernel, state, blocks, uint32_t(threshold));
            state = advance(state, blocks * lanes);
            n -= blocks * lanes;
        }
    }
    const Count tail = countBelowReference(state, n, threshold);
    return {below + tail.below, tail.state};
}

Count countBelow(uint32_t state, uint64_t n, uint64_t threshold)
{
    return countBelowWith(bestKernel(), state, n, threshold);
}

} // namespace lcg
