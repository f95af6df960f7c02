#include "lcgcount.h"

#include "lcgkernels.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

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

unsigned workersFor(uint64_t n)
{
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return unsigned(std::clamp<uint64_t>(n / kDrawsPerWorker, 1, cores));
}

Count countBelowSplit(Kernel kernel, uint32_t state, uint64_t n, uint64_t threshold,
                      unsigned workers)
{
    if (workers <= 1 || n < workers)
        return countBelowWith(kernel, state, n, threshold);

    // Parts are whole numbers of the kernel's blocks, so that only the last
    // one ends in a plain-loop tail; it also takes what the rounding leaves.
    struct Part {
        uint32_t from = 0;
        uint64_t length = 0;
        Count count;
    };
    const uint64_t lanes = uint64_t(laneCount(kernel));
    const uint64_t size = (n / workers + lanes - 1) / lanes * lanes;
    std::vector<Part> parts(workers);
    uint64_t assigned = 0;
    for (Part &part : parts) {
        part.from = advance(state, assigned);
        part.length = &part == &parts.back() ? n - assigned : std::min(size, n - assigned);
        assigned += part.length;
    }
    const auto countPart = [kernel, threshold](Part &part) {
        part.count = countBelowWith(kernel, part.from, part.length, threshold);
    };

    {
        std::vector<Part *> callerParts{&parts[0]};
        std::vector<std::jthread> threads;  // joined at the end of this block
        threads.reserve(workers - 1);
        for (unsigned w = 1; w < workers; ++w) {
            try {
                threads.emplace_back(countPart, std::ref(parts[w]));
            } catch (const std::system_error &) {
                callerParts.push_back(&parts[w]);
            }
        }
        for (Part *part : callerParts)
            countPart(*part);
    }

    Count total{0, parts.back().count.state};
    for (const Part &part : parts)
        total.below += part.count.below;
    return total;
}

Count countBelow(uint32_t state, uint64_t n, uint64_t threshold)
{
    return countBelowSplit(bestKernel(), state, n, threshold, workersFor(n));
}

} // namespace lcg
