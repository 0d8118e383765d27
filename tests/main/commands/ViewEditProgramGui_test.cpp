// ravlen.exe with real key events: F3 on a local file starts the configured external viewer on it,
// and without one opens the program's own viewer on it; two marked files compared open its differ.
#include "main/ProgramProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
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
        std::ofstream(m_root / "work" / "beta.txt") << "beta";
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
        BringToFront(window);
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

    // A click into the command line, as a person would, then the line and Enter.
    void TypeCommandLine(const wchar_t* line)
    {
        const HWND edit = CommandLineEdit();
        ASSERT_TRUE(edit);
        ClickInto(edit);
        ::Sleep(300);
        Type(line);
        ::Sleep(300);
        Press(VK_RETURN);
    }

    std::string Captions() const
    {
        std::string all;
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            char caption[512] = {};
            ::GetWindowTextA(window, caption, 512);
            if (::IsWindowVisible(window))
                all += std::string(caption) + "\n";
        }
        for (const wchar_t ch : DialogText())
            all += static_cast<char>(ch);
        return all;
    }

    // Whether a visible top window of the program has a caption naming every one of the names.
    bool CaptionShown(std::initializer_list<const wchar_t*> names) const
    {
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            wchar_t caption[512] = {};
            ::GetWindowTextW(window, caption, 512);
            const std::wstring text = caption;
            if (::IsWindowVisible(window) &&
                std::all_of(names.begin(), names.end(),
                            [&](const wchar_t* name) { return text.find(name) != std::wstring::npos; }))
                return true;
        }
        return false;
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
    TypeCommandLine(L"cmd /c copy %p %Ds\\b.txt");
    EXPECT_TRUE(Reaches([&] { return ReadFile(m_root / "work" / "b.txt") == "alpha"; }))
        << ReadFile(m_root / "log.txt");
}

TEST_F(ViewEditProgramGui, F3WithoutAnExternalViewerOpensTheProgramsViewerOnTheFile)
{
    WriteConfig(false);
    ASSERT_TRUE(Start());
    Press(VK_F3);
    EXPECT_TRUE(Reaches([&] { return CaptionShown({L"alpha.txt"}); }));
    EXPECT_FALSE(fs::exists(m_root / "tool.log")) << "no external tool ran";
}

TEST_F(ViewEditProgramGui, CompareContentsOnTwoMarkedFilesOpensTheProgramsDiffer)
{
    WriteConfig(false);
    ASSERT_TRUE(Start());
    Press(VK_INSERT);
    Press(VK_INSERT);
    TypeCommandLine(L"cm_CompareContents");
    // The differ's window, its two sides naming the two files.
    EXPECT_TRUE(Reaches(
        [&]
        {
            const std::wstring sides = DialogText();
            return CaptionShown({L"Compare files"}) && sides.find(L"alpha.txt") != std::wstring::npos &&
                   sides.find(L"beta.txt") != std::wstring::npos;
        }))
        << Captions();
}

} // namespace
