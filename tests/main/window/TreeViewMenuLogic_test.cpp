/*
 * Checks the rules behind the tree-view menu on plain tree models, without a window. A holder
 * carries the typed text, the search options and whether branches may be chosen;
 * ApplyTreeViewMenuSearch uses it to decide which rows the tree shows and returns the node to
 * select. Shortcut letters, moves and choices then work with the same tree and holder, so what
 * they give depends on the search that ran before. The remaining tests cover captions, where
 * options are kept, the cutting of found text, and the mapping of keys and results.
 */
#include "main/window/TreeViewMenuLogic.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using framework::TreeModel;
using framework::TreeNode;

// Two branches of two leaves each, then two leaves of their own.
struct MenuTree
{
    TTreeViewMenuGenericRoutineAndVarHolder holder;
    TreeModel tree;

    MenuTree()
    {
        // A null parent makes a top-level node, and the returned reference serves as the parent of
        // the leaves below. The absolute indexes run from Documents 0 and Letters 1 through Music
        // 3 and Jazz 5 to Downloads 7.
        TreeNode& documents = holder.AddTreeViewMenuItem(tree, nullptr, "Documents", {}, 0, nullptr);
        holder.AddTreeViewMenuItem(tree, &documents, "Letters", "C:\\Letters", 0, nullptr);
        holder.AddTreeViewMenuItem(tree, &documents, "Invoices", {}, 0, nullptr);
        TreeNode& music = holder.AddTreeViewMenuItem(tree, nullptr, "Music", {}, 0, nullptr);
        holder.AddTreeViewMenuItem(tree, &music, "Rock", {}, 0, nullptr);
        holder.AddTreeViewMenuItem(tree, &music, "Jazz", {}, 0, nullptr);
        holder.AddTreeViewMenuItem(tree, nullptr, "Café", {}, 0, nullptr);
        holder.AddTreeViewMenuItem(tree, nullptr, "Downloads", {}, 0, nullptr);
    }

    // Stores the text and options in the holder first, since the search reads them from there.
    // Returns the node to select, or null if no row left may be chosen.
    TreeNode* Search(std::string_view typed, config::TTreeViewMenuContext options = {})
    {
        holder.SetSearch(typed, options, true);
        return ApplyTreeViewMenuSearch(tree, holder);
    }

    // The texts of the rows shown, top to bottom.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const framework::TreeRow& row : tree.Rows())
            texts.push_back(row.node->Text());
        return texts;
    }

    // Looks through all nodes, including those a search has hidden, so a test can start from a
    // node that is no longer on screen. An unknown text throws, which ends the test instead of
    // handing out a null reference.
    TreeNode& Node(std::string_view text) const
    {
        for (int index = 0; index < tree.Count(); ++index)
            if (tree.NodeAt(index)->Text() == text)
                return *tree.NodeAt(index);
        throw std::logic_error("no such node");
    }
};

using Texts = std::vector<std::string>;

TEST(TreeViewMenuLogic, CaptionsByContextAndAnyOtherValueRaises)
{
    EXPECT_EQ(TreeViewMenuCaption(tvmHotDirectory), "Choose your directory from Hot Directory:");
    EXPECT_EQ(TreeViewMenuCaption(tvmFavoriteTabs), "Choose you Favorite Tabs:");
    EXPECT_EQ(TreeViewMenuCaption(tvmCommandLineHistory), "Choose your command from Command Line History");
    EXPECT_EQ(TreeViewMenuCaption(tvmFileOrDir), "Choose your file or your directory");
    // One value below and one above the accepted contexts.
    for (const int bad : {-1, 8})
    {
        try
        {
            TreeViewMenuCaption(bad);
            // Reached when no exception was thrown; without it a bad value that returned normally
            // would pass unnoticed.
            ADD_FAILURE() << bad << " gave a caption";
        }
        catch (const rtl::Exception& e)
        {
            EXPECT_EQ(e.Message(), "ERROR: Unexpected Tree View Menu usage!");
        }
    }
}

TEST(TreeViewMenuLogic, ContextOfFilesOrFoldersKeepsItsOptionsOutsideTheConfiguration)
{
    config::TMainSettings settings;
    // Returns a reference, so writing through it changes the settings object itself.
    TreeViewMenuContextOptions(settings, tvmCommandLineHistory).caseSensitive = true;
    EXPECT_TRUE(settings.treeViewMenuContexts[tvmCommandLineHistory].caseSensitive);
    // This context has no place in the settings: its options are shared by the whole process,
    // which is why a second settings object sees the change below.
    config::TTreeViewMenuContext& fileOrDir = TreeViewMenuContextOptions(settings, tvmFileOrDir);
    fileOrDir.showWholeBranchIfMatch = true;
    config::TMainSettings other;
    EXPECT_TRUE(TreeViewMenuContextOptions(other, tvmFileOrDir).showWholeBranchIfMatch);
    // Put back because the shared options outlive this test and would reach later ones.
    fileOrDir.showWholeBranchIfMatch = false;
}

// One search on a fresh MenuTree: what is typed, the rows expected from top to bottom, and the
// node the search should select.
struct SearchCase
{
    const char* typed;
    config::TTreeViewMenuContext options;
    bool branchesSelectable;
    Texts shown;
    const char* selected; // null: nothing to choose
};

TEST(TreeViewMenuLogic, TypedTextNarrowsTheTree)
{
    // The three flags are case sensitivity, ignoring accents and showing the whole branch, in that
    // order.
    const config::TTreeViewMenuContext plain{false, false, false};
    const config::TTreeViewMenuContext wholeBranch{false, false, true};
    const config::TTreeViewMenuContext accents{false, true, false};
    const config::TTreeViewMenuContext caseSensitive{true, false, false};
    // Take "o" with plain options: Invoices, Rock and Downloads match, while Letters, Jazz and
    // Café drop out. Documents and Music stay as the parents of matches. Branches can't be chosen
    // here, so the selection skips Documents and lands on Invoices.
    const SearchCase cases[] = {
        {"",
         plain,
         false,
         {"Documents", "Letters", "Invoices", "Music", "Rock", "Jazz", "Café", "Downloads"},
         "Letters"},
        {"",
         plain,
         true,
         {"Documents", "Letters", "Invoices", "Music", "Rock", "Jazz", "Café", "Downloads"},
         "Documents"},
        {"zzz", plain, false, {}, nullptr},
        {"o", plain, false, {"Documents", "Invoices", "Music", "Rock", "Downloads"}, "Invoices"},
        // A branch's own name shows nothing of it unless the whole branch is asked for, or it may be chosen.
        {"docu", plain, false, {}, nullptr},
        {"docu", wholeBranch, false, {"Documents", "Letters", "Invoices"}, "Letters"},
        {"docu", plain, true, {"Documents"}, "Documents"},
        {"cafe", plain, false, {}, nullptr},
        {"cafe", accents, false, {"Café"}, "Café"},
        {"ROCK", plain, false, {"Music", "Rock"}, "Rock"},
        {"ROCK", caseSensitive, false, {}, nullptr},
    };
    for (const SearchCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        MenuTree menu;
        // Set before the search, because it affects both the rows shown and the node selected:
        // "docu" gives no rows without it and the Documents row with it.
        menu.holder.BranchesSelectable = c.branchesSelectable;
        const TreeNode* selected = menu.Search(c.typed, c.options);
        EXPECT_EQ(menu.Shown(), c.shown);
        if (c.selected == nullptr)
        {
            EXPECT_EQ(selected, nullptr);
            // The null selection, this check and the choice of -1 must agree, or the menu could
            // close with an entry nobody can see.
            EXPECT_FALSE(IsAtLeastOneItemVisibleAndSelectable(menu.tree, menu.holder));
            // Enter has nothing to choose.
            EXPECT_EQ(TreeViewMenuChoice(selected, menu.holder), -1);
        }
        else
        {
            // Stops the test here on null, since the next line dereferences the pointer.
            ASSERT_NE(selected, nullptr);
            EXPECT_EQ(selected->Text(), c.selected);
        }
    }
}

// A search hides nodes without removing them: "jazz" leaves Jazz and its parent, and an empty text
// brings back all eight.
TEST(TreeViewMenuLogic, ClearingTheSearchShowsEverythingAgain)
{
    MenuTree menu;
    menu.Search("jazz");
    EXPECT_EQ(menu.Shown(), (Texts{"Music", "Jazz"}));
    menu.Search("");
    EXPECT_EQ(menu.Shown().size(), 8u);
}

// The choice is the node's absolute index, not its row. Music gives 3 if branches may be chosen
// and -1 otherwise, while the leaf Jazz gives 5 in both cases.
TEST(TreeViewMenuLogic, OnlyTheFilesOrFoldersContextChoosesBranches)
{
    for (const bool branchesSelectable : {false, true})
    {
        MenuTree menu;
        menu.holder.BranchesSelectable = branchesSelectable;
        const TreeNode& music = menu.Node("Music");
        EXPECT_EQ(TreeViewMenuChoice(&music, menu.holder), branchesSelectable ? music.AbsoluteIndex() : -1);
        const TreeNode& jazz = menu.Node("Jazz");
        EXPECT_EQ(TreeViewMenuChoice(&jazz, menu.holder), jazz.AbsoluteIndex());
    }
}

TEST(TreeViewMenuLogic, ShortcutLettersGoToTheSelectableRowsOnScreen)
{
    TTreeViewMenuGenericRoutineAndVarHolder holder;
    TreeModel tree;
    rtl::TStringList strings;
    // Forty entries are four more than the 36 letters, so the run past 'z' is covered.
    for (int index = 0; index < 40; ++index)
        strings.Add("entry " + std::to_string(index));
    FillTreeFromStrings(holder, tree, strings);
    ASSERT_EQ(tree.Count(), 40);
    // The last two arguments are the first row on screen and the number of rows there.
    SetShortcuts(tree, holder, 0, 40);
    const auto letter = [&tree](int index) { return TreeMenuItemOf(*tree.NodeAt(index))->ShortcutLetter; };
    EXPECT_EQ(letter(0), '0');
    EXPECT_EQ(letter(9), '9');
    // Ten digits come first, then the small letters: entry 10 gets 'a', entry 35 gets 'z' (10 +
    // 25), and the entries from 36 on get a blank.
    EXPECT_EQ(letter(10), 'a');
    EXPECT_EQ(letter(35), 'z');
    EXPECT_EQ(letter(36), ' ');
    EXPECT_EQ(letter(39), ' ');
    // The lookup ignores case. A blank marks a row without a letter, so looking for one must find
    // nothing, although entries 36 to 39 hold it.
    EXPECT_EQ(FindShortcutNode(tree, 'Z'), tree.NodeAt(35));
    EXPECT_EQ(FindShortcutNode(tree, ' '), nullptr);

    // Scrolled down by five rows: the letters start again at the top row, rows above it lose theirs.
    SetShortcuts(tree, holder, 5, 3);
    // With top row 5 and three rows on screen, entries 5 to 7 get '0' to '2'. Entry 8 lies below
    // the window and loses the letter it had.
    EXPECT_EQ(letter(4), ' ');
    EXPECT_EQ(letter(5), '0');
    EXPECT_EQ(letter(7), '2');
    EXPECT_EQ(letter(8), ' ');

    MenuTree menu;
    menu.Search("");
    SetShortcuts(menu.tree, menu.holder, 0, 100);
    // Branches are skipped without using up a letter: Letters gets '0', Invoices '1' and Rock '2',
    // though Rock is the fifth row. A window larger than the tree does no harm.
    EXPECT_EQ(TreeMenuItemOf(menu.Node("Documents"))->ShortcutLetter, ' ');
    EXPECT_EQ(TreeMenuItemOf(menu.Node("Letters"))->ShortcutLetter, '0');
    EXPECT_EQ(TreeMenuItemOf(menu.Node("Rock"))->ShortcutLetter, '2');
}

TEST(TreeViewMenuLogic, MovesWrapAndStepOverWhatCantBeChosen)
{
    MenuTree menu;
    menu.Search("o");
    // Left: Invoices, Rock, Downloads (the branches are not chosen).
    const auto step = [&menu](const char* from, TTreeViewMenuStep direction)
    {
        // A null start stands for no selection, as when First and Last are asked for below.
        const TreeNode* node = StepVisibleItem(menu.tree, menu.holder, from ? &menu.Node(from) : nullptr, direction);
        return node ? node->Text() : std::string("(none)");
    };
    EXPECT_EQ(step(nullptr, TTreeViewMenuStep::First), "Invoices");
    EXPECT_EQ(step(nullptr, TTreeViewMenuStep::Last), "Downloads");
    EXPECT_EQ(step("Invoices", TTreeViewMenuStep::Next), "Rock");
    EXPECT_EQ(step("Downloads", TTreeViewMenuStep::Next), "Invoices");
    EXPECT_EQ(step("Invoices", TTreeViewMenuStep::Previous), "Downloads");
    EXPECT_EQ(step("Rock", TTreeViewMenuStep::Previous), "Invoices");
    // Takes effect without a new search: the Music row was already shown as Rock's parent, and now
    // a move may stop on it.
    menu.holder.BranchesSelectable = true;
    EXPECT_EQ(step("Invoices", TTreeViewMenuStep::Next), "Music");

    menu.Search("zzz");
    // With no rows left a move must end with null instead of wrapping forever, even though it
    // starts from a hidden node.
    EXPECT_EQ(step("Rock", TTreeViewMenuStep::Next), "(none)");
}

// Collapsing leaves the rows Documents, Music, Café and Downloads. The two branches can't be
// chosen, so the first stop is Café.
TEST(TreeViewMenuLogic, CollapsedBranchesHideTheirLeavesFromMoves)
{
    MenuTree menu;
    menu.Search("");
    menu.tree.FullCollapse();
    const TreeNode* next = StepVisibleItem(menu.tree, menu.holder, nullptr, TTreeViewMenuStep::First);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Text(), "Café");
}

// The pieces joined together give the whole text again, in its own spelling: typing "DOWN" marks
// "Down". No empty pieces appear at the start or end, and a text without a match is one unmarked
// piece.
TEST(TreeViewMenuLogic, FoundTextIsCutIntoPieces)
{
    struct Case
    {
        const char* typed;
        config::TTreeViewMenuContext options;
        const char* text;
        std::vector<TTreeViewMenuTextPiece> pieces;
    };
    const Case cases[] = {
        {"o",
         {},
         "Downloads folder",
         {{"D", false}, {"o", true}, {"wnl", false}, {"o", true}, {"ads f", false}, {"o", true}, {"lder", false}}},
        {"DOWN", {}, "Downloads", {{"Down", true}, {"loads", false}}},
        {"cafe", {false, true, false}, "Le Café", {{"Le ", false}, {"Café", true}}},
        {"", {}, "Music", {{"Music", false}}},
        {"x", {}, "Music", {{"Music", false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        TTreeViewMenuGenericRoutineAndVarHolder holder;
        holder.SetSearch(c.typed, c.options, true);
        const std::vector<TTreeViewMenuTextPiece> pieces = holder.TextPieces(c.text);
        // Must hold before the loop, which indexes both lists by the size of one.
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            EXPECT_EQ(pieces[i].text, c.pieces[i].text);
            EXPECT_EQ(pieces[i].found, c.pieces[i].found);
        }
    }
}

TEST(TreeViewMenuLogic, KeysToActions)
{
    using A = TTreeViewMenuKeyAction;
    // The shift state is a set of bits, so alt | ctrl means both are held.
    constexpr unsigned alt = 2, ctrl = 4;
    struct Case
    {
        // A Windows virtual-key code, which for letters and digits equals the capital letter or
        // digit.
        uint16_t key;
        unsigned shift;
        bool searchFocused;
        // The caret position and text length decide plain End and Home: with three characters
        // typed, End at position 1 is left to the search field, while at position 3 it selects the
        // last entry.
        size_t caret;
        size_t length;
        A action;
    };
    // Alt with a letter or digit is a shortcut, but Ctrl+Alt with it is not: Windows reports AltGr
    // as that pair, and on many keyboards it types characters.
    const Case cases[] = {
        {0x0D, 0, true, 0, 0, A::Choose},
        {0x1B, 0, true, 0, 0, A::Cancel},
        {0x26, 0, true, 0, 0, A::SelectPrevious},
        {0x28, 0, false, 0, 0, A::SelectNext},
        {'A', alt, true, 0, 0, A::Shortcut},
        {'7', alt, true, 0, 0, A::Shortcut},
        {'A', alt | ctrl, true, 0, 0, A::None},
        {'A', 0, true, 0, 0, A::None},
        {0x23, ctrl, true, 0, 3, A::SelectLast},
        {0x24, ctrl, true, 3, 3, A::SelectFirst},
        // Plain End and Home move the caret until it stands at the end or the start.
        {0x23, 0, true, 1, 3, A::None},
        {0x23, 0, true, 3, 3, A::SelectLast},
        {0x24, 0, true, 1, 3, A::None},
        {0x24, 0, true, 0, 3, A::SelectFirst},
    };
    // The cases have no names, so a failure prints the inputs that identify the row.
    for (const Case& c : cases)
        EXPECT_EQ(TreeViewMenuKeyAction(c.key, c.shift, c.searchFocused, c.caret, c.length), c.action)
            << "key " << c.key << " shift " << c.shift << " caret " << c.caret;
}

// Zero and above are indexes of chosen nodes and give 1 whichever node it is, so the index itself
// must be read separately. The negative values each have a result of their own, with -1 meaning no
// choice.
TEST(TreeViewMenuLogic, ResultIndexToModalResult)
{
    EXPECT_EQ(TreeViewMenuModalResult(-3), 12); // All: the colour options
    EXPECT_EQ(TreeViewMenuModalResult(-2), 6);  // Yes: the menu options
    EXPECT_EQ(TreeViewMenuModalResult(-1), 2);
    EXPECT_EQ(TreeViewMenuModalResult(0), 1);
    EXPECT_EQ(TreeViewMenuModalResult(41), 1);
}

} // namespace
} // namespace mainwindow
