// How the plain-settings pages map stored values to their controls and back, where a stored value
// may lie outside what the controls offer or a change asks for a restart.
#pragma once

#include "config/ConfigKeys.h"
#include "config/SettingsUtils.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace options
{

// The list item of a typing action; a stored value outside the four actions shows the modifier's default
// (quick search for plain letters, none with Alt, quick filter with Ctrl+Alt).
int KeyTypingItemIndex(int32_t action, config::TKeyTypingModifier modifier) noexcept;
// The action to store for a list's item; a list without selection keeps the stored action.
int32_t KeyTypingActionOf(int itemIndex, int32_t stored) noexcept;

// The "Open with" group for Behaviours/Mouse/SingleClickStart: the low part is the opening mode
// (0 double click, 1 single click for all, 2 single click for folders), 4 says the text cursor stays.
struct TMouseOpenState
{
    int radio = -1; // the checked radio button, -1 none
    bool cursorEnabled = false;
    bool cursorChecked = false;
};
TMouseOpenState MouseOpenStateOf(int32_t stored) noexcept;
// A value without a radio button (3, 4, 7, ...) is kept while no radio button is checked.
int32_t MouseOpenValueOf(const TMouseOpenState& state, int32_t stored) noexcept;

// The scroll radio button of Behaviours/Mouse/ScrollMode: 0 with cursor, 2 page by page, else line by line.
int MouseScrollRadioOf(int32_t stored) noexcept;

// The icon settings whose change asks for a restart.
struct TIconsRestartState
{
    int32_t showMode = 3;
    int32_t fileSize = 32;
    int32_t menuSize = 16;
    bool menuIcons = false;
    int32_t buttonGlyphs = 0;
    std::string theme;
};
// `before` holds what the settings said when the page saved (the sizes chosen for the next start),
// `menuSizeInUse` the menu size since start-up.
bool IconsSaveNeedsRestart(const TIconsRestartState& before, const TIconsRestartState& after,
                           int32_t menuSizeInUse) noexcept;

// The log-file count after its box is ticked or unticked.
int32_t LogCountAfterToggle(bool checked, int32_t count) noexcept;

// The clipboard text formats a drop of text into a panel can use, by internal name, in table order.
constexpr std::array<std::string_view, 4> kTextDropFormats = {"Richtext format", "HTML format", "Unicode format",
                                                              "Simple text format"};
// The preference levels of the four formats (0 most wanted) as the settings hold them.
std::array<int32_t, 4> TextDropLevels(const config::TMainSettings& settings) noexcept;
void SetTextDropLevels(config::TMainSettings& settings, const std::array<int32_t, 4>& levels) noexcept;
// The formats' table indexes from most to least wanted; a level outside 0 to 3 counts as 3.
std::array<int, 4> TextDropFormatOrder(const std::array<int32_t, 4>& levels) noexcept;
// Orders the known names among `formats` by their levels over the places they hold; unknown names
// (matched exactly) stay where they are.
void SortTextFormatsByPreference(std::vector<std::string>& formats, const std::array<int32_t, 4>& levels);

// The list after the item at `from` is dropped on the item at `to`, or below the items when `to` is
// -1: the item leaves its place and takes the other's, or the last one.
template <class T> void MoveListItem(std::vector<T>& items, int from, int to)
{
    const int count = static_cast<int>(items.size());
    if (from < 0 || from >= count)
        return;
    if (to < 0 || to >= count)
        to = count - 1;
    T item = std::move(items[static_cast<size_t>(from)]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(item));
}

} // namespace options
