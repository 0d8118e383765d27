// The few file primitives that the stores, links and environment units need at the system boundary:
// UTF-8 and UTF-16 conversion, long-path names, attribute and access tests, temporary names, rename.
//
// FIXME: stands in for the shared long-path and file-primitive units; switch the callers to them and
// remove this unit once they are in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation::bridge
{

std::wstring Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::wstring_view text);

// The name as the system takes it: "/" turned into "\", and absolute names longer than the classic
// limit given the "\\?\" (or "\\?\UNC\") prefix.
std::wstring ToLongPathUtf16(std::string_view fileName);

// GetFileAttributesW as a signed word: -1 when the name does not exist.
int32_t FileGetAttr(const std::string& fileName);
bool FileExists(const std::string& fileName);
// Whether the existing file opens for reading (or writing) while others may only read it.
bool FileAccessible(const std::string& fileName, bool forWriting);

// A name in `fileName`'s folder that does not exist yet: `fileName` + "~" + a number + "." + extension.
std::string MakeTempFileName(const std::string& fileName, std::string_view extension);
// Replaces an existing target; the new name is on disk when the call returns.
bool RenameFile(const std::string& oldName, const std::string& newName);
bool RemoveFile(const std::string& fileName);

// 2 for an absolute name ("C:\...", "\\server\..."), 1 for a name relative to a drive's current
// folder ("\..." or "C:..."), 0 for a relative name.
int ClassifyPath(std::string_view path) noexcept;
std::string ExtractFileDir(std::string_view fileName);
// `path` resolved against `baseFolder`, with "." and ".." removed.
std::string MakeAbsolutePath(const std::string& baseFolder, const std::string& path);

} // namespace foundation::bridge
