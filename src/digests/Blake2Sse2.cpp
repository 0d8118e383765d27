// BLAKE2 compression for every x86-64 processor (SSE2).
#include "digests/Blake2Kernels.h"
#include "digests/Unroll.h"

#include <immintrin.h>

#include <cstring>
#include <utility>

namespace digests::detail
{
#define BLAKE2_NAME(name) name##Sse2
#include "digests/Blake2Compress.inc"
} // namespace digests::detail
