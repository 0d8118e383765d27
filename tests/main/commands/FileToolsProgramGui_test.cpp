// ravlen.exe with real key events: the file-tool commands from the command line open their dialogs,
// and what is typed there reaches the disk.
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

class FileToolsProgramGui : public ProgramGuiFixture
{
protected:
    FileToolsProgramGui()
        : ProgramGuiFixture("file-tools-gui-")
    {
    }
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
