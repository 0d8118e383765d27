// Windows paths as UTF-8 text: taking them apart, putting them together, resolving dot segments,
// containment tests, file-name escaping, the copy and move target-name masks and the long-path form
// that every system call receives. Only the name comparison reaches the system.
#pragma once

#include "foundation/StringUtils.h"

#include <string>
#include <string_view>

namespace foundation
{

// Equal without regard to letter case, as the system's file-name comparison of the user's locale
// sees it. Native builds, which serve the tests, fold ASCII letters only.
bool FileNamesEqual(std::string_view a, std::string_view b);

// Every '/' becomes '\', unless the text is a URL ("://" in it), though "C://" still counts as a drive.
std::string UnifyPathSeparators(std::string_view path);
// Every '/' and '\' becomes `delimiter` when that is one of the two; else the path is unchanged.
std::string ReplacePathDelimiters(std::string_view path, char delimiter);

// The file name after removing one trailing delimiter; else the drive part; else "\".
// Whether Windows takes the name for a device (CON, NUL, AUX, PRN, CONIN$, CONOUT$, COM1-9, LPT1-9):
// it looks at the part before the first dot, blanks at its end ignored, in any case.
bool IsReservedDeviceName(std::string_view name);
std::string LastPathComponent(std::string_view path);
std::string LastPathComponentDef(std::string_view path, std::string_view defaultName);
// The folder above, with its trailing '\' ('C:\a\b' gives 'C:\a\', 'C:\' gives ''). Only '\' counts.
std::string ParentFolderOf(std::string_view path);

// The path when `directoryExists` says it names a folder, else its nearest existing parent; empty when
// none exists.
template <class DirectoryExists> std::string DeepestExistingDir(std::string_view path, DirectoryExists directoryExists)
{
    std::string folder(path);
    while (!folder.empty() && !directoryExists(std::string_view(folder)))
        folder = ParentFolderOf(folder);
    return folder;
}

// Length of the drive part: 2 for "C:", up to the end of the share for "\\server\share", else 0.
template <class Char> size_t RootLengthOf(std::basic_string_view<Char> path) noexcept
{
    const auto isDelimiter = [](Char ch) { return ch == Char('\\') || ch == Char('/'); };
    if (path.size() >= 2 && path[1] == Char(':'))
        return 2;
    if (path.size() < 2 || !isDelimiter(path[0]) || !isDelimiter(path[1]))
        return 0;
    size_t end = 2;
    for (int part = 0; part < 2; ++part)
    {
        if (part == 1 && end < path.size())
            ++end; // the delimiter between server and share
        while (end < path.size() && !isDelimiter(path[end]))
            ++end;
    }
    return end;
}

// The drive part: "C:" or "\\server\share"; empty when the path has none.
std::string GetRootOfPath(std::string_view path);
// The drive part with '\' appended; empty when the path has none.
std::string DriveRootOf(std::string_view path);

// Up to and including the last '\' or '/'; empty when there is none.
std::string ExtractDirPart(std::string_view path);
// After the last '\' or '/'; the whole text when there is none.
std::string ExtractNamePart(std::string_view path);
// A dot that begins a file name ('.profile') starts no extension.
std::string ExtractNameWithoutExt(std::string_view path);
std::string ExtractExtWithoutDot(std::string_view path);
std::string RemoveFileExt(std::string_view path);

enum class PathKind
{
    Name = 0,     // empty, or no '\' and not ".."
    Relative = 1, // contains '\' but does not start with it, or ".."
    Absolute = 2  // contains ':' or starts with '\'
};

PathKind ClassifyPath(std::string_view path) noexcept;
// `base` ends with a delimiter; nothing is inserted between the two.
std::string MakeAbsolutePath(std::string_view base, std::string_view path);
// Resolves "." and ".." segments between backslashes.
std::string ResolveDotSegments(std::string_view path);

enum class PathDepth
{
    Direct,
    Any
};

enum class PathEquality
{
    Excluded,
    Allowed
};

// Whether `path` lies in `folder` (a trailing delimiter on the folder is implied), compared without
// regard to case: as a direct entry (a trailing '\' on it is allowed) or at any depth, and with
// PathEquality::Allowed also when both name the same folder.
bool IsPathWithin(std::string_view folder, std::string_view path, PathDepth depth, PathEquality equality);
// The path relative to `base` when it lies within it (at any depth or equal), else the path itself.
std::string StripBasePath(std::string_view base, std::string_view path);

std::string EnsureLeadingBackslash(std::string_view path);
std::string StripLeadingBackslash(std::string_view path);
// Drops one trailing '\' or '/' unless it follows ':' or is the whole path ('C:\' and '\' stay).
std::string StripTrailingDelimiter(std::string_view path);
// Trims characters 0 to 32 and '.' from the end of the path and of each of its components.
std::string TrimPathParts(std::string_view path);
// Paths of a ';'-separated list in which ';' separates only in front of a drive ("a;b;D:\c").
StringArray SplitPathList(std::string_view text);
// Adds every folder prefix of the path (the text before each '\') to `list` unless it is there;
// returns the number of '\', or -1 when there is none.
int CollectPathPrefixes(std::string_view path, StringArray& list);

// Bytes 0 to 31 and "*/:<>?| become "%XX"; '\' stays.
std::string EscapeInvalidFileNameChars(std::string_view text);
// Bytes 0 to 31 and "*/:<>?\| are dropped (a file name from a user's title).
std::string StripInvalidFileNameChars(std::string_view text);
bool ContainsWildcards(std::string_view text) noexcept;
bool IsWildcardMask(std::string_view text) noexcept;

// Target-name masks of copy, move and extract ('*.bak', '?x*.*').
struct NameAndExt
{
    std::string name;
    std::string ext; // with its dot
};

NameAndExt SplitNameExt(std::string_view fileName);
NameAndExt SplitMaskNameExt(std::string_view mask);
std::string ApplyMaskPart(std::string_view source, std::string_view mask);
std::string ApplyNameMask(std::string_view fileName, std::string_view nameMask, std::string_view extMask);

// The long-path form handed to the system: "\\?\" in front, or "\\?\UNC\" in place of the two
// leading backslashes of a network path; '/' becomes '\'; a bare drive gets '\' behind. Nothing else
// is normalised, so callers pass absolute, normalised paths.
struct LongPathParts
{
    std::string_view prefix;
    std::string_view rest; // the part of the path that follows the prefix
};

LongPathParts SplitForLongPath(std::string_view path) noexcept;

// The steps after the prefix, on the text in either width: `from` is where the converted rest starts.
template <class String> void FinishLongPath(String& longPath, size_t from)
{
    using Char = typename String::value_type;
    for (size_t i = from; i < longPath.size(); ++i)
    {
        if (longPath[i] == Char('/'))
            longPath[i] = Char('\\');
    }
    if (!longPath.empty() && longPath.back() == Char(':'))
        longPath.push_back(Char('\\'));
}

std::string ToLongPathUtf8(std::string_view path);

// The name part of a temporary name beside `pathOrName`: its folder part, then up to 48 code points of
// its name without extension and '~'. The extension gets its dot. Used by MakeTempFileName.
std::string TempFileNamePrefix(std::string_view pathOrName);
std::string TempFileNameExt(std::string_view ext);

} // namespace foundation
