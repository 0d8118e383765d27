// Themed drawing of the system's elements for controls that paint themselves, with the classic look
// where themes are off.
#pragma once

#include "platform/framework/Geometry.h"

#include <windows.h>

#include <string_view>

namespace framework
{

enum class PushButtonLook
{
    Normal,
    Hot,
    Pressed,
    Disabled,
    Defaulted,
};

// Draws a push button over `rect` and returns the rectangle its content goes into.
Rect DrawPushButton(HWND window, HDC dc, const Rect& rect, PushButtonLook look);
// The rectangle a push button of `rect` puts its content into, without drawing.
Rect PushButtonContentRect(HWND window, HDC dc, const Rect& rect);
// Writes `text` (UTF-16) into `rect` as a push button's caption: the theme's text drawing when
// `themeFont` holds, else the plain one on a transparent background, with the DT_* `flags`.
void DrawPushButtonText(HWND window, HDC dc, const Rect& rect, std::wstring_view text, PushButtonLook look,
                        unsigned flags, bool themeFont);

} // namespace framework
