/*
 * Packs files into an archive through a packer plug-in, optionally as a tar stream first.
 * Initialize registers the operation for the plug-in's callbacks, expands the selection into
 * m_fullFilesTree and indexes the archive's entries for the overwrite questions; Finalize undoes
 * the registration. MainExecute runs TarStep if asked, which either finishes the job in memory
 * mode or replaces the tree with the one tar file, and then hands the plug-in the list from
 * BuildAddList. While the plug-in works, its progress comes back through ReportProgress.
 * FileExistsOption and PackingFlags are shared state that an answer of the user can change midway,
 * for all files that follow.
 */
#include "filesources/archives/WcxArchiveCopyInOperation.h"

#include "filesources/FileProperty.h"
#include "filesources/OperationServices.h"
#include "filesources/archives/ArchiveUtils.h"
#include "filesources/archives/TarWriter.h"
#include "filesources/archives/WcxOperationReports.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/EncodingConversion.h"
#include "foundation/PathUtils.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SizeFormat.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8Case.h"

#include <atomic>

namespace filesources
{
namespace
{

using foundation::ResourceString;

const ResourceString rsMsgLogSuccess{"ulng.rsmsglogsuccess", "Done: "};
const ResourceString rsMsgLogError{"ulng.rsmsglogerror", "Error: "};
const ResourceString rsMsgLogPack{"ulng.rsmsglogpack", "Pack to file %s"};
const ResourceString rsMsgFileExistsOverwrite{"ulng.rsmsgfileexistsoverwrite", "Overwrite:"};
const ResourceString rsMsgFileExistsWithFile{"ulng.rsmsgfileexistswithfile", "With file:"};
const ResourceString rsMsgFileExistsFileInfo{"ulng.rsmsgfileexistsfileinfo", "%s bytes, %s"};

const ResourceString rsMsgSameNameFlat{"ulng.rsmsgsamenameflat", "These files have the same name:"};
const ResourceString rsMsgSameNameFlatEntries{"ulng.rsmsgsamenameflatentries",
                                              "Without their path names the archive would hold two entries of one "
                                              "name."};
const ResourceString rsMsgPackWithPaths{"ulng.rsmsgpackwithpaths", "Pack the files with their path names?"};

std::string InfoLine(int64_t size, rtl::TDateTime time)
{
    return rtl::Format(rsMsgFileExistsFileInfo.Text(),
                       {foundation::IntToStrGrouped(std::max<int64_t>(size, 0)), rtl::FormatDateTime("c", time)});
}

rtl::TDateTime ModificationTime(const TFile& file)
{
    const TFileModificationDateTimeProperty* time = file.GetModificationTimeProperty();
    // A file without a time counts as 0, so "overwrite older" normally keeps the archived entry.
    return time ? time->GetValue() : 0;
}

} // namespace

TWcxArchiveCopyInOperation::TWcxArchiveCopyInOperation(const IFileSourceRef& source, const IFileSourceRef& target,
                                                       std::unique_ptr<TFiles> files, std::string_view targetPath)
    : TArchiveCopyInOperation(source, target, std::move(files), targetPath)
    , m_source(dynamic_cast<TWcxArchiveFileSource*>(target.Get()))
{
    // The cast yields null for any other kind of target, and the methods below use m_source
    // without checking it again.
    if (m_source == nullptr)
        throw EFileSourceException("Not a packer plug-in archive");
    PackingFlags = wcx::kPackSavePaths;
    SetTarBefore(false);
    TFileSourceCopyOperationStatistics statistics = RetrieveStatistics();
    statistics.CurrentFileDoneBytes = -1;
    statistics.DoneFiles = -1;
    UpdateStatistics(statistics);
}

// Works out all that depends on the tar choice, so the choice must be changed through here and not
// by setting TarBefore alone. Memory mode needs the choice, the plug-in's function and its
// declared capability together. Packing from memory and packing files have separate background
// bits, and the one for the chosen mode decides whether the operation needs the connection.
void TWcxArchiveCopyInOperation::SetTarBefore(bool value)
{
    TarBefore = value;
    TWcxModule& module = *m_source->WcxModule();
    m_memoryMode = value && module.PackToMem && (m_source->PluginCapabilities() & wcx::kCapsMemPack);
    const int32_t bit = m_memoryMode ? wcx::kBackgroundMemPack : wcx::kBackgroundPack;
    m_needsConnection = (module.BackgroundFlags() & bit) == 0;
    SetNeedsConnection(m_needsConnection);
}

using TCopyInCallbacks = TWcxProgressCallbacks<TWcxArchiveCopyInOperation>;

void TWcxArchiveCopyInOperation::ClearCurrentOperation() noexcept
{
    TCopyInCallbacks::global = nullptr;
}

// Reads three meanings from one number. Above 0 it is bytes done since the last call. From -1 to
// -100 it is a percentage of the whole: -25 with a total of 2000 sets 500 bytes done. From -1000
// to -1100 it is a percentage of the current file: -1050 sets 50. Zero and all other values change
// nothing.
void TWcxArchiveCopyInOperation::ApplyProgress(TFileSourceCopyOperationStatistics& statistics, int32_t size) noexcept
{
    if (size > 0)
    {
        statistics.DoneBytes += size;
        // With a single file, the progress of the whole is also that of the file.
        if (statistics.TotalFiles == 1)
        {
            statistics.CurrentFileDoneBytes = statistics.DoneBytes;
            statistics.CurrentFileTotalBytes = statistics.TotalBytes;
        }
    }
    else if (size >= -100 && size <= -1)
        statistics.DoneBytes = statistics.TotalBytes * -int64_t{size} / 100;
    else if (size >= -1100 && size <= -1000)
    {
        // The negative total goes with a done value from 0 to 100, which is a percentage here and
        // not a byte count.
        statistics.CurrentFileTotalBytes = -100;
        statistics.CurrentFileDoneBytes = -int64_t{size} - 1000;
    }
}

bool TWcxArchiveCopyInOperation::ReportProgress(const std::string* fileName, int32_t size)
{
    // A stopped operation answers false at once and leaves the statistics alone.
    if (GetRequestedState() == fsosStopped || GetState() == fsosStopping)
        return false;
    TFileSourceCopyOperationStatistics statistics = RetrieveStatistics();
    if (fileName)
        statistics.CurrentFileFrom = *fileName;
    ApplyProgress(statistics, size);
    UpdateStatistics(statistics);
    return CheckOperationStateSafe();
}

void TWcxArchiveCopyInOperation::Initialize()
{
    TCopyInCallbacks::Register(this, m_needsConnection);
    int64_t count = 0, size = 0;
    ExpandFilesForPacking(SourceFiles(), m_fullFilesTree, count, size);
    TFileSourceCopyOperationStatistics statistics = RetrieveStatistics();
    statistics.TotalFiles = count;
    statistics.TotalBytes = size;
    UpdateStatistics(statistics);
    // When everything is to be overwritten no entry is ever looked up, so the archive need not be
    // listed. The map then stays empty, and BuildAddList skips the lookup.
    if (FileExistsOption != 2)
        for (std::unique_ptr<TWCXHeader>& header : m_source->EntriesIn("\\", true))
        {
            // The key is made in its own statement, because the header it is read from is moved
            // away in the next one.
            std::string key = rtl::AsciiLowerCase(header->FileName);
            m_existing.emplace(std::move(key), std::move(header));
        }
}

void TWcxArchiveCopyInOperation::Finalize()
{
    ClearCurrentOperation();
    TCopyInCallbacks::thread = nullptr;
}

void TWcxArchiveCopyInOperation::ReportError(const std::string& text, int32_t code)
{
    ReportWcxError(*this, text, code);
}

// True means that the archived entry stays and the file is skipped. Options 3, 4 and 5 overwrite
// only if the entry is older, smaller or larger than the file, so equal values skip. With an entry
// of 100 bytes and a file of 200, option 4 overwrites and option 5 skips.
bool TWcxArchiveCopyInOperation::DecideByOption(const TFile& file, const TWCXHeader& header) const
{
    switch (FileExistsOption)
    {
    case 1:
        return true;
    case 3:
        return !(ModificationTime(file) > header.DateTime());
    case 4:
        return !(header.UnpSize < file.GetSize());
    case 5:
        return !(file.GetSize() < header.UnpSize);
    default:
        return false;
    }
}

bool TWcxArchiveCopyInOperation::SkipExisting(const TFile& file, const TWCXHeader& header)
{
    // Any option but 0 settles the matter without a question. The answers below that apply to more
    // than one file store such an option, so the user is asked no further.
    if (FileExistsOption != 0)
        return DecideByOption(file, header);
    const std::string message = rsMsgFileExistsOverwrite.Str() + "\r\n" + header.FileName + "\r\n" +
                                InfoLine(header.UnpSize, header.DateTime()) + "\r\n\r\n" +
                                rsMsgFileExistsWithFile.Str() + "\r\n" + file.GetFullPath() + "\r\n" +
                                InfoLine(file.GetSize(), ModificationTime(file));
    const auto compare = [&](TFileSourceOperationUIAction) { ShowCompareFiles(file, "\\" + header.FileName); };
    switch (AskQuestion(message, {},
                        {fsourOverwrite, fsourSkip, fsourOverwriteLarger, fsourOverwriteAll, fsourSkipAll,
                         fsourOverwriteSmaller, fsourOverwriteOlder, fsouaCompare, fsourCancel},
                        fsourOverwrite, fsourSkip, compare))
    {
    case fsourOverwrite:
        return false;
    case fsourOverwriteAll:
        FileExistsOption = 2;
        return false;
    case fsourOverwriteOlder:
        // The new rule is applied to the present file too, which may therefore still be skipped.
        FileExistsOption = 3;
        return DecideByOption(file, header);
    case fsourOverwriteSmaller:
        FileExistsOption = 4;
        return DecideByOption(file, header);
    case fsourOverwriteLarger:
        FileExistsOption = 5;
        return DecideByOption(file, header);
    case fsourSkip:
        return true;
    case fsourSkipAll:
        FileExistsOption = 1;
        return true;
    // Cancel ends up here and leaves by an exception, so this path needs no return value.
    default:
        RaiseAbortOperation();
    }
}

// The list holds names relative to the tree's path, each ended by a NUL, with one more NUL at the
// end: "a.txt", NUL, "sub\", NUL, NUL. If every file is skipped only the last NUL remains, which
// is why MainExecute tests for a size above 1.
std::string TWcxArchiveCopyInOperation::BuildAddList()
{
    // Put directly before the relative name to form a key for m_existing, so the target path has
    // to end with a delimiter. Both sides are lowered by the same ASCII rule, or the lookup would
    // miss.
    const std::string prefix = rtl::AsciiLowerCase(foundation::StripLeadingBackslash(TargetPath()));
    const TFiles& files = *m_fullFilesTree;
    std::string list;
    for (int i = 0; i < files.GetCount(); ++i)
    {
        const TFile& file = *files[i];
        std::string name = foundation::StripBasePath(files.GetPath(), file.GetFullPath());
        // This is the base folder itself, which has no name inside the archive.
        if (name.empty())
            continue;
        // The trailing backslash marks a directory. Directories are added without a look at
        // existing entries, since there is no content to overwrite.
        if (file.IsDirectory())
            name += '\\';
        else if (!m_existing.empty())
        {
            const auto found = m_existing.find(prefix + rtl::AsciiLowerCase(name));
            // Asking may change the option to overwrite: the rest is not looked up again.
            if (found != m_existing.end() && FileExistsOption != 2 && SkipExisting(file, *found->second))
                continue;
        }
        list += name;
        list += '\0';
    }
    list += '\0';
    return list;
}

// Returns the second file of the first clashing pair and puts the earlier one into the parameter,
// which is left untouched when null is returned. Names are compared without regard to case, so
// "a\Read.txt" and "b\read.TXT" clash. Directories are passed over.
const TFile* TWcxArchiveCopyInOperation::FindSameNameWithoutPaths(const TFile*& first) const
{
    std::unordered_map<std::string, const TFile*> seen;
    for (const TFile* file : *m_fullFilesTree)
    {
        if (file->IsDirectory())
            continue;
        const auto [at, added] = seen.emplace(rtl::Utf8LowerCase(file->GetName()), file);
        if (!added)
        {
            first = at->second;
            return file;
        }
    }
    return nullptr;
}

void TWcxArchiveCopyInOperation::DeleteSources()
{
    // Takes whatever m_fullFilesTree holds at the time; after a tar step that is the tar, so
    // MainExecute swaps the original tree back in for this call.
    DeletePackedSources(*m_fullFilesTree);
}

// Returns true when nothing is left for MainExecute to do, which is the case in memory mode
// whether it succeeded or not: the plug-in has packed already, and errors are reported here. After
// a tar file was written it returns false, and packing goes on with that file.
bool TWcxArchiveCopyInOperation::TarStep()
{
    TWcxModule& module = *m_source->WcxModule();
    const std::string& archive = m_source->GetArchiveFileName();
    TTarWriter::TCallbacks callbacks;
    callbacks.askQuestion = [this](const std::string& message, const std::string& question,
                                   const TFileSourceOperationUIResponses& responses, TFileSourceOperationUIResponse ok,
                                   TFileSourceOperationUIResponse cancel)
    { return AskQuestion(message, question, responses, ok, cancel); };
    callbacks.abortOperation = [] { RaiseAbortOperation(); };
    callbacks.checkOperationState = [this] { CheckOperationState(); };
    callbacks.updateStatistics = [this](TFileSourceCopyOperationStatistics& statistics)
    { UpdateStatistics(statistics); };
    // The plug-in's archive, or the tar file it packs, is written under the archive's own name in a
    // folder of ours: a failure then takes nothing from the user, and the archive replaces an
    // existing one only once it is complete.
    const std::string name = foundation::ExtractNamePart(m_memoryMode ? archive : TarNameFor(archive));
    std::unique_ptr<TTarWriter> writer;
    if (m_memoryMode)
        writer = std::make_unique<TTarWriter>(TemporaryTarName(archive, name), std::move(callbacks), &module);
    else
        writer = std::make_unique<TTarWriter>(TemporaryTarName(archive, name), std::move(callbacks));
    TFileSourceCopyOperationStatistics statistics = RetrieveStatistics();
    bool finished = writer->ProcessTree(*m_fullFilesTree, statistics);
    const int32_t pluginResult = writer->PluginResult();
    // The result is read before this, as the writer is gone afterwards. Destroying it also ends a
    // pack that was left open, so the plug-in is finished before the file is renamed or an error
    // is reported.
    writer.reset();
    if (m_memoryMode)
    {
        // The rename is tried only for a complete archive. If it fails, the existing archive stays
        // as it was and the sources are not deleted.
        if (finished && !FileSystemCalls().RenameFileReplacing(m_tarFileName, archive))
        {
            finished = false;
            ReportError(rsMsgLogError.Str() + rtl::Format(rsMsgLogPack.Text(), {archive}), 1);
        }
        else if (finished)
        {
            LogFileOperation(GetThread(), rsMsgLogSuccess.Str() + rtl::Format(rsMsgLogPack.Text(), {archive}),
                             kLogArchives, TLogMessageType::Success);
            // Sources go only after the archive has its final name, so a failure up to that point
            // costs the user no files.
            if (PackingFlags & wcx::kPackMoveFiles)
                DeleteSources();
        }
        else if (!finished)
            ReportError(rsMsgLogError.Str() +
                            rtl::Format(rsMsgLogPack.Text(),
                                        {archive + (pluginResult != 0 ? " : " + GetErrorMsg(pluginResult) : "")}),
                        1);
        return true;
    }
    if (finished)
    {
        const size_t slash = m_tarFileName.rfind('\\');
        auto only = std::make_unique<TFiles>(m_tarFileName.substr(0, slash + 1));
        only->Add(FileFromDisk(m_tarFileName));
        // From here on the tree is just the tar. The original tree is kept in m_tarSources,
        // because a move has to delete those files once the tar is packed.
        m_tarSources = std::exchange(m_fullFilesTree, std::move(only));
    }
    return false;
}

void TWcxArchiveCopyInOperation::MainExecute()
{
    TWcxModule& module = *m_source->WcxModule();
    const std::string& archive = m_source->GetArchiveFileName();
    // What the tar step wrote goes however packing ends, and only that.
    struct TTarRemover
    {
        TWcxArchiveCopyInOperation* operation;
        ~TTarRemover() { operation->RemoveTemporaryTar(); }
    } const remover{this};
    if (TarBefore && TarStep())
        return;
    // The plug-in gets the folder without delimiters at either end: "\docs\" becomes "docs". The
    // root becomes an empty string.
    std::string subPath = foundation::StripTrailingDelimiter(foundation::StripLeadingBackslash(TargetPath()));
    if (subPath == "\\")
        subPath.clear();
    TFileSourceCopyOperationStatistics statistics = RetrieveStatistics();
    if (TarBefore)
        statistics.CurrentFileDoneBytes = -1;
    statistics.CurrentFileTo = archive;
    UpdateStatistics(statistics);
    // The callbacks must be in place before PackFiles, since the plug-in reports its progress from
    // within that call.
    TCopyInCallbacks::Install(module, WcxPackHandle(), m_needsConnection);
    module.SetChangeVolProc(WcxPackHandle());

    // Without path names the plug-in stores every file under its name alone: two files of one name
    // would make an archive with two entries of that name.
    if (!TarBefore && (PackingFlags & wcx::kPackSavePaths) == 0)
    {
        const TFile* first = nullptr;
        if (const TFile* second = FindSameNameWithoutPaths(first))
        {
            const std::string message = rsMsgSameNameFlat.Str() + "\r\n" + first->GetFullPath() + "\r\n" +
                                        second->GetFullPath() + "\r\n\r\n" + rsMsgSameNameFlatEntries.Str();
            if (AskQuestion(message, rsMsgPackWithPaths.Str(), {fsourYes, fsourCancel}, fsourYes, fsourCancel) !=
                fsourYes)
                RaiseAbortOperation();
            // Packing goes on with path names, which makes the two entries distinct; the flag
            // stays set for the rest of the operation.
            PackingFlags |= wcx::kPackSavePaths;
        }
    }
    // Built only now, because the tar step may have replaced the tree and the overwrite questions
    // must be settled before the plug-in starts.
    const std::string addList = BuildAddList();
    // An empty list means that the user skipped everything: the plug-in is not called, and neither
    // success nor an error is reported.
    if (addList.size() > 1)
    {
        std::string sourcePath = m_fullFilesTree->GetPath();
        if (!sourcePath.empty() && sourcePath.back() != '\\')
            sourcePath += '\\';
        const int32_t result = module.PackFiles(archive, subPath, sourcePath, addList, PackingFlags);
        if (result == 0)
        {
            LogFileOperation(GetThread(), rsMsgLogSuccess.Str() + rtl::Format(rsMsgLogPack.Text(), {archive}),
                             kLogArchives, TLogMessageType::Success);
            // Fetched again, because the callbacks have changed the statistics during packing and
            // the older copy would undo their progress.
            statistics = RetrieveStatistics();
            statistics.DoneFiles = statistics.TotalFiles;
            UpdateStatistics(statistics);
            // The plug-in moved only the tar: the files in it go now, the archive being complete.
            if (m_tarSources && (PackingFlags & wcx::kPackMoveFiles))
                std::swap(m_tarSources, m_fullFilesTree), DeleteSources(), std::swap(m_tarSources, m_fullFilesTree);
        }
        else if (result == wcx::kEAborted)
            RaiseAbortOperation();
        else
            ReportError(rsMsgLogError.Str() + rtl::Format(rsMsgLogPack.Text(), {archive + " : " + GetErrorMsg(result)}),
                        result);
    }
}

std::unique_ptr<TFileSourceOperation> TWcxArchiveFileSource::CreateCopyInOperation(
    const IFileSourceRef& sourceFileSource, const TFiles& sourceFiles, std::string_view targetPath)
{
    // The operation owns its file list and changes it while packing, so it gets a clone and the
    // caller's list stays as it is.
    return std::make_unique<TWcxArchiveCopyInOperation>(sourceFileSource, IFileSourceRef(this), sourceFiles.Clone(),
                                                        targetPath);
}

} // namespace filesources
