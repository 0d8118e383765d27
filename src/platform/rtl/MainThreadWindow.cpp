// The Windows side of the main-thread calls: a hidden message-only window whose procedure drains the
// call queue, so that every message loop of the main thread serves it.
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <atomic>

namespace rtl::detail
{

namespace
{

constexpr UINT kRunCallsMessage = WM_APP + 1;
constexpr wchar_t kWindowClass[] = L"RavlenMainThreadCalls";

std::atomic<HWND> s_window{nullptr};
// One posted message at a time is enough: the procedure drains everything queued before it runs.
std::atomic<bool> s_posted{false};

void WakeMainThread() noexcept
{
    HWND window = s_window.load();
    if (window && !s_posted.exchange(true))
    {
        if (!::PostMessageW(window, kRunCallsMessage, 0, 0))
            s_posted = false;
    }
}

LRESULT CALLBACK CallsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == kRunCallsMessage)
    {
        s_posted = false;
        try
        {
            CheckSynchronize();
        }
        catch (...)
        {
            // CheckSynchronize hands every exception on; nothing may unwind into the system's frames.
        }
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void CreateMainThreadWindow()
{
    if (s_window.load())
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = CallsWindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    ::RegisterClassExW(&windowClass);
    HWND window =
        ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
    s_window = window;
    SetMainThreadWaker(&WakeMainThread);
    // Calls queued before the window existed still need their wake-up.
    WakeMainThread();
}

} // namespace rtl::detail
