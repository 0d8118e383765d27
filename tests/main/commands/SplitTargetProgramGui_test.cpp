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

    static bool Within(int milliseconds, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (done())
                return true;
            ::Sleep(50);
        }
        return done();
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
        if (::GetForegroundWindow() != window)
            ::SetForegroundWindow(window);
        Press(VK_TAB);
        Press(VK_HOME);
        Press(VK_DOWN);
        Press(VK_NEXT, {VK_CONTROL});
        Press(VK_TAB);
        Press(VK_HOME);
        Press(VK_DOWN);
        TypeCommandLine(L"cm_FileSpliter");
        if (!Within(5000, [&] { return CaptionShown({L"Splitter"}); }))
            continue;
        proposed = Within(2000, [&] { return DialogEditTexts().find(leftFolder + L"\n") != std::wstring::npos; });
        if (!proposed)
        {
            Press(VK_ESCAPE);
            Within(3000, [&] { return !CaptionShown({L"Splitter"}); });
        }
    }
    ASSERT_TRUE(proposed) << Narrow(DialogEditTexts()) << Captions();
    // Parts of 1000 bytes, typed into the size box that has the focus.
    Type(L"1000");
    ASSERT_TRUE(Reaches([&] { return DialogEditTexts().find(L"1000\n") != std::wstring::npos; }));
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return fs::exists(left / "single.003") && fs::file_size(left / "single.003") == 1000; }))
        << Captions() << Narrow(DialogText());
    EXPECT_EQ(fs::file_size(left / "single.001"), 1000u);
}

} // namespace
