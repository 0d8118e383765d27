// Our bitmaps from the system's icons and bitmaps, and the moves between our bitmaps and pixels.
// Our bitmap is always 32-bit with premultiplied alpha, so converting one is only ever needed from
// a system handle.
#pragma once

#include "platform/framework/Canvas.h"
#include "viewer/images/Pixels.h"

#include <windows.h>

#include <memory>

namespace viewer
{

// The icon at its own size with its alpha channel, or with alpha made from its mask when its colour
// part has none. Empty when the icon's parts can't be read.
std::unique_ptr<framework::Bitmap> BitmapCreateFromHICON(HICON icon);
// Takes the handle (and deletes it). A 32-bit bitmap keeps its alpha when any pixel has some, taken as
// already premultiplied, as the shell's thumbnails are; others are opaque.
std::unique_ptr<framework::Bitmap> BitmapCreateFromHBITMAP(HBITMAP bitmap);

TPixels PixelsOf(const framework::Bitmap& bitmap);
std::unique_ptr<framework::Bitmap> BitmapOf(const TPixels& pixels);
// The target takes the picture of the source, which is left empty.
void BitmapAssign(framework::Bitmap& target, framework::Bitmap& source);

} // namespace viewer
