// Paths written with variables, so that a portable installation keeps working when it moves: the
// program and configuration folders ("%NAVIGATOR_PATH%", "%RV_CONFIG_PATH%"), the %-variable list of
// special folders that the configuration keeps, and environment variables. Also the small path
// questions of file lists and the shortening of a path to a width.
#pragma once

#include "foundation/Masks.h"
#include "foundation/PathUtils.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

// The ordered %-variable list that ExpandVariables walks (the configuration's special directories).
// Names carry both percent signs; paths are folders as the system reports them.
class PathVariableList
{
public:
    virtual ~PathVariableList() = default;
    virtual size_t VariableCount() const = 0;
    virtual const std::string& VariableName(size_t index) const = 0;
    virtual const std::string& VariablePath(size_t index) const = 0;
    // The date variable's value is renewed through this.
    virtual void SetVariablePath(size_t index, std::string path) = 0;
};

// ExpandVariables may run on any thread; whoever changes the registered list holds this lock while
// doing so.
std::unique_lock<std::mutex> LockPathVariables();
// Call with the lock not held. Unregistering clears only a list that is still the registered one.
void SetPathVariableList(PathVariableList* list);
void UnregisterPathVariableList(const PathVariableList* list);
// The owner of the registered list has filled it anew (the date variable back at its placeholder):
// the next expansion renews the date. Call with the lock held.
void PathVariablesRefilled(const std::unique_lock<std::mutex>& lock);
// The program folder and the configuration folder (with or without their trailing '\').
void SetPathVariableFolders(std::string_view programFolder, std::string_view configFolder);

constexpr const char* kTodaysDateVariable = "%RV_TODAYSDATE%";
// "%d-%2.2d-%2.2d" of the date: 2026-12-20.
std::string FormatVariableDate(int year, int month, int day);

// The folder variables (every occurrence, any case), the list variables (the list's case) and then
// the environment variables expanded; a text without '%' is returned as it is.
std::string ExpandVariables(std::string_view text);
// '/' becomes '\', then only the first "%NAVIGATOR_PATH%" and the first "%RV_CONFIG_PATH%" (any case).
std::string ExpandPathVariables(std::string_view path);
// '/' becomes '\', then the first occurrence of the program folder and of the configuration folder
// becomes its variable (case-sensitive).
std::string ReplacePathsWithVariables(std::string_view path);
// The full form for file operations: URLs stay; variables expanded; a path with a folder part made
// absolute against the program's current folder (dot segments only, on a network drive).
std::string ExpandFullPath(std::string_view path);

inline std::string PathForDisplay(std::string_view path)
{
    return std::string(path);
}
inline std::string PathFromUserInput(std::string_view path)
{
    return std::string(path);
}

// The canvas's text width in pixels.
using TextWidthFunc = std::function<int(std::string_view text)>;
// A form of the path that fits `width` pixels: middle folders become "..", and a last component that
// is still too wide is cut and ends in "...". Unchanged for a width of 0 or less.
std::string ShortenPathToWidth(std::string_view path, const TextWidthFunc& textWidth, int width);

// Whether `path` equals or lies below any folder of the `delimiter`-separated list (UTF-8 upper case).
bool IsInAnyPath(std::string_view folders, std::string_view path, char delimiter);
// The name with its extension replaced by ".exe", or ".exe" appended when it has none.
std::string EnsureExeExtension(std::string_view fileName);

// The file-list questions work on any list with GetCount() and GetItem(index) that gives files with
// GetFullPath(), GetName(), GetPath() and SetPath(), IsDirectory() and IsLinkToDirectory(), and a list
// path (GetPath(), SetPath()).

// True when the path is a non-directory entry of the list, or equals or lies below a directory entry.
template <class Files> bool IsPathInFileList(const Files& files, std::string_view path)
{
    for (size_t i = 0; i < static_cast<size_t>(files.GetCount()); ++i)
    {
        const auto& file = *files.GetItem(i);
        const std::string fullPath = file.GetFullPath();
        if (file.IsDirectory() || file.IsLinkToDirectory())
        {
            if (IsPathWithin(fullPath, path, PathDepth::Any, PathEquality::Allowed))
                return true;
        }
        else if (FileNamesEqual(fullPath, path))
            return true;
    }
    return false;
}

namespace detail
{
// Whether `entry` applies to the file: its mask list (";"), against the full path for an absolute
// entry and the name otherwise; an entry ending in '\' applies to folders only.
bool EntryMatchesFile(std::string entry, const std::string& fullPath, const std::string& name, bool isDirectory);
} // namespace detail

template <class File> bool FileMatchesPathList(const File& file, const std::vector<std::string>& entries)
{
    const std::string fullPath = file.GetFullPath();
    const std::string name = file.GetName();
    const bool isDirectory = file.IsDirectory() || file.IsLinkToDirectory();
    for (const std::string& entry : entries)
    {
        if (detail::EntryMatchesFile(entry, fullPath, name, isDirectory))
            return true;
    }
    return false;
}

// Paths made relative to `newBase` when the list lies at or below it, else moved under it.
template <class Files> void RebaseFileList(std::string_view newBase, Files& files)
{
    const std::string oldBase = files.GetPath();
    if (IsPathWithin(newBase, oldBase, PathDepth::Any, PathEquality::Allowed))
    {
        for (size_t i = 0; i < static_cast<size_t>(files.GetCount()); ++i)
        {
            auto& file = *files.GetItem(i);
            file.SetPath(StripBasePath(newBase, file.GetPath()));
        }
        files.SetPath(StripBasePath(newBase, oldBase));
        return;
    }
    std::string base(newBase);
    if (!base.empty() && base.back() != '\\')
        base += '\\';
    for (size_t i = 0; i < static_cast<size_t>(files.GetCount()); ++i)
    {
        auto& file = *files.GetItem(i);
        file.SetPath(base + StripBasePath(oldBase, file.GetPath()));
    }
    files.SetPath(base);
}

namespace detail
{
// The system's environment expansion (ExpandEnvironmentStringsW on Windows); the text unchanged on
// failure or when the result would not fit 32,767 units.
std::string ExpandEnvironment(const std::string& text);
// Whether the drive of "X:\" is a network drive.
bool IsNetworkDrive(std::string_view driveRoot);
// The system's full-path expansion of a path that holds a folder part.
std::string SystemFullPath(const std::string& path);
} // namespace detail

} // namespace foundation
