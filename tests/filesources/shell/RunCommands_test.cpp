/*
 * Checks where commands, program launches, output groups and file actions end up, by replacing the
 * services behind them with lambdas. Those that would run or show something write a line to a
 * shared log instead; the others supply fixed answers, such as numbered temporary names. Each test
 * calls one of the entry points and compares the whole log, so the target, its arguments and the
 * order of calls all count. The services are installed globally before each test and cleared after
 * it.
 */
#include "filesources/FileProperty.h"
#include "filesources/shell/CommandParameters.h"
#include "filesources/shell/RunCommands.h"

#include <gtest/gtest.h>

namespace filesources::shell
{
namespace
{

class RunCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TCommandParameterServices parameters;
        // Answers every prompt as cancelled, which the test of cancelled prompts relies on.
        parameters.inputQuery = [](const std::string&, const std::string&, std::string&) { return false; };
        SetCommandParameterServices(std::move(parameters));
        TRunCommandServices services;
        services.executeCommand = [this](const std::string& command, const std::string& parameter)
        {
            // Refusing anything without the cm_ prefix lets the other commands go on to the
            // markers and the launcher.
            if (!command.starts_with("cm_"))
                return false;
            log.push_back("command " + command + "|" + parameter);
            return true;
        };
        services.launchExternal = [this](const std::string& command, const std::string& parameters,
                                         const std::string& folder, bool show, bool terminal, bool keep)
        {
            // Flags appear only when set, and empty fields keep their bars: "dir /w" without
            // parameters in C:\start, with terminal and keep, gives "launch dir
            // /w||C:\start|terminal|keep".
            log.push_back("launch " + command + "|" + parameters + "|" + folder + (show ? "|show" : "") +
                          (terminal ? "|terminal" : "") + (keep ? "|keep" : ""));
            return launches;
        };
        services.showViewerByGlob = [this](const std::string& name) { log.push_back("viewer " + name); };
        services.showEditorByGlob = [this](const std::string& name) { log.push_back("editor " + name); };
        services.showInternalViewer = [this](const std::string& name) { log.push_back("rv-viewer " + name); };
        services.showInternalEditor = [this](const std::string& name) { log.push_back("rv-editor " + name); };
        services.runShellCommand = [this](const std::string& line, const std::string& folder)
        { log.push_back("shell " + line + " in " + folder); };
        services.makeTempFileName = [this](const std::string& folder, std::string_view extension) {
            // The counter rises before use, so the first name is ~1; an empty folder falls back to
            // T:\.
            return (folder.empty() ? std::string("T:\\") : folder) + "~" + std::to_string(++made) +
                   std::string(extension);
        };
        services.createFileFromDisk = [](const std::string& fileName)
        {
            auto file = std::make_unique<TFile>(fileName.substr(0, fileName.find_last_of('\\') + 1));
            file->SetName(fileName.substr(fileName.find_last_of('\\') + 1));
            file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(0x20));
            return file;
        };
        services.findFileAction = [this](const TFile& file, std::string_view action, std::string& command,
                                         std::string& parameters, std::string& startPath)
        {
            // Only "open" on a txt file has an action; any other request reports none, which leads
            // to the associated program.
            if (file.GetExtension() != "txt" || action != "open")
                return false;
            command = "notes.exe";
            parameters = "%p";
            startPath = "C:\\notes";
            return true;
        };
        services.openWithAssociatedProgram = [this](const std::string& fileName, const std::string& folder)
        {
            log.push_back("associated " + fileName + " in " + folder);
            return true;
        };
        SetRunCommandServices(std::move(services));
    }
    void TearDown() override
    {
        // The lambdas capture this fixture, so they must not outlive it.
        SetRunCommandServices({});
        SetCommandParameterServices({});
    }

    bool launches = true;
    int made = 0;
    std::vector<std::string> log;
};

TEST_F(RunCommandsTest, CommandsMarkersAndProgramsGoWhereTheyBelong)
{
    // A marker decides the terminal flags itself, whatever the arguments say: {!SHELL} logs
    // terminal and keep though both are passed as false. Blanks and quotes around a marker's file
    // name are removed. In the first tool.exe row, %t0 and %? are taken out of the parameters and
    // override the arguments: terminal false and keep true become show and terminal without keep.
    const struct
    {
        const char* command;
        const char* parameters;
        bool terminal, keep;
        std::vector<std::string> log;
    } cases[] = {
        {"cm_Copy", "target=D:\\x queueid=1", false, false, {"command cm_Copy|target=D:\\x queueid=1"}},
        {"{!SHELL}", "dir /w", false, false, {"launch dir /w||C:\\start|terminal|keep"}},
        {"{!TERMANDCLOSE}", " \"C:\\a b\\run.bat\" ", false, false, {"launch C:\\a b\\run.bat||C:\\start|terminal"}},
        {"{!TERMSTAYOPEN}", "run.bat", false, false, {"launch run.bat||C:\\start|terminal|keep"}},
        {"{!VIEWER}", "\"C:\\a b.txt\"", false, false, {"viewer C:\\a b.txt"}},
        {"{!EDITOR}", "\"C:\\a b.txt\"", false, false, {"editor C:\\a b.txt"}},
        {"{!RV-VIEWER}", "\"C:\\a b.txt\"", false, false, {"rv-viewer C:\\a b.txt"}},
        {"{!RV-EDITOR}", "C:\\a.txt", false, false, {"rv-editor C:\\a.txt"}},
        {"tool.exe", "%t0 -x %?", false, true, {"launch tool.exe|-x|C:\\start|show|terminal"}},
        {"tool.exe", "-x", true, true, {"launch tool.exe|-x|C:\\start|terminal|keep"}},
    };
    for (const auto& c : cases)
    {
        log.clear();
        // The folder is passed with a forward slash, while the expected logs have C:\start, so the
        // conversion is covered too.
        EXPECT_TRUE(ProcessExtCommand(c.command, c.parameters, "C:/start", nullptr, c.terminal, c.keep)) << c.command;
        EXPECT_EQ(log, c.log) << c.command;
    }
    // From here the fake launcher reports failure, which has to reach the caller as the result.
    launches = false;
    EXPECT_FALSE(ProcessExtCommand("missing.exe", "", "", nullptr, false, false));
}

TEST_F(RunCommandsTest, ACancelledPromptInTheParametersRunsNothing)
{
    EXPECT_FALSE(ProcessExtCommand("tool.exe", "%[Name;x]", "", nullptr, false, false));
    EXPECT_TRUE(log.empty());
    // In the command itself a cancel only empties that text.
    EXPECT_TRUE(ProcessExtCommand("%[Name;x]", "-x", "", nullptr, false, false));
    // The launch still happens, with an empty command and an empty folder around the untouched -x.
    EXPECT_EQ(log, std::vector<std::string>{"launch |-x|"});
}

TEST_F(RunCommandsTest, EachOutputGroupIsReplacedByItsOwnCaptureFileInOrder)
{
    std::string text = "a <?echo one?> b <?echo two?> c";
    // The second argument is the folder the shell commands run in; the third, for the capture
    // files, is empty, so the fake names them under T:\.
    ExpandCommandOutput(text, "C:\\work", {});
    EXPECT_EQ(text, "a T:\\~1.tmp b T:\\~2.tmp c");
    EXPECT_EQ(log, (std::vector<std::string>{"shell echo one > \"T:\\~1.tmp\" in C:\\work",
                                             "shell echo two > \"T:\\~2.tmp\" in C:\\work"}));
    // None of these holds an opening mark followed by its closing one, so the text must come back
    // as it was.
    for (const char* unchanged : {"only ?> here", "<? never closed", "?> <?"})
    {
        text = unchanged;
        ExpandCommandOutput(text, {}, "F:\\tmp\\");
        EXPECT_EQ(text, unchanged);
    }
}

TEST_F(RunCommandsTest, AFileOpensByItsTypesActionElseByTheSystemsProgram)
{
    EXPECT_TRUE(ExecuteFileAction("open", "C:\\docs\\a.txt", "C:\\docs"));
    EXPECT_TRUE(ExecuteFileAction("open", "C:\\docs\\b.pdf", "C:\\docs"));
    // For a.txt the action's own start path replaces the given folder, and its %p becomes the
    // quoted full name. For b.pdf no action is found, so the name and the given folder are passed
    // on unchanged.
    EXPECT_EQ(log, (std::vector<std::string>{"launch notes.exe|\"C:\\docs\\a.txt\"|C:\\notes",
                                             "associated C:\\docs\\b.pdf in C:\\docs"}));
}

} // namespace
} // namespace filesources::shell
