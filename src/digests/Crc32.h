// CRC-32 of zlib, PKZIP and IEEE 802.3 (reflected polynomial 0xEDB88320). The kernel is chosen once
// at start-up: carry-less multiplication folding where the processor has it, else slicing-by-16.
#pragma once

#include <cstddef>
#include <cstdint>

namespace digests
{

// The CRC-32 of the data continued from `previous` (0 to start). Feeding a message in pieces, each
// call given the previous result, gives the CRC of the whole.
uint32_t Crc32Update(const void* data, uint32_t length, uint32_t previous) noexcept;

// The same for lengths beyond 32 bits.
uint32_t Crc32UpdateLong(const void* data, size_t length, uint32_t previous) noexcept;

enum class Crc32Kernel
{
    Slicing16,  // tables, any processor
    Pclmul,     // PCLMULQDQ folding of 4 x 128 bits
    Vpclmul512, // VPCLMULQDQ folding of 4 x 512 bits (AVX-512)
};

inline constexpr Crc32Kernel kCrc32Kernels[] = {Crc32Kernel::Slicing16, Crc32Kernel::Pclmul, Crc32Kernel::Vpclmul512};

bool IsCrc32KernelSupported(Crc32Kernel kernel) noexcept;
// Forces a kernel (tests and benchmarks); false, and nothing changed, when the processor lacks it.
bool SetCrc32Kernel(Crc32Kernel kernel) noexcept;
Crc32Kernel GetCrc32Kernel() noexcept;
// The start-up choice: the fastest kernel that the processor supports.
void SelectCrc32Kernel() noexcept;

} // namespace digests
