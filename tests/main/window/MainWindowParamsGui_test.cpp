// Command-line records applied to a real window whose panels show folders of the disk: files, missing
// folders and %-variables resolved before they open, new tabs, the chosen panel and its focus, and a
// handed-over record that brings a minimised or hidden window back and only ever navigates.
#include "config/ConfigPaths.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/DisplayFile.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/LocalViewGuiFixture.h"
#include "main/startup/CommandLine.h"
#include "main/startup/SingleInstance.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/TrayIcon.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace mainwindow
{
namespace
{

using namespace framework;
using fileviews::TFileView;
using fileviews::TFileViewNotebook;
using startup::TCommandLineParams;

// The tests fill this by position in brace lists, so the member order left, right, active, newTab,
// activeSide is part of how it is used. Swapping two of the strings would still compile and send
// the paths to the wrong panels. An empty string means the record names no path for that field.
struct TRecord
{
    std::string left, right, active;
    bool newTab = false;
    int activeSide = -1; // -1 not chosen, 0 left, 1 right
};

// The single activeSide is split over two fields: -1 gives ActivePanelSpecified 0 and ActiveRight
// 0, 0 gives 1 and 0, and 1 gives 1 and 1. "Left chosen" and "nothing chosen" therefore differ
// only in ActivePanelSpecified.
TCommandLineParams MakeRecord(const TRecord& r)
{
    TCommandLineParams params{};
    startup::SetFieldText(params.LeftPath, r.left);
    startup::SetFieldText(params.RightPath, r.right);
    startup::SetFieldText(params.ActivePanelPath, r.active);
    params.NewTab = r.newTab ? 1 : 0;
    params.ActivePanelSpecified = r.activeSide >= 0 ? 1 : 0;
    params.ActiveRight = r.activeSide == 1 ? 1 : 0;
    return params;
}

// Gives the name under the cursor, or an empty string when there is no view, no active file or no
// file behind the displayed entry. A missing cursor then shows up as a failed comparison and not
// as a crash.
std::string ActiveName(const TFileView* view)
{
    const fileviews::TDisplayFile* file = view ? view->GetActiveDisplayFile() : nullptr;
    return file && file->FSFile() ? file->FSFile()->GetName() : std::string();
}

// Swaps several process-wide values (program folder, start record, view factory, an environment
// variable) for the length of a test. Whatever SetUp replaces, TearDown must put back, or later
// tests in the same process would see it.
class MainWindowParamsGui : public fileviewstest::TLocalViewGuiFixture
{
protected:
    MainWindowParamsGui()
        : TLocalViewGuiFixture("mainparams")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        // Making "a\sub" makes "a" as well. The paths are plain string joins, so m_root has to end
        // in a separator.
        for (const char* folder : {"home", "a\\sub", "b", "c"})
            std::filesystem::create_directories(m_root + folder);
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before a window lists the folder.
        std::ofstream(m_root + "a\\note.txt") << "x";
        m_savedExePath = config::ExePath;
        m_savedParams = startup::CommandLineParams;
        // The default tabs show "home"; the program's own record chooses nothing.
        config::ExePath = m_root + "home\\";
        startup::CommandLineParams = {};
        // Has to be set before MakeWindow, because the window gets its views through this
        // function. It returns the address of a reference, so it yields a view each time; the
        // new-tab test swaps in one that returns null.
        SetCreateFileViewFunction(
            [](Control& parent, const filesources::IFileSourceRef& source, std::string_view path) -> TFileView*
            { return &fileviews::CreateColumnsFileView(parent, source, path); });
        ::SetEnvironmentVariableW(L"RAVLEN_PARAMS_ROOT", std::filesystem::path(m_root).wstring().c_str());
    }
    void TearDown() override
    {
        // The window goes first, while the factory and the globals it was built with are still in
        // place. The restoring steps follow, and the base class cleans up last.
        m_window.reset();
        ::SetEnvironmentVariableW(L"RAVLEN_PARAMS_ROOT", nullptr);
        SetCreateFileViewFunction({});
        startup::CommandLineParams = m_savedParams;
        config::ExePath = m_savedExePath;
        TLocalViewGuiFixture::TearDown();
    }

    // Builds and shows a fresh window from the current globals and settings, so a test must change
    // those before calling. The returned reference holds until the next call or TearDown, both of
    // which destroy the window.
    TfrmMain& MakeWindow()
    {
        // Without this the old window would still be alive while the new one is constructed, since
        // the assignment below releases the old one only afterwards.
        m_window.reset();
        TMainWindowEnvironment environment;
        environment.settings = &m_settings;
        // Does nothing, so a window that calls it leaves the test program running.
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        m_window->Show();
        return *m_window;
    }

    // The expected values end in a backslash even where the record's path does not: a record
    // naming "b" is compared with "b\".
    std::string Path(const TFileView* view) const { return view ? view->GetCurrentPath() : std::string(); }

    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
    TCommandLineParams m_savedParams{};
};

// A record's paths, applied to a window that is up, and as the start's own record: then each panel's
// first tab is made where the record says, never first in the program's folder (its history holds
// that path alone).
TEST_F(MainWindowParamsGui, PathsResolveBeforeTheyOpenInTheirPanels)
{
    // An empty leftCursor means the cursor is not checked. The value in selected is compared with
    // SelectedPanel, where 0 is left and 1 is right.
    struct Case
    {
        const char* name;
        TRecord record;
        const char* leftPath;
        const char* rightPath;
        const char* leftCursor;
        int selected;
    };
    const std::string root = m_root;
    // A panel whose field is empty is expected to stay in "home\". In the last row the right panel
    // takes "b" from its own field, while the active path "c" goes to the left one because
    // activeSide is 0. For the missing folder, "a\gone\deeper\" is cut back to "a\", the nearest
    // part that exists.
    const Case cases[] = {
        {"left and right", {root + "a\\", root + "b\\", "", false, -1}, "a\\", "b\\", "", 0},
        {"a file opens its folder with the cursor on it",
         {root + "a\\note.txt", "", "", false, -1},
         "a\\",
         "home\\",
         "note.txt",
         0},
        {"a missing folder opens its deepest parent",
         {root + "a\\gone\\deeper\\", "", "", false, -1},
         "a\\",
         "home\\",
         "",
         0},
        {"a %-variable is expanded first", {"%RAVLEN_PARAMS_ROOT%b", "", "", false, -1}, "b\\", "home\\", "", 0},
        {"nothing of it exists: the panel stays",
         {"Q:\\ravlen-nowhere\\x\\", "", "", false, -1},
         "home\\",
         "home\\",
         "",
         0},
        {"the active path goes to the chosen panel", {"", "", root + "c", false, 1}, "home\\", "c\\", "", 1},
        {"the left panel chosen", {"", root + "b", root + "c", false, 0}, "c\\", "b\\", "", 0},
    };
    // Each of the seven cases runs twice, with a new window each time: once applied to a window
    // already showing "home", once as the record the window finds when it is made.
    for (const bool atStart : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (atStart ? ", at the start" : ""));
            // Must come before MakeWindow. In the other mode it is reset to an empty record, so
            // nothing is left over from an earlier round.
            startup::CommandLineParams = atStart ? MakeRecord(c.record) : TCommandLineParams{};
            TfrmMain& window = MakeWindow();
            if (!atStart)
                window.ApplyCommandLineParams(MakeRecord(c.record));
            EXPECT_EQ(Path(window.FrameLeft()), root + c.leftPath);
            EXPECT_EQ(Path(window.FrameRight()), root + c.rightPath);
            if (*c.leftCursor)
            {
                EXPECT_EQ(ActiveName(window.FrameLeft()), c.leftCursor);
            }
            // The rows that choose no side expect 0, so a fresh window has its left panel selected
            // and a path alone does not change that.
            EXPECT_EQ(window.SelectedPanel, c.selected);
            EXPECT_EQ(window.LeftNotebook->PageCount(), 1);
            EXPECT_EQ(window.RightNotebook->PageCount(), 1);
            // Checked only for the start, because a window that is already up has visited "home\"
            // before the record moves it.
            if (atStart)
                for (const TFileView* view : {window.FrameLeft(), window.FrameRight()})
                {
                    EXPECT_EQ(view->History().Count(), 1);
                    EXPECT_EQ(view->History().PathsCount(0), 1) << view->History().Path(0, 0);
                }
        }
}

TEST_F(MainWindowParamsGui, NewTabAddsTheLastPageAndActivatesIt)
{
    // The caption check further down needs the folder to be shown in the title.
    m_settings.showCurDirTitleBar = true;
    TfrmMain& window = MakeWindow();
    // Page 0 keeps "home\" and the new page gets index 1. The file is opened as its folder "a\"
    // with the cursor on it, just as without a new tab.
    window.ApplyCommandLineParams(MakeRecord({"", "", m_root + "a\\note.txt", true, 1}));
    ASSERT_EQ(window.RightNotebook->PageCount(), 2);
    EXPECT_EQ(window.RightNotebook->ActivePageIndex(), 1);
    EXPECT_EQ(Path(window.RightNotebook->GetFileViewOnPage(0)), m_root + "home\\");
    EXPECT_EQ(Path(window.FrameRight()), m_root + "a\\");
    EXPECT_EQ(ActiveName(window.FrameRight()), "note.txt");
    EXPECT_EQ(window.LeftNotebook->PageCount(), 1);

    // Left and right each get their own new tab; the views answer the window's events.
    window.ApplyCommandLineParams(MakeRecord({m_root + "b", m_root + "c", "", true, -1}));
    // Left goes from one page to two, right from two to three, so the right panel's new page has
    // index 2.
    EXPECT_EQ(window.LeftNotebook->PageCount(), 2);
    EXPECT_EQ(window.RightNotebook->PageCount(), 3);
    EXPECT_EQ(window.RightNotebook->ActivePageIndex(), 2);
    EXPECT_EQ(Path(window.FrameLeft()), m_root + "b\\");
    // The path is changed on the view itself and not through the window, so the caption can follow
    // only if the window listens to the view of the newly added tab.
    window.FrameRight()->SetCurrentPath(m_root + "a\\sub\\");
    EXPECT_NE(window.Caption().find("sub"), std::string::npos) << window.Caption();

    // A view that cannot be made leaves no empty tab behind.
    SetCreateFileViewFunction([](Control&, const filesources::IFileSourceRef&, std::string_view) -> TFileView*
                              { return nullptr; });
    // A tab that was made would be the right panel's fourth page, at index 3. The count must stay
    // 3 and the active index 2, so the failed attempt also leaves the selection alone.
    window.ApplyCommandLineParams(MakeRecord({"", "", m_root + "b", true, -1}));
    EXPECT_EQ(window.RightNotebook->PageCount(), 3);
    EXPECT_EQ(window.RightNotebook->ActivePageIndex(), 2);
}

TEST_F(MainWindowParamsGui, EmptyRecordLeavesThePanelsButFocusesTheChosenOne)
{
    TfrmMain& window = MakeWindow();
    window.ApplyCommandLineParams(MakeRecord({"", "", "", false, 1}));
    EXPECT_EQ(window.SelectedPanel, 1);
    EXPECT_EQ(Path(window.FrameLeft()), m_root + "home\\");
    EXPECT_EQ(Path(window.FrameRight()), m_root + "home\\");
    // Focus can arrive with a later message, hence the pumping. The result is ignored on purpose:
    // focus may rest on a child of the view, in which case this wait runs out and the check below
    // still accepts it.
    PumpUntil([&] { return ::GetFocus() == window.FrameRight()->Handle(); }, 2);
    EXPECT_TRUE(::IsChild(window.FrameRight()->Handle(), ::GetFocus()) ||
                ::GetFocus() == window.FrameRight()->Handle());
}

TEST_F(MainWindowParamsGui, HandedOverRecordBringsTheWindowBackFirst)
{
    // The record is passed by a direct call, so no second process takes part; this object only
    // serves as the sender argument.
    startup::TUniqueInstance sender("RavlenParamsTest", "");
    {
        TfrmMain& window = MakeWindow();
        window.SetWindowState(WindowState::Minimized);
        // Makes sure the window really is minimised, as the checks after the record would
        // otherwise pass without any restoring.
        ASSERT_TRUE(::IsIconic(window.Handle()));
        window.OnUniqueInstanceMessage(sender, MakeRecord({"", "", m_root + "b", false, -1}));
        EXPECT_FALSE(::IsIconic(window.Handle()));
        EXPECT_EQ(window.GetWindowState(), WindowState::Normal);
        EXPECT_EQ(Path(window.FrameLeft()), m_root + "b\\");
    }
    {
        // Minimised from a maximised window, it comes back maximised.
        TfrmMain& window = MakeWindow();
        // The window was never maximised here. Setting the field by hand shows that restoring goes
        // by LastWindowState and not by what the system remembers.
        window.LastWindowState = WindowState::Maximized;
        window.SetWindowState(WindowState::Minimized);
        window.OnUniqueInstanceMessage(sender, MakeRecord({"", "", m_root + "c", false, -1}));
        EXPECT_EQ(window.GetWindowState(), WindowState::Maximized);
        EXPECT_EQ(Path(window.FrameLeft()), m_root + "c\\");
    }
    {
        // Hidden in the tray: shown again and the tray icon goes, unless it is always shown.
        TfrmMain& window = MakeWindow();
        // Hiding the window, setting the flag and showing the icon together build the tray state
        // by hand, without going through the window's own minimising.
        window.Hide();
        window.HiddenToTray = true;
        window.MainTrayIcon->SetVisible(true);
        window.OnUniqueInstanceMessage(sender, MakeRecord({"", "", m_root + "a", false, -1}));
        EXPECT_TRUE(::IsWindowVisible(window.Handle()));
        EXPECT_FALSE(window.HiddenToTray);
        // The icon goes from the message queue, once the restoring call is over.
        EXPECT_TRUE(PumpUntil([&] { return !window.MainTrayIcon->Visible(); }));
        EXPECT_EQ(Path(window.FrameLeft()), m_root + "a\\");
    }
}

// A record names a batch file that would leave a mark: the cursor goes onto it, nothing runs it.
TEST_F(MainWindowParamsGui, HandedOverFileIsNeverOpenedOrRun)
{
    // The batch file writes this file when it runs, so its absence at the end is the proof that
    // nothing started it.
    const std::string mark = m_root + "ran.txt";
    std::ofstream(m_root + "c\\run.bat") << "echo ran > \"" << mark << "\"\r\n";
    std::ofstream(m_root + "c\\page.html") << "<p>x</p>";
    startup::TUniqueInstance sender("RavlenParamsTest", "");
    TfrmMain& window = MakeWindow();
    // With no side chosen both paths go to the left panel. The cursor is expected on "run.bat", so
    // the active path has the last word over the left one.
    window.OnUniqueInstanceMessage(sender, MakeRecord({m_root + "c\\page.html", "", m_root + "c\\run.bat", false, -1}));
    EXPECT_EQ(Path(window.FrameLeft()), m_root + "c\\");
    EXPECT_EQ(ActiveName(window.FrameLeft()), "run.bat");
    // Repeats the file with a new tab, so both ways of reaching it are covered before the wait.
    window.OnUniqueInstanceMessage(sender, MakeRecord({"", "", m_root + "c\\run.bat", true, -1}));
    EXPECT_EQ(ActiveName(window.FrameLeft()), "run.bat");
    // A batch file started by mistake would run in its own process and needs time to leave its
    // mark. Pumping for 1.5 seconds, and not just sleeping, also lets any action still in the
    // message queue happen.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_FALSE(std::filesystem::exists(mark));
}

} // namespace
} // namespace mainwindow
