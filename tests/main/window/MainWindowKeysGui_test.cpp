// Keys as a Windows user presses them, end to end: the program's own main body in a second process of
// this test, a driver thread pressing the real keys. In every kind of dialog Enter on a check box
// presses the default button and leaves the box as it was, Space toggles the box and Enter on a push
// button presses that button; the viewer takes its keys right after F3, and its find dialog and the
// find-files window put the focus where the user types next.
#define wWinMain RavlenProgramBody
#include "main/Ravlen.cpp"
#undef wWinMain

#include "fileviews/FileView.h"
#include "main/ProgramDriver.h"
#include "main/ProgramProcess.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/MainThread.h"
#include "viewer/FindViewDialog.h"
#include "viewer/ViewerControl.h"
#include "viewer/ViewerWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// A namespace of its own: the program's body brings its anonymous namespace into this file.
namespace keysgui
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using framework::Button;
using framework::CheckBox;
using framework::Control;
using framework::Form;

// Doubles as the switch between the two roles of this executable: RunProgramWith looks for it in
// the command line, and finding it means this process is the program under test. The folder
// follows the mark directly, so the text must end with the equals sign.
constexpr wchar_t kChildMark[] = L"--config-dir=";

// On the main thread only.
Form* ShownFormNamed(const std::string& name)
{
    // Both the framework's flag and the system's own visibility are asked, so a form that is
    // created but hidden, or has no window yet, does not count. The callers also read nullptr as
    // "this dialog has closed".
    for (Form* form : framework::Screen::Instance().Forms())
        if (form->Name() == name && form->Visible() && form->Handle() && ::IsWindowVisible(form->Handle()))
            return form;
    return nullptr;
}

// On the main thread only: the control of that name below `parent`, or with an empty name the first
// check box that a user can reach.
template <class T> T* FindIn(Control& parent, const std::string& name)
{
    // Depth first, with a child tested before its own descendants. A control with the right name
    // but another type than T is not returned, yet the search still goes down into it. Nothing
    // found gives nullptr, which the callers test or report.
    for (Control* child : parent.Controls())
    {
        auto* found = dynamic_cast<T*>(child);
        if (found && (name.empty() ? child->CanFocus() : child->Name() == name))
            return found;
        if (T* inner = FindIn<T>(*child, name))
            return inner;
    }
    return nullptr;
}

// On the main thread only: what has the focus, for a failure's message.
std::string FocusedName()
{
    // GetFocus answers for the calling thread's own windows only, so on the driver thread it would
    // not report the program's focus.
    const HWND focus = ::GetFocus();
    wchar_t name[64] = {};
    ::GetClassNameW(focus, name, 64);
    const Control* control = Control::FindControl(focus);
    return framework::Narrow(name) + "/" + (control ? control->Name() : std::string("?"));
}

// True also when a window inside the control holds the focus, as with the edit field inside a
// combo box. A null control, one without a window, or no focus at all gives false, so a lookup can
// be passed in directly. It belongs on the main thread, for it too relies on GetFocus.
bool HasFocus(const Control* control)
{
    const HWND focus = ::GetFocus();
    return control && control->Handle() && focus && (focus == control->Handle() || ::IsChild(control->Handle(), focus));
}

// Plays the user from a thread beside the program. Keys go out from this thread through the
// system's input queue, while controls are mostly reached through Sync, Ask and WaitUntil, which
// carry the work to the main thread. A failed expectation is noted with Fail and the run goes on;
// an exception is thrown where the remaining steps would have nothing to work on.
class TDriver : public maintest::TDriverProblems
{
public:
    // Each test picks one part, and the process started for it drives that part alone.
    enum class TPart
    {
        Dialogs,
        Viewer,
    };

    TDriver(fs::path root, TPart part)
        : m_root(std::move(root))
        , m_part(part)
    {
    }

    void Run()
    {
        // The second function gets rid of windows that a part left open when it returned early,
        // such as a dialog that failed its checks.
        DriveThenClose([this] { m_part == TPart::Dialogs ? Dialogs() : ViewerAndFinds(); },
                       [this] { CloseOpenWindows(); });
    }

private:
    // A window of the table: how it opens, its form, the check box (empty: the first one there is), a
    // button that first shows the box, and the push button that Enter presses (empty: the cancel button)
    // and that closes the window.
    struct TRow
    {
        // Label for failure messages; Dialogs also compares it to know when a viewer has to be
        // closed after the row.
        const char* what;
        // Called on the driver thread. It must return while the window is still open, because the
        // same thread then presses the keys in it.
        std::function<void()> open;
        const char* form;
        const char* box;
        // Null when the box can be reached as soon as the form shows.
        const char* showBox;
        const char* closeButton = nullptr;
    };

    // Callers pass lambdas that write to their own locals by reference and read them on the next
    // line, so this has to return only after the act has run. An act must not open a modal window
    // itself: the driver would be stuck here until that window closed, with nobody left to press
    // its keys.
    void Sync(const std::function<void()>& act) { rtl::Synchronize(act); }

    bool Ask(const std::function<bool()>& ask)
    {
        bool answer = false;
        Sync([&] { answer = ask(); });
        return answer;
    }

    // Returns false when the limit passes and reports nothing itself, so each caller decides
    // whether that is a failure, a reason to stop, or of no matter.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = 20s)
    {
        return maintest::WaitOnMain(done, limit);
    }

    // Builds one keyboard event and sends nothing. For a virtual key only the code is given; for a
    // character the code is 0 and the character travels in the scan field with KEYEVENTF_UNICODE.
    // Key(0, true, KEYEVENTF_UNICODE, L'z') thus becomes the release of a typed z.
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
        // One call for the whole batch keeps its events together, with no other input slipping in
        // between a press and its release. A smaller count than asked for means that some events
        // were not inserted.
        if (::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
            Fail("SendInput failed");
        // SendInput returns once the events are queued, not once they are handled. The pause comes
        // with every batch, so typing two characters takes at least 400 ms.
        std::this_thread::sleep_for(200ms);
    }

    void Press(WORD code) { Send({Key(code, false), Key(code, true)}); }

    void Type(const std::string& text)
    {
        // Characters are sent as such rather than as key codes, which makes the result independent
        // of the keyboard layout. Each UTF-16 unit gets its own press and release.
        for (const wchar_t c : framework::Widen(text))
            Send({Key(0, false, KEYEVENTF_UNICODE, c), Key(0, true, KEYEVENTF_UNICODE, c)});
    }

    // The form is up and in front, the window that takes the keys.
    bool WaitForForm(const char* name)
    {
        // Being shown is not enough: a form disabled by a modal window above it takes no input,
        // and keys sent while another window is in front would land there.
        const bool shown = WaitUntil(
            [name]
            {
                Form* form = ShownFormNamed(name);
                return form && ::IsWindowEnabled(form->Handle()) && ::GetForegroundWindow() == form->Handle();
            });
        if (!shown)
            Fail(std::string(name) + " did not come up in front:" + maintest::ShownWindows());
        return shown;
    }

    void RunCommandLine(const std::string& command)
    {
        // Only the focus and the text are set from here. The command itself is started by a real
        // Enter below, so a modal dialog it opens runs from the program's message loop and this
        // thread stays free to drive it.
        Sync(
            [&command]
            {
                mainwindow::TfrmMain* window = maintest::MainWindow();
                window->edtCommand->SetFocus();
                window->edtCommand->SetText(command);
            });
        if (!WaitUntil([] { return HasFocus(maintest::MainWindow()->edtCommand); }, 5s))
            Fail("the command line took no focus for " + command);
        Press(VK_RETURN);
    }

    void FocusLeftOn(const char* name)
    {
        // The commands started afterwards work on the active file of this panel, so the rows for
        // copying, packing and renaming come through here first.
        Sync(
            [name]
            {
                mainwindow::TfrmMain* window = maintest::MainWindow();
                window->FrameLeft()->SetFocus();
                window->FrameLeft()->SetActiveFile(name);
            });
        // The wait confirms the focus only; the pause after it leaves the panel time to take in
        // the new active file.
        if (!WaitUntil([] { return HasFocus(maintest::MainWindow()->FrameLeft()); }, 5s))
            Fail("the left panel took no focus");
        std::this_thread::sleep_for(300ms);
    }

    // Precedes every key of a part. It throws instead of calling Fail, since without a window or a
    // listed file no later step could mean anything.
    void StartWithTheMainWindow()
    {
        const HWND window = maintest::ShownMainWindow();
        if (!window)
            throw std::runtime_error("no main window");
        if (!WaitUntil([] { return maintest::MainWindow()->FrameLeft()->GetActiveDisplayFile() != nullptr; }))
            throw std::runtime_error("the left panel listed nothing");
        // Real keys go to whichever window is in front, so the program has to be there before the
        // first one is pressed.
        maintest::BringToFront(window);
    }

    // Space and Enter on a check box of the window, then Enter on its cancel button.
    void CheckRow(const TRow& row)
    {
        row.open();
        if (!WaitForForm(row.form))
            return;
        // Must come before the box is looked up: a search with an empty name accepts only a check
        // box that can take the focus, and one still hidden cannot.
        if (row.showBox)
            Sync([&row] { FindIn<Button>(*ShownFormNamed(row.form), row.showBox)->Click(); });

        // These locals are shared with the main thread. The counting handler installed below holds
        // references to defaultRuns and boxAtDefault, so once it is in place this method must not
        // return before restore() has run.
        CheckBox* box = nullptr;
        Button* defaultButton = nullptr;
        Button* cancel = nullptr;
        framework::Action* action = nullptr;
        std::function<void(Control&)> onClick;
        int modalResult = 0;
        int defaultRuns = 0;
        bool boxAtDefault = false;
        bool before = false;
        std::string boxName;
        Sync(
            [&]
            {
                Form* form = ShownFormNamed(row.form);
                // A null name is turned into an empty one because a std::string cannot be built
                // from a null pointer.
                box = FindIn<CheckBox>(*form, row.box ? row.box : "");
                defaultButton = dynamic_cast<Button*>(form->DefaultButton());
                cancel = row.closeButton ? FindIn<Button>(*form, row.closeButton)
                                         : dynamic_cast<Button*>(form->CancelButton());
                // Leaves before anything on the button has been changed, so the early return after
                // this Sync has nothing to restore.
                if (!box || !defaultButton || !cancel)
                    return;
                // The default button only counts while the keys are tried: what it does is its own matter.
                action = defaultButton->GetAction();
                onClick = defaultButton->onClick;
                modalResult = defaultButton->ModalResult();
                // With the action gone and the modal result set to mrNone, pressing the default
                // button neither runs its command nor closes the dialog, and the box can still be
                // examined afterwards.
                defaultButton->SetAction(nullptr);
                defaultButton->SetModalResult(framework::mrNone);
                defaultButton->onClick = [&, box](Control&)
                {
                    ++defaultRuns;
                    // Remembers the box at the very moment the button is pressed. Its state
                    // afterwards would not tell whether Enter had toggled it before the button
                    // ran.
                    boxAtDefault = box->Checked();
                };
                before = box->Checked();
                boxName = box->Name();
                box->SetFocus();
            });
        if (!box || !defaultButton || !cancel)
        {
            Fail(std::string(row.what) + ": no " +
                 (!box             ? "check box"
                  : !defaultButton ? "default button"
                                   : "button to close"));
            return;
        }
        const auto restore = [&]
        {
            Sync(
                [&]
                {
                    defaultButton->onClick = onClick;
                    defaultButton->SetModalResult(modalResult);
                    defaultButton->SetAction(action);
                });
        };
        if (!WaitUntil([box] { return HasFocus(box); }, 5s))
            Fail(std::string(row.what) + ": the check box took no focus");

        // Space comes first so that Enter meets a box whose state is known to differ from the
        // start. With a box that begins unchecked, Space makes it checked, the handler must then
        // see it checked, and it must still be checked after Enter.
        Press(VK_SPACE);
        if (!WaitUntil([box, before] { return box->Checked() != before; }, 5s))
            Fail(std::string(row.what) + ": Space did not toggle " + boxName);
        Press(VK_RETURN);
        if (!WaitUntil([&defaultRuns] { return defaultRuns == 1; }, 5s))
            Fail(std::string(row.what) + ": Enter on " + boxName + " did not press the default button");
        else if (boxAtDefault == before)
            Fail(std::string(row.what) + ": the default button ran with the box toggled back by Enter");
        // Catches the other order, in which the button runs first and the box is toggled only
        // after it. The pause gives such a late change time to happen.
        std::this_thread::sleep_for(300ms);
        if (Ask([box, before] { return box->Checked() == before; }))
            Fail(std::string(row.what) + ": Enter toggled " + boxName);

        // Has to happen while the dialog is still open, as its buttons may be gone once it closes.
        // It also has to precede the next Enter: if the closing button were the default button
        // too, it would need its own behaviour back to close anything.
        restore();
        Sync([cancel] { cancel->SetFocus(); });
        if (!WaitUntil([cancel] { return HasFocus(cancel); }, 5s))
            Fail(std::string(row.what) + ": the closing button took no focus");
        // The focus is on a push button now, so Enter has to press that one and not the default
        // button.
        Press(VK_RETURN);
        if (!WaitUntil([&row] { return ShownFormNamed(row.form) == nullptr; }, 10s))
        {
            Fail(std::string(row.what) + ": Enter on " + cancel->Name() + " did not press it");
            // Closes the window by other means after the failure, so that it does not stand in the
            // way of the next row.
            Sync([&row] { ShownFormNamed(row.form)->Close(); });
        }
        // The wait above ends at the first run, so this looks again for further ones. Counting
        // ended with restore(), which means that a run caused by the closing Enter is not
        // included. A count of 0 is reported here as well as at the wait.
        if (defaultRuns != 1)
            Fail(std::string(row.what) + ": the default button ran " + std::to_string(defaultRuns) + " times");
    }

    void OpenViewer()
    {
        FocusLeftOn("long.txt");
        Press(VK_F3);
        // Throws because everything that follows a call of this method works inside the viewer.
        // The foreground is part of the condition since the next key goes there.
        if (!WaitUntil(
                []
                {
                    auto* window = maintest::ShownForm<viewer::TViewerWindow>();
                    return window && ::GetForegroundWindow() == window->Handle();
                }))
            throw std::runtime_error("F3 opened no viewer in front");
    }

    void CloseViewer()
    {
        // Does nothing if the viewer has already gone, so it can also be called after a row that
        // failed.
        Sync(
            []
            {
                if (auto* window = maintest::ShownForm<viewer::TViewerWindow>())
                    window->Close();
            });
        WaitUntil([] { return maintest::ShownForm<viewer::TViewerWindow>() == nullptr; }, 10s);
        // The system hands the activation back to the main window a while after the viewer went.
        const HWND main = ::FindWindowW(L"DualPanelMainWindow", nullptr);
        maintest::BringToFront(main);
        if (!WaitUntil([main] { return ::GetForegroundWindow() == main; }, 10s))
            Fail("the main window did not come back to the front after the viewer");
        std::this_thread::sleep_for(2s);
    }

    void Dialogs()
    {
        StartWithTheMainWindow();
        // Commands through the window's table, from the message loop as a menu runs them: a modal
        // window started from there keeps the driver free.
        const auto command = [this](const char* text, const char* parameter = nullptr)
        {
            // Yields a function for the table and runs nothing yet. When called, Sync waits only
            // until the call is queued, and the command runs later from the message loop. By then
            // the lambdas around it have ended, so the two pointers are captured by value and must
            // point to text that lives on, as the string literals here do.
            return [this, text, parameter]
            {
                Sync(
                    [text, parameter]
                    {
                        framework::Application::Instance().QueueAsyncCall(
                            [text, parameter]
                            {
                                commands::TCommandParams params;
                                if (parameter)
                                    params.push_back(parameter);
                                maintest::MainWindow()->CommandTable().ExecuteCommand(text, params);
                            });
                    });
            };
        };
        // A row that leaves out the last member gets a null closeButton and is closed with the
        // form's own cancel button. Copy names no box, so the first one reachable after btnOptions
        // has been clicked is used; options does the same without a button to click first.
        const TRow rows[] = {
            {"find files", command("cm_Search"), "frmFindDlg", "cbRegExp", nullptr, "btnClose"},
            {"pack",
             [this]
             {
                 FocusLeftOn("a.txt");
                 RunCommandLine("cm_PackFiles");
             },
             "frmPackDlg", "cbStoreDir", nullptr},
            {"copy",
             [this]
             {
                 FocusLeftOn("a.txt");
                 RunCommandLine("cm_Copy");
             },
             "frmCopyDlg", nullptr, "btnOptions"},
            {"multi-rename",
             [this, command]
             {
                 FocusLeftOn("a.txt");
                 command("cm_MultiRename")();
             },
             "frmMultiRename", "cbRegExp", nullptr, "btnClose"},
            {"synchronisation", command("cm_SyncDirs"), "frmSyncDirsDlg", "chkSubDirs", nullptr},
            {"options", command("cm_Options", "TfrmOptionsBehavior"), "frmOptions", nullptr, nullptr},
            {"viewer's find",
             [this]
             {
                 OpenViewer();
                 Press(VK_F7);
             },
             "frmFindView", "cbCaseSens", nullptr},
        };
        for (const TRow& row : rows)
        {
            CheckRow(row);
            // Closing the find dialog leaves the viewer that owns this row's F7 still open, and
            // the main window would not be in front for whatever comes next.
            if (std::string(row.what) == "viewer's find")
                CloseViewer();
            maintest::BringToFront(::FindWindowW(L"DualPanelMainWindow", nullptr));
            std::this_thread::sleep_for(300ms);
        }
    }

    void ViewerAndFinds()
    {
        StartWithTheMainWindow();
        OpenViewer();
        viewer::TfrmViewer* view = nullptr;
        // OpenViewer returns only with a viewer shown, so there is a window to take this from. The
        // pointer is used until CloseViewer is called and not after it.
        Sync([&view] { view = &maintest::ShownForm<viewer::TViewerWindow>()->Viewer(); });
        if (!WaitUntil([view] { return HasFocus(view->ViewerControl); }, 10s))
        {
            std::string focused;
            Sync([&focused] { focused = FocusedName(); });
            Fail("the viewer opened with the focus on " + focused + ", not in its text");
        }
        // The caret (on in this configuration) shows where the keys go.
        if (!Ask(
                [view]
                {
                    // The lambda runs on the main thread, so the current thread id is that of the
                    // program's windows. The call fails unless cbSize is filled in first.
                    GUITHREADINFO thread{};
                    thread.cbSize = sizeof(thread);
                    return ::GetGUIThreadInfo(::GetCurrentThreadId(), &thread) &&
                           thread.hwndCaret == view->ViewerControl->Handle();
                }))
            Fail("the viewer's text shows no caret after F3");
        // The variable holds the path of a file whose appearance tells the outside that the viewer
        // is ready; the window then stays untouched for four seconds. Without the variable this
        // step is skipped.
        if (const char* mark = std::getenv("RAVLEN_SCREENSHOT_MARK"))
        {
            // For the screenshot of the viewer as F3 left it, taken from outside.
            std::ofstream(mark) << "viewer";
            std::this_thread::sleep_for(4s);
        }
        // Nothing sets the focus between F3 and this key, so the position can only leave 0 if the
        // viewer took the keyboard by itself.
        Press(VK_NEXT);
        if (!WaitUntil([view] { return view->ViewerControl->Position() > 0; }, 5s))
            Fail("Page Down right after F3 moved nothing");

        // The find dialog's text has the focus each time it shows, wherever it was when it closed.
        for (const char* typed : {"zz", "yy"})
        {
            // The second round is the telling one: the first ends with the focus on cbCaseSens, so
            // a dialog that merely kept its last focus would send "yy" to that box. The exact
            // comparison below also demands that typing replaces what was there, since a leftover
            // "zz" would read "zzyy".
            Press(VK_F7);
            if (!WaitForForm("frmFindView"))
                return;
            viewer::TfrmFindView* find = nullptr;
            Sync([&find] { find = dynamic_cast<viewer::TfrmFindView*>(ShownFormNamed("frmFindView")); });
            if (!WaitUntil([find] { return HasFocus(find->cbDataToFind); }, 5s))
                Fail(std::string("the find dialog opened without the focus in its text before typing ") + typed);
            Type(typed);
            if (!WaitUntil([find, typed] { return find->cbDataToFind->Text() == typed; }, 5s))
                Fail(std::string("typed ") + typed + " the find text reads " + find->cbDataToFind->Text());
            // Where a user left the focus last.
            Sync([find] { find->cbCaseSens->SetFocus(); });
            // Only preparation for the next round, so running out of time here is not reported.
            WaitUntil([find] { return HasFocus(find->cbCaseSens); }, 5s);
            Press(VK_ESCAPE);
            if (!WaitUntil([] { return ShownFormNamed("frmFindView") == nullptr; }, 5s))
                Fail("Escape left the find dialog open");
        }
        CloseViewer();

        // Ticking "Find text in file" in find files moves on to the text.
        FocusLeftOn("a.txt");
        // Alt goes down first and comes up last within one batch, so it is held for both F7 events
        // and the program sees Alt+F7.
        Send({Key(VK_MENU, false), Key(VK_F7, false), Key(VK_F7, true), Key(VK_MENU, true)});
        if (!WaitForForm("frmFindDlg"))
            return;
        CheckBox* findText = nullptr;
        Control* text = nullptr;
        Sync(
            [&]
            {
                Form* form = ShownFormNamed("frmFindDlg");
                findText = FindIn<CheckBox>(*form, "cbFindText");
                text = FindIn<Control>(*form, "cmbFindText");
                if (findText && text)
                {
                    // Starts from an unticked box whatever the dialog remembered; had it been
                    // ticked already, Space would untick it and the focus would have no reason to
                    // move.
                    findText->SetChecked(false);
                    findText->SetFocus();
                }
            });
        if (!findText || !text)
            return Fail("find files has no cbFindText or cmbFindText");
        WaitUntil([findText] { return HasFocus(findText); }, 5s);
        Press(VK_SPACE);
        // Both parts matter: the tick shows that Space reached the box, the focus shows that the
        // dialog then moved on to the text.
        if (!WaitUntil([findText, text] { return findText->Checked() && HasFocus(text); }, 5s))
            Fail("ticking Find text in file left the focus on the box");
        Press(VK_ESCAPE);
    }

    void CloseOpenWindows()
    {
        Sync(
            []
            {
                // WM_CLOSE is posted rather than sent, so the forms close only after this walk
                // over the list has ended. The main window is left out.
                for (Form* form : framework::Screen::Instance().Forms())
                    if (form->Visible() && !dynamic_cast<mainwindow::TfrmMain*>(form))
                        ::PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
            });
        std::this_thread::sleep_for(1s);
    }

    fs::path m_root;
    TPart m_part;
};

// Runs in both processes. Called in the test process it prepares the folders and starts this
// executable again; called in that second process it finds the mark, runs the program's body with
// the driver beside it and returns without touching the folders.
void RunProgramWith(TDriver::TPart part, const char* server)
{
    const std::wstring commandLine = ::GetCommandLineW();
    if (const auto mark = commandLine.find(kChildMark); mark != std::wstring::npos)
    {
        // std::size counts the terminating zero, hence the 1 taken off: the mark has 13 characters
        // and the path begins 13 places after its start. It ends at the next quote, or at the end
        // of the command line if there is none, because substr cuts an overlong count. A path of
        // C:\t\cfg gives the driver C:\t as its root.
        const auto start = mark + std::size(kChildMark) - 1;
        const auto end = commandLine.find(L'"', start);
        TDriver driver(fs::path(commandLine.substr(start, end - start)).parent_path(), part);
        maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
        return;
    }

    // The process id keeps test processes running at the same time apart. A folder left by an
    // earlier process with the same id is cleared first.
    const fs::path root = fs::temp_directory_path() / ("keys-gui-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(root);
    for (const char* folder : {"cfg", "left", "right"})
        fs::create_directories(root / folder);
    {
        // The inner block closes the file, and so writes out all of it, before the program starts
        // and lists the folder. The 2000 lines leave Page Down room to move.
        std::ofstream out(root / "left" / "long.txt");
        for (int i = 0; i < 2000; ++i)
            out << "line " << i << " of a text long enough to page through\n";
    }
    std::ofstream(root / "left" / "a.txt") << "alpha";
    std::ofstream(root / "right" / "b.txt") << "beta";
    std::ofstream(root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
           "</OnlyOneAppInstance><ConfirmQuit>False</ConfirmQuit></Behaviours><Viewer><ShowCaret>True</ShowCaret>"
           "</Viewer></Velmora>";

    maintest::RunSelfAsProgram(root, kChildMark, framework::Widen(server), root / "left", root / "right");
    // With an error code the removal does not throw, so a file still held open cannot fail a test
    // whose checks are already done.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

// The rows and their checks are in TDriver::Dialogs, which runs in the second process.
TEST(MainWindowKeysGui, EnterOnACheckBoxPressesTheDefaultButtonInEveryKindOfDialog)
{
    RunProgramWith(TDriver::TPart::Dialogs, "keysdialogs");
}

// Uses a server name of its own, different from that of the dialogs test.
TEST(MainWindowKeysGui, TheViewerAndTheFindWindowsTakeTypedKeysWhereTheUserLooks)
{
    RunProgramWith(TDriver::TPart::Viewer, "keysviewer");
}

} // namespace keysgui
