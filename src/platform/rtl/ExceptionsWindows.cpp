// The Windows stack capture for exceptions.
#include "platform/rtl/Exceptions.h"

#include <windows.h>

namespace rtl
{

size_t CaptureStackFrames(void** frames, size_t capacity, size_t skip) noexcept
{
    // Skip this function too: the caller counted only its own frames.
    const DWORD toSkip = static_cast<DWORD>(skip + 1);
    const DWORD count = static_cast<DWORD>(capacity > 0xFFFF ? 0xFFFF : capacity);
    return ::RtlCaptureStackBackTrace(toSkip, count, frames, nullptr);
}

} // namespace rtl
