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

Count countPairsReference(uint32_t state, uint64_t n, uint64_t threshold)
{
    uint64_t below = 0, pairs = 0;
    for (uint64_t i = 0; i + 1 < n; i += 2) {
        const uint32_t first = step(state);
        state = step(first);
        const bool both = first < threshold && state < threshold;
        below += uint64_t(first < threshold) + uint64_t(state < threshold);
        pairs += both;
    }
    if (n % 2 == 1) {
        state = step(state);
        below += state < threshold;
    }
    return {below, state, pairs};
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

// What the layouts cost a kernel, in units of about half an operation on a
// lane, measured on one x86-64 processor (only comparisons within a kernel
// count). Spaced lanes: a fixed cost, then per state of a lane its order's
// additions, a comparison and a count, and per lane set up about 10 + 5 x
// order (multiplications of the lanes). The other layout: consecutive lanes
// then the plain loop, or the plain loop alone for the portable kernel (a
// multiplication's latency a state).
struct LayoutCosts {
    uint64_t spacedFixed;
    uint64_t otherFixed;
    uint64_t otherPerState;
};

constexpr LayoutCosts costsOf(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Avx2:
        return {6300, 5700, 14};
    case Kernel::Avx512:
        return {18000, 12900, 15};
    default:
        return {6500, 0, 96};
    }
}

// The spacing of the cheapest spaced lanes for n states, or 0 when the
// other layout costs less. For each order the shortest spacing is the
// cheapest: the fewest lanes to set up.
uint32_t spacingFor(Kernel kernel, uint64_t n)
{
    const LayoutCosts costs = costsOf(kernel);
    uint64_t best = costs.otherFixed + costs.otherPerState * n;
    uint32_t spacing = 0;
    for (uint32_t lanes : {16u, 32u, 64u, 128u, 1u << 10, 1u << 15}) {
        if (lanes % uint32_t(detail::groupOf(kernel)) != 0 || lanes > n)
            continue;
        const uint64_t order = uint64_t(detail::orderOf(lanes));
        const uint64_t cost = costs.spacedFixed + 2 * n * (order + 2) + lanes * (10 + 5 * order);
        if (cost < best) {
            best = cost;
            spacing = lanes;
        }
    }
    return spacing;
}

// Consecutive lanes over whole blocks of the kernel's lanes, then the plain
// loop; the portable kernel has only the loop. Blocks are even, so the
// loop's pairs are the stream's.
Count countConsecutive([[maybe_unused]] Kernel kernel, uint32_t state, uint64_t n, uint64_t threshold, bool pairs)
{
    detail::LaneTally lanes;
#ifdef BRALUNE_X86_KERNELS
    if (kernel != Kernel::Portable) {
        const uint64_t width = kernel == Kernel::Avx2 ? detail::kAvx2Lanes : detail::kAvx512Lanes;
        const uint64_t blocks = n / width;
        if (blocks > 0) {
            lanes = kernel == Kernel::Avx2 ? detail::countConsecutiveAvx2(state, blocks, uint32_t(threshold), pairs)
                                           : detail::countConsecutiveAvx512(state, blocks, uint32_t(threshold), pairs);
            state = advance(state, blocks * width);
            n -= blocks * width;
        }
    }
#endif
    const Count tail = pairs ? countPairsReference(state, n, threshold) : countBelowReference(state, n, threshold);
    return {lanes.below + tail.below, tail.state, lanes.pairs + tail.pairsBelow};
}

} // namespace

namespace {

// How a kernel counts n states, and the jump over them.
struct Layout {
    bool known = false;
    Kernel kernel = Kernel::Portable;
    uint64_t n = 0;
    bool spaced = false;
    detail::Spaced lanes;
    Jump whole;
};

// The layout of the last count, kept per thread: a drift run counts the
// same number of states every generation, and working it out again would
// cost as much as a short count.
const Layout &layoutFor(Kernel kernel, uint64_t n)
{
    thread_local Layout last;
    if (!last.known || last.kernel != kernel || last.n != n) {
        last.known = true;
        last.kernel = kernel;
        last.n = n;
        const uint32_t spacing = spacingFor(kernel, n);
        last.spaced = spacing != 0;
        if (last.spaced)
            last.lanes = detail::spacedLanes(n, spacing);
        last.whole = jumpOf(n);
    }
    return last;
}

} // namespace

Count countBelowWith(Kernel kernel, uint32_t state, uint64_t n, uint64_t threshold, Pairs pairs)
{
    if (!kernelAvailable(kernel))
        kernel = Kernel::Portable;
    const bool countPairs = pairs == Pairs::Counted;
    // Spaced lanes pair their states only over an even count.
    if (countPairs && n % 2 == 1)
        return countPairsReference(state, n, threshold);
    const Layout &layout = layoutFor(kernel, n);
    // A fixed allele needs no counting, only the generator's final state.
    if (threshold == 0)
        return {0, layout.whole.apply(state), 0};
    if (threshold >= kAllStates)
        return {n, layout.whole.apply(state), countPairs ? n / 2 : 0};
    if (!layout.spaced)
        return countConsecutive(kernel, state, n, threshold, countPairs);
    const detail::LaneTally lanes =
        detail::countSpacedWith(kernel, state, layout.lanes, uint32_t(threshold), countPairs);
    return {lanes.below, layout.whole.apply(state), lanes.pairs};
}

Count countBelow(uint32_t state, uint64_t n, uint64_t threshold, Pairs pairs)
{
    return countBelowWith(bestKernel(), state, n, threshold, pairs);
}

} // namespace lcg
