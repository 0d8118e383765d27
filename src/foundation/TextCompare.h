// The comparison that sorts file names: locale-aware, by case mode, and optionally in natural number
// order ("file9" before "file10") with punctuation first.
#pragma once

#include <optional>
#include <string_view>

namespace foundation
{

enum class CaseSensitivity : int
{
    IgnoreCase = 0,  // locale order, case ignored
    RespectCase = 1, // locale order
    ByteValues = 2,  // UTF-8 bytes, or UTF-16 code units inside natural runs
};

struct CollationOptions
{
    bool ignoreCase = false;
    bool digitsAsNumbers = false;
    bool stringSort = false; // punctuation is not ignored but sorts before letters
};

// A locale-aware comparison of two UTF-8 texts: negative, 0 or positive, or nothing when the system
// can't compare with these options (the natural comparison of this unit takes over then).
using LocaleCompareFunction = std::optional<int> (*)(std::string_view a, std::string_view b, CollationOptions options);

// The system's comparison under the user's default locale. On Windows it is CompareStringW; elsewhere
// it answers nothing and the comparison falls back to code points (case-folded when asked).
std::optional<int> SystemLocaleCompare(std::string_view a, std::string_view b, CollationOptions options);

// Raises std::invalid_argument "Invalid CaseSensitivity parameter" for a case mode outside the three.
int CompareTextByOptions(std::string_view a, std::string_view b, bool natural, bool special, CaseSensitivity mode,
                         LocaleCompareFunction locale = SystemLocaleCompare);

} // namespace foundation
