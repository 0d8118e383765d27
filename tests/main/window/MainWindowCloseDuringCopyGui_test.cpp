// Closing the main window while a copy runs asks "File operations active" in a box a person can see,
// and the box stays while the copy's progress window goes: the program's own main body in a second
// process of this test, its left panel on a folder with a large file and the right one on an empty
// folder. The copy started by F5 and Enter is held paused while the window is closed and "No"
// answered; then the window is closed again, the copy ends under the box, and "Yes" ends the program.
#define wWinMain RavlenProgramBody
#include "main/Ravlen.cpp"
#undef wWinMain

#include "controls/CopyDlg.h"
#include "controls/FileOpDlg.h"
#include "controls/MsgForm.h"
#include "filesources/OperationsManager.h"
#include "fileviews/FileView.h"
#include "main/ProgramDriver.h"

#include <windows.h>

#include <gtest/gtest.h>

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
namespace closeduringcopygui
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using maintest::HandleOnMain;
using maintest::MainWindow;
using maintest::ShownForm;
using maintest::WaitOnMain;

constexpr wchar_t kChildMark[] = L"--config-dir=";
constexpr std::uintmax_t kFileSize = 300u << 20;

class TDriver : public maintest::TDriverProblems
{
public:
    explicit TDriver(fs::path right)
        : m_right(std::move(right))
    {
    }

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
        if (m_ended)
            return;
        // A failed run still ends: the copy goes on and the program is told to end.
        rtl::Synchronize([] { filesources::OperationsManager().UnPauseAll(); });
        WaitOnMain([] { return filesources::OperationsManager().GetOperationsCount() == 0; }, 60s);
        rtl::Queue([] { framework::Application::Instance().Terminate(); });
        WaitForTheMainWindowToGo([] { return std::string("the program did not end when told to"); });
    }

private:
    // The question's window, when the system shows it with the caption "File operations active".
    static HWND VisibleQuestion()
    {
        const HWND box = HandleOnMain(
            []() -> HWND
            {
                auto* form = ShownForm<controls::TfrmMsg>();
                return form ? form->Handle() : nullptr;
            });
        wchar_t caption[128] = {};
        if (!box || !::IsWindow(box) || !::IsWindowVisible(box) || !::GetWindowTextW(box, caption, 128) ||
            std::wstring(caption) != L"File operations active")
            return nullptr;
        return box;
    }

    bool WaitForQuestion(const char* when)
    {
        if (maintest::Reaches([] { return VisibleQuestion() != nullptr; }))
            return true;
        Fail(std::string(when) + ": no visible \"File operations active\" box; shown:" + maintest::ShownWindows());
        return false;
    }

    // Clicks the box's button with the caption, as a person would, until the box goes: a click given
    // while the system still brings the box up can miss it.
    bool Answer(const std::string& caption)
    {
        const HWND box = VisibleQuestion();
        const HWND button = HandleOnMain(
            [&caption]() -> HWND
            {
                if (auto* form = ShownForm<controls::TfrmMsg>())
                    for (framework::Button* button : form->buttons)
                        if (button->Caption() == caption || button->Caption() == "&" + caption)
                            return button->Handle();
                return nullptr;
            });
        if (!button)
        {
            Fail("the box has no button \"" + caption + "\"");
            return false;
        }
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            maintest::BringToFront(box);
            maintest::ClickInto(button);
            for (int wait = 0; wait < 40; ++wait)
            {
                if (!::IsWindow(box) || !::IsWindowVisible(box))
                    return true;
                std::this_thread::sleep_for(50ms);
            }
        }
        Fail("clicking \"" + caption + "\" did not close the box");
        return false;
    }

    static int Operations()
    {
        int count = 0;
        rtl::Synchronize([&count] { count = filesources::OperationsManager().GetOperationsCount(); });
        return count;
    }

    void Drive()
    {
        if (!WaitOnMain(
                []
                {
                    mainwindow::TfrmMain* window = MainWindow();
                    if (!window || !::IsWindowVisible(window->Handle()) || !window->FrameLeft())
                        return false;
                    const auto files = window->FrameLeft()->CloneFiles();
                    for (int i = 0; files && i < files->GetCount(); ++i)
                        if (files->GetItem(i)->GetName() == "large.bin")
                            return true;
                    return false;
                },
                60s))
            return Fail("the left panel never listed large.bin");

        const HWND main = HandleOnMain([] { return MainWindow()->Handle(); });
        if (!maintest::BringToFront(main))
            return Fail("the main window does not come to the front");
        rtl::Synchronize([] { MainWindow()->FrameLeft()->SetFocus(); });
        std::this_thread::sleep_for(300ms);
        maintest::Press(VK_END);
        std::this_thread::sleep_for(300ms);
        maintest::Press(VK_F5);
        if (!WaitOnMain([] { return ShownForm<controls::TfrmCopyDlg>() != nullptr; }))
            return Fail("F5 in the panel showed no copy dialog");
        maintest::BringToFront(HandleOnMain([] { return ShownForm<controls::TfrmCopyDlg>()->Handle(); }));
        std::this_thread::sleep_for(300ms);
        maintest::Press(VK_RETURN);
        // Held at once, so that the copy still runs at every close below.
        if (!WaitOnMain(
                []
                {
                    filesources::TOperationsManagerItem* item = filesources::OperationsManager().GetItemByIndex(0);
                    if (!item)
                        return false;
                    item->Operation().Pause();
                    const auto state = item->Operation().GetState();
                    return state == filesources::fsosPausing || state == filesources::fsosPaused;
                }))
            return Fail("the copy could not be held; it ended or never started");
        if (!WaitOnMain([] { return ShownForm<controls::TfrmFileOp>() != nullptr; }))
            Fail("the copy shows no progress window");

        ::PostMessageW(main, WM_CLOSE, 0, 0);
        if (!WaitForQuestion("the first close"))
            return;
        if (!Answer("No"))
            return;
        std::this_thread::sleep_for(500ms);
        if (!::IsWindow(main) || !::IsWindowVisible(main))
            return Fail("\"No\" closed the main window");
        if (Operations() != 1)
            return Fail("\"No\" did not leave the copy");

        ::PostMessageW(main, WM_CLOSE, 0, 0);
        if (!WaitForQuestion("the second close"))
            return;
        // The copy ends, and its progress window with it, while the question waits for its answer.
        rtl::Synchronize([] { filesources::OperationsManager().UnPauseAll(); });
        if (!WaitOnMain([] { return filesources::OperationsManager().GetOperationsCount() == 0; }, 60s))
            return Fail("the copy never ended");
        if (!WaitOnMain([] { return ShownForm<controls::TfrmFileOp>() == nullptr; }))
            Fail("the progress window stays after the copy");
        std::this_thread::sleep_for(500ms);
        if (!WaitForQuestion("after the copy ended under the box"))
            return;
        if (!Answer("Yes"))
            return;
        m_ended = maintest::Reaches([] { return ::FindWindowW(L"DualPanelMainWindow", nullptr) == nullptr; });
        if (!m_ended)
            return Fail("\"Yes\" did not end the program; shown:" + maintest::ShownWindows());
        std::error_code error;
        if (fs::file_size(m_right / "large.bin", error) != kFileSize)
            Fail("the copy is not whole");
    }

    fs::path m_right;
    bool m_ended = false;
};

TEST(MainWindowCloseDuringCopyGui, TheQuestionIsSeenAnsweredNoKeepsTheCopyAndOutlivesTheProgressWindow)
{
    if (std::wstring(::GetCommandLineW()).find(kChildMark) != std::wstring::npos)
    {
        TDriver driver{fs::path(maintest::ArgumentAfter(L"-R"))};
        maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
        return;
    }

    const fs::path root =
        fs::temp_directory_path() / ("close-during-copy-gui-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(root);
    for (const char* folder : {"cfg", "left", "right"})
        fs::create_directories(root / folder);
    std::ofstream(root / "left" / "large.bin", std::ios::binary).put('x');
    fs::resize_file(root / "left" / "large.bin", kFileSize);
    std::ofstream(root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
           "</OnlyOneAppInstance><ConfirmQuit>False</ConfirmQuit></Behaviours></Velmora>";
    maintest::RunSelfAsProgram(root, kChildMark, L"closeduringcopygui", root / "left", root / "right");
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

} // namespace closeduringcopygui
