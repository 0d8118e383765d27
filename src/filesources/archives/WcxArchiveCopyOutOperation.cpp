/*
 * Extracts selected entries from a packer-plug-in archive to local files. MainExecute opens the
 * archive, makes the folders from the source's entry list, then walks the plug-in's headers in
 * order and answers each with one ProcessFile call that extracts or skips. Names pass through
 * CleanArchiveEntryName and MapArchiveEntryTarget before anything is written, and DecideExisting
 * settles what happens when the target is taken. Initialize must run first, because it registers
 * the progress callbacks and completes the target path and rename masks; Finalize clears the
 * callback pointers again. Folder attributes and times are set at the very end, after the archive
 * is closed.
 */
#include "filesources/archives/WcxArchiveCopyOutOperation.h"

#include "filesources/OperationServices.h"
#include "filesources/archives/ArchiveEntryTarget.h"
#include "filesources/archives/WcxOperationReports.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "foundation/AppName.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/EncodingConversion.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/Masks.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#undef CreateFile
#undef DeleteFile
#undef CreateDirectory
#undef RemoveDirectory

namespace filesources
{
namespace
{

using foundation::ResourceString;

const ResourceString rsMsgLogSuccess{"ulng.rsmsglogsuccess", "Done: "};
const ResourceString rsMsgLogError{"ulng.rsmsglogerror", "Error: "};
const ResourceString rsMsgLogExtract{"ulng.rsmsglogextract", "Extract file %s"};
const ResourceString rsMsgListEndsEarly{"ulng.rsmsglistendsearly", "the list of entries ends early: "};
const ResourceString rsEditNewFileName{"ulng.rseditnewfilename", "Filename:"};
const ResourceString rsMsgRefusedEntry{"ulng.rsmsgrefusedentry",
                                       "The archive entry %s would lead outside the target folder"};

constexpr int32_t kDirectoryAttribute = 0x10;

// The path of `name` below the common path, when it lies there.
bool BelowCommonPath(const std::string& commonPath, const std::string& name, std::string& relative)
{
    // With an empty common path the name is already relative. Otherwise, common path "docs\" and
    // name "docs\a\b.txt" give "a\b.txt": the base "docs" has 4 characters and the cut is at 5,
    // past the backslash. A name equal to the base is refused, so the cut stays inside the string.
    if (commonPath.empty())
    {
        relative = name;
        return true;
    }
    const std::string base = foundation::StripTrailingDelimiter(commonPath);
    if (!foundation::IsPathWithin(base, name, foundation::PathDepth::Any, foundation::PathEquality::Excluded))
        return false;
    relative = name.substr(base.size() + 1);
    return true;
}

// A name beside the target that nothing holds yet.
std::string FreshNameBeside(const std::string& target)
{
    // The same folder as the target means the same volume, so the finished file can be moved over
    // the old one by a rename. Thread 4120 writing to "C:\out\" tries "~rvx4120_0.tmp" there first
    // and raises the last number while the name is taken.
    const std::string folder = ArchiveFolderPart(target);
    for (unsigned attempt = 0;; ++attempt)
    {
        const std::string name =
            folder + "~rvx" + std::to_string(::GetCurrentThreadId()) + "_" + std::to_string(attempt) + ".tmp";
        if (!foundation::FileOrDirExists(name))
            return name;
    }
}

} // namespace

// What one MainExecute call works with: the open archive handle, the filter, the rebased selection
// and the folders made so far. The handle is closed by MainExecute itself, not by a destructor
// here.
struct TWcxArchiveCopyOutOperation::TRun
{
    wcx::THandle handle = nullptr;
    std::unique_ptr<foundation::TMaskList> masks;
    std::unique_ptr<TFiles> files;
    std::string commonPath;
    // Holds just the folders this run made. One that was there before is not entered, so its
    // attributes and times stay as they are.
    std::unordered_set<std::string> createdFolders;
    // Created folder → the archive's header of the same path.
    std::unordered_map<std::string, std::unique_ptr<TWCXHeader>> folderHeaders;

    // The mask is tested against the last part of the name alone; without a mask list everything
    // matches.
    bool Matches(const std::string& name) const { return !masks || masks->Matches(ArchiveNamePart(name)); }
};

TWcxArchiveCopyOutOperation::TWcxArchiveCopyOutOperation(const IFileSourceRef& source, const IFileSourceRef& target,
                                                         std::unique_ptr<TFiles> files, std::string_view targetPath)
    : TArchiveCopyOutOperation(source, target, std::move(files), targetPath)
    , m_source(dynamic_cast<TWcxArchiveFileSource*>(source.Get()))
{
    if (m_source == nullptr)
        throw EFileSourceException("Not a packer plug-in archive");
    // A plug-in that does not announce background unpacking needs the connection. The same value
    // later tells the callback helper how to register and install.
    m_needsConnection = (m_source->WcxModule()->BackgroundFlags() & wcx::kBackgroundUnpack) == 0;
    SetNeedsConnection(m_needsConnection);
}

using TCopyOutCallbacks = TWcxProgressCallbacks<TWcxArchiveCopyOutOperation>;

void TWcxArchiveCopyOutOperation::ClearCurrentOperation() noexcept
{
    TCopyOutCallbacks::global = nullptr;
}

void TWcxArchiveCopyOutOperation::ApplyProgress(TFileSourceCopyOperationStatistics& statistics, int32_t size) noexcept
{
    ApplyUnpackProgress(statistics, size);
}

// Called back while the plug-in works; false asks it to stop. A stop request is answered before
// the statistics are touched. A null or empty name leaves the last file name standing.
bool TWcxArchiveCopyOutOperation::ReportProgress(const std::string* fileName, int32_t size)
{
    if (GetRequestedState() == fsosStopped || GetState() == fsosStopping)
        return false;
    TFileSourceCopyOperationStatistics statistics = RetrieveStatistics();
    if (fileName && !fileName->empty())
        statistics.CurrentFileFrom = *fileName;
    ApplyProgress(statistics, size);
    UpdateStatistics(statistics);
    return CheckOperationStateSafe();
}

void TWcxArchiveCopyOutOperation::Initialize()
{
    // Registered before the archive is opened, so a callback that comes early already finds this
    // operation.
    TCopyOutCallbacks::Register(this, m_needsConnection);
    if (!ExtractWithoutPath)
        ExtractWithoutPath = SourceFiles().GetFlat();
    m_targetPath = TargetPath();
    // The rest of the code relies on this trailing backslash: names are appended directly, and the
    // path's length serves as the offset where the part below the target begins.
    if (!m_targetPath.empty() && m_targetPath.back() != '\\')
        m_targetPath += '\\';
    if (ExtractFlags & kExtractIntoArchiveFolder)
    {
        // Made-up folders count too: a\x and b\y are two entries at the top.
        if (m_source->EntriesIn("\\", false).size() > 1)
        {
            // The archive's name without its last extension becomes the folder: "backup.tar.gz"
            // gives "backup.tar". A dot in first place does not count, so ".rar" stays whole and
            // the folder name cannot become empty.
            const std::string archive = ArchiveNamePart(m_source->GetArchiveFileName());
            const size_t dot = archive.rfind('.');
            m_targetPath +=
                EscapeArchiveNameComponent(dot == std::string::npos || dot == 0 ? archive : archive.substr(0, dot)) +
                '\\';
        }
    }
    // An empty mask and "*.*" both mean that names stay as they are, so the mapping is then told
    // not to rename.
    m_renameOn = !RenameMask.empty() && RenameMask != "*.*";
    const foundation::NameAndExt masks = foundation::SplitMaskNameExt(RenameMask);
    m_nameMask = masks.name;
    m_extMask = masks.ext;
}

void TWcxArchiveCopyOutOperation::Finalize()
{
    ClearCurrentOperation();
    TCopyOutCallbacks::thread = nullptr;
}

void TWcxArchiveCopyOutOperation::Log(const std::string& text, bool success)
{
    LogWcxLine(*this, text, success);
}

void TWcxArchiveCopyOutOperation::ReportError(const std::string& text, int32_t code)
{
    ReportWcxError(*this, text, code);
}

// Settles a name clash without a question when FileExistsOption already holds an answer, and
// otherwise hands over to AskExisting. The target is passed by reference because a rename may
// change it, so callers must use it only after this returns.
TWcxArchiveCopyOutOperation::TDecision TWcxArchiveCopyOutOperation::DecideExisting(const TWCXHeader& header,
                                                                                   std::string& target)
{
    if (!foundation::FileOrDirExists(target))
        return TDecision::Extract;
    switch (FileExistsOption)
    {
    case 1:
        return TDecision::Skip;
    case 2:
        return TDecision::Extract;
    case 3:
        // Dates count in days, so the fraction is one millisecond. The entry must be newer by more
        // than that; equal stamps, or ones differing by rounding, are skipped.
        return header.DateTime() - foundation::FileTimeToDateTime(foundation::FileGetModTime(target)) >
                       1.0 / (24.0 * 60 * 60 * 1000)
                   ? TDecision::Extract
                   : TDecision::Skip;
    case 4:
        // Extracts when the file on disk is the smaller one: 100 bytes there and 250 in the
        // archive is a yes. Equal sizes are skipped here and in the reverse case below.
        return foundation::GetFileSizeByName(target) < header.UnpSize ? TDecision::Extract : TDecision::Skip;
    case 5:
        return header.UnpSize < foundation::GetFileSizeByName(target) ? TDecision::Extract : TDecision::Skip;
    case 6:
        target = foundation::MakeCopyName(target, false);
        return TDecision::Extract;
    default:
        return AskExisting(header, target);
    }
}

// Asks the user and turns the answer into a decision. Answers meant for the whole run are stored
// in FileExistsOption, so later entries are settled by DecideExisting without asking. The
// conditional ones then go back through DecideExisting, which applies the new rule to this entry
// too.
TWcxArchiveCopyOutOperation::TDecision TWcxArchiveCopyOutOperation::AskExisting(const TWCXHeader& header,
                                                                                std::string& target)
{
    const bool background = (m_source->WcxModule()->BackgroundFlags() & wcx::kBackgroundUnpack) != 0;
    TFileSourceOperationUIResponses responses;
    // A negative size means it is unknown, so the two choices that compare sizes are left out.
    if (header.UnpSize >= 0)
        responses = {
            fsourOverwrite,        fsourSkip,           fsourOverwriteLarger, fsourOverwriteAll, fsourSkipAll,
            fsourOverwriteSmaller, fsourOverwriteOlder, fsourCancel,          fsouaCompare,      fsourRenameSource,
            fsourAutoRenameSource};
    else
        responses = {fsourOverwrite,        fsourSkip,           fsourRenameSource, fsourOverwriteAll, fsourSkipAll,
                     fsourAutoRenameSource, fsourOverwriteOlder, fsourCancel,       fsouaCompare};
    // Both lists above contain the compare action, so the search finds it and the erase gets a
    // valid position.
    if (!background)
        responses.erase(std::find(responses.begin(), responses.end(), fsouaCompare));
    const std::string entryName = "\\" + header.FileName;
    const auto compare = [&](TFileSourceOperationUIAction)
    {
        std::unique_ptr<TFile> entry =
            TWcxArchiveFileSource::CreateFile("\\" + ArchiveFolderPart(header.FileName), header);
        ShowCompareFiles(*entry, target);
    };
    // Comes round again when the rename box is cancelled or the new name is refused, so the user
    // gets the full question once more.
    for (;;)
    {
        const std::string message = FormatFileExistsMessage(target, entryName, header.UnpSize, header.DateTime());
        switch (AskQuestion(message, {}, responses, fsourOverwrite, fsourSkip, compare))
        {
        case fsourOverwrite:
            return TDecision::Extract;
        case fsourOverwriteAll:
            FileExistsOption = 2;
            return TDecision::Extract;
        case fsourOverwriteOlder:
            FileExistsOption = 3;
            return DecideExisting(header, target);
        case fsourOverwriteSmaller:
            FileExistsOption = 4;
            return DecideExisting(header, target);
        case fsourOverwriteLarger:
            FileExistsOption = 5;
            return DecideExisting(header, target);
        case fsourAutoRenameSource:
            FileExistsOption = 6;
            return DecideExisting(header, target);
        case fsourRenameSource:
        {
            std::string name = ArchiveNamePart(target);
            if (AskInputQuery(GetThread(), std::string(foundation::GetAppName()), rsEditNewFileName.Str(), name))
            {
                // The new name is one component in the same folder, never a path.
                const std::string folder = ArchiveFolderPart(target);
                std::string renamed;
                // A typed "sub\x.txt" would map into a deeper folder; the comparison of folder
                // parts turns it down.
                if (MapArchiveEntryTarget(name, folder, false, {}, {}, renamed) && ArchiveFolderPart(renamed) == folder)
                {
                    target = renamed;
                    // The new name may be taken as well, so it goes through the whole decision
                    // again and may lead to another question.
                    return DecideExisting(header, target);
                }
            }
            continue;
        }
        case fsourSkip:
            return TDecision::Skip;
        case fsourSkipAll:
            FileExistsOption = 1;
            return TDecision::Skip;
        default:
            RaiseAbortOperation();
        }
    }
}

void TWcxArchiveCopyOutOperation::MainExecute()
{
    TWcxModule& module = *m_source->WcxModule();
    const std::string& archiveName = m_source->GetArchiveFileName();
    TRun run;
    int32_t openResult = 0;
    run.handle = module.OpenArchive(archiveName, wcx::kOpenExtract, openResult);
    if (run.handle == nullptr)
    {
        // A null handle with result 0 gives no reason of its own, so the general open error is
        // shown instead.
        AskQuestion(GetErrorMsg(openResult != 0 ? openResult : wcx::kEOpen), {}, {fsourOk}, fsourOk, fsourOk);
        RaiseAbortOperation();
    }
    bool finished = false;
    // From here the handle is open. An abort leaves by exception, so the catch block closes the
    // archive before passing it on.
    try
    {
        if (!ExtractMask.empty() && ExtractMask != "*.*" && ExtractMask != "*")
            run.masks = std::make_unique<foundation::TMaskList>(ExtractMask, ";", 0);
        // Rebasing changes the list, so it is done on a copy and the operation's own selection
        // stays intact.
        run.files = SourceFiles().Clone();
        foundation::RebaseFileList("\\", *run.files);
        run.commonPath = run.files->GetPath();

        // Folders first, through the same name mapping as the files.
        {
            TFileSourceCopyOperationStatistics statistics = RetrieveStatistics();
            std::vector<std::string> toCreate;
            std::unordered_map<std::string, std::unique_ptr<TWCXHeader>> folderHeaders;
            // This pass uses the source's entry list, not the plug-in handle. It adds up the
            // totals for the progress display and collects the folders needed before the first
            // file is written.
            for (std::unique_ptr<TWCXHeader>& header : m_source->EntriesIn("\\", true))
            {
                if (!foundation::IsPathInFileList(*run.files, header->FileName))
                    continue;
                std::string relative, mapped;
                if (!BelowCommonPath(run.commonPath, header->FileName, relative))
                    continue;
                if (header->FileAttr & kDirectoryAttribute)
                {
                    // Mapped without the rename mask, because this pass needs folder paths only;
                    // the loop below maps each file again with the mask.
                    if (!MapArchiveEntryTarget(relative, m_targetPath, false, {}, {}, mapped))
                        continue;
                    // With a mask, a folder entry is not made for its own sake, only when a
                    // matching file lies in it. Its header is kept either way, for the attributes
                    // and time.
                    if (!run.masks)
                        toCreate.push_back(mapped);
                    folderHeaders.emplace(mapped, std::move(header));
                }
                else if (run.Matches(header->FileName))
                {
                    ++statistics.TotalFiles;
                    // An unknown, negative size counts as 0 so that it cannot lower the total.
                    statistics.TotalBytes += std::max<int64_t>(header->UnpSize, 0);
                    if (MapArchiveEntryTarget(relative, m_targetPath, false, {}, {}, mapped))
                    {
                        std::string folder = ArchiveFolderPart(mapped);
                        // The folder part ends in a backslash, as the target path does, so a
                        // longer one means a real subfolder. Files directly in the target add
                        // nothing.
                        if (folder.size() > m_targetPath.size())
                            toCreate.push_back(foundation::StripTrailingDelimiter(folder));
                    }
                }
            }
            UpdateStatistics(statistics);
            if (!ExtractWithoutPath)
            {
                foundation::ForceDirectories(foundation::StripTrailingDelimiter(m_targetPath));
                for (const std::string& folder : toCreate)
                {
                    // Level by level from the target down; a level that fails gives up the rest.
                    for (size_t at = m_targetPath.size(); at <= folder.size(); ++at)
                    {
                        if (at != folder.size() && folder[at] != '\\')
                            continue;
                        const std::string level = folder.substr(0, at);
                        if (run.createdFolders.count(level) || foundation::DirectoryExists(level))
                            continue;
                        if (!foundation::CreateDirectory(level))
                            break;
                        run.createdFolders.insert(level);
                        // The header moves over only for a level made just now, which limits the
                        // final attribute step to new folders.
                        if (auto found = folderHeaders.find(level); found != folderHeaders.end())
                            run.folderHeaders.emplace(level, std::move(found->second));
                    }
                }
            }
        }

        // The callbacks must be in place before the first header is read, since the plug-in may
        // report or ask for a volume from then on.
        TCopyOutCallbacks::Install(module, run.handle, m_needsConnection);
        module.SetChangeVolProc(run.handle);

        std::unique_ptr<TWCXHeader> header;
        int32_t headerResult = 0;
        while ((headerResult = module.ReadHeader(run.handle, header)) == 0 && header)
        {
            CheckOperationState();
            // Kept because the header's name is replaced by the cleaned one below, while messages
            // about refused entries must show what the archive really says.
            const std::string raw = header->FileName;
            std::string cleaned;
            const bool clean = CleanArchiveEntryName(raw, cleaned);
            // Some archives mark a folder only by a trailing backslash, so either sign is enough.
            const bool folder = (header->FileAttr & kDirectoryAttribute) != 0 || (!raw.empty() && raw.back() == '\\');
            if (clean)
                header->FileName = cleaned;
            std::string relative;
            // Folders are passed over because they were made beforehand. BelowCommonPath comes
            // last and fills the relative path, which is therefore set whenever an entry is
            // selected.
            const bool selected = clean && !folder && foundation::IsPathInFileList(*run.files, cleaned) &&
                                  run.Matches(cleaned) && BelowCommonPath(run.commonPath, cleaned, relative);
            if (!selected)
            {
                // An unwanted entry still needs its ProcessFile call, because that is what moves
                // the plug-in on to the next header.
                const int32_t result = module.ProcessFile(run.handle, wcx::kSkip, {}, {});
                if (!clean && !folder)
                {
                    // A name the panel never showed: said, never written.
                    std::string shown = raw;
                    std::replace(shown.begin(), shown.end(), '/', '\\');
                    if (BelowCommonPath(run.commonPath, foundation::StripLeadingBackslash(shown), relative) ||
                        run.commonPath.empty())
                        ReportError(rsMsgLogError.Str() + rtl::Format(rsMsgRefusedEntry.Text(), {raw}), 1);
                }
                if (result == wcx::kEAborted)
                    RaiseAbortOperation();
                // A skipped entry has no target: the line names the entry alone.
                if (result != 0)
                    ReportError(rsMsgLogError.Str() +
                                    rtl::Format(rsMsgLogExtract.Text(),
                                                {archiveName + "\\" + raw + " -> " + " : " + GetErrorMsg(result)}),
                                result);
                continue;
            }
            std::string target;
            // For "docs\a\b.txt" selected from "docs\", the mapping gets "a\b.txt", or just
            // "b.txt" when paths are dropped.
            const std::string mappedFrom = ExtractWithoutPath ? ArchiveNamePart(cleaned) : relative;
            if (!MapArchiveEntryTarget(mappedFrom, m_targetPath, m_renameOn, m_nameMask, m_extMask, target))
            {
                // A refused name is skipped in the archive first and reported after, so the walk
                // can go on with the next entry.
                const int32_t result = module.ProcessFile(run.handle, wcx::kSkip, {}, {});
                ReportError(rsMsgLogError.Str() + rtl::Format(rsMsgRefusedEntry.Text(), {raw}), 1);
                if (result == wcx::kEAborted)
                    RaiseAbortOperation();
                continue;
            }

            TFileSourceCopyOperationStatistics statistics = RetrieveStatistics();
            statistics.CurrentFileFrom = cleaned;
            statistics.CurrentFileTo = target;
            statistics.CurrentFileTotalBytes = std::max<int64_t>(header->UnpSize, 0);
            statistics.CurrentFileDoneBytes = -1;
            UpdateStatistics(statistics);

            // Must come before the existence test below: an automatic or typed rename changes the
            // target, and a free new name is then written directly.
            const TDecision decision = DecideExisting(*header, target);
            int32_t result;
            if (decision == TDecision::Skip)
                result = module.ProcessFile(run.handle, wcx::kSkip, {}, {});
            else if (foundation::FileExists(target))
            {
                // The old file stays until the entry came out whole.
                const std::string fresh = FreshNameBeside(target);
                result = module.ProcessFile(run.handle, wcx::kExtract, {}, fresh);
                // A move that fails counts as a write error, so it takes the same clean-up and
                // report path as a failed extraction.
                if (result == 0 &&
                    !::MoveFileExW(foundation::ToLongPathUtf16(fresh).c_str(),
                                   foundation::ToLongPathUtf16(target).c_str(), MOVEFILE_REPLACE_EXISTING))
                    result = wcx::kEWrite;
                // Also runs when the user aborted, since that is a nonzero result too; the
                // part-written file is gone before the abort is raised below.
                if (result != 0)
                    foundation::DeleteFile(fresh);
            }
            else
            {
                // No old file is at risk here, so the plug-in writes straight to the final name.
                result = module.ProcessFile(run.handle, wcx::kExtract, {}, target);
            }
            const std::string line =
                rtl::Format(rsMsgLogExtract.Text(), {archiveName + "\\" + cleaned + " -> " + target});
            if (result == 0)
                Log(rsMsgLogSuccess.Str() + line, true);
            else if (result == wcx::kEAborted)
                RaiseAbortOperation();
            else
                ReportError(rsMsgLogError.Str() + line + " : " + GetErrorMsg(result), result);
            // Read afresh, because progress callbacks may have updated the statistics during
            // ProcessFile and the copy from before would undo that. Skipped and failed files count
            // as done too, as the total included them.
            statistics = RetrieveStatistics();
            ++statistics.DoneFiles;
            UpdateStatistics(statistics);
        }
        // A list that breaks off leaves entries behind: said, not passed for a whole extraction.
        if (headerResult == wcx::kEAborted)
            RaiseAbortOperation();
        if (headerResult != 0 && headerResult != wcx::kEndArchive)
            ReportError(rsMsgLogError.Str() + archiveName + " : " + rsMsgListEndsEarly.Str() +
                            GetErrorMsg(headerResult),
                        headerResult);
        finished = true;
    }
    catch (...)
    {
        module.CloseArchive(run.handle);
        throw;
    }
    module.CloseArchive(run.handle);
    if (finished && !ExtractWithoutPath)
    {
        // Left until the files are written, because adding a file to a folder changes the folder's
        // modification time.
        for (const auto& [path, folderHeader] : run.folderHeaders)
        {
            if (!folderHeader)
                continue;
            foundation::FileSetAttr(path, static_cast<uint32_t>(folderHeader->FileAttr));
            // The header's time is local and is converted to file time first; the one stamp then
            // serves for all three times of the folder.
            const uint64_t time = foundation::LocalDateTimeToFileTime(folderHeader->DateTime());
            foundation::FileSetTime(path, time, time, time);
        }
    }
}

// The operation takes ownership of its file list, so it is given a clone and the caller keeps its
// own.
std::unique_ptr<TFileSourceOperation> TWcxArchiveFileSource::CreateCopyOutOperation(
    const IFileSourceRef& targetFileSource, const TFiles& sourceFiles, std::string_view targetPath)
{
    return std::make_unique<TWcxArchiveCopyOutOperation>(IFileSourceRef(this), targetFileSource, sourceFiles.Clone(),
                                                         targetPath);
}

} // namespace filesources
