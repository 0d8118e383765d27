// The main menu bar of a real window: one menu per command category in the categories' order, each
// built command an item with its action's caption and hot key; F10 and Alt open it, and
// cm_ShowMainMenu hides and shows it.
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
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Menus.h"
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

// Whether the window's menu loop ran while the keys were pressed: a timer looks from inside the loop
// and closes the menu again.
bool OpensTheMenu(HWND window, const std::function<void()>& press)
{
    static bool s_inMenu = false;
    static HWND s_window = nullptr;
    s_inMenu = false;
    s_window = window;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50,
                                      [](HWND, UINT, UINT_PTR, DWORD)
                                      {
                                          GUITHREADINFO info{};
                                          info.cbSize = sizeof(info);
                                          if (::GetGUIThreadInfo(0, &info) && (info.flags & GUI_INMENUMODE) &&
                                              info.hwndMenuOwner == s_window)
                                          {
                                              s_inMenu = true;
                                              ::EndMenu();
                                          }
                                      });
    press();
    const auto deadline = ::GetTickCount64() + 3000;
    while (!s_inMenu && ::GetTickCount64() < deadline)
    {
        Application::Instance().ProcessMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    ::KillTimer(nullptr, timer);
    return s_inMenu;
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

TEST_F(MainWindowMainMenuGui, OneMenuPerCategoryInOrderWithEveryBuiltCommandAndItsHotKey)
{
    TfrmMain& window = MakeWindow();
    HMENU bar = ::GetMenu(window.Handle());
    ASSERT_TRUE(bar) << "the bar is attached with Layout/MainMenu on";

    // What the command table says: the categories of built commands in number order.
    const auto names = foundation::SplitToArray(commands::rsCmdCategoryListInOrder.Text(), ';');
    std::set<int> used;
    size_t built = 0;
    for (const commands::TMainActionRec& rec : commands::MainActions())
        if (commands::IsMainCommandBuilt("cm_" + std::string(rec.name)))
            used.insert(rec.category), ++built;
    std::vector<std::string> expected;
    for (int category : used)
        expected.push_back(names.at(static_cast<size_t>(category)));
    ASSERT_GE(expected.size(), 10u);

    // The operation items show only while operations run: the bar is the category menus alone.
    ASSERT_EQ(::GetMenuItemCount(bar), static_cast<int>(expected.size()));
    size_t items = 0;
    std::set<std::string> captions;
    for (UINT i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(MenuText(bar, i), expected[i]) << i;
        HMENU menu = ::GetSubMenu(bar, static_cast<int>(i));
        ASSERT_TRUE(menu) << expected[i];
        const int count = ::GetMenuItemCount(menu);
        EXPECT_GT(count, 0) << expected[i];
        items += static_cast<size_t>(count);
        for (int k = 0; k < count; ++k)
            captions.insert(MenuText(menu, static_cast<UINT>(k)));
    }
    EXPECT_EQ(items, built);
    // Captions of the actions, with the keys the hot keys give them.
    for (const char* caption : {"&Copy\tF5", "Create &Directory\tF7", "&New Tab\tCtrl+T"})
        EXPECT_TRUE(captions.contains(caption)) << caption;

    // The operation items stand at the right end, after the categories.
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

TEST_F(MainWindowMainMenuGui, F10AndAltOpenTheMenuAndShowMainMenuHidesAndShowsIt)
{
    TfrmMain& window = MakeWindow();
    ASSERT_TRUE(window.FrameLeft());
    window.FrameLeft()->SetFocus();
    Settle();
    const HWND handle = window.Handle();
    EXPECT_TRUE(OpensTheMenu(handle,
                             []
                             {
                                 SendKey(VK_F10, false);
                                 SendKey(VK_F10, true);
                             }))
        << "F10";
    Settle();
    EXPECT_TRUE(OpensTheMenu(handle,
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
