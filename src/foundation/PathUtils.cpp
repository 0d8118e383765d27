/*
 * Takes Windows paths apart and rebuilds them purely as text, without looking at the disk. Local
 * helpers such as FileNameOf cut views out of the caller's path, and the functions built on them
 * copy the result into a new string. Splitting off a name or folder accepts both '\' and '/', but
 * parent lookup, classification, dot segments and component trimming see only '\', so paths with
 * '/' need UnifyPathSeparators first. Containment tests and name masks count in code points and
 * turn the counts into byte offsets before cutting.
 */
#include "foundation/PathUtils.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>

namespace foundation
{

namespace
{

bool IsDelimiter(char ch) noexcept
{
    return ch == '\\' || ch == '/';
}

// Removes one delimiter at most, so "C:\a\\" keeps one. The result is a view and is valid only as
// long as the caller's text.
std::string_view WithoutTrailingDelimiter(std::string_view path) noexcept
{
    if (!path.empty() && IsDelimiter(path.back()))
        path.remove_suffix(1);
    return path;
}

// The file name as the extension rule sees it: after the last '\', '/' or ':'.
std::string_view FileNameOf(std::string_view path) noexcept
{
    const size_t found = path.find_last_of("\\/:");
    return found == std::string_view::npos ? path : path.substr(found + 1);
}

// Offset of the dot that starts the extension, or npos.
size_t ExtensionDot(std::string_view path) noexcept
{
    // Searching for dots and delimiters together finds whichever comes last. In "a.b\c" that is
    // the '\', so the dot of a folder is never taken for the start of an extension.
    const size_t found = path.find_last_of("\\/:.");
    if (found == std::string_view::npos || path[found] != '.' || found == 0 || IsDelimiter(path[found - 1]))
        return std::string_view::npos;
    return found;
}

bool IsTrimmedAtEnd(char ch) noexcept
{
    // The cast keeps UTF-8 bytes from 128 up from counting as negative and being trimmed as if
    // they were control characters.
    return static_cast<unsigned char>(ch) <= 32 || ch == '.';
}

std::string_view TrimEnd(std::string_view text) noexcept
{
    while (!text.empty() && IsTrimmedAtEnd(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsInvalidFileNameByte(char ch, bool backslash) noexcept
{
    return static_cast<unsigned char>(ch) < 32 || std::string_view("\"*/:<>?|").find(ch) != std::string_view::npos ||
           (backslash && ch == '\\');
}

// Built by hand: GCC 12 warns falsely about overlapping copies in "x" + std::string(...).
std::string PrependChar(char ch, std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 1);
    result += ch;
    result += text;
    return result;
}

} // namespace

#ifndef _WIN32
bool FileNamesEqual(std::string_view a, std::string_view b)
{
    // Adding 32 turns 'A' (65) into 'a' (97). Bytes of multi-byte characters stay as they are and
    // must match exactly.
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}
#endif

std::string UnifyPathSeparators(std::string_view path)
{
    const size_t url = path.find("://");
    if (url != std::string_view::npos && !(url == 1 && path[0] >= 'A' && path[0] <= 'z'))
        return std::string(path);
    std::string result(path);
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

std::string ReplacePathDelimiters(std::string_view path, char delimiter)
{
    std::string result(path);
    if (IsDelimiter(delimiter))
        std::replace_if(result.begin(), result.end(), IsDelimiter, delimiter);
    return result;
}

std::string LastPathComponent(std::string_view path)
{
    const std::string_view trimmed = WithoutTrailingDelimiter(path);
    const std::string_view name = FileNameOf(trimmed);
    if (!name.empty())
        return std::string(name);
    // Reached when nothing follows the last delimiter or ':'. "C:\" is trimmed to "C:" and yields
    // "C:"; "\" is trimmed to nothing, has no root and yields "\".
    const std::string root = GetRootOfPath(trimmed);
    return root.empty() ? "\\" : root;
}

std::string LastPathComponentDef(std::string_view path, std::string_view defaultName)
{
    // Unlike LastPathComponent this does not fall back to the drive, so "C:\" gives the default
    // name.
    const std::string_view name = FileNameOf(WithoutTrailingDelimiter(path));
    return std::string(name.empty() ? defaultName : name);
}

std::string ParentFolderOf(std::string_view path)
{
    const std::string_view trimmed = WithoutTrailingDelimiter(path);
    // Without this test the size() - 2 below would wrap around for shorter text.
    if (trimmed.size() < 2)
        return {};
    // The search starts one before the last character: in "C:\a\b" it finds the '\' at 4 and
    // returns "C:\a\". The result is always shorter than the path, which lets the loop in
    // DeepestExistingDir come to an end.
    const size_t found = trimmed.rfind('\\', trimmed.size() - 2);
    return found == std::string_view::npos ? std::string() : std::string(trimmed.substr(0, found + 1));
}

std::string GetRootOfPath(std::string_view path)
{
    return std::string(path.substr(0, RootLengthOf(path)));
}

std::string DriveRootOf(std::string_view path)
{
    std::string root = GetRootOfPath(path);
    if (!root.empty())
        root += '\\';
    return root;
}

std::string ExtractDirPart(std::string_view path)
{
    const size_t found = path.find_last_of("\\/");
    return found == std::string_view::npos ? std::string() : std::string(path.substr(0, found + 1));
}

std::string ExtractNamePart(std::string_view path)
{
    // ':' does not count here, so "C:file" comes back whole, whereas ExtractNameWithoutExt, which
    // goes through FileNameOf, gives "file".
    const size_t found = path.find_last_of("\\/");
    return std::string(found == std::string_view::npos ? path : path.substr(found + 1));
}

std::string ExtractNameWithoutExt(std::string_view path)
{
    // The extension is cut off before the folder part: "C:\a.b\c.txt" becomes "C:\a.b\c" and then
    // "c".
    const size_t dot = ExtensionDot(path);
    return std::string(FileNameOf(dot == std::string_view::npos ? path : path.substr(0, dot)));
}

std::string ExtractExtWithoutDot(std::string_view path)
{
    const size_t dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string RemoveFileExt(std::string_view path)
{
    // ExtensionDot returns npos, the largest size_t, when there is no extension; std::min then
    // keeps the whole path.
    return std::string(path.substr(0, std::min(ExtensionDot(path), path.size())));
}

PathKind ClassifyPath(std::string_view path) noexcept
{
    if (path.empty())
        return PathKind::Name;
    // The ':' test comes before the test for '\', so "C:\a" and also "C:a" count as absolute. The
    // empty check above makes path[0] valid.
    if (path.find(':') != std::string_view::npos || path[0] == '\\')
        return PathKind::Absolute;
    if (path == ".." || path.find('\\') != std::string_view::npos)
        return PathKind::Relative;
    return PathKind::Name;
}

std::string MakeAbsolutePath(std::string_view base, std::string_view path)
{
    switch (ClassifyPath(path))
    {
    case PathKind::Name:
        // A name holds no '\', so it is appended without resolving; even a "." stays in the
        // result.
        return std::string(base) + std::string(path);
    case PathKind::Relative:
        // "C:\a\" and "..\b" join to "C:\a\..\b", which resolves to "C:\b".
        return ResolveDotSegments(std::string(base) + std::string(path));
    case PathKind::Absolute:
        break;
    }
    return std::string(path);
}

std::string ResolveDotSegments(std::string_view source)
{
    std::string path(source);
    // The search goes on at the same offset because erasing two characters leaves a '\' there that
    // may start the next match, as in "a\.\.\b".
    for (size_t found = 0; (found = path.find("\\.\\", found)) != std::string::npos;)
        path.erase(found, 2);

    // Starts over from the beginning after each removal, since the next match may now begin
    // earlier: "a\b\..\..\c" becomes "a\..\c" and then "c".
    for (size_t found; (found = path.find("\\..\\")) != std::string::npos;)
    {
        // The segment before "\..\" goes with it; with no '\' before, everything before it does.
        const size_t previous = found == 0 ? std::string::npos : path.rfind('\\', found - 1);
        const size_t from = previous == std::string::npos ? 0 : previous + 1;
        path.erase(from, found + 4 - from);
    }

    // A final "\.." has no '\' behind it, so the loop above misses it. "C:\a\b\.." becomes "C:\a",
    // while "C:\a\.." becomes "C:\" because the '\' found at 2 belongs to the drive root.
    if (path.size() >= 3 && path.ends_with("\\.."))
    {
        const size_t previous = path.size() < 4 ? std::string::npos : path.rfind('\\', path.size() - 4);
        if (previous == std::string::npos)
            path.clear();
        else if (previous + 1 > 3)
            path.resize(previous);
        else
            path.resize(previous + 1); // a drive root keeps its '\'
    }

    // The same for a final ".": "C:\a\." loses two characters, but "C:\." has size 4 and is cut to
    // 3 so that it remains "C:\".
    if (path == ".")
        path.clear();
    else if (path.ends_with("\\."))
        path.resize(path.size() == 4 ? 3 : path.size() - 2);
    return path;
}

bool IsPathWithin(std::string_view folderPath, std::string_view path, PathDepth depth, PathEquality equality)
{
    if (folderPath.empty())
        return false;
    std::string folder(folderPath);
    if (!IsDelimiter(folder.back()))
        folder += '\\';
    // Lengths are in code points because an upper-case and a lower-case letter can differ in their
    // number of UTF-8 bytes, so equal names need not have equal byte lengths.
    const size_t folderLength = CodePointCount(folder);
    const size_t pathLength = CodePointCount(path);
    if (folderLength < pathLength)
    {
        const size_t split = CodePointOffset(path, folderLength);
        // The compared part includes the folder's closing '\', so "C:\abc" is not taken to lie
        // within "C:\a".
        if (!FileNamesEqual(path.substr(0, split), folder))
            return false;
        if (depth == PathDepth::Any)
            return true;
        const std::string_view rest = path.substr(split);
        // A direct entry has no '\' after the folder except perhaps as its last character: "b" and
        // "b\" pass, "b\c" does not.
        const size_t backslash = rest.find('\\');
        return backslash == std::string_view::npos || backslash == rest.size() - 1;
    }
    if (equality == PathEquality::Excluded)
        return false;
    if (folderLength == pathLength)
        return FileNamesEqual(folder, path);
    // The path may name the folder without its final '\', as "C:\a" does for "C:\a\"; that '\' is
    // left out of the comparison.
    return folderLength == pathLength + 1 &&
           FileNamesEqual(std::string_view(folder).substr(0, CodePointOffset(folder, pathLength)), path);
}

std::string StripBasePath(std::string_view base, std::string_view path)
{
    if (!IsPathWithin(base, path, PathDepth::Any, PathEquality::Allowed))
        return std::string(path);
    // std::min covers the base "C:\a\" with the path "C:\a", where substr(5) on 4 characters would
    // throw. A base without a final delimiter leaves one in the result: "C:\a" and "C:\a\b" give
    // "\b".
    return std::string(path.substr(std::min(base.size(), path.size())));
}

std::string EnsureLeadingBackslash(std::string_view path)
{
    if (!path.empty() && path[0] == '\\')
        return std::string(path);
    return PrependChar('\\', path);
}

std::string StripLeadingBackslash(std::string_view path)
{
    if (!path.empty() && path[0] == '\\')
        path.remove_prefix(1);
    return std::string(path);
}

std::string StripTrailingDelimiter(std::string_view path)
{
    if (path.size() > 1 && IsDelimiter(path.back()) && path[path.size() - 2] != ':')
        path.remove_suffix(1);
    return std::string(path);
}

std::string TrimPathParts(std::string_view path)
{
    const std::string_view trimmed = TrimEnd(path);
    std::string result;
    result.reserve(trimmed.size());
    size_t start = 0;
    while (true)
    {
        const size_t found = trimmed.find('\\', start);
        // Each component is trimmed by itself, so "C:\a. \b ." becomes "C:\a\b". A component of
        // dots alone becomes empty, hence dot segments have to be resolved before this.
        result += TrimEnd(trimmed.substr(start, found == std::string_view::npos ? found : found - start));
        if (found == std::string_view::npos)
            break;
        result += '\\';
        start = found + 1;
    }
    return result;
}

StringArray SplitPathList(std::string_view text)
{
    StringArray paths;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != ';' || i + 1 >= text.size())
            continue;
        // ';' separates only when the next character is followed by ':', a drive such as "D:".
        const size_t afterNext = i + 1 + rtl::DecodeUtf8(text.substr(i + 1)).length;
        // The next character may take several bytes, so its decoded length is used to find what
        // follows. In "a;b;D:\c" the ';' at 1 is followed by "b;" and stays, while the one at 3 is
        // followed by "D:" and splits off "a;b".
        if (afterNext < text.size() && text[afterNext] == ':')
        {
            paths.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < text.size())
        paths.emplace_back(text.substr(start));
    return paths;
}

int CollectPathPrefixes(std::string_view path, StringArray& list)
{
    int count = 0;
    // "C:\a\b" adds "C:" and "C:\a" and returns 2; the last component is not added. Prefixes
    // already in the list still count.
    for (size_t found = 0; (found = path.find('\\', found)) != std::string_view::npos; ++found, ++count)
    {
        const std::string_view prefix = path.substr(0, found);
        if (std::find(list.begin(), list.end(), prefix) == list.end())
            list.emplace_back(prefix);
    }
    return count == 0 ? -1 : count;
}

std::string EscapeInvalidFileNameChars(std::string_view text)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const char ch : text)
    {
        if (IsInvalidFileNameByte(ch, false))
        {
            // The byte is written as two hex digits, high half first: ':' is 0x3A and becomes
            // "%3A". A '%' in the text passes through unchanged.
            const auto byte = static_cast<unsigned char>(ch);
            result += '%';
            result += kHexDigits[byte >> 4];
            result += kHexDigits[byte & 15];
        }
        else
        {
            result += ch;
        }
    }
    return result;
}

std::string StripInvalidFileNameChars(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char ch : text)
    {
        if (!IsInvalidFileNameByte(ch, true))
            result += ch;
    }
    return result;
}

bool ContainsWildcards(std::string_view text) noexcept
{
    return text.find_first_of("*?") != std::string_view::npos;
}

bool IsWildcardMask(std::string_view text) noexcept
{
    return ContainsWildcards(text);
}

NameAndExt SplitNameExt(std::string_view fileName)
{
    // Takes the last dot even at the start of the name, so ".profile" is all extension here,
    // unlike in ExtractNameWithoutExt.
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return {std::string(fileName), {}};
    return {std::string(fileName.substr(0, dot)), std::string(fileName.substr(dot))};
}

NameAndExt SplitMaskNameExt(std::string_view mask)
{
    NameAndExt parts;
    // The first "*.*" decides, not the last dot: "a*.*b.c" splits into "a*" and ".*b.c".
    const size_t starDotStar = mask.find("*.*");
    if (starDotStar != std::string_view::npos)
        parts = {std::string(mask.substr(0, starDotStar + 1)), std::string(mask.substr(starDotStar + 1))};
    else
        parts = SplitNameExt(mask);
    // An empty mask acts as "*.*" and keeps the name.
    if (parts.name.empty() && parts.ext.empty())
        parts = {"*", ".*"};
    return parts;
}

std::string ApplyMaskPart(std::string_view source, std::string_view mask)
{
    const size_t sourceLength = CodePointCount(source);
    std::string result;
    for (size_t i = 0; i < mask.size(); ++i)
    {
        // Mask positions count bytes; they pick code points of the source.
        const size_t position = i + 1;
        if (mask[i] == '?')
        {
            if (position > sourceLength)
                return std::string(source);
            const size_t offset = CodePointOffset(source, position - 1);
            result += source.substr(offset, rtl::DecodeUtf8(source.substr(offset)).length);
        }
        else if (mask[i] == '*')
        {
            // '*' copies from its own position in the mask to the end, not the whole source:
            // "abcdef" with "new*" gives "newdef", and with "?x*" gives "axcdef".
            result += source.substr(CodePointOffset(source, position - 1));
        }
        else
        {
            result += mask[i];
        }
    }
    return result;
}

std::string ApplyNameMask(std::string_view fileName, std::string_view nameMask, std::string_view extMask)
{
    // More than a shortcut: the general way would drop the final dot of a name such as "a.".
    if (nameMask == "*" && extMask == ".*")
        return std::string(fileName);
    const NameAndExt parts = SplitNameExt(fileName);
    std::string result = ApplyMaskPart(parts.name, nameMask);
    const std::string ext = ApplyMaskPart(parts.ext, extMask);
    // A file without extension and the mask ".*" leave just ".", which must not end up as a
    // trailing dot.
    if (ext != ".")
        result += ext;
    return result;
}

LongPathParts SplitForLongPath(std::string_view path) noexcept
{
    // "\\server\share" yields the rest "server\share" behind the UNC prefix. A path that already
    // starts with "\\?\" would match here too, so the prefix must be added only once.
    if (path.starts_with("\\\\"))
        return {"\\\\?\\UNC\\", path.substr(2)};
    return {"\\\\?\\", path};
}

std::string ToLongPathUtf8(std::string_view path)
{
    const LongPathParts parts = SplitForLongPath(path);
    std::string result;
    result.reserve(parts.prefix.size() + parts.rest.size() + 1);
    result += parts.prefix;
    result += parts.rest;
    // Starts behind the prefix and may append a '\' to a bare drive, for which the reserve above
    // has one extra character.
    FinishLongPath(result, parts.prefix.size());
    return result;
}

std::string TempFileNamePrefix(std::string_view pathOrName)
{
    std::string prefix = ExtractDirPart(pathOrName);
    const std::string name = ExtractNameWithoutExt(pathOrName);
    if (!name.empty())
    {
        // Cuts at a code point boundary, so no character is split. "C:\t\report.txt" gives
        // "C:\t\report~"; a path that ends in a delimiter gives just its folder, without '~'.
        prefix += std::string_view(name).substr(0, CodePointOffset(name, 48));
        prefix += '~';
    }
    return prefix;
}

std::string TempFileNameExt(std::string_view ext)
{
    if (ext.empty() || ext[0] == '.')
        return std::string(ext);
    return PrependChar('.', ext);
}

bool IsReservedDeviceName(std::string_view name)
{
    // The dot is cut before the blanks, so "nul .txt" is reduced to "nul " and then to "nul". Pass
    // a bare name: with a folder in front nothing matches.
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    static constexpr std::string_view kFixed[] = {"CON", "NUL", "AUX", "PRN", "CONIN$", "CONOUT$"};
    for (const std::string_view device : kFixed)
        if (rtl::EqualsIgnoringAsciiCase(base, device))
            return true;
    // Exactly one digit from 1 to 9 may follow, so "COM0" and "COM10" are ordinary names.
    return base.size() == 4 &&
           (rtl::EqualsIgnoringAsciiCase(base.substr(0, 3), "COM") ||
            rtl::EqualsIgnoringAsciiCase(base.substr(0, 3), "LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

} // namespace foundation
