// The content search on real files: the safe save under an injected failure, PCRE2 replacing, mapped
// views, and a UTF-16LE file made by iconv.
#include "../../foundation/TestFolder.h"
#include "ContentTestFiles.h"
#include "TestData.h"
#include "foundation/SafeSave.h"
#include "tools/search/ContentSearch.h"
#include "tools/search/FindFiles.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{

using namespace search;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::WriteFileBytes;

// One record serves finding and replacing; the tests that only search pass an empty replacement.
TSearchTemplateRec ReplaceRecord(const std::string& text, const std::string& replacement, const std::string& encodings,
                                 bool regExp)
{
    TSearchTemplateRec record = search::test::TextRecord(text, encodings);
    record.IsReplaceText = true;
    record.ReplaceText = replacement;
    record.TextRegExp = regExp;
    return record;
}

TEST(ContentSearchFilesTest, AFailedWriteLeavesTheOriginal)
{
    TestFolder folder;
    const std::string name = folder / "letter.txt";
    const std::string original = std::string(100000, 'x') + " Dear cat, the cat.";
    WriteFileBytes(name, original);
    TContentSearcher searcher(ReplaceRecord("CAT", "dog", "UTF-8", false), SystemContentFiles(), {});

    // The fault is shared state that stays until it is cleared, and it makes the writing of the
    // temporary file fail. It must be cleared before the second ReplaceInFile, which would
    // otherwise fail in the same way. A failed EXPECT_THROW does not leave the test, so the
    // clearing line is reached either way.
    foundation::SetSafeSaveFault([](foundation::SafeSaveStep step)
                                 { return step == foundation::SafeSaveStep::WriteTemporary; });
    EXPECT_THROW(searcher.ReplaceInFile(name, false, false), rtl::EWriteError);
    foundation::SetSafeSaveFault({});
    EXPECT_EQ(ReadFileBytes(name), original);
    // One entry means that no temporary file stays in the folder beside the original.
    EXPECT_EQ(testing_support::ListFolder(folder.Path()).size(), 1u);

    EXPECT_TRUE(searcher.ReplaceInFile(name, false, false));
    EXPECT_EQ(ReadFileBytes(name), std::string(100000, 'x') + " Dear dog, the dog.");
    EXPECT_THROW(searcher.ReplaceInFile(folder / "missing.txt", false, false), rtl::EFOpenError);
}

TEST(ContentSearchFilesTest, ExpressionsFindAndReplaceWithGroups)
{
    TestFolder folder;
    const std::string name = folder / "mail.txt";
    WriteFileBytes(name, "Grüße to: anna@orebro, bo@malmo\n");
    // For "anna@orebro" the groups are $1 = "anna" and $2 = "orebro", which gives "orebro for
    // anna"; the bytes around the matches stay as they are.
    TContentSearcher utf8(ReplaceRecord("(\\w+)@(\\w+)", "$2 for $1", "UTF-8", true), SystemContentFiles(), {});
    EXPECT_TRUE(utf8.FindInFile(name, false, true));
    EXPECT_TRUE(utf8.ReplaceInFile(name, false, true));
    EXPECT_EQ(ReadFileBytes(name), "Grüße to: orebro for anna, malmo for bo\n");

    // The wide engine replaces nothing: the file is not written again.
    const std::string wide = folder / "wide.txt";
    // The length is given because the bytes hold zeros: without it the string would end after "a".
    // The six bytes are "a@b" in UTF-16LE.
    const std::string bytes("a\0@\0b\0", 6);
    WriteFileBytes(wide, bytes);
    TContentSearcher utf16(ReplaceRecord("(\\w)@(\\w)", "$2$1", "UTF-16LE", true), SystemContentFiles(), {});
    EXPECT_TRUE(utf16.FindInFile(wide, false, true));
    // The expression does match, and a replacement would give "ba", so the false result does not
    // come from a missing hit.
    EXPECT_FALSE(utf16.ReplaceInFile(wide, false, true));
    EXPECT_EQ(ReadFileBytes(wide), bytes);

    // An empty file is left alone, and an expression finds nothing in it.
    const std::string empty = folder / "empty.txt";
    WriteFileBytes(empty, "");
    EXPECT_FALSE(utf8.FindInFile(empty, false, true));
    EXPECT_FALSE(utf8.ReplaceInFile(empty, false, true));
    EXPECT_EQ(ReadFileBytes(empty), "");
}

TEST(ContentSearchFilesTest, FindsTextInAFileMadeByIconv)
{
    const std::string name = testing_support::TestDataPath("tools/search/utf16le-iconv.txt");
    for (const bool mapped : {false, true})
    {
        TContentSearchSettings settings;
        settings.UseMmapInSearch = mapped;
        settings.BufferSize = 64;
        // Case folding does not turn ß into two letters: the file matches the spelling with ß
        // below, so the one with "SS" must find nothing.
        TSearchTemplateRec record = ReplaceRecord("kyiv, DER STRASSE", "", "UTF-8|UTF-16LE", false);
        TContentSearcher missing(record, SystemContentFiles(), settings);
        EXPECT_FALSE(missing.FindInFile(name, false, false));
        record.FindText = "kyiv, der STRAßE";
        TContentSearcher searcher(record, SystemContentFiles(), settings);
        EXPECT_TRUE(searcher.FindInFile(name, false, false)) << (mapped ? "mapped" : "read");
    }
}

TEST(ContentSearchFilesTest, AFileThatCannotBeMappedIsRead)
{
    TestFolder folder;
    const std::string name = folder / "held.txt";
    WriteFileBytes(name, std::string(300000, '-') + "Needle");
    // The mapping opens the file for itself alone; another reader holding it open refuses that, not a
    // search that shares the file with everyone.
    const HANDLE other = ::CreateFileW(testing_support::Wide(name).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // Without the second handle nothing would refuse the mapping, so the test stops here if the
    // open fails.
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SystemContentFiles().MapReadOnly(name), nullptr);
    TContentSearchSettings settings;
    settings.UseMmapInSearch = true;
    TContentSearcher searcher(ReplaceRecord("needle", "", "UTF-8", false), SystemContentFiles(), settings);
    // The settings ask for a mapping, which is refused with null while the other handle is open.
    // The search must then read the file and still reach the text at offset 300000.
    EXPECT_TRUE(searcher.FindInFile(name, false, false));
    ::CloseHandle(other);
    EXPECT_NE(SystemContentFiles().MapReadOnly(name), nullptr);
    EXPECT_TRUE(searcher.FindInFile(name, false, false));
}

TEST(ContentSearchFilesTest, DuplicatesOfRealFiles)
{
    TestFolder folder;
    WriteFileBytes(folder / "a", "same");
    WriteFileBytes(folder / "b", "same");
    TSearchTemplateRec record;
    record.Duplicates = true;
    record.DuplicateSize = true;
    record.DuplicateHash = true;
    TDuplicateFinder finder(record, SystemContentFiles(), {});
    // The finder compares a file with those it was given before, so the order counts: "a" has
    // nothing to match yet, then "b" matches it. The last argument is the listed size, four bytes
    // for "same".
    EXPECT_FALSE(finder.FindDuplicate(folder.Path(), "a", 0x20, 4));
    EXPECT_TRUE(finder.FindDuplicate(folder.Path(), "b", 0x20, 4));
    EXPECT_EQ(finder.LastMatch().Name, folder / "a");
    // The listed size fits the group, but there is no such file to hash: the answer is false and
    // nothing is raised.
    EXPECT_FALSE(finder.FindDuplicate(folder.Path(), "gone", 0x20, 4));
}

} // namespace
