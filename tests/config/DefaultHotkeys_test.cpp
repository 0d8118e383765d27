/*
 * Compares the built-in hot keys with a written-out table and checks how they are merged into
 * existing files. AddDefaultHotkeys fills a THotKeyManager and writes it to a file in memory; the
 * tests look at the manager itself, at a second one loaded from that file, or at both. An old file
 * is made by putting a version number into a fixture. The order is the same throughout: load or
 * fill the manager, add the defaults, then look at the bindings or load the file again.
 */
#include "config/ConfigChain.h"
#include "config/ConfigFakes.h"
#include "config/DefaultHotkeys.h"
#include "foundation/Keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

namespace config
{
namespace
{

using hotkeys::THotkey;
using hotkeys::THotKeyManager;
using hotkeys::THotkeys;

// File names are appended directly, so the trailing backslash is needed. The result serves as a
// key into the files held in memory.
const std::string kConfigDir = "C:\\cfg\\";

// The built-in bindings, list by list in the order they are added: "command key key|param ...; ...".
// Modifiers stand in the canonical order (Shift before Alt).
struct DefaultList
{
    std::string_view form;
    // Empty for the form's own list; otherwise the control whose separate list is meant.
    std::string_view control;
    std::string_view entries;
};
// In "cm_Delete F8 Shift+F8|trashcan=reversesetting" the parameter belongs to Shift+F8 alone; F8
// is bound without one. The order of entries matters, because the lists are compared position by
// position. A command may stand in several lists, as cm_Delete does for the main form and its
// files panel.
const DefaultList kDefaults[] = {
    {"Main", "",
     "cm_HelpIndex F1; cm_RenameOnly F2 Shift+F6; cm_View F3 Shift+F3|cursor=1; cm_Edit F4; cm_Copy F5; cm_Rename F6; "
     "cm_MakeDir F7; cm_Delete F8 Shift+F8|trashcan=reversesetting; cm_RunTerm F9; "
     "cm_ShowCmdLineHistory Alt+F8 Ctrl+Down; cm_FlatView Ctrl+B; cm_DirHotList Ctrl+D; cm_QuickFilter Ctrl+F; "
     "cm_DirHistory Ctrl+H Alt+Down; cm_CalculateSpace Ctrl+L; cm_MultiRename Ctrl+M; "
     "cm_ToggleFullscreenConsole Ctrl+O; cm_AddPathToCmdLine Ctrl+P; cm_QuickView Ctrl+Q; cm_QuickSearch Ctrl+S; "
     "cm_Refresh Ctrl+R; cm_NewTab Ctrl+T; cm_Exchange Ctrl+U; cm_CloseTab Ctrl+W; cm_BriefView Ctrl+F1; "
     "cm_ColumnsView Ctrl+F2; cm_SortByName Ctrl+F3; cm_SortByExt Ctrl+F4; cm_SortByDate Ctrl+F5; "
     "cm_SortBySize Ctrl+F6; cm_AddFilenameToCmdLine Ctrl+Enter; cm_OpenArchive Ctrl+PgDn; "
     "cm_ChangeDirToParent Ctrl+PgUp; cm_ShellExecute Ctrl+Alt+Enter; cm_ShowTabsList Ctrl+Shift+A; "
     "cm_FlatViewSel Ctrl+Shift+B; cm_CopyFullNamesToClip Ctrl+Shift+C; cm_ConfigDirHotList Ctrl+Shift+D; "
     "cm_HorizontalFilePanels Ctrl+Shift+H; cm_CopyNamesToClip Ctrl+Shift+X; cm_ThumbnailsView Ctrl+Shift+F1; "
     "cm_AddPathAndFilenameToCmdLine Ctrl+Shift+Enter; cm_PrevTab Ctrl+Shift+Tab; cm_AddNewSearch Ctrl+Shift+F7; "
     "cm_TreeView Ctrl+Shift+F8; cm_NextTab Ctrl+Tab; cm_OpenDirInNewTab Ctrl+Up; cm_ChangeDirToRoot Ctrl+\\; "
     "cm_ShowSysFiles Ctrl+.; cm_FocusCmdLine Shift+F2; cm_EditNew Shift+F4; cm_CopySamePanel Shift+F5; "
     "cm_ContextMenu Shift+F10; cm_DoAnyCmCommand Shift+F12; cm_FocusTreeView Shift+Tab; cm_OperationsViewer Alt+V; "
     "cm_Exit Alt+X; cm_TargetEqualSource Alt+Z; cm_LeftOpenDrives Alt+F1; cm_RightOpenDrives Alt+F2; "
     "cm_PackFiles Alt+F5; cm_Search Alt+F7; cm_ExtractFiles Alt+F9; cm_Wipe Alt+Del; cm_FileProperties Alt+Enter; "
     "cm_ViewHistoryPrev Alt+Left; cm_ViewHistoryNext Alt+Right; cm_CountDirContent Shift+Alt+Enter; "
     "cm_TestArchive Shift+Alt+F9; cm_ActivateTabByIndex Alt+1|index=1 Alt+2|index=2 Alt+3|index=3 Alt+4|index=4 "
     "Alt+5|index=5 Alt+6|index=6 Alt+7|index=7 Alt+8|index=8 Alt+9|index=9 Alt+0|index=-1; "
     "cm_OpenDriveByIndex Ctrl+1|index=1 Ctrl+2|index=2 Ctrl+3|index=3 Ctrl+4|index=4 Ctrl+5|index=5 "
     "Ctrl+6|index=6 Ctrl+7|index=7 Ctrl+8|index=8 Ctrl+9|index=9; cm_MapNetworkDrive Ctrl+K"},
    {"Main", "Files Panel",
     "cm_Delete Del Shift+Del|trashcan=reversesetting; cm_MarkMarkAll Ctrl+A Ctrl+Num+; cm_MarkPlus Num+; "
     "cm_MarkCurrentExtension Shift+Num+; cm_MarkUnmarkAll Ctrl+Num-; cm_MarkMinus Num-; "
     "cm_UnmarkCurrentExtension Shift+Num-; cm_MarkInvert Num*; cm_EditComment Ctrl+Z; "
     "cm_ChangeDirToHome Ctrl+Shift+Home; cm_TransferLeft Ctrl+Left; cm_TransferRight Ctrl+Right; "
     "cm_CopyToClipboard Ctrl+C; cm_PasteFromClipboard Ctrl+V; cm_CutToClipboard Ctrl+X"},
    {"Viewer", "",
     "cm_About F1; cm_Reload F2; cm_LoadNextFile N Alt+Right; cm_LoadPrevFile P Alt+Left; cm_ShowAsText 1; "
     "cm_ShowAsBin 2; cm_ShowAsHex 3; cm_ShowAsDec 4; cm_ShowAsBook 5; cm_ShowGraphics 6; cm_ShowPlugins 7; "
     "cm_ShowOffice 8; cm_ShowCode 9; cm_ImageCenter C; cm_StretchImage F; cm_StretchOnlyLarge L; cm_WrapText W; "
     "cm_ShowCaret F6; cm_ExitViewer Q Esc; cm_Find Ctrl+F F7; cm_FindNext F3; cm_FindPrev Shift+F3; cm_Preview `; "
     "cm_ZoomIn Num+; cm_ZoomOut Num-; cm_Fullscreen Alt+Enter; cm_Print Ctrl+P; cm_GotoLine Ctrl+G; "
     "cm_SelectAll Ctrl+A; cm_CopyToClipboard Ctrl+C; cm_Undo Ctrl+Z; "
     "cm_ChangeEncoding A|ANSI S|OEM Z|UTF-8 X|UTF-16LE"},
    {"Differ", "",
     "cm_Reload Ctrl+R; cm_Find Ctrl+F F7; cm_FindNext F3; cm_FindPrev Shift+F3; cm_NextDifference Alt+Down; "
     "cm_PrevDifference Alt+Up; cm_FirstDifference Alt+Home; cm_LastDifference Alt+End; cm_Exit Alt+X; "
     "cm_CopyRightToLeft Alt+Left; cm_CopyLeftToRight Alt+Right; cm_EditCut Ctrl+X; cm_EditCopy Ctrl+C; "
     "cm_EditUndo Ctrl+Z; cm_EditPaste Ctrl+V; cm_EditSelectAll Ctrl+A; cm_EditRedo Ctrl+Shift+Z; "
     "cm_GotoLine Ctrl+L"},
    {"Confirmation", "", "cm_AddToQueue F2"},
    {"Copy/Move Dialog", "", "cm_AddToQueue F2; cm_ToggleSelectionInName F5 F6"},
    {"Edit Comment Dialog", "", "cm_SaveDescription F2"},
    {"Synchronize Directories", "",
     "cm_SelectClear Ctrl+M; cm_SelectCopyDefault Ctrl+D; cm_SelectCopyReverse Ctrl+W; "
     "cm_SelectCopyLeftToRight Ctrl+L; cm_SelectCopyRightToLeft Ctrl+R"},
    {"Editor", "",
     "cm_EditFind Ctrl+F F7; cm_FileSave F2 Ctrl+S; cm_EditFindNext F3; cm_EditFindPrevious Shift+F3; "
     "cm_FileExit Alt+X Esc; cm_EditCut Ctrl+X; cm_FileNew Ctrl+N; cm_FileOpen Ctrl+O; cm_EditRplc Ctrl+R; "
     "cm_EditCopy Ctrl+C; cm_EditUndo Ctrl+Z; cm_EditPaste Ctrl+V; cm_EditSelectAll Ctrl+A; "
     "cm_EditRedo Ctrl+Shift+Z; cm_EditGotoLine Ctrl+G"},
    {"Find Files", "",
     "cm_View F3; cm_Edit F4; cm_IntelliFocus F7; cm_Start F9; cm_CancelClose Esc; cm_NewSearch Ctrl+N; "
     "cm_NewSearchClearFilters Ctrl+Shift+N; cm_LastSearch Ctrl+L; cm_PageStandard Alt+1 Alt+F7; "
     "cm_PageAdvanced Alt+2; cm_PagePlugins Alt+3; cm_PageLoadSave Alt+4; cm_PageResults Alt+5; "
     "cm_FreeFromMem Alt+F4; cm_PageNext Ctrl+Tab; cm_PagePrev Ctrl+Shift+Tab"},
    {"MultiRename", "",
     "cm_ResetAll Ctrl+R; cm_InvokeEditor Ctrl+I; cm_LoadNamesFromFile F3; cm_EditNames F4; "
     "cm_EditNewNames Shift+F4; cm_Config F10; cm_Rename F9; cm_Close Esc; cm_ShowPresetsMenu Shift+F2; "
     "cm_DropDownPresetList F2; cm_LoadLastPreset Alt+0; cm_LoadPreset1 Alt+1; cm_LoadPreset2 Alt+2; "
     "cm_LoadPreset3 Alt+3; cm_LoadPreset4 Alt+4; cm_LoadPreset5 Alt+5; cm_LoadPreset6 Alt+6; "
     "cm_LoadPreset7 Alt+7; cm_LoadPreset8 Alt+8; cm_LoadPreset9 Alt+9; cm_SavePreset Ctrl+S; "
     "cm_SavePresetAs F12; cm_RenamePreset Shift+F6; cm_DeletePreset Ctrl+D; cm_SortPresets Ctrl+Shift+S; "
     "cm_AnyNameMask Ctrl+F2; cm_NameNameMask Ctrl+F3; cm_ExtNameMask Ctrl+F4; cm_CtrNameMask Ctrl+F7; "
     "cm_DateNameMask Ctrl+F5; cm_TimeNameMask Ctrl+F6; cm_PlgnNameMask Ctrl+F1; cm_AnyExtMask Ctrl+Shift+F2; "
     "cm_NameExtMask Ctrl+Shift+F3; cm_ExtExtMask Ctrl+Shift+F4; cm_CtrExtMask Ctrl+Shift+F7; "
     "cm_DateExtMask Ctrl+Shift+F5; cm_TimeExtMask Ctrl+Shift+F6; cm_PlgnExtMask Ctrl+Shift+F1"},
};

// One line a hot key: "command key|param".
std::vector<std::string> ExpectedLines(std::string_view entries, size_t& commands)
{
    // The caller's commands counter is added to and not reset here, so it can run on over several
    // lists. "cm_View F3 Shift+F3|cursor=1" yields the lines "cm_View F3" and "cm_View
    // Shift+F3|cursor=1" and raises the counter by one.
    std::vector<std::string> lines;
    std::istringstream list{std::string(entries)};
    std::string entry;
    // Splitting here relies on no key or parameter in the table containing a semicolon.
    while (std::getline(list, entry, ';'))
    {
        std::istringstream words(entry);
        std::string command, binding;
        // Reading by words skips the blank left after the semicolon, and means that a parameter in
        // the table cannot contain blanks.
        words >> command;
        ++commands;
        while (words >> binding)
            lines.push_back(command + " " + binding);
    }
    return lines;
}

// Writes a list in the form ExpectedLines produces, so that two vectors can be compared and a
// mismatch prints readable lines. A shortcut of several keys is joined with commas, which no table
// entry has, so it would show up as a difference.
std::vector<std::string> Lines(const THotkeys& hotkeys)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < hotkeys.Count(); ++i)
    {
        const THotkey& hotkey = hotkeys[i];
        std::string line = hotkey.Command + " ";
        for (size_t k = 0; k < hotkey.Shortcuts.size(); ++k)
            line += (k == 0 ? "" : ",") + hotkey.Shortcuts[k];
        for (const std::string& param : hotkey.Params)
            line += "|" + param;
        lines.push_back(line);
    }
    return lines;
}

// The reference points into the manager and is good only while the manager keeps that list. A
// missing form or control throws, so the test fails with its name instead of going on with a null
// pointer.
const THotkeys& ListOf(const THotKeyManager& manager, std::string_view form, std::string_view control = {})
{
    const hotkeys::THMForm* holder = manager.Forms().Find(form);
    if (holder == nullptr)
        throw std::runtime_error("no form " + std::string(form));
    // A form's own bindings and those of its controls are kept apart; a key bound for a control is
    // not found in the form's list.
    if (control.empty())
        return holder->Hotkeys;
    const hotkeys::THMControl* controlHolder = holder->Controls.Find(control);
    if (controlHolder == nullptr)
        throw std::runtime_error("no control " + std::string(control));
    return controlHolder->Hotkeys;
}

class DefaultHotkeysTest : public ::testing::Test
{
protected:
    void SetUp() override { foundation::InitKeyboard(); }

    // The old file with its version, loaded, then the defaults.
    void UpgradeFrom(int version)
    {
        // The placeholder is nine characters long and has to be in the fixture: if it were not
        // found, replace would throw std::out_of_range.
        std::string text = test::ReadFixture("shortcuts-old.scf");
        text.replace(text.find("@VERSION@"), 9, std::to_string(version));
        files.files[kConfigDir + name] = text;
        manager.Load(kConfigDir + name);
        // Shows that the number put into the text is what the manager read, before anything is
        // concluded from the upgrade. A failed ASSERT leaves this helper, not the test that called
        // it.
        ASSERT_EQ(manager.Version(), version);
        ASSERT_TRUE(NeedsDefaultHotkeys(manager));
        ASSERT_TRUE(AddDefaultHotkeys(manager, files, kConfigDir, name));
    }

    TMemoryConfigFiles files;
    // Members are built in the order they are declared: hotkeyFiles refers to files and manager to
    // hotkeyFiles, so the three must stay in this order.
    TConfigHotkeyFiles hotkeyFiles{files};
    THotKeyManager manager{hotkeyFiles, "1.0"};
    // AddDefaultHotkeys takes this name and may replace it, as the first test shows.
    std::string name = "shortcuts.scf";
};

TEST_F(DefaultHotkeysTest, FirstStartWritesEveryDefaultBinding)
{
    ASSERT_TRUE(NeedsDefaultHotkeys(manager));
    name = "custom.scf"; // names no file: falls back
    ASSERT_TRUE(AddDefaultHotkeys(manager, files, kConfigDir, name));
    EXPECT_EQ(name, "shortcuts.scf");
    ASSERT_TRUE(files.FileExists(kConfigDir + "shortcuts.scf"));

    // A second manager sees nothing but the file, so each list is checked twice: as built in
    // memory and as it survives writing and loading.
    THotKeyManager loaded(hotkeyFiles, "1.0");
    loaded.Load(kConfigDir + "shortcuts.scf");
    EXPECT_FALSE(NeedsDefaultHotkeys(loaded));
    // The table has eleven rows but ten forms, since Main appears once for itself and once for its
    // files panel.
    EXPECT_EQ(loaded.Forms().Count(), 10u);
    size_t bindings = 0, commands = 0;
    for (const DefaultList& list : kDefaults)
    {
        // commands keeps growing from row to row and is compared after the loop.
        const std::vector<std::string> expected = ExpectedLines(list.entries, commands);
        bindings += expected.size();
        EXPECT_EQ(Lines(ListOf(manager, list.form, list.control)), expected) << list.form << " " << list.control;
        EXPECT_EQ(Lines(ListOf(loaded, list.form, list.control)), expected) << list.form << " " << list.control;
    }
    // Fixed totals catch an entry lost from the table and from the code together, which the
    // comparison above would miss. There are more bindings than commands because some commands
    // have several; cm_ActivateTabByIndex alone has ten.
    EXPECT_EQ(bindings, 253u);
    EXPECT_EQ(commands, 216u);
}

TEST_F(DefaultHotkeysTest, UserBindingsAreNeverReplaced)
{
    // The defaults are added to this same list in place, so the reference still shows the outcome
    // after the call.
    THotkeys& main = manager.Forms().FindOrCreate("Main").Hotkeys;
    // Three situations: F5 is taken by a command without defaults, Ctrl+Shift+C is taken by a
    // command whose own default is another key, and cm_DirHistory already has one of its two
    // default keys.
    main.Add({"F5"}, {}, "cm_Other");
    main.Add({"Ctrl+Shift+C"}, {}, "cm_Copy");
    main.Add({"Ctrl+H"}, {}, "cm_DirHistory");
    // An existing file, even an empty one, keeps its name; compare custom.scf above, which did not
    // exist and gave way to shortcuts.scf.
    files.files[kConfigDir + "mine.scf"] = "";
    name = "mine.scf";
    ASSERT_TRUE(AddDefaultHotkeys(manager, files, kConfigDir, name));
    EXPECT_EQ(name, "mine.scf");
    EXPECT_NE(files.files[kConfigDir + "mine.scf"], "");

    EXPECT_EQ(main.Find({"F5"})->Command, "cm_Other");
    EXPECT_EQ(main.Find({"Ctrl+Shift+C"})->Command, "cm_Copy");
    // Its one default key is taken, so the command ends up with no binding at all; no other key is
    // chosen for it.
    EXPECT_EQ(main.FindByCommand("cm_CopyFullNamesToClip"), nullptr);
    // Bound only the old way: the newer key comes beside it.
    EXPECT_EQ(main.Find({"Alt+Down"})->Command, "cm_DirHistory");

    // A write that fails is reported through the return value.
    files.failWrites = true;
    EXPECT_FALSE(AddDefaultHotkeys(manager, files, kConfigDir, name));
}

TEST_F(DefaultHotkeysTest, OlderFilesAreUpgradedBelowEachRulesVersion)
{
    struct Rule
    {
        int version; // the rule applies below it
        // Tells from the finished bindings whether the rule has run. It must be false for a file
        // at or above the limit, or the rule could not be told apart from the plain defaults.
        std::function<bool(const THotKeyManager&)> applied;
    };
    // The command on a key in the form's own list, or an empty string when the key is free. An
    // unbound key therefore differs from any command name, and empty() checks that a key is free.
    const auto command = [](const THotKeyManager& m, std::string_view form, std::string key)
    {
        const THotkey* hotkey = ListOf(m, form).Find({std::move(key)});
        return hotkey != nullptr ? hotkey->Command : std::string();
    };
    // Counts the bindings of a command; each matching comparison adds one.
    const auto keys = [](const THotKeyManager& m, std::string_view form, std::string_view name)
    {
        size_t count = 0;
        const THotkeys& list = ListOf(m, form);
        for (size_t i = 0; i < list.Count(); ++i)
            count += list[i].Command == name;
        return count;
    };
    const Rule rules[] = {
        {58, [&](const THotKeyManager& m) { return command(m, "Main", "F1") == "cm_HelpIndex"; }},
        {63, [&](const THotKeyManager& m) { return keys(m, "Main", "cm_View") == 2; }},
        {44,
         [&](const THotKeyManager& m)
         {
             // The parts are joined, so below version 44 they must hold together, while from 44 on
             // a single one failing is enough.
             return command(m, "Main", "Alt+F8") == "cm_ShowCmdLineHistory" &&
                    keys(m, "Main", "cm_ShowCmdLineHistory") == 1 &&
                    command(m, "Main", "Ctrl+7") == "cm_OpenDriveByIndex";
         }},
        {53, [&](const THotKeyManager& m)
         { return command(m, "Main", "Alt+0") == "cm_ActivateTabByIndex" && command(m, "Main", "Alt+`").empty(); }},
        {38, [&](const THotKeyManager& m) { return keys(m, "Main", "cm_EditComment") == 0; }},
        {46, [&](const THotKeyManager& m)
         { return ListOf(m, "Main", "Files Panel").FindByCommand("cm_NextGroup") == nullptr; }},
        {60,
         [&](const THotKeyManager& m)
         {
             // A first start binds N as well as Alt+Right, but an upgraded file is to end with N
             // free.
             return command(m, "Viewer", "Alt+Right") == "cm_LoadNextFile" && command(m, "Viewer", "N").empty() &&
                    command(m, "Viewer", "Alt+Left") == "cm_LoadPrevFile";
         }},
        {54, [&](const THotKeyManager& m) { return command(m, "Viewer", "4") == "cm_ShowAsDec"; }},
        {56, [&](const THotKeyManager& m)
         { return command(m, "Viewer", "F") == "cm_StretchImage" && command(m, "Viewer", "Ctrl+F") == "cm_Find"; }},
        {45,
         [&](const THotKeyManager& m)
         {
             // Two each, as in the table: Ctrl+F and F7, F2 and Ctrl+S, Alt+X and Esc.
             return keys(m, "Editor", "cm_EditFind") == 2 && keys(m, "Editor", "cm_FileSave") == 2 &&
                    keys(m, "Editor", "cm_FileExit") == 2;
         }},
    };
    // Every rule at every version on either side of a rule's limit.
    std::set<int> versions;
    // Ten rules give twenty numbers, of which 44, 45 and 53 occur twice, so the set holds 17
    // versions to try.
    for (const Rule& rule : rules)
        versions.insert({rule.version - 1, rule.version});
    for (const int version : versions)
    {
        // A new manager for each version, so that bindings from the previous pass cannot make a
        // rule look applied.
        THotKeyManager fresh(hotkeyFiles, "1.0");
        std::string text = test::ReadFixture("shortcuts-old.scf");
        text.replace(text.find("@VERSION@"), 9, std::to_string(version));
        // Put back on each pass, because AddDefaultHotkeys has written the upgraded bindings under
        // this name.
        files.files[kConfigDir + name] = text;
        fresh.Load(kConfigDir + name);
        ASSERT_TRUE(AddDefaultHotkeys(fresh, files, kConfigDir, name));
        // Checks both directions. A file of version 53 must show the rule with limit 54 (53 < 54)
        // but not the one with limit 53.
        for (const Rule& rule : rules)
            EXPECT_EQ(rule.applied(fresh), version < rule.version) << "rule " << rule.version << ", file " << version;
    }
    // A current file is left as it is.
    UpgradeFrom(70);
    THotKeyManager current(hotkeyFiles, "1.0");
    current.Load(kConfigDir + name);
    EXPECT_EQ(current.Version(), 71);
    EXPECT_FALSE(NeedsDefaultHotkeys(current));
}

// The start-up path: the chain finds no hot-key file, the defaults are written, and the next start loads them.
TEST_F(DefaultHotkeysTest, FirstStartThroughTheChainWritesTheFileAndTheNextStartReadsIt)
{
    ConfigLocation location{"C:\\app\\settings\\", kConfigDir, "", "C:\\app\\"};
    ConfigChainHooks hooks;
    // Both chains load into the fixture's manager through this hook, so its state tells what the
    // chain found.
    hooks.loadHotkeys = [this](const std::string& fileName) { manager.Load(fileName); };
    // Replaces the dialogs with functions that return at once, so the test cannot stop to wait for
    // a user. The setting outlives the chains and is cleared at the end of the test.
    SetConfigDialogServices({[](auto&&...) { return -1; }, [](const std::string&) {}});

    TConfigChain first(files, location, hooks);
    ASSERT_TRUE(first.InitConfiguration());
    ASSERT_TRUE(NeedsDefaultHotkeys(manager));
    ASSERT_TRUE(AddDefaultHotkeys(manager, files, kConfigDir, name));
    ASSERT_TRUE(files.FileExists(kConfigDir + "shortcuts.scf"));

    // Without this the bindings from the first start would still be there, and the second start
    // would prove nothing about the file.
    manager.ClearAll();
    TConfigChain second(files, location, hooks);
    ASSERT_TRUE(second.InitConfiguration());
    EXPECT_FALSE(NeedsDefaultHotkeys(manager));
    const THotkey* copy = ListOf(manager, "Main", "").Find({"F5"});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Command, "cm_Copy");
    SetConfigDialogServices({});
}

} // namespace
} // namespace config
