// Where a file view is and where it has been: the file sources entered one inside the other, and in
// each the paths visited (at most 50) with the name that had the cursor when the path was left. The
// current entry is the source and path the view shows.
#pragma once

#include "filesources/FileSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fileviews
{

using filesources::IFileSourceRef;

class TFileViewHistory
{
public:
    static constexpr int kMaxPaths = 50;

    TFileViewHistory() = default;
    TFileViewHistory(const TFileViewHistory&) = delete;
    TFileViewHistory& operator=(const TFileViewHistory&) = delete;
    ~TFileViewHistory() { Clear(); }

    void Clear() noexcept;
    int Count() const noexcept { return static_cast<int>(m_entries.size()); }

    IFileSourceRef CurrentFileSource() const;
    std::string CurrentPath() const;
    std::string CurrentFilename() const;
    int CurrentFileSourceIndex() const noexcept { return m_currentFileSourceIndex; }
    int CurrentPathIndex() const noexcept { return m_currentPathIndex; }

    // Out-of-range indexes give null, an empty text or 0.
    IFileSourceRef FileSource(int index) const;
    std::string Path(int index, int pathIndex) const;
    std::string Filename(int index, int pathIndex) const;
    int PathsCount(int index) const noexcept;

    void Add(const IFileSourceRef& fileSource, std::string_view path);
    // A new entry after the current one (even for the current source) with these paths and their
    // file names; it becomes current at its last path. Nothing for no paths.
    void AddEntry(const IFileSourceRef& fileSource, const std::vector<std::pair<std::string, std::string>>& paths);
    // Drops the forward part first; the source current now is not entered again.
    void AddFileSource(const IFileSourceRef& fileSource);
    // Nothing without a current entry. Drops the forward part; the path gets its trailing delimiter,
    // and the current path is not added twice.
    void AddPath(std::string_view path);
    void SetFilenameForCurrentPath(std::string_view name);
    // Unchecked: callers pass indexes they took from the history.
    void SetIndexes(int fileSourceIndex, int pathIndex) noexcept;
    void Assign(const TFileViewHistory& other);
    void DeleteAfterCurrent();
    // Leaving a file source: the previous one becomes current with its last path.
    void DeleteFromCurrentFileSource();

private:
    struct Entry
    {
        IFileSourceRef fileSource;
        std::vector<std::string> paths;
        std::vector<std::string> filenames; // parallel to paths
    };

    const Entry* EntryAt(int index) const noexcept;

    std::vector<std::unique_ptr<Entry>> m_entries;
    int m_currentFileSourceIndex = -1;
    int m_currentPathIndex = -1;
};

} // namespace fileviews
