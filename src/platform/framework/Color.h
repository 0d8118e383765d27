// Colours as the program stores them: 0x00BBGGRR values, system colours as 0x80000000 plus the
// system colour index, and two markers, one for "the control's default colour" and one for "none".
#pragma once

#include <cstdint>

namespace framework
{

using Color = std::uint32_t;

constexpr Color kColorDefault = 0x20000000;
constexpr Color kColorNone = 0x1FFFFFFF;
constexpr Color kSystemColorBase = 0x80000000;

constexpr Color Rgb(unsigned red, unsigned green, unsigned blue) noexcept
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr unsigned RedOf(Color color) noexcept
{
    return color & 0xFF;
}
constexpr unsigned GreenOf(Color color) noexcept
{
    return (color >> 8) & 0xFF;
}
constexpr unsigned BlueOf(Color color) noexcept
{
    return (color >> 16) & 0xFF;
}
constexpr bool IsSystemColor(Color color) noexcept
{
    return (color & kSystemColorBase) != 0;
}
// Each channel of an RGB colour moved `percent` of the way towards 255 (0 keeps it, 100 gives white);
// a system colour is resolved first (ColorToRgb).
constexpr Color LightenColor(Color rgb, int percent) noexcept
{
    const auto channel = [percent](unsigned value) {
        return value + (255 - value) * static_cast<unsigned>(percent < 0 ? 0 : percent > 100 ? 100 : percent) / 100;
    };
    return Rgb(channel(RedOf(rgb)), channel(GreenOf(rgb)), channel(BlueOf(rgb)));
}

// The system colour indexes are those of GetSysColor.
constexpr Color kColorScrollBar = kSystemColorBase | 0;
constexpr Color kColorBackground = kSystemColorBase | 1;
constexpr Color kColorActiveCaption = kSystemColorBase | 2;
constexpr Color kColorInactiveCaption = kSystemColorBase | 3;
constexpr Color kColorMenu = kSystemColorBase | 4;
constexpr Color kColorWindow = kSystemColorBase | 5;
constexpr Color kColorWindowFrame = kSystemColorBase | 6;
constexpr Color kColorMenuText = kSystemColorBase | 7;
constexpr Color kColorWindowText = kSystemColorBase | 8;
constexpr Color kColorCaptionText = kSystemColorBase | 9;
constexpr Color kColorActiveBorder = kSystemColorBase | 10;
constexpr Color kColorInactiveBorder = kSystemColorBase | 11;
constexpr Color kColorAppWorkspace = kSystemColorBase | 12;
constexpr Color kColorHighlight = kSystemColorBase | 13;
constexpr Color kColorHighlightText = kSystemColorBase | 14;
constexpr Color kColorBtnFace = kSystemColorBase | 15;
constexpr Color kColorBtnShadow = kSystemColorBase | 16;
constexpr Color kColorGrayText = kSystemColorBase | 17;
constexpr Color kColorBtnText = kSystemColorBase | 18;
constexpr Color kColorInactiveCaptionText = kSystemColorBase | 19;
constexpr Color kColorBtnHighlight = kSystemColorBase | 20;
constexpr Color kColor3DDarkShadow = kSystemColorBase | 21;
constexpr Color kColor3DLight = kSystemColorBase | 22;
constexpr Color kColorInfoText = kSystemColorBase | 23;
constexpr Color kColorInfoBk = kSystemColorBase | 24;
constexpr Color kColorHotLight = kSystemColorBase | 26;
constexpr Color kColorGradientActiveCaption = kSystemColorBase | 27;
constexpr Color kColorGradientInactiveCaption = kSystemColorBase | 28;
constexpr Color kColorMenuHighlight = kSystemColorBase | 29;
constexpr Color kColorMenuBar = kSystemColorBase | 30;
// A form's own background: stored colours name it, the system's list has no entry for it.
constexpr Color kColorForm = kSystemColorBase | 31;

constexpr Color kColorBlack = Rgb(0, 0, 0);
constexpr Color kColorWhite = Rgb(255, 255, 255);
constexpr Color kColorRed = Rgb(255, 0, 0);
constexpr Color kColorGreen = Rgb(0, 128, 0);
constexpr Color kColorBlue = Rgb(0, 0, 255);
constexpr Color kColorYellow = Rgb(255, 255, 0);
constexpr Color kColorGray = Rgb(128, 128, 128);
constexpr Color kColorSilver = Rgb(192, 192, 192);

} // namespace framework
