// Turning, mirroring and fading pictures: the icon manager, the thumbnails and the viewer's rotate and
// mirror commands share these.
#pragma once

#include "viewer/images/Pixels.h"

namespace viewer
{

// Clockwise by 90, 180 or 270 degrees; any other angle leaves the picture as it is.
void BitmapRotate(TPixels& pixels, int angle);
// Vertical: rows in reverse order; otherwise each row mirrored.
enum class FlipDirection
{
    Horizontal,
    Vertical
};
void BitmapFlip(TPixels& pixels, FlipDirection direction);
// Every pixel's alpha, and with it its premultiplied colour, times `opacity` (0 to 1), rounded to
// the nearest, ties to even.
void BitmapAlpha(TPixels& pixels, float opacity);

} // namespace viewer
