// Alt+F7 end to end: the program's own main body in the test process (as the F5 test runs it), the
// left panel on a folder of 200 files; real key presses open the find-files window on that folder,
// type "*.txt" and start the search with Enter; the results arrive, and "Feed to listbox" (Alt+L)
// makes them a new tab of the active panel, in flat view, listing exactly the found files. With our test
// search plug-in configured, real keys also save "*.txt" with the start path as a template on
// "Load/Save", close the window, open a new one from the right panel and load the template back (mask
// and start path); then the plug-in searches the loaded start path and lists every file of the folder.
// And F5 on every file with "*.txt" defined through the options' "Template..." copies the text files.
#define wWinMain RavlenProgramBody
#include "main/Ravlen.cpp"
#undef wWinMain

#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "main/ProgramDriver.h"
#include "main/ProgramProcess.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/rtl/MainThread.h"
#include "tools/search/FindDlg.h"
#include "tools/search/SearchTemplate.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>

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

namespace searchgui
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// RunProgram looks for this text in its own command line: found, the process is the child that
// runs the program body; absent, it is the parent that prepares the folders. RunSelfAsProgram gets
// the same text, so both sides must agree on it.
constexpr wchar_t kChildMark[] = L"--config-dir=";
// The files are numbered from 1000, text1000.txt to text1149.txt, so all numbers have four digits
// and sorting the names as strings keeps the numeric order the expected lists are built in.
constexpr int kTextFiles = 150;
constexpr int kOtherFiles = 50;

// Sorted, so that a listing compares with an expected list whatever order the panel shows. The
// ".." entry is left out, and a null list gives no names, which the waiting loops take as "not
// listed yet".
std::vector<std::string> Names(const std::unique_ptr<filesources::TFiles>& files)
{
    std::vector<std::string> names;
    if (files)
        for (int i = 0; i < files->GetCount(); ++i)
            if (files->GetItem(i)->IsNameValid() && files->GetItem(i)->GetName() != "..")
                names.push_back(files->GetItem(i)->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

// One value for each test below; TDriver::Run picks the script by it.
enum class TScenario
{
    Feed,
    Templates,
    CopyTemplate,
};

// Plays the user beside the running program: it reads controls only inside rtl::Synchronize, acts
// through SendInput, and reports through Fail. "return Fail(...)" ends a script whose later steps
// would make no sense; a bare Fail notes the problem and goes on.
class TDriver : public maintest::TDriverProblems
{
public:
    explicit TDriver(TScenario scenario)
        : m_scenario(scenario)
    {
    }

    void Run()
    {
        // The script is handed over as a callback, so an early return inside it leaves only the
        // callback and DriveThenClose still gets control back.
        DriveThenClose(
            [this]
            {
                if (m_scenario == TScenario::Feed)
                    Drive();
                else if (m_scenario == TScenario::Templates)
                    DriveTemplates();
                else
                    DriveCopyTemplate();
            });
    }

private:
    // A copy of what the windows show at one moment. The defaults stand for "no such window": with
    // no visible find-files window findShown stays false, page -1 and results 0.
    struct TState
    {
        std::vector<std::string> left;
        int tabs = 0;
        int activeTab = -1;
        bool flat = false;
        bool findShown = false;
        bool searching = false;
        int page = -1;
        std::string caption, status, startPath, mask, templateContents;
        int results = 0;
        std::vector<std::string> templates;
        std::string templatePath;
    };

    // Fills the whole snapshot in a single Synchronize call, so its values belong together; two
    // calls of Ask may see different states. Only copies leave the callback, so predicates can
    // examine them without touching a control.
    TState Ask()
    {
        TState state;
        rtl::Synchronize(
            [&state]
            {
                for (framework::Form* form : framework::Screen::Instance().Forms())
                {
                    // A hidden find-files window is passed over, which is how the scripts
                    // recognise that the window has closed.
                    if (auto* find = dynamic_cast<search::TfrmFindDlg*>(form); find && find->Visible())
                    {
                        state.page = find->pgcSearch->ActivePageIndex();
                        state.mask = find->cmbFindFileMask->Text();
                        state.templateContents = find->lblSearchContents->Caption();
                        state.findShown = find->Visible();
                        state.searching = find->Searching();
                        state.caption = find->Caption();
                        state.status = find->lblStatus->Caption();
                        state.startPath = find->cmbFindPathStart->Text();
                        state.results = static_cast<int>(find->lsFoundedFiles->Count());
                    }
                    auto* window = dynamic_cast<mainwindow::TfrmMain*>(form);
                    // Skips other forms, and also a main window whose left view or active notebook
                    // is not there yet; the snapshot then keeps its defaults and the caller polls
                    // again.
                    if (!window || !window->FrameLeft() || !window->ActiveNotebook())
                        continue;
                    state.left = Names(window->FrameLeft()->CloneFiles());
                    state.tabs = window->ActiveNotebook()->PageCount();
                    state.activeTab = window->ActiveNotebook()->ActivePageIndex();
                    state.flat = window->FrameLeft()->FlatView();
                }
                // Read apart from the forms, so saved templates are seen with the find-files
                // window closed too.
                const search::TSearchTemplateList& list = search::SearchTemplates();
                for (int i = 0; i < list.Count(); ++i)
                    state.templates.push_back(list.GetTemplate(i)->GetTemplateName());
                // The first template's path is enough: the script that checks it requires the list
                // to be exactly one template.
                if (list.Count() > 0)
                    state.templatePath = list.GetTemplate(0)->SearchRecord().StartPath;
            });
        return state;
    }

    // Asks for a fresh snapshot about every 50 ms until the predicate holds, and gives false once
    // the limit has passed. The snapshot that satisfied it is not kept; callers that need values
    // call Ask again.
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

    // Sends the whole stroke in one SendInput call, so no other input can slip between its events:
    // with Alt it is Alt down, key down, key up, Alt up; without it just the middle two. The pause
    // gives the program time to handle the stroke before the next.
    void Key(WORD code, bool alt = false)
    {
        std::vector<INPUT> inputs;
        const auto add = [&inputs](WORD key, DWORD flags)
        {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        };
        if (alt)
            add(VK_MENU, 0);
        add(code, 0);
        add(code, KEYEVENTF_KEYUP);
        if (alt)
            add(VK_MENU, KEYEVENTF_KEYUP);
        // SendInput returns how many events it inserted; fewer than asked means that input was
        // blocked. The script continues, and its next wait shows the effect.
        if (::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
            Fail("SendInput failed for key " + std::to_string(code));
        std::this_thread::sleep_for(150ms);
    }

    // Sends characters rather than keys, so the text does not depend on the keyboard layout. It
    // goes to whatever has the focus, so callers first wait until the right field can have it.
    void Type(const std::wstring& text)
    {
        for (const wchar_t c : text)
        {
            // Zeroing matters: with KEYEVENTF_UNICODE the virtual key must be 0 and wScan carries
            // the UTF-16 unit.
            INPUT inputs[2]{};
            inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
            inputs[0].ki.wScan = inputs[1].ki.wScan = c;
            inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
            inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
            ::SendInput(2, inputs, sizeof(INPUT));
            std::this_thread::sleep_for(30ms);
        }
    }

    void Drive()
    {
        HWND window = maintest::ShownMainWindow();
        if (!window)
            return Fail("no main window");
        if (!WaitFor([](const TState& state) { return state.left.size() == kTextFiles + kOtherFiles; }))
            return Fail("the left panel never listed its files");
        // The tab count before the search; the check of the fed tab at the end is relative to it.
        const TState before = Ask();
        ::SetForegroundWindow(window);
        // Key presses go to the foreground window, so the activation needs time to take effect
        // first.
        std::this_thread::sleep_for(300ms);

        Key(VK_F7, true);
        if (!WaitFor([](const TState& state) { return state.findShown; }))
            return Fail("Alt+F7 showed no find-files window");
        std::this_thread::sleep_for(500ms);
        const TState shown = Ask();
        // The panel shows the "left" folder made by RunProgram, so its name must occur in the
        // start path. A mismatch is noted, but the search is still tried.
        if (shown.startPath.find("left") == std::string::npos)
            Fail("the window does not start in the panel's folder: " + shown.startPath);
        // The file mask has the focus.
        Type(L"*.txt");
        Key(VK_RETURN);
        // Both conditions are needed: before the search has begun "not searching" is already true,
        // but with 0 results.
        if (!WaitFor([](const TState& state) { return !state.searching && state.results == kTextFiles; }))
            return Fail("the search did not list the " + std::to_string(kTextFiles) +
                        " text files: " + std::to_string(Ask().results));
        const TState found = Ask();
        // With 150 text files this is "Find files - Finished - Found: 150 - Files: *.txt".
        const std::string caption = "Find files - Finished - Found: " + std::to_string(kTextFiles) + " - Files: *.txt";
        if (found.caption != caption)
            Fail("caption \"" + found.caption + "\"");
        // The scan counts all 200 files, not only the matches. rfind(text, 0) == 0 means "starts
        // with". "Scanned: 200" passes, and so does "Scanned: 200 , Time of scan: 00:" with any
        // ending, since the duration varies; "Scanned: 2000" passes the first test but fails the
        // second.
        const std::string scanned = "Scanned: " + std::to_string(kTextFiles + kOtherFiles);
        if (found.status.rfind(scanned, 0) != 0 ||
            (found.status != scanned && found.status.rfind(scanned + " , Time of scan: 00:", 0) != 0))
            Fail("status \"" + found.status + "\"");

        Key('L', true);
        if (!WaitFor([](const TState& state) { return !state.findShown; }))
            return Fail("Feed to listbox did not close the window");
        std::vector<std::string> expected;
        for (int i = 0; i < kTextFiles; ++i)
            expected.push_back("text" + std::to_string(1000 + i) + ".txt");
        if (!WaitFor(
                [&](const TState& state) {
                    // Tab indexes start at 0, so the old count is the index of a tab appended at
                    // the end: with 1 tab before, there must be 2 now and index 1 active. The list
                    // must match exactly; one .log file among the names would fail it.
                    return state.tabs == before.tabs + 1 && state.activeTab == before.tabs && state.flat &&
                           state.left == expected;
                }))
        {
            const TState end = Ask();
            Fail("the fed tab: " + std::to_string(end.tabs) + " tabs, active " + std::to_string(end.activeTab) +
                 ", flat " + std::to_string(end.flat) + ", " + std::to_string(end.left.size()) + " files");
        }
    }

    // The start path is the thread through this script: it is saved from the left panel, must
    // differ in the window opened from the right panel, and must come back with the template. The
    // last search then relies on the loaded path.
    void DriveTemplates()
    {
        HWND window = maintest::ShownMainWindow();
        if (!window)
            return Fail("no main window");
        if (!WaitFor([](const TState& state) { return state.left.size() == kTextFiles + kOtherFiles; }))
            return Fail("the left panel never listed its files");
        ::SetForegroundWindow(window);
        std::this_thread::sleep_for(300ms);

        // Save "*.txt" with the start path as "Texts".
        Key(VK_F7, true);
        if (!WaitFor([](const TState& state) { return state.findShown; }))
            return Fail("Alt+F7 showed no find-files window");
        std::this_thread::sleep_for(500ms);
        // Taken from the window itself, so later comparisons use the same spelling of the path as
        // the edit field.
        const std::string leftPath = Ask().startPath;
        Type(L"*.txt");
        Key('4', true);
        // Page indexes start at 0, so Alt+4 leads to page 3.
        if (!WaitFor([](const TState& state) { return state.page == 3; }))
            return Fail("Alt+4 did not show \"Load/Save\"");
        Key('V', true);
        // A fixed pause, because TState holds nothing that tells when the name can be typed.
        std::this_thread::sleep_for(800ms);
        Type(L"Texts");
        Key(VK_RETURN);
        // Comparing the whole list also proves that no other template exists, so templatePath,
        // taken from the first one, belongs to "Texts".
        if (!WaitFor(
                [&](const TState& state)
                { return state.templates == std::vector<std::string>{"Texts"} && state.templatePath == leftPath; }))
            return Fail("no template \"Texts\" with the start path " + leftPath + ": " +
                        std::to_string(Ask().templates.size()) + " templates, path " + Ask().templatePath);
        const std::string shown = Ask().templateContents;
        if (shown != "\"*.txt\" -> \"" + leftPath + "\"")
            Fail("the description reads " + shown);

        // Closed before any search, the window goes; a new one from the right panel loads the template.
        Key(VK_ESCAPE);
        if (!WaitFor([](const TState& state) { return !state.findShown; }))
            return Fail("Escape did not close the find-files window");
        // Tab moves to the right panel, so the next window starts in another folder.
        Key(VK_TAB);
        std::this_thread::sleep_for(300ms);
        Key(VK_F7, true);
        if (!WaitFor([](const TState& state) { return state.findShown; }))
            return Fail("Alt+F7 from the right panel showed no window");
        std::this_thread::sleep_for(500ms);
        // If both windows started in the same folder, finding leftPath after loading would not
        // prove that the template supplied it.
        if (Ask().startPath == leftPath)
            Fail("the new window starts in the left folder already");
        Key('4', true);
        if (!WaitFor([](const TState& state) { return state.page == 3; }))
            return Fail("Alt+4 did not show \"Load/Save\" again");
        Key('O', true);
        if (!WaitFor([&](const TState& state) { return state.mask == "*.txt" && state.startPath == leftPath; }))
            return Fail("loading the template gave the mask \"" + Ask().mask + "\" and the start path " +
                        Ask().startPath);

        // The plug-in searches the loaded start path: every file of the folder.
        Key('3', true);
        std::this_thread::sleep_for(300ms);
        Key('U', true);
        std::this_thread::sleep_for(300ms);
        Key(VK_F9);
        // The count tells which search ran: the loaded mask "*.txt" alone would give 150, while
        // the plug-in lists all 200 files.
        if (!WaitFor([](const TState& state) { return !state.searching && state.results == kTextFiles + kOtherFiles; }))
            return Fail("the plug-in's search listed " + std::to_string(Ask().results) + " results");
        // Only the beginning is compared; what follows the count is left open.
        if (Ask().caption.rfind("Find files - Finished - Found: " + std::to_string(kTextFiles + kOtherFiles), 0) != 0)
            Fail("caption \"" + Ask().caption + "\"");
        Key(VK_ESCAPE);
        // The result is dropped on purpose: everything to be tested has been checked, and this
        // only gives the window time to close.
        WaitFor([](const TState& state) { return !state.findShown; });
    }

    // The centre of a shown control of that name, on the screen; none when no window shows one.
    std::optional<POINT> ControlCentre(const char* name)
    {
        // Stays empty when nothing matches, so callers can poll until the control appears.
        std::optional<POINT> centre;
        rtl::Synchronize(
            [&]
            {
                // A std::function, because the lambda has to call itself. It walks the tree depth
                // first and returns the first match.
                std::function<framework::Control*(framework::Control&)> find =
                    [&](framework::Control& parent) -> framework::Control*
                {
                    for (framework::Control* child : parent.Controls())
                    {
                        // A hidden control of that name does not end the search; its children and
                        // the remaining siblings are still tried.
                        if (child->Name() == name && child->IsVisible())
                            return child;
                        if (framework::Control* found = find(*child))
                            return found;
                    }
                    return nullptr;
                };
                // The loop does not stop at a hit, so with matches in several visible forms the
                // last form in the list wins.
                for (framework::Form* form : framework::Screen::Instance().Forms())
                    if (form->Visible())
                        if (framework::Control* control = find(*form))
                        {
                            // Worked out inside the callback, while the control surely exists;
                            // only the point is carried out.
                            const framework::Point point =
                                control->ClientToScreen({control->Width() / 2, control->Height() / 2});
                            centre = POINT{point.x, point.y};
                        }
            });
        return centre;
    }

    // Moves, presses and releases in one batch. All three events carry the same position, so press
    // and release both land on the point.
    void Click(POINT point)
    {
        const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
        INPUT inputs[3]{};
        for (INPUT& input : inputs)
        {
            input.type = INPUT_MOUSE;
            // Absolute mouse coordinates run from 0 to 65535 across the primary screen, so the
            // last pixel maps to 65535. On a screen 1024 wide, x = 512 gives 512 * 65535 / 1023 =
            // 32799. The max keeps the divisor from being 0.
            input.mi.dx = point.x * 65535 / std::max(1, width - 1);
            input.mi.dy = point.y * 65535 / std::max(1, height - 1);
            input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
        }
        inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
        inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
        if (::SendInput(3, inputs, sizeof(INPUT)) != 3)
            Fail("SendInput failed for a click");
        std::this_thread::sleep_for(300ms);
    }

    // The template editor is the same form class as the ordinary find-files window; only Mode
    // tells them apart. The handle is written only when the editor is shown, so callers should
    // initialise it.
    bool EditTemplateShown(HWND* handle = nullptr)
    {
        bool shown = false;
        rtl::Synchronize(
            [&shown, handle]
            {
                for (framework::Form* form : framework::Screen::Instance().Forms())
                    if (auto* find = dynamic_cast<search::TfrmFindDlg*>(form);
                        find && find->Visible() && find->Mode() == search::TFindDlgMode::EditTemplate)
                    {
                        shown = true;
                        if (handle)
                            *handle = find->Handle();
                    }
            });
        return shown;
    }

    // F5 on every file, the options' "Template..." defines "*.txt": only the text files are copied.
    void DriveCopyTemplate()
    {
        HWND window = maintest::ShownMainWindow();
        if (!window)
            return Fail("no main window");
        if (!WaitFor([](const TState& state) { return state.left.size() == kTextFiles + kOtherFiles; }))
            return Fail("the left panel never listed its files");
        ::SetForegroundWindow(window);
        std::this_thread::sleep_for(300ms);
        // Selects all 200 files, so that only the template can keep the .log files out of the
        // copy.
        Chord(VK_CONTROL, 'A');
        Key(VK_F5);
        std::optional<POINT> options;
        const auto until = std::chrono::steady_clock::now() + 20s;
        // TState knows nothing of the copy dialog, so its options button serves as the sign that
        // it is open.
        while (!(options = ControlCentre("btnOptions")) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(100ms);
        if (!options)
            return Fail("F5 showed no copy dialog");
        std::this_thread::sleep_for(500ms);
        Key('P', true);
        std::optional<POINT> templateButton;
        // At most 40 tries with 100 ms between them, about 4 seconds, for the options to unfold
        // after Alt+P.
        for (int i = 0; i < 40 && !(templateButton = ControlCentre("btnSearchTemplate")); ++i)
            std::this_thread::sleep_for(100ms);
        if (!templateButton)
            return Fail("the copy dialog's options show no \"Template...\" button");
        Click(*templateButton);
        for (int i = 0; i < 100 && !EditTemplateShown(); ++i)
            std::this_thread::sleep_for(100ms);
        HWND editor = nullptr;
        // Asked once more, because the loop also ends when its tries run out, and to get the
        // handle needed for the activation.
        if (!EditTemplateShown(&editor))
            return Fail("\"Template...\" opened no template window");
        // Xvfb has no window manager to activate the new window as a desktop would.
        ::SetForegroundWindow(editor);
        std::this_thread::sleep_for(500ms);
        Type(L"*.txt");
        // A click: the character of an Enter would reach the copy dialog's focused "Template..." after.
        const std::optional<POINT> use = ControlCentre("btnUseTemplate");
        if (!use)
            return Fail("the template window has no \"Use template\"");
        Click(*use);
        // Waits for the editor to go before the copy dialog is used again.
        for (int i = 0; i < 100 && EditTemplateShown(); ++i)
            std::this_thread::sleep_for(100ms);
        if (EditTemplateShown())
            return Fail("\"Use template\" left the template window open");
        // The copy dialog's OK: Enter would press "Template...", which has the focus.
        std::this_thread::sleep_for(500ms);
        // Looked up only now, since the dialog's layout may have changed since it opened.
        const std::optional<POINT> ok = ControlCentre("btnOK");
        if (!ok)
            return Fail("the copy dialog has gone");
        Click(*ok);
        // The sorted names in the target folder. With the error_code overload a folder that cannot
        // be opened gives an empty list instead of an exception.
        const auto copied = [this]
        {
            std::vector<std::string> names;
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(m_right, ignored))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            return names;
        };
        std::vector<std::string> expected;
        for (int i = 0; i < kTextFiles; ++i)
            expected.push_back("text" + std::to_string(1000 + i) + ".txt");
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        // Files arrive one by one, so the full list is awaited: a missing text file keeps the loop
        // going, and so does an extra .log file, until the deadline.
        while (copied() != expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(200ms);
        if (copied() != expected)
            Fail("the right folder " + m_right.string() + " holds " + std::to_string(copied().size()) +
                 " files, not the " + std::to_string(kTextFiles) + " text files" +
                 (ControlCentre("btnOptions") ? "; the copy dialog is still open" : ""));
    }

    // Like Key, but with any modifier: events 0 and 3 are the modifier's press and release, 1 and
    // 2 the key's, so the modifier is held around the whole key stroke.
    void Chord(WORD modifier, WORD code)
    {
        INPUT inputs[4]{};
        for (INPUT& input : inputs)
            input.type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = inputs[3].ki.wVk = modifier;
        inputs[1].ki.wVk = inputs[2].ki.wVk = code;
        inputs[2].ki.dwFlags = inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
        if (::SendInput(4, inputs, sizeof(INPUT)) != 4)
            Fail("SendInput failed for a chord");
        std::this_thread::sleep_for(300ms);
    }

public:
    // Set by RunInThisProcess before the driver starts; DriveCopyTemplate reads it to see what was
    // copied.
    fs::path m_right;

private:
    TScenario m_scenario;
};

// The child's side of a test: the driver is prepared completely before the program body starts
// beside it.
void RunInThisProcess(TScenario scenario)
{
    TDriver driver(scenario);
    // The right panel's folder, as the parent named it on the command line.
    int count = 0;
    if (LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count))
    {
        // Compares the argument before each one with "-R", so it starts at 1 and a trailing "-R"
        // without a value is ignored.
        for (int i = 1; i < count; ++i)
            if (std::wstring(arguments[i - 1]) == L"-R")
                driver.m_right = fs::path(arguments[i]);
        ::LocalFree(arguments);
    }
    // RavlenProgramBody is the program's wWinMain, renamed by the macro around the include at the
    // top so that it can be called like a plain function.
    maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
}

// The plug-in is looked for beside the test executable, in testplugins, so the result does not
// depend on the current directory.
std::string PluginPath()
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const fs::path folder = fs::path(std::wstring(exe, length)).parent_path();
    return (folder / "testplugins" / "testrsx.rsx").string();
}

// Each test body runs twice: the parent builds a folder tree and starts this executable again, and
// the child comes back here and drives the program.
void RunProgram(TScenario scenario, const wchar_t* name)
{
    // Must come before any setup: a child that got past it would build a tree of its own and start
    // yet another process.
    if (std::wstring(::GetCommandLineW()).find(kChildMark) != std::wstring::npos)
        return RunInThisProcess(scenario);

    // The process id keeps test runs at the same time apart; ids are reused, so a tree left by an
    // earlier run is removed first.
    const fs::path root = fs::temp_directory_path() / ("search-gui-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(root);
    for (const char* folder : {"cfg", "left", "right"})
        fs::create_directories(root / folder);
    for (int i = 0; i < kTextFiles; ++i)
        std::ofstream(root / "left" / ("text" + std::to_string(1000 + i) + ".txt")) << "x";
    // These do not match "*.txt" but are still scanned, which makes wrong filtering visible in the
    // counts.
    for (int i = 0; i < kOtherFiles; ++i)
        std::ofstream(root / "left" / ("other" + std::to_string(i) + ".log")) << "x";
    // The stream is a temporary, closed at the end of the statement, so the configuration is
    // completely written before the child starts. ConfirmQuit is off so that closing the program
    // asks no question.
    std::ofstream(root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
           "</OnlyOneAppInstance><ConfirmQuit>False</ConfirmQuit></Behaviours><Plugins><RsxPlugins><RsxPlugin>"
           "<Name>TestRsx</Name><Path>"
        << PluginPath()
        << "</Path><Description>lists a folder</Description></RsxPlugin></RsxPlugins></Plugins></Velmora>";
    maintest::RunSelfAsProgram(root, kChildMark, name, root / "left", root / "right");
    // A folder that cannot be removed is no reason to fail the test or to throw.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

TEST(MainWindowSearchGui, AltF7FindsFilesAndFeedsThemToANewTab)
{
    // The scenario takes effect only in the child; the parent uses just the name, which it passes
    // on to RunSelfAsProgram.
    RunProgram(TScenario::Feed, L"searchgui");
}

TEST(MainWindowSearchGui, ATemplateIsSavedAndLoadedAndAPluginFillsTheResults)
{
    RunProgram(TScenario::Templates, L"templatesgui");
}

TEST(MainWindowSearchGui, TheCopyDialogsTemplateCopiesOnlyItsFiles)
{
    RunProgram(TScenario::CopyTemplate, L"copytemplategui");
}

} // namespace searchgui
