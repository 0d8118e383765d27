/*
 * Builds one file out of parts in three stages: listing the parts with the expected totals,
 * appending them to a temporary file, and renaming that file to the target. Initialize fills the
 * list and may take the name, size and CRC from a verification file; MainExecute depends on what
 * it left behind. AppendPart moves the shared statistics and the running CRC forward block by
 * block, and MainExecute compares both with the expected values before PutInPlace gives the result
 * its name.
 */
#include "filesources/filesystem/FileSystemCombineOperation.h"

#include "digests/Crc32.h"
#include "filesources/OperationServices.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "filesources/filesystem/SplitFileNames.h"
#include "foundation/EncodingConversion.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SystemHandles.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace filesources
{

using namespace partmessages;

namespace
{

const TResourceString rsmsgerrdirexists{"ulng.rsmsgerrdirexists", "Directory %s exists!"};
const TResourceString rsmsgfilenotfound{"ulng.rsmsgfilenotfound", "File \"%s\" not found."};
const TResourceString rsmsgprovidethisfile{"ulng.rsmsgprovidethisfile", "Please, make this file available. Retry?"};
const TResourceString msgtrytolocatecrcfile{
    "ulng.msgtrytolocatecrcfile",
    "This file cannot be found and could help to validate final combination of files:\n%s\n\nCould you make it "
    "available and press \"OK\" when ready,\nor press \"CANCEL\" to continue without it?"};
const TResourceString rsmsgincorrectfilelength{"ulng.rsmsgincorrectfilelength",
                                               "Incorrect resulting filelength for file : \"%s\""};
// Filled with the part's path, the listed size and the found size, in that order; a translation
// has to keep it.
const TResourceString rsmsgpartsizechanged{"ulng.rsmsgpartsizechanged",
                                           "The size of %s changed from %s to %s bytes since it was listed"};
const TResourceString rsmsgbadcrc32{
    "ulng.rsmsgbadcrc32",
    "Bad CRC32 for resulting file:\n\"%s\"\n\nDo you want to keep the resulting corrupted file anyway?"};
const TResourceString rsmsgunsafename{"ulng.rsmsgunsafename",
                                      "The name \"%s\" in %s is not a plain file name: it is ignored"};

bool Exists(const std::string& name)
{
    return FileSystemCalls().FileExists(name);
}

// A verification file is four short lines; anything far larger is not one.
constexpr uint32_t kMaxVerificationFileSize = 1 << 20;

// Appends the whole file to `bytes`, which the caller passes in empty. False when the file cannot
// be opened, a read fails or the limit is passed; `bytes` may then hold a beginning of the file
// and must not be used.
bool ReadSmallFile(const std::string& name, std::string& bytes)
{
    const foundation::UniqueHandle file =
        foundation::AdoptFileHandle(FileSystemCalls().FileOpen(name, foundation::kOpenRead | foundation::kShareAll));
    if (!file)
        return false;
    char buffer[4096];
    for (;;)
    {
        uint32_t count = 0;
        if (!FileSystemCalls().FileRead(file.get(), buffer, sizeof(buffer), count))
            return false;
        // A successful read of zero bytes is the end of the file.
        if (count == 0)
            return true;
        bytes.append(buffer, count);
        // Tested after each block, so a huge file is given up early: 256 full blocks of 4096 bytes
        // make exactly 1048576 and still pass, one byte more fails.
        if (bytes.size() > kMaxVerificationFileSize)
            return false;
    }
}

} // namespace

// m_transfer is built from m_targetFolder, and members are initialised in the order of their
// declaration: the folder has to stay declared before the transfer.
TFileSystemCombineOperation::TFileSystemCombineOperation(const IFileSourceRef& fileSource,
                                                         std::unique_ptr<TFiles> sourceFiles,
                                                         std::string_view targetFile)
    : TFileSourceCombineOperation(fileSource, std::move(sourceFiles), targetFile)
    , m_targetFile(targetFile)
    , m_targetFolder(foundation::ExtractDirPart(targetFile))
    , m_transfer(*this, m_targetFolder)
{
}

std::string TFileSystemCombineOperation::PartName(int64_t number) const
{
    return PartFileName(m_firstPath + m_firstNameNoExt, number, m_digits);
}

// Returns only once the part exists. Retry looks again, so the user can insert a disk or copy the
// file in the meantime; Abort leaves by way of RaiseAbortOperation, and the callers have no
// failure to handle.
void TFileSystemCombineOperation::AskForPart(const std::string& name)
{
    while (!Exists(name))
        if (AskQuestion(
                rtl::Format(LoadResString(rsmsgfilenotfound) + "\n" + LoadResString(rsmsgprovidethisfile), {name}), {},
                {fsourRetry, fsourAbort}, fsourRetry, fsourAbort) == fsourAbort)
            RaiseAbortOperation();
}

// The size read from disk here is the listed size that AppendPart later compares with the one it
// finds on opening.
void TFileSystemCombineOperation::AddPart(const std::string& name)
{
    m_tree->Add(TFileSystemFileSource::CreateFileFromDisk(name));
}

void TFileSystemCombineOperation::Initialize()
{
    m_statistics = RetrieveStatistics();
    m_statistics.CurrentFileTo = m_targetFile;
    int64_t count = 0;
    int64_t size = 0;
    if (FindPartsAutomatically && SourceFiles().GetCount() > 0)
    {
        // One selected file is enough: its folder, its name and the length of its extension give
        // the pattern for the names of the others. Which part was selected does not matter, as
        // counting starts at 1.
        const TFile& first = *SourceFiles()[0];
        m_firstPath = first.GetPath();
        m_firstNameNoExt = first.GetNameNoExt();
        m_digits = static_cast<int>(first.GetExtension().size());
        m_tree = std::make_unique<TFiles>(m_firstPath);
        AskForPart(PartName(1));
        // Part 1 was waited for just above, so it is added without another look. The search ends
        // at the first gap: with parts 1, 2 and 4 present it lists two, and MainExecute asks for
        // part 3 if the verification file promises more bytes.
        for (int64_t number = 1; number == 1 || Exists(PartName(number)); ++number)
        {
            AddPart(PartName(number));
            count += 1;
            size += (*m_tree)[m_tree->GetCount() - 1]->GetSize();
        }
    }
    else
        m_tree = FillAndCount(SourceFiles(), false, false, count, size);
    // The sum of the listed sizes is the expected length until a verification file gives its own,
    // so these totals have to be set before it is read.
    m_statistics.TotalFiles = count;
    m_statistics.TotalBytes = size;
    if (FindPartsAutomatically && !VerificationFileRead)
        m_refused = !ReadVerificationFile();
    // Set a second time because the verification file may have changed the target's name.
    m_statistics.CurrentFileTo = m_targetFile;
    UpdateStatistics(m_statistics);
}

// Going on without the file is a success: the totals and the target then stay as Initialize set
// them. VerificationFileRead becomes true only after the contents were parsed, so a refused file
// does not count as read.
bool TFileSystemCombineOperation::ReadVerificationFile()
{
    const std::string name = m_firstPath + m_firstNameNoExt + "." + VerificationFileExtension(m_firstNameNoExt);
    TFileSourceOperationUIResponse answer = fsourOk;
    while (!Exists(name) && answer == fsourOk)
        answer = AskQuestion(rtl::Format(LoadResString(msgtrytolocatecrcfile), {name}), {}, {fsourOk, fsourCancel},
                             fsourOk, fsourCancel);
    // Decided by the disk and not by the answer: a file that turned up while the question was open
    // is used even after Cancel.
    if (!Exists(name))
        return true;

    std::string bytes;
    if (!ReadSmallFile(name, bytes))
    {
        m_transfer.ReportError(ErrorLine(rsmsgerreread, name));
        return false;
    }
    TVerificationFileContents contents;
    std::string error;
    if (!ParseVerificationFile(bytes, contents, error))
    {
        m_transfer.ReportError(LoadResString(rsmsglogerror) + name + ": " + error);
        return false;
    }
    if (contents.Name)
    {
        // The file may have come by mail: its name chooses the file's name, never its folder.
        const std::string fileName = contents.NameIsAnsi ? foundation::AnsiToUtf8(*contents.Name) : *contents.Name;
        // A name that is refused is logged and the combine goes on under the caller's target name.
        if (IsPlainFileName(fileName))
            m_targetFile = m_targetFolder + fileName;
        else
            LogWrite(GetThread(),
                     LoadResString(rsmsglogerror) + rtl::Format(LoadResString(rsmsgunsafename), {fileName, name}),
                     TLogMessageType::Error, true, true);
    }
    // Replaces the sum of the parts found. If they hold 2000 bytes and the file says 3000,
    // MainExecute goes on asking for further parts.
    if (contents.Size)
        m_statistics.TotalBytes = *contents.Size;
    if (contents.Crc32)
        ExpectedCrc32 = *contents.Crc32;
    VerificationFileRead = true;
    return true;
}

// The result is renamed over the target at the end, so a part that is the target itself would be
// lost to it.
bool TFileSystemCombineOperation::IsTheTarget(const std::string& name)
{
    if (!foundation::IsSameFile(name, m_targetFile))
        return false;
    m_transfer.ReportError(rtl::Format(LoadResString(rsmsgcannotcopymoveitself), {m_targetFile}));
    return true;
}

void TFileSystemCombineOperation::MainExecute()
{
    // The verification file was unusable, and Initialize has already told the user.
    if (m_refused)
        return;
    if (m_checkFreeSpace)
    {
        int64_t freeBytes = 0;
        int64_t totalBytes = 0;
        // A volume that does not answer the query is not held to be full: the check is then passed
        // over.
        if (FileSystemCalls().QueryDiskSpace(m_targetFolder, freeBytes, totalBytes) &&
            freeBytes < m_statistics.TotalBytes)
        {
            AskQuestion(LoadResString(rsmsgnofreespacecont), {}, {fsourAbort}, fsourAbort, fsourAbort);
            RaiseAbortOperation();
        }
    }
    // Done before the overwrite question and before anything is written. Parts found later are
    // checked when they are added.
    for (int i = 0; i < m_tree->GetCount(); ++i)
        if (IsTheTarget((*m_tree)[i]->GetFullPath()))
            return;

    const uint32_t attributes = FileSystemCalls().FileGetAttr(m_targetFile, false);
    if (attributes != foundation::kInvalidFileAttributes)
    {
        // A folder cannot be replaced by the result, so Abort is the one answer offered.
        if (attributes & foundation::kAttrDirectory)
        {
            AskQuestion(rtl::Format(LoadResString(rsmsgerrdirexists), {m_targetFile}), {}, {fsourAbort}, fsourAbort,
                        fsourAbort);
            RaiseAbortOperation();
        }
        // Asked while no temporary file exists yet, so leaving here needs no cleaning up.
        if (AskQuestion(rtl::Format(LoadResString(rsmsgfileexistsrwrt), {m_targetFile}), {},
                        {fsourOverwrite, fsourAbort}, fsourOverwrite, fsourAbort) != fsourOverwrite)
            RaiseAbortOperation();
    }

    // Beside the target, so that the final rename stays on its volume.
    const std::string tempName = foundation::MakeTempFileName(m_targetFile, "tmp");
    foundation::UniqueHandle target;
    if (!tempName.empty())
        target = foundation::AdoptFileHandle(FileSystemCalls().FileCreate(tempName, foundation::kOpenCreate));
    // Also reached with an empty temporary name, as the handle was then never opened.
    if (!target)
        return m_transfer.ReportError(ErrorLine(rsmsgerrecreate, m_targetFile));

    try
    {
        // Numbered parts may go on past the end of the list while bytes are missing. With 2500
        // bytes expected and two parts of 1000 listed, i becomes 2, part 3 is asked for and added,
        // and its 500 bytes end the loop. A hand-picked list ends with its last entry.
        for (int i = 0;
             i < m_tree->GetCount() || (FindPartsAutomatically && m_statistics.DoneBytes < m_statistics.TotalBytes);
             ++i)
        {
            if (i == m_tree->GetCount())
            {
                // The index counts from 0 and the part names from 1.
                const std::string name = PartName(i + 1);
                AskForPart(name);
                // The bytes done are still short of the total here, so the length check below
                // removes the temporary file.
                if (IsTheTarget(name))
                    break;
                AddPart(name);
            }
            const TFile& part = *(*m_tree)[i];
            m_statistics.CurrentFileFrom = part.GetFullPath();
            m_statistics.CurrentFileTotalBytes = part.GetSize();
            m_statistics.CurrentFileDoneBytes = 0;
            UpdateStatistics(m_statistics);
            if (!AppendPart(part, target.get()))
                break;
            m_statistics.DoneFiles += 1;
            UpdateStatistics(m_statistics);
            CheckOperationState();
        }
    }
    catch (...)
    {
        // An abort raised by a question or a state check arrives here too. The handle is closed
        // first, since Windows may refuse to delete a file that is still open.
        target.reset();
        FileSystemCalls().DeleteFile(tempName);
        throw;
    }
    // Closed before the temporary file is deleted or renamed below.
    target.reset();

    if (m_statistics.DoneBytes != m_statistics.TotalBytes)
    {
        FileSystemCalls().DeleteFile(tempName);
        if (FindPartsAutomatically)
        {
            m_transfer.ReportError(LoadResString(rsmsglogerror) +
                                   rtl::Format(LoadResString(rsmsgincorrectfilelength), {m_targetFile}));
            return;
        }
        // Hand-picked parts are added up as they were listed: a result of another size is never passed
        // off as finished.
        std::string text =
            LoadResString(rsmsglogerror) + rtl::Format(LoadResString(rsmsgincorrectfilelength), {m_targetFile});
        // Names the likely cause, for example a part listed with 100 bytes that had 120 when it
        // was opened.
        if (!m_changedPart.empty())
            text += "\r\n" + rtl::Format(LoadResString(rsmsgpartsizechanged),
                                         {m_changedPart, std::to_string(m_changedPartListedSize),
                                          std::to_string(m_changedPartFoundSize)});
        if (!OperationSettings().SkipFileOpError)
            LogWrite(GetThread(), text, TLogMessageType::Error, true, true);
        m_transfer.ReportError(text);
        RaiseAbortOperation();
    }
    // An expected value of 0 means that there is nothing to compare with.
    if (FindPartsAutomatically && ExpectedCrc32 != 0 && ExpectedCrc32 != RunningCrc32)
    {
        const bool keep =
            AskQuestion(LoadResString(rsmsglogerror) + rtl::Format(LoadResString(rsmsgbadcrc32), {m_targetFile}), {},
                        {fsourNo, fsourYes}, fsourNo, fsourNo) == fsourYes;
        // The temporary file goes away both when the user declines it and when it cannot take the
        // target's name. Even a kept file ends the operation as aborted, because its contents did
        // not match.
        if (!keep || !PutInPlace(tempName))
            FileSystemCalls().DeleteFile(tempName);
        RaiseAbortOperation();
    }
    if (!PutInPlace(tempName))
    {
        FileSystemCalls().DeleteFile(tempName);
        m_transfer.ReportError(ErrorLine(rsmsgerrecreate, m_targetFile));
    }
}

bool TFileSystemCombineOperation::PutInPlace(const std::string& tempName)
{
    // Only an existing target the user agreed to overwrite is replaced; a new name never is.
    if (FileSystemCalls().FileExists(m_targetFile))
        return FileSystemCalls().ReplaceOverwritten(m_targetFile, tempName);
    // RenameFile does not replace, so a file that takes the name just after the check above makes
    // this fail instead of being overwritten.
    return FileSystemCalls().RenameFile(tempName, m_targetFile);
}

bool TFileSystemCombineOperation::AppendPart(const TFile& part, HANDLE target)
{
    const std::string path = part.GetFullPath();
    const foundation::UniqueHandle source =
        foundation::AdoptFileHandle(FileSystemCalls().FileOpen(path, foundation::kOpenRead | foundation::kShareAll));
    if (!source)
    {
        m_transfer.ReportError(ErrorLine(rsmsgerreopen, path));
        return false;
    }
    // The size is asked of the open file, as the part may have changed since it was listed; the
    // listed size serves when the handle gives none.
    int64_t remaining = FileSystemCalls().FileSize(source.get());
    if (remaining < 0)
        remaining = part.GetSize();
    // Only the first difference is kept for the message, and the copy goes on with the size found.
    if (remaining != part.GetSize() && m_changedPart.empty())
    {
        m_changedPart = path;
        m_changedPartListedSize = part.GetSize();
        m_changedPartFoundSize = remaining;
    }
    m_statistics.CurrentFileTotalBytes = remaining;
    return m_transfer.Transfer(source.get(), path, target, m_targetFile, remaining,
                               [this](const uint8_t* block, uint32_t size)
                               {
                                   // Carried over from part to part without a restart, so that it
                                   // ends as the CRC of the joined file and not of its last part.
                                   RunningCrc32 = digests::Crc32Update(block, size, RunningCrc32);
                                   m_statistics.CurrentFileDoneBytes += size;
                                   m_statistics.DoneBytes += size;
                                   UpdateStatistics(m_statistics);
                                   // Checked for each block, so that a pause or stop need not wait
                                   // for the end of a large part.
                                   CheckOperationState();
                               });
}

} // namespace filesources
