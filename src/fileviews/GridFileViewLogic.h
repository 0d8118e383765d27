// The rules of the grid file views that need no window: wheel smoothing for high-resolution wheels,
// the colours of a file's cell, and cutting a name to its cell with "..".
#pragma once

#include "platform/framework/Color.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fileviews
{

// Turns wheel deltas into whole notches (120), one at most per event; a reversal drops what was
// gathered the other way.
class TWheelAccumulator
{
public:
    // 120, -120 or 0 (nothing to scroll yet).
    int32_t Accumulate(bool vertical, int32_t delta) noexcept;

private:
    int32_t m_sums[2] = {};
};

// The file-panel colour group of the theme.
struct TFilePanelCellColors
{
    framework::Color text = 0, background = 0, alternateBackground = 0, mark = 0, cursor = 0, cursorText = 0,
                     inactiveCursor = 0, inactiveMark = 0;
};

struct TCellColorInput
{
    bool isCurrentCell = false;
    bool viewActive = false;
    bool selected = false;
    int32_t row = 0;
    // The display file's colour; kColorNone or -1 while it is not computed yet.
    framework::Color fileTextColor = framework::kColorNone;
    // The recently-updated highlight in percent; 0 none.
    int32_t highlightPercent = 0;
    // Settings.
    bool useFrameCursor = false;
    bool useInactiveSelColor = false;
    bool useInvertedSelection = false;
};

struct TCellColors
{
    framework::Color text = 0;
    framework::Color background = 0;
    bool operator==(const TCellColors&) const = default;
};

// The text and background of a file's cell. `viewBackground` is the view's background rule (dimming
// for an inactive panel, darkening in flat view); null keeps the colour.
TCellColors PrepareCellColors(const TCellColorInput& input, const TFilePanelCellColors& theme,
                              const std::function<framework::Color(framework::Color)>& viewBackground = {});

// How many characters (UTF-8 code points) of `text` fit into `width`, by a text-width measure.
using TTextWidthFunction = std::function<int32_t(std::string_view text)>;
int32_t CharsFittingWidth(std::string_view text, int32_t width, const TTextWidthFunction& measure);

// The text when it fits; else its head and "..", for a bracketed directory followed by the folder
// postfix so that the closing bracket stays.
std::string FitFileName(std::string_view text, int32_t width, const TTextWidthFunction& measure, bool isDirectory,
                        bool dirBrackets, std::string_view folderPostfix);
// The same with ".." only.
std::string FitOtherCellText(std::string_view text, int32_t width, const TTextWidthFunction& measure);

} // namespace fileviews
