#include "options/OptionsPageRules.h"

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
    return 0;
}

int32_t KeyTypingActionOf(int itemIndex, int32_t stored) noexcept
{
    return itemIndex >= 0 && itemIndex < kTypingActionCount ? itemIndex : stored;
}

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
    return state.radio + (state.radio > 0 && state.cursorChecked ? 4 : 0);
}

int MouseScrollRadioOf(int32_t stored) noexcept
{
    return stored == 0 ? 0 : stored == 2 ? 2 : 1;
}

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
    return count == 0 ? 7 : count;
}

} // namespace options
