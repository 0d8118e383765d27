/*
 * Converts between stored settings and what option pages show: list items, radio states, check
 * boxes and a number edit. The template and editor functions come in pairs, one for loading and
 * one for saving, and must stay mirror images. Nothing is kept between calls; the editor pair
 * shares the table `kEditorOptionBits`.
 */
#include "options/pages/ToolPagesRules.h"

namespace options
{

int DefaultTemplateItem(const std::vector<std::string>& names, std::string_view stored)
{
    if (stored.empty())
        return 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == stored)
            return static_cast<int>(i) + 1;
    return 0;
}

std::string DefaultTemplateOf(const std::vector<std::string>& names, int item)
{
    // Item 0 and a negative selection end here, before the subtraction below could wrap.
    if (item < 1 || item > static_cast<int>(names.size()))
        return {};
    return names[static_cast<size_t>(item) - 1];
}

TRenameLogState RenameLogStateOf(int32_t stored) noexcept
{
    return {stored == 0, stored != 0};
}

int32_t RenameLogValueOf(bool perPreset) noexcept
{
    return perPreset ? 0 : 1;
}

std::string RenameLogFileToView(std::string_view fileName, bool dailyFolders, std::string_view today)
{
    if (!dailyFolders)
        return std::string(fileName);
    const size_t slash = fileName.find_last_of("\\/");
    // A name without any slash starts at 0, so the result begins with today's folder.
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::string result(fileName.substr(0, nameStart));
    result += today;
    result += '\\';
    result += fileName.substr(nameStart);
    return result;
}

TEditorOptionBoxes EditorOptionBoxesOf(int32_t options, bool specialCharsShown) noexcept
{
    TEditorOptionBoxes boxes{};
    for (size_t i = 0; i < kEditorOptionBoxCount; ++i)
    {
        const bool set = (static_cast<uint32_t>(options) >> kEditorOptionBits[i].bit & 1u) != 0;
        // For the inverted entry a stored 32 (bit 5 set) leaves the box unchecked.
        boxes[i] = set != kEditorOptionBits[i].inverted;
    }
    if (!specialCharsShown)
        boxes[kShowSpecialCharsBox] = false;
    return boxes;
}

int32_t EditorOptionsOf(int32_t stored, const TEditorOptionBoxes& boxes) noexcept
{
    auto bits = static_cast<uint32_t>(stored);
    for (size_t i = 0; i < kEditorOptionBoxCount; ++i)
    {
        const uint32_t mask = 1u << kEditorOptionBits[i].bit;
        // Undoes the inversion: a checked box on the inverted entry clears its bit.
        if (boxes[i] != kEditorOptionBits[i].inverted)
            bits |= mask;
        else
            bits &= ~mask;
    }
    return static_cast<int32_t>(bits);
}

int32_t TabWidthFromText(std::string_view text) noexcept
{
    constexpr int32_t kNotANumber = 8;
    // Nine digits reach at most 999999999, which fits int32_t, so the loop cannot overflow.
    if (text.empty() || text.size() > 9)
        return kNotANumber;
    int32_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return kNotANumber;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= kMaxTabWidth ? value : kNotANumber;
}

} // namespace options
