#include "filesources/FileSourceListOperation.h"
#include "filesources/VfsModuleList.h"
#include "filesources/plugins/WfxModule.h"
#include "filesources/shell/FakeWinNet.h"
#include "filesources/shell/RecycleBinFileSource.h"
#include "filesources/shell/ShellFileSource.h"
#include "filesources/shell/VfsFileSource.h"
#include "filesources/shell/WinNetFileSource.h"
#include "filesources/shell/WslFileSource.h"
#include "foundation/PathVariables.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>
#include <objbase.h>

#undef CreateFile

namespace filesources::shell
{
namespace
{

struct TListed
{
    std::string name;
    std::string link;
    uint32_t attributes;
    bool operator==(const TListed&) const = default;
};

class VfsFileSourceTest : public ::testing::Test
{
protected:
    // The registry as start-up fills it: the hidden plug-in entry first, then the places.
    static void SetUpTestSuite()
    {
        // A finished operation reloads its sources through the main thread.
        rtl::SetMainThread();
        // The computer folder's name comes from the shell.
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        SetWinNetFunctions(shelltest::kFakeWinNetFunctions);
        TVfsModule plugin;
        plugin.ClassName = "TWfxPluginFileSource";
        plugin.IsSupportedPath = [](std::string_view path) { return path.starts_with("wfx://"); };
        RegisterVfsModule("WfxPlugin", std::move(plugin), false);
        RegisterShellFileSourceModule();
        RegisterRecycleBinFileSourceModule();
        RegisterNetworkPlaceModules();
        RegisterNetworkPlaceModules();
        // A place whose class has no icon.
        TVfsModule bare;
        bare.ClassName = "TBarePlace";
        RegisterVfsModule("Bare", std::move(bare), true);
    }
    static void TearDownTestSuite()
    {
        SetWinNetFunctions({});
        ::CoUninitialize();
    }

    std::vector<TListed> List(const TWFXModuleList& plugins)
    {
        const IFileSourceRef root(new TVfsFileSource(plugins));
        std::unique_ptr<TFileSourceOperation> operation = root->CreateListOperation(root->GetCurrentRootDir());
        operation->Execute();
        std::unique_ptr<TFiles> files = static_cast<TFileSourceListOperation&>(*operation).ReleaseFiles();
        std::vector<TListed> listed;
        for (int i = 0; i < files->GetCount(); ++i)
        {
            const TFile& file = *files->GetItem(i);
            listed.push_back({file.GetName(), file.GetLinkProperty()->GetLinkTo(), file.GetAttributes()});
        }
        return listed;
    }

    static std::vector<TListed> Places()
    {
        std::vector<TListed> places = {
            {TShellFileSource::GetRootName(), foundation::ExpandFullPath(TShellFileSource::MainIconPath()), 0x11000},
            {"Recycle Bin", foundation::ExpandFullPath(TRecycleBinFileSource::MainIconPath()), 0x11000}};
        if (const TVfsModule* linux = VfsModuleList().GetVfsModule("Linux"); linux && linux->Visible)
            places.push_back({"Linux", foundation::ExpandFullPath(TWslFileSource::MainIconPath()), 0x11000});
        places.push_back({"Network", foundation::ExpandFullPath(TWinNetFileSource::MainIconPath()), 0x11000});
        places.push_back({"Bare", "", 0});
        return places;
    }
};

TEST_F(VfsFileSourceTest, WithoutPluginsTheRootListsThePlacesInOrderWithTheirIconsOrNone)
{
    const TWFXModuleList none;
    EXPECT_EQ(List(none), Places());
    EXPECT_TRUE(Places()[0].link.find('%') == std::string::npos) << Places()[0].link;
    // From Windows 10 on "Linux" is registered, listed only with the WSL service.
    const TVfsModule* linux = VfsModuleList().GetVfsModule("LINUX");
    EXPECT_EQ(linux != nullptr, foundation::WindowsVersion().major >= 10);
    if (linux)
    {
        EXPECT_EQ(linux->Visible, TWslFileSource::IsAvailable());
    }
}

TEST_F(VfsFileSourceTest, EnabledPluginsComeFirstAndOneNameTwiceIsListedTwice)
{
    TWFXModuleList plugins;
    plugins.SetEnabled(plugins.Add("FTP", "C:\\plugins\\ftp.wfx"), true);
    plugins.SetEnabled(plugins.Add("Off", "C:\\plugins\\off.wfx"), false);
    plugins.SetEnabled(plugins.Add("FTP", "C:\\plugins\\other\\..\\ftp2.wfx"), true);
    std::vector<TListed> expected = {{"FTP", "C:\\plugins\\ftp.wfx", 0x10080},
                                     {"FTP", "C:\\plugins\\ftp2.wfx", 0x10080}};
    for (const TListed& place : Places())
        expected.push_back(place);
    EXPECT_EQ(List(plugins), expected);
}

TEST_F(VfsFileSourceTest, PathsAndClassNamesFindTheirModules)
{
    const struct
    {
        std::string path;
        std::string className;
    } cases[] = {
        {"wfx://x", "TWfxPluginFileSource"},
        {"\\\\s\\x", "TWinNetFileSource"},
        {"\\\\\\RECYCLE BIN\\", "TRecycleBinFileSource"},
        {"\\\\\\recycle bin", "TRecycleBinFileSource"},
        {"vfs:\\", ""},
    };
    for (const auto& c : cases)
    {
        const TVfsModule* module = VfsModuleList().FindSourceClassForPath(c.path);
        EXPECT_EQ(module ? module->ClassName : "", c.className) << c.path;
    }
    ASSERT_NE(VfsModuleList().FindSourceClassByName("trecyclebinfilesource"), nullptr);
    EXPECT_EQ(VfsModuleList().FindSourceClassByName("trecyclebinfilesource")->Name, "Recycle Bin");
    EXPECT_EQ(VfsModuleList().FindSourceClassByName("TNoSuchSource"), nullptr);
    EXPECT_EQ(VfsModuleList().GetVfsModule("network")->ClassName, "TWinNetFileSource");
}

TEST_F(VfsFileSourceTest, OnlyPropertiesOfAnEnabledPluginDoesAnythingAndEveryVerbSucceeds)
{
    TWFXModuleList plugins;
    plugins.SetEnabled(plugins.Add("Off", "C:\\missing\\off.wfx"), false);
    const IFileSourceRef root(new TVfsFileSource(plugins));
    for (const char* name : {"Network", "Off", "Nothing"})
        for (const char* verb : {"properties", "PROPERTIES", "open"})
        {
            std::unique_ptr<TFile> file = TVfsFileSource::CreateFile("vfs:\\");
            file->SetName(name);
            std::unique_ptr<TFileSourceOperation> operation =
                root->CreateExecuteOperation(*file, root->GetCurrentRootDir(), verb);
            operation->Execute();
            EXPECT_EQ(static_cast<TFileSourceExecuteOperation&>(*operation).ExecuteResult, fseorDone)
                << name << " " << verb;
        }
    EXPECT_EQ(root->GetRootDir("anything"), "vfs:\\");
    EXPECT_TRUE(root->GetOperationsTypes().Contains(fsoList));
    EXPECT_FALSE(root->GetOperationsTypes().Contains(fsoCopy));
}

} // namespace
} // namespace filesources::shell
