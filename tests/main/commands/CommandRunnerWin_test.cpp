// The configured commands with the system's services: output captures through the real command
// interpreter, and hostile file names handed to the project's helper tool, directly and in a terminal.
#include "config/FileAssociations.h"
#include "filesources/FileProperty.h"
#include "filesources/shell/CommandParameters.h"
#include "filesources/shell/RunCommands.h"
#include "foundation/TestFolder.h"
#include "main/commands/FileExecuteYourSelf.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>

namespace commands
{
namespace
{

using namespace filesources;
using testing_support::ReadFileBytes;

std::string HelperPath()
{
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::string path = testing_support::Narrow(std::wstring(self, length));
    return path.substr(0, path.find_last_of('\\') + 1) + "tool_helper.exe";
}

class CommandRunnerWinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_parameters = shell::CommandParameterServices();
        m_run = shell::RunCommandServices();
        InstallCommandRunnerServices(exts);
        ::SetEnvironmentVariableW(L"RAVLEN_TOOL_LOG", testing_support::Wide(folder / "tool.log").c_str());
    }
    void TearDown() override
    {
        shell::SetCommandParameterServices(m_parameters);
        shell::SetRunCommandServices(m_run);
        ::SetEnvironmentVariableW(L"RAVLEN_TOOL_LOG", nullptr);
    }
    // The helper's arguments once it has ended.
    std::string ToolLog()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string text;
        while (std::chrono::steady_clock::now() < until)
        {
            text = ReadFileBytes(folder / "tool.log");
            if (text.ends_with("end\n"))
                break;
            ::Sleep(50);
        }
        ::DeleteFileW(testing_support::Wide(folder / "tool.log").c_str());
        return text;
    }

    testing_support::TestFolder folder;
    config::TExts exts;

private:
    shell::TCommandParameterServices m_parameters;
    shell::TRunCommandServices m_run;
};

TEST_F(CommandRunnerWinTest, EachOutputGroupIsReplacedByAFileHoldingItsOwnOutput)
{
    std::string text = "type <?echo one?> <?echo two?> ?>";
    shell::ExpandCommandOutput(text, folder.Path(), folder.Path());
    const size_t space = text.find(' ', 5);
    ASSERT_NE(space, std::string::npos) << text;
    const std::string first = text.substr(5, space - 5);
    const std::string second = text.substr(space + 1, text.rfind(' ') - space - 1);
    EXPECT_TRUE(first.starts_with(folder.Path())) << text;
    EXPECT_TRUE(text.ends_with(" ?>")) << text;
    // echo writes the blank before the redirection too.
    EXPECT_EQ(ReadFileBytes(first), "one \r\n");
    EXPECT_EQ(ReadFileBytes(second), "two \r\n");
}

TEST_F(CommandRunnerWinTest, ANameInAnOutputGroupIsTextToTheCommandInterpreter)
{
    TFile file("\\archive\\");
    file.SetName("a & echo INJECTED.txt");
    file.SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(0x20));
    std::string text = shell::ExpandParameters("<?echo %f?>", &file);
    shell::ExpandCommandOutput(text, folder.Path(), folder.Path());
    EXPECT_EQ(ReadFileBytes(text), "\"a & echo INJECTED.txt\" \r\n");
}

// Names an archive or a plug-in may hold: injected, the last two would leave a marker file behind.
TEST_F(CommandRunnerWinTest, HostileNamesReachTheProgramAsOneArgumentEach)
{
    // The commands' working folder, where a marker would land; it goes once the last terminal ended.
    const std::string work = folder / "work\\";
    ASSERT_TRUE(::CreateDirectoryW(testing_support::Wide(work).c_str(), nullptr));
    const struct Remove
    {
        const std::string& work;
        ~Remove()
        {
            for (int wait = 0; wait < 200 && !::RemoveDirectoryW(testing_support::Wide(work).c_str()); ++wait)
                ::Sleep(50);
        }
    } remove{work};
    for (const bool terminal : {false, true})
        for (const char* name : {"a & echo INJECTED.txt", "x^y.txt", "q\"t.txt", "%COMSPEC%.txt",
                                 "a & echo x > marker.txt", "b\" | echo x > marker.txt & \""})
        {
            if (terminal && std::string_view(name).find('%') != std::string_view::npos && testing_support::IsWine())
                continue; // Wine: cmd /C keeps the caret of an escaped '%', where Windows drops it
            TFile file("\\archive\\dir\\");
            file.SetName(name);
            file.SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(0x20));
            EXPECT_TRUE(shell::ProcessExtCommand(HelperPath(), "%f -next", work, &file, terminal, false)) << name;
            EXPECT_EQ(ToolLog(), std::string(name) + "\n-next\nend\n") << name << (terminal ? " in a terminal" : "");
            EXPECT_EQ(::GetFileAttributesW(testing_support::Wide(folder / "marker.txt").c_str()),
                      INVALID_FILE_ATTRIBUTES)
                << name << " ran a second command";
        }
}

} // namespace
} // namespace commands
