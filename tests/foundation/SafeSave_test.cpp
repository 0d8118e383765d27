// The safe save on real files: under every injected fault the old bytes survive (in the file, or in
// the copy the failure names), and a save keeps the file what it was: its hard links, the link it is
// reached through, its attributes, its identity and, under Wine, the host's mode bits.
#include "foundation/Links.h"
#include "foundation/SafeSave.h"
#include "foundation/SafeSaveHost.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using testing_support::ListFolder;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

// Three lines of 12 bytes each, 36 bytes in all. The cases pick new texts longer and shorter than
// this.
const std::string kOld = "old line 1\r\nold line 2\r\nold line 3\r\n";

// GoogleTest builds a new fixture for each test, so every test starts in its own folder and can
// compare the whole folder listing with what it expects.
class SafeSaveTest : public testing::Test
{
protected:
    // The fault function is set through a free function and would outlast the fixture. TearDown
    // also runs after an ASSERT has left the test body early, so the next test never starts with
    // this one's fault or with its reference to a parameter.
    void TearDown() override { foundation::SetSafeSaveFault(nullptr); }

    // The file's volume serial and index: what stays the same as long as it is the same file.
    static std::string Identity(const std::string& name)
    {
        // Asks for attributes only and shares reading and writing. A symbolic link is followed,
        // because the flag that opens the link itself is not given.
        HANDLE file = ::CreateFileW(Wide(name).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        BY_HANDLE_FILE_INFORMATION info{};
        const bool read = file != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file, &info);
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
        return read ? std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
                          std::to_string(info.nFileIndexLow)
                    : std::string("<none>");
    }

    // Must be declared before the two paths below, since members are initialized in declaration
    // order and both paths are built from the folder.
    TestFolder m_folder;
    const std::string m_file = m_folder / "notes.txt";
    // Handed to the helpers that run host commands. It lies inside the test folder, so they must
    // leave nothing there: the symbolic link test lists the folder after using it and expects no
    // third entry.
    const std::wstring m_hostResult = Wide(m_folder / "host-result");
};

// One row of the fault table: the state before the save, the steps made to fail and the status the
// save must then report.
struct FaultCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool existing;
    // The steps for which the fault function answers true. Steps not listed run for real.
    std::vector<foundation::SafeSaveStep> failing;
    std::string newText;
    foundation::SafeSaveStatus status;
};

class SafeSaveFault
    : public SafeSaveTest
    , public testing::WithParamInterface<FaultCase>
{
};

TEST_P(SafeSaveFault, TheOldBytesSurviveAndNothingElseStays)
{
    // The reference stays valid for the whole test, because GoogleTest keeps the parameter. The
    // lambda below may therefore capture it by reference.
    const FaultCase& fault = GetParam();
    if (fault.existing)
        WriteFileBytes(m_file, kOld);
    foundation::SetSafeSaveFault(
        [&fault](foundation::SafeSaveStep step)
        { return std::find(fault.failing.begin(), fault.failing.end(), step) != fault.failing.end(); });
    const foundation::SafeSaveResult result = foundation::SafeSaveFile(m_file, fault.newText);
    EXPECT_EQ(result.status, fault.status) << result.message;
    EXPECT_FALSE(result.message.empty());

    // If restoring fails as well, the old bytes can no longer be expected in the file itself, only
    // in the copy beside it. The two branches below follow from this.
    const bool restoreFails =
        std::find(fault.failing.begin(), fault.failing.end(), foundation::SafeSaveStep::Restore) != fault.failing.end();
    // Stays empty for a new file, so a failed first save must leave neither the file nor a
    // temporary behind.
    std::vector<std::string> expected;
    if (fault.existing)
        expected.push_back("notes.txt");
    if (restoreFails)
    {
        // The file is damaged; the copy that holds the old bytes is named and left in place.
        const std::vector<std::string> names = ListFolder(m_folder.Path());
        // ASSERT, because the next line indexes both entries. That line looks at both places, so
        // the order of the listing does not matter.
        ASSERT_EQ(names.size(), 2u);
        const std::string copy = names[0] == "notes.txt" ? names[1] : names[0];
        // The message must hold the full path of the copy, since that is how the user learns where
        // the old text is.
        EXPECT_NE(result.message.find(m_folder / copy), std::string::npos) << result.message;
        EXPECT_EQ(ReadFileBytes(m_folder / copy), kOld);
        expected.push_back(copy);
        std::sort(expected.begin(), expected.end());
    }
    else
    {
        // For a new file "<missing>" is expected, so a partly written file under the final name
        // would fail here.
        EXPECT_EQ(ReadFileBytes(m_file), fault.existing ? kOld : "<missing>");
    }
    std::vector<std::string> names = ListFolder(m_folder.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);

    // With the fault gone the same save must succeed. This shows that a failed save leaves nothing
    // that blocks the next one, even with a damaged file and a leftover copy in the folder.
    foundation::SetSafeSaveFault(nullptr);
    ASSERT_TRUE(foundation::SafeSaveFile(m_file, fault.newText).Succeeded());
    EXPECT_EQ(ReadFileBytes(m_file), fault.newText);
}

using Step = foundation::SafeSaveStep;
using Status = foundation::SafeSaveStatus;
// 36 + 36 + 10 = 82 bytes against the 36 of kOld, so a write that stops half way has already grown
// the file. "new" with 3 bytes covers the shrinking side. It must stand above the table, which
// copies it during static initialization.
const std::string kLonger = kOld + kOld + "and more\r\n";
// A failing Replace reports RenameFailed both for a new file and for an existing one. A failing
// WriteTemporary reports WriteFailed and comes before the existing file is touched. Only the last
// row lets Restore fail too.
const FaultCase kFaultCases[] = {
    {"NewFileDiskFull", false, {Step::WriteTemporary}, "new", Status::WriteFailed},
    {"NewFileRenameFails", false, {Step::Replace}, "new", Status::RenameFailed},
    {"NoRoomForTheCopy", true, {Step::WriteTemporary}, "new", Status::WriteFailed},
    {"WriteIntoTheFileFailsHalfWayLonger", true, {Step::Replace}, kLonger, Status::RenameFailed},
    {"WriteIntoTheFileFailsHalfWayShorter", true, {Step::Replace}, "new", Status::RenameFailed},
    {"WriteIntoTheFileFailsToEmpty", true, {Step::Replace}, "", Status::RenameFailed},
    {"RestoreFailsToo", true, {Step::Replace, Step::Restore}, kLonger, Status::RenameFailed},
};

INSTANTIATE_TEST_SUITE_P(Cases, SafeSaveFault, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Replacing the file by renaming a new one over it would break this: m_file would get a new index,
// and the other name would go on showing the old text.
TEST_F(SafeSaveTest, BothHardLinksShowTheNewTextAndStayOneFile)
{
    WriteFileBytes(m_file, kOld);
    const std::string other = m_folder / "other name.txt";
    ASSERT_TRUE(foundation::CreateHardLink(m_file, other)) << ::GetLastError();
    // Taken before the save and compared with both names afterwards, so two names that agree on
    // some new file would not pass.
    const std::string identity = Identity(m_file);

    ASSERT_TRUE(foundation::SafeSaveFile(m_file, "new text\r\n").Succeeded());
    EXPECT_EQ(ReadFileBytes(m_file), "new text\r\n");
    EXPECT_EQ(ReadFileBytes(other), "new text\r\n");
    EXPECT_EQ(Identity(m_file), identity);
    EXPECT_EQ(Identity(other), identity);
    EXPECT_EQ(ListFolder(m_folder.Path()).size(), 2u) << "no copy stays";
}

TEST_F(SafeSaveTest, KeepsTheAttributesAndTheIdentityAndWritesShorterTextWhole)
{
    WriteFileBytes(m_file, kOld);
    // Windows refuses to open a hidden file with CREATE_ALWAYS unless the hidden attribute is
    // passed too, so this also tries how the save opens an existing file.
    ASSERT_TRUE(::SetFileAttributesW(Wide(m_file).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    const std::string identity = Identity(m_file);
    ASSERT_TRUE(foundation::SafeSaveFile(m_file, "x").Succeeded());
    // One byte over 36: without the cut the file would be "x" followed by 35 old bytes.
    EXPECT_EQ(ReadFileBytes(m_file), "x") << "cut to the new length";
    EXPECT_EQ(::GetFileAttributesW(Wide(m_file).c_str()) & FILE_ATTRIBUTE_HIDDEN,
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(Identity(m_file), identity);
}

TEST_F(SafeSaveTest, AReadOnlyFileIsRefusedAndUntouched)
{
    WriteFileBytes(m_file, kOld);
    ASSERT_TRUE(::SetFileAttributesW(Wide(m_file).c_str(), FILE_ATTRIBUTE_READONLY));
    // EXPECT, not ASSERT: after a failure the test must still reach the line that clears the
    // attribute, because Windows does not delete a read-only file and the folder could not be
    // emptied.
    EXPECT_EQ(foundation::SafeSaveFile(m_file, "new").status, foundation::SafeSaveStatus::NotWritable);
    ::SetFileAttributesW(Wide(m_file).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFileBytes(m_file), kOld);
    EXPECT_EQ(ListFolder(m_folder.Path()).size(), 1u);
}

TEST_F(SafeSaveTest, TheHostModeBitsStay)
{
    if (!testing_support::IsWine())
        GTEST_SKIP() << "the host's mode bits exist under Wine only";
    WriteFileBytes(m_file, kOld);
    std::string output;
    // Sets the mode explicitly and reads it back before the save, so the last check does not
    // depend on the mode the host gives new files.
    ASSERT_TRUE(testing_support::RunHostCommand(
        "chmod 644 " + testing_support::ShellWord(testing_support::HostPath(Wide(m_file))), m_hostResult, output))
        << output;
    ASSERT_EQ(testing_support::HostMode(Wide(m_file), m_hostResult), "644");
    ASSERT_TRUE(foundation::SafeSaveFile(m_file, "new text\r\n").Succeeded());
    EXPECT_EQ(testing_support::HostMode(Wide(m_file), m_hostResult), "644");
}

TEST_F(SafeSaveTest, ThroughASymbolicLinkTheTargetChangesAndTheLinkStays)
{
    const std::string target = m_folder / "target.txt";
    const std::string link = m_folder / "link.txt";
    WriteFileBytes(target, kOld);
    // Under Wine the link is made on the host. On Windows creating one needs a privilege or
    // developer mode, so a refusal skips the test and does not fail it.
    if (testing_support::IsWine())
        ASSERT_TRUE(testing_support::MakeHostSymlink(Wide(target), Wide(link), m_hostResult));
    else if (!foundation::CreateSymbolicLink(target, link))
        GTEST_SKIP() << "no right to create symbolic links here (error " << ::GetLastError() << ")";

    // Saves under the link's name. A rename onto that name would put a plain file in the link's
    // place and leave the target with the old text.
    ASSERT_TRUE(foundation::SafeSaveFile(link, "through the link\r\n").Succeeded());
    EXPECT_EQ(ReadFileBytes(target), "through the link\r\n");
    EXPECT_EQ(ReadFileBytes(link), "through the link\r\n");
    if (testing_support::IsWine())
        EXPECT_TRUE(testing_support::IsHostSymlink(Wide(link), m_hostResult));
    else
        EXPECT_NE(::GetFileAttributesW(Wide(link).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    std::vector<std::string> names = ListFolder(m_folder.Path());
    std::sort(names.begin(), names.end());
    // The extra parentheses are needed: the macro would otherwise split its arguments at the comma
    // inside the braces.
    EXPECT_EQ(names, (std::vector<std::string>{"link.txt", "target.txt"})) << "no copy stays";
    // Wine deletes no host link through DeleteFileW; the test folder goes only without it.
    if (std::string output; testing_support::IsWine())
        testing_support::RunHostCommand("rm " + testing_support::ShellWord(testing_support::HostPath(Wide(link))),
                                        m_hostResult, output);
}

} // namespace
