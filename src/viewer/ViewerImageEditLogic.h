// The arithmetic of the viewer's picture editing: pointer to picture coordinates, which part of the
// highlighted rectangle the pointer grabs (nine zones with 10-pixel edges) and where a drag puts the
// edges, the two focus frames, and the red-eye removal inside the ellipse of a selection.
#pragma once

#include "viewer/images/Pixels.h"

namespace viewer
{

// Picture coordinates: left, top, right, bottom.
struct TEditRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    bool operator==(const TEditRect&) const = default;
};

// What the pointer holds: 0 nothing (a new rectangle from the press point), 1 to 9 the zones of the
// selection, top-left corner to bottom-right corner column by column (5 the whole rectangle).
struct TGrab
{
    int mode = 0;
    // The pointer minus each edge when grabbed.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

constexpr int kGrabEdge = 10;

// `position` × picture size / control size, rounded; unchanged for a control of no size.
int ToPictureCoordinate(int position, int pictureSize, int controlSize);

// The zone under (x, y), tested in order with a later match replacing an earlier one; none on a
// selection without width or height.
TGrab GrabAt(const TEditRect& selection, int x, int y, int edge = kGrabEdge);

// The selection while the pointer at (x, y) drags with `grab`: the held edges follow it; a left or
// top below 0 stops at 0 and leaves its opposite edge where it was; right and bottom stay inside
// the picture.
TEditRect DragSelection(const TEditRect& selection, const TGrab& grab, int x, int y, int pictureWidth,
                        int pictureHeight);

// Left not right of right, top not below bottom.
TEditRect NormalizeRect(const TEditRect& rect);

// The inner of the selection's two frames: shrunk by 10 on every side.
TEditRect InnerFrame(const TEditRect& selection);

// Inside the ellipse inscribed in `selection`, pixels with red above 100 and green and blue below it
// take their blue as red. Points outside the picture are passed over.
void RemoveRedEyes(TPixels& pixels, const TEditRect& selection);

} // namespace viewer
