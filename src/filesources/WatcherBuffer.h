// The directory watcher's pure parts: reading the change records that the system writes into a
// watch's buffer, preparing the paths that are watched, and the system notify filter of a watch
// filter. Nothing here calls the system, so it is tested natively and fuzzed.
#pragma once

#include "filesources/FileSourceWatcher.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

struct TWatcherChange
{
    TFSWatcherEventType EventType = fweUnknownChange;
    std::string FileName;
    std::string NewFileName;

    friend bool operator==(const TWatcherChange&, const TWatcherChange&) = default;
};

// The system's action codes in a change record.
enum : uint32_t
{
    kActionAdded = 1,
    kActionRemoved = 2,
    kActionModified = 3,
    kActionRenamedOldName = 4,
    kActionRenamedNewName = 5,
};

// The changes of one completed read: `bytes` is what the system filled (FILE_NOTIFY_INFORMATION
// records chained by their next-entry offsets). No bytes means the buffer overflowed, which gives one
// unknown change. The old name of a rename waits in `oldFileName` until its new-name record arrives,
// which may be in the next read. A record that does not fit in the bytes ends the walk with an unknown
// change: whatever follows can't be trusted, so listeners reload.
std::vector<TWatcherChange> ParseChangeBuffer(std::string_view bytes, std::string& oldFileName);

// Appends one change record as the system writes it (for tests and the fuzzer's seeds): the offset
// of the next record is left 0; ChainChangeRecords links records built this way.
void AppendChangeRecord(std::string& buffer, uint32_t action, std::u16string_view name);
std::string ChainChangeRecords(const std::vector<std::string>& records);

// Removes one trailing separator and turns a bare drive ("C:") into its root ("C:\"). False for an
// empty path and for a bare server name ("\\server"): a server is no directory.
bool PrepareWatchPath(std::string& path);

// FILE_NOTIFY_CHANGE_FILE_NAME and _DIR_NAME for name changes; _ATTRIBUTES, _SIZE and _LAST_WRITE for
// attribute changes.
uint32_t NotifyFilterOf(TFSWatchFilter filter) noexcept;

// Whole-drive mode: the entry `fileName` (relative to the watched drive root `watchPath`) lies directly
// inside `targetPath` (an observer's directory, links resolved, lower case).
bool ObserverAcceptsChange(std::string_view targetPath, std::string_view watchPath, std::string_view fileName);

} // namespace filesources
