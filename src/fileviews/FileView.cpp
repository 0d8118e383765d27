/*
 * Runs one file panel: it lists the current source and path of its history through workers and
 * keeps the result as a full list that owns the files and a filtered shown list that refers into
 * it. A load goes through ReloadNow to StartLoadingFileList, whose builder hands its lists to
 * SetFileList. Follow-up work is gathered as bits by Request and Notify and done when the
 * outermost EndUpdate runs, requests before notifications. After construction one of the Init
 * methods must run, as the command table is made there. Close ends the workers and joins their
 * thread before the lists they may use are freed.
 */
#include "fileviews/FileView.h"

#include "fileviews/FileListFilter.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/DebugLog.h"
#include "foundation/PathUtils.h"
#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Notebook.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace fileviews
{

using filesources::TFileSourceEventListener;

namespace
{

// Above zero while a window's thread copies a shown list for a reload. The freeing of an old list on
// a worker thread pauses meanwhile: the two contend for the process heap's lock, and under Wine a
// 35 ms copy of 100,000 files took 420 ms beside such a freeing (and the freeing 450 ms, not 55).
std::atomic<int> s_copyingShownList{0};

// A scope guard, so the count goes down again even when the copying throws. A counter instead of a
// flag lets several threads copy at once: with two copies it goes 2, 1, 0, and the freeing resumes
// at 0. A copied guard would subtract without having added, hence the deleted copies.
struct TShownListCopy
{
    TShownListCopy() noexcept { s_copyingShownList.fetch_add(1); }
    ~TShownListCopy() { s_copyingShownList.fetch_sub(1); }
    TShownListCopy(const TShownListCopy&) = delete;
    TShownListCopy& operator=(const TShownListCopy&) = delete;
};

// Polls the counter every millisecond. The freeing asks between its batches, so a batch already
// begun when a copy starts still runs to its end beside it.
void WaitWhileAShownListIsCopied()
{
    while (s_copyingShownList.load() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A local static is made on first use, so hooks can be set during static initialisation elsewhere,
// whatever the order.
TFileViewHooks& Hooks()
{
    static TFileViewHooks s_hooks;
    return s_hooks;
}

// While no query is set the function is empty, and IsLoadingSuspended then ignores the state of
// the application.
std::function<bool()>& ApplicationActive()
{
    static std::function<bool()> s_query;
    return s_query;
}

std::function<uint64_t()>& Clock()
{
    static std::function<uint64_t()> s_clock;
    return s_clock;
}

// Milliseconds. A clock set from outside must count in the same unit, as differences of its values
// are compared with kQuickReloadMs. The 64-bit tick count does not wrap after 49.7 days as the
// 32-bit one does.
uint64_t Now()
{
    return Clock() ? Clock()() : GetTickCount64();
}

// A listing that runs longer than this turns on the loading look of the view.
constexpr unsigned kLoadingTakesLongMs = 2000;
// A reload asked for within this time after the last listing counts as quick and is rationed; it
// is also the shortest wait of the reload timer.
constexpr uint64_t kQuickReloadMs = 1000;

std::string AddressText(const void* object)
{
    // Sixteen hex digits and the closing zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(object)));
    return text;
}

// Multiplies before it divides, so whole numbers are enough: 200 at 50 percent gives 100. The
// percentage must not be negative, since the cast to unsigned would make it huge; AdjustColor
// clamps it to zero first.
framework::Color ScaleChannels(framework::Color color, int percent)
{
    const COLORREF rgb = framework::ColorToRgb(color);
    const auto scale = [percent](unsigned channel) { return channel * static_cast<unsigned>(percent) / 100; };
    return framework::Rgb(scale(GetRValue(rgb)), scale(GetGValue(rgb)), scale(GetBValue(rgb)));
}

// Takes the percentage off each channel: 255 at 25 loses 63 (6375 / 100, rounded down) and becomes
// 192. Above 100 percent the unsigned subtraction would wrap.
framework::Color Darken(framework::Color color, int percent)
{
    const COLORREF rgb = framework::ColorToRgb(color);
    const auto darken = [percent](unsigned channel)
    { return channel - channel * static_cast<unsigned>(percent) / 100; };
    return framework::Rgb(darken(GetRValue(rgb)), darken(GetGValue(rgb)), darken(GetBValue(rgb)));
}

} // namespace

void SetFileViewHooks(TFileViewHooks hooks)
{
    Hooks() = std::move(hooks);
}

// Visits nothing while no hook is set, so callers need not check.
void ForEachFileView(const std::function<void(TFileView&)>& visit)
{
    if (Hooks().forEachView)
        Hooks().forEachView(visit);
}

void SetApplicationActiveQuery(std::function<bool()> isApplicationActive)
{
    ApplicationActive() = std::move(isApplicationActive);
}

const std::function<bool()>& ApplicationActiveQuery()
{
    return ApplicationActive();
}

void SetFileViewClock(std::function<uint64_t()> clock)
{
    Clock() = std::move(clock);
}

uint64_t FileViewClockNow()
{
    return Now();
}

TDropParams::TDropParams(std::unique_ptr<TFiles> files, TDropEffect dropEffect, framework::Point screenDropPoint,
                         bool dropIntoDirectories, TFileView* sourcePanel, TFileView* targetPanel,
                         filesources::IFileSourceRef targetFileSource, std::string targetPath)
    : Files(std::move(files))
    , DropEffect(dropEffect)
    , ScreenDropPoint(screenDropPoint)
    , DropIntoDirectories(dropIntoDirectories)
    , SourcePanel(sourcePanel)
    , TargetPanel(targetPanel)
    , TargetFileSource(std::move(targetFileSource))
    , TargetPath(std::move(targetPath))
{
}

// The settings are read once, so a later change of them does not reach this view's mark and filter
// options. Nothing is loaded yet. The reload timer gets no interval here, because each place that
// enables it sets one first.
TFileView::TFileView(TFileViewFlags flags)
    : m_viewFlags(flags)
{
    const config::TMainSettings& settings = FileViewSettings();
    m_lastMarkCaseSensitive = settings.markMaskCaseSensitive;
    m_lastMarkIgnoreAccents = settings.markMaskIgnoreAccents;
    m_filterOptions = DefaultSearchFilterOptions(settings);
    SetAlign(framework::Align::Client);
    m_loadingTimer = &Make<framework::Timer>();
    m_loadingTimer->SetInterval(kLoadingTakesLongMs);
    m_loadingTimer->onTimer = [this](framework::Timer&) { LoadingTimerFired(); };
    m_reloadTimer = &Make<framework::Timer>();
    m_reloadTimer->onTimer = [this](framework::Timer&) { ReloadTimerFired(); };
}

TFileView::~TFileView()
{
    // A descendant that forgot to close first still gets its thread joined before the base goes.
    Close();
    RemoveAllFileSources();
    // The shown list points at files owned by the full list, so it is emptied before its owner
    // goes; the index is then rebuilt over no list.
    m_files.Clear();
    m_allFiles.reset();
    Rehash();
}

// May be called more than once: the later calls return at once, which lets a descendant close
// early and the destructor call it again.
void TFileView::Close()
{
    if (m_closing)
        return;
    // Set before anything else, so that nothing called on the way can start new work:
    // StartLoadingFileList returns, GetWorkersThread throws and AddWorker aborts what it is given.
    m_closing = true;
    EnableWatcher(false);
    ClearPendingChanges();
    for (const auto& worker : m_workers)
    {
        worker->Detach();
        worker->Abort();
    }
    // Every source in the history is left, not just the current one, since a source may outlive
    // the view and would go on calling it.
    for (int i = 0; i < m_history.Count(); ++i)
        RemoveEventListener(m_history.FileSource(i));
    if (m_workerThread)
    {
        // Finalize gets the pointer itself, so the address for the second message is taken
        // beforehand.
        const std::string address = AddressText(m_workerThread.get());
        foundation::LogDebug("Waiting for workers thread ", address);
        TFunctionThread::Finalize(m_workerThread);
        foundation::LogDebug("Finalized workers thread   ", address);
    }
    // Only after the thread has ended: its queued functions hold plain references to the workers.
    FreeWorkers();
}

// Takes ownership of a list that is no longer shown and of its index. Without a workers thread, or
// while closing, both are simply destroyed when this returns, on the caller's thread. The shared
// holder makes the queued function copyable although the list itself can only be moved.
void TFileView::FreeInBackground(std::unique_ptr<TDisplayFiles> list, TFileListIndex index)
{
    if (!m_workerThread || m_closing)
        return;
    // Freeing a hundred thousand files is work the main thread need not wait for; nothing refers to
    // them any more (the shown and the highlighted lists were emptied first).
    auto holder =
        std::make_shared<std::pair<std::unique_ptr<TDisplayFiles>, TFileListIndex>>(std::move(list), std::move(index));
    m_workerThread->QueueFunction(
        [holder]
        {
            // Deletes from the end, so no remaining entries have to move up, and in batches of
            // 1000: 100,000 files look at the copy counter 100 times.
            if (TDisplayFiles* files = holder->first.get())
                while (files->Count() > 0)
                {
                    WaitWhileAShownListIsCopied();
                    for (int i = 0; i < 1000 && files->Count() > 0; ++i)
                        files->Delete(files->Count() - 1);
                }
            holder->first.reset();
            holder->second.Clear();
        });
}

// Runs after the thread is joined. The messages only record an unexpected state; the workers are
// destroyed in any case.
void TFileView::FreeWorkers()
{
    for (const auto& worker : m_workers)
    {
        if (worker->Working())
            foundation::LogDebug("Error: Worker still working.");
        else if (!worker->CanBeDestroyed())
            foundation::LogDebug("Error: Worker cannot be destroyed.");
    }
    // A worker that never ran (queued on a thread that ended first, or made but not started) ends
    // here all the same: nothing else will touch it.
    m_workers.clear();
}

// Each Init method calls this first, because in the constructor the object is not yet of its final
// class.
void TFileView::FinishConstruction()
{
    // The table looks for the commands of the most derived class: not before it is built.
    m_commands = std::make_unique<commands::TFormCommands>(*this, nullptr);
    if (framework::NotebookPage* page = GetNotebookPage(); page && Hooks().setPageOnActivate)
        Hooks().setPageOnActivate(*page, *this,
                                  [this]
                                  {
                                      // When the page is shown for the first time, dropping the
                                      // delay flag makes SetFlags load. A reload put off while the
                                      // page was hidden is caught up after it; a load started by
                                      // SetFlags has already cleared the pending mark, so the
                                      // folder is not listed twice.
                                      TFileViewFlags flags = m_viewFlags;
                                      flags.Exclude(vfDelayLoad);
                                      SetFlags(flags);
                                      ReloadIfNeeded();
                                  });
}

void TFileView::InitNew(const IFileSourceRef& fileSource, std::string_view path)
{
    FinishConstruction();
    m_history.AddFileSource(fileSource);
    ChangePathAndSetActiveFile(path);
    AddEventListener(fileSource);
    AfterChangeFileSource();
    // Last, because the load reads its source and path from the history filled above.
    Reload();
}

// Copies the files instead of listing them again. A reload the original still owes is taken over
// with its pending mark.
void TFileView::InitClone(const TFileView& fileView)
{
    FinishConstruction();
    fileView.CloneTo(this);
    AddEventListener(GetFileSource());
    AfterChangeFileSource();
}

void TFileView::InitFromConfig(foundation::TXmlConfig& config, xml::Element* node)
{
    FinishConstruction();
    LoadConfiguration(config, node);
    AfterChangeFileSource();
    // A configuration that gave no source leaves the history empty, and there is nothing to load.
    if (m_history.Count() > 0)
        Reload();
}

// The base class cannot copy itself; a descendant has to override this, or the call ends in an
// exception.
TFileView& TFileView::Clone(framework::Control&) const
{
    throw EAbstractError("Cannot create object of abstract class");
}

void TFileView::DoDragDropOperation(TDropOperation, std::unique_ptr<TDropParams>)
{
    throw EAbstractError("Abstract method called: DoDragDropOperation");
}

void TFileView::UpdateDragCursor(unsigned) {}

// Does nothing for null or for the view itself. The history and settings of the target are
// replaced, but its shown list is left empty and is not filtered here.
void TFileView::CloneTo(TFileView* fileView) const
{
    if (fileView == nullptr || fileView == this)
        return;
    fileView->m_viewFlags = m_viewFlags;
    fileView->m_flatView = m_flatView;
    // The loaded source and path go along with the list: without them the first reload of the
    // clone could not tell that its files may be reused.
    fileView->m_loadedFileSource = m_loadedFileSource;
    fileView->m_loadedPath = m_loadedPath;
    fileView->m_lastMarkMask = m_lastMarkMask;
    fileView->m_lastMarkCaseSensitive = m_lastMarkCaseSensitive;
    fileView->m_lastMarkIgnoreAccents = m_lastMarkIgnoreAccents;
    fileView->OnBeforeChangePath = OnBeforeChangePath;
    fileView->OnAfterChangePath = OnAfterChangePath;
    fileView->OnActivate = OnActivate;
    fileView->OnFileListChanged = OnFileListChanged;
    // Added to what the target has already saved, not put in its place.
    fileView->m_savedSelection.insert(fileView->m_savedSelection.end(), m_savedSelection.begin(),
                                      m_savedSelection.end());
    fileView->m_history.Assign(m_history);
    fileView->m_sortings = m_sortings;
    fileView->m_sortingProperties = m_sortingProperties;
    fileView->m_lastActiveFileName = m_lastActiveFileName;
    fileView->m_requestedActiveFileName = m_requestedActiveFileName;
    fileView->m_reloadPending = m_reloadPending;
    if (m_allFiles)
        fileView->SetAllFiles(m_allFiles->Clone(true));
    fileView->m_fileFilter = m_fileFilter;
    fileView->m_filterOptions = m_filterOptions;
}

// Takes ownership of the new list and leaves the shown list empty; filtering it again is up to the
// caller.
void TFileView::SetAllFiles(std::unique_ptr<TDisplayFiles> allFiles)
{
    // The shown list and the highlighted files refer into the old one: empty them first.
    ClearUpdatedFiles();
    m_files.Clear();
    m_allFiles = std::move(allFiles);
    Rehash();
}

// Must follow every exchange of the full list, or lookups by name would reach files of the old
// one. SetFileList avoids the cost by swapping in an index made along with the list.
void TFileView::Rehash()
{
    m_index.Build(m_allFiles.get(), m_flatView);
}

TDisplayFile* TFileView::FindFileByName(const std::string& key) const
{
    return m_index.Find(key);
}

std::string TFileView::GetCurrentRealPath() const
{
    const IFileSourceRef fileSource = GetFileSource();
    const std::string path = GetCurrentPath();
    return fileSource ? fileSource->MapToRealPath(path) : path;
}

std::string TFileView::GetCurrentAddress() const
{
    const IFileSourceRef fileSource = GetFileSource();
    return fileSource ? fileSource->GetCurrentAddress() : std::string();
}

// Joined to an address, the path gets forward slashes: address "srv" and path "\pub\a" give
// "srv/pub/a". Without an address it keeps its own separators.
std::string TFileView::GetCurrentLocation() const
{
    const std::string address = GetCurrentAddress();
    std::string path = GetCurrentPath();
    if (address.empty())
        return path;
    std::replace(path.begin(), path.end(), '\\', '/');
    return address + path;
}

framework::NotebookPage* TFileView::GetNotebookPage() const
{
    return Hooks().notebookPageOf ? Hooks().notebookPageOf(Owner()) : nullptr;
}

// A path of an equal source goes under the current history entry; another source, or an empty
// history, starts a new entry.
void TFileView::AddToHistory(const IFileSourceRef& fileSource, std::string_view path)
{
    const IFileSourceRef current = GetFileSource();
    if (current && current->Equals(fileSource))
        m_history.AddPath(path);
    else
        m_history.Add(fileSource, path);
}

// Empty both when no file is active and when the active entry has no file behind it.
std::string TFileView::GetActiveFileName() const
{
    const TDisplayFile* file = GetActiveDisplayFile();
    return file && file->FSFile() ? file->FSFile()->GetName() : std::string();
}

std::unique_ptr<filesources::TFile> TFileView::CloneActiveFile() const
{
    const TDisplayFile* file = GetActiveDisplayFile();
    return file && file->FSFile() ? file->FSFile()->Clone() : nullptr;
}

bool TFileView::IsActiveItemValid() const
{
    const TDisplayFile* file = GetActiveDisplayFile();
    return file && file->FSFile() && file->FSFile()->IsNameValid();
}

// Looks at the shown files alone: a selected file that the filter hides does not count.
bool TFileView::HasSelectedFiles() const
{
    return std::any_of(m_files.List().begin(), m_files.List().end(),
                       [](const TDisplayFile* file) { return file->Selected; });
}

void TFileView::SetFlags(TFileViewFlags flags)
{
    if (flags == m_viewFlags)
        return;
    const TFileViewFlags old = m_viewFlags;
    // Stored before the calls below, because the load reads the flags from the member.
    m_viewFlags = flags;
    if (flags.Contains(vfNoWatch) && !old.Contains(vfNoWatch))
        EnableWatcher(false);
    // True when either flag went away, even if the other remains. Going from both to vfNoLoad
    // alone gets as far as Reload, but StartLoadingFileList still returns on the remaining flag.
    const bool loadCleared = (old.Contains(vfDelayLoad) && !flags.Contains(vfDelayLoad)) ||
                             (old.Contains(vfNoLoad) && !flags.Contains(vfNoLoad));
    if (loadCleared)
    {
        // A list that is there or under way is not fetched again.
        if (!m_allFiles && !IsLoadingFileList())
            Reload();
        EnableWatcher(true);
    }
    if (!flags.Contains(vfNoWatch) && old.Contains(vfNoWatch))
        EnableWatcher(true);
}

// With `notify` the other views follow: those in the same notebook become active too, the rest
// inactive, and a view without a page keeps its state. OnActivate is called even if the view was
// active already.
void TFileView::SetActive(bool value, bool notify)
{
    if (m_isActive != value)
    {
        m_isActive = value;
        DoActiveChanged();
    }
    if (!(value && notify))
        return;
    framework::NotebookPage* page = GetNotebookPage();
    if (page && Hooks().forEachView)
    {
        framework::Notebook* notebook = page->GetNotebook();
        Hooks().forEachView(
            [this, notebook](TFileView& view)
            {
                if (&view == this)
                    return;
                // Passed on without notifying, or each view would in turn tell all the others.
                if (framework::NotebookPage* otherPage = view.GetNotebookPage())
                    view.SetActive(otherPage->GetNotebook() == notebook, false);
            });
    }
    if (OnActivate)
        OnActivate(*this);
}

void TFileView::SetLoadingFileListLongTime(bool value)
{
    // Stopped for both values: the timer is to fire once, and a tick after the end of a listing
    // would mark the view as loading for good.
    m_loadingTimer->SetEnabled(false);
    if (m_loadingTakesLong == value)
        return;
    m_loadingTakesLong = value;
    DoLoadingFileListLongTime();
}

// Inactive dimming goes before the loading look, and the two are not combined. With a brightness
// of 80 a channel of 200 becomes 160 in an inactive view; in an active one that is loading it
// becomes 150. A brightness of 100 or more leaves inactive views undimmed, so the loading look can
// show there as well.
framework::Color TFileView::AdjustColor(framework::Color color) const
{
    const int brightness = FileViewSettings().colorsInactivePanelBrightness;
    if (!m_isActive && brightness < 100)
        return ScaleChannels(color, std::max(brightness, 0));
    if (m_loadingTakesLong)
        return Darken(color, 25);
    return color;
}

// Made on first need and kept until Close. A thread made while closing could miss the join there,
// hence the exception.
TFunctionThread& TFileView::GetWorkersThread()
{
    if (m_closing)
        throw rtl::EThread("The view is closing: no new workers thread");
    if (!m_workerThread)
        m_workerThread = std::make_unique<TFunctionThread>(false);
    return *m_workerThread;
}

// The view owns the worker from here on. The returned reference stays good when the vector grows,
// since only the pointers move, but ends when StopWorkers or FreeWorkers drops the worker.
TFileViewWorker& TFileView::AddWorker(std::unique_ptr<TFileViewWorker> worker, bool setEvents)
{
    TFileViewWorker& added = *worker;
    if (setEvents)
    {
        added.OnStarting = [this](TFileViewWorker& started) { WorkerStarting(started); };
        added.OnFinished = [this](TFileViewWorker& finished) { WorkerFinished(finished); };
    }
    // A view that is closing takes no more work: the worker is detached before anything runs it.
    if (m_closing)
    {
        added.Detach();
        added.Abort();
    }
    m_workers.push_back(std::move(worker));
    return added;
}

// Does not wait. A running worker is only told to stop and stays in the list, as its thread may
// still use it; a later call removes it once it can be destroyed.
void TFileView::StopWorkers()
{
    std::erase_if(m_workers,
                  [](const std::unique_ptr<TFileViewWorker>& worker)
                  {
                      if (worker->CanBeDestroyed())
                          return true;
                      if (worker->IsWorking())
                          worker->Abort();
                      return false;
                  });
    SetLoadingFileListLongTime(false);
}

// With several at work, the one added first decides.
TFileViewWorkType TFileView::GetRunningWorkerKind() const
{
    for (const auto& worker : m_workers)
        if (worker->IsWorking())
            return worker->WorkType();
    return fvwtNone;
}

// Nested updates only count down; the outermost one does the collected work.
void TFileView::EndUpdate()
{
    if (--m_updateLockCount > 0)
        return;
    // Also evens out an EndUpdate without its BeginUpdate, so the count never stays negative.
    m_updateLockCount = 0;
    if (m_pendingRequests == 0 && m_pendingNotifications == 0)
        return;
    // Under the lock: what the handlers raise waits for this round to end.
    BeginUpdate();
    try
    {
        HandleRequests();
        HandleNotifications();
    }
    catch (...)
    {
        // Gives back the lock taken above. The bit being handled is already cleared; those not yet
        // reached stay pending for the next update.
        --m_updateLockCount;
        throw;
    }
    // Work raised while handling is done by this EndUpdate in its turn.
    EndUpdate();
}

// Bits asked for several times under a lock are done once. Without a lock the empty update runs
// them at once. Zero adds nothing, which SetFileList relies on when it needs no rehash.
void TFileView::Request(uint32_t requests)
{
    m_pendingRequests |= requests;
    if (m_updateLockCount == 0)
    {
        BeginUpdate();
        EndUpdate();
    }
}

void TFileView::Notify(uint32_t notifications)
{
    m_pendingNotifications |= notifications;
    if (m_updateLockCount == 0)
    {
        BeginUpdate();
        EndUpdate();
    }
}

void TFileView::HandleRequests()
{
    // This order is the order of the work: the index is rebuilt before queued changes are applied,
    // and the shown list is filtered last so that it includes them.
    for (const uint32_t request : {vrRehash, vrApplyPendingChanges, vrMakeDisplayList})
    {
        if ((m_pendingRequests & request) == 0)
            continue;
        // Cleared before the work, so that a request raised by the work itself survives for the
        // next round.
        m_pendingRequests &= ~request;
        switch (request)
        {
        case vrRehash:
            Rehash();
            break;
        case vrApplyPendingChanges:
            // After a new list the queued changes go to their sorted places.
            ApplyPendingChanges({2, 1});
            break;
        default:
            MakeDisplayFileList();
            break;
        }
    }
}

void TFileView::HandleNotifications()
{
    // A bit raised by a handler is still served in this round if it stands later in this list; an
    // earlier one waits for the next round.
    for (const uint32_t notification :
         {vnListLoaded, vnListUpdated, vnDisplayListChanged, vnVisiblePropertiesChanged, vnSelectionChanged})
    {
        if ((m_pendingNotifications & notification) == 0)
            continue;
        m_pendingNotifications &= ~notification;
        switch (notification)
        {
        case vnListLoaded:
            AfterMakeFileList();
            if (OnFileListChanged)
                OnFileListChanged(*this);
            break;
        case vnListUpdated:
            FileSourceListUpdated();
            if (OnFileListChanged)
                OnFileListChanged(*this);
            break;
        case vnDisplayListChanged:
            DisplayFileListChanged();
            if (m_updatedFiles && m_updatedFiles->Count() > 0 && m_updatedFilesTimer)
                m_updatedFilesTimer->SetEnabled(true);
            break;
        case vnVisiblePropertiesChanged:
            EnsureDisplayProperties();
            break;
        default:
            DoSelectionChanged();
            break;
        }
    }
}

// Starts a builder for the current folder, on the workers thread or, without one, to its end
// before this returns. The old list stays shown until the new one arrives.
void TFileView::StartLoadingFileList()
{
    if (m_closing || m_history.Count() == 0 || m_viewFlags.Contains(vfDelayLoad) || m_viewFlags.Contains(vfNoLoad))
        return;
    const IFileSourceRef fileSource = GetFileSource();
    if (!fileSource)
        return;
    const std::string path = GetCurrentPath();
    std::unique_ptr<TDisplayFiles> reuse;
    std::unique_ptr<TDisplayFilesByPath> reuseByPath;
    std::unique_ptr<std::vector<TReuseSeed>> seeds;
    // Old files are reused only for the same source and path, with a list that is not empty and no
    // forced reload.
    const bool reusing = m_loadedFileSource && fileSource->Equals(m_loadedFileSource) && path == m_loadedPath &&
                         m_allFiles && m_allFiles->Count() > 0 && !m_forceReload;
    // A restart of a listing still under way takes back what the stopped builder was given.
    if (reusing)
        for (const auto& worker : m_workers)
            if (auto* builder = dynamic_cast<TFileListBuilder*>(worker.get());
                builder && builder->IsWorking() && builder->Lists(fileSource, path, m_flatView) &&
                builder->TakeBackReuse(reuse, seeds))
                break;
    StopWorkers();
    TFunctionThread* thread = nullptr;
    // Null when the settings or the source rule out background work; the builder then runs on the
    // calling thread.
    if (FileViewSettings().listFilesInThread && !fileSource->GetProperties().Contains(filesources::fspNoBackground))
        thread = &GetWorkersThread();

    // No stopped builder gave anything back, so the shown list is copied: the builder gets files
    // of its own and the view can go on using the old ones. The seeds hold plain pointers into
    // that copy, so both travel to the builder together.
    if (reusing && !reuse)
    {
        const TShownListCopy copying;
        reuse = m_allFiles->Clone(false);
        // The paths go to the builder as they are; its thread hashes them.
        seeds = std::make_unique<std::vector<TReuseSeed>>();
        seeds->reserve(static_cast<size_t>(reuse->Count()));
        for (int i = 0; i < reuse->Count(); ++i)
        {
            TDisplayFile* clone = (*reuse)[i];
            // The texts of a file that stays unchanged are its own still.
            clone->DisplayStrings = (*m_allFiles)[i]->DisplayStrings;
            if (const filesources::TFile* file = (*m_allFiles)[i]->FSFile())
                seeds->push_back(TReuseSeed{clone, file->GetFullPath(), FileSignature(*file)});
        }
    }
    // Forcing holds for one load. If this method returned earlier, the mark is still set for the
    // next one.
    m_forceReload = false;

    // Shared by the builder, which gets it through SetIndex, and the callback, which swaps it into
    // the view.
    auto index = std::make_shared<TFileListIndex>();
    auto builder = std::make_unique<TFileListBuilder>(
        fileSource, m_history.CurrentFileSourceIndex(), m_fileFilter, m_filterOptions, path, m_sortings, m_flatView,
        thread, m_sortingProperties, GetVariantFileProperties(),
        [this, index, flat = m_flatView, filter = m_fileFilter, filterOptions = m_filterOptions](
            std::unique_ptr<TDisplayFiles>& allFiles, std::unique_ptr<TDisplayFiles>& files)
        {
            // The index fits the flat mode of the start. If the mode changed meanwhile, null is
            // passed and SetFileList has the index built anew.
            SetFileList(allFiles, files, flat == m_flatView ? index.get() : nullptr);
            // The list came filtered by the filter of its start: one changed meanwhile applies now.
            if (filter != m_fileFilter || !(filterOptions == m_filterOptions))
                Request(vrMakeDisplayList);
        },
        reuse, reuseByPath);
    builder->SetIndex(index);
    if (seeds)
        builder->SetReuseSeeds(std::move(seeds));
    TFileViewWorker& worker = AddWorker(std::move(builder), true);
    // Changes queued so far are dropped, as the listing that starts now will see them.
    ClearPendingChanges();
    // Before the start: without a thread, Start also ends the listing, and a timer enabled after
    // it would never be stopped.
    BeforeMakeFileList();
    if (thread)
    {
        // Told here: a builder that handed its start over would wait for the main thread (painting
        // the view, say) before it lists.
        worker.AnnounceStart();
        thread->QueueFunction([&worker] { worker.Start(); });
    }
    else
        worker.Start();
}

// Takes over both lists. With an index, that one is swapped in; without, a rehash is requested.
// The old files are not freed until nothing refers to them.
void TFileView::SetFileList(std::unique_ptr<TDisplayFiles>& newAllFiles, std::unique_ptr<TDisplayFiles>& newFiles,
                            TFileListIndex* index)
{
    ClearUpdatedFiles();
    m_files.Clear();
    std::unique_ptr<TDisplayFiles> old = std::move(m_allFiles);
    m_allFiles = std::move(newAllFiles);
    // Only the references move over; the files themselves belong to the full list. Without a
    // filtered list the shown one stays empty.
    if (newFiles)
        m_files.List() = std::move(newFiles->List());
    newFiles.reset();
    m_loadedFileSource = GetFileSource();
    m_loadedPath = GetCurrentPath();
    // The list was sorted with the sortings of its start. It is sorted again by the present ones
    // and filtered once more, since the shown list takes its order from the full one.
    if (m_resortOnArrival)
    {
        m_resortOnArrival = false;
        m_sortingProperties = GetSortingProperties();
        Resort();
        if (m_loadedFileSource)
            FilterDisplayFiles(*m_loadedFileSource, m_allFiles.get(), m_files, m_fileFilter, m_filterOptions);
    }
    const uint32_t rehash = index ? 0u : static_cast<uint32_t>(vrRehash);
    TFileListIndex oldIndex;
    if (index)
    {
        std::swap(oldIndex, m_index);
        std::swap(m_index, *index);
    }
    FreeInBackground(std::move(old), std::move(oldIndex));
    BeginUpdate();
    try
    {
        // Another listing is still owed and will bring the queued changes, so they are dropped
        // instead of applied.
        if (m_reloadPending)
        {
            ClearPendingChanges();
            Request(rehash);
        }
        else
            Request(rehash | vrApplyPendingChanges);
        Notify(vnDisplayListChanged | vnListLoaded);
    }
    catch (...)
    {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // Cleared after EndUpdate, so the handlers run there can still read the name.
    m_requestedActiveFileName.clear();
}

// Does nothing while a new list is being made; the callback in StartLoadingFileList asks again if
// the filter changed meanwhile.
void TFileView::MakeDisplayFileList()
{
    switch (GetRunningWorkerKind())
    {
    case fvwtCreate:
        // The coming list replaces everything.
        return;
    case fvwtUpdate:
        StopWorkers();
        break;
    default:
        break;
    }
    if (const IFileSourceRef fileSource = GetFileSource())
        FilterDisplayFiles(*fileSource, m_allFiles.get(), m_files, m_fileFilter, m_filterOptions);
    else
        m_files.Clear();
    Notify(vnDisplayListChanged);
}

// Sorts the full list alone. The shown list keeps its old order until it is filtered again, so
// callers do that next.
void TFileView::Resort()
{
    if (m_allFiles)
        TDisplayFileSorter::Sort(*m_allFiles, m_sortings);
}

// The list object stays, only empty: SetFlags still finds a list and does not load, and a reload
// finds nothing to reuse.
void TFileView::ClearFileLists()
{
    if (!m_allFiles)
        return;
    ClearPendingChanges();
    ClearUpdatedFiles();
    m_files.Clear();
    m_allFiles->Clear();
    Rehash();
    Notify(vnDisplayListChanged);
}

// Looks for the entry before the current one. From source 1, path 0 it goes to the last path of
// source 0; from source 0, path 0 there is none and the lists are cleared.
void TFileView::GoBackAfterCancelledLoad()
{
    int sourceIndex = m_history.CurrentFileSourceIndex();
    int pathIndex = m_history.CurrentPathIndex() - 1;
    if (pathIndex < 0)
    {
        --sourceIndex;
        pathIndex = sourceIndex >= 0 ? m_history.PathsCount(sourceIndex) - 1 : -1;
    }
    if (sourceIndex < 0 || pathIndex < 0)
    {
        ClearFileLists();
        return;
    }
    const IFileSourceRef fileSource = m_history.FileSource(sourceIndex);
    if (fileSource && m_loadedFileSource && fileSource->Equals(m_loadedFileSource) &&
        m_history.Path(sourceIndex, pathIndex) == m_loadedPath)
    {
        // The files of that entry are the ones still shown, so the history steps back with loading
        // switched off.
        m_viewFlags.Include(vfNoLoad);
        GoToHistoryIndex(sourceIndex, pathIndex);
        m_viewFlags.Exclude(vfNoLoad);
    }
    else
        ClearFileLists();
}

void TFileView::WorkerStarting(TFileViewWorker& worker)
{
    if (worker.WorkType() == fvwtCreate && !worker.Aborted())
        m_listStartTime = Now();
}

// An aborted listing changes neither the times nor the loading look, as the one that replaced it
// will.
void TFileView::WorkerFinished(TFileViewWorker& worker)
{
    if (worker.WorkType() == fvwtCreate && !worker.Aborted())
    {
        m_listFinishTime = Now();
        if (m_reloadPending && !IsLoadingSuspended())
        {
            const uint64_t took = m_listFinishTime - m_listStartTime;
            // Waits half as long as the listing took, but at least a second: 6000 ms give 3000,
            // 500 ms give 1000. A slow folder is thus not listed without a pause.
            m_reloadTimer->SetInterval(static_cast<unsigned>(std::max<uint64_t>(took / 2, kQuickReloadMs)));
            m_reloadTimer->SetEnabled(true);
        }
        SetLoadingFileListLongTime(false);
    }
    // Several computed sizes can change the order of many files, so everything is sorted and
    // filtered again; for a single one nothing is done here.
    if (const auto* space = dynamic_cast<const TCalculateSpaceWorker*>(&worker);
        space && !worker.Aborted() && space->CompletedCalculations() > 1)
    {
        Resort();
        MakeDisplayFileList();
    }
}

// Suspended on a page that is not in front, or, if that option bit is set, while the application
// is inactive. Callers then mark the reload as pending.
bool TFileView::IsLoadingSuspended() const
{
    if (framework::NotebookPage* page = GetNotebookPage(); page && !page->IsActive())
        return true;
    const bool onlyWhileActive = (FileViewSettings().autoRefreshOptions & 4) != 0;
    return onlyWhileActive && ApplicationActive() && !ApplicationActive()();
}

// The rationed reload for reported changes. False means not concerned, put off, or folded into a
// listing under way; true means started or waiting for the timer. Without paths it concerns the
// view in any case.
bool TFileView::Reload(const std::vector<std::string>& pathsToReload)
{
    if (m_closing)
        return false;
    if (!pathsToReload.empty())
    {
        const std::string current = GetCurrentPath();
        // A path counts if it is the shown folder or one above it; changes elsewhere do not touch
        // this list.
        const bool within = std::any_of(pathsToReload.begin(), pathsToReload.end(),
                                        [&current](const std::string& path) {
                                            return foundation::IsPathWithin(path, current, foundation::PathDepth::Any,
                                                                            foundation::PathEquality::Allowed);
                                        });
        if (!within)
            return false;
    }
    // The waiting timer will list the folder anyway and covers this change too.
    if (m_reloadTimer->Enabled())
        return true;
    if (IsLoadingSuspended())
    {
        m_reloadPending = true;
        return false;
    }
    if (IsLoadingFileList())
    {
        // A running listing is restarted while the count is below two; after that the reload is
        // left pending, and WorkerFinished sets the timer for it. Otherwise steady changes would
        // keep a listing from ever ending.
        if (m_quickReloadCount >= 2)
            m_reloadPending = true;
        else
        {
            ++m_quickReloadCount;
            ReloadNow();
        }
        return false;
    }
    // After a quiet second the count starts again. Within it, four reloads run at once, raising
    // the count from 0 to 4, and the fifth waits for the timer.
    if (Now() - m_listFinishTime > kQuickReloadMs)
    {
        m_quickReloadCount = 0;
        ReloadNow();
    }
    else if (m_quickReloadCount >= 4)
    {
        m_reloadTimer->SetInterval(static_cast<unsigned>(kQuickReloadMs));
        m_reloadTimer->SetEnabled(true);
    }
    else
    {
        ++m_quickReloadCount;
        ReloadNow();
    }
    return true;
}

// Skips the rationing and the suspension. True means that a load was tried; the flags may still
// keep StartLoadingFileList from listing.
bool TFileView::Reload(bool forceRecreate)
{
    if (m_closing)
        return false;
    m_forceReload = forceRecreate;
    ReloadNow();
    return true;
}

void TFileView::ReloadIfNeeded()
{
    if (m_reloadPending)
        Reload();
}

void TFileView::ReloadNow()
{
    // Cleared before the load, so that a reload asked for during it is marked anew and not lost.
    m_reloadPending = false;
    StartLoadingFileList();
}

void TFileView::ReloadTimerFired()
{
    // Makes the timer fire once; left enabled, it would also make Reload take every later change
    // as covered.
    m_reloadTimer->SetEnabled(false);
    ReloadNow();
}

void TFileView::LoadingTimerFired()
{
    SetLoadingFileListLongTime(true);
}

void TFileView::FileSourceEvent(const filesources::TFileSourceEventParams& params)
{
    const IFileSourceRef fileSource = GetFileSource();
    // The view listens to the sources of its history, so events of one that is not current arrive
    // here too and are ignored.
    if (!fileSource || !params.FileSource || !fileSource->Equals(params.FileSource))
        return;
    switch (params.EventType)
    {
    case 0:
        // A folder the watcher covers hears of an operation's changes from it, a file at a time: a
        // reload on top would list the whole folder again for each operation.
        if (!ReportedByWatcher(params.Paths))
            Reload(params.Paths);
        break;
    case 1:
        // Kept for the next list; SetFileList clears it when that list has been taken over.
        m_requestedActiveFileName = params.Text;
        break;
    default:
        break;
    }
}

// False leaves the change to a reload, so in doubt the cost is one more listing, not a missed
// change.
bool TFileView::ReportedByWatcher(const std::vector<std::string>& paths) const
{
    // Both kinds of change must be watched: a copy over a file changes no name, only its size and time.
    // A flat view shows the folders below too, which the watcher does not report.
    constexpr int32_t kNamesAndAttributes = 3;
    if (!IsWatching() || !m_watcher || !m_watcher->CanWatch(m_watchedPath) || m_reloadPending || m_flatView ||
        (FileViewSettings().autoRefreshOptions & kNamesAndAttributes) != kNamesAndAttributes)
        return false;
    // A reload of the shown folder is what the watcher reports; one of a folder above it may have
    // changed more (the shown folder itself gone) and still reloads. Paths elsewhere reload nothing.
    return std::all_of(paths.begin(), paths.end(),
                       [this](const std::string& path)
                       {
                           using foundation::IsPathWithin, foundation::PathDepth, foundation::PathEquality;
                           // With "C:\a\b" watched, "C:\a\b" itself passes by the second test and
                           // "C:\x" by the first; "C:\a" lies above and fails both, which forces
                           // the reload.
                           return !IsPathWithin(path, m_watchedPath, PathDepth::Any, PathEquality::Allowed) ||
                                  !IsPathWithin(path, m_watchedPath, PathDepth::Any, PathEquality::Excluded);
                       }) &&
           !paths.empty();
}

TCommandExecResult TFileView::ExecuteCommand(std::string_view command, const TCommandParams& params)
{
    // Until an Init method has made the table, no command is found.
    return m_commands ? m_commands->ExecuteCommand(command, params) : commands::cerNotFound;
}

void TFileView::DoHandleKeyDownWhenLoading(uint16_t& key, unsigned shift)
{
    HandleKeyDownWhenLoading(key, shift);
    // Swallowed whatever the handler did, so that no key acts on a list about to be replaced.
    key = 0;
}

void TFileView::AfterMakeFileList()
{
    m_loadingTimer->SetEnabled(false);
}

void TFileView::BeforeMakeFileList()
{
    m_loadingTimer->SetEnabled(true);
}

void TFileView::AddEventListener(const IFileSourceRef& fileSource)
{
    // The binding is made from the method and this object, so RemoveEventListener can build an
    // equal one without a stored handle.
    if (fileSource)
        fileSource->AddEventListener(TFileSourceEventListener::Bind<&TFileView::FileSourceEvent>(this));
}

void TFileView::RemoveEventListener(const IFileSourceRef& fileSource)
{
    if (fileSource)
        fileSource->RemoveEventListener(TFileSourceEventListener::Bind<&TFileView::FileSourceEvent>(this));
}

LRESULT TFileView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The views paint every pixel: erasing first would only flicker.
    if (message == WM_ERASEBKGND)
        return 1;
    return framework::Control::WindowProc(message, wParam, lParam);
}

} // namespace fileviews
