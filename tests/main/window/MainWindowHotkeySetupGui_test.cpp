// A hot key given in the options works in the panel at once: the program's own main body in a second
// process of this test, its left panel on a folder with one file and the right one on an empty folder.
// The hot-keys page opens on "Main" as `cm_ConfigHotKeys` opens it, `cm_Copy` gets Ctrl+Alt+K through
// the edit-hotkey dialog by real key presses, OK on the options window stores it in shortcuts.scf, and
// the real Ctrl+Alt+K in the panel then copies the file to the other panel.
#define wWinMain RavlenProgramBody
#include "main/Ravlen.cpp"
#undef wWinMain

#include "controls/CopyDlg.h"
#include "filesources/OperationsManager.h"
#include "fileviews/FileView.h"
#include "main/ProgramDriver.h"
#include "main/ProgramProcess.h"
#include "main/commands/MainCommands.h"
#include "main/window/MainWindow.h"
#include "options/EditHotkey.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsHotkeys.h"
#include "platform/framework/Application.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A namespace of its own: the program's body brings its anonymous namespace into this file.
namespace hotkeysetupgui
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Does two jobs: finding it anywhere in the command line marks the process as the child, and the
// text after the equals sign is the child's config folder.
constexpr wchar_t kChildMark[] = L"--config-dir=";

// Plays the user from outside the main thread. Forms belong to the main thread, so each look at
// one goes through WaitOnMain, HandleOnMain, rtl::Synchronize or rtl::Queue; only window handles
// and copied strings are used directly.
class TDriver : public maintest::TDriverProblems
{
public:
    TDriver(fs::path config, fs::path right)
        : m_config(std::move(config))
        , m_right(std::move(right))
    {
    }

    // Closes the window however Drive ended, by success, early return or exception, because the
    // program's body runs until its window goes.
    void Run()
    {
        try
        {
            Drive();
        }
        catch (const std::exception& error)
        {
            Fail(std::string("driver: ") + error.what());
        }
        // Posted rather than sent, so this thread goes straight on to the timed wait even if the
        // main thread is stuck. There may be no window at all if the start failed.
        if (HWND window = ::FindWindowW(L"DualPanelMainWindow", nullptr))
            ::PostMessageW(window, WM_CLOSE, 0, 0);
        WaitForTheMainWindowToGo(
            [] { return "the program did not end when its window was closed; shown:" + maintest::ShownWindows(); });
    }

private:
    // Each step needs the state left by the one before, so a missing window or file list ends the
    // run. A shown conflict or a missing entry in shortcuts.scf is only recorded, and the later
    // steps still run.
    void Drive()
    {
        // A visible window is not enough: the copy at the end needs report.txt in the list, so
        // this polls the left view's files until the name turns up. The longer limit covers the
        // program's start.
        if (!maintest::WaitOnMain(
                []
                {
                    mainwindow::TfrmMain* window = maintest::MainWindow();
                    if (!window || !::IsWindowVisible(window->Handle()) || !window->FrameLeft())
                        return false;
                    const auto files = window->FrameLeft()->CloneFiles();
                    for (int i = 0; files && i < files->GetCount(); ++i)
                        if (files->GetItem(i)->GetName() == "report.txt")
                            return true;
                    return false;
                },
                60s))
            return Fail("the left panel never listed report.txt");

        rtl::Synchronize([] { maintest::MainWindow()->Commands().cm_ConfigHotKeys({"category=Main"}); });
        options::TfrmOptionsHotkeys* page = nullptr;
        if (!maintest::WaitOnMain(
                [&page]
                {
                    options::TfrmOptions* window = options::GetOptionsForm();
                    if (!window || !window->Visible())
                        return false;
                    // The cast gives null while the editor does not exist, and the wait then tries
                    // again. The pointer kept in `page` is used further on only while the options
                    // window is still open.
                    page = dynamic_cast<options::TfrmOptionsHotkeys*>(
                        window->FindEditor(options::TfrmOptionsHotkeys::kClass));
                    return page != nullptr && page->Visible();
                }))
            return Fail("cm_ConfigHotKeys showed no hot-keys page");

        bool found = false;
        rtl::Synchronize(
            [page, &found]
            {
                // Row 0 is not searched. The loop does not stop at a match, so with several
                // cm_Copy rows the last would stay selected.
                for (int row = 1; row < page->stgCommands->RowCount(); ++row)
                    if (page->stgCommands->Cell(0, row) == "cm_Copy")
                    {
                        page->stgCommands->SetRow(row);
                        found = true;
                    }
            });
        if (!found)
            return Fail("the category \"Main\" lists no cm_Copy");
        // The dialog is modal: the page's add runs from the main thread's queue, not inside this wait.
        rtl::Queue([page] { page->AddHotkey(); });
        if (!maintest::WaitOnMain([] { return maintest::ShownForm<options::TfrmEditHotkey>() != nullptr; }))
            return Fail("adding a hot key showed no edit-hotkey dialog");
        const HWND dialog =
            maintest::HandleOnMain([] { return maintest::ShownForm<options::TfrmEditHotkey>()->Handle(); });
        // Real key presses go to whichever window is in front, so without this the chord could
        // land in another program.
        if (!maintest::BringToFront(dialog))
            return Fail("the edit-hotkey dialog does not come to the front");
        std::this_thread::sleep_for(300ms);
        maintest::Press('K', {VK_CONTROL, VK_MENU});
        if (!maintest::WaitOnMain(
                []
                {
                    auto* edit = maintest::ShownForm<options::TfrmEditHotkey>();
                    // Compares the whole list: a different chord, or a second shortcut beside this
                    // one, keeps the wait going until it fails.
                    return edit && edit->GetShortcuts() == std::vector<std::string>{"Ctrl+Alt+K"};
                }))
            return Fail("the shortcut box did not take Ctrl+Alt+K");
        // The caption is copied on the main thread, so the check below does not touch the label
        // from this one.
        std::string conflict;
        rtl::Synchronize([&conflict]
                         { conflict = maintest::ShownForm<options::TfrmEditHotkey>()->lblHotKeyConflict->Caption(); });
        if (!conflict.empty())
            Fail("the dialog shows the conflict \"" + conflict + "\"");
        maintest::ClickInto(
            maintest::HandleOnMain([] { return maintest::ShownForm<options::TfrmEditHotkey>()->btnOK->Handle(); }));
        if (!maintest::WaitOnMain([] { return maintest::ShownForm<options::TfrmEditHotkey>() == nullptr; }))
            return Fail("OK did not close the edit-hotkey dialog");

        if (!maintest::BringToFront(maintest::HandleOnMain([] { return options::GetOptionsForm()->Handle(); })))
            return Fail("the options window does not come back to the front");
        std::this_thread::sleep_for(300ms);
        maintest::ClickInto(maintest::HandleOnMain([] { return options::GetOptionsForm()->btnOK->Handle(); }));
        // Destroyed and merely hidden both count as closed. The null test has to come first, since
        // the form may already be gone.
        if (!maintest::WaitOnMain(
                [] { return options::GetOptionsForm() == nullptr || !options::GetOptionsForm()->Visible(); }))
        {
            std::string shown;
            rtl::Synchronize(
                [&shown]
                {
                    for (framework::Form* form : framework::Screen::Instance().Forms())
                        if (form->Visible())
                            shown += " \"" + form->Caption() + "\"";
                });
            return Fail("OK did not close the options window; shown:" + shown);
        }
        // Read while the program is still running, so the entry must come from OK and not from
        // saving at exit. The search does not show which command has the key; the press in the
        // panel does.
        if (maintest::ReadFile(m_config / "shortcuts.scf").find("Ctrl+Alt+K") == std::string::npos)
            Fail("shortcuts.scf does not hold Ctrl+Alt+K after OK");

        const HWND main = maintest::HandleOnMain([] { return maintest::MainWindow()->Handle(); });
        if (!maintest::BringToFront(main))
            return Fail("the main window does not come back to the front");
        // The copy goes from the focused panel to the other one, so the left view needs the focus
        // before the chord.
        rtl::Synchronize([] { maintest::MainWindow()->FrameLeft()->SetFocus(); });
        std::this_thread::sleep_for(300ms);
        // Moves to the end of the list, where the folder's only file is expected, whatever rows
        // stand above it.
        maintest::Press(VK_END);
        std::this_thread::sleep_for(300ms);
        maintest::Press('K', {VK_CONTROL, VK_MENU});
        if (!maintest::WaitOnMain([] { return maintest::ShownForm<controls::TfrmCopyDlg>() != nullptr; }))
            return Fail("Ctrl+Alt+K in the panel showed no copy dialog");
        const HWND copy = maintest::HandleOnMain([] { return maintest::ShownForm<controls::TfrmCopyDlg>()->Handle(); });
        maintest::BringToFront(copy);
        std::this_thread::sleep_for(300ms);
        maintest::Press(VK_RETURN);
        // The target can exist before its bytes are all written. The content is therefore compared
        // only after the operation count has dropped to zero.
        if (!maintest::Reaches([this] { return fs::exists(m_right / "report.txt"); }))
            Fail("the copy dialog's OK did not copy report.txt to the right folder");
        else if (!maintest::WaitOnMain([] { return filesources::OperationsManager().GetOperationsCount() == 0; }))
            Fail("the copy never ended");
        else if (maintest::ReadFile(m_right / "report.txt") != "quarterly")
            Fail("the copied report.txt does not hold what the original holds");
    }

    fs::path m_config;
    fs::path m_right;
};

// The program argument that starts with `prefix`, without it.
std::wstring ArgumentWithPrefix(const std::wstring& prefix)
{
    std::wstring value;
    int count = 0;
    // Splitting by the system's rules removes quotes around paths with spaces. With the prefix
    // "--config-dir=", the argument "--config-dir=C:\t\cfg" gives "C:\t\cfg". The last match wins,
    // and no match or a failed split gives an empty string.
    if (LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count))
    {
        for (int i = 0; i < count; ++i)
            if (std::wstring argument = arguments[i]; argument.rfind(prefix, 0) == 0)
                value = argument.substr(prefix.size());
        ::LocalFree(arguments);
    }
    return value;
}

TEST(MainWindowHotkeySetupGui, AKeyGivenOnTheHotkeysPageCopiesInThePanelAtOnceAndIsStored)
{
    // The child runs this same test and must leave here; going on, it would start a further
    // process of itself.
    if (std::wstring(::GetCommandLineW()).find(kChildMark) != std::wstring::npos)
    {
        TDriver driver(fs::path(ArgumentWithPrefix(kChildMark)), fs::path(maintest::ArgumentAfter(L"-R")));
        maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
        return;
    }

    // The process id keeps simultaneous runs apart, and the removal clears what an earlier process
    // with the same id may have left.
    const fs::path root = fs::temp_directory_path() / ("hotkey-setup-gui-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(root);
    for (const char* folder : {"cfg", "left", "right"})
        fs::create_directories(root / folder);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // second process starts.
    std::ofstream(root / "left" / "report.txt", std::ios::binary) << "quarterly";
    // With ConfirmQuit off, the driver's WM_CLOSE meets no quit question; with OnlyOneAppInstance
    // off, a copy already running does not get in the way.
    std::ofstream(root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
           "</OnlyOneAppInstance><ConfirmQuit>False</ConfirmQuit></Behaviours>"
           // Ctrl+Alt with a letter types nothing here, so the new key meets no typing action.
           "<Keyboard><Typing><Actions><CtrlAlt>0</CtrlAlt></Actions></Typing></Keyboard></Velmora>";
    maintest::RunSelfAsProgram(root, kChildMark, L"hotkeysetupgui", root / "left", root / "right");
    // The overload with an error code does not throw, so a file still held open cannot fail the
    // test during cleanup.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

} // namespace hotkeysetupgui
