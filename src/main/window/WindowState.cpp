#include "main/window/WindowState.h"

#include "foundation/XmlConfig.h"

#include <algorithm>
#include <string>

namespace mainwindow
{

namespace
{

constexpr const char* kPositionNode = "MainWindow/Position";
// The smallest window that still shows both panels and the function keys, at 96 pixels per inch.
constexpr int kMinimumWidth = 400;
constexpr int kMinimumHeight = 300;
constexpr int kDesignDensity = 96;

// Rounded like the system's MulDiv, without its overflow for large stored values.
int ScaleBy(int value, int numerator, int denominator)
{
    const int64_t product = int64_t(value) * numerator;
    const int64_t half = denominator / 2;
    const int64_t scaled = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    return static_cast<int>(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
}

} // namespace

TStoredWindowPosition ReadWindowPosition(const foundation::TXmlConfig& config, const xml::Element* root,
                                         int32_t designPixelsPerInch)
{
    TStoredWindowPosition position;
    const xml::Element* node = config.LocateNode(root, kPositionNode, false);
    TWindowRect& bounds = position.bounds;
    bounds.left = config.ReadInteger(node, "Left", bounds.left);
    bounds.top = config.ReadInteger(node, "Top", bounds.top);
    bounds.width = config.ReadInteger(node, "Width", bounds.width);
    bounds.height = config.ReadInteger(node, "Height", bounds.height);
    position.pixelsPerInch = config.ReadInteger(node, "PixelsPerInch", designPixelsPerInch);
    position.maximized = config.ReadBool(node, "Maximized", position.maximized);
    position.splitter = config.ReadFloat(node, "Splitter", position.splitter);
    return position;
}

void WriteWindowPosition(foundation::TXmlConfig& config, xml::Element* root, const TStoredWindowPosition& position)
{
    xml::Element* node = config.LocateNode(root, kPositionNode, true);
    config.WriteInteger(node, "Left", position.bounds.left);
    config.WriteInteger(node, "Top", position.bounds.top);
    config.WriteInteger(node, "Width", position.bounds.width);
    config.WriteInteger(node, "Height", position.bounds.height);
    config.WriteInteger(node, "PixelsPerInch", position.pixelsPerInch);
    config.WriteBool(node, "Maximized", position.maximized);
    config.WriteFloat(node, "Splitter", position.splitter);
}

TWindowPlacement PlaceStoredWindow(const TStoredWindowPosition& stored, int32_t screenPixelsPerInch,
                                   const TWindowRect& workArea, int frameWidth, int frameHeight)
{
    TWindowPlacement placement;
    placement.maximized = stored.maximized;
    if (IsSplitterPercent(stored.splitter))
        placement.splitter = stored.splitter;

    TWindowRect bounds = stored.bounds;
    if (stored.pixelsPerInch > 0 && screenPixelsPerInch > 0 && stored.pixelsPerInch != screenPixelsPerInch)
    {
        bounds.width = ScaleBy(bounds.width, screenPixelsPerInch, stored.pixelsPerInch);
        bounds.height = ScaleBy(bounds.height, screenPixelsPerInch, stored.pixelsPerInch);
    }

    // The whole window, frame included, lies on the work area; the minimum yields to a smaller area.
    const int density = screenPixelsPerInch > 0 ? screenPixelsPerInch : kDesignDensity;
    const int roomWidth = std::max(workArea.width - frameWidth, 1);
    const int roomHeight = std::max(workArea.height - frameHeight, 1);
    const int minimumWidth = std::min(ScaleBy(kMinimumWidth, density, kDesignDensity), roomWidth);
    const int minimumHeight = std::min(ScaleBy(kMinimumHeight, density, kDesignDensity), roomHeight);
    bounds.width = std::clamp(bounds.width, minimumWidth, roomWidth);
    bounds.height = std::clamp(bounds.height, minimumHeight, roomHeight);
    const int64_t right = int64_t(workArea.left) + workArea.width - bounds.width - frameWidth;
    const int64_t bottom = int64_t(workArea.top) + workArea.height - bounds.height - frameHeight;
    bounds.left = static_cast<int>(std::clamp<int64_t>(bounds.left, workArea.left, right));
    bounds.top = static_cast<int>(std::clamp<int64_t>(bounds.top, workArea.top, bottom));
    placement.bounds = bounds;
    return placement;
}

bool IsSplitterPercent(double value) noexcept
{
    return value >= 0.0 && value <= 100.0;
}

bool IsValidWindowSize(unsigned width, unsigned height) noexcept
{
    return ((width | height) & 0x8000u) == 0;
}

} // namespace mainwindow
