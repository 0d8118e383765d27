// The Windows stack capture for exceptions.
#include "platform/rtl/Exceptions.h"

#include <windows.h>

namespace rtl
{

size_t CaptureStackFrames(void** frames, size_t capacity, size_t skip) noexcept
{
    // The capture's first frame is this function's own, which the caller's count already includes.
    const DWORD toSkip = static_cast<DWORD>(skip);
    const DWORD count = static_cast<DWORD>(capacity > 0xFFFF ? 0xFFFF : capacity);
    return ::RtlCaptureStackBackTrace(toSkip, count, frames, nullptr);
}

} // namespace rtl
