// ravlen.exe with real key events: three files selected in a panel, Ctrl+M opens the multi-rename
// window on them, a typed mask and F9 rename them, and the panel then has the new names (F3 views the
// first of them).
#include "main/ProgramProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

class MultiRenameProgramGui : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        m_root = fs::temp_directory_path() / ("multirename-program-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cfg");
        fs::create_directories(m_root / "work");
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            std::ofstream(m_root / "work" / name, std::ios::binary) << name;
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

    // The visible top-level window of the program whose caption holds `text`.
    HWND WindowWith(const std::wstring& text) const
    {
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            wchar_t caption[512] = {};
            ::GetWindowTextW(window, caption, 512);
            if (std::wstring(caption).find(text) != std::wstring::npos)
                return window;
        }
        return nullptr;
    }

    fs::path m_root;
    TProgramProcesses m_programs;
};

TEST_F(MultiRenameProgramGui, CtrlMAMaskAndF9RenameTheSelectedFilesAndThePanelShowsTheNewNames)
{
    const int index = m_programs.Start(m_root / "cfg", m_root / "log.txt", L"\"" + (m_root / "work").wstring() + L"\"");
    ASSERT_GE(index, 0);
    const HWND main = m_programs.WaitForMainWindow(index);
    ASSERT_TRUE(main);
    // The panels fill after the window shows: the keys wait for the window in front and a settled list.
    ::Sleep(1500);
    // Keys sent before the panel has the focus go nowhere: asked again until the window comes.
    for (int attempt = 0; attempt < 4 && WindowWith(L"Multi-Rename Tool") == nullptr; ++attempt)
    {
        ASSERT_TRUE(BringToFront(main));
        ::Sleep(500);
        Press('A', {VK_CONTROL});
        Press('M', {VK_CONTROL});
        for (int wait = 0; wait < 50 && WindowWith(L"Multi-Rename Tool") == nullptr; ++wait)
            ::Sleep(100);
    }
    ASSERT_NE(WindowWith(L"Multi-Rename Tool"), nullptr) << ReadFile(m_root / "log.txt");
    const HWND tool = WindowWith(L"Multi-Rename Tool");
    ASSERT_TRUE(BringToFront(tool));
    ::Sleep(500);
    // A click into the name mask, the first combo box of the window, as a person would.
    HWND nameMask = nullptr;
    ::EnumChildWindows(
        tool,
        [](HWND child, LPARAM found) -> BOOL
        {
            wchar_t className[32] = {};
            ::GetClassNameW(child, className, 32);
            if (std::wstring(className) != L"ComboBox")
                return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&nameMask));
    ASSERT_TRUE(nameMask);
    RECT box{};
    ::GetWindowRect(nameMask, &box);
    ::SetCursorPos(box.left + 20, (box.top + box.bottom) / 2);
    for (const DWORD flag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP})
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
        ::SendInput(1, &input, sizeof(INPUT));
    }
    ::Sleep(300);
    // Its text replaced by the typed one.
    Press(VK_END);
    Press(VK_HOME, {VK_SHIFT});
    Type(L"new_[C]");
    ::Sleep(300);
    wchar_t typed[64] = {};
    ::SendMessageW(nameMask, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(typed));
    EXPECT_EQ(std::wstring(typed), L"new_[C]");
    Press(VK_F9);
    EXPECT_TRUE(Reaches(
        [&]
        {
            return fs::exists(m_root / "work" / "new_1.txt") && fs::exists(m_root / "work" / "new_2.txt") &&
                   fs::exists(m_root / "work" / "new_3.txt");
        }));
    EXPECT_EQ(ReadFile(m_root / "work" / "new_1.txt"), "a.txt");
    EXPECT_FALSE(fs::exists(m_root / "work" / "a.txt"));

    Press(VK_ESCAPE);
    ASSERT_TRUE(Reaches([&] { return WindowWith(L"Multi-Rename Tool") == nullptr; }));
    ASSERT_TRUE(BringToFront(main));
    ::Sleep(500);
    Press(VK_HOME);
    Press(VK_DOWN);
    Press(VK_F3);
    EXPECT_TRUE(Reaches([&] { return WindowWith(L"new_1.txt") != nullptr; })) << ReadFile(m_root / "log.txt");
}

} // namespace
