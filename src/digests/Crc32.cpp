/*
 * Computes CRC-32 through a kernel held in one atomic variable that the whole process shares.
 * Crc32UpdateLong inverts the value on the way in and out, and Run hands the data to the selected
 * kernel and finishes what the folding leaves over. SetCrc32Kernel refuses a kernel that
 * IsCrc32KernelSupported rejects, so Run dispatches without asking again. A static object makes
 * the first choice during start-up.
 */
#include "digests/Crc32.h"

#include "digests/CpuFeatures.h"
#include "digests/Crc32Tables.h"

#include <atomic>
#include <cstring>

namespace digests
{
namespace detail
{

// The register is folded into the first four of each 16 bytes. The first byte has 15 after it and
// so uses table 15; the last uses table 0. The 32-bit loads rely on little-endian order. Of 100
// bytes, 64 go through the loop and 36 through Crc32Bytes.
uint32_t Crc32Slicing16(uint32_t crc, const uint8_t* p, size_t n) noexcept
{
    const Crc32Table& t = kCrc32Tables;
    while (n >= 64)
    {
        for (int slice = 0; slice < 4; ++slice)
        {
            uint32_t w[4];
            std::memcpy(w, p, 16);
            w[0] ^= crc;
            crc = t[15][w[0] & 0xFF] ^ t[14][(w[0] >> 8) & 0xFF] ^ t[13][(w[0] >> 16) & 0xFF] ^ t[12][w[0] >> 24] ^
                  t[11][w[1] & 0xFF] ^ t[10][(w[1] >> 8) & 0xFF] ^ t[9][(w[1] >> 16) & 0xFF] ^ t[8][w[1] >> 24] ^
                  t[7][w[2] & 0xFF] ^ t[6][(w[2] >> 8) & 0xFF] ^ t[5][(w[2] >> 16) & 0xFF] ^ t[4][w[2] >> 24] ^
                  t[3][w[3] & 0xFF] ^ t[2][(w[3] >> 8) & 0xFF] ^ t[1][(w[3] >> 16) & 0xFF] ^ t[0][w[3] >> 24];
            p += 16;
        }
        n -= 64;
    }
    return Crc32Bytes(crc, p, n);
}

} // namespace detail

namespace
{

// Constant initialisation: a CRC wanted by another static initialiser before s_startUp has run
// still finds the table kernel.
std::atomic<Crc32Kernel> s_kernel{Crc32Kernel::Slicing16};

uint32_t Run(uint32_t crc, const uint8_t* p, size_t n) noexcept
{
    switch (s_kernel.load(std::memory_order_relaxed))
    {
    case Crc32Kernel::Vpclmul512:
        if (n >= 256)
        {
            const size_t used = detail::Crc32FoldVpclmul512(crc, p, n);
            p += used;
            n -= used;
        }
        // After the wide fold fewer than 16 bytes remain, so the next case goes straight to
        // Crc32Bytes; inputs of 64 to 255 bytes get the 128-bit fold.
        [[fallthrough]];
    case Crc32Kernel::Pclmul:
        if (n >= 64)
        {
            const size_t used = detail::Crc32FoldPclmul(crc, p, n);
            p += used;
            n -= used;
        }
        return detail::Crc32Bytes(crc, p, n);
    case Crc32Kernel::Slicing16:
        break;
    }
    return detail::Crc32Slicing16(crc, p, n);
}

struct StartUp
{
    StartUp() noexcept { SelectCrc32Kernel(); }
} s_startUp;

} // namespace

uint32_t Crc32Update(const void* data, uint32_t length, uint32_t previous) noexcept
{
    return Crc32UpdateLong(data, length, previous);
}

uint32_t Crc32UpdateLong(const void* data, size_t length, uint32_t previous) noexcept
{
    if (length == 0)
        return previous;
    // Inverting the previous result restores its register, so pieces chain; a previous value of 0
    // gives the starting register 0xFFFFFFFF.
    return ~Run(~previous, static_cast<const uint8_t*>(data), length);
}

bool IsCrc32KernelSupported(Crc32Kernel kernel) noexcept
{
    switch (kernel)
    {
    case Crc32Kernel::Slicing16:
        return true;
    case Crc32Kernel::Pclmul:
        return Cpu().pclmul;
    case Crc32Kernel::Vpclmul512:
        return Cpu().vpclmul;
    }
    return false;
}

bool SetCrc32Kernel(Crc32Kernel kernel) noexcept
{
    if (!IsCrc32KernelSupported(kernel))
        return false;
    s_kernel.store(kernel, std::memory_order_relaxed);
    return true;
}

Crc32Kernel GetCrc32Kernel() noexcept
{
    return s_kernel.load(std::memory_order_relaxed);
}

void SelectCrc32Kernel() noexcept
{
    for (Crc32Kernel k : {Crc32Kernel::Vpclmul512, Crc32Kernel::Pclmul, Crc32Kernel::Slicing16})
        if (SetCrc32Kernel(k))
            return;
}

} // namespace digests
