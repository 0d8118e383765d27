#include "platform/framework/Themes.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <memory>

namespace framework
{

namespace
{

struct ThemeCloser
{
    void operator()(HTHEME theme) const noexcept { ::CloseThemeData(theme); }
};
using UniqueTheme = std::unique_ptr<std::remove_pointer_t<HTHEME>, ThemeCloser>;

UniqueTheme OpenButtonTheme(HWND window)
{
    return UniqueTheme(::IsThemeActive() ? ::OpenThemeData(window, L"BUTTON") : nullptr);
}

int ThemeState(PushButtonLook look)
{
    switch (look)
    {
    case PushButtonLook::Hot:
        return PBS_HOT;
    case PushButtonLook::Pressed:
        return PBS_PRESSED;
    case PushButtonLook::Disabled:
        return PBS_DISABLED;
    case PushButtonLook::Defaulted:
        return PBS_DEFAULTED;
    case PushButtonLook::Normal:
        break;
    }
    return PBS_NORMAL;
}

RECT ToRect(const Rect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

Rect DrawPushButton(HWND window, HDC dc, const Rect& rect, PushButtonLook look)
{
    RECT bounds = ToRect(rect);
    if (UniqueTheme theme = OpenButtonTheme(window))
    {
        ::DrawThemeBackground(theme.get(), dc, BP_PUSHBUTTON, ThemeState(look), &bounds, nullptr);
        RECT content{};
        ::GetThemeBackgroundContentRect(theme.get(), dc, BP_PUSHBUTTON, ThemeState(look), &bounds, &content);
        return {content.left, content.top, content.right, content.bottom};
    }
    UINT state = DFCS_BUTTONPUSH;
    if (look == PushButtonLook::Pressed)
        state |= DFCS_PUSHED;
    if (look == PushButtonLook::Disabled)
        state |= DFCS_INACTIVE;
    if (look == PushButtonLook::Hot)
        state |= DFCS_HOT;
    ::DrawFrameControl(dc, &bounds, DFC_BUTTON, state);
    return {rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3};
}

Rect PushButtonContentRect(HWND window, HDC dc, const Rect& rect)
{
    RECT bounds = ToRect(rect);
    if (UniqueTheme theme = OpenButtonTheme(window))
    {
        RECT content{};
        if (SUCCEEDED(::GetThemeBackgroundContentRect(theme.get(), dc, BP_PUSHBUTTON, PBS_NORMAL, &bounds, &content)))
            return {content.left, content.top, content.right, content.bottom};
    }
    return {rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3};
}

void DrawPushButtonText(HWND window, HDC dc, const Rect& rect, std::wstring_view text, PushButtonLook look,
                        unsigned flags, bool themeFont)
{
    RECT bounds = ToRect(rect);
    if (themeFont)
        if (UniqueTheme theme = OpenButtonTheme(window))
        {
            ::DrawThemeText(theme.get(), dc, BP_PUSHBUTTON, ThemeState(look), text.data(),
                            static_cast<int>(text.size()), flags, 0, &bounds);
            return;
        }
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor =
        ::SetTextColor(dc, ::GetSysColor(look == PushButtonLook::Disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &bounds, flags);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
}

} // namespace framework
