#include "platform/rtl/Exceptions.h"

#include <atomic>

namespace rtl
{

namespace
{

std::atomic<StackCaptureHook> s_stackCaptureHook{nullptr};

constexpr size_t kMaxFrames = 48;

} // namespace

Exception::Exception(std::string message)
    : m_message(std::move(message))
{
    if (StackCaptureHook hook = s_stackCaptureHook.load(std::memory_order_acquire))
    {
        void* frames[kMaxFrames];
        // Skip the hook's own frame and this constructor's, so that the throw site comes first. The
        // constructors of derived classes are inherited and usually inlined, so they add no frame.
        const size_t count = hook(frames, kMaxFrames, 2);
        m_frames.assign(frames, frames + (count < kMaxFrames ? count : kMaxFrames));
    }
}

void SetStackCaptureHook(StackCaptureHook hook) noexcept
{
    s_stackCaptureHook.store(hook, std::memory_order_release);
}

} // namespace rtl
