/*
 * Checks the path helpers, which work on text: taking paths apart, joining and cleaning them,
 * testing containment, splitting lists and applying rename masks. Functions with one string
 * argument share a single table and one parameterised test; containment and name masks have tables
 * of their own, and the rest are direct comparisons. No test touches the disk, and the one
 * function that asks whether a folder exists gets a lambda over a fixed set.
 */
#include "foundation/PathUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{

using foundation::StringArray;

// One row for a function that takes a text and returns a text. The rows also fix which delimiters
// a function knows: ParentFolderOf looks for '\' alone and finds no parent in "C:/a/b", while
// ExtractDirPart accepts '/' as well.
struct OneArgCase
{
    // Becomes the test name in GoogleTest, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    // Holds the function itself, so functions with different jobs can stand in one table.
    std::function<std::string(std::string_view)> function;
    // Goes through std::string_view, so the text ends at its first zero byte. Where a digit
    // follows a hex escape, the literal is cut in two, because the escape would otherwise take in
    // the digit.
    const char* input;
    // Lengths are meant in code points where a limit applies. For TempFileNamePrefix the name 'é'
    // plus 48 digits has 49 code points; it is cut to 'é' plus 47 digits, which is 48 code points
    // but 49 bytes, and then gets its '~'.
    const char* expected;
};

// Needs no members of its own; it exists so that the table can be bound to the test.
class PathOneArgTest : public testing::TestWithParam<OneArgCase>
{
};

TEST_P(PathOneArgTest, GivesExpected)
{
    const OneArgCase& c = GetParam();
    EXPECT_EQ(c.function(c.input), c.expected) << "input: " << c.input;
}

using namespace foundation;

// clang-format off
const OneArgCase kOneArgCases[] = {
    {"UnifyTurnsSlashes", UnifyPathSeparators, "C:/a/b", "C:\\a\\b"},
    {"UnifyLeavesUrl", UnifyPathSeparators, "http://host/a", "http://host/a"},
    {"UnifyDriveBeforeUrlMark", UnifyPathSeparators, "C://a/b", "C:\\\\a\\b"},
    {"UnifyNonLetterBeforeUrlMark", UnifyPathSeparators, "1://a", "1://a"},
    {"LastComponentOfFile", LastPathComponent, "C:\\a\\b.txt", "b.txt"},
    {"LastComponentTrailingDelimiter", LastPathComponent, "C:\\a\\dir\\", "dir"},
    {"LastComponentOfDriveRoot", LastPathComponent, "C:\\", "C:"},
    {"LastComponentOfShare", LastPathComponent, "\\\\server\\share\\", "share"},
    {"LastComponentOfRoot", LastPathComponent, "\\", "\\"},
    {"ParentOfFile", ParentFolderOf, "C:\\a\\b", "C:\\a\\"},
    {"ParentOfFirstLevel", ParentFolderOf, "C:\\a", "C:\\"},
    {"ParentOfTrailingDelimiter", ParentFolderOf, "C:\\a\\b\\", "C:\\a\\"},
    {"ParentOfDriveRoot", ParentFolderOf, "C:\\", ""},
    {"ParentOfShare", ParentFolderOf, "\\\\server\\share", "\\\\server\\"},
    {"ParentSlashesDoNotCount", ParentFolderOf, "C:/a/b", ""},
    {"RootOfDrivePath", GetRootOfPath, "C:\\a\\b", "C:"},
    {"RootOfBareDrive", GetRootOfPath, "d:", "d:"},
    {"RootOfUncPath", GetRootOfPath, "\\\\srv\\share\\dir\\f", "\\\\srv\\share"},
    {"RootOfServerOnly", GetRootOfPath, "\\\\srv", "\\\\srv"},
    {"RootOfRelativePath", GetRootOfPath, "a\\b", ""},
    {"DriveRootOfDrivePath", DriveRootOf, "C:\\a", "C:\\"},
    {"DriveRootOfUncPath", DriveRootOf, "\\\\srv\\share\\f", "\\\\srv\\share\\"},
    {"DriveRootOfRelativePath", DriveRootOf, "a\\b", ""},
    {"DirPart", ExtractDirPart, "C:\\a/b.txt", "C:\\a/"},
    {"DirPartNone", ExtractDirPart, "b.txt", ""},
    {"NamePart", ExtractNamePart, "C:\\a/b.txt", "b.txt"},
    {"NamePartNone", ExtractNamePart, "b.txt", "b.txt"},
    {"NameWithoutExt", ExtractNameWithoutExt, "C:\\dir\\archive.tar.gz", "archive.tar"},
    {"NameWithoutExtDotFile", ExtractNameWithoutExt, "dir\\.profile", ".profile"},
    {"NameWithoutExtAfterDrive", ExtractNameWithoutExt, "C:name.txt", "name"},
    {"NameWithoutExtDotInFolder", ExtractNameWithoutExt, "C:\\a.b\\name", "name"},
    {"ExtWithoutDot", ExtractExtWithoutDot, "archive.tar.gz", "gz"},
    {"ExtWithoutDotDotFile", ExtractExtWithoutDot, "dir\\.profile", ""},
    {"ExtWithoutDotLeadingDot", ExtractExtWithoutDot, ".profile", ""},
    {"ExtWithoutDotFolderDot", ExtractExtWithoutDot, "C:\\a.b\\name", ""},
    {"RemoveExt", RemoveFileExt, "C:\\a\\b.txt", "C:\\a\\b"},
    {"RemoveExtNone", RemoveFileExt, "C:\\a.b\\c", "C:\\a.b\\c"},
    {"ResolveCurrent", ResolveDotSegments, "a\\.\\b", "a\\b"},
    {"ResolveRepeatedCurrent", ResolveDotSegments, "a\\.\\.\\b", "a\\b"},
    {"ResolveParent", ResolveDotSegments, "a\\b\\..\\c", "a\\c"},
    {"ResolveParentWithoutEarlierDelimiter", ResolveDotSegments, "b\\..\\c", "c"},
    {"ResolveTwoParents", ResolveDotSegments, "C:\\a\\b\\c\\..\\..\\d", "C:\\a\\d"},
    {"ResolveTrailingParent", ResolveDotSegments, "C:\\a\\b\\..", "C:\\a"},
    {"ResolveTrailingParentToRoot", ResolveDotSegments, "C:\\a\\..", "C:\\"},
    {"ResolveLoneParent", ResolveDotSegments, "\\..", ""},
    {"ResolveTrailingCurrentOnRoot", ResolveDotSegments, "C:\\.", "C:\\"},
    {"ResolveTrailingCurrent", ResolveDotSegments, "C:\\a\\.", "C:\\a"},
    {"ResolveDot", ResolveDotSegments, ".", ""},
    {"ResolveNothing", ResolveDotSegments, "C:\\a..b\\.c", "C:\\a..b\\.c"},
    {"EnsureLeadingBackslash", EnsureLeadingBackslash, "a", "\\a"},
    {"EnsureLeadingBackslashKept", EnsureLeadingBackslash, "\\a", "\\a"},
    {"EnsureLeadingBackslashEmpty", EnsureLeadingBackslash, "", "\\"},
    {"StripLeadingBackslash", StripLeadingBackslash, "\\\\a", "\\a"},
    {"StripTrailingDelimiter", StripTrailingDelimiter, "C:\\a\\", "C:\\a"},
    {"StripTrailingSlash", StripTrailingDelimiter, "C:\\a/", "C:\\a"},
    {"StripTrailingDelimiterDriveRoot", StripTrailingDelimiter, "C:\\", "C:\\"},
    {"StripTrailingDelimiterRoot", StripTrailingDelimiter, "\\", "\\"},
    {"TrimPathParts", TrimPathParts, "C:\\dir. \\name .", "C:\\dir\\name"},
    {"TrimPathPartsKeepsStartsAndEmpty", TrimPathParts, " a\\\\ b..\\", " a\\\\ b\\"},
    {"TrimPathPartsToNothing", TrimPathParts, " .. ", ""},
    {"EscapeColon", EscapeInvalidFileNameChars, "a:b", "a%3Ab"},
    {"EscapeAll", EscapeInvalidFileNameChars, "\x01\"*/<>?|\\", "%01%22%2A%2F%3C%3E%3F%7C\\"},
    {"EscapeKeepsUtf8", EscapeInvalidFileNameChars, "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    {"StripInvalid", StripInvalidFileNameChars, "My \"Report\": a/b\\c?*<>|\t!", "My Report abc!"},
    {"LongPathDrive", ToLongPathUtf8, "C:\\a\\b.txt", "\\\\?\\C:\\a\\b.txt"},
    {"LongPathBareDrive", ToLongPathUtf8, "C:", "\\\\?\\C:\\"},
    {"LongPathSlashes", ToLongPathUtf8, "C:/a/b.txt", "\\\\?\\C:\\a\\b.txt"},
    {"LongPathUnc", ToLongPathUtf8, "\\\\srv\\share\\f", "\\\\?\\UNC\\srv\\share\\f"},
    {"LongPathInnerDoubleBackslash", ToLongPathUtf8, "C:\\a\\\\b", "\\\\?\\C:\\a\\\\b"},
    {"LongPathEmpty", ToLongPathUtf8, "", "\\\\?\\"},
    {"LongPathNoNormalising", ToLongPathUtf8, "C:\\a\\..\\b", "\\\\?\\C:\\a\\..\\b"},
    {"TempPrefixBesideFile", TempFileNamePrefix, "C:\\data\\report.final.txt", "C:\\data\\report.final~"},
    {"TempPrefixOfFolder", TempFileNamePrefix, "C:\\data\\", "C:\\data\\"},
    {"TempPrefixCutTo48CodePoints", TempFileNamePrefix,
     "C:\\\xC3\xA9" "123456789012345678901234567890123456789012345678.txt",
     "C:\\\xC3\xA9" "12345678901234567890123456789012345678901234567~"},
    {"TempExtGetsDot", TempFileNameExt, "tmp", ".tmp"},
    {"TempExtKeepsDot", TempFileNameExt, ".tmp", ".tmp"},
    {"TempExtEmpty", TempFileNameExt, "", ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, PathOneArgTest, testing::ValuesIn(kOneArgCases),
                         [](const testing::TestParamInfo<OneArgCase>& info) { return info.param.name; });

// Both kinds of slash become the requested one. A character that is not a path delimiter, such as
// '|', leaves the text as it was.
TEST(PathUtilsTest, ReplacePathDelimiters)
{
    EXPECT_EQ(ReplacePathDelimiters("a/b\\c", '/'), "a/b/c");
    EXPECT_EQ(ReplacePathDelimiters("a/b\\c", '\\'), "a\\b\\c");
    EXPECT_EQ(ReplacePathDelimiters("a/b\\c", '|'), "a/b\\c");
}

TEST(PathUtilsTest, LastPathComponentDef)
{
    EXPECT_EQ(LastPathComponentDef("C:\\a\\b\\", "none"), "b");
    // A bare drive root counts as having no last component here, so the default is returned;
    // LastPathComponent gives "C:" for the same input.
    EXPECT_EQ(LastPathComponentDef("C:\\", "none"), "none");
}

TEST(PathUtilsTest, DeepestExistingDirWalksUp)
{
    // Folders are stored with their trailing '\', the form in which the function finds them. The
    // transparent std::less<> lets the set be searched with a string_view.
    const std::set<std::string, std::less<>> existing = {"C:\\", "C:\\a\\"};
    const auto exists = [&](std::string_view folder) { return existing.count(folder) != 0; };
    // Neither the full path nor "C:\a\b\" is in the set, so the walk goes on up to "C:\a\".
    EXPECT_EQ(DeepestExistingDir("C:\\a\\b\\c", exists), "C:\\a\\");
    EXPECT_EQ(DeepestExistingDir("C:\\a\\", exists), "C:\\a\\");
    // When the walk runs out of parents, the result is empty rather than the drive.
    EXPECT_EQ(DeepestExistingDir("D:\\x\\y", exists), "");
    EXPECT_EQ(DeepestExistingDir("", exists), "");
}

TEST(PathUtilsTest, ClassifyAndMakeAbsolute)
{
    // A leading '\' or a ':' after the first letter makes a path absolute, and a '\' further in or
    // ".." makes it relative. What remains is a plain name, including the empty text and "a/b",
    // since '/' is not counted as a delimiter here.
    EXPECT_EQ(ClassifyPath(""), PathKind::Name);
    EXPECT_EQ(ClassifyPath("a"), PathKind::Name);
    EXPECT_EQ(ClassifyPath(".."), PathKind::Relative);
    EXPECT_EQ(ClassifyPath("a\\b"), PathKind::Relative);
    EXPECT_EQ(ClassifyPath("x:y"), PathKind::Absolute);
    EXPECT_EQ(ClassifyPath("\\a"), PathKind::Absolute);
    EXPECT_EQ(ClassifyPath("a/b"), PathKind::Name);

    EXPECT_EQ(MakeAbsolutePath("C:\\base\\", "file"), "C:\\base\\file");
    // The base and the path are joined to "C:\base\..\other\f" and the dot segments are then
    // resolved, which removes "base".
    EXPECT_EQ(MakeAbsolutePath("C:\\base\\", "..\\other\\f"), "C:\\other\\f");
    EXPECT_EQ(MakeAbsolutePath("C:\\base\\", "sub\\.\\f"), "C:\\base\\sub\\f");
    // A path that is already absolute is returned without the base.
    EXPECT_EQ(MakeAbsolutePath("C:\\base\\", "D:\\f"), "D:\\f");
}

// One question to IsPathWithin: does the path lie in the folder, under the given depth and
// equality rules?
struct WithinCase
{
    const char* folder;
    const char* path;
    // Direct accepts one level below the folder, Any accepts deeper levels too.
    PathDepth depth;
    // Decides whether the folder counts as lying within itself; a trailing delimiter on one side
    // makes no difference to that.
    PathEquality equality;
    bool expected;
};

class PathWithinTest : public testing::TestWithParam<WithinCase>
{
};

TEST_P(PathWithinTest, Decides)
{
    const WithinCase& c = GetParam();
    // The enums are scoped and have no stream output, so they are cast for the message.
    EXPECT_EQ(IsPathWithin(c.folder, c.path, c.depth, c.equality), c.expected)
        << c.folder << " / " << c.path << " depth " << static_cast<int>(c.depth) << " equal "
        << static_cast<int>(c.equality);
}

constexpr auto kDirect = PathDepth::Direct;
constexpr auto kAny = PathDepth::Any;
constexpr auto kExcluded = PathEquality::Excluded;
constexpr auto kAllowed = PathEquality::Allowed;

// Letter case is ignored. A common beginning is not enough: "C:\Directory\x" starts with the six
// characters of "C:\Dir", but the next one is not a delimiter. A trailing delimiter does not add a
// level, so "C:\Dir\sub\" is still a direct child. An empty folder contains nothing, even with
// equality allowed.
const WithinCase kWithinCases[] = {
    {"C:\\Dir", "c:\\dir\\sub\\file", kDirect, kExcluded, false},
    {"C:\\Dir", "c:\\dir\\sub\\file", kAny, kExcluded, true},
    {"C:\\Dir", "C:\\Dir\\file", kDirect, kExcluded, true},
    {"C:\\Dir", "C:\\Dir\\sub\\", kDirect, kExcluded, true},
    {"C:\\Dir\\", "C:\\Dir", kDirect, kAllowed, true},
    {"C:\\Dir\\", "C:\\Dir", kDirect, kExcluded, false},
    {"C:\\Dir", "C:\\Dir\\", kAny, kAllowed, true},
    {"C:\\Dir", "C:\\Dir\\", kAny, kExcluded, false},
    {"C:\\Dir", "C:\\Directory\\x", kAny, kExcluded, false},
    {"C:\\Dir", "C:\\Dir", kAny, kExcluded, false},
    {"", "C:\\Dir", kAny, kAllowed, false},
    {"C:/Dir/", "C:/Dir/file", kDirect, kExcluded, true},
    // Lengths count code points: the folder's length picks the right number of bytes of the path.
    {"C:\\\xC3\xA9t\xC3\xA9", "C:\\\xC3\xA9t\xC3\xA9\\f", kDirect, kExcluded, true},
    {"C:\\\xC3\xA9t\xC3\xA9\\", "C:\\\xC3\xA9t\xC3\xA9", kDirect, kAllowed, true},
};

// No name function is given, so GoogleTest numbers these cases; the message in the test body tells
// which row failed.
INSTANTIATE_TEST_SUITE_P(Table, PathWithinTest, testing::ValuesIn(kWithinCases));

TEST(PathUtilsTest, StripBasePath)
{
    EXPECT_EQ(StripBasePath("C:\\Dir\\", "c:\\dir\\sub\\f"), "sub\\f");
    // The base is removed exactly as written. Without its trailing '\' the delimiter stays at the
    // front of the result.
    EXPECT_EQ(StripBasePath("C:\\Dir", "C:\\Dir\\sub\\f"), "\\sub\\f");
    EXPECT_EQ(StripBasePath("C:\\Dir\\", "C:\\Dir"), "");
    EXPECT_EQ(StripBasePath("C:\\Dir", "C:\\Dir"), "");
    // A path outside the base comes back unchanged, so the caller cannot tell from an empty result
    // that nothing matched.
    EXPECT_EQ(StripBasePath("C:\\Dir", "D:\\x"), "D:\\x");
}

TEST(PathUtilsTest, SplitPathList)
{
    // A ';' separates just where one character and a ':' follow it, because file names may contain
    // ';'. After the first ';' comes "b;", so it stays in the name; after the second comes "D:",
    // so the list is split there.
    EXPECT_EQ(SplitPathList("C:\\a;b;D:\\c"), (StringArray{"C:\\a;b", "D:\\c"}));
    // A ';' at the very end has no drive after it and stays part of the last item.
    EXPECT_EQ(SplitPathList("C:\\a;D:\\c;"), (StringArray{"C:\\a", "D:\\c;"}));
    // A leading ';' before a drive gives an empty first item, while an empty text gives no items.
    EXPECT_EQ(SplitPathList(";D:\\c"), (StringArray{"", "D:\\c"}));
    EXPECT_EQ(SplitPathList(""), StringArray{});
    // The character before ':' may be more than one byte.
    EXPECT_EQ(SplitPathList("a;\xC3\xA9:b"), (StringArray{"a", "\xC3\xA9:b"}));
}

TEST(PathUtilsTest, CollectPathPrefixes)
{
    StringArray list{"C:"};
    // The result is the number of folder prefixes of the path: "C:", "C:\a" and "C:\a\b". The
    // first is already in the list, so two are appended.
    EXPECT_EQ(CollectPathPrefixes("C:\\a\\b\\f", list), 3);
    EXPECT_EQ(list, (StringArray{"C:", "C:\\a", "C:\\a\\b"}));
    // Both prefixes are known by now; they still count in the result, but the list does not grow.
    EXPECT_EQ(CollectPathPrefixes("C:\\a\\c", list), 2);
    EXPECT_EQ(list, (StringArray{"C:", "C:\\a", "C:\\a\\b"}));
    // A text without a delimiter has no folder prefix, which is reported as -1, and the list is
    // left alone.
    EXPECT_EQ(CollectPathPrefixes("name", list), -1);
}

TEST(PathUtilsTest, Wildcards)
{
    EXPECT_TRUE(ContainsWildcards("*.txt"));
    EXPECT_TRUE(IsWildcardMask("a?c"));
    EXPECT_FALSE(ContainsWildcards("abc.txt"));
}

TEST(PathUtilsTest, SplitNameExtAndMask)
{
    // Joins the parts with '|' so that one comparison shows where the cut was made. The dot
    // belongs to the extension.
    const auto split = [](std::string_view text)
    {
        const NameAndExt parts = SplitNameExt(text);
        return parts.name + "|" + parts.ext;
    };
    EXPECT_EQ(split("report.txt"), "report|.txt");
    EXPECT_EQ(split("a.tar.gz"), "a.tar|.gz");
    EXPECT_EQ(split("noext"), "noext|");
    // The last dot counts even at the start, so the name is empty here, whereas
    // ExtractNameWithoutExt returns ".profile" as the name.
    EXPECT_EQ(split(".profile"), "|.profile");

    const auto mask = [](std::string_view text)
    {
        const NameAndExt parts = SplitMaskNameExt(text);
        return parts.name + "|" + parts.ext;
    };
    EXPECT_EQ(mask("*.*"), "*|.*");
    EXPECT_EQ(mask("?x*.*"), "?x*|.*");
    EXPECT_EQ(mask("a*.*b"), "a*|.*b");
    EXPECT_EQ(mask("*.bak"), "*|.bak");
    EXPECT_EQ(mask("new"), "new|");
    // An empty mask is read as "*.*", so applying it keeps the name as it is.
    EXPECT_EQ(mask(""), "*|.*");
}

// One rename: a source name, a mask, and the name that results.
struct MaskCase
{
    const char* fileName;
    const char* mask;
    const char* expected;
};

class NameMaskTest : public testing::TestWithParam<MaskCase>
{
};

TEST_P(NameMaskTest, Applies)
{
    const MaskCase& c = GetParam();
    // The mask is split first because its name and extension parts are applied separately to the
    // matching parts of the file name.
    const NameAndExt mask = SplitMaskNameExt(c.mask);
    EXPECT_EQ(ApplyNameMask(c.fileName, mask.name, mask.ext), c.expected) << c.fileName << " with " << c.mask;
}

// Mask and source advance together. In "new_*" the four fixed characters stand for "repo", so '*'
// copies "rt" and gives "new_rt". In "?x*" the '?' keeps 'r', 'x' replaces 'e' and '*' copies
// "port". A mask without an extension drops that of the source, and "*.*" on a name without one
// adds no dot.
const MaskCase kMaskCases[] = {
    {"report.txt", "*.bak", "report.bak"},
    {"report.txt", "*.*", "report.txt"},
    {"report.txt", "?x*.*", "rxport.txt"},
    {"report.txt", "*", "report"},
    {"report.txt", "*.", "report"},
    // '*' continues the source at its own position in the mask, not where the source was left.
    {"report.txt", "new_*.*", "new_rt.txt"},
    {"archive.tar.gz", "*.zip", "archive.tar.zip"},
    {"noext", "*.*", "noext"},
    {"noext", "*.bak", "noext.bak"},
    {"\xC3\xA9t\xC3\xA9.txt", "?X*.*", "\xC3\xA9X\xC3\xA9.txt"},
};

INSTANTIATE_TEST_SUITE_P(Table, NameMaskTest, testing::ValuesIn(kMaskCases));

TEST(PathUtilsTest, ApplyMaskPart)
{
    // The third '?' finds no character left in the source, and the 'x' after it is not added
    // either.
    EXPECT_EQ(ApplyMaskPart("ab", "???x"), "ab");
    // Fixed text replaces the source character at its position: '-' takes the place of 'b'.
    EXPECT_EQ(ApplyMaskPart("abc", "?-?"), "a-c");
    EXPECT_EQ(ApplyMaskPart("abc", "x*"), "xbc");
    EXPECT_EQ(ApplyMaskPart("", "*"), "");
}

TEST(PathUtilsTest, FinishLongPathOnWideText)
{
    // The second argument is the length of the prefix already in place, four units here, and the
    // text is changed in place. A bare drive gets its final '\'.
    std::u16string text = u"\\\\?\\D:";
    foundation::FinishLongPath(text, 4);
    EXPECT_EQ(text, u"\\\\?\\D:\\");
    text = u"\\\\?\\D:/a/\u00e9";
    // Slashes after the prefix are turned round, and the non-ASCII letter stays untouched.
    foundation::FinishLongPath(text, 4);
    EXPECT_EQ(text, u"\\\\?\\D:\\a\\\u00e9");
}

} // namespace
