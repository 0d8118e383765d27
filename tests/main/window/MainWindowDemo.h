// What the main window's demonstration programs share: the application with the services a window of
// columns views needs, the icons, and the window itself on the given settings, shown.
#pragma once

#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "controls/FileOpDlg.h"
#include "controls/ShowMsg.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSourceUtilServices.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/ColumnsGridIcons.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/UserFolders.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <string>

namespace mainwindow::demo
{

// `settings` lives as long as the program; the icons go with EndDemo.
inline TfrmMain& ShowDemoMainWindow(config::TMainSettings& settings, int width, int height)
{
    using namespace framework;
    Application& application = Application::Instance();
    application.Initialize();
    controls::InstallDialogs();
    controls::InstallProgressWindows();
    filesources::InstallFileSourceUtilServices();
    fileviews::icons::InstallFileViewIcons();
    fileviews::icons::InstallColumnsGridIcons();

    filesources::FillFileFunctionList();
    fileviews::SetFileViewSettings(&settings);
    wchar_t self[MAX_PATH];
    std::wstring program(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
    config::ExePath = Narrow(program.substr(0, program.find_last_of(L'\\') + 1));
    fileviews::icons::CreatePixMapManager(fileviews::icons::PixMapManagerSettingsFrom(
        settings, config::ExePath, foundation::GetUserDataDir(), true, config::ExePath));
    SetCreateFileViewFunction(
        [](Control& parent, const filesources::IFileSourceRef& source, std::string_view path) -> fileviews::TFileView*
        { return &fileviews::CreateColumnsFileView(parent, source, path); });

    TMainWindowEnvironment environment;
    environment.settings = &settings;
    auto& window = application.CreateForm<TfrmMain>(std::move(environment));
    window.SetBounds(0, 0, width, height);
    window.Show();
    return window;
}

inline void EndDemo()
{
    fileviews::icons::DestroyPixMapManager();
}

} // namespace mainwindow::demo
