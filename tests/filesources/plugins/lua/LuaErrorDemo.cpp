// Runs a failing script for the screenshot of its error box (lua-script-error-screenshot).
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
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"Scripts";
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / L"rename-photos.lua";
    std::ofstream(script, std::ios::binary) << "local folder = ...\n"
                                               "for _, name in ipairs(SysUtils.FindFirst(folder .. '*.jpg')) do\n"
                                               "end\n";
    std::string error;
    lua::ExecuteScript(rtl::WideToUtf8(script.wstring()), {"C:\\Photos\\"}, error);
    std::filesystem::remove_all(folder);
    return 0;
}
