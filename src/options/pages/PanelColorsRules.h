// The panel-colour pages' decisions that need no window: the dimming of the inactive preview, the
// program's own defaults that "Reset to RV default" shows, and the change signature of the file
// colouring rules.
#pragma once

#include "config/ColorThemes.h"
#include "config/FileColors.h"

#include <cstdint>
#include <vector>

namespace options::pages
{

// The inactive preview's colour: unchanged at a brightness of 100 or more, else each channel scaled
// to that percentage (system colours as the system paints them).
uint32_t JustForConfigDim(uint32_t color, int32_t brightness);

struct TFilePanelsColorsValues
{
    config::TFilePanelColors panel{};
    config::TPathColors path{};
    bool allowOverColor = true;
    bool useInvertedSelection = false;
    bool useInactiveSelColor = false;
    bool useFrameCursor = false;
    bool useCursorBorder = false;
    int32_t inactivePanelBrightness = 100;
};
// The program's own look in system colours; the grid-line colour is not one of the page's.
TFilePanelsColorsValues RVDefaultFilePanelsColors();

// The rules in list order (null items have no rule and fold nothing): the colour of `styleIndex` as
// four bytes, then the masks, the name and the attribute pattern, an empty text folding nothing.
uint32_t FileTypesColorsSignature(uint32_t seed, const std::vector<const config::TMaskItem*>& rules,
                                  int32_t styleIndex);

} // namespace options::pages
