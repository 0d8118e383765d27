// GDI+ loaded at run time from the system folder: decoding a picture stream, and drawing an icon
// scaled into a rectangle with its alpha channel intact. Callers test GdiPlusAvailable() first.
#pragma once

#include "viewer/images/Pixels.h"

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace viewer
{

// True when "gdiplus.dll" loaded and started.
bool GdiPlusAvailable();
// Tests take GDI+ away (and give it back) to see the callers' fall-back.
void SetGdiPlusDisabledForTests(bool disabled);

// The GDI+ status (0 is Ok). On success `pixels` holds the picture, opaque (any alpha is dropped),
// and `pixelFormat` the source's GDI+ pixel format.
int GdiPlusLoadFromStream(std::string_view bytes, TPixels& pixels, uint32_t& pixelFormat);
// True when GDI+ drew the icon into the rectangle.
bool GdiPlusStretchDraw(HICON icon, HDC dc, int x, int y, int width, int height);

} // namespace viewer
