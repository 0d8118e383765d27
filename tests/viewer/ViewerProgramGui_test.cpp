// The viewer in the program's own main body, driven by real keys: F3 on an animated GIF of the left
// panel plays it at once; N onto a KOI8-R text shows no message about a file without a name and detects
// KOI8-R; N onto a UTF-16 file with its byte-order mark detects UTF-16, not the text before's code page.
// And the find-files window opened by Alt+F7 searches the texts of a start folder typed through "..";
// Enter on the virtual root's "Network" comes back at once and the panel goes on to the recycle bin.
#define wWinMain RavlenProgramBody
#include "main/Ravlen.cpp"
#undef wWinMain

#include "TestData.h"
#include "controls/MsgForm.h"
#include "fileviews/FileView.h"
#include "main/ProgramDriver.h"
#include "main/ProgramProcess.h"
#include "platform/framework/Application.h"
#include "platform/rtl/MainThread.h"
#include "tools/search/FindDlg.h"
#include "viewer/ViewerWindow.h"
#include "viewer/gif/GifViewer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace viewerprogram
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Tells the two roles of this executable apart: RunProgram looks for this text in its command line
// and, when it is there, runs the program's body instead of preparing files.
constexpr wchar_t kChildMark[] = L"--config-dir=";

// Plays the user from beside the program's main thread. Windows and controls are read through
// rtl::Synchronize, while keys are sent from the driver's side. In the steps below "return Fail"
// ends the drive, because later steps need the one that failed; a plain Fail notes the problem and
// goes on.
class TDriver : public maintest::TDriverProblems
{
public:
    // The second callback closes system boxes before the viewer windows, so that their texts are
    // still collected in m_boxes.
    void Run()
    {
        DriveThenClose([this] { Drive(); },
                       [this]
                       {
                           rtl::Synchronize(
                               [this]
                               {
                                   CloseBoxes();
                                   for (framework::Form* form : framework::Screen::Instance().Forms())
                                       if (auto* window = dynamic_cast<viewer::TViewerWindow*>(form))
                                           window->Close();
                               });
                       });
    }

private:
    // A snapshot of plain values taken in one go on the main thread, so that the conditions can be
    // judged without touching a live control. The defaults mean "not seen": leftFiles stays -1
    // until the left panel has a file list, and frame stays -1 until a viewer is visible.
    struct TState
    {
        int leftFiles = -1;
        bool viewerShown = false;
        bool animation = false;
        bool playing = false;
        int frame = -1;
        int frames = 0;
        std::string file;
        viewer::TViewerEncoding encoding = viewer::TViewerEncoding::veAutoDetect;
    };

    // On the main thread: the message boxes of the system that show, closed, their texts kept.
    void CloseBoxes()
    {
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND window, LPARAM parameter)
            {
                // Room for 15 characters is enough: a longer class name is cut off and still
                // cannot equal the six characters compared below.
                wchar_t name[16] = {};
                ::GetClassNameW(window, name, 16);
                if (std::wstring(name) != L"#32770" || !::IsWindowVisible(window))
                    return TRUE;
                wchar_t text[512] = {};
                ::GetDlgItemTextW(window, 0xFFFF, text, 512);
                // The callback is a plain function pointer without captures, so the driver comes
                // in through the LPARAM. The text is kept before the box is told to close, and the
                // message is posted so that the enumeration does not wait for the box to handle
                // it.
                reinterpret_cast<TDriver*>(parameter)->m_boxes.push_back(maintest::Narrow(text));
                ::PostMessageW(window, WM_COMMAND, IDOK, 0);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(this));
    }

    // Synchronize returns after the lambda has run, which is what allows it to fill the local
    // state by reference. Each call also closes the system boxes showing at that moment, so the
    // polling in WaitFor collects their texts along the way.
    TState Ask()
    {
        TState state;
        rtl::Synchronize(
            [this, &state]
            {
                CloseBoxes();
                // The count is set only when the main window, its left panel and the copied file
                // list are all there; otherwise it keeps -1, which no condition takes for a listed
                // folder.
                if (mainwindow::TfrmMain* window = maintest::MainWindow(); window && window->FrameLeft())
                    if (const auto files = window->FrameLeft()->CloneFiles())
                        state.leftFiles = files->GetCount();
                for (framework::Form* form : framework::Screen::Instance().Forms())
                    if (auto* shown = dynamic_cast<viewer::TViewerWindow*>(form); shown && shown->Visible())
                    {
                        viewer::TfrmViewer& viewer = shown->Viewer();
                        state.viewerShown = true;
                        state.animation = viewer.AnimationShown();
                        // A paused animation does not count as playing.
                        state.playing = viewer.GifAnim->Playing() && !viewer.GifAnim->Paused();
                        state.frame = viewer.GifAnim->CurrentFrame();
                        state.frames = viewer.GifAnim->GetFrameCount();
                        state.file = viewer.ViewerControl->FileName();
                        state.encoding = viewer.ViewerControl->Encoding();
                    }
            });
        return state;
    }

    // Asks for a new snapshot about every 50 milliseconds until the condition holds or the limit
    // has passed. The snapshot that satisfied it is not handed back, so callers that need its
    // values call Ask again.
    bool WaitFor(const std::function<bool(const TState&)>& done, std::chrono::seconds limit = 20s)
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

    // Press and release go in with one SendInput call, which returns how many events it inserted;
    // anything but 2 is noted as a problem. The input goes to whichever window has the focus, so
    // Drive must bring the main window to the front first. The pause gives the program time to
    // react before the next key.
    void Key(WORD code)
    {
        INPUT inputs[2]{};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = inputs[1].ki.wVk = code;
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        if (::SendInput(2, inputs, sizeof(INPUT)) != 2)
            Fail("SendInput failed for key " + std::to_string(code));
        std::this_thread::sleep_for(150ms);
    }

    void Drive()
    {
        HWND window = maintest::ShownMainWindow();
        if (!window)
            return Fail("no main window");
        // "..", the animation, the two texts.
        if (!WaitFor([](const TState& state) { return state.leftFiles == 4; }))
            return Fail("the left panel never listed its files: " + std::to_string(Ask().leftFiles));
        ::SetForegroundWindow(window);
        std::this_thread::sleep_for(300ms);
        // Home puts the cursor on "..", so one Down reaches a-moving.gif. The prefixes a-, b- and
        // c- of the file names fix the order in which N walks on from there.
        Key(VK_HOME);
        Key(VK_DOWN);
        Key(VK_F3);
        if (!WaitFor([](const TState& state) { return state.viewerShown && state.animation; }))
            return Fail("F3 showed no animation");
        // This snapshot is the reference for the check of movement below: if it was taken on frame
        // 0, seeing any other frame within ten seconds is enough. With fewer than two frames that
        // check could not succeed, so the drive ends here.
        const TState opened = Ask();
        if (opened.frames < 2)
            return Fail("the animation has " + std::to_string(opened.frames) + " frames");
        if (!opened.playing)
            Fail("the animation opened with F3 does not play");
        if (!WaitFor([&](const TState& state) { return state.frame != opened.frame; }, 10s))
            Fail("the animation stays on frame " + std::to_string(opened.frame));

        // Virtual-key codes of letters equal their capital ASCII codes, so the character serves as
        // the code.
        Key('N');
        if (!WaitFor([](const TState& state) { return !state.animation && state.file.ends_with("b-russian.txt"); }))
            return Fail("N did not show the KOI8-R text: " + Ask().file);
        // The condition above looks only at the file name and the end of the animation, so the
        // encoding is read a little later.
        std::this_thread::sleep_for(300ms);
        if (Ask().encoding != viewer::TViewerEncoding::veKoi8r)
            Fail("the KOI8-R text is shown as encoding " + std::to_string(static_cast<int>(Ask().encoding)));
        Key('N');
        if (!WaitFor([](const TState& state) { return state.file.ends_with("c-utf16.txt"); }))
            return Fail("N did not show the UTF-16 text: " + Ask().file);
        // The file starts with the bytes FE FF, the big-endian mark, so this is the one correct
        // answer; veKoi8r here would mean that the previous text's encoding was kept.
        if (Ask().encoding != viewer::TViewerEncoding::veUtf16be)
            Fail("the UTF-16 file with its mark is shown as encoding " +
                 std::to_string(static_cast<int>(Ask().encoding)));
        // Covers the whole drive, since each Ask before this point added the boxes it found.
        for (const std::string& box : m_boxes)
            Fail("a message box showed: \"" + box + "\"");
    }

    // Filled in CloseBoxes on the main thread and read by Drive after its last Synchronize has
    // returned.
    std::vector<std::string> m_boxes;
};

// Alt+F7, then the start folder, the text and Start set in the window: the two files holding the text.
class TFindDriver : public maintest::TDriverProblems
{
public:
    void Run()
    {
        DriveThenClose([this] { Drive(); },
                       []
                       {
                           rtl::Synchronize(
                               []
                               {
                                   for (framework::Form* form : framework::Screen::Instance().Forms())
                                       if (auto* find = dynamic_cast<search::TfrmFindDlg*>(form))
                                           find->Close();
                               });
                       });
    }

private:
    search::TfrmFindDlg* ShownFind() { return maintest::ShownForm<search::TfrmFindDlg>(); }

    void Drive()
    {
        HWND window = maintest::ShownMainWindow();
        if (!window)
            return Fail("no main window");
        // The main window can be visible before its left panel exists, so both are waited for.
        if (!maintest::WaitOnMain([] { return maintest::MainWindow() && maintest::MainWindow()->FrameLeft(); }))
            return Fail("no left panel");
        ::SetForegroundWindow(window);
        std::this_thread::sleep_for(300ms);
        INPUT inputs[4]{};
        for (INPUT& input : inputs)
            input.type = INPUT_KEYBOARD;
        // The four events are Alt down, F7 down, F7 up, Alt up. F7 has to go down and up while Alt
        // is held, or the program would see a plain F7.
        inputs[0].ki.wVk = inputs[3].ki.wVk = VK_MENU;
        inputs[1].ki.wVk = inputs[2].ki.wVk = VK_F7;
        inputs[2].ki.dwFlags = inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(4, inputs, sizeof(INPUT));
        if (!maintest::WaitOnMain([this] { return ShownFind() != nullptr; }))
            return Fail("Alt+F7 showed no find-files window");
        std::this_thread::sleep_for(500ms);
        std::string startPath;
        rtl::Synchronize(
            [&]
            {
                search::TfrmFindDlg& find = *ShownFind();
                // The left folder is read back from the program's own -L argument. With left
                // folder X the start path is X\other\..\texts\, which leads to X\texts only after
                // the ".." is resolved; RunProgram creates "other" so that each part of the path
                // exists.
                startPath = maintest::Narrow(ArgumentAfter(L"-L")) + "\\other\\..\\texts\\";
                find.cmbFindPathStart->SetText(startPath);
                find.cmbFindFileMask->SetText("*");
                find.cbFindText->SetChecked(true);
                find.cmbFindText->SetText("needle");
                // From the message loop, so that a box it shows does not hold the driver.
                framework::Application::Instance().QueueAsyncCall([&find] { find.cm_Start(); });
            });
        int results = -1;
        // Both conditions are needed. Before the queued start has run, the window is also not
        // searching, but its list does not hold two files yet. The last count stays in results for
        // the failure text, with -1 standing for a window that is gone.
        if (!maintest::WaitOnMain(
                [&]
                {
                    search::TfrmFindDlg* find = ShownFind();
                    results = find ? static_cast<int>(find->lsFoundedFiles->Count()) : -1;
                    return find && !find->Searching() && results == 2;
                }))
            Fail("the search of " + startPath + " found " + std::to_string(results) + " files, not 2");
        // Looks for a message of the program even when the count was right, and closes it after
        // noting its text so that it does not stay open.
        rtl::Synchronize(
            [this]
            {
                if (auto* box = maintest::ShownForm<controls::TfrmMsg>())
                {
                    Fail("a message showed: " + box->lblMsg->Caption());
                    box->Close();
                }
            });
    }

    static std::wstring ArgumentAfter(const std::wstring& name) { return maintest::ArgumentAfter(name); }
};

// The left panel on "vfs:\", Enter on "Network", then on "Recycle Bin".
class TNetworkDriver : public maintest::TDriverProblems
{
public:
    void Run()
    {
        DriveThenClose([this] { Drive(); });
    }

private:
    // Null until the main window exists, and also while it has no left panel.
    static fileviews::TFileView* Left()
    {
        mainwindow::TfrmMain* window = maintest::MainWindow();
        return window ? window->FrameLeft() : nullptr;
    }
    // An empty string stands for no panel or no file source, so a comparison with a class name
    // simply fails.
    static std::string SourceClass()
    {
        fileviews::TFileView* left = Left();
        return left && left->GetFileSource() ? left->GetFileSource()->GetClassName() : std::string();
    }
    // Queued instead of run through Synchronize, so the driver can time the answer while the main
    // thread is still busy opening the place. The file is looked up when the call runs, and
    // nothing happens if it is not listed. Only the pointer to the name is captured, so the text
    // must outlive the call; the callers pass string literals.
    static void Choose(const char* name)
    {
        framework::Application::Instance().QueueAsyncCall(
            [name]
            {
                if (fileviews::TFileView* left = Left())
                    if (const fileviews::TDisplayFile* file = left->FindFileByName(name))
                        left->ChooseFile(const_cast<fileviews::TDisplayFile*>(file));
            });
    }
    // Message boxes of the program are closed as they show, their texts kept.
    bool WaitOnMain(const std::function<bool()>& ask, std::chrono::seconds limit)
    {
        // Deals with a message before asking, in the same round, so that a box opened by the last
        // choice does not keep the condition from being reached.
        return maintest::WaitOnMain(
            [&]
            {
                if (auto* box = maintest::ShownForm<controls::TfrmMsg>())
                {
                    m_messages.push_back(box->lblMsg->Caption());
                    box->Close();
                }
                return ask();
            },
            limit);
    }

    void Drive()
    {
        if (!maintest::ShownMainWindow())
            return Fail("no main window");
        if (!WaitOnMain([] { return Left() != nullptr; }, 20s))
            return Fail("no left panel");
        rtl::Synchronize(
            [] { maintest::MainWindow()->CommandTable().ExecuteCommand("cm_OpenVirtualFileSystemList", {}); });
        // The path alone is not enough: the entries may be listed after the path has changed, and
        // Choose does nothing for a name that is not there.
        if (!WaitOnMain([] { return Left()->GetCurrentPath() == "vfs:\\" && Left()->FindFileByName("Network"); }, 20s))
            return Fail("the virtual root did not list \"Network\"");
        // Taken before the choice is queued, so the half second below includes the wait in the
        // queue.
        const auto started = std::chrono::steady_clock::now();
        Choose("Network");
        // Back at once: the panel on the network's list, or still on the root (the system's message shown).
        bool answered = WaitOnMain(
            [&]
            {
                // Staying on the root counts as an answer only after 500 milliseconds, because the
                // panel looks just the same before the queued choice has run. Still on the root
                // after 100 milliseconds means wait on; after 600 it means that the network did
                // not open and the panel is usable again.
                const fileviews::TFileView* left = Left();
                return SourceClass() == "TWinNetFileSource" ||
                       (left->GetCurrentPath() == "vfs:\\" && left->FindFileByName("Recycle Bin") &&
                        std::chrono::steady_clock::now() - started > 500ms);
            },
            5s);
        if (!answered)
            return Fail("\"Network\" did not come back within five seconds: " + SourceClass());
        // With the network's list open the panel has answered, and the step to the recycle bin,
        // which starts from the root, is left out.
        if (SourceClass() == "TWinNetFileSource")
            return;
        Choose("Recycle Bin");
        if (!WaitOnMain([] { return SourceClass() == "TRecycleBinFileSource"; }, 10s))
            Fail("after \"Network\" the panel did not open the recycle bin: " + SourceClass() + " " +
                 Left()->GetCurrentPath());
        // Messages are printed and not counted as failures, since whether the network can be
        // listed depends on the machine.
        for (const std::string& message : m_messages)
            std::fprintf(stderr, "shown: %s\n", message.c_str());
    }

    std::vector<std::string> m_messages;
};

enum class TScenario
{
    Viewer,
    Find,
    Network,
};

// Runs in two processes. The first finds no mark in its command line, prepares the folders and
// starts this executable again; the second finds the mark and runs the real program body with the
// scenario's driver beside it.
void RunProgram(TScenario scenario)
{
    const bool find = scenario == TScenario::Find;
    if (std::wstring(::GetCommandLineW()).find(kChildMark) != std::wstring::npos)
    {
        if (scenario == TScenario::Find)
        {
            TFindDriver driver;
            maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
        }
        else if (scenario == TScenario::Network)
        {
            TNetworkDriver driver;
            maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
        }
        else
        {
            TDriver driver;
            maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
        }
        // The child must stop here, or it would prepare folders and start a further process
        // itself.
        return;
    }
    // The process identifier keeps runs at the same time apart. Identifiers are reused, so a
    // folder left by an earlier run is removed first; otherwise copy_file would fail on files that
    // already exist.
    const fs::path root = fs::temp_directory_path() / ("viewer-program-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(root);
    for (const char* folder : {"cfg", "left", "right"})
        fs::create_directories(root / folder);
    fs::copy_file(fs::u8path(testing_support::TestDataPath("viewer/gif/optimised.gif")),
                  root / "left" / "a-moving.gif");
    fs::copy_file(fs::u8path(testing_support::TestDataPath("viewer/russian-koi8r.txt")),
                  root / "left" / "b-russian.txt");
    std::string utf16 = "\xFE\xFF";
    // Each ASCII character becomes a zero byte and itself, so 'P' turns into 00 50. The braces
    // matter: they build a string of two characters, while parentheses would mean zero copies of
    // c.
    for (const char c : std::string("Plain text in UTF-16, big-endian, with its mark.\n"))
        utf16 += std::string{'\0', c};
    // Binary mode keeps the final line feed as 00 0A. Text mode would put a single 0D before the
    // 0A and break the pairs of bytes.
    std::ofstream(root / "left" / "c-utf16.txt", std::ios::binary) << utf16;
    // The search scenario needs a different left folder, so the three viewer files are dropped
    // again.
    if (find)
    {
        fs::remove_all(root / "left");
        for (const char* folder : {"left/texts", "left/other"})
            fs::create_directories(root / folder);
        // Two of the three files hold the word, one of them with a capital letter, so the expected
        // count of 2 also requires a search that ignores case.
        std::ofstream(root / "left" / "texts" / "one.txt") << "the needle\n";
        std::ofstream(root / "left" / "texts" / "two.txt") << "a Needle too\n";
        std::ofstream(root / "left" / "texts" / "three.txt") << "only hay\n";
    }
    // The child starts with the limit to one instance and the question on quitting switched off,
    // so neither gets in the way of an unattended run.
    std::ofstream(root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
           "</OnlyOneAppInstance><ConfirmQuit>False</ConfirmQuit></Behaviours></Velmora>";
    maintest::RunSelfAsProgram(root, kChildMark,
                               scenario == TScenario::Find      ? L"findprogram"
                               : scenario == TScenario::Network ? L"networkprogram"
                                                                : L"viewerprogram",
                               root / "left", root / "right");
    // With an error code remove_all does not throw, so a file that is still held open does not
    // turn the clean-up into a failure.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

TEST(ViewerProgramGui, F3PlaysAnAnimationAndNDetectsEachTextWithoutAMessage)
{
    RunProgram(TScenario::Viewer);
}

TEST(ViewerProgramGui, TheFindFilesWindowSearchesTheTextsOfAStartFolderTypedThroughDotDot)
{
    RunProgram(TScenario::Find);
}

TEST(ViewerProgramGui, TheNetworkPlaceComesBackAtOnceAndThePanelGoesOn)
{
    RunProgram(TScenario::Network);
}

} // namespace viewerprogram
