// What the make-directory dialog decides without a window: the name it returns, the expansion of its
// date-and-time patterns and the history of created names.
#pragma once

#include "config/Histories.h"
#include "platform/rtl/DateTime.h"

#include <string>
#include <string_view>
#include <vector>

namespace controls
{

// Trims control characters, spaces and dots around every backslash-separated component. A component
// that is "." or ".." stays so: trimming its dots away would turn "..\new" into "\new", at the root.
std::string TrimMkDirName(std::string_view name);

// The text after "<": every "[format]" replaced by `now` formatted so; a "]" standing before the
// first "[" ends the expansion and the rest is taken literally.
std::string ExpandMkDirPattern(std::string_view pattern, rtl::TDateTime now);

// What the example line shows: the expansion when the extended syntax is on and the trimmed text
// begins with "<", otherwise a single space.
std::string MkDirExample(std::string_view text, bool extended, rtl::TDateTime now);

inline constexpr size_t kMkDirHistoryMax = 20;

// Newest first, each entry as typed (a pattern unexpanded) with its tag 1 when it was made with the
// extended syntax: a name already there (compared as file names are) moves to the top with the new flag;
// a new one is inserted there and the oldest dropped past 20 entries.
void AddToMkDirHistory(config::THistoryList& history, std::string_view name, bool extended);

} // namespace controls
