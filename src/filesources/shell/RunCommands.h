// Running a configured command: its texts expanded, a "cm_" name run as a command of the main
// window, the markers that send a file to a viewer, an editor or a terminal, output-capture groups
// replaced by the files that hold their output, and opening a file by a named action of its type.
// The decisions are here; the program's windows and the system come in through the services.
#pragma once

#include "filesources/File.h"

#include <functional>
#include <memory>
#include <string>

namespace filesources::shell
{

struct TRunCommandServices
{
    // The main window's command table with the parameters as the one parameter; true when it ran.
    std::function<bool(const std::string& command, const std::string& parameter)> executeCommand;
    // Starts the program through the shell in the start path, in a terminal when asked, after the
    // command line was shown for editing when asked; true when started.
    std::function<bool(const std::string& command, const std::string& parameters, const std::string& startPath,
                       bool showCommandLine, bool runInTerminal, bool keepTerminalOpen)>
        launchExternal;
    std::function<void(const std::string& fileName)> showViewerByGlob;
    std::function<void(const std::string& fileName)> showEditorByGlob;
    // The program's own viewer and editor, whatever tool is configured.
    std::function<void(const std::string& fileName)> showInternalViewer;
    std::function<void(const std::string& fileName)> showInternalEditor;
    // Runs the line through the command interpreter ("/C") in the folder, hidden, and waits for it.
    std::function<void(const std::string& commandLine, const std::string& workingDirectory)> runShellCommand;
    // A fresh name in the folder (empty: the program's temporary folder) with the extension.
    std::function<std::string(const std::string& folder, std::string_view extension)> makeTempFileName;
    // The file as the disk has it; raises when it does not exist.
    std::function<std::unique_ptr<TFile>(const std::string& fileName)> createFileFromDisk;
    std::function<bool(const TFile& file, std::string_view action, std::string& command, std::string& parameters,
                       std::string& startPath)>
        findFileAction;
    // The system's program for the file, started in the folder.
    std::function<bool(const std::string& fileName, const std::string& workingDirectory)> openWithAssociatedProgram;
};

void SetRunCommandServices(TRunCommandServices services);
const TRunCommandServices& RunCommandServices();
TRunCommandServices& MutableRunCommandServices();

inline constexpr std::string_view kOutputOpen = "<?";
inline constexpr std::string_view kOutputClose = "?>";

// Each "<?command?>" group, from left to right, runs its command into a fresh capture file and is
// replaced by that file's name.
void ExpandCommandOutput(std::string& text, const std::string& workingDirectory, const std::string& tempFolder);

// True when the command ran (or went to a viewer, editor or command); false when it did not start or
// a prompt in the parameters was cancelled.
bool ProcessExtCommand(const std::string& command, const std::string& parameters, const std::string& startPath,
                       const TFile* file, bool runInTerminal, bool keepTerminalOpen);

// Opens the file by the action of its type, else with the system's program for it.
bool ExecuteFileAction(const std::string& action, const std::string& fileName, const std::string& startPath);

} // namespace filesources::shell
