// A loaded list follows the directory watcher in place. How it works: the first five events of a
// burst (events less than 500 ms apart) are applied at once; later ones are queued, coalesced by name
// and applied together every 500 ms; a queue longer than a quarter of the list or than 100 events
// is replaced by one reload. Each applied change re-reads the one file from its source, places it by
// the position settings, filters it and highlights it for half a second. Main thread only.
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileListFilter.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Masks.h"
#include "foundation/PathUtils.h"
#include "platform/framework/Application.h"

#include <algorithm>
#include <climits>

// The system headers name these as macros; the file sources mean their own methods.
#undef GetObject

namespace fileviews
{

using filesources::TFSWatcherEventData;

namespace
{

// A gap longer than this between two events ends a burst, and the count of quick events starts
// again.
constexpr uint64_t kQuickEventsMs = 500;
constexpr int kQuickEvents = 5;
constexpr unsigned kPendingChangesMs = 500;
constexpr size_t kMaxPendingEvents = 100;
// The highlight falls from 100 by 10 at each tick, so ten ticks of 50 ms bring it to 0.
constexpr unsigned kUpdatedFilesMs = 50;
constexpr int kFadeStep = 10;

// A stored position out of range counts as the sorted one (2 for both settings), reported once a
// value so that a burst of events does not flood the log.
int32_t CheckedPosition(int32_t value, int32_t highest, const char* name, int32_t& reported)
{
    if (value >= 0 && value <= highest)
        return value;
    if (reported != value)
    {
        reported = value;
        foundation::LogDebug("Unsupported ", name, " setting ", value, ": the sorted position is used.");
    }
    return 2;
}

bool IsDirectoryEntry(const TDisplayFile& file)
{
    const filesources::TFile* fsFile = file.FSFile();
    // A link to a folder counts as a folder, so InsertFile places both alike.
    return fsFile && (fsFile->IsDirectory() || fsFile->IsLinkToDirectory());
}

} // namespace

TWatcherPositions ConfiguredWatcherPositions()
{
    // Kept from call to call, so that each setting remembers the unsupported value it reported
    // last; INT32_MIN stands for none.
    static int32_t s_reportedNew = INT32_MIN;
    static int32_t s_reportedUpdated = INT32_MIN;
    const config::TMainSettings& settings = FileViewSettings();
    return {
        CheckedPosition(settings.filesViewsSortingNewFilesPosition, 3, "NewFilesPosition", s_reportedNew),
        CheckedPosition(settings.filesViewsSortingUpdatedFilesPosition, 2, "UpdatedFilesPosition", s_reportedUpdated)};
}

// Starts or ends watching the current folder. m_watchedPath and m_watcher are set together, only
// after AddWatch has succeeded, and cleared together, so they tell which watch the view holds.
// Calling it again for the same folder and watcher changes nothing; for another folder the old
// watch is removed first.
void TFileView::EnableWatcher(bool enable)
{
    // Bound once for both uses: RemoveWatch gets the same object and method that AddWatch was
    // given.
    const filesources::TFSWatcherEvent handler = filesources::TFSWatcherEvent::Bind<&TFileView::WatcherEvent>(this);
    const auto unregister = [this, &handler]
    {
        if (!m_watchedPath.empty() && m_watcher)
            m_watcher->RemoveWatch(m_watchedPath, handler);
        m_watchedPath.clear();
        m_watcher = nullptr;
    };
    if (!enable)
    {
        unregister();
        return;
    }
    const IFileSourceRef fileSource = GetFileSource();
    if (m_closing || m_viewFlags.Contains(vfDelayLoad) || m_viewFlags.Contains(vfNoWatch) || !fileSource ||
        !fileSource->IsClass<filesources::TFileSystemFileSource>())
        return;
    const std::string path = GetCurrentPath();
    if (m_watchedPath == path && m_watcher == fileSource->GetWatcher())
        return;
    // From here on a return leaves the view without a watch: the old one is gone, and the new one
    // counts only once AddWatch accepts it.
    unregister();
    const config::TMainSettings& settings = FileViewSettings();
    // Bit 8 switches on the list of excluded folders, separated by semicolons. A folder in the
    // list excludes itself and everything below it, at any depth.
    if ((settings.autoRefreshOptions & 8) != 0 && !settings.autoRefreshExcludeDirs.empty())
        for (const std::string& excluded : foundation::TParseStringList(settings.autoRefreshExcludeDirs, ";"))
            if (foundation::IsPathWithin(excluded, path, foundation::PathDepth::Any, foundation::PathEquality::Allowed))
                return;
    // Bit 1 asks for name changes and bit 2 for attribute changes. With neither set there is
    // nothing to watch for, and no watch is added.
    filesources::TFSWatchFilter filter;
    if (settings.autoRefreshOptions & 1)
        filter.Include(filesources::fwfNameChanges);
    if (settings.autoRefreshOptions & 2)
        filter.Include(filesources::fwfAttributeChanges);
    if (filter.IsEmpty())
        return;
    filesources::TFileSourceWatcher* watcher = fileSource->GetWatcher();
    if (!watcher)
        return;
    if (watcher->AddWatch(path, filter, handler, this))
    {
        m_watchedPath = path;
        m_watcher = watcher;
    }
}

// Sorts out one event: it is dropped, applied at once, queued or answered with a reload. The order
// of the checks matters, since the list may be touched only when no reload is due, no load is
// running and no older event is waiting.
void TFileView::WatcherEvent(TFSWatcherEventData& eventData)
{
    // The watcher's thread of delivery is the message loop: nothing may escape into it.
    try
    {
        // Not watched any more, the view is reloaded by the operations that change its folder, and
        // watched again when it next enters a folder.
        if (eventData.WatchEnded)
        {
            // The watch is over, so the fields are cleared without a call to RemoveWatch. The
            // event itself still goes through the steps below.
            m_watchedPath.clear();
            m_watcher = nullptr;
        }
        // The event is not kept while loading is suspended: the flag asks for a reload instead,
        // and as long as it is set later events are dropped further down.
        if (!m_reloadPending && IsLoadingSuspended())
        {
            m_reloadPending = true;
            return;
        }
        // A copy, because its path is rewritten and the caller's event has to stay as it came.
        TFSWatcherEventData event = eventData;
        if (const IFileSourceRef fileSource = GetFileSource())
            if (const auto* local = dynamic_cast<const filesources::TFileSystemFileSource*>(fileSource->GetObject()))
                event.Path = local->MapWatcherPath(event.Path);
        // Needed for the comparison by prefix: "C:\Temp" does not start with "C:\Temp\". An event
        // from a subfolder, such as "C:\Temp\Sub", passes the comparison too.
        std::string withDelimiter = event.Path;
        if (withDelimiter.empty() || (withDelimiter.back() != '\\' && withDelimiter.back() != '/'))
            withDelimiter.push_back('\\');
        if (m_closing || m_reloadPending || !withDelimiter.starts_with(GetCurrentPath()))
            return;
        // A list still being loaded cannot be changed in place. A change to a known file waits in
        // the queue; an unknown one starts the load again.
        if (IsLoadingFileList())
        {
            if (event.EventType == filesources::fweUnknownChange)
                Reload();
            else
                AddToPendingChanges(event);
            return;
        }
        if (!m_allFiles)
            return;
        // While queued events wait for the timer, new ones have to line up behind them. Applied at
        // once, a deletion could overtake the creation of the same file.
        if (m_pendingChangesTimer && m_pendingChangesTimer->Enabled())
        {
            AddToPendingChanges(event);
            return;
        }
        const uint64_t now = FileViewClockNow();
        // With events 100 ms apart, the first five are applied at once and the sixth goes to the
        // queue and starts the timer.
        if (now - m_lastWatcherEventTime > kQuickEventsMs)
            m_quickWatcherEventCount = 0;
        m_lastWatcherEventTime = now;
        if (m_quickWatcherEventCount < kQuickEvents)
        {
            ++m_quickWatcherEventCount;
            HandleFSWatcherEvent(event, ConfiguredWatcherPositions());
            return;
        }
        AddToPendingChanges(event);
        // The queue can be gone here, because AddToPendingChanges may have chosen a reload
        // instead; then there is nothing for the timer to do.
        if (m_pendingChanges)
        {
            if (!m_pendingChangesTimer)
            {
                m_pendingChangesTimer = &Make<framework::Timer>();
                m_pendingChangesTimer->SetInterval(kPendingChangesMs);
                m_pendingChangesTimer->onTimer = [this](framework::Timer&) { PendingChangesTimerFired(); };
            }
            if (!m_pendingChangesTimer->Enabled())
                m_pendingChangesTimer->SetEnabled(true);
        }
    }
    catch (const std::exception& error)
    {
        foundation::LogDebug("Watcher event not applied: ", error.what());
    }
}

// Queues one event and drops those it makes pointless, or gives up on single changes and reloads
// when too many are waiting. The queue stays in order of arrival, which ApplyPendingChanges relies
// on.
void TFileView::AddToPendingChanges(const TFSWatcherEventData& eventData)
{
    if (!m_pendingChanges)
        m_pendingChanges = std::make_unique<std::vector<TFSWatcherEventData>>();
    std::vector<TFSWatcherEventData>& queue = *m_pendingChanges;
    // Checked before the event is added. With 40 files the limit is 10, so the event that finds 11
    // waiting causes the reload; with 3 files the limit is 0 and one waiting event is enough.
    // Without a loaded list only the limit of 100 applies.
    if ((m_allFiles && m_allFiles->Count() > 0 && queue.size() > static_cast<size_t>(m_allFiles->Count() / 4)) ||
        queue.size() > kMaxPendingEvents)
    {
        Reload(eventData.Path);
        return;
    }
    const auto replaces = [](filesources::TFSWatcherEventType type)
    { return type == filesources::fweCreated || type == filesources::fweChanged || type == filesources::fweDeleted; };
    switch (eventData.EventType)
    {
    case filesources::fweCreated:
    case filesources::fweDeleted:
    case filesources::fweRenamed:
        // Goes from the newest event back and removes what the new one overrides. Created, changed
        // and deleted for one name leave just the deletion. Created "a" followed by a rename of
        // "a" to "b" leaves the rename, which RenameFile turns into adding "b" because it finds no
        // "a".
        for (size_t i = queue.size(); i-- > 0;)
        {
            if (queue[i].FileName != eventData.FileName)
                continue;
            // A waiting rename of this name ends the search: it also concerns the new name, so it
            // stays, and so do the events before it.
            if (!replaces(queue[i].EventType))
                break;
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
        }
        break;
    case filesources::fweChanged:
        for (size_t i = queue.size(); i-- > 0;)
        {
            if (queue[i].FileName != eventData.FileName)
                continue;
            // A waiting creation or change reads the file only when it is applied, so it picks up
            // this change as well. After a deletion or rename of the name the change has to be
            // queued.
            if (queue[i].EventType == filesources::fweCreated || queue[i].EventType == filesources::fweChanged)
                return;
            break;
        }
        break;
    default:
        break;
    }
    queue.push_back(eventData);
}

void TFileView::PendingChangesTimerFired()
{
    // The timer works once for each batch. Left on, it would make WatcherEvent queue further
    // events; switched off, it is started again by the next event that has to wait.
    if (m_pendingChangesTimer)
        m_pendingChangesTimer->SetEnabled(false);
    try
    {
        ApplyPendingChanges(ConfiguredWatcherPositions());
    }
    catch (const std::exception& error)
    {
        foundation::LogDebug("Queued watcher events not applied: ", error.what());
        // Events left over from a failed batch are dropped, so they are not tried again.
        ClearPendingChanges();
    }
}

void TFileView::ApplyPendingChanges(const TWatcherPositions& positions)
{
    if (!m_pendingChanges)
        return;
    // Every way out below has to reach EndUpdate, which is why the handler calls it before passing
    // the exception on.
    BeginUpdate();
    try
    {
        if (m_allFiles && !IsLoadingFileList())
        {
            // A reload frees the queue on the way: the index is checked against it every round.
            for (size_t i = 0; m_pendingChanges && i < m_pendingChanges->size(); ++i)
            {
                // Copied out of the queue, because handling the event may free the queue while its
                // names and path are still in use.
                const TFSWatcherEventData event = (*m_pendingChanges)[i];
                HandleFSWatcherEvent(event, positions);
            }
        }
        ClearPendingChanges();
    }
    catch (...)
    {
        ClearPendingChanges();
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TFileView::ClearPendingChanges()
{
    if (m_pendingChangesTimer)
        m_pendingChangesTimer->SetEnabled(false);
    m_pendingChanges.reset();
}

void TFileView::HandleFSWatcherEvent(const TFSWatcherEventData& event, const TWatcherPositions& positions)
{
    switch (event.EventType)
    {
    case filesources::fweCreated:
        AddFile(event.FileName, event.Path, positions);
        break;
    case filesources::fweChanged:
        UpdateFile(event.FileName, event.Path, positions);
        break;
    case filesources::fweDeleted:
        RemoveFile(event.FileName, event.Path);
        break;
    case filesources::fweRenamed:
        // RenameFile takes the new name first and the old one second.
        RenameFile(event.NewFileName, event.FileName, event.Path, positions);
        break;
    case filesources::fweWatchedFolderDeleted:
    {
        // Moves the view up to the nearest folder that still exists. When there is none, the path
        // stays as it is.
        std::string existing = foundation::DeepestExistingDir(GetCurrentPath());
        if (!existing.empty())
            SetCurrentPath(existing);
        break;
    }
    default:
        Reload();
        break;
    }
}

// Builds the key that FindFileByName looks up. In a normal view the name is enough; a flat view
// can hold the same name from several folders, so "x.txt" in "C:\A" becomes "C:\A\x.txt" there.
std::string TFileView::FileKey(std::string_view fileName, std::string_view path) const
{
    if (!m_flatView)
        return std::string(fileName);
    std::string key(path);
    if (!key.empty() && key.back() != '\\' && key.back() != '/')
        key.push_back('\\');
    return key + std::string(fileName);
}

// Builds a file that is not in any list yet and fills in its properties. The result is null
// without a file source; an exception from the source passes through to the caller, and AddFile
// handles it.
std::unique_ptr<filesources::TFile> TFileView::ReadFile(const std::string& fileName, const std::string& path)
{
    const IFileSourceRef fileSource = GetFileSource();
    if (!fileSource)
        return nullptr;
    auto file = std::make_unique<filesources::TFile>(path);
    file->SetName(fileName);
    fileSource->RetrieveProperties(*file, fileSource->GetSupportedFileProperties() + m_neededProperties,
                                   GetVariantFileProperties());
    return file;
}

bool TFileView::IsHiddenByFilter(const TDisplayFile& file) const
{
    const IFileSourceRef fileSource = GetFileSource();
    return fileSource && file.FSFile() && IsFilteredOut(*fileSource, *file.FSFile(), m_fileFilter, m_filterOptions);
}

void TFileView::AddFile(const std::string& fileName, const std::string& path, const TWatcherPositions& positions)
{
    if (!m_allFiles)
        return;
    // AddFile and UpdateFile hand over to each other, depending on whether the file is listed.
    // Both use the same key, so the call ends in the other method and does not come back.
    if (FindFileByName(FileKey(fileName, path)))
    {
        UpdateFile(fileName, path, positions);
        return;
    }
    std::unique_ptr<filesources::TFile> file;
    try
    {
        file = ReadFile(fileName, path);
    }
    catch (const filesources::EFileSourceException&)
    {
        file.reset();
    }
    // Neither a file that could not be read nor a folder in a flat view can be placed as a single
    // entry, so the list is loaded again.
    if (!file || (m_flatView && file->IsDirectory()))
    {
        Reload(path);
        return;
    }
    auto owned = std::make_unique<TDisplayFile>(std::move(file));
    TDisplayFile* displayFile = owned.get();
    // m_allFiles takes over the ownership here. The index, m_files and the list of updated files
    // hold the same pointer without owning it.
    InsertFile(owned.release(), *m_allFiles, positions.newFiles);
    m_index.Add(displayFile);
    // A file hidden by the filter is still in m_allFiles and in the index, so later events find
    // it, but the shown list has not changed.
    if (IsHiddenByFilter(*displayFile))
        Notify(vnListUpdated);
    else
    {
        InsertFile(displayFile, m_files, positions.newFiles);
        MarkAsUpdated(displayFile);
        Notify(vnListUpdated | vnDisplayListChanged);
    }
}

void TFileView::UpdateFile(const std::string& fileName, const std::string& path, const TWatcherPositions& positions)
{
    if (!m_allFiles)
        return;
    TDisplayFile* displayFile = FindFileByName(FileKey(fileName, path));
    if (!displayFile)
    {
        AddFile(fileName, path, positions);
        return;
    }
    filesources::TFile* file = displayFile->FSFile();
    // The copy serves twice: to find out which properties changed, and to put the old values back
    // when the source cannot be read.
    const std::unique_ptr<filesources::TFile> before = file->Clone();
    const IFileSourceRef fileSource = GetFileSource();
    file->ClearProperties();
    try
    {
        fileSource->RetrieveProperties(*file, fileSource->GetSupportedFileProperties() + m_neededProperties,
                                       GetVariantFileProperties());
    }
    catch (const filesources::EFileNotFound&)
    {
        // The file no longer exists, so the change is treated as a deletion.
        RemoveFile(displayFile);
        return;
    }
    catch (const filesources::EFileSourceException&)
    {
        before->CloneTo(*file);
        return;
    }
    const filesources::TFilePropertiesTypes changed = before->GetChangedProperties(*file);
    // Nothing differs, so the prepared texts and colours stay valid, and the file is neither moved
    // nor highlighted.
    if (changed.IsEmpty())
        return;
    // What was worked out from the old properties is dropped, and the flag is cleared so that the
    // properties can be requested again. Unlike after a rename, IconID stays.
    displayFile->TextColor = framework::kColorNone;
    displayFile->IconOverlayID = kNoIcon;
    displayFile->DisplayStrings.clear();
    displayFile->DisplayItemFlags &= ~dfPropertiesRequested;
    DoFileUpdated(displayFile, changed);
    uint32_t notifications = vnListUpdated;
    // After 0 and 1 the shown list has changed and ApplyFilter has done the work. After 2 the file
    // was shown before and still is, so it is placed here. After 3 it stays hidden and only the
    // list update is reported.
    switch (ApplyFilter(displayFile, positions.newFiles))
    {
    case 0:
    case 1:
        notifications |= vnDisplayListChanged;
        break;
    case 2:
    {
        PlaceUpdatedFile(displayFile, positions);
        notifications |= vnDisplayListChanged;
        const filesources::TFilePropertiesTypes timesOnly{filesources::fpLastAccessTime, filesources::fpChangeTime};
        const bool onlyTimes = (changed - timesOnly).IsEmpty();
        // A change of nothing but the last access or change time is not highlighted while the
        // watcher can watch the folder. Size and access time together leave the size after the
        // subtraction, so that file is marked.
        if (!(onlyTimes && m_watcher && m_watcher->CanWatch(m_watchedPath)))
            MarkAsUpdated(displayFile);
        break;
    }
    default:
        break;
    }
    Notify(notifications);
}

// Moves a changed file that is already in both lists. Setting 0 treats it like a new file, 1 sorts
// it in again and 2 leaves it where it stands.
void TFileView::PlaceUpdatedFile(TDisplayFile* file, const TWatcherPositions& positions)
{
    switch (positions.updatedFiles)
    {
    case 0:
        // New files are sorted in as well, so moving the one file within each list gives the same
        // place without taking it out.
        if (positions.newFiles == 2)
        {
            ResortFile(file, *m_allFiles);
            ResortFile(file, m_files);
        }
        else
        {
            // Checked before the file leaves the lists: a refused position must not lose it.
            if (positions.newFiles < 0 || positions.newFiles > 3)
                throw rtl::Exception("Unsupported NewFilesPosition setting.");
            // Taken out without being freed, then placed again as a new file would be.
            std::vector<TDisplayFile*>& all = m_allFiles->List();
            // The file must be in this list, because erasing at end() is undefined. InsertFile
            // puts it back on the next line, so the owning list lacks it only for a moment.
            all.erase(std::find(all.begin(), all.end(), file));
            InsertFile(file, *m_allFiles, positions.newFiles);
            m_files.Remove(file);
            InsertFile(file, m_files, positions.newFiles);
        }
        break;
    case 1:
        ResortFile(file, *m_allFiles);
        ResortFile(file, m_files);
        break;
    case 2:
        break;
    default:
        throw rtl::Exception("Unsupported UpdatedFilesPosition setting.");
    }
}

// Takes the file out of everything that refers to it. m_allFiles owns the file and comes last;
// before that the pointer is still needed for the other lists, and after it callers must not use
// the pointer.
void TFileView::RemoveFile(TDisplayFile* file)
{
    if (!file || !m_allFiles)
        return;
    m_index.Remove(file);
    m_files.Remove(file);
    if (m_updatedFiles)
        m_updatedFiles->Remove(file);
    m_allFiles->Remove(file);
    Notify(vnListUpdated | vnDisplayListChanged);
}

void TFileView::RemoveFile(const std::string& fileName, const std::string& path)
{
    if (TDisplayFile* file = FindFileByName(FileKey(fileName, path)))
        RemoveFile(file);
}

void TFileView::RenameFile(const std::string& newFileName, const std::string& oldFileName, const std::string& path,
                           const TWatcherPositions& positions)
{
    if (!m_allFiles)
        return;
    // The two lookups decide the case. Old name unknown: the new one is added or updated. Both
    // known: the old entry goes and the new one is read again, as when a file was renamed over
    // another. Only the old known: the entry is kept and renamed in place.
    TDisplayFile* oldFile = FindFileByName(FileKey(oldFileName, path));
    TDisplayFile* newFile = FindFileByName(FileKey(newFileName, path));
    if (!oldFile)
    {
        if (!newFile)
            AddFile(newFileName, path, positions);
        else
            UpdateFile(newFileName, path, positions);
        return;
    }
    if (newFile)
    {
        RemoveFile(oldFile);
        UpdateFile(newFileName, path, positions);
        return;
    }
    // Asked before the lists change, so that the cursor can follow the file to its new name.
    const bool wasActive = GetActiveDisplayFile() == oldFile;
    m_index.Rename(oldFile, newFileName);
    // A renamed file is another file to the view: what it showed of the old one goes.
    oldFile->Selected = false;
    oldFile->IconID = kNoIcon;
    oldFile->IconOverlayID = kNoIcon;
    oldFile->TextColor = framework::kColorNone;
    oldFile->DisplayStrings.clear();
    oldFile->DisplayItemFlags = 0;
    oldFile->SetIconBitmap(nullptr);
    // Sorted again only after the new name is set, as the order may depend on it. The shown list
    // follows further down, once the filter has judged the new name.
    ResortFile(oldFile, *m_allFiles);
    DoFileRenamed(oldFile);
    switch (ApplyFilter(oldFile, positions.newFiles))
    {
    case 0:
    case 1:
        Notify(vnListUpdated | vnDisplayListChanged);
        break;
    case 3:
        Notify(vnListUpdated);
        break;
    default:
        // The full path is taken after the rename, so the request is for the file under its new
        // name.
        if (wasActive)
            m_requestedActiveFileName = oldFile->FSFile()->GetFullPath();
        ResortFile(oldFile, m_files);
        MarkAsUpdated(oldFile);
        Notify(vnListUpdated | vnDisplayListChanged);
        break;
    }
}

void TFileView::ApplyRename(const filesources::TFile& file, const std::string& newFileName)
{
    // Takes the same way as a rename reported by the watcher. If the watcher reports this rename
    // as well, the old name is no longer found and the new one is, so the second call ends in
    // UpdateFile.
    RenameFile(newFileName, file.GetName(), file.GetPath(), ConfiguredWatcherPositions());
}

// Brings m_files in line with the filter for one file and tells what happened: 0 taken out, 1 put
// in and marked, 2 shown as before, 3 hidden as before. In the case of 2 the file is not moved;
// that is left to the caller.
int TFileView::ApplyFilter(TDisplayFile* file, int32_t newFilesPosition)
{
    const bool hidden = IsHiddenByFilter(*file);
    const int index = m_files.Find(file);
    if (index < 0)
    {
        if (hidden)
            return 3;
        InsertFile(file, m_files, newFilesPosition);
        MarkAsUpdated(file);
        return 1;
    }
    if (hidden)
    {
        // The file leaves only the shown list and the highlighting; m_allFiles keeps it for the
        // day the filter lets it through again.
        m_files.Delete(index);
        if (m_updatedFiles)
            m_updatedFiles->Remove(file);
        return 0;
    }
    return 2;
}

void TFileView::InsertFile(TDisplayFile* file, TDisplayFiles& list, int32_t newFilesPosition)
{
    // Folders are sorted in whatever the setting says, so settings 0, 1 and 3 affect files only.
    if (IsDirectoryEntry(*file))
        newFilesPosition = 2;
    switch (newFilesPosition)
    {
    case 0:
    {
        // The top position comes after the leading "." and ".." entries: in "..", "a", "b" the new
        // file gets index 1.
        int index = 0;
        while (index < list.Count())
        {
            const filesources::TFile* entry = list[index]->FSFile();
            const std::string& name = entry ? entry->GetName() : std::string();
            if (name != ".." && name != ".")
                break;
            ++index;
        }
        list.Insert(index, file);
        break;
    }
    case 1:
        if (FileViewSettings().filesViewsSortingSortFolderMode == 2)
            TDisplayFileSorter::InsertSingle(file, list, OrderingSortings());
        else
            TDisplayFileSorter::InsertSingle(file, list, {}, true);
        break;
    case 2:
        TDisplayFileSorter::InsertSingle(file, list, OrderingSortings());
        break;
    case 3:
        list.Add(file);
        break;
    default:
        throw rtl::Exception("Unsupported NewFilesPosition setting.");
    }
}

void TFileView::ResortFile(TDisplayFile* file, TDisplayFiles& list)
{
    const int index = list.Find(file);
    // A file that is not in the list is left alone. Only this one file is moved, so the others
    // must already be in order.
    if (index >= 0)
        TDisplayFileSorter::ResortSingle(index, list, OrderingSortings());
}

void TFileView::MarkAsUpdated(TDisplayFile* file)
{
    if (!FileViewSettings().highlightUpdatedFiles)
        return;
    if (!m_updatedFiles)
        m_updatedFiles = std::make_unique<TDisplayFiles>(false);
    // A file that is still fading goes on from where it is and does not start at 100 again.
    if (m_updatedFiles->Find(file) >= 0)
        return;
    m_updatedFiles->Add(file);
    file->RecentlyUpdatedPct = 100;
    if (!m_updatedFilesTimer)
    {
        m_updatedFilesTimer = &Make<framework::Timer>();
        m_updatedFilesTimer->SetInterval(kUpdatedFilesMs);
        m_updatedFilesTimer->onTimer = [this](framework::Timer&) { UpdatedFilesTimerFired(); };
    }
}

void TFileView::UpdatedFilesTimerFired()
{
    if (!m_updatedFiles)
        return;
    std::vector<TDisplayFile*>& files = m_updatedFiles->List();
    for (size_t i = 0; i < files.size();)
    {
        TDisplayFile* file = files[i];
        // A file that has just reached 0 is redrawn once more without the highlight and leaves the
        // list at the next tick. After an erase the index stays, because the next file has moved
        // into its place.
        if (file->RecentlyUpdatedPct != 0)
        {
            file->RecentlyUpdatedPct = std::max(file->RecentlyUpdatedPct - kFadeStep, 0);
            RedrawFile(file);
            ++i;
        }
        else
            files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (files.empty() && m_updatedFilesTimer)
        m_updatedFilesTimer->SetEnabled(false);
}

void TFileView::ClearUpdatedFiles()
{
    if (m_updatedFilesTimer)
        m_updatedFilesTimer->SetEnabled(false);
    if (m_updatedFiles)
        m_updatedFiles->Clear();
}

void TFileView::PropertiesRetrieverOnUpdate(TDisplayFile& updated, const TDisplayFileRef& target)
{
    // The file may have left the view while its properties were being fetched, so the reference is
    // checked before anything behind it is used.
    if (!IsReferenceValid(target) || !updated.FSFile() || !target.file->FSFile())
        return;
    TDisplayFile& file = *target.file;
    filesources::TFile& source = *updated.FSFile();
    filesources::TFile& destination = *file.FSFile();
    // Only properties the listed file lacks are taken over; those it already has, perhaps read
    // again by UpdateFile in the meantime, are not overwritten.
    const filesources::TFilePropertiesTypes missing =
        source.GetAssignedProperties() - destination.GetAssignedProperties();
    for (int type = 0; type < 256; ++type)
    {
        const auto propertyType = static_cast<filesources::TFilePropertyType>(type);
        // ReleaseProperty hands the property over, so it moves from the fetched copy to the listed
        // file and has one owner at a time.
        if (missing.Contains(propertyType))
            destination.SetProperty(propertyType, source.ReleaseProperty(propertyType));
    }
    // The fetched copy keeps its own bitmap, so the listed file gets a clone. The fields below are
    // taken only when they were set, so a missing value does not wipe out what the file had.
    if (updated.IconBitmap())
        file.SetIconBitmap(updated.IconBitmap()->Clone());
    if (updated.IconID != kNoIcon)
        file.IconID = updated.IconID;
    if (updated.IconOverlayID != kNoIcon)
        file.IconOverlayID = updated.IconOverlayID;
    if (updated.TextColor != framework::kColorNone)
        file.TextColor = updated.TextColor;
    DoPropertiesRetrieved(&file, {});
    file.DisplayItemFlags &= ~dfPropertiesRequested;
}

} // namespace fileviews
