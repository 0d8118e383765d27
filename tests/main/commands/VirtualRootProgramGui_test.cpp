// ravlen.exe with real key events on the virtual root of the places: its command opens it, Enter on
// a place goes there and Backspace comes back.
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace maintest;

class VirtualRootProgramGui : public ProgramGuiFixture
{
protected:
    VirtualRootProgramGui()
        : ProgramGuiFixture("virtual-root-gui-")
    {
    }

    // Every text of the main window's children, a line each: the path labels among them.
    std::wstring MainWindowTexts() const
    {
        std::wstring texts;
        for (HWND window : MainWindowsOf(m_programs.ProcessId(0)))
            ::EnumChildWindows(
                window,
                [](HWND child, LPARAM parameter) -> BOOL
                {
                    wchar_t text[512] = {};
                    ::GetWindowTextW(child, text, 512);
                    if (text[0] != 0)
                        *reinterpret_cast<std::wstring*>(parameter) += std::wstring(text) + L"\n";
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&texts));
        return texts;
    }
    // The child whose text is the line, null when none is.
    HWND ChildWithText(const std::wstring& line) const
    {
        struct Search
        {
            const std::wstring* line;
            HWND found;
        } search{&line, nullptr};
        for (HWND window : MainWindowsOf(m_programs.ProcessId(0)))
            ::EnumChildWindows(
                window,
                [](HWND child, LPARAM parameter) -> BOOL
                {
                    auto& search = *reinterpret_cast<Search*>(parameter);
                    wchar_t text[512] = {};
                    ::GetWindowTextW(child, text, 512);
                    if (*search.line == text && ::IsWindowVisible(child))
                        search.found = child;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    bool Shows(const std::wstring& line) const
    {
        return (L"\n" + MainWindowTexts()).find(L"\n" + line + L"\n") != std::wstring::npos;
    }
};

TEST_F(VirtualRootProgramGui, ThePlacesOpenByTheirCommandAndEnterGoesIntoOne)
{
    WriteConfig(false);
    const HWND main = Start();
    ASSERT_TRUE(main);
    TypeCommandLine(L"cm_OpenVirtualFileSystemList");
    ASSERT_TRUE(Reaches([&] { return Shows(L"vfs:\\"); })) << Narrow(MainWindowTexts());
    // The command line keeps the keys: a click on the panel's first row, below its path and header.
    RECT label{};
    ::GetWindowRect(ChildWithText(L"vfs:\\"), &label);
    // A click that came too soon is lost: clicked again until the panel has the focus.
    const POINT row{label.left + 60, label.bottom + (label.bottom - label.top) * 3};
    for (int attempt = 0; attempt < 5 && !PanelHasFocus(main); ++attempt)
    {
        BringToFront(main, 5000);
        ClickWhereShown(row, main);
        Within(3000, [&] { return PanelHasFocus(main); });
    }
    ASSERT_TRUE(PanelHasFocus(main)) << Narrow(MainWindowTexts());
    // The last place is the recycle bin. Keys the panel took while it still settled after the click can
    // be lost: they are pressed again until the place has opened, and Backspace until the list is back.
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt)
    {
        Press(VK_END);
        Press(VK_RETURN);
        opened = Within(4000, [&] { return !Shows(L"vfs:\\"); });
    }
    EXPECT_TRUE(opened) << Narrow(MainWindowTexts());
    EXPECT_TRUE(PressUntil(VK_BACK, {}, [&] { return Shows(L"vfs:\\"); })) << Narrow(MainWindowTexts());
}

} // namespace
