// Shows the tweak dialog for the screenshots (tweak-plugin-screenshots): "--kind=1" a packer library
// registered for three extensions, "--kind=4" a lister plug-in.
#include "filesources/plugins/TweakPluginDlg.h"
#include "filesources/plugins/WlxModule.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    rtl::SetMainThread();
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    framework::demo::CloseAfterOption(application, argc, argv);
    const auto kind = static_cast<filesources::TPluginKind>(framework::demo::Option(argc, argv, L"kind", 1));
    filesources::TWCXModuleList& packers = filesources::ConfiguredPackerPlugins();
    // Three entries with one path make one library to the dialog. Only "zip" starts with 'z', so
    // it gets 735, "tar" and "gz" get 91.
    for (const char* extension : {"zip", "tar", "gz"})
        packers.Add(extension, extension[0] == 'z' ? 735 : 91, true, "%NAVIGATOR_PATH%\\plugins\\wcx\\zip\\zip.wcx64");
    filesources::ConfiguredListerPlugins().Add("ImageView",
                                               "%NAVIGATOR_PATH%\\plugins\\wlx\\imageview\\imageview.wlx64",
                                               "EXT=\"PNG\" | EXT=\"JPG\" | EXT=\"GIF\"");
    // One slot per plug-in kind, indexed by the kind. Zero means that no size has been kept yet.
    std::array<int32_t, 5> widths{};
    std::array<int32_t, 5> heights{};
    // Index 1 is "tar", the middle one of the packer entries; the lister list has a single entry,
    // index 0. The call returns when the dialog is closed.
    filesources::ShowTweakPluginDlg(kind, kind == filesources::pkPacker ? 1 : 0, widths, heights);
    return 0;
}
