/*
 * Calculates the image panel's layout, zoom steps, checkerboard and full-screen timer from plain
 * values, without touching a control. AdjustImageSize and ImageZoom share a TImageZoom: the layout
 * writes the scale it used, and the first zoom step on a stretched picture starts from that scale
 * and switches later layouts from fitting to the zoom percentage.
 */
#include "viewer/ImageLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace viewer
{
namespace
{

// Halves go to the even neighbour, as the rest of the program rounds.
int Round(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

std::string SizeText(int width, int height, double percent)
{
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d (%.0f %%)", width, height, percent);
    return text;
}

} // namespace

TImageLayout AdjustImageSize(const TImageLayoutInput& input, TImageZoom& zoom)
{
    TImageLayout layout;
    const double canvasScale = input.canvasScale > 0 ? input.canvasScale : 1;
    const int scaledWidth = Round(input.width / canvasScale);
    const int scaledHeight = Round(input.height / canvasScale);
    // Also protects the divisions by the picture's size below. The zoom is left untouched here.
    if (scaledWidth == 0 || scaledHeight == 0)
        return layout;
    layout.laidOut = true;
    zoom.scale = zoom.zoom / 100.0;
    if (zoom.zoomInitialised || (!input.stretch && !input.stretchOnlyLarge))
    {
        layout.width = Round(scaledWidth * zoom.scale);
        layout.height = Round(scaledHeight * zoom.scale);
    }
    else
    {
        // The smaller ratio lets both sides fit: 1000x500 in a 500x400 area gives min(0.8, 0.5) =
        // 0.5, so 500x250.
        const double ratio = std::min(static_cast<double>(input.clientHeight) / input.height,
                                      static_cast<double>(input.clientWidth) / input.width);
        if (input.stretchOnlyLarge && ratio > 1)
        {
            zoom.scale = 1;
            layout.width = scaledWidth;
            layout.height = scaledHeight;
        }
        else
        {
            layout.width = Round(input.width * ratio);
            layout.height = Round(input.height * ratio);
            // The scale is relative to the size after canvasScale, as in the zoom branch. A ratio
            // of 0.5 at a canvas scale of 1.5 is stored as 0.75, and a zoom of 75 then gives the
            // same shown size.
            zoom.scale = ratio * canvasScale;
        }
    }
    // A picture 800 wide in a 500 wide area gives -150: the control goes to 0 and the box scrolls
    // by 150, so the middle stays in view.
    const int left = input.center ? (input.clientWidth - layout.width) / 2 : 0;
    const int top = input.center ? (input.clientHeight - layout.height) / 2 : 0;
    layout.left = std::max(left, 0);
    layout.top = std::max(top, 0);
    layout.scrollX = left < 0 ? -left : 0;
    layout.scrollY = top < 0 ? -top : 0;
    layout.shownText = SizeText(Round(input.width * zoom.scale), Round(input.height * zoom.scale), 100 * zoom.scale);
    layout.sizeText = SizeText(input.width, input.height, 100);
    return layout;
}

// A stretched picture shown at scale 0.5 starts from 50 percent, so a factor of 1.1 gives 55
// instead of jumping to 110.
void ImageZoom(TImageZoom& zoom, bool stretching, double factor)
{
    if (!zoom.zoomInitialised && stretching)
    {
        zoom.zoomInitialised = true;
        zoom.zoom = Round(zoom.scale * 100);
    }
    zoom.zoom = Round(zoom.zoom * factor);
}

// For 16 x 16 this gives (0,-8), (-8,0), (8,0) and (0,8). Squares may reach past the edges, so
// drawing relies on clipping there.
std::vector<std::pair<int, int>> CheckerboardSquares(int width, int height)
{
    std::vector<std::pair<int, int>> squares;
    for (int row = 0, y = -kCheckerSquare; y < height; ++row, y += kCheckerSquare)
        for (int column = 0, x = -kCheckerSquare; x < width; ++column, x += kCheckerSquare)
            if ((column & 1) != (row & 1))
                squares.emplace_back(x, y);
    return squares;
}

TFullScreenTick FullScreenTick(int& idleTicks, const TFullScreenTickInput& input)
{
    // barVisible follows changes made within this tick, so the slide show step below judges the
    // bar as it will be, not as it was.
    TFullScreenTick tick;
    bool barVisible = input.toolBarVisible;
    if (barVisible && idleTicks > 60 && !input.pointerOverBar)
    {
        tick.hideBar = true;
        barVisible = false;
    }
    else if (!barVisible && input.pointerY < input.barHeight / 2)
    {
        tick.showBar = true;
        barVisible = true;
    }
    ++idleTicks;
    // Tested after the increment: a value of 3 moves on at tick 180, and the count then starts
    // again from 0.
    if (input.slideShowDown && idleTicks == input.slideShowValue * 60)
    {
        if (barVisible && !input.pointerOverBar)
        {
            // Shown in this same tick: it simply stays hidden.
            tick.hideBar = !tick.showBar;
            tick.showBar = false;
        }
        tick.nextFile = true;
        idleTicks = 0;
    }
    // Equality reports the hiding once, as the count passes 180, not on every later tick.
    if (idleTicks == 180)
        tick.hidePointer = true;
    return tick;
}

} // namespace viewer
