// An in-memory folder tree for the icon theme tests, and a view of the real disk that hides or ages a
// theme's cache.
#pragma once

#include "fileviews/icons/IconThemeFiles.h"

#include <map>
#include <set>
#include <string>

namespace icons_test
{

// Files are kept by full path and folders are derived from those paths, so a folder exists once a
// file has been added below it. Paths match exactly, case and backslashes included. A test fills
// the tree first and then hands it to a theme, which reads it through the const interface.
class MemoryFiles : public fileviews::icons::IIconThemeFiles
{
public:
    void Add(const std::string& path, std::string bytes, int64_t time = 10)
    {
        m_files[path] = {std::move(bytes), time};
        // Walks back from the last backslash and registers each parent: "B\t\16\a.png" adds
        // "B\t\16", "B\t" and "B". It stops at index 0 because slash - 1 would wrap to npos there
        // and the search would start again from the end.
        for (size_t slash = path.rfind('\\'); slash != std::string::npos && slash > 0;
             slash = path.rfind('\\', slash - 1))
            m_folders.insert(path.substr(0, slash));
    }
    // Sets a time only: DirectoryExists still reports the folder just when a file was added below
    // it.
    void SetFolderTime(const std::string& path, int64_t time) { m_folderTimes[path] = time; }

    bool FileExists(const std::string& path) const override { return m_files.count(path) != 0; }
    bool DirectoryExists(const std::string& path) const override { return m_folders.count(path) != 0; }
    bool ModificationTime(const std::string& path, int64_t& time) const override
    {
        if (auto it = m_files.find(path); it != m_files.end())
            return time = it->second.time, true;
        if (auto it = m_folderTimes.find(path); it != m_folderTimes.end())
            return time = it->second, true;
        // A folder without a time of its own counts as 0, older than a file's default of 10. For
        // an unknown path the result is false and time stays as it was.
        return m_folders.count(path) ? (time = 0, true) : false;
    }
    bool ReadFile(const std::string& path, std::string& bytes) const override
    {
        auto it = m_files.find(path);
        if (it == m_files.end())
            return false;
        bytes = it->second.bytes;
        return true;
    }
    std::vector<std::string> ListDirectory(const std::string& path) const override
    {
        ++listings;
        std::set<std::string> names;
        const std::string prefix = path + "\\";
        // Cuts each path at the next backslash after the prefix: below "B\rv",
        // "B\rv\16\folder.png" gives "16" and "B\rv\index.theme" gives "index.theme", where substr
        // clips the huge count that npos leaves. The set merges a folder name shared by several
        // files.
        for (const auto& [name, file] : m_files)
            if (name.compare(0, prefix.size(), prefix) == 0)
                names.insert(name.substr(prefix.size(), name.find('\\', prefix.size()) - prefix.size()));
        return {names.begin(), names.end()};
    }

    // Counts the listings of absent folders too; mutable because ListDirectory is const.
    mutable int listings = 0;

private:
    struct File
    {
        std::string bytes;
        int64_t time;
    };
    std::map<std::string, File> m_files;
    std::set<std::string> m_folders;
    std::map<std::string, int64_t> m_folderTimes;
};

enum class CacheView
{
    AsItIs,
    Hidden,
    Outdated,
};

// The system's files, with every "icon-theme.cache" hidden or dated before its folder.
class SystemFilesView : public fileviews::icons::IIconThemeFiles
{
public:
    explicit SystemFilesView(CacheView view)
        : m_view(view)
    {
    }

    bool FileExists(const std::string& path) const override { return !Hidden(path) && System().FileExists(path); }
    bool DirectoryExists(const std::string& path) const override { return System().DirectoryExists(path); }
    bool ModificationTime(const std::string& path, int64_t& time) const override
    {
        if (Hidden(path) || !System().ModificationTime(path, time))
            return false;
        // Runs after the system call has filled time, which would otherwise overwrite it.
        // INT64_MIN is below any time a folder can have.
        if (m_view == CacheView::Outdated && IsCache(path))
            time = INT64_MIN;
        return true;
    }
    bool ReadFile(const std::string& path, std::string& bytes) const override
    {
        return !Hidden(path) && System().ReadFile(path, bytes);
    }
    std::vector<std::string> ListDirectory(const std::string& path) const override
    {
        return System().ListDirectory(path);
    }

private:
    static fileviews::icons::IIconThemeFiles& System() { return fileviews::icons::SystemIconThemeFiles(); }
    static bool IsCache(const std::string& path)
    {
        const std::string name = "icon-theme.cache";
        return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
    }
    bool Hidden(const std::string& path) const { return m_view == CacheView::Hidden && IsCache(path); }

    CacheView m_view;
};

} // namespace icons_test
