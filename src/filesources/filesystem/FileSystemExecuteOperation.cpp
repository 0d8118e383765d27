#include "filesources/filesystem/FileSystemExecuteOperation.h"

#include "foundation/FilePrimitives.h"
#include "foundation/RunningPrograms.h"
#include "platform/framework/Application.h"
#include "platform/rtl/MainThread.h"

#include <mutex>

namespace filesources
{

namespace
{

std::mutex& HooksLock()
{
    static std::mutex s_lock;
    return s_lock;
}

TExecuteOperationHooks& Hooks()
{
    static TExecuteOperationHooks s_hooks;
    return s_hooks;
}

TExecuteOperationHooks CurrentHooks()
{
    std::lock_guard lock(HooksLock());
    return Hooks();
}

} // namespace

TExecuteOperationHooks SetExecuteOperationHooks(TExecuteOperationHooks hooks)
{
    std::lock_guard lock(HooksLock());
    std::swap(Hooks(), hooks);
    return hooks;
}

TFileSystemExecuteOperation::TFileSystemExecuteOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFile> file,
                                                         std::string_view currentPath, std::string_view verb)
    : TFileSourceExecuteOperation(fileSource, std::move(file), currentPath, verb)
{
}

namespace
{

void SetCursor(int cursor)
{
    if (rtl::IsMainThread())
        framework::Screen::Instance().SetCursor(cursor);
}

} // namespace

void TFileSystemExecuteOperation::Initialize()
{
    SetCursor(framework::kCursorWait);
}

void TFileSystemExecuteOperation::Finalize()
{
    SetCursor(framework::kCursorDefault);
}

void TFileSystemExecuteOperation::MainExecute()
{
    const TExecuteOperationHooks hooks = CurrentHooks();
    if (Verb() != "properties")
    {
        ResultText.clear();
        // Only a link to a folder moves the panel: the path of a file would list nothing there, so a
        // link to a program or a document is opened like any other file.
        std::string target;
        if (foundation::ResolveLnkTarget(AbsolutePath(), target) && foundation::DirectoryExists(target))
        {
            ResultText = target;
            ExecuteResult = fseorChangePath;
            return;
        }
        foundation::SetCurrentDir(CurrentPath());
        const bool opened = hooks.openWithAssociatedProgram ? hooks.openWithAssociatedProgram(AbsolutePath())
                                                            : foundation::OpenWithAssociatedProgram(AbsolutePath());
        ExecuteResult = opened ? fseorDone : fseorFailed;
        return;
    }
    ExecuteResult = fseorDone;
    SetCursor(framework::kCursorDefault);
    TFiles files(ExecutableFile().GetPath());
    files.Add(ExecutableFile().Clone());
    if (hooks.showFilePropertiesDialog)
        hooks.showFilePropertiesDialog(GetFileSource(), files);
}

} // namespace filesources
