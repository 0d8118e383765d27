/*
 * Turns what the user types in the split, combine and comment dialogs into values those dialogs
 * can use. The functions keep no state; only CurrentSizeUnitTexts reads global settings and
 * translations, and its result is passed to SizeTextToBytes, which can therefore run with any set
 * of unit texts. Numbers go through TextToInt64, where 0 stands for unreadable text.
 * CommentToStored and StoredToComment form a pair around one shared separator.
 */
#include "controls/filetools/FileToolRules.h"

#include "foundation/PathUtils.h"
#include "foundation/TextSettings.h"

#include <cctype>
#include <charconv>

namespace controls
{
namespace
{

// Changes only a to z, byte by byte, so UTF-8 sequences pass through unaltered and the length
// stays the same.
std::string UpperAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

TSizeUnitTexts CurrentSizeUnitTexts()
{
    using namespace foundation;
    TSizeUnitTexts texts;
    for (int i = 0; i < 4; ++i)
        texts.personalized[i] = g_textSettings.unitTexts[fsfPersonalizedByte + i];
    texts.letters[0] = std::string(rsLegacyOperationByteSuffixLetter.Text());
    texts.letters[1] = std::string(rsLegacyDisplaySizeSingleLetterKilo.Text());
    texts.letters[2] = std::string(rsLegacyDisplaySizeSingleLetterMega.Text());
    texts.letters[3] = std::string(rsLegacyDisplaySizeSingleLetterGiga.Text());
    return texts;
}

// With the default units, "10KB" has no " KB" to match, so the letters decide: B is cut first,
// leaving "10K" with multiplier 1, then K leaves "10" with 1024, giving 10240. Trying bytes before
// the larger units is what makes this work.
TSizeText SizeTextToBytes(std::string_view text, const TSizeUnitTexts& units, int64_t defaultMultiplier)
{
    static constexpr int64_t kMultipliers[4] = {1, 1024, 1048576, 1073741824};
    static const std::string kPlainLetters[4] = {"B", "K", "M", "G"};
    std::string value = UpperAscii(text);
    TSizeText result;
    int64_t multiplier = defaultMultiplier;
    const auto cutAt = [&](const std::string& suffix, int unit)
    {
        // Unit names are compared upper-cased like the text, so "kb" finds "KB".
        const std::string upper = UpperAscii(suffix);
        // An empty unit text would be found at position 0 and erase the whole number.
        if (upper.empty())
            return;
        const size_t found = value.find(upper);
        if (found == std::string::npos)
            return;
        value.erase(found);
        multiplier = kMultipliers[unit];
        result.unitFound = true;
    };
    for (int unit = 0; unit < 4; ++unit)
        cutAt(units.personalized[unit], unit);
    for (int unit = 0; unit < 4; ++unit)
        cutAt(units.letters[unit], unit);
    for (int unit = 0; unit < 4; ++unit)
        cutAt(kPlainLetters[unit], unit);
    std::erase(value, ' ');
    const int64_t number = TextToInt64(value);
    // A product past 63 bits would wrap into some other size: it counts as no size at all.
    if (number != 0 && multiplier != 0 && (number > INT64_MAX / multiplier || number < INT64_MIN / multiplier))
        return {0, result.unitFound};
    result.bytes = number * multiplier;
    return result;
}

std::optional<int64_t> NumberOfParts(int64_t fileSize, int64_t partSize)
{
    if (partSize < 1 || fileSize < 0)
        return std::nullopt;
    // 2500 bytes in parts of 1000 give 2 plus 1 for the remainder, so 3; an empty file gives 0.
    // Adding the remainder's part separately can't overflow, unlike adding partSize - 1 to the
    // size first.
    const int64_t count = fileSize / partSize + (fileSize % partSize != 0 ? 1 : 0);
    if (count > kMaxNumberOfParts)
        return std::nullopt;
    return count;
}

std::optional<int64_t> SizeOfParts(int64_t fileSize, int64_t count)
{
    if (count < 1 || fileSize < 0)
        return std::nullopt;
    // 10 bytes in 4 parts give 3: three parts of 3 bytes and a last one of 1.
    return fileSize / count + (fileSize % count != 0 ? 1 : 0);
}

int64_t TextToInt64(std::string_view text)
{
    // std::from_chars accepts a minus sign but no plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12x" gives 0 just as an overflowing number does.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

std::string StripSizeUnit(std::string_view text)
{
    std::string value(text);
    std::erase(value, ' ');
    // "10 MB" becomes "10MB" and then "10", while "MB" becomes empty. Text ending in a digit is
    // returned with only its spaces removed.
    if (value.empty() || IsDigit(value.back()))
        return value;
    size_t digits = 0;
    while (digits < value.size() && IsDigit(value[digits]))
        ++digits;
    value.erase(digits);
    return value;
}

std::string CombineTargetOf(std::string_view text, std::string_view partsPath, std::string& directory)
{
    if (!foundation::ExtractDirPart(text).empty())
    {
        // A relative folder would otherwise depend on the process's current folder: it starts
        // beside the parts like a bare name does.
        const std::string target = foundation::ClassifyPath(text) == foundation::PathKind::Absolute
                                       ? std::string(text)
                                       : foundation::MakeAbsolutePath(partsPath, text);
        directory = foundation::ExtractDirPart(target);
        return target;
    }
    directory = std::string(partsPath);
    return std::string(partsPath) + std::string(text);
}

namespace
{
// The two UTF-8 bytes of U+00A0; StoredToComment compares two bytes and skips one extra because of
// this length.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
} // namespace

std::string CommentToStored(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r' || text[i] == '\n')
        {
            // CR LF counts as one break; without the skip it would be stored as two separators.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            result += kNoBreakSpace;
        }
        else
            result += text[i];
    }
    return result;
}

std::string StoredToComment(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // substr shortens itself at the end of the text, so a final single byte is compared
        // without reading past it. A break typed as a lone LF comes back as CR LF.
        if (text.substr(i, 2) == kNoBreakSpace)
        {
            result += "\r\n";
            ++i;
        }
        else
            result += text[i];
    }
    return result;
}

} // namespace controls
