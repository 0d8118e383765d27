// Marking, the directory compare and the file clipboard end to end: the program's own main body in a
// second process of this test, its left panel on a folder of .txt and .log files and the right one on
// a folder sharing a newer file; a driver thread presses the real keys (Num+, Num*, Ctrl+Num-,
// Ctrl+C, Ctrl+V, Ctrl+X), types into the mask dialog and the command line, and asks the window on
// its main thread what the panels show and select.
#define wWinMain RavlenProgramBody
#include "main/Ravlen.cpp"
#undef wWinMain

#include "controls/MsgForm.h"
#include "fileviews/FileView.h"
#include "foundation/FileProcedures.h"
#include "main/ProgramDriver.h"
#include "main/ProgramProcess.h"
#include "main/commands/MaskInputDlg.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A namespace of its own: the program's body brings its anonymous namespace into this file.
namespace markinggui
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using TNames = std::vector<std::string>;

// The parent starts its own executable with this switch, and the test body looks for it to tell
// which of the two processes it is in. It has to match the start of the argument exactly, because
// the path is cut out right behind it.
constexpr wchar_t kChildMark[] = L"--config-dir=";

// A null list gives an empty result, and entries whose name is not valid are left out. Sorting
// makes the result independent of the panel's own order, so it can be compared with a literal list
// such as {"a.txt", "b.txt"}.
TNames Names(const std::unique_ptr<filesources::TFiles>& files)
{
    TNames names;
    if (files)
        for (int i = 0; i < files->GetCount(); ++i)
            if (files->GetItem(i)->IsNameValid())
                names.push_back(files->GetItem(i)->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

// Reads the disk and not the panel, so a check with it does not depend on the program having
// refreshed its view. Subfolders count as names too.
TNames FolderNames(const fs::path& folder)
{
    TNames names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(framework::Narrow(entry.path().filename().wstring()));
    std::sort(names.begin(), names.end());
    return names;
}

std::string Join(const TNames& names)
{
    std::string text;
    // The separator goes in front of a name once there is text already: two names give "{a.txt,
    // c.log}" and an empty list gives "{}", which keeps an empty selection visible in a failure
    // message.
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return "{" + text + "}";
}

// Plays the user from a second thread while the program's body runs. Forms are read and changed on
// the main thread through rtl::Synchronize, keys go through the system's input queue, and results
// on disk are checked directly. In Drive a plain Fail lets the later steps go on, while "return
// Fail" ends the scenario where the next steps would make no sense.
class TDriver : public maintest::TDriverProblems
{
public:
    explicit TDriver(fs::path root)
        : m_root(std::move(root))
    {
    }

    void Run()
    {
        // Whatever happened, the program ends, so the test does.
        DriveThenClose([this] { Drive(); },
                       [this]
                       {
                           // The dialog is looked up again for each round, since closing one may
                           // bring up another. The message is posted, not sent, so this thread
                           // does not wait for the dialog; the pause gives it time to go before
                           // the next look.
                           for (int i = 0; i < 5 && OpenDialogWindow(); ++i)
                           {
                               ::PostMessageW(OpenDialogWindow(), WM_CLOSE, 0, 0);
                               std::this_thread::sleep_for(300ms);
                           }
                       });
    }

private:
    // One look at the program, filled in a single call on the main thread so that the lists of
    // both sides belong to the same moment. Without a usable main window the lists stay empty.
    struct TPanels
    {
        TNames left, right, leftSelected, rightSelected;
        bool maskDialogShown = false;
        bool messageShown = false;
    };

    // The system's open or save dialog of this process, when one is up.
    static HWND OpenDialogWindow()
    {
        HWND found = nullptr;
        ::EnumWindows(
            [](HWND window, LPARAM result) -> BOOL
            {
                DWORD process = 0;
                ::GetWindowThreadProcessId(window, &process);
                // Sixteen characters are enough: a longer class name is cut to fifteen and cannot
                // equal the six characters of "#32770", the system's class for dialogs.
                wchar_t className[16] = {};
                ::GetClassNameW(window, className, 16);
                // The process check keeps out dialogs of other programs and of the parent test,
                // which runs at the same time.
                if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) &&
                    std::wstring(className) == L"#32770")
                {
                    *reinterpret_cast<HWND*>(result) = window;
                    // Returning FALSE stops the enumeration at the first match. EnumWindows then
                    // reports FALSE as well, so its result says nothing here and the answer is
                    // read from `found`.
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    TPanels Ask()
    {
        // Filled by reference from the main thread. That works because Synchronize returns after
        // the lambda has run, so the local is still alive and complete when it is returned.
        TPanels panels;
        rtl::Synchronize(
            [&panels]
            {
                for (framework::Form* form : framework::Screen::Instance().Forms())
                {
                    // A dialog that was closed but still exists as a form must not count as shown,
                    // or the wait for the mask dialog to go would run out.
                    if (!form->Visible())
                        continue;
                    if (dynamic_cast<commands::TfrmMaskInputDlg*>(form))
                        panels.maskDialogShown = true;
                    if (dynamic_cast<controls::TfrmMsg*>(form))
                        panels.messageShown = true;
                    auto* window = dynamic_cast<mainwindow::TfrmMain*>(form);
                    // The window can be up before its panels are made; such a look leaves the
                    // lists empty and the caller's wait tries again.
                    if (!window || !window->FrameLeft() || !window->FrameRight())
                        continue;
                    panels.left = Names(window->FrameLeft()->CloneFiles());
                    panels.leftSelected = Names(window->FrameLeft()->CloneSelectedFiles());
                    panels.right = Names(window->FrameRight()->CloneFiles());
                    panels.rightSelected = Names(window->FrameRight()->CloneSelectedFiles());
                }
            });
        return panels;
    }

    // The open mask dialog's mask; none without the dialog, or with `focused` while its edit lacks the focus.
    std::optional<std::string> MaskText(bool focused)
    {
        std::optional<std::string> text;
        rtl::Synchronize(
            [&text, focused]
            {
                for (framework::Form* form : framework::Screen::Instance().Forms())
                    if (auto* dialog = dynamic_cast<commands::TfrmMaskInputDlg*>(form); dialog && dialog->Visible())
                    {
                        // GetFocus answers for the calling thread's own input queue, so from the
                        // driver's thread it would give null. It has to be asked in here, on the
                        // main thread.
                        const HWND focus = ::GetFocus();
                        const HWND combo = dialog->cmbMask->Handle();
                        const bool inFront = ::GetForegroundWindow() == dialog->Handle();
                        // A combo box passes the focus on to the edit inside it, so a child of the
                        // combo counts as well. The dialog must also be in the foreground, because
                        // SendInput delivers to the foreground window whatever this thread would
                        // like.
                        if (!focused || (inFront && focus && (focus == combo || ::IsChild(combo, focus))))
                            text = dialog->cmbMask->Text();
                    }
            });
        return text;
    }

    // Runs on the main thread with the main window.
    void OnWindow(const std::function<void(mainwindow::TfrmMain&)>& act)
    {
        // Without a main window `act` is not called at all. Callers that want an answer therefore
        // start with false and let `act` overwrite it.
        rtl::Synchronize(
            [&act]
            {
                for (framework::Form* form : framework::Screen::Instance().Forms())
                    if (auto* window = dynamic_cast<mainwindow::TfrmMain*>(form))
                        act(*window);
            });
    }

    bool WaitFor(const std::function<bool(const TPanels&)>& done, std::chrono::seconds limit = 20s)
    {
        // The steady clock keeps the limit right when the system time is changed during the run.
        // Each round takes a fresh snapshot, so `done` sees the lists of one moment.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (done(Ask()))
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Here `done` runs on the driver's thread. A condition about forms or the focus must go to the
    // main thread by itself, as LeftFocused and MaskText do; conditions on files or on the
    // foreground window can be asked directly.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (done())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Builds one half of a key stroke. For a real key `code` is the virtual key; for a typed
    // character `code` is 0, `flags` holds KEYEVENTF_UNICODE and `scan` carries the UTF-16 unit.
    static INPUT Key(WORD code, bool up, DWORD flags = 0, WORD scan = 0)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.wScan = scan;
        input.ki.dwFlags = flags | (up ? KEYEVENTF_KEYUP : 0);
        return input;
    }

    void Send(std::vector<INPUT> inputs)
    {
        // All events go in one call, so no other input can slip in between, for instance between
        // Ctrl going down and its letter. SendInput returns how many events it inserted, and a
        // smaller number means that input was blocked.
        if (::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
            Fail("SendInput failed");
    }

    // Keys through the system's input queue, to the window in front; with Ctrl held when asked.
    void Press(std::initializer_list<WORD> keys, bool ctrl = false)
    {
        for (WORD code : keys)
        {
            // Ctrl is pressed and released around every single key, so it is not left down when
            // the next key or a typed text follows.
            if (ctrl)
                Send({Key(VK_CONTROL, false), Key(code, false), Key(code, true), Key(VK_CONTROL, true)});
            else
                Send({Key(code, false), Key(code, true)});
            std::this_thread::sleep_for(200ms);
        }
    }

    // Characters as typed, whatever the keyboard layout.
    void Type(const std::string& text)
    {
        // Works per UTF-16 unit, with a press and a release for each: "*.txt" becomes five pairs.
        for (const wchar_t c : framework::Widen(text))
        {
            Send({Key(0, false, KEYEVENTF_UNICODE, c), Key(0, true, KEYEVENTF_UNICODE, c)});
            std::this_thread::sleep_for(100ms);
        }
        std::this_thread::sleep_for(200ms);
    }

    // Whether the focus lies in the left panel's view.
    bool LeftFocused()
    {
        bool focused = false;
        OnWindow(
            [&focused](mainwindow::TfrmMain& window)
            {
                const HWND view = window.FrameLeft()->Handle();
                const HWND focus = ::GetFocus();
                // The focus may sit on a control inside the view, so children count too. The null
                // test comes first because no window of this thread needs to have the focus.
                focused = focus && (focus == view || ::IsChild(view, focus));
            });
        return focused;
    }

    void Front()
    {
        ::SetForegroundWindow(m_window);
        // The system may refuse SetForegroundWindow, and keys would then go to another program's
        // window. The foreground window is therefore checked before anything is pressed.
        if (!WaitUntil([this] { return ::GetForegroundWindow() == m_window; }, 5s))
            Fail("the main window did not come to the front");
        std::this_thread::sleep_for(300ms);
    }

    // Whether the focus lies in the view of the right panel.
    bool RightFocused()
    {
        bool focused = false;
        OnWindow(
            [&focused](mainwindow::TfrmMain& window)
            {
                const HWND view = window.FrameRight()->Handle();
                const HWND focus = ::GetFocus();
                focused = focus && (focus == view || ::IsChild(view, focus));
            });
        return focused;
    }

    // Types a command into the command line and runs it with Enter.
    void RunCommandLine(const std::string& command)
    {
        // The text is put in place: typed characters may reach the edit before it has the focus.
        OnWindow(
            [&command](mainwindow::TfrmMain& window)
            {
                // The focus is set first, so the Enter sent below reaches the command line and not
                // the panel, where it would act on the current file. The main window must already
                // be in front.
                window.edtCommand->SetFocus();
                window.edtCommand->SetText(command);
            });
        std::this_thread::sleep_for(300ms);
        Press({VK_RETURN});
    }

    void FocusLeft(const char* activeName)
    {
        OnWindow(
            [activeName](mainwindow::TfrmMain& window)
            {
                // Clears the marks on both sides, so a following copy or cut has just the active
                // file to work on. It also removes the selection that the directory compare left
                // behind.
                window.FrameLeft()->MarkFiles(false);
                window.FrameRight()->MarkFiles(false);
                window.FrameLeft()->SetFocus();
                window.FrameLeft()->SetActiveFile(activeName);
            });
        if (!WaitUntil([this] { return LeftFocused(); }, 5s))
            Fail("the left panel did not take the focus");
        std::this_thread::sleep_for(500ms);
    }

    // The steps build on each other: the compare's selection is what the save writes and what the
    // cancelled load must leave alone, then FocusLeft clears it for the clipboard steps. The move
    // of c.log comes last because it changes both folders.
    void Drive()
    {
        if (!(m_window = maintest::ShownMainWindow()))
            return Fail("no main window");
        const fs::path left = m_root / "left", right = m_root / "right";
        // Both panels must have listed their files before the first key, or marking would work on
        // an incomplete list. The right side is only counted: b.txt and d.txt make two.
        if (!WaitFor(
                [](const TPanels& panels) {
                    return panels.left == TNames{"a.txt", "b.txt", "c.log"} && panels.right.size() == 2;
                }))
            return Fail("the panels never listed their files");
        Front();
        FocusLeft("a.txt");

        // Num+ asks for the mask; the typed one replaces the view's last mask.
        Press({VK_ADD});
        if (!WaitFor([](const TPanels& panels) { return panels.maskDialogShown; }, 10s))
            return Fail("Num+ showed no mask dialog");
        // Typing goes where the focus is: into the mask's edit once the dialog gave it the focus.
        if (!WaitUntil([this] { return MaskText(true).has_value(); }, 10s))
            return Fail("the mask dialog's mask has no focus");
        std::this_thread::sleep_for(500ms);
        // End and three Backspaces empty a mask of up to three characters. Of a longer one a rest
        // would stay in front of the typed text, and the comparison with "*.txt" below would
        // report it.
        Press({VK_END, VK_BACK, VK_BACK, VK_BACK});
        Type("*.txt");
        if (!WaitUntil([this] { return MaskText(false) == "*.txt"; }, 5s))
            return Fail("the mask typed shows as " + MaskText(false).value_or("<no dialog>"));
        Press({VK_RETURN});
        // Waits for both: the dialog gone and the files marked. Looking at the selection alone
        // could let the next key arrive while the dialog still takes the input.
        if (!WaitFor(
                [](const TPanels& panels) {
                    return !panels.maskDialogShown && panels.leftSelected == TNames{"a.txt", "b.txt"};
                },
                10s))
            return Fail("Num+ with *.txt selected " + Join(Ask().leftSelected));

        // Turns the selection around: of a.txt, b.txt and c.log the first two were marked, so
        // c.log alone remains.
        Press({VK_MULTIPLY});
        if (!WaitFor([](const TPanels& panels) { return panels.leftSelected == TNames{"c.log"}; }, 5s))
            Fail("Num* left the selection " + Join(Ask().leftSelected));
        Press({VK_SUBTRACT}, true);
        if (!WaitFor([](const TPanels& panels) { return panels.leftSelected.empty(); }, 5s))
            Fail("Ctrl+Num- left the selection " + Join(Ask().leftSelected));

        // The compare marks what is newer or missing on either side.
        RunCommandLine("cm_CompareDirectories");
        // On the left a.txt and c.log have no partner on the right; on the right d.txt has none on
        // the left. The name b.txt exists on both sides, but the left one was set 30 hours back,
        // so the right one is marked.
        if (!WaitFor(
                [](const TPanels& panels) {
                    return panels.leftSelected == TNames{"a.txt", "c.log"} &&
                           panels.rightSelected == TNames{"b.txt", "d.txt"};
                },
                5s))
        {
            // Asked once, so both lists in the message come from the same look.
            const TPanels now = Ask();
            Fail("the compare selected " + Join(now.leftSelected) + " and " + Join(now.rightSelected));
        }

        // A named selection file is written without a dialog.
        const fs::path list = m_root / "selection.txt";
        Front();
        RunCommandLine("cm_SaveSelectionToFile " + framework::Narrow(list.wstring()));
        if (!WaitUntil([&] { return fs::exists(list); }, 5s))
            Fail("cm_SaveSelectionToFile with a name wrote no file");
        else if (const std::string text = maintest::ReadFile(list);
                 text.find("a.txt") == std::string::npos || text.find("c.log") == std::string::npos)
            Fail("the selection file holds " + text);
        if (OpenDialogWindow())
            Fail("cm_SaveSelectionToFile with a name showed a dialog");

        // A missing file to load from opens the open dialog with its name.
        const std::string missing = framework::Narrow((m_root / "missing.txt").wstring());
        RunCommandLine("cm_LoadSelectionFromFile " + missing);
        if (!WaitUntil([] { return OpenDialogWindow() != nullptr; }, 10s))
            Fail("cm_LoadSelectionFromFile with a missing name showed no open dialog");
        else
        {
            // The dialog's window can exist before its name field is filled, hence the pause
            // before reading it.
            std::this_thread::sleep_for(500ms);
            const HWND dialog = OpenDialogWindow();
            wchar_t name[MAX_PATH] = {};
            // The file name's edit: in the combo box of newer dialogs, else the plain edit.
            HWND edit = ::GetDlgItem(dialog, 0x47C);
            if (edit == nullptr)
                edit = ::GetDlgItem(dialog, 0x480);
            ::GetWindowTextW(edit, name, MAX_PATH);
            // Searches for the name within the text, so the check passes whether the field holds
            // the bare name or the whole path.
            if (framework::Narrow(name).find("missing.txt") == std::string::npos)
                Fail("the open dialog shows the name " + framework::Narrow(name));
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            if (!WaitUntil([] { return OpenDialogWindow() == nullptr; }, 5s))
                Fail("the open dialog did not close with Cancel");
            // A wrong change of the selection would need time to show, so the check waits a little
            // before it expects the compare's selection unchanged.
            std::this_thread::sleep_for(1s);
            if (const TPanels panels = Ask(); panels.leftSelected != TNames{"a.txt", "c.log"})
                Fail("after the cancelled load the selection is " + Join(panels.leftSelected));
        }

        // Ctrl+C, Ctrl+V in the same folder: a copy under a free name, and no question.
        Front();
        FocusLeft("a.txt");
        if (const TPanels panels = Ask(); !panels.leftSelected.empty())
            Fail("the selection was not cleared: " + Join(panels.leftSelected));
        // Worked out before the paste, while the copy does not exist yet. Asked afterwards, the
        // same call would find that name taken and the test would wait for a different file.
        const std::string copyName = framework::Narrow(
            fs::path(framework::Widen(foundation::MakeCopyName(framework::Narrow((left / "a.txt").wstring()), false)))
                .filename()
                .wstring());
        Press({'C'}, true);
        Press({'V'}, true);
        if (!WaitUntil([&] { return fs::exists(left / framework::Widen(copyName)); }))
            Fail("Ctrl+C, Ctrl+V made no " + copyName + "; the folder holds " + Join(FolderNames(left)));
        else if (maintest::ReadFile(left / framework::Widen(copyName)) != "alpha")
            Fail("the pasted copy differs");
        if (Ask().messageShown)
            Fail("the paste into the same folder asked something");
        // The list is sorted by bytes, so the copy's name may come before a.txt or after c.log,
        // and both places are accepted. Comparing the whole list also shows any additional file
        // the paste might have left.
        if (FolderNames(left) != TNames{copyName, "a.txt", "b.txt", "c.log"} &&
            FolderNames(left) != TNames{"a.txt", "b.txt", "c.log", copyName})
            Fail("after the paste the folder holds " + Join(FolderNames(left)));

        // A cut is pasted once: the second paste finds nothing.
        FocusLeft("c.log");
        Press({'X'}, true);
        std::this_thread::sleep_for(500ms);
        OnWindow([](mainwindow::TfrmMain& window) { window.FrameRight()->SetFocus(); });
        if (!WaitUntil([this] { return RightFocused(); }, 5s))
            Fail("the right panel did not take the focus");
        std::this_thread::sleep_for(500ms);
        Press({'V'}, true);
        // Checks both ends, since a move can show the file in the target folder before it has left
        // the source.
        if (!WaitUntil([&] { return fs::exists(right / "c.log") && !fs::exists(left / "c.log"); }))
            Fail("Ctrl+X, Ctrl+V did not move c.log: right holds " + Join(FolderNames(right)));
        // The state after the first paste is the measure for the second one, which must change
        // neither folder.
        const TNames leftAfterMove = FolderNames(left), rightAfterMove = FolderNames(right);
        Press({'V'}, true);
        // There is nothing to wait for when nothing should happen, so a fixed time is given in
        // which a wrong second paste would show up.
        std::this_thread::sleep_for(2s);
        if (FolderNames(left) != leftAfterMove || FolderNames(right) != rightAfterMove)
            Fail("the second paste changed the folders: " + Join(FolderNames(left)) + " " + Join(FolderNames(right)));
        if (Ask().messageShown)
            Fail("the second paste showed a message");
    }

    fs::path m_root;
    // Set at the start of Drive, before Front uses it. It is a plain window handle, so this thread
    // may pass it to system calls without going through the main thread.
    HWND m_window = nullptr;
};

// RavlenProgramBody is the program's wWinMain under the name given to it by the define at the top,
// so the whole program runs inside this test process with the driver beside it.
void RunInThisProcess(const fs::path& root)
{
    TDriver driver(root);
    maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
}

// Runs in two processes. The parent finds no mark in its command line, prepares the folders and
// settings and starts this executable again; the child finds the mark and runs the program with
// the driver.
TEST(MainWindowMarkingGui, KeysMarkByMaskInvertCompareAndPasteThroughTheClipboard)
{
    const std::wstring commandLine = ::GetCommandLineW();
    if (const auto mark = commandLine.find(kChildMark); mark != std::wstring::npos)
    {
        // std::size counts the closing zero too, 14 for these 13 characters, so one is taken off
        // to land on the first character of the path.
        const auto start = mark + std::size(kChildMark) - 1;
        // The path runs up to the next quote. If there is none, `end` is npos and substr takes the
        // rest of the line.
        const auto end = commandLine.find(L'"', start);
        // The argument names the configuration folder; its parent is the root that also holds
        // "left" and "right".
        RunInThisProcess(fs::path(commandLine.substr(start, end - start)).parent_path());
        // Without this return the child would go on to set up folders and start a child of its
        // own.
        return;
    }

    // The process id keeps runs at the same time apart. Ids are used again, so leftovers under the
    // same name are removed first.
    const fs::path root = fs::temp_directory_path() / ("marking-gui-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(root);
    for (const char* folder : {"cfg", "left", "right"})
        fs::create_directories(root / folder);
    // Every stream here is a temporary that closes at the end of its statement. The contents are
    // thus on disk before the file times are set below, and no late write can bring b.txt's time
    // forward again.
    std::ofstream(root / "left" / "a.txt") << "alpha";
    std::ofstream(root / "left" / "b.txt") << "old b";
    std::ofstream(root / "left" / "c.log") << "log";
    std::ofstream(root / "right" / "b.txt") << "new b";
    std::ofstream(root / "right" / "d.txt") << "only right";
    const auto now = fs::last_write_time(root / "right" / "b.txt");
    // Counted back from the right file's own time and not from the clock, so the left b.txt is
    // older by exactly this span however long the setup took.
    fs::last_write_time(root / "left" / "b.txt", now - std::chrono::hours(30));
    std::ofstream(root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
           "</OnlyOneAppInstance><ConfirmQuit>False</ConfirmQuit></Behaviours></Velmora>";

    maintest::RunSelfAsProgram(root, kChildMark, L"marking", root / "left", root / "right");
    std::error_code ignored;
    // The overload with an error code does not throw, so a file that is still held open leaves a
    // folder behind but does not fail the test.
    fs::remove_all(root, ignored);
}

} // namespace markinggui
