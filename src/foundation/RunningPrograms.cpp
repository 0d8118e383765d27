#include "foundation/RunningPrograms.h"

#include "foundation/PathUtils.h"
#include "foundation/ProcessCommandLine.h"
#include "foundation/ResourceStrings.h"

#include <mutex>

namespace foundation
{

namespace
{

const ResourceString rsMsgLogExtCmdLaunch{"ulng.rsmsglogextcmdlaunch", "Launch external"};
const ResourceString rsMsgLogExtCmdResult{"ulng.rsmsglogextcmdresult", "Result external"};
const ResourceString rsSimpleWordFilename{"ulng.rssimplewordfilename", "Filename"};
const ResourceString rsSimpleWordParameter{"ulng.rssimplewordparameter", "Param"};
const ResourceString rsSimpleWordWorkDir{"ulng.rssimplewordworkdir", "WorkDir"};
const ResourceString rsSimpleWordResult{"ulng.rssimplewordresult", "Result"};
const ResourceString rsSimpleWordSuccessExcla{"ulng.rssimplewordsuccessexcla", "Success!"};

} // namespace

RunningProgramsSettings g_runningProgramsSettings;
RunningProgramsServices g_runningProgramsServices;

namespace
{

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

size_t FindAsciiNoCase(std::string_view text, std::string_view pattern)
{
    if (pattern.size() > text.size())
        return std::string_view::npos;
    for (size_t i = 0; i + pattern.size() <= text.size(); ++i)
        if (EqualsAsciiNoCase(text.substr(i, pattern.size()), pattern))
            return i;
    return std::string_view::npos;
}

std::string_view FileNamePart(std::string_view path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// cmd gives these a meaning outside quotes; a caret makes each one plain text.
bool IsCmdSpecial(char c)
{
    switch (c)
    {
    case '&':
    case '|':
    case '<':
    case '>':
    case '^':
    case '(':
    case ')':
    case '%':
    case '!':
        return true;
    default:
        return false;
    }
}

constexpr std::string_view kCommandMarker = "{command}";

} // namespace

std::string EscapeForCmd(std::string_view commandLine)
{
    // cmd toggles its quote state at every '"', as we do here, so the two never disagree about which
    // characters stand inside quotes. Inside them only '%' and '!' are still expanded: the quote is
    // closed before them and opened again before the next plain character, which leaves the argument
    // that the started program reads unchanged ("a"^%"b" is the argument a%b).
    std::string out;
    out.reserve(commandLine.size() + commandLine.size() / 4 + 2);
    bool inQuotes = false;  // the quote state of the given line
    bool quoteOpen = false; // whether our output currently stands inside quotes
    for (const char c : commandLine)
    {
        if (c == '"')
        {
            inQuotes = !inQuotes;
            if (inQuotes)
            {
                out += '"';
                quoteOpen = true;
            }
            else if (quoteOpen)
            {
                out += '"';
                quoteOpen = false;
            }
            continue;
        }
        if (c == '%' || c == '!')
        {
            if (quoteOpen)
            {
                out += '"';
                quoteOpen = false;
            }
            out += '^';
            out += c;
            continue;
        }
        if (inQuotes && !quoteOpen)
        {
            out += '"';
            quoteOpen = true;
        }
        if (!inQuotes && IsCmdSpecial(c))
            out += '^';
        out += c;
    }
    // An unclosed quote of the line stays unclosed, as it was.
    return out;
}

std::string CmdCommandText(std::string_view commandLine)
{
    std::string escaped = EscapeForCmd(commandLine);
    if (escaped.find_first_of(" \t\"") == std::string::npos)
        return escaped;
    return QuoteText(escaped);
}

bool IsCmdProgram(std::string_view program)
{
    const std::string unquoted = StripQuotes(program);
    const std::string_view name = FileNamePart(unquoted);
    return EqualsAsciiNoCase(name, "cmd") || EqualsAsciiNoCase(name, "cmd.exe");
}

bool IsBatchFile(std::string_view program)
{
    const std::string unquoted = StripQuotes(program);
    const std::string_view name = FileNamePart(unquoted);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view ext = name.substr(dot);
    return EqualsAsciiNoCase(ext, ".bat") || EqualsAsciiNoCase(ext, ".cmd");
}

std::string CommandLineOf(std::string_view program, std::string_view parameters)
{
    return JoinBySpace(QuoteProcessArgument(program), parameters);
}

std::string ApplyTerminalTemplate(std::string_view terminalTemplate, std::string_view line)
{
    const size_t marker = FindAsciiNoCase(terminalTemplate, kCommandMarker);
    if (marker == std::string_view::npos)
        return JoinBySpace(terminalTemplate, line);
    std::string out(terminalTemplate.substr(0, marker));
    out += line;
    out += terminalTemplate.substr(marker + kCommandMarker.size());
    return out;
}

TerminalCommand MakeTerminalCommand(std::string_view program, std::string_view parameters, bool keepOpen,
                                    TerminalLineQuoting quoting, const RunningProgramsSettings& settings,
                                    const std::function<std::string(const std::string&)>& expandVariables)
{
    TerminalCommand result;
    result.program = keepOpen ? settings.runInTerminalStayOpenCmd : settings.runInTerminalCloseCmd;
    if (expandVariables)
        result.program = expandVariables(result.program);
    const std::string& terminalTemplate =
        keepOpen ? settings.runInTerminalStayOpenParams : settings.runInTerminalCloseParams;

    const std::string line = CommandLineOf(program, parameters);
    std::string text;
    if (IsCmdProgram(result.program))
        text = CmdCommandText(line);
    else if (quoting == TerminalLineQuoting::WhenBlank)
        text = QuoteIfHasSpace(line);
    else
        text = line;
    result.parameters = ApplyTerminalTemplate(terminalTemplate, text);
    return result;
}

void BuildTerminalCommand(std::string& program, std::string& parameters, bool keepOpen)
{
    TerminalCommand command = MakeTerminalCommand(program, parameters, keepOpen, TerminalLineQuoting::None,
                                                  g_runningProgramsSettings, g_runningProgramsServices.expandVariables);
    program = std::move(command.program);
    parameters = std::move(command.parameters);
}

std::string FormatLaunchLogLine(std::string_view fileName, std::string_view parameters,
                                std::optional<std::string_view> folder)
{
    std::string line = rsMsgLogExtCmdLaunch.Str();
    line += ": " + rsSimpleWordFilename.Str() + "=";
    line += fileName;
    line += " / " + rsSimpleWordParameter.Str() + "=";
    line += parameters;
    if (folder)
    {
        line += " / " + rsSimpleWordWorkDir.Str() + "=";
        line += *folder;
    }
    return line;
}

std::string FormatResultLogLine(intptr_t resultCode, std::string_view errorText, std::string_view fileName,
                                std::string_view parameters, std::optional<std::string_view> folder)
{
    std::string line = rsMsgLogExtCmdResult.Str();
    line += ": " + rsSimpleWordResult.Str() + "=";
    if (resultCode > 32)
        line += rsSimpleWordSuccessExcla.Str();
    else
    {
        line += std::to_string(resultCode);
        line += ':';
        line += errorText;
    }
    line += " / " + rsSimpleWordFilename.Str() + "=";
    line += fileName;
    line += " / " + rsSimpleWordParameter.Str() + "=";
    line += parameters;
    if (folder)
    {
        line += " / " + rsSimpleWordWorkDir.Str() + "=";
        line += *folder;
    }
    return line;
}

std::string PercentEncodeForPhotos(std::string_view path)
{
    static constexpr std::string_view kKept = "!$&'()*+,-./:;=_~@";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size() * 3);
    for (const char c : path)
    {
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric =
            (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        if (byte == '\\')
            out += '\\'; // encoded as %5C and turned back at once
        else if (alphanumeric || kKept.find(c) != std::string_view::npos)
            out += c;
        else
        {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

PhotosOpenDecision DecidePhotosOpen(std::string_view path, bool associatedWithPhotos, const PackageVersion& photos,
                                    int elevationState)
{
    PhotosOpenDecision decision;
    decision.target = std::string(path);
    if (!associatedWithPhotos)
        return decision;
    if (photos.AtLeast(2024, 11050))
    {
        // The versions from 2025.0 up to 2025.11030 read the file name without decoding it.
        const bool takesPlainName = photos.AtLeast(2025, 0) && !photos.AtLeast(2025, 11030);
        decision.how = PhotosOpen::PhotosViewerUri;
        decision.target =
            "ms-photos:viewer?fileName=" + (takesPlainName ? std::string(path) : PercentEncodeForPhotos(path));
        return decision;
    }
    // The launcher refuses to start an app from an elevated program; ShellExecute does it then.
    if (elevationState != 1)
        decision.how = PhotosOpen::DefaultAppLauncher;
    return decision;
}

uint64_t MaxFileSizeForFileSystem(std::string_view fileSystemName)
{
    if (EqualsAsciiNoCase(fileSystemName, "FAT"))
        return 0x80000000ull;
    if (EqualsAsciiNoCase(fileSystemName, "FAT32"))
        return 0xFFFFFFFFull;
    return kNoFileSizeLimit;
}

bool IsFat32NtfsNamePair(std::string_view a, std::string_view b)
{
    return (EqualsAsciiNoCase(a, "FAT32") && EqualsAsciiNoCase(b, "NTFS")) ||
           (EqualsAsciiNoCase(a, "NTFS") && EqualsAsciiNoCase(b, "FAT32"));
}

bool MakeDriveReady(const TDrive& drive, bool interactive, const DriveReadySteps& steps)
{
    const std::string localName = GetRootOfPath(drive.Path);
    const std::string root = localName + '\\';
    if (interactive)
    {
        if (drive.DriveType == dtOptical && !steps.isDriveReady(root))
        {
            const std::string noted = steps.displayName(root);
            steps.closeTray(root);
            if (steps.isDriveReady(root))
                steps.waitForLabelChange(root, noted);
        }
        else if (drive.DriveType == dtNetwork && !steps.isDriveReady(root))
            steps.connectNetwork(localName, drive.VolumeLabel);
        else
            steps.unlockEncryptedVolume(drive.Path);
    }
    return steps.isDriveReady(root);
}

namespace
{

std::mutex s_argumentsLock;
std::vector<std::string> s_arguments;

} // namespace

void SetUtf8Arguments(std::vector<std::string> arguments)
{
    std::lock_guard lock(s_argumentsLock);
    s_arguments = std::move(arguments);
}

std::string ParamStrUtf8(int index)
{
    std::lock_guard lock(s_argumentsLock);
    if (index < 0 || static_cast<size_t>(index) >= s_arguments.size())
        return {};
    return s_arguments[static_cast<size_t>(index)];
}

int ParamCountUtf8()
{
    std::lock_guard lock(s_argumentsLock);
    return static_cast<int>(s_arguments.size());
}

} // namespace foundation
