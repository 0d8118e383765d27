/*
 * Checks the expansion of path variables and the helpers that work on paths and file lists. The
 * fixture registers a fake variable list, a fake clock and two fixed folders in global state, and
 * removes them afterwards. The remaining tests need no such set-up: they pass in a simple text
 * measure or small file and list types that offer the methods the functions call.
 */
#include "foundation/LocalClock.h"
#include "foundation/PathVariables.h"
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using foundation::ExpandVariables;

// Keeps the variables in memory and counts the writes, so a test can see when the date is renewed
// and not just what it reads as.
class FakeVariables : public foundation::PathVariableList
{
public:
    struct Entry
    {
        std::string name;
        std::string path;
    };
    std::vector<Entry> entries;
    // Counts writes to whichever entry; the date test takes them as date renewals because its
    // other steps just read.
    int dateWrites = 0;

    size_t VariableCount() const override { return entries.size(); }
    const std::string& VariableName(size_t index) const override { return entries[index].name; }
    const std::string& VariablePath(size_t index) const override { return entries[index].path; }
    void SetVariablePath(size_t index, std::string path) override
    {
        ++dateWrites;
        entries[index].path = std::move(path);
    }
};

// Moved forward by the date test; FakeNow hands it to the code under test as the local time.
rtl::TDateTime s_now = 0;
rtl::TDateTime FakeNow()
{
    return s_now;
}

class PathVariablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The date starts out old on purpose, so a correct result shows that it was renewed. The
        // desktop path ends in '\' and the documents path does not.
        m_list.entries = {{"%$DESKTOP%", "C:\\Users\\me\\Desktop\\"},
                          {"%RV_TODAYSDATE%", "1980-01-01"},
                          {"%$PERSONAL%", "C:\\Users\\me\\Documents"}};
        // One minute before midnight, so a small step forward reaches the next day.
        s_now = rtl::EncodeDate(2026, 12, 20) + rtl::EncodeTime(23, 59, 0, 0);
        foundation::SetLocalClock(&FakeNow);
        foundation::SetPathVariableFolders("C:\\Apps\\Ravlen\\", "C:\\Apps\\Ravlen\\settings\\");
        foundation::SetPathVariableList(&m_list);
    }
    void TearDown() override
    {
        // The list is registered by address and is a member of the fixture, so it has to be taken
        // out before the fixture is destroyed.
        foundation::UnregisterPathVariableList(&m_list);
        foundation::SetLocalClock(nullptr);
        foundation::SetPathVariableFolders("", "");
    }

    FakeVariables m_list;
};

TEST_F(PathVariablesTest, FolderAndListVariablesExpand)
{
    // The value ends in '\' and the text goes on with '\'; the result has just one of them.
    EXPECT_EQ(ExpandVariables("%$DESKTOP%\\x"), "C:\\Users\\me\\Desktop\\x");
    // Folder variables ignore case and are replaced wherever they occur.
    EXPECT_EQ(ExpandVariables("%rv_config_path%\\a;%RV_CONFIG_PATH%\\b"),
              "C:\\Apps\\Ravlen\\settings\\a;C:\\Apps\\Ravlen\\settings\\b");
    EXPECT_EQ(ExpandVariables("%Navigator_Path%\\ravlen.exe"), "C:\\Apps\\Ravlen\\ravlen.exe");
    // A list variable is looked for in its own case, then replaced in any case.
    EXPECT_EQ(ExpandVariables("%$desktop%\\x"), "%$desktop%\\x");
    // The second spelling is the exact one, so the variable is found, and both occurrences are
    // then replaced.
    EXPECT_EQ(ExpandVariables("%$desktop%\\x;%$DESKTOP%\\y"), "C:\\Users\\me\\Desktop\\x;C:\\Users\\me\\Desktop\\y");
    // A name that neither the folders, the list nor the environment knows stays in the text.
    EXPECT_EQ(ExpandVariables("%RAVLEN_NO_SUCH_VARIABLE%\\x"), "%RAVLEN_NO_SUCH_VARIABLE%\\x");
    EXPECT_EQ(ExpandVariables(""), "");
}

TEST_F(PathVariablesTest, DateVariableIsRenewedOnceADay)
{
    EXPECT_EQ(ExpandVariables("C:\\Logs\\x"), "C:\\Logs\\x");
    EXPECT_EQ(m_list.dateWrites, 0); // no '%': the date is not touched

    EXPECT_EQ(ExpandVariables("log_%RV_TODAYSDATE%.txt"), "log_2026-12-20.txt");
    EXPECT_EQ(ExpandVariables("%RV_TODAYSDATE%"), "2026-12-20");
    // Two expansions on the same day cost one write, made by the first of them.
    EXPECT_EQ(m_list.dateWrites, 1);

    // TDateTime counts days, so this is two minutes: 23:59 becomes 00:01 and the stored date is
    // out of date again.
    s_now += 2.0 / 24 / 60; // 00:01 of the next day
    EXPECT_EQ(ExpandVariables("%RV_TODAYSDATE%"), "2026-12-21");
    EXPECT_EQ(m_list.dateWrites, 2);
}

TEST_F(PathVariablesTest, PathVariablesOnlyAndBack)
{
    // The first occurrence is replaced, whatever its case, and the second stays. Slashes are
    // turned into '\' as well.
    EXPECT_EQ(foundation::ExpandPathVariables("%navigator_path%/doc/%NAVIGATOR_PATH%"),
              "C:\\Apps\\Ravlen\\doc\\%NAVIGATOR_PATH%");
    // Variables from the list are left to ExpandVariables.
    EXPECT_EQ(foundation::ExpandPathVariables("%$DESKTOP%\\x"), "%$DESKTOP%\\x");
    EXPECT_EQ(foundation::ReplacePathsWithVariables("C:/Apps/Ravlen/plugins/x.wcx"),
              "%NAVIGATOR_PATH%\\plugins\\x.wcx");
    EXPECT_EQ(foundation::ReplacePathsWithVariables("c:\\apps\\ravlen\\x"), "c:\\apps\\ravlen\\x"); // case-sensitive
    // The configuration folder was inside the program folder until now. Moved elsewhere, it shares
    // no beginning with that folder, so the result must come from its own variable.
    foundation::SetPathVariableFolders("C:\\Apps\\Ravlen\\", "D:\\Conf\\");
    EXPECT_EQ(foundation::ReplacePathsWithVariables("D:\\Conf\\ravlen.log"), "%RV_CONFIG_PATH%\\ravlen.log");
}

// Stands in for a font measure: ten units a byte, so a width of 310 leaves room for 31 ASCII
// characters.
int TenPixelsPerCharacter(std::string_view text)
{
    return static_cast<int>(text.size()) * 10;
}

TEST(PathUtilities, ShortenPathToWidth)
{
    struct Case
    {
        const char* path;
        int width;
        const char* shortened;
    };
    // A width of 0 means no limit. The full path has 34 characters and needs 340; at 310 "Ravlen"
    // gives way to "..", which needs 300, and at 250 "Program Files" goes too, leaving 160. At 100
    // even the file name does not fit, and dots replace it. A name without folders is cut at its
    // end: seven letters and "..." fill exactly 100.
    const Case cases[] = {
        {"C:\\Program Files\\Ravlen\\ravlen.exe", 0, "C:\\Program Files\\Ravlen\\ravlen.exe"},
        {"C:\\Program Files\\Ravlen\\ravlen.exe", 400, "C:\\Program Files\\Ravlen\\ravlen.exe"},
        {"C:\\Program Files\\Ravlen\\ravlen.exe", 310, "C:\\Program Files\\..\\ravlen.exe"},
        {"C:\\Program Files\\Ravlen\\ravlen.exe", 250, "C:\\..\\ravlen.exe"},
        {"C:\\Program Files\\Ravlen\\ravlen.exe", 100, "C:\\...."},
        {"C:\\", 100, "C:\\"},
        {"averyverylongname", 200, "averyverylongname"},
        {"averyverylongname", 100, "averyve..."},
        // A network path keeps its "\\", which belongs to the server name.
        {"\\\\server\\share\\projects\\report.txt", 400, "\\\\server\\share\\projects\\report.txt"},
        {"\\\\server\\share\\projects\\report.txt", 300, "\\\\server\\share\\..\\report.txt"},
        {"\\\\server\\share\\projects\\report.txt", 230, "\\\\server\\..\\report.txt"},
        {"\\\\server\\share\\", 400, "\\\\server\\share"},
        {"\\\\server", 400, "\\\\server\\"},
        {"\\\\?\\UNC\\server\\share\\x", 400, "\\\\?\\UNC\\server\\share\\x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(foundation::ShortenPathToWidth(c.path, &TenPixelsPerCharacter, c.width), c.shortened)
            << c.path << " in " << c.width;
}

TEST(PathUtilities, AnyPathAndExeExtension)
{
    EXPECT_TRUE(foundation::IsInAnyPath("C:\\Temp;D:\\Work\\", "d:\\work\\sub\\x.txt", ';'));
    // A listed folder matches itself too, with or without its trailing '\' and in either case.
    EXPECT_TRUE(foundation::IsInAnyPath("C:\\Temp;D:\\Work\\", "C:\\TEMP", ';'));
    EXPECT_FALSE(foundation::IsInAnyPath("C:\\Temp;D:\\Work\\", "C:\\Temporary", ';'));
    // The list consists of empty entries, and an empty entry contains no path.
    EXPECT_FALSE(foundation::IsInAnyPath(";", "C:\\x", ';'));

    EXPECT_EQ(foundation::EnsureExeExtension("tool.EXE"), "tool.EXE");
    // Another extension is replaced, not extended, while an existing ".EXE" keeps its case.
    EXPECT_EQ(foundation::EnsureExeExtension("C:\\bin\\run.bat"), "C:\\bin\\run.exe");
    EXPECT_EQ(foundation::EnsureExeExtension("tool"), "tool.exe");
}

// Has no base class; it fits the functions under test through the names of its methods. The tests
// fill it by position, so the order of the fields matters.
struct FakeFile
{
    std::string path; // with trailing '\'
    std::string name;
    bool directory = false;

    std::string GetFullPath() const { return path + name; }
    std::string GetName() const { return name; }
    std::string GetPath() const { return path; }
    void SetPath(std::string value) { path = std::move(value); }
    bool IsDirectory() const { return directory; }
    bool IsLinkToDirectory() const { return false; }
};

// Owns its files through unique_ptr. GetItem hands out a plain pointer that the caller must not
// delete and that stays valid when more files are added.
struct FakeFiles
{
    std::string path;
    std::vector<std::unique_ptr<FakeFile>> files;

    int GetCount() const { return static_cast<int>(files.size()); }
    FakeFile* GetItem(size_t index) const { return files[index].get(); }
    std::string GetPath() const { return path; }
    void SetPath(std::string value) { path = std::move(value); }
    void Add(std::string filePath, std::string name, bool directory)
    {
        // Builds the file with braces first and moves it in, because make_unique uses parentheses,
        // which could not fill a plain struct before C++20.
        files.push_back(std::make_unique<FakeFile>(FakeFile{std::move(filePath), std::move(name), directory}));
    }
};

TEST(PathUtilities, PathInFileListAndFileMatchesPathList)
{
    FakeFiles list;
    list.Add("C:\\", "A", true);
    list.Add("C:\\", "f.txt", false);
    EXPECT_TRUE(foundation::IsPathInFileList(list, "C:\\A"));
    // A path below a listed directory counts at whatever depth, but "C:\AB" does not lie below
    // "C:\A".
    EXPECT_TRUE(foundation::IsPathInFileList(list, "C:\\A\\x\\y.txt"));
    EXPECT_FALSE(foundation::IsPathInFileList(list, "C:\\AB"));
    EXPECT_TRUE(foundation::IsPathInFileList(list, "C:\\F.TXT"));
    // The listed entry is a file, so nothing can lie below it.
    EXPECT_FALSE(foundation::IsPathInFileList(list, "C:\\f.txt\\x"));

    const FakeFile file{"C:\\dir\\", "notes.txt", false};
    const FakeFile folder{"C:\\dir\\", "notes", true};
    EXPECT_FALSE(foundation::FileMatchesPathList(file, {"*.doc"}));
    // One matching entry is enough, and an entry may itself hold several masks separated by ';'.
    EXPECT_TRUE(foundation::FileMatchesPathList(file, {"*.doc", "*.bak;*.txt"}));
    // A mask with a folder in it also requires the file to be in that folder.
    EXPECT_TRUE(foundation::FileMatchesPathList(file, {"C:\\dir\\*.txt"}));
    EXPECT_FALSE(foundation::FileMatchesPathList(file, {"D:\\dir\\*.txt"}));
    EXPECT_FALSE(foundation::FileMatchesPathList(file, {"notes*\\"})); // folders only
    EXPECT_TRUE(foundation::FileMatchesPathList(folder, {"notes*\\"}));
}

TEST(PathUtilities, RebaseFileList)
{
    FakeFiles inside;
    inside.path = "C:\\base\\sub\\";
    inside.Add("C:\\base\\sub\\", "a.txt", false);
    inside.Add("C:\\base\\sub\\deep\\", "b.txt", false);
    // The list lies below the base, so the base is cut off and relative paths remain, both in the
    // list and in its files.
    foundation::RebaseFileList("C:\\base\\", inside);
    EXPECT_EQ(inside.path, "sub\\");
    EXPECT_EQ(inside.files[0]->path, "sub\\");
    EXPECT_EQ(inside.files[1]->path, "sub\\deep\\");

    FakeFiles elsewhere;
    elsewhere.path = "C:\\base\\";
    elsewhere.Add("C:\\base\\", "a.txt", false);
    elsewhere.Add("C:\\base\\deep\\", "b.txt", false);
    // The list lies outside the new base, so its own folder is exchanged for that base, which gets
    // a trailing '\'. The part below the list's folder is kept: "C:\base\deep\" becomes
    // "D:\target\deep\".
    foundation::RebaseFileList("D:\\target", elsewhere);
    EXPECT_EQ(elsewhere.path, "D:\\target\\");
    EXPECT_EQ(elsewhere.files[0]->path, "D:\\target\\");
    EXPECT_EQ(elsewhere.files[1]->path, "D:\\target\\deep\\");
}

} // namespace
