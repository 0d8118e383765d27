// The options window for the screenshots (options-screenshots): a configuration the program writes
// into a temporary folder, the window opened at its configuration page ("--page=1": miscellaneous,
// 2: language). "--close-after=<ms>" ends it.
#include "config/ConfigChain.h"
#include "config/ConfigFiles.h"
#include "config/ConfigPaths.h"
#include "controls/ShowMsg.h"
#include "options/OptionsWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

#include <algorithm>
#include <string>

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

    const char* pages[] = {"TfrmOptionsConfiguration", "TfrmOptionsMisc", "TfrmOptionsLanguage"};
    options::ShowOptionsByName(pages[std::clamp(framework::demo::Option(argc, argv, L"page", 0), 0, 2)]);
    options::GetOptionsForm()->onDestroy = [&application](framework::Form&) { application.Terminate(); };
    application.Run();
    return 0;
}
