// Whole-file reads and writes for the stores that keep settings and passwords and for the editor and
// the differ. SafeSaveFile never lets the old bytes go before a complete copy of them is on disk: a new
// file is written under a temporary name and renamed into place; an existing one is copied beside
// itself, then written into, so that it stays the same file (its links, streams, security and, under
// Wine, its mode), and the copy is removed once the new bytes are on disk.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace foundation
{

enum class SafeSaveStatus
{
    Saved,
    NoFileName,
    // The target exists but may not be written (read-only, locked, no rights).
    NotWritable,
    // The target is a link whose chain ends nowhere.
    BrokenLink,
    // The temporary file could not be written; `message` says why.
    WriteFailed,
    // The new bytes could not take the old ones' place. The old bytes are back in the file; where
    // even that failed, `message` names the copy that holds them.
    RenameFailed,
};

struct SafeSaveResult
{
    SafeSaveStatus status = SafeSaveStatus::Saved;
    std::string message;

    bool Succeeded() const noexcept { return status == SafeSaveStatus::Saved; }
};

// Replaces the contents of `fileName` by `bytes`. Saving through a symbolic link writes the link's final
// target and keeps the link; every hard link of the file shows the new bytes; the file's attributes,
// owner, security and streams stay. Never raises; on failure the old bytes are in the file and no
// temporary file stays (unless it is the only place left that holds them, see RenameFailed).
SafeSaveResult SafeSaveFile(const std::string& fileName, std::string_view bytes) noexcept;

// Creates or truncates `fileName` (others may only read it meanwhile), writes `bytes` and flushes them
// to disk. Raises EFCreateError or EWriteError with the system's error text.
void WriteFileFlushed(const std::string& fileName, std::string_view bytes);

enum class FileSharing
{
    // Others may read the file meanwhile, not change it.
    DenyWrite,
    DenyNone,
};

// The whole file. Raises EFOpenError with the system's error text, or EReadError.
std::string ReadWholeFile(const std::string& fileName, FileSharing sharing = FileSharing::DenyWrite);

// For tests: `fault` is asked before each step and makes it fail as a full disk or a locked target
// would when it answers true. An empty function removes the fault.
enum class SafeSaveStep
{
    // Writing beside the target: the new file under its temporary name, or the copy of the old bytes.
    WriteTemporary,
    // The new bytes taking the old ones' place: the rename of a new file, or the write into an
    // existing one, which then fails half-way.
    Replace,
    Rename = Replace,
    // Putting the old bytes back from the copy after a failed write into the file.
    Restore,
};
void SetSafeSaveFault(std::function<bool(SafeSaveStep)> fault);

} // namespace foundation
