#include "platform/framework/Themes.h"

#include "platform/framework/Canvas.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <cmath>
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

UniqueTheme OpenTheme(HWND window, const wchar_t* classes)
{
    return UniqueTheme(::IsThemeActive() ? ::OpenThemeData(window, classes) : nullptr);
}

UniqueTheme OpenButtonTheme(HWND window)
{
    return OpenTheme(window, L"BUTTON");
}

UniqueTheme OpenTreeItemTheme(HWND window)
{
    UniqueTheme theme = OpenTheme(window, L"Explorer::TreeView;TreeView");
    if (theme && !::IsThemePartDefined(theme.get(), TVP_TREEITEM, 0))
        theme.reset();
    return theme;
}

int TreeItemState(TreeItemLook look)
{
    switch (look)
    {
    case TreeItemLook::Selected:
        return TREIS_SELECTED;
    case TreeItemLook::SelectedNotFocused:
        return TREIS_SELECTEDNOTFOCUS;
    case TreeItemLook::Normal:
        break;
    }
    return TREIS_NORMAL;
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

void DrawTreeItemBackground(HWND window, HDC dc, const Rect& rect, TreeItemLook look, Color treeColor)
{
    RECT bounds = ToRect(rect);
    const auto fill = [&](Color color)
    {
        HBRUSH brush = ::CreateSolidBrush(ColorToRgb(color, kColorWindow));
        ::FillRect(dc, &bounds, brush);
        ::DeleteObject(brush);
    };
    // The explorer's tree has the rounded, shaded items; a theme without the part (Wine's) gets the
    // classic colours, or selected items would not show.
    if (UniqueTheme theme = OpenTreeItemTheme(window))
    {
        const int state = TreeItemState(look);
        if (::IsThemeBackgroundPartiallyTransparent(theme.get(), TVP_TREEITEM, state))
            fill(treeColor);
        ::DrawThemeBackground(theme.get(), dc, TVP_TREEITEM, state, &bounds, nullptr);
        return;
    }
    fill(look == TreeItemLook::Selected             ? kColorHighlight
         : look == TreeItemLook::SelectedNotFocused ? kColorBtnFace
                                                    : treeColor);
}

COLORREF TreeItemTextColor(HWND window, TreeItemLook look)
{
    if (UniqueTheme theme = OpenTreeItemTheme(window))
    {
        COLORREF color = 0;
        if (SUCCEEDED(::GetThemeColor(theme.get(), TVP_TREEITEM, TreeItemState(look), TMT_TEXTCOLOR, &color)))
            return color;
        return ::GetSysColor(COLOR_WINDOWTEXT);
    }
    return ::GetSysColor(look == TreeItemLook::Selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
}

bool DrawThemedProgressBar(HWND window, HDC dc, const Rect& rect, double fraction)
{
    UniqueTheme theme = OpenTheme(window, L"PROGRESS");
    if (!theme)
        return false;
    RECT bounds = ToRect(rect);
    ::DrawThemeBackground(theme.get(), dc, PP_BAR, 0, &bounds, nullptr);
    RECT fill{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    const double part = std::clamp(fraction, 0.0, 1.0);
    fill.right = fill.left + static_cast<int>(std::lround((fill.right - fill.left) * part));
    if (fill.right > fill.left)
        ::DrawThemeBackground(theme.get(), dc, PP_FILL, PBFS_NORMAL, &fill, nullptr);
    return true;
}

} // namespace framework
