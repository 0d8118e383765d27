// The Keccak permutations of each instruction set (internal to the SHA-3 unit).
#pragma once

#include <cstdint>

namespace digests::detail
{

void KeccakPermuteBmi(uint64_t* s) noexcept;

} // namespace digests::detail
