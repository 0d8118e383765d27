/*
 * Turns a copy or move request into queued operations: it consults the processors, works out the
 * destination path and name mask, creates the operations and hands them to the operations manager.
 * The copy and the move take the destination either from a dialog that asks again after a bad
 * entry, or from the initial text as it stands. One consult structure travels through the run and
 * is consulted a second time once the destination text is final. A copy through a temporary folder
 * becomes two operations, and the second is queued only after the first has finished.
 */
#include "main/window/CopyMoveLogic.h"

#include "filesources/FileSourceManager.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/OperationsManager.h"
#include "filesources/archives/ArchiveFileSource.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "main/commands/MainCommands.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <utility>

namespace mainwindow
{

using namespace filesources;

namespace
{

// As a rename mask this leaves the names as they are; in the dialog it stands for several files or
// a directory.
constexpr std::string_view kKeepNames = "*.*";

// A link to a directory counts as a directory, so InitialDestination offers "*.*" for a moved link
// too.
bool IsDirectoryLike(const TFile& file)
{
    return file.IsDirectory() || file.IsLinkToDirectory();
}

// An empty path stays empty, so a name joined to it remains relative instead of landing at the
// root. "C:\dir" becomes "C:\dir\", and "C:/dir/" is kept.
std::string WithTrailingDelimiter(std::string path)
{
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path;
}

// Null means there is no source or it has no operation class of this kind; the result goes
// straight into the creation of the dialog.
const TFileSourceOperationOptionsUIClass* OptionsClassOf(const IFileSourceRef& fileSource,
                                                         TFileSourceOperationType kind)
{
    if (!fileSource)
        return nullptr;
    const TFileSourceOperationClass* operationClass = fileSource->GetOperationClass(kind);
    return operationClass ? operationClass->OptionsUIClass() : nullptr;
}

// An archive's files are copied relative to the folder that holds the archive.
std::string BaseFolderOf(const IFileSourceRef& sourceFileSource, const TFiles& files)
{
    if (sourceFileSource)
        if (const auto* archive = dynamic_cast<const TArchiveFileSource*>(sourceFileSource->GetObject()))
            return foundation::ExtractDirPart(archive->GetArchiveFileName());
    return files.GetPath();
}

// Asks the processors before the dialog.
TFileSourceConsultParams ConsultBefore(TFileSourceOperationType kind, const IFileSourceRef& sourceFileSource,
                                       const IFileSourceRef& targetFileSource, const TFiles& files,
                                       const std::string& targetPath)
{
    TFileSourceConsultParams consult;
    consult.OperationType = kind;
    consult.SourceFileSource = sourceFileSource;
    consult.TargetFileSource = targetFileSource;
    // Only the address is kept, so the list must outlive the structure; both callers hold the two
    // for their whole run.
    consult.Files = &files;
    consult.TargetPath = targetPath;
    // The answer comes back in the same structure. The manager is not tested here, because both
    // callers return earlier when there is none.
    FileSourceManager()->ConsultBeforeOperate(consult);
    return consult;
}

// Ownership passes over only after the cast has succeeded. An operation of another type stays in
// the parameter and is destroyed with it, and the caller sees null, just as for a null input.
std::unique_ptr<TFileSourceCopyOperation> AsCopyOperation(std::unique_ptr<TFileSourceOperation> operation)
{
    if (auto* copy = dynamic_cast<TFileSourceCopyOperation*>(operation.get()))
    {
        operation.release();
        return std::unique_ptr<TFileSourceCopyOperation>(copy);
    }
    return nullptr;
}

// The second step of a two-step copy waits here for the first: it joins the queue right behind the
// first step only once that one has stopped finished, so a partial temporary folder never reaches the
// target. Owns itself from the moment it listens and goes with the first step's stop.
class TSecondStep
{
public:
    TSecondStep(TOperationsManager& manager, std::unique_ptr<TFileSourceOperation> operation, int32_t queueIdentifier,
                std::string targetPath, std::function<void(const std::string&)> tellUser)
        : m_manager(manager)
        , m_operation(std::move(operation))
        , m_queueIdentifier(queueIdentifier)
        , m_targetPath(std::move(targetPath))
        , m_tellUser(std::move(tellUser))
    {
    }

    // Must run before the operation is moved into the queue, while the caller still holds it. From
    // then on the object frees itself when the first step stops.
    void Listen(TFileSourceOperation& firstStep)
    {
        firstStep.AddStateChangedListener(
            {fsosStopped}, TFileSourceOperationStateChangedNotify::Bind<&TSecondStep::FirstStepStopped>(this));
    }
    // The handle exists only after the first step has been queued, so this comes after Listen.
    void SetFirstStep(TOperationHandle handle) noexcept { m_firstStep = handle; }

private:
    // Main thread, before the first step leaves its queue.
    void FirstStepStopped(TFileSourceOperation& operation, TFileSourceOperationState)
    {
        // Takes ownership of itself, so each return below frees the object after its members have
        // been used.
        const std::unique_ptr<TSecondStep> self(this);
        // The listener is bound to this object and has to be removed before the object is gone, or
        // the operation would keep a dangling pointer.
        operation.RemoveStateChangedListener(
            {fsosStopped}, TFileSourceOperationStateChangedNotify::Bind<&TSecondStep::FirstStepStopped>(this));
        // Any result but fsorFinished destroys the second step without queueing it, and the
        // message names the final target, not the temporary folder.
        if (operation.GetResult() != fsorFinished)
        {
            m_operation.reset();
            if (m_tellUser)
                m_tellUser(rtl::Format(rsMsgTempCopyIncomplete.Text(), {m_targetPath}));
            return;
        }
        // The step is queued first and moved afterwards, because its queue item can be reached
        // only through the handle this call returns.
        const TOperationHandle handle =
            m_manager.AddOperationToQueue(std::move(m_operation), m_queueIdentifier, false, true);
        if (TOperationsManagerItem* item = m_manager.GetItemByHandle(handle))
            item->MoveTo(m_firstStep, false);
    }

    TOperationsManager& m_manager;
    std::unique_ptr<TFileSourceOperation> m_operation;
    int32_t m_queueIdentifier;
    std::string m_targetPath;
    std::function<void(const std::string&)> m_tellUser;
    TOperationHandle m_firstStep = InvalidOperationHandle;
};

// The modal first step: the result is known when the call returns.
class TModalFirstStep
{
public:
    explicit TModalFirstStep(bool& succeeded) noexcept
        : m_succeeded(succeeded)
    {
        // Starting from false makes a first step that never reports a stop count as failed.
        m_succeeded = false;
    }
    void Stopped(TFileSourceOperation& operation, TFileSourceOperationState)
    {
        m_succeeded = operation.GetResult() == fsorFinished;
    }

private:
    // The flag belongs to the creator of the runner, so the outcome can also be read outside the
    // run.
    bool& m_succeeded;
};

} // namespace

// The text is appended directly, so `targetPath` must bring its own trailing delimiter: "D:\work\"
// gives "D:\work\a.txt" for one file and "D:\work\*.*" for two. An empty list gives the path
// alone.
std::string InitialDestination(TCopyMoveKind kind, const TFiles& files, std::string_view targetPath)
{
    std::string text(targetPath);
    if (files.GetCount() == 0)
        return text;
    const TFile& first = *files.GetItem(0);
    if (kind == TCopyMoveKind::Copy)
    {
        // A single directory gets "*.*" only if there is a target path; with an empty one its own
        // name is offered. A move gives a directory "*.*" in both cases, and only the copy escapes
        // the name.
        if (files.GetCount() > 1 || (IsDirectoryLike(first) && !targetPath.empty()))
            text += kKeepNames;
        else
            text += foundation::EscapeInvalidFileNameChars(first.GetName());
    }
    else if (files.GetCount() > 1 || IsDirectoryLike(first))
        text += kKeepNames;
    else
        text += first.GetName();
    return text;
}

std::string ComposeOperationQuestion(std::string_view singleFileFormat, std::string_view severalFilesFormat,
                                     const TFiles& files, const IFileSource* fileSource)
{
    if (files.GetCount() == 0)
        throw rtl::Exception(commands::rsMsgNoFilesSelected.Str());
    if (files.GetCount() == 1)
    {
        const TFile& file = *files.GetItem(0);
        return rtl::Format(singleFileFormat, {fileSource ? fileSource->GetFileName(file) : file.GetName()});
    }
    return rtl::Format(severalFilesFormat, {files.GetCount()});
}

// Makes the text absolute, then decides whether it names a folder or a folder with a mask. For one
// file, "C:\new\b.txt" splits into the folder part and the mask "b.txt", unless a local folder of
// that name exists.
TDestination GetDestinationPathAndMask(const TFiles& files, const IFileSourceRef& targetFileSource,
                                       std::string_view entered, std::string_view baseFolder,
                                       const TLocalFolderExists& localFolderExists)
{
    std::string text;
    // A relative text goes under `baseFolder` for a local target and under the root otherwise,
    // where "sub\x" becomes "\sub\x".
    if (targetFileSource && targetFileSource->GetPathType(entered) == ptAbsolute)
        text = entered;
    else if (targetFileSource && targetFileSource->IsClass<TLocalFileSource>())
        text = WithTrailingDelimiter(std::string(baseFolder)) + std::string(entered);
    else
        text = "\\" + std::string(entered);
    // Unifying the separators first lets the tests below look for '\' alone.
    text = foundation::ResolveDotSegments(foundation::UnifyPathSeparators(text));

    TDestination destination;
    // Protects the back() call below; the empty path tells the callers that there is no
    // destination.
    if (text.empty())
        return destination;
    // A trailing delimiter or an existing folder means "into this folder" with unchanged names.
    // Without a `localFolderExists` function only the delimiter counts.
    if (text.back() == '\\' || (localFolderExists && localFolderExists(targetFileSource, text)))
        return {text, std::string(kKeepNames)};
    destination.path = foundation::ExtractDirPart(text);
    destination.mask = foundation::ExtractNamePart(text);
    // Several files cannot share one plain name, so "D:\out\new" is then read as a folder, while
    // "D:\out\*.bak" still splits into folder and mask.
    if (files.GetCount() > 1 && !foundation::ContainsWildcards(destination.mask))
        return {text, std::string(kKeepNames)};
    if (destination.mask == "*")
        destination.mask = kKeepNames;
    return destination;
}

TDestination GetDestinationFromDialog(const TFiles& files, const IFileSourceRef& sourceFileSource,
                                      IFileSourceRef& targetFileSource, std::string_view entered,
                                      std::string_view baseFolder, const TPreviousLocation& previous,
                                      const TLocalFolderExists& localFolderExists)
{
    std::string text(entered);
    // A source whose root is final (the local file system) has nothing above it to go back to.
    if (text.starts_with("..") && sourceFileSource && !sourceFileSource->GetProperties().Contains(fspTopLevel) &&
        sourceFileSource->IsPathAtRoot(files.GetPath()))
    {
        // The null target and the empty path make AskDestination show its error box and ask again.
        if (!previous.fileSource || previous.path.empty())
        {
            targetFileSource = nullptr;
            return {};
        }
        // The caller's target changes together with the path, since the previous path only has
        // meaning inside its own source.
        targetFileSource = previous.fileSource;
        const std::string unified = foundation::UnifyPathSeparators(text);
        // ".." and "..\" leave no rest and lead to the previous path itself; "..\b.txt" leaves
        // "b.txt" to be put under it.
        const std::string rest =
            unified == ".." || unified.ends_with('\\') ? std::string() : foundation::ExtractNamePart(unified);
        // With an empty rest the text ends in a delimiter, which GetDestinationPathAndMask reads
        // as a folder with unchanged names.
        text = WithTrailingDelimiter(previous.path) + rest;
    }
    if (!targetFileSource)
        return {};
    return GetDestinationPathAndMask(files, targetFileSource, text, baseFolder, localFolderExists);
}

bool TCopyMoveRunner::AskDestination(ICopyMoveDialog& dialog, const TDialogRules& rules,
                                     TFileSourceConsultParams& consult, const TFiles& files, IFileSourceRef& target,
                                     TDestination& resolved)
{
    // Copied before the loop, so each round starts from the sources first requested, whatever the
    // consult does to the structure.
    const IFileSourceRef source = consult.SourceFileSource;
    const IFileSourceRef requested = consult.TargetFileSource;
    const TPreviousLocation previous = m_host.PreviousLocation();
    for (;;)
    {
        if (!dialog.Execute())
            return false;
        const std::string destination = dialog.Destination();
        // Reset in each round, because the one before may have switched the target to the previous
        // location or to null.
        target = requested;
        // A bare name such as "b.txt" has no directory part. If source and target differ, or one
        // is null, the request ends here instead of returning to the dialog.
        if (rules.nameNeedsSameSource && foundation::ExtractDirPart(destination).empty() &&
            !(target && source && target->Equals(source)))
        {
            m_host.ErrorBox(rsMsgInvalidPath.Str(), rsMsgErrCannotChangeTarget.Str());
            return false;
        }
        consult.TargetPath = destination;
        FileSourceManager()->ConsultOperation(consult);
        resolved =
            GetDestinationFromDialog(files, source, target, destination, rules.baseFolder, previous, FolderTest());
        // Both errors lead back to the dialog. Wildcards may stand only in the mask: "C:\a\*.txt"
        // passes, while "C:\a*\b.txt" fails because its folder part contains one.
        if (!target || resolved.path.empty())
            m_host.ErrorBox(rules.noTargetCaption, rules.noTargetText);
        else if (foundation::ContainsWildcards(resolved.path))
            m_host.ErrorBox(rsMsgInvalidPath.Str(), rtl::Format(rsMsgInvalidPathLong.Text(), {resolved.path}));
        else
            return true;
    }
}

// Does the work of one dialog round, but a failure ends the request, as nobody can be asked again.
// A leading ".." gets no way back to the previous location here.
bool TCopyMoveRunner::DirectDestination(TFileSourceConsultParams& consult, const TFiles& files,
                                        const std::string& destination, const IFileSourceRef& target,
                                        TDestination& resolved)
{
    consult.TargetPath = destination;
    FileSourceManager()->ConsultOperation(consult);
    resolved = GetDestinationPathAndMask(files, target, destination, files.GetPath(), FolderTest());
    if (target && !resolved.path.empty())
        return true;
    m_host.Warning(commands::rsMsgErrNotSupported.Str());
    return false;
}

TLocalFolderExists TCopyMoveRunner::FolderTest()
{
    // The function holds `this`, so it must not outlive the runner; it is passed on only for the
    // length of a call.
    return [this](const IFileSourceRef& fileSource, const std::string& path)
    { return m_host.LocalFolderExists(fileSource, path); };
}

// The operations are created before the first one is queued, so until then a failure returns false
// and the local pointers free whatever was made.
bool TCopyMoveRunner::CopyFileList(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                                   const TFiles& files, const std::string& targetPath, bool showDialog,
                                   int32_t queueIdentifier)
{
    if (files.GetCount() == 0 || !FileSourceManager())
        return false;

    TFileSourceConsultParams consult = ConsultBefore(fsoCopy, sourceFileSource, targetFileSource, files, targetPath);
    // This answer ends the request silently, whereas the other refusals show a warning.
    if (consult.Result == fcrStop)
        return false;
    if (consult.Result != fcrSupported)
    {
        m_host.Warning(commands::rsMsgErrNotSupported.Str());
        return false;
    }

    const auto noBackground = [](const IFileSourceRef& source, TFileSourceProperty property)
    { return source && source->GetProperties().Contains(property); };
    // If either side cannot work in the background, a two-step copy is forced into the modal
    // queue, whatever queue was requested.
    if (consult.ThroughTemporaryCopy && (noBackground(sourceFileSource, fspNoBackgroundCopyOut) ||
                                         noBackground(targetFileSource, fspNoBackgroundCopyIn)))
        queueIdentifier = ModalQueueId;
    const bool modalTwoStep = consult.ThroughTemporaryCopy && queueIdentifier == ModalQueueId;

    const std::string destination = InitialDestination(TCopyMoveKind::Copy, files, targetPath);
    IFileSourceRef target = targetFileSource;
    TDestination resolved;
    std::unique_ptr<ICopyMoveDialog> dialog;
    if (showDialog)
    {
        // The options belong to the source and operation kind the consult chose, which need not be
        // those of the request.
        dialog = m_host.CreateCopyMoveDialog(TCopyMoveKind::Copy, consult.ResultFileSource,
                                             OptionsClassOf(consult.ResultFileSource, consult.ResultOperationType));
        dialog->SetDestination(destination, consult.ThroughTemporaryCopy);
        dialog->SetQuestion(
            ComposeOperationQuestion(rsMsgCpSel.Text(), rsMsgCpFldr.Text(), files, sourceFileSource.Get()));
        if (modalTwoStep)
            dialog->FixModalQueue();
        const TDialogRules rules{BaseFolderOf(sourceFileSource, files), true, rsMsgInvalidPath.Str(),
                                 commands::rsMsgErrNotSupported.Str()};
        if (!AskDestination(*dialog, rules, consult, files, target, resolved))
            return false;
        queueIdentifier = dialog->QueueIdentifier();
    }
    else if (!DirectDestination(consult, files, destination, target, resolved))
        return false;

    TOperationsManager& operations = m_host.Operations();
    const bool twoStep = consult.ThroughTemporaryCopy;
    // Worked out anew, because the dialog may have changed the queue since `modalTwoStep` was set.
    const bool modal = queueIdentifier == ModalQueueId;
    IFileSourceRef firstTarget = target;
    std::string firstPath = resolved.path;
    IFileSourceRef temporary;
    std::unique_ptr<TFiles> rebased;
    if (twoStep)
    {
        // The second step has to line up behind the first, so a request for free operations gets a
        // new queue for the pair.
        if (queueIdentifier == FreeOperationsQueueId)
            queueIdentifier = operations.GetNewQueueIdentifier();
        // The first step needs the original paths and the second the paths under the temporary
        // root, hence the clone. The host overwrites `firstPath` with that root, while
        // `resolved.path` keeps the real target.
        rebased = files.Clone();
        temporary = m_host.CreateTemporaryFileSource(firstPath);
        if (!temporary)
            return false;
        firstTarget = temporary;
        foundation::RebaseFileList(firstPath, *rebased);
    }

    const IFileSourceRef& operationSource = consult.ResultFileSource;
    std::unique_ptr<TFileSourceCopyOperation> operation;
    // A missing source, another operation kind or an object that is no copy operation all leave
    // the pointer null and end in the one warning below.
    if (operationSource)
        switch (consult.ResultOperationType)
        {
        case fsoCopy:
            operation = AsCopyOperation(operationSource->CreateCopyOperation(files, firstPath));
            break;
        case fsoCopyIn:
            operation = AsCopyOperation(operationSource->CreateCopyInOperation(sourceFileSource, files, firstPath));
            break;
        case fsoCopyOut:
            operation = AsCopyOperation(operationSource->CreateCopyOutOperation(firstTarget, files, firstPath));
            break;
        default:
            break;
        }
    if (!operation)
    {
        m_host.Warning(commands::rsMsgNotImplemented.Str());
        return false;
    }
    // Through the temporary folder the names change once, on the way into the target: the second
    // step looks for the files under the names they had.
    operation->RenameMask = twoStep ? std::string(kKeepNames) : resolved.mask;
    if (dialog)
        dialog->SetOperationOptions(*operation);

    std::unique_ptr<TFileSourceCopyOperation> second;
    if (twoStep)
    {
        // Created before the first step is queued, while giving up still leaves nothing copied.
        second = AsCopyOperation(target->CreateCopyInOperation(temporary, *rebased, resolved.path));
        // Without it the first step would fill a folder that nothing empties into the target.
        if (!second)
        {
            m_host.Warning(commands::rsMsgNotImplemented.Str());
            return false;
        }
        second->RenameMask = resolved.mask;
        if (dialog)
            dialog->SetOperationOptions(*second);
    }

    if (twoStep && modal)
    {
        // The listener can live on the stack because adding to the modal queue returns only after
        // the operation has stopped. The flag may therefore be read right after that call.
        TModalFirstStep firstStep(m_temporaryCopySucceeded);
        operation->AddStateChangedListener(
            {fsosStopped}, TFileSourceOperationStateChangedNotify::Bind<&TModalFirstStep::Stopped>(&firstStep));
        operations.AddOperationToQueue(std::move(operation), queueIdentifier, false, true);
        if (!m_temporaryCopySucceeded)
        {
            m_host.DeferredError()(rtl::Format(rsMsgTempCopyIncomplete.Text(), {resolved.path}));
            return false;
        }
        // True says that both steps were queued, not how the second one ended.
        operations.AddOperationToQueue(std::move(second), queueIdentifier, false, true);
        return true;
    }
    if (twoStep)
    {
        // A raw pointer, because the object has to outlive this function. Listening comes first,
        // then the queueing, and the handle is set last.
        auto* waiting =
            new TSecondStep(operations, std::move(second), queueIdentifier, resolved.path, m_host.DeferredError());
        waiting->Listen(*operation);
        const TOperationHandle first =
            operations.AddOperationToQueue(std::move(operation), queueIdentifier, false, true);
        // A first step that could not be queued went without stopping, and nobody else frees the wait.
        if (!operations.GetItemByHandle(first))
        {
            delete waiting;
            return false;
        }
        waiting->SetFirstStep(first);
        return true;
    }
    operations.AddOperationToQueue(std::move(operation), queueIdentifier, false, true);
    return true;
}

// A move has a single step: an answer that asks for copying out and in is declined, and the source
// itself creates the operation.
bool TCopyMoveRunner::MoveFileList(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                                   const TFiles& files, const std::string& targetPath, bool showDialog,
                                   int32_t queueIdentifier)
{
    if (!FileSourceManager())
        return false;
    TFileSourceConsultParams consult = ConsultBefore(fsoMove, sourceFileSource, targetFileSource, files, targetPath);
    if (consult.Result == fcrByCopyOutIn)
    {
        m_host.Warning(commands::rsMsgNotImplemented.Str());
        return false;
    }
    if (consult.Result != fcrSupported)
    {
        m_host.Warning(commands::rsMsgErrNotSupported.Str());
        return false;
    }
    // Tested after the consult, so a refusal is reported even for an empty list. It must come
    // before the question is composed, which raises for no files.
    if (files.GetCount() == 0)
        return false;

    const std::string destination = InitialDestination(TCopyMoveKind::Move, files, targetPath);
    IFileSourceRef target = targetFileSource;
    TDestination resolved;
    std::unique_ptr<ICopyMoveDialog> dialog;
    if (showDialog)
    {
        dialog = m_host.CreateCopyMoveDialog(TCopyMoveKind::Move, sourceFileSource,
                                             OptionsClassOf(sourceFileSource, fsoMove));
        dialog->SetDestination(destination, false);
        dialog->SetQuestion(
            ComposeOperationQuestion(rsMsgRenSel.Text(), rsMsgRenFldr.Text(), files, sourceFileSource.Get()));
        // A relative text counts from the files' own folder and a bare name is allowed, so with a
        // local target "b.txt" renames a file in place.
        const TDialogRules rules{files.GetPath(), false, {}, rsMsgInvalidPath.Str()};
        if (!AskDestination(*dialog, rules, consult, files, target, resolved))
            return false;
        queueIdentifier = dialog->QueueIdentifier();
    }
    else if (!DirectDestination(consult, files, destination, target, resolved))
        return false;

    std::unique_ptr<TFileSourceOperation> created =
        sourceFileSource ? sourceFileSource->CreateMoveOperation(files, resolved.path) : nullptr;
    // A typed view for setting the mask and options; `created` remains the owner, so the view must
    // not be used once that has moved into the queue.
    auto* operation = dynamic_cast<TFileSourceMoveOperation*>(created.get());
    if (!operation)
    {
        m_host.Warning(commands::rsMsgNotImplemented.Str());
        return false;
    }
    operation->RenameMask = resolved.mask;
    if (dialog)
        dialog->SetOperationOptions(*operation);
    m_host.Operations().AddOperationToQueue(std::move(created), queueIdentifier, false, true);
    return true;
}

} // namespace mainwindow
