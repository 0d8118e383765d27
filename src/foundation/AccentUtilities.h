// Accent folding: a fixed table that replaces accented Latin letters and ligatures by plain letters,
// so that users can type "cafe" for "Café" and "strasse" for "Straße" in masks and filters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation
{

// Builds the table and checks it; throws std::logic_error when the built-in texts disagree. The table
// is built on first use in any case and lives until the program ends; it may be used from any thread.
void LoadInMemoryOurAccentLookupTableList();

// Every character of the table replaced by its plain form; everything else (invalid bytes too) copied.
std::string FoldAccents(std::string_view text);

// The 1-based code-point position in `text` where `pattern` matches, 0 when it doesn't. The caller
// prepares the pattern the same way: folded with ignoreAccents, upper-cased unless caseSensitive.
// `matchLength` is the number of code points of the text that the match covers.
size_t FindTextMatch(std::string_view pattern, std::string_view text, bool caseSensitive, bool ignoreAccents,
                     size_t& matchLength);

} // namespace foundation
