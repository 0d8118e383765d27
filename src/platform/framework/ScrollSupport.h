// What the controls that scroll themselves share: the keys that move their cursor, the position a
// scroll-bar code asks for, and the wheel's notches added up.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace framework
{

// The arrows, Home, End, Page Up and Page Down: the dialog keys leave them to the control.
inline bool IsCursorKey(std::uint16_t key) noexcept
{
    switch (key)
    {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        return true;
    default:
        return false;
    }
}

// The first position a vertical scroll-bar code asks for, from `current`, with `line` and the bar's
// page; `end` stands for the bottom. Nothing for a code that moves nothing.
inline std::optional<int> ScrolledPosition(HWND window, WORD code, int current, int line, int end)
{
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(window, SB_VERT, &info);
    switch (code)
    {
    case SB_LINEUP:
        return current - line;
    case SB_LINEDOWN:
        return current + line;
    case SB_PAGEUP:
        return current - static_cast<int>(info.nPage);
    case SB_PAGEDOWN:
        return current + static_cast<int>(info.nPage);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return info.nTrackPos;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return end;
    default:
        return std::nullopt;
    }
}

// Whole notches of the wheel; high-resolution wheels add up their parts in `rest`.
inline int TakeWheelNotches(int& rest, int delta) noexcept
{
    rest += delta;
    const int notches = rest / WHEEL_DELTA;
    rest -= notches * WHEEL_DELTA;
    return notches;
}

} // namespace framework
