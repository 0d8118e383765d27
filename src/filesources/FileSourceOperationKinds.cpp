#include "filesources/FileSourceOperationKinds.h"

#include "filesources/CommandServices.h"
#include "filesources/Services.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/Format.h"

#include <utility>

namespace filesources
{

namespace
{

std::string Text(std::string_view name, std::string_view defaultText)
{
    return LoadResString({name, defaultText});
}

std::string Formatted(std::string_view name, std::string_view defaultText, std::initializer_list<rtl::FormatArg> args)
{
    return rtl::Format(Text(name, defaultText), args);
}

std::string WithTrailingDelimiter(std::string_view path)
{
    std::string result(path);
    if (result.empty() || (result.back() != '\\' && result.back() != '/'))
        result += '\\';
    return result;
}

// A list passed as null is an empty one: the kinds always have their list.
std::unique_ptr<TFiles> Taken(std::unique_ptr<TFiles> files)
{
    return files ? std::move(files) : std::make_unique<TFiles>();
}

bool IsOne(const TFiles& files) noexcept
{
    return files.GetCount() == 1;
}

std::string FirstFullPath(const TFiles& files)
{
    return files.GetItem(0)->GetFullPath();
}

void CompareFiles(const IFileSourceRef& sourceSource, const TFile& sourceFile, const IFileSourceRef& targetSource,
                  const TFile& targetFile)
{
    const TCommandServices& services = CommandServices();
    if (services.prepareToolData)
        services.prepareToolData(sourceSource, sourceFile, targetSource, targetFile, services.showDifferByGlobList,
                                 true);
}

void CompareWithTargetName(const IFileSourceRef& sourceSource, const TFile& sourceFile,
                           const IFileSourceRef& targetSource, std::string_view targetName)
{
    if (!targetSource)
        return;
    std::unique_ptr<TFile> target = targetSource->CreateFileObject(foundation::ExtractDirPart(targetName));
    target->SetName(foundation::ExtractNamePart(targetName));
    CompareFiles(sourceSource, sourceFile, targetSource, *target);
}

IFileSourceRef OwningSource(TFileSourceOperationType kind, const IFileSourceRef& source, const IFileSourceRef& target)
{
    switch (kind)
    {
    case fsoCopy:
    case fsoCopyIn:
        return target;
    case fsoCopyOut:
        return source;
    default:
        throw EFileSourceException("Invalid file source type");
    }
}

} // namespace

// Copy

TFileSourceCopyOperation::TFileSourceCopyOperation(TFileSourceOperationType kind,
                                                   const IFileSourceRef& sourceFileSource,
                                                   const IFileSourceRef& targetFileSource,
                                                   std::unique_ptr<TFiles> sourceFiles, std::string_view targetPath)
    : TFileSourceOperationWithStatistics(OwningSource(kind, sourceFileSource, targetFileSource))
    , CopyPropertyFlags(OperationSettings().CopyTime ? TCopyPropertyFlags{cpfAllTimes} : TCopyPropertyFlags{0})
    , m_kind(kind)
    , m_sourceFileSource(sourceFileSource)
    , m_targetFileSource(targetFileSource)
    , m_sourceFiles(Taken(std::move(sourceFiles)))
    , m_targetPath(WithTrailingDelimiter(targetPath))
{
}

std::string TFileSourceCopyOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text("rsopercopying", "Copying");
    if (IsOne(*m_sourceFiles))
        return Formatted("rsopercopyingsomethingto", "Copying \"%s\" to \"%s\"",
                         {m_sourceFiles->GetItem(0)->GetName(), m_targetPath});
    return Formatted("rsopercopyingfromto", "Copying from \"%s\" to \"%s\"", {m_sourceFiles->GetPath(), m_targetPath});
}

void TFileSourceCopyOperation::ShowCompareFiles(const TFile& sourceFile, std::string_view targetName)
{
    CompareWithTargetName(m_sourceFileSource, sourceFile, m_targetFileSource, targetName);
}

void TFileSourceCopyOperation::ShowCompareFiles(const TFile& sourceFile, const TFile& targetFile)
{
    CompareFiles(m_sourceFileSource, sourceFile, m_targetFileSource, targetFile);
}

void TFileSourceCopyOperation::ReloadFileSources()
{
    if (m_targetFileSource)
        m_targetFileSource->ReloadPath(m_targetPath);
}

// Move

TFileSourceMoveOperation::TFileSourceMoveOperation(const IFileSourceRef& fileSource,
                                                   std::unique_ptr<TFiles> sourceFiles, std::string_view targetPath)
    : TFileSourceOperationWithStatistics(fileSource)
    , m_sourceFiles(Taken(std::move(sourceFiles)))
    , m_targetPath(WithTrailingDelimiter(targetPath))
{
}

std::string TFileSourceMoveOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text("rsopermoving", "Moving");
    if (IsOne(*m_sourceFiles))
        return Formatted("rsopermovingsomethingto", "Moving \"%s\" to \"%s\"",
                         {m_sourceFiles->GetItem(0)->GetName(), m_targetPath});
    return Formatted("rsopermovingfromto", "Moving from \"%s\" to \"%s\"", {m_sourceFiles->GetPath(), m_targetPath});
}

void TFileSourceMoveOperation::ShowCompareFiles(const TFile& sourceFile, std::string_view targetName)
{
    CompareWithTargetName(GetFileSource(), sourceFile, GetFileSource(), targetName);
}

void TFileSourceMoveOperation::ShowCompareFiles(const TFile& sourceFile, const TFile& targetFile)
{
    CompareFiles(GetFileSource(), sourceFile, GetFileSource(), targetFile);
}

void TFileSourceMoveOperation::ReloadFileSources()
{
    if (GetFileSource())
        GetFileSource()->Reload({m_sourceFiles->GetPath(), m_targetPath});
}

// Delete and wipe

TFileSourceDeleteOperation::TFileSourceDeleteOperation(const IFileSourceRef& fileSource,
                                                       std::unique_ptr<TFiles> filesToDelete)
    : TFileSourceOperationWithStatistics(fileSource)
    , m_files(Taken(std::move(filesToDelete)))
{
}

std::string TFileSourceDeleteOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text("rsoperdeleting", "Deleting");
    if (IsOne(*m_files))
        return Formatted("rsoperdeletingsomething", "Deleting \"%s\"", {FirstFullPath(*m_files)});
    return Formatted("rsoperdeletingin", "Deleting in \"%s\"", {m_files->GetPath()});
}

void TFileSourceDeleteOperation::ReloadFileSources()
{
    if (GetFileSource())
        GetFileSource()->ReloadPath(m_files->GetPath());
}

TFileSourceWipeOperation::TFileSourceWipeOperation(const IFileSourceRef& fileSource,
                                                   std::unique_ptr<TFiles> filesToWipe)
    : TFileSourceOperationWithStatistics(fileSource)
    , m_files(Taken(std::move(filesToWipe)))
{
}

std::string TFileSourceWipeOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text("rsoperwiping", "Wiping");
    if (IsOne(*m_files))
        return Formatted("rsoperwipingsomething", "Wiping \"%s\"", {FirstFullPath(*m_files)});
    return Formatted("rsoperwipingin", "Wiping in \"%s\"", {m_files->GetPath()});
}

void TFileSourceWipeOperation::ReloadFileSources()
{
    if (GetFileSource())
        GetFileSource()->ReloadPath(m_files->GetPath());
}

// Split and combine

TFileSourceSplitOperation::TFileSourceSplitOperation(const IFileSourceRef& fileSource,
                                                     std::unique_ptr<TFile> sourceFile, std::string_view targetPath)
    : TFileSourceOperationWithStatistics(fileSource)
    , m_sourceFile(sourceFile ? std::move(sourceFile) : std::make_unique<TFile>())
    , m_targetPath(WithTrailingDelimiter(targetPath))
{
}

std::string TFileSourceSplitOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text("rsopersplitting", "Splitting");
    return Formatted("rsopersplittingfromto", "Splitting \"%s\" to \"%s\"", {m_sourceFile->GetPath(), m_targetPath});
}

void TFileSourceSplitOperation::ReloadFileSources()
{
    if (GetFileSource())
        GetFileSource()->Reload({m_targetPath});
}

TFileSourceCombineOperation::TFileSourceCombineOperation(const IFileSourceRef& fileSource,
                                                         std::unique_ptr<TFiles> sourceFiles,
                                                         std::string_view targetFile)
    : TFileSourceOperationWithStatistics(fileSource)
    , m_sourceFiles(Taken(std::move(sourceFiles)))
    , m_targetFile(targetFile)
{
}

std::string TFileSourceCombineOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text("rsopercombining", "Joining");
    return Formatted("rsopercombiningfromto", "Joining files in \"%s\" to \"%s\"",
                     {m_sourceFiles->GetPath(), m_targetFile});
}

void TFileSourceCombineOperation::ReloadFileSources()
{
    if (GetFileSource())
        GetFileSource()->Reload({foundation::ExtractDirPart(m_targetFile)});
}

// Create directory

TFileSourceCreateDirectoryOperation::TFileSourceCreateDirectoryOperation(const IFileSourceRef& fileSource,
                                                                         std::string_view basePath,
                                                                         std::string_view directoryPath)
    : TFileSourceOperation(fileSource)
    , m_basePath(basePath)
    , m_directoryPath(directoryPath)
{
    if (fileSource && fileSource->GetPathType(directoryPath) == ptAbsolute)
    {
        m_absolutePath = m_directoryPath;
        m_relativePath = foundation::StripBasePath(m_basePath, m_directoryPath);
    }
    else
    {
        m_absolutePath = m_basePath + m_directoryPath;
        m_relativePath = m_directoryPath;
    }
}

std::string TFileSourceCreateDirectoryOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text("rsopercreatingdirectory", "Creating directory");
    return Formatted("rsopercreatingsomedirectory", "Creating directory \"%s\"", {m_absolutePath});
}

void TFileSourceCreateDirectoryOperation::ReloadFileSources()
{
    if (GetFileSource())
        GetFileSource()->ReloadPath(GetFileSource()->GetParentDir(m_absolutePath));
}

// Checksum

TFileSourceCalcChecksumOperation::TFileSourceCalcChecksumOperation(const IFileSourceRef& fileSource,
                                                                   std::unique_ptr<TFiles> files,
                                                                   std::string_view targetPath,
                                                                   std::string_view targetMask)
    : TFileSourceOperationWithStatistics(fileSource)
    , m_files(Taken(std::move(files)))
    , m_targetPath(targetPath)
    , m_targetMask(targetMask)
{
}

void TFileSourceCalcChecksumOperation::SetMode(int32_t mode)
{
    if (mode == m_mode)
        return;
    if (mode == Calculate)
        m_verifyResult.reset();
    else if (mode == Verify)
        m_verifyResult = std::make_unique<TVerifyChecksumResult>();
    m_mode = mode;
}

std::string TFileSourceCalcChecksumOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    const bool job = details != fsoddJobAndTarget;
    if (m_mode == Calculate)
    {
        if (job)
            return Text("rsopercalculatingchecksum", "Calculating checksum");
        if (IsOne(*m_files))
            return Formatted("rsopercalculatingchecksumof", "Calculating checksum of \"%s\"",
                             {FirstFullPath(*m_files)});
        return Formatted("rsopercalculatingchecksumin", "Calculating checksum in \"%s\"", {m_files->GetPath()});
    }
    if (m_mode == Verify)
    {
        if (job)
            return Text("rsoperverifyingchecksum", "Verifying checksum");
        if (IsOne(*m_files))
            return Formatted("rsoperverifyingchecksumof", "Verifying checksum of \"%s\"", {FirstFullPath(*m_files)});
        return Formatted("rsoperverifyingchecksumin", "Verifying checksum in \"%s\"", {m_files->GetPath()});
    }
    return TFileSourceOperation::GetDescription(details);
}

void TFileSourceCalcChecksumOperation::ReloadFileSources()
{
    // Nothing to reload: the new checksum file is shown instead when asked.
    if (OneFile && OpenFileAfterJob && CommandServices().showViewerByGlob)
        CommandServices().showViewerByGlob(m_targetMask);
}

// Statistics

TFileSourceCalcStatisticsOperation::TFileSourceCalcStatisticsOperation(const IFileSourceRef& fileSource,
                                                                       std::unique_ptr<TFiles> files)
    : TFileSourceOperationWithStatistics(
          fileSource,
          {fileSource ? fileSource->GetSupportedFileProperties() : TFilePropertiesTypes{}, {}, 0, 0, 0, 0, 0, 0, 0})
    , SkipErrors(OperationSettings().SkipFileOpError)
    , m_files(Taken(std::move(files)))
{
}

std::string TFileSourceCalcStatisticsOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text("rsopercalculatingstatictics", "Calculating");
    return Formatted("rsopercalculatingstatisticsin", "Calculating \"%s\"", {m_files->GetPath()});
}

// Execute

TFileSourceExecuteOperation::TFileSourceExecuteOperation(const IFileSourceRef& fileSource,
                                                         std::unique_ptr<TFile> executableFile,
                                                         std::string_view currentPath, std::string_view verb)
    : TFileSourceOperation(fileSource)
    , m_executableFile(executableFile ? std::move(executableFile) : std::make_unique<TFile>())
    , m_currentPath(currentPath)
    , m_verb(verb)
    , m_absolutePath(m_executableFile->GetFullPath())
    , m_relativePath(m_executableFile->GetName())
{
}

std::string TFileSourceExecuteOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text("rsoperexecuting", "Executing");
    return Formatted("rsoperexecutingsomething", "Executing \"%s\"", {m_executableFile->GetName()});
}

void TFileSourceExecuteOperation::ReloadFileSources()
{
    if (ExecuteResult != fseorNotRun && GetFileSource())
        GetFileSource()->ReloadPath(m_currentPath);
}

// Test

TFileSourceTestArchiveOperation::TFileSourceTestArchiveOperation(const IFileSourceRef& fileSource,
                                                                 std::unique_ptr<TFiles> filesToTest)
    : TFileSourceOperationWithStatistics(fileSource)
    , m_files(Taken(std::move(filesToTest)))
{
}

std::string TFileSourceTestArchiveOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text("rsopertesting", "Testing");
    if (IsOne(*m_files))
        return Formatted("rsopertestingsomething", "Testing \"%s\"", {m_files->GetItem(0)->GetName()});
    return Formatted("rsopertestingin", "Testing in \"%s\"", {m_files->GetPath()});
}

} // namespace filesources
