#include "filesources/shell/RunCommands.h"

#include "filesources/shell/CommandParameters.h"
#include "foundation/Quoting.h"

namespace filesources::shell
{

namespace
{

TRunCommandServices& Services()
{
    static TRunCommandServices services;
    return services;
}

void Call(const std::function<void(const std::string&)>& show, const std::string& fileName)
{
    if (show)
        show(fileName);
}

} // namespace

void SetRunCommandServices(TRunCommandServices services)
{
    Services() = std::move(services);
}

const TRunCommandServices& RunCommandServices()
{
    return Services();
}

TRunCommandServices& MutableRunCommandServices()
{
    return Services();
}

void ExpandCommandOutput(std::string& text, const std::string& workingDirectory, const std::string& tempFolder)
{
    const TRunCommandServices& services = Services();
    size_t from = 0;
    while (true)
    {
        const size_t open = text.find(kOutputOpen, from);
        if (open == std::string::npos)
            return;
        const size_t command = open + kOutputOpen.size();
        const size_t close = text.find(kOutputClose, command);
        if (close == std::string::npos)
            return;
        const std::string name =
            services.makeTempFileName ? services.makeTempFileName(tempFolder, ".tmp") : std::string();
        if (services.runShellCommand && !name.empty())
            services.runShellCommand(text.substr(command, close - command) + " > " + foundation::QuoteText(name),
                                     workingDirectory);
        text.replace(open, close + kOutputClose.size() - open, name);
        from = open;
    }
}

bool ProcessExtCommand(const std::string& command, const std::string& parameters, const std::string& startPath,
                       const TFile* file, bool runInTerminal, bool keepTerminalOpen)
{
    const TRunCommandServices& services = Services();
    bool showCommandLine = false;
    bool aborted = false;
    std::string program = PrepareCommandParameters(command, file, ppoFromUserInput);
    std::string arguments =
        PrepareCommandParameters(parameters, file, 0, {&showCommandLine, &runInTerminal, &keepTerminalOpen, &aborted});
    if (aborted)
        return false;
    const std::string folder = PrepareCommandParameters(startPath, file, ppoUnifySeparators | ppoFromUserInput);
    ExpandCommandOutput(arguments, folder, {});

    if (services.executeCommand && services.executeCommand(program, arguments))
        return true;

    if (program.find("{!SHELL}") != std::string::npos)
    {
        program = arguments;
        arguments.clear();
        runInTerminal = true;
        keepTerminalOpen = true;
    }
    else if (program.find("{!TERMANDCLOSE}") != std::string::npos)
    {
        program = foundation::UnquoteTrimmed(arguments);
        arguments.clear();
        runInTerminal = true;
    }
    else if (program.find("{!TERMSTAYOPEN}") != std::string::npos)
    {
        program = foundation::UnquoteTrimmed(arguments);
        arguments.clear();
        runInTerminal = true;
        keepTerminalOpen = true;
    }
    else if (program.find("{!EDITOR}") != std::string::npos)
    {
        Call(services.showEditorByGlob, foundation::UnquoteTrimmed(arguments));
        return true;
    }
    else if (program.find("{!RV-EDITOR}") != std::string::npos)
    {
        Call(services.showInternalEditor, foundation::UnquoteTrimmed(arguments));
        return true;
    }
    else if (program.find("{!VIEWER}") != std::string::npos)
    {
        Call(services.showViewerByGlob, foundation::UnquoteTrimmed(arguments));
        return true;
    }
    else if (program.find("{!RV-VIEWER}") != std::string::npos)
    {
        Call(services.showInternalViewer, foundation::UnquoteTrimmed(arguments));
        return true;
    }
    return services.launchExternal &&
           services.launchExternal(program, arguments, folder, showCommandLine, runInTerminal, keepTerminalOpen);
}

bool ExecuteFileAction(const std::string& action, const std::string& fileName, const std::string& startPath)
{
    const TRunCommandServices& services = Services();
    std::unique_ptr<TFile> file;
    if (services.createFileFromDisk)
        file = services.createFileFromDisk(fileName);
    std::string command, parameters, actionPath;
    if (file && services.findFileAction && services.findFileAction(*file, action, command, parameters, actionPath) &&
        ProcessExtCommand(command, parameters, actionPath, file.get(), false, false))
        return true;
    // The folder goes to the program that starts; the process's own current folder stays.
    return services.openWithAssociatedProgram && services.openWithAssociatedProgram(fileName, startPath);
}

} // namespace filesources::shell
