// Processor features that choose the digest kernels. Read once with CPUID and XGETBV; a feature
// counts only when the operating system also saves the registers it needs.
#pragma once

namespace digests
{

struct CpuFeatures
{
    bool ssse3 = false;
    bool sse41 = false;
    bool avx = false;    // AVX and OSXSAVE, XMM and YMM state enabled
    bool avx2 = false;   // avx and CPUID leaf 7 EBX bit 5
    bool bmi1 = false;   // CPUID leaf 7 EBX bit 3
    bool bmi2 = false;   // CPUID leaf 7 EBX bit 8
    bool avx512 = false; // F, VL and BW, with opmask and ZMM state enabled
    bool shaNi = false;
    bool pclmul = false;
    bool vpclmul = false; // VPCLMULQDQ with avx512
};

// The features of this processor, read on first use.
const CpuFeatures& Cpu() noexcept;

} // namespace digests
