/*
 * Turns file operations into requests on a pipe and the replies back into results with a Windows
 * last error. Most methods build a request and pass it to RequestResult, which sends it and reads
 * a fixed reply; opening, copying and searching have longer exchanges of their own. Guarded
 * surrounds the talking, so a broken pipe or a malformed reply drops the connection and gives the
 * caller a failure value, not an exception. Each exchange must read its reply to the last byte,
 * since the next one starts where it stopped. Searches also keep their current batch here, so most
 * steps need no request.
 */
#include "filesources/filesystem/WorkerProxy.h"

#include "foundation/DebugLog.h"

#include <windows.h>

#include <cstring>

namespace filesources
{

namespace
{

// All bits set, the form in which FileCopy sends a yes to the worker.
constexpr int32_t kTrue = -1;

int32_t Flag(bool value)
{
    return value ? kTrue : 0;
}

// Fields that aren't passed keep their defaults; callers that need `numbers` fill them in
// afterwards.
TWorkerRequest Request(int32_t code, const std::string& path1 = {}, const std::string& path2 = {}, int32_t value = 0)
{
    TWorkerRequest request;
    request.code = code;
    request.path1 = path1;
    request.path2 = path2;
    request.value = value;
    return request;
}

} // namespace

std::string WorkerPipeName(DWORD masterProcessId)
{
    return "ravlen-worker-" + std::to_string(masterProcessId);
}

std::string MasterPipeName(DWORD masterProcessId)
{
    return "ravlen-master-" + std::to_string(masterProcessId);
}

void FillSearchRec(const TSearchEntry& entry, foundation::TSearchRecEx& rec)
{
    // Records are reused from entry to entry, so everything is zeroed first. What a batch doesn't
    // carry, such as the last write time in FindData, then reads 0 and not the previous entry's
    // value.
    rec.FindData = WIN32_FIND_DATAW{};
    // FILETIME holds the low half first: 0x0000000100000002 gives low 2 and high 1.
    rec.FindData.ftCreationTime = {static_cast<DWORD>(entry.creationTime),
                                   static_cast<DWORD>(entry.creationTime >> 32)};
    rec.FindData.ftLastAccessTime = {static_cast<DWORD>(entry.lastAccessTime),
                                     static_cast<DWORD>(entry.lastAccessTime >> 32)};
    rec.Time = entry.time;
    rec.Size = entry.size;
    rec.Attr = entry.attr;
    rec.Name = entry.name;
}

// The pipe's name comes from this process's own id, so each master talks on a pipe of its own.
TWorkerProxy::TWorkerProxy(TServerCheck check)
    : m_transport(WorkerPipeName(::GetCurrentProcessId()), std::move(check))
{
}

TWorkerProxy::~TWorkerProxy()
{
    foundation::LogDebug("TWorkerProxy.Destroy");
}

void TWorkerProxy::Disconnect()
{
    m_transport.Disconnect();
}

void TWorkerProxy::Failed(const std::exception& e)
{
    foundation::LogDebug(e.what());
    // A broken or lying connection is never used again: the next request connects afresh.
    m_transport.Disconnect();
}

void TWorkerProxy::Send(const TWorkerRequest& request)
{
    // The request is encoded whole before anything is written, so a failure in encoding sends no
    // partial frame.
    const std::string frame = EncodeWorkerRequest(request);
    m_transport.WriteBuffer(frame.data(), frame.size());
}

int32_t TWorkerProxy::ReadInt32()
{
    uint8_t bytes[4];
    m_transport.ReadBuffer(bytes, sizeof(bytes));
    return TValueReader(bytes).Int32();
}

// Success returns from inside the try and leaves the last error that `talk` set. Only a failure
// reaches the restore below, which is needed because logging and disconnecting may change the last
// error.
template <class Result, class Talk> Result TWorkerProxy::Guarded(Result initial, Talk&& talk)
{
    const DWORD keep = ::GetLastError();
    try
    {
        return talk();
    }
    catch (const std::exception& e)
    {
        Failed(e);
    }
    ::SetLastError(keep);
    return initial;
}

int32_t TWorkerProxy::ReadResult()
{
    // Result first, then error. A result of 0 with error 5 returns 0 and leaves 5, access denied,
    // for GetLastError.
    uint8_t reply[8];
    m_transport.ReadBuffer(reply, sizeof(reply));
    TValueReader reader(reply);
    // Read into a variable first, because the two reads must happen in this order.
    const int32_t result = reader.Int32();
    ::SetLastError(static_cast<DWORD>(reader.Int32()));
    return result;
}

// `initial` should be the operation's own failure value, as the caller gets it when the exchange
// breaks.
int32_t TWorkerProxy::RequestResult(const TWorkerRequest& request, int32_t initial)
{
    return Guarded(initial,
                   [&]
                   {
                       Send(request);
                       return ReadResult();
                   });
}

bool TWorkerProxy::FileExists(const std::string& path)
{
    return RequestResult(Request(wrFileExists, path), 0) != 0;
}

bool TWorkerProxy::DirectoryExists(const std::string& path)
{
    return RequestResult(Request(wrDirectoryExists, path), 0) != 0;
}

uint32_t TWorkerProxy::FileGetAttr(const std::string& path, bool followLink)
{
    // One request code serves three queries, told apart by the value: plain, following the link,
    // or the full record that FileGetAttrEx asks for.
    return static_cast<uint32_t>(
        RequestResult(Request(wrFileGetAttr, path, {}, followLink ? kGetAttrFollowLink : kGetAttrPlain),
                      static_cast<int32_t>(foundation::kInvalidFileAttributes)));
}

bool TWorkerProxy::FileGetAttrEx(const std::string& path, foundation::TFileAttributeDataEx& data)
{
    return Guarded(false,
                   [&]
                   {
                       Send(Request(wrFileGetAttr, path, {}, kGetAttrEx));
                       // The record is read even when the result is 0; left in the pipe, it would
                       // be taken for the start of the next reply.
                       uint8_t reply[8 + kAttributeRecordSize];
                       m_transport.ReadBuffer(reply, sizeof(reply));
                       TValueReader reader(reply);
                       const int32_t result = reader.Int32();
                       const int32_t error = reader.Int32();
                       static_assert(sizeof(data) == kAttributeRecordSize);
                       // Reached only after the whole reply has arrived, so a broken exchange
                       // leaves `data` untouched. The size check above keeps this raw copy within
                       // the structure.
                       std::memcpy(&data, reader.Bytes(kAttributeRecordSize).data(), sizeof(data));
                       ::SetLastError(static_cast<DWORD>(error));
                       return result != 0;
                   });
}

bool TWorkerProxy::FileSetAttr(const std::string& path, uint32_t attributes)
{
    return RequestResult(Request(wrFileSetAttr, path, {}, static_cast<int32_t>(attributes)), 0) != 0;
}

bool TWorkerProxy::FileSetTime(const std::string& path, uint64_t modification, uint64_t creation, uint64_t lastAccess)
{
    TWorkerRequest request = Request(wrFileSetTime, path);
    // The order is part of the request: modification, creation, last access.
    request.numbers = {static_cast<int64_t>(modification), static_cast<int64_t>(creation),
                       static_cast<int64_t>(lastAccess)};
    return RequestResult(request, 0) != 0;
}

bool TWorkerProxy::FileSetReadOnly(const std::string& path, bool readOnly)
{
    return RequestResult(Request(wrFileSetReadOnly, path, {}, readOnly ? 1 : 0), 0) != 0;
}

foundation::TAttrCopyOptions TWorkerProxy::FileCopyAttr(const std::string& source, const std::string& target,
                                                        foundation::TAttrCopyOptions options)
{
    // Unreachable, every part asked for has failed.
    return static_cast<foundation::TAttrCopyOptions>(RequestResult(
        Request(wrFileCopyAttr, source, target, static_cast<int32_t>(options)), static_cast<int32_t>(options)));
}

// Unlike the other replies, this one starts with the error, and a handle follows only when that is
// 0. Trying to read a handle after an error would wait for data that isn't announced.
HANDLE TWorkerProxy::RequestHandle(int32_t code, const std::string& path, uint32_t mode)
{
    return Guarded(INVALID_HANDLE_VALUE,
                   [&]
                   {
                       Send(Request(code, path, {}, static_cast<int32_t>(mode)));
                       const int32_t error = ReadInt32();
                       if (error != 0)
                       {
                           ::SetLastError(static_cast<DWORD>(error));
                           return INVALID_HANDLE_VALUE;
                       }
                       HANDLE handle = INVALID_HANDLE_VALUE;
                       // From here the handle is the caller's to close.
                       m_transport.ReadHandle(handle);
                       ::SetLastError(0);
                       return handle;
                   });
}

HANDLE TWorkerProxy::FileOpen(const std::string& path, uint32_t mode)
{
    return RequestHandle(wrFileOpen, path, mode);
}

HANDLE TWorkerProxy::FileCreate(const std::string& path, uint32_t mode)
{
    return RequestHandle(wrFileCreate, path, mode);
}

bool TWorkerProxy::FileCopy(const std::string& source, const std::string& target, uint32_t options,
                            foundation::TFileCopyProgress progress, void* data)
{
    return Guarded(false,
                   [&]
                   {
                       Send(Request(wrFileCopy, source, target, static_cast<int32_t>(options)));
                       // Each round starts with a 32-bit tag. The progress tag brings two 64-bit
                       // numbers, total then done, and wants a 4-byte answer; any other value ends
                       // the loop, and the result and error come next. A copy that reports twice
                       // therefore reads three tags and writes two answers.
                       while (ReadInt32() == kCopyProgressTag)
                       {
                           uint8_t values[16];
                           m_transport.ReadBuffer(values, sizeof(values));
                           TValueReader reader(values);
                           const int64_t total = reader.Int64();
                           const int64_t done = reader.Int64();
                           bool goOn = true;
                           // An exception let through here would leave the worker waiting and the
                           // pipe in the middle of an exchange.
                           try
                           {
                               // Without a callback each report is answered with a yes.
                               goOn = progress == nullptr || progress(total, done, data);
                           }
                           catch (...)
                           {
                               // The caller's failure stops the copy; the worker still expects an answer.
                               goOn = false;
                           }
                           // A no doesn't leave the loop either: the worker's closing result still
                           // has to be read.
                           const int32_t answer = Flag(goOn);
                           m_transport.WriteBuffer(&answer, sizeof(answer));
                       }
                       return ReadResult() != 0;
                   });
}

bool TWorkerProxy::DeleteFile(const std::string& path)
{
    return RequestResult(Request(wrDeleteFile, path), 0) != 0;
}

bool TWorkerProxy::RemoveDirectory(const std::string& path)
{
    return RequestResult(Request(wrRemoveDirectory, path), 0) != 0;
}

bool TWorkerProxy::RenameFile(const std::string& oldPath, const std::string& newPath)
{
    return RequestResult(Request(wrRenameFile, oldPath, newPath), 0) != 0;
}

bool TWorkerProxy::CreateDirectory(const std::string& path)
{
    return RequestResult(Request(wrCreateDirectory, path), 0) != 0;
}

bool TWorkerProxy::CreateHardLink(const std::string& existingName, const std::string& linkName)
{
    return RequestResult(Request(wrCreateHardLink, existingName, linkName), 0) != 0;
}

bool TWorkerProxy::CreateSymbolicLink(const std::string& target, const std::string& linkName, int32_t targetAttributes)
{
    return RequestResult(Request(wrCreateSymbolicLink, target, linkName, targetAttributes), 0) != 0;
}

uint32_t TWorkerProxy::ReadSearchReply(foundation::TSearchRecEx& rec)
{
    const int32_t result = ReadInt32();
    const int32_t size = ReadInt32();
    // Checked before the size is used to allocate: a negative one would turn into a huge size_t.
    if (size < 0 || size > kMaxBatchSize)
        throw EWorkerProtocolError("Elevation protocol: search batch of " + std::to_string(size) + " bytes");
    if (size == 0)
    {
        // A failed search holds no batch; one that ran dry keeps its handle until FindClose.
        if (result == 0)
            throw EWorkerProtocolError("Elevation protocol: search success without entries");
        return static_cast<uint32_t>(result);
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    m_transport.ReadBuffer(bytes.data(), bytes.size());
    // Makes the entry for a new search or reuses the one of a running search. Map nodes don't
    // move, so the reference FindNext holds stays valid.
    TBatch& search = m_searches[&rec];
    search.batch = DecodeSearchBatch(bytes);
    // Entry 0 goes to the caller just below, so FindNext continues with entry 1.
    search.next = 1;
    FillSearchRec(search.batch.entries.front(), rec);
    return static_cast<uint32_t>(result);
}

uint32_t TWorkerProxy::FindFirst(const std::string& pattern, uint32_t flags, foundation::TSearchRecEx& rec)
{
    // A record may be reused without FindClose, so its earlier search is closed first; otherwise
    // the worker's handle would be lost when the map entry is replaced.
    rec.Name.clear();
    FindClose(rec);
    // Not run through Guarded, because a failure must also remove the entry that a half-read reply
    // may have left.
    try
    {
        Send(Request(wrFindFirst, pattern, {}, static_cast<int32_t>(flags)));
        return ReadSearchReply(rec);
    }
    catch (const std::exception& e)
    {
        m_searches.erase(&rec);
        Failed(e);
    }
    return static_cast<uint32_t>(-1);
}

uint32_t TWorkerProxy::FindNext(foundation::TSearchRecEx& rec)
{
    // The record's address is the key, so the caller must pass the same object from FindFirst to
    // FindClose; a copy of it isn't found.
    const auto found = m_searches.find(&rec);
    if (found == m_searches.end())
        return ERROR_INVALID_HANDLE;
    TBatch& search = found->second;
    // With a batch of three entries, FindFirst gives the first, two calls are served here, and the
    // next one asks the worker.
    if (search.next < search.batch.entries.size())
    {
        FillSearchRec(search.batch.entries[search.next++], rec);
        return 0;
    }
    return Guarded(static_cast<uint32_t>(-1),
                   [&]
                   {
                       // Copied before the reply is read, as that may replace the batch together
                       // with its handle.
                       const int64_t handle = search.batch.handle;
                       TWorkerRequest request = Request(wrFindNext);
                       request.numbers[0] = handle;
                       Send(request);
                       const uint32_t result = ReadSearchReply(rec);
                       // The worker answers for the search it was asked about.
                       if (m_searches[&rec].batch.handle != handle)
                           throw EWorkerProtocolError("Elevation protocol: batch of another search");
                       return result;
                   });
}

void TWorkerProxy::FindClose(foundation::TSearchRecEx& rec)
{
    const auto found = m_searches.find(&rec);
    if (found == m_searches.end())
        return;
    // The handle is taken out before the entry is erased, and the entry goes before the sending,
    // so the search is forgotten here even when the worker can't be reached. No reply is read.
    TWorkerRequest request = Request(wrFindClose);
    request.numbers[0] = found->second.batch.handle;
    m_searches.erase(found);
    Guarded(0,
            [&]
            {
                Send(request);
                return 0;
            });
}

void TWorkerProxy::Terminate(DWORD timeoutMs)
{
    // When the read throws, at the pipe's close or the timeout, Guarded logs it and drops the
    // connection, so the caller sees no exception.
    Guarded(0,
            [&]
            {
                TWorkerRequest request = Request(wrStop);
                request.numbers[0] = ::GetCurrentProcessId();
                Send(request);
                // No answer comes: the read ends when the worker's end closes, or the wait runs out.
                uint8_t never = 0;
                m_transport.ReadBuffer(&never, 1, timeoutMs);
                return 0;
            });
}

} // namespace filesources
