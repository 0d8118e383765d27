/*
 * Functions without state of their own: they work out colours and signatures from their arguments
 * and the system's colours. In the signature each step's result seeds the next, so the order of
 * the rules and of the fields within a rule both count.
 */
#include "options/pages/PanelColorsRules.h"

#include "config/Crc32.h"
#include "foundation/ColorUtils.h"
#include "options/OptionsSignatures.h"

#include <algorithm>

namespace options::pages
{

uint32_t JustForConfigDim(uint32_t color, int32_t brightness)
{
    if (brightness >= 100)
        return color;
    // A negative brightness counts as 0, so the percentage passed on lies between 0 and 99.
    return foundation::MultiplyColor(color, std::max<int32_t>(brightness, 0));
}

TFilePanelsColorsValues RVDefaultFilePanelsColors()
{
    using config::SystemColor;
    // These are the Win32 system colour indices, as GetSysColor takes them.
    constexpr int kInactiveCaption = 3, kWindow = 5, kWindowText = 8, kHighlight = 13, kHighlightText = 14,
                  kButtonFace = 15, kButtonText = 18;
    // Fields not assigned below keep the struct's initial values, such as a brightness of 100.
    TFilePanelsColorsValues values;
    values.panel.ForeColor = SystemColor(kWindowText);
    values.panel.BackColor = SystemColor(kWindow);
    values.panel.BackColor2 = SystemColor(kWindow);
    values.panel.MarkColor = 0x0000FF;
    values.panel.CursorColor = SystemColor(kHighlight);
    values.panel.CursorText = SystemColor(kHighlightText);
    values.panel.InactiveCursorColor = SystemColor(kInactiveCaption);
    values.panel.InactiveMarkColor = 0x000080;
    values.panel.CursorBorderColor = SystemColor(kHighlight);
    values.path.ActiveFontColor = SystemColor(kHighlightText);
    values.path.ActiveColor = SystemColor(kHighlight);
    values.path.InactiveFontColor = SystemColor(kButtonText);
    values.path.InactiveColor = SystemColor(kButtonFace);
    return values;
}

uint32_t FileTypesColorsSignature(uint32_t seed, const std::vector<const config::TMaskItem*>& rules, int32_t styleIndex)
{
    for (const config::TMaskItem* rule : rules)
    {
        if (rule == nullptr)
            continue;
        // Only a styleIndex of 1 selects the second colour; any other value, negative ones
        // included, reads the first.
        seed = Int32Signature(seed, rule->colors[styleIndex == 1 ? 1 : 0]);
        seed = StringSignature(seed, rule->Masks());
        seed = StringSignature(seed, rule->name);
        seed = StringSignature(seed, rule->Attributes());
    }
    return seed;
}

} // namespace options::pages
