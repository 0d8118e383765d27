#include "filesources/filesystem/FileSystemCopyOperation.h"

#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"

namespace filesources
{

namespace
{

TCopyPropertyFlags PropertyFlagsFromSettings()
{
    const TCopyEngineSettings& s = g_copyEngineSettings;
    TCopyPropertyFlags flags = 0;
    if (s.CopyAttributes)
        flags |= cpfAttributes;
    if (s.CopyXattributes)
        flags |= cpfExtendedAttributes;
    if (s.CopyTime)
        flags |= cpfAllTimes;
    if (s.CopyOwnership)
        flags |= cpfOwnership;
    if (s.CopyPermissions)
        flags |= cpfPermissions;
    if (s.DropReadOnlyFlag)
        flags |= cpfDropReadOnly;
    return flags;
}

template <class TOperation> TFileSystemOperationCallbacks CallbacksOf(TOperation& operation)
{
    TFileSystemOperationCallbacks callbacks;
    callbacks.askQuestion = [&operation](const std::string& message, const std::string& question,
                                         const TFileSourceOperationUIResponses& responses,
                                         TFileSourceOperationUIResponse ok, TFileSourceOperationUIResponse cancel,
                                         const TFileSourceOperationUIActionHandler& handler)
    { return operation.AskQuestion(message, question, responses, ok, cancel, handler); };
    callbacks.raiseAbortOperation = [] { TFileSourceOperation::RaiseAbortOperation(); };
    callbacks.processMessages = [&operation](bool checkState) { return operation.AppProcessMessages(checkState); };
    callbacks.checkOperationState = [&operation] { operation.CheckOperationState(); };
    callbacks.updateStatistics = [&operation](TFileSourceCopyOperationStatistics& statistics)
    { operation.UpdateStatistics(statistics); };
    callbacks.showCompareFiles = [&operation](const TFile& source, std::string_view targetName)
    { operation.ShowCompareFiles(source, targetName); };
    return callbacks;
}

template <class TOperation> TAskQuestionFunction BuilderQuestion(TOperation& operation)
{
    return [&operation](const std::string& message, const std::string& question,
                        const TFileSourceOperationUIResponses& responses, TFileSourceOperationUIResponse ok,
                        TFileSourceOperationUIResponse cancel)
    { return operation.AskQuestion(message, question, responses, ok, cancel); };
}

void Configure(TFileSystemOperationHelper& helper, const TFileSystemCopyMoveOptions& options,
               const std::string& renameMask)
{
    helper.Verify = options.Verify;
    helper.RenameMask = renameMask;
    helper.CopyOnWrite = options.CopyOnWrite;
    helper.ReserveSpace = options.ReserveSpace;
    helper.CheckFreeSpace = options.CheckFreeSpace;
    helper.CopyAttributesOptions = options.CopyAttributesOptions;
    helper.CorrectSymLinks = options.CorrectSymLinks;
    helper.FileExistsOption = options.FileExistsOption;
    helper.DirExistsOption = options.DirExistsOption;
    helper.SetPropertyError = options.SetPropertyError;
    helper.SkipAllNoSpace = false;
}

} // namespace

TFileSystemCopyMoveOptions::TFileSystemCopyMoveOptions()
    : FileExistsOption(g_copyEngineSettings.FileExists)
    , DirExistsOption(g_copyEngineSettings.DirectoryExists)
    , SetPropertyError(g_copyEngineSettings.SetPropertyError)
    , CopyAttributesOptions(PropertyFlagsFromSettings())
    , CopyOnWrite(g_copyEngineSettings.CopyOnWrite)
    , ReserveSpace(g_copyEngineSettings.ReserveSpace)
    , CheckFreeSpace(g_copyEngineSettings.CheckFreeSpace)
    , CorrectSymLinks(g_copyEngineSettings.CorrectLinks)
{
}

TFileSystemCopyOperation::TFileSystemCopyOperation(const IFileSourceRef& sourceFileSource,
                                                   const IFileSourceRef& targetFileSource,
                                                   std::unique_ptr<TFiles> sourceFiles, std::string_view targetPath)
    : TFileSystemCopyOperation(fsoCopy, sourceFileSource, targetFileSource, std::move(sourceFiles), targetPath)
{
}

TFileSystemCopyOperation::TFileSystemCopyOperation(TFileSourceOperationType kind,
                                                   const IFileSourceRef& sourceFileSource,
                                                   const IFileSourceRef& targetFileSource,
                                                   std::unique_ptr<TFiles> sourceFiles, std::string_view targetPath)
    : TFileSourceCopyOperation(kind, sourceFileSource, targetFileSource, std::move(sourceFiles), targetPath)
    , SymLinkOption(g_copyEngineSettings.Symlink)
{
}

TFileSystemCopyOperation::~TFileSystemCopyOperation() = default;

void TFileSystemCopyOperation::Initialize()
{
    TFileSourceCopyOperationStatistics statistics = RetrieveStatistics();
    TFileSystemTreeBuilder builder(BuilderQuestion(*this), [this] { CheckOperationState(); });
    builder.SymLinkOption = SymLinkOption;
    builder.SearchTemplate = m_searchTemplate.get();
    builder.ExcludeEmptyTemplateDirectories = ExcludeEmptyTemplateDirectories;
    builder.BuildFromFiles(SourceFiles());
    SymLinkOption = builder.SymLinkOption;
    m_sourceFilesTree = builder.ReleaseTree();
    statistics.TotalFiles = builder.FilesCount;
    statistics.TotalBytes = builder.FilesSize * (Verify ? 2 : 1);
    UpdateStatistics(statistics);

    m_operationHelper = std::make_unique<TFileSystemOperationHelper>(CallbacksOf(*this), GetThread(), fsohmCopy,
                                                                     SourceFileSource(), TargetPath(), statistics);
    Configure(*m_operationHelper, *this, RenameMask);
    m_operationHelper->RenameWhenTargetIsSource = RenameWhenTargetIsSource;
    m_operationHelper->Initialize();
}

void TFileSystemCopyOperation::MainExecute()
{
    m_allItemsDone = m_operationHelper->ProcessSourceTree(*m_sourceFilesTree);
}

void TFileSystemCopyOperation::Finalize()
{
    if (m_operationHelper)
        FileExistsOption = m_operationHelper->FileExistsOption;
    m_operationHelper.reset();
}

TFileSystemMoveOperation::TFileSystemMoveOperation(const IFileSourceRef& sourceFileSource,
                                                   std::unique_ptr<TFiles> sourceFiles, std::string_view targetPath)
    : TFileSourceMoveOperation(sourceFileSource, std::move(sourceFiles), targetPath)
{
}

TFileSystemMoveOperation::~TFileSystemMoveOperation() = default;

void TFileSystemMoveOperation::Initialize()
{
    TFileSourceCopyOperationStatistics statistics = RetrieveStatistics();
    const bool renameMaskActive = !RenameMask.empty() && RenameMask != "*.*";
    const bool needsRecursiveTree =
        !foundation::IsSameVolume(foundation::StripTrailingDelimiter(TargetPath()),
                                  foundation::StripTrailingDelimiter(SourceFiles().GetPath())) ||
        renameMaskActive || CorrectSymLinks || m_searchTemplate;
    TFileSystemTreeBuilder builder(BuilderQuestion(*this), [this] { CheckOperationState(); });
    builder.Recursive = needsRecursiveTree;
    builder.SymLinkOption = sloDontFollow;
    builder.SearchTemplate = m_searchTemplate.get();
    builder.ExcludeEmptyTemplateDirectories = ExcludeEmptyTemplateDirectories;
    builder.BuildFromFiles(SourceFiles());
    m_sourceFilesTree = builder.ReleaseTree();
    statistics.TotalFiles = builder.FilesCount;
    statistics.TotalBytes = builder.FilesSize;
    UpdateStatistics(statistics);

    m_operationHelper = std::make_unique<TFileSystemOperationHelper>(CallbacksOf(*this), GetThread(), fsohmMove,
                                                                     GetFileSource(), TargetPath(), statistics);
    Configure(*m_operationHelper, *this, RenameMask);
    m_operationHelper->Initialize();
}

void TFileSystemMoveOperation::MainExecute()
{
    m_allItemsDone = m_operationHelper->ProcessSourceTree(*m_sourceFilesTree);
}

void TFileSystemMoveOperation::Finalize()
{
    if (m_operationHelper)
        FileExistsOption = m_operationHelper->FileExistsOption;
    m_operationHelper.reset();
}

} // namespace filesources
