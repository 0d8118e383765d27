// Whole-file routines that the rest of the program calls by name: copying a file through streams,
// deleting a file or a folder tree, writing a line to an open file, creating a folder with its
// parents, the next free name for a copy, guessing whether a file is text and reading a whole file.
#pragma once

#include "foundation/ResourceStrings.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation
{

inline const ResourceString rsCopyNameTemplate{"ulng.rscopynametemplate", "Copy (%d) %s"};
inline const ResourceString rsMsgErrCannotCopyFile{"ulng.rsmsgerrcannotcopyfile", "Cannot copy file %s to %s"};
inline const ResourceString rsOptTypeOfDuplicatedRename{
    "ulng.rsopttypeofduplicatedrename",
    "RV legacy - Copy (x) filename.ext;Windows - filename (x).ext;Other - filename(x).ext"};

// What these routines need of the file sources and dialogs; each null member keeps its stand-in.
struct FileProcedureServices
{
    // The local file system's delete operation, run to its end in the calling thread, skipping
    // errors and deleting read-only, hidden and system entries without asking. Stand-in: a plain
    // recursive delete that removes links without following them.
    void (*deleteTree)(const std::string& path) = nullptr;
    // Opens a file, retrying through the elevated worker when access is denied. Stand-in: FileOpen.
    HANDLE (*fileOpenUac)(std::string_view name, uint32_t mode) = nullptr;
    // An error box titled "Error" with one OK button. Stand-in: the system's message box.
    void (*showError)(const std::string& text) = nullptr;
};

void SetFileProcedureServices(const FileProcedureServices& services);
// The services set now, so that one of them can be replaced alone.
FileProcedureServices GetFileProcedureServices();

// False when the source does not exist, when opening, reading or writing fails (after an error box),
// or when the attributes could not be copied.
bool CopyFileStreamed(const std::string& source, const std::string& target, bool append);
void DeleteFileOrFolderTree(const std::string& path);
// The text and CR LF at the handle's position; false when not all of it was written.
bool FileWriteLine(HANDLE handle, std::string_view text);
// True when the folder and all its parents exist afterwards; false for an empty path. Server and share
// of a network path are never created.
bool ForceDirectories(std::string_view path);
// The first name of the configured copy-name style that does not exist yet.
std::string MakeCopyName(const std::string& name, bool isFolder);
// No control characters other than TAB, LF, FF, CR and 0x1A in the first 4096 bytes (byte-order marks
// honoured); false when the file cannot be opened.
bool LooksLikeTextFile(const std::string& name);
// Empty when the file cannot be opened or read completely.
std::string ReadFileToString(const std::string& name);

} // namespace foundation
