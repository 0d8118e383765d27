// The one place where this folder's units case-map non-ASCII text. It covers the scripts the
// tests and the common code pages meet (Latin, Greek, Cyrillic); the full Unicode case tables of the
// run-time layer take its place behind these same functions.
#pragma once

#include <string>
#include <string_view>

namespace foundation
{

char32_t LowerCodePoint(char32_t c) noexcept;
char32_t UpperCodePoint(char32_t c) noexcept;

// Invalid UTF-8 bytes pass through unchanged.
std::string Utf8LowerCase(std::string_view text);
std::string Utf8UpperCase(std::string_view text);

// UTF-16 code units in place; surrogates are left as they are.
void Utf16LowerCase(char16_t* units, size_t count) noexcept;

} // namespace foundation
