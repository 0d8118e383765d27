/*
 * Runs the commands for sorting, view kinds, the folder tree and the flat view against a fake
 * window with two panels. Sorting and view kinds are checked on the state left in the panel's
 * view, and the order of steps on text lines in the view's events or the window's calls. Commands
 * without a side act on the selected panel, the left one unless a test sets selected to 1. For the
 * flat view of a selection, a table-driven source stands in for the disk and notes which folders
 * were listed.
 */
#include "MainCommandsPanelsFakes.h"
#include "filesources/MultiListFileSource.h"

#include <gtest/gtest.h>

namespace commands::fakes
{
namespace
{

using fileviews::sdAscending;
using fileviews::sdDescending;
using fileviews::TFileSortings;

// Builds the expected sortings with AddSorting, in the order given: the first pair is the main
// column.
TFileSortings Sorted(std::initializer_list<std::pair<TFileFunction, fileviews::TSortDirection>> entries)
{
    TFileSortings sortings;
    for (const auto& [function, direction] : entries)
        fileviews::AddSorting(sortings, function, direction);
    return sortings;
}

// Left and Right look the view up on each call, because a change of view kind puts a new view on
// the page and a reference kept from before would no longer be the shown one.
class ViewCommandsTest : public PanelsCommandsTest
{
protected:
    TPanelView& Left() { return window.ViewOf(window.left); }
    TPanelView& Right() { return window.ViewOf(window.right); }
    TPanelPage& LeftPage() { return *window.left.Page(window.left.activeIndex); }
};

TEST_F(ViewCommandsTest, SortByTogglesFromTheDefaultDirectionOfTheColumn)
{
    // The old sorting by name has to be gone afterwards: the command replaces the list and does
    // not add to it.
    Left().sortings = Sorted({{fsfName, sdAscending}});
    commands.ExecuteCommand("cm_SortBySize", {});
    // A column not sorted by yet starts in its default direction: descending for size and date,
    // ascending for attributes. A repeat of the same command turns it.
    EXPECT_EQ(Left().sortings, Sorted({{fsfSize, sdDescending}}));
    commands.ExecuteCommand("cm_SortBySize", {});
    EXPECT_EQ(Left().sortings, Sorted({{fsfSize, sdAscending}}));
    commands.ExecuteCommand("cm_SortByDate", {});
    EXPECT_EQ(Left().sortings, Sorted({{fsfModificationTime, sdDescending}}));
    commands.ExecuteCommand("cm_SortByAttr", {});
    EXPECT_EQ(Left().sortings, Sorted({{fsfAttr, sdAscending}}));
    EXPECT_TRUE(Right().sortings.empty());
}

TEST_F(ViewCommandsTest, EachSortCommandSortsItsPanelByItsColumn)
{
    // Makes the right panel active, so the two commands without a side must sort that one.
    window.selected = 1;
    // Sorting by name here means the name without its extension, unlike the universal sort below,
    // where column=name gives fsfName.
    const struct
    {
        const char* command;
        bool left;
        TFileFunction function;
    } cases[] = {
        {"cm_SortByName", false, fsfNameNoExtension},
        {"cm_SortByExt", false, fsfExtension},
        {"cm_LeftSortByName", true, fsfNameNoExtension},
        {"cm_LeftSortByExt", true, fsfExtension},
        {"cm_LeftSortBySize", true, fsfSize},
        {"cm_LeftSortByDate", true, fsfModificationTime},
        {"cm_LeftSortByAttr", true, fsfAttr},
        {"cm_RightSortByName", false, fsfNameNoExtension},
        {"cm_RightSortByExt", false, fsfExtension},
        {"cm_RightSortBySize", false, fsfSize},
        {"cm_RightSortByDate", false, fsfModificationTime},
        {"cm_RightSortByAttr", false, fsfAttr},
    };
    for (const auto& c : cases)
    {
        // Cleared for every case, so that no leftover column counts as a repeat and none is found
        // in the wrong panel.
        Left().sortings.clear();
        Right().sortings.clear();
        EXPECT_EQ(commands.ExecuteCommand(c.command, {}), cerSuccess) << c.command;
        TPanelView& sorted = c.left ? Left() : Right();
        TPanelView& untouched = c.left ? Right() : Left();
        // Guards the access to the first element below.
        ASSERT_EQ(sorted.sortings.size(), 1u) << c.command;
        EXPECT_EQ(sorted.sortings[0].SortFunctions, fileviews::TFileFunctions{c.function}) << c.command;
        EXPECT_TRUE(untouched.sortings.empty()) << c.command;
    }
}

TEST_F(ViewCommandsTest, UniversalSortSetsOneColumnAndDirectionWithoutToggling)
{
    // Missing or unknown values fall back to name, ascending and the active panel. Values are
    // compared with regard to case, so column=Size sorts by name and order=Descending stays
    // ascending. Of two panel parameters the last one counts, and inactive means the right panel
    // here.
    const struct
    {
        std::vector<std::string> params;
        bool left;
        TFileFunction function;
        fileviews::TSortDirection direction;
    } cases[] = {
        {{}, true, fsfName, sdAscending},
        {{"column=name"}, true, fsfName, sdAscending},
        {{"column=ext", "order=descending"}, true, fsfExtension, sdDescending},
        {{"column=size"}, true, fsfSize, sdAscending},
        {{"column=datetime", "order=descending"}, true, fsfModificationTime, sdDescending},
        {{"column=Size"}, true, fsfName, sdAscending},
        {{"order=Descending"}, true, fsfName, sdAscending},
        {{"panel=inactive", "column=size"}, false, fsfSize, sdAscending},
        {{"panel=right"}, false, fsfName, sdAscending},
        {{"panel=right", "panel=left"}, true, fsfName, sdAscending},
        {{"panel=other"}, true, fsfName, sdAscending},
    };
    for (const auto& c : cases)
    {
        const std::string label = ::testing::PrintToString(c.params);
        // Already sorted the same way: a toggle would turn it round.
        Left().sortings = Sorted({{c.function, c.direction}});
        Right().sortings = Sorted({{c.function, c.direction}});
        TPanelView& untouched = c.left ? Right() : Left();
        // Emptied after both were set, so a sort that reaches the wrong panel becomes visible.
        untouched.sortings.clear();
        commands.ExecuteCommand("cm_UniversalSingleDirectSort", c.params);
        EXPECT_EQ((c.left ? Left() : Right()).sortings, Sorted({{c.function, c.direction}})) << label;
        EXPECT_TRUE(untouched.sortings.empty()) << label;
    }
}

TEST_F(ViewCommandsTest, ReverseOrderKeepsEveryColumnAndTurnsEachDirection)
{
    Left().sortings = Sorted({{fsfExtension, sdAscending}, {fsfSize, sdDescending}});
    // Both panels start alike; the right one must still have this order when its own command runs,
    // or that would turn it back.
    Right().sortings = Left().sortings;
    commands.ExecuteCommand("cm_ReverseOrder", {});
    EXPECT_EQ(Left().sortings, Sorted({{fsfExtension, sdDescending}, {fsfSize, sdAscending}}));
    commands.ExecuteCommand("cm_RightReverseOrder", {});
    EXPECT_EQ(Right().sortings, Sorted({{fsfExtension, sdDescending}, {fsfSize, sdAscending}}));
    // The second turn of the left panel brings its first order back.
    commands.ExecuteCommand("cm_LeftReverseOrder", {});
    EXPECT_EQ(Left().sortings, Sorted({{fsfExtension, sdAscending}, {fsfSize, sdDescending}}));
}

TEST_F(ViewCommandsTest, ThumbnailsToggleRestoresTheViewItReplaced)
{
    // For each view the kind and column set before the thumbnails, then what the second switch has
    // to bring back.
    const struct
    {
        TFileViewKind kind;
        const char* columnSet;
        TFileViewKind backKind;
        const char* backColumnSet;
    } cases[] = {
        {TFileViewKind::Columns, "Mine", TFileViewKind::Columns, "Mine"},
        {TFileViewKind::Brief, "", TFileViewKind::Brief, ""},
    };
    for (const auto& c : cases)
    {
        Left().kind = c.kind;
        Left().columnSet = c.columnSet;
        Left().path = "C:\\pictures\\";
        commands.ExecuteCommand("cm_ThumbnailsView", {});
        EXPECT_EQ(Left().kind, TFileViewKind::Thumbnails);
        // The new view has to take over the path of the one it replaces.
        EXPECT_EQ(Left().path, "C:\\pictures\\");
        // The command for the left side undoes what the one for the active panel did, so both use
        // the same remembered view.
        commands.ExecuteCommand("cm_LeftThumbView", {});
        EXPECT_EQ(Left().kind, c.backKind);
        EXPECT_EQ(Left().columnSet, c.backColumnSet);
        EXPECT_EQ(Left().path, "C:\\pictures\\");
    }
    EXPECT_EQ(Left().events, std::vector<std::string>{"focus"});
    EXPECT_EQ(Right().kind, TFileViewKind::Columns);
}

TEST_F(ViewCommandsTest, ThumbnailsOfAPageThatRemembersNoClassGoBackToTheDefaultColumns)
{
    // As a page restored from the saved tabs in thumbnails stands.
    window.selected = 1;
    // Set directly and not by the command, so the page has never noted which view the thumbnails
    // replaced.
    Right().kind = TFileViewKind::Thumbnails;
    // A remembered set alone is not used: the result is the columns view with an empty set name,
    // not "Other".
    window.right.Page(0)->backupColumnSet = "Other";
    commands.ExecuteCommand("cm_ThumbnailsView", {});
    EXPECT_EQ(Right().kind, TFileViewKind::Columns);
    EXPECT_EQ(Right().columnSet, "");
    EXPECT_EQ(Left().kind, TFileViewKind::Columns);
}

TEST_F(ViewCommandsTest, BriefAndColumnsViewsReplaceThePageViewOrSwitchTheSet)
{
    Left().columnSet = "Mine";
    // The panel already shows columns, so the command only switches the set and makes no new view.
    commands.ExecuteCommand("cm_ColumnsView", {"columnset=Nope"});
    EXPECT_EQ(Left().columnSet, "Mine") << "an unknown set leaves the current one";
    EXPECT_EQ(LeftPage().viewsMade, 0);
    // The unknown name is passed over and the known one after it is applied.
    commands.ExecuteCommand("cm_ColumnsView", {"columnset=Nope", "columnset=Other"});
    EXPECT_EQ(Left().columnSet, "Other");

    commands.ExecuteCommand("cm_BriefView", {});
    EXPECT_EQ(Left().kind, TFileViewKind::Brief);
    EXPECT_EQ(Left().events, std::vector<std::string>{"focus"});
    // Coming from the brief view a new columns view is made, and it gets the name without a check
    // against the known sets.
    commands.ExecuteCommand("cm_ColumnsView", {"columnset=Nope"});
    EXPECT_EQ(Left().kind, TFileViewKind::Columns);
    EXPECT_EQ(Left().columnSet, "Nope") << "the view then shows its default set under that name";

    commands.ExecuteCommand("cm_RightBriefView", {});
    EXPECT_EQ(Right().kind, TFileViewKind::Brief);
    commands.ExecuteCommand("cm_RightColumnsView", {});
    EXPECT_EQ(Right().kind, TFileViewKind::Columns);
    EXPECT_EQ(Right().columnSet, "");
    commands.ExecuteCommand("cm_LeftBriefView", {});
    EXPECT_EQ(Left().kind, TFileViewKind::Brief);
    commands.ExecuteCommand("cm_LeftColumnsView", {"columnset=Mine"});
    EXPECT_EQ(Left().columnSet, "Mine");
    // The left view had a focus line further up. The empty list shows that the views made since
    // start with events of their own and that the side commands added none.
    EXPECT_TRUE(Left().events.empty()) << "the side commands leave the focus";
    EXPECT_TRUE(Right().events.empty());
}

TEST_F(ViewCommandsTest, TreeViewTogglesTheSettingAndLaysOutOnce)
{
    // Direct access is what the tree needs to follow the panel's path.
    IFileSourceRef direct = new TFakeSource("local", {}, {fspDirectAccess});
    Left().source = direct;
    commands.ExecuteCommand("cm_TreeView", {});
    // The setting is stored first, and the changes then happen between layout off and layout on,
    // so that the window is laid out once.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"store tree 1", "layout off", "tree visibility",
                                                      "sync tree C:\\left\\", "relayout", "layout on"}));
    window.calls.clear();
    Left().source = window.local;
    // The second call switches the tree off, and the step that brings it to the panel's path drops
    // out.
    commands.ExecuteCommand("cm_TreeView", {});
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"store tree 0", "layout off", "tree visibility", "relayout", "layout on"}));
}

TEST_F(ViewCommandsTest, FocusTreeViewSwapsTheFocusOnlyWhileTheTreeIsShown)
{
    // With the tree hidden there is nothing to swap with, so the focus stays where it is.
    Left().focused = true;
    commands.ExecuteCommand("cm_FocusTreeView", {});
    EXPECT_TRUE(window.calls.empty());
    window.separateTree = true;
    commands.ExecuteCommand("cm_FocusTreeView", {});
    EXPECT_EQ(window.calls, std::vector<std::string>{"focus tree"});
    // The panel no longer has the focus, so the same command now gives it back to the panel.
    Left().focused = false;
    commands.ExecuteCommand("cm_FocusTreeView", {});
    EXPECT_EQ(Left().events, std::vector<std::string>{"focus"});
}

TEST_F(ViewCommandsTest, FlatViewNeedsASourceThatListsFlat)
{
    commands.ExecuteCommand("cm_FlatView", {});
    EXPECT_EQ(window.messages, std::vector<std::string>{"warning Function not supported!"});
    EXPECT_FALSE(Left().flat);
    EXPECT_TRUE(Left().events.empty());
}

TEST_F(ViewCommandsTest, LeavingFlatViewOpensTheFolderOfTheFileUnderTheCursor)
{
    // Only the right panel gets a source with fspListFlatView; the left one keeps its own and is
    // refused at the end.
    IFileSourceRef flatSource = new TFakeSource("local", {}, {fspListFlatView});
    Right().source = flatSource;
    Right().path = "D:\\right\\";
    commands.ExecuteCommand("cm_RightFlatView", {});
    EXPECT_TRUE(Right().flat);
    EXPECT_EQ(Right().events, (std::vector<std::string>{"flat on", "reload"}));

    const struct
    {
        std::unique_ptr<TFile> cursor;
        std::vector<std::string> events;
    } cases[] = {
        {MakeFile("deep.txt", kArchive, "D:\\right\\sub\\inner\\"),
         {"flat off", "path D:\\right\\sub\\inner\\", "cursor deep.txt", "reload"}},
        {MakeFile("top.txt", kArchive, "D:\\RIGHT\\"), {"flat off", "reload"}},
        {MakeFile("..", kDirectory, "D:\\right\\sub\\"), {"flat off", "reload"}},
        {nullptr, {"flat off", "reload"}},
    };
    for (const auto& c : cases)
    {
        Right().flat = true;
        Right().events.clear();
        // A clone, because the table is const and its file is needed again for the failure text.
        Right().active = c.cursor ? c.cursor->Clone() : nullptr;
        commands.ExecuteCommand("cm_FlatView", {"side=right"});
        EXPECT_EQ(Right().events, c.events) << (c.cursor ? c.cursor->GetFullPath() : "no file");
    }
    commands.ExecuteCommand("cm_LeftFlatView", {});
    EXPECT_EQ(window.messages, std::vector<std::string>{"warning Function not supported!"});
}

// A source whose folders are listed from a table; a folder listed too often means a cycle.
class TTreeSource : public TFakeSource
{
public:
    TTreeSource()
        : TFakeSource("local", {fsoList}, {fspListFlatView})
    {
    }
    // Picks the entries whose folder equals path exactly, so folders in the table end with a
    // backslash as the command's paths do. The parent entry is put in front as in a real listing,
    // and the command has to leave it out.
    std::unique_ptr<TFiles> GetFiles(std::string_view path) override
    {
        listed.emplace_back(path);
        // The call is noted first, so the 51st one returns null. That ends an endless descent, and
        // the test fails on its lists instead of hanging.
        if (listed.size() > 50)
            return nullptr;
        auto files = std::make_unique<TFiles>(path);
        files->Add(MakeFile("..", kDirectory, path));
        for (const auto& [folder, name, attributes, linkTo] : entries)
        {
            if (folder != path)
                continue;
            auto file = MakeFile(name, attributes, folder);
            // Only entries with a target get a link property; the others remain plain files and
            // folders.
            if (!linkTo.empty())
            {
                auto link = std::make_unique<TFileLinkProperty>();
                link->SetLinkTo(linkTo);
                link->SetIsLinkToDirectory(true);
                file->SetLinkProperty(std::move(link));
            }
            files->Add(std::move(file));
        }
        return files;
    }

    struct TEntry
    {
        std::string folder, name;
        uint32_t attributes;
        std::string linkTo;
    };
    std::vector<TEntry> entries;
    // The folders in the order they were asked for, repeats included.
    std::vector<std::string> listed;
};

// The directory bit stays set, so such an entry looks like a folder that could be entered.
constexpr uint32_t kJunction = kDirectory | 0x400;

class FlatViewSelTest : public ViewCommandsTest
{
protected:
    FlatViewSelTest()
    {
        // The panel and the fixture share this source, and the tests fill its entries only
        // afterwards, before they run the command.
        tree = new TTreeSource();
        Left().source = tree;
        Left().path = "C:\\dir\\";
    }
    void SelectInLeft(std::string_view name, uint32_t attributes)
    {
        Left().selection.push_back(MakeFile(name, attributes, "C:\\dir\\"));
    }
    // The names in the flat list, and that the view entered it at its path.
    std::vector<std::string> FlatList()
    {
        auto* multiList = dynamic_cast<IMultiListFileSource*>(Left().entered.Get());
        if (multiList == nullptr)
        {
            ADD_FAILURE() << "no multi-list source entered";
            return {};
        }
        // The flat list has to keep the panel's own source behind it, since the files still belong
        // there.
        EXPECT_EQ(multiList->GetFileSource().Get(), tree.Get());
        std::vector<std::string> names;
        const TFileTreeNode* root = multiList->GetFileList();
        // Only the direct children of the root are read, as a flat list has no deeper levels.
        for (int i = 0; i < root->GetSubNodesCount(); ++i)
            names.push_back(root->GetSubNode(i)->GetFile()->GetFullPath());
        return names;
    }

    // Kept with its full type, so the tests can reach entries and listed.
    rtl::RefPtr<TTreeSource> tree;
};

TEST_F(FlatViewSelTest, ListsEveryFileOfTheSelectedTreesAndNoDirectory)
{
    tree->entries = {
        {"C:\\dir\\a\\", "one.txt", kArchive, ""},         {"C:\\dir\\a\\", "b", kDirectory, ""},
        {"C:\\dir\\a\\b\\", "two.txt", kArchive, ""},      {"C:\\dir\\a\\b\\", "c", kDirectory, ""},
        {"C:\\dir\\a\\b\\c\\", "three.txt", kArchive, ""}, {"C:\\dir\\a\\b\\c\\", "empty", kDirectory, ""},
        {"C:\\dir\\unselected\\", "no.txt", kArchive, ""},
    };
    SelectInLeft("a", kDirectory);
    SelectInLeft("top.txt", kArchive);
    // The cursor stands on a folder that is not selected, and nothing from it may turn up.
    Left().active = MakeFile("unselected", kDirectory);
    commands.ExecuteCommand("cm_FlatViewSel", {});
    // The order is that of the walk, not sorted: within a the file comes before the subfolder b,
    // and top.txt follows once the tree of a is finished.
    EXPECT_EQ(FlatList(), (std::vector<std::string>{"C:\\dir\\a\\one.txt", "C:\\dir\\a\\b\\two.txt",
                                                    "C:\\dir\\a\\b\\c\\three.txt", "C:\\dir\\top.txt"}));
    // The new source is entered at the path shown before, and flat view is switched on after that.
    EXPECT_EQ(Left().events, (std::vector<std::string>{"add TMultiListFileSource C:\\dir\\", "flat on"}));

    // The second call goes back to the folder shown before.
    Left().source = Left().entered;
    Left().events.clear();
    commands.ExecuteCommand("cm_FlatViewSel", {});
    EXPECT_EQ(Left().events, (std::vector<std::string>{"flat off", "up leaving source"}));
}

TEST_F(FlatViewSelTest, NothingSelectedGivesAnEmptyFlatView)
{
    // A file under the cursor does not stand in for a missing selection here, unlike in commands
    // that take the selected or active files.
    Left().active = MakeFile("a", kDirectory);
    commands.ExecuteCommand("cm_FlatViewSel", {});
    EXPECT_TRUE(FlatList().empty());
    // No folder was read at all, so the empty list does not come from an empty folder a.
    EXPECT_TRUE(tree->listed.empty());
    EXPECT_TRUE(Left().flat);
}

TEST_F(FlatViewSelTest, FlatViewOfAnOrdinarySourceJustReloadsWhenLeft)
{
    // Flat view is on over the panel's own source, not over a multi-list one, so there is no
    // source to leave.
    Left().flat = true;
    commands.ExecuteCommand("cm_FlatViewSel", {});
    EXPECT_EQ(Left().events, (std::vector<std::string>{"flat off", "reload"}));
}

TEST_F(FlatViewSelTest, ALinkBackIntoTheListedFoldersIsListedNotEntered)
{
    tree->entries = {
        {"C:\\dir\\a\\", "one.txt", kArchive, ""},
        {"C:\\dir\\a\\", "b", kDirectory, ""},
        {"C:\\dir\\a\\b\\", "loop", kJunction, "C:\\dir\\a\\"},
        {"C:\\dir\\a\\b\\", "up", kJunction, "C:\\"},
        {"C:\\dir\\a\\b\\", "relative", kJunction, "..\\"},
        {"C:\\dir\\a\\b\\", "away", kJunction, "E:\\elsewhere\\"},
        {"C:\\dir\\a\\b\\away\\", "far.txt", kArchive, ""},
        {"C:\\dir\\a\\b\\away\\", "home", kJunction, "C:\\dir\\a\\b\\"},
    };
    SelectInLeft("a", kDirectory);
    commands.ExecuteCommand("cm_FlatViewSel", {});
    EXPECT_EQ(FlatList(), (std::vector<std::string>{"C:\\dir\\a\\one.txt", "C:\\dir\\a\\b\\loop", "C:\\dir\\a\\b\\up",
                                                    "C:\\dir\\a\\b\\relative", "C:\\dir\\a\\b\\away\\far.txt",
                                                    "C:\\dir\\a\\b\\away\\home"}));
    // Three listings in all: each folder is read once, and away by the path of the link, not by
    // its target.
    EXPECT_EQ(tree->listed, (std::vector<std::string>{"C:\\dir\\a\\", "C:\\dir\\a\\b\\", "C:\\dir\\a\\b\\away\\"}));
}

TEST_F(FlatViewSelTest, ASelectedLinkStandsForItself)
{
    tree->entries = {{"C:\\dir\\link\\", "inside.txt", kArchive, ""}};
    SelectInLeft("link", kJunction);
    // Selection entries do not come from the table, so the link property is attached by hand.
    Left().selection.back()->SetLinkProperty(std::make_unique<TFileLinkProperty>());
    Left().selection.back()->GetLinkProperty()->SetLinkTo("E:\\target\\");
    commands.ExecuteCommand("cm_FlatViewSel", {});
    EXPECT_EQ(FlatList(), std::vector<std::string>{"C:\\dir\\link"});
    // The link is not entered, although the table has a file inside it that a listing would have
    // found.
    EXPECT_TRUE(tree->listed.empty());
}

} // namespace
} // namespace commands::fakes
