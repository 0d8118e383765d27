/*
 * Checks how a TFormCommands table turns published command names into method calls, captions and
 * listing lines. Two small windows publish methods through linked class tables, and each call adds
 * an entry to the window's ran list, which the tests compare. The fixture adds actions whose names
 * are "act" plus the command's name without "cm_", tags them with category numbers, installs a hot
 * key manager as the program's current one, and then builds the table. The later tests cover
 * cloned and destroyed actions and the registry of command forms, which is shared state and is
 * emptied by its own test.
 */
#include "main/commands/CommandTexts.h"
#include "main/commands/FormCommands.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/hotkeys/MemoryHotkeyFiles.h"
#include "platform/framework/Actions.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

namespace commands
{
namespace
{

// Copies the list into a vector, so that one EXPECT_EQ compares count, order and text together.
std::vector<std::string> Lines(const rtl::TStringList& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

class BaseWindow
    : public framework::Component
    , public ICommandPublisher
{
public:
    void cm_Copy(const TCommandParams&) { ran.push_back("base copy"); }
    // The parameter goes into the record, so a test sees what arrived: "C:\x" gives "paste C:\x",
    // and no parameter gives "paste " with its trailing blank.
    void cm_Paste(const TCommandParams& params) { ran.push_back("paste " + GetDefaultParam(params)); }
    // The fixture adds no actNoAction, so this command stands for one that is published without an
    // action.
    void cm_NoAction(const TCommandParams&) { ran.push_back("no action"); }
    void CM_Upper(const TCommandParams&) { ran.push_back("upper"); }

    static const TCommandClass kClass;
    const TCommandClass& CommandClass() const override { return kClass; }

    std::vector<std::string> ran;
};

constexpr TCommandMethodEntry kBaseMethods[] = {
    {"cm_Copy", CommandMethod<&BaseWindow::cm_Copy>},
    {"cm_Paste", CommandMethod<&BaseWindow::cm_Paste>},
    {"cm_NoAction", CommandMethod<&BaseWindow::cm_NoAction>},
    {"CM_Upper", CommandMethod<&BaseWindow::CM_Upper>}, // published, but its prefix is no command's
};
// The null parent ends the chain of classes that a name lookup can follow.
const TCommandClass BaseWindow::kClass{"BaseWindow", nullptr, kBaseMethods};

// cm_Copy here hides the base method and does not override it, as neither is virtual. Which of the
// two runs is therefore decided by the method tables alone.
class DerivedWindow : public BaseWindow
{
public:
    void cm_Copy(const TCommandParams&) { ran.push_back("derived copy"); }
    void cm_Disabled(const TCommandParams&) { ran.push_back("disabled"); }
    void cm_Untagged(const TCommandParams&) { ran.push_back("untagged"); }
    void cm_Bare(const TCommandParams&) { ran.push_back("bare"); }
    void cm_ExecuteToolbarItem(const TCommandParams&) { ran.push_back("filtered"); }

    static const TCommandClass kClass;
    const TCommandClass& CommandClass() const override { return kClass; }
};

constexpr TCommandMethodEntry kDerivedMethods[] = {
    {"cm_Copy", CommandMethod<&DerivedWindow::cm_Copy>},
    {"cm_Disabled", CommandMethod<&DerivedWindow::cm_Disabled>},
    {"cm_Untagged", CommandMethod<&DerivedWindow::cm_Untagged>},
    {"cm_Bare", CommandMethod<&DerivedWindow::cm_Bare>},
    {"cm_ExecuteToolbarItem", CommandMethod<&DerivedWindow::cm_ExecuteToolbarItem>},
};
// The link to the base's table is what makes cm_Paste and cm_NoAction reachable on this window,
// since kDerivedMethods does not list them.
const TCommandClass DerivedWindow::kClass{"DerivedWindow", &BaseWindow::kClass, kDerivedMethods};

class FormCommandsTest : public ::testing::Test
{
protected:
    FormCommandsTest()
    {
        // The last argument is the action's tag, read as an index into the category names: 4 is
        // File Operations, 12 Clipboard, 21 Tabs and 0 All.
        AddAction("actCopy", "&Copy", "", 4);
        AddAction("actPaste", "&Paste", "Paste from clipboard", 12);
        AddAction("actDisabled", "Disabled", "", 4).SetEnabled(false);
        AddAction("actUntagged", "Untagged", "", 0);
        // With neither caption nor hint, this action's listing line shrinks to the bare command
        // name.
        AddAction("actBare", "", "", 21);
        AddAction("actExecuteToolbarItem", "Toolbar item", "", 4);

        // Shortcut texts come from the main window's hot keys: its own first, then its controls'.
        hotkeys::THMForm& main = manager.Forms().FindOrCreate("Main");
        // One hot key of two strokes, listed as "Ctrl+K Ctrl+C". As the form's own key it wins
        // over the F5 that Files Panel has for the same command.
        main.Hotkeys.Add({"Ctrl+K", "Ctrl+C"}, {}, "cm_Copy");
        main.Controls.FindOrCreate("Files Panel").Hotkeys.Add({"F5"}, {}, "cm_Copy");
        // The form itself has no key for cm_Paste, so its controls are searched. The listings show
        // this Ctrl+V and not the Shift+Ins of Command Line, which is added after it.
        main.Controls.FindOrCreate("Files Panel").Hotkeys.Add({"Ctrl+V"}, {}, "cm_Paste");
        main.Controls.FindOrCreate("Command Line").Hotkeys.Add({"Shift+Ins"}, {}, "cm_Paste");
        hotkeys::SetHotMan(&manager);

        table = std::make_unique<TFormCommands>(window, &actions);
        // The filter returns true for a command to hide. It affects the listings, while the
        // command can still be executed by name.
        table->SetFilterFunc([](std::string_view command) { return command == "cm_ExecuteToolbarItem"; });
    }
    // The body runs before the members are destroyed, so the global pointer is cleared while the
    // manager still exists.
    ~FormCommandsTest() override { hotkeys::SetHotMan(nullptr); }

    framework::Action& AddAction(const std::string& name, const std::string& caption, const std::string& hint, int tag)
    {
        framework::Action& action = actions.Add(name, caption);
        action.SetHint(hint);
        action.SetTag(tag);
        return action;
    }

    // The order of the members matters: files must exist before the manager that is built on it,
    // and table, declared last, is destroyed first, before the window and actions it was given.
    hotkeys::test::MemoryHotkeyFiles files;
    hotkeys::THotKeyManager manager{files, "1.0"};
    DerivedWindow window;
    framework::ActionList actions;
    std::unique_ptr<TFormCommands> table;
};

TEST_F(FormCommandsTest, NamesRunTheMostDerivedMethodWithoutRegardToCase)
{
    struct Case
    {
        std::string name;
        TCommandExecResult result;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {"CM_COPY", cerSuccess, {"derived copy"}},
        {"cm_copy", cerSuccess, {"derived copy"}},
        {"CM_Upper", cerNotFound, {}},              // not a command: its prefix differs in case
        {"cm_NoAction", cerSuccess, {"no action"}}, // without an action it always runs
        {"cm_Disabled", cerDisabled, {}},           // its action is disabled
        {"cm_Missing", cerNotFound, {}},
        {"cm_ExecuteToolbarItem", cerSuccess, {"filtered"}}, // hidden from the listings only
    };
    for (const Case& c : cases)
    {
        // The window outlives the loop's rounds, so the record is emptied to keep one case's call
        // out of the next one's comparison.
        window.ran.clear();
        EXPECT_EQ(table->ExecuteCommand(c.name, {}), c.result) << c.name;
        EXPECT_EQ(window.ran, c.ran) << c.name;
    }

    window.ran.clear();
    EXPECT_EQ(table->ExecuteCommand("cm_Paste", {"C:\\x"}), cerSuccess);
    EXPECT_EQ(window.ran, (std::vector<std::string>{"paste C:\\x"}));

    rtl::TStringList list;
    table->GetCommandsList(list);
    list.Sort();
    // cm_Copy appears once although both classes publish it. CM_Upper is missing because of its
    // prefix, and cm_ExecuteToolbarItem because of the filter.
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"cm_Bare", "cm_Copy", "cm_Disabled", "cm_NoAction", "cm_Paste",
                                                     "cm_Untagged"}));
    EXPECT_EQ(table->GetCommandAction("CM_PASTE"), actions.Find("actPaste"));
    EXPECT_EQ(table->GetCommandAction("cm_NoAction"), nullptr);
}

TEST_F(FormCommandsTest, CaptionsLoseTheirAmpersandsAndLongOnesAreHints)
{
    EXPECT_EQ(table->GetCommandCaption("cm_Copy", cctShort), "Copy");
    EXPECT_EQ(table->GetCommandCaption("cm_Copy", cctLong), "Copy"); // no hint
    EXPECT_EQ(table->GetCommandCaption("cm_Paste", cctShort), "Paste");
    EXPECT_EQ(table->GetCommandCaption("cm_Paste", cctLong), "Paste from clipboard");
    // A command without an action and an unknown command both give an empty caption, so an empty
    // result does not tell whether the name exists.
    EXPECT_EQ(table->GetCommandCaption("cm_NoAction", cctShort), "");
    EXPECT_EQ(table->GetCommandCaption("cm_Missing", cctShort), "");
}

TEST_F(FormCommandsTest, CategoryListingsInBothOrders)
{
    rtl::TStringList list;
    // Order 0 follows the category numbers (4, 12, 21) and order 1 the alphabet, with (All) first
    // in both. Categories that hold no command are left out. The same list is passed again below,
    // so each call must replace its contents.
    table->GetCommandCategoriesList(list, 0);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"(All)", "File Operations", "Clipboard", "Tabs"}));
    table->GetCommandCategoriesList(list, 1);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"(All)", "Clipboard", "File Operations", "Tabs"}));

    // Order 0 puts a title line before each category's commands. A command line holds name,
    // shortcut, hint and two-digit category; cm_Copy has no hint, so its caption "Copy" stands
    // there without the ampersand. cm_NoAction, which has no action and so no category, does not
    // appear.
    table->GetCommandsListForACommandCategory(list, "(All)", 0);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{
                               "All||||",
                               "cm_Untagged||Untagged|00",
                               "File Operations||||",
                               "cm_Copy|Ctrl+K Ctrl+C|Copy|04",
                               "cm_Disabled||Disabled|04",
                               "Clipboard||||",
                               "cm_Paste|Ctrl+V|Paste from clipboard|12",
                               "Tabs||||",
                               "cm_Bare",
                           }));
    // Order 1 is one alphabetical run of commands with no title lines.
    table->GetCommandsListForACommandCategory(list, "(All)", 1);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{
                               "cm_Bare",
                               "cm_Copy|Ctrl+K Ctrl+C|Copy|04",
                               "cm_Disabled||Disabled|04",
                               "cm_Paste|Ctrl+V|Paste from clipboard|12",
                               "cm_Untagged||Untagged|00",
                           }));
    // For a single category the title line is dropped even in order 0.
    table->GetCommandsListForACommandCategory(list, "File Operations", 0);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"cm_Copy|Ctrl+K Ctrl+C|Copy|04", "cm_Disabled||Disabled|04"}));

    hotkeys::SetHotMan(nullptr); // no main holder: no shortcut texts
    table->GetCommandsListForACommandCategory(list, "Clipboard", 1);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"cm_Paste||Paste from clipboard|12"}));
}

TEST_F(FormCommandsTest, ExtractCommandFieldsReadsListingLines)
{
    struct Case
    {
        std::string line;
        std::string category, command, hint, hotkey;
        bool title;
    };
    // The fourth field is the category's index: 04 gives File Operations, and x counts as 0, which
    // is All. The names end at index 23, so 24 gives an empty category. A title line returns its
    // text as the command, not as the category. Two fields yield the command alone, and a line
    // without separators yields nothing.
    const Case cases[] = {
        {"File Operations||||", "", "File Operations", "", "", true},
        {"cm_Copy|Ctrl+K Ctrl+C|Copy|04", "File Operations", "cm_Copy", "Copy", "Ctrl+K Ctrl+C", false},
        {"cm_Untagged||Untagged|00", "All", "cm_Untagged", "Untagged", "", false},
        {"cm_Bare", "", "", "", "", false},
        {"cm_X|F1", "", "cm_X", "", "", false},
        {"cm_X|F1|Hint|x", "All", "cm_X", "Hint", "F1", false}, // no number reads as 0
        {"cm_X|F1|Hint|24", "", "cm_X", "Hint", "F1", false},   // past the list
    };
    for (const Case& c : cases)
    {
        // Every output starts with a value the case does not expect, so one that is left unwritten
        // fails the comparison.
        std::string category = "?", command = "?", hint = "?", hotkey = "?";
        bool title = !c.title;
        table->ExtractCommandFields(c.line, category, command, hint, hotkey, title);
        EXPECT_EQ(category, c.category) << c.line;
        EXPECT_EQ(command, c.command) << c.line;
        EXPECT_EQ(hint, c.hint) << c.line;
        EXPECT_EQ(hotkey, c.hotkey) << c.line;
        EXPECT_EQ(title, c.title) << c.line;
    }
}

// The catalogue checks a translation for its format specifiers only: one with fewer names must not
// leave categories without a name.
TEST_F(FormCommandsTest, ATranslationWithFewerCategoriesFallsBackToEnglish)
{
    // The translation names indexes 0 and 1 only, so index 4 has to come from the English list.
    ASSERT_TRUE(const_cast<foundation::ResourceString&>(rsCmdCategoryListInOrder).SetTranslation("Tout;Panneau actif"));
    TFormCommands translated(window, &actions);
    // The reset comes before the lookups: "Panneau actif" can still be found only because the
    // table took its names when it was built. It also keeps the translation out of the other
    // tests.
    const_cast<foundation::ResourceString&>(rsCmdCategoryListInOrder).ResetToEnglish();
    EXPECT_EQ(translated.CategoryName(1), "Panneau actif");
    EXPECT_EQ(translated.CategoryName(4), "File Operations");
    EXPECT_EQ(translated.CategoryName(23), "Log");
    EXPECT_EQ(translated.CategoryName(24), "");
    EXPECT_EQ(translated.CategoryName(-1), "");
    rtl::TStringList list;
    translated.GetCommandCategoriesList(list, 0);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"(All)", "File Operations", "Clipboard", "Tabs"}));
}

TEST_F(FormCommandsTest, ActionsRunTheirCommandAndClonesKeepEverything)
{
    // Nothing here sets onExecute, so the run shows that the table has connected the action to its
    // command.
    actions.Find("actCopy")->Execute();
    EXPECT_EQ(window.ran, (std::vector<std::string>{"derived copy"}));

    framework::Action& source = *actions.Find("actPaste");
    source.SetShortCut({'V', framework::ShiftCtrl});
    source.SetCategory("Clipboard");
    source.SetGroupIndex(3);
    source.SetEnabled(false);
    framework::ActionList other;
    framework::Action& clone = CloneAction(source, other);
    EXPECT_EQ(other.Find("actPaste"), &clone);
    EXPECT_EQ(clone.Caption(), "&Paste");
    EXPECT_EQ(clone.Hint(), "Paste from clipboard");
    EXPECT_EQ(clone.Category(), "Clipboard");
    EXPECT_EQ(clone.GroupIndex(), 3);
    EXPECT_EQ(clone.GetShortCut(), (framework::ShortCut{'V', framework::ShiftCtrl}));
    // The clone is made while the source is disabled, and that state is copied too.
    EXPECT_FALSE(clone.Enabled());
    // The clone runs the source's command, through the source's table.
    source.SetEnabled(true);
    // Both need enabling: the clone holds its own copy of the state, and the source's command
    // answers cerDisabled while its action is disabled.
    clone.SetEnabled(true);
    window.ran.clear();
    clone.Execute();
    EXPECT_EQ(window.ran, (std::vector<std::string>{"paste "}));
}

TEST_F(FormCommandsTest, ADestroyedActionLeavesItsCommandRunningWithoutOne)
{
    // Before this the command would answer cerDisabled. The table must drop its pointer to the
    // destroyed action, and the command then counts as one without an action, which runs.
    actions.DestroyComponent(*actions.Find("actDisabled"));
    EXPECT_EQ(table->GetCommandAction("cm_Disabled"), nullptr);
    EXPECT_EQ(table->ExecuteCommand("cm_Disabled", {}), cerSuccess);
}

TEST(CommandsFormRegistryTest, KeepsRegistrationOrderAndFindsNamesExactly)
{
    // Viewer is registered before Main, so a list sorted by name would fail the check below.
    RegisterCommandsForm(BaseWindow::kClass, "Viewer", rsHotkeyCategoryViewer);
    RegisterCommandsForm(DerivedWindow::kClass, "Main", rsHotkeyCategoryMain);
    rtl::TStringList names, translated;
    GetCategoriesList(names, translated);
    EXPECT_EQ(Lines(names), (std::vector<std::string>{"Viewer", "Main"}));
    EXPECT_EQ(Lines(translated), (std::vector<std::string>{"Viewer", "Main"}));
    EXPECT_EQ(GetCommandsForm("Main"), &DerivedWindow::kClass);
    // Form names are compared with case, unlike command names.
    EXPECT_EQ(GetCommandsForm("main"), nullptr);
    // The registry outlives the test, so it is emptied here. The two names still in the list from
    // the first call must go as well for the count to be 0.
    ClearCommandsForms();
    GetCategoriesList(names, translated);
    EXPECT_EQ(names.Count(), 0);
}

} // namespace
} // namespace commands
