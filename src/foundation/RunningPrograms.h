// Running programs by purpose: a command through the shell or in a terminal (with logging and an
// optional confirmation), a document with its associated program, the terminal command lines, disk
// space and file-system limits, the program's temporary folders, user and computer names and the
// program's UTF-8 arguments. The decisions are pure functions here; RunningProgramsWin.cpp does the
// system calls.
#pragma once

#include "foundation/DriveRecord.h"
#include "foundation/Quoting.h"
#include "foundation/WindowsInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

class TProcessUtf8;

// The settings these functions read. The configuration fills them at every load; until then (and in
// tests) they hold the built-in defaults. In the parameter texts "{command}" stands for the command.
struct RunningProgramsSettings
{
    std::string runInTerminalStayOpenCmd = "cmd.exe";
    std::string runInTerminalStayOpenParams = "/K {command}";
    std::string runInTerminalCloseCmd = "cmd.exe";
    std::string runInTerminalCloseParams = "/C {command}";
    // The "command-line execution" bit of the log options.
    bool logCommandLineExecution = false;
};

// Written only by the configuration load, on the main thread, before any worker starts.
extern RunningProgramsSettings g_runningProgramsSettings;

// What the neighbours of these functions plug in. Unset members do nothing (or fail, where noted).
struct RunningProgramsServices
{
    // Expands %-variables in the terminal program of the settings; unset leaves the text as it is.
    std::function<std::string(const std::string& text)> expandVariables;
    // Shows command, parameters and start folder for editing; false when the user cancels. Main thread
    // only. Unset: a command that asks for confirmation is not run, and that counts as a failure.
    std::function<bool(std::string& command, std::string& parameters, std::string& folder)> confirmCommandLine;
    // The operation log (message type 0).
    std::function<void(const std::string& line)> logWrite;
    // The target of a shell link; false when it can't be resolved.
    std::function<bool(const std::string& linkFile, std::string& target)> resolveShellLink;
    // Opens a document with its default app through the Windows Runtime launcher; true when started.
    std::function<bool(const std::string& path)> launchFileWithDefaultApp;
    // Restores a network connection ("X:" and the remote name), showing a waiting window meanwhile;
    // the system's error code. Main thread only.
    std::function<uint32_t(const std::string& localName, const std::string& remoteName, uint32_t resourceType)>
        connectNetworkResource;
};

extern RunningProgramsServices g_runningProgramsServices;

// --- Pure decisions ---------------------------------------------------------------------------------

// A command line escaped so that cmd.exe, as the text after /C or /K, runs exactly that one command:
// outside double quotes every cmd special character gets a caret; inside them '%' and '!' (which cmd
// expands even there) are moved outside the quotes and get a caret. The program that cmd starts sees
// the same arguments, split by the usual rules, as it would without cmd.
std::string EscapeForCmd(std::string_view commandLine);

// The text that follows /C or /K: the escaped line, in an extra pair of double quotes when it contains
// a blank or a quote (cmd takes away the first and last quote of such a line).
std::string CmdCommandText(std::string_view commandLine);

// Whether the program is the command interpreter (cmd or cmd.exe, in any folder).
bool IsCmdProgram(std::string_view program);
// Whether ShellExecute runs the file through the command interpreter (a .bat or .cmd file).
bool IsBatchFile(std::string_view program);

// The program in double quotes when it contains a blank and no quote, then the parameters.
std::string CommandLineOf(std::string_view program, std::string_view parameters);

// The template with its first "{command}" (letter case ignored) replaced by the line; a template
// without it gets the line appended after a blank.
std::string ApplyTerminalTemplate(std::string_view terminalTemplate, std::string_view line);

struct TerminalCommand
{
    std::string program;
    std::string parameters;
};

enum class TerminalLineQuoting
{
    WhenBlank, // the line goes in double quotes when it contains a blank
    None,
};

// The terminal program and parameters that run `program` with `parameters`: the settings' pair for
// keepOpen or for closing, the line escaped for cmd when the terminal is cmd. Other terminals get the
// line as it is, quoted as `quoting` says.
TerminalCommand MakeTerminalCommand(std::string_view program, std::string_view parameters, bool keepOpen,
                                    TerminalLineQuoting quoting, const RunningProgramsSettings& settings,
                                    const std::function<std::string(const std::string&)>& expandVariables = {});

// program := the terminal, parameters := the terminal's parameters that run the former pair.
void BuildTerminalCommand(std::string& program, std::string& parameters, bool keepOpen);

// The log lines of a launch and of its result (`resultCode` above 32 is a success; its text otherwise);
// the start folder ends them when given. Their words are catalogue texts.
std::string FormatLaunchLogLine(std::string_view fileName, std::string_view parameters,
                                std::optional<std::string_view> folder = std::nullopt);
std::string FormatResultLogLine(intptr_t resultCode, std::string_view errorText, std::string_view fileName,
                                std::string_view parameters, std::optional<std::string_view> folder = std::nullopt);

// Every byte except ASCII letters, digits and ! $ & ' ( ) * + , - . / : ; = _ ~ @ becomes %XX
// (upper-case hexadecimal); then every "%5C" is turned back into '\'.
std::string PercentEncodeForPhotos(std::string_view path);

inline constexpr std::string_view kPhotosAppId = "Microsoft.Windows.Photos_8wekyb3d8bbwe!App";
inline constexpr std::string_view kPhotosPackageFamily = "Microsoft.Windows.Photos_8wekyb3d8bbwe";

enum class PhotosOpen
{
    ShellExecute,      // open the path itself with ShellExecute
    PhotosViewerUri,   // ShellExecute of the "ms-photos:viewer?fileName=" address
    DefaultAppLauncher // hand the path to the default-app launcher
};

struct PhotosOpenDecision
{
    PhotosOpen how = PhotosOpen::ShellExecute;
    std::string target;
};

// How a document is opened when the Photos app is (or isn't) associated with its extension.
PhotosOpenDecision DecidePhotosOpen(std::string_view path, bool associatedWithPhotos, const PackageVersion& photos,
                                    int elevationState);

inline constexpr uint64_t kNoFileSizeLimit = 0x7FFFFFFFFFFFFFFFull;
// The largest file a file system of that name takes; no limit when the name is unknown.
uint64_t MaxFileSizeForFileSystem(std::string_view fileSystemName);
bool IsFat32NtfsNamePair(std::string_view a, std::string_view b);

// What making a drive ready does to the system, so that the order of the steps can be seen apart from it.
struct DriveReadySteps
{
    std::function<bool(const std::string& root)> isDriveReady;
    std::function<std::string(const std::string& root)> displayName;
    std::function<void(const std::string& root)> closeTray;
    std::function<void(const std::string& root, const std::string& notedName)> waitForLabelChange;
    std::function<void(const std::string& localName, const std::string& remoteName)> connectNetwork;
    std::function<void(const std::string& path)> unlockEncryptedVolume;
};

// Interactive only: an optical drive that isn't ready gets its tray closed (and the shell is given time
// to show the new medium), a network drive that isn't ready is connected again, any other drive is
// unlocked when drive encryption keeps it locked. Then whether the drive's root is ready.
bool MakeDriveReady(const TDrive& drive, bool interactive, const DriveReadySteps& steps);

// --- System services --------------------------------------------------------------------------------

// ShellExecute of the command with its parameters in the folder (empty: the current folder), in the
// settings' terminal when asked; confirmation and log lines as the settings and services say. A
// cancelled confirmation counts as success.
bool RunExternalCommand(std::string command, std::string parameters, std::string folder, bool confirm, bool inTerminal,
                        bool keepOpen);
// Raises EInvalidQuoting for an unclosed quote.
bool ShellExecuteCommandLine(const std::string& commandLine);
bool OpenWithAssociatedProgram(const std::string& path);

// The process runs the command interpreter with /C and the line, escaped so that it is one command.
void AssignShellCommand(TProcessUtf8& process, const std::string& commandLine);
std::string GetShellProgram();

bool ResolveLnkTarget(const std::string& fileName, std::string& target);
bool QueryDiskSpace(const std::string& path, int64_t& freeBytes, int64_t& totalBytes);
uint64_t GetMaxFileSizeOnVolume(const std::string& path);
bool IsFat32NtfsPair(const std::string& a, const std::string& b);

// The flag goes to the platform's temporary-folder query and has no effect on this system.
std::string GetProgramTempDir(bool global = false);
std::string GetSessionTempDir(bool global = false);
void DeleteSessionTempDir(bool global = false);
inline std::string GetExecutableExt()
{
    return ".exe";
}

// The name in the ANSI code page, or its short 8.3 form when the code page can't show it.
std::string FileNameToAnsi(const std::string& name);
inline bool IsAccessDeniedError(uint32_t errorCode)
{
    return errorCode == 5;
}

// The argument table that ParamStrUtf8 reads; RebuildUtf8Arguments fills it at start-up. Main thread,
// before any worker starts.
void SetUtf8Arguments(std::vector<std::string> arguments);
// The argument of that index (0: the program itself); empty below 0 and beyond the last.
std::string ParamStrUtf8(int index);
int ParamCountUtf8();
inline std::string ParamTextToUtf8(const std::string& text)
{
    return text;
}

// MakeDriveReady with the system's steps; its waits keep the windows of the main thread answering.
bool EnsureDriveReady(const TDrive& drive, bool interactive);

// Clears the small and then the big icon of the window's class, so that the window shows the icon it
// sets itself.
void ResetWindowClassIcons(void* window);

std::string QueryUserName();
std::string QueryComputerName();

} // namespace foundation
