// The main menu bar of a real window: the menus a user looks for, each item a built command's action
// with its caption, accelerator and hot key; F10 and Alt open it, and cm_ShowMainMenu hides and shows it.
#include "config/ConfigPaths.h"
#include "config/Histories.h"
#include "controls/HotkeysForDialogs.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationsManager.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewNotebook.h"
#include "main/commands/CommandTexts.h"
#include "main/commands/MainActions.h"
#include "main/commands/MainCommands.h"
#include "main/window/MainWindow.h"
#include "main/window/MainWindowGuiFixture.h"
#include "main/window/RecordingCommands.h"
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Text.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using testing_support::SendKey;

std::string MenuText(HMENU menu, UINT position)
{
    wchar_t text[256] = {};
    ::GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    return Narrow(text);
}

class MainWindowMainMenuGui : public testing_support::MainWindowGuiFixture
{
protected:
    void SetUp() override
    {
        MainWindowGuiFixture::SetUp();
        settings.listFilesInThread = false;
        m_hotkeys.manager.Load("C:\\config\\shortcuts.scf");
    }
    controls::testing_support::DefaultHotkeysInstalled m_hotkeys;
};

TEST_F(MainWindowMainMenuGui, TheMenusUsersKnowEachItemWithItsAcceleratorAndHotKeyAndNoneNeedsParameters)
{
    TfrmMain& window = MakeWindow();
    HMENU bar = ::GetMenu(window.Handle());
    ASSERT_TRUE(bar) << "the bar is attached with Layout/MainMenu on";

    // The operation items show only while operations run: the bar is the eight menus alone.
    const std::vector<std::string> expected = {"&Files", "&Mark", "&Commands",      "&Network",
                                               "&Tabs",  "&Show", "C&onfiguration", "&Help"};
    ASSERT_EQ(::GetMenuItemCount(bar), static_cast<int>(expected.size()));
    // Commands that do nothing useful without parameters have no place in a menu.
    const std::set<std::string> needParameters = {"actDebugShowCommandParameters",
                                                  "actOpenBar",
                                                  "actExecuteToolbarItem",
                                                  "actShowButtonMenu",
                                                  "actActivateTabByIndex",
                                                  "actOpenDriveByIndex",
                                                  "actLoadList",
                                                  "actExecuteScript",
                                                  "actUniversalSingleDirectSort",
                                                  "actChangeDir",
                                                  "actPanelsSplitterPerPos",
                                                  "actAddPlugin"};
    std::set<std::string> captions;
    for (UINT i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(MenuText(bar, i), expected[i]) << i;
        HMENU menu = ::GetSubMenu(bar, static_cast<int>(i));
        ASSERT_TRUE(menu) << expected[i];
        const int count = ::GetMenuItemCount(menu);
        EXPECT_GT(count, 2) << expected[i];
        std::set<char32_t> accelerators;
        size_t commands = 0;
        for (int k = 0; k < count; ++k)
        {
            const std::string text = MenuText(menu, static_cast<UINT>(k));
            if (::GetMenuState(menu, static_cast<UINT>(k), MF_BYPOSITION) & MF_SEPARATOR)
                continue;
            ++commands;
            captions.insert(text);
            const char32_t accelerator = AcceleratorOf(text.substr(0, text.find('\t')));
            EXPECT_NE(accelerator, 0u) << expected[i] << ": " << text;
            accelerators.insert(accelerator);
        }
        // Captions that name a letter keep it, so a few items may share one (the key then moves between
        // them); a given letter is never given to another item on top.
        EXPECT_GE(accelerators.size() + 4, commands) << expected[i];
    }
    for (MenuItem* menu : window.mnuMain->Items().Items())
    {
        for (MenuItem* item : menu->Items())
        {
            const Action* action = item->GetAction();
            EXPECT_FALSE(action && needParameters.contains(action->Name())) << (action ? action->Name() : "");
        }
    }
    // Captions of the actions, with the keys the hot keys give them.
    for (const char* caption : {"&Pack Files...\tAlt+F5", "&Search...\tAlt+F7", "&New Tab\tCtrl+T", "E&xit\tAlt+X"})
        EXPECT_TRUE(captions.contains(caption)) << caption;

    // The operation items stand at the right end, after the menus.
    const std::vector<MenuItem*>& top = window.mnuMain->Items().Items();
    ASSERT_GE(top.size(), 4u);
    EXPECT_EQ(top[top.size() - 4], window.mnuAllOperProgress);
    EXPECT_EQ(top.back(), window.mnuAllOperStop);

    // A click on an item runs its command.
    MenuItem* newTab = nullptr;
    for (MenuItem* menu : top)
        for (MenuItem* item : menu->Items())
            if (item->GetAction() && item->GetAction()->Name() == "actNewTab")
                newTab = item;
    ASSERT_TRUE(newTab);
    const int pages = window.LeftNotebook->PageCount() + window.RightNotebook->PageCount();
    newTab->Click();
    Settle();
    EXPECT_EQ(window.LeftNotebook->PageCount() + window.RightNotebook->PageCount(), pages + 1);
}

// Every item of the menus runs a built command, with no parameters; the commands of the help menu and
// the command-line history, which once showed nothing, say why they cannot.
TEST_F(MainWindowMainMenuGui, EveryItemRunsItsBuiltCommandWithoutParameters)
{
    TfrmMain& window = MakeWindow();
    testing_support::TRecordingCommands table;
    window.SetCommandTable(&table);
    std::vector<std::string> expected;
    const std::function<void(MenuItem&)> clickAll = [&](MenuItem& menu)
    {
        for (MenuItem* item : menu.Items())
        {
            if (item->IsSeparator())
                continue;
            if (!item->Items().empty())
            {
                clickAll(*item);
                continue;
            }
            const Action* action = item->GetAction();
            ASSERT_TRUE(action) << item->Caption();
            const std::string command = "cm_" + action->Name().substr(3);
            EXPECT_TRUE(commands::IsMainCommandBuilt(command)) << command;
            if (!item->Enabled())
                continue;
            expected.push_back(command);
            item->Click();
        }
    };
    const std::vector<MenuItem*>& top = window.mnuMain->Items().Items();
    for (size_t i = 0; i + 4 < top.size(); ++i)
        clickAll(*top[i]);
    EXPECT_GT(expected.size(), 80u);
    EXPECT_EQ(table.ran, expected);
    window.SetCommandTable(nullptr);
}

TEST_F(MainWindowMainMenuGui, F10AndAltOpenTheMenuAndShowMainMenuHidesAndShowsIt)
{
    TfrmMain& window = MakeWindow();
    ASSERT_TRUE(window.FrameLeft());
    window.FrameLeft()->SetFocus();
    Settle();
    const HWND handle = window.Handle();
    EXPECT_TRUE(framework::testing_support::MenuLoopRuns(handle,
                                                         []
                                                         {
                                                             SendKey(VK_F10, false);
                                                             SendKey(VK_F10, true);
                                                         }))
        << "F10";
    Settle();
    EXPECT_TRUE(framework::testing_support::MenuLoopRuns(handle,
                                                         []
                                                         {
                                                             SendKey(VK_MENU, false);
                                                             SendKey(VK_MENU, true);
                                                         }))
        << "Alt";
    Settle();

    EXPECT_EQ(window.Commands().ExecuteCommand("cm_ShowMainMenu", {}), commands::cerSuccess);
    Settle();
    EXPECT_EQ(::GetMenu(handle), nullptr);
    EXPECT_FALSE(settings.layoutMainMenu);
    EXPECT_EQ(window.Commands().ExecuteCommand("cm_ShowMainMenu", {"menu=1"}), commands::cerSuccess);
    Settle();
    EXPECT_NE(::GetMenu(handle), nullptr);
    EXPECT_TRUE(settings.layoutMainMenu);
}

} // namespace
} // namespace mainwindow
