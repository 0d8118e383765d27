/*
 * Converts stored sorting, updated-file and unit settings to control positions and box texts and
 * back, and formats sample sizes and dates. Nothing is kept between calls. The mappings come in
 * pairs, so a change to one side has to be matched in the other.
 */
#include "options/pages/FilesViewsRules.h"

#include "foundation/LocalClock.h"
#include "foundation/SizeFormat.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

namespace options
{

int SortMethodIndex(bool natural, bool special) noexcept
{
    return (natural ? 2 : 0) + (special ? 1 : 0);
}

// An index outside 0 to 3, such as -1 for no selection, gives both flags false.
TSortFlags SortFlagsOf(int index) noexcept
{
    return {index == 2 || index == 3, index == 1 || index == 3};
}

namespace
{

constexpr int32_t kUpdatedFilesValues[] = {2, 0, 1};

// Blanks and control characters off both ends, as the configuration trims these texts when it loads.
std::string TrimmedUnit(std::string_view text)
{
    // Without the cast, the bytes of UTF-8 letters would be negative where char is signed and
    // would be trimmed as blanks.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) < 33; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

int UpdatedFilesItemOf(int32_t stored) noexcept
{
    // Stored 1 is found at item 2, while a stored 7 matches nothing and ends at item 0.
    for (int item = 0; item < 3; ++item)
        if (kUpdatedFilesValues[item] == stored)
            return item;
    return 0;
}

int32_t UpdatedFilesValueOf(int item, int32_t stored) noexcept
{
    return item >= 0 && item < 3 ? kUpdatedFilesValues[item] : stored;
}

TUnitTexts TransferUnitsToOfficialUnits(const TUnitTexts& typed)
{
    TUnitTexts official;
    for (size_t i = 0; i < typed.size(); ++i)
    {
        const std::string text = TrimmedUnit(typed[i]);
        // Typed "KB " becomes " KB" and an empty kilo text becomes " ".
        official[i] = i == 0 && text.empty() ? std::string() : " " + text;
    }
    return official;
}

TUnitTexts UnitsAsTyped(const TUnitTexts& official)
{
    TUnitTexts typed;
    for (size_t i = 0; i < official.size(); ++i)
        typed[i] = TrimmedUnit(official[i]);
    return typed;
}

foundation::TextSettings WithPersonalizedUnits(foundation::TextSettings base, const TUnitTexts& official)
{
    // The lone blank of an emptied kilo box is not empty, so it does replace the language's text.
    for (size_t i = 0; i < official.size(); ++i)
        if (!official[i].empty())
            base.unitTexts[foundation::fsfPersonalizedByte + i] = official[i];
    return base;
}

std::string SizeFormatExample(int64_t size, int format, int digits, const foundation::TextSettings& texts)
{
    if (format < 0 || format >= foundation::kFileSizeFormatCount)
        return {};
    return foundation::FormatFileSize(size, static_cast<foundation::TFileSizeFormat>(format), digits, texts);
}

std::optional<std::string> DateTimeFormatExample(std::string_view format, const config::DateTimeFormatter& formatter)
{
    // Only a conversion error counts as a rejected format; other exceptions reach the caller.
    try
    {
        if (formatter)
            return formatter(format);
        return rtl::FormatDateTime(format, foundation::LocalNow());
    }
    catch (const rtl::EConvertError&)
    {
        return std::nullopt;
    }
}

} // namespace options
