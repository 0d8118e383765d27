// The decisions of finding the processes that hold a file, kept free of system calls: which handle
// path stands for the file, how a found holder joins the list, the system's handle list read with
// bounds checks, and the Restart Manager's steps over an interface that tests fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

// A process that holds a file. The row of the unlock window acts on it long after the search, so it
// keeps what tells that the process and the handle are still the ones that were found.
struct TProcessInfo
{
    uint32_t ProcessId = 0;
    uint64_t FileHandle = 0;     // the handle's value inside that process; 0 when not known
    std::string ApplicationName; // what the Restart Manager calls it; empty otherwise
    std::string ExecutablePath;  // empty when not known
    uint64_t CreationTime = 0;   // the process's creation time (FILETIME ticks); 0 when not known
    std::string LockedPath;      // the held file's path as the handle search saw it (with a handle)
};
using TProcessInfoArray = std::vector<TProcessInfo>;

// True when a handle whose path is `handlePath` holds `filePath` or something inside it: the same
// path, or one that continues with "\" after it (a file in a folder being deleted). Without regard to
// case; a longer sibling name does not match.
bool HandlePathMatches(std::string_view handlePath, std::string_view filePath);

// Adds a found holder: an entry of the same process that has no handle yet takes `fileHandle` (when
// there is one) and nothing is appended; otherwise `process` is appended.
void AddLockingProcess(TProcessInfoArray& list, TProcessInfo process);

// One entry of the system's extended handle list.
struct TSystemHandleEntry
{
    uint64_t Object = 0;
    uint64_t ProcessId = 0;
    uint64_t HandleValue = 0;
    uint32_t GrantedAccess = 0;
    uint16_t ObjectTypeIndex = 0;
};
inline constexpr size_t kSystemHandleHeaderSize = 16; // the count and a reserved word
inline constexpr size_t kSystemHandleEntrySize = 40;

// The entries of an extended handle list of `length` bytes; empty when the count claims more entries
// than the bytes hold.
std::vector<TSystemHandleEntry> ParseSystemHandleList(const uint8_t* data, size_t length);
// The object type number of the entry of `processId` and `handleValue`; 0 when there is none.
uint16_t FindObjectType(const std::vector<TSystemHandleEntry>& entries, uint64_t processId, uint64_t handleValue);

// A process the Restart Manager reports as affected.
struct TRestartManagerProcess
{
    uint32_t ProcessId = 0;
    uint64_t StartTime = 0;      // FILETIME ticks
    std::string ApplicationName; // at most 255 characters
};

// What the search learns of a process from one handle opened with limited query rights.
struct TProcessFacts
{
    uint64_t CreationTime = 0;
    std::string ExecutablePath;
};

// The Restart Manager and the process queries its search needs; the system's in the program, a fake
// in tests. Error results are the system's codes, 0 being success.
class IRestartManager
{
public:
    virtual ~IRestartManager() = default;
    virtual bool Available() const = 0;
    virtual uint32_t StartSession(uint32_t& session) = 0;
    virtual uint32_t RegisterFile(uint32_t session, const std::string& path) = 0;
    // Fills `processes` with at most `capacity` entries; more affected processes are an error.
    virtual uint32_t GetList(uint32_t session, uint32_t capacity, std::vector<TRestartManagerProcess>& processes) = 0;
    virtual void EndSession(uint32_t session) = 0;
    // Nothing when the process cannot be opened.
    virtual std::optional<TProcessFacts> QueryProcess(uint32_t processId) = 0;
};

inline constexpr uint32_t kRestartManagerCapacity = 64;

// The processes that hold `path` by the Restart Manager; empty when it is missing or fails, also when
// more than kRestartManagerCapacity processes are affected. An executable path is filled only where
// the process's creation time is the start time reported, so a reused process id is not taken for the
// holder.
TProcessInfoArray CollectRestartManagerProcesses(IRestartManager& manager, const std::string& path);

} // namespace filesources
