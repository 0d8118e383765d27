/*
 * Hashes files block by block and either writes the results into checksum files or compares them
 * with expected values. Initialize builds the work list, or a folder tree when each folder gets
 * its own list, and MainExecute then walks it, so that order is fixed. Both modes meet in
 * HashFile, which reads through the shared m_buffer and advances m_statistics. While calculating,
 * m_lines gathers the entries of the list under construction until WriteChecksumFile saves it. A
 * file that cannot be read is left out or reported, and the run goes on unless the user aborts.
 */
#include "filesources/filesystem/FileSystemCalcChecksumOperation.h"

#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "filesources/filesystem/PartTransfer.h"
#include "foundation/AppName.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "foundation/SafeSave.h"
#include "foundation/StringUtils.h"
#include "foundation/SystemHandles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <windows.h>

namespace filesources
{

using namespace partmessages;

namespace
{

const TResourceString rsmsgfileexistsoverwrite{"ulng.rsmsgfileexistsoverwrite", "Overwrite:"};
const TResourceString rseditnewfilename{"ulng.rseditnewfilename", "Filename:"};

constexpr const char* kCrLf = "\r\n";
// 8 MiB, also used when the setting is zero or negative.
constexpr int32_t kDefaultHashBufferSize = 8388608;

int32_t s_hashBufferSize = kDefaultHashBufferSize;

std::string Text(const TResourceString& text)
{
    return LoadResString(text);
}

// An empty path stays empty, so it does not turn into the root folder. "C:\Data" becomes
// "C:\Data\", while a path already ending in either slash is returned as it is.
std::string WithTrailingDelimiter(std::string_view path)
{
    std::string result(path);
    if (!result.empty() && result.back() != '\\' && result.back() != '/')
        result += '\\';
    return result;
}

// Asks for attributes only, so a folder of that name counts as existing too.
bool Exists(const std::string& name)
{
    return FileSystemCalls().FileGetAttr(name, false) != foundation::kInvalidFileAttributes;
}

// A link to a folder counts as a folder here, which keeps it from being opened and hashed like a
// file.
bool IsFolder(const TFile& file)
{
    return file.IsDirectory() || file.IsLinkToDirectory();
}

} // namespace

// Hands out the variable itself so that the settings load can write it. Initialize reads it once
// per operation, so a change does not touch a buffer already allocated.
int32_t& HashBufferSize() noexcept
{
    return s_hashBufferSize;
}

TFileSystemCalcChecksumOperation::TFileSystemCalcChecksumOperation(const IFileSourceRef& fileSource,
                                                                   std::unique_ptr<TFiles> files,
                                                                   std::string_view targetPath,
                                                                   std::string_view targetMask)
    : TFileSourceCalcChecksumOperation(fileSource, std::move(files), targetPath, targetMask)
{
}

TFileSystemCalcChecksumOperation::~TFileSystemCalcChecksumOperation() = default;

bool TFileSystemCalcChecksumOperation::UnixStyle() const noexcept
{
    return LineBreakStyle == static_cast<int32_t>(rtl::TextLineBreakStyle::LF);
}

// Prepares what MainExecute walks: m_tree for one list per folder, m_work otherwise. The totals
// are published before any hashing, so progress has its full range from the start.
void TFileSystemCalcChecksumOperation::Initialize()
{
    m_statistics = RetrieveStatistics();
    m_selectionDirectory = WithTrailingDelimiter(Files().GetPath());
    if (Mode() == Calculate)
    {
        if (OneFilePerDirectory)
        {
            // The builder has no user interface of its own; its questions and its pause or cancel
            // checks are routed through this operation.
            TFileSystemTreeBuilder builder(
                [this](const std::string& message, const std::string& question,
                       const TFileSourceOperationUIResponses& responses, TFileSourceOperationUIResponse defaultOK,
                       TFileSourceOperationUIResponse defaultCancel)
                { return AskQuestion(message, question, responses, defaultOK, defaultCancel); },
                [this] { CheckOperationState(); });
            builder.SymLinkOption = sloDontFollow;
            builder.BuildFromFiles(Files());
            m_statistics.TotalFiles = builder.FilesCount;
            m_statistics.TotalBytes = builder.FilesSize;
            // Takes the tree over from the builder, which ends with this block. CalculateDirectory
            // keeps plain pointers to nodes, so m_tree has to live until the walk is over.
            m_tree = builder.ReleaseTree();
        }
        else
        {
            int64_t count = 0;
            int64_t size = 0;
            m_work = FillAndCount(Files(), false, false, count, size);
            m_statistics.TotalFiles = count;
            m_statistics.TotalBytes = size;
        }
        m_lines.clear();
        // Only the single list is started here, as it grows over the whole run. The other layouts
        // call StartLines for each list.
        if (HashAlgorithm() == digests::THashAlgorithm::HASH_SFV && OneFile)
            m_lines = SfvHeaderLines();
    }
    else
        CollectVerification();
    UpdateStatistics(m_statistics);
    // Guards against a size of zero, with which a read would return 0 bytes and look like the end
    // of the file.
    const int32_t bufferSize = HashBufferSize() > 0 ? HashBufferSize() : kDefaultHashBufferSize;
    m_buffer.assign(static_cast<size_t>(bufferSize), 0);
}

// Builds m_work and m_entries side by side. With a typed checksum in TargetPath there is one pair;
// otherwise the selected files are themselves checksum lists, and their entries supply the pairs.
void TFileSystemCalcChecksumOperation::CollectVerification()
{
    m_work = std::make_unique<TFiles>(Files().GetPath());
    m_entries.clear();
    if (!TargetPath().empty())
    {
        // With nothing selected both lists stay empty, and MainExecute has nothing to loop over.
        if (Files().GetCount() == 0)
            return;
        const TFile& file = *Files()[0];
        m_work->Add(file.Clone());
        m_statistics.TotalFiles += 1;
        m_statistics.TotalBytes += file.GetSize();
        // TargetPath holds the expected checksum here, not a path. Only the first selected file is
        // compared with it.
        m_entries.push_back({file.GetName(), file.GetName(), TargetPath(), HashAlgorithm()});
        return;
    }
    for (const TFile* checksumFile : Files())
    {
        CheckOperationState();
        const std::string path = checksumFile->GetFullPath();
        std::string bytes;
        try
        {
            bytes = foundation::ReadWholeFile(path);
        }
        catch (const rtl::Exception&)
        {
            // A list that cannot be read verifies nothing; saying so keeps it from passing as good.
            VerifyResult()->ReadError.push_back(DisplayName(*checksumFile));
            continue;
        }
        // Entry paths are resolved against the folder of their own checksum file, so lists
        // selected from different folders can be verified in one run.
        const std::string folder = foundation::ExtractDirPart(path);
        for (const TChecksumFileEntry& entry :
             ReadChecksumFile(bytes, foundation::ExtractExtWithoutDot(checksumFile->GetName())))
        {
            AddVerifiedFile(folder, entry);
            CheckOperationState();
        }
    }
}

// Looks up one listed file on disk. A missing one goes straight into the result and never reaches
// m_work, so it adds nothing to the totals.
void TFileSystemCalcChecksumOperation::AddVerifiedFile(const std::string& folder, const TChecksumFileEntry& entry)
{
    std::unique_ptr<TFile> file;
    try
    {
        file = TFileSystemFileSource::CreateFileFromDisk(folder + entry.RelativePath);
    }
    catch (const EFileNotFound&)
    {
        VerifyResult()->Missing.push_back(entry.Name);
        return;
    }
    // A listed name that is a folder is dropped without a result, since there is no content to
    // hash.
    if (IsFolder(*file))
        return;
    // The size is read before the move below empties the pointer. Both lists grow only after the
    // early returns above, which keeps their indexes equal.
    m_statistics.TotalFiles += 1;
    m_statistics.TotalBytes += file->GetSize();
    m_work->Add(std::move(file));
    m_entries.push_back(entry);
}

// Runs one of three layouts: the recursive walk with a list per folder, one list for all files, or
// a flat loop that writes a list per file or verifies. The flat loop serves the last two and the
// single list alike.
void TFileSystemCalcChecksumOperation::MainExecute()
{
    if (Mode() == Calculate && OneFilePerDirectory)
    {
        if (m_tree)
            CalculateDirectory(*m_tree, foundation::StripTrailingDelimiter(m_selectionDirectory));
        return;
    }
    if (Mode() == Calculate && OneFile)
    {
        // TargetMask carries the name of the single checksum file. It is copied because
        // CheckOverwrite may replace it with a new name, and both IsTarget and the final write
        // need that name. Skipping it ends the run before anything is hashed.
        m_oneFileTarget = TargetMask();
        if (CheckOverwrite(m_oneFileTarget) == TOverwriteAnswer::Skip)
            return;
    }
    for (int i = 0; i < m_work->GetCount(); ++i)
    {
        const TFile& file = *(*m_work)[i];
        PublishCurrentFile(file);
        // Folders are shown as the current item but not counted as done.
        if (IsFolder(file))
        {
            CheckOperationState();
            continue;
        }
        // HashFile adds to DoneBytes as it reads, so the value before the file is kept for
        // FileDone to correct the sum.
        const int64_t before = m_statistics.DoneBytes;
        if (Mode() == Calculate)
            CalculateOne(file, static_cast<size_t>(i));
        else
            Verify(file, m_entries[static_cast<size_t>(i)]);
        FileDone(before, file.GetSize());
        CheckOperationState();
    }
    // A list with nothing beyond its header has no entries, and then no file is created.
    if (Mode() == Calculate && OneFile && m_lines.size() > ChecksumHeaderLineCount(HashAlgorithm()))
        WriteChecksumFile(m_oneFileTarget);
}

void TFileSystemCalcChecksumOperation::PublishCurrentFile(const TFile& file)
{
    m_statistics.CurrentFile = file.GetFullPath();
    m_statistics.CurrentFileTotalBytes = file.GetSize();
    m_statistics.CurrentFileDoneBytes = 0;
    UpdateStatistics(m_statistics);
}

// Sets DoneBytes to what the listing promised for this file, whatever was really read. With 1000
// bytes done and a listed size of 500, reading 620 takes the counter to 1620 and this puts it back
// to 1500; a skipped file ends at 1500 too. The sum therefore stays in step with TotalBytes.
void TFileSystemCalcChecksumOperation::FileDone(int64_t doneBytesBefore, int64_t size)
{
    m_statistics.DoneFiles += 1;
    m_statistics.DoneBytes = doneBytesBefore + size;
    UpdateStatistics(m_statistics);
}

// Drops the entries of the previous list, which would otherwise be written again into the next
// one.
void TFileSystemCalcChecksumOperation::StartLines()
{
    m_lines.clear();
    if (HashAlgorithm() == digests::THashAlgorithm::HASH_SFV)
        m_lines = SfvHeaderLines();
}

bool TFileSystemCalcChecksumOperation::IsTarget(const TFile& file, const std::string& checksumFile) const
{
    // The checksum file being written holds the entries; one of itself could never match.
    return !checksumFile.empty() && foundation::FileNamesEqual(file.GetFullPath(), checksumFile);
}

// Hashes one file and either adds it to the common list or writes a list of its own. In the second
// case the overwrite question comes before the hashing, so a skipped target costs no reading.
void TFileSystemCalcChecksumOperation::CalculateOne(const TFile& file, size_t)
{
    std::string checksumFile;
    if (OneFile)
    {
        if (IsTarget(file, m_oneFileTarget))
            return;
    }
    else
    {
        StartLines();
        // The extension is appended to the full name, not exchanged: "a.txt" with the extension
        // "md5" gives "a.txt.md5". The table is indexed by the algorithm's value, so its order
        // must follow the enum.
        checksumFile = file.GetFullPath() + "." +
                       std::string(digests::ChecksumFileExtensions[static_cast<size_t>(HashAlgorithm())]);
        if (CheckOverwrite(checksumFile) == TOverwriteAnswer::Skip)
            return;
    }
    const std::optional<std::string> hash = HashFile(file, HashAlgorithm());
    // Without a hash no list is written, and an existing checksum file stays as it was.
    if (!hash)
        return;
    // Entries in the common list are relative to the selection: with "C:\Data\" selected,
    // "C:\Data\sub\a.txt" is listed as "sub\a.txt".
    if (OneFile)
        AppendEntry(foundation::StripBasePath(m_selectionDirectory, file.GetPath()) + file.GetName(), *hash);
    else
    {
        AppendEntry(file.GetName(), *hash);
        WriteChecksumFile(checksumFile);
    }
}

// The tree's nodes are visited depth first, every folder after its parent's files, so that each
// folder's list is complete when it is written.
void TFileSystemCalcChecksumOperation::CalculateDirectory(const TFileTreeNode& node, const std::string& directory)
{
    StartLines();
    std::string checksumFile = DirectoryChecksumFileName(directory, HashAlgorithm());
    // Skipping applies to this folder's list only. Its files still advance the progress, and its
    // subfolders are still visited and asked about separately.
    const bool skip = CheckOverwrite(checksumFile) == TOverwriteAnswer::Skip;
    // Subfolders wait until this list is written, because the recursive call clears the shared
    // m_lines.
    std::vector<const TFileTreeNode*> folders;
    for (int i = 0; i < node.GetSubNodesCount(); ++i)
    {
        const TFileTreeNode& child = *node.GetSubNode(i);
        const TFile& file = *child.GetFile();
        PublishCurrentFile(file);
        if (IsFolder(file))
        {
            folders.push_back(&child);
            CheckOperationState();
            continue;
        }
        const int64_t before = m_statistics.DoneBytes;
        // The list's own old copy may be among the files; it is passed over but still counted as
        // done below.
        if (!skip && !IsTarget(file, checksumFile))
            if (const std::optional<std::string> hash = HashFile(file, HashAlgorithm()))
                AppendEntry(file.GetName(), *hash);
        FileDone(before, file.GetSize());
        CheckOperationState();
    }
    if (!skip && m_lines.size() > ChecksumHeaderLineCount(HashAlgorithm()))
        WriteChecksumFile(checksumFile);
    for (const TFileTreeNode* folder : folders)
        CalculateDirectory(*folder, folder->GetFile()->GetFullPath());
}

// Puts the file into exactly one of three result lists: unreadable, different or matching. An
// abort raised while hashing leaves it in none of them.
void TFileSystemCalcChecksumOperation::Verify(const TFile& file, const TChecksumFileEntry& entry)
{
    // Lists of different kinds can be mixed in one run, so the operation's algorithm follows the
    // current entry.
    Algorithm = static_cast<filesources::THashAlgorithm>(entry.Algorithm);
    const std::string name = DisplayName(file);
    const std::optional<std::string> hash = HashFile(file, entry.Algorithm);
    // The text comparison ignores case, so a list with "AB12" matches a computed "ab12".
    if (!hash)
        VerifyResult()->ReadError.push_back(name);
    else if (rtl::CompareText(*hash, entry.Hash) != 0)
        VerifyResult()->Broken.push_back(name);
    else
        VerifyResult()->Success.push_back(name);
}

// Names a file relative to the selection; a path outside it depends on what StripBasePath returns
// for such a path.
std::string TFileSystemCalcChecksumOperation::DisplayName(const TFile& file) const
{
    return foundation::StripBasePath(m_selectionDirectory, file.GetPath()) + file.GetName();
}

// Repeats the open until it succeeds or the user gives up. On true the caller owns the handle and
// has to close it; on false there is nothing to close.
bool TFileSystemCalcChecksumOperation::OpenFile(const std::string& path, void*& handle)
{
    for (;;)
    {
        // Only reading is shared, so a file that another program holds open for writing fails here
        // and leads to the question below.
        handle = foundation::FileOpen(path, foundation::kOpenRead | foundation::kShareRead);
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr)
            return true;
        const std::string error = foundation::GetSystemErrorText(::GetLastError());
        switch (AskQuestion(Text(rsmsgerreopen) + " " + path + kCrLf + error, {}, {fsourRetry, fsourSkip, fsourAbort},
                            fsourRetry, fsourSkip))
        {
        case fsourRetry:
            continue;
        case fsourAbort:
            RaiseAbortOperation();
        default:
            return false;
        }
    }
}

// With SkipFileOpError set nobody is asked: the error is logged, if error logging is on, and the
// file is given up. Otherwise the user decides.
bool TFileSystemCalcChecksumOperation::AskReadError(const std::string& path, uint32_t error)
{
    const std::string errorText = foundation::GetSystemErrorText(error);
    if (OperationSettings().SkipFileOpError)
    {
        if ((OperationSettings().LogOptions & kLogErrors) != 0)
            LogWrite(GetThread(), Text(rsmsgerreread) + " " + path + ": " + errorText, TLogMessageType::Error);
        return false;
    }
    switch (AskQuestion(Text(rsmsgerreread) + " " + path + kCrLf + errorText, {}, {fsourRetry, fsourSkip, fsourAbort},
                        fsourRetry, fsourSkip))
    {
    case fsourRetry:
        return true;
    case fsourAbort:
        RaiseAbortOperation();
    default:
        return false;
    }
}

// Feeds the whole file through one hash context and returns the finished text. Empty files are
// hashed too: the first read returns 0 and the context is finished without data.
std::optional<std::string> TFileSystemCalcChecksumOperation::HashFile(const TFile& file,
                                                                      digests::THashAlgorithm algorithm)
{
    const std::string path = file.GetFullPath();
    void* rawHandle = nullptr;
    if (!OpenFile(path, rawHandle))
        return std::nullopt;
    // From here the handle closes by itself, also when a cancel or an abort leaves the loop by an
    // exception.
    const foundation::UniqueHandle handle = foundation::AdoptFileHandle(rawHandle);
    digests::THashContext context;
    digests::CreateHashContext(context, algorithm);
    std::string text;
    // To its end as the file is now: one that grew or shrank since it was listed gets the checksum
    // of what it holds, never that of a part of it.
    for (;;)
    {
        uint32_t read = 0;
        if (!FileSystemCalls().FileRead(handle.get(), m_buffer.data(), static_cast<uint32_t>(m_buffer.size()), read))
        {
            // The error code is fetched before other calls can replace it. A retry repeats only
            // the read; the context has not seen the failed block, so no data is hashed twice.
            if (AskReadError(path, ::GetLastError()))
                continue;
            // The context is finished on this path as well, although its text is not returned.
            digests::FinishHashContext(context, text);
            return std::nullopt;
        }
        if (read == 0)
            break;
        digests::UpdateHashContext(context, m_buffer.data(), read);
        // Both counters can pass the listed size if the file has grown; FileDone corrects the
        // total afterwards.
        m_statistics.CurrentFileDoneBytes += read;
        m_statistics.DoneBytes += read;
        UpdateStatistics(m_statistics);
        // Checked after each block, so a pause or cancel need not wait for the end of a large
        // file.
        CheckOperationState();
    }
    if (!digests::FinishHashContext(context, text))
        return std::nullopt;
    return text;
}

void TFileSystemCalcChecksumOperation::AppendEntry(const std::string& name, const std::string& hash)
{
    m_lines.push_back(FormatChecksumLine(HashAlgorithm(), name, hash, UnixStyle()));
}

// Decides whether a checksum file may be written under this name, and may change the name in the
// caller's variable. Answers for all are kept in m_overwriteAnswer and hold for the rest of the
// operation.
TFileSystemCalcChecksumOperation::TOverwriteAnswer TFileSystemCalcChecksumOperation::CheckOverwrite(std::string& name)
{
    for (;;)
    {
        // Tested before the remembered answers, so "skip all" affects only names that are already
        // taken.
        if (!Exists(name))
            return TOverwriteAnswer::Overwrite;
        if (m_overwriteAnswer == 1)
            return TOverwriteAnswer::Skip;
        if (m_overwriteAnswer == 2)
            return TOverwriteAnswer::Overwrite;
        const TFileSourceOperationUIResponse answer =
            AskQuestion(Text(rsmsgfileexistsoverwrite) + kCrLf + foundation::BreakTextIntoLines(name, 100) + kCrLf, {},
                        {fsourOverwrite, fsourSkip, fsourRenameSource, fsourOverwriteAll, fsourSkipAll, fsourCancel},
                        fsourOverwrite, fsourSkip);
        switch (answer)
        {
        case fsourOverwrite:
            return TOverwriteAnswer::Overwrite;
        case fsourOverwriteAll:
            m_overwriteAnswer = 2;
            return TOverwriteAnswer::Overwrite;
        case fsourSkip:
            return TOverwriteAnswer::Skip;
        case fsourSkipAll:
            m_overwriteAnswer = 1;
            return TOverwriteAnswer::Skip;
        case fsourRenameSource:
        {
            std::string newName = foundation::ExtractNamePart(name);
            // If the input is cancelled the name stays unchanged, and the loop asks the same
            // question again.
            if (AskInputQuery(GetThread(), std::string(foundation::GetAppName()), Text(rseditnewfilename), newName))
            {
                // Only the name part is replaced: "b.md5" entered for "C:\Data\a.md5" gives
                // "C:\Data\b.md5".
                name = foundation::ExtractDirPart(name) + newName;
                // A free name is taken at once; a taken one is asked about again.
            }
            continue;
        }
        default:
            RaiseAbortOperation();
        }
    }
}

// Saves m_lines under the given name. A failure is shown with OK as the only answer and then the
// operation goes on, so one unwritable folder does not stop the others.
void TFileSystemCalcChecksumOperation::WriteChecksumFile(const std::string& name)
{
    rtl::TStringList list;
    list.SetLineBreakStyle(UnixStyle() ? rtl::TextLineBreakStyle::LF : rtl::TextLineBreakStyle::CRLF);
    for (const std::string& line : m_lines)
        list.Add(line);
    // Catch clauses are tried in order, so the failure to create the file has to stand before the
    // general one to get its own message.
    try
    {
        list.SaveToFile(name);
    }
    catch (const rtl::EFCreateError& e)
    {
        AskQuestion(Text(rsmsgerrecreate) + " " + name + ":", e.what(), {fsourOk}, fsourOk, fsourOk);
    }
    catch (const rtl::Exception& e)
    {
        AskQuestion(Text(rsmsgerrewrite) + " " + name + ":", e.what(), {fsourOk}, fsourOk, fsourOk);
    }
}

} // namespace filesources
