// The master's side of one connection to the elevated worker: each call sends one request and reads
// its reply, checking every length the worker sends before it is used. One proxy a thread, so the
// requests of one thread go one after the other and those of different threads in parallel.
#pragma once

#include "filesources/filesystem/Elevation.h"
#include "filesources/filesystem/ElevationProtocol.h"
#include "filesources/filesystem/PipeTransport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace filesources
{

// The worker's pipe of the master process `masterProcessId`.
std::string WorkerPipeName(DWORD masterProcessId);
std::string MasterPipeName(DWORD masterProcessId);

class TWorkerProxy final : public IElevatedWorker
{
public:
    // `check` accepts only the worker this process started (see TPipeTransport).
    explicit TWorkerProxy(TServerCheck check);
    ~TWorkerProxy();

    // The next request opens a fresh connection.
    void Disconnect();
    // Which start of the worker the connection belongs to (kept by GetWorkerProxy).
    uint64_t workerGeneration = 0;

    bool FileExists(const std::string& path) override;
    bool DirectoryExists(const std::string& path) override;
    uint32_t FileGetAttr(const std::string& path, bool followLink) override;
    bool FileGetAttrEx(const std::string& path, foundation::TFileAttributeDataEx& data) override;
    bool FileSetAttr(const std::string& path, uint32_t attributes) override;
    bool FileSetTime(const std::string& path, uint64_t modification, uint64_t creation, uint64_t lastAccess) override;
    bool FileSetReadOnly(const std::string& path, bool readOnly) override;
    foundation::TAttrCopyOptions FileCopyAttr(const std::string& source, const std::string& target,
                                              foundation::TAttrCopyOptions options) override;
    HANDLE FileOpen(const std::string& path, uint32_t mode) override;
    HANDLE FileCreate(const std::string& path, uint32_t mode) override;
    bool FileCopy(const std::string& source, const std::string& target, uint32_t options,
                  foundation::TFileCopyProgress progress, void* data) override;
    bool DeleteFile(const std::string& path) override;
    bool RemoveDirectory(const std::string& path) override;
    bool RenameFile(const std::string& oldPath, const std::string& newPath) override;
    bool CreateDirectory(const std::string& path) override;
    bool CreateHardLink(const std::string& existingName, const std::string& linkName) override;
    bool CreateSymbolicLink(const std::string& target, const std::string& linkName, int32_t targetAttributes) override;
    uint32_t FindFirst(const std::string& pattern, uint32_t flags, foundation::TSearchRecEx& rec) override;
    uint32_t FindNext(foundation::TSearchRecEx& rec) override;
    void FindClose(foundation::TSearchRecEx& rec) override;
    // Asks the worker to end and waits for its end of the pipe to close, `timeoutMs` at most.
    void Terminate(DWORD timeoutMs);

private:
    struct TBatch
    {
        TSearchBatch batch;
        size_t next = 0;
    };
    // Sends the request and reads the 32-bit result and error; the initial result when the worker
    // can't be reached.
    int32_t RequestResult(const TWorkerRequest& request, int32_t initial);
    HANDLE RequestHandle(int32_t code, const std::string& path, uint32_t mode);
    void Send(const TWorkerRequest& request);
    int32_t ReadInt32();
    // The 32-bit result and error of a reply; the error becomes the thread's last error.
    int32_t ReadResult();
    // Runs one exchange; when talking fails, the initial result with the last error as it was.
    template <class Result, class Talk> Result Guarded(Result initial, Talk&& talk);
    // Reads the result and the batch of a search reply into `rec`.
    uint32_t ReadSearchReply(foundation::TSearchRecEx& rec);
    // Logs what broke and drops the connection, so the next request starts afresh.
    void Failed(const std::exception& e);

    TPipeTransport m_transport;
    // The searches this thread runs in the worker, by their record; each holds its current batch.
    std::map<const foundation::TSearchRecEx*, TBatch> m_searches;
};

// Fills the fields of a search record that a batch carries.
void FillSearchRec(const TSearchEntry& entry, foundation::TSearchRecEx& rec);

} // namespace filesources
