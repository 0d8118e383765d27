// ravlen.exe with real key events: the file-tool commands from the command line open their dialogs,
// and what is typed there reaches the disk.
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

class FileToolsProgramGui : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        m_root = fs::temp_directory_path() / ("file-tools-gui-" + std::to_string(::GetCurrentProcessId()));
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

    // The texts of the edits of the program's dialogs: another process's edits answer WM_GETTEXT only.
    std::wstring DialogEditTexts() const
    {
        std::wstring text;
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
            ::EnumChildWindows(
                window,
                [](HWND child, LPARAM parameter) -> BOOL
                {
                    wchar_t name[64] = {};
                    ::GetClassNameW(child, name, 64);
                    if (_wcsicmp(name, L"Edit") != 0)
                        return TRUE;
                    wchar_t buffer[1024] = {};
                    DWORD_PTR ignored = 0;
                    ::SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                                          2000, &ignored);
                    *reinterpret_cast<std::wstring*>(parameter) += std::wstring(buffer) + L"\n";
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&text));
        return text;
    }

    // A click into the command line, as a person would, then the line and Enter.
    void TypeCommandLine(const wchar_t* line)
    {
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

TEST_F(FileToolsProgramGui, HardLinkCommandMakesALinkInTheActiveFolderFromABareName)
{
    // One file alone, marked through the command line: no cursor key needs to land first.
    fs::remove(m_root / "work" / "beta.txt");
    WriteConfig(false);
    ASSERT_TRUE(Start());
    TypeCommandLine(L"cm_MarkMarkAll");
    ::Sleep(500);
    TypeCommandLine(L"cm_HardLink");
    // The dialog up with its proposal: the file under the cursor and a link of its name.
    ASSERT_TRUE(Reaches(
        [&]
        { return CaptionShown({L"Create hard link"}) && DialogEditTexts().find(L"alpha.txt") != std::wstring::npos; }))
        << Captions();
    // The focus is in the link's name: the whole of it is typed over.
    ::Sleep(500);
    Press(VK_END);
    Press(VK_HOME, {VK_SHIFT});
    Type(L"linked.txt");
    ::Sleep(300);
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return ReadFile(m_root / "work" / "linked.txt") == "alpha"; })) << Captions()
                                                                                              << [&]
    {
        const std::wstring texts = DialogEditTexts();
        return std::string(texts.begin(), texts.end());
    }();
    // A link, not a copy: a change through one name shows through the other.
    std::ofstream(m_root / "work" / "alpha.txt", std::ios::app) << " and more";
    EXPECT_EQ(ReadFile(m_root / "work" / "linked.txt"), "alpha and more");
}

TEST_F(FileToolsProgramGui, SplitCommandOnAFolderSaysTheSelectionIsInvalid)
{
    // Only a folder and "..": wherever the cursor stands, no split takes it.
    fs::remove(m_root / "work" / "alpha.txt");
    fs::remove(m_root / "work" / "beta.txt");
    fs::create_directories(m_root / "work" / "sub");
    WriteConfig(false);
    ASSERT_TRUE(Start());
    TypeCommandLine(L"cm_FileSpliter");
    EXPECT_TRUE(Reaches([&] { return DialogText().find(L"Invalid selection.") != std::wstring::npos; })) << Captions();
}

} // namespace
