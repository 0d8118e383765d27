/*
 * Answers the system questions of path expansion through Windows calls. SystemFullPath first
 * anchors a path to the program's own current folder, then lets Windows normalize it.
 */
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathVariables.h"
#include "foundation/SystemText.h"

#include <windows.h>

#include <vector>

namespace foundation::detail
{

std::string ExpandEnvironment(const std::string& text)
{
    return ExpandEnvironmentText(text);
}

bool IsNetworkDrive(std::string_view driveRoot)
{
    const std::string root(driveRoot);
    return ::GetDriveTypeA(root.c_str()) == DRIVE_REMOTE;
}

std::string SystemFullPath(const std::string& path)
{
    // The program keeps its own current folder: relative paths start there, not in the process's.
    std::string absolute = path;
    const std::string current = GetCurrentDir();
    // With "D:\Work" as current folder, "a\b.txt" becomes "D:\Work\a\b.txt". A single leading '\'
    // takes only the root of that folder, while "\\server" stays as it is.
    if (ClassifyPath(path) != PathKind::Absolute)
        absolute = (current.empty() || current.back() == '\\' ? current : current + '\\') + path;
    else if (path.size() >= 1 && path[0] == '\\' && (path.size() < 2 || path[1] != '\\'))
        absolute = GetRootOfPath(current) + path; // the root of the current drive
    const std::wstring wide = WideFromUtf8(absolute);
    std::vector<wchar_t> buffer(32768);
    const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    // Zero means failure, and a length at or above the buffer size means the result did not fit;
    // both return the anchored path without normalizing it.
    if (length == 0 || length >= buffer.size())
        return absolute;
    return Utf8FromWide(std::wstring_view(buffer.data(), length));
}

} // namespace foundation::detail
