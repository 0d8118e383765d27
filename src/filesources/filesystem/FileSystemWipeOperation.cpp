#include "filesources/filesystem/FileSystemWipeOperation.h"

#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SystemHandles.h"
#include "platform/rtl/Format.h"

#include <windows.h>

#include <cstring>

namespace filesources
{

namespace
{

const TResourceString rsmsgerreopen{"ulng.rsmsgerreopen", "Cannot open existing file"};
const TResourceString rsmsgerrewrite{"ulng.rsmsgerrewrite", "Error writing to file"};
const TResourceString rsmsgerrrename{"ulng.rsmsgerrrename", "Cannot rename file %s to %s"};
const TResourceString rsmsgnotdelete{"ulng.rsmsgnotdelete", "Can not delete file %s"};
const TResourceString rsmsgcannotdeletedirectory{"ulng.rsmsgcannotdeletedirectory", "Cannot delete directory %s"};
const TResourceString rsmsglogwipe{"ulng.rsmsglogwipe", "Wipe file %s"};
const TResourceString rsmsglogwipedir{"ulng.rsmsglogwipedir", "Wipe directory %s"};
const TResourceString rsmsglogsuccess{"ulng.rsmsglogsuccess", "Done: "};
const TResourceString rsmsglogerror{"ulng.rsmsglogerror", "Error: "};

constexpr const char* kCrLf = "\r\n";
constexpr uint32_t kAttrRhs = 0x07;

std::string Text(const TResourceString& text)
{
    return LoadResString(text);
}

std::string LastErrorText()
{
    return foundation::GetSystemErrorText(::GetLastError());
}

bool Seek(HANDLE handle, int64_t position)
{
    LARGE_INTEGER distance{};
    distance.QuadPart = position;
    return ::SetFilePointerEx(handle, distance, nullptr, FILE_BEGIN) != 0;
}

int32_t s_wipePassNumber = 1;

} // namespace

int32_t& WipePassNumber() noexcept
{
    return s_wipePassNumber;
}

TFileSystemWipeOperation::TFileSystemWipeOperation(const IFileSourceRef& fileSource,
                                                   std::unique_ptr<TFiles> filesToWipe)
    : TFileSourceWipeOperation(fileSource, std::move(filesToWipe))
    , Passes(WipePassNumber())
{
    if (g_copyEngineSettings.ProcessComments)
        m_description = std::make_unique<TDescription>(true);
}

TFileSystemWipeOperation::~TFileSystemWipeOperation()
{
    if (m_description)
        m_description->SaveDescription();
}

void TFileSystemWipeOperation::Initialize()
{
    m_patterns[0].fill(0x00);
    m_patterns[1].fill(0xFF);
    digests::IsaacSeedInteger(m_generator, static_cast<uint32_t>(::GetTickCount64()));
    m_statistics = RetrieveStatistics();
    int64_t count = 0;
    int64_t size = 0;
    m_tree = FillAndCount(FilesToWipe(), true, false, count, size);
    m_statistics.TotalFiles = count;
    m_statistics.TotalBytes = size;
    UpdateStatistics(m_statistics);
    if (m_description)
        m_description->Reset();
}

void TFileSystemWipeOperation::MainExecute()
{
    // From the end, so that every directory comes after its contents.
    for (int i = m_tree->GetCount() - 1; i >= 0; --i)
    {
        const TFile& file = *(*m_tree)[i];
        m_statistics.CurrentFile = file.GetFullPath();
        UpdateStatistics(m_statistics);
        const int64_t before = m_statistics.DoneBytes;
        ProcessItem(file);
        m_statistics.DoneFiles += 1;
        // A skipped or failed item still advances the progress by its size.
        if (m_statistics.DoneBytes < before + file.GetSize())
            m_statistics.DoneBytes = before + file.GetSize();
        UpdateStatistics(m_statistics);
        CheckOperationState();
    }
}

void TFileSystemWipeOperation::ProcessItem(const TFile& file)
{
    const std::string path = file.GetFullPath();
    const uint32_t attributes = file.GetAttributes();
    if ((attributes & kAttrRhs) != 0)
    {
        if (!ConfirmReadOnlyItem(*this, path, m_readOnlyAnswer))
            return;
        FileSystemCalls().FileSetReadOnly(path, false);
    }

    const bool isDirectory = file.IsDirectory() || file.IsLinkToDirectory();
    std::string tempName;
    bool ok = false;
    try
    {
        if (isDirectory || file.IsLink())
            ok = WipeEntry(path, isDirectory, tempName);
        else
            ok = WipeFile(path, file.GetSize(), tempName);
    }
    catch (...)
    {
        // A stop or an abort in the middle of the item: whatever is left of it (part of its data, or an
        // emptied file) goes back under its own name, and the log says so; the stop then goes on.
        if (!tempName.empty())
        {
            std::string logText = rtl::Format(Text(isDirectory ? rsmsglogwipedir : rsmsglogwipe), {path}) + ": " +
                                  FileSourceOperationResultText(fsorAborted);
            if (!RenameBack(tempName, path))
                logText += ": " + rtl::Format(Text(rsmsgerrrename), {tempName, path});
            LogFileOperation(GetThread(), Text(rsmsglogerror) + logText,
                             isDirectory ? (kLogDelete | kLogDirectories) : kLogDelete, TLogMessageType::Error);
        }
        throw;
    }

    std::string logText = rtl::Format(Text(isDirectory ? rsmsglogwipedir : rsmsglogwipe), {path});
    // The item could not have its name back: the line says where it is now.
    if (!ok && !tempName.empty())
        logText += ": " + rtl::Format(Text(rsmsgerrrename), {tempName, path});
    LogFileOperation(GetThread(), Text(ok ? rsmsglogsuccess : rsmsglogerror) + logText,
                     isDirectory ? (kLogDelete | kLogDirectories) : kLogDelete,
                     ok ? TLogMessageType::Success : TLogMessageType::Error);
    if (ok && m_description)
        m_description->DeleteDescription(path);
}

bool TFileSystemWipeOperation::HandleError(const std::string& text)
{
    if (OperationSettings().SkipFileOpError)
    {
        LogWrite(GetThread(), text, TLogMessageType::Error, true, true);
        return false;
    }
    if (m_skipAllErrors)
        return false;
    switch (AskQuestion(text, {}, {fsourRetry, fsourSkip, fsourSkipAll, fsourAbort}, fsourRetry, fsourSkip))
    {
    case fsourRetry:
        return true;
    case fsourSkipAll:
        m_skipAllErrors = true;
        return false;
    case fsourAbort:
        RaiseAbortOperation();
    default:
        return false;
    }
}

bool TFileSystemWipeOperation::RenameToTemporary(const std::string& path, std::string& tempName)
{
    const std::string folder = foundation::ExtractDirPart(path);
    for (;;)
    {
        tempName = foundation::MakeTempFileName(folder, "tmp");
        if (!tempName.empty() && FileSystemCalls().RenameFile(path, tempName))
            return true;
        const std::string candidate = tempName;
        tempName.clear();
        if (!HandleError(rtl::Format(Text(rsmsgerrrename), {path, candidate})))
            return false;
    }
}

bool TFileSystemWipeOperation::RenameBack(const std::string& tempName, const std::string& path)
{
    // The rename replaces what it finds: a new item under the old name is never overwritten.
    if (FileSystemCalls().FileGetAttr(path, false) != foundation::kInvalidFileAttributes)
        return false;
    return FileSystemCalls().RenameFile(tempName, path);
}

bool TFileSystemWipeOperation::RemoveTemporary(const std::string& tempName, bool directory)
{
    for (;;)
    {
        if (directory ? FileSystemCalls().RemoveDirectory(tempName) : FileSystemCalls().DeleteFile(tempName))
            return true;
        const std::string message = directory ? rtl::Format(Text(rsmsgcannotdeletedirectory), {tempName})
                                              : rtl::Format(Text(rsmsgnotdelete), {tempName}) + kCrLf + LastErrorText();
        if (!HandleError(message))
            return false;
    }
}

// A folder (its contents are gone by now) or a link, which is removed without touching its target.
bool TFileSystemWipeOperation::WipeEntry(const std::string& path, bool directory, std::string& tempName)
{
    if (!RenameToTemporary(path, tempName))
        return false;
    if (RemoveTemporary(tempName, directory))
        return true;
    if (RenameBack(tempName, path))
        tempName.clear();
    return false;
}

bool TFileSystemWipeOperation::WipeFile(const std::string& path, int64_t size, std::string& tempName)
{
    while (!FileSystemCalls().FileAccessible(path, foundation::kOpenWrite | foundation::kShareNone))
        if (!HandleError(Text(rsmsgerreopen) + " " + path))
            return false;
    if (!RenameToTemporary(path, tempName))
        return false;
    if (OverwriteAndDelete(tempName, size))
        return true;
    if (RenameBack(tempName, path))
        tempName.clear();
    return false;
}

// Stops, answering false, at the first step the user does not retry; the caller renames back.
bool TFileSystemWipeOperation::OverwriteAndDelete(const std::string& tempName, int64_t size)
{
    foundation::UniqueHandle file;
    for (;;)
    {
        file = foundation::AdoptFileHandle(
            FileSystemCalls().FileOpen(tempName, foundation::kOpenReadWrite | foundation::kShareNone));
        if (file)
            break;
        if (!HandleError(Text(rsmsgerreopen) + " " + tempName + kCrLf + LastErrorText()))
            return false;
    }
    // What is on the disk now counts, not what the listing saw.
    const int64_t openedSize = FileSystemCalls().FileSize(file.get());
    if (openedSize >= 0)
        size = openedSize;

    const auto retryWriteError = [&]
    { return HandleError(Text(rsmsgerrewrite) + " " + tempName + kCrLf + LastErrorText()); };
    const int64_t itemStart = m_statistics.DoneBytes;
    const int64_t perByte = Passes > 0 ? static_cast<int64_t>(Passes) * 3 : 1;
    int64_t writtenInAll = 0;
    for (int32_t pass = 1; pass <= Passes; ++pass)
    {
        CheckOperationState();
        m_statistics.CurrentFileTotalBytes = size * 3;
        m_statistics.CurrentFileDoneBytes = 0;
        UpdateStatistics(m_statistics);
        for (int pattern = 0; pattern < 3; ++pattern)
        {
            while (!Seek(file.get(), 0))
                if (!retryWriteError())
                    return false;
            int64_t remaining = size;
            while (remaining > 0)
            {
                if (pattern == 2)
                {
                    uint8_t* target = m_patterns[2].data();
                    for (int quarter = 0; quarter < 4; ++quarter)
                    {
                        std::memcpy(target + quarter * sizeof(m_generator.results), m_generator.results,
                                    sizeof(m_generator.results));
                        digests::IsaacGenerate(m_generator);
                    }
                }
                const uint32_t block = static_cast<uint32_t>(remaining < int64_t{kBlockSize} ? remaining : kBlockSize);
                uint32_t offset = 0;
                while (offset < block)
                {
                    uint32_t written = 0;
                    if (FileSystemCalls().FileWrite(file.get(), m_patterns[pattern].data() + offset, block - offset,
                                                    written) &&
                        written > 0)
                    {
                        offset += written;
                        continue;
                    }
                    if (!retryWriteError())
                        return false;
                }
                remaining -= block;
                writtenInAll += block;
                m_statistics.CurrentFileDoneBytes += block;
                m_statistics.DoneBytes = itemStart + writtenInAll / perByte;
                UpdateStatistics(m_statistics);
                CheckOperationState();
            }
            while (!FileSystemCalls().FileFlush(file.get()))
                if (!retryWriteError())
                    return false;
            CheckOperationState();
        }
    }
    while (!FileSystemCalls().FileTruncate(file.get(), 0))
        if (!retryWriteError())
            return false;
    file.reset();
    return RemoveTemporary(tempName, false);
}

} // namespace filesources
