/*
 * Checks a file source that owns a folder on disk and removes it when its last reference goes. The
 * tests copy the root path out of the source, drop the reference by assigning nullptr, and then
 * look at the disk, so the order of these three steps matters. Between creation and drop they
 * change what lies in or at the root: read-only files, links to other trees, another folder or a
 * junction under the same name. Data that must survive is kept in separate test folders and read
 * back afterwards.
 */
#include "filesources/FileSourceListOperation.h"
#include "filesources/FileSourceManager.h"
#include "filesources/filesystem/TempFileSystemFileSource.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Links.h"
#include "foundation/RunningPrograms.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

using testing_support::ListFolder;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

// Cuts off the last character without looking at it, so the path must not be empty and has to end
// in a delimiter.
std::string WithoutDelimiter(std::string path)
{
    path.pop_back();
    return path;
}

TEST(TempFileSystemFileSource, FreshFoldersDifferAndGoWithTheSource)
{
    ITempFileSystemFileSourceRef first = TTempFileSystemFileSource::GetFileSource();
    ITempFileSystemFileSourceRef second = TTempFileSystemFileSource::GetFileSource();
    // A copy, because the path is still needed after the source is gone.
    const std::string root = first->GetCurrentRootDir();
    ASSERT_TRUE(foundation::DirectoryExists(root));
    EXPECT_NE(root, second->GetCurrentRootDir());
    EXPECT_NE(first->GetCurrentAddress(), second->GetCurrentAddress());
    EXPECT_EQ(first->GetCurrentAddress(), WithoutDelimiter(root));
    // rfind from position 0 can only match at the very start, so 0 means that the root lies below
    // the program's temporary folder.
    EXPECT_EQ(root.rfind(foundation::GetProgramTempDir(), 0), 0u) << root;
    EXPECT_EQ(root.substr(root.size() - 5), ".tmp\\");
    EXPECT_TRUE(first->GetDeleteOnDestroy());

    // Everything else is the local file system's, found under its own class and the folder's address.
    EXPECT_TRUE(first->IsClass<TFileSystemFileSource>());
    EXPECT_FALSE(TFileSystemFileSource::GetSharedInstance()->IsInterface<ITempFileSystemFileSource>());
    // Both sides are brought to IFileSource pointers, so the comparison is about the same object
    // and not merely an equal address text.
    EXPECT_EQ(FileSourceManager()->Find<TTempFileSystemFileSource>(first->GetCurrentAddress()).Get(),
              static_cast<IFileSource*>(first.Get()));
    WriteFileBytes(root + "file.txt", "x");
    ASSERT_TRUE(foundation::CreateDirectory(root + "sub"));
    WriteFileBytes(root + "sub\\inner.txt", "y");
    // Windows refuses to delete a file while it is read-only, so the removal has to deal with the
    // attribute, here one level down.
    ASSERT_TRUE(foundation::FileSetAttr(root + "sub\\inner.txt", foundation::kAttrReadOnly | foundation::kAttrHidden));
    {
        // The braces end the operation before the source is dropped, so nothing it holds can delay
        // the removal checked below.
        auto operation = first->CreateListOperation(root);
        ASSERT_NE(operation, nullptr);
        operation->Execute();
        const auto files = dynamic_cast<TFileSourceListOperation&>(*operation).ReleaseFiles();
        std::vector<std::string> names;
        for (const TFile* file : *files)
            if (file->GetName() != "..")
                names.push_back(file->GetName());
        // Only file.txt and sub count: the listing doesn't go down to inner.txt, and ".." is left
        // out above.
        EXPECT_EQ(names.size(), 2u);
    }

    first = nullptr;
    EXPECT_FALSE(foundation::FileOrDirExists(root));
}

TEST(TempFileSystemFileSource, AnAdoptedFolderStaysUnlessDeletionIsAskedInTheSameCall)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::CreateDirectory(folder / "kept"));
    WriteFileBytes(folder / "kept\\k.txt", "k");
    ASSERT_TRUE(foundation::CreateDirectory(folder / "adopted"));
    WriteFileBytes(folder / "adopted\\a.txt", "a");

    ITempFileSystemFileSourceRef kept = TTempFileSystemFileSource::CreateWithPath(folder / "kept\\");
    EXPECT_EQ(kept->GetCurrentRootDir(), folder / "kept\\");
    EXPECT_FALSE(kept->GetDeleteOnDestroy());
    // The last reference going before the caller decided anything: the user's folder stays.
    kept = nullptr;
    // Given without a trailing delimiter, unlike the kept folder above, so both spellings of a
    // path are covered.
    ITempFileSystemFileSourceRef adopted =
        TTempFileSystemFileSource::CreateWithPath(folder / "adopted", TAdoptedFolder::Delete);
    EXPECT_EQ(adopted->GetCurrentAddress(), folder / "adopted");
    EXPECT_TRUE(adopted->GetDeleteOnDestroy());
    adopted = nullptr;
    EXPECT_EQ(ListFolder(folder.Path()), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(ReadFileBytes(folder / "kept\\k.txt"), "k");

    // A path that isn't an existing folder is not created: a fresh folder is made instead.
    ITempFileSystemFileSourceRef fresh = TTempFileSystemFileSource::CreateWithPath(folder / "missing\\deeper");
    EXPECT_EQ(fresh->GetCurrentRootDir().rfind(foundation::GetProgramTempDir(), 0), 0u);
    EXPECT_TRUE(fresh->GetDeleteOnDestroy()) << "a fresh folder is the source's own";
    // Not even the first missing level, "missing", may be left behind by the attempt.
    EXPECT_FALSE(foundation::FileOrDirExists(folder / "missing"));
}

TEST(TempFileSystemFileSource, NoFolderMeansNoSource)
{
    TestFolder folder;
    WriteFileBytes(folder / "file", "not a folder");
    // The path leads through a plain file, below which no folder can be created.
    const std::wstring unusable = Wide(folder / "file\\temp");
    std::wstring saved(32768, L'\0');
    // The call returns the length without the terminator, or 0 for a variable that isn't set. The
    // resize then leaves an empty string, and the restore below passes nullptr, which removes the
    // variable again.
    saved.resize(::GetEnvironmentVariableW(L"TMP", saved.data(), static_cast<DWORD>(saved.size())));
    ASSERT_TRUE(::SetEnvironmentVariableW(L"TMP", unusable.c_str()));
    const int before = FileSourceManager()->GetCount();
    try
    {
        TTempFileSystemFileSource::GetFileSource();
        ADD_FAILURE() << "a source without a folder";
    }
    catch (const ECannotCreateTempFileSourceException& error)
    {
        EXPECT_STREQ(error.what(), "Cannot create temp file source");
    }
    ::SetEnvironmentVariableW(L"TMP", saved.empty() ? nullptr : saved.c_str());
    // A source that failed while being created must not stay registered with the manager.
    EXPECT_EQ(FileSourceManager()->GetCount(), before);
    EXPECT_EQ(ReadFileBytes(folder / "file"), "not a folder");
}

TEST(TempFileSystemFileSource, RemovalDeletesLinksNotWhatTheyReach)
{
    TestFolder outside;
    ASSERT_TRUE(foundation::CreateDirectory(outside / "tree"));
    WriteFileBytes(outside / "tree\\precious.txt", "p");
    WriteFileBytes(outside / "file.txt", "f");

    ITempFileSystemFileSourceRef source = TTempFileSystemFileSource::GetFileSource();
    const std::string root = source->GetCurrentRootDir();
    // True only if the junction was made and the file can be read through it. The result is kept
    // instead of asserted, because the checks after the removal hold with or without links.
    const bool junction =
        foundation::CreateJunction(Wide(WithoutDelimiter(outside / "tree\\")), Wide(root + "junction")) &&
        ReadFileBytes(root + "junction\\precious.txt") == "p";
    const bool fileLink = foundation::CreateSymbolicLink(outside / "file.txt", root + "file-link.txt") &&
                          ReadFileBytes(root + "file-link.txt") == "f";
    source = nullptr;

    EXPECT_FALSE(foundation::FileOrDirExists(root));
    EXPECT_EQ(ReadFileBytes(outside / "tree\\precious.txt"), "p");
    EXPECT_EQ(ReadFileBytes(outside / "file.txt"), "f");
    // A skip leaves the test at once, so it comes after the checks that apply everywhere.
    if (!junction)
        GTEST_SKIP() << "Wine: creates no junctions (no reparse points)";
    if (!fileLink)
        GTEST_SKIP() << "no privilege to create symbolic links to files";
}

TEST(TempFileSystemFileSource, FolderPutInPlaceOfTheRootIsNotTouched)
{
    TestFolder outside;
    WriteFileBytes(outside / "precious.txt", "p");

    // Another folder moved in under the same name; the original stays elsewhere.
    ITempFileSystemFileSourceRef replaced = TTempFileSystemFileSource::GetFileSource();
    const std::string replacedRoot = WithoutDelimiter(replaced->GetCurrentRootDir());
    // The root must give up its name before another folder can take it.
    ASSERT_TRUE(foundation::RenameFile(replacedRoot, outside / "original"));
    ASSERT_TRUE(foundation::CreateDirectory(outside / "someone-else"));
    WriteFileBytes(outside / "someone-else\\file.txt", "s");
    ASSERT_TRUE(foundation::RenameFile(outside / "someone-else", replacedRoot));
    // The path is still right but the folder behind it is another one, so the path alone can't
    // decide what is deleted.
    replaced = nullptr;
    EXPECT_EQ(ReadFileBytes(replacedRoot + "\\file.txt"), "s");
    // Moved back out of the temporary folder, which also frees the name.
    ASSERT_TRUE(foundation::RenameFile(replacedRoot, outside / "someone-else"));

    // A junction under the same name, into another tree.
    ITempFileSystemFileSourceRef linked = TTempFileSystemFileSource::GetFileSource();
    const std::string linkedRoot = WithoutDelimiter(linked->GetCurrentRootDir());
    // Works because nothing was put in this root: only an empty folder can be removed this way.
    ASSERT_TRUE(foundation::RemoveDirectory(linkedRoot));
    if (!foundation::CreateJunction(Wide(WithoutDelimiter(outside.Path())), Wide(linkedRoot)))
        GTEST_SKIP() << "Wine: creates no junctions (no reparse points)";
    linked = nullptr;
    EXPECT_EQ(ReadFileBytes(outside / "precious.txt"), "p");
    // Success shows that the junction itself was left in place too. Removing it takes away the
    // link and not the tree it leads to.
    EXPECT_TRUE(foundation::RemoveDirectory(linkedRoot));
}

TEST(TempFileSystemFileSource, PathsStayInsideTheRoot)
{
    ITempFileSystemFileSourceRef source = TTempFileSystemFileSource::GetFileSource();
    const std::string root = source->GetCurrentRootDir();
    std::string upper = root;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_NE(upper, root); // the temporary folder's name has lower-case letters

    // An empty parent stands for "no way up from here", which is expected at the root with or
    // without its delimiter. The upper-case spelling is not taken for the root, so it gets its
    // ordinary parent folder.
    struct Case
    {
        std::string path;
        bool atRoot;
        std::string parent;
    };
    const Case cases[] = {
        {root, true, ""},
        {WithoutDelimiter(root), true, ""},
        {upper, false, foundation::ParentFolderOf(upper)},
        {root + "sub\\", false, root},
        {root + "sub\\deeper", false, root + "sub\\"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(source->IsPathAtRoot(c.path), c.atRoot);
        EXPECT_EQ(source->GetParentDir(c.path), c.parent);
        // The answer is the source's own root whatever path is passed, even one that was not
        // recognised as the root.
        EXPECT_EQ(source->GetRootDir(c.path), root);
    }

    // Starting from -1 makes an output that was never filled in fail the checks below. The path
    // names no real drive, so the sizes can't be taken from it.
    int64_t freeSize = -1;
    int64_t totalSize = -1;
    EXPECT_TRUE(source->GetFreeSpace("Q:\\no such drive\\", freeSize, totalSize));
    EXPECT_GT(totalSize, 0);
    EXPECT_GE(freeSize, 0);
}

} // namespace
} // namespace filesources
