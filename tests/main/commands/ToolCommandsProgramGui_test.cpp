// ravlen.exe with real key events: F9 runs the configured terminal in the panel's folder, Shift+F4
// makes a new file and opens it in the editor, Shift+F5 copies within the panel through the copy
// dialog, and the operations viewer and the hash benchmark open their windows.
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

// Drives the program from outside: a test writes a configuration, starts the program through the
// fixture, sends keys, and reads the outcome from window captions, dialog texts and files under
// m_root. The configuration is written before Start, so the program finds it when it launches.
// Since the program runs as a separate process, results are polled with Reaches instead of being
// read right after a key. Dialog tests wait for the caption, then the focus, then the typed text
// before pressing Return, so no key overtakes the window it is meant for.
class ToolCommandsProgramGui : public ProgramGuiFixture
{
protected:
    ToolCommandsProgramGui()
        : ProgramGuiFixture("tool-commands-gui-")
    {
    }
};

TEST_F(ToolCommandsProgramGui, F9RunsTheTerminalInThePanelsFolderButNotFromTheCommandLine)
{
    // The &gt; is XML for >, so the terminal runs "cd > here.txt". Without an argument cd prints
    // the current folder, and the relative file name lands in that same folder, so both the file's
    // place and its content show where the terminal started.
    WriteConfig(false, "<JustRunTerminal>cmd.exe</JustRunTerminal>"
                       "<JustRunTermParams>/c cd &gt; here.txt</JustRunTermParams>");
    ASSERT_TRUE(Start());
    Press(VK_F9);
    const fs::path here = m_root / "work" / "here.txt";
    std::string folder;
    EXPECT_TRUE(Reaches(
        [&]
        {
            // The redirection creates the file before cd has written to it, so only a line end
            // proves the path is complete.
            folder = ReadFile(here);
            return folder.find('\n') != std::string::npos;
        }))
        << ReadFile(m_root / "log.txt");
    // Cuts the line end off: "C:\t\work\r\n" becomes "C:\t\work".
    EXPECT_EQ(fs::path(folder.substr(0, folder.find_first_of("\r\n"))), m_root / "work");

    // With the first run's file gone, a here.txt found later can only come from the second F9.
    fs::remove(here);
    ClickIntoCommandLine();
    Press(VK_F9);
    ::Sleep(1500);
    EXPECT_FALSE(fs::exists(here)) << "F9 belongs to the command line while it has the focus";
}

TEST_F(ToolCommandsProgramGui, ShiftF4MakesTheTypedFileAndOpensItInTheEditor)
{
    WriteConfig(false);
    ASSERT_TRUE(Start());
    Press(VK_F4, {VK_SHIFT});
    ASSERT_TRUE(Reaches([&] { return CaptionShown({L"Open file"}); })) << Captions();
    EXPECT_NE(DialogEditTexts().find(L"alpha.txt"), std::wstring::npos) << "the cursor's name is proposed";
    Reaches([&] { return FocusInCaption(L"Open file"); });
    // Selects the proposed name, so that typing replaces it instead of adding to it.
    Press('A', {VK_CONTROL});
    Type(L"gamma.txt");
    Reaches([&] { return DialogEditHolds(L"gamma.txt"); });
    Press(VK_RETURN);
    const fs::path made = m_root / "work" / "gamma.txt";
    EXPECT_TRUE(Reaches([&] { return fs::exists(made); })) << ReadFile(m_root / "log.txt");
    EXPECT_EQ(fs::file_size(made), 0u);
    EXPECT_TRUE(Reaches([&] { return CaptionShown({L"gamma.txt"}); })) << Captions();
}

TEST_F(ToolCommandsProgramGui, ShiftF4OnTheNameOfAFolderSaysSoAndMakesNothing)
{
    fs::create_directories(m_root / "work" / "docs");
    WriteConfig(false);
    ASSERT_TRUE(Start());
    Press(VK_F4, {VK_SHIFT});
    ASSERT_TRUE(Reaches([&] { return CaptionShown({L"Open file"}); })) << Captions();
    Reaches([&] { return FocusInCaption(L"Open file"); });
    Press('A', {VK_CONTROL});
    Type(L"docs");
    Reaches([&] { return DialogEditHolds(L"docs"); });
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches(
        [&]
        {
            return CaptionShown({L"Cannot create file"}) &&
                   DialogText().find(L"There already exists a directory named \"docs\".") != std::wstring::npos;
        }))
        << Captions();
    Press(VK_RETURN);
    EXPECT_TRUE(fs::is_directory(m_root / "work" / "docs"));
}

TEST_F(ToolCommandsProgramGui, ShiftF5CopiesWithinThePanelThroughTheCopyDialog)
{
    WriteConfig(false);
    ASSERT_TRUE(Start());
    Press(VK_F5, {VK_SHIFT});
    ASSERT_TRUE(Reaches([&] { return CaptionShown({L"Copy file(s)"}); })) << Captions();
    Reaches([&] { return FocusInCaption(L"Copy file(s)"); });
    Press('A', {VK_CONTROL});
    Type(L"alpha copy.txt");
    Reaches([&] { return DialogEditHolds(L"alpha copy.txt"); });
    Press(VK_RETURN);
    // Compares the content, as the copy may exist before its bytes are written.
    EXPECT_TRUE(Reaches([&] { return ReadFile(m_root / "work" / "alpha copy.txt") == "alpha"; }))
        << ReadFile(m_root / "log.txt");
}

TEST_F(ToolCommandsProgramGui, TheOperationsViewerAndTheBenchmarkOpenTheirWindows)
{
    WriteConfig(false);
    ASSERT_TRUE(Start());
    TypeCommandLine(L"cm_OperationsViewer");
    EXPECT_TRUE(Reaches([&] { return CaptionShown({L"File operations"}); })) << Captions();
    TypeCommandLine(L"cm_Benchmark");
    // The window opens once every algorithm has run over its data.
    bool shown = false;
    // Up to twelve waits in a row, ended by the first that succeeds, because one may be too short
    // for the benchmark.
    for (int wait = 0; wait < 12 && !shown; ++wait)
        shown = Reaches([&] { return DialogText().find(L"Benchmark data size:") != std::wstring::npos; });
    EXPECT_TRUE(shown) << Captions();
}

} // namespace
