/*
 * Streams a list of files as tar blocks into one target file, either directly or through a plug-in
 * that packs from memory. ProcessTree drives it: for each entry Header builds the header blocks,
 * WriteFileData reads the content and pads it to whole blocks, and Write sends both to WriteToFile
 * or WriteToPlugin, whose packed output ends up in WriteToFile too. Two zero blocks close the
 * stream, and the plug-in is then flushed and asked for its result. Errors go to the user through
 * the callbacks; a write given up travels as EWriteGivenUp to ProcessTree, which deletes the
 * unfinished file. A writer serves one run, since the pack handle is used up by it.
 */
#include "filesources/archives/TarWriter.h"

#include "filesources/FileSourceOperation.h"
#include "filesources/archives/TarHeader.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "foundation/DirectoryEnumeration.h"
#include "foundation/PathUtils.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HandleStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace filesources
{
namespace
{

using foundation::ResourceString;

const ResourceString rsMsgNoFreeSpaceCont{"ulng.rsmsgnofreespacecont",
                                          "No enough free space on target drive, Continue?"};
const ResourceString rsMsgNoFreeSpaceRetry{"ulng.rsmsgnofreespaceretry",
                                           "No enough free space on target drive, Retry?"};
const ResourceString rsMsgLogError{"ulng.rsmsglogerror", "Error: "};
const ResourceString rsMsgErrEOpen{"ulng.rsmsgerreopen", "Cannot open existing file"};
const ResourceString rsMsgErrERead{"ulng.rsmsgerreread", "Error reading from file"};
const ResourceString rsMsgErrEWrite{"ulng.rsmsgerrewrite", "Error writing to file"};
const ResourceString rsMsgLogPack{"ulng.rsmsglogpack", "Pack to file %s"};
const ResourceString rsMsgFileEndedEarly{"ulng.rsmsgfileendedearly",
                                         "The file ended before the size it had when it was opened"};

constexpr uint32_t kDirectory = FILE_ATTRIBUTE_DIRECTORY;
constexpr uint32_t kReparsePoint = FILE_ATTRIBUTE_REPARSE_POINT;
// The bit in a reparse tag that marks a name surrogate, a reparse point that stands for another
// named entry.
constexpr uint32_t kNameSurrogate = 0x20000000;
// 1 January 1970 as a Windows file time, in units of 100 nanoseconds.
constexpr uint64_t kUnixEpochFileTime = 116444736000000000ULL;

// A write the user gave up: the archive is not complete.
struct EWriteGivenUp
{
};

// Keeps the trailing delimiter: "C:\out\a.tar" gives "C:\out\". A bare name gives an empty string.
std::string FolderOf(const std::string& name)
{
    const size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string NameOf(const std::string& name)
{
    const size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

struct TEntryData
{
    uint32_t attributes = 0;
    int64_t size = 0;
    uint64_t lastWrite = 0;
    bool link = false;
};

bool ReadEntry(const std::string& path, TEntryData& data)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    foundation::TSearchRecEx rec;
    const bool found = calls.FindFirst(path, 0, rec) == 0;
    if (found)
    {
        data.attributes = rec.FindData.dwFileAttributes != 0 ? rec.FindData.dwFileAttributes : rec.Attr;
        data.size = rec.Size;
        data.lastWrite =
            (uint64_t{rec.FindData.ftLastWriteTime.dwHighDateTime} << 32) | rec.FindData.ftLastWriteTime.dwLowDateTime;
        // Falls back on the record's own time when the find data carries none.
        if (data.lastWrite == 0)
            data.lastWrite = rec.Time;
        // Only symbolic links and junctions are links; any other reparse point is what it holds.
        data.link = (data.attributes & kReparsePoint) && (rec.FindData.dwReserved0 & kNameSurrogate);
    }
    // The search is closed after a failed find as well, so both outcomes leave through the same
    // two lines.
    calls.FindClose(rec);
    return found;
}

} // namespace

// The buffer size is rounded down to whole blocks, so a setting of 1500 gives 1024. WriteFileData
// relies on this: padding a chunk up to a block boundary can then never run past the buffer.
TTarWriter::TTarWriter(std::string archiveFileName, TCallbacks callbacks)
    : m_archiveFileName(std::move(archiveFileName))
    , m_targetPath(FolderOf(m_archiveFileName))
    , m_callbacks(std::move(callbacks))
{
    // The end of the archive comes out of the data buffer: never smaller than two blocks.
    m_buffer.resize(std::max<size_t>(static_cast<size_t>(std::max(g_copyEngineSettings.BufferSize, 0)), 1024) /
                    kTarBlockSize * kTarBlockSize);
}

TTarWriter::TTarWriter(std::string archiveFileName, TCallbacks callbacks, TWcxModule* module)
    : TTarWriter(std::move(archiveFileName), std::move(callbacks))
{
    // The module is borrowed and must outlive the writer, whose destructor may still call it. The
    // plug-in is told only the archive's name, without its folder.
    m_module = module;
    m_output.resize(m_buffer.size());
    m_packHandle = m_module->StartMemPack(wcx::kMemPackWantHeaders, NameOf(m_archiveFileName));
}

TTarWriter::~TTarWriter()
{
    // The handle is still set only when ProcessTree did not reach its end, as after a stop or a
    // write given up; otherwise it was already cleared there and is not closed twice.
    if (m_packHandle && m_module->DoneMemPack)
        m_module->DoneMemPack(m_packHandle);
    if (m_target != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_target);
}

void TTarWriter::ReportAndAbort(const std::string& text)
{
    m_callbacks.askQuestion(text, {}, {fsourAbort}, fsourAbort, fsourAbort);
    m_callbacks.abortOperation();
    throw EFileSourceException(text); // abortOperation raises; never reached
}

bool TTarWriter::Header(const TFile& file, int64_t size, std::string& out)
{
    const std::string path = file.GetFullPath();
    TEntryData data;
    // The entry is looked up again instead of trusting the listing. When it is gone nothing is
    // appended, and the caller must then write no data for it either.
    if (!ReadEntry(path, data))
        return false;
    std::string name = foundation::StripBasePath(m_basePath, path);
    std::replace(name.begin(), name.end(), '\\', '/');
    const bool directory = (data.attributes & kDirectory) != 0;
    if (directory)
        name += '/';
    std::string linkName;
    if (data.link)
        linkName = FileSystemCalls().ReadLinkTarget(path);
    TTarEntry entry;
    entry.name = name;
    entry.linkName = linkName;
    // Links and directories have no data blocks after their header, so their size has to be 0; a
    // reader would otherwise skip over the following entries.
    entry.size = data.link || directory ? 0 : static_cast<uint64_t>(std::max<int64_t>(size, 0));
    // File time ticks become whole seconds, rounded to the nearest; times up to 1970 are stored as
    // 0.
    entry.unixTime = data.lastWrite > kUnixEpochFileTime
                         ? std::llround(static_cast<double>(data.lastWrite - kUnixEpochFileTime) / 1e7)
                         : 0;
    // The link test comes first because a link to a directory carries the directory attribute too.
    entry.type = data.link ? '2' : directory ? '5' : '0';
    entry.directory = directory;
    out.clear();
    AppendTarHeader(entry, out);
    return true;
}

void TTarWriter::WriteToFile(const void* data, size_t count)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    size_t done = 0;
    while (done < count)
    {
        uint32_t written = 0;
        // At most 1 GiB goes out per call, which keeps the count within 32 bits; the loop also
        // continues after a short write.
        const uint32_t chunk = static_cast<uint32_t>(std::min<size_t>(count - done, 1u << 30));
        if (calls.FileWrite(m_target, static_cast<const unsigned char*>(data) + done, chunk, written) && written > 0)
        {
            done += written;
            continue;
        }
        // Fetched at once, because the disk space query below may overwrite the thread's last
        // error.
        const uint32_t error = ::GetLastError();
        int64_t freeBytes = 0, totalBytes = 0;
        // A full disk gets its own question, asked only when the bytes still to be written exceed
        // the free space. Yes tries the same remainder again, so the user can make room in
        // between.
        if (calls.QueryDiskSpace(m_targetPath, freeBytes, totalBytes) && static_cast<int64_t>(count - done) > freeBytes)
        {
            if (m_callbacks.askQuestion(rsMsgNoFreeSpaceRetry.Str(), {}, {fsourYes, fsourNo}, fsourYes, fsourNo) ==
                fsourYes)
                continue;
            m_callbacks.abortOperation();
        }
        switch (m_callbacks.askQuestion(rsMsgErrEWrite.Str() + " " + m_archiveFileName + ":",
                                        rtl::SysErrorMessage(error), {fsourRetry, fsourSkip, fsourAbort}, fsourRetry,
                                        fsourSkip))
        {
        case fsourRetry:
            continue;
        case fsourSkip:
            // Not an abort: ProcessTree catches this, deletes the file and returns false.
            throw EWriteGivenUp{};
        default:
            m_callbacks.abortOperation();
        }
    }
}

void TTarWriter::WriteToPlugin(const void* data, size_t count)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    size_t offset = 0;
    int32_t taken = 0;
    for (;;)
    {
        // Moves past what the plug-in took in the previous round. With 1024 bytes given and 512
        // taken, the next call starts at offset 512 with 512 remaining.
        if (taken != 0)
            offset += static_cast<size_t>(taken);
        const size_t remaining = count - offset;
        int32_t written = 0, seekBy = 0;
        taken = 0;
        const int32_t result = m_module->PackToMem(
            m_packHandle, const_cast<char*>(static_cast<const char*>(data)) + offset, static_cast<int32_t>(remaining),
            &taken, reinterpret_cast<char*>(m_output.data()), static_cast<int32_t>(m_output.size()), &written, &seekBy);
        if (result >= 2)
            ReportAndAbort(rsMsgLogError.Str() +
                           rtl::Format(rsMsgLogPack.Text(), {m_archiveFileName + " - " + GetErrorMsg(result)}));
        // A plug-in that says it took more than it was given is not believed.
        taken = std::clamp<int32_t>(taken, 0, static_cast<int32_t>(remaining));
        // The seek is relative to the current position and must come before the output of the same
        // call is written.
        if (seekBy != 0)
        {
            int64_t position = 0;
            calls.FileSeek(m_target, seekBy, FILE_CURRENT, position);
        }
        if (written > 0)
            WriteToFile(m_output.data(), std::min<size_t>(static_cast<size_t>(written), m_output.size()));
        // Normal data is finished once all of it is taken. A call with count 0 is the final flush:
        // it has no input to use up, so it repeats until the plug-in reports that it is done.
        if (result == wcx::kMemPackDone || (count != 0 && static_cast<size_t>(taken) == remaining))
            return;
    }
}

void TTarWriter::Write(const void* data, size_t count)
{
    if (m_module)
        WriteToPlugin(data, count);
    else
        WriteToFile(data, count);
}

void TTarWriter::WriteFileData(const TFile& file, HANDLE handle, int64_t size,
                               TFileSourceCopyOperationStatistics& statistics)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    int64_t remaining = size;
    bool zeros = false; // the user skipped a read: the rest of the file is zeros
    while (remaining > 0)
    {
        const uint32_t chunk =
            static_cast<uint32_t>(std::min<int64_t>(remaining, static_cast<int64_t>(m_buffer.size())));
        // The zeros serve twice: as padding behind the last chunk and as content once a read was
        // skipped.
        std::fill(m_buffer.begin(), m_buffer.begin() + chunk, 0);
        // A chunk is filled whole, however the reads come, so only the file's last chunk is padded.
        uint32_t got = 0;
        while (!zeros && got < chunk)
        {
            uint32_t read = 0;
            const bool ok = calls.FileRead(handle, m_buffer.data() + got, chunk - got, read);
            if (ok && read > 0)
            {
                got += read;
                continue;
            }
            // A successful read of 0 bytes means that the file became shorter than the size
            // already written in its header, so the system has no error text to offer.
            const std::string reason = ok ? rsMsgFileEndedEarly.Str() : rtl::SysErrorMessage(::GetLastError());
            const TFileSourceOperationUIResponse answer =
                m_callbacks.askQuestion(rsMsgErrERead.Str() + " " + file.GetFullPath() + ":", reason,
                                        {fsourRetry, fsourSkip, fsourAbort}, fsourRetry, fsourSkip);
            if (answer == fsourRetry)
                continue;
            if (answer != fsourSkip)
                m_callbacks.abortOperation();
            // Bytes already read into this chunk are kept. The flag lives outside the chunk loop,
            // so later chunks are zeros without another question, and the entry still gets its
            // full length.
            zeros = true;
        }
        const uint32_t read = chunk;
        remaining -= read;
        // With a 1024-byte buffer, a file of 1300 bytes goes out as 1024 and then 276 padded to
        // 512. The statistics below count only the 1300.
        Write(m_buffer.data(), (read + kTarBlockSize - 1) / kTarBlockSize * kTarBlockSize);
        statistics.CurrentFileDoneBytes += read;
        statistics.DoneBytes += read;
        m_callbacks.updateStatistics(statistics);
        m_callbacks.checkOperationState();
    }
}

bool TTarWriter::ProcessTree(const TFiles& files, TFileSourceCopyOperationStatistics& statistics)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    m_basePath = files.GetPath();
    // With a tar file the same data passes twice, once into the tar and once when the caller packs
    // it, so the progress total is doubled.
    const int64_t multiplier = m_module ? 1 : 2;
    statistics.CurrentFileTo = m_archiveFileName;
    statistics.TotalBytes *= multiplier;
    m_callbacks.updateStatistics(statistics);

    int64_t freeBytes = 0, totalBytes = 0;
    if (calls.QueryDiskSpace(m_targetPath, freeBytes, totalBytes) && statistics.TotalBytes > freeBytes)
        ReportAndAbort(rsMsgNoFreeSpaceCont.Str());

    bool complete = false;
    // Opened before the try block, so a failure to create the file does not lead to the deletion
    // of whatever already has that name.
    m_target = calls.FileCreate(m_archiveFileName, foundation::kOpenReadWrite | foundation::kShareRead);
    if (m_target == INVALID_HANDLE_VALUE)
        ReportAndAbort(rsMsgLogError.Str() + rsMsgErrEWrite.Str() + ": " + m_archiveFileName);
    try
    {
        for (int i = 0; i < files.GetCount(); ++i)
        {
            const TFile& file = *files[i];
            if (file.IsDirectory() || file.IsLink())
            {
                if (Header(file, 0, m_headerArea))
                    Write(m_headerArea.data(), m_headerArea.size());
            }
            else
            {
                // The size is the opened file's: exactly that many bytes follow its header.
                HANDLE handle = calls.FileOpen(file.GetFullPath(), foundation::kOpenRead | foundation::kShareRead);
                if (handle == INVALID_HANDLE_VALUE)
                    ReportAndAbort(rsMsgLogError.Str() + rsMsgErrEOpen.Str() + ": " + file.GetFullPath());
                try
                {
                    const int64_t size = std::max<int64_t>(calls.FileSize(handle), 0);
                    statistics.CurrentFileFrom = file.GetFullPath();
                    statistics.CurrentFileTotalBytes = size;
                    statistics.CurrentFileDoneBytes = 0;
                    m_callbacks.updateStatistics(statistics);
                    // Header and data stand or fall together: data without its header would be
                    // read as the next header.
                    if (Header(file, size, m_headerArea))
                    {
                        Write(m_headerArea.data(), m_headerArea.size());
                        WriteFileData(file, handle, size, statistics);
                    }
                }
                catch (...)
                {
                    ::CloseHandle(handle);
                    throw;
                }
                ::CloseHandle(handle);
            }
            m_callbacks.checkOperationState();
        }
        // Two zero blocks mark the end of a tar archive; the constructor guarantees the 1024 bytes
        // used here.
        std::fill(m_buffer.begin(), m_buffer.begin() + 1024, 0);
        Write(m_buffer.data(), 1024);
        if (m_module)
        {
            // The final flush, then the plug-in's own word on the archive.
            WriteToPlugin(m_buffer.data(), 0);
            // The handle is cleared before the call, so the destructor cannot finish the same pack
            // a second time, even if this call throws.
            const wcx::THandle handle = std::exchange(m_packHandle, nullptr);
            m_pluginResult = m_module->DoneMemPack ? m_module->DoneMemPack(handle) : 0;
        }
        complete = m_pluginResult == 0;
    }
    catch (const EWriteGivenUp&)
    {
    }
    catch (...)
    {
        ::CloseHandle(std::exchange(m_target, INVALID_HANDLE_VALUE));
        // The file is closed first, as Windows would refuse to delete it while this handle is open
        // without delete sharing.
        calls.DeleteFile(m_archiveFileName);
        throw;
    }
    ::CloseHandle(std::exchange(m_target, INVALID_HANDLE_VALUE));
    // Reached after a write given up or a non-zero plug-in result; neither raises, so the caller
    // learns of them through the return value.
    if (!complete)
        calls.DeleteFile(m_archiveFileName);
    return complete;
}

} // namespace filesources
