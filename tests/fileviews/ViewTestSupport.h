// A local file source of our own for the navigation, configuration, live-update and selection tests:
// its "disk" is a table of files, its watcher and its listeners count what is registered, and it can
// refuse working directories. Beside it a headless view whose cursor is a name.
#pragma once

#include "FileViewsTestSupport.h"
#include "filesources/FileSourceListOperation.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileView.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fileviewstest
{

// Nothing here watches a real folder or fires an event: a test plays the change itself by calling
// the stored handler.
class TCountingWatcher : public TFileSourceWatcher
{
public:
    bool CanWatch(std::string_view) override { return true; }
    bool AddWatch(std::string_view path, TFSWatchFilter, TFSWatcherEvent handler, void*) override
    {
        // A multimap keeps duplicates, so the same path and handler added twice need two removals.
        watches.emplace(std::string(path), handler);
        lastHandler = handler;
        return true;
    }
    void RemoveWatch(std::string_view path, TFSWatcherEvent handler) override
    {
        // Takes out one registration that matches both path and handler. The return right after
        // erase matters, because the erased iterator must not be advanced.
        const auto [first, last] = watches.equal_range(std::string(path));
        for (auto it = first; it != last; ++it)
            if (it->second == handler)
            {
                watches.erase(it);
                return;
            }
        // Reached when no registration matched, so a test can tell an unbalanced removal from a
        // proper one.
        ++strayRemovals;
    }
    std::multimap<std::string, TFSWatcherEvent> watches;
    // Stays set after RemoveWatch, so it may name a handler that is no longer registered.
    TFSWatcherEvent lastHandler;
    int strayRemovals = 0;
};

// The operation refers to the source and the source creates the operation, so one of them has to
// be declared ahead.
class TDiskSource;

// The listeners a source holds, as its callers see them (the base may re-add through Remove).
class TListenerCount
{
public:
    // A listener already present is not added again, so the count is the number of distinct
    // listeners.
    void Add(const TFileSourceEventListener& listener)
    {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            m_listeners.push_back(listener);
    }
    void Remove(const TFileSourceEventListener& listener) { std::erase(m_listeners, listener); }
    // Lets a test compare the counter directly with a number.
    operator int() const noexcept { return static_cast<int>(m_listeners.size()); }
    // Forgets the count only; the source itself keeps its listeners.
    void Reset() { m_listeners.clear(); }

private:
    std::vector<TFileSourceEventListener> m_listeners;
};

class TDiskListOperation : public TFileSourceListOperation
{
public:
    TDiskListOperation(TDiskSource& source, std::string_view path);
    const char* ClassName() const noexcept override { return "TDiskListOperation"; }

protected:
    void MainExecute() override;

private:
    TDiskSource& m_source;
};

// Derived from the local file system so that the view watches it and saves it in its history.
class TDiskSource : public TFileSystemFileSource
{
public:
    explicit TDiskSource(std::string className = "TDiskSource")
        : TFileSystemFileSource(std::move(className))
    {
        // The shared local source is the one with the empty address: this one must never be taken for it.
        SetCurrentAddress("test-disk");
    }
    // The method is const but callers need a watcher they can change, hence the cast. The watcher
    // is a member of the source and lives no longer than it.
    TFileSourceWatcher* GetWatcher() const override { return const_cast<TCountingWatcher*>(&watcher); }
    // Only an exact match with an entry of refusedPaths fails. The working directory of the
    // process is left alone in both cases.
    bool SetCurrentWorkingDirectory(std::string_view path) override
    {
        return refusedPaths.count(std::string(path)) == 0;
    }
    // Skips the override of the file system source and uses the general rule of TFileSource.
    std::string GetParentDir(std::string_view path) const override { return TFileSource::GetParentDir(path); }
    TFileSourceOperationTypes GetOperationsTypes() const override { return {fsoList}; }
    TFilePropertiesTypes GetSupportedFileProperties() const override
    {
        return {fpName, fpSize, fpAttributes, fpModificationTime, fpLastAccessTime};
    }
    TFilePropertiesTypes GetRetrievableFileProperties() const override { return retrievable; }
    TFileSourceProperties GetProperties() const override { return {fspTopLevel, fspNoBackground}; }
    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override
    {
        // Counts operations created, whether or not they are run afterwards.
        ++listings;
        return std::make_unique<TDiskListOperation>(*this, path);
    }
    void RetrieveProperties(TFile& file, const TFilePropertiesTypes& types, const std::vector<std::string>&) override
    {
        if (!file.IsNameValid())
            return;
        const auto found = disk.find(file.GetFullPath());
        // A file taken off the disk after it was listed ends here, as a real file deleted in the
        // meantime would.
        if (found == disk.end())
            throw EFileNotFound(file.GetFullPath());
        // Fills in only what was asked for and is still missing: the name and properties the file
        // already has are left as they are. The values are cloned because the disk keeps its own.
        for (int type = 0; type < kFixedFilePropertyCount; ++type)
        {
            const auto propertyType = static_cast<TFilePropertyType>(type);
            if (type != fpName && types.Contains(propertyType) && !file.GetProperty(propertyType))
                if (const TFileProperty* property = found->second->GetProperty(propertyType))
                    file.SetProperty(propertyType, property->Clone());
        }
    }
    void AddEventListener(TFileSourceEventListener listener) override
    {
        TFileSystemFileSource::AddEventListener(listener);
        listeners.Add(listener);
    }
    void RemoveEventListener(TFileSourceEventListener listener) override
    {
        // Counted out before the base runs: if the base adds the listener again during its call,
        // that one stays counted. The other order would erase it from the count.
        listeners.Remove(listener);
        TFileSystemFileSource::RemoveEventListener(listener);
    }

    // Puts a file on the disk (replacing one of the same name).
    void Put(std::unique_ptr<TFile> file) { disk[file->GetFullPath()] = std::move(file); }
    void Put(std::string_view name, uint32_t attributes = kArchive, int64_t size = 0, double modified = 45000.0,
             std::string_view path = "C:\\dir\\")
    {
        Put(MakeFile(name, attributes, size, modified, path));
    }
    // Sends no event, so a view learns of it only through a handler the test calls or a new
    // listing. An unknown path is ignored.
    void Drop(const std::string& fullPath) { disk.erase(fullPath); }

    // Keyed by full path, compared with case. The map's order is also the order in which a listing
    // delivers the files.
    std::map<std::string, std::unique_ptr<TFile>> disk;
    TCountingWatcher watcher;
    std::set<std::string> refusedPaths;
    TFilePropertiesTypes retrievable;
    int listings = 0;
    TListenerCount listeners;
};

// Defined after TDiskSource because converting its address to the base type needs the complete
// class.
inline TDiskListOperation::TDiskListOperation(TDiskSource& source, std::string_view path)
    : TFileSourceListOperation(IFileSourceRef(&source), path)
    , m_source(source)
{
}

inline void TDiskListOperation::MainExecute()
{
    m_files = std::make_unique<TFiles>(m_path);
    // The folder must match exactly, so listing "C:\dir\" yields "C:\dir\a.txt" but not
    // "C:\dir\sub\b.txt". Clones go into the list, so changes made to them never reach the disk's
    // table.
    for (const auto& [fullPath, file] : m_source.disk)
        if (file->GetPath() == m_path)
            m_files->Add(file->Clone());
}

// An archive as far as moving goes: an address, a root of its own, no watcher.
class TArchiveLikeSource : public TFileSource
{
public:
    explicit TArchiveLikeSource(std::string address)
        : TFileSource("TArchiveLikeSource")
    {
        SetCurrentAddress(std::move(address));
    }
    void AddEventListener(TFileSourceEventListener listener) override
    {
        TFileSource::AddEventListener(listener);
        listeners.Add(listener);
    }
    void RemoveEventListener(TFileSourceEventListener listener) override
    {
        // Same order as in TDiskSource: out of the count first, then out of the base.
        listeners.Remove(listener);
        TFileSource::RemoveEventListener(listener);
    }
    TListenerCount listeners;
};

// A headless view whose cursor is a name of the shown list.
class THeadlessView : public TFileView
{
public:
    explicit THeadlessView(TFileViewFlags flags)
        : TFileView(flags)
    {
    }
    ~THeadlessView() override { Close(); }

    // Finds the cursor anew at each call, so it survives a reload as long as the name is still
    // listed. The result is null when no shown file has that name, and the first match when
    // several do.
    TDisplayFile* GetActiveDisplayFile() const override
    {
        for (TDisplayFile* file : Files().List())
            if (file->FSFile() && file->FSFile()->GetName() == active)
                return file;
        return nullptr;
    }

    using TFileView::ApplyFilter;
    using TFileView::BeforeChangePath;
    using TFileView::InsertFile;
    using TFileView::MarkAsUpdated;
    using TFileView::MutableHistory;
    using TFileView::NeededProperties;
    using TFileView::PendingChangesTimer;
    using TFileView::PendingChangesTimerFired;
    using TFileView::SetAllFiles;
    using TFileView::UpdatedFilesTimer;
    using TFileView::UpdatedFilesTimerFired;

    std::string active;
    std::vector<std::string> focused; // what SetActiveFile was given
    int selectionChanges = 0;
    int displayChanges = 0;
    int listsLoaded = 0;
    // The pointers are not owned; they tell which rows were redrawn and may outlive those rows
    // after a reload.
    std::vector<const TDisplayFile*> redrawn;

protected:
    void EnsureDisplayProperties() override {}
    void RedrawFile(TDisplayFile* file) override { redrawn.push_back(file); }
    void Redraw() override {}
    void UpdateColor() override {}
    void DoSelectionChanged() override { ++selectionChanges; }
    void DisplayFileListChanged() override { ++displayChanges; }
    void AfterMakeFileList() override
    {
        // The base finishes its work first, so listsLoaded counts completed loads.
        TFileView::AfterMakeFileList();
        ++listsLoaded;
    }
    void SetActiveFile(std::string_view name) override
    {
        // The name is taken even if no such file is shown; GetActiveDisplayFile then returns null.
        // Repeated calls with one name are all logged in focused.
        active = name;
        focused.emplace_back(name);
    }
    // Only the history moves: active and focused stay as they were.
    void ChangePathAndSetActiveFile(std::string_view path) override { MutableHistory().AddPath(path); }
};

} // namespace fileviewstest
