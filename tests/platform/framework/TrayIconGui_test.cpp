#include "platform/framework/Application.h"
#include "platform/framework/TrayIcon.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>

#include <string>

namespace framework
{
namespace
{

// Whether the shell holds an icon of ours: a change to it succeeds only then.
bool ShellHolds(const TrayIcon& icon)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = icon.Handle();
    data.uID = TrayIcon::kIconId;
    data.uFlags = NIF_TIP;
    return icon.Handle() && ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

Icon ApplicationIcon()
{
    Icon icon;
    icon.AddImage(::CopyIcon(::LoadIconW(nullptr, IDI_APPLICATION)), 32);
    return icon;
}

class TrayIconGui : public ::testing::Test
{
protected:
    void SetUp() override { Application::Instance().Initialize(); }
};

TEST_F(TrayIconGui, IconIsAddedChangedAndRemoved)
{
    TrayIcon tray;
    tray.SetHint("Ravlen - click to restore");
    tray.SetIcon(ApplicationIcon());
    EXPECT_FALSE(tray.Visible());
    tray.Show();
    EXPECT_TRUE(tray.Visible());
    if (!tray.Registered())
        GTEST_SKIP() << "Wine: the shell refuses notification icons on this display";
    EXPECT_TRUE(ShellHolds(tray));
    tray.SetHint("second hint");
    tray.SetIcon(ApplicationIcon());
    EXPECT_TRUE(tray.Registered());

    // A new task bar gets the icon again; a hidden icon stays away.
    ::SendMessageW(tray.Handle(), ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(tray.Registered());
    EXPECT_TRUE(ShellHolds(tray));
    tray.Hide();
    EXPECT_FALSE(tray.Registered());
    EXPECT_FALSE(ShellHolds(tray));
    ::SendMessageW(tray.Handle(), ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_FALSE(ShellHolds(tray));
}

TEST_F(TrayIconGui, ClicksAndDoubleClicksFromTheShell)
{
    TrayIcon tray;
    tray.Show();
    int clicks = 0;
    int doubleClicks = 0;
    tray.onClick = [&](TrayIcon&) { ++clicks; };
    tray.onDblClick = [&](TrayIcon&) { ++doubleClicks; };
    ASSERT_NE(tray.Handle(), nullptr);
    for (const UINT event :
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
        ::SendMessageW(tray.Handle(), TrayIcon::kCallbackMessage, TrayIcon::kIconId, event);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubleClicks, 1);
    // Another icon's notifications are not ours.
    ::SendMessageW(tray.Handle(), TrayIcon::kCallbackMessage, TrayIcon::kIconId + 1, WM_LBUTTONUP);
    EXPECT_EQ(clicks, 2);
}

TEST(TrayIcon, TipIsCutToTheShellsLengthOnACharacterBoundary)
{
    EXPECT_EQ(TrayTipText("Ravlen - click to restore"), L"Ravlen - click to restore");
    EXPECT_EQ(TrayTipText(std::string(200, 'x')), std::wstring(127, L'x'));
    // U+1F600 takes two units: at units 127 and 128 it goes whole.
    const std::string face = "\xF0\x9F\x98\x80";
    EXPECT_EQ(TrayTipText(std::string(126, 'x') + face), std::wstring(126, L'x'));
    EXPECT_EQ(TrayTipText(std::string(125, 'x') + face).size(), 127u);
}

} // namespace
} // namespace framework
