/*
 * Gives each kind of file operation its common part: taking over the files and paths the work
 * concerns, wording the description shown to the user, and asking the right source to reload the
 * paths the work touched. The constructors put their input in order first: a null list or file
 * becomes an empty one, and target folders get a trailing delimiter, so that the later methods
 * need no tests for those. A file source may still be null, so it is tested before a reload.
 * GetDescription gives the bare job word unless fsoddJobAndTarget is asked for. ReloadFileSources
 * is the base's hook, run in the main thread at the end when Initialize had completed.
 */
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

// The placeholders are filled by position, so a changed text must keep their number and order:
// rsopercopyingfromto takes the source path first and the target path second, as GetDescription
// passes them.
const TResourceString rsopercopying{"ulng.rsopercopying", "Copying"};
const TResourceString rsopercopyingsomethingto{"ulng.rsopercopyingsomethingto", "Copying \"%s\" to \"%s\""};
const TResourceString rsopercopyingfromto{"ulng.rsopercopyingfromto", "Copying from \"%s\" to \"%s\""};
const TResourceString rsopermoving{"ulng.rsopermoving", "Moving"};
const TResourceString rsopermovingsomethingto{"ulng.rsopermovingsomethingto", "Moving \"%s\" to \"%s\""};
const TResourceString rsopermovingfromto{"ulng.rsopermovingfromto", "Moving from \"%s\" to \"%s\""};
const TResourceString rsoperdeleting{"ulng.rsoperdeleting", "Deleting"};
const TResourceString rsoperdeletingsomething{"ulng.rsoperdeletingsomething", "Deleting \"%s\""};
const TResourceString rsoperdeletingin{"ulng.rsoperdeletingin", "Deleting in \"%s\""};
const TResourceString rsoperwiping{"ulng.rsoperwiping", "Wiping"};
const TResourceString rsoperwipingsomething{"ulng.rsoperwipingsomething", "Wiping \"%s\""};
const TResourceString rsoperwipingin{"ulng.rsoperwipingin", "Wiping in \"%s\""};
const TResourceString rsopersplitting{"ulng.rsopersplitting", "Splitting"};
const TResourceString rsopersplittingfromto{"ulng.rsopersplittingfromto", "Splitting \"%s\" to \"%s\""};
const TResourceString rsopercombining{"ulng.rsopercombining", "Joining"};
const TResourceString rsopercombiningfromto{"ulng.rsopercombiningfromto", "Joining files in \"%s\" to \"%s\""};
const TResourceString rsopercreatingdirectory{"ulng.rsopercreatingdirectory", "Creating directory"};
const TResourceString rsopercreatingsomedirectory{"ulng.rsopercreatingsomedirectory", "Creating directory \"%s\""};
const TResourceString rsopercalculatingchecksum{"ulng.rsopercalculatingchecksum", "Calculating checksum"};
const TResourceString rsopercalculatingchecksumof{"ulng.rsopercalculatingchecksumof", "Calculating checksum of \"%s\""};
const TResourceString rsopercalculatingchecksumin{"ulng.rsopercalculatingchecksumin", "Calculating checksum in \"%s\""};
const TResourceString rsoperverifyingchecksum{"ulng.rsoperverifyingchecksum", "Verifying checksum"};
const TResourceString rsoperverifyingchecksumof{"ulng.rsoperverifyingchecksumof", "Verifying checksum of \"%s\""};
const TResourceString rsoperverifyingchecksumin{"ulng.rsoperverifyingchecksumin", "Verifying checksum in \"%s\""};
const TResourceString rsopercalculatingstatictics{"ulng.rsopercalculatingstatictics", "Calculating"};
const TResourceString rsopercalculatingstatisticsin{"ulng.rsopercalculatingstatisticsin", "Calculating \"%s\""};
const TResourceString rsoperexecuting{"ulng.rsoperexecuting", "Executing"};
const TResourceString rsoperexecutingsomething{"ulng.rsoperexecutingsomething", "Executing \"%s\""};
const TResourceString rsopertesting{"ulng.rsopertesting", "Testing"};
const TResourceString rsopertestingsomething{"ulng.rsopertestingsomething", "Testing \"%s\""};
const TResourceString rsopertestingin{"ulng.rsopertestingin", "Testing in \"%s\""};

std::string Text(const TResourceString& text)
{
    return LoadResString(text);
}

// The arguments sit in a temporary array of the caller that ends with the calling expression, so
// they are used up here and only the finished string goes back.
std::string Formatted(const TResourceString& text, std::initializer_list<rtl::FormatArg> args)
{
    return rtl::Format(Text(text), args);
}

// Either slash counts as a delimiter: "C:\Out" becomes "C:\Out\", while "/home/" stays as it is.
// The test for an empty string must come first because back() is undefined on one; an empty path
// therefore comes out as a single backslash.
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

// Decides between the wording that names one item and the wording that names the common folder. An
// empty list answers false, so the callers that go on to GetItem(0) have an item there.
bool IsOne(const TFiles& files) noexcept
{
    return files.GetCount() == 1;
}

// The list must hold at least one item; the callers here check IsOne first.
std::string FirstFullPath(const TFiles& files)
{
    return files.GetItem(0)->GetFullPath();
}

// Passes the pair to the comparison service if one is installed; without it the request is dropped
// silently. The service also gets the showDifferByGlobList setting as it stands at the moment of
// the call.
void CompareFiles(const IFileSourceRef& sourceSource, const TFile& sourceFile, const IFileSourceRef& targetSource,
                  const TFile& targetFile)
{
    const TCommandServices& services = CommandServices();
    if (services.prepareToolData)
        services.prepareToolData(sourceSource, sourceFile, targetSource, targetFile, services.showDifferByGlobList,
                                 true);
}

// For a target known only by its full name. The file object is made by the target source itself,
// so that it is of the kind this source works with, and it belongs to this function: it is gone
// after the return and is lent to CompareFiles for the call only.
void CompareWithTargetName(const IFileSourceRef& sourceSource, const TFile& sourceFile,
                           const IFileSourceRef& targetSource, std::string_view targetName)
{
    if (!targetSource)
        return;
    // The name is taken apart because a file object is created for a folder and named afterwards:
    // "C:\Out\a.txt" gives an object for the folder C:\Out with the name "a.txt".
    std::unique_ptr<TFile> target = targetSource->CreateFileObject(foundation::ExtractDirPart(targetName));
    target->SetName(foundation::ExtractNamePart(targetName));
    CompareFiles(sourceSource, sourceFile, targetSource, *target);
}

// Chooses the source that the base class holds and later asks for a connection: the target for
// fsoCopy and fsoCopyIn, the source for fsoCopyOut. It is a free function because it runs while
// the base is being constructed, when the operation's own members do not exist yet.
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
        // Thrown from within the constructor's initialiser list, so no operation comes into being;
        // the file list, passed by value, is freed with the parameter.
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

// One file reads as Copying "a.txt" to "D:\Out\", several as Copying from their common folder. The
// target is shown with the delimiter that the constructor added.
std::string TFileSourceCopyOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text(rsopercopying);
    if (IsOne(*m_sourceFiles))
        return Formatted(rsopercopyingsomethingto, {m_sourceFiles->GetItem(0)->GetName(), m_targetPath});
    return Formatted(rsopercopyingfromto, {m_sourceFiles->GetPath(), m_targetPath});
}

// Each file goes with its own source, since the two ends of a copy may lie in different ones.
// Nothing happens when the target source is null.
void TFileSourceCopyOperation::ShowCompareFiles(const TFile& sourceFile, std::string_view targetName)
{
    CompareWithTargetName(m_sourceFileSource, sourceFile, m_targetFileSource, targetName);
}

// Here the caller already has the target's file object, so none is created and the target source
// is passed on without a null test.
void TFileSourceCopyOperation::ShowCompareFiles(const TFile& sourceFile, const TFile& targetFile)
{
    CompareFiles(m_sourceFileSource, sourceFile, m_targetFileSource, targetFile);
}

// Only the target folder gains files. The target source is used rather than GetFileSource(), which
// for fsoCopyOut is the source being copied from and would refresh the wrong side.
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
        return Text(rsopermoving);
    if (IsOne(*m_sourceFiles))
        return Formatted(rsopermovingsomethingto, {m_sourceFiles->GetItem(0)->GetName(), m_targetPath});
    return Formatted(rsopermovingfromto, {m_sourceFiles->GetPath(), m_targetPath});
}

// A move has a single source, which therefore stands for both sides of the comparison.
void TFileSourceMoveOperation::ShowCompareFiles(const TFile& sourceFile, std::string_view targetName)
{
    CompareWithTargetName(GetFileSource(), sourceFile, GetFileSource(), targetName);
}

void TFileSourceMoveOperation::ShowCompareFiles(const TFile& sourceFile, const TFile& targetFile)
{
    CompareFiles(GetFileSource(), sourceFile, GetFileSource(), targetFile);
}

// A move changes two folders, the one the files leave and the one they arrive in, so both go into
// one Reload call.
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

// With no target to mention, a single item is shown with its full path, as in Deleting
// "C:\Tmp\a.txt", so that the user sees where it lies.
std::string TFileSourceDeleteOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text(rsoperdeleting);
    if (IsOne(*m_files))
        return Formatted(rsoperdeletingsomething, {FirstFullPath(*m_files)});
    return Formatted(rsoperdeletingin, {m_files->GetPath()});
}

// The folder comes from the list the operation still owns, so it can be read after the files
// themselves are gone.
void TFileSourceDeleteOperation::ReloadFileSources()
{
    if (GetFileSource())
        GetFileSource()->ReloadPath(m_files->GetPath());
}

// Does not derive from the delete operation, though its description and reload follow the same
// pattern; a change to either rule has to be made in both classes.
TFileSourceWipeOperation::TFileSourceWipeOperation(const IFileSourceRef& fileSource,
                                                   std::unique_ptr<TFiles> filesToWipe)
    : TFileSourceOperationWithStatistics(fileSource)
    , m_files(Taken(std::move(filesToWipe)))
{
}

std::string TFileSourceWipeOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text(rsoperwiping);
    if (IsOne(*m_files))
        return Formatted(rsoperwipingsomething, {FirstFullPath(*m_files)});
    return Formatted(rsoperwipingin, {m_files->GetPath()});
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

// The file can be used without a null test because the constructor puts an empty TFile in place of
// a missing one.
std::string TFileSourceSplitOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text(rsopersplitting);
    return Formatted(rsopersplittingfromto, {m_sourceFile->GetPath(), m_targetPath});
}

// Only the target folder is in the list; the folder of the file being split is not refreshed.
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

// The target here is a file and not a folder, so the constructor stored it as given, without a
// trailing delimiter. There is no separate wording for a single source file.
std::string TFileSourceCombineOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text(rsopercombining);
    return Formatted(rsopercombiningfromto, {m_sourceFiles->GetPath(), m_targetFile});
}

// The joined file shows up in the listing of its folder, so the name is cut off first: for
// "C:\Out\all.bin" the folder C:\Out is reloaded.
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
    // Works out both forms of the path once, so that the rest can use whichever it needs. The
    // source decides what counts as absolute, as path rules differ between sources; without a
    // source the path is taken as relative.
    if (fileSource && fileSource->GetPathType(directoryPath) == ptAbsolute)
    {
        m_absolutePath = m_directoryPath;
        m_relativePath = foundation::StripBasePath(m_basePath, m_directoryPath);
    }
    else
    {
        // Plain joining with no delimiter put in, so the base path has to end with one: "C:\Work\"
        // and "new\sub" give "C:\Work\new\sub", while the relative path stays "new\sub".
        m_absolutePath = m_basePath + m_directoryPath;
        m_relativePath = m_directoryPath;
    }
}

std::string TFileSourceCreateDirectoryOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text(rsopercreatingdirectory);
    return Formatted(rsopercreatingsomedirectory, {m_absolutePath});
}

// A new directory becomes visible in its parent's listing, so the parent is reloaded; the source
// works it out by its own path rules.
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

// Keeps the verify result in step with the mode: entering Verify makes an empty one, entering
// Calculate frees it. A pointer to the result taken earlier is therefore no longer valid after a
// change of mode.
void TFileSourceCalcChecksumOperation::SetMode(int32_t mode)
{
    // Without this early return, setting Verify a second time would replace the result and lose
    // what had been gathered in it.
    if (mode == m_mode)
        return;
    if (mode == Calculate)
        m_verifyResult.reset();
    else if (mode == Verify)
        m_verifyResult = std::make_unique<TVerifyChecksumResult>();
    // Set last, so that if creating the result throws, the old mode still stands.
    m_mode = mode;
}

// Two choices are combined: the mode picks the verb, then the details and the number of files pick
// the form, so Verify with one file gives Verifying checksum of and its full path.
std::string TFileSourceCalcChecksumOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    const bool job = details != fsoddJobAndTarget;
    if (m_mode == Calculate)
    {
        if (job)
            return Text(rsopercalculatingchecksum);
        if (IsOne(*m_files))
            return Formatted(rsopercalculatingchecksumof, {FirstFullPath(*m_files)});
        return Formatted(rsopercalculatingchecksumin, {m_files->GetPath()});
    }
    if (m_mode == Verify)
    {
        if (job)
            return Text(rsoperverifyingchecksum);
        if (IsOne(*m_files))
            return Formatted(rsoperverifyingchecksumof, {FirstFullPath(*m_files)});
        return Formatted(rsoperverifyingchecksumin, {m_files->GetPath()});
    }
    // Any other mode falls back to the base's general text, "Working".
    return TFileSourceOperation::GetDescription(details);
}

// The viewer opens only when OneFile and OpenFileAfterJob are both set and a viewer service is
// installed. It receives m_targetMask unchanged, so in that case the mask has to be usable as the
// file's name. Opening a window here fits because the base runs this hook in the main thread.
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

// Names the common folder whatever the number of files, so a single file is not singled out as in
// the other kinds.
std::string TFileSourceCalcStatisticsOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text(rsopercalculatingstatictics);
    return Formatted(rsopercalculatingstatisticsin, {m_files->GetPath()});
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
        return Text(rsoperexecuting);
    return Formatted(rsoperexecutingsomething, {m_executableFile->GetName()});
}

// A program that ran may have changed files in the folder it was started in, so that folder is
// reloaded, not the one holding the executable. When the result is still fseorNotRun nothing can
// have changed, and the reload is spared.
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

// A single archive is shown by its name alone, unlike delete and checksum, which give the full
// path; otherwise, an empty list included, the common folder is named.
std::string TFileSourceTestArchiveOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return Text(rsopertesting);
    if (IsOne(*m_files))
        return Formatted(rsopertestingsomething, {m_files->GetItem(0)->GetName()});
    return Formatted(rsopertestingin, {m_files->GetPath()});
}

} // namespace filesources
