// Where the viewer's image panel puts a picture: its shown size at the zoom, or fitted into the panel
// when stretching, the centring offsets and scroll position, and the two status texts; and how a zoom
// step moves the zoom, starting from the fitted scale once the picture was stretched.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace viewer
{

struct TImageZoom
{
    int zoom = 100;               // percent, 100 at every load
    bool zoomInitialised = false; // `zoom` was taken from the fitted scale
    double scale = 1;             // the scale of the last layout
};

struct TImageLayoutInput
{
    int width = 0; // the picture's own size
    int height = 0;
    double canvasScale = 1; // 1 at 96 dots per inch
    int clientWidth = 0;    // the scroll box's client area
    int clientHeight = 0;
    bool stretch = false;
    bool stretchOnlyLarge = false;
    bool center = false;
};

struct TImageLayout
{
    bool laidOut = false; // false for a picture that scales to nothing
    int left = 0;         // where the picture control goes, and its size
    int top = 0;
    int width = 0;
    int height = 0;
    int scrollX = 0; // the scroll box's position where the picture is larger than it
    int scrollY = 0;
    std::string shownText; // status panel 2: "%dx%d (%.0f %%)" of the shown size and scale
    std::string sizeText;  // status panel 3: the picture's own size at 100 %
};

// Lays the picture out and stores the layout's scale in `zoom`.
TImageLayout AdjustImageSize(const TImageLayoutInput& input, TImageZoom& zoom);
// A zoom by `factor` (1.1 in, 0.909 out); `stretching` when either stretch option is on.
void ImageZoom(TImageZoom& zoom, bool stretching, double factor);

// The top left corners of the 8 x 8 squares of the transparency checkerboard over a `width` x
// `height` rectangle: the squares start at -8 on both axes, and those whose column and row differ in
// parity are filled.
constexpr int kCheckerSquare = 8;
std::vector<std::pair<int, int>> CheckerboardSquares(int width, int height);

// The full-screen timer, every 10 ms: the tool bar hides after 60 idle ticks and shows when the pointer
// comes to the top, the slide show moves on every `slideShowValue` x 60 ticks while its button is down,
// and the pointer hides after 180 idle ticks.
constexpr unsigned kFullScreenTickMs = 10;
struct TFullScreenTickInput
{
    bool toolBarVisible = false;
    bool pointerOverBar = false;
    int pointerY = 0; // in the scroll box's coordinates
    int barHeight = 0;
    bool slideShowDown = false;
    int slideShowValue = 1; // 1 to 25
};
struct TFullScreenTick
{
    bool hideBar = false; // each of these two lays the picture out again
    bool showBar = false;
    bool nextFile = false;
    bool hidePointer = false;
};
// One tick; `idleTicks` counts the ticks since the pointer last moved.
TFullScreenTick FullScreenTick(int& idleTicks, const TFullScreenTickInput& input);

} // namespace viewer
