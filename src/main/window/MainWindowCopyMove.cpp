// Copy and move from the main window: the panels' files handed to the run of CopyMoveLogic, with the
// copy/move dialog, the message boxes, the active panel's history and the temporary folder behind it.
#include "controls/CopyDlg.h"
#include "controls/QueueChoice.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationsManager.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/filesystem/TempFileSystemFileSource.h"
#include "fileviews/FileView.h"
#include "foundation/FilePrimitives.h"
#include "main/window/CopyMoveLogic.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"

#include <windows.h>

namespace mainwindow
{

using namespace filesources;

namespace
{

// Connects the copy and move logic, which knows only two interfaces, to the real dialog, message
// boxes and panels. CopyFiles and MoveFiles take the active panel's files and the other panel's
// file source, pass them through CopyFileList or MoveFileList to one runner, and unmark the files
// on success. The runner calls back into the host for dialogs, messages, the previous location and
// a temporary source. CopyMove() creates runner and host together on first use and reuses them
// afterwards. The destination helpers at the end serve other callers with the same path rules.
class TCopyMoveDialog final : public ICopyMoveDialog
{
public:
    TCopyMoveDialog(TCopyMoveKind kind, const IFileSourceRef& fileSource,
                    const TFileSourceOperationOptionsUIClass* optionsClass)
        : m_dialog(kind == TCopyMoveKind::Copy ? controls::TCopyMoveDlgType::Copy : controls::TCopyMoveDlgType::Move,
                   fileSource, optionsClass)
    {
    }
    void SetQuestion(const std::string& text) override { m_dialog.lblCopySrc->SetCaption(text); }
    void SetDestination(const std::string& text, bool readOnly) override
    {
        m_dialog.edtDst->SetText(text);
        m_dialog.edtDst->SetReadOnly(readOnly);
    }
    // The queue id belongs to the dialog class, not to this object, so it is set through the class
    // and read back the same way by QueueIdentifier. The buttons are hidden so that the user
    // cannot pick another queue or change the options.
    void FixModalQueue() override
    {
        controls::TfrmCopyDlg::SetQueueId(controls::TQueueChoice::kFixedModal);
        m_dialog.btnAddToQueue->SetVisible(false);
        m_dialog.btnCreateSpecialQueue->SetVisible(false);
        m_dialog.btnOptions->SetVisible(false);
    }
    // Any way of closing other than OK counts as a cancel.
    bool Execute() override { return m_dialog.ShowModal() == framework::mrOk; }
    std::string Destination() const override { return m_dialog.edtDst->Text(); }
    int32_t QueueIdentifier() const override { return controls::TfrmCopyDlg::GetQueueId(); }
    void SetOperationOptions(TFileSourceOperation& operation) override { m_dialog.SetOperationOptions(operation); }

private:
    controls::TfrmCopyDlg m_dialog;
};

// The order matters: the null test protects the class test, and the disk is asked only for a file
// system source. A path inside an archive is therefore never mistaken for a local folder of the
// same name.
bool IsLocalFolder(const IFileSourceRef& target, const std::string& path)
{
    return target && target->IsClass<TFileSystemFileSource>() && foundation::DirectoryExists(path);
}

// Finds where the panel was before it entered its current file source. An empty result means there
// is no such place.
TPreviousLocation PreviousLocationOf(const fileviews::TFileView* view)
{
    if (!view)
        return {};
    const fileviews::TFileViewHistory& history = view->History();
    // The history is a list of file sources, each with its own paths. If the current source is
    // number 2, this gives 1; if it is number 0, this gives -1 and the test below returns the
    // empty location.
    const int index = history.CurrentFileSourceIndex() - 1;
    if (index < 0 || history.PathsCount(index) == 0)
        return {};
    // The last path recorded for that source is taken: with four paths it is number 3. The count
    // was checked above, so the index cannot be negative.
    return {history.FileSource(index), history.Path(index, history.PathsCount(index) - 1)};
}

// Holds references to the window and the operations manager without owning them; both must outlive
// this object.
class TWindowCopyMoveHost final : public ICopyMoveHost
{
public:
    TWindowCopyMoveHost(TfrmMain& window, TOperationsManager& operations) noexcept
        : m_window(window)
        , m_operations(operations)
    {
    }
    std::unique_ptr<ICopyMoveDialog> CreateCopyMoveDialog(
        TCopyMoveKind kind, const IFileSourceRef& fileSource,
        const TFileSourceOperationOptionsUIClass* optionsClass) override
    {
        return std::make_unique<TCopyMoveDialog>(kind, fileSource, optionsClass);
    }
    void Warning(const std::string& text) override { controls::MsgWarning(text); }
    void ErrorBox(const std::string& caption, const std::string& text) override
    {
        controls::ShowMessageBox(text, caption, MB_OK | MB_ICONERROR);
    }
    bool LocalFolderExists(const IFileSourceRef& target, const std::string& path) override
    {
        return IsLocalFolder(target, path);
    }
    TPreviousLocation PreviousLocation() override { return PreviousLocationOf(m_window.ActiveFrame()); }
    // Returns null if the source is not of the expected class, and rootFolder is then left
    // unchanged.
    IFileSourceRef CreateTemporaryFileSource(std::string& rootFolder) override
    {
        const ITempFileSystemFileSourceRef temporary = TTempFileSystemFileSource::GetFileSource();
        const auto* source = dynamic_cast<const TTempFileSystemFileSource*>(temporary.Get());
        if (!source)
            return nullptr;
        rootFolder = source->GetRootDirectory();
        // The new reference is made while temporary still holds the source, so the source stays
        // alive during the handover.
        return IFileSourceRef(temporary.Get());
    }
    // The inner function copies the text because it runs later from the application's queue, when
    // the string passed in may already be gone.
    std::function<void(const std::string&)> DeferredError() override
    {
        // Not inside the notification of the step that failed: its thread waits for that to return.
        return [](const std::string& text)
        { framework::Application::Instance().QueueAsyncCall([text] { controls::MsgError(text); }); };
    }
    TOperationsManager& Operations() override { return m_operations; }

private:
    TfrmMain& m_window;
    TOperationsManager& m_operations;
};

struct TWindowCopyMove
{
    TWindowCopyMove(TfrmMain& window, TOperationsManager& operations, bool& temporaryCopySucceeded)
        : host(window, operations)
        , runner(host, temporaryCopySucceeded)
    {
    }
    // Must stay declared before runner: members are constructed in this order, and the runner's
    // constructor is given the host.
    TWindowCopyMoveHost host;
    TCopyMoveRunner runner;
};

} // namespace

// Creates the pair on the first call; later copies and moves share the same runner. The operations
// manager must exist by then, as it is dereferenced here.
TCopyMoveRunner& TfrmMain::CopyMove()
{
    if (!m_copyMove)
    {
        // TemporaryCopySucceeded is bound by reference, so the runner works on the window's own
        // member and not on a copy.
        auto both = std::make_shared<TWindowCopyMove>(*this, *m_operations, TemporaryCopySucceeded);
        // This shared pointer points at the runner but owns the whole pair. The host therefore
        // lives as long as the runner that refers to it, and both go when the member is released.
        m_copyMove = std::shared_ptr<TCopyMoveRunner>(both, &both->runner);
    }
    return *m_copyMove;
}

namespace
{

// The active panel's selection, or the file under its cursor; null when there is nothing.
std::unique_ptr<TFiles> FilesOf(const fileviews::TFileView* view)
{
    // A null view gives null files, so callers that test the files need no separate test of the
    // view.
    std::unique_ptr<TFiles> files = view ? view->CloneSelectedOrActiveFiles() : nullptr;
    return files && files->GetCount() > 0 ? std::move(files) : nullptr;
}

// The dialog and a modal copy ran the message loop: the panel may be another one by now.
void ClearSelection(TfrmMain& window, const fileviews::TFileView* view)
{
    // The old view is compared by address and never dereferenced, since it may have been closed
    // meanwhile. The marks are cleared only if that same panel is still active.
    if (fileviews::TFileView* active = window.ActiveFrame(); active && active == view)
        active->MarkFiles(false);
}

// A missing panel gives a null file source, which is passed on for the copy and move logic to
// judge.
IFileSourceRef FileSourceOf(const fileviews::TFileView* view)
{
    return view ? view->GetFileSource() : nullptr;
}

} // namespace

// Returns false when there is nothing to copy or the run did not go ahead; the selection is then
// kept so that the user can try again.
bool TfrmMain::CopyFiles(const std::string& targetPath, bool showDialog, int32_t queueIdentifier)
{
    fileviews::TFileView* view = ActiveFrame();
    const std::unique_ptr<TFiles> files = FilesOf(view);
    if (!files)
        return false;
    // Reached only with files in hand, which also proves that view is not null.
    const IFileSourceRef source = view->GetFileSource();
    // An empty target path copies inside the active panel's own folder.
    const IFileSourceRef target = targetPath.empty() ? source : FileSourceOf(NotActiveFrame());
    if (!CopyFileList(source, target, *files, targetPath, showDialog, queueIdentifier))
        return false;
    ClearSelection(*this, view);
    return true;
}

// Unlike CopyFiles, an empty target path gets no special case: the target is the other panel's
// source. The test of files comes first and keeps view from being used when it is null.
bool TfrmMain::MoveFiles(const std::string& targetPath, bool showDialog, int32_t queueIdentifier)
{
    fileviews::TFileView* view = ActiveFrame();
    const std::unique_ptr<TFiles> files = FilesOf(view);
    if (!files || !MoveFileList(view->GetFileSource(), FileSourceOf(NotActiveFrame()), *files, targetPath, showDialog,
                                queueIdentifier))
        return false;
    ClearSelection(*this, view);
    return true;
}

// Takes the sources and files as arguments, so it can be used for lists that do not come from a
// panel.
bool TfrmMain::CopyFileList(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                            const TFiles& files, const std::string& targetPath, bool showDialog,
                            int32_t queueIdentifier)
{
    return CopyMove().CopyFileList(sourceFileSource, targetFileSource, files, targetPath, showDialog, queueIdentifier);
}

bool TfrmMain::MoveFileList(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                            const TFiles& files, const std::string& targetPath, bool showDialog,
                            int32_t queueIdentifier)
{
    return CopyMove().MoveFileList(sourceFileSource, targetFileSource, files, targetPath, showDialog, queueIdentifier);
}

std::string TfrmMain::ComposeOperationQuestion(std::string_view singleFileFormat, std::string_view severalFilesFormat,
                                               const TFiles& files) const
{
    // The active panel's file source goes along as a bare pointer, which is null when there is no
    // active panel.
    return mainwindow::ComposeOperationQuestion(singleFileFormat, severalFilesFormat, files,
                                                FileSourceOf(ActiveFrame()).Get());
}

void TfrmMain::GetDestinationPathAndMask(const TFiles& files, const IFileSourceRef& targetFileSource,
                                         std::string_view entered, std::string_view baseFolder, std::string& path,
                                         std::string& mask) const
{
    // IsLocalFolder is passed in as the disk check, so the path logic itself does not touch the
    // file system for it.
    TDestination destination =
        mainwindow::GetDestinationPathAndMask(files, targetFileSource, entered, baseFolder, &IsLocalFolder);
    path = std::move(destination.path);
    mask = std::move(destination.mask);
}

// Differs from GetDestinationPathAndMask in that it also gets the source and the active panel's
// previous location, and that targetFileSource is a modifiable reference: callers must use its
// value after the call, not one saved before.
void TfrmMain::GetDestinationFromDialog(const TFiles& files, const IFileSourceRef& sourceFileSource,
                                        IFileSourceRef& targetFileSource, std::string_view entered,
                                        std::string_view baseFolder, std::string& path, std::string& mask) const
{
    TDestination destination =
        mainwindow::GetDestinationFromDialog(files, sourceFileSource, targetFileSource, entered, baseFolder,
                                             PreviousLocationOf(ActiveFrame()), &IsLocalFolder);
    path = std::move(destination.path);
    mask = std::move(destination.mask);
}

} // namespace mainwindow
