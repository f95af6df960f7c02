#pragma once

#include <cstdint>

// Vector kernels behind lcg::countBelow. Each one starts its lanes at
// state_1..state_L after `state`, advances every lane by L steps at a time, and
// counts the states of `blocks` whole blocks (state_1..state_{blocks*L}) that
// are below `threshold`. The threshold is 1..2^32-1 here: the caller settles
// 0 and 2^32 itself.
namespace lcg::detail {

// The portable kernel's lanes move 2^15 steps at a time, which lets it add
// where the others multiply (see lcgkernels.cpp).
constexpr int kPortableLanes = 1 << 15;
constexpr int kAvx2Lanes = 32;
constexpr int kAvx512Lanes = 64;

// Lane counters are 32-bit; blocks are counted in slices short enough for them.
constexpr uint64_t kBlocksPerSlice = uint64_t(1) << 28;

uint64_t countBlocksPortable(uint32_t state, uint64_t blocks, uint32_t threshold);

#if defined(__x86_64__) || defined(__i386__)
#define BRALUNE_X86_KERNELS 1
uint64_t countBlocksAvx2(uint32_t state, uint64_t blocks, uint32_t threshold);
uint64_t countBlocksAvx512(uint32_t state, uint64_t blocks, uint32_t threshold);
#endif

} // namespace lcg::detail
