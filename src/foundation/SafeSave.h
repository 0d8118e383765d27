// Whole-file reads and writes for the stores that keep settings and passwords. SafeSaveFile writes a
// temporary file in the target's folder, flushes it to disk and renames it over the target, so that a
// crash or a full disk leaves either the old file or the new one, never a part of either.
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
    RenameFailed,
};

struct SafeSaveResult
{
    SafeSaveStatus status = SafeSaveStatus::Saved;
    std::string message;

    bool Succeeded() const noexcept { return status == SafeSaveStatus::Saved; }
};

// Replaces `fileName` by `bytes`. Saving through a symbolic link replaces the link's final target and
// keeps the link. The old file's owner, security and its hidden, system and archive attributes come
// over to the new one. Never raises; on failure the old file is untouched and no temporary file stays.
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
    WriteTemporary,
    Rename,
};
void SetSafeSaveFault(std::function<bool(SafeSaveStep)> fault);

} // namespace foundation
