// ravlen.exe with real key events: with an archive in the other panel, Split proposes the folder of
// the file, not the archive's path "\", and writes its parts there.
#include "TestData.h"
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

class SplitTargetProgramGui : public ProgramGuiFixture
{
protected:
    SplitTargetProgramGui()
        : ProgramGuiFixture("split-target-gui-")
    {
    }
};

TEST_F(SplitTargetProgramGui, SplitBesideTheFileWhenTheOtherPanelShowsAnArchive)
{
    const fs::path left = m_root / "left";
    const fs::path right = m_root / "right";
    fs::create_directories(left);
    fs::create_directories(right);
    std::ofstream(left / "single.txt") << std::string(3000, 's');
    fs::copy_file(testing_support::TestDataPath("filesources/archives/debian.zip"), right / "arc.zip");
    WriteConfig(false);
    const int index = m_programs.Start(m_root / "cfg", m_root / "log.txt",
                                       L"-L \"" + left.wstring() + L"\" -R \"" + right.wstring() + L"\"");
    ASSERT_GE(index, 0);
    const HWND window = m_programs.WaitForMainWindow(index);
    ASSERT_TRUE(window);
    // The right panel into the archive, back to the file on the left, the split dialog: while the
    // right panel still shows its folder the dialog proposes that one, is closed, and the archive
    // opened again.
    const std::wstring leftFolder = left.wstring() + L"\\";
    bool proposed = false;
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
         !proposed && std::chrono::steady_clock::now() < deadline;)
    {
        // Each key once the window takes it, and Tab, which goes to and fro, only after the last one
        // has moved the focus.
        BringToFront(window);
        Reaches([&] { return ListedEntries(window) > 0 && PanelHasFocus(window); });
        const HWND leftPanel = FocusedWindow();
        Press(VK_TAB);
        Reaches([&] { return FocusedWindow() != leftPanel && PanelHasFocus(window); });
        const HWND rightPanel = FocusedWindow();
        Press(VK_HOME);
        Press(VK_DOWN);
        Press(VK_NEXT, {VK_CONTROL});
        Reaches([&] { return ChildContaining(window, L"arc.zip"); });
        Press(VK_TAB);
        Reaches([&] { return FocusedWindow() != rightPanel && PanelHasFocus(window); });
        Press(VK_HOME);
        Press(VK_DOWN);
        TypeCommandLine(L"cm_FileSpliter");
        if (!Reaches([&] { return CaptionShown({L"Splitter"}); }))
            continue;
        proposed = Within(2000, [&] { return DialogEditTexts().find(leftFolder + L"\n") != std::wstring::npos; });
        if (!proposed)
            PressUntil(VK_ESCAPE, {}, [&] { return !CaptionShown({L"Splitter"}); });
    }
    ASSERT_TRUE(proposed) << Narrow(DialogEditTexts()) << Captions();
    // Pieces of 1000 bytes each, typed into the size box that has the focus.
    Type(L"1000");
    ASSERT_TRUE(Reaches([&] { return DialogEditTexts().find(L"1000\n") != std::wstring::npos; }));
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return fs::exists(left / "single.003") && fs::file_size(left / "single.003") == 1000; }))
        << Captions() << Narrow(DialogText());
    EXPECT_EQ(fs::file_size(left / "single.001"), 1000u);
}

} // namespace
