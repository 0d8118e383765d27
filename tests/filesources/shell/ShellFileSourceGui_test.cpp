// The shell namespace source in the main window: a phone of the fake computer folder is a pseudo
// drive on the drive bars and opens in the panel; Wine's own computer folder lists its drives as
// files, and Enter on C: shows C:\ in the same view.
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSourceUtilServices.h"
#include "filesources/shell/FakeComputerFolder.h"
#include "filesources/shell/ShellFileSource.h"
#include "fileviews/FileView.h"
#include "main/drives/DrivesList.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/MainWindowGuiFixture.h"

#include <gtest/gtest.h>

#undef GetClassName

#include <string>

namespace filesources::shell
{
namespace
{

using fileviews::TDisplayFile;
using fileviews::TFileView;

// Adds the shell source and the lister of portable devices to the main window fixture. The lister
// is a process-wide hook, so TearDown puts an empty one back and later tests see no devices from
// here.
class ShellFileSourceGui : public mainwindow::testing_support::MainWindowGuiFixture
{
protected:
    void SetUp() override
    {
        MainWindowGuiFixture::SetUp();
        filesources::InstallFileSourceUtilServices();
        // What start-up does from Windows 6 on.
        drives::SetPortableDevicesLister(&ListPortableDevicesForDriveList);
        RegisterShellFileSourceModule();
    }
    void TearDown() override
    {
        MainWindowGuiFixture::TearDown();
        drives::SetPortableDevicesLister({});
    }

    // Looks a file up by its link target and not by its shown name. Entries without a file or a
    // link property are skipped, and null means no match. The pointer leads into the view's own
    // list, so look it up again after the list may have changed.
    static const TDisplayFile* FileLinkedTo(const TFileView& view, const std::string& link)
    {
        for (int i = 0; i < view.Files().Count(); ++i)
        {
            const TFile* file = view.Files()[i]->FSFile();
            if (file && file->GetLinkProperty() && file->GetLinkProperty()->GetLinkTo() == link)
                return view.Files()[i];
        }
        return nullptr;
    }
};

TEST_F(ShellFileSourceGui, APhoneIsAPseudoDriveThatOpensInThePanel)
{
    shelltest::TFakeComputer tree;
    shelltest::TFakeNode* phone = tree.AddDevice(L"Phone", L"R58M1");
    tree.AddFolder(*phone, L"DCIM");
    tree.AddFile(*phone, L"notes.txt", 1200);
    // Has to be in place before the window is made, since the drives list is read from it straight
    // afterwards. Declared after the tree, it also ends before the tree does.
    const shelltest::TFakeNamespaceScope scope(tree);
    settings.layoutUppercaseDriveLetter = true;

    mainwindow::TfrmMain& window = MakeWindow();
    ASSERT_TRUE(window.DrivesList);
    // Stays -1 when the phone is not listed, and the assertion below then stops the test before it
    // is used as an index.
    int device = -1;
    for (int i = 0; i < window.DrivesList->GetCount(); ++i)
        if ((*window.DrivesList)[i]->Path == "\\\\\\Computer\\Phone")
            device = i;
    ASSERT_GE(device, 0);
    EXPECT_EQ((*window.DrivesList)[device]->DisplayName, "\u00D9");
    // The bar's buttons follow the order of the drives list, so one index serves both.
    ASSERT_GT(window.dskLeft->ButtonCount(), device);
    EXPECT_EQ(window.dskLeft->GetButton(device)->Caption(), "\u00D9");
    EXPECT_EQ(window.dskLeft->GetButton(device)->Hint(), "Phone");

    // The listing may arrive some time after the click, so the check waits for DCIM and does not
    // look just once.
    window.dskLeft->GetButton(device)->Click();
    TFileView& view = *window.FrameLeft();
    ASSERT_TRUE(Reaches([&] { return view.FindFileByName("DCIM") != nullptr; })) << view.GetCurrentPath();
    // windows.h defines GetClassName as a macro; without the #undef near the top this call would
    // be renamed.
    EXPECT_EQ(view.GetFileSource()->GetClassName(), "TShellFileSource");
    EXPECT_NE(view.FindFileByName("notes.txt"), nullptr);
    // The panels hold the tree's folders: they go first.
    m_window.reset();
    Settle();
}

// Uses no fake tree: the system's own computer folder is listed, and it must offer both C: and Z:,
// as Wine's does.
TEST_F(ShellFileSourceGui, TheComputerFolderListsItsDrivesAndEnterOnCShowsC)
{
    mainwindow::TfrmMain& window = MakeWindow();
    TFileView& view = *window.FrameRight();
    // The root's name is asked from the source, so the test does not depend on what the system
    // calls its computer folder.
    const std::string root = ShellRootPath(TShellFileSource::GetRootName());
    ASSERT_TRUE(filesources::ChooseFileSource(view, root));
    ASSERT_TRUE(Reaches([&] { return FileLinkedTo(view, "C:\\") && FileLinkedTo(view, "Z:\\"); }))
        << view.GetCurrentPath();
    EXPECT_EQ(view.GetFileSource()->GetClassName(), "TShellFileSource");
    // The drives are listed as files with a link, so opening one has to follow the link and cannot
    // enter a folder of the shell source.
    for (const char* link : {"C:\\", "Z:\\"})
        EXPECT_FALSE(FileLinkedTo(view, link)->FSFile()->IsDirectory()) << link;

    // What Enter does on it.
    view.ChooseFile(const_cast<TDisplayFile*>(FileLinkedTo(view, "C:\\")));
    // Both the path and the source have to change: the same view leaves the shell source for the
    // file system one.
    ASSERT_TRUE(Reaches([&] { return view.GetCurrentPath() == "C:\\"; })) << view.GetCurrentPath();
    EXPECT_EQ(view.GetFileSource()->GetClassName(), "TFileSystemFileSource");
}

} // namespace
} // namespace filesources::shell
