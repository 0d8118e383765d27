/*
 * Merges changed check boxes into a stored bit set and reads a character limit from text, with no
 * state kept between calls.
 */
#include "options/pages/TabsRules.h"

#include <charconv>

namespace options::pages
{

int32_t MergeTabsOptions(int32_t stored, const std::vector<std::pair<int32_t, bool>>& loaded,
                         const std::vector<std::pair<int32_t, bool>>& boxes)
{
    int32_t result = stored;
    for (const auto& [bit, checked] : boxes)
    {
        // A box missing from `loaded` is judged against its stored bit. With stored 6, a bit 2 box
        // loaded as checked and now cleared gives 4.
        bool before = (stored & bit) != 0;
        for (const auto& [loadedBit, loadedChecked] : loaded)
            if (loadedBit == bit)
                before = loadedChecked;
        if (checked == before)
            continue;
        result = checked ? (result | bit) : (result & ~bit);
    }
    return result;
}

int32_t TabsCharacterLimitFromText(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses a partly numeric text: "12a" stops at 'a' and gives 32.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return 32;
    return value;
}

} // namespace options::pages
