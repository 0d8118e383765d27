// The window in the notification area: hidden there when it is minimised (by the settings), brought back
// by a click on the icon or its menu, and the window-state handler that keeps the state to come back to.
#include "config/ConfigKeys.h"
#include "foundation/ResourceStrings.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/MainWindow.h"
#include "main/window/NotebooksLogic.h"
#include "platform/framework/Application.h"
#include "platform/framework/Menus.h"
#include "platform/framework/TrayIcon.h"

#include <windows.h>

namespace mainwindow
{

using framework::WindowState;

namespace
{

const foundation::ResourceString rsTrayIconHint{"TfrmMain.MainTrayIcon.Hint", "Ravlen - click to restore"};
const foundation::ResourceString rsTrayIconRestore{"TfrmMain.miTrayIconRestore.Caption", "Restore"};
const foundation::ResourceString rsTrayIconExit{"TfrmMain.miTrayIconExit.Caption", "E&xit"};

} // namespace

void TfrmMain::BuildTrayControls()
{
    MainTrayIcon->SetHint(rsTrayIconHint.Str());
    framework::MenuItem& restore =
        pmTrayIconMenu->Add(rsTrayIconRestore.Str(), [this](framework::MenuItem&) { miTrayIconRestoreClick(); });
    restore.SetName("miTrayIconRestore");
    pmTrayIconMenu->Items().AddSeparator();
    framework::MenuItem& exit =
        pmTrayIconMenu->Add(rsTrayIconExit.Str(), [this](framework::MenuItem&) { miTrayIconExitClick(); });
    exit.SetName("miTrayIconExit");
    MainTrayIcon->onClick = [this](framework::TrayIcon&) { MainTrayIconClick(); };
    // The icon reports a double click as a click and then a double click. Both reaching the click
    // handler made one double click restore the window and hide it again (with the icon always shown,
    // nothing holds the second report back), so the second report is dropped.
    MainTrayIcon->onDblClick = nullptr;
    onWindowStateChange = [this](framework::Form&) { FormWindowStateChange(); };
}

void TfrmMain::HideToTray()
{
    Hide();
    ShowTrayIcon(true);
    HiddenToTray = true;
}

void TfrmMain::RestoreFromTray()
{
    // Shown first: the state of a hidden window changes unseen, and the state handler (which lists
    // drives changed meanwhile) would not hear of it.
    Show();
    if (LastWindowState == WindowState::Maximized)
        SetWindowState(WindowState::Maximized);
    else if (GetWindowState() == WindowState::Minimized)
        SetWindowState(WindowState::Normal);
    BringToFront();
    ::SetForegroundWindow(Handle());
    // A hidden window that was not minimised changes no state, so no state change clears this.
    HiddenToTray = false;
    if (!m_settings->alwaysShowTrayIcon)
        ShowTrayIcon(false);
}

void TfrmMain::MinimizeWindow()
{
    SetWindowState(WindowState::Minimized);
}

void TfrmMain::ShowTrayIcon(bool show)
{
    if (MainTrayIcon->Visible() == show || RestoringFromTray)
        return;
    if (show)
    {
        MainTrayIcon->SetVisible(true);
        return;
    }
    // The icon goes once the click that restored the window is over, and clicks that arrive meanwhile
    // (the rest of a double click) find the window restoring.
    RestoringFromTray = true;
    framework::Application::Instance().QueueAsyncCall(
        [this]
        {
            MainTrayIcon->SetVisible(false);
            RestoringFromTray = false;
        },
        this);
}

void TfrmMain::FormWindowStateChange()
{
    const WindowState state = GetWindowState();
    const bool minimized = state == WindowState::Minimized;
    const TWindowStateChange change = WindowStateChange(minimized, HiddenToTray, DrivesChangedWhileMinimized,
                                                        m_settings->minimizeToTray, m_settings->alwaysShowTrayIcon);
    if (change.rebuildDriveList)
    {
        UpdateDriveList();
        DrivesChangedWhileMinimized = false;
    }
    if (minimized && MainToolBar)
        MainToolBar->SetTop(0);
    if (change.rememberState)
        LastWindowState = state;
    if (change.clearHiddenToTray)
        HiddenToTray = false;
    if (change.hideToTray)
        HideToTray();
}

void TfrmMain::MainTrayIconClick()
{
    switch (TrayClick(RestoringFromTray, GetWindowState() == WindowState::Minimized))
    {
    case TTrayClick::Ignore:
        break;
    case TTrayClick::Restore:
        RestoreFromTray();
        break;
    case TTrayClick::MinimizeToTray:
        MinimizeWindow();
        HideToTray();
        break;
    }
}

void TfrmMain::miTrayIconRestoreClick()
{
    RestoreFromTray();
}

void TfrmMain::miTrayIconExitClick()
{
    RestoreFromTray();
    // The close question is asked over the visible window.
    Close();
}

} // namespace mainwindow
