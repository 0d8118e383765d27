#include "editor/window/EditorText.h"

#include "foundation/ConvEncoding.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace editor::window
{

std::string_view Utf16Mark(std::string_view encoding)
{
    const std::string key = foundation::NormalizeEncodingName(encoding);
    if (key == "utf16le")
        return {"\xFF\xFE", 2};
    if (key == "utf16be")
        return {"\xFE\xFF", 2};
    return {};
}

namespace
{

// The next CR or LF at or after `from`. A plain loop: find_first_of looks each character up in the set
// by a call of its own, which the files of many megabytes feel.
size_t NextBreak(std::string_view text, size_t from) noexcept
{
    for (size_t at = from; at < text.size(); ++at)
    {
        if (text[at] == '\n' || text[at] == '\r')
            return at;
    }
    return std::string_view::npos;
}

} // namespace

std::string NormalizeLineBreaks(std::string_view text, std::string_view lineBreak)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    size_t start = 0;
    while (start < text.size())
    {
        const size_t at = NextBreak(text, start);
        if (at == std::string_view::npos)
        {
            out.append(text.substr(start));
            break;
        }
        out.append(text.substr(start, at - start));
        out.append(lineBreak);
        start = at + (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
    }
    return out;
}

namespace
{

bool IsUtf16(std::string_view key)
{
    return key == "utf16le" || key == "utf16be";
}

// Every break of the text is `lineBreak`.
bool BreaksAre(std::string_view text, std::string_view lineBreak)
{
    for (size_t at = NextBreak(text, 0); at != std::string_view::npos; at = NextBreak(text, at))
    {
        const size_t length = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
        if (text.substr(at, length) != lineBreak)
            return false;
        at += length;
    }
    return true;
}

// UTF-16 bytes decode to what encodes back to them unless a surrogate is unpaired or a byte is left over.
bool Utf16IsWhole(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return false;
    const size_t count = bytes.size() / 2;
    const size_t high = bigEndian ? 0 : 1;
    // Only the high byte tells a surrogate (D8 to DF), and only a high surrogate (D8 to DB) followed by
    // a low one (DC to DF) is whole.
    const auto kind = [&](size_t i) { return static_cast<unsigned char>(bytes[2 * i + high]) & 0xFC; };
    for (size_t i = 0; i < count; ++i)
    {
        if ((static_cast<unsigned char>(bytes[2 * i + high]) & 0xF8) != 0xD8)
            continue;
        if (kind(i) != 0xD8 || i + 1 == count || kind(i + 1) != 0xDC)
            return false;
        ++i;
    }
    return true;
}

// The first byte at which `normalized` is not valid UTF-8.
size_t FirstInvalidUtf8(std::string_view normalized)
{
    size_t at = 0;
    while (at < normalized.size())
    {
        // ASCII runs need no decoding.
        if (static_cast<unsigned char>(normalized[at]) < 0x80)
        {
            ++at;
            continue;
        }
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(normalized.substr(at));
        if (!decoded.valid)
            return at;
        at += decoded.length;
    }
    return at;
}

// The refusal for the character at `offset` of the normalized text.
TEditorEncoded Refusal(std::string_view normalized, size_t offset, std::string_view breakText)
{
    TEditorEncoded result;
    result.failed = true;
    while (offset > 0 && offset < normalized.size() && (static_cast<unsigned char>(normalized[offset]) & 0xC0) == 0x80)
        --offset;
    offset = std::min(offset, normalized.empty() ? 0 : normalized.size() - 1);
    const std::string_view before = normalized.substr(0, offset);
    const char lineEnd = breakText.back();
    result.line = 1 + std::count(before.begin(), before.end(), lineEnd);
    const size_t lastBreak = before.find_last_of(lineEnd);
    int64_t column = 1;
    for (size_t i = lastBreak == std::string_view::npos ? 0 : lastBreak + 1; i < offset; ++column)
        i += std::max<size_t>(rtl::DecodeUtf8(normalized.substr(i)).length, 1);
    result.column = column;
    result.codePoint = rtl::DecodeUtf8(normalized.substr(offset)).codePoint;
    return result;
}

} // namespace

TEditorDecoded DecodeEditorBuffer(std::string_view buffer, std::string_view encoding)
{
    TEditorDecoded decoded;
    const std::string key = foundation::NormalizeEncodingName(encoding);
    decoded.text = key == "utf8" ? std::string(buffer) : foundation::ConvertTextEncoding(buffer, key, "utf8");
    // The first break of the whole text: a long first line must not make a file of LF lines CR LF.
    decoded.lineBreak = foundation::DetectLineBreakStyle(decoded.text);
    if (!BreaksAre(decoded.text, rtl::LineBreakText(decoded.lineBreak)))
        decoded.roundTrips = false;
    else if (key == "utf8" || key == "utf8bom")
        decoded.roundTrips = true; // the bytes go back as they came
    else if (IsUtf16(key))
        decoded.roundTrips = Utf16IsWhole(buffer, key == "utf16be");
    else
    {
        const TEditorEncoded again = EncodeEditorText(decoded.text, key, decoded.lineBreak);
        decoded.roundTrips = !again.failed && again.bytes == buffer;
    }
    return decoded;
}

TEditorEncoded EncodeEditorText(std::string_view text, std::string_view encoding, rtl::TextLineBreakStyle lineBreak)
{
    const std::string key = foundation::NormalizeEncodingName(encoding);
    const std::string_view breakText = rtl::LineBreakText(lineBreak);
    // Most texts have one kind of break already and are encoded as they stand.
    std::string ownText;
    std::string_view normalized = text;
    if (!BreaksAre(text, breakText))
    {
        ownText = NormalizeLineBreaks(text, breakText);
        normalized = ownText;
    }
    TEditorEncoded result;
    if (key == "utf8" || key == "utf8bom")
    {
        // The bytes as the control holds them: even a byte that is no UTF-8 goes out unchanged.
        result.bytes =
            key == "utf8" ? std::string(normalized) : foundation::ConvertTextEncoding(normalized, "utf8", key);
        return result;
    }
    if (IsUtf16(key))
    {
        // Every valid character has a UTF-16 form: only bytes that are no UTF-8 are lost.
        if (!rtl::IsValidUtf8(normalized))
            return Refusal(normalized, FirstInvalidUtf8(normalized), breakText);
        const std::string_view mark = Utf16Mark(key);
        result.bytes.reserve(mark.size() + 2 * normalized.size());
        result.bytes = mark;
        result.bytes += foundation::ConvertTextEncoding(normalized, "utf8", key);
        return result;
    }
    std::string converted = foundation::ConvertTextEncoding(normalized, "utf8", key);
    const std::string back = foundation::ConvertTextEncoding(converted, key, "utf8");
    if (back != normalized)
    {
        const auto at = std::mismatch(normalized.begin(), normalized.end(), back.begin(), back.end()).first;
        return Refusal(normalized, static_cast<size_t>(at - normalized.begin()), breakText);
    }
    result.bytes = std::move(converted);
    return result;
}

std::string CodePointName(char32_t codePoint)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    return text;
}

} // namespace editor::window
