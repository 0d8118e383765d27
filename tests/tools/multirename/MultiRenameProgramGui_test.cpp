// ravlen.exe with real key events: three files selected in a panel, Ctrl+M opens the multi-rename
// window on them, a typed mask and F9 rename them, and the panel then has the new names (F3 views the
// first of them).
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using namespace maintest;

class MultiRenameProgramGui : public ProgramGuiFixture
{
protected:
    MultiRenameProgramGui()
        : ProgramGuiFixture("multirename-program-")
    {
    }
    void SetUp() override
    {
        ProgramGuiFixture::SetUp();
        if (IsSkipped())
            return;
        std::ofstream(m_root / "work" / "gamma.txt") << "gamma";
        WriteConfig(false);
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
};

TEST_F(MultiRenameProgramGui, CtrlMAMaskAndF9RenameTheSelectedFilesAndThePanelShowsTheNewNames)
{
    const HWND main = Start();
    ASSERT_TRUE(main);
    // Keys sent before the panel has the focus go nowhere: asked again until the window comes.
    for (int attempt = 0; attempt < 4 && WindowWith(L"Multi-Rename Tool") == nullptr; ++attempt)
    {
        ASSERT_TRUE(BringToFront(main));
        Reaches([main] { return PanelHasFocus(main); });
        Press('A', {VK_CONTROL});
        Press('M', {VK_CONTROL});
        for (int wait = 0; wait < 50 && WindowWith(L"Multi-Rename Tool") == nullptr; ++wait)
            ::Sleep(100);
    }
    const HWND tool = WindowWith(L"Multi-Rename Tool");
    ASSERT_NE(tool, nullptr) << ReadFile(m_root / "log.txt");
    ASSERT_TRUE(BringToFront(tool));
    Reaches([tool] { return HasFocus(tool); });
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
    // A click just after the window came can still reach the main window below it, which would take the
    // keys meant for the mask (a Backspace there leaves the folder, F9 opens a terminal).
    ASSERT_TRUE(ClickUntilFocused(nameMask));
    // Its text "[N]" replaced by the typed one (no Shift: a modifier still held would change F9).
    Press(VK_END);
    for (int i = 0; i < 3; ++i)
        Press(VK_BACK);
    Type(L"new_[C]");
    Reaches([nameMask] { return EditText(nameMask) == L"new_[C]"; });
    EXPECT_EQ(EditText(nameMask), L"new_[C]");
    Press(VK_F9);
    const fs::path work = m_root / "work";
    EXPECT_TRUE(Reaches(
        [&] {
            return fs::exists(work / "new_1.txt") && fs::exists(work / "new_2.txt") && fs::exists(work / "new_3.txt");
        }));
    EXPECT_EQ(ReadFile(work / "new_1.txt"), "alpha");
    EXPECT_EQ(ReadFile(work / "new_3.txt"), "gamma");
    EXPECT_FALSE(fs::exists(work / "alpha.txt"));

    // An Escape while the tool is still busy with the renames or before it has the focus is lost: it
    // is pressed again, into the tool, until the window is gone.
    ASSERT_TRUE(PressUntil(VK_ESCAPE, {},
                           [&]
                           {
                               const HWND open = WindowWith(L"Multi-Rename Tool");
                               if (open && ::GetForegroundWindow() != open)
                                   ::SetForegroundWindow(open);
                               return open == nullptr;
                           }));
    for (int attempt = 0; attempt < 4 && !CaptionShown({L"new_1.txt"}); ++attempt)
    {
        ASSERT_TRUE(BringToFront(main));
        Reaches([main] { return PanelHasFocus(main); });
        Press(VK_HOME);
        Press(VK_DOWN);
        Press(VK_F3);
        for (int wait = 0; wait < 50 && !CaptionShown({L"new_1.txt"}); ++wait)
            ::Sleep(100);
    }
    EXPECT_TRUE(CaptionShown({L"new_1.txt"})) << Captions();
}

} // namespace
