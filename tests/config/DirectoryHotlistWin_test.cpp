/*
 * Runs the directory hot list against a real tree window and the real file system. The first test
 * fills a tree from an imported list, edits the nodes and clicks them as a user would, then has
 * the list rebuilt from the tree and a selection copied to another list. The second checks which
 * folders are marked missing. Throughout, a node's Data points to the list's own entry, and the
 * tests rely on that link.
 */
#include "config/ConfigFakes.h"
#include "config/DirectoryHotlist.h"
#include "config/DirectoryHotlistPresence.h"
#include "foundation/FilePrimitives.h"
#include "foundation/TestFolder.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/TreeView.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace config
{
namespace
{

class DirectoryHotlistGui : public framework::testing_support::GuiTestFixture
{
};

// Takes the first match in tree order, at whatever depth, so a text must be unique to name a
// certain node; separators share one text.
framework::TreeNode* Find(framework::TreeModel& tree, const std::string& text)
{
    for (framework::TreeNode* node = tree.First(); node != nullptr; node = node->Next())
        if (node->Text() == text)
            return node;
    return nullptr;
}

// Top level only; a root with children gets ">", as in "Help,Drives>".
std::string Roots(const framework::TreeModel& tree)
{
    std::string text;
    for (int index = 0; index < tree.RootCount(); ++index)
        text += (index ? "," : "") + tree.Root(index).Text() + (tree.Root(index).Count() ? ">" : "");
    return text;
}

// Clicks the middle of the node's text. SendMessage returns after the window has handled the
// message, so the selection can be checked at once. The node must be on view, which is why the
// tree is expanded first.
void Click(framework::TreeView& tree, framework::TreeNode& node, WPARAM keys = 0)
{
    const framework::Rect rect = tree.TextRect(node);
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::SendMessageW(tree.Handle(), WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    ::SendMessageW(tree.Handle(), WM_LBUTTONUP, keys, at);
}

TEST_F(DirectoryHotlistGui, TreeViewEditsReachTheListAndSelectionsAreCopied)
{
    TMemoryConfigFiles files;
    files.files["localconfig.xml"] = test::ReadFixture("localconfig.xml");
    TDirectoryHotlist list;
    ASSERT_TRUE(list.ImportXmlFile(files, "localconfig.xml"));

    framework::Form form;
    form.SetClientSize(400, 400);
    framework::TreeView& tree = form.Add<framework::TreeView>();
    tree.SetAlign(framework::Align::Left);
    tree.SetWidth(200);
    tree.SetMultiSelect(true);
    framework::TreeView& chosen = form.Add<framework::TreeView>();
    chosen.SetAlign(framework::Align::Client);
    // The window must exist and be laid out before text rectangles are worth asking for.
    form.HandleNeeded();
    form.RunLayout();

    list.FillTreeView(tree, -1);
    tree.FullExpand();
    framework::TreeModel& items = tree.Items();
    // The user's edits: Help out of Work to the top, Server deleted, a new submenu holding Root.
    items.Move(*Find(items, "Help"), nullptr, 0);
    items.Delete(*Find(items, "Server"));
    auto submenu = std::make_unique<THotDir>();
    submenu->kind = hdkSubmenuStart;
    submenu->name = "Drives";
    // The node gets the plain pointer before the entry is moved into the list. Moving a unique_ptr
    // leaves the object where it is, so Data stays good; after the move, submenu is null.
    framework::TreeNode& drives = items.Add(nullptr, submenu->name, submenu.get());
    list.Add(std::move(submenu));
    items.Move(*Find(items, "Root"), &drives, 0);
    tree.FullExpand();
    Click(tree, *Find(items, "Projects"));
    ASSERT_EQ(tree.Selected(), Find(items, "Projects"));

    list.RebuildFromTreeView(tree);
    std::string names;
    for (size_t index = 0; index < list.Count(); ++index)
        names += list.GetHotDir(index).name + ";";
    // Submenu ends, "--", are written again from the nesting, and the empty submenu has gone.
    // Projects lands at index 7, which the selection check below uses.
    EXPECT_EQ(names, "Help;Data;Copy;-;-;Work;-;Projects;--x;--;Drives;Root;--;");
    EXPECT_EQ(Roots(items), "Help,Data,Copy," + std::string(kHotlistSeparatorText) + "," +
                                std::string(kHotlistSeparatorText) + ",Work>,Drives>");
    ASSERT_NE(tree.Selected(), nullptr);
    EXPECT_EQ(tree.Selected()->Data(), &list.GetHotDir(7)) << "the same entry is selected again";

    // Ctrl+click picks a second node; the copy takes the selected submenu whole.
    tree.FullExpand();
    Click(tree, *Find(items, "Help"));
    Click(tree, *Find(items, "Drives"), MK_CONTROL);
    ASSERT_EQ(tree.Selections().size(), 2u);
    TDirectoryHotlist exported;
    // Help, Drives and Root are counted; the submenu's end is not, though it makes a fourth entry.
    // Root is therefore at index 2.
    EXPECT_EQ(exported.AddFromTreeViewSelection(tree, &chosen, false), 3u);
    EXPECT_EQ(exported.Count(), 4u);
    EXPECT_EQ(Roots(chosen.Items()), "Help,Drives>");
    EXPECT_EQ(chosen.Items().Root(1).Item(0).Data(), &exported.GetHotDir(2));
}

TEST(DirectoryHotlistSystem, PresenceCheckAsksTheRealFoldersAndDrives)
{
    rtl::SetMainThread();
    const DWORD letters = ::GetLogicalDrives();
    char absent = 0;
    // Bit 0 stands for A, so Q is bit 16. The first free letter from Q to Y is taken.
    for (char letter = 'Q'; letter <= 'Y' && absent == 0; ++letter)
        if ((letters & (1u << (letter - 'A'))) == 0)
            absent = letter;
    ASSERT_NE(absent, 0) << "no free drive letter";

    testing_support::TestFolder folder;
    ASSERT_TRUE(foundation::CreateDirectory(folder / "here"));
    TDirectoryHotlist list;
    // An existing folder, a missing folder on an existing drive, and a path on a drive that is
    // absent, at indexes 0 to 2.
    for (const std::string& path : {folder / "here", folder / "gone", std::string(1, absent) + ":\\x"})
    {
        auto entry = std::make_unique<THotDir>();
        entry->kind = hdkChangePath;
        entry->name = path;
        entry->path = path;
        list.Add(std::move(entry));
    }
    framework::TreeModel tree;
    list.FillTreeView(tree, -1);
    MarkMissingHotDirs(tree, HotDirCheck::Paths, SystemPresenceServices());
    EXPECT_EQ(list.GetHotDir(0).existenceState, kHotDirExists);
    EXPECT_EQ(list.GetHotDir(1).existenceState, kHotDirMissing);
    EXPECT_EQ(list.GetHotDir(2).existenceState, kHotDirMissing);
    EXPECT_EQ(tree.Root(2).ImageIndex(), kHotlistImageMissing);
}

} // namespace
} // namespace config
