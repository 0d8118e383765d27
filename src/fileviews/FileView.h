// The root of every file panel: which file source and path it shows (through its history), the
// display files the concrete views draw, its workers and their thread, its sort order, its flags and
// whether it is the active panel. It draws nothing itself; painting, the cursor and scrolling belong
// to the descendants, and loading, live updates, selection, configuration and navigation build on it.
//
// Views are made by the Create* functions, which finish the construction on the whole object (the
// steps that follow reach the descendants' overrides), and freed by their owner. Teardown: the first
// act of every concrete view's destructor is Close, which stops the workers, detaches them and joins
// the function thread, so that nothing handed over during that wait meets a half-destroyed view.
#pragma once

#include "filesources/AttributeChecks.h"
#include "filesources/EnumSet.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceWatcher.h"
#include "fileviews/DisplayFile.h"
#include "fileviews/FileSorting.h"
#include "fileviews/FileViewHistory.h"
#include "fileviews/FileViewWorker.h"
#include "fileviews/FileViewWorkers.h"
#include "fileviews/FunctionThread.h"
#include "fileviews/SearchFilterOptions.h"
#include "main/commands/FormCommands.h"
#include "platform/framework/Control.h"
#include "platform/rtl/Exceptions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace config
{
class ISearchTemplateList;
}
namespace foundation
{
class TXmlConfig;
}
namespace xml
{
class Element;
}
namespace framework
{
class NotebookPage;
class Timer;
} // namespace framework

namespace fileviews
{

using commands::TCommandExecResult;
using commands::TCommandParams;
using filesources::IFileSource;
using filesources::TFiles;

using Exception = rtl::Exception;
// Asked of a class that leaves the answer to its descendants.
RTL_DECLARE_EXCEPTION(EAbstractError, Exception);

enum TFileViewFlag : uint8_t
{
    vfDelayLoad = 0, // not loaded yet: the view's page has not been shown (and the watcher stays off)
    vfNoLoad = 1,    // a history jump reuses the shown files
    vfNoWatch = 2,
};
using TFileViewFlags = filesources::TEnumSet<TFileViewFlag, 3>;

enum TChangePathReason : int32_t
{
    cpNewFileSource = 0,
    cpLeaveFileSource = 1,
    cpChangePath = 2, // within a file source, history jumps too
};

class TFileView;
class TDropParams;

// A file-view class as a value: whether a view is of it (or of a class derived from it), and how to
// make one of it on a page as a clone of another view of any class. Empty for a class that cannot be
// made from the flags alone.
struct TFileViewClass
{
    bool (*isClassOf)(const TFileView& view) = nullptr;
    TFileView& (*createClone)(framework::Control& owner, const TFileView& fileView) = nullptr;

    template <class T> static TFileViewClass Of() noexcept;
    explicit operator bool() const noexcept { return createClone != nullptr; }
    bool operator==(const TFileViewClass&) const = default;
};

// What the main window does with dropped files.
enum TDropOperation : int32_t
{
    dopCopy = 0,
    dopMove = 1,
    dopSymLink = 2,
    dopHardLink = 3,
};

// What the main window and its notebooks give the views. Until they exist no view lies on a page and
// there are no other views.
struct TFileViewHooks
{
    // The main window's ForEachView.
    std::function<void(const std::function<void(TFileView&)>& visit)> forEachView;
    // The notebook page that `owner` is, or null.
    std::function<framework::NotebookPage*(framework::Component* owner)> notebookPageOf;
    // Gives a page the handler its notebook calls when the page becomes the active one.
    std::function<void(framework::NotebookPage& page, const TFileView& view, std::function<void()> onActivate)>
        setPageOnActivate;
};
void SetFileViewHooks(TFileViewHooks hooks);
// Every view of both notebooks; none until the main window sets the hook.
void ForEachFileView(const std::function<void(TFileView&)>& visit);

// The options of the select and unselect dialog, in and out.
struct TMarkMaskDialogParams
{
    std::string caption;
    std::string prompt;
    std::string mask;
    bool caseSensitive = false;
    bool ignoreAccents = false;
    bool windowsInterpretation = false;
    std::string attributes;
};
// The shared open or save dialog: prepared with these, answering the chosen name.
struct TFileDialogParams
{
    std::string defaultExt;
    std::string filter;
    std::string fileName;
};

// What the views ask of windows and runners that other subsystems own; unset members do nothing
// (a dialog answers as if cancelled).
struct TFileViewServices
{
    // The external-command runner: a program (quoted where it must be), its parameters, the folder.
    std::function<bool(const std::string& command, const std::string& parameters, const std::string& folder)>
        runExternalCommand;
    // An error box with one OK button; unset: the system's message box.
    std::function<void(const std::string& caption, const std::string& text)> showError;
    // The extended mask dialog; false when cancelled.
    std::function<bool(TMarkMaskDialogParams& params)> showMaskDialog;
    // Writes the dialog's case and accent options (and, with `attribute`, its attribute text) to the
    // settings.
    std::function<void(const TMarkMaskDialogParams& params, bool attribute)> storeMarkSettings;
    std::function<bool(TFileDialogParams& params)> showOpenDialog;
    std::function<bool(TFileDialogParams& params)> showSaveDialog;
    // The locked path of a notebook page whose lock state is not the normal one; false otherwise.
    std::function<bool(framework::NotebookPage& page, std::string& lockedPath)> lockedPathOf;
    std::function<void(framework::NotebookPage& page)> updatePageCaption;
    // The search templates that masks beginning with ">" name; null: none.
    const config::ISearchTemplateList* searchTemplates = nullptr;
    // The main window's context menu of `view` at a screen point: of its selection, or with
    // `background` of its folder; `actionMenuOnly` asks for the action part alone.
    std::function<void(TFileView& view, framework::Point screenPoint, bool background, bool actionMenuOnly)>
        doContextMenu;
    // The main command cm_OpenDirInNewTab, on the active view.
    std::function<void()> openDirInNewTab;
    // Ctrl with the wheel: the main window's font zoom of the file panels, in or out; true when the
    // size changed.
    std::function<bool(bool zoomIn)> zoomFilePanels;
    // The main window's drop handling: by the drop effect, the operation or the drop menu. Takes the
    // parameters over.
    std::function<void(std::unique_ptr<TDropParams> params)> dropFiles;
    // The main window carries a drop out on the target the view settled. Takes the parameters over.
    std::function<void(TDropOperation operation, std::unique_ptr<TDropParams> params)> performDropOperation;
};
void SetFileViewServices(TFileViewServices services);
const TFileViewServices& FileViewServices();

// The positions a watcher change puts a file at, as stored: new files 0 at the top, 1 after the
// directories, 2 sorted, 3 at the bottom; updated ones 0 like new files, 1 sorted, 2 where they are.
struct TWatcherPositions
{
    int32_t newFiles = 2;
    int32_t updatedFiles = 2;
};
// The settings' positions; a value out of range (a hand-edited file) counts as 2, with a debug line.
TWatcherPositions ConfiguredWatcherPositions();
// Whether the application is the active one (the main window answers); unset: it is.
void SetApplicationActiveQuery(std::function<bool()> isApplicationActive);
const std::function<bool()>& ApplicationActiveQuery();

// Milliseconds of a steady clock, for the reload throttling; null returns to the system's.
void SetFileViewClock(std::function<uint64_t()> clock);
uint64_t FileViewClockNow();

// Deferred work of a view, done at the end of the outermost update (bits of a set).
enum TFileViewRequest : uint32_t
{
    vrApplyPendingChanges = 1, // the queued watcher events
    vrRehash = 2,              // the identity set and the name index
    vrMakeDisplayList = 4,     // the shown list from the full one
};
// Deferred events of a view (bits of a set).
enum TFileViewNotification : uint32_t
{
    vnDisplayListChanged = 1,
    vnListLoaded = 2,
    vnListUpdated = 4,
    vnSelectionChanged = 8,
    vnVisiblePropertiesChanged = 16,
};

// The parameters of a drop of files on a view; a drop from another program has no source panel.
class TDropParams
{
public:
    enum TDropEffect : int32_t
    {
        deNone = 0,
        deCopy = 1,
        deMove = 2,
        deLink = 3,
        deAsk = 4,
    };
    // Takes the files over.
    TDropParams(std::unique_ptr<TFiles> files, TDropEffect dropEffect, framework::Point screenDropPoint,
                bool dropIntoDirectories, TFileView* sourcePanel, TFileView* targetPanel,
                filesources::IFileSourceRef targetFileSource, std::string targetPath);

    std::unique_ptr<TFiles> Files;
    TDropEffect DropEffect;
    framework::Point ScreenDropPoint;
    bool DropIntoDirectories;
    TFileView* SourcePanel;
    TFileView* TargetPanel;
    filesources::IFileSourceRef TargetFileSource;
    std::string TargetPath;
};

class TFileView : public framework::Control
{
    // The path bar puts the cursor on the file a click or a typed path leads to.
    friend class TFileViewHeader;

public:
    ~TFileView() override;

    // The three ways a view comes to be, on `owner`'s page or window, filling it. T's constructor takes
    // the flags first, then `args`.
    template <class T, class... Args>
    static T& CreateNew(framework::Control& owner, const IFileSourceRef& fileSource, std::string_view path,
                        TFileViewFlags flags = {}, Args&&... args)
    {
        T& view = owner.Add<T>(flags, std::forward<Args>(args)...);
        view.m_fileViewClass = TFileViewClass::Of<T>();
        view.InitNew(fileSource, path);
        return view;
    }
    // The clone shows the other view's cloned list; nothing is loaded.
    template <class T, class... Args>
    static T& CreateClone(framework::Control& owner, const TFileView& fileView, TFileViewFlags flags = {},
                          Args&&... args)
    {
        T& view = owner.Add<T>(flags, std::forward<Args>(args)...);
        view.m_fileViewClass = TFileViewClass::Of<T>();
        view.InitClone(fileView);
        return view;
    }
    template <class T, class... Args>
    static T& CreateFromConfig(framework::Control& owner, foundation::TXmlConfig& config, xml::Element* node,
                               TFileViewFlags flags = {}, Args&&... args)
    {
        T& view = owner.Add<T>(flags, std::forward<Args>(args)...);
        view.m_fileViewClass = TFileViewClass::Of<T>();
        view.InitFromConfig(config, node);
        return view;
    }

    // A view of the same kind on `newParent`, made with CreateClone. The base class raises.
    virtual TFileView& Clone(framework::Control& newParent) const;
    // Copies this view's state into `fileView` (nothing for null); the shown list is rebuilt there.
    virtual void CloneTo(TFileView* fileView) const;
    // The class the view was made as.
    const TFileViewClass& FileViewClass() const noexcept { return m_fileViewClass; }

    // Ends the background work: every worker aborted and detached, the listener taken off the
    // sources of the history, the function thread finished and joined, the workers freed. Main
    // thread; once is enough (later calls do nothing).
    void Close();
    bool Closing() const noexcept { return m_closing; }

    // Where the view is.
    filesources::IFileSourceRef GetFileSource() const { return m_history.CurrentFileSource(); }
    virtual std::string GetCurrentPath() const { return m_history.CurrentPath(); }
    virtual std::string GetCurrentRealPath() const;
    std::string GetCurrentAddress() const;
    // The address and the path with "/" delimiters, or the path alone for a source without address.
    std::string GetCurrentLocation() const;
    framework::NotebookPage* GetNotebookPage() const;
    const TFileViewHistory& History() const noexcept { return m_history; }
    int GetCurrentFileSourceIndex() const noexcept { return m_history.CurrentFileSourceIndex(); }
    int GetCurrentPathIndex() const noexcept { return m_history.CurrentPathIndex(); }
    filesources::IFileSourceRef GetFileSourceByIndex(int index) const { return m_history.FileSource(index); }
    int GetFileSourcesCount() const noexcept { return m_history.Count(); }
    int GetPathsCount(int index) const noexcept { return m_history.PathsCount(index); }
    std::string GetPath(int index, int pathIndex) const { return m_history.Path(index, pathIndex); }
    // Records a location without moving the view: no events, no load.
    void AddToHistory(const IFileSourceRef& fileSource, std::string_view path);

    // The files.
    virtual TDisplayFile* GetActiveDisplayFile() const = 0;
    std::string GetActiveFileName() const;
    std::unique_ptr<filesources::TFile> CloneActiveFile() const;
    // The active display file exists and is not "..".
    bool IsActiveItemValid() const;
    bool IsEmpty() const noexcept { return m_files.Count() == 0; }
    virtual bool HasSelectedFiles() const;
    const TDisplayFiles& Files() const noexcept { return m_files; }
    const TDisplayFiles* AllFiles() const noexcept { return m_allFiles.get(); }
    // Whether a display file that a worker reports is still that very file of this view's: a file
    // made since at a freed file's address has another serial.
    bool IsReferenceValid(const TDisplayFileRef& file) const { return m_index.Holds(file.file, file.serial); }
    TDisplayFile* FindFileByName(const std::string& key) const;

    // Flags, activation, colours.
    TFileViewFlags ViewFlags() const noexcept { return m_viewFlags; }
    void SetFlags(TFileViewFlags flags);
    bool IsActive() const noexcept { return m_isActive; }
    // A look shown for the options over made-up files: it opens and runs nothing.
    virtual bool IsPreviewView() const { return false; }
    // Makes this view active and, on a notebook page, every view of its notebook active and those of
    // the other notebooks inactive; then OnActivate.
    void SetActive(bool value) { SetActive(value, true); }
    void SetActive(bool value, bool notify);
    bool FlatView() const noexcept { return m_flatView; }
    // The caller reloads.
    void SetFlatView(bool value) noexcept { m_flatView = value; }
    const std::string& FileFilter() const noexcept { return m_fileFilter; }
    const TSearchFilterOptions& FilterOptions() const noexcept { return m_filterOptions; }
    bool HasFileFilter() const noexcept { return !m_fileFilter.empty(); }
    // The shown list is made again (at the end of the update); the same text and options do nothing.
    void SetFileFilter(std::string_view filter, const TSearchFilterOptions& options);
    bool IsWatching() const noexcept { return !m_watchedPath.empty(); }
    bool LoadingTakesLong() const noexcept { return m_loadingTakesLong; }
    void SetLoadingFileListLongTime(bool value);
    // What every view paints with: dimmed on the inactive panel, darker while a load takes long.
    framework::Color AdjustColor(framework::Color color) const;
    const TFileSortings& Sortings() const noexcept { return m_sortings; }
    const std::vector<std::string>& SavedSelection() const noexcept { return m_savedSelection; }
    const std::string& LastMarkMask() const noexcept { return m_lastMarkMask; }
    const filesources::TFilePropertiesTypes& SortingProperties() const noexcept { return m_sortingProperties; }

    // Navigation. Every move passes BeforeChangePath (the handler's veto, the source's working
    // directory), changes the history and ends in AfterChangePath, which loads the new list; the
    // source listener and the watch move with the view.
    virtual void SetCurrentPath(std::string_view newPath);
    // False when vetoed.
    virtual bool AddFileSource(const IFileSourceRef& fileSource, std::string_view path);
    // False when vetoed; leaving the only source empties the history and loads nothing.
    virtual bool RemoveCurrentFileSource();
    virtual void RemoveAllFileSources();
    virtual void AssignFileSources(const TFileView& fileView);
    virtual void ChangePathToParent(bool allowChangingFileSource);
    virtual void ChangePathToChild(const filesources::TFile& file);
    // Enter or a double click: "..", a folder, a link to one, or a file to open. Errors are shown.
    virtual void ChooseFile(TDisplayFile* file, bool folderMode = false);
    void GoToHistoryIndex(int fileSourceIndex, int pathIndex);
    // The history entry (source index, path index) a jump goes to while it asks BeforeChangePath;
    // -1, -1 at any other time.
    std::pair<int, int> HistoryJumpTarget() const noexcept { return m_historyJumpTarget; }
    void GoToPrevHistory();
    void GoToNextHistory();
    void OpenActiveFile();
    // Backspace, Enter and Shift+Enter; a key taken becomes 0.
    virtual void HandleKeyDown(uint16_t& key, unsigned shift);
    virtual void HandleKeyDownWhenLoading(uint16_t& key, unsigned shift);

    // Configuration: the view's node with its sortings and history.
    virtual void SaveConfiguration(foundation::TXmlConfig& config, xml::Element* node, bool saveHistory);
    // Re-sorts in place when the source supplies what the order needs, else reloads once.
    virtual void SetSorting(const TFileSortings& sortings);
    // What the sortings need that the source does not list but can retrieve.
    filesources::TFilePropertiesTypes GetSortingProperties() const;
    // After file colours or sort settings changed: re-sorted, re-filtered, colours fetched again.
    void ApplyDisplaySettings();
    void ResetDisplayItemFlags();
    // The sortings completed by a name sorting where they leave the order of names open.
    TFileSortings OrderingSortings() const;

    // Live updates from the directory watcher; all of it on the main thread.
    void EnableWatcher(bool enable);
    const std::string& WatchedPath() const noexcept { return m_watchedPath; }
    void WatcherEvent(filesources::TFSWatcherEventData& eventData);
    // Whether the watcher reports what a reload of `paths` would find in the shown folder.
    bool ReportedByWatcher(const std::vector<std::string>& paths) const;
    void HandleFSWatcherEvent(const filesources::TFSWatcherEventData& eventData, const TWatcherPositions& positions);
    void AddToPendingChanges(const filesources::TFSWatcherEventData& eventData);
    void ApplyPendingChanges(const TWatcherPositions& positions);
    void ClearPendingChanges();
    size_t PendingChangesCount() const noexcept { return m_pendingChanges ? m_pendingChanges->size() : 0; }
    void AddFile(const std::string& fileName, const std::string& path, const TWatcherPositions& positions);
    void UpdateFile(const std::string& fileName, const std::string& path, const TWatcherPositions& positions);
    void RemoveFile(TDisplayFile* file);
    void RemoveFile(const std::string& fileName, const std::string& path);
    void RenameFile(const std::string& newFileName, const std::string& oldFileName, const std::string& path,
                    const TWatcherPositions& positions);
    // The in-place rename in flat view where no watcher reports it.
    void ApplyRename(const filesources::TFile& file, const std::string& newFileName);
    const TDisplayFiles* UpdatedFiles() const noexcept { return m_updatedFiles.get(); }
    // The full name the cursor is to go to once the views place it; empty when none.
    const std::string& RequestedActiveFileName() const noexcept { return m_requestedActiveFileName; }
    void ClearUpdatedFiles();
    // The properties retriever's result: `updated` is its copy, `target` the view's file.
    void PropertiesRetrieverOnUpdate(TDisplayFile& updated, const TDisplayFileRef& target);

    // Selection; every change ends in one vnSelectionChanged a batch.
    void MarkFile(TDisplayFile* file, bool select, bool notify = true);
    void InvertFileSelection(TDisplayFile* file, bool notify = true);
    void MarkFiles(int fromIndex, int toIndex, bool select);
    void MarkFiles(bool select);
    // Mode 0 selects, 1 unselects, 2 inverts the files whose attributes pass.
    void MarkFilesWithAttributes(int mode, const filesources::TFindFileAttrsChecks& checks);
    // The commands' form: the pattern of their "attr" parameter, else the default wanted attribute.
    void MarkFilesWithAttributes(int mode, const std::optional<std::string>& pattern);
    void MarkGroup(std::string_view mask, bool select, std::optional<bool> caseSensitive = {},
                   std::optional<bool> ignoreAccents = {}, std::optional<bool> windowsInterpretation = {},
                   const filesources::TFindFileAttrsChecks* checks = nullptr);
    // After the select or unselect dialog (cm_MarkPlus, cm_MarkMinus). Not an overload of MarkGroup: a
    // mask literal would convert to its Boolean.
    void MarkGroupWithDialog(bool select, std::optional<bool> caseSensitive = {},
                             std::optional<bool> ignoreAccents = {}, std::optional<bool> windowsInterpretation = {},
                             const std::optional<std::string>& attribute = {});
    void MarkCurrentName(bool select);
    void MarkCurrentNameExt(bool select);
    void MarkCurrentExtension(bool select);
    void MarkCurrentPath(bool select);
    void SaveSelection();
    void RestoreSelection();
    void SaveSelectionToFile(const std::string& fileName = {});
    void LoadSelectionFromFile(const std::string& fileName = {});
    void LoadSelectionFromClipboard();
    // New lists of clones whose path is the current one; the caller owns them.
    std::unique_ptr<TFiles> CloneFiles() const;
    std::unique_ptr<TFiles> CloneSelectedFiles() const;
    std::unique_ptr<TFiles> CloneSelectedDirectories() const;
    std::unique_ptr<TFiles> CloneSelectedOrActiveFiles() const;
    std::unique_ptr<TFiles> CloneSelectedOrActiveDirectories() const;
    void CalculateSpace(TDisplayFile* file);
    void CalculateSpaceOfAllDirectories();
    // Takes the list over and leaves it null.
    void CalculateSpace(std::unique_ptr<TFVWorkerFileList>& fileList);

    // Workers.
    TFunctionThread& GetWorkersThread();
    // The view owns the worker from now on; with `setEvents` it hears its start and end.
    TFileViewWorker& AddWorker(std::unique_ptr<TFileViewWorker> worker, bool setEvents = true);
    // Frees the ended workers and aborts the others.
    virtual void StopWorkers();
    // The kind of the first worker still working; fvwtNone when none.
    TFileViewWorkType GetRunningWorkerKind() const;
    bool IsLoadingFileList() const { return GetRunningWorkerKind() == fvwtCreate; }

    // The update lock: requests and notifications raised inside are done once each, in a fixed
    // order, at the outermost EndUpdate.
    void BeginUpdate() noexcept { ++m_updateLockCount; }
    void EndUpdate();
    void Request(uint32_t requests);
    void Notify(uint32_t notifications);

    // Loading. Reload runs now, later (a burst is throttled, a hidden panel waits until shown) or
    // not at all when the current path lies in none of `pathsToReload`; true when it ran or waits
    // on the timer.
    bool Reload(const std::vector<std::string>& pathsToReload = {});
    bool Reload(std::string_view path) { return Reload(std::vector<std::string>{std::string(path)}); }
    // A literal would otherwise pick the Boolean form.
    bool Reload(const char* path) { return Reload(std::string_view(path)); }
    // Now, without throttling; with `forceRecreate` nothing of the shown list is reused.
    bool Reload(bool forceRecreate);
    void ReloadIfNeeded();
    bool ReloadPending() const noexcept { return m_reloadPending; }
    bool IsLoadingSuspended() const;
    // Builds a new list of the current path, on the view's thread where it may.
    void StartLoadingFileList();
    // The shown list from the full one, unless a new list is on its way.
    void MakeDisplayFileList();
    void Resort();
    void ClearFileLists();
    // After Escape stopped a load: back to the place whose list is still shown, else an empty view.
    void GoBackAfterCancelledLoad();

    // Commands of the view's own table (its class's published "cm_" methods, once it is an
    // ICommandPublisher): 0 ran, 1 disabled, 2 unknown.
    TCommandExecResult ExecuteCommand(std::string_view command, const TCommandParams& params);
    // The grid views route every key here while a list loads.
    void DoHandleKeyDownWhenLoading(uint16_t& key, unsigned shift);

    // A drop the main window's drop handling settled on this view: the view picks the target (the
    // folder or archive under the drop point) and hands the parameters back for `operation`. Only
    // the views with a main control take drops; the base raises EAbstractError.
    virtual void DoDragDropOperation(TDropOperation operation, std::unique_ptr<TDropParams> params);
    // The drag cursor for the keys held now (the main window calls it as Ctrl and Shift change).
    virtual void UpdateDragCursor(unsigned shift);

    // Set by the main window.
    std::function<bool(TFileView& view, const IFileSourceRef& newFileSource, TChangePathReason reason,
                       const std::string& newPath)>
        OnBeforeChangePath;
    std::function<void(TFileView& view)> OnAfterChangePath;
    std::function<void(TFileView& view)> OnChangeActiveFile;
    std::function<void(TFileView& view)> OnActivate;
    std::function<void(TFileView& view)> OnFileListChanged;

    // Puts the cursor on the name now or when the list arrives.
    virtual void SetActiveFile(std::string_view) {}
    // After a new file source became current, and after construction.
    void AfterChangeFileSource();

protected:
    // The members and the control; the rest of the construction runs in Init*.
    explicit TFileView(TFileViewFlags flags);

    void InitNew(const IFileSourceRef& fileSource, std::string_view path);
    void InitClone(const TFileView& fileView);
    void InitFromConfig(foundation::TXmlConfig& config, xml::Element* node);
    // Renames a listed file's TFile; its name index entry moves with it.
    void RenameListedFile(TDisplayFile* file, std::string_view newName) { m_index.Rename(file, newName); }

    // The slots the descendants fill; those of the mechanisms still to come (loading, live updates,
    // configuration, navigation) do nothing here yet.
    virtual void DoFileUpdated(TDisplayFile*, const filesources::TFilePropertiesTypes&) {}
    virtual void DoFileRenamed(TDisplayFile*) {}
    virtual void DisplayFileListChanged() {}
    virtual void EnsureDisplayProperties() = 0;
    virtual void AfterMakeFileList();
    virtual void FileSourceListUpdated() {}
    virtual void BeforeMakeFileList();
    virtual void DoActiveChanged() {}
    virtual void DoPropertiesRetrieved(TDisplayFile* file, const filesources::TFilePropertiesTypes&)
    {
        RedrawFile(file);
    }
    virtual void DoLoadingFileListLongTime() { Redraw(); }
    virtual void DoSelectionChanged() {}
    virtual void UpdateView() {}
    // False when the path is empty, the handler refuses or the source refuses the working directory.
    virtual bool BeforeChangePath(const IFileSourceRef& newFileSource, TChangePathReason reason,
                                  std::string_view newPath);
    // Every move ends here: the throttling starts afresh and the new list loads.
    virtual void AfterChangePath();
    virtual void RedrawFile(TDisplayFile* file) = 0;
    virtual void Redraw() = 0;
    virtual void WorkerStarting(TFileViewWorker& worker);
    virtual void WorkerFinished(TFileViewWorker& worker);
    // The builder's end: takes both lists over and leaves the variables null; with `index`, the lookups
    // the builder made of the new list are taken over too.
    void SetFileList(std::unique_ptr<TDisplayFiles>& newAllFiles, std::unique_ptr<TDisplayFiles>& newFiles,
                     TFileListIndex* index = nullptr);
    // The timers' ends; the tests call them in place of waiting.
    void LoadingTimerFired();
    void ReloadTimerFired();
    framework::Timer& ReloadTimer() const noexcept { return *m_reloadTimer; }
    framework::Timer& LoadingTimer() const noexcept { return *m_loadingTimer; }
    int QuickReloadCount() const noexcept { return m_quickReloadCount; }
    virtual std::vector<std::string> GetVariantFileProperties() const { return {}; }
    virtual void LoadConfiguration(foundation::TXmlConfig& config, xml::Element* node);
    virtual void UpdateColor() = 0;
    // The full path of the file last under the cursor, and the name the next list puts the cursor on.
    const std::string& LastActiveFileName() const noexcept { return m_lastActiveFileName; }
    void SetLastActiveFileName(std::string name) { m_lastActiveFileName = std::move(name); }
    void SetRequestedActiveFileName(std::string name) { m_requestedActiveFileName = std::move(name); }
    // A full file name: its folder becomes the path and the name gets the cursor (the ordered view).
    virtual void ChangePathAndSetActiveFile(std::string_view) {}
    // The folder sizes the space calculator reports.
    void CalculateSpaceOnUpdate(TDisplayFile& updated, const TDisplayFileRef& target);
    // Live-update steps, exposed to the descendants and the tests.
    void InsertFile(TDisplayFile* file, TDisplayFiles& list, int32_t newFilesPosition);
    void ResortFile(TDisplayFile* file, TDisplayFiles& list);
    // 0 became hidden, 1 became visible, 2 stays visible, 3 stays hidden.
    int ApplyFilter(TDisplayFile* file, int32_t newFilesPosition);
    void MarkAsUpdated(TDisplayFile* file);
    void PendingChangesTimerFired();
    void UpdatedFilesTimerFired();
    framework::Timer* PendingChangesTimer() const noexcept { return m_pendingChangesTimer; }
    framework::Timer* UpdatedFilesTimer() const noexcept { return m_updatedFilesTimer; }
    filesources::TFilePropertiesTypes& NeededProperties() noexcept { return m_neededProperties; }

    void Rehash();
    TFileViewHistory& MutableHistory() noexcept { return m_history; }
    // Takes the list over; the shown list is left to be rebuilt.
    void SetAllFiles(std::unique_ptr<TDisplayFiles> allFiles);
    TDisplayFiles& MutableFiles() noexcept { return m_files; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void AddEventListener(const IFileSourceRef& fileSource);
    void RemoveEventListener(const IFileSourceRef& fileSource);
    // The file-source events: reloads of paths.
    void FileSourceEvent(const filesources::TFileSourceEventParams& params);
    void ReloadNow();
    void HandleRequests();
    void HandleNotifications();
    void FreeWorkers();
    // A list given up, with its lookups, freed on the view's thread where there is one.
    void FreeInBackground(std::unique_ptr<TDisplayFiles> list, TFileListIndex index);
    // The name, or in flat view the folder and name, that the name index holds.
    std::string FileKey(std::string_view fileName, std::string_view path) const;
    // A file of `path` as the source gives it now; null when it cannot be read.
    std::unique_ptr<filesources::TFile> ReadFile(const std::string& fileName, const std::string& path);
    bool IsHiddenByFilter(const TDisplayFile& file) const;
    void PlaceUpdatedFile(TDisplayFile* file, const TWatcherPositions& positions);
    // Every file of the shown list except "..", each given to `mark`, which answers whether it
    // matched; notifies once when any did.
    template <class Mark> void MarkMatching(Mark mark);
    std::unique_ptr<TFiles> CloneFilesIf(const std::function<bool(const TDisplayFile&)>& wanted) const;
    // The part of the construction that needs the whole object: its command table and its page.
    void FinishConstruction();

    TFileViewClass m_fileViewClass;
    std::pair<int, int> m_historyJumpTarget{-1, -1};
    TFileViewHistory m_history;
    TFileSortings m_sortings;
    filesources::TFilePropertiesTypes m_neededProperties;
    std::vector<std::unique_ptr<TFileViewWorker>> m_workers;
    TFileViewFlags m_viewFlags;
    TFileListIndex m_index;
    bool m_reloadPending = false;
    // The order changed while a builder ran with the old one: its list is re-sorted on arrival.
    bool m_resortOnArrival = false;
    std::unique_ptr<TFunctionThread> m_workerThread;
    bool m_isActive = false;
    std::string m_lastActiveFileName;
    std::string m_requestedActiveFileName;
    std::string m_watchedPath;
    std::string m_lastMarkMask = "*";
    bool m_lastMarkCaseSensitive = false;
    bool m_lastMarkIgnoreAccents = false;
    IFileSourceRef m_loadedFileSource;
    std::string m_loadedPath;
    bool m_loadingTakesLong = false;
    std::unique_ptr<commands::TFormCommands> m_commands;
    bool m_flatView = false;
    std::string m_fileFilter;
    TSearchFilterOptions m_filterOptions;
    framework::Timer* m_loadingTimer = nullptr;
    framework::Timer* m_reloadTimer = nullptr;
    bool m_forceReload = false;
    int m_quickReloadCount = 0;
    uint64_t m_listStartTime = 0;
    uint64_t m_listFinishTime = 0;
    uint32_t m_pendingRequests = 0;
    uint32_t m_pendingNotifications = 0;
    int m_updateLockCount = 0;
    std::unique_ptr<TDisplayFiles> m_allFiles;
    TDisplayFiles m_files{false};
    std::vector<std::string> m_savedSelection;
    filesources::TFilePropertiesTypes m_sortingProperties;
    bool m_closing = false;
    // Live updates.
    std::unique_ptr<std::vector<filesources::TFSWatcherEventData>> m_pendingChanges;
    framework::Timer* m_pendingChangesTimer = nullptr;
    uint64_t m_lastWatcherEventTime = 0;
    int m_quickWatcherEventCount = 0;
    std::unique_ptr<TDisplayFiles> m_updatedFiles;
    framework::Timer* m_updatedFilesTimer = nullptr;
    // The watcher that m_watchedPath is registered with.
    filesources::TFileSourceWatcher* m_watcher = nullptr;
};

template <class T> TFileViewClass TFileViewClass::Of() noexcept
{
    if constexpr (std::is_constructible_v<T, TFileViewFlags>)
        return {[](const TFileView& view) { return dynamic_cast<const T*>(&view) != nullptr; },
                // The class's own CreateClone: the grid views finish a clone there.
                [](framework::Control& owner, const TFileView& fileView) -> TFileView&
                { return T::template CreateClone<T>(owner, fileView, fileView.ViewFlags()); }};
    else
        return {};
}

} // namespace fileviews
