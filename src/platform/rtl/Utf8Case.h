// Unicode upper and lower case of UTF-8 text, locale-independent, from a table generated from
// Unicode's data (scripts/gen-unicode-case), so that names compare the same way in every build.
#pragma once

#include <string>
#include <string_view>

namespace rtl
{

// Simple (one-to-one) mappings; a code point without a mapping is returned unchanged.
char32_t ToUpper(char32_t codePoint) noexcept;
char32_t ToLower(char32_t codePoint) noexcept;

// Full mappings: 'ß' upper-cases to "SS", U+0130 lower-cases to "i" + U+0307, and a capital sigma
// at the end of a word lower-cases to 'ς'. Bytes that are not valid UTF-8 are copied unchanged.
std::string Utf8UpperCase(std::string_view text);
std::string Utf8LowerCase(std::string_view text);

} // namespace rtl
