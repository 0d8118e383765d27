// The virtual root in the main window as start-up wires it: the command opens "vfs:\" in the active
// panel, Enter on the computer's entry lists the drives and going up comes back; Enter on the
// recycle bin opens the bin.
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSourceUtilServices.h"
#include "filesources/shell/RecycleBinFileSource.h"
#include "filesources/shell/ShellFileSource.h"
#include "filesources/shell/VfsFileSource.h"
#include "fileviews/FileView.h"
#include "foundation/TestFolder.h"
#include "main/commands/IFormCommands.h"
#include "main/commands/MainWindowServicesWin.h"
#include "main/window/MainWindowGuiFixture.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#undef GetClassName

namespace filesources::shell
{
namespace
{

using fileviews::TFileView;

class VfsFileSourceGui : public mainwindow::testing_support::MainWindowGuiFixture
{
protected:
    void SetUp() override
    {
        MainWindowGuiFixture::SetUp();
        // As the program has it: the bin is listed through the shell.
        m_com = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        filesources::InstallFileSourceUtilServices();
        RegisterShellFileSourceModule();
        RegisterRecycleBinFileSourceModule();
        RegisterNetworkPlaceModules();
        InstallVirtualRoot();
        commands::SetVirtualRootFactory(&CreateVirtualRootFileSource);
    }
    void TearDown() override
    {
        MainWindowGuiFixture::TearDown();
        commands::SetVirtualRootFactory({});
        if (m_com)
            ::CoUninitialize();
    }

    bool OpenRoot(mainwindow::TfrmMain& window, TFileView& view)
    {
        window.CommandTable().ExecuteCommand("cm_OpenVirtualFileSystemList", {});
        return Reaches([&] { return view.GetCurrentPath() == "vfs:\\" && view.FindFileByName("Network"); });
    }

    bool m_com = false;
};

TEST_F(VfsFileSourceGui, TheCommandOpensTheRootWhoseEntriesOpenTheirPlaces)
{
    mainwindow::TfrmMain& window = MakeWindow();
    TFileView& view = *window.FrameLeft();
    ASSERT_TRUE(OpenRoot(window, view)) << view.GetCurrentPath();
    EXPECT_EQ(view.GetFileSource()->GetClassName(), "TVfsFileSource");
    const std::string computer = TShellFileSource::GetRootName();
    ASSERT_NE(view.FindFileByName(computer), nullptr);
    ASSERT_NE(view.FindFileByName("Recycle Bin"), nullptr);

    view.ChooseFile(const_cast<fileviews::TDisplayFile*>(view.FindFileByName(computer)));
    ASSERT_TRUE(Reaches([&] { return view.GetFileSource()->GetClassName() == "TShellFileSource"; }));
    ASSERT_TRUE(Reaches([&] { return view.Files().Count() > 1; })) << view.GetCurrentPath();
    // Backspace: up from the computer's root leaves it for the root it came from.
    window.CommandTable().ExecuteCommand("cm_ChangeDirToParent", {});
    ASSERT_TRUE(Reaches([&] { return view.GetCurrentPath() == "vfs:\\"; })) << view.GetCurrentPath();

    ASSERT_TRUE(Reaches([&] { return view.FindFileByName("Recycle Bin") != nullptr; }));
    Settle();
    view.ChooseFile(const_cast<fileviews::TDisplayFile*>(view.FindFileByName("Recycle Bin")));
    ASSERT_TRUE(Reaches([&] { return view.GetFileSource()->GetClassName() == "TRecycleBinFileSource"; }))
        << view.GetFileSource()->GetClassName() << " " << view.GetCurrentPath();
    EXPECT_EQ(view.GetCurrentPath(), TRecycleBinFileSource::RootPath());
}

// Enter on "Network" comes back at once: where there is no network (Wine has no provider) with the
// system's message and the root still shown, and the panel goes on taking commands.
TEST_F(VfsFileSourceGui, TheNetworkPlaceAnswersAtOnceAndThePanelStaysUsable)
{
    std::vector<std::string> shown;
    FileSourceUtilServices().showError = [&shown](const std::string& text) { shown.push_back(text); };
    mainwindow::TfrmMain& window = MakeWindow();
    TFileView& view = *window.FrameLeft();
    ASSERT_TRUE(OpenRoot(window, view)) << view.GetCurrentPath();
    Settle();
    const auto started = std::chrono::steady_clock::now();
    view.ChooseFile(const_cast<fileviews::TDisplayFile*>(view.FindFileByName("Network")));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    Settle();
    if (view.GetFileSource()->GetClassName() == "TWinNetFileSource")
        EXPECT_TRUE(shown.empty());
    else
    {
        EXPECT_EQ(view.GetCurrentPath(), "vfs:\\");
        ASSERT_EQ(shown.size(), 1u) << "the system's message";
        EXPECT_FALSE(shown.front().empty());
    }
    FileSourceUtilServices().showError = {};
    ASSERT_TRUE(Reaches([&] { return view.FindFileByName("Recycle Bin") != nullptr; }));
    Settle();
    view.ChooseFile(const_cast<fileviews::TDisplayFile*>(view.FindFileByName("Recycle Bin")));
    EXPECT_TRUE(Reaches([&] { return view.GetFileSource()->GetClassName() == "TRecycleBinFileSource"; }))
        << view.GetFileSource()->GetClassName() << " " << view.GetCurrentPath() << " " << view.Files().Count();
}

// "cd" with a drive's folder typed while the panel shows the root (a source without direct access) opens
// that folder.
TEST_F(VfsFileSourceGui, CdToAFolderLeavesTheRoot)
{
    ::testing_support::TestFolder folder;
    mainwindow::TfrmMain& window = MakeWindow();
    TFileView& view = *window.FrameLeft();
    ASSERT_TRUE(OpenRoot(window, view)) << view.GetCurrentPath();
    window.SetActiveFrame(0);
    window.ExecuteCommandLine("cd " + folder.Path(), false);
    EXPECT_TRUE(Reaches([&] { return view.GetFileSource()->GetClassName() == "TFileSystemFileSource"; }))
        << view.GetFileSource()->GetClassName() << " " << view.GetCurrentPath();
    EXPECT_EQ(WithTrailingBackslash(view.GetCurrentPath()), folder.Path());
}

} // namespace
} // namespace filesources::shell
