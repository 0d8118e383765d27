// Finding the processes that hold a file (the Restart Manager and the system's handle table), closing
// a handle inside another process and ending a process. The searches open every process and
// duplicate every file handle: they run on an operation's thread, never on the main one.
#pragma once

#include "filesources/filesystem/FileUnlockRules.h"

#include <cstdint>
#include <string>

namespace filesources::fileunlock
{

// True when the Restart Manager reports at least one process that holds `path`; `processes` is
// replaced by them.
bool GetFileInUseProcesses(const std::string& path, TProcessInfoArray& processes);
// Adds the holders that the system's handle table shows for `path` after a sharing violation (error
// 32); other errors search nothing. True when the list has entries afterwards.
bool FindFileLockingProcesses(const std::string& path, uint32_t errorCode, TProcessInfoArray& processes);

enum class TRemoteActionResult
{
    Done,
    Failed,
    // The process or the handle is no longer the one found: its id or value now belongs to another
    // program or file, and nothing was done.
    NotTheSame,
};
// Closes the row's handle inside its process, once it is sure that the process is the one found
// (its creation time) and that the handle still names the row's file.
TRemoteActionResult CloseRemoteHandle(const TProcessInfo& process);
// Ends the row's process with exit code 1, once it is sure that it is the process found; waits a
// moment for its handles to close.
TRemoteActionResult TerminateProcessById(const TProcessInfo& process);

// The object type number of file handles, 0 while it is not known; a handle search before then finds
// nothing.
uint16_t FileObjectType() noexcept;
// Finds the number now (on the calling thread) and keeps it.
uint16_t DetermineFileObjectType();
// Start-up: finds the number on a thread of its own.
void StartFileObjectTypeSearch();

} // namespace filesources::fileunlock
