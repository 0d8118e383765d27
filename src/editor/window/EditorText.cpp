#include "editor/window/EditorText.h"

#include "foundation/ConvEncoding.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace editor::window
{

std::string EditorEncodingKey(std::string_view name)
{
    std::string key;
    key.reserve(name.size());
    for (const char c : name)
    {
        if (c != '-')
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return key;
}

std::string_view Utf16Mark(std::string_view encoding)
{
    const std::string key = EditorEncodingKey(encoding);
    if (key == "utf16le")
        return {"\xFF\xFE", 2};
    if (key == "utf16be")
        return {"\xFE\xFF", 2};
    return {};
}

std::string NormalizeLineBreaks(std::string_view text, std::string_view lineBreak)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    size_t start = 0;
    while (start < text.size())
    {
        const size_t at = text.find_first_of("\r\n", start);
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

TEditorDecoded DecodeEditorBuffer(std::string_view buffer, std::string_view encoding)
{
    TEditorDecoded decoded;
    const std::string key = EditorEncodingKey(encoding);
    decoded.text = key == "utf8" ? std::string(buffer) : foundation::ConvertTextEncoding(buffer, key, "utf8");
    // The first break of the whole text: a long first line must not make a file of LF lines CR LF.
    decoded.lineBreak = foundation::DetectLineBreakStyle(decoded.text);
    const TEditorEncoded again = EncodeEditorText(decoded.text, key, decoded.lineBreak);
    const std::string_view mark = Utf16Mark(key);
    decoded.roundTrips = !again.failed && std::string_view(again.bytes).substr(mark.size()) == buffer;
    return decoded;
}

TEditorEncoded EncodeEditorText(std::string_view text, std::string_view encoding, rtl::TextLineBreakStyle lineBreak)
{
    const std::string key = EditorEncodingKey(encoding);
    const std::string_view breakText = rtl::LineBreakText(lineBreak);
    const std::string normalized = NormalizeLineBreaks(text, breakText);
    TEditorEncoded result;
    if (key == "utf8")
    {
        // The bytes as the control holds them: even a byte that is no UTF-8 goes out unchanged.
        result.bytes = normalized;
        return result;
    }
    std::string converted = foundation::ConvertTextEncoding(normalized, "utf8", key);
    const std::string back = foundation::ConvertTextEncoding(converted, key, "utf8");
    if (back == normalized)
    {
        result.bytes = std::string(Utf16Mark(key)) + std::move(converted);
        return result;
    }
    result.failed = true;
    const auto at = std::mismatch(normalized.begin(), normalized.end(), back.begin(), back.end()).first;
    size_t offset = static_cast<size_t>(at - normalized.begin());
    while (offset > 0 && offset < normalized.size() && (static_cast<unsigned char>(normalized[offset]) & 0xC0) == 0x80)
        --offset;
    offset = std::min(offset, normalized.empty() ? 0 : normalized.size() - 1);
    const std::string_view before = std::string_view(normalized).substr(0, offset);
    const char lineEnd = breakText.back();
    result.line = 1 + std::count(before.begin(), before.end(), lineEnd);
    const size_t lineStart =
        before.find_last_of(lineEnd) == std::string_view::npos ? 0 : before.find_last_of(lineEnd) + 1;
    int64_t column = 1;
    for (size_t i = lineStart; i < offset;)
    {
        i += std::max<size_t>(rtl::DecodeUtf8(std::string_view(normalized).substr(i)).length, 1);
        ++column;
    }
    result.column = column;
    result.codePoint = rtl::DecodeUtf8(std::string_view(normalized).substr(offset)).codePoint;
    return result;
}

std::string CodePointName(char32_t codePoint)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    return text;
}

} // namespace editor::window
