// The system's side of the configured commands: list and capture files in the program's temporary
// folder, the command interpreter, prompts and messages, and the shell's programs for files.
#include "config/FileAssociations.h"
#include "controls/ShowMsg.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/shell/CommandParameters.h"
#include "filesources/shell/RunCommands.h"
#include "fileviews/FileViewWorkers.h"
#include "foundation/DebugLog.h"
#include "foundation/EncodingConversion.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileStreamEx.h"
#include "foundation/PathVariables.h"
#include "foundation/ProcessUtf8.h"
#include "foundation/RunningPrograms.h"
#include "main/commands/FileExecuteYourSelf.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <shellapi.h>

namespace commands
{

namespace
{

std::string TempName(const std::string& folder, std::string_view base, std::string_view extension)
{
    std::string root = folder.empty() ? foundation::GetSessionTempDir() : folder;
    if (!root.empty() && root.back() != '\\')
        root += '\\';
    return foundation::MakeTempFileName(root + std::string(base), extension);
}

void RunShellCommand(const std::string& commandLine, const std::string& workingDirectory)
{
    try
    {
        foundation::TProcessUtf8 process;
        // The line is the user's command with its redirection: cmd takes it as it stands (/S strips
        // only the outer quotes); the file names in it were escaped when they were put in.
        process.CommandLine = foundation::CommandLineOf(foundation::GetShellProgram(), "/S /C \"" + commandLine + "\"");
        process.CurrentDirectory = workingDirectory;
        process.Options = {foundation::poWaitOnExit, foundation::poNoConsole};
        process.ShowWindow = foundation::swoHIDE;
        process.Execute();
    }
    catch (const std::exception& error)
    {
        // A capture that can't run leaves its file empty or missing; the command still gets the name.
        foundation::LogDebug(std::string("Output capture failed: ") + error.what());
    }
}

bool WriteWholeFile(const std::string& fileName, const std::string& bytes)
{
    try
    {
        foundation::TFileStreamEx stream(fileName, rtl::fmCreate);
        stream.WriteBuffer(bytes.data(), bytes.size());
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool OpenInFolder(const std::string& fileName, const std::string& workingDirectory)
{
    const std::wstring file = framework::Widen(fileName);
    const std::wstring folder = framework::Widen(workingDirectory);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpFile = file.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ::ShellExecuteExW(&info) != FALSE;
}

} // namespace

void InstallCommandRunnerServices(const config::TExts& exts)
{
    namespace shell = filesources::shell;
    shell::TCommandParameterServices& parameters = shell::MutableCommandParameterServices();
    parameters.inputQuery = [](const std::string& caption, const std::string& prompt, std::string& value)
    { return controls::ShowInputQuery(caption, prompt, value); };
    parameters.msgOK = [](const std::string& text) { controls::MsgOK(text); };
    parameters.msgError = [](const std::string& text) { controls::MsgError(text); };
    parameters.makeTempFileName = [](std::string_view base, std::string_view extension)
    { return TempName({}, base, extension); };
    parameters.writeFile = &WriteWholeFile;
    parameters.runShellCommand = [](const std::string& commandLine) { RunShellCommand(commandLine, {}); };
    parameters.toAnsi = [](std::string_view text) { return foundation::Utf8ToAnsi(text); };
    parameters.expandVariables = [](std::string_view text) { return foundation::ExpandVariables(text); };

    shell::TRunCommandServices& run = shell::MutableRunCommandServices();
    run.launchExternal = [](const std::string& command, const std::string& arguments, const std::string& folder,
                            bool showCommandLine, bool terminal, bool keepOpen)
    { return foundation::RunExternalCommand(command, arguments, folder, showCommandLine, terminal, keepOpen); };
    run.showViewerByGlob = &ShowViewerByGlob;
    run.showEditorByGlob = &ShowEditorByGlob;
    run.showInternalViewer = [](const std::string& fileName) { ShowViewer({fileName}, vfmConfigured, nullptr); };
    run.showInternalEditor = [](const std::string& fileName)
    {
        if (ShowFormServices().showEditor)
            ShowFormServices().showEditor(fileName, nullptr);
        else
            ShowEditorByGlob(fileName);
    };
    run.runShellCommand = &RunShellCommand;
    run.makeTempFileName = [](const std::string& folder, std::string_view extension)
    { return TempName(folder, "", extension); };
    run.createFileFromDisk = [](const std::string& fileName)
    { return filesources::TFileSystemFileSource::CreateFileFromDisk(fileName); };
    run.findFileAction = [&exts](const filesources::TFile& file, std::string_view action, std::string& command,
                                 std::string& arguments, std::string& startPath)
    { return exts.FindFileAction(fileviews::TFileInfo(file), action, command, arguments, startPath); };
    run.openWithAssociatedProgram = &OpenInFolder;
}

} // namespace commands
