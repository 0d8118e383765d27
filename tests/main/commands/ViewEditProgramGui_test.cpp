// ravlen.exe with real key events: F3 on a local file starts the configured external viewer on it,
// and without one opens the program's own viewer on it; two marked files compared open its differ.
#include "main/commands/ProgramGuiFixture.h"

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

class ViewEditProgramGui : public ProgramGuiFixture
{
protected:
    ViewEditProgramGui()
        : ProgramGuiFixture("view-edit-gui-")
    {
    }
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

// The command line's "cm_" name with a parameter goes to the program's own copy command, which takes
// the parameter (the dialog asked for) and starts no program of that name.
TEST_F(ViewEditProgramGui, ACommandOfTheTableWithAParameterRunsThatCommand)
{
    // No confirmations asked by the settings: the dialog comes from the parameter alone.
    WriteConfig(false, "</Behaviours><FileOperations><Confirmations>0</Confirmations></FileOperations><Behaviours>");
    ASSERT_TRUE(Start());
    const size_t before = TopWindowsOf(m_programs.ProcessId(0)).size();
    TypeCommandLine(L"cm_Copy confirmation=1");
    EXPECT_TRUE(Reaches([&] { return CaptionShown({L"Copy file(s)"}); })) << Captions();
    Press(VK_ESCAPE);
    EXPECT_TRUE(Reaches([&] { return !CaptionShown({L"Copy file(s)"}); })) << Captions();
    EXPECT_EQ(TopWindowsOf(m_programs.ProcessId(0)).size(), before);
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
    const HWND main = Start();
    ASSERT_TRUE(main);
    // Insert toggles: each press waits for its mark in the footer.
    Press(VK_INSERT);
    ASSERT_TRUE(Reaches([main] { return ChildContaining(main, L"files: 1 of "); }));
    Press(VK_INSERT);
    ASSERT_TRUE(Reaches([main] { return ChildContaining(main, L"files: 2 of "); }));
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
