// Our test plug-in's dialog for the screenshots (plugin-dialog-screenshots): the plug-in in a folder
// of its own with its German catalogue, the program under German, the dialog read from the form file
// of the tests. "--close-after=<ms>" ends the program.
#include "TestData.h"
#include "TestDialogPlugin.h"
#include "config/GlobalSettings.h"
#include "filesources/plugins/DialogBoxWin.h"
#include "filesources/plugins/Extension.h"
#include "foundation/Environment.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

#include <string>

namespace
{

// Sets up a small plug-in folder under the temp path, loads the copied library from there and has
// it show the dialog of testdlg.lfm. Dialog support and the catalogue name are set before the
// library is loaded, and its initialise call comes before the show call. The program returns 1
// when loading or initialising fails, and 0 once the show call has returned.
std::string Backslashes(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    filesources::InstallPluginDialogs();
    framework::demo::CloseAfterOption(application, argc, argv);
    config::gPOFileName = "ravlen.de.po";

    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring plugin(exe, length);
    // The + 1 keeps the last backslash, so C:\bin\demo.exe gives C:\bin\testplugins\testdlg.wdx64.
    plugin = plugin.substr(0, plugin.rfind(L'\\') + 1) + L"testplugins\\testdlg.wdx64";
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"ravlen-plugin-dialog-demo\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::CreateDirectoryW((folder + L"language").c_str(), nullptr);
    ::CopyFileW(plugin.c_str(), (folder + L"testdlg.wdx64").c_str(), FALSE);
    const std::string fixtures = Backslashes(testing_support::TestDataPath("filesources/plugins/dialogs/"));
    const std::wstring po(fixtures.begin(), fixtures.end());
    ::CopyFileW((po + L"testdlg.de.po").c_str(), (folder + L"language\\testdlg.de.po").c_str(), FALSE);

    filesources::TRvxModule module;
    std::string narrow;
    for (wchar_t c : folder)
        narrow += static_cast<char>(c);
    module.SetModuleFileName(narrow + "testdlg.wdx64");
    module.SetLibraryHandle(foundation::LoadModuleQuietly(module.ModuleFileName()));
    // The order of the two tests matters: the initialise call is made only on a library that did
    // load.
    if (module.LibraryHandle() == nullptr || !module.CallExtensionInitialize())
        return 1;
    const auto show = reinterpret_cast<testdlg_plugin::ShowFunc>(
        reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module.LibraryHandle()), "TestDlgShow")));
    const std::string form = fixtures + "testdlg.lfm";
    // With flag 2 the data is the path of the form file, not its contents, and the size counts the
    // path's bytes without the closing null.
    show(form.c_str(), static_cast<uint32_t>(form.size()), 2);
    return 0;
}
