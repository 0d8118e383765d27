/*
 * Pure conversions between stored settings and what the option pages show, with no access to the
 * controls themselves. They come mostly in pairs, one towards the page and one back, and a value
 * that no control can show either gets a default on the way in or is handed back unchanged on the
 * way out.
 */
#include "options/OptionsPageRules.h"

#include <algorithm>

namespace options
{

namespace
{

constexpr int32_t kTypingActionCount = 4;

} // namespace

int KeyTypingItemIndex(int32_t action, config::TKeyTypingModifier modifier) noexcept
{
    if (action >= 0 && action < kTypingActionCount)
        return action;
    // The built-in actions: a damaged value must not make the page, or a page asking for it, fail.
    switch (modifier)
    {
    case config::ktmNone:
        return 2;
    case config::ktmAlt:
        return 0;
    case config::ktmCtrlAlt:
        return 3;
    }
    // Reached only by a modifier value outside the three cases.
    return 0;
}

// With no selection (-1) a stored 9 comes back as 9, so saving an untouched list does not alter
// it.
int32_t KeyTypingActionOf(int itemIndex, int32_t stored) noexcept
{
    return itemIndex >= 0 && itemIndex < kTypingActionCount ? itemIndex : stored;
}

// For example 6 gives radio 2 with the cursor box ticked, 2 the same radio with the box unticked,
// and 7 no radio but a ticked box.
TMouseOpenState MouseOpenStateOf(int32_t stored) noexcept
{
    TMouseOpenState state;
    if (stored == 0)
        state.radio = 0;
    else if (stored == 1 || stored == 5)
        state.radio = 1;
    else if (stored == 2 || stored == 6)
        state.radio = 2;
    state.cursorEnabled = stored > 0;
    state.cursorChecked = stored > 4;
    return state;
}

int32_t MouseOpenValueOf(const TMouseOpenState& state, int32_t stored) noexcept
{
    if (state.radio < 0 || state.radio > 2)
        return stored;
    // The cursor box counts only for the single-click modes: radio 1 with the box ticked gives 5,
    // radio 0 gives 0 either way.
    return state.radio + (state.radio > 0 && state.cursorChecked ? 4 : 0);
}

int MouseScrollRadioOf(int32_t stored) noexcept
{
    return stored == 0 ? 0 : stored == 2 ? 2 : 1;
}

// The menu size is compared with the one in use, not with the last saved. With 16 in use and 24
// saved earlier, saving 24 again still asks for a restart, while going back to 16 does not.
bool IconsSaveNeedsRestart(const TIconsRestartState& before, const TIconsRestartState& after,
                           int32_t menuSizeInUse) noexcept
{
    return after.theme != before.theme || after.fileSize != before.fileSize || after.showMode != before.showMode ||
           after.menuSize != menuSizeInUse || after.menuIcons != before.menuIcons ||
           after.buttonGlyphs != before.buttonGlyphs;
}

int32_t LogCountAfterToggle(bool checked, int32_t count) noexcept
{
    if (!checked)
        return 0;
    // Ticking the box needs a count other than 0, since 0 is what unticking stores; a count
    // already there is kept.
    return count == 0 ? 7 : count;
}

std::array<int32_t, 4> TextDropLevels(const config::TMainSettings& settings) noexcept
{
    return {settings.fileOperationsDragAndDropTextRichtextDesireLevel,
            settings.fileOperationsDragAndDropTextHtmlDesireLevel,
            settings.fileOperationsDragAndDropTextUnicodeDesireLevel,
            settings.fileOperationsDragAndDropTextSimpletextDesireLevel};
}

void SetTextDropLevels(config::TMainSettings& settings, const std::array<int32_t, 4>& levels) noexcept
{
    settings.fileOperationsDragAndDropTextRichtextDesireLevel = levels[0];
    settings.fileOperationsDragAndDropTextHtmlDesireLevel = levels[1];
    settings.fileOperationsDragAndDropTextUnicodeDesireLevel = levels[2];
    settings.fileOperationsDragAndDropTextSimpletextDesireLevel = levels[3];
}

std::array<int, 4> TextDropFormatOrder(const std::array<int32_t, 4>& levels) noexcept
{
    // Each format in turn is exchanged into the place of its level: with four distinct levels the
    // result is their order, with equal ones still each format once.
    std::array<int, 4> order = {0, 1, 2, 3};
    // Levels {1, 2, 3, 0} turn the order into 1 0 2 3, then 2 0 1 3, then 3 0 1 2, where the last
    // format is already in place. Exchanging, rather than writing, is what keeps each format in
    // the list once.
    for (int format = 0; format < 4; ++format)
    {
        const int32_t level = levels[static_cast<size_t>(format)];
        const size_t wanted = level < 0 || level > 3 ? 3 : static_cast<size_t>(level);
        const size_t at = static_cast<size_t>(std::find(order.begin(), order.end(), format) - order.begin());
        std::swap(order[at], order[wanted]);
    }
    return order;
}

void SortTextFormatsByPreference(std::vector<std::string>& formats, const std::array<int32_t, 4>& levels)
{
    const auto levelOf = [&levels](const std::string& name) -> int32_t
    {
        for (size_t i = 0; i < kTextDropFormats.size(); ++i)
            if (kTextDropFormats[i] == name)
                return levels[i];
        // Marks an unknown name. The loop below exchanges two names only if both levels are 0 or
        // more, so a known name with a negative level stays put as well.
        return -1;
    };
    // With levels {0, 1, 2, 3}, the list "Unicode format", "X", "HTML format" becomes "HTML
    // format", "X", "Unicode format": the known names trade places around the unknown one. Equal
    // levels cause no exchange.
    for (size_t i = 0; i + 1 < formats.size(); ++i)
        for (size_t j = i + 1; j < formats.size(); ++j)
        {
            const int32_t a = levelOf(formats[i]);
            const int32_t b = levelOf(formats[j]);
            if (a >= 0 && b >= 0 && b < a)
                std::swap(formats[i], formats[j]);
        }
}

} // namespace options
