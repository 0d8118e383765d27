#include "config/ConfigPaths.h"
#include "config/FormSessionStorage.h"
#include "foundation/TestFolder.h"
#include "platform/framework/Application.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace config
{
namespace
{

// The section names the monitor the window lies on, so that each screen size keeps its own place; a
// window outside every monitor uses the class name alone. The store goes with its window.
TEST(FormSessionStorageGui, TheSectionNamesTheWindowsMonitor)
{
    framework::Application::Instance().Initialize();
    testing_support::TestFolder folder;
    const std::string savedConfigDir = ConfigDir;
    ConfigDir = folder / "";

    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    framework::Form onScreen;
    onScreen.SetBounds(10, 10, 300, 200);
    foundation::TIniPropStorageEx& storage = CreateFormSessionStorage(onScreen, "TfrmMain");
    EXPECT_EQ(storage.IniFileName(), folder / "session.ini");
    EXPECT_EQ(storage.IniSection(), "TfrmMain(" + std::to_string(width) + "x" + std::to_string(height) + ")");
    EXPECT_EQ(storage.Owner(), &onScreen);

    framework::Form offScreen;
    offScreen.SetBounds(-100000, -100000, 300, 200);
    EXPECT_EQ(CreateFormSessionStorage(offScreen, "TfrmViewer").IniSection(), "TfrmViewer");
    ConfigDir = savedConfigDir;
}

} // namespace
} // namespace config
