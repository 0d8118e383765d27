// BLAKE2 compression, the 128-bit code compiled for AVX (VEX encoding, SSSE3 rotations).
#include "digests/Blake2Kernels.h"
#include "digests/Unroll.h"

#include <immintrin.h>

#include <cstring>
#include <utility>

namespace digests::detail
{
#define BLAKE2_NAME(name) name##Avx
#include "digests/Blake2Compress.inc"
} // namespace digests::detail
