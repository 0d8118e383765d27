// The main window's drives under Wine: the drive bars and buttons from the real drives, the drives
// popup under the drive button, each panel's free space as text and bar (from the real C: and from an
// injected answer), a free-space query that outlives its window, and a drive that goes away.
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationsManager.h"
#include "filesources/shell/VfsFileSource.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/ViewTestSupport.h"
#include "foundation/PathUtils.h"
#include "foundation/RunningPrograms.h"
#include "foundation/SizeFormat.h"
#include "foundation/TestFolder.h"
#include "foundation/UserFolders.h"
#include "main/commands/MainWindowServicesWin.h"
#include "main/drives/DriveWatcher.h"
#include "main/drives/DrivesList.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/DrivesListPopup.h"
#include "main/window/DrivesListPopupLogic.h"
#include "main/window/DrivesLogic.h"
#include "main/window/MainWindow.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

namespace mainwindow
{
namespace
{

using namespace framework;
using fileviews::TFileView;
using ::testing_support::TestFolder;

class DrivesGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        controls::InstallDialogs();
        m_savedExePath = config::ExePath;
        config::ExePath = "C:\\";
        SetCreateFileViewFunction(
            [](Control& parent, const filesources::IFileSourceRef& source, std::string_view path) -> TFileView*
            { return &TFileView::CreateNew<fileviewstest::THeadlessView>(parent, source, path); });
    }
    void TearDown() override
    {
        m_window.reset();
        TfrmMain::SetFreeSpaceQuery({});
        SetCreateFileViewFunction({});
        config::ExePath = m_savedExePath;
        GuiTestFixture::TearDown();
    }

    TfrmMain& MakeWindow()
    {
        TMainWindowEnvironment environment;
        environment.settings = &settings;
        environment.operations = &m_manager;
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        Application::Instance().onException = [this](std::exception_ptr) { ++m_exceptions; };
        m_window->SetBounds(0, 0, 900, 600);
        m_window->Show();
        Settle();
        return *m_window;
    }

    static bool SamePath(const std::string& a, const std::string& b)
    {
        return foundation::FileNamesEqual(foundation::StripTrailingDelimiter(a), foundation::StripTrailingDelimiter(b));
    }

    static int IndexOfPath(const drives::TDrivesList& list, const std::string& path)
    {
        for (int i = 0; i < list.GetCount(); ++i)
            if (list[i]->Path == path)
                return i;
        return -1;
    }

    static void Navigate(TFileView& view, const std::string& path)
    {
        filesources::ChooseFileSystemFileSource(view, path);
        ASSERT_TRUE(SamePath(view.GetCurrentPath(), path)) << view.GetCurrentPath();
    }

    config::TMainSettings settings;
    filesources::TOperationsManager m_manager;
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
};

TEST_F(DrivesGui, TheDriveBarsAndButtonsShowTheMachinesDrives)
{
    TfrmMain& window = MakeWindow();
    ASSERT_TRUE(window.DrivesList);
    const drives::TDrivesList& list = *window.DrivesList;
    // Wine's prefix has C: and Z:, sorted by name; the virtual file systems end the list.
    const int c = IndexOfPath(list, "c:\\");
    const int z = IndexOfPath(list, "z:\\");
    ASSERT_GE(c, 0);
    ASSERT_GT(z, c);
    EXPECT_EQ(list[c]->DisplayName, "c");
    EXPECT_EQ(list[c]->DriveType, foundation::dtHardDisk);
    EXPECT_EQ(list[list.GetCount() - 1]->Path, "vfs:\\");
    EXPECT_EQ(list[list.GetCount() - 1]->VolumeLabel, "Open Virtual File Systems");
    EXPECT_EQ(drives::DriveButtonHint(*list[c]), "C: hard disk") << "never \"<no label>\"";

    for (toolbar::TLUXToolBar* bar : {window.dskLeft, window.dskRight})
    {
        ASSERT_EQ(bar->ButtonCount(), list.GetCount()) << bar->Name();
        for (int i = 0; i < list.GetCount(); ++i)
        {
            EXPECT_EQ(bar->GetButton(i)->Caption(), list[i]->DisplayName);
            EXPECT_EQ(bar->GetButton(i)->Hint(), drives::DriveButtonHint(*list[i]));
        }
    }
    // Both views show C:\: its button is pressed on both bars, and the drive buttons name it.
    EXPECT_TRUE(window.dskLeft->GetButton(c)->Down());
    EXPECT_TRUE(window.dskRight->GetButton(c)->Down());
    EXPECT_FALSE(window.dskLeft->GetButton(z)->Down());
    EXPECT_EQ(window.btnLeftDrive->Tag(), c);
    EXPECT_EQ(window.btnLeftDrive->Caption(), "c");

    // A click on the left bar's Z: opens it in the left panel only, and the selections follow.
    window.dskLeft->GetButton(z)->Click();
    EXPECT_TRUE(SamePath(window.FrameLeft()->GetCurrentPath(), "z:\\")) << window.FrameLeft()->GetCurrentPath();
    EXPECT_TRUE(SamePath(window.FrameRight()->GetCurrentPath(), "C:\\"));
    window.UpdateDriveSelections();
    EXPECT_TRUE(window.dskLeft->GetButton(z)->Down());
    EXPECT_FALSE(window.dskLeft->GetButton(c)->Down());
    EXPECT_TRUE(window.dskRight->GetButton(c)->Down());
    EXPECT_EQ(window.btnLeftDrive->Tag(), z);
    EXPECT_EQ(window.btnLeftDrive->Caption(), "z");

    // The last button, the virtual file systems, opens them in its bar's panel, the inactive one as well.
    commands::SetVirtualRootFactory(&filesources::shell::CreateVirtualRootFileSource);
    window.SetActiveFrame(0);
    const filesources::IFileSourceRef leftSource = window.FrameLeft()->GetFileSource();
    window.dskRight->GetButton(list.GetCount() - 1)->Click();
    EXPECT_TRUE(dynamic_cast<filesources::shell::IVfsFileSource*>(window.FrameRight()->GetFileSource().Get()))
        << window.FrameRight()->GetCurrentPath();
    EXPECT_EQ(window.FrameLeft()->GetFileSource().Get(), leftSource.Get());
    EXPECT_TRUE(SamePath(window.FrameLeft()->GetCurrentPath(), "z:\\")) << window.FrameLeft()->GetCurrentPath();
    window.dskLeft->GetButton(list.GetCount() - 1)->Click();
    EXPECT_TRUE(dynamic_cast<filesources::shell::IVfsFileSource*>(window.FrameLeft()->GetFileSource().Get()));
    commands::SetVirtualRootFactory({});

    // The black list hides a drive by its path.
    settings.driveBlackList = "z:\\";
    window.UpdateDriveList();
    EXPECT_EQ(IndexOfPath(*window.DrivesList, "z:\\"), -1);
    EXPECT_EQ(window.dskRight->ButtonCount(), window.DrivesList->GetCount());
}

TEST_F(DrivesGui, ThePopupOpensUnderTheDriveButtonAndTheLetterZOpensZ)
{
    TfrmMain& window = MakeWindow();
    TDrivesListPopup& popup = *window.DrivesListPopup;
    const int c = IndexOfPath(*window.DrivesList, "c:\\");
    window.btnLeftDrive->Click();
    ASSERT_TRUE(PumpUntil([&] { return popup.Visible(); }));
    const Point corner = window.ScreenToClient(window.btnLeftDrive->ClientToScreen({0, window.btnLeftDrive->Height()}));
    EXPECT_EQ(popup.Left(), corner.x);
    EXPECT_EQ(popup.Top(), corner.y);
    EXPECT_EQ(popup.Panel(), 0);
    EXPECT_EQ(popup.CurrentDrive(), c);
    EXPECT_TRUE(popup.Focused());
    EXPECT_EQ(popup.Cell(dpcName, c + 1), "c");
    EXPECT_EQ(popup.Cell(dpcFileSystem, c + 1), "NTFS");
    int64_t freeBytes = 0, totalBytes = 0;
    ASSERT_TRUE(foundation::QueryDiskSpace("c:\\", freeBytes, totalBytes));
    EXPECT_NE(popup.Cell(dpcSpace, c + 1).find('/'), std::string::npos) << popup.Cell(dpcSpace, c + 1);
    // Every drive on a row, one pixel of spacer row above them.
    EXPECT_EQ(popup.Height(), 1 + window.DrivesList->GetCount() * popup.RowHeight(1));

    ::PostMessageW(popup.Handle(), WM_KEYDOWN, 'Z', 1);
    ASSERT_TRUE(PumpUntil([&] { return !popup.Visible(); }));
    EXPECT_TRUE(SamePath(window.FrameLeft()->GetCurrentPath(), "z:\\")) << window.FrameLeft()->GetCurrentPath();
    EXPECT_TRUE(SamePath(window.FrameRight()->GetCurrentPath(), "C:\\"));
    // The letter's character, which follows its key, reached no one else.
    Settle();
    EXPECT_TRUE(SamePath(window.FrameLeft()->GetCurrentPath(), "z:\\"));

    // Escape closes without choosing; the right panel's popup reports the right panel.
    window.ShowDrivesList(1);
    EXPECT_EQ(popup.Panel(), 1);
    const int width = popup.Width();
    ::PostMessageW(popup.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(PumpUntil([&] { return !popup.Visible(); }));
    EXPECT_TRUE(SamePath(window.FrameRight()->GetCurrentPath(), "C:\\"));

    // Without the space column the popup is narrower; an index off the list selects no drive.
    popup.UpdateView(kDrivesListShowLabel | kDrivesListShowFileSystem);
    popup.Show({10, 10}, 0, 99);
    EXPECT_LT(popup.Width(), width);
    EXPECT_EQ(popup.CurrentDrive(), -1);
    popup.ClosePopup();
}

void SendKey(WORD key, bool down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof input);
}

// Alt+F1 opens the popup on a press the hot keys take, so the system sees no key between Alt's press
// and its release: the release put the window into menu mode, and the first Escape only ended that.
TEST_F(DrivesGui, TheFirstEscapeAfterAltF1ClosesThePopup)
{
    TfrmMain& window = MakeWindow();
    TDrivesListPopup& popup = *window.DrivesListPopup;
    ::SetForegroundWindow(window.Handle());
    window.FrameLeft()->SetFocus();
    Settle();
    ASSERT_EQ(::GetForegroundWindow(), window.Handle());
    SendKey(VK_MENU, true);
    Settle();
    // What the hot key of F1 runs while Alt is held; F1's press reaches no one else.
    window.ShowDrivesList(0);
    ASSERT_TRUE(popup.Visible());
    ASSERT_TRUE(popup.Focused());
    // Queued together: a menu mode would take the Escape inside its own loop.
    SendKey(VK_MENU, false);
    SendKey(VK_ESCAPE, true);
    SendKey(VK_ESCAPE, false);
    EXPECT_TRUE(PumpUntil([&] { return !popup.Visible(); }));
    popup.ClosePopup();
}

TEST_F(DrivesGui, ThePopupFollowsTheMouseChoosesByClickAndClosesOnAClickOutside)
{
    TfrmMain& window = MakeWindow();
    TDrivesListPopup& popup = *window.DrivesListPopup;
    const int z = IndexOfPath(*window.DrivesList, "z:\\");
    window.ShowDrivesList(1);
    ASSERT_TRUE(popup.Visible());
    const Rect row = popup.CellRect(dpcName, z + 1);
    const LPARAM inside = MAKELPARAM(row.left + 2, row.top + 2);
    ::SendMessageW(popup.Handle(), WM_MOUSEMOVE, 0, inside);
    EXPECT_EQ(popup.CurrentDrive(), z);
    ::SendMessageW(popup.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, inside);
    EXPECT_FALSE(popup.Visible());
    EXPECT_TRUE(SamePath(window.FrameRight()->GetCurrentPath(), "z:\\")) << window.FrameRight()->GetCurrentPath();
    EXPECT_TRUE(SamePath(window.FrameLeft()->GetCurrentPath(), "C:\\"));

    // Captured, the popup hears a click beside it, and closes without choosing.
    window.ShowDrivesList(0);
    ASSERT_TRUE(popup.Visible());
    ::SendMessageW(popup.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(popup.Width() + 20, 5));
    EXPECT_FALSE(popup.Visible());
    EXPECT_TRUE(SamePath(window.FrameLeft()->GetCurrentPath(), "C:\\"));

    // The right button asks for the drive's menu and keeps the popup open.
    std::string menuFor;
    popup.onDriveContextMenu = [&](const TDrive& drive, Point, std::function<void()> closed)
    {
        menuFor = drive.Path;
        closed();
    };
    window.ShowDrivesList(0);
    ::SendMessageW(popup.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, inside);
    EXPECT_EQ(menuFor, "z:\\");
    EXPECT_TRUE(popup.Visible());
    popup.ClosePopup();
}

TEST_F(DrivesGui, CsFreeSpaceShowsAsTextAndBar)
{
    settings.layoutDriveIndicator = true;
    TfrmMain& window = MakeWindow();
    ASSERT_TRUE(PumpUntil([&] { return !window.lblLeftDriveInfo->Caption().empty(); }));
    int64_t freeBytes = 0, totalBytes = 0;
    ASSERT_TRUE(foundation::QueryDiskSpace("C:\\", freeBytes, totalBytes));
    // Other programs write meanwhile: the total stands, the free space and share move a little.
    const std::string totalText = foundation::FormatSizeForContext(totalBytes, foundation::SizeContext::Header);
    const std::string hint = window.lblLeftDriveInfo->Hint();
    EXPECT_NE(hint.find(" of " + totalText + " free"), std::string::npos) << hint;
    EXPECT_EQ(window.pbxLeftDrive->Hint(), hint);
    const std::string caption = window.lblLeftDriveInfo->Caption();
    EXPECT_EQ(caption, hint.substr(0, hint.find(" of ")) + " free");
    EXPECT_NEAR(static_cast<int>(window.pbxLeftDrive->Tag()), UsedPercent(freeBytes, totalBytes), 1);
    EXPECT_TRUE(PumpUntil([&] { return !window.lblRightDriveInfo->Caption().empty(); }));
}

TEST_F(DrivesGui, AnAnswerForAFolderTheViewLeftIsDroppedAndTheNextOneShows)
{
    settings.layoutDriveIndicator = true;
    settings.layoutShortFormatDriveInfo = false;
    // C: answers 80 % used, Z: 50 %, each once the test lets it.
    static HANDLE releaseC = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    static HANDLE releaseZ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    static std::atomic<int> asked{0};
    ::ResetEvent(releaseC);
    ::ResetEvent(releaseZ);
    TfrmMain::SetFreeSpaceQuery(
        [](filesources::IFileSource&, const std::string& path, int64_t& freeBytes, int64_t& totalBytes)
        {
            ++asked;
            const bool z = path[0] == 'Z' || path[0] == 'z';
            ::WaitForSingleObject(z ? releaseZ : releaseC, INFINITE);
            freeBytes = z ? 500'000 : 200'000;
            totalBytes = 1'000'000;
            return true;
        });
    TfrmMain& window = MakeWindow();
    ASSERT_TRUE(PumpUntil([] { return asked >= 2; }));
    Navigate(*window.FrameLeft(), "Z:\\");
    ::SetEvent(releaseC);
    Settle();
    // C:'s answer came for the left panel too, which had moved on: only the right panel shows it.
    const TFreeSpaceTexts onC = FreeSpaceTexts(200'000, 1'000'000, false);
    EXPECT_EQ(window.lblRightDriveInfo->Caption(), onC.hint);
    EXPECT_EQ(window.pbxRightDrive->Tag(), 80);
    EXPECT_EQ(window.lblLeftDriveInfo->Caption(), "");
    EXPECT_EQ(window.pbxLeftDrive->Tag(), -1);

    // The left panel's own query, asked again when it moved (or now), shows Z:'s figures.
    window.UpdateFreeSpace(0, false);
    ::SetEvent(releaseZ);
    ASSERT_TRUE(PumpUntil([&] { return !window.lblLeftDriveInfo->Caption().empty(); }));
    const TFreeSpaceTexts onZ = FreeSpaceTexts(500'000, 1'000'000, false);
    EXPECT_EQ(window.lblLeftDriveInfo->Caption(), onZ.caption);
    EXPECT_EQ(window.lblLeftDriveInfo->Hint(), onZ.hint);
    EXPECT_EQ(window.pbxLeftDrive->Hint(), onZ.hint);
    EXPECT_EQ(window.pbxLeftDrive->Tag(), 50);
    window.UpdateFreeSpace(0, true);
    EXPECT_EQ(window.lblLeftDriveInfo->Caption(), "");
    EXPECT_EQ(window.pbxLeftDrive->Tag(), -1);
}

// The window goes while its queries hang; one is answered afterwards and one never: nothing may
// reach the freed window, and the process still ends (the test's own end shows it). The window
// lives in memory of the test's own, overwritten once it is gone, so that a late touch crashes.
TEST_F(DrivesGui, AQueryThatBlocksWhileTheWindowGoesReachesNothingAndHoldsNothingUp)
{
    static HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    static std::atomic<int> asked{0};
    static std::atomic<int> answered{0};
    TfrmMain::SetFreeSpaceQuery(
        [](filesources::IFileSource&, const std::string& path, int64_t& freeBytes, int64_t& totalBytes)
        {
            ++asked;
            // The right panel's query hangs for good, as on a share that died.
            if (path.starts_with("Z"))
                ::Sleep(INFINITE);
            ::WaitForSingleObject(release, INFINITE);
            freeBytes = 1;
            totalBytes = 2;
            ++answered;
            return true;
        });
    auto storage = std::make_unique<unsigned char[]>(sizeof(TfrmMain));
    TMainWindowEnvironment environment;
    environment.settings = &settings;
    environment.operations = &m_manager;
    environment.terminate = [] {};
    TfrmMain* window = new (storage.get()) TfrmMain(std::move(environment));
    Application::Instance().onException = [this](std::exception_ptr) { ++m_exceptions; };
    window->Show();
    Settle();
    Navigate(*window->FrameRight(), "Z:\\");
    window->UpdateFreeSpace(1, true);
    ASSERT_TRUE(PumpUntil([] { return asked >= 3; }));
    window->~TfrmMain();
    std::memset(storage.get(), 0xA5, sizeof(TfrmMain));
    ::SetEvent(release);
    ASSERT_TRUE(PumpUntil([] { return answered >= 2; }));
    // The answers were queued to nobody; serving the queue a while longer touches no freed window.
    Settle();
    EXPECT_EQ(m_exceptions, 0);
}

TEST_F(DrivesGui, ARemovedDriveBothPanelsShowMovesOnlyTheActivePanelHome)
{
    TestFolder folder;
    ASSERT_TRUE(::CreateDirectoryW(rtl::Utf8ToWide(folder / "left").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(rtl::Utf8ToWide(folder / "right").c_str(), nullptr));
    TfrmMain& window = MakeWindow();
    Navigate(*window.FrameLeft(), folder / "left");
    Navigate(*window.FrameRight(), folder / "right");
    window.SetActiveFrame(1);
    TDrive stick;
    stick.Path = folder.Path();
    window.DriveWatcherEvent(drives::dweDriveRemoved, &stick);
    const std::string home = foundation::GetUserHomeDir();
    EXPECT_TRUE(SamePath(window.FrameRight()->GetCurrentPath(), home)) << window.FrameRight()->GetCurrentPath();
    EXPECT_TRUE(SamePath(window.FrameLeft()->GetCurrentPath(), folder / "left"));
    // The next removal finds only the inactive panel on the drive.
    window.DriveWatcherEvent(drives::dweDriveRemoved, &stick);
    EXPECT_TRUE(SamePath(window.FrameLeft()->GetCurrentPath(), home));
    // Other events move nobody.
    Navigate(*window.FrameLeft(), folder / "left");
    window.DriveWatcherEvent(drives::dweDriveChanged, &stick);
    window.DriveWatcherEvent(drives::dweDriveAdded, &stick);
    EXPECT_TRUE(SamePath(window.FrameLeft()->GetCurrentPath(), folder / "left"));
}

TEST_F(DrivesGui, TheFreeBarIsPaintedInsideABlackFrame)
{
    Form form;
    PaintBox& box = form.Add<PaintBox>();
    box.SetBounds(0, 0, 102, 10);
    form.HandleNeeded();
    const Color normal = kColorBlue;
    const Color background = kColorWhite;
    struct Case
    {
        int percent;
        bool gradient;
    };
    for (const Case c : {Case{80, false}, Case{95, true}, Case{-1, false}})
    {
        box.SetTag(c.percent);
        Bitmap bitmap(102, 10);
        bitmap.Clear(Rgb(255, 0, 255));
        {
            Canvas canvas(bitmap.Dc(), 96);
            TfrmMain::PaintDriveFreeBar(box, canvas, c.gradient, normal, kColorRed, background);
        }
        const auto pixel = [&](int x, int y)
        {
            const COLORREF value = ::GetPixel(bitmap.Dc(), x, y);
            return std::array<int, 3>{GetRValue(value), GetGValue(value), GetBValue(value)};
        };
        if (c.percent < 0)
        {
            EXPECT_EQ(pixel(0, 0), (std::array<int, 3>{255, 0, 255})) << "nothing painted";
            continue;
        }
        EXPECT_EQ(pixel(0, 0), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(pixel(101, 9), (std::array<int, 3>{0, 0, 0}));
        if (!c.gradient)
        {
            const auto used = pixel(40, 5);
            EXPECT_LT(used[0], 100) << "the normal colour, blue";
            EXPECT_GT(used[2], 150);
            const auto unused = pixel(90, 5);
            EXPECT_GT(unused[0], 150) << "the background";
        }
        else
        {
            const auto start = pixel(1, 1);
            EXPECT_NEAR(start[0], 0, 3) << "green at the start";
            EXPECT_NEAR(start[1], 255, 3);
            // Slice 94 of 95: (100 - 94) * 255 / 10 of green left.
            const auto end = pixel(95, 1);
            EXPECT_NEAR(end[0], 255, 3) << "toward red near the end";
            EXPECT_NEAR(end[1], 153, 3);
            const auto rest = pixel(98, 8);
            EXPECT_GT(rest[0], 190) << "silver to white";
            EXPECT_EQ(rest[0], rest[1]);
        }
    }
}

} // namespace
} // namespace mainwindow
