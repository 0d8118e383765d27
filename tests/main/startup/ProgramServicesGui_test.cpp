// What the program's start-up installs, seen from the screen: the program's own main body in a second
// process of this test, its left panel on a folder of the test's own. A driver thread presses the real
// keys and asks the window on its main thread what it shows: the file sources' errors in an error box,
// a checksum written with the dialog's defaults, and a Lua content plug-in that still gives its value
// after the configuration that lists it was saved and loaded again.
#define wWinMain RavlenProgramBody
#include "main/Ravlen.cpp"
#undef wWinMain

#include "config/SpecialDir.h"
#include "controls/CheckSumCalcForm.h"
#include "controls/MsgForm.h"
#include "filesources/filesystem/FileSystemExecuteOperation.h"
#include "filesources/plugins/WdxHost.h"
#include "filesources/plugins/WdxModule.h"
#include "fileviews/FileView.h"
#include "main/ProgramDriver.h"
#include "main/ProgramProcess.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A namespace of its own: the program's body brings its anonymous namespace into this file.
namespace programservicesgui
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Its presence in the command line marks the program's process. The text behind it, up to the
// closing quote, is the configuration folder, from which the driver finds the test's root.
constexpr wchar_t kChildMark[] = L"--config-dir=";

// Acts on the program from a thread beside its main thread. Whatever touches a window object goes
// to the main thread through rtl::Synchronize, while keys and clicks are sent or posted from the
// driver's own thread. Fail records a problem but does not stop the steps, so a step that cannot
// go on has to return by itself.
class TDriver : public maintest::TDriverProblems
{
public:
    TDriver(fs::path root, std::function<void(TDriver&)> steps)
        : m_root(std::move(root))
        , m_steps(std::move(steps))
    {
    }

    void Run()
    {
        // The steps start only once the main window shows and the left panel has its files, so
        // they never meet a half-started program. The second function closes boxes that are still
        // open, five at most, so a box that keeps coming back cannot hold it for ever.
        DriveThenClose(
            [this]
            {
                if (!(m_window = maintest::ShownMainWindow()))
                    return Fail("no main window");
                if (!WaitUntil([this] { return LeftListed(); }))
                    return Fail("the left panel never listed its folder");
                m_steps(*this);
            },
            [this]
            {
                for (int i = 0; i < 5 && ShownBoxText(); ++i)
                {
                    CloseBox();
                    // Gives a box queued behind the closed one time to show before the loop looks
                    // again.
                    std::this_thread::sleep_for(300ms);
                }
            });
    }

    const fs::path& Root() const { return m_root; }

    // The condition runs on the calling thread, so one that reads window objects has to go through
    // Synchronize itself.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = 30s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (done())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        // One more look after the limit, so a condition met during the last sleep still counts.
        return done();
    }

    // Runs on the main thread with the main window; never for a call that opens a modal window.
    void OnWindow(const std::function<void(mainwindow::TfrmMain&)>& act)
    {
        // Callers hand in references to their own locals, which works because Synchronize does not
        // return before the main thread has run the function.
        rtl::Synchronize(
            [&act]
            {
                // Without a main window the function is not called and the caller keeps its
                // starting value: LeftListed then answers false.
                if (mainwindow::TfrmMain* window = maintest::MainWindow())
                    act(*window);
            });
    }

    // The text of the error or message box that shows, if one does.
    std::optional<std::string> ShownBoxText()
    {
        // No value means that no box shows; an empty string means a box without text. The
        // archive's step reports the two differently.
        std::optional<std::string> text;
        rtl::Synchronize(
            [&text]
            {
                if (auto* box = maintest::ShownForm<controls::TfrmMsg>())
                    text = box->lblMsg->Text();
            });
        return text;
    }

    // Its first button, as a click would.
    void CloseBox()
    {
        HWND button = nullptr;
        rtl::Synchronize(
            [&button]
            {
                if (auto* shown = maintest::ShownForm<controls::TfrmMsg>(); shown && !shown->buttons.empty())
                    button = shown->buttons.front()->Handle();
            });
        // Posted and not sent, so this thread does not wait inside the click's handler. The box
        // counts as closed once the button's window is gone.
        if (button)
            ::PostMessageW(button, BM_CLICK, 0, 0);
        // If no button was found the handle is null, IsWindow answers false and the wait ends at
        // once.
        if (!WaitUntil([this, button] { return !::IsWindow(button); }, 10s))
            Fail("the message box did not close");
    }

    // The main window in front, the left panel focused with its cursor on the file.
    void CursorOn(const std::string& name)
    {
        ::SetForegroundWindow(m_window);
        // The key from PressEnter goes to whichever window has the keyboard, so the main window
        // must be in front before any key is pressed.
        if (!WaitUntil([this] { return ::GetForegroundWindow() == m_window; }, 5s))
            Fail("the main window did not come to the front");
        OnWindow(
            [&name](mainwindow::TfrmMain& window)
            {
                window.FrameLeft()->SetFocus();
                window.FrameLeft()->SetActiveFile(name);
            });
        // Focus and cursor are waited for and not taken as set, because Enter on another file
        // would test something else.
        if (!WaitUntil([this, &name] { return LeftFocusedOn(name); }, 5s))
            Fail("the left panel's cursor did not reach " + name);
    }

    void PressEnter()
    {
        // Key down and key up go in as one batch, so no other input comes between them. SendInput
        // returns the number of events it inserted, hence the comparison with 2.
        INPUT inputs[2]{};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = inputs[1].ki.wVk = VK_RETURN;
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        if (::SendInput(2, inputs, sizeof(INPUT)) != 2)
            Fail("SendInput failed");
    }

    // What happened after the step: the texts of the boxes it showed, one after the other (each then
    // closed), else nothing.
    std::optional<std::string> BoxAfter(const std::function<void()>& step)
    {
        // Waits up to 20 s for the first box but only 1 s for each that follows. Two boxes come
        // back as one text with a line break between them.
        step();
        if (!WaitUntil([this] { return ShownBoxText().has_value(); }, 20s))
            return std::nullopt;
        std::string texts;
        // Three boxes at most, so an endless chain cannot hold the driver; a fourth is left open.
        for (int i = 0; i < 3; ++i)
        {
            const std::optional<std::string> text = ShownBoxText();
            // Reached when the short wait at the end of the loop ran out without another box.
            if (!text)
                break;
            texts += (texts.empty() ? "" : "\n") + *text;
            CloseBox();
            // A box that follows comes from the same step's queue.
            WaitUntil([this] { return ShownBoxText().has_value(); }, 1s);
        }
        return texts;
    }

private:
    bool LeftListed()
    {
        bool listed = false;
        OnWindow(
            [&listed](mainwindow::TfrmMain& window)
            {
                const std::unique_ptr<filesources::TFiles> files = window.FrameLeft()->CloneFiles();
                // One entry is not enough, so a test has to put at least two files into the left
                // folder or the driver never gets to its steps.
                listed = files && files->GetCount() > 1;
            });
        return listed;
    }

    bool LeftFocusedOn(const std::string& name)
    {
        bool on = false;
        OnWindow(
            [&on, &name](mainwindow::TfrmMain& window)
            {
                const HWND view = window.FrameLeft()->Handle();
                // GetFocus knows only the windows of the calling thread, so it has to be asked on
                // the main thread; from the driver's thread it would answer null.
                const HWND focus = ::GetFocus();
                const std::unique_ptr<filesources::TFile> active = window.FrameLeft()->CloneActiveFile();
                // The keyboard may belong to a control inside the view, so a window below it
                // counts as well as the view itself.
                on = focus && (focus == view || ::IsChild(view, focus)) && active && active->GetName() == name;
            });
        return on;
    }

    // The test's own folder, read from the command line, so both processes work on the same files.
    fs::path m_root;
    std::function<void(TDriver&)> m_steps;
    HWND m_window = nullptr;
};

// The child's side: the program's body beside the driver of the test that started it.
void RunInThisProcess(const std::function<void(TDriver&)>& steps)
{
    const std::wstring commandLine = ::GetCommandLineW();
    // The array's size counts the closing zero, hence the minus one: start is the first character
    // of the folder. With "--config-dir=C:\t\cfg" in quotes the text up to the quote is C:\t\cfg,
    // and its parent C:\t is the root. The mark must be there, which the tests make sure of by
    // asking IsChild first.
    const auto start = commandLine.find(kChildMark) + std::size(kChildMark) - 1;
    const auto end = commandLine.find(L'"', start);
    TDriver driver(fs::path(commandLine.substr(start, end - start)).parent_path(), steps);
    // The program's wWinMain, which the define at the top turned into an ordinary function.
    maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
}

// Both processes run the same test body, and this decides the role: true in the started program,
// where the body drives the window, and false in the test, which prepares the files and starts it.
bool IsChild()
{
    return std::wstring(::GetCommandLineW()).find(kChildMark) != std::wstring::npos;
}

// Each test plays two roles. The test's process makes the folders, files and configuration and
// then starts itself as the program; the second process enters the same test and runs the driver's
// steps. Variables are not shared between the two, so whatever one must tell the other goes
// through the command line or through files below the root.
class ProgramServicesGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program's process must not clear the folder it was given. Its m_root stays empty, so
        // the steps have to use the driver's Root instead.
        if (IsChild())
            return;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests and parallel runs apart. Ids come round
        // again, so a folder left under the same name is removed first.
        m_root = fs::temp_directory_path() /
                 (std::string("program-services-") + test->name() + "-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        for (const char* folder : {"cfg", "left", "right"})
            fs::create_directories(m_root / folder);
    }
    void TearDown() override
    {
        if (IsChild())
            return;
        // A removal that fails is not thrown, so a file still held open does not turn a passed
        // test into a failed one.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    void WriteConfig(const std::string& inside = {})
    {
        // The quit question is off so that closing needs no answer, and the single-instance option
        // is off so that a program already running does not take over the start. The text in
        // `inside` goes in as ready XML, without escaping. The stream is a temporary, so the file
        // is complete when the statement ends.
        std::ofstream(m_root / "cfg" / "ravlen.xml")
            << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
               "</OnlyOneAppInstance><ConfirmQuit>False</ConfirmQuit></Behaviours>"
            << inside << "</Velmora>";
    }

    void RunProgram(const wchar_t* serverName)
    {
        // The root stays the same from call to call, so a second start in one test finds the
        // configuration that the first one saved.
        maintest::RunSelfAsProgram(m_root, kChildMark, serverName, m_root / "left", m_root / "right");
    }

    fs::path m_root;
};

// Each of these went to a service nobody installed, so the user saw nothing at all.
TEST_F(ProgramServicesGui, TheFileSourcesErrorsReachAnErrorBox)
{
    if (IsChild())
        return RunInThisProcess(
            [](TDriver& driver)
            {
                // The system refuses to open this one file: Wine opens every file with some program.
                rtl::Synchronize(
                    []
                    {
                        // The hooks are set as one group, so the present ones are taken out, one
                        // is changed and the group goes back. Installing a group with this hook
                        // alone would drop the others. It all happens in one call on the main
                        // thread, which therefore opens no file in between.
                        filesources::TExecuteOperationHooks hooks = filesources::SetExecuteOperationHooks({});
                        hooks.openWithAssociatedProgram = [](const std::string& path) {
                            return path.ends_with("cannot-open.dat") ? false
                                                                     : foundation::OpenWithAssociatedProgram(path);
                        };
                        filesources::SetExecuteOperationHooks(std::move(hooks));
                    });
                driver.CursorOn("cannot-open.dat");
                if (const auto text = driver.BoxAfter([&] { driver.PressEnter(); }); !text)
                    driver.Fail("Enter on a file the system does not open showed no error");
                else if (text->find("Cannot open existing file") == std::string::npos)
                    driver.Fail("the failed execute's box says: " + *text);

                driver.CursorOn("broken.zip");
                if (const auto text = driver.BoxAfter([&] { driver.PressEnter(); }); !text)
                    driver.Fail("Enter on an archive that cannot be opened showed no error");
                else if (text->empty())
                    driver.Fail("the archive's error box says nothing");

                // The command line's "cd" to a file system no plug-in serves.
                const auto text = driver.BoxAfter(
                    [&]
                    {
                        // Queued and not synchronized: the command opens a box, and Synchronize
                        // would hold this thread until that box closed, which is this thread's own
                        // job.
                        rtl::Queue(
                            []
                            {
                                if (mainwindow::TfrmMain* window = maintest::MainWindow())
                                    window->ExecuteCommandLine("cd wfx://NoSuchFileSystem/", false);
                            });
                    });
                // The command line's own "change directory failed" box showed before as well.
                const std::string changeFailed = filesources::FormatChangeDirFailed("wfx://NoSuchFileSystem/");
                // The boxes' texts are read line by line. A line counts only if it names the file
                // system and is not the command line's own message, so that message alone does not
                // pass.
                bool named = false;
                std::istringstream lines(text.value_or(""));
                for (std::string line; std::getline(lines, line);)
                    named = named || (line != changeFailed && line.find("NoSuchFileSystem") != std::string::npos);
                if (!named)
                    driver.Fail("a plug-in file system that does not open showed no error of its own: " +
                                text.value_or("no box"));
            });

    std::ofstream(m_root / "left" / "cannot-open.dat") << "the system does not open this";
    // The file starts with the bytes of a zip entry and goes on as plain text, so it looks like an
    // archive but cannot be read as one.
    std::ofstream(m_root / "left" / "broken.zip", std::ios::binary) << "PK\x03\x04 this is no archive at all";
    WriteConfig();
    RunProgram(L"services-errors");
}

// A packer the configuration names but that is not on the disk says so when its archive is opened.
TEST_F(ProgramServicesGui, APackerConfiguredButMissingSaysSoWhenUsed)
{
    if (IsChild())
        return RunInThisProcess(
            [](TDriver& driver)
            {
                driver.CursorOn("some.zzz");
                const auto text = driver.BoxAfter([&] { driver.PressEnter(); });
                if (!text)
                    driver.Fail("Enter on an archive of a missing packer showed no error");
                else if (text->find("missing-packer.wcx64") == std::string::npos)
                    driver.Fail("the error does not name the packer: " + *text);
            });

    std::ofstream(m_root / "left" / "some.zzz", std::ios::binary) << "an archive of the missing packer";
    // The second file is there for the driver, which waits for more than one entry in the left
    // panel.
    std::ofstream(m_root / "left" / "other.txt") << "other";
    // Ties the ending zzz to a packer whose path is never written to, so Enter on some.zzz leads
    // to a file that is not there.
    WriteConfig("<Plugins><WcxPlugins><WcxPlugin Enabled=\"True\"><ArchiveExt>zzz</ArchiveExt><Path>" +
                (m_root / "missing-packer.wcx64").string() +
                "</Path><Flags>0</Flags></WcxPlugin></WcxPlugins></Plugins>");
    RunProgram(L"services-packer");
}

// A path field's menu of special folders: the panels' paths and the hot list's entries, which reach
// it only through what start-up installs.
TEST_F(ProgramServicesGui, APathFieldsMenuTakesThePanelsPathsAndTheHotList)
{
    if (IsChild())
        return RunInThisProcess(
            [](TDriver& driver)
            {
                // Takes the place of a path field: the menu's items read and set its text through
                // the interface, so no dialog has to be opened.
                struct TEdit : config::PathEditTarget
                {
                    std::string GetText() const override { return text; }
                    void SetText(const std::string& value) override { text = value; }
                    std::string text = "C:\\elsewhere\\";
                };
                // The first item, below `menu`, whose tag or caption answers.
                const std::function<const config::TMenuItemModel*(
                    const config::TMenuItemModel&, const std::function<bool(const config::TMenuItemModel&)>&)>
                    find =
                        [&find](const config::TMenuItemModel& menu, const auto& wanted) -> const config::TMenuItemModel*
                {
                    for (const config::TMenuItemModel& item : menu.items)
                    {
                        // A submenu's heading may fit by caption yet have no click handler; it is
                        // passed over and the items below it are searched.
                        if (wanted(item) && item.onClick)
                            return &item;
                        if (const config::TMenuItemModel* found = find(item, wanted))
                            return found;
                    }
                    return nullptr;
                };
                std::vector<std::string> texts;
                rtl::Synchronize(
                    [&]
                    {
                        config::TSpecialDirList* list = config::gSpecialDirList();
                        // The list of texts then stays empty, and the comparison further down
                        // reports it.
                        if (!list)
                            return;
                        TEdit edit;
                        list->SetMenuTarget(&edit, config::kTargetFolder);
                        config::TMenuItemModel menu;
                        list->PopulateMenu(menu, 0);
                        // In the order of the expected paths: tag 2 for the active panel, tag 3
                        // for the inactive one, then the hot-list entry by its caption.
                        for (const auto& wanted :
                             std::vector<std::function<bool(const config::TMenuItemModel&)>>{
                                 [](const config::TMenuItemModel& item) { return item.tag == 2; },
                                 [](const config::TMenuItemModel& item) { return item.tag == 3; },
                                 [](const config::TMenuItemModel& item)
                                 { return item.caption.find("Work") != std::string::npos; }})
                        {
                            edit.text = "C:\\elsewhere\\";
                            if (const config::TMenuItemModel* item = find(menu, wanted))
                                item->onClick(*item);
                            texts.push_back(edit.text);
                        }
                        // The edit is a local of this function while the list lives on, so the
                        // list has to let go of the pointer before the function ends.
                        list->SetMenuTarget(nullptr, config::kTargetFolder);
                    });
                // The menu's paths end in a backslash, which the path type does not add by itself.
                const std::vector<std::string> expected = {(driver.Root() / "left").string() + "\\",
                                                           (driver.Root() / "right").string() + "\\",
                                                           "C:\\work\\place\\"};
                if (texts != expected)
                {
                    std::string shown;
                    for (const std::string& text : texts)
                        shown += " \"" + text + "\"";
                    driver.Fail("active, inactive and hot-list paths came out as" + shown);
                }
            });

    std::ofstream(m_root / "left" / "a.txt") << "a";
    std::ofstream(m_root / "left" / "b.txt") << "b";
    std::ofstream(m_root / "cfg" / "localconfig.xml")
        << "<?xml version=\"1.0\"?><Velmora><DirectoryHotList><HotDir Name=\"Work\" Path=\"C:\\work\\place\\\"/>"
           "</DirectoryHotList></Velmora>";
    WriteConfig();
    RunProgram(L"services-specialdirs");
}

// The dialog's defaults write one checksum file, named as the dialog proposes, beside the file.
TEST_F(ProgramServicesGui, CalculateChecksumWithTheDefaultsWritesTheProposedFile)
{
    if (IsChild())
        return RunInThisProcess(
            [](TDriver& driver)
            {
                driver.CursorOn("single.txt");
                // Queued, so this thread stays free to find the dialog and press its button while
                // the command is still running.
                rtl::Queue(
                    []
                    {
                        if (mainwindow::TfrmMain* window = maintest::MainWindow())
                            window->CommandTable().ExecuteCommand("cm_CheckSumCalc", {});
                    });
                HWND ok = nullptr;
                std::string proposed;
                driver.WaitUntil(
                    [&]
                    {
                        // Handle and proposed name are read in the same call, so both belong to
                        // the dialog that is open at that moment.
                        rtl::Synchronize(
                            [&]
                            {
                                if (auto* dialog = maintest::ShownForm<controls::TfrmCheckSumCalc>())
                                {
                                    ok = dialog->btnOK->Handle();
                                    proposed = dialog->edtSaveTo->Text();
                                }
                            });
                        return ok != nullptr;
                    });
                if (!ok)
                    return driver.Fail("the checksum dialog did not show");
                const fs::path expected = driver.Root() / "left" / "single.txt.blake3";
                // Compared as paths and not as texts, so the kind of slash makes no difference. A
                // wrong proposal is reported, and the steps go on.
                if (fs::path(framework::Widen(proposed)) != expected)
                    driver.Fail("the dialog proposed " + proposed);
                ::PostMessageW(ok, BM_CLICK, 0, 0);
                // BLAKE3 of "abc", as b3sum gives it.
                const std::string digest = "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85";
                // The digest and the name are looked for separately, so the exact form of the line
                // is not part of the check. A file caught half written simply fails until the next
                // look.
                const auto hasLine = [&]
                {
                    const std::string text = maintest::ReadFile(expected);
                    return text.find(digest) != std::string::npos && text.find("single.txt") != std::string::npos;
                };
                // An error box ends the wait as well, so a failure does not cost the full 30 s.
                const bool written = driver.WaitUntil([&] { return hasLine() || driver.ShownBoxText(); });
                if (const auto text = driver.ShownBoxText())
                    driver.Fail("the checksum failed: " + *text);
                else if (!written)
                    driver.Fail("no checksum file: " + maintest::ReadFile(expected));
            });

    // Binary and without a line end, since the digest belongs to exactly the three bytes "abc".
    std::ofstream(m_root / "left" / "single.txt", std::ios::binary) << "abc";
    std::ofstream(m_root / "left" / "other.txt") << "other";
    WriteConfig();
    RunProgram(L"services-checksum");
}

// A Lua content plug-in added in one run is saved with the configuration and gives its value in the
// next: the saved list loads after the ".lua" factory is in place. The next run's start-up check finds
// no module made before it.
TEST_F(ProgramServicesGui, ALuaContentPluginGivesItsValueAfterARestart)
{
    // Gives an empty string when the module is not in the list, does not load or no file is
    // active; the comparison with the greeting then fails and shows it.
    const auto valueOfField = []
    {
        std::string value;
        rtl::Synchronize(
            [&value]
            {
                filesources::TWDXModule* module =
                    filesources::ConfiguredContentModules().GetWdxModuleByName("luagreeting");
                // Being in the list does not mean being loaded, so the module is loaded here when
                // it is needed.
                if (module && (module->IsLoaded() || module->LoadModule()))
                {
                    std::unique_ptr<filesources::TFile> file;
                    if (mainwindow::TfrmMain* window = maintest::MainWindow())
                        file = window->FrameLeft()->CloneActiveFile();
                    if (file)
                        value = module->CallContentGetValueByIndex(file->GetFullPath(), 0, 0, 0);
                }
            });
        return value;
    };
    if (IsChild())
        return RunInThisProcess(
            [&valueOfField](TDriver& driver)
            {
                // The same steps serve both runs, and the marker file tells them apart. The second
                // run must not add the plug-in itself, or it would hide a saved list that was not
                // loaded.
                const bool second = fs::exists(driver.Root() / "second-run");
                const std::string script = (driver.Root() / "greeting.lua").string();
                if (!second)
                    rtl::Synchronize(
                        [&script]
                        { filesources::ConfiguredContentModules().Add("luagreeting", script, "EXT=\"TXT\""); });
                driver.CursorOn("single.txt");
                const std::string value = valueOfField();
                // The script answers with the part after the last backslash of the path it gets,
                // so this text also shows that it was called with the file under the cursor.
                if (value != "hello from single.txt")
                    driver.Fail(std::string(second ? "after the restart" : "when added") + " the field gave \"" +
                                value + "\"");
            });

    // Only index 0 has a field; any other index gives empty texts and 0.
    std::ofstream(m_root / "greeting.lua")
        << "function ContentGetSupportedField(i) if i == 0 then return 'Greeting', '', 8 end return '', '', 0 end\n"
           "function ContentGetDetectString() return 'EXT=\"TXT\"' end\n"
           "function ContentGetValue(f, i) if i == 0 then return 'hello from ' .. f:match('[^\\\\]+$') end end\n";
    std::ofstream(m_root / "left" / "single.txt") << "abc";
    std::ofstream(m_root / "left" / "other.txt") << "other";
    WriteConfig();
    RunProgram(L"services-lua");
    // An assertion that ends the test: without the saved entry, the second run could say nothing
    // about loading it.
    ASSERT_NE(maintest::ReadFile(m_root / "cfg" / "ravlen.xml").find("greeting.lua"), std::string::npos)
        << "the configuration was not saved with the plug-in";
    // Written between the two runs, since its presence is what makes the next one the second.
    std::ofstream(m_root / "second-run") << "";
    RunProgram(L"services-lua");
    const std::string log = maintest::ReadFile(m_root / "log.txt");
    // Both lines are needed: the absence of the complaint alone would also hold if the check had
    // never run.
    EXPECT_NE(log.find("Start-up services checked"), std::string::npos) << log;
    EXPECT_EQ(log.find("Start-up installed too late"), std::string::npos) << log;
}

} // namespace programservicesgui
