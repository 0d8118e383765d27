// The main window's place kept between runs ("MainWindow/Position" of the main configuration) and the
// rules that turn a stored place into the bounds the window opens with. The stored values come from a
// file that may have been copied from another machine, written at another density or for a monitor that
// is gone: the window must still open in sight, at a usable size.
#pragma once

#include <cstdint>
#include <optional>

namespace foundation
{
class TXmlConfig;
}
namespace xml
{
class Element;
}

namespace mainwindow
{

struct TWindowRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TWindowRect&) const = default;
};

// The keys as stored, with the defaults of a missing key.
struct TStoredWindowPosition
{
    // The restored window's client bounds.
    TWindowRect bounds{80, 48, 800, 480};
    // The screen's density when written; 0 or less: unknown.
    int32_t pixelsPerInch = 96;
    bool maximized = true;
    double splitter = 50.0;
};

// `designPixelsPerInch` is the density of a file without "PixelsPerInch".
TStoredWindowPosition ReadWindowPosition(const foundation::TXmlConfig& config, const xml::Element* root,
                                         int32_t designPixelsPerInch);
void WriteWindowPosition(foundation::TXmlConfig& config, xml::Element* root, const TStoredWindowPosition& position);

// Where the window opens: its client bounds in screen pixels, its state, and the split when the stored
// one is a percentage.
struct TWindowPlacement
{
    TWindowRect bounds;
    bool maximized = false;
    std::optional<double> splitter;
};

// `workArea` is that of the monitor nearest to the stored bounds, `frameWidth` and `frameHeight` what
// the window's frame adds to its client area. The size is scaled from the stored density to the
// screen's (a stored density of 0 or less scales nothing), kept between a usable minimum and the work
// area, and the window moved onto the work area so that its title bar can be reached.
TWindowPlacement PlaceStoredWindow(const TStoredWindowPosition& stored, int32_t screenPixelsPerInch,
                                   const TWindowRect& workArea, int frameWidth, int frameHeight);

// A split is a percentage; anything else (NaN included) is not taken.
bool IsSplitterPercent(double value) noexcept;

// Sizes the system reports with bit 15 set in the width or height are garbage (a window being
// destroyed or a wrapped negative value) and are not to be taken as the window's size.
bool IsValidWindowSize(unsigned width, unsigned height) noexcept;

} // namespace mainwindow
