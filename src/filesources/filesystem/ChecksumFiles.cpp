#include "filesources/filesystem/ChecksumFiles.h"

#include "foundation/EncodingConversion.h"
#include "foundation/PathUtils.h"
#include "foundation/UnicodeUtils.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>

namespace filesources
{

namespace
{

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEBom = "\xFF\xFE";
constexpr std::string_view kUtf16BEBom = "\xFE\xFF";

bool IsHexDigit(char ch) noexcept
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Eight hexadecimal digits, the CRC-32 of an SFV line.
bool IsHex8(std::string_view text) noexcept
{
    return text.size() == 8 && std::all_of(text.begin(), text.end(), IsHexDigit);
}

std::string_view Last8(std::string_view text) noexcept
{
    return text.size() > 8 ? text.substr(text.size() - 8) : text;
}

bool IsComment(std::string_view line, bool hashComments) noexcept
{
    return !line.empty() && (line[0] == ';' || (hashComments && line[0] == '#'));
}

std::string ToRelativePath(std::string_view name)
{
    std::string path(name);
    std::replace(path.begin(), path.end(), '/', '\\');
    // "./a.txt" is the folder's own file: long-path names take "." as a name, so it goes.
    size_t start = 0;
    while (path.compare(start, 2, ".\\") == 0)
        start += 2;
    return path.substr(start);
}

void AddEntry(std::vector<TChecksumFileEntry>& entries, std::string_view name, std::string_view hash,
              digests::THashAlgorithm algorithm)
{
    // A NUL would cut the path short where the system reads it, naming some other file; a name of
    // nothing but "./" names the folder itself.
    if (name.find('\0') != std::string_view::npos)
        return;
    std::string path = ToRelativePath(name);
    if (path.empty())
        return;
    entries.push_back({std::string(name), std::move(path), std::string(hash), algorithm});
}

void ReadHashList(const std::vector<std::string>& lines, digests::THashAlgorithm algorithm,
                  std::vector<TChecksumFileEntry>& entries)
{
    bool first = true;
    for (const std::string& line : lines)
    {
        if (line.empty() || IsComment(line, true))
            continue;
        const size_t blank = line.find(' ');
        const std::string_view text(line);
        const std::string_view hash = text.substr(0, blank);
        std::string_view name = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
        if (first && algorithm == digests::THashAlgorithm::HASH_SHA3_224)
        {
            // One extension serves every SHA-3 width: the first checksum's length tells which.
            if (hash.size() == 64)
                algorithm = digests::THashAlgorithm::HASH_SHA3_256;
            else if (hash.size() == 96)
                algorithm = digests::THashAlgorithm::HASH_SHA3_384;
            else if (hash.size() == 128)
                algorithm = digests::THashAlgorithm::HASH_SHA3_512;
        }
        first = false;
        if (!name.empty() && (name[0] == ' ' || name[0] == '*'))
            name.remove_prefix(1);
        AddEntry(entries, name, hash, algorithm);
    }
}

// Where the character that ends before `end` starts; counted in characters, so that a cut never
// splits one.
size_t PreviousCharacter(std::string_view text, size_t end) noexcept
{
    while (end > 0 && (static_cast<unsigned char>(text[--end]) & 0xC0) == 0x80)
    {
    }
    return end;
}

void ReadSfv(const std::vector<std::string>& lines, std::vector<TChecksumFileEntry>& entries)
{
    for (const std::string& line : lines)
    {
        if (line.empty() || IsComment(line, false))
            continue;
        const std::string_view text(line);
        size_t crcStart = text.size();
        for (int i = 0; i < 8; ++i)
            crcStart = PreviousCharacter(text, crcStart);
        // Shorter than "x crc" there is no name: the line names nothing to verify.
        if (crcStart == 0)
            continue;
        const size_t nameEnd = PreviousCharacter(text, crcStart);
        AddEntry(entries, text.substr(0, nameEnd), text.substr(crcStart), digests::THashAlgorithm::HASH_SFV);
    }
}

} // namespace

std::string ChecksumFileText(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Bom))
        return std::string(bytes.substr(kUtf8Bom.size()));
    // What Windows editors save as "Unicode".
    if (bytes.starts_with(kUtf16LEBom))
        return foundation::DecodeUtf16LEBytes(bytes.substr(kUtf16LEBom.size()));
    if (bytes.starts_with(kUtf16BEBom))
        return foundation::DecodeUtf16BEBytes(bytes.substr(kUtf16BEBom.size()));
    if (rtl::IsValidUtf8(bytes))
        return std::string(bytes);
    return foundation::AnsiToUtf8(bytes);
}

std::vector<std::string> ChecksumFileLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
        {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

bool HasSfvShape(const std::vector<std::string>& lines)
{
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return !line.empty() && !IsComment(line, false); });
    if (found == lines.end())
        return true;
    const std::string_view line(*found);
    const size_t blank = line.find(' ');
    const std::string_view first = line.substr(0, blank);
    const std::string_view second = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
    if (!IsHex8(first))
        return true;
    // "crc *name" is a hash list, though a name of eight hexadecimal digits makes "name crc" look alike.
    const bool hashList = (second.empty() || second[0] == '*') && !IsHex8(Last8(second));
    return !hashList;
}

std::vector<TChecksumFileEntry> ReadChecksumFile(std::string_view bytes, std::string_view extension)
{
    std::vector<TChecksumFileEntry> entries;
    const std::vector<std::string> lines = ChecksumFileLines(ChecksumFileText(bytes));
    if (lines.empty())
        return entries;
    const digests::THashAlgorithm algorithm = digests::ChecksumFileExtToHashAlgorithm(extension);
    if (algorithm == digests::THashAlgorithm::HASH_SFV && HasSfvShape(lines))
        ReadSfv(lines, entries);
    else
        ReadHashList(lines, algorithm, entries);
    return entries;
}

std::vector<std::string> SfvHeaderLines()
{
    return {"; Generated by Ravlen 1.0", "; (Compatible: Ravlen)"};
}

size_t ChecksumHeaderLineCount(digests::THashAlgorithm algorithm) noexcept
{
    return algorithm == digests::THashAlgorithm::HASH_SFV ? 2 : 0;
}

std::string FormatChecksumLine(digests::THashAlgorithm algorithm, std::string_view name, std::string_view hash,
                               bool unixStyle)
{
    std::string written(name);
    // SFV has no escape: a name that begins with ";" would read back as a comment and drop out of the
    // verification unseen, so it is written as the same path through the folder itself.
    if (algorithm == digests::THashAlgorithm::HASH_SFV && written.starts_with(';'))
        written.insert(0, ".\\");
    if (unixStyle)
        std::replace(written.begin(), written.end(), '\\', '/');
    if (algorithm == digests::THashAlgorithm::HASH_SFV)
        return written + " " + std::string(hash);
    return std::string(hash) + " *" + written;
}

std::string DirectoryChecksumFileName(std::string_view directory, digests::THashAlgorithm algorithm)
{
    const std::string folder = foundation::StripTrailingDelimiter(directory);
    std::string base;
    const size_t rootLength = foundation::RootLengthOf(std::string_view(folder));
    if (std::string_view(folder).substr(rootLength).find_first_not_of("\\/") != std::string_view::npos)
        base = foundation::ExtractNamePart(folder);
    if (base.empty())
        base = "checksum";
    // No folder is the current one, not the root of its drive.
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/')
        prefix += '\\';
    return prefix + base + "." +
           std::string(digests::ChecksumFileExtensions[static_cast<size_t>(algorithm) % digests::kHashAlgorithmCount]);
}

bool GuessHashAlgorithmByLength(size_t digits, digests::THashAlgorithm& algorithm) noexcept
{
    switch (digits)
    {
    case 8:
        algorithm = digests::THashAlgorithm::HASH_SFV;
        return true;
    case 32:
        algorithm = digests::THashAlgorithm::HASH_MD5;
        return true;
    case 40:
        algorithm = digests::THashAlgorithm::HASH_SHA1;
        return true;
    case 56:
        algorithm = digests::THashAlgorithm::HASH_SHA224;
        return true;
    case 64:
        algorithm = digests::THashAlgorithm::HASH_SHA256;
        return true;
    case 96:
        algorithm = digests::THashAlgorithm::HASH_SHA384;
        return true;
    case 128:
        algorithm = digests::THashAlgorithm::HASH_SHA512;
        return true;
    default:
        return false;
    }
}

} // namespace filesources
