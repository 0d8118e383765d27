/*
 * Converts file bytes to UTF-8 and back, rechecks the rows that hashing calls equal, and words the
 * messages for a compare without differences. Reading and writing look up the UTF-16 mark through
 * the same key, so a mark taken off on loading is put back on saving. The functions keep no state:
 * the window passes in the options and facts, and CheckEqualRows changes only its own copy of the
 * script and the caller's counts.
 */
#include "editor/differ/DifferText.h"

#include "foundation/ConvEncoding.h"
#include "foundation/LineHash.h"
#include "platform/rtl/ResourceStrings.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>

namespace editor::differ
{
namespace
{

const rtl::ResourceString rsDiffFilesIdentical{"ulng.rsdifffilesidentical", "The two files are identical!"};
const rtl::ResourceString rsDiffTextIdentical{"ulng.rsdifftextidentical",
                                              "The text is identical, but the following options are used:"};
const rtl::ResourceString rsDiffTextIdenticalNotMatch{
    "ulng.rsdifftextidenticalnotmatch",
    "The text is identical, but the files do not match!\nThe following differences were found:"};
const rtl::ResourceString rsDiffTextDifferenceEncoding{"ulng.rsdifftextdifferenceencoding", "Encoding"};
const rtl::ResourceString rsDiffTextDifferenceLineEnding{"ulng.rsdifftextdifferencelineending", "Line-endings"};

constexpr std::string_view kBreak = "\r\n";

bool StartsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

// Empty for any name whose key is neither utf16le nor utf16be, so other encodings neither lose nor
// gain a mark.
std::string_view Utf16Mark(std::string_view encoding)
{
    const std::string key = DifferEncodingKey(encoding);
    return key == "utf16le" ? std::string_view("\xFF\xFE", 2) : key == "utf16be" ? std::string_view("\xFE\xFF", 2) : "";
}

} // namespace

std::string DifferEncodingKey(std::string_view name)
{
    std::string key;
    for (const char c : name)
    {
        if (c != '-')
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return key;
}

TDifferText ReadDifferText(std::string_view bytes, std::string encoding)
{
    if (encoding.empty())
        encoding = foundation::DetectTextEncoding(bytes);
    // Only a mark that is there goes: a file read as UTF-16 by choice may have none.
    const std::string_view mark = Utf16Mark(encoding);
    if (!mark.empty() && StartsWith(bytes, mark))
        bytes.remove_prefix(mark.size());
    // The braces evaluate from left to right, so the conversion has read the name before it is
    // moved out.
    return {foundation::ConvertTextEncoding(bytes, encoding, "utf8"), std::move(encoding)};
}

TDifferEncoded EncodeDifferText(std::string_view text, std::string_view encoding)
{
    // Converting there and back finds a loss whatever the converter puts in place of a character:
    // the text that returns no longer equals the one that left.
    const std::string converted = foundation::ConvertTextEncoding(text, "utf8", encoding);
    const std::string back = foundation::ConvertTextEncoding(converted, encoding, "utf8");
    TDifferEncoded result;
    if (back != text)
    {
        // The first character that did not come back, whole.
        const auto [at, other] = std::mismatch(text.begin(), text.end(), back.begin(), back.end());
        size_t start = static_cast<size_t>(at - text.begin());
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        if (start >= text.size())
            start = text.empty() ? 0 : text.size() - 1;
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text.substr(start));
        // At least one byte is taken, even if the decoder reports a length of 0.
        result.unmappable = std::string(text.substr(start, std::max<size_t>(decoded.length, 1)));
        // Only a non-empty unmappable marks the failure, so Succeeded() would be true without this
        // placeholder.
        if (result.unmappable.empty())
            result.unmappable = "?";
        return result;
    }
    result.bytes = std::string(Utf16Mark(encoding)) + converted;
    return result;
}

int32_t HashDifferLine(std::string_view line, bool ignoreCase, bool ignoreWhiteSpace, const TLineHashFunction& hash)
{
    return hash ? hash(line, ignoreCase, ignoreWhiteSpace) : foundation::LineHash(line, ignoreCase, ignoreWhiteSpace);
}

std::vector<TDiffEntry> CheckEqualRows(std::span<const TDiffEntry> entries, const std::vector<std::string>& left,
                                       const std::vector<std::string>& right, bool ignoreCase, bool ignoreWhiteSpace,
                                       TDiffCounts& counts)
{
    std::vector<TDiffEntry> checked(entries.begin(), entries.end());
    // Lines are reduced by the options before they are compared; with ignoreCase on, raw text
    // would turn a row that differs only in case into a modification.
    const auto text = [&](const std::vector<std::string>& lines, int32_t index)
    {
        const std::string& line = lines[static_cast<size_t>(index)];
        return ignoreCase || ignoreWhiteSpace ? foundation::LineHashText(line, ignoreCase, ignoreWhiteSpace) : line;
    };
    for (TDiffEntry& entry : checked)
    {
        // A row with an index outside its file's lines is left as the engine gave it.
        if (entry.Kind != TDiffKind::dkEqual || entry.Index1 < 0 || entry.Index2 < 0 ||
            static_cast<size_t>(entry.Index1) >= left.size() || static_cast<size_t>(entry.Index2) >= right.size())
            continue;
        if (text(left, entry.Index1) != text(right, entry.Index2))
        {
            // The total stays the same: 10 matches and 2 modifications with one collision become 9
            // and 3.
            entry.Kind = TDiffKind::dkModify;
            --counts.Matches;
            ++counts.Modifies;
        }
    }
    return checked;
}

namespace
{

// Both differences can be listed, one a line; withNames adds the two encoding names, which only
// the message of the first compare does.
std::string NotMatchText(const TIdenticalFacts& facts, bool withNames)
{
    std::string message(rsDiffTextIdenticalNotMatch.Text());
    if (facts.leftEncoding != facts.rightEncoding)
    {
        message += kBreak;
        message += rsDiffTextDifferenceEncoding.Text();
        if (withNames)
            message += " (" + facts.leftEncoding + ", " + facts.rightEncoding + ")";
    }
    if (facts.leftBreaks != facts.rightBreaks)
    {
        message += kBreak;
        message += rsDiffTextDifferenceLineEnding.Text();
    }
    return message;
}

bool TextFilesMatch(const TIdenticalFacts& facts)
{
    return facts.leftEncoding == facts.rightEncoding && facts.leftBreaks == facts.rightBreaks;
}

} // namespace

std::string IdenticalFilesMessage(const TIdenticalFacts& facts)
{
    // Encoding and breaks are checked first, so equal text in files that differ there is not
    // reported as identical files; the binary mode skips this test and the next, as neither
    // encoding nor options bear on bytes.
    if (facts.textMode && !TextFilesMatch(facts))
        return NotMatchText(facts, true);
    if (facts.textMode && (facts.ignoreCase || facts.ignoreWhiteSpace))
    {
        std::string message(rsDiffTextIdentical.Text());
        if (facts.ignoreCase)
            message += std::string(kBreak) + facts.ignoreCaseCaption;
        if (facts.ignoreWhiteSpace)
            message += std::string(kBreak) + facts.ignoreWhiteSpaceCaption;
        return message;
    }
    return std::string(rsDiffFilesIdentical.Text()) + std::string(kBreak) + std::string(kBreak) + facts.leftPath +
           std::string(kBreak) + facts.rightPath;
}

std::string TextNotMatchMessage(const TIdenticalFacts& facts)
{
    return TextFilesMatch(facts) ? std::string() : NotMatchText(facts, false);
}

} // namespace editor::differ
