/*
 * Checks the rules behind the toolbar options page without opening a window, from stored paths and
 * insert places to hotkey lookup. MakeBar builds one nested bar that the signature and replace
 * tests change in place, with Middle reaching its inner menu. For the bar of all commands,
 * CategoryCommands feeds a fixed command list to the builder, which writes XML that the toolbar
 * loader reads back into items, so writer and reader are checked together. Outside facts, such as
 * whether a file name is taken or what the next ID is, come in through lambdas.
 */
#include "foundation/PathVariables.h"
#include "main/commands/IFormCommands.h"
#include "main/hotkeys/HotkeyManager.h"
#include "options/pages/ToolbarRules.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <set>

namespace options::pages
{
namespace
{

using toolbar::TLUXCommandItem;
using toolbar::TLUXMenuItem;
using toolbar::TLUXProgramItem;
using toolbar::TLUXSeparatorItem;
using toolbar::TLUXToolBarItems;

// The variable folders are process-wide; they are emptied after each test so that no other test
// resolves %NAVIGATOR_PATH% to C:\Prog.
class ToolbarPathStyleTest : public ::testing::Test
{
protected:
    void SetUp() override { foundation::SetPathVariableFolders("C:\\Prog\\", "C:\\Prog\\settings\\"); }
    void TearDown() override { foundation::SetPathVariableFolders({}, {}); }
};

TEST_F(ToolbarPathStyleTest, RelativeOnlyWhereTheKindsBitAndTheStyleAskIt)
{
    struct Case
    {
        int kind;
        std::string path;
        int32_t style;
        std::string base;
        int32_t bits;
        std::string expected;
    };
    // Each kind of path has its own bit in the last number: 1 for icons, 2 for commands, 4 for
    // start paths. The style applies only if the bit of the kind is set. Under the program style a
    // file elsewhere on the same drive is reached through "..", while one on another drive keeps
    // its full path. In the last case c:\work meets C:\Work with case ignored, and the result
    // takes the base's spelling. The start path keeps its closing backslash.
    const Case cases[] = {
        {tpkCommand, "C:\\Prog\\plugins\\x.exe", 1, "", 2, "%NAVIGATOR_PATH%\\plugins\\x.exe"},
        {tpkCommand, "C:\\Tools\\x.exe", 1, "", 2, "%NAVIGATOR_PATH%\\..\\Tools\\x.exe"},
        {tpkCommand, "D:\\Tools\\x.exe", 1, "", 2, "D:\\Tools\\x.exe"},
        // The command's bit clear: the full path, variables expanded.
        {tpkCommand, "%NAVIGATOR_PATH%\\plugins\\x.exe", 1, "", 1, "C:\\Prog\\plugins\\x.exe"},
        {tpkIcon, "C:\\Prog\\plugins\\x.exe", 0, "", 7, "C:\\Prog\\plugins\\x.exe"},
        {tpkStartPath, "C:\\Work\\Sub\\", 2, "C:\\Work", 4, "C:\\Work\\Sub\\"},
        {tpkIcon, "c:\\work\\a\\b.ico", 2, "C:\\Work\\x", 1, "C:\\Work\\x\\..\\a\\b.ico"},
    };
    for (const Case& c : cases)
    {
        TToolbarPathStyle style;
        style.filenameStyle = c.style;
        // With no base in the case, the style keeps its default folder.
        if (!c.base.empty())
            style.pathToBeRelativeTo = c.base;
        style.modifierElements = c.bits;
        EXPECT_EQ(ApplyToolbarPathStyle(c.kind, c.path, style), c.expected) << c.path;
    }
}

TEST(ToolbarInsertIndex, FourPlacesOnEmptyLastAndUnselected)
{
    struct Case
    {
        int count, current, place, expected;
    };
    // Prior gives the selected index, after gives one more, and last gives the count. Without a
    // selection the index is -1: after comes to -1 + 1 = 0, and prior has to be held at 0 because
    // -1 is no place to insert. On an empty bar all four places are 0.
    const Case cases[] = {
        {0, -1, tipFirst, 0}, {0, -1, tipPrior, 0}, {0, -1, tipAfter, 0}, {0, -1, tipLast, 0},
        {3, 2, tipAfter, 3},  {3, 2, tipPrior, 2},  {3, 2, tipFirst, 0},  {3, 2, tipLast, 3},
        {3, 0, tipAfter, 1},  {3, -1, tipPrior, 0}, {3, -1, tipAfter, 0}, {3, -1, tipLast, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolbarInsertIndex(c.count, c.current, c.place), c.expected)
            << c.count << " " << c.current << " " << c.place;
}

TEST(ToolbarHints, LineFeedsBothWaysAndSuggestionsOfBothKinds)
{
    // An edit box has one line, so a line feed is shown there as the two characters backslash and
    // n. Going there and back must give the same hint.
    EXPECT_EQ(HintToEditText("line one\nline two"), "line one\\nline two");
    EXPECT_EQ(HintFromEditText("line one\\nline two"), "line one\nline two");
    EXPECT_EQ(HintFromEditText(HintToEditText("a\nb\nc")), "a\nb\nc");

    // Only the first line of the old hint is kept, so "old" disappears. The "----" line follows
    // even if there are no parameters, whereas empty parameters and an empty start path of an
    // external command get no line.
    EXPECT_EQ(SuggestInternalCommandHint("Copy\\nold", {"a=1", "b"}), "Copy\\n----\\na=1\\nb");
    EXPECT_EQ(SuggestInternalCommandHint("Copy", {}), "Copy\\n----");
    EXPECT_EQ(SuggestExternalCommandHint("Tool", "x.exe", "", ""), "Tool\\n----\\nCommand: x.exe");
    // A second suggestion replaces the first one's tail.
    const std::string once = SuggestExternalCommandHint("Tool", "x.exe", "-a", "C:\\W");
    EXPECT_EQ(once, "Tool\\n----\\nCommand: x.exe\\nParameters: -a\\nStart path: C:\\W");
    EXPECT_EQ(SuggestExternalCommandHint(once, "y.exe", "", ""), "Tool\\n----\\nCommand: y.exe");
}

// A bar of every kind three menus deep.
TLUXToolBarItems MakeBar()
{
    // The tests reach items by index, so the order here is fixed: separator 0, command 1 and menu
    // 2 on the bar, then in the inner menu program 0 and separator 1.
    TLUXToolBarItems items;
    auto separator = std::make_unique<TLUXSeparatorItem>();
    items.Add(std::move(separator));
    auto command = std::make_unique<TLUXCommandItem>(nullptr);
    command->SetCommand("cm_Copy");
    command->Icon = "cm_copy";
    command->Hint = "Copy";
    command->Params = {"a=1"};
    items.Add(std::move(command));
    auto top = std::make_unique<TLUXMenuItem>();
    top->Icon = "menu";
    auto middle = std::make_unique<TLUXMenuItem>();
    middle->Icon = "menu2";
    auto program = std::make_unique<TLUXProgramItem>();
    program->Icon = "C:\\Tools\\x.exe";
    program->Command = "C:\\Tools\\x.exe";
    program->Params = "-x";
    program->StartPath = "C:\\Tools";
    // Each menu is filled before it is moved into its parent, since the local pointer is null
    // after the move.
    middle->SubItems.Add(std::move(program));
    middle->SubItems.Add(std::make_unique<TLUXSeparatorItem>());
    top->SubItems.Add(std::move(middle));
    items.Add(std::move(top));
    return items;
}

// The casts are to references, so a bar of another shape throws std::bad_cast instead of being
// read as the wrong type. The result refers into items and is valid only as long as they are.
TLUXMenuItem& Middle(TLUXToolBarItems& items)
{
    return dynamic_cast<TLUXMenuItem&>(dynamic_cast<TLUXMenuItem&>(items[2]).SubItems[0]);
}

TEST(ToolbarSignature, EveryFieldOfEveryKindThroughThreeLevelsButNotTheCaption)
{
    TLUXToolBarItems items = MakeBar();
    const uint32_t base = ToolbarItemsSignature(items, 0);
    // The same bar must give the same value twice, or the comparisons below would prove nothing.
    EXPECT_EQ(ToolbarItemsSignature(items, 0), base);
    auto& command = dynamic_cast<TLUXCommandItem&>(items[1]);
    auto& program = dynamic_cast<TLUXProgramItem&>(Middle(items).SubItems[0]);
    // Each function changes one field when called with true and puts back the value from MakeBar
    // when called with false. If a value in MakeBar changes, its counterpart here has to follow,
    // or the check after restoring fails.
    const std::vector<std::function<void(bool)>> changes = {
        [&](bool on) { dynamic_cast<TLUXSeparatorItem&>(items[0]).Style = on ? 1 : 0; },
        [&](bool on) { command.Icon = on ? "x" : "cm_copy"; },
        [&](bool on) { command.Hint = on ? "x" : "Copy"; },
        [&](bool on) { command.SetCommand(on ? "cm_Move" : "cm_Copy"); },
        [&](bool on) { command.Params = {on ? "a=2" : "a=1"}; },
        [&](bool on) { dynamic_cast<TLUXMenuItem&>(items[2]).Icon = on ? "x" : "menu"; },
        [&](bool on) { Middle(items).Hint = on ? "x" : ""; },
        [&](bool on) { program.Command = on ? "y" : "C:\\Tools\\x.exe"; },
        [&](bool on) { program.Params = on ? "-y" : "-x"; },
        [&](bool on) { program.StartPath = on ? "D:\\" : "C:\\Tools"; },
        [&](bool on) { dynamic_cast<TLUXSeparatorItem&>(Middle(items).SubItems[1]).Style = on ? 2 : 0; },
    };
    for (size_t i = 0; i < changes.size(); ++i)
    {
        changes[i](true);
        EXPECT_NE(ToolbarItemsSignature(items, 0), base) << "change " << i;
        changes[i](false);
        EXPECT_EQ(ToolbarItemsSignature(items, 0), base) << "change " << i;
    }
    // The caption is left out of the signature, so setting it must not make the bar look changed.
    command.Text = "a caption";
    EXPECT_EQ(ToolbarItemsSignature(items, 0), base);
}

TEST(ToolbarReplace, IconNamesOfEveryKindButNeverSeparatorsOrCommandNames)
{
    TLUXToolBarItems items = MakeBar();
    // "TOOLS" meets "Tools" with case ignored: icon of the program only for the icon field.
    EXPECT_EQ(ReplaceInToolbarItems(items, trfIcon, "TOOLS", "Apps", false), 1);
    auto& program = dynamic_cast<TLUXProgramItem&>(Middle(items).SubItems[0]);
    EXPECT_EQ(program.Icon, "C:\\Apps\\x.exe");
    EXPECT_EQ(program.Command, "C:\\Tools\\x.exe");
    // Both menu icons match, "menu" on the bar and "menu2" one level down, so the replacement goes
    // into submenus.
    EXPECT_EQ(ReplaceInToolbarItems(items, trfIcon, "menu", "m", true), 2);
    EXPECT_EQ(ReplaceInToolbarItems(items, trfIcon | trfParams, "cm_copy", "z", true), 1);
    EXPECT_EQ(dynamic_cast<TLUXCommandItem&>(items[1]).Command(), "cm_Copy");
    // The program's icon already reads "Apps" from the first replacement, so only command and
    // start path still hold "Tools". The counts in this test depend on the order of the calls.
    EXPECT_EQ(ReplaceInToolbarItems(items, 15, "Tools", "T", true), 2) << "command and start path";
    EXPECT_EQ(ReplaceInToolbarItems(items, 15, "nothing", "x", false), 0);
    // An empty search text changes nothing; it must not count as found everywhere.
    EXPECT_EQ(ReplaceInToolbarItems(items, 15, "", "x", false), 0);
    EXPECT_EQ(dynamic_cast<TLUXSeparatorItem&>(items[0]).Style, 0);
}

class CategoryCommands final : public commands::IFormCommands
{
public:
    commands::TCommandExecResult ExecuteCommand(std::string_view, const commands::TCommandParams&) override
    {
        return commands::cerSuccess;
    }
    std::string GetCommandCaption(std::string_view, commands::TCommandCaptionType) const override { return {}; }
    void GetCommandsList(rtl::TStringList&) const override {}
    framework::Action* GetCommandAction(std::string_view) const override { return nullptr; }
    void GetCommandCategoriesList(rtl::TStringList&, int) const override {}
    // The category asked for is recorded but does not filter: the list is the same for any of
    // them. A line with "#" opens a category, and the command lines after it belong to it.
    void GetCommandsListForACommandCategory(rtl::TStringList& list, std::string_view category, int) const override
    {
        asked = std::string(category);
        for (const char* line : {"#File", "cm_Copy|Copy files", "cm_Move|Move files", "#View", "cm_View|View"})
            list.Add(line);
    }
    void ExtractCommandFields(std::string_view line, std::string& category, std::string& command, std::string& hint,
                              std::string&, bool& isCategory) const override
    {
        // For a category line only category is written; command and hint keep what the caller
        // passed in, so isCategory has to be looked at first.
        isCategory = line.starts_with('#');
        if (isCategory)
        {
            category = std::string(line.substr(1));
            return;
        }
        // Each command line in the list has a bar. Without one, find gives npos, npos + 1 wraps to
        // 0, and the whole line would serve as both command and hint.
        const size_t bar = line.find('|');
        command = std::string(line.substr(0, bar));
        hint = std::string(line.substr(bar + 1));
    }
    // Mutable because the interface method that records it is const.
    mutable std::string asked;
};

TEST(AllCommandsToolbar, OneMenuPerCategoryEachHoldingItsCommands)
{
    CategoryCommands commands;
    foundation::TXmlConfig document;
    int ids = 0;
    // The lambda hands out "1", "2" and so on, and the counter left in ids later tells how many
    // IDs were requested.
    BuildAllCommandsToolbar(commands, document, "Toolbars/MainToolbar", [&ids] { return std::to_string(++ids); });
    EXPECT_EQ(commands.asked, "(All)");
    TLUXToolBarItems items;
    toolbar::TLUXToolBarExtendedLoader loader(nullptr);
    // The builder puts its items under a Row node below the given path. The loader is given that
    // node, so a null one has to stop the test first.
    const xml::Element* node = document.LocateNode(document.GetRootNode(), "Toolbars/MainToolbar/Row", false);
    ASSERT_NE(node, nullptr);
    loader.Load(document, node, [&items](toolbar::TToolItemPtr item) { items.Add(std::move(item)); });
    ASSERT_EQ(items.Count(), 1u);
    auto& all = dynamic_cast<TLUXMenuItem&>(items[0]);
    EXPECT_EQ(all.Icon, "cm_doanycmcommand");
    EXPECT_EQ(all.Hint, "All Ravlen internal commands");
    ASSERT_EQ(all.SubItems.Count(), 2u);
    auto& file = dynamic_cast<TLUXMenuItem&>(all.SubItems[0]);
    EXPECT_EQ(file.Hint, "File");
    // The category menu has no icon in the list; it shows the lower-case name of its first
    // command, cm_Copy.
    EXPECT_EQ(file.Icon, "cm_copy");
    ASSERT_EQ(file.SubItems.Count(), 2u);
    auto& move = dynamic_cast<TLUXCommandItem&>(file.SubItems[1]);
    EXPECT_EQ(move.Command(), "cm_Move");
    EXPECT_EQ(move.Icon, "cm_move");
    EXPECT_EQ(move.Hint, "Move files");
    EXPECT_EQ(dynamic_cast<TLUXMenuItem&>(all.SubItems[1]).SubItems.Count(), 1u);
    // One outer menu, two categories and three commands make 6.
    EXPECT_EQ(ids, 6) << "every menu and command has an ID of its own";
}

TEST(ToolbarBackupName, ATakenNameGetsANumberBeforeTheExtension)
{
    std::set<std::string> taken;
    // The set holds full paths, so the lookup succeeds only if it is asked with folder and
    // extension included. Numbering starts at 2, as the name without a number counts as the first.
    const auto exists = [&taken](const std::string& name) { return taken.count(name) != 0; };
    const std::string first = FreeBackupFileName("C:\\cfg\\Backup\\", "2026-12-29@14-00-00", ".toolbar", exists);
    EXPECT_EQ(first, "C:\\cfg\\Backup\\Backup_2026-12-29@14-00-00.toolbar");
    taken.insert(first);
    const std::string second = FreeBackupFileName("C:\\cfg\\Backup\\", "2026-12-29@14-00-00", ".toolbar", exists);
    EXPECT_EQ(second, "C:\\cfg\\Backup\\Backup_2026-12-29@14-00-00 (2).toolbar");
    taken.insert(second);
    EXPECT_EQ(FreeBackupFileName("C:\\cfg\\Backup\\", "2026-12-29@14-00-00", ".toolbar", exists),
              "C:\\cfg\\Backup\\Backup_2026-12-29@14-00-00 (3).toolbar");
}

TEST(ToolbarSliders, StoredSizesAndTheIconSliderThatFollows)
{
    // A slider position is half the size, so odd sizes lose one: 25 gives position 12, which reads
    // back as 24.
    EXPECT_EQ(SizeToSliderPosition(24), 12);
    EXPECT_EQ(SliderPositionToSize(SizeToSliderPosition(25)), 24);
    // In both cases the icon takes four fifths of the bar: 10 gives 8 and 20 gives 16.
    EXPECT_EQ(IconPositionForBarPosition(10), 8) << "bar size 20 gives icon size 16";
    EXPECT_EQ(IconPositionForBarPosition(20), 16) << "bar size 40 gives icon size 32";
}

TEST(ToolItemHotkey, ForItsBarOrForEitherWithoutABarName)
{
    hotkeys::THotkeys keys;
    // {A} names a bar and is found for that bar alone. The shorter bar name is the beginning of
    // the longer one, so the names must be compared whole. {B} names no bar and is found from
    // both. {C} has a matching item ID but belongs to another command, so it does not count.
    keys.Add({"Ctrl+1"}, {"ToolBarID=TfrmOptionsToolbarMiddle", "ToolItemID={A}"}, "cm_ExecuteToolbarItem");
    keys.Add({"Ctrl+2"}, {"ToolItemID={B}"}, "cm_ExecuteToolbarItem");
    keys.Add({"Ctrl+3"}, {"ToolItemID={C}"}, "cm_Copy");
    EXPECT_EQ(FindToolItemHotkey(keys, "TfrmOptionsToolbar", "{A}"), nullptr);
    ASSERT_NE(FindToolItemHotkey(keys, "TfrmOptionsToolbarMiddle", "{A}"), nullptr);
    EXPECT_NE(FindToolItemHotkey(keys, "TfrmOptionsToolbar", "{B}"), nullptr);
    EXPECT_NE(FindToolItemHotkey(keys, "TfrmOptionsToolbarMiddle", "{B}"), nullptr);
    EXPECT_EQ(FindToolItemHotkey(keys, "TfrmOptionsToolbar", "{C}"), nullptr);
}

} // namespace
} // namespace options::pages
