/*
 * Checks how loading an archiver configuration looks for each section's program and disables the
 * sections whose program is not found. The tests work on the real environment: copies of the
 * running test program stand in for archivers, while PATH and the current folder are redirected by
 * scoped objects that put them back at the end. Both settings belong to the whole process, so
 * these tests must not share it with others running at the same time.
 */
#include "TestData.h"
#include "filesources/archives/MultiArc.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace filesources
{
namespace
{

using testing_support::Narrow;
using testing_support::Wide;

// Sets an environment variable for the test's length.
class ScopedVariable
{
public:
    ScopedVariable(const wchar_t* name, const std::string& value)
        : m_name(name)
    {
        // The size is the Windows limit for one variable including its terminator, so a value
        // cannot be too long for it.
        wchar_t buffer[32767];
        const DWORD length = ::GetEnvironmentVariableW(name, buffer, 32767);
        // A length of 0 makes the destructor pass nullptr, which removes the variable instead of
        // leaving the test's value behind.
        m_had = length > 0;
        m_old.assign(buffer, length);
        ::SetEnvironmentVariableW(name, Wide(value).c_str());
    }
    ~ScopedVariable() { ::SetEnvironmentVariableW(m_name, m_had ? m_old.c_str() : nullptr); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const wchar_t* m_name;
    std::wstring m_old;
    bool m_had = false;
};

// Moves the whole process to another folder and back. Declare it after the TestFolder it points
// into: it is then destroyed first, and Windows does not remove a folder that is a process's
// current one.
class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const std::string& folder)
    {
        wchar_t buffer[MAX_PATH];
        m_old.assign(buffer, ::GetCurrentDirectoryW(MAX_PATH, buffer));
        ::SetCurrentDirectoryW(Wide(folder).c_str());
    }
    ~ScopedCurrentFolder() { ::SetCurrentDirectoryW(m_old.c_str()); }

private:
    std::wstring m_old;
};

std::string ThisProgram()
{
    wchar_t buffer[MAX_PATH];
    // The returned length excludes the terminator and so gives the string's exact size.
    return Narrow(std::wstring(buffer, ::GetModuleFileNameW(nullptr, buffer, MAX_PATH)));
}

// The ASSERT leaves only this helper; the calling test goes on after a failed copy.
void CopyProgram(const std::string& target)
{
    ASSERT_TRUE(::CopyFileW(Wide(ThisProgram()).c_str(), Wide(target).c_str(), FALSE)) << target;
}

TEST(MultiArcAutoConfigure, FindsProgramsOnThePathAndByFallBackButNeverInTheCurrentFolder)
{
    const testing_support::TestFolder folder;
    const std::string tools = folder / "tools";
    const std::string current = folder / "current";
    ASSERT_TRUE(::CreateDirectoryW(Wide(tools).c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(Wide(current).c_str(), nullptr));
    CopyProgram(tools + "\\arcprog.exe");
    CopyProgram(current + "\\curprog.exe");
    // The first folder does not exist, so the search has to carry on to the second.
    const ScopedVariable path(L"PATH", "C:\\nowhere;" + tools);
    const ScopedVariable variable(L"RAVLEN_TEST_TOOLS", tools);
    const ScopedCurrentFolder inCurrent(current);

    const std::string file = folder / "multiarc.ini";
    testing_support::WriteFileBytes(file, "[BARE]\nArchiver=arcprog\n"
                                          "[FALLBACK]\nArchiver=missing.exe\nFallBackArchivers=nothere,arcprog\n"
                                          "[VARIABLE]\nArchiver=%RAVLEN_TEST_TOOLS%\\arcprog.exe\n"
                                          "[GONE]\nArchiver=gone.exe\nExtension=gone\n"
                                          "[CURRENT]\nArchiver=curprog.exe\nFallBackArchivers=curprog\n");
    TMultiArcList list;
    list.LoadFromFile(file);
    ASSERT_EQ(list.GetCount(), 5);
    // Without the spelled-out return type the lambda would return a copy of the item.
    const auto item = [&](int index) -> const TMultiArcItem& { return *list.GetItem(index); };
    EXPECT_TRUE(item(0).Enabled);
    // A bare "arcprog" is completed with ".exe", and the full path where it was found is stored.
    EXPECT_EQ(item(0).Archiver, tools + "\\arcprog.exe");
    EXPECT_TRUE(item(1).Enabled);
    // "missing.exe" fails, then the fall-backs are tried in order: "nothere" fails too and
    // "arcprog" is found.
    EXPECT_EQ(item(1).Archiver, tools + "\\arcprog.exe");
    EXPECT_TRUE(item(2).Enabled);
    // The variable is expanded for the lookup only; the item keeps the text as written.
    EXPECT_EQ(item(2).Archiver, "%RAVLEN_TEST_TOOLS%\\arcprog.exe");
    EXPECT_FALSE(item(3).Enabled);
    // A disabled item keeps its program name and still matches its extension.
    EXPECT_EQ(item(3).Archiver, "gone.exe");
    EXPECT_TRUE(item(3).MatchesFileName("a.gone"));
    // "curprog.exe" does exist in the current folder, both as program and as fall-back, and still
    // must not count as found.
    EXPECT_FALSE(item(4).Enabled) << item(4).Archiver;

    // Saved as configured: the next load keeps what it finds.
    TMultiArcList again;
    again.LoadFromFile(file);
    ASSERT_EQ(again.GetCount(), 5);
    EXPECT_EQ(again.GetItem(2)->Archiver, "%RAVLEN_TEST_TOOLS%\\arcprog.exe");
    EXPECT_FALSE(again.GetItem(3)->Enabled);
    EXPECT_EQ(again.ComputeSignature(0), list.ComputeSignature(0));
}

TEST(MultiArcAutoConfigure, OurDefaultFileLoadsAndDisablesTheArchiversThisMachineLacks)
{
    const testing_support::TestFolder folder;
    const std::string file = folder / "multiarc.ini";
    // Loaded from a copy, because the first load writes the configured result back to the file.
    testing_support::WriteFileBytes(file, testing_support::ReadTestData("../../resources/default/multiarc.ini"));
    // PATH names just this folder, which holds only the ini file, so the search along it finds no
    // program on any machine.
    const ScopedVariable path(L"PATH", folder.Path());
    TMultiArcList list;
    list.LoadFromFile(file);
    ASSERT_GE(list.GetCount(), 3);
    for (int index = 0; index < list.GetCount(); ++index)
    {
        const TMultiArcItem& item = *list.GetItem(index);
        SCOPED_TRACE(list.GetName(index));
        EXPECT_FALSE(item.Enabled) << "no archiver is installed here";
        EXPECT_FALSE(item.List.empty());
        EXPECT_FALSE(item.Signatures().empty());
        EXPECT_FALSE(item.Format.empty());
    }
    // The control key in the file shows that the result was saved, so a later load skips the
    // search.
    EXPECT_NE(testing_support::ReadFileBytes(file).find("FirstTime=0"), std::string::npos);
}

} // namespace
} // namespace filesources
