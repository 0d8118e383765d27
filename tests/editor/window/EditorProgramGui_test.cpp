// ravlen.exe with real key events: F4 on a text file in a panel opens the program's own editor on it,
// and what is typed there is saved by F2.
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

// Runs the built program in a process of its own and judges it by the file it leaves on disk.
// SetUp lays out a configuration and a work folder, the test sends keys as a user would, and
// TearDown ends the program before the folder goes. Because the other process opens its windows
// and fills its text in its own time, nearly every step polls through Reaches before the next key
// is sent. kSource is both the file as written and the expected tail of the saved one.
constexpr const char* kSource = "// A sample\r\n#include <string>\r\n\r\nint main()\r\n{\r\n    std::string text = "
                                "\"editor\";\r\n    return static_cast<int>(text.size()); // 6\r\n}\r\n";

class EditorProgramGui : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        // The process id in the name keeps two test runs at the same time apart; clearing the
        // folder first drops what an earlier run with the same id left.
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
        // Ended first, because Windows does not delete a file that a running program holds open.
        // The error code keeps a failed removal from throwing.
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // Gives the first visible window of the started program whose caption holds the file's name,
    // or null while there is none, so callers can poll it.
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
    ASSERT_TRUE(Reaches([main] { return ListedEntries(main) > 0; }));
    ASSERT_TRUE(Reaches(
        [main]
        {
            // Windows may refuse to bring a window to the front, so each poll asks again and
            // believes only what GetForegroundWindow reports.
            if (::GetForegroundWindow() != main)
                ::SetForegroundWindow(main);
            return ::GetForegroundWindow() == main;
        }));
    Reaches([main] { return PanelHasFocus(main); });
    CursorToFirstFile(main);
    Press(VK_F4);
    ASSERT_TRUE(Reaches([&] { return EditorWindow() != nullptr; })) << ReadFile(m_root / "log.txt");
    EXPECT_TRUE(Reaches([&] { return ::GetForegroundWindow() == EditorWindow(); }))
        << "the editor takes the keys that follow F4";
    const HWND editor = EditorWindow();
    HWND control = nullptr;
    Reaches(
        [&]
        {
            ::EnumChildWindows(
                editor,
                [](HWND child, LPARAM found) -> BOOL
                {
                    // The callback can capture nothing, so the address of `control` travels in the
                    // LPARAM; returning FALSE stops the search at the first match.
                    wchar_t className[64] = {};
                    ::GetClassNameW(child, className, 64);
                    if (std::wstring(className) != L"Scintilla")
                        return TRUE;
                    *reinterpret_cast<HWND*>(found) = child;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&control));
            return control && HasFocus(control);
        });
    // The screenshot script looks at the window meanwhile.
    if (const char* pause = std::getenv("RAVLEN_EDITOR_SCREENSHOT_PAUSE"))
        ::Sleep(static_cast<DWORD>(std::atoi(pause)) * 1000);
    Type(L"// Typed");
    Press(VK_RETURN);
    // The typed line is in the text before F2 saves it.
    constexpr UINT kGetLength = 2006;
    // The 10 is the 8 characters of "// Typed" and the 2 of the CRLF that Return adds.
    Reaches([&] { return ::SendMessageW(control, kGetLength, 0, 0) == LRESULT(10 + std::strlen(kSource)); });
    Press(VK_F2);
    EXPECT_TRUE(
        Reaches([&] { return ReadFile(m_root / "work" / "sample.cpp") == std::string("// Typed\r\n") + kSource; }))
        << ReadFile(m_root / "work" / "sample.cpp");
}

} // namespace
