// How the files-views pages map the stored sorting and size settings to their controls and back, and
// the examples they show for what is typed.
#pragma once

#include "config/SettingsUtils.h"
#include "foundation/TextSettings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace options
{

// The four sort methods are the two flags as bits: 2 × natural + special.
int SortMethodIndex(bool natural, bool special) noexcept;
struct TSortFlags
{
    bool natural = false;
    bool special = false;
};
TSortFlags SortFlagsOf(int index) noexcept;

// The list of how updated files move shows the stored values in another order: item 0 is the stored
// 2 (don't move), item 1 the stored 0 (as for new files), item 2 the stored 1 (to the sorted place).
// A stored value outside them shows the default item; a list without selection keeps the stored value.
int UpdatedFilesItemOf(int32_t stored) noexcept;
int32_t UpdatedFilesValueOf(int item, int32_t stored) noexcept;

// The byte, kilo, mega, giga and tera abbreviations.
using TUnitTexts = std::array<std::string, 5>;
// As typed into the page's boxes to as held in the settings: trimmed, with the blank that separates
// them from the number; an empty byte text stays empty, the others keep a lone blank.
TUnitTexts TransferUnitsToOfficialUnits(const TUnitTexts& typed);
// The settings' texts as the boxes show them.
TUnitTexts UnitsAsTyped(const TUnitTexts& official);

// `base` with the personalised unit texts the program uses for these settings' texts (an empty one
// leaves the language's own).
foundation::TextSettings WithPersonalizedUnits(foundation::TextSettings base, const TUnitTexts& official);

// The example of a size format: the size formatted by the format and digits with `texts`; an index
// outside the formats shows nothing.
std::string SizeFormatExample(int64_t size, int format, int digits, const foundation::TextSettings& texts);

// The example of a date and time format: now formatted with it, nothing when the formatter rejects it.
std::optional<std::string> DateTimeFormatExample(std::string_view format,
                                                 const config::DateTimeFormatter& formatter = {});

} // namespace options
