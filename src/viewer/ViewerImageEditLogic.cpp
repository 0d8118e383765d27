/*
 * Turns pointer positions into a selection rectangle and mends red pixels inside one, keeping no
 * state between calls. Rectangles are in picture coordinates, so a pointer position has to pass
 * through ToPictureCoordinate first. GrabAt records the zone and the pointer's distance from each
 * edge; DragSelection subtracts those distances from later positions, so a held edge does not jump
 * to the pointer. A drag can leave edges crossed, which NormalizeRect puts back in order.
 */
#include "viewer/ViewerImageEditLogic.h"

#include <algorithm>
#include <cmath>

namespace viewer
{

int ToPictureCoordinate(int position, int pictureSize, int controlSize)
{
    if (controlSize <= 0)
        return position;
    // The product is taken as double so that it cannot overflow int. Position 50 on a control of
    // 200 showing a picture of 300 gives 75; nothing is clamped.
    return static_cast<int>(std::lround(static_cast<double>(position) * pictureSize / controlSize));
}

TGrab GrabAt(const TEditRect& selection, int x, int y, int edge)
{
    const TEditRect& s = selection;
    // Half-open on the low side as the zones are: (from, to].
    const auto in = [](int value, int from, int to) { return value > from && value <= to; };
    const bool columns[3] = {in(x, s.left, s.left + edge), in(x, s.left + edge, s.right - edge),
                             in(x, s.right - edge, s.right)};
    const bool rows[3] = {in(y, s.top, s.top + edge), in(y, s.top + edge, s.bottom - edge),
                          in(y, s.bottom - edge + 1, s.bottom)};
    TGrab grab;
    // No selection yet (or a line): nothing to hold, a press starts a new one.
    if (s.Width() <= 0 || s.Height() <= 0)
        return grab;
    // In a selection narrower than two edges the outer columns overlap: with left 0, right 15 and
    // edge 10, x = 8 is in both and takes the right one.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            if (columns[column] && rows[row])
                grab.mode = column * 3 + row + 1;
    if (grab.mode != 0)
    {
        grab.left = x - s.left;
        grab.top = y - s.top;
        // Zero or negative for a held point: x = 95 with right 100 gives -5, so a drag to 120 puts
        // right at 125 before the cap.
        grab.right = x - s.right;
        grab.bottom = y - s.bottom;
    }
    return grab;
}

TEditRect DragSelection(const TEditRect& selection, const TGrab& grab, int x, int y, int pictureWidth,
                        int pictureHeight)
{
    TEditRect moved = selection;
    bool left = false, top = false, right = false, bottom = false;
    switch (grab.mode)
    {
    // Left and top stay as passed in, so they must already be the press point.
    case 0:
        moved.right = x;
        moved.bottom = y;
        break;
    case 1:
        left = top = true;
        break;
    case 2:
        left = true;
        break;
    case 3:
        left = bottom = true;
        break;
    case 4:
        top = true;
        break;
    case 5:
        left = top = right = bottom = true;
        break;
    case 6:
        bottom = true;
        break;
    case 7:
        right = top = true;
        break;
    case 8:
        right = true;
        break;
    case 9:
        right = bottom = true;
        break;
    default:
        return selection;
    }
    if (left)
        moved.left = x - grab.left;
    if (top)
        moved.top = y - grab.top;
    if (right)
        moved.right = x - grab.right;
    if (bottom)
        moved.bottom = y - grab.bottom;
    // With zone 5, a selection from 5 to 45 dragged from x = 20 to 10 would span -5 to 35 and
    // becomes 0 to 45. The caps come afterwards, so they also hold for a restored edge.
    if (moved.left < 0)
    {
        moved.left = 0;
        moved.right = selection.right;
    }
    if (moved.top < 0)
    {
        moved.top = 0;
        moved.bottom = selection.bottom;
    }
    moved.right = std::min(moved.right, pictureWidth);
    moved.bottom = std::min(moved.bottom, pictureHeight);
    return moved;
}

TEditRect NormalizeRect(const TEditRect& rect)
{
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
}

TEditRect InnerFrame(const TEditRect& selection)
{
    return {selection.left + kGrabEdge, selection.top + kGrabEdge, selection.right - kGrabEdge,
            selection.bottom - kGrabEdge};
}

void RemoveRedEyes(TPixels& pixels, const TEditRect& selection)
{
    const TEditRect s = NormalizeRect(selection);
    const int width = s.Width();
    const int height = s.Height();
    // Also keeps the division by rx * rx from meeting a zero.
    if (width <= 0 || height <= 0)
        return;
    const double rx = width * 0.5;
    const double ry = height * 0.5;
    const int cx = s.left + width / 2;
    const int cy = s.top + height / 2;
    const auto mend = [&pixels](int x, int y)
    {
        if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height)
            return;
        uint32_t& pixel = pixels.At(x, y);
        const uint8_t red = Channel(pixel, kRedShift);
        const uint8_t green = Channel(pixel, kGreenShift);
        const uint8_t blue = Channel(pixel, kBlueShift);
        // Red 200, green 50, blue 60 ends with red 60; the mask keeps the other bits.
        if (red > 100 && green < 100 && blue < 100)
            pixel = (pixel & ~(uint32_t{0xFF} << kRedShift)) | static_cast<uint32_t>(blue) << kRedShift;
    };
    for (int i = 0; i <= width / 2; ++i)
    {
        const double share = std::max(0.0, 1.0 - static_cast<double>(i) * i / (rx * rx));
        // In a 10 by 10 selection i = 3 gives share 0.64 and reach 4, so j runs from 0 to 3; i = 5
        // gives reach 0 and mends nothing.
        const long reach = std::lround(std::sqrt(ry * ry * share));
        for (int j = 0; j <= height / 2; ++j)
        {
            if (j >= reach)
                break;
            // Once per distinct pixel: on the centre lines two of the four points are the same.
            mend(cx + i, cy + j);
            if (i != 0)
                mend(cx - i, cy + j);
            if (j != 0)
                mend(cx + i, cy - j);
            if (i != 0 && j != 0)
                mend(cx - i, cy - j);
        }
    }
}

} // namespace viewer
