#pragma once

#include <cstdint>

// Kernels behind lcg::countBelow. Each counts the states of whole blocks after
// `state` (state_1..state_{blocks*L}) that are below `threshold`, with the
// lanes of several vectors. The threshold is 1..2^32-1 here: the caller
// settles 0 and 2^32 itself.
//
// Two ways to lay the lanes out:
// - strided: blocks of L = 2^15 states; lane j visits state_{j+1},
//   state_{j+1+L}, ..., so that one addition advances a lane (see
//   lcgkernels.cpp). Best for long counts;
// - consecutive: blocks of the vector kernel's own lane count; lane j visits
//   state_{j+1}, state_{j+1+L}, ... with L = 32 or 64, one multiplication and
//   one addition a step. For counts shorter than a few strided blocks.
namespace lcg::detail {

constexpr int kStridedLanes = 1 << 15;
constexpr int kAvx2Lanes = 32;
constexpr int kAvx512Lanes = 64;

// Lane counters are 32-bit; blocks are counted in slices short enough for them.
constexpr uint64_t kBlocksPerSlice = uint64_t(1) << 28;

uint64_t countStridedPortable(uint32_t state, uint64_t blocks, uint32_t threshold);

#if defined(__x86_64__) || defined(__i386__)
#define BRALUNE_X86_KERNELS 1
uint64_t countStridedAvx2(uint32_t state, uint64_t blocks, uint32_t threshold);
uint64_t countStridedAvx512(uint32_t state, uint64_t blocks, uint32_t threshold);
uint64_t countConsecutiveAvx2(uint32_t state, uint64_t blocks, uint32_t threshold);
uint64_t countConsecutiveAvx512(uint32_t state, uint64_t blocks, uint32_t threshold);
#endif

} // namespace lcg::detail
