#include "foundation/FilePrimitives.h"
#include "foundation/Links.h"
#include "foundation/SystemText.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{

using testing_support::TestFolder;
using testing_support::WriteFileBytes;

std::wstring Wide(const std::string& name)
{
    return foundation::detail::WideFromUtf8(name);
}

DWORD LinkCount(const std::string& name)
{
    HANDLE file = ::CreateFileW(Wide(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION information{};
    ::GetFileInformationByHandle(file, &information);
    ::CloseHandle(file);
    return information.nNumberOfLinks;
}

TEST(Links, HardLinksAreCreatedAndCounted)
{
    TestFolder folder;
    const std::string original = folder / "original.txt";
    WriteFileBytes(original, "data");
    ASSERT_TRUE(foundation::CreateHardLink(original, folder / "second.txt")) << ::GetLastError();
    ASSERT_TRUE(foundation::CreateHardLink(original, folder / "third \xC3\xA9.txt")) << ::GetLastError();
    EXPECT_EQ(LinkCount(original), 3u);
    EXPECT_EQ(testing_support::ReadFileBytes(folder / "second.txt"), "data");
}

TEST(Links, HardLinkRefusals)
{
    TestFolder folder;
    const std::string original = folder / "original.txt";
    WriteFileBytes(original, "data");
    WriteFileBytes(folder / "taken.txt", "other");

    EXPECT_FALSE(foundation::CreateHardLink(original, folder / "taken.txt"));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(testing_support::ReadFileBytes(folder / "taken.txt"), "other");

    ASSERT_TRUE(::CreateDirectoryW(Wide(folder / "dir").c_str(), nullptr));
    EXPECT_FALSE(foundation::CreateHardLink(folder / "dir", folder / "dirlink"));
    EXPECT_EQ(::GetLastError(), 336u) << "ERROR_DIRECTORY_NOT_SUPPORTED";

    EXPECT_FALSE(foundation::CreateHardLink(folder / "missing.txt", folder / "new.txt"));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Creates a junction, or skips the test where the file system keeps no reparse data.
bool MakeJunction(const std::string& target, const std::string& link)
{
    return foundation::CreateJunction(Wide(target), Wide(link));
}

TEST(Links, JunctionsReadBackWithoutTheNtPrefixAndChainsResolve)
{
    TestFolder folder;
    const std::string target = folder / "target";
    ASSERT_TRUE(::CreateDirectoryW(Wide(target).c_str(), nullptr));
    if (!MakeJunction(target, folder / "first"))
    {
        const DWORD error = ::GetLastError();
        EXPECT_EQ(::GetFileAttributesW(Wide(folder / "first").c_str()), INVALID_FILE_ATTRIBUTES)
            << "a failed junction leaves no folder";
        GTEST_SKIP() << "Wine: FSCTL_SET_REPARSE_POINT fails (error " << error << ")";
    }
    EXPECT_TRUE(foundation::IsFolderLinkAttr(static_cast<int32_t>(foundation::FileGetAttr(folder / "first"))));
    EXPECT_EQ(foundation::ReadLinkTarget(folder / "first"), target);
    ASSERT_TRUE(MakeJunction(folder / "first", folder / "second"));
    EXPECT_EQ(foundation::ResolveLinkChain(folder / "second"), target);
    EXPECT_EQ(foundation::LinkTargetAttr(folder / "second"), static_cast<int32_t>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST(Links, LoopsAndBrokenChainsResolveToNothing)
{
    TestFolder folder;
    if (!MakeJunction(folder / "b", folder / "a"))
        GTEST_SKIP() << "Wine: FSCTL_SET_REPARSE_POINT fails (error " << ::GetLastError() << ")";
    // "a" leads to "b", which does not exist yet: a broken link.
    EXPECT_EQ(foundation::ResolveLinkChain(folder / "a"), "");
    ASSERT_TRUE(MakeJunction(folder / "a", folder / "b"));
    EXPECT_EQ(foundation::ResolveLinkChain(folder / "a"), "");
    EXPECT_EQ(foundation::LinkTargetAttr(folder / "a"), -1);
    EXPECT_EQ(foundation::ReadLinkTarget(folder / "plain"), "");
}

TEST(Links, SymbolicLinksFollowThePrivilege)
{
    TestFolder folder;
    const std::string file = folder / "file.txt";
    const std::string dir = folder / "dir";
    WriteFileBytes(file, "data");
    ASSERT_TRUE(::CreateDirectoryW(Wide(dir).c_str(), nullptr));
    EXPECT_FALSE(foundation::CreateSymbolicLink("missing.txt", folder / "none")) << "no target, no link";

    if (!foundation::HasSymlinkPrivilege())
    {
        EXPECT_FALSE(foundation::CreateSymbolicLink(file, folder / "filelink"));
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
        // A folder falls back to a junction to the full target path, from a relative target too.
        if (!foundation::CreateSymbolicLink("dir", folder / "dirlink"))
            GTEST_SKIP() << "Wine: FSCTL_SET_REPARSE_POINT fails (error " << ::GetLastError() << ")";
        EXPECT_EQ(foundation::ReadLinkTarget(folder / "dirlink"), dir);
        return;
    }
    // A relative target stays relative in the link.
    ASSERT_TRUE(foundation::CreateSymbolicLink("file.txt", folder / "filelink")) << ::GetLastError();
    if (::GetFileAttributesW(Wide(folder / "filelink").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "Wine: CreateSymbolicLinkW answers TRUE and creates nothing";
    EXPECT_EQ(foundation::ReadLinkTarget(folder / "filelink"), "file.txt");
    EXPECT_EQ(foundation::ResolveLinkChain(folder / "filelink"), file);
}

} // namespace
