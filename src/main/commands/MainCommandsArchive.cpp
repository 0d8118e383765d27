// Archive and open commands: open as archive, test, pack, extract, open with the shell, the bar.
#include "main/commands/MainCommandsArchive.h"

#include "filesources/FileSourceOperationKinds.h"
#include "foundation/PathVariables.h"
#include "main/commands/MainCommands.h"
#include "main/commands/ShowForm.h"

namespace commands
{

using namespace filesources;

namespace
{

// Shown as the question by cm_TestArchive, and only when confirmation is on.
const foundation::ResourceString rsMsgTestArchive{"ulng.rsmsgtestarchive", "Do you want to test selected archives?"};

// Holds the one hook set shared by the setter, the getter and the commands below. Being a
// function-local static, it is built on first use, so code that runs during static initialization
// can already call it.
TArchiveCommandHooks& Hooks()
{
    static TArchiveCommandHooks s_hooks;
    return s_hooks;
}

// Looks at the first parameter only and needs an exact, case-sensitive match; an empty list gives
// false.
bool FirstParamIs(const TCommandParams& params, std::string_view word)
{
    return !params.empty() && params.front() == word;
}

// Lives until the copy into the temporary folder stopped, then packs what arrived there.
class TPackPreparator
{
public:
    explicit TPackPreparator(TPackLocalFiles pack)
        : m_pack(std::move(pack))
    {
    }
    void OnCopyStopped(TFileSourceOperation& operation, TFileSourceOperationState)
    {
        // The object deletes itself on every way out of this call, because PrepareFilesForPacking
        // gave up its ownership when the copy started. Nothing may touch it after this method
        // returns.
        const std::unique_ptr<TPackPreparator> self(this);
        const auto* copy = dynamic_cast<const TFileSourceCopyOperation*>(&operation);
        // An aborted or failed copy ends here, so a half-filled temporary folder is never packed.
        if (!copy || operation.GetResult() != fsorFinished)
            return;
        // The copy's list still names the original places. It is cloned and the clone moved onto
        // the target path, so packing reads the copied files while the operation's own list stays
        // unchanged.
        const std::unique_ptr<TFiles> files = copy->SourceFiles().Clone();
        foundation::RebaseFileList(copy->TargetPath(), *files);
        m_pack(copy->TargetFileSource(), *files);
    }

private:
    TPackLocalFiles m_pack;
};

} // namespace

void SetArchiveCommandHooks(TArchiveCommandHooks hooks)
{
    // Replaces the whole set at once: a hook left empty in the argument is empty afterwards, even
    // if it was set before.
    Hooks() = std::move(hooks);
}

const TArchiveCommandHooks& ArchiveCommandHooks()
{
    return Hooks();
}

bool HasArchiveCommandHooks()
{
    const TArchiveCommandHooks& hooks = Hooks();
    // True only when all four hooks are set. The commands don't rely on this and test their own
    // hook, so a partly filled set silences just the commands whose hook is missing.
    return hooks.showPackDlg && hooks.showExtractDlg && hooks.testArchives && hooks.openWithAssociatedProgram;
}

void PrepareFilesForPacking(const IFileSourceRef& source, const TFiles& files, TPackLocalFiles pack)
{
    const std::unique_ptr<TFiles> local = files.Clone();
    // The preparator gets a copy of `pack`, not the moved original, because the local case below
    // still calls `pack` itself. In the local and failed cases the unique_ptr deletes the unused
    // preparator on return.
    auto preparator = std::make_unique<TPackPreparator>(pack);
    switch (PrepareFilesForTool(
        source, *local, TFileSourceOperationStateChangedNotify::Bind<&TPackPreparator::OnCopyStopped>(preparator.get()),
        false))
    {
    case prLocal:
        pack(source, *local);
        break;
    case prCopying:
        // The copy's listener owns it now.
        preparator.release();
        break;
    case prFailed:
        break;
    }
}

void TMainCommands::cm_OpenArchive(const TCommandParams&)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const std::unique_ptr<TFile> file = view.CloneActiveFile();
    // The parent entry is neither a folder to enter nor an archive here, so it is ignored without
    // a message.
    if (!file || file->GetName() == "..")
        return;
    if (file->IsDirectory() || file->IsLinkToDirectory())
        view.ChangePathToChild(*file);
    else
        view.OpenArchiveProbingContent(*file);
}

void TMainCommands::cm_TestArchive(const TCommandParams& params)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef source = view.GetFileSource();
    if (!source)
        return;
    // The setting gives the starting value, which is handed to ReadOperationParams before it
    // decides whether to ask.
    bool confirm = m_mainWindow.IsConfirmed(TFileOpConfirmation::TestArchive);
    bool hasQueue = false;
    int32_t ignoredQueue = 0;
    ReadOperationParams(params, confirm, hasQueue, ignoredQueue);
    const std::unique_ptr<TFiles> files = SelectedFilesOrWarning(view);
    if (!files)
        return;
    // Without the dialog the free queue tests at once.
    int32_t queue = 0;
    // Cancelling the dialog ends the command. With confirmation off the dialog is skipped by the
    // short circuit and the queue stays 0.
    if (confirm && !m_mainWindow.ShowDeleteDialog(rsMsgTestArchive.Text(), source, queue))
        return;
    if (Hooks().testArchives)
        Hooks().testArchives(source, *files, queue);
}

void TMainCommands::cm_PackFiles(const TCommandParams& params)
{
    IMainFileView& active = m_mainWindow.ActiveFrame();
    IMainFileView& targetView = FirstParamIs(params, "PackHere") ? active : m_mainWindow.NotActiveFrame();
    const IFileSourceRef target = targetView.GetFileSource();
    // The target is checked before the selection, so a target without direct access is reported
    // even when no files are selected.
    if (!target || !target->GetProperties().Contains(fspDirectAccess))
    {
        m_mainWindow.MsgError(rsMsgErrNotSupported.Text());
        return;
    }
    const std::unique_ptr<TFiles> files = SelectedFilesOrWarning(active);
    if (!files)
        return;
    if (Hooks().showPackDlg)
        Hooks().showPackDlg(active.GetFileSource(), target, *files, targetView.GetCurrentPath(), "\\");
}

void TMainCommands::cm_ExtractFiles(const TCommandParams& params)
{
    IMainFileView& active = m_mainWindow.ActiveFrame();
    const std::unique_ptr<TFiles> files = SelectedFilesOrWarning(active);
    if (!files)
        return;
    // "ExtractHere" changes only the target: the files come from the active view either way, and
    // otherwise go to the other view's path.
    IMainFileView& targetView = FirstParamIs(params, "ExtractHere") ? active : m_mainWindow.NotActiveFrame();
    if (Hooks().showExtractDlg)
        Hooks().showExtractDlg(active.GetFileSource(), *files, targetView.GetFileSource(), targetView.GetCurrentPath());
}

void TMainCommands::cm_ShellExecute(const TCommandParams& params)
{
    const auto& open = Hooks().openWithAssociatedProgram;
    if (!open)
        return;
    // A parameter takes precedence over the active file, and only the first one is used, after
    // PrepareCommandParameters has processed it.
    if (!params.empty())
    {
        open(m_mainWindow.PrepareCommandParameters(params.front()));
        return;
    }
    const std::unique_ptr<TFile> file = m_mainWindow.ActiveFrame().CloneActiveFile();
    if (!file)
        return;
    // On ".." the folder shown is opened, as the system's file browser shows it.
    open(file->GetName() == ".." ? file->GetPath() : file->GetFullPath());
}

void TMainCommands::cm_OpenBar(const TCommandParams&) {}

} // namespace commands
