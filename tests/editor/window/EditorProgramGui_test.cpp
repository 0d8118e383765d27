// ravlen.exe with real key events: F4 on a text file in a panel opens the program's own editor on it,
// and what is typed there is saved by F2.
#include "main/ProgramProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

constexpr const char* kSource = "// A sample\r\n#include <string>\r\n\r\nint main()\r\n{\r\n    std::string text = "
                                "\"editor\";\r\n    return static_cast<int>(text.size()); // 6\r\n}\r\n";

class EditorProgramGui : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        m_root = fs::temp_directory_path() / ("editor-program-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cfg");
        fs::create_directories(m_root / "work");
        std::ofstream(m_root / "work" / "sample.cpp", std::ios::binary) << kSource;
        std::ofstream(m_root / "cfg" / "ravlen.xml")
            << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
               "</OnlyOneAppInstance></Behaviours></Velmora>";
    }
    void TearDown() override
    {
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    HWND EditorWindow() const
    {
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            wchar_t caption[512] = {};
            ::GetWindowTextW(window, caption, 512);
            if (::IsWindowVisible(window) && std::wstring(caption).find(L"sample.cpp") != std::wstring::npos)
                return window;
        }
        return nullptr;
    }

    fs::path m_root;
    TProgramProcesses m_programs;
};

TEST_F(EditorProgramGui, F4OpensTheEditorAndF2SavesWhatWasTyped)
{
    const int index = m_programs.Start(m_root / "cfg", m_root / "log.txt", L"\"" + (m_root / "work").wstring() + L"\"");
    ASSERT_GE(index, 0);
    const HWND main = m_programs.WaitForMainWindow(index);
    ASSERT_TRUE(main);
    // The panels fill after the window shows: the keys wait for the window in front and a settled list.
    ::Sleep(1500);
    ASSERT_TRUE(Reaches(
        [main]
        {
            if (::GetForegroundWindow() != main)
                ::SetForegroundWindow(main);
            return ::GetForegroundWindow() == main;
        }));
    ::Sleep(500);
    Press(VK_HOME);
    Press(VK_DOWN);
    Press(VK_F4);
    ASSERT_TRUE(Reaches([&] { return EditorWindow() != nullptr; })) << ReadFile(m_root / "log.txt");
    ::Sleep(500);
    EXPECT_TRUE(Reaches([&] { return ::GetForegroundWindow() == EditorWindow(); }))
        << "the editor takes the keys that follow F4";
    // The screenshot script looks at the window meanwhile.
    if (const char* pause = std::getenv("RAVLEN_EDITOR_SCREENSHOT_PAUSE"))
        ::Sleep(static_cast<DWORD>(std::atoi(pause)) * 1000);
    Type(L"// Typed");
    Press(VK_RETURN);
    ::Sleep(300);
    Press(VK_F2);
    EXPECT_TRUE(
        Reaches([&] { return ReadFile(m_root / "work" / "sample.cpp") == std::string("// Typed\r\n") + kSource; }))
        << ReadFile(m_root / "work" / "sample.cpp");
}

} // namespace
