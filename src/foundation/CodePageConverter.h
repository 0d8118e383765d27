// Single-byte code pages as the units of this folder see them: one byte to UTF-8 and back, for the
// encodings of the encoding list.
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

// Names as the encoding list gives them, in any case and with or without '-' ("cp1251", "ISO-8859-5",
// "KOI8-R", "ansi", "oem", "default"): the system converts where it has the code page, our own tables
// where it doesn't (everywhere in the native build). An empty converter for the UTF encodings and
// names it does not know.
CodePageConverter CodePageConverterFor(std::string_view encoding);

} // namespace foundation
