// ravlen.exe with real key events: F3 on a local file starts the configured external viewer on it,
// and without one opens the program's own viewer on it.
#include "main/ProgramProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

class ViewEditProgramGui : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        m_root = fs::temp_directory_path() / ("view-edit-gui-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cfg");
        fs::create_directories(m_root / "work");
        std::ofstream(m_root / "work" / "alpha.txt") << "alpha";
    }
    void TearDown() override
    {
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The configuration, with the helper as external viewer when asked.
    void WriteConfig(bool externalViewer)
    {
        const fs::path helper = TProgramProcesses::ProgramPath().parent_path() / "tool_helper.exe";
        std::ofstream config(m_root / "cfg" / "ravlen.xml");
        config << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
                  "</OnlyOneAppInstance></Behaviours>";
        if (externalViewer)
            config << "<Tools><Viewer Enabled=\"True\"><Path>" << helper.string() << "</Path></Viewer></Tools>";
        config << "</Velmora>";
    }

    // Starts the program on the work folder, its window in front, the cursor on alpha.txt.
    HWND Start()
    {
        std::wstring environment;
        for (const wchar_t* entry = ::GetEnvironmentStringsW(); *entry; entry += wcslen(entry) + 1)
            environment += std::wstring(entry) + L'\0';
        environment += L"RAVLEN_TOOL_LOG=" + (m_root / "tool.log").wstring() + L'\0';
        environment += L'\0';
        const int index = m_programs.Start(m_root / "cfg", m_root / "log.txt",
                                           L"\"" + (m_root / "work").wstring() + L"\"", false, std::move(environment));
        if (index < 0)
            return nullptr;
        const HWND window = m_programs.WaitForMainWindow(index);
        if (!window)
            return nullptr;
        Reaches(
            [window]
            {
                if (::GetForegroundWindow() != window)
                    ::SetForegroundWindow(window);
                return ::GetForegroundWindow() == window;
            });
        ::Sleep(500);
        Press(VK_HOME);
        Press(VK_DOWN);
        return window;
    }

    // The visible edit of the main window: the command line's.
    HWND CommandLineEdit() const
    {
        HWND found = nullptr;
        for (HWND window : MainWindowsOf(m_programs.ProcessId(0)))
            ::EnumChildWindows(
                window,
                [](HWND child, LPARAM parameter) -> BOOL
                {
                    wchar_t name[64] = {};
                    ::GetClassNameW(child, name, 64);
                    if (_wcsicmp(name, L"Edit") == 0 && ::IsWindowVisible(child))
                        *reinterpret_cast<HWND*>(parameter) = child;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&found));
        return found;
    }

    std::wstring DialogText() const
    {
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            if (std::wstring(name) == L"DualPanelMainWindow" || !::IsWindowVisible(window))
                continue;
            std::wstring text;
            ::EnumChildWindows(
                window,
                [](HWND child, LPARAM parameter) -> BOOL
                {
                    wchar_t buffer[512] = {};
                    ::GetWindowTextW(child, buffer, 512);
                    *reinterpret_cast<std::wstring*>(parameter) += std::wstring(buffer) + L"\n";
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&text));
            if (!text.empty())
                return text;
        }
        return {};
    }

    fs::path m_root;
    TProgramProcesses m_programs;
};

TEST_F(ViewEditProgramGui, F3StartsTheExternalViewerOnTheFileUnderTheCursor)
{
    WriteConfig(true);
    ASSERT_TRUE(Start());
    Press(VK_F3);
    const std::string expected = (m_root / "work" / "alpha.txt").string() + "\nend\n";
    EXPECT_TRUE(Reaches([&] { return ReadFile(m_root / "tool.log") == expected; })) << ReadFile(m_root / "tool.log");
}

TEST_F(ViewEditProgramGui, TheCommandLineExpandsTheCursorFileAndThePanelPath)
{
    WriteConfig(false);
    ASSERT_TRUE(Start());
    // A click into the command line, as a person would, then the line.
    const HWND edit = CommandLineEdit();
    ASSERT_TRUE(edit);
    RECT box{};
    ::GetWindowRect(edit, &box);
    ::SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    for (const DWORD flag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP})
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
        ::SendInput(1, &input, sizeof(INPUT));
    }
    ::Sleep(300);
    Type(L"cmd /c copy %p %Ds\\b.txt");
    ::Sleep(300);
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return ReadFile(m_root / "work" / "b.txt") == "alpha"; }))
        << ReadFile(m_root / "log.txt");
}

TEST_F(ViewEditProgramGui, F3WithoutAnExternalViewerOpensTheProgramsViewerOnTheFile)
{
    WriteConfig(false);
    ASSERT_TRUE(Start());
    Press(VK_F3);
    EXPECT_TRUE(Reaches(
        [&]
        {
            for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
            {
                wchar_t caption[512] = {};
                ::GetWindowTextW(window, caption, 512);
                if (::IsWindowVisible(window) && std::wstring(caption).find(L"alpha.txt") != std::wstring::npos)
                    return true;
            }
            return false;
        }));
    EXPECT_FALSE(fs::exists(m_root / "tool.log")) << "no external tool ran";
}

} // namespace
