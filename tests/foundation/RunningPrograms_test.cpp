/*
 * Checks how programs are started and what surrounds a start: terminal command lines, log lines,
 * the Photos decision, size limits, the argument table and the steps that ready a drive. Most
 * tests are tables of input and expected output. File names also go through two small models:
 * CmdCommands cuts the command line as cmd would, and ProgramArguments splits the resulting
 * command as the started program would, so a name has to come out of both unchanged. The settings
 * and the argument table are program-wide, so tests that change them restore or empty them at the
 * end.
 */
#include "foundation/RunningPrograms.h"

#include <gtest/gtest.h>

#include <map>

using namespace foundation;

namespace
{

// How cmd reads the text after /C: the outer quotes are taken away, %name% of a defined variable is
// replaced, then, outside quotes, a caret makes the next character plain and &, |, < and > end the
// command. Returns the commands that cmd would run.
std::vector<std::string> CmdCommands(std::string text, const std::map<std::string, std::string>& variables)
{
    // The second quote taken away is the last one anywhere in the text, even if more follows it:
    // "type a^&b.txt" & pause loses the one before the blank.
    if (!text.empty() && text.front() == '"')
    {
        text.erase(0, 1);
        const size_t last = text.rfind('"');
        if (last != std::string::npos)
            text.erase(last, 1);
    }
    std::string expanded;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%')
        {
            // An unknown name leaves its percent sign in place and the search goes on with the
            // next character. This is what makes ^% work: in 100^%PATH^%.txt the name between the
            // signs is PATH^, which isn't defined, so nothing is replaced and the carets go away
            // in the next pass.
            const size_t end = text.find('%', i + 1);
            if (end != std::string::npos)
            {
                const auto found = variables.find(text.substr(i + 1, end - i - 1));
                if (found != variables.end())
                {
                    expanded += found->second;
                    // The loop's own increment then steps past the closing percent. The value
                    // isn't searched for further names, but its characters do count in the pass
                    // below.
                    i = end;
                    continue;
                }
            }
        }
        expanded += text[i];
    }
    std::vector<std::string> commands(1);
    bool inQuotes = false;
    for (size_t i = 0; i < expanded.size(); ++i)
    {
        const char c = expanded[i];
        if (c == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && c == '^' && i + 1 < expanded.size())
        {
            commands.back() += expanded[++i];
            continue;
        }
        else if (!inQuotes && (c == '&' || c == '|' || c == '<' || c == '>'))
        {
            commands.emplace_back();
            continue;
        }
        commands.back() += c;
    }
    return commands;
}

// The arguments as the started program's start-up code splits them (backslashes only matter before a
// quote; "" inside quotes is one quote).
std::vector<std::string> ProgramArguments(const std::string& line)
{
    std::vector<std::string> arguments;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size())
            break;
        std::string argument;
        bool inQuotes = false;
        while (i < line.size() && (inQuotes || (line[i] != ' ' && line[i] != '\t')))
        {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\')
                ++backslashes, ++i;
            if (i < line.size() && line[i] == '"')
            {
                // An even run of 2k backslashes gives k and leaves the quote its role; 2k + 1 give
                // k and a plain quote. Three backslashes and a quote thus yield one backslash and
                // a quote.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1)
                    argument += '"';
                else if (inQuotes && i + 1 < line.size() && line[i + 1] == '"')
                    argument += '"', ++i;
                else
                    inQuotes = !inQuotes;
                ++i;
            }
            else
            {
                argument.append(backslashes, '\\');
                if (i < line.size() && (inQuotes || (line[i] != ' ' && line[i] != '\t')))
                    argument += line[i++];
            }
        }
        // Also reached for a bare pair of quotes, which gives an empty argument.
        arguments.push_back(argument);
    }
    return arguments;
}

// PATH, b and x also appear between percent signs in the file names tested below. Were they not
// defined here, a missing escape would go unnoticed.
const std::map<std::string, std::string> kVariables = {{"PATH", "C:\\Windows"}, {"b", "EXPANDED"}, {"x", "X"}};

} // namespace

TEST(RunningProgramsTerminal, CommandTable)
{
    struct Case
    {
        const char* program;
        const char* parameters;
        bool keepOpen;
        TerminalLineQuoting quoting;
        const char* terminal;
        const char* terminalParameters;
    };
    // cmd takes away the outer quotes itself, so a line with a blank is quoted for it even with
    // TerminalLineQuoting::None. A program path with blanks keeps its own pair inside:
    // ""C:\Program Files\App\app.exe" -x" becomes "C:\Program Files\App\app.exe" -x.
    const Case cases[] = {
        {"notepad.exe", "x.txt", true, TerminalLineQuoting::WhenBlank, "cmd.exe", "/K \"notepad.exe x.txt\""},
        {"notepad.exe", "x.txt", false, TerminalLineQuoting::WhenBlank, "cmd.exe", "/C \"notepad.exe x.txt\""},
        {"notepad.exe", "x.txt", false, TerminalLineQuoting::None, "cmd.exe", "/C \"notepad.exe x.txt\""},
        {"dir", "", true, TerminalLineQuoting::WhenBlank, "cmd.exe", "/K dir"},
        {"C:\\Program Files\\App\\app.exe", "-x", true, TerminalLineQuoting::WhenBlank, "cmd.exe",
         "/K \"\"C:\\Program Files\\App\\app.exe\" -x\""},
        {"type", "a&b.txt", false, TerminalLineQuoting::None, "cmd.exe", "/C \"type a^&b.txt\""},
        {"type", "\"a b&c.txt\"", false, TerminalLineQuoting::None, "cmd.exe", "/C \"type \"a b&c.txt\"\""},
        {"type", "100%.txt", true, TerminalLineQuoting::WhenBlank, "cmd.exe", "/K \"type 100^%.txt\""},
    };
    for (const Case& c : cases)
    {
        const TerminalCommand command =
            MakeTerminalCommand(c.program, c.parameters, c.keepOpen, c.quoting, RunningProgramsSettings{});
        EXPECT_EQ(command.program, c.terminal) << c.program << ' ' << c.parameters;
        EXPECT_EQ(command.parameters, c.terminalParameters) << c.program << ' ' << c.parameters;
    }
}

TEST(RunningProgramsTerminal, TemplatesAndOtherTerminals)
{
    // The placeholder matches in any letter case, only its first occurrence is replaced, and a
    // template without it gets the line added after a blank.
    EXPECT_EQ(ApplyTerminalTemplate("/K {command}", "dir"), "/K dir");
    EXPECT_EQ(ApplyTerminalTemplate("/K {COMMAND} & pause", "dir"), "/K dir & pause");
    EXPECT_EQ(ApplyTerminalTemplate("/K", "dir"), "/K dir");
    EXPECT_EQ(ApplyTerminalTemplate("{command} {command}", "x"), "x {command}");

    RunningProgramsSettings settings;
    settings.runInTerminalStayOpenCmd = "%TERMINAL%";
    settings.runInTerminalStayOpenParams = "-- {command}";
    const auto expand = [](const std::string& text) { return text == "%TERMINAL%" ? std::string("wt.exe") : text; };
    // Another terminal gets the line as it is: its quoting rules are its own.
    TerminalCommand command =
        MakeTerminalCommand("vim", "a b.txt", true, TerminalLineQuoting::WhenBlank, settings, expand);
    EXPECT_EQ(command.program, "wt.exe");
    EXPECT_EQ(command.parameters, "-- \"vim a b.txt\"");
    command = MakeTerminalCommand("vim", "a b.txt", true, TerminalLineQuoting::None, settings, expand);
    EXPECT_EQ(command.parameters, "-- vim a b.txt");

    // The interpreter is recognised in any folder and letter case.
    EXPECT_TRUE(IsCmdProgram("C:\\Windows\\System32\\CMD.EXE"));
    EXPECT_TRUE(IsCmdProgram("\"cmd\""));
    EXPECT_FALSE(IsCmdProgram("cmdx.exe"));
    EXPECT_TRUE(IsBatchFile("C:\\x\\run.BAT"));
    EXPECT_TRUE(IsBatchFile("build.cmd"));
    EXPECT_FALSE(IsBatchFile("cmd.exe"));
}

TEST(RunningProgramsTerminal, BuildTerminalCommandUsesTheSettings)
{
    // BuildTerminalCommand reads the global settings and overwrites both strings it is given. The
    // copy restores the settings for the tests that follow.
    const RunningProgramsSettings saved = g_runningProgramsSettings;
    g_runningProgramsSettings.runInTerminalCloseParams = "/C {command} & pause";
    std::string program = "type";
    std::string parameters = "a&b.txt";
    BuildTerminalCommand(program, parameters, false);
    EXPECT_EQ(program, "cmd.exe");
    // The & of the template stays bare and so still chains pause; just the command put into it is
    // escaped.
    EXPECT_EQ(parameters, "/C \"type a^&b.txt\" & pause");
    g_runningProgramsSettings = saved;
}

TEST(RunningProgramsCmdEscape, Table)
{
    // Inside quotes cmd takes a caret as text but still expands %name%, so a percent sign has to
    // stand outside them: "100%.txt" closes the quotes, writes ^% and opens them again, giving
    // "100"^%".txt". Neighbouring signs share one gap, and in "%" the final quote is dropped
    // because nothing is open any more. An & inside quotes, closed or not, is plain already.
    const std::pair<const char*, const char*> cases[] = {
        {"type a&b.txt", "type a^&b.txt"},
        {"type \"a&b.txt\"", "type \"a&b.txt\""},
        {"x|y<z>w^v", "x^|y^<z^>w^^v"},
        {"(echo)", "^(echo^)"},
        {"\"100%.txt\"", "\"100\"^%\".txt\""},
        {"\"a%%b\"", "\"a\"^%^%\"b\""},
        {"\"%\"", "\"\"^%"},
        {"\"x!y\" !z!", "\"x\"^!\"y\" ^!z^!"},
        {"\"unclosed & more", "\"unclosed & more"},
        {"", ""},
    };
    for (const auto& [line, escaped] : cases)
        EXPECT_EQ(EscapeForCmd(line), escaped) << line;
}

// Whatever the file name, cmd runs one command, and the program gets the name as one argument.
TEST(RunningProgramsCmdEscape, FileNameStaysOneArgument)
{
    const char* names[] = {
        "a&b.txt",
        "a b&calc.txt",
        "x|y.txt",
        "a^b.txt",
        "<in>.txt",
        "100%PATH%.txt",
        "%b% c.txt",
        "x!PATH!y.txt",
        "a&&b ||c.txt",
        "(paren) & x.txt",
        "C:\\dir\\a&b\\f.txt",
        "%x%%b%",
    };
    for (const char* name : names)
    {
        // Trace of %b% c.txt: QuoteIfHasSpace puts it in quotes, escaping makes ""^%"b"^%" c.txt",
        // cmd finds no variable named "b"^ and drops the carets, and the program joins the quoted
        // pieces to %b% c.txt again.
        const TerminalCommand command = MakeTerminalCommand("app.exe", QuoteIfHasSpace(name), false,
                                                            TerminalLineQuoting::None, RunningProgramsSettings{});
        ASSERT_EQ(command.parameters.substr(0, 3), "/C ");
        const std::vector<std::string> commands = CmdCommands(command.parameters.substr(3), kVariables);
        ASSERT_EQ(commands.size(), 1u) << name << ": " << command.parameters;
        const std::vector<std::string> arguments = ProgramArguments(commands[0]);
        ASSERT_EQ(arguments.size(), 2u) << name << ": " << commands[0];
        EXPECT_EQ(arguments[0], "app.exe");
        EXPECT_EQ(arguments[1], name) << commands[0];
    }
    // A quote in a name changes how the program splits it, but never lets cmd start a second command.
    const TerminalCommand command = MakeTerminalCommand("app.exe", "say \"hi\"&calc \"x & y", false,
                                                        TerminalLineQuoting::None, RunningProgramsSettings{});
    // The & after "hi" lies outside quotes and needs its caret, while the one after x lies in a
    // quote that is never closed.
    EXPECT_EQ(CmdCommands(command.parameters.substr(3), kVariables).size(), 1u) << command.parameters;
}

TEST(RunningPrograms, LogLines)
{
    EXPECT_EQ(FormatLaunchLogLine("app.exe", "-x", "C:\\w"),
              "Launch external: Filename=app.exe / Param=-x / WorkDir=C:\\w");
    EXPECT_EQ(FormatResultLogLine(42, "", "app.exe", "-x", "C:\\w"),
              "Result external: Result=Success! / Filename=app.exe / Param=-x / WorkDir=C:\\w");
    EXPECT_EQ(FormatResultLogLine(2, "The system cannot find the file specified.", "app.exe", "", "C:\\"),
              "Result external: Result=2:The system cannot find the file specified. / Filename=app.exe / Param= / "
              "WorkDir=C:\\");
}

TEST(RunningPrograms, PhotosDecision)
{
    EXPECT_EQ(PercentEncodeForPhotos("C:\\My Pictures\\a#b é.jpg"), "C:\\My%20Pictures\\a%23b%20%C3%A9.jpg");
    EXPECT_EQ(PercentEncodeForPhotos("!$&'()*+,-./:;=_~@"), "!$&'()*+,-./:;=_~@");

    const std::string path = "C:\\My Pictures\\a.jpg";
    struct Case
    {
        bool associated;
        PackageVersion version;
        int elevation;
        PhotosOpen how;
        std::string target;
    };
    const std::string encoded = "ms-photos:viewer?fileName=C:\\My%20Pictures\\a.jpg";
    const std::string plain = "ms-photos:viewer?fileName=" + path;
    // Rows sit on both sides of each switch. 2024.11050 is the lowest version here opened by URI;
    // at 2024.11049 the elevation decides, 2 giving the launcher and 1 ShellExecute. At 2025.0 and
    // 2025.11029 the path goes into the URI unencoded, from 2025.11030 encoded again.
    const Case cases[] = {
        {false, {true, 2025, 20000}, 2, PhotosOpen::ShellExecute, path},
        {true, {true, 2024, 11050}, 2, PhotosOpen::PhotosViewerUri, encoded},
        {true, {true, 2024, 11049}, 2, PhotosOpen::DefaultAppLauncher, path},
        {true, {true, 2024, 11049}, 1, PhotosOpen::ShellExecute, path},
        {true, {true, 2025, 0}, 2, PhotosOpen::PhotosViewerUri, plain},
        {true, {true, 2025, 11029}, 1, PhotosOpen::PhotosViewerUri, plain},
        {true, {true, 2025, 11030}, 2, PhotosOpen::PhotosViewerUri, encoded},
        {true, {true, 2026, 1}, 2, PhotosOpen::PhotosViewerUri, encoded},
        {true, {false, 0, 0}, 0, PhotosOpen::DefaultAppLauncher, path},
    };
    for (const Case& c : cases)
    {
        const PhotosOpenDecision decision = DecidePhotosOpen(path, c.associated, c.version, c.elevation);
        EXPECT_EQ(decision.how, c.how) << c.version.major << '.' << c.version.minor;
        EXPECT_EQ(decision.target, c.target) << c.version.major << '.' << c.version.minor;
    }
}

TEST(RunningPrograms, FileSystemLimits)
{
    // The limits are 2^31 bytes for FAT and 2^32 - 1 for FAT32. exFAT has FAT in its name but no
    // limit here, so a match on part of the name would be wrong.
    EXPECT_EQ(MaxFileSizeForFileSystem("FAT"), 2147483648u);
    EXPECT_EQ(MaxFileSizeForFileSystem("fat32"), 4294967295u);
    EXPECT_EQ(MaxFileSizeForFileSystem("exFAT"), kNoFileSizeLimit);
    EXPECT_EQ(MaxFileSizeForFileSystem("NTFS"), kNoFileSizeLimit);
    EXPECT_EQ(MaxFileSizeForFileSystem(""), kNoFileSizeLimit);
    EXPECT_TRUE(IsFat32NtfsNamePair("FAT32", "ntfs"));
    EXPECT_TRUE(IsFat32NtfsNamePair("NTFS", "FAT32"));
    EXPECT_FALSE(IsFat32NtfsNamePair("NTFS", "NTFS"));
    EXPECT_FALSE(IsFat32NtfsNamePair("FAT", "NTFS"));
}

TEST(RunningPrograms, ArgumentTable)
{
    // An index outside the table gives an empty string, and the last call empties the table again
    // for later tests.
    SetUtf8Arguments({"C:\\ravlen.exe", "C:\\a \"b\"\\", "é"});
    EXPECT_EQ(ParamCountUtf8(), 3);
    EXPECT_EQ(ParamStrUtf8(0), "C:\\ravlen.exe");
    EXPECT_EQ(ParamStrUtf8(1), "C:\\a \"b\"\\");
    EXPECT_EQ(ParamStrUtf8(2), "é");
    EXPECT_EQ(ParamStrUtf8(-1), "");
    EXPECT_EQ(ParamStrUtf8(3), "");
    SetUtf8Arguments({});
}

// The steps taken to make a drive ready, recorded against a drive whose readiness after a step that acts
// on it is `readyAfterStep`.
TEST(RunningPrograms, MakeDriveReadySteps)
{
    struct Case
    {
        TDriveType type;
        bool interactive;
        bool readyBefore;
        bool readyAfterStep;
        std::vector<std::string> steps;
        bool result;
    };
    // `steps` leaves out the closing readiness question. In the first row the old name is noted
    // before the tray closes, since the wait afterwards is given it, and the second row shows that
    // there is no wait when the drive stays unready. A hard disk is unlocked without a question
    // first, and a run that isn't interactive goes straight to the closing question.
    const Case cases[] = {
        {dtOptical, true, false, true, {"ready E:\\", "name E:\\", "close E:\\", "ready E:\\", "wait E:\\ Old"}, true},
        {dtOptical, true, false, false, {"ready E:\\", "name E:\\", "close E:\\", "ready E:\\"}, false},
        {dtOptical, true, true, true, {"ready E:\\", "unlock E:\\data"}, true},
        {dtNetwork, true, false, true, {"ready E:\\", "connect E: \\\\server\\share"}, true},
        {dtNetwork, true, true, true, {"ready E:\\", "unlock E:\\data"}, true},
        {dtHardDisk, true, false, false, {"unlock E:\\data"}, false},
        {dtOptical, false, false, false, {}, false},
        {dtNetwork, false, true, true, {}, true},
    };
    for (const Case& c : cases)
    {
        TDrive drive;
        drive.DriveType = c.type;
        drive.Path = "E:\\data";
        drive.VolumeLabel = "\\\\server\\share";
        std::vector<std::string> steps;
        bool ready = c.readyBefore;
        DriveReadySteps actions;
        actions.isDriveReady = [&](const std::string& root)
        {
            steps.push_back("ready " + root);
            return ready;
        };
        actions.displayName = [&](const std::string& root)
        {
            steps.push_back("name " + root);
            return std::string("Old");
        };
        // Only the steps that act on the drive call this; asking its name or waiting for a label
        // leaves `ready` as it was.
        const auto becomeReady = [&] { ready = c.readyAfterStep; };
        actions.closeTray = [&](const std::string& root)
        {
            steps.push_back("close " + root);
            becomeReady();
        };
        actions.waitForLabelChange = [&](const std::string& root, const std::string& noted)
        { steps.push_back("wait " + root + " " + noted); };
        actions.connectNetwork = [&](const std::string& local, const std::string& remote)
        {
            steps.push_back("connect " + local + " " + remote);
            becomeReady();
        };
        actions.unlockEncryptedVolume = [&](const std::string& path)
        {
            steps.push_back("unlock " + path);
            becomeReady();
        };
        EXPECT_EQ(MakeDriveReady(drive, c.interactive, actions), c.result) << c.type << c.interactive;
        // The final readiness question is the last step of every case.
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), "ready E:\\");
        steps.pop_back();
        EXPECT_EQ(steps, c.steps) << c.type << c.interactive;
    }
}
