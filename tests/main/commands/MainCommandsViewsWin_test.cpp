// The flat view of the selection over the real local file system: the listing of each level, and a
// junction back to a folder being listed.
#include "MainCommandsPanelsFakes.h"
#include "filesources/MultiListFileSource.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/FileProcedures.h"
#include "foundation/Links.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace commands::fakes
{
namespace
{

// Works on real folders, so that links and attributes come from the file system and not from a
// table.
class FlatViewSelWinTest : public PanelsCommandsTest
{
protected:
    FlatViewSelWinTest()
    {
        // The command lists on the main thread, as the main window runs it.
        rtl::SetMainThread();
        view().source = IFileSourceRef(TFileSystemFileSource::GetSharedInstance());
        // FlatList cuts this path off by its length and expects names without a leading separator,
        // so the path has to end with one.
        view().path = folder.Path();
    }
    TPanelView& view() { return window.ViewOf(window.left); }
    std::string File(const std::string& name) const { return folder / name; }
    void Select(const std::string& name)
    {
        // Reads the entry from disk, so the file or folder must have been made before it is
        // selected.
        view().selection.push_back(TFileSystemFileSource::CreateFileFromDisk(File(name)));
    }
    // The full names in the flat list, sorted, as relative names.
    std::vector<std::string> FlatList()
    {
        // Gives null both when no source was entered and when another kind was.
        auto* multiList = dynamic_cast<IMultiListFileSource*>(view().entered.Get());
        if (multiList == nullptr)
        {
            // The ASSERT macros need a function that returns void, so the failure is recorded and
            // an empty list returned.
            ADD_FAILURE() << "no multi-list source entered";
            return {};
        }
        std::vector<std::string> names;
        const TFileTreeNode* root = multiList->GetFileList();
        for (int i = 0; i < root->GetSubNodesCount(); ++i)
            names.push_back(root->GetSubNode(i)->GetFile()->GetFullPath().substr(folder.Path().size()));
        // The order in which a directory is listed is up to the file system.
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TestFolder folder;
};

TEST_F(FlatViewSelWinTest, ListsTheFilesOfThreeLevels)
{
    // One call makes the whole chain of folders. The innermost one stays empty and must leave no
    // trace in the flat list.
    ASSERT_TRUE(foundation::ForceDirectories(File("a\\b\\c\\empty")));
    testing_support::WriteFileBytes(File("a\\one.txt"), "1");
    testing_support::WriteFileBytes(File("a\\b\\two.txt"), "2");
    testing_support::WriteFileBytes(File("a\\b\\c\\three.txt"), "3");
    testing_support::WriteFileBytes(File("top.txt"), "t");
    // Lies beside the selected entries without being selected, so it must not appear.
    testing_support::WriteFileBytes(File("other.txt"), "o");
    Select("a");
    Select("top.txt");
    commands.ExecuteCommand("cm_FlatViewSel", {});
    EXPECT_EQ(FlatList(), (std::vector<std::string>{"a\\b\\c\\three.txt", "a\\b\\two.txt", "a\\one.txt", "top.txt"}));
}

TEST_F(FlatViewSelWinTest, AJunctionToAnAncestorIsListedNotEntered)
{
    ASSERT_TRUE(foundation::ForceDirectories(File("a\\b")));
    testing_support::WriteFileBytes(File("a\\b\\two.txt"), "2");
    // The first argument is the target, the second the new link, whose parent a\b has to exist
    // already. Following a\b\loop would lead back to a and on without end.
    if (!foundation::CreateJunction(testing_support::Wide(File("a")), testing_support::Wide(File("a\\b\\loop"))))
        GTEST_SKIP() << "Wine: junctions cannot be made";
    Select("a");
    commands.ExecuteCommand("cm_FlatViewSel", {});
    // The link shows up as an entry of its own, and two.txt appears once, not again below loop.
    EXPECT_EQ(FlatList(), (std::vector<std::string>{"a\\b\\loop", "a\\b\\two.txt"}));
}

} // namespace
} // namespace commands::fakes
