/*
 * Checks the tree-view menu in two ways: the fill functions build trees without showing the menu,
 * and the GetUserChoice functions run with the real form on screen. Those calls return once the
 * form has closed, so whatever a test does to an open menu goes through the shown hook, a global
 * set before the call. DriveShownMenu puts a timer behind that hook and runs one step per tick,
 * and steps may send real key presses through SendInput. Such keys go to whichever window has the
 * focus, so these tests need a desktop where nothing else takes it.
 */
#include "main/toolbar/LuxToolBar.h"
#include "main/window/TreeViewMenu.h"
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/rtl/StringList.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;

class TreeViewMenuGui : public testing_support::GuiTestFixture
{
protected:
    void TearDown() override
    {
        // The hook outlives the test, while the lambdas stored in it capture the test's locals by
        // reference. Left in place, it would run with dangling references when the next menu
        // opens.
        TreeViewMenuShownHook() = nullptr;
        GuiTestFixture::TearDown();
    }
};

// Each node as "text|secondary|kind", indented by two spaces a level.
std::vector<std::string> Describe(const TreeModel& tree)
{
    std::vector<std::string> lines;
    // Goes by absolute index, parents before their children, so the result covers collapsed or
    // filtered nodes as well as the rows on screen.
    for (int index = 0; index < tree.Count(); ++index)
    {
        const TreeNode& node = *tree.NodeAt(index);
        // Used below without a null check: each node must have been added with its menu item.
        const TTreeMenuItem* item = TreeMenuItemOf(node);
        lines.push_back(std::string(static_cast<size_t>(node.Level()) * 2, ' ') + node.Text() + "|" +
                        item->SecondaryText + "|" + std::to_string(item->Kind));
    }
    return lines;
}

// Puts one key event into the system's input queue, so the key state that the form reads for Alt
// is real too.
void SendKey(WORD key, bool down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof(INPUT));
}

// Modifiers go down before the key and are released after it. A modifier left down would stay
// pressed for the whole desktop and change the keys of later steps.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {})
{
    for (const WORD modifier : modifiers)
        SendKey(modifier, true);
    SendKey(key, true);
    SendKey(key, false);
    for (const WORD modifier : modifiers)
        SendKey(modifier, false);
}

// VkKeyScanW gives the virtual key in its low byte and the shift state in its high byte, which the
// mask drops. A capital is therefore typed as its small letter, and a character that needs Shift
// comes out as the unshifted one on that key.
void TypeText(std::string_view text)
{
    for (const char c : text)
        PressKey(static_cast<WORD>(::VkKeyScanW(static_cast<wchar_t>(c)) & 0xFF));
}

// Runs `steps` one after the other while the menu is open, each once the one before has been
// handled: real key presses reach the form through its message loop between them.
void DriveShownMenu(std::vector<std::function<void(TfrmTreeViewMenu&)>> steps)
{
    // The steps are moved into the hook because DriveShownMenu returns before the menu opens. What
    // the steps themselves capture by reference must live until the GetUserChoice call has
    // returned.
    TreeViewMenuShownHook() = [steps = std::move(steps)](TfrmTreeViewMenu& form)
    {
        ::SetForegroundWindow(form.Handle());
        // The typed keys reach the control with the focus, so the search field gets it before the
        // first tick.
        form.edSearchingEntry->SetFocus();
        Timer& timer = form.Make<Timer>();
        timer.SetInterval(150);
        // Held by a shared pointer so that copies of the timer's callback go on counting together.
        auto next = std::make_shared<size_t>(0);
        timer.onTimer = [&form, steps, next](Timer& self)
        {
            // A menu still open well after the last step waits for input that never came.
            if (*next >= steps.size() + 20)
            {
                // Twenty ticks of 150 ms give the menu about three seconds after the last step.
                // Closing it here turns a hang of the whole test run into one failed test.
                self.SetEnabled(false);
                ADD_FAILURE() << "the tree-view menu stayed open";
                form.SetModalResult(mrCancel);
                return;
            }
            if (*next < steps.size())
                steps[*next](form);
            // Counts on after the last step too, since the timeout above is measured with the same
            // counter.
            ++*next;
        };
        timer.SetEnabled(true);
    };
}

// A menu of five paths with pointers to its items in the order they were added, so that a test can
// name an expected choice by index. The pointers lead into `menu`, so they are valid as long as
// this object is.
struct DirectoryHistory
{
    PopupMenu menu;
    std::vector<MenuItem*> items;

    DirectoryHistory()
    {
        for (const char* path :
             {"C:\\Users\\me\\Documents", "C:\\Windows", "D:\\Docs && Letters", "C:\\Program Files", "E:\\Music"})
            items.push_back(&menu.Add(path));
    }
};

// Six nodes remain: the separators, the hidden item and also the disabled one get none. A single
// ampersand is dropped and a doubled one becomes one, so "&Sub && item" reads "Sub & item".
TEST_F(TreeViewMenuGui, MenuCaptionsLoseTheirAcceleratorsAndHiddenItemsStayOut)
{
    PopupMenu menu;
    menu.Add("&Open");
    menu.Add("Fish && Chips");
    menu.Add("-");
    menu.Add("Hidden").SetVisible(false);
    menu.Add("Disabled").SetEnabled(false);
    MenuItem& more = menu.Add("&More");
    more.Add("&Sub && item");
    more.AddSeparator();
    more.Add("Deeper").Add("&Leaf");

    TTreeViewMenuGenericRoutineAndVarHolder holder;
    TreeModel tree;
    FillTreeFromMenu(holder, tree, menu);
    EXPECT_EQ(Describe(tree), (std::vector<std::string>{"Open||0", "Fish & Chips||0", "More||0", "  Sub & item||0",
                                                        "  Deeper||0", "    Leaf||0"}));
    // Data leads back to the menu item, which is how a chosen node can be turned into the caller's
    // item.
    EXPECT_EQ(TreeMenuItemOf(*tree.NodeAt(0))->Data, menu.Items().Items()[0]);
}

// The expected kinds are 1 for a button on the bar itself, 2 for an entry inside a menu and 0 for
// a menu. The second text is the command's name or the program's path. Menus without entries are
// left out on the bar and inside another menu alike.
TEST_F(TreeViewMenuGui, ToolBarListsCommandsProgramsAndMenusWithSubItems)
{
    Form form;
    auto& bar = form.Add<toolbar::TLUXToolBar>();
    const auto command = [](const char* hint, const char* name)
    {
        auto item = std::make_unique<toolbar::TLUXCommandItem>(nullptr);
        item->SetCommand(name);
        item->Hint = hint;
        return item;
    };
    const auto program = [](const char* hint, const char* path)
    {
        auto item = std::make_unique<toolbar::TLUXProgramItem>();
        item->Hint = hint;
        item->Command = path;
        return item;
    };
    bar.AddButton(command("Copy files", "cm_Copy"));
    bar.AddButton(std::make_unique<toolbar::TLUXSeparatorItem>());
    auto empty = std::make_unique<toolbar::TLUXMenuItem>();
    empty->Hint = "Empty menu";
    bar.AddButton(std::move(empty));
    auto menu = std::make_unique<toolbar::TLUXMenuItem>();
    menu->Hint = "Tools";
    menu->SubItems.Add(command("View", "cm_View"));
    auto nested = std::make_unique<toolbar::TLUXMenuItem>();
    nested->Hint = "Editors";
    nested->SubItems.Add(program("Notepad", "notepad.exe"));
    auto nestedEmpty = std::make_unique<toolbar::TLUXMenuItem>();
    nestedEmpty->Hint = "Nothing";
    nested->SubItems.Add(std::move(nestedEmpty));
    menu->SubItems.Add(std::move(nested));
    // Taken before the menu is moved into the bar. Moving the unique_ptr hands over ownership
    // without moving the items, so the pointer stays good. Index 1 is "Editors", after "View", and
    // its entry 0 is "Notepad".
    toolbar::TLUXToolItem* notepad = &static_cast<toolbar::TLUXMenuItem&>(menu->SubItems[1]).SubItems[0];
    bar.AddButton(std::move(menu));
    bar.AddButton(program("Calculator", "calc.exe"));

    TTreeViewMenuGenericRoutineAndVarHolder holder;
    TreeModel tree;
    FillTreeFromToolBar(holder, tree, bar);
    EXPECT_EQ(Describe(tree),
              (std::vector<std::string>{"Copy files|cm_Copy|1", "Tools||0", "  View|cm_View|2", "  Editors||0",
                                        "    Notepad|notepad.exe|2", "Calculator|calc.exe|1"}));
    EXPECT_EQ(TreeMenuItemOf(*tree.NodeAt(0))->Data, bar.GetButton(0));
    // Absolute index 4 counts nested nodes: Copy files 0, Tools 1, View 2, Editors 3, Notepad 4.
    EXPECT_EQ(TreeMenuItemOf(*tree.NodeAt(4))->Data, notepad);
    // A menu is a heading without an item to run, so it carries no data.
    EXPECT_EQ(TreeMenuItemOf(*tree.NodeAt(1))->Data, nullptr);
}

TEST_F(TreeViewMenuGui, EmptyStringListReturnsNothingWithoutShowing)
{
    bool shown = false;
    TreeViewMenuShownHook() = [&shown](TfrmTreeViewMenu& form)
    {
        shown = true;
        // Reached only if the menu opens after all; the test then fails instead of waiting for
        // input.
        form.SetModalResult(mrCancel);
    };
    EXPECT_EQ(GetUserChoiceFromStrings(rtl::TStringList(), tvmCommandLineHistory), "");
    EXPECT_FALSE(shown);
}

// "doc" leaves the history's entries 0 and 2, which get the letters 0 and 1. Alt+1 therefore picks
// entry 2, which shows that letters follow the narrowed rows and not the original positions.
TEST_F(TreeViewMenuGui, DirectoryHistoryNarrowedByTypingIsPickedWithAltAndALetter)
{
    DirectoryHistory history;
    std::vector<std::string> narrowed;
    std::string label;
    DriveShownMenu({
        [](TfrmTreeViewMenu&) { TypeText("doc"); },
        [&](TfrmTreeViewMenu& form)
        {
            // Read in a second step, because the keys sent by the first one are still in the queue
            // when that step returns.
            label = form.lblSearchingEntry->Caption();
            for (const TreeRow& row : form.tvMainMenu->Items().Rows())
                narrowed.push_back(row.node->Text() + " [" + TreeMenuItemOf(*row.node)->ShortcutLetter + "]");
            // For digits and capital letters the virtual-key code equals the character, so '1' can
            // be passed as the key.
            PressKey('1', {VK_MENU});
        },
    });
    MenuItem* chosen = GetUserChoiceFromMenu(history.menu, tvmDirHistory);
    EXPECT_EQ(label, "Choose your directory from Dir History");
    EXPECT_EQ(narrowed, (std::vector<std::string>{"C:\\Users\\me\\Documents [0]", "D:\\Docs & Letters [1]"}));
    EXPECT_EQ(chosen, history.items[2]);
}

TEST_F(TreeViewMenuGui, KeysMoveWrapAndEnterChoosesOnlyWhatIsLeft)
{
    struct Case
    {
        const char* name;
        std::vector<std::function<void(TfrmTreeViewMenu&)>> steps;
        int chosen; // index into the history, -1 for none
    };
    const Case cases[] = {
        // Up from the first entry wraps to the last.
        {"wrap", {[](TfrmTreeViewMenu&) { PressKey(VK_UP); }, [](TfrmTreeViewMenu&) { PressKey(VK_RETURN); }}, 4},
        {"down twice",
         {[](TfrmTreeViewMenu&)
          {
              // Three presses in one step are handled in the order sent: from entry 0 to 1, then
              // to 2, then Enter.
              PressKey(VK_DOWN);
              PressKey(VK_DOWN);
              PressKey(VK_RETURN);
          }},
         2},
        // No entry holds the text: Enter leaves the menu open, Escape closes it.
        {"no match",
         {[](TfrmTreeViewMenu&) { TypeText("zzz"); }, [](TfrmTreeViewMenu&) { PressKey(VK_RETURN); },
          [](TfrmTreeViewMenu& form)
          {
              // Runs a tick after Enter was sent, so a form that is still visible has ignored it.
              EXPECT_TRUE(form.Visible());
              EXPECT_EQ(form.tvMainMenu->Selected(), nullptr);
              PressKey(VK_ESCAPE);
          }},
         -1},
        // The configuration buttons close without a choice.
        {"configuration", {[](TfrmTreeViewMenu& form) { form.tbConfigurationTreeViewMenus->Click(); }}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DirectoryHistory history;
        DriveShownMenu(c.steps);
        const MenuItem* chosen = GetUserChoiceFromMenu(history.menu, tvmDirHistory);
        // Captions are compared instead of pointers so that a failure names both entries, and a
        // null choice becomes "(none)".
        EXPECT_EQ(chosen ? chosen->Caption() : "(none)",
                  c.chosen < 0 ? "(none)" : history.items[static_cast<size_t>(c.chosen)]->Caption());
    }
}

// Both buttons make the call return an empty string, just as cancelling does, so the result index
// is what tells them apart.
TEST_F(TreeViewMenuGui, ConfigurationButtonsCloseWithTheirResults)
{
    for (const int result : {-2, -3})
    {
        rtl::TStringList strings;
        strings.Add("one");
        int seen = 0;
        TreeViewMenuShownHook() = [&seen, result](TfrmTreeViewMenu& form)
        {
            (result == -2 ? form.tbConfigurationTreeViewMenus : form.tbConfigurationTreeViewMenusColors)->Click();
            // Read while the form exists, since the caller gets the string alone. The starting
            // value 0 is neither expected result, so a hook that never ran fails the test.
            seen = form.ResultIndex();
        };
        EXPECT_EQ(GetUserChoiceFromStrings(strings, tvmCommandLineHistory), "");
        EXPECT_EQ(seen, result);
    }
}

} // namespace
} // namespace mainwindow
