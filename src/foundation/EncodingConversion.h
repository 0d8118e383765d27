// Text moves between UTF-8 and the rest here: UTF-16 at every call into the system, and the system's
// ANSI and OEM code pages for plug-in interfaces, description and checksum files. The code pages are
// read once, on first use, and only read afterwards, so every function may be called from any thread.
// Conversions never throw on bad input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation
{

// Invalid UTF-8 becomes U+FFFD, one for each maximal invalid subpart.
std::u16string Utf8ToUtf16(std::string_view text);
// A unit that is not part of a surrogate pair becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The ANSI code page of the system, read on first use.
uint16_t AnsiCodePage();
// The first two letters of the user's language name, lower case; empty when the system gives none.
const std::string& LanguageCode();

// Characters that the target code page lacks become '?' (no best-fit look-alikes).
std::string AnsiToUtf8(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);
std::string SysToUtf8(std::string_view text);
std::string Utf8ToSys(std::string_view text);

// The input comes back unchanged when it holds bytes that the OEM code page doesn't define.
std::string OemToUtf8(std::string_view text);
// The input comes back unchanged when the OEM code page lacks one of its characters.
std::string Utf8ToOem(std::string_view text);

// The text itself when it is valid UTF-8, else the text read in the ANSI code page.
std::string EnsureUtf8(std::string_view text);

} // namespace foundation
