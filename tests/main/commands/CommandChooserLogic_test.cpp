/*
 * Checks the command chooser's model without any dialog: which category and line are preselected,
 * how filtering and key moves change the selection, and what labels and column positions come out.
 * The fixture builds a small world of six commands, six actions and two hot keys, and joins them
 * in a TFormCommands table. Each test creates its own TCommandChooserModel over that table and
 * calls SetupForCommand before anything else reads from it. The hot-key manager is published
 * through SetHotMan, a state outside the fixture, so it is set and cleared around each test.
 */
#include "main/commands/CommandChooserLogic.h"
#include "main/commands/FormCommands.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/hotkeys/MemoryHotkeyFiles.h"
#include "platform/framework/Actions.h"

#include <gtest/gtest.h>

namespace commands
{
namespace
{

// The handlers are empty because the tests only list and choose commands; none is executed.
class ChooserWindow
    : public framework::Component
    , public ICommandPublisher
{
public:
    void cm_Copy(const TCommandParams&) {}
    void cm_Delete(const TCommandParams&) {}
    void cm_Options(const TCommandParams&) {}
    void cm_Refresh(const TCommandParams&) {}
    void cm_RefreshAll(const TCommandParams&) {}
    void cm_Disabled(const TCommandParams&) {}
    static const TCommandClass kClass;
    const TCommandClass& CommandClass() const override { return kClass; }
};

constexpr TCommandMethodEntry kMethods[] = {
    {"cm_Copy", CommandMethod<&ChooserWindow::cm_Copy>},
    {"cm_Delete", CommandMethod<&ChooserWindow::cm_Delete>},
    {"cm_Options", CommandMethod<&ChooserWindow::cm_Options>},
    {"cm_Refresh", CommandMethod<&ChooserWindow::cm_Refresh>},
    {"cm_RefreshAll", CommandMethod<&ChooserWindow::cm_RefreshAll>},
    {"cm_Disabled", CommandMethod<&ChooserWindow::cm_Disabled>},
};
const TCommandClass ChooserWindow::kClass{"ChooserWindow", nullptr, kMethods};

class CommandChooserTest : public ::testing::Test
{
protected:
    // Each action shares its stem with a command: actRefresh supplies the hint and category number
    // shown for cm_Refresh. Actions and hot keys are all in place before the table is built over
    // them.
    CommandChooserTest()
    {
        // Categories 4 File Operations, 5 Configuration, 16 Window.
        Add("actCopy", "Copy files", 4);
        Add("actDelete", "Delete files", 4);
        Add("actOptions", "Options", 5);
        Add("actRefresh", "Reload the panel", 16);
        Add("actRefreshAll", "Reload both panels", 16);
        // A disabled action's command still takes a line in the list; it only can't be
        // preselected.
        Add("actDisabled", "Never", 5).SetEnabled(false);
        manager.Forms().FindOrCreate("Main").Hotkeys.Add({"Ctrl+R"}, {}, "cm_Refresh");
        manager.Forms().FindOrCreate("Main").Hotkeys.Add({"Shift+Ctrl+Alt+F8"}, {}, "cm_Delete");
        hotkeys::SetHotMan(&manager);
        table = std::make_unique<TFormCommands>(window, &actions);
    }
    // The manager is a member, destroyed after this body runs, so the outside pointer is cleared
    // while its target still exists.
    ~CommandChooserTest() override { hotkeys::SetHotMan(nullptr); }
    framework::Action& Add(const std::string& name, const std::string& hint, int tag)
    {
        // Dropping the first three characters turns "actCopy" into "Copy"; a name shorter than
        // three would make substr throw.
        framework::Action& action = actions.Add(name, name.substr(3));
        action.SetHint(hint);
        action.SetTag(tag);
        return action;
    }
    std::string Chosen(const TCommandChooserModel& model)
    {
        std::string command;
        return model.Chosen(command) ? command : "(none)";
    }
    std::string Category(const TCommandChooserModel& model)
    {
        // The negative index is tested before the cast, which would turn it into a huge position.
        return model.CategoryIndex() < 0 ? "(none)" : model.Categories()[static_cast<size_t>(model.CategoryIndex())];
    }

    // Declaration order matters: the manager takes files, and the table takes the window and the
    // actions, so those come first and are destroyed last.
    hotkeys::test::MemoryHotkeyFiles files;
    hotkeys::THotKeyManager manager{files, "1.0"};
    ChooserWindow window;
    framework::ActionList actions;
    std::unique_ptr<TFormCommands> table;
};

TEST_F(CommandChooserTest, TheInitialCommandPreselectsItsCategoryOnlyWhenItsActionIsEnabled)
{
    struct Case
    {
        const char* initial;
        bool selectAll;
        const char* category;
        const char* chosen;
    };
    const Case cases[] = {
        {"cm_Refresh", false, "Window", "cm_Refresh"},
        {"cm_Refresh", true, "(All)", "cm_Refresh"},
        // Disabled, unknown or none: the first category and its first line, nothing of the initial.
        {"cm_Disabled", false, "(All)", "File Operations"},
        {"cm_NoSuchCommand", false, "(All)", "File Operations"},
        {"", false, "(All)", "File Operations"},
    };
    for (const Case& c : cases)
    {
        TCommandChooserModel model(*table);
        // Set before SetupForCommand, which makes the preselection.
        model.selectAllByDefault = c.selectAll;
        model.SetupForCommand(c.initial);
        EXPECT_EQ(Category(model), c.category) << c.initial;
        EXPECT_EQ(Chosen(model), c.chosen) << c.initial;
    }
}

TEST_F(CommandChooserTest, TheFilterMatchesWholeLinesAndKeepsTheSelectionWhenItCan)
{
    TCommandChooserModel model(*table);
    model.SetupForCommand("cm_Refresh");
    model.SelectCategory(0); // "All": title lines and every command
    // The category number's two digits find its commands (and its title line's "04" is no part of it).
    model.SetFilter("04");
    EXPECT_EQ(model.Lines().size(), 2u);
    EXPECT_EQ(Chosen(model), "cm_Copy");
    model.Move(TChooserMove::LineDown, 10);
    EXPECT_EQ(Chosen(model), "cm_Delete");
    // Typing on keeps the selected line while it is still shown.
    model.SetFilter("de");
    EXPECT_EQ(Chosen(model), "cm_Delete");
    // The case differs from the names, yet both refresh commands match. The selected cm_Delete is
    // filtered out, so the first remaining line takes over.
    model.SetFilter("REFRESH");
    EXPECT_EQ(model.Lines().size(), 2u);
    EXPECT_EQ(Chosen(model), "cm_Refresh");
    model.SetFilter("nothing matches");
    EXPECT_TRUE(model.Lines().empty());
    EXPECT_EQ(Chosen(model), "(none)");
    EXPECT_EQ(model.Selection(), TChooserSelection{});

    // A category title line answers its category's name.
    model.SetFilter("");
    model.SelectLine(0);
    EXPECT_EQ(Chosen(model), "File Operations");
    EXPECT_EQ(model.Selection(), TChooserSelection{});
}

TEST_F(CommandChooserTest, KeysMoveTheSelectionWithinTheList)
{
    TCommandChooserModel model(*table);
    model.SetupForCommand("");
    ASSERT_EQ(model.Lines().size(), 9u); // three titles, six commands
    // A page of 4 lines moves by 3, keeping one line in common: 1 to 4, 4 to 7, then back to 4.
    // Moves past either end stay at 0 or 8.
    const std::pair<TChooserMove, int> moves[] = {
        {TChooserMove::LineUp, 0},   {TChooserMove::LineDown, 1}, {TChooserMove::PageDown, 4},
        {TChooserMove::PageDown, 7}, {TChooserMove::PageUp, 4},   {TChooserMove::First, 0},
        {TChooserMove::Last, 8},     {TChooserMove::LineDown, 8},
    };
    for (const auto& [move, index] : moves)
    {
        model.Move(move, 4);
        EXPECT_EQ(model.LineIndex(), index) << static_cast<int>(move);
    }
}

TEST_F(CommandChooserTest, SelectionLabelsAndColumns)
{
    TCommandChooserModel model(*table);
    model.SetupForCommand("cm_Refresh");
    EXPECT_EQ(model.Selection(),
              (TChooserSelection{"cm_Refresh", "(Ctrl+R)", "Category: Window -", "Reload the panel"}));
    // With a single category selected there is no title line, so index 1 is its second command.
    // That one has no hot key, hence the empty label.
    model.SelectLine(1);
    EXPECT_EQ(model.Selection(), (TChooserSelection{"cm_RefreshAll", "", "Category: Window -", "Reload both panels"}));

    // Seven pixels a character: the name column is at least the caption's width, the hot-key column
    // the widest hot key's.
    const auto width = [](std::string_view text) { return static_cast<int>(text.size()) * 7; };
    const TChooserColumns window = model.Columns(width);
    // "cm_RefreshAll" has 13 characters, fewer than the 14 expected here, so the name column ends
    // at 98 and a gap of 10 gives 108.
    EXPECT_EQ(window.hotkeyLeft, 14 * 7 + 10);
    // 98 + 49 + two gaps of 10 = 167. "Ctrl+R" has only six characters, one less than the expected
    // column width.
    EXPECT_EQ(window.hintLeft, 14 * 7 + 7 * 7 + 20);
    model.SelectCategory(1); // File Operations: "cm_Delete" and "Ctrl+Shift+Alt+F8"
    const TChooserColumns files = model.Columns(width);
    EXPECT_EQ(files.hotkeyLeft, 14 * 7 + 10);
    // The 17 characters of the hot key now set the width: 98 + 119 + 20 = 237.
    EXPECT_EQ(files.hintLeft, 14 * 7 + 17 * 7 + 20);
}

} // namespace
} // namespace commands
