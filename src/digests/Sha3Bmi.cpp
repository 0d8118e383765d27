// The Keccak-f[1600] permutation compiled for BMI1 and BMI2.
#include "digests/KeccakPermute.h"
#include "digests/Sha3Kernels.h"

namespace digests::detail
{

void KeccakPermuteBmi(uint64_t* s) noexcept
{
    KeccakPermute(s);
}

} // namespace digests::detail
