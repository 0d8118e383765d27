/*
 * Extracts entries by running an archiver's command, once per file when the template holds "%F"
 * and otherwise once for a collected list. Initialize settles the target path, the entries and the
 * root they are taken relative to; MainExecute then maps each file to a target and asks
 * ShouldWrite about existing ones. With paths, the archiver works in a temporary folder and
 * MoveIntoPlace renames its files to their targets; without paths it writes straight into the
 * target folder. The finish step, run on success and on an exception alike, sets folder attributes
 * and times and deletes the temporary folder unless something remains in it.
 */
#include "filesources/archives/MultiArchiveCopyOutOperation.h"

#include "filesources/FileProperty.h"
#include "filesources/archives/ArchiveEntryTarget.h"
#include "filesources/archives/ArchiveUtils.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveDeleteTestOperations.h"
#include "filesources/archives/OutputParser.h"
#include "filesources/archives/WcxOperationReports.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/PathUtils.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"

#include <windows.h>

#include <functional>

#undef CreateDirectory
#undef DeleteFile

namespace filesources
{
namespace
{

using foundation::ResourceString;

const ResourceString rsMsgLogSuccess{"ulng.rsmsglogsuccess", "Done: "};
const ResourceString rsMsgLogError{"ulng.rsmsglogerror", "Error: "};
const ResourceString rsMsgLogExtract{"ulng.rsmsglogextract", "Extract file %s"};
const ResourceString rsMsgRefusedEntry{"ulng.rsmsgrefusedentry",
                                       "The archive entry %s would lead outside the target folder"};
const ResourceString rsMsgNotMoved{"ulng.rsmsgarchivernotmoved", "Cannot move the extracted file %s to %s"};
const ResourceString rsMsgTemporaryKept{"ulng.rsmsgarchivertemporarykept",
                                        "The temporary folder %s is kept: it holds what could not be moved"};

constexpr uint32_t kDirectoryAttribute = 0x10;

// Searches depth first and stops at the first file found. A tree of nothing but empty folders
// gives false, so the folders left behind after all files were moved out do not keep the temporary
// folder alive.
bool HoldsAnyFile(const std::string& folder)
{
    WIN32_FIND_DATAW data{};
    const HANDLE find = ::FindFirstFileW(foundation::ToLongPathUtf16(folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool any = false;
    do
    {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        // A reparse point counts as content and is not entered, since it may lead out of this
        // folder or back into it.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            any = true;
        else
        {
            // A length of -1 makes the call count the terminating zero: "ab" gives 3, and the
            // resize below cuts the string back to 2.
            std::string child(
                static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, name.c_str(), -1, nullptr, 0, nullptr, nullptr)),
                '\0');
            ::WideCharToMultiByte(CP_UTF8, 0, name.c_str(), -1, child.data(), static_cast<int>(child.size()), nullptr,
                                  nullptr);
            child.resize(child.size() - 1);
            any = HoldsAnyFile(folder + "\\" + child);
        }
    } while (!any && ::FindNextFileW(find, &data));
    ::FindClose(find);
    return any;
}

// On false the time is left as it was, so callers set it to 0 beforehand.
bool EntryTime(const TFile& entry, rtl::TDateTime& time)
{
    const TFileModificationDateTimeProperty* property = entry.GetModificationTimeProperty();
    if (!property || !property->IsValid())
        return false;
    time = property->GetValue();
    return true;
}

} // namespace

TMultiArchiveCopyOutOperation::TMultiArchiveCopyOutOperation(const IFileSourceRef& source, const IFileSourceRef& target,
                                                             std::unique_ptr<TFiles> files, std::string_view targetPath)
    : TArchiveCopyOutOperation(source, target, std::move(files), targetPath)
    , m_source(&MultiArchiveSourceOf(source))
{
    Password = m_source->GetPassword();
}

void TMultiArchiveCopyOutOperation::Initialize()
{
    const TMultiArcItem& archiver = m_source->GetArchiverItem();
    m_runner.Initialize(*this, archiver);
    m_runner.AnswerPasswordPrompts(Password);
    m_targetPath = TargetPath();
    // From here on a path that is not empty ends in a backslash. Names are appended to it
    // directly, and PrepareFolders uses its length as the place where the relative part begins.
    if (!m_targetPath.empty() && m_targetPath.back() != '\\')
        m_targetPath += '\\';
    if (ExtractFlags & kExtractIntoArchiveFolder)
    {
        int top = 0;
        // The extra folder is added only when the archive has at least two entries at its top
        // level, and the scan stops at the second. "a" with "a\b.txt" counts 1 and adds nothing;
        // "a" with "c.txt" counts 2, so "backup.zip" extracts into "backup\".
        for (const auto& entry : m_source->CopyArchiveEntries())
            if (entry->FileName.find('\\') == std::string::npos && ++top > 1)
            {
                m_targetPath +=
                    EscapeArchiveNameComponent(foundation::ExtractNameWithoutExt(m_source->GetArchiveFileName())) +
                    "\\";
                break;
            }
    }
    if (ExtractMask.empty())
        ExtractMask = "*.*";
    TStatistics statistics = RetrieveStatistics();
    // Fills m_entries, the list that PrepareFolders and MainExecute go through.
    m_source->FillAndCount(ExtractMask, SourceFiles(), true, m_entries, statistics.TotalFiles, statistics.TotalBytes);
    UpdateStatistics(statistics);
    m_root = foundation::StripLeadingBackslash(SourceFiles().GetPath());
    // The closing backslash keeps the prefix test to whole names: "docs\" matches "docs\a.txt" but
    // not "docs2\a.txt".
    if (!m_root.empty() && m_root.back() != '\\')
        m_root += '\\';
}

void TMultiArchiveCopyOutOperation::Finalize()
{
    m_runner.Finalize();
}

// With the root "docs\", the entry "docs\sub\a.txt" becomes "sub\a.txt", or "a.txt" when
// extracting without paths. False means the mapping refused the name; that has been reported, and
// the caller just skips the entry.
bool TMultiArchiveCopyOutOperation::TargetOf(const TFile& entry, std::string& target)
{
    const std::string full = entry.GetFullPath();
    std::string relative;
    if (ExtractWithoutPath)
        relative = ArchiveNamePart(full);
    else
        relative = !m_root.empty() && full.compare(0, m_root.size(), m_root) == 0 ? full.substr(m_root.size()) : full;
    if (MapArchiveEntryTarget(relative, m_targetPath, false, {}, {}, target))
        return true;
    m_runner.ReportError(rsMsgLogError.Str() + rtl::Format(rsMsgRefusedEntry.Text(), {full}));
    return false;
}

// Answers without asking. For an existing file of 100 bytes and an entry of 150, option 4 writes
// and option 5 skips; equal sizes are skipped by both. A negative existing size counts as unknown
// and is skipped as well.
bool TMultiArchiveCopyOutOperation::DecideByOption(const TFile& entry, const TPlanned& existing) const
{
    switch (FileExistsOption)
    {
    case 2:
        return true;
    case 3:
    {
        rtl::TDateTime time = 0;
        // Unordered (a time unknown on either side): skipped.
        return EntryTime(entry, time) && existing.timed && time > existing.time;
    }
    case 4:
        return existing.size >= 0 && existing.size < entry.GetSize();
    case 5:
        return existing.size >= 0 && existing.size > entry.GetSize();
    default:
        return false;
    }
}

// Looks on disk first, then among the targets this run has already promised. The second look
// matters without paths, where "a\x.txt" and "b\x.txt" both map to "x.txt" and the first may not
// be written yet.
bool TMultiArchiveCopyOutOperation::ShouldWrite(const TFile& entry, const std::string& target)
{
    TPlanned existing;
    if (foundation::FileExists(target))
    {
        existing.size = foundation::GetFileSizeByName(target);
        existing.time = foundation::FileTimeToDateTime(foundation::FileGetModTime(target));
        existing.timed = true;
    }
    else if (const auto planned = m_planned.find(target); planned != m_planned.end())
        existing = planned->second;
    else
        return true;
    // Only option 0 asks; any other value settles the matter here.
    if (FileExistsOption != 0)
        return DecideByOption(entry, existing);
    rtl::TDateTime time = 0;
    // The result is not needed: an unknown time stays 0 in the message.
    EntryTime(entry, time);
    const std::string message = FormatFileExistsMessage(
        target, m_source->GetArchiveFileName() + "\\" + entry.GetFullPath(), entry.GetSize(), time);
    const auto compare = [&](TFileSourceOperationUIAction) { ShowCompareFiles(entry, target); };
    switch (AskQuestion(message, {},
                        {fsourOverwrite, fsourSkip, fsourOverwriteLarger, fsourOverwriteAll, fsourSkipAll,
                         fsourOverwriteSmaller, fsourOverwriteOlder, fsouaCompare, fsourCancel},
                        fsourOverwrite, fsourSkip, compare))
    {
    case fsourOverwrite:
        return true;
    case fsourOverwriteAll:
        FileExistsOption = 2;
        return true;
    case fsourOverwriteOlder:
        // An answer that covers all files is stored as the option, so later entries are decided
        // without a question. The present entry goes through the same rule and may still be
        // skipped.
        FileExistsOption = 3;
        return DecideByOption(entry, existing);
    case fsourOverwriteSmaller:
        FileExistsOption = 4;
        return DecideByOption(entry, existing);
    case fsourOverwriteLarger:
        FileExistsOption = 5;
        return DecideByOption(entry, existing);
    case fsourSkip:
        return false;
    case fsourSkipAll:
        FileExistsOption = 1;
        return false;
    default:
        // Cancel and any answer not listed end here. The call must not return, because no value
        // follows it.
        RaiseAbortOperation();
    }
}

// Collects every folder needed, then creates them. Parents of files are included because an
// archive may list a file without listing its folder.
void TMultiArchiveCopyOutOperation::PrepareFolders()
{
    std::vector<std::string> paths;
    std::unordered_map<std::string, const TFile*> listed;
    for (const TFile* entry : *m_entries)
    {
        std::string target;
        const std::string full = entry->GetFullPath();
        const std::string relative =
            !m_root.empty() && full.compare(0, m_root.size(), m_root) == 0 ? full.substr(m_root.size()) : full;
        // Nothing is said about a refused name at this point; MainExecute passes each file through
        // TargetOf, which reports it.
        if (!MapArchiveEntryTarget(relative, m_targetPath, false, {}, {}, target))
            continue;
        if (entry->IsDirectory())
        {
            paths.push_back(target);
            listed.emplace(target, entry);
        }
        else if (ArchiveFolderPart(target).size() > m_targetPath.size())
            paths.push_back(foundation::StripTrailingDelimiter(ArchiveFolderPart(target)));
    }
    foundation::ForceDirectories(foundation::StripTrailingDelimiter(m_targetPath));
    for (const std::string& path : paths)
    {
        // Level by level from the target down; a level that fails gives up the rest of this path.
        for (size_t at = m_targetPath.size(); at <= path.size(); ++at)
        {
            if (at != path.size() && path[at] != '\\')
                continue;
            const std::string level = path.substr(0, at);
            // A folder that already existed is not recorded, so FinishFolders leaves its
            // attributes and time alone.
            if (m_createdFolders.count(level) || foundation::DirectoryExists(level))
                continue;
            if (!foundation::CreateDirectory(level))
                break;
            const auto found = listed.find(level);
            // Holds null for a folder that no entry describes; FinishFolders skips those.
            m_createdFolders.emplace(level, found != listed.end() ? found->second->Clone() : nullptr);
        }
    }
}

bool TMultiArchiveCopyOutOperation::MoveIntoPlace(const TFile& entry, const std::string& target)
{
    // The archiver wrote below the temporary folder under the entry's full path; the same mapping
    // keeps the source inside that folder whatever the listing said.
    std::string extracted;
    const bool inside = MapArchiveEntryTarget(entry.GetFullPath(), m_temporaryFolder + "\\", false, {}, {}, extracted);
    // All three steps must hold: the name maps inside the temporary folder, the archiver really
    // wrote the file, and the rename succeeds.
    if (inside && foundation::FileExists(extracted) && foundation::RenameFile(extracted, target))
        return true;
    // Makes the finish step keep the temporary folder, where the file may still be.
    m_unmoved = true;
    m_runner.ReportError(rsMsgLogError.Str() + rtl::Format(rsMsgNotMoved.Text(), {entry.GetFullPath(), target}));
    return false;
}

// Has to come after the files are moved in, because adding a file to a folder changes the folder's
// modification time.
void TMultiArchiveCopyOutOperation::FinishFolders()
{
    const bool unixAttributes = (m_source->GetArchiverItem().FormMode & kFormModeUnixAttributes) != 0;
    for (const auto& [path, entry] : m_createdFolders)
    {
        if (!entry)
            continue;
        // Attributes in Unix form mean something else to the system's attribute call, so only the
        // time is set for such archivers.
        if (!unixAttributes)
            foundation::FileSetAttr(path, entry->GetAttributes());
        rtl::TDateTime time = 0;
        if (EntryTime(*entry, time))
        {
            const uint64_t fileTime = foundation::LocalDateTimeToFileTime(time);
            // The entry's single modification time serves for all three file times.
            foundation::FileSetTime(path, fileTime, fileTime, fileTime);
        }
    }
}

void TMultiArchiveCopyOutOperation::ReportRefusedNames()
{
    // Names the panel never showed are said, never written.
    for (std::string name : m_source->RefusedNames())
    {
        std::replace(name.begin(), name.end(), '/', '\\');
        if (m_root.empty() || foundation::StripLeadingBackslash(name).compare(0, m_root.size(), m_root) == 0)
            m_runner.ReportError(rsMsgLogError.Str() + rtl::Format(rsMsgRefusedEntry.Text(), {name}));
    }
}

void TMultiArchiveCopyOutOperation::MainExecute()
{
    const TMultiArcItem& archiver = m_source->GetArchiverItem();
    const std::string& archive = m_source->GetArchiveFileName();
    std::string command = ExtractWithoutPath ? archiver.ExtractWithoutPath : archiver.Extract;
    // An archiver without the template asked for runs nothing at all.
    if (command.empty())
    {
        AskQuestion(FunctionNotSupportedText(), {}, {fsourOk}, fsourOk, fsourOk);
        // Stops before any folder has been created, so there is nothing to clean up.
        RaiseAbortOperation();
    }
    const int32_t errorLevel = ExtractErrorLevel(command);
    ReportRefusedNames();
    if (ExtractWithoutPath)
        foundation::ForceDirectories(foundation::StripTrailingDelimiter(m_targetPath));
    else
    {
        PrepareFolders();
        // Every run with paths goes through it: only files mapped inside the target ever leave it.
        m_temporaryFolder = foundation::MakeTempFileName(m_targetPath + "tmp", {});
        if (m_temporaryFolder.empty() || !foundation::CreateDirectory(m_temporaryFolder))
        {
            m_runner.ReportError(rsMsgLogError.Str() + rtl::Format(rsMsgLogExtract.Text(), {archive + " -> "}));
            RaiseAbortOperation();
        }
    }
    const std::string workingDirectory =
        ExtractWithoutPath ? foundation::StripTrailingDelimiter(m_targetPath) : m_temporaryFolder;
    const auto line = [&](const std::string& from, const std::string& to)
    { return rtl::Format(rsMsgLogExtract.Text(), {from + " -> " + to}); };
    TArchiverCommandArgs args;
    args.archiveName = archive;
    args.targetPath = foundation::StripTrailingDelimiter(m_targetPath);
    args.listFileName = m_runner.ListFileName();
    args.password = Password;

    // Without paths no temporary folder exists and no folder entries were created, so there is
    // nothing to finish.
    const auto finish = [&]
    {
        if (ExtractWithoutPath)
            return;
        FinishFolders();
        // Both tests are needed: m_unmoved records a failure already noticed, while the search
        // finds files the archiver wrote that nothing moved, such as those left when a run was
        // aborted.
        if (m_unmoved || HoldsAnyFile(m_temporaryFolder))
            LogWcxLine(*this, rsMsgLogError.Str() + rtl::Format(rsMsgTemporaryKept.Text(), {m_temporaryFolder}), false);
        else
            foundation::DeleteFileOrFolderTree(m_temporaryFolder);
    };
    try
    {
        if (command.find("%F") != std::string::npos)
        {
            TStatistics statistics = RetrieveStatistics();
            statistics.DoneBytes = 0;
            UpdateStatistics(statistics);
            for (const TFile* entry : *m_entries)
            {
                CheckOperationState();
                if (entry->IsDirectory())
                    continue;
                std::string target;
                if (!TargetOf(*entry, target) || !ShouldWrite(*entry, target))
                    continue;
                // Noted before the run, so a later entry with the same target is treated as a
                // clash even if this run leaves no file on disk.
                m_planned[target] = {};
                statistics = RetrieveStatistics();
                statistics.CurrentFileFrom = entry->GetFullPath();
                statistics.CurrentFileTo = target;
                statistics.CurrentFileDoneBytes = 0;
                UpdateStatistics(statistics);
                args.fileName = entry->GetFullPath();
                const std::string text = line(archive + "\\" + entry->GetFullPath(), target);
                int32_t exitCode = 0;
                const bool ran = m_runner.Run(command, args, workingDirectory, rsMsgLogError.Str() + text, exitCode);
                statistics = RetrieveStatistics();
                statistics.DoneBytes += std::max<int64_t>(entry->GetSize(), 0);
                ++statistics.DoneFiles;
                UpdateStatistics(statistics);
                if (!ran)
                    continue;
                // Success is 0 up to errorLevel: with a level of 1, codes 0 and 1 pass while 2 and
                // -1 fail.
                if (exitCode < 0 || exitCode > errorLevel)
                {
                    // With paths, whatever the failed command left stays available in the
                    // temporary folder.
                    m_unmoved = !ExtractWithoutPath;
                    m_runner.Check(exitCode, errorLevel, {}, rsMsgLogError.Str() + text);
                    continue;
                }
                // The move comes before the success message, so "Done" is not logged for a file
                // that never reached its target.
                if (!ExtractWithoutPath && !MoveIntoPlace(*entry, target))
                    continue;
                m_runner.Check(exitCode, errorLevel, rsMsgLogSuccess.Str() + text, rsMsgLogError.Str() + text);
            }
        }
        else
        {
            // The lists collected and targets grow together and share one index. Folders are added
            // to both, which keeps the positions matched for the move loop below.
            TFiles collected(m_entries->GetPath());
            std::vector<std::string> targets;
            for (const TFile* entry : *m_entries)
            {
                std::string target;
                if (!TargetOf(*entry, target))
                    continue;
                if (!entry->IsDirectory())
                {
                    if (!ShouldWrite(*entry, target))
                        continue;
                    TPlanned planned;
                    // Size and time are kept because nothing is on disk yet: a second entry with
                    // the same target is compared with these values.
                    planned.size = entry->GetSize();
                    planned.timed = EntryTime(*entry, planned.time);
                    m_planned[target] = planned;
                }
                collected.Add(entry->Clone());
                targets.push_back(target);
            }
            if (collected.GetCount() > 0)
            {
                TStatistics statistics = RetrieveStatistics();
                statistics.CurrentFileFrom =
                    collected.GetCount() == 1 ? collected[0]->GetFullPath() : SourceFiles().GetPath();
                statistics.CurrentFileTo = collected.GetCount() == 1 ? targets.back() : m_targetPath;
                UpdateStatistics(statistics);
                args.files = &collected;
                const std::string text = line(archive, {});
                int32_t exitCode = 0;
                if (m_runner.Run(command, args, workingDirectory, rsMsgLogError.Str() + text, exitCode))
                {
                    if (exitCode < 0 || exitCode > errorLevel)
                    {
                        m_unmoved = !ExtractWithoutPath;
                        m_runner.Check(exitCode, errorLevel, {}, rsMsgLogError.Str() + text);
                    }
                    else
                    {
                        bool moved = true;
                        statistics = RetrieveStatistics();
                        // The bytes are counted afresh from the entries' sizes as the files are
                        // gone through.
                        statistics.DoneBytes = 0;
                        for (int i = 0; i < collected.GetCount(); ++i)
                        {
                            const TFile& entry = *collected[i];
                            if (entry.IsDirectory())
                                continue;
                            if (!ExtractWithoutPath)
                            {
                                statistics.CurrentFileFrom = entry.GetFullPath();
                                statistics.CurrentFileTo = targets[static_cast<size_t>(i)];
                                // MoveIntoPlace stands first so that every file is tried; with
                                // moved in front, one failure would stop all later moves.
                                moved = MoveIntoPlace(entry, targets[static_cast<size_t>(i)]) && moved;
                            }
                            statistics.DoneBytes += std::max<int64_t>(entry.GetSize(), 0);
                            ++statistics.DoneFiles;
                            UpdateStatistics(statistics);
                        }
                        // Each failed move has already been reported, and one of them is enough to
                        // withhold the success message for the archive.
                        if (moved)
                            m_runner.Check(exitCode, errorLevel, rsMsgLogSuccess.Str() + text,
                                           rsMsgLogError.Str() + text);
                    }
                }
            }
        }
    }
    catch (...)
    {
        // An abort arrives as an exception too, so folders are finished and the temporary folder
        // is dealt with before it travels on.
        finish();
        throw;
    }
    finish();
}

std::unique_ptr<TFileSourceOperation> TMultiArchiveFileSource::CreateCopyOutOperation(
    const IFileSourceRef& targetFileSource, const TFiles& sourceFiles, std::string_view targetPath)
{
    return std::make_unique<TMultiArchiveCopyOutOperation>(IFileSourceRef(this), targetFileSource, sourceFiles.Clone(),
                                                           targetPath);
}

} // namespace filesources
