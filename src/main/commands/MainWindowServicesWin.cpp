/*
 * Carries out the commands' window requests that need no file panel, mostly by converting string
 * views to strings and passing the call on to the controls, foundation and file source functions.
 * File lists and operations come in and go out as unique pointers, so a method that takes one ends
 * the caller's ownership. Requests that can yield nothing answer with null or false, which callers
 * have to test. The state kept here is the virtual root factory, a static shared by the free
 * functions and CreateVirtualRootFileSource; until it is set, that method returns a null
 * reference.
 */
#include "main/commands/MainWindowServicesWin.h"

#include "controls/DeleteDlg.h"
#include "controls/OSFormHelpers.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceOperation.h"
#include "filesources/FileSourceOperationUI.h"
#include "filesources/OperationsManager.h"
#include "filesources/archives/ArchiveFileSource.h"
#include "filesources/filesystem/FileSystemCopyOperation.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/shell/CommandParameters.h"
#include "foundation/FileClipboard.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/PathVariables.h"
#include "foundation/RunningPrograms.h"
#include "foundation/UserFolders.h"
#include "main/commands/MainActions.h"
#include "main/commands/MainCommands.h"
#include "platform/framework/Dialogs.h"
#include "platform/rtl/HandleStream.h"

#include <windows.h>

namespace commands
{

bool TMainWindowServices::ShowDeleteDialog(std::string_view message, const filesources::IFileSourceRef& fileSource,
                                           int32_t& queueId)
{
    return controls::ShowDeleteDialog(message, fileSource, queueId);
}

void TMainWindowServices::MsgWarning(std::string_view text)
{
    controls::MsgWarning(std::string(text));
}

void TMainWindowServices::MsgError(std::string_view text)
{
    controls::MsgError(std::string(text));
}

// A result that is neither button becomes Other, so a caller cannot read "not Yes" as an explicit
// No.
TMsgAnswer TMainWindowServices::MsgYesNoBox(std::string_view text, bool yesByDefault)
{
    const controls::TMyMsgButton proposed = yesByDefault ? filesources::msmbYes : filesources::msmbNo;
    switch (controls::MsgBox(std::string(text), {filesources::msmbYes, filesources::msmbNo}, proposed, proposed))
    {
    case filesources::msmbYes:
        return TMsgAnswer::Yes;
    case filesources::msmbNo:
        return TMsgAnswer::No;
    default:
        return TMsgAnswer::Other;
    }
}

void TMainWindowServices::SetClipboardText(std::string_view text)
{
    framework::SetClipboardText(std::string(text));
}

bool TMainWindowServices::ResolveLnkTarget(std::string_view fileName, std::string& target)
{
    return foundation::ResolveLnkTarget(std::string(fileName), target);
}

bool TMainWindowServices::IsMultiList(const filesources::IFileSourceRef& fileSource) const
{
    return IsMultiListFileSource(fileSource);
}

// A null reference answers false here and in IsArchive, so callers may pass a panel's source
// without testing it first.
bool TMainWindowServices::IsLocalFileSystem(const filesources::IFileSourceRef& fileSource) const
{
    return fileSource && fileSource->IsClass<filesources::TFileSystemFileSource>();
}

bool TMainWindowServices::IsArchive(const filesources::IFileSourceRef& fileSource) const
{
    return fileSource && fileSource->IsClass<filesources::TArchiveFileSource>();
}

bool TMainWindowServices::TrashAvailable(std::string_view path) const
{
    return filesources::IsRecycleBinEnabled(std::string(path));
}

// The flag exists on the local delete operation; an operation of another type passes through
// unchanged and without a message.
void TMainWindowServices::SetRecycle(filesources::TFileSourceOperation& operation, bool recycle)
{
    if (auto* local = dynamic_cast<filesources::TFileSystemDeleteOperation*>(&operation))
        local->Recycle = recycle;
}

void TMainWindowServices::AddOperationToQueue(std::unique_ptr<filesources::TFileSourceOperation> operation,
                                              int32_t queueId)
{
    filesources::OperationsManager().AddOperationToQueue(std::move(operation), queueId, false, true);
}

void TMainWindowServices::AddOperation(std::unique_ptr<filesources::TFileSourceOperation> operation)
{
    filesources::OperationsManager().AddOperation(std::move(operation), true);
}

// Execute is called directly, so the operation runs on the calling thread and has ended when this
// method returns.
void TMainWindowServices::ExecuteInMainThread(filesources::TFileSourceOperation& operation)
{
    filesources::TFileSourceOperationMessageBoxesUI ui;
    operation.AddUserInterface(&ui);
    operation.Execute();
    // The message box interface lives on this stack frame, so the operation must drop its pointer
    // before the frame goes.
    operation.RemoveUserInterface(&ui);
}

// Creates the whole nested path but lists just its top folder: for "a\b\c" the directories
// root\a\b\c are made and the returned list holds the entry root\a. On failure the system's error
// text is shown and null is returned.
std::unique_ptr<filesources::TFiles> TMainWindowServices::MakeTemporaryTree(std::string_view name)
{
    std::string sessionDir = foundation::GetSessionTempDir();
    // An empty directory stays empty; adding the separator to it would turn it into the root of
    // the current drive.
    if (!sessionDir.empty() && sessionDir.back() != '\\')
        sessionDir += '\\';
    std::string root = foundation::MakeTempFileName(sessionDir, "");
    if (root.empty() || !foundation::ForceDirectories(root + '\\' + std::string(name)))
    {
        MsgError(rtl::SysErrorMessage(::GetLastError()));
        return nullptr;
    }
    // The separator is added after the directories exist, because from here on root serves as the
    // list's path and as the prefix of the entry's full name.
    root += '\\';
    auto files = std::make_unique<filesources::TFiles>(root);
    // Without a separator find_first_of gives npos and substr keeps the whole name; "a/b" gives
    // "a".
    const std::string_view first = name.substr(0, name.find_first_of("\\/"));
    files->Add(filesources::TFileSystemFileSource::CreateFileFromDisk(root + std::string(first)));
    return files;
}

filesources::IFileSourceRef TMainWindowServices::LocalFileSystem()
{
    return filesources::TFileSystemFileSource::GetSharedInstance();
}

bool TMainWindowServices::ShowInputQuery(std::string_view caption, std::string_view prompt, std::string& value)
{
    return controls::ShowInputQuery(std::string(caption), std::string(prompt), value);
}

void TMainWindowServices::MsgOK(std::string_view text)
{
    controls::MsgOK(std::string(text));
}

void TMainWindowServices::ShowShellContextMenu(std::unique_ptr<filesources::TFiles> files, framework::Point point,
                                               bool background, bool justActionMenu)
{
    // A right-click says so until the shell's menu is there.
    if (!controls::HasShellContextMenuFactory())
    {
        // The list was taken by value, so it is freed on this early return as well.
        MsgWarning(rsMsgNotAvailableYet.Text());
        return;
    }
    controls::ShowContextMenu(MenuOwner(), std::move(files), point.x, point.y, background, {}, justActionMenu ? 1 : 0);
}

namespace
{
// A function-local static is built on first use, so the factory can be set during start-up without
// depending on the order in which translation units are initialised.
std::function<filesources::IFileSourceRef()>& VirtualRootFactory()
{
    static std::function<filesources::IFileSourceRef()> s_factory;
    return s_factory;
}
} // namespace

// Replaces an earlier factory. Passing an empty function clears it, and HasVirtualRootFactory
// answers false again.
void SetVirtualRootFactory(std::function<filesources::IFileSourceRef()> factory)
{
    VirtualRootFactory() = std::move(factory);
}

bool HasVirtualRootFactory()
{
    return static_cast<bool>(VirtualRootFactory());
}

filesources::IFileSourceRef TMainWindowServices::CreateVirtualRootFileSource()
{
    // The second pair of parentheses calls the stored function. It is tested first because calling
    // an empty std::function throws.
    return VirtualRootFactory() ? VirtualRootFactory()() : filesources::IFileSourceRef();
}

// The cast is resolved at run time on the complete object: it succeeds when the derived window is
// also a Control and gives null otherwise, the case for which a derived class overrides this
// method.
framework::Control* TMainWindowServices::MenuOwner()
{
    return dynamic_cast<framework::Control*>(this);
}

bool TMainWindowServices::IsFat32NtfsPair(const std::string& pathA, const std::string& pathB) const
{
    return foundation::IsFat32NtfsPair(pathA, pathB);
}

bool TMainWindowServices::PutFilesOnClipboard(const std::vector<std::string>& fileNames, bool cut)
{
    return cut ? foundation::CutFilesToClipboard(fileNames) : foundation::CopyFilesToClipboard(fileNames);
}

// The cut flag is written on success alone; after a false result it still holds the caller's old
// value.
bool TMainWindowServices::PasteFilesFromClipboard(bool& cut, std::vector<std::string>& fileNames)
{
    foundation::TClipboardOperation operation = foundation::TClipboardOperation::Copy;
    if (!foundation::PasteFilesFromClipboard(operation, fileNames))
        return false;
    cut = operation == foundation::TClipboardOperation::Cut;
    return true;
}

void TMainWindowServices::ClearFileClipboard()
{
    foundation::ClearClipboard();
}

// The list's path is the folder of the first name, so the names are expected to share one folder.
// Null stands both for an empty input and for a failed read.
std::unique_ptr<filesources::TFiles> TMainWindowServices::LocalFilesFromDisk(const std::vector<std::string>& fileNames)
{
    if (fileNames.empty())
        return nullptr;
    const std::string& first = fileNames.front();
    const size_t delimiter = first.find_last_of("\\/");
    // The separator stays in the path: "C:\dir\a.txt" gives "C:\dir\", and a bare "a.txt" gives an
    // empty path.
    const std::string basePath = delimiter == std::string::npos ? std::string() : first.substr(0, delimiter + 1);
    try
    {
        // The names are read in one call, so an exception for one of them gives up the entire list
        // rather than returning a partial one.
        return filesources::TFileSystemFileSource::CreateFilesFromDisk(basePath, &fileNames);
    }
    catch (const rtl::Exception& error)
    {
        // A file another program removed after it was put on the clipboard.
        controls::MsgError(error.what());
        return nullptr;
    }
}

// As with SetRecycle, an operation of another type is left as it is.
void TMainWindowServices::SetRenameWhenTargetIsSource(filesources::TFileSourceOperation& operation)
{
    if (auto* copy = dynamic_cast<filesources::TFileSystemCopyOperation*>(&operation))
        copy->RenameWhenTargetIsSource = true;
}

std::string TMainWindowServices::PrepareCommandParameters(std::string_view text)
{
    return filesources::shell::PrepareCommandParameters(
        text, nullptr, filesources::shell::ppoUnifySeparators | filesources::shell::ppoFromUserInput);
}

std::string TMainWindowServices::ExpandVariables(std::string_view text)
{
    return foundation::ExpandVariables(text);
}

std::string TMainWindowServices::UserHomeDir() const
{
    return foundation::GetUserHomeDir();
}

} // namespace commands
