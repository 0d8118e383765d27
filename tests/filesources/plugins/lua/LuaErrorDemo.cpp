// Runs a failing script for the screenshot of its error box, or with --endless one that never ends for
// the screenshot of the window that stops it (lua-script-error-screenshot).
#include "controls/ShowMsg.h"
#include "filesources/plugins/lua/LuaScript.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <filesystem>
#include <fstream>

int wmain(int argc, wchar_t** argv)
{
    rtl::SetMainThread();
    framework::Application& application = framework::Application::Instance();
    application.SetTitle("Ravlen");
    application.Initialize();
    framework::demo::CloseAfterOption(application, argc, argv);
    controls::InstallDialogs();
    // Removed with all its contents at the end, so nothing else may be kept in it.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"Scripts";
    std::filesystem::create_directories(folder);
    const bool endless = framework::demo::Option(argc, argv, L"endless", 0) != 0;
    const std::filesystem::path script = folder / (endless ? L"sort-music.lua" : L"rename-photos.lua");
    // The temporary stream closes at the end of its statement, so the script is complete on disk
    // before ExecuteScript reads it.
    if (endless)
        std::ofstream(script, std::ios::binary) << "local n = 0\nwhile true do n = n + 1 end\n";
    else
        std::ofstream(script, std::ios::binary) << "local folder = ...\n"
                                                   "for _, name in ipairs(SysUtils.FindFirst(folder .. '*.jpg')) do\n"
                                                   "end\n";
    std::string error;
    // The argument arrives in the script as "...", so FindFirst is asked for C:\Photos\*.jpg.
    // Where nothing matches it returns nil, and ipairs(nil) raises the error that the box shows.
    lua::ExecuteScript(rtl::WideToUtf8(script.wstring()), {"C:\\Photos\\"}, error);
    // Reached only when ExecuteScript has returned, so the script file exists for as long as the
    // script runs.
    std::filesystem::remove_all(folder);
    return 0;
}
