// Themed drawing of the system's elements for controls that paint themselves, with the classic look
// where themes are off.
#pragma once

#include "platform/framework/Color.h"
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

// The looks of a tree item as the system's explorer-style tree draws them.
enum class TreeItemLook
{
    Normal,
    Selected,
    SelectedNotFocused,
};

// Draws the background of a tree item over `rect`: the theme's item where themes are on (first
// filled with `treeColor` where the theme's part is transparent), else the classic colours (the
// highlight, the button face, or `treeColor` for a normal item).
void DrawTreeItemBackground(HWND window, HDC dc, const Rect& rect, TreeItemLook look, Color treeColor);
// The colour of an item's text in that look.
COLORREF TreeItemTextColor(HWND window, TreeItemLook look);

// The theme's progress bar: its frame over `rect` and, inset by 2, its fill over `fraction` (0 to 1)
// of the width. False, with nothing drawn, where themes are off: the caller draws its own.
bool DrawThemedProgressBar(HWND window, HDC dc, const Rect& rect, double fraction);

} // namespace framework
