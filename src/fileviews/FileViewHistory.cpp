/*
 * Keeps the history as a list of file sources, each with parallel lists of paths and file names,
 * and two indexes that mark the current place. Going back through SetIndexes leaves the later
 * entries where they are; the next source or path added cuts them off through DeleteAfterCurrent
 * before it is appended. A newly added source has no path yet and the path index is -1, so AddPath
 * has to follow before CurrentPath gives a text. The lookups by index go through EntryAt, which
 * answers an index out of range with null.
 */
#include "fileviews/FileViewHistory.h"

namespace fileviews
{

void TFileViewHistory::Clear() noexcept
{
    // Last to first, as the sources were entered one inside the other.
    while (!m_entries.empty())
        m_entries.pop_back();
    m_currentFileSourceIndex = -1;
    m_currentPathIndex = -1;
}

const TFileViewHistory::Entry* TFileViewHistory::EntryAt(int index) const noexcept
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_entries[static_cast<size_t>(index)].get();
}

IFileSourceRef TFileViewHistory::CurrentFileSource() const
{
    return FileSource(m_currentFileSourceIndex);
}

std::string TFileViewHistory::CurrentPath() const
{
    return Path(m_currentFileSourceIndex, m_currentPathIndex);
}

std::string TFileViewHistory::CurrentFilename() const
{
    return Filename(m_currentFileSourceIndex, m_currentPathIndex);
}

IFileSourceRef TFileViewHistory::FileSource(int index) const
{
    const Entry* entry = EntryAt(index);
    return entry ? entry->fileSource : IFileSourceRef();
}

std::string TFileViewHistory::Path(int index, int pathIndex) const
{
    const Entry* entry = EntryAt(index);
    if (entry == nullptr || pathIndex < 0 || pathIndex >= static_cast<int>(entry->paths.size()))
        return {};
    return entry->paths[static_cast<size_t>(pathIndex)];
}

std::string TFileViewHistory::Filename(int index, int pathIndex) const
{
    const Entry* entry = EntryAt(index);
    if (entry == nullptr || pathIndex < 0 || pathIndex >= static_cast<int>(entry->filenames.size()))
        return {};
    return entry->filenames[static_cast<size_t>(pathIndex)];
}

int TFileViewHistory::PathsCount(int index) const noexcept
{
    const Entry* entry = EntryAt(index);
    return entry ? static_cast<int>(entry->paths.size()) : 0;
}

void TFileViewHistory::Add(const IFileSourceRef& fileSource, std::string_view path)
{
    // The source goes first, because AddPath appends to whichever source is current. For the
    // source that is current already, the path simply joins its list.
    AddFileSource(fileSource);
    AddPath(path);
}

void TFileViewHistory::AddEntry(const IFileSourceRef& fileSource,
                                const std::vector<std::pair<std::string, std::string>>& paths)
{
    if (paths.empty())
        return;
    if (m_currentFileSourceIndex >= 0)
        DeleteAfterCurrent();
    auto entry = std::make_unique<Entry>();
    entry->fileSource = fileSource;
    m_entries.push_back(std::move(entry));
    m_currentFileSourceIndex = Count() - 1;
    m_currentPathIndex = -1;
    for (const auto& [path, filename] : paths)
    {
        // Equal paths in a row collapse into one entry that keeps the last file name given, and of
        // more than 50 paths the last 50 remain.
        AddPath(path);
        SetFilenameForCurrentPath(filename);
    }
}

void TFileViewHistory::AddFileSource(const IFileSourceRef& fileSource)
{
    if (m_currentFileSourceIndex >= 0)
    {
        // Done before the comparison, so entering the current source again still cuts off the
        // forward part.
        DeleteAfterCurrent();
        const IFileSourceRef& current = m_entries[static_cast<size_t>(m_currentFileSourceIndex)]->fileSource;
        if (current && current->Equals(fileSource))
            return;
    }
    auto entry = std::make_unique<Entry>();
    entry->fileSource = fileSource;
    m_entries.push_back(std::move(entry));
    m_currentFileSourceIndex = Count() - 1;
    m_currentPathIndex = -1;
}

void TFileViewHistory::AddPath(std::string_view path)
{
    if (m_currentFileSourceIndex < 0)
        return;
    DeleteAfterCurrent();
    std::string stored(path);
    // With the delimiter added, "C:\Temp" and "C:\Temp\" compare as the same path below. An empty
    // path stays empty.
    if (!stored.empty() && stored.back() != '\\' && stored.back() != '/')
        stored.push_back('\\');
    Entry& entry = *m_entries[static_cast<size_t>(m_currentFileSourceIndex)];
    if (!entry.paths.empty() && m_currentPathIndex >= 0 &&
        entry.paths[static_cast<size_t>(m_currentPathIndex)] == stored)
        return;
    entry.paths.push_back(std::move(stored));
    entry.filenames.emplace_back();
    // The cut above made the current path the last one. With 50 paths the index is 49; the new
    // path lands at 50, and dropping the oldest moves it to 49, so the index is already right.
    // Both lists lose their first element together to stay parallel.
    if (static_cast<int>(entry.paths.size()) > kMaxPaths)
    {
        entry.paths.erase(entry.paths.begin());
        entry.filenames.erase(entry.filenames.begin());
    }
    else
    {
        ++m_currentPathIndex;
    }
}

void TFileViewHistory::SetFilenameForCurrentPath(std::string_view name)
{
    // EntryAt gives a const entry, which serves for the range check only; the write goes through
    // m_entries.
    const Entry* entry = EntryAt(m_currentFileSourceIndex);
    if (entry == nullptr || m_currentPathIndex < 0 || m_currentPathIndex >= static_cast<int>(entry->filenames.size()))
        return;
    m_entries[static_cast<size_t>(m_currentFileSourceIndex)]->filenames[static_cast<size_t>(m_currentPathIndex)] = name;
}

void TFileViewHistory::SetIndexes(int fileSourceIndex, int pathIndex) noexcept
{
    m_currentFileSourceIndex = fileSourceIndex;
    m_currentPathIndex = pathIndex;
}

void TFileViewHistory::Assign(const TFileViewHistory& other)
{
    // Without this check Clear would empty the very history that is to be copied.
    if (&other == this)
        return;
    Clear();
    // Each entry is copied into a new one, so later changes to the paths of one history do not
    // show in the other.
    for (const auto& entry : other.m_entries)
        m_entries.push_back(std::make_unique<Entry>(*entry));
    m_currentFileSourceIndex = other.m_currentFileSourceIndex;
    m_currentPathIndex = other.m_currentPathIndex;
}

void TFileViewHistory::DeleteAfterCurrent()
{
    if (m_currentFileSourceIndex < 0 || m_currentFileSourceIndex >= Count())
        return;
    while (Count() > m_currentFileSourceIndex + 1)
        m_entries.pop_back();
    Entry& entry = *m_entries[static_cast<size_t>(m_currentFileSourceIndex)];
    // A path index of -1 gives 0 here, so a source without a current path loses all its paths.
    const size_t keep = static_cast<size_t>(m_currentPathIndex + 1);
    if (entry.paths.size() > keep)
    {
        entry.paths.resize(keep);
        entry.filenames.resize(keep);
    }
}

void TFileViewHistory::DeleteFromCurrentFileSource()
{
    if (m_currentFileSourceIndex < 0)
        return;
    // The current source goes as well, with those after it. With three sources and index 1,
    // sources 2 and 1 are dropped and source 0 becomes current; when none is left, both indexes
    // end at -1.
    while (Count() > m_currentFileSourceIndex)
        m_entries.pop_back();
    m_currentFileSourceIndex = Count() - 1;
    m_currentPathIndex = m_currentFileSourceIndex >= 0 ? PathsCount(m_currentFileSourceIndex) - 1 : -1;
}

} // namespace fileviews
