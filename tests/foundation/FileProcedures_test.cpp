/*
 * Runs the file procedures on real files inside a temporary folder and checks both their results
 * and what they leave on disk. The procedures reach the user through a replaceable set of service
 * callbacks; here showError appends to s_errors, so a test can tell a silent failure from a
 * reported one. Services and settings are global, so the fixture resets both around each test, and
 * several tests change a setting midway to compare the behaviour before and after.
 */
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/FoundationSettings.h"
#include "foundation/Links.h"
#include "foundation/TestFolder.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::TestFolder;

// Has to be global because RecordError is plugged in as a plain function with no object to store
// into. SetUp empties it, so a test sees only its own messages.
std::vector<std::string> s_errors;
void RecordError(const std::string& text)
{
    s_errors.push_back(text);
}

class FileProceduresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_errors.clear();
        foundation::FileProcedureServices services;
        services.showError = &RecordError;
        foundation::SetFileProcedureServices(services);
        foundation::g_fileOperationSettings = {};
    }
    // Without this reset a later test elsewhere in the program would still call RecordError, or
    // the lambda plugged in by the last test here, and would inherit changed settings.
    void TearDown() override
    {
        foundation::SetFileProcedureServices({});
        foundation::g_fileOperationSettings = {};
    }

    // Adds no separator, so it relies on Path() ending in a backslash.
    std::string File(const std::string& name) const { return m_temp.Path() + name; }

    TestFolder m_temp;
};

TEST_F(FileProceduresTest, CopyFileStreamedCopiesAndAppends)
{
    std::string source(20000, '\0');
    // As 7 is odd, the pattern passes through all 256 byte values before it repeats (index 37
    // gives 259, stored as 3). The copy therefore has to cope with NULs and line-end bytes.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>(i * 7);
    testing_support::WriteFileBytes(File("source.bin"), source);
    testing_support::WriteFileBytes(File("target.bin"), "0123456789");

    // The last argument selects appending: the ten digits stay and the target grows to 20010
    // bytes.
    EXPECT_TRUE(foundation::CopyFileStreamed(File("source.bin"), File("target.bin"), true));
    EXPECT_EQ(testing_support::ReadFileBytes(File("target.bin")), "0123456789" + source);
    // The target is now ten bytes longer than the source, so a copy that overwrote without
    // truncating would leave a tail behind.
    EXPECT_TRUE(foundation::CopyFileStreamed(File("source.bin"), File("target.bin"), false));
    EXPECT_EQ(testing_support::ReadFileBytes(File("target.bin")), source);
    // A copy takes over the modification time of its source instead of keeping the time of
    // writing.
    EXPECT_EQ(foundation::FileGetModTime(File("target.bin")), foundation::FileGetModTime(File("source.bin")));

    // Read-only travels unless copies are to drop it.
    ASSERT_TRUE(foundation::FileSetReadOnly(File("source.bin"), true));
    EXPECT_TRUE(foundation::CopyFileStreamed(File("source.bin"), File("kept.bin"), false));
    EXPECT_NE(foundation::FileGetAttr(File("kept.bin")) & foundation::kAttrReadOnly, 0u);
    foundation::g_fileOperationSettings.dropReadOnlyFlag = true;
    EXPECT_TRUE(foundation::CopyFileStreamed(File("source.bin"), File("dropped.bin"), false));
    EXPECT_EQ(foundation::FileGetAttr(File("dropped.bin")) & foundation::kAttrReadOnly, 0u);
    // Windows refuses a plain delete of a read-only file, so the flag is taken off the two files
    // that still carry it.
    for (const char* name : {"source.bin", "kept.bin"})
        foundation::FileSetReadOnly(File(name), false);
    EXPECT_TRUE(s_errors.empty());
}

TEST_F(FileProceduresTest, CopyFileStreamedFailures)
{
    EXPECT_FALSE(foundation::CopyFileStreamed(File("missing.txt"), File("t.txt"), false));
    EXPECT_TRUE(s_errors.empty()); // a missing source is no error to show

    testing_support::WriteFileBytes(File("s.txt"), "text");
    // The source exists this time, so the failure lies with the target: copying does not create
    // missing folders. It is shown exactly once, with both full paths.
    EXPECT_FALSE(foundation::CopyFileStreamed(File("s.txt"), File("no\\such\\t.txt"), false));
    EXPECT_EQ(s_errors,
              std::vector<std::string>{"Cannot copy file " + File("s.txt") + " to " + File("no\\such\\t.txt")});
    EXPECT_FALSE(foundation::CopyFileStreamed(File("s.txt"), File("absent.txt"), true)); // append needs a target
}

TEST_F(FileProceduresTest, ForceDirectoriesAndWriteLine)
{
    EXPECT_FALSE(foundation::ForceDirectories(""));
    EXPECT_TRUE(foundation::ForceDirectories(File("a\\b\\c")));
    EXPECT_TRUE(foundation::DirectoryExists(File("a\\b\\c")));
    // Covers two things at once: a trailing backslash is accepted, and a folder that already
    // exists counts as success.
    EXPECT_TRUE(foundation::ForceDirectories(File("a\\b\\c\\")));
    testing_support::WriteFileBytes(File("plain"), "");
    // A file occupies the name "plain", so no folder can be created beneath it.
    EXPECT_FALSE(foundation::ForceDirectories(File("plain\\sub")));

    const HANDLE handle = foundation::FileCreate(File("lines.txt"), 0);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(foundation::FileWriteLine(handle, "first"));
    // An empty text still writes its CR LF, which makes 7 + 2 = 9 bytes in the file.
    EXPECT_TRUE(foundation::FileWriteLine(handle, ""));
    ::CloseHandle(handle);
    EXPECT_EQ(testing_support::ReadFileBytes(File("lines.txt")), "first\r\n\r\n");
}

TEST_F(FileProceduresTest, ForceDirectoriesCreatesNothingOfTheShare)
{
    const std::string share = "\\\\localhost\\C$\\";
    if (!foundation::DirectoryExists(share))
        GTEST_SKIP() << "Wine: no administrative share \\\\localhost\\C$";
    const std::string local = m_temp.Path();
    const std::string below = share + local.substr(3) + "unc\\deep";
    EXPECT_TRUE(foundation::ForceDirectories(below));
    EXPECT_TRUE(foundation::DirectoryExists(File("unc\\deep")));
}

TEST_F(FileProceduresTest, CopyNamesByStyle)
{
    testing_support::WriteFileBytes(File("report.txt"), "");
    const std::string name = File("report.txt");
    // The default style puts the number in front and counts from 1, taking the first name that is
    // not in use.
    EXPECT_EQ(foundation::MakeCopyName(name, false), File("Copy (1) report.txt"));
    testing_support::WriteFileBytes(File("Copy (1) report.txt"), "");
    EXPECT_EQ(foundation::MakeCopyName(name, false), File("Copy (2) report.txt"));

    // Style 1 numbers before the extension and counts from 2. The "Copy (n)" file made above plays
    // no part, since only names of the current style are tried.
    foundation::g_fileOperationSettings.typeOfDuplicatedRename = 1;
    EXPECT_EQ(foundation::MakeCopyName(name, false), File("report (2).txt"));
    testing_support::WriteFileBytes(File("report (2).txt"), "");
    EXPECT_EQ(foundation::MakeCopyName(name, false), File("report (3).txt"));
    // A name that is not taken comes back unchanged.
    EXPECT_EQ(foundation::MakeCopyName(File("fresh.txt"), false), File("fresh.txt"));

    foundation::g_fileOperationSettings.typeOfDuplicatedRename = 2;
    EXPECT_EQ(foundation::MakeCopyName(name, false), File("report(2).txt"));
    ASSERT_TRUE(foundation::CreateDirectory(File("folder.d")));
    // With true the name is treated as a folder's, so the dot starts no extension and the number
    // goes to the very end, not to folder(2).d.
    EXPECT_EQ(foundation::MakeCopyName(File("folder.d"), true), File("folder.d(2)"));
}

TEST_F(FileProceduresTest, TextGuessAndWholeFiles)
{
    struct Case
    {
        const char* name;
        std::string content;
        bool text;
    };
    // Tab, line ends, form feed and 0x1A pass as text; NUL and escape do not. After a UTF-16 mark,
    // whole units are judged in that byte order: 01 04 read little-endian is U+0401, while 00 01
    // read big-endian is the control character U+0001. Contents with embedded NULs need an
    // explicit length, or the literal would end at the first one.
    const Case cases[] = {
        {"plain.txt", "line\r\n\tindented\f\x1A", true},
        {"empty.txt", "", true},
        {"nul.bin", std::string("ab\0cd", 5), false},
        {"escape.bin", "colour \x1B[0m", false},
        {"utf8.txt", "\xEF\xBB\xBFtext", true},
        {"utf16.txt", std::string("\xFF\xFEt\0e\0x\0t\0\x01\x04", 12), true}, // U+0401 is no control character
        {"utf16be.txt", std::string("\xFE\xFF\0t\0\x01", 6), false},
        {"late-nul.txt", std::string(4096, 'a') + std::string(1, '\0'), true}, // only the first 4096 bytes count
    };
    for (const Case& c : cases)
    {
        testing_support::WriteFileBytes(File(c.name), c.content);
        EXPECT_EQ(foundation::LooksLikeTextFile(File(c.name)), c.text) << c.name;
        // The bytes come back unaltered, byte order mark and NULs included.
        EXPECT_EQ(foundation::ReadFileToString(File(c.name)), c.content) << c.name;
    }
    EXPECT_FALSE(foundation::LooksLikeTextFile(File("missing.txt")));
    // A missing file reads like an empty one, so a caller who must tell them apart has to check
    // for existence separately.
    EXPECT_EQ(foundation::ReadFileToString(File("missing.txt")), "");
}

TEST_F(FileProceduresTest, DeleteTreeRemovesEverythingButFollowsNoLink)
{
    ASSERT_TRUE(foundation::ForceDirectories(File("tree\\sub\\deeper")));
    testing_support::WriteFileBytes(File("tree\\a.txt"), "a");
    testing_support::WriteFileBytes(File("tree\\sub\\deeper\\b.txt"), "b");
    testing_support::WriteFileBytes(File("tree\\sub\\protected.txt"), "p");
    // These attributes must not stop the removal of the tree.
    ASSERT_TRUE(foundation::FileSetAttr(File("tree\\sub\\protected.txt"),
                                        foundation::kAttrReadOnly | foundation::kAttrHidden | foundation::kAttrSystem));

    ASSERT_TRUE(foundation::ForceDirectories(File("outside")));
    testing_support::WriteFileBytes(File("outside\\keep.txt"), "keep");
    // The result is kept, not asserted, so that the rest of the deletion is still checked where
    // junctions are unavailable.
    const bool junction =
        foundation::CreateJunction(testing_support::Wide(File("outside")), testing_support::Wide(File("tree\\link")));

    foundation::DeleteFileOrFolderTree(File("tree"));
    EXPECT_FALSE(foundation::FileOrDirExists(File("tree")));
    // Had the deletion descended through tree\link, this file would be gone.
    EXPECT_TRUE(foundation::FileExists(File("outside\\keep.txt")));
    testing_support::WriteFileBytes(File("single.txt"), "x");
    foundation::DeleteFileOrFolderTree(File("single.txt"));
    EXPECT_FALSE(foundation::FileExists(File("single.txt")));
    if (!junction)
        GTEST_SKIP() << "Wine: junctions cannot be created here, so the link was not in the tree";
}

TEST_F(FileProceduresTest, DeleteGoesThroughTheFileSourcesWhenPluggedIn)
{
    // Being static, it can be written by the lambda without a capture.
    static std::string deleted;
    foundation::FileProcedureServices services;
    services.deleteTree = [](const std::string& path) { deleted = path; };
    foundation::SetFileProcedureServices(services);
    testing_support::WriteFileBytes(File("x.txt"), "x");
    foundation::DeleteFileOrFolderTree(File("x.txt"));
    EXPECT_EQ(deleted, File("x.txt"));
    // The plugged-in deleteTree replaces the built-in removal entirely: it only noted the path, so
    // the file is still there.
    EXPECT_TRUE(foundation::FileExists(File("x.txt")));
}

} // namespace
