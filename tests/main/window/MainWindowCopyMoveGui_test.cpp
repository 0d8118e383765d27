// F5 and F6 end to end: the program's own main body, in the test process so the test can ask the
// panels, the left panel on a folder with files and the right one on an empty folder; real key
// presses select a file, cancel a first F5 with Escape, copy it with F5 and move another with F6,
// each confirmed with Enter in the copy/move dialog.
//
// The main body reads the process's command line: the test starts its own executable again with the
// program's options (configuration folder, debug log, the panels' paths), and that second process runs
// the body on its main thread while a driver thread presses the keys and asks the window, through
// calls into the main thread, what the panels show.
#define wWinMain RavlenProgramBody
#include "main/Ravlen.cpp"
#undef wWinMain

#include "config/ColorThemes.h"
#include "controls/CopyDlg.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/OperationLog.h"
#include "main/ProgramDriver.h"
#include "main/ProgramProcess.h"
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
#include <string>
#include <thread>
#include <vector>

// A namespace of its own: the program's body brings its anonymous namespace into this file.
namespace copymovegui
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr wchar_t kChildMark[] = L"--config-dir=";

std::string Contents(const fs::path& file)
{
    return maintest::ReadFile(file);
}

// Every byte value, so that a copy that changes any of them shows.
std::string SampleBytes(char salt)
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.push_back(static_cast<char>((i * 7 + salt) & 0xFF));
    return bytes;
}

std::vector<std::string> Names(const std::unique_ptr<filesources::TFiles>& files)
{
    std::vector<std::string> names;
    if (files)
        for (int i = 0; i < files->GetCount(); ++i)
            if (files->GetItem(i)->IsNameValid())
                names.push_back(files->GetItem(i)->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

// The second process: drives the running program from a thread of its own.
class TDriver : public maintest::TDriverProblems
{
public:
    explicit TDriver(fs::path root)
        : m_root(std::move(root))
    {
    }

    void Run()
    {
        // Whatever happened, the program ends, so the test does; one stuck behind a box or a waiting
        // operation ends here with what was found already printed.
        DriveThenClose([this] { Drive(); });
    }

private:
    struct TPanels
    {
        std::vector<std::string> left, right, leftSelected;
        std::string leftPath, rightPath;
        bool copyDialogShown = false;
        bool optionsFrameShown = false;
        // The log window's lines of the success type, and the colour each is drawn in.
        std::vector<std::pair<std::string, framework::Color>> successLines;
        framework::Color successColor = 0;
    };

    // What the window shows, read on the main thread (also inside the dialog's modal loop).
    TPanels Ask()
    {
        TPanels panels;
        rtl::Synchronize(
            [&panels]
            {
                for (framework::Form* form : framework::Screen::Instance().Forms())
                {
                    if (auto* dialog = dynamic_cast<controls::TfrmCopyDlg*>(form); dialog && dialog->Visible())
                    {
                        panels.copyDialogShown = true;
                        panels.optionsFrameShown = dialog->OptionsFrame() != nullptr;
                    }
                    auto* window = dynamic_cast<mainwindow::TfrmMain*>(form);
                    if (!window || !window->FrameLeft() || !window->FrameRight())
                        continue;
                    panels.left = Names(window->FrameLeft()->CloneFiles());
                    panels.leftSelected = Names(window->FrameLeft()->CloneSelectedFiles());
                    panels.right = Names(window->FrameRight()->CloneFiles());
                    for (const auto& line : window->LogWindowLines())
                        if (line.type == foundation::lmtSuccess)
                            panels.successLines.emplace_back(line.text, line.foreground);
                    if (config::TColorThemes* themes = fileviews::FileViewObjects().colorThemes)
                        panels.successColor = static_cast<framework::Color>(themes->LogColors().SuccessColor);
                    panels.leftPath = window->FrameLeft()->GetCurrentPath();
                    panels.rightPath = window->FrameRight()->GetCurrentPath();
                }
            });
        return panels;
    }

    bool WaitFor(const std::function<bool(const TPanels&)>& done, std::chrono::seconds limit = 20s)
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

    bool WaitForFile(const std::function<bool()>& done, std::chrono::seconds limit = 20s)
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

    // Keys through the system's input queue, to the window in front.
    // Confirms the copy/move dialog that the key opened with Enter.
    bool ConfirmDialog(const char* key)
    {
        if (!WaitFor([](const TPanels& panels) { return panels.copyDialogShown; }))
        {
            Fail(std::string(key) + " showed no copy/move dialog");
            return false;
        }
        // The local file system's copy and move options are there to be set.
        if (!Ask().optionsFrameShown)
            Fail(std::string("the dialog of ") + key + " has no options frame");
        // Its edit has the focus; let it settle before the key.
        std::this_thread::sleep_for(300ms);
        PressKeys({VK_RETURN});
        if (!WaitFor([](const TPanels& panels) { return !panels.copyDialogShown; }))
        {
            Fail(std::string("Enter left the dialog of ") + key + " open");
            return false;
        }
        return true;
    }

    static bool HasSuccessLine(const TPanels& panels, const std::string& name)
    {
        return std::any_of(panels.successLines.begin(), panels.successLines.end(),
                           [&](const auto& line)
                           {
                               return line.first.starts_with("Done: ") && line.first.find(name) != std::string::npos &&
                                      line.second == panels.successColor;
                           });
    }

    void Drive()
    {
        if (!(m_window = maintest::ShownMainWindow()))
            return Fail("no main window");
        const fs::path left = m_root / "left", right = m_root / "right";
        if (!WaitFor(
                [](const TPanels& panels) {
                    return panels.left == std::vector<std::string>{"copy.txt", "move.txt"};
                }))
            return Fail("the left panel never listed its two files");
        const TPanels start = Ask();
        if (!start.right.empty())
            return Fail("the right panel is not empty at start");
        ::SetForegroundWindow(m_window);
        std::this_thread::sleep_for(300ms);

        // The cursor starts on "..": down to copy.txt, Insert selects it and moves on to move.txt.
        PressKeys({VK_HOME, VK_DOWN, VK_INSERT});
        if (!WaitFor([](const TPanels& panels) { return panels.leftSelected == std::vector<std::string>{"copy.txt"}; },
                     5s))
            return Fail("Insert did not select copy.txt");

        // Escape cancels: nothing copied, the selection stays.
        PressKeys({VK_F5});
        if (!WaitFor([](const TPanels& panels) { return panels.copyDialogShown; }))
            return Fail("F5 showed no copy/move dialog");
        std::this_thread::sleep_for(300ms);
        PressKeys({VK_ESCAPE});
        if (!WaitFor([](const TPanels& panels) { return !panels.copyDialogShown; }))
            return Fail("Escape left the copy dialog open");
        std::this_thread::sleep_for(300ms);
        if (!fs::is_empty(right) || Ask().leftSelected != std::vector<std::string>{"copy.txt"})
            return Fail("a cancelled copy copied something or lost the selection");

        ::SetForegroundWindow(m_window);
        std::this_thread::sleep_for(300ms);
        PressKeys({VK_F5});
        if (!ConfirmDialog("F5"))
            return;
        const std::string copyBytes = SampleBytes('c');
        if (!WaitForFile([&] { return fs::exists(right / "copy.txt") && Contents(right / "copy.txt") == copyBytes; }))
            Fail("copy.txt did not arrive byte-identical on the right");
        if (!fs::exists(left / "copy.txt"))
            Fail("the copy removed its source");
        if (!WaitFor([](const TPanels& panels) { return panels.right == std::vector<std::string>{"copy.txt"}; }))
            Fail("the right panel does not list the copy");
        if (!Ask().leftSelected.empty())
            Fail("the left selection was not cleared after the copy");
        if (!WaitFor([](const TPanels& panels) { return HasSuccessLine(panels, "copy.txt"); }, 10s))
            Fail("the log window shows no line in the success colour for the copy");

        if (!Problems().empty())
            return;
        // No selection now: F6 moves the file under the cursor.
        ::SetForegroundWindow(m_window);
        std::this_thread::sleep_for(300ms);
        PressKeys({VK_F6});
        if (!ConfirmDialog("F6"))
            return;
        const std::string moveBytes = SampleBytes('m');
        if (!WaitForFile(
                [&]
                {
                    return !fs::exists(left / "move.txt") && fs::exists(right / "move.txt") &&
                           Contents(right / "move.txt") == moveBytes;
                }))
            Fail("move.txt did not move byte-identical to the right");
        if (!WaitFor(
                [](const TPanels& panels)
                {
                    return panels.right == std::vector<std::string>{"copy.txt", "move.txt"} &&
                           panels.left == std::vector<std::string>{"copy.txt"};
                }))
        {
            const TPanels end = Ask();
            Fail("the panels do not show the move: left " + std::to_string(end.left.size()) + ", right " +
                 std::to_string(end.right.size()));
        }
        if (!WaitFor([](const TPanels& panels) { return HasSuccessLine(panels, "move.txt"); }, 10s))
            Fail("the log window shows no line in the success colour for the move");
    }

    fs::path m_root;
    HWND m_window = nullptr;
};

fs::path RootFolder()
{
    return fs::temp_directory_path() / ("copymove-gui-" + std::to_string(::GetCurrentProcessId()));
}

// The second process: the program's body here, the keys from the driver.
void RunInThisProcess(const fs::path& root)
{
    TDriver driver(root);
    maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
}

TEST(MainWindowCopyMoveGui, F5CopiesAndF6MovesTheFileToTheOtherPanel)
{
    const std::wstring commandLine = ::GetCommandLineW();
    if (const auto mark = commandLine.find(kChildMark); mark != std::wstring::npos)
    {
        // The root is the configuration folder's parent.
        const auto start = mark + std::size(kChildMark) - 1;
        const auto end = commandLine.find(L'"', start);
        RunInThisProcess(fs::path(commandLine.substr(start, end - start)).parent_path());
        return;
    }

    const fs::path root = RootFolder();
    fs::remove_all(root);
    for (const char* folder : {"cfg", "left", "right"})
        fs::create_directories(root / folder);
    std::ofstream(root / "left" / "copy.txt", std::ios::binary) << SampleBytes('c');
    std::ofstream(root / "left" / "move.txt", std::ios::binary) << SampleBytes('m');
    std::ofstream(root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
           "</OnlyOneAppInstance><ConfirmQuit>False</ConfirmQuit></Behaviours><Layout><LogWindow>True"
           "</LogWindow></Layout><Log Enabled=\"True\"/></Velmora>";

    maintest::RunSelfAsProgram(root, kChildMark, L"copymove", root / "left", root / "right");
    // The operations' success lines reached the log file too.
    const std::string log = Contents(root / "cfg" / "ravlen.log");
    const auto line = [&root](const char* verb, const char* name)
    {
        return std::string("Done: ") + verb + " file " + framework::Narrow((root / "left" / name).wstring()) + " -> " +
               framework::Narrow((root / "right" / name).wstring());
    };
    EXPECT_NE(log.find(line("Copy", "copy.txt")), std::string::npos) << log;
    EXPECT_NE(log.find(line("Move", "move.txt")), std::string::npos) << log;
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

} // namespace copymovegui
