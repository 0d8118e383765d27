// F5 from a phone and onto it, end to end: the program's own main body in a second process of this
// test (as the copy-and-move window test runs it), with the fake computer folder and a fake
// IFileOperation put in place of the system's before the body starts. A driver thread opens the phone
// in the left panel, presses F5 on a photo, confirms the copy dialog with Enter and sees the progress
// window while the shell's run waits; then copies a local file onto the phone the same way. Each copy
// is one IFileOperation run with the items and the destination the panels show.
#define wWinMain RavlenProgramBody
#include "main/Ravlen.cpp"
#undef wWinMain

#include "controls/CopyDlg.h"
#include "controls/FileOpDlg.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/shell/FakeComputerFolder.h"
#include "filesources/shell/FakeShell.h"
#include "filesources/shell/ShellFileSourceUtil.h"
#include "fileviews/FileView.h"
#include "main/ProgramDriver.h"
#include "main/ProgramProcess.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace shellcopygui
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Found in the command line, this tells the test that it is the second process; the configuration
// folder's path follows it directly.
constexpr wchar_t kChildMark[] = L"--config-dir=";
// Unescaped, the path starts with three backslashes, then Computer, the device and its folder.
const std::string kPhoneFolder = "\\\\\\Computer\\Phone\\DCIM\\";

// The shell's runs of the second process: one fake operation for each the program makes. Each run
// waits in its first progress report until the driver has seen the progress window.
struct TShellRuns
{
    // Guards the deque, which the program's side extends in Make and the driver inspects. The two
    // atomics below are used without it.
    std::mutex lock;
    // A deque keeps its elements in place when it grows, so the pointer handed out for the first
    // run stays valid after the second is added. A vector could move them.
    std::deque<shelltest::TFakeFileOperation> operations;
    // Counts beforeProgress calls and is not reset between copies. With one item in each copy it
    // equals the number of the run.
    std::atomic<int> performed{0};
    std::atomic<bool> progressSeen{false};

    HRESULT Make(IFileOperation** operation)
    {
        const std::lock_guard guard(lock);
        shelltest::TFakeFileOperation& made = operations.emplace_back();
        made.beforeProgress = [this](UINT)
        {
            // At most 200 waits of 50 ms, about 10 seconds, so a progress window that never shows
            // cannot hang the program.
            for (int i = 0; i < 200 && !progressSeen; ++i)
                std::this_thread::sleep_for(50ms);
            ++performed;
        };
        // By COM's rule the pointer handed out carries a reference that the receiver releases. The
        // object itself stays in the deque, where the driver reads it afterwards.
        made.AddRef();
        *operation = &made;
        return S_OK;
    }
};

// Plays the user from a thread beside the program body. Forms are touched only inside
// rtl::Synchronize, and the driver keeps plain copies of what it saw there; input goes in as key
// presses, and the shell's side is read from TShellRuns under its lock.
class TDriver : public maintest::TDriverProblems
{
public:
    TDriver(fs::path root, shelltest::TFakeComputer& tree, TShellRuns& runs)
        : m_root(std::move(root))
        , m_tree(tree)
        , m_runs(runs)
    {
    }

    void Run()
    {
        DriveThenClose([this] { Drive(); });
    }

private:
    // One snapshot of the forms, copied out so that no form pointer is used on the driver's
    // thread.
    struct TWindowState
    {
        bool photoListed = false, uploadListed = false, copyDialogShown = false, progressShown = false;
    };

    // Call it inside rtl::Synchronize, as both callers do. A main window that has no left frame
    // yet is passed over, and null means that none is ready.
    static mainwindow::TfrmMain* MainWindow()
    {
        for (framework::Form* form : framework::Screen::Instance().Forms())
            if (auto* window = dynamic_cast<mainwindow::TfrmMain*>(form); window && window->FrameLeft())
                return window;
        return nullptr;
    }

    TWindowState Ask()
    {
        TWindowState state;
        // The closure writes to a local by reference, so this relies on the call coming back only
        // after the closure has run.
        rtl::Synchronize(
            [&state]
            {
                for (framework::Form* form : framework::Screen::Instance().Forms())
                {
                    if (dynamic_cast<controls::TfrmCopyDlg*>(form) && form->Visible())
                        state.copyDialogShown = true;
                    if (dynamic_cast<controls::TfrmFileOp*>(form) && form->Visible())
                        state.progressShown = true;
                }
                if (mainwindow::TfrmMain* window = MainWindow())
                {
                    state.photoListed = window->FrameLeft()->FindFileByName("photo.jpg") != nullptr;
                    state.uploadListed = window->FrameRight()->FindFileByName("upload.txt") != nullptr;
                }
            });
        return state;
    }

    // Takes a fresh snapshot about every 50 ms until the condition holds, and gives false once the
    // limit has passed. The steady clock keeps a change of the system time from altering the
    // limit.
    bool WaitFor(const std::function<bool(const TWindowState&)>& done, std::chrono::seconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (done(Ask()))
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // F5 on the second entry of the active panel (the first is ".."), Enter in the dialog, and the
    // progress window while the shell's run waits for it.
    bool CopyWithF5(const char* what, int run)
    {
        ::SetForegroundWindow(m_window);
        // Gives the change of foreground window time to take effect before the keys are sent.
        std::this_thread::sleep_for(300ms);
        // The previous copy left this true. Without the reset the next run would not wait, and its
        // progress window could be gone before it was seen.
        m_runs.progressSeen = false;
        PressKeys({VK_HOME, VK_DOWN, VK_F5});
        // Fail returns nothing, so the comma first records the problem and then gives the caller
        // false.
        if (!WaitFor([](const TWindowState& state) { return state.copyDialogShown; }))
            return Fail(std::string("F5 showed no copy dialog for ") + what), false;
        std::this_thread::sleep_for(300ms);
        PressKeys({VK_RETURN});
        if (!WaitFor([](const TWindowState& state) { return !state.copyDialogShown; }))
            return Fail(std::string("Enter left the copy dialog of ") + what + " open"), false;
        // A missing progress window is recorded but does not end the copy: the run still has to be
        // released and checked.
        if (!WaitFor([](const TWindowState& state) { return state.progressShown; }))
            Fail(std::string("no progress window for ") + what);
        // Releases the run waiting in beforeProgress, whether or not the window was seen.
        m_runs.progressSeen = true;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // The count goes on from copy to copy, so the second copy waits for 2.
        while (m_runs.performed < run && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        if (m_runs.performed < run)
            return Fail(std::string("the shell never ran the copy of ") + what), false;
        return true;
    }

    void Drive()
    {
        if (!(m_window = maintest::ShownMainWindow()))
            return Fail("no main window");
        rtl::Synchronize(
            []
            {
                if (mainwindow::TfrmMain* window = MainWindow())
                {
                    // F5 copies from the active panel, so the left one is made active before the
                    // phone is opened in it.
                    window->SetActiveFrame(0);
                    filesources::ChooseFileSource(*window->FrameLeft(), kPhoneFolder);
                }
            });
        // The right panel's file is awaited too, since that panel is the target of the first copy
        // and the source of the second.
        if (!WaitFor([](const TWindowState& state) { return state.photoListed && state.uploadListed; }))
            return Fail("the panels never listed the phone's photo and the local file");

        // Success here means that a run took place, so the deque has the front element read below.
        if (!CopyWithF5("the photo", 1))
            return;
        {
            // The block ends the lock before the second copy; held any longer, it would block Make
            // and the program could not get its next operation.
            const std::lock_guard guard(m_runs.lock);
            const shelltest::TFakeFileOperation& out = m_runs.operations.front();
            // Comparing the whole list also shows that the items were queued once and that the
            // sink was unadvised after the run.
            if (out.calls != std::vector<std::string>{"Advise", "CopyItems", "PerformOperations", "Unadvise 77"})
                Fail("the copy out was not one shell run");
            // The first children in turn are the phone, DCIM and photo.jpg. The size is tested
            // first so that element 0 exists.
            if (out.queuedItems.size() != 1 ||
                m_tree.NodeOf(out.queuedItems[0].get()) != m_tree.computer->children[0]->children[0]->children[0])
                Fail("the copy out did not take the photo");
            wchar_t path[MAX_PATH] = {};
            // The call fails for an item outside the file system, so it also proves that the
            // destination is a real folder.
            if (!::SHGetPathFromIDListW(out.destination.get(), path) || fs::path(path) != m_root / "local")
                Fail("the copy out did not go to the right panel's folder");
        }

        // Tab goes to the right panel: its file onto the phone.
        ::SetForegroundWindow(m_window);
        PressKeys({VK_TAB});
        if (!CopyWithF5("the local file", 2))
            return;
        const std::lock_guard guard(m_runs.lock);
        // Both copies together make two operations; a third would mean that one copy was split or
        // repeated.
        if (m_runs.operations.size() != 2)
            return Fail("the copy in made another number of shell runs");
        const shelltest::TFakeFileOperation& in = m_runs.operations.back();
        wchar_t path[MAX_PATH] = {};
        // The local file has a file system path and is compared by it. The phone's folder below is
        // compared by its node in the fake tree.
        if (in.queuedItems.size() != 1 || !::SHGetPathFromIDListW(in.queuedItems[0].get(), path) ||
            fs::path(path) != m_root / "local" / "upload.txt")
            Fail("the copy in did not take the local file");
        if (m_tree.NodeOf(in.destination.get()) != m_tree.computer->children[0]->children[0])
            Fail("the copy in did not go into the phone's folder");
    }

    fs::path m_root;
    shelltest::TFakeComputer& m_tree;
    TShellRuns& m_runs;
    HWND m_window = nullptr;
};

void RunInThisProcess(const fs::path& root)
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The tree and the runs are static, so they outlive this function and whatever the program
    // still holds of them when its body ends.
    static shelltest::TFakeComputer tree;
    shelltest::TFakeNode* phone = tree.AddDevice(L"Phone", L"R58M1");
    shelltest::TFakeNode* dcim = tree.AddFolder(*phone, L"DCIM");
    tree.AddFile(*dcim, L"photo.jpg", 3000);
    static TShellRuns runs;
    filesources::shell::SetShellNamespaceFunction(tree.NamespaceFunction());
    // The lambda needs no capture because runs has static storage.
    filesources::shell::SetFileOperationFactory([](IFileOperation** operation) { return runs.Make(operation); });

    TDriver driver(root, tree, runs);
    maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
}

// Both processes run this same test. The first prepares the folders and starts the second, which
// finds the mark in its command line, runs the program body and returns early.
TEST(ShellFileSourceCopyGui, F5CopiesFromThePhoneAndOntoItThroughTheShell)
{
    const std::wstring commandLine = ::GetCommandLineW();
    if (const auto mark = commandLine.find(kChildMark); mark != std::wstring::npos)
    {
        // std::size counts the terminating null as well: 14 for this mark, so 13 characters are
        // skipped and start is the first one of the path.
        const auto start = mark + std::size(kChildMark) - 1;
        // The path ends at the closing quote of its argument. With no quote, substr would take the
        // rest of the line.
        const auto end = commandLine.find(L'"', start);
        // The argument names the configuration folder; its parent is the root that TDriver
        // compares paths with.
        RunInThisProcess(fs::path(commandLine.substr(start, end - start)).parent_path());
        return;
    }

    // The process id keeps runs at the same time apart, and clearing the folder first removes what
    // an earlier process with the same id may have left.
    const fs::path root = fs::temp_directory_path() / ("shellcopy-gui-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(root);
    for (const char* folder : {"cfg", "local"})
        fs::create_directories(root / folder);
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete before the second process starts.
    std::ofstream(root / "local" / "upload.txt", std::ios::binary) << "upload";
    std::ofstream(root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
           "</OnlyOneAppInstance><ConfirmQuit>False</ConfirmQuit></Behaviours></Velmora>";
    maintest::RunSelfAsProgram(root, kChildMark, L"shellcopy", root / "local", root / "local");
    // With an error code, remove_all does not throw, so a file still in use at the end cannot fail
    // the test.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

} // namespace shellcopygui
