// One line of text drawn as the system would show it whatever its script: in the selected font where that
// font has every glyph (one ExtTextOutW, the common case), otherwise shaped by Uniscribe in the faces it
// falls back to. Wine's ExtTextOutW follows no font link for Hebrew, Thai or characters beyond the BMP.
#pragma once

#include <windows.h>

#include <string_view>

namespace framework
{

// Whether the font selected into `dc` has a glyph of its own for every character of `text`.
bool FontHasGlyphs(HDC dc, std::wstring_view text);

// ExtTextOutW(dc, x, y, options, clip, text) that falls back to other fonts. The DC's text alignment
// holds for the whole line, also where it is drawn in pieces.
void DrawTextLine(HDC dc, int x, int y, UINT options, const RECT* clip, std::wstring_view text);

// The width and height of `text` as DrawTextLine draws it.
SIZE TextLineExtent(HDC dc, std::wstring_view text);

} // namespace framework
