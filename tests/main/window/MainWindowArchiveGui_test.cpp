// A zip in a panel of the real window, opened through our zip packer: Enter goes in, its folders
// (those only the names imply too) are entered, and ".." at its root comes back beside the zip. An
// archive of an extension only our console archiver knows opens the same way, listed by it.
#include "TestData.h"
#include "config/ConfigPaths.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationsManager.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveFileSource.h"
#include "filesources/archives/WcxArchiveFileSource.h"
#include "filesources/archives/WcxModuleList.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/LocalViewGuiFixture.h"
#include "fileviews/OrderedFileView.h"
#include "main/window/MainWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace mainwindow
{
namespace
{

using filesources::IFileSourceRef;
using fileviews::TFileView;

// Ends in a backslash, so callers append a relative name directly. The API returns the length
// without the terminator, which is what the string constructor needs.
std::string ProgramFolder()
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::filesystem::path path(std::wstring(exe, length));
    return path.parent_path().string() + "\\";
}

// Gives each test a real window over process-wide settings: the executable path, the view factory,
// the packer and archiver lists and the archive back ends. SetUp replaces them before a window
// exists, and TearDown puts them back or empties them, so nothing leaks into the next test of the
// same process.
class MainWindowArchiveGui : public fileviewstest::TLocalViewGuiFixture
{
protected:
    MainWindowArchiveGui()
        : TLocalViewGuiFixture("archive")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        // Saved before the overwrite below, as TearDown restores it from here.
        m_savedExePath = config::ExePath;
        config::ExePath = m_root;
        // Has to be in place before MakeWindow, so that the panels are column views; EnterOn casts
        // them to TOrderedFileView.
        SetCreateFileViewFunction([](framework::Control& parent, const IFileSourceRef& source, std::string_view path)
                                  { return &fileviews::CreateColumnsFileView(parent, source, path); });
        filesources::ConfiguredPackerPlugins().Clear();
        filesources::ConfiguredPackerPlugins().Add("zip", 0x5F, ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64");
        // Starting from an empty list keeps back ends registered earlier in the process from being
        // there twice. Both kinds are registered for both tests, so the extension of the file
        // decides which one opens it.
        filesources::ClearArchiveBackEnds();
        filesources::RegisterWcxArchiveBackEnd();
        filesources::RegisterMultiArchiveBackEnd();
        // Without an overwrite option copy_file throws when the target exists, so the folder must
        // not hold this name yet. The name is appended directly, which needs m_root to end in a
        // separator.
        std::filesystem::copy_file(std::string(testing_support::SourceDirectory()) +
                                       "/tests/data/filesources/archives/implied.zip",
                                   m_root + "implied.zip");
    }
    void TearDown() override
    {
        // The window goes first, while the back ends, lists and view factory it was working with
        // are still there.
        m_window.reset();
        filesources::ClearArchiveBackEnds();
        filesources::ConfiguredPackerPlugins().Clear();
        // Only the external archiver test adds an entry; left in place, it would make "tza" known
        // to later tests.
        filesources::ConfiguredArchivers.Clear();
        SetCreateFileViewFunction({});
        config::ExePath = m_savedExePath;
        TLocalViewGuiFixture::TearDown();
    }
    // The reference is good until TearDown or another call replaces m_window. Whatever the window
    // should find configured has to be set up before this call.
    TfrmMain& MakeWindow()
    {
        TMainWindowEnvironment environment;
        // The environment carries plain pointers to fixture members, which must outlive the
        // window.
        environment.settings = &m_settings;
        environment.histories = &histories;
        environment.operations = &m_manager;
        // Does nothing, so a request of the window to terminate leaves the test process running.
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        m_window->SetBounds(0, 0, 900, 500);
        m_window->Show();
        return *m_window;
    }
    // Puts the cursor on the name and presses Enter in the panel, as a user would.
    bool EnterOn(TFileView& view, const std::string& name)
    {
        auto& ordered = dynamic_cast<fileviews::TOrderedFileView&>(view);
        // Tried again while messages are pumped, because the panel may not have listed the name
        // yet.
        if (!PumpUntil([&] { return ordered.SetActiveFileByName(name, true, -1); }))
            return false;
        // Activates frame 0 whatever view was passed, so the helper serves only the left panel;
        // for another view the focus wait below would run out.
        m_window->SetActiveFrame(0);
        // IsChild is false for the view's own handle, so the focus has to be on a window inside
        // it. Posting earlier would send Enter to whichever window had the focus.
        if (!PumpUntil([&] { return ::GetFocus() && ::IsChild(view.Handle(), ::GetFocus()); }))
            return false;
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
        ::PostMessageW(::GetFocus(), WM_KEYUP, VK_RETURN, 0xC0000001);
        return true;
    }
    // Recognizes only archives opened through a packer plugin; one opened by the external archiver
    // gives false, as does a panel without a source.
    static bool InArchive(const TFileView& view)
    {
        const IFileSourceRef source = view.GetFileSource();
        return source && source->IsClass(filesources::TFileSourceClass::Of<filesources::TWcxArchiveFileSource>());
    }

    config::THistories histories;
    filesources::TOperationsManager m_manager;
    // Declared after histories and m_manager, so it is destroyed before them even if TearDown has
    // not reset it.
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
};

// Each step starts from the folder the previous one reached, so the waits are ASSERT and a failure
// stops the walk. Paths inside the archive start at a lone backslash, while the address stays the
// zip's full path on disk.
TEST_F(MainWindowArchiveGui, EnterOpensAZipItsFoldersAndLeavesItBesideTheZip)
{
    TfrmMain& window = MakeWindow();
    TFileView& left = *window.FrameLeft();
    left.SetCurrentPath(m_root);
    ASSERT_TRUE(EnterOn(left, "implied.zip"));
    ASSERT_TRUE(PumpUntil([&] { return InArchive(left) && left.GetCurrentPath() == "\\"; })) << left.GetCurrentPath();
    EXPECT_EQ(left.GetFileSource()->GetCurrentAddress(), m_root + "implied.zip");

    ASSERT_TRUE(EnterOn(left, "a"));
    ASSERT_TRUE(PumpUntil([&] { return left.GetCurrentPath() == "\\a\\"; })) << left.GetCurrentPath();
    ASSERT_TRUE(EnterOn(left, "b"));
    ASSERT_TRUE(PumpUntil([&] { return left.GetCurrentPath() == "\\a\\b\\"; })) << left.GetCurrentPath();
    ASSERT_TRUE(EnterOn(left, ".."));
    ASSERT_TRUE(PumpUntil([&] { return left.GetCurrentPath() == "\\a\\"; })) << left.GetCurrentPath();
    ASSERT_TRUE(EnterOn(left, ".."));
    ASSERT_TRUE(PumpUntil([&] { return left.GetCurrentPath() == "\\"; })) << left.GetCurrentPath();

    // The root has no ".." of its own: Backspace leaves the archive, with the zip under the cursor.
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_BACK, 1);
    // Both conditions are needed: the path must be the folder's again and the source must no
    // longer be the archive.
    ASSERT_TRUE(PumpUntil([&] { return !InArchive(left) && left.GetCurrentPath() == m_root; }))
        << left.GetCurrentPath();
    // The cursor may be placed after the path has changed, hence a wait of its own.
    EXPECT_TRUE(PumpUntil([&] { return left.GetActiveFileName() == "implied.zip"; })) << left.GetActiveFileName();
}

TEST_F(MainWindowArchiveGui, EnterListsAnArchiveOnlyAnExternalArchiverKnows)
{
    // Configured before the window is made. The extension is tied to this item alone, as SetUp
    // gives the packer plugin only "zip".
    auto archiver = std::make_unique<filesources::TMultiArcItem>();
    archiver->Archiver = ProgramFolder() + "testarc.exe";
    archiver->Description = "Test archiver";
    archiver->SetExtension("tza");
    archiver->Start = "^-----";
    archiver->End = "^-----";
    // One format line whose letter runs mark fixed columns, counted from 0: n covers 0 to 39, z 41
    // to 52, p 54 to 65, and the date starts at 67.
    archiver->Format = {std::string(40, 'n') + " " + std::string(12, 'z') + " " + std::string(12, 'p') +
                        " yyyy-tt-dd hh:mm"};
    archiver->List = "%P -nUTF8%OU -dirslash l -- %AQ";
    archiver->Extract = "%P x -- %AQ @%LQU";
    archiver->Enabled = true;
    filesources::ConfiguredArchivers.Add("TESTARC", std::move(archiver));
    // The same bytes as implied.zip, so only the extension can send this file to the external
    // archiver.
    std::filesystem::copy_file(std::string(testing_support::SourceDirectory()) +
                                   "/tests/data/filesources/archives/implied.zip",
                               m_root + "implied.tza");

    TfrmMain& window = MakeWindow();
    TFileView& left = *window.FrameLeft();
    left.SetCurrentPath(m_root);
    ASSERT_TRUE(EnterOn(left, "implied.tza"));
    // Asks for the source on each call, because the panel swaps it when the archive opens.
    const auto external = [&]
    {
        const IFileSourceRef source = left.GetFileSource();
        return source && source->IsClass(filesources::TFileSourceClass::Of<filesources::TMultiArchiveFileSource>());
    };
    ASSERT_TRUE(PumpUntil([&] { return external() && left.GetCurrentPath() == "\\"; })) << left.GetCurrentPath();
    EXPECT_EQ(left.GetFileSource()->GetCurrentAddress(), m_root + "implied.tza");
    auto& ordered = dynamic_cast<fileviews::TOrderedFileView&>(left);
    // Moving the cursor onto a name succeeds only once it is listed, which makes this a check of
    // the archiver's parsed output; EnterOn then moves the cursor on to "a".
    EXPECT_TRUE(PumpUntil([&] { return ordered.SetActiveFileByName("dir", true, -1); }));
    ASSERT_TRUE(EnterOn(left, "a"));
    ASSERT_TRUE(PumpUntil([&] { return left.GetCurrentPath() == "\\a\\"; })) << left.GetCurrentPath();
    EXPECT_TRUE(PumpUntil([&] { return ordered.SetActiveFileByName("d.txt", true, -1); }));
    ASSERT_TRUE(EnterOn(left, "b"));
    ASSERT_TRUE(PumpUntil([&] { return left.GetCurrentPath() == "\\a\\b\\"; })) << left.GetCurrentPath();
    EXPECT_TRUE(PumpUntil([&] { return ordered.SetActiveFileByName("c.txt", true, -1); }));
}

} // namespace
} // namespace mainwindow
