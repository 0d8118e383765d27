// The command line of a real window: a line typed into it moves the active panel and enters the
// history, a letter typed in a panel goes into it, and the terminal comes and goes with its setting.
#include "config/ConfigPaths.h"
#include "config/Histories.h"
#include "controls/terminal/PtyDeviceWin.h"
#include "controls/terminal/VirtualTerminal.h"
#include "filesources/OperationsManager.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/LocalViewGuiFixture.h"
#include "main/window/MainWindow.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace mainwindow
{
namespace
{

using namespace framework;
using filesources::IFileSourceRef;
using fileviews::TFileView;

// The environment that MakeWindow fills holds the addresses of m_settings, histories and
// m_manager, so these must outlive m_window. Declaring m_window after the two members here also
// makes it be destroyed before them.
class MainWindowCommandLineGui : public fileviewstest::TLocalViewGuiFixture
{
protected:
    MainWindowCommandLineGui()
        : TLocalViewGuiFixture("cmdline")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        std::filesystem::create_directories(m_root + "a\\sub");
        // ExePath is a global that the whole process shares, so the old value is kept for TearDown
        // to put back. Later tests would otherwise look into this test's folder.
        m_savedExePath = config::ExePath;
        config::ExePath = m_root;
        // This has to be in place before MakeWindow, since the window's panels get their views
        // through it. The creator returns a reference, and the lambda passes on its address.
        SetCreateFileViewFunction([](Control& parent, const IFileSourceRef& source, std::string_view path)
                                  { return &fileviews::CreateColumnsFileView(parent, source, path); });
    }
    void TearDown() override
    {
        // The window goes first, while the view creator, ExePath and the fixture's folder it was
        // built with still stand.
        m_window.reset();
        SetCreateFileViewFunction({});
        config::ExePath = m_savedExePath;
        TLocalViewGuiFixture::TearDown();
    }
    TfrmMain& MakeWindow()
    {
        // Without this reset, make_unique would build the new window while the old one still
        // lived, because the assignment destroys the old one last.
        m_window.reset();
        TMainWindowEnvironment environment;
        environment.settings = &m_settings;
        environment.histories = &histories;
        environment.operations = &m_manager;
        // An empty callback, so a request to terminate does not end the test process.
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        m_window->Show();
        return *m_window;
    }
    // The edit field inside the drop-down box, where the typed keys arrive.
    static HWND EditOf(ComboBox& box)
    {
        COMBOBOXINFO info{};
        // GetComboBoxInfo fails unless cbSize is filled in beforehand; a failure comes back to the
        // caller as a null handle.
        info.cbSize = sizeof(info);
        return ::GetComboBoxInfo(box.Handle(), &info) ? info.hwndItem : nullptr;
    }

    config::THistories histories;
    filesources::TOperationsManager m_manager;
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
};

TEST_F(MainWindowCommandLineGui, CdDotDotTypedIntoTheCommandLineMovesTheActivePanelUp)
{
    // Put in before the window is made, so the test can tell that a new line goes in front of
    // older ones and replaces none.
    histories[config::HistoryKind::CommandLine].push_back({"older line"});
    TfrmMain& window = MakeWindow();
    TFileView& left = *window.FrameLeft();
    left.SetCurrentPath(m_root + "a\\sub\\");
    window.SetActiveFrame(0);
    window.edtCommand->SetFocus();
    window.edtCommand->SetText("cd ..");
    // The key goes to the inner edit and not to the box's own handle. It is posted, so nothing
    // happens until PumpUntil runs the message loop.
    const HWND edit = EditOf(*window.edtCommand);
    ASSERT_TRUE(edit);
    ::PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(PumpUntil([&] { return left.GetCurrentPath() == m_root + "a\\"; })) << left.GetCurrentPath();
    EXPECT_EQ(window.edtCommand->Text(), "");
    const config::THistoryList& kept = histories[config::HistoryKind::CommandLine];
    // One seeded line plus the typed one, the newest at index 0; the drop-down list must show the
    // same order.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].text, "cd ..");
    EXPECT_EQ(kept[1].text, "older line");
    EXPECT_EQ(window.edtCommand->Items(), (std::vector<std::string>{"cd ..", "older line"}));
    // The panel has the focus back.
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() && ::IsChild(left.Handle(), ::GetFocus()); }));
}

TEST_F(MainWindowCommandLineGui, ALetterTypedInAPanelGoesIntoAHiddenCommandLine)
{
    m_settings.keyTypingActions = {1, 0, 0};
    m_settings.layoutCmdLine = false;
    TfrmMain& window = MakeWindow();
    // Applies the settings to the window, so the command line is known to be hidden before the
    // letter is typed.
    window.UpdateWindowView();
    ASSERT_FALSE(window.IsCommandLineVisible());
    TFileView& left = *window.FrameLeft();
    window.SetActiveFrame(0);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() && ::IsChild(left.Handle(), ::GetFocus()); }));
    // The focus may lie in a child window of the view, so the character is posted to whichever
    // window really has it.
    const HWND focus = ::GetFocus();
    ::PostMessageW(focus, WM_CHAR, 'a', 1);
    EXPECT_TRUE(PumpUntil([&] { return window.edtCommand->Text() == "a"; })) << window.edtCommand->Text();
    EXPECT_TRUE(window.IsCommandLineVisible());
    // A plus sign goes along after text, and only with the permanent command line.
    window.SetActiveFrame(0);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() && ::IsChild(left.Handle(), ::GetFocus()); }));
    ::PostMessageW(::GetFocus(), WM_CHAR, '+', 1);
    // The condition never holds, so this pumps for the whole limit. An unwanted plus sign gets
    // time to arrive; checking right after the post would pass without proving anything.
    PumpUntil([] { return false; }, 1);
    EXPECT_EQ(window.edtCommand->Text(), "a");
    // The window was given the address of m_settings, so the change reaches it without building a
    // new window. The text is still "a", hence the expected "a+".
    m_settings.layoutCmdLine = true;
    window.SetActiveFrame(0);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() && ::IsChild(left.Handle(), ::GetFocus()); }));
    ::PostMessageW(::GetFocus(), WM_CHAR, '+', 1);
    EXPECT_TRUE(PumpUntil([&] { return window.edtCommand->Text() == "a+"; })) << window.edtCommand->Text();
}

TEST_F(MainWindowCommandLineGui, TheTerminalExistsWhileItsSettingIsOn)
{
    TfrmMain& window = MakeWindow();
    EXPECT_EQ(window.Terminal(), nullptr);
    m_settings.layoutTermWindow = true;
    // The terminal follows the setting when this is called, so each change of layoutTermWindow is
    // paired with a call before the checks.
    window.UpdateWindowView();
    ASSERT_NE(window.Terminal(), nullptr);
    ASSERT_NE(window.PseudoConsole(), nullptr);
    // The terminal must be wired to the window's own pseudo console; two objects that merely exist
    // would not be enough.
    EXPECT_EQ(window.Terminal()->PtyDevice(), window.PseudoConsole());
    EXPECT_TRUE(window.nbConsole->Visible());
    m_settings.layoutTermWindow = false;
    window.UpdateWindowView();
    EXPECT_EQ(window.Terminal(), nullptr);
    EXPECT_EQ(window.PseudoConsole(), nullptr);
    EXPECT_FALSE(window.nbConsole->Visible());
}

// What the terminal shows, a row a line.
std::string TerminalText(const controls::TVirtualTerminal& terminal)
{
    std::string text;
    const controls::TComTermBuffer& buffer = terminal.CurrentBuffer();
    // Rows and columns count from 1, so both loops include their upper bound.
    for (int row = 1; row <= buffer.Rows(); ++row)
    {
        for (int column = 1; column <= buffer.Columns(); ++column)
        {
            const controls::TUTF8Char ch = buffer.GetChar(column, row).Ch;
            // An empty cell or a lone NUL becomes a space, which keeps the columns in place: "ab"
            // in a row five cells wide gives "ab", three spaces and the line break. The search for
            // the shell's answer relies on this padding.
            text += ch.IsEmpty() || (ch.length == 1 && ch.bytes[0] == '\0') ? std::string(" ") : std::string(ch.View());
        }
        text += "\n";
    }
    return text;
}

TEST_F(MainWindowCommandLineGui, WithTheTerminalOnALineIsTypedIntoItsShell)
{
    // Without a pseudo console no shell can answer, so the test is skipped and does not fail.
    if (controls::TPtyDevice::BackEnd() == controls::TPtyBackEnd::None)
        GTEST_SKIP() << "no pseudo console on this system";
    m_settings.layoutTermWindow = true;
    TfrmMain& window = MakeWindow();
    window.UpdateWindowView();
    ASSERT_NE(window.Terminal(), nullptr);
    window.edtCommand->SetFocus();
    window.edtCommand->SetText("echo ravlen-cmdline-mark");
    ::PostMessageW(EditOf(*window.edtCommand), WM_KEYDOWN, VK_RETURN, 1);
    // The shell's answer stands on a row of its own, below the echoed command.
    const std::string expected = "ravlen-cmdline-mark";
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            const std::string text = TerminalText(*window.Terminal());
            // The line break in front rules out the echoed command, where "echo " stands before
            // the mark. The space behind it comes from the row's padding. A match in the very
            // first row would not count, as no line break precedes it.
            return text.find("\n" + expected + " ") != std::string::npos;
        },
        20))
        << TerminalText(*window.Terminal());
    EXPECT_EQ(window.edtCommand->Text(), "");
}

} // namespace
} // namespace mainwindow
