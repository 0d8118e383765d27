/*
 * Steps a selection through the parts of a target path, and numbers tab buttons so that a digit
 * key can be mapped back to one of them. Nothing is remembered here between calls: the caller
 * keeps the step counter and passes it in again. TabButtons and TabButtonForKey must number alike,
 * 1 to 9 and then 0 for the tenth.
 */
#include "controls/CopyDlgRules.h"

#include "platform/rtl/Utf8.h"

#include <algorithm>

namespace controls
{

namespace
{

constexpr int kSelectionSteps = 5;
constexpr size_t kMaximumTabButtons = 10;

// The path length includes its last delimiter, the extension length its dot. For "C:\dir\*.txt"
// (12, 7 and 4) steps 1 to 4 give {7,1}, {7,5}, {9,3} and {0,6}. A missing part comes out with
// length 0 or -1, which the caller skips.
TTextSelection SelectionOfStep(int step, int length, int pathLength, int extensionLength) noexcept
{
    switch (step)
    {
    case 1:
        return {pathLength, length - pathLength - extensionLength};
    case 2:
        return {pathLength, length - pathLength};
    case 3:
        return {length - extensionLength + 1, extensionLength - 1};
    case 4:
        return {0, pathLength - 1};
    default:
        return {0, length};
    }
}

} // namespace

std::optional<TTextSelection> NextNameSelection(std::string_view text, TTextSelection current, int& counter)
{
    const int length = static_cast<int>(rtl::Utf8Length(text));
    if (length <= 0)
        return std::nullopt;
    const size_t delimiter = text.find_last_of("\\/");
    const std::string_view path =
        delimiter == std::string_view::npos ? std::string_view() : text.substr(0, delimiter + 1);
    const std::string_view name = text.substr(path.size());
    const size_t dot = name.rfind('.');
    const int pathLength = static_cast<int>(rtl::Utf8Length(path));
    const int extensionLength = dot == std::string_view::npos ? 0 : static_cast<int>(rtl::Utf8Length(name.substr(dot)));
    // One round at most: a text whose every step gives the current or an empty selection ("abc" all
    // selected) would otherwise go round for ever.
    int step = counter;
    for (int i = 0; i < kSelectionSteps; ++i)
    {
        step = (step + 1) % kSelectionSteps;
        const TTextSelection next = SelectionOfStep(step, length, pathLength, extensionLength);
        if (next.length > 0 && next != current)
        {
            counter = step;
            return next;
        }
    }
    return std::nullopt;
}

std::vector<TTabButton> TabButtons(const std::vector<TTabPath>& tabs)
{
    std::vector<TTabButton> buttons;
    if (tabs.size() <= 1)
        return buttons;
    // Views into the caller's strings, which outlive this call; paths count as equal only when
    // they match exactly.
    std::vector<std::string_view> seen;
    for (size_t i = 0; i < tabs.size() && buttons.size() < kMaximumTabButtons; ++i)
    {
        if (!tabs[i].visible || std::find(seen.begin(), seen.end(), tabs[i].path) != seen.end())
            continue;
        seen.push_back(tabs[i].path);
        // The tenth button gets (9 + 1) % 10 = 0.
        const size_t number = (buttons.size() + 1) % 10;
        buttons.push_back({static_cast<int>(i), std::to_string(number) + " - " + tabs[i].caption});
    }
    return buttons;
}

int TabButtonForKey(char digit, int buttonCount, bool altHeld, bool editFocused) noexcept
{
    if (digit < '0' || digit > '9' || (!altHeld && editFocused))
        return -1;
    const int index = digit == '0' ? 9 : digit - '1';
    return index < buttonCount ? index : -1;
}

} // namespace controls
