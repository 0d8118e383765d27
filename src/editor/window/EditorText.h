// What the editor window does with a file's bytes apart from any window: decoding them in a named
// encoding, telling whether a save would give the same bytes back, and encoding the text again with one
// line break, refusing a character the encoding cannot hold rather than writing a look-alike.
#pragma once

#include "platform/rtl/StringList.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace editor::window
{

// The two bytes a UTF-16 file starts with; empty for every other encoding.
std::string_view Utf16Mark(std::string_view encoding);

// Every CR LF, lone LF and lone CR of `text` made `lineBreak`.
std::string NormalizeLineBreaks(std::string_view text, std::string_view lineBreak);

struct TEditorDecoded
{
    std::string text; // UTF-8, the breaks as they stand in the file
    rtl::TextLineBreakStyle lineBreak = rtl::TextLineBreakStyle::CRLF;
    // Saving the text unchanged in the same encoding and break gives the bytes back.
    bool roundTrips = true;
};

// The bytes of a file (a UTF-16 file without its mark) as UTF-8 in `encoding`. The break is the first
// one of the text, CR LF when it has none.
TEditorDecoded DecodeEditorBuffer(std::string_view buffer, std::string_view encoding);

struct TEditorEncoded
{
    std::string bytes; // with the byte-order mark of "utf8bom", "utf16le" and "utf16be"
    // When a character did not survive: its code point and 1-based line and column (in characters).
    bool failed = false;
    char32_t codePoint = 0;
    int64_t line = 0;
    int64_t column = 0;
};

// The UTF-8 text with every break made `lineBreak`, as the bytes of a file in `encoding`.
TEditorEncoded EncodeEditorText(std::string_view text, std::string_view encoding, rtl::TextLineBreakStyle lineBreak);

// "U+0416", upper-case hexadecimal, at least four digits.
std::string CodePointName(char32_t codePoint);

} // namespace editor::window
