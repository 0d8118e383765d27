// The options window for the screenshots (options-screenshots): a configuration the program writes
// into a temporary folder, the window opened at its configuration page ("--page=1": miscellaneous,
// 2: language, 3: hot keys of "Main" filtered by "copy", 4: fonts, 5: icons, 6: mouse, 7: log, 8: behaviours,
// 9: quick search, 10: auto refresh, 11: ignore list, 12: terminal, 13: drag and drop; 14: the edit-hotkey
// dialog alone, a two-key sequence typed that another command has); "--class=<page class>" any page by its
// class name. "--close-after=<ms>" ends it.
#include "config/ConfigChain.h"
#include "config/ConfigFiles.h"
#include "config/ConfigPaths.h"
#include "config/DefaultHotkeys.h"
#include "controls/ShowMsg.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/Keyboard.h"
#include "foundation/TextSettings.h"
#include "main/commands/CommandTexts.h"
#include "main/commands/FormCommands.h"
#include "main/commands/MainCommands.h"
#include "main/hotkeys/HotkeyManager.h"
#include "options/EditHotkey.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsHotkeys.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    controls::InstallDialogs();
    framework::demo::CloseAfterOption(application, argc, argv);

    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    std::string folder;
    for (const wchar_t* c = temp; *c; ++c)
        folder += static_cast<char>(*c);
    folder += "ravlen-options-demo\\";
    config::ExePath = "C:\\Program Files\\Ravlen\\";
    config::ConfigDir = folder;
    config::ThumbnailCacheDir = folder + "cache\\thumbnails";
    config::PixmapsDir = config::ExePath + "pixmaps\\";
    config::HighlightersDir = config::ExePath + "highlighters\\";
    config::ConfigLocation location{folder + "settings\\", folder, "", config::ExePath};
    config::TConfigChain configuration(config::SystemConfigFiles(), location);
    configuration.InitConfiguration();
    options::TOptionsEnvironment environment;
    environment.configuration = &configuration;
    options::SetOptionsEnvironment(std::move(environment));

    const int page = std::clamp(framework::demo::Option(argc, argv, L"page", 0), 0, 14);
    if (page == 14)
    {
        foundation::InitKeyboard();
        hotkeys::THotKeyManager& manager = config::ProgramHotKeyManager();
        hotkeys::SetHotMan(&manager);
        hotkeys::THMForm& main = manager.Forms().FindOrCreate("Main");
        main.Hotkeys.Add({"Ctrl+K", "F5"}, {}, "cm_Copy");
        main.Controls.FindOrCreate("Files Panel");
        main.Controls.FindOrCreate("Command Line");
        options::TfrmEditHotkey dialog;
        framework::Timer& typing = application.Make<framework::Timer>();
        typing.SetInterval(500);
        typing.SetEnabled(true);
        typing.onTimer = [&dialog](framework::Timer& timer)
        {
            timer.SetEnabled(false);
            dialog.SetShortcuts({"Ctrl+K", "F5"});
            dialog.CheckHotkeyConflicts();
        };
        dialog.Execute(false, "Main", "cm_Move", nullptr, {}, 0);
        return 0;
    }
    if (page == 5)
    {
        // The icon themes of the source tree, as if the program were installed there.
        wchar_t exe[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::string resources;
        for (const wchar_t* c = exe; *c; ++c)
            resources += static_cast<char>(*c);
        for (int up = 0; up < 4; ++up)
            resources.erase(resources.find_last_of('\\'));
        config::ExePath = resources + "\\resources\\";
        fileviews::icons::CreatePixMapManager(fileviews::icons::PixMapManagerSettingsFrom(
            configuration.settings, resources + "\\resources", "", true, config::ConfigDir));
    }
    if (page == 3)
    {
        commands::RegisterCommandsForm(commands::TMainCommands::kClass, "Main", commands::rsHotkeyCategoryMain);
        hotkeys::THotKeyManager& manager = config::ProgramHotKeyManager();
        hotkeys::SetHotMan(&manager);
        config::AddDefaultHotkeys(manager, config::SystemConfigFiles(), folder,
                                  configuration.settings.nameShortcutFile);
        // A key of the file panels only, to show the controls column.
        manager.Forms()
            .FindOrCreate("Main")
            .Controls.FindOrCreate("Files Panel")
            .Hotkeys.Add({"Ctrl+Ins"}, {}, "cm_Copy");
    }
    const char* pages[] = {"TfrmOptionsConfiguration", "TfrmOptionsMisc",
                           "TfrmOptionsLanguage",      "TfrmOptionsHotkeys",
                           "TfrmOptionsFonts",         "TfrmOptionsIcons",
                           "TfrmOptionsMouse",         "TfrmOptionsLog",
                           "TfrmOptionsBehavior",      "TfrmOptionsQuickSearchFilter",
                           "TfrmOptionsAutoRefresh",   "TfrmOptionsIgnoreList",
                           "TfrmOptionsTerminal",      "TfrmOptionsDragDrop"};
    // "--class=<page class>" opens any registered page by its name instead.
    std::string className = pages[page];
    for (int i = 1; i < argc; ++i)
        if (std::wstring_view(argv[i]).starts_with(L"--class="))
            className.assign(argv[i] + 8, argv[i] + std::wcslen(argv[i]));
    if (className == "TfrmOptionsFilesViews")
    {
        // Four different examples of the size formats.
        config::TMainSettings& settings = configuration.settings;
        settings.fileSizeFormat = foundation::fsfPersonalizedKilo;
        settings.headerSizeFormat = foundation::fsfMega;
        settings.headerDigits = 2;
        settings.footerSizeFormat = foundation::fsfByte;
        settings.operationSizeFormat = foundation::fsfPersonalizedFloat;
        settings.operationSizeDigits = 3;
    }
    options::ShowOptionsByName(className);
    if (page == 3)
        if (auto* hotkeysPage = dynamic_cast<options::TfrmOptionsHotkeys*>(
                options::GetOptionsForm()->FindEditor(options::TfrmOptionsHotkeys::kClass)))
        {
            hotkeysPage->edtFilter->SetText("copy");
            for (int row = 1; row < hotkeysPage->stgCommands->RowCount(); ++row)
                if (hotkeysPage->stgCommands->Cell(0, row) == "cm_Copy")
                    hotkeysPage->stgCommands->SetRow(row);
        }
    options::GetOptionsForm()->onDestroy = [&application](framework::Form&) { application.Terminate(); };
    application.Run();
    return 0;
}
