// What the tool-launching commands reach of the main window: the terminal, the operations viewer, the
// hash benchmark and the new file for the editor.
#include "config/ConfigKeys.h"
#include "controls/BenchmarkForm.h"
#include "controls/FileOpsViewer.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/ElevationPolicy.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileView.h"
#include "foundation/FileTypes.h"
#include "main/commands/ShowForm.h"
#include "main/window/MainWindow.h"
#include "main/window/MainWindowCommandTarget.h"
#include "platform/rtl/HandleStream.h"

#include <windows.h>

namespace mainwindow
{

// Lets commands start outside tools and editors, add a benchmark to the operations and create
// files, with the main window supplying settings and the active panel. Creating a file goes
// through a free function that needs no window and reports one of four outcomes. Editing tries the
// user's file association first and falls back to the editor chosen by ShowEditorByGlob. The focus
// test allows for a command line that does not exist.
bool TMainWindowCommandTarget::CommandLineFocused() const
{
    return m_window.edtCommand != nullptr && m_window.edtCommand->Focused();
}

// The command and its parameters come from the settings; path is the one part that changes from
// call to call.
void TMainWindowCommandTarget::RunTerminal(const std::string& path)
{
    const config::TMainSettings& settings = m_window.Settings();
    m_window.ProcessExtCommand(settings.justRunTerminal, settings.justRunTermParams, path, false);
}

void TMainWindowCommandTarget::ShowOperationsViewer()
{
    controls::ShowOperationsViewer();
}

void TMainWindowCommandTarget::StartHashBenchmark()
{
    AddOperation(controls::CreateBenchmarkOperation());
}

// Tests the name first and creates the file only if no attributes can be read for it. The error
// text is written for Failed alone, so callers should look at the result before using it.
commands::TNewFileResult CreateNewLocalFile(const std::string& fileName, std::string& error)
{
    // A question answered "for all" elsewhere must not decide for this file, nor this one for them.
    int32_t elevationState = 0;
    // The call exchanges the two values: the shared state becomes 0 and the local variable now
    // holds the previous one, ready for the second swap.
    filesources::SwapElevationState(elevationState);
    const filesources::TFileSystemCalls& calls = filesources::FileSystemCalls();
    // This value stands when the attributes are readable and have no directory bit, that is, for
    // an existing plain file, which is left untouched.
    commands::TNewFileResult result = commands::TNewFileResult::Exists;
    const uint32_t attributes = calls.FileGetAttr(fileName, false);
    // Attributes may also be unreadable for reasons other than a missing file. The creation
    // attempt then settles the matter, and its error is what the user sees.
    if (attributes == foundation::kInvalidFileAttributes)
    {
        const HANDLE handle = calls.FileCreate(fileName, foundation::kOpenReadWrite);
        if (handle == INVALID_HANDLE_VALUE)
        {
            // The error code is read straight after the failed call, since a later system call
            // could overwrite it.
            error = rtl::SysErrorMessage(::GetLastError());
            result = commands::TNewFileResult::Failed;
        }
        else
        {
            ::CloseHandle(handle);
            result = commands::TNewFileResult::Created;
        }
    }
    else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    {
        result = commands::TNewFileResult::Directory;
    }
    // Puts the earlier state back. The branches above set result instead of returning, so that
    // they all reach this line; an early return would leave the state at 0 for other operations.
    filesources::SwapElevationState(elevationState);
    return result;
}

commands::TNewFileResult TMainWindowCommandTarget::CreateNewFile(const std::string& fileName, std::string& error)
{
    return CreateNewLocalFile(fileName, error);
}

// The message box takes the text first and the caption second, the reverse of this method's order.
void TMainWindowCommandTarget::MsgWarningBox(std::string_view caption, std::string_view text)
{
    controls::ShowMessageBox(std::string(text), std::string(caption), MB_OK | MB_ICONWARNING);
}

void TMainWindowCommandTarget::ReloadPath(const filesources::IFileSourceRef& fileSource, const std::string& path)
{
    // The file source is told about the change before the view reloads, so that the view does not
    // list from stale data. Either may be missing, and the other is still handled.
    if (fileSource)
        fileSource->ReloadPath(path);
    if (fileviews::TFileView* view = m_window.ActiveFrame())
        view->Reload();
}

void TMainWindowCommandTarget::EditFileByAssociation(const std::string& fileName)
{
    const filesources::TFileSourceUtilServices& services = filesources::FileSourceUtilServices();
    // Both hooks are needed, one to find the action and one to run it; if either is unset, the
    // method goes directly to the fallback.
    if (services.findFileAction && services.processExtCommand)
    {
        const std::unique_ptr<filesources::TFile> file =
            filesources::TFileSystemFileSource::CreateFileFromDisk(fileName);
        std::string command, parameters, startPath;
        if (file && services.findFileAction(*file, "edit", command, parameters, startPath))
        {
            services.processExtCommand(command, parameters, startPath, file.get(), false, false);
            // Without this return the file would open twice, once by the association and once in
            // the fallback editor.
            return;
        }
    }
    commands::ShowEditorByGlob(fileName);
}

} // namespace mainwindow
