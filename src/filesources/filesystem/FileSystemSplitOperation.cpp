#include "filesources/filesystem/FileSystemSplitOperation.h"

#include "digests/Crc32.h"
#include "filesources/filesystem/FileSystemCalls.h"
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

const TResourceString rsmsginsertnextdisk{
    "ulng.rsmsginsertnextdisk", "Please insert next disk or something similar.\n\nIt is to allow writing this "
                                "file:\n\"%s\"\n\nNumber of bytes still to write: %d"};

constexpr int64_t kMinimumPartSize = 65536;
constexpr int64_t kPartSizeAfterDiskChange = 1048576;

std::string WithTrailingDelimiter(std::string_view path)
{
    std::string result(path);
    if (!result.empty() && result.back() != '\\' && result.back() != '/')
        result += '\\';
    return result;
}

bool Exists(const std::string& name)
{
    return FileSystemCalls().FileGetAttr(name, false) != foundation::kInvalidFileAttributes;
}

} // namespace

TFileSystemSplitOperation::TFileSystemSplitOperation(const IFileSourceRef& fileSource,
                                                     std::unique_ptr<TFile> sourceFile, std::string_view targetPath)
    : TFileSourceSplitOperation(fileSource, std::move(sourceFile), targetPath)
    , m_targetFolder(WithTrailingDelimiter(targetPath))
    , m_transfer(*this, m_targetFolder)
{
}

void TFileSystemSplitOperation::Initialize()
{
    m_sourcePath = SourceFile().GetFullPath();
    m_statistics = RetrieveStatistics();
    m_statistics.CurrentFileFrom = m_sourcePath;
    m_statistics.TotalFiles = NumberOfParts;
    m_statistics.TotalBytes = SourceFile().GetSize();
    UpdateStatistics(m_statistics);
}

std::string TFileSystemSplitOperation::PartName(int64_t number) const
{
    const std::string& base = VerificationMode ? SourceFile().GetNameNoExt() : SourceFile().GetName();
    return PartFileName(m_targetFolder + base, number, m_digits);
}

std::string TFileSystemSplitOperation::VerificationFileName() const
{
    const std::string& name = SourceFile().GetNameNoExt();
    return m_targetFolder + name + "." + VerificationFileExtension(name);
}

bool TFileSystemSplitOperation::IsTheSource(const std::string& name) const
{
    return foundation::IsSameFile(name, m_sourcePath);
}

bool TFileSystemSplitOperation::PrepareTarget(const std::string& name)
{
    if (IsTheSource(name))
    {
        m_transfer.ReportError(rtl::Format(LoadResString(rsmsgcannotcopymoveitself), {name}));
        return false;
    }
    if (Exists(name))
        ConfirmOverwrite(*this, name, m_overwriteAll);
    return true;
}

void TFileSystemSplitOperation::MainExecute()
{
    if (!AutomaticMode && m_checkFreeSpace)
    {
        int64_t freeBytes = 0;
        if (FileSystemCalls().QueryDiskSpace(m_targetFolder, freeBytes) && freeBytes < m_statistics.TotalBytes)
        {
            AskQuestion(LoadResString(rsmsgnofreespacecont), {}, {fsourAbort}, fsourAbort, fsourAbort);
            RaiseAbortOperation();
        }
    }
    m_digits = AutomaticMode ? 3 : PartNumberDigits(NumberOfParts);

    // Every name this split will write is checked before the first byte: a part may be the source
    // itself ("x.001" split without its extension), and nothing is overwritten unasked.
    if (!AutomaticMode)
        for (int64_t number = 1; number <= NumberOfParts; ++number)
            if (IsTheSource(PartName(number)))
                return m_transfer.ReportError(
                    rtl::Format(LoadResString(rsmsgcannotcopymoveitself), {PartName(number)}));
    if (VerificationMode && !PrepareTarget(VerificationFileName()))
        return;

    foundation::UniqueHandle source = foundation::AdoptFileHandle(
        FileSystemCalls().FileOpen(m_sourcePath, foundation::kOpenRead | foundation::kShareAll));
    if (!source)
        return m_transfer.ReportError(ErrorLine(rsmsgerreopen, m_sourcePath));

    // The parts were computed for the size the listing saw; a file that changed since is not cut by
    // that plan.
    const int64_t size = FileSystemCalls().FileSize(source.get());
    if (size < 0 || (!AutomaticMode && size != m_statistics.TotalBytes))
        return m_transfer.ReportError(ErrorLine(rsmsgerreread, m_sourcePath));
    m_statistics.TotalBytes = size;

    bool complete = false;
    try
    {
        bool stopped = false;
        // An empty file still gets its one empty part, so that it can be combined again.
        for (int64_t number = 1; !stopped; ++number)
        {
            if (!AutomaticMode && number > NumberOfParts)
                break;
            if (number > 1 && m_statistics.DoneBytes >= m_statistics.TotalBytes)
                break;
            const std::string partName = PartName(number);
            int64_t partSize = PartSize;
            if (AutomaticMode)
            {
                do
                {
                    int64_t freeBytes = 0;
                    FileSystemCalls().QueryDiskSpace(m_targetFolder, freeBytes);
                    partSize = freeBytes - kMinimumPartSize;
                    if (partSize < kMinimumPartSize)
                    {
                        const std::string message =
                            rtl::Format(LoadResString(rsmsginsertnextdisk),
                                        {partName, m_statistics.TotalBytes - m_statistics.DoneBytes});
                        if (AskQuestion(message, {}, {fsourOk, fsourAbort}, fsourOk, fsourAbort) != fsourOk)
                            RaiseAbortOperation();
                        partSize = kPartSizeAfterDiskChange;
                    }
                } while (partSize < kMinimumPartSize);
                m_statistics.TotalFiles += 1;
            }
            partSize = std::min(partSize, m_statistics.TotalBytes - m_statistics.DoneBytes);
            if (!PrepareTarget(partName))
                break;
            m_statistics.CurrentFileTo = partName;
            m_statistics.CurrentFileTotalBytes = partSize;
            m_statistics.CurrentFileDoneBytes = 0;
            UpdateStatistics(m_statistics);
            stopped = !WritePart(source.get(), partName, partSize);
            if (stopped)
                break;
            m_statistics.DoneFiles += 1;
            UpdateStatistics(m_statistics);
            CheckOperationState();
        }
        complete = !stopped && m_statistics.DoneBytes == m_statistics.TotalBytes && SourceEndsHere(source.get());
    }
    catch (...)
    {
        source.reset();
        DeleteWrittenParts();
        throw;
    }
    source.reset();
    if (!complete)
        return DeleteWrittenParts();
    if (VerificationMode && !WriteVerificationFile())
        m_transfer.ReportError(ErrorLine(rsmsgerrecreate, VerificationFileName()));
}

bool TFileSystemSplitOperation::WritePart(HANDLE source, const std::string& partName, int64_t partSize)
{
    foundation::UniqueHandle part =
        foundation::AdoptFileHandle(FileSystemCalls().FileCreate(partName, foundation::kOpenCreate));
    if (!part)
    {
        m_transfer.ReportError(ErrorLine(rsmsgerrecreate, partName));
        return false;
    }
    m_written.push_back({partName, IdentityOf(part.get())});

    return m_transfer.Transfer(source, m_sourcePath, part.get(), partName, partSize,
                               [this](const uint8_t* block, uint32_t size)
                               {
                                   if (VerificationMode)
                                       RunningCrc32 = digests::Crc32Update(block, size, RunningCrc32);
                                   m_statistics.CurrentFileDoneBytes += size;
                                   m_statistics.DoneBytes += size;
                                   UpdateStatistics(m_statistics);
                                   CheckOperationState();
                               });
}

bool TFileSystemSplitOperation::SourceEndsHere(HANDLE source)
{
    uint32_t count = 0;
    switch (m_transfer.Read(source, 1, count, m_sourcePath))
    {
    case TPartTransfer::TReadResult::EndOfFile:
        return true;
    case TPartTransfer::TReadResult::Read:
        // It grew while being split: the parts and the CRC would describe only its beginning.
        m_transfer.ReportError(ErrorLine(rsmsgerreread, m_sourcePath));
        return false;
    default:
        return false;
    }
}

TFileSystemSplitOperation::TFileIdentity TFileSystemSplitOperation::IdentityOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information))
        return {};
    return {information.dwVolumeSerialNumber,
            (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow, true};
}

void TFileSystemSplitOperation::DeleteWrittenParts()
{
    // On a series of disks the earlier parts are on other disks by now: a file of the same name here
    // is not ours.
    for (const TWrittenPart& part : m_written)
    {
        TFileIdentity identity;
        {
            const foundation::UniqueHandle handle = foundation::AdoptFileHandle(
                FileSystemCalls().FileOpen(part.Name, foundation::kOpenRead | foundation::kShareAll));
            if (!handle)
                continue;
            identity = IdentityOf(handle.get());
        }
        if (!part.Identity.Known || identity == part.Identity)
            FileSystemCalls().DeleteFile(part.Name);
    }
    m_written.clear();
}

bool TFileSystemSplitOperation::WriteVerificationFile()
{
    const std::string& name = SourceFile().GetName();
    std::string ansiName = foundation::Utf8ToAnsi(name);
    std::replace(ansiName.begin(), ansiName.end(), '?', '_');
    const std::string text =
        FormatVerificationFile(ansiName, name, static_cast<uint64_t>(m_statistics.TotalBytes), RunningCrc32);
    const foundation::UniqueHandle file =
        foundation::AdoptFileHandle(FileSystemCalls().FileCreate(VerificationFileName(), foundation::kOpenCreate));
    if (!file)
        return false;
    uint32_t offset = 0;
    while (offset < text.size())
    {
        uint32_t written = 0;
        if (!FileSystemCalls().FileWrite(file.get(), text.data() + offset, static_cast<uint32_t>(text.size()) - offset,
                                         written) ||
            written == 0)
            return false;
        offset += written;
    }
    return true;
}

} // namespace filesources
