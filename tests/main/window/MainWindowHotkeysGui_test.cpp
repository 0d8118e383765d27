// The main window's hot keys as a user presses them: real key events through the system's input queue
// reach the hot-key manager, which runs every default binding of the window, its file panels and its
// command line with the binding's parameters, key sequences included; and plain Tab alone switches
// the panels.
#include "config/ConfigPaths.h"
#include "config/Histories.h"
#include "controls/HotkeysForDialogs.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationsManager.h"
#include "fileviews/ColumnsFileView.h"
#include "foundation/TestFolder.h"
#include "main/commands/HotkeyServices.h"
#include "main/commands/IFormCommands.h"
#include "main/commands/MainCommands.h"
#include "main/window/MainWindow.h"
#include "main/window/MainWindowGuiFixture.h"
#include "main/window/RecordingCommands.h"
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using fileviews::TFileView;
using testing_support::SendKey;
using ::testing_support::TestFolder;

using testing_support::TRecordingCommands;

// Presses the key of a shortcut text ("Ctrl+Shift+F7") with its modifiers held, then lets them go.
void PressShortcut(const std::string& text)
{
    const foundation::TShortCut shortcut = foundation::TextToKeyShortcut(text);
    ASSERT_NE(shortcut, 0) << text;
    std::vector<WORD> modifiers;
    if (shortcut & foundation::scCtrl)
        modifiers.push_back(VK_CONTROL);
    if (shortcut & foundation::scShift)
        modifiers.push_back(VK_SHIFT);
    if (shortcut & foundation::scAlt)
        modifiers.push_back(VK_MENU);
    if (shortcut & foundation::scMeta)
        modifiers.push_back(VK_LWIN);
    for (WORD modifier : modifiers)
        SendKey(modifier, false);
    SendKey(shortcut & 0xFF, false);
    SendKey(shortcut & 0xFF, true);
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        SendKey(*modifier, true);
}

std::string Expected(const hotkeys::THotkey& hotkey)
{
    std::string line = hotkey.Command;
    for (const std::string& param : hotkey.Params)
        line += " " + param;
    return line;
}

class MainWindowHotkeysGui : public testing_support::MainWindowGuiFixture
{
protected:
    void SetUp() override
    {
        MainWindowGuiFixture::SetUp();
        settings.listFilesInThread = false;
        // The program's typing defaults: letters search the panel, Ctrl+Alt letters filter it.
        settings.keyTypingActions = {2, 0, 3};
        m_hotkeys.manager.Load("C:\\config\\shortcuts.scf");
        m_hotkeys.manager.SetTypingActionSource([this](foundation::TShiftState shift)
                                                { return commands::TypingActionOf(settings.keyTypingActions, shift); });
    }
    // Focuses `control` and waits until the system agrees.
    static void FocusOn(Control& control)
    {
        control.SetFocus();
        ASSERT_TRUE(Reaches([&] { return control.Focused(); })) << control.Name();
    }

    // Presses the hot key's keys one after the other; true when exactly its command ran.
    ::testing::AssertionResult Runs(TRecordingCommands& table, const hotkeys::THotkey& hotkey)
    {
        table.ran.clear();
        for (const std::string& shortcut : hotkey.Shortcuts)
            PressShortcut(shortcut);
        const std::string expected = Expected(hotkey);
        Reaches([&] { return !table.ran.empty(); });
        // Keys that would run something more come with the same messages.
        Settle();
        if (table.ran == std::vector<std::string>{expected})
            return ::testing::AssertionSuccess();
        std::string ran;
        for (const std::string& line : table.ran)
            ran += "[" + line + "] ";
        return ::testing::AssertionFailure() << "ran " << ran << "instead of " << expected;
    }

    hotkeys::THMForm& MainHolder() { return *m_hotkeys.manager.Forms().Find("Main"); }

    controls::testing_support::DefaultHotkeysInstalled m_hotkeys;
    TestFolder m_folder;
};

std::string Keys(const hotkeys::THotkey& hotkey)
{
    std::string keys;
    for (const std::string& shortcut : hotkey.Shortcuts)
        keys += (keys.empty() ? "" : " ") + shortcut;
    return keys;
}

TEST_F(MainWindowHotkeysGui, EveryDefaultHotKeyRunsItsCommandWithItsParameters)
{
    hotkeys::THMForm& main = MainHolder();
    // What a user adds: a key sequence and a command-line binding with parameters.
    ASSERT_TRUE(main.Hotkeys.Add({"Ctrl+Shift+Q", "Ctrl+Shift+W"}, {"index=3"}, "cm_ActivateTabByIndex"));
    ASSERT_TRUE(main.Controls.FindOrCreate("Command Line")
                    .Hotkeys.Add({"Ctrl+Shift+F11"}, {"menutype=treeview"}, "cm_ShowCmdLineHistory"));
    TfrmMain& window = MakeWindow();
    TRecordingCommands table;
    window.SetCommandTable(&table);
    TFileView* left = window.FrameLeft();
    ASSERT_TRUE(left);
    left->SetCurrentPath(m_folder.Path());
    Settle();

    const hotkeys::THMControl* panel = main.Controls.Find("Files Panel");
    const hotkeys::THMControl* commandLine = main.Controls.Find("Command Line");
    ASSERT_TRUE(panel && commandLine);
    ASSERT_GE(main.Hotkeys.Count(), 90u);
    ASSERT_GE(panel->Hotkeys.Count(), 10u);
    // The keys the system keeps for itself never reach a window.
    const auto reserved = [](const std::string& keys) { return keys == "Alt+Tab" || keys == "Ctrl+Alt+Del"; };

    struct Holder
    {
        const char* name;
        const hotkeys::THotkeys& hotkeys;
        Control& focus;
    };
    for (const Holder& holder : {Holder{"Main", main.Hotkeys, *left}, Holder{"Files Panel", panel->Hotkeys, *left},
                                 Holder{"Command Line", commandLine->Hotkeys, *window.edtCommand}})
    {
        FocusOn(holder.focus);
        for (size_t i = 0; i < holder.hotkeys.Count(); ++i)
        {
            const hotkeys::THotkey& hotkey = holder.hotkeys[i];
            if (reserved(Keys(hotkey)))
                continue;
            // A file-panel binding of the same keys comes first there; its own row covers it.
            if (&holder.hotkeys == &main.Hotkeys && panel->Hotkeys.FindByBeginning(hotkey.Shortcuts, true))
                continue;
            EXPECT_TRUE(Runs(table, hotkey)) << holder.name << ": " << Keys(hotkey);
            if (!holder.focus.Focused())
                FocusOn(holder.focus);
        }
    }
    window.SetCommandTable(nullptr);
}

TEST_F(MainWindowHotkeysGui, PlainTabAloneSwitchesThePanels)
{
    TfrmMain& window = MakeWindow();
    TFileView* left = window.FrameLeft();
    ASSERT_TRUE(left && window.FrameRight());
    FocusOn(*left);
    ASSERT_EQ(window.SelectedPanel, 0);

    PressShortcut("Tab");
    ASSERT_TRUE(Reaches([&] { return window.SelectedPanel == 1; }));
    PressShortcut("Tab");
    ASSERT_TRUE(Reaches([&] { return window.SelectedPanel == 0; }));

    // Unbound, Ctrl+Tab is another key, not a plain Tab.
    hotkeys::THotkey* nextTab = MainHolder().Hotkeys.FindByCommand("cm_NextTab");
    ASSERT_TRUE(nextTab);
    MainHolder().Hotkeys.Remove(nextTab);
    FocusOn(*left);
    PressShortcut("Ctrl+Tab");
    Settle();
    EXPECT_EQ(window.SelectedPanel, 0);
    EXPECT_TRUE(left->Focused());
}

// Every command of a default key is built now; a button or right-click whose tool this window lacks
// still says so.
TEST_F(MainWindowHotkeysGui, AButtonOrRightClickWhoseToolIsMissingSaysSo)
{
    TfrmMain& window = MakeWindow();
    TFileView* left = window.FrameLeft();
    ASSERT_TRUE(left);
    FocusOn(*left);
    // Warnings without boxes: each one rings.
    int warnings = 0;
    controls::gShowWarningMessages = false;
    controls::SetWarningBeep([&warnings] { ++warnings; });
    int before = warnings;
    window.btnF4->onClick(*window.btnF4);
    EXPECT_EQ(warnings, before + 1) << "the F4 button";

    // A right-click in the panel, while the shell's context menu is not there.
    auto* columns = dynamic_cast<fileviews::TColumnsFileView*>(left);
    ASSERT_TRUE(columns);
    const Control& grid = columns->Grid();
    const Point point = grid.ClientToScreen({grid.ClientWidth() / 2, grid.ClientHeight() - 10});
    ::SetCursorPos(point.x, point.y);
    Settle();
    before = warnings;
    for (DWORD flag : {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP})
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
        ::SendInput(1, &input, sizeof(INPUT));
    }
    EXPECT_TRUE(Reaches([&] { return warnings == before + 1; })) << "the right-click";
    controls::SetWarningBeep({});
    controls::gShowWarningMessages = true;
}

} // namespace
} // namespace mainwindow
