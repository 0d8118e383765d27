/*
 * Turns bytes and names supplied by other programs into values the program can use, and keeps no
 * state between calls. A file group descriptor is parsed into entries, whose names go through
 * SafeDroppedFileName and then UniqueDroppedName before files are made of them. Dropped text takes
 * a separate path: the formats are sorted by preference, and the chosen one gives a file name and
 * the file's bytes. Multi-byte numbers are put together byte by byte, so neither the block's
 * alignment nor the machine's byte order matters.
 */
#include "filesources/shell/DropData.h"

#include "foundation/PathUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ResourceStrings.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <cstring>

namespace filesources::shell
{
namespace
{

// The copy-name template of the file operations, by its translation key.
const rtl::ResourceString rsCopyNameTemplate{"ulng.rscopynametemplate", "Copy (%d) %s"};

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t ReadFileTime(const uint8_t* p)
{
    return uint64_t(Read32(p)) | uint64_t(Read32(p + 4)) << 32;
}

// Each byte becomes the code point of the same number. The cast matters where char is signed: byte
// 0xE9 widens to 0xFFE9 in the copy and is brought back to 0xE9 before the conversion.
std::string Latin1(std::string_view bytes)
{
    std::u16string wide(bytes.begin(), bytes.end());
    for (char16_t& c : wide)
        c = static_cast<unsigned char>(c);
    return rtl::Utf16ToUtf8(wide);
}

// The name is the last field of both descriptor layouts, which ties these numbers to their sizes:
// 72 + 260 * 2 = 592 for the wide one, 72 + 260 = 332 for the other.
constexpr size_t kNameOffset = 72;
constexpr size_t kNameCharacters = 260;

// ASCII letters only, so the bytes of a UTF-8 sequence pass unchanged.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

} // namespace

// Takes exactly one bit: a combination such as copy and move (3) gives 0. Callers therefore mask
// the system's value with DropEffectAllowedByKeys first, which leaves one bit or none.
int32_t DropEffectFromSystem(uint32_t dropEffect) noexcept
{
    switch (dropEffect)
    {
    case kDropEffectCopy:
        return 1;
    case kDropEffectMove:
        return 2;
    case kDropEffectLink:
        return 3;
    default:
        return 0;
    }
}

uint32_t DropEffectToSystem(int32_t effect) noexcept
{
    switch (effect)
    {
    case 1:
        return kDropEffectCopy;
    case 2:
        return kDropEffectMove;
    case 3:
        return kDropEffectLink;
    default:
        return 0;
    }
}

uint32_t DropEffectAllowedByKeys(uint32_t keyState) noexcept
{
    const bool control = keyState & kKeyControl;
    const bool shift = keyState & kKeyShift;
    // The pair has to be tested before the single keys, or Ctrl + Shift would come out as a move.
    if (control && shift)
        return kDropEffectLink;
    if (shift)
        return kDropEffectMove;
    return kDropEffectCopy;
}

std::vector<TVirtualFileEntry> ParseFileGroupDescriptor(std::span<const uint8_t> block, bool wide,
                                                        std::string (*fromAnsi)(std::string_view))
{
    std::vector<TVirtualFileEntry> entries;
    if (block.size() < 4)
        return entries;
    // Example: a wide block of 1188 bytes that claims 1000 files holds (1188 - 4) / 592 = 2, so
    // two entries are read.
    const size_t size = wide ? kFileDescriptorWSize : kFileDescriptorASize;
    // The count is the other program's word: only the descriptors the block holds are read.
    const size_t count = std::min<size_t>(Read32(block.data()), (block.size() - 4) / size);
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* d = block.data() + 4 + i * size;
        TVirtualFileEntry entry;
        entry.flags = Read32(d);
        for (int t = 0; t < 3; ++t)
            entry.times[static_cast<size_t>(t)] = ReadFileTime(d + 40 + t * 8);
        // The size has its high half first, the reverse of the file times above.
        entry.fileSize = uint64_t(Read32(d + 64)) << 32 | Read32(d + 68);
        if (wide)
        {
            std::u16string name;
            // Stops one short of the field's length, so a name that fills the field without a
            // terminator is still read within it.
            for (size_t c = 0; c < kNameCharacters - 1; ++c)
            {
                const char16_t unit = static_cast<char16_t>(d[kNameOffset + c * 2] | d[kNameOffset + c * 2 + 1] << 8);
                if (unit == 0)
                    break;
                name += unit;
            }
            entry.name = rtl::Utf16ToUtf8(name);
        }
        else
        {
            const char* text = reinterpret_cast<const char*>(d + kNameOffset);
            const std::string_view name(text, strnlen(text, kNameCharacters - 1));
            entry.name = fromAnsi ? fromAnsi(name) : Latin1(name);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::string> SafeDroppedFileName(std::string_view name)
{
    const size_t separator = name.find_last_of("\\/");
    std::string last(separator == std::string_view::npos ? name : name.substr(separator + 1));
    for (char& c : last)
        if (static_cast<unsigned char>(c) < 32 || std::string_view(":*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    // Windows drops trailing dots and blanks, which would make another name of it.
    while (!last.empty() && (last.back() == '.' || last.back() == ' '))
        last.pop_back();
    // Checked after the trimming, so that "NUL." is seen as the device name it would become, and
    // ".." has already shrunk to nothing.
    if (last.empty() || foundation::IsReservedDeviceName(last))
        return std::nullopt;
    return last;
}

std::string UniqueDroppedName(const std::string& name, std::set<std::string>& taken, int typeOfDuplicatedRename)
{
    const auto key = [](const std::string& text)
    {
        std::string lower = text;
        std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
        return lower;
    };
    std::string candidate = name;
    const size_t dot = name.rfind('.');
    // A dot in first place starts no extension: ".profile" is all stem and becomes ".profile (2)",
    // while "a.txt" becomes "a (2).txt".
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = stem.size() == name.size() ? std::string() : name.substr(dot);
    for (int counter = 2; taken.count(key(candidate)); ++counter)
    {
        const std::string number = std::to_string(counter);
        switch (typeOfDuplicatedRename)
        {
        case 1:
            candidate = stem + " (" + number + ")" + extension;
            break;
        case 2:
            candidate = stem + "(" + number + ")" + extension;
            break;
        default:
            candidate = rtl::Format(rsCopyNameTemplate.Text(), {counter, name});
            break;
        }
    }
    taken.insert(key(candidate));
    return candidate;
}

const char* TextFormatDisplayName(TDroppedTextFormat format)
{
    switch (format)
    {
    case TDroppedTextFormat::RichText:
        return "Richtext format";
    case TDroppedTextFormat::Html:
        return "HTML format";
    case TDroppedTextFormat::Unicode:
        return "Unicode format";
    default:
        return "Simple text format";
    }
}

std::vector<TDroppedTextFormat> SortTextFormatsByPreference(std::vector<TDroppedTextFormat> offered,
                                                            const std::array<int, 4>& levels)
{
    // The first sort sets the fixed order, which the stable one keeps among equal levels. With
    // levels {1, 0, 1, 2} all four formats come out as Html, RichText, Unicode, Simple.
    std::sort(offered.begin(), offered.end());
    std::stable_sort(offered.begin(), offered.end(),
                     [&levels](TDroppedTextFormat a, TDroppedTextFormat b)
                     { return levels[size_t(a)] < levels[size_t(b)]; });
    return offered;
}

std::string DroppedTextFileName(TDroppedTextFormat format, const std::string& stamp, bool unicodeAsUtf8)
{
    switch (format)
    {
    case TDroppedTextFormat::RichText:
        return stamp + "_DroppedRichtext.rtf";
    case TDroppedTextFormat::Html:
        return stamp + "_DroppedHTMLtext.html";
    case TDroppedTextFormat::Unicode:
        return stamp + (unicodeAsUtf8 ? "_DroppedUnicodeUTF8text.txt" : "_DroppedUnicodeUTF16text.txt");
    default:
        return stamp + "_DroppedSimpleText.txt";
    }
}

std::string DroppedTextFileBytes(TDroppedTextFormat format, std::span<const uint8_t> block, bool unicodeAsUtf8)
{
    const char* bytes = reinterpret_cast<const char*>(block.data());
    if (format != TDroppedTextFormat::Unicode)
        return std::string(bytes, strnlen(bytes, block.size()));
    std::u16string text;
    // Needs two bytes for each step, so an odd last byte is ignored.
    for (size_t i = 0; i + 1 < block.size(); i += 2)
    {
        const char16_t unit = static_cast<char16_t>(block[i] | block[i + 1] << 8);
        if (unit == 0)
            break;
        text += unit;
    }
    if (unicodeAsUtf8)
        return "\xEF\xBB\xBF" + rtl::Utf16ToUtf8(text);
    std::string utf16 = "\xFF\xFE";
    for (char16_t unit : text)
    {
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    return utf16;
}

} // namespace filesources::shell
