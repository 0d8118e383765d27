// The main window's tool bars and function keys on the real window: a first start's bars, files
// dragged from a panel onto the bars with the real mouse, Shift on the delete key, and the tool-bar
// menu's cut, copy and paste through the system clipboard.
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "controls/DialogScript.h"
#include "filesources/OperationsManager.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/DisplayFile.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/LocalViewGuiFixture.h"
#include "fileviews/MainCtrlTestView.h"
#include "main/commands/IFormCommands.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/MainWindow.h"
#include "main/window/ToolbarsLogic.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using fileviews::TColumnsFileView;
using fileviews::TFileView;
using fileviewstest::SendKey;
using fileviewstest::SendLeftClick;
using fileviewstest::SendLeftDown;
using fileviewstest::SendLeftUp;
using fileviewstest::SendMouseMove;
using toolbar::TLUXCommandItem;
using toolbar::TLUXMenuItem;
using toolbar::TLUXProgramItem;
using toolbar::TLUXToolBar;
using toolbar::TLUXToolButton;

// Records every command; only "cm_" names are commands it knows.
class TRecordingCommands final : public commands::IFormCommands
{
public:
    // The call is recorded before it is answered, so unknown commands appear in the list too. For
    // example "missing" is recorded and gets cerNotFound, while "cm_Copy" gets cerSuccess.
    commands::TCommandExecResult ExecuteCommand(std::string_view command,
                                                const commands::TCommandParams& params) override
    {
        ran.push_back({std::string(command), params});
        return command.starts_with("cm_") ? commands::cerSuccess : commands::cerNotFound;
    }
    std::string GetCommandCaption(std::string_view command, commands::TCommandCaptionType) const override
    {
        return std::string(command);
    }
    void GetCommandsList(rtl::TStringList&) const override {}
    Action* GetCommandAction(std::string_view) const override { return nullptr; }
    void GetCommandCategoriesList(rtl::TStringList&, int) const override {}
    void GetCommandsListForACommandCategory(rtl::TStringList&, std::string_view, int) const override {}
    void ExtractCommandFields(std::string_view, std::string&, std::string&, std::string&, std::string&,
                              bool&) const override
    {
    }
    struct Call
    {
        std::string command;
        commands::TCommandParams params;
        // Lets a test compare the whole list of calls, names and parameters together, in one
        // EXPECT_EQ.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> ran;
};

// Answers the system's message boxes of this thread with OK and keeps their texts; a thread timer, so
// that it runs inside the boxes' own loops.
class TMessageBoxWatcher
{
public:
    // A timer callback gets no pointer to an object, so the texts are static. Each watcher starts
    // by clearing them, and only one may be alive at a time.
    TMessageBoxWatcher()
    {
        s_texts.clear();
        m_timer = ::SetTimer(nullptr, 0, 50, &Tick);
    }
    ~TMessageBoxWatcher() { ::KillTimer(nullptr, m_timer); }
    const std::vector<std::string>& Texts() const { return s_texts; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { ::EnumThreadWindows(::GetCurrentThreadId(), &Visit, 0); }
    static BOOL CALLBACK Visit(HWND window, LPARAM)
    {
        wchar_t className[16] = {};
        ::GetClassNameW(window, className, 16);
        // "#32770" is the window class of system dialogs, message boxes among them. Returning TRUE
        // moves on to the thread's next window.
        if (std::wstring(className) != L"#32770" || !::IsWindowVisible(window))
            return TRUE;
        wchar_t text[512] = {};
        ::GetDlgItemTextW(window, 0xFFFF, text, 512);
        std::string narrow;
        // Each character is cut to one byte, which keeps ASCII text such as the expected warning
        // unchanged.
        for (const wchar_t* c = text; *c; ++c)
            narrow += static_cast<char>(*c);
        // The text is stored before the box is told to close. The OK is posted and not sent, so
        // the box handles it in its own loop after this callback has returned.
        s_texts.push_back(narrow);
        ::PostMessageW(window, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    static inline std::vector<std::string> s_texts;
    UINT_PTR m_timer = 0;
};

// Chooses in the next popup menu of this thread the item `downs` presses of Down reach, with Enter,
// through the keyboard, once the menu is shown; a thread timer, so that it runs in the menu's loop.
class TMenuChooser
{
public:
    // Like the watcher's texts, the state is static because the timer callback has no object to
    // reach. The earlier chooser has to be gone before the next one is made.
    explicit TMenuChooser(int downs)
    {
        s_downs = downs;
        s_done = false;
        m_timer = ::SetTimer(nullptr, 0, 100, &Tick);
    }
    ~TMenuChooser() { ::KillTimer(nullptr, m_timer); }
    bool Chosen() const { return s_done; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        // "#32768" is the window class of popup menus. As long as none is open the tick does
        // nothing, and the next one looks again.
        if (s_done || !::FindWindowW(L"#32768", nullptr))
            return;
        // Set before the keys are sent, so that a later tick cannot send them a second time. It
        // tells that the keys went out, not that the command has finished.
        s_done = true;
        // The first Down selects the first item, so `downs` counts items from 1, without
        // separators: 4 reaches Cut in the order Edit, Delete, CD, Cut.
        for (int i = 0; i < s_downs; ++i)
            Press(VK_DOWN);
        Press(VK_RETURN);
    }
    static void Press(WORD key)
    {
        SendKey(key, true);
        SendKey(key, false);
    }
    static inline int s_downs = 0;
    static inline bool s_done = false;
    UINT_PTR m_timer = 0;
};

class MainWindowToolbarsGui : public fileviewstest::TLocalViewGuiFixture
{
protected:
    MainWindowToolbarsGui()
        : TLocalViewGuiFixture("toolbars")
    {
    }
    void SetUp() override
    {
        // The base class is set up first and torn down last, so that everything changed here lies
        // within its lifetime.
        TLocalViewGuiFixture::SetUp();
        controls::InstallDialogs();
        // The names matter to the tests: the space calls for quotes around a path, and "%p" must
        // reach a program without being expanded.
        for (const char* name : {"tool.exe", "a b.txt", "c%p.txt"})
            std::ofstream(m_root + name) << "x";
        std::filesystem::create_directories(m_root + "cfg");
        // Both paths are globals of the whole test process. They are saved here and put back in
        // TearDown, so that later tests find them unchanged.
        m_savedExePath = config::ExePath;
        m_savedConfigDir = config::ConfigDir;
        config::ExePath = m_root;
        config::ConfigDir = m_root + "cfg\\";
        // Makes every new page a columns view, which the cast in LeftView relies on.
        SetCreateFileViewFunction(
            [](Control& parent, const filesources::IFileSourceRef& source, std::string_view path) -> TFileView*
            { return &fileviews::CreateColumnsFileView(parent, source, path); });
        // Program buttons are recorded in `runs` and no process is started; the answer true counts
        // as a successful start. The function captures this fixture, so TearDown has to take it
        // out again.
        TfrmMain::SetToolbarProgramRunner(
            [this](const std::string& command, const std::string& parameters, const std::string& path)
            {
                runs.push_back({command, parameters, path});
                return true;
            });
    }
    void TearDown() override
    {
        // Injected keys change the state of the whole desktop. A test that stops at a failed
        // assertion with Shift down would otherwise leave it pressed for the next one.
        SendKey(VK_SHIFT, false);
        // The window goes first, while the runner, the view function and the paths it works with
        // are still in place.
        m_window.reset();
        TfrmMain::SetToolbarProgramRunner({});
        SetCreateFileViewFunction({});
        config::ExePath = m_savedExePath;
        config::ConfigDir = m_savedConfigDir;
        TLocalViewGuiFixture::TearDown();
    }

    // The old window is destroyed before the new one is built, while `config` and the settings
    // stay. A second call therefore stands for a restart, and references to the earlier window or
    // its bars are no longer valid.
    TfrmMain& MakeWindow()
    {
        m_window.reset();
        TMainWindowEnvironment environment;
        environment.settings = &m_settings;
        environment.operations = &m_manager;
        environment.mainConfig = &config;
        // Does nothing, so that a request to end the program does not end the test process.
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        m_window->SetBounds(0, 0, 1000, 700);
        return *m_window;
    }
    TfrmMain& ShowMainWindow()
    {
        TfrmMain& window = MakeWindow();
        window.Show();
        ::SetForegroundWindow(window.Handle());
        TColumnsFileView& view = LeftView();
        // Both conditions are needed: rows must not be measured while the list is still being
        // loaded, even if the count already fits.
        EXPECT_TRUE(PumpUntil([&] { return view.Files().Count() == 5 && !view.IsLoadingFileList(); }));
        Pump(100);
        return window;
    }
    TColumnsFileView& LeftView() const
    {
        // The cast is to a reference, so a page with another kind of view throws here and does not
        // yield null.
        return dynamic_cast<TColumnsFileView&>(*m_window->LeftNotebook->GetPage(0)->GetFileView());
    }
    // The middle of the file's row on the screen.
    static Point ScreenPointOfFile(TColumnsFileView& view, const std::string& name)
    {
        for (int i = 0; i < view.Files().Count(); ++i)
            if (view.Files()[i]->FSFile()->GetName() == name)
            {
                const auto& grid = view.Grid();
                // A file's index is its row below the fixed rows: with one fixed row, the file at
                // index 2 is in grid row 3.
                const Rect cell = grid.CellRect(0, grid.FixedRows() + i);
                return grid.ClientToScreen({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
            }
        // The failure is recorded, but the test goes on with the point 0,0, because a function
        // that returns a value cannot use a fatal assertion.
        ADD_FAILURE() << name << " is not listed";
        return {};
    }
    static Point CenterOf(const Control& control)
    {
        return control.ClientToScreen({control.Width() / 2, control.Height() / 2});
    }
    // Injected input takes effect only when this thread dispatches its messages, so the tests pump
    // after each step and do not just sleep.
    static void Pump(int milliseconds = 50)
    {
        const DWORD end = ::GetTickCount() + static_cast<DWORD>(milliseconds);
        while (::GetTickCount() < end)
        {
            Application::Instance().ProcessMessages();
            ::Sleep(5);
        }
    }
    enum class Keys
    {
        AsTheyAre,
        HoldShift,
    };
    // Moves in small steps, so that the windows on the way see the pointer pass, as they would
    // with a hand. The pointer is expected to be at `from` already, since that point is not sent.
    static void MoveInSteps(Point from, Point to, int steps = 8, Keys keys = Keys::AsTheyAre)
    {
        for (int i = 1; i <= steps; ++i)
        {
            // Wine takes the keys' state from the X server as the pointer enters a window (the drag
            // image is one), where no key is held: a held key is pressed again, as a repeat would.
            if (keys == Keys::HoldShift)
            {
                SendKey(VK_SHIFT, true);
                Pump(20);
            }
            // Multiplying before dividing makes the last step land exactly on `to`. From x = 100
            // to 200 in 8 steps the positions are 112, 125, 137 and so on up to 200.
            SendMouseMove({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
            Pump(30);
        }
    }
    // A few moves of a pixel at the end of a drag with Shift held, so that the last position is seen
    // with the key down (see MoveInSteps).
    static void SettleWithShift(Point at)
    {
        for (int i = 0; i < 3; ++i)
        {
            SendKey(VK_SHIFT, true);
            Pump(20);
            // The x offsets are 0, 1 and 0, so the pointer moves but ends on the point itself.
            SendMouseMove({at.x + (i % 2), at.y});
            Pump(30);
        }
    }
    // The commands of a bar's buttons ("-" a separator, "menu", or a program's command).
    static std::vector<std::string> Buttons(const TLUXToolBar& bar)
    {
        std::vector<std::string> names;
        for (int i = 0; i < bar.ButtonCount(); ++i)
        {
            toolbar::TLUXToolItem* item = bar.GetButton(i)->ToolItem();
            // The item's class is found by trying the casts in turn. Whatever is neither a
            // command, a program nor a menu is listed as "-".
            if (auto* command = dynamic_cast<TLUXCommandItem*>(item))
                names.push_back(command->Command());
            else if (auto* program = dynamic_cast<TLUXProgramItem*>(item))
                names.push_back(program->Command);
            else if (dynamic_cast<TLUXMenuItem*>(item))
                names.push_back("menu");
            else
                names.push_back("-");
        }
        return names;
    }
    // What the configuration keeps, as text: only the bars write there in these tests.
    std::string Stored(std::string_view barName) const
    {
        // The lookup is told not to create the node, so asking for a bar does not change the
        // configuration.
        if (!config.LocateNode(config.GetRootNode(), ToolbarNodePath(barName), false))
            return "<none>";
        // This is the text of the whole configuration, not of the named bar alone. A search in it
        // also finds what the other bar has stored.
        return config.SaveToString();
    }
    static size_t Occurrences(const std::string& text, const std::string& what)
    {
        size_t count = 0;
        // The search goes on one character after each hit, so overlapping hits count as well: "aa"
        // is found twice in "aaa".
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }
    // Opens the tool-bar menu's state as a right click there would: on `button` (null: the empty part).
    void MenuOn(TLUXToolBar& bar, TLUXToolButton* button)
    {
        // The button travels as an integer in the menu's tag, and null becomes 0 for the empty
        // part. The menu is not shown; its popup handler only prepares the items, so this has to
        // come before the click handlers are called.
        m_window->pmToolBar->SetTag(reinterpret_cast<std::intptr_t>(button));
        m_window->pmToolBar->SetPopupComponent(&bar);
        m_window->pmToolBarPopup();
    }

    struct Run
    {
        std::string command, parameters, path;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    // The window holds pointers to the configuration and the operations manager. They are declared
    // before m_window and so are destroyed after it.
    foundation::TXmlConfig config;
    filesources::TOperationsManager m_manager;
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
    std::string m_savedConfigDir;
};

TEST_F(MainWindowToolbarsGui, AFirstStartShowsAndStoresBothDefaultBars)
{
    // Has to be set before the window is made, as the bars are filled during its construction.
    m_settings.layoutMiddleBarEnabled = true;
    TfrmMain& window = MakeWindow();
    const std::vector<std::string> main = Buttons(*window.MainToolBar);
    // Asserted first, since front() and back() below need a list that is not empty.
    ASSERT_EQ(main.size(), 25u);
    EXPECT_EQ(main.front(), "cm_Refresh");
    EXPECT_EQ(main.back(), "cm_CopyFullNamesToClip");
    EXPECT_EQ(Buttons(*window.MiddleToolBar), (std::vector<std::string>{"cm_View", "cm_Edit", "cm_Copy", "cm_Rename",
                                                                        "-", "cm_PackFiles", "cm_MakeDir"}));
    // Nothing was saved explicitly up to here: making the window has already stored both bars.
    const std::string stored = config.SaveToString();
    EXPECT_NE(stored.find("<MainToolbar>"), std::string::npos);
    EXPECT_NE(stored.find("<MiddleToolbar>"), std::string::npos);
    EXPECT_TRUE(window.MainToolBar->Visible());
    EXPECT_TRUE(window.MiddleToolBar->Visible());

    // The next start shows the stored bars, and a button removed stays removed.
    window.MainToolBar->RemoveButtonAt(0);
    // Removing a button through the bar itself does not go through the menu handlers, so the bar
    // is saved by hand before the restart.
    window.SaveToolbar(*window.MainToolBar);
    // This destroys the first window, so `window` must not be used below. One button fewer than 25
    // leaves 24, and the former second one now leads.
    TfrmMain& second = MakeWindow();
    EXPECT_EQ(second.MainToolBar->ButtonCount(), 24);
    EXPECT_EQ(Buttons(*second.MainToolBar).front(), "cm_RunTerm");
}

TEST_F(MainWindowToolbarsGui, ShiftClickOnTheDeleteKeySendsFilesTheOtherWay)
{
    TfrmMain& window = ShowMainWindow();
    TRecordingCommands commands;
    window.SetCommandTable(&commands);
    struct Case
    {
        std::vector<WORD> keys;
        commands::TCommandParams params;
    };
    // Shift alone adds the parameter. Without keys, or with Ctrl held as well, the command runs
    // without any.
    const Case cases[] = {
        {{VK_SHIFT}, {"trashcan=reversesetting"}},
        {{}, {}},
        {{VK_SHIFT, VK_CONTROL}, {}},
    };
    for (const Case& c : cases)
    {
        commands.ran.clear();
        // The keys go down before the click and come up after it has been handled, so that the
        // click is seen with them held.
        for (WORD key : c.keys)
            SendKey(key, true);
        Pump();
        SendLeftClick(CenterOf(*window.btnF8));
        Pump(100);
        for (WORD key : c.keys)
            SendKey(key, false);
        // Waits longer than the double-click time, so that the next case's click on the same spot
        // is not taken as the second half of a double click.
        Pump(static_cast<int>(::GetDoubleClickTime()) + 50);
        EXPECT_EQ(commands.ran, (std::vector<TRecordingCommands::Call>{{"cm_Delete", c.params}})) << c.keys.size();
    }
    // The recorder is a local and dies before TearDown destroys the window, so the window must let
    // go of it here.
    window.SetCommandTable(nullptr);
}

TEST_F(MainWindowToolbarsGui, ShiftDragOfAFileOntoTheBarInsertsAButtonThatFollowsTheMouseAndDoesNotRun)
{
    TfrmMain& window = ShowMainWindow();
    TRecordingCommands commands;
    window.SetCommandTable(&commands);
    TLUXToolBar& bar = *window.MainToolBar;
    // Buttons of programs, which are enabled whatever the commands' state.
    for (int i = 0; i < 4; ++i)
    {
        // The four programs take the places 0 to 3 and push the default buttons to the right.
        auto program = std::make_unique<TLUXProgramItem>();
        program->Command = "p" + std::to_string(i);
        bar.InsertButton(i, std::move(program));
    }
    // Gives the bar time to lay out the new buttons before their positions are read.
    Pump(100);
    const int count = bar.ButtonCount();
    const Point from = ScreenPointOfFile(LeftView(), "tool.exe");
    const Point first = CenterOf(*bar.GetButton(1));
    const Point last = CenterOf(*bar.GetButton(3));
    // Makes the file the active one. The wait after it keeps the press that starts the drag from
    // counting as a double click.
    SendLeftClick(from);
    Pump(static_cast<int>(::GetDoubleClickTime()) + 50);
    ASSERT_EQ(LeftView().GetActiveFileName(), "tool.exe");

    SendLeftDown(from);
    Pump();
    // A short move along the row starts the drag while the pointer is still on the file that was
    // pressed.
    const Point started{from.x + 20, from.y};
    MoveInSteps(from, started, 4);
    MoveInSteps(started, {first.x, first.y + 40});
    // Shift goes down while the pointer is still 40 pixels below the button's middle, so the bar
    // is entered with the key held.
    SendKey(VK_SHIFT, true);
    Pump();
    MoveInSteps({first.x, first.y + 40}, first, 3, Keys::HoldShift);
    // The button is already on the bar while the mouse is still down; letting go only settles its
    // place.
    ASSERT_EQ(bar.ButtonCount(), count + 1);
    const std::vector<std::string> entered = Buttons(bar);
    const auto enteredAt = std::find(entered.begin(), entered.end(), m_root + "tool.exe") - entered.begin();
    // Before the button the mouse came in over.
    EXPECT_EQ(enteredAt, 1);
    // From here the inserted button has to follow the pointer. The count checked after the drop is
    // still one more than before, so it was moved and not inserted again.
    MoveInSteps(first, last, 12, Keys::HoldShift);
    SettleWithShift(last);
    SendKey(VK_SHIFT, true);
    Pump();
    // The mouse is released while Shift is still down, and the key comes up only after the drop
    // has been handled.
    SendLeftUp(last);
    Pump(100);
    SendKey(VK_SHIFT, false);
    Pump(100);

    ASSERT_EQ(bar.ButtonCount(), count + 1);
    const std::vector<std::string> buttons = Buttons(bar);
    const auto inserted = std::find(buttons.begin(), buttons.end(), m_root + "tool.exe");
    ASSERT_NE(inserted, buttons.end());
    // Where the mouse let go.
    TLUXToolButton& button = *bar.GetButton(static_cast<int>(inserted - buttons.begin()));
    // In the button's own coordinates the drop point has to lie from 0 up to, but not including,
    // its width and height.
    const Point at = button.ScreenToClient(last);
    EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x < button.Width() && at.y < button.Height())
        << "at " << at.x << "," << at.y << " index " << (inserted - buttons.begin()) << " width " << button.Width()
        << " left " << button.Left();
    EXPECT_GT(inserted - buttons.begin(), enteredAt);
    auto& item = dynamic_cast<TLUXProgramItem&>(*button.ToolItem());
    EXPECT_EQ(item.StartPath, m_root);
    EXPECT_EQ(item.Icon, m_root + "tool.exe");
    // The hint is the file's name without its extension, while command and icon keep the full
    // path.
    EXPECT_EQ(item.Hint, "tool");
    EXPECT_NE(Stored(kMainToolbarName).find("tool.exe"), std::string::npos);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(commands.ran.empty());
    // A drag still active here would capture the mouse input of the next test.
    EXPECT_FALSE(DragManager::Instance().IsActive());
    window.SetCommandTable(nullptr);
}

TEST_F(MainWindowToolbarsGui, ShiftDragOfAButtonMovesItAlongTheBarAndDoesNotRunIt)
{
    TfrmMain& window = ShowMainWindow();
    TLUXToolBar& bar = *window.MainToolBar;
    for (int i = 0; i < 4; ++i)
    {
        auto program = std::make_unique<TLUXProgramItem>();
        program->Command = "p" + std::to_string(i);
        bar.InsertButton(i, std::move(program));
    }
    Pump(100);
    std::vector<std::string> expected = Buttons(bar);
    const Point from = CenterOf(*bar.GetButton(1));
    const Point to = CenterOf(*bar.GetButton(3));

    SendKey(VK_SHIFT, true);
    Pump();
    SendLeftDown(from);
    Pump();
    MoveInSteps(from, to, 12, Keys::HoldShift);
    SettleWithShift(to);
    SendKey(VK_SHIFT, true);
    Pump();
    SendLeftUp(to);
    Pump(100);
    SendKey(VK_SHIFT, false);
    Pump(100);

    // The copy goes in first, while index 4 still means the place after p3; then the old one is
    // erased. p0 p1 p2 p3 becomes p0 p1 p2 p3 p1 and then p0 p2 p3 p1.
    expected.insert(expected.begin() + 4, "p1");
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(Buttons(bar), expected);
    EXPECT_TRUE(runs.empty());
    EXPECT_NE(Stored(kMainToolbarName).find("p1"), std::string::npos);
    // The angle brackets match the whole text of an element, so no longer name that contains p1 or
    // p3 is found. p3 standing first shows that the new order was stored too.
    const size_t p1 = Stored(kMainToolbarName).find(">p1<"), p3 = Stored(kMainToolbarName).find(">p3<");
    EXPECT_LT(p3, p1);
    EXPECT_FALSE(DragManager::Instance().IsActive());
}

TEST_F(MainWindowToolbarsGui, FilesDroppedOnAProgramButtonReachItAsQuotedPathsUnexpanded)
{
    TfrmMain& window = ShowMainWindow();
    TRecordingCommands commands;
    window.SetCommandTable(&commands);
    TLUXToolBar& bar = *window.MainToolBar;
    auto program = std::make_unique<TLUXProgramItem>();
    program->Command = "C:\\tools\\recorder.exe";
    program->StartPath = m_root;
    program->Hint = "recorder";
    TLUXToolButton& target = *bar.InsertButton(2, std::move(program));
    Pump(100);
    TColumnsFileView& view = LeftView();
    const Point from = ScreenPointOfFile(view, "a b.txt");
    SendLeftClick(from);
    Pump(static_cast<int>(::GetDoubleClickTime()) + 50);
    // Both files are marked after the click, so the drag that starts on one of them carries the
    // two together.
    for (const char* name : {"a b.txt", "c%p.txt"})
        for (int i = 0; i < view.Files().Count(); ++i)
            if (view.Files()[i]->FSFile()->GetName() == name)
                view.MarkFile(view.Files()[i], true);
    ASSERT_EQ(view.GetActiveFileName(), "a b.txt");
    // No Shift is held in this drag. Dropped on a program's button, the files are handed to that
    // program and no new button is made.
    const Point to = CenterOf(target);
    SendLeftDown(from);
    Pump();
    // Along the row first, as a hand does, so that the drag starts on the file it was pressed on.
    const Point started{from.x + 20, from.y};
    MoveInSteps(from, started, 4);
    MoveInSteps(started, to, 12);
    // Dragging the file keeps the panel's cursor on it.
    EXPECT_EQ(view.GetActiveFileName(), "a b.txt");
    SendLeftUp(to);
    Pump(200);

    ASSERT_EQ(runs.size(), 1u);
    // Each path is in quotes of its own with a space between, the name with a percent sign is
    // unchanged, and the button's start path is passed along.
    EXPECT_EQ(runs[0], (Run{"C:\\tools\\recorder.exe", "\"" + m_root + "a b.txt\" \"" + m_root + "c%p.txt\"", m_root}));
    ASSERT_EQ(commands.ran.size(), 1u);
    // The command table is asked as well. The path does not begin with "cm_", so the recorder
    // answers cerNotFound, and the program runner still gets the call.
    EXPECT_EQ(commands.ran[0].command, "C:\\tools\\recorder.exe");
    window.SetCommandTable(nullptr);
}

TEST_F(MainWindowToolbarsGui, TheMenuOffersCdForAProgramAndDeletesAButtonOnlyOnYes)
{
    TfrmMain& window = MakeWindow();
    TRecordingCommands commands;
    window.SetCommandTable(&commands);
    TLUXToolBar& bar = *window.MainToolBar;
    auto program = std::make_unique<TLUXProgramItem>();
    program->Command = "C:\\bin\\x.exe";
    program->StartPath = "C:\\bin";
    program->Hint = "x hint";
    TLUXToolButton& button = *bar.InsertButton(0, std::move(program));

    MenuOn(bar, &button);
    EXPECT_TRUE(window.tbChangeDir->Visible());
    EXPECT_EQ(window.tbChangeDir->Caption(), "CD C:\\bin");
    window.tbChangeDirClick();
    EXPECT_EQ(commands.ran, (std::vector<TRecordingCommands::Call>{{"cm_ChangeDir", {"C:\\bin"}}}));
    // Button 1 is the first default command now that the program sits at 0. It has no start path,
    // so the CD item has to disappear.
    MenuOn(bar, bar.GetButton(1));
    EXPECT_FALSE(window.tbChangeDir->Visible());
    EXPECT_TRUE(window.tbDelete->Visible());

    const std::vector<std::string> before = Buttons(bar);
    // No comes first. Had it deleted the button, the second round would find another one at place
    // 0 and the list at the end would be two short.
    for (const auto answer : {filesources::msmbNo, filesources::msmbYes})
    {
        controls::testing_support::DialogScript script;
        script.OnBox("Delete selected \"x hint\"?", [answer](controls::TfrmMsg& box)
                     { controls::testing_support::PostClick(*controls::testing_support::ButtonOf(box, answer)); });
        // The script has to be running before the click handler is called, since the handler
        // returns only once its question has been answered.
        script.Start();
        MenuOn(bar, bar.GetButton(0));
        window.tbDeleteClick();
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(Buttons(bar), std::vector<std::string>(before.begin() + 1, before.end()));
    EXPECT_EQ(Stored(kMainToolbarName).find("x.exe"), std::string::npos);
    window.SetCommandTable(nullptr);
}

TEST_F(MainWindowToolbarsGui, ACommandButtonRunsUnlessADragJustEndedAndReportsAMissingCommandWhenAsked)
{
    TfrmMain& window = MakeWindow();
    TRecordingCommands commands;
    window.SetCommandTable(&commands);
    // The recorder answers cerNotFound for "missing", as it lacks the "cm_" prefix; the second
    // half of the test builds on that.
    TLUXCommandItem& item = dynamic_cast<TLUXCommandItem&>(
        *window.MiddleToolBar->AddButton(MakeDefaultCommandItem(&commands, "missing"))->ToolItem());
    // Stands for a drag that has just ended. The next execution is swallowed but still reported as
    // handled, and it clears the flag, so the one after it runs again.
    window.ToolButtonDragging = true;
    EXPECT_TRUE(window.MiddleToolBar->ExecuteToolItem(item));
    EXPECT_TRUE(commands.ran.empty());
    EXPECT_FALSE(window.ToolButtonDragging);

    for (const bool report : {false, true})
    {
        // The setting is read when the command runs, so the same window serves both rounds.
        m_settings.layoutButtonBarReportErrorWithCommands = report;
        bool boxShown = false;
        controls::testing_support::DialogScript script;
        if (report)
            script.OnBox("Command not found! (missing)",
                         [&](controls::TfrmMsg& box)
                         {
                             boxShown = true;
                             controls::testing_support::PostClick(*box.buttons[0]);
                         });
        script.Start();
        window.MiddleToolBar->ExecuteToolItem(item);
        Pump();
        EXPECT_EQ(boxShown, report);
    }
    // One call for each round of the loop; the execution swallowed after the drag is not among
    // them.
    EXPECT_EQ(commands.ran.size(), 2u);
    window.SetCommandTable(nullptr);
}

TEST_F(MainWindowToolbarsGui, CtrlWheelOverAFunctionKeyZoomsTheKeysFontWithinItsLimits)
{
    config::TRVFontOptions& font = m_settings.fonts[config::rvfFunctionButtons];
    // The limits lie one step on either side of the start, so a second turn in the same direction
    // has to stop at the limit.
    font.size = 7;
    font.minValue = 6;
    font.maxValue = 8;
    TfrmMain& window = MakeWindow();
    Control& key = *window.btnF5;
    // Calls the key's wheel handler directly, without real input. The result tells whether the key
    // took the turn for itself.
    const auto wheel = [&](unsigned shift, int delta) { return key.onMouseWheel(key, shift, delta, {}); };
    const int height = window.pnlKeys->Height();
    EXPECT_FALSE(wheel(ShiftNone, -120));
    EXPECT_EQ(font.size, 7);
    // The first turn goes from 7 to 6. The second stays at 6 but is still reported as handled.
    EXPECT_TRUE(wheel(ShiftCtrl, -120));
    EXPECT_TRUE(wheel(ShiftCtrl, -120));
    EXPECT_EQ(font.size, 6);
    // The wheel was turned over another key: the font is shared by all of them.
    EXPECT_EQ(window.btnF10->GetFont().PointSize(), 6);
    // Three turns up from 6 give 7, 8 and again 8.
    for (int i = 0; i < 3; ++i)
        wheel(ShiftCtrl, 120);
    EXPECT_EQ(font.size, 8);
    EXPECT_GE(window.pnlKeys->Height(), height);
    m_settings.mouseZoomWithCtrlWheel = false;
    EXPECT_FALSE(wheel(ShiftCtrl, -120));
    EXPECT_EQ(font.size, 8);
}

// These tests write to the system clipboard that the whole desktop shares, so its text is saved
// before each one and put back afterwards.
class MainWindowToolbarsClipboardGui : public MainWindowToolbarsGui
{
protected:
    void SetUp() override
    {
        MainWindowToolbarsGui::SetUp();
        m_savedClipboard = ClipboardText();
    }
    void TearDown() override
    {
        SetClipboardText(m_savedClipboard);
        MainWindowToolbarsGui::TearDown();
    }
    std::string m_savedClipboard;
};

TEST_F(MainWindowToolbarsClipboardGui, AMenuButtonCopiedIntoTheOtherBarKeepsItsSubItems)
{
    TfrmMain& window = MakeWindow();
    auto menu = std::make_unique<TLUXMenuItem>();
    menu->Hint = "tools";
    for (const char* command : {"cm_View", "cm_Edit"})
        menu->SubItems.Add(MakeDefaultCommandItem(&window.CommandTable(), command));
    TLUXToolButton& source = *window.MainToolBar->AddButton(std::move(menu));
    const std::vector<std::string> mainBefore = Buttons(*window.MainToolBar);

    MenuOn(*window.MainToolBar, &source);
    EXPECT_TRUE(window.tbCopy->Visible());
    // Cut and copy share this handler, and the menu item passed in tells them apart. With tbCopy
    // the bar is left as it was.
    window.tbCopyClick(*window.tbCopy);
    EXPECT_TRUE(ClipboardText().starts_with("RAVLEN#TOOLBAR#XMLDATA"));
    EXPECT_EQ(Buttons(*window.MainToolBar), mainBefore);

    // The paste goes before the button the menu was opened on, so the copy takes place 1 and that
    // button moves to 2.
    MenuOn(*window.MiddleToolBar, window.MiddleToolBar->GetButton(1));
    EXPECT_TRUE(window.tbPaste->Visible());
    window.tbPasteClick();
    ASSERT_EQ(Buttons(*window.MiddleToolBar)[1], "menu");
    auto& pasted = dynamic_cast<TLUXMenuItem&>(*window.MiddleToolBar->GetButton(1)->ToolItem());
    EXPECT_EQ(pasted.Hint, "tools");
    ASSERT_EQ(pasted.SubItems.Count(), 2u);
    EXPECT_EQ(dynamic_cast<TLUXCommandItem&>(pasted.SubItems[1]).Command(), "cm_Edit");
    // A copy is a button of its own.
    EXPECT_NE(pasted.GetID(), dynamic_cast<TLUXMenuItem&>(*source.ToolItem()).GetID());
    // The count covers the whole configuration, so it is one menu from each bar.
    EXPECT_EQ(Occurrences(Stored(kMiddleToolbarName), "<Menu>"), 2u);
}

TEST_F(MainWindowToolbarsClipboardGui, CutAndPasteMovesAButtonBeforeTheOneUnderTheMouseOrToTheEnd)
{
    TfrmMain& window = MakeWindow();
    TLUXToolBar& bar = *window.MainToolBar;
    std::vector<std::string> expected = Buttons(bar);

    MenuOn(bar, bar.GetButton(0));
    EXPECT_TRUE(window.tbCut->Visible());
    // Passing tbCut makes the shared handler remove the button after copying it, and the bar is
    // stored without it at once.
    window.tbCopyClick(*window.tbCut);
    expected.erase(expected.begin());
    EXPECT_EQ(Buttons(bar), expected);
    EXPECT_EQ(Stored(kMainToolbarName).find("cm_Refresh"), std::string::npos);

    // Before the button the menu was opened on.
    MenuOn(bar, bar.GetButton(3));
    window.tbPasteClick();
    // The place is counted in the bar as it is after the cut, so the pasted button becomes the new
    // number 3.
    expected.insert(expected.begin() + 3, "cm_Refresh");
    EXPECT_EQ(Buttons(bar), expected);
    EXPECT_NE(Stored(kMainToolbarName).find("cm_Refresh"), std::string::npos);

    // From the empty part, at the end; Cut, Copy and Delete are not offered there.
    SetClipboardText("RAVLEN#BAR#DATA\r\nC:\\bin\\x.exe\r\n-p\r\nC:\\bin\\x.ico\r\nx hint\r\nC:\\bin");
    // The text just set is the line format: after the prefix line come command, parameters, icon,
    // hint and start path.
    MenuOn(bar, nullptr);
    EXPECT_FALSE(window.tbCut->Visible());
    EXPECT_FALSE(window.tbDelete->Visible());
    EXPECT_TRUE(window.tbPaste->Visible());
    window.tbPasteClick();
    expected.push_back("C:\\bin\\x.exe");
    EXPECT_EQ(Buttons(bar), expected);
    auto& program = dynamic_cast<TLUXProgramItem&>(*bar.GetButton(bar.ButtonCount() - 1)->ToolItem());
    EXPECT_EQ(program.Params, "-p");
    EXPECT_EQ(program.StartPath, "C:\\bin");
    EXPECT_NE(Stored(kMainToolbarName).find("x.exe"), std::string::npos);
}

TEST_F(MainWindowToolbarsClipboardGui, RightClicksOpenTheMenuOnTheButtonUnderTheMouseForCutAndPaste)
{
    TfrmMain& window = ShowMainWindow();
    TLUXToolBar& bar = *window.MainToolBar;
    // Buttons of programs: a disabled command's button would leave the click to the bar.
    for (int i = 0; i < 6; ++i)
    {
        auto program = std::make_unique<TLUXProgramItem>();
        program->Command = "p" + std::to_string(i);
        bar.InsertButton(i, std::move(program));
    }
    Pump(100);
    std::vector<std::string> expected = Buttons(bar);
    // Down and up are sent together, so the menu opens only once the messages are pumped. By then
    // the chooser's timer is already set.
    const auto rightClick = [](Control& control)
    {
        const Point at = CenterOf(control);
        fileviewstest::SendMouseButton(at, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, true, true);
    };

    // Edit, Delete, CD, Cut: the separator is skipped.
    {
        TMenuChooser cut(4);
        rightClick(*bar.GetButton(1));
        // Chosen() only tells that the keys were sent, so the change in the number of buttons is
        // awaited as well.
        ASSERT_TRUE(PumpUntil([&] { return cut.Chosen() && bar.ButtonCount() == int(expected.size()) - 1; }));
    }
    // Copied before the erase below, which would otherwise take the name away.
    const std::string moved = expected[1];
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(Buttons(bar), expected);
    Pump(static_cast<int>(::GetDoubleClickTime()) + 50);

    // Edit, Delete, CD, Cut, Copy, Paste, on the fifth button.
    {
        TMenuChooser paste(6);
        // After the cut the bar begins p0 p2 p3 p4 p5, so index 4 is p5 and p1 comes back between
        // p4 and p5.
        rightClick(*bar.GetButton(4));
        ASSERT_TRUE(PumpUntil([&] { return paste.Chosen() && bar.ButtonCount() == int(expected.size()) + 1; }));
    }
    expected.insert(expected.begin() + 4, moved);
    EXPECT_EQ(Buttons(bar), expected);
    EXPECT_NE(Stored(kMainToolbarName).find(moved), std::string::npos);
}

TEST_F(MainWindowToolbarsClipboardGui, TextThatIsNoToolBarDataWarnsOrIsIgnoredAndLeavesTheBar)
{
    TfrmMain& window = MakeWindow();
    TLUXToolBar& bar = *window.MainToolBar;
    const std::vector<std::string> before = Buttons(bar);
    const std::string storedBefore = Stored(kMainToolbarName);
    const std::string warning = "Clipboard doesn't contain any valid toolbar data.";
    struct Case
    {
        const char* name;
        std::string text;
        bool warns;
    };
    // The text with four lines after its prefix line is one short of the full six. It is ignored
    // without a box, while each of the others brings up the warning.
    const Case cases[] = {
        {"extra characters after the prefix", "RAVLEN#BAR#DATAX\r\na\r\nb\r\nc\r\nd\r\ne", true},
        {"broken XML", "RAVLEN#TOOLBAR#XMLDATA<Menu><", true},
        {"XML of no item", "RAVLEN#TOOLBAR#XMLDATA<?xml version=\"1.0\"?><Other/>", true},
        {"fewer than six lines", "RAVLEN#BAR#DATA\r\na\r\nb\r\nc\r\nd", false},
        {"plain text", "hello", true},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(SetClipboardText(c.text)) << c.name;
        // Made anew for each case, which empties the texts, and alive while the paste waits for
        // its box to be closed.
        TMessageBoxWatcher boxes;
        MenuOn(bar, bar.GetButton(2));
        window.tbPasteClick();
        Pump();
        // The lists are compared whole, so a second box would fail the case just as a missing one
        // would.
        EXPECT_EQ(boxes.Texts(), c.warns ? std::vector<std::string>{warning} : std::vector<std::string>{}) << c.name;
        EXPECT_EQ(Buttons(bar), before) << c.name;
        EXPECT_EQ(Stored(kMainToolbarName), storedBefore) << c.name;
    }
}

TEST_F(MainWindowToolbarsClipboardGui, CutRemovesTheButtonOnlyOnceItsTextIsOnTheClipboard)
{
    TfrmMain& window = MakeWindow();
    TLUXToolBar& bar = *window.MainToolBar;
    const std::vector<std::string> before = Buttons(bar);
    // Another thread holds the clipboard open, so no text can be put there.
    HANDLE opened = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Both events are manual-reset and start unset: one tells that the holder has tried to open
    // the clipboard, the other lets it go.
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool held = false;
    std::thread holder(
        [&]
        {
            // Written before the event is set and read only after waiting for it, so the two
            // threads do not touch the flag at the same time.
            held = ::OpenClipboard(nullptr) != FALSE;
            ::SetEvent(opened);
            ::WaitForSingleObject(release, 10000);
            // The clipboard has to be closed by the thread that opened it, so this cannot be left
            // to the test's own thread.
            if (held)
                ::CloseClipboard();
        });
    ::WaitForSingleObject(opened, 10000);
    // A trial write shows whether the open clipboard really keeps text out. The cut is tried only
    // if it does, as otherwise it would succeed.
    const bool blocked = held && !SetClipboardText("probe");
    if (blocked)
    {
        MenuOn(bar, bar.GetButton(0));
        window.tbCopyClick(*window.tbCut);
    }
    ::SetEvent(release);
    // Joined before anything below can leave the test, because destroying a std::thread that is
    // still joinable ends the process.
    holder.join();
    ::CloseHandle(opened);
    ::CloseHandle(release);
    if (!blocked)
        GTEST_SKIP() << "Wine: the clipboard held open by another thread still takes text";
    // The cut could not put its text on the clipboard, so the button must still be there; removing
    // it would have lost it.
    EXPECT_EQ(Buttons(bar), before);
}

} // namespace
} // namespace mainwindow
