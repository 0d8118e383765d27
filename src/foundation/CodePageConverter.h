// Single-byte code pages as the units of this folder see them: one byte to UTF-8 and back. The
// converter for a named encoding and the name of the system's encoding come from the system here;
// the encodings table takes over behind these same functions.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace foundation
{

// One byte to UTF-8, and UTF-8 back (empty when the code page has no byte for it). A converter
// without functions means "no conversion known": bytes stand for themselves.
struct CodePageConverter
{
    std::function<std::string(std::string_view bytes)> toUtf8;
    std::function<std::string(std::string_view utf8)> fromUtf8;
};

// Windows only: "cp1251", "windows-1251", "iso-8859-5", "koi8-r", "ansi", "oem" and the like; an
// empty converter for names it does not know.
CodePageConverter CodePageConverterFor(std::string_view encoding);

// Windows only: the ANSI code page as an encoding name, such as "cp1252".
std::string SystemEncodingName();

} // namespace foundation
