/*
 * Asks the processor through CPUID, and the operating system through XCR0, which vector extensions
 * can be used, and keeps the answer for the life of the process.
 */
#include "digests/CpuFeatures.h"

#include <cpuid.h>

#include <cstdint>

namespace digests
{
namespace
{

// Call only when CPUID reports OSXSAVE; otherwise xgetbv raises an invalid-opcode fault.
uint64_t ReadXcr0() noexcept
{
    uint32_t low = 0;
    uint32_t high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<uint64_t>(high) << 32) | low;
}

CpuFeatures Detect() noexcept
{
    CpuFeatures f;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return f;
    f.ssse3 = (ecx & (1u << 9)) != 0;
    f.sse41 = (ecx & (1u << 19)) != 0;
    f.pclmul = (ecx & (1u << 1)) != 0 && f.sse41;
    const bool osxsave = (ecx & (1u << 27)) != 0;
    const bool avxBit = (ecx & (1u << 28)) != 0;
    uint64_t xcr0 = 0;
    if (osxsave)
        xcr0 = ReadXcr0();
    // Bits 1 and 2 show that the system saves the XMM and YMM registers; without that, AVX is
    // unusable whatever CPUID says.
    f.avx = avxBit && osxsave && (xcr0 & 0x6) == 0x6;

    unsigned maxLeaf = __get_cpuid_max(0, nullptr);
    if (maxLeaf >= 7)
    {
        __cpuid_count(7, 0, eax, ebx, ecx, edx);
        f.avx2 = f.avx && (ebx & (1u << 5)) != 0;
        f.bmi1 = (ebx & (1u << 3)) != 0;
        f.bmi2 = (ebx & (1u << 8)) != 0;
        f.shaNi = (ebx & (1u << 29)) != 0 && f.sse41;
        const bool avx512f = (ebx & (1u << 16)) != 0;
        const bool avx512bw = (ebx & (1u << 30)) != 0;
        const bool avx512vl = (ebx & (1u << 31)) != 0;
        // 0xE6 adds the mask and ZMM register state to those two bits.
        f.avx512 = f.avx2 && avx512f && avx512bw && avx512vl && (xcr0 & 0xE6) == 0xE6;
        f.vpclmul = f.avx512 && f.pclmul && (ecx & (1u << 10)) != 0;
    }
    return f;
}

} // namespace

const CpuFeatures& Cpu() noexcept
{
    // Detection runs on first use, so static constructors in other files may call this too.
    static const CpuFeatures s_features = Detect();
    return s_features;
}

} // namespace digests
