// Checksum commands: writing checksum files for the selection and verifying checksum files, or one
// file against a typed hash, through the active source's checksum operation.
#include "digests/Hash.h"
#include "filesources/FileSourceOperation.h"
#include "main/commands/MainCommands.h"
#include "main/commands/MainCommandsMisc.h"

namespace commands
{
namespace
{

// Trailing separators go first, then everything up to the last separator or colon: "C:\Docs\"
// gives "Docs", while "C:\" shrinks to "C:" and gives an empty result. The returned view points
// into the caller's text and must not outlive it.
std::string_view LastPathComponent(std::string_view path)
{
    while (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        path.remove_suffix(1);
    const size_t delimiter = path.find_last_of("\\/:");
    return delimiter == std::string_view::npos ? path : path.substr(delimiter + 1);
}

} // namespace

// The name is appended directly to the path, so the path must already end with a separator. In
// "C:\Docs\", one file "a.txt" gives "C:\Docs\a.txt" and several files give "C:\Docs\Docs"; in
// "C:\" several files give "C:\checksum". No extension is added here.
std::string ProposeChecksumFileName(std::string_view currentPath, const filesources::TFiles& files)
{
    std::string proposal(currentPath);
    if (files.GetCount() == 1)
        return proposal + files[0]->GetName();
    const std::string_view folder = LastPathComponent(currentPath);
    return proposal + (folder.empty() ? std::string("checksum") : std::string(folder));
}

// A null source counts as unsupported. The warning is shown here, so callers just return on false.
bool TMainCommands::ChecksumsSupported(const filesources::IFileSourceRef& source)
{
    // These commands say "Not implemented.", not "Function not supported!".
    if (source && source->GetOperationsTypes().Contains(filesources::fsoCalcChecksum))
        return true;
    m_mainWindow.MsgWarning(rsMsgNotImplemented.Text());
    return false;
}

// A non-null result holds at least one file and belongs to the caller. Null means the user has
// already been warned, so callers return without a message of their own.
std::unique_ptr<filesources::TFiles> TMainCommands::SelectedFilesOrWarning(IMainFileView& view)
{
    std::unique_ptr<filesources::TFiles> files = view.CloneSelectedOrActiveFiles();
    if (files && files->GetCount() > 0)
        return files;
    m_mainWindow.MsgWarning(rsMsgNoFilesSelected.Text());
    return nullptr;
}

void TMainCommands::cm_CheckSumCalc(const TCommandParams&)
{
    using namespace filesources;
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef source = view.GetFileSource();
    if (!ChecksumsSupported(source))
        return;
    std::unique_ptr<TFiles> files = SelectedFilesOrWarning(view);
    if (!files)
        return;
    TCheckSumCalcChoice choice;
    // The loop stops at the first entry that is not a directory; a selection made up of
    // directories alone leaves the flag as it was.
    for (int i = 0; i < files->GetCount() && !choice.hasFiles; ++i)
        choice.hasFiles = !(*files)[i]->IsDirectory();
    // The proposal has to be in place before the dialog opens, because the dialog works on this
    // same structure and its values are read back below.
    choice.fileName = ProposeChecksumFileName(view.GetCurrentPath(), *files);
    if (!m_mainWindow.ShowCalcCheckSum(choice))
        return;
    // The one-file mode writes, and opens after the job, the file its target mask names: the save-to name.
    std::unique_ptr<TFileSourceOperation> operation =
        source->CreateCalcChecksumOperation(*files, choice.fileName, choice.fileName);
    // This pointer only borrows the operation, which `operation` still owns. The cast also gives
    // null when no operation was created, so one test covers both a missing and an unexpected
    // kind.
    auto* checksum = dynamic_cast<TFileSourceCalcChecksumOperation*>(operation.get());
    if (checksum == nullptr)
    {
        m_mainWindow.MsgWarning(rsMsgNotImplemented.Text());
        return;
    }
    checksum->SetMode(TFileSourceCalcChecksumOperation::Calculate);
    // The dialog's flag has the opposite sense: asking for separate files turns the one-file mode
    // off.
    checksum->OneFile = !choice.separateFile;
    checksum->OneFilePerDirectory = choice.separateFolder;
    checksum->OpenFileAfterJob = choice.openAfter;
    // The choice is carried over by its number, so the dialog's numbering must stay in step with
    // THashAlgorithm. The same holds for the cast in cm_CheckSumVerify.
    checksum->Algorithm = static_cast<THashAlgorithm>(choice.algorithm);
    checksum->LineBreakStyle = choice.lineBreakStyle;
    // Every option is set before this line, since ownership leaves here and the operation may be
    // started by the queue.
    m_mainWindow.AddOperationToQueue(std::move(operation), choice.queueId);
}

void TMainCommands::cm_CheckSumVerify(const TCommandParams& params)
{
    using namespace filesources;
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef source = view.GetFileSource();
    if (!ChecksumsSupported(source))
        return;
    bool confirm = m_mainWindow.IsConfirmed(TFileOpConfirmation::VerifyChecksum);
    // Parameters come after the setting so that they can override it for this one call.
    for (const std::string& param : params)
        GetParamBoolValue(param, "confirmation", confirm);
    std::unique_ptr<TFiles> files = SelectedFilesOrWarning(view);
    if (!files)
        return;
    std::string hash;
    // Stays empty unless a hash was typed, and then the operation keeps the algorithm it was
    // created with.
    std::optional<digests::THashAlgorithm> algorithm;
    int32_t queueId = 0;
    // Checksum files are accepted in any number. Another kind of file is accepted only when it
    // stands alone and is no directory: one plain file leads to the hash dialog, but the same file
    // selected next to a checksum file makes a count of 2 and refuses the whole selection.
    for (int i = 0; i < files->GetCount(); ++i)
    {
        const TFile& file = *(*files)[i];
        if (digests::IsChecksumFileExt(file.GetExtension()))
            continue;
        if (files->GetCount() > 1 || file.IsDirectory() || file.IsLinkToDirectory())
        {
            m_mainWindow.MsgError(rsMsgSelectOnlyCheckSumFiles.Text());
            return;
        }
        digests::THashAlgorithm chosen = digests::THashAlgorithm::HASH_BEST;
        if (!m_mainWindow.ShowVerifyCheckSum(hash, chosen, queueId))
            return;
        algorithm = chosen;
        // The hash dialog could already be cancelled, so the general question below would only ask
        // a second time.
        confirm = false;
    }
    if (confirm && !m_mainWindow.ShowDeleteDialog(rsMsgVerifyChecksum.Text(), source, queueId))
        return;
    std::unique_ptr<TFileSourceOperation> operation = source->CreateCalcChecksumOperation(*files, hash, "");
    auto* checksum = dynamic_cast<TFileSourceCalcChecksumOperation*>(operation.get());
    if (checksum == nullptr)
    {
        m_mainWindow.MsgWarning(rsMsgNotImplemented.Text());
        return;
    }
    if (algorithm)
        checksum->Algorithm = static_cast<THashAlgorithm>(*algorithm);
    // The listener is added before the operation is queued, so that even a very short job cannot
    // stop unnoticed. It is bound to this object, which must still exist when the operation stops.
    checksum->AddStateChangedListener(
        {fsosStopped}, TFileSourceOperationStateChangedNotify::Bind<&TMainCommands::OnVerifyChecksumFinished>(this));
    checksum->SetMode(TFileSourceCalcChecksumOperation::Verify);
    m_mainWindow.AddOperationToQueue(std::move(operation), queueId);
}

void TMainCommands::OnVerifyChecksumFinished(filesources::TFileSourceOperation& operation,
                                             filesources::TFileSourceOperationState state)
{
    using namespace filesources;
    // A verification that was aborted or failed shows no result window.
    if (state != fsosStopped || operation.GetResult() != fsorFinished)
        return;
    const auto* checksum = dynamic_cast<const TFileSourceCalcChecksumOperation*>(&operation);
    // The mode and the result pointer are tested before the result is dereferenced, so a job that
    // left no result ends quietly.
    if (checksum == nullptr || checksum->Mode() != TFileSourceCalcChecksumOperation::Verify ||
        checksum->VerifyResult() == nullptr)
        return;
    m_mainWindow.ShowVerifyCheckSumResult(*checksum->VerifyResult());
}

} // namespace commands
