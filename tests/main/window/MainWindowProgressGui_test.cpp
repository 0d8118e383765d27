// The main window's operation progress (menu-bar items, the timer, the finish sound) and its log
// window (lines from any thread in their colours, the log menu).
#include "config/ColorThemes.h"
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "controls/FakeOperation.h"
#include "controls/FileOpDlg.h"
#include "filesources/OperationsManager.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/ViewTestSupport.h"
#include "foundation/OperationLog.h"
#include "foundation/TestFolder.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/LogView.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Sound.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using namespace filesources;
using fileviews::TFileView;

// RecordSound is a free function without access to the fixture, so the list lives here. It is
// shared by the tests and has to be cleared before each count.
std::vector<std::string> s_played;

// Stands in for the sound player: notes the file and reports success without making a sound.
bool RecordSound(const std::string& fileName)
{
    s_played.push_back(fileName);
    return true;
}

// A copy that does no work and runs until a test sets finish. The using-declaration makes
// SetProgress public, so a test can set the progress that the menu bar shows.
class TSteeredCopy : public controls::progress_testing::TFakeOperation<TFileSourceCopyOperationStatistics>
{
public:
    TSteeredCopy()
        : TFakeOperation(fsoCopy)
    {
    }
    using TFileSourceOperation::SetProgress;
};

// Gives each test its own operations manager, settings and colours, and replaces the process-wide
// hooks the window uses. The views are headless, as these tests look at progress and log only.
class MainWindowProgressGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        m_savedExePath = config::ExePath;
        wchar_t self[MAX_PATH];
        std::wstring folder(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
        // The +1 keeps the trailing backslash: "C:\x\t.exe" has its last one at index 4, so five
        // characters are taken, "C:\x\".
        config::ExePath = ::testing_support::Narrow(folder.substr(0, folder.find_last_of(L'\\') + 1));
        fileviews::SetFileViewSettings(&settings);
        m_savedObjects = fileviews::FileViewObjects();
        // Works on a copy of the current objects and changes only the colour themes, so the others
        // stay as they were and m_savedObjects can restore the lot.
        fileviews::TFileViewObjects objects = m_savedObjects;
        objects.colorThemes = &themes;
        fileviews::SetFileViewObjects(objects);
        SetCreateFileViewFunction(
            [](Control& parent, const IFileSourceRef& source, std::string_view path) -> TFileView*
            { return &TFileView::CreateNew<fileviewstest::THeadlessView>(parent, source, path); });
        TfrmMain::SetFreeSpaceQuery([](IFileSource&, const std::string&, int64_t&, int64_t&) { return false; });
        SetSoundPlayer(&RecordSound);
        controls::OperationSoundSettings() = {};
        controls::OperationSoundSettings().duration = 0;
        controls::OperationSoundSettings().copy = "done.wav";
        s_played.clear();
    }
    void TearDown() override
    {
        // Operations must end before the window and the manager go. This is an EXPECT and not an
        // ASSERT so that the remaining clean-up still runs if one does not end.
        EXPECT_TRUE(FinishAll());
        m_window.reset();
        controls::OperationSoundSettings() = {};
        SetSoundPlayer(nullptr);
        TfrmMain::SetFreeSpaceQuery({});
        SetCreateFileViewFunction({});
        fileviews::SetFileViewObjects(m_savedObjects);
        fileviews::SetFileViewSettings(nullptr);
        config::ExePath = m_savedExePath;
        GuiTestFixture::TearDown();
    }

    // Call it once per test, after changing the settings the window should start with. The window
    // gets pointers to this fixture's settings and manager, which therefore have to outlive it.
    TfrmMain& MakeWindow()
    {
        TMainWindowEnvironment environment;
        environment.settings = &settings;
        environment.operations = &m_manager;
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        m_window->SetBounds(0, 0, 900, 600);
        m_window->Show();
        Settle();
        return *m_window;
    }

    // Handles messages in five short rounds, about 25 ms in all, for work that is posted and not
    // done at once. It checks no condition, so results that may take longer are awaited with
    // PumpUntil.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
        {
            Application::Instance().ProcessMessages();
            ::Sleep(5);
        }
    }
    // The reference is taken before ownership moves to the manager and is good only while the
    // operation is still there. Do not touch it after the operation has finished; the stored
    // handle is what FinishAll uses.
    TSteeredCopy& AddOperation()
    {
        auto owned = std::make_unique<TSteeredCopy>();
        TSteeredCopy& operation = *owned;
        m_handles.push_back(m_manager.AddOperationToQueue(std::move(owned), FreeOperationsQueueId, false, false));
        return operation;
    }
    // The operations still in the manager end.
    bool FinishAll()
    {
        // An operation that has already ended no longer has an item for its handle and is skipped.
        // The cast holds because AddOperation, the only source of these handles, adds nothing but
        // TSteeredCopy.
        for (TOperationHandle handle : m_handles)
            if (TOperationsManagerItem* item = m_manager.GetItemByHandle(handle))
                static_cast<TSteeredCopy&>(item->Operation()).finish = true;
        m_handles.clear();
        return PumpUntil([this] { return m_manager.GetOperationsCount() == 0; });
    }
    // The order is progress, start, pause, stop. Comparing with a vector of four equal values
    // checks that the items appear and vanish together.
    std::vector<bool> BarItemsVisible() const
    {
        std::vector<bool> visible;
        for (MenuItem* item : {m_window->mnuAllOperProgress, m_window->mnuAllOperStart, m_window->mnuAllOperPause,
                               m_window->mnuAllOperStop})
            visible.push_back(item->Visible());
        return visible;
    }

    // Members are destroyed in reverse order, so m_window, declared after the settings, themes and
    // manager, goes before the things it points to.
    config::TMainSettings settings;
    config::TColorThemes themes;
    TOperationsManager m_manager;
    std::vector<TOperationHandle> m_handles;
    std::unique_ptr<TfrmMain> m_window;
    fileviews::TFileViewObjects m_savedObjects;
    std::string m_savedExePath;
};

TEST_F(MainWindowProgressGui, TimerAndBarItemsFollowTheOperationsAndEveryFinishPlaysItsSound)
{
    TfrmMain& w = MakeWindow();
    EXPECT_EQ(w.Timer->Interval(), 100u);
    // All four combinations: the timer is expected when either display is on, the bar items only
    // with the menu one.
    const struct
    {
        bool panel;
        bool menu;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.panel) + std::to_string(c.menu));
        settings.layoutPanelOfOperationsInBackground = c.panel;
        settings.layoutProgressInMenuBar = c.menu;
        w.UpdateWindowView();
        EXPECT_FALSE(w.Timer->Enabled());
        // Each round starts from an empty list, so the two sounds expected at its end belong to
        // its own two operations.
        s_played.clear();

        TSteeredCopy& first = AddOperation();
        AddOperation();
        EXPECT_EQ(w.Timer->Enabled(), c.panel || c.menu);
        EXPECT_EQ(BarItemsVisible(), std::vector<bool>(4, c.menu));
        if (c.menu)
        {
            // The caption is set at once, then by the timer.
            EXPECT_EQ(w.mnuAllOperProgress->Caption(), "0 %");
            // The item shows the average of both operations: (0.8 + 0) / 2 = 0.4, hence "40 %".
            // Nothing but the timer brings the new value to the caption, so it has to be awaited.
            first.SetProgress(0.8);
            EXPECT_TRUE(PumpUntil([&] { return w.mnuAllOperProgress->Caption() == "40 %"; }))
                << w.mnuAllOperProgress->Caption();
        }

        // One of two ends: the items stay while an operation is left.
        first.finish = true;
        // From here on the reference to the first operation must not be used, as the manager has
        // let go of it.
        ASSERT_TRUE(PumpUntil([this] { return m_manager.GetOperationsCount() == 1; }));
        EXPECT_EQ(BarItemsVisible(), std::vector<bool>(4, c.menu));
        EXPECT_EQ(w.Timer->Enabled(), c.panel || c.menu);
        ASSERT_TRUE(FinishAll());
        EXPECT_FALSE(w.Timer->Enabled());
        EXPECT_EQ(BarItemsVisible(), std::vector<bool>(4, false));
        EXPECT_EQ(s_played, (std::vector<std::string>{"done.wav", "done.wav"}));
    }

    // The layout update applies the same rule to the running operations when the settings change.
    settings.layoutPanelOfOperationsInBackground = false;
    settings.layoutProgressInMenuBar = false;
    w.UpdateWindowView();
    // Stays running through the setting changes below, so the timer there reacts to
    // UpdateWindowView alone. TearDown finishes it.
    AddOperation();
    EXPECT_FALSE(w.Timer->Enabled());
    settings.layoutPanelOfOperationsInBackground = true;
    w.UpdateWindowView();
    EXPECT_TRUE(w.Timer->Enabled());
    EXPECT_TRUE(w.PanelAllProgress->Visible());
    settings.layoutPanelOfOperationsInBackground = false;
    w.UpdateWindowView();
    EXPECT_FALSE(w.Timer->Enabled());
    EXPECT_FALSE(w.PanelAllProgress->Visible());
}

TEST_F(MainWindowProgressGui, BarItemsPauseResumeAndCancelEveryOperation)
{
    settings.layoutProgressInMenuBar = true;
    TfrmMain& w = MakeWindow();
    TSteeredCopy& first = AddOperation();
    TSteeredCopy& second = AddOperation();
    // Waits until both operations are in the state at once, pumping messages meanwhile, since they
    // change state on their own threads.
    const auto allIn = [&](TFileSourceOperationState state)
    { return PumpUntil([&] { return first.GetState() == state && second.GetState() == state; }); };
    // Pausing is only meaningful once both are running, so the test stops here if they never get
    // there.
    ASSERT_TRUE(allIn(fsosRunning));

    w.mnuAllOperPause->Click();
    EXPECT_TRUE(allIn(fsosPaused));
    w.mnuAllOperStart->Click();
    EXPECT_TRUE(allIn(fsosRunning));
    w.mnuAllOperStop->Click();
    // Stopping removes both operations although finish was never set; their handles then find
    // nothing in TearDown.
    EXPECT_TRUE(PumpUntil([this] { return m_manager.GetOperationsCount() == 0; }));
    EXPECT_EQ(BarItemsVisible(), std::vector<bool>(4, false));
}

TEST_F(MainWindowProgressGui, LogLinesFromAnyThreadTakeTheirColoursAndTheMenuCopiesSelectsAllClearsAndHides)
{
    // The colour order differs from the type numbers. Colours go info, error, success, while the
    // types are info 0, success 1, error 2, so the success line of type 1 takes the third colour,
    // (7, 8, 9).
    themes.LogColors() = {config::Rgb(1, 2, 3), config::Rgb(4, 5, 6), config::Rgb(7, 8, 9)};
    TfrmMain& w = MakeWindow();
    ASSERT_FALSE(w.seLogWindow->Visible());

    // A forced line shows the hidden log first; lines from a worker reach it through the main thread.
    foundation::LogWrite("Copying", foundation::lmtInfo, true, false);
    EXPECT_TRUE(w.seLogWindow->Visible());
    EXPECT_TRUE(w.LogSplitter->Visible());
    std::thread worker(
        []
        {
            foundation::LogWrite("Done: a", foundation::lmtSuccess, true, false);
            foundation::LogWrite("Error: b", foundation::lmtError, true, false);
        });
    // The main thread has to keep handling messages for the worker's lines to arrive, so the wait
    // comes before the join.
    const bool arrived = PumpUntil([&] { return w.seLogWindow->LineCount() == 3; });
    // Joined before the ASSERT, because an early return with the thread still joinable would end
    // the whole test program.
    worker.join();
    ASSERT_TRUE(arrived);
    // Type 7 has no colour of its own and falls back to the window text colour. The line goes
    // straight to the control, without passing through LogWrite.
    w.seLogWindow->AppendLine("odd", 7);

    const std::vector<TfrmMain::TLogWindowLine> lines = w.LogWindowLines();
    // An ASSERT, as the loop below uses the line index on the four-entry table.
    ASSERT_EQ(lines.size(), 4u);
    const struct
    {
        const char* text;
        int type;
        Color color;
    } expected[] = {
        {"Copying", 0, Rgb(1, 2, 3)},
        {"Done: a", 1, Rgb(7, 8, 9)},
        {"Error: b", 2, Rgb(4, 5, 6)},
        {"odd", 7, kColorWindowText},
    };
    for (size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ(lines[i].text, expected[i].text);
        EXPECT_EQ(lines[i].type, expected[i].type) << i;
        EXPECT_EQ(lines[i].foreground, expected[i].color) << i;
    }
    // The newest line has the caret.
    EXPECT_EQ(w.seLogWindow->Lines().Caret().line, 3);

    // A known text on the clipboard makes it visible that copying without a selection leaves the
    // clipboard alone and does not empty it.
    ASSERT_TRUE(SetClipboardText("before"));
    w.miLogMenuClick(*w.miLogCopy);
    EXPECT_EQ(ClipboardText(), "before") << "nothing selected, nothing copied";
    w.miLogMenuClick(*w.miLogSelectAll);
    w.miLogMenuClick(*w.miLogCopy);
    // Lines are joined with CR LF, with none after the last.
    EXPECT_EQ(ClipboardText(), "Copying\r\nDone: a\r\nError: b\r\nodd");

    // The handler tells its items apart by tag. One it does not know must change nothing: the four
    // lines stay and the log remains visible.
    MenuItem stray;
    stray.SetTag(9);
    w.miLogMenuClick(stray);
    EXPECT_EQ(w.seLogWindow->LineCount(), 4);
    EXPECT_TRUE(w.seLogWindow->Visible());

    w.miLogMenuClick(*w.miLogClear);
    EXPECT_EQ(w.seLogWindow->LineCount(), 0);
    w.miLogMenuClick(*w.miLogHide);
    EXPECT_FALSE(w.seLogWindow->Visible());
    EXPECT_FALSE(w.LogSplitter->Visible());

    w.ShowLogWindow(true);
    Settle();
    // The splitter must sit directly on top of the log when both come back, its bottom edge equal
    // to the log's top; the other way round it would resize the wrong area.
    EXPECT_EQ(w.LogSplitter->GetBounds().bottom, w.seLogWindow->Top());
    EXPECT_EQ(w.seLogWindow->GetPopupMenu(), w.pmLogMenu);
}

} // namespace
} // namespace mainwindow
