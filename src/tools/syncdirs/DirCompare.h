// One comparison of two folder trees of any two file sources: a record for each file name of each
// relative folder with its two files, a state and a proposed action, optionally rated by content on
// a worker thread. What the engine reads of the synchronisation window is the small view below, so it
// runs natively with fake sources.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "platform/rtl/Thread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtl
{
class TStream;
}

namespace foundation
{
class TMaskList;
}

namespace search
{
class TSearchTemplate;
}

namespace syncdirs
{

// Both the state and the action of a record; the action's number is also its icon's index.
enum TFileSyncState : int32_t
{
    fssUnknown = 0,
    fssEqual = 1,
    fssNotEqual = 2,
    fssCopyRightToLeft = 3,
    fssCopyLeftToRight = 4,
    fssDeleteLeft = 5,
    fssDeleteRight = 6,
    fssDeleteBoth = 7,
    fssNone = 8
};

// What a run reads of the window, and what it tells it. The content thread's calls come through
// the main thread.
class ISyncDirsView
{
public:
    virtual ~ISyncDirsView() = default;
    virtual bool IgnoreDate() const = 0;
    virtual bool Subdirs() const = 0;
    virtual bool ByContent() const = 0;
    virtual bool Asymmetric() const = 0;
    virtual bool OnlySelected() const = 0;
    virtual std::string MaskText() const = 0;
    // The names selected in either file view when the window opened.
    virtual const std::vector<std::string>& SelectedNames() const = 0;
    // Lets the window handle pending messages, so that Escape can cancel.
    virtual void ProcessMessages() = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // The grid and counters after a run, and after the content thread finished.
    virtual void UpdateList() = 0;
    virtual void BeginCompare() = 0;
    virtual void EndCompare() = 0;
};

class TDirCompare;

class TFileSyncRec
{
public:
    TFileSyncRec(const TDirCompare& owner, std::string relPath);

    // Sets the state from the files present (called whenever a file is set or removed), and the action
    // from it.
    void UpdateState(bool ignoreDate);

    // Written whole by either thread: the content thread rates a record while the user changes its
    // action.
    TFileSyncState State() const noexcept { return static_cast<TFileSyncState>(m_state.load()); }
    void SetState(TFileSyncState state) noexcept { m_state.store(state); }
    TFileSyncState Action() const noexcept { return static_cast<TFileSyncState>(m_action.load()); }
    void SetAction(TFileSyncState action) noexcept { m_action.store(action); }
    // Only while the action is still fssUnknown: an action the user chose meanwhile is kept.
    bool SetActionIfUnknown(TFileSyncState action) noexcept;

    std::string FRelPath;
    std::unique_ptr<filesources::TFile> FFileR;
    std::unique_ptr<filesources::TFile> FFileL;

private:
    const TDirCompare* m_owner;
    std::atomic<int32_t> m_state{fssNotEqual};
    std::atomic<int32_t> m_action{fssNotEqual};
};

// The records of one relative folder, by file name (without regard to case), in the order of the
// sort column once the folder is listed.
class TSyncFolder
{
public:
    size_t Count() const noexcept { return m_entries.size(); }
    const std::string& Name(size_t index) const { return m_entries.at(index).name; }
    TFileSyncRec* Record(size_t index) const { return m_entries.at(index).record.get(); }
    TFileSyncRec* Find(std::string_view name) const;
    // The record of `name` (`folded` its case-folded form), made when there is none.
    TFileSyncRec& Obtain(std::string_view name, const std::string& folded, const TDirCompare& owner,
                         const std::string& relPath);
    void Sort(int column, bool descending);

private:
    struct Entry
    {
        std::string name;
        std::unique_ptr<TFileSyncRec> record;
    };
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, size_t> m_index; // by folded name
};

// Opens a file of a compared source for the content comparison (others may not write it meanwhile).
using TContentOpener = std::function<std::unique_ptr<rtl::TStream>(const std::string& fileName)>;

class TCheckContentThread;

class TDirCompare
{
public:
    explicit TDirCompare(ISyncDirsView& view);
    ~TDirCompare();
    TDirCompare(const TDirCompare&) = delete;
    TDirCompare& operator=(const TDirCompare&) = delete;

    // Fixed when the window opens: both sides local, the hour-delay setting on, and one a FAT32
    // volume and the other NTFS.
    void SetHourShiftTolerance(bool tolerate) noexcept { m_hourShiftTolerance = tolerate; }
    bool HourShiftTolerance() const noexcept { return m_hourShiftTolerance; }
    void SetContentOpener(TContentOpener opener) { m_opener = std::move(opener); }

    // One run over the two sources; the previous result is cleared first. Stops the content thread of
    // an earlier run. Listing errors end the run and propagate.
    void ScanDirs(const filesources::IFileSourceRef& left, std::string_view leftPath, std::string_view leftAddress,
                  const filesources::IFileSourceRef& right, std::string_view rightPath, std::string_view rightAddress);
    void Cancel() noexcept { m_cancel.store(true); }
    bool Cancelled() const noexcept { return m_cancel.load(); }
    bool Scanning() const noexcept { return m_scanning; }
    bool CheckingContent() const noexcept { return m_checkingContent.load(); }
    // Ends the content thread early; its synchronised calls are served while it ends.
    void StopCheckContent();
    // Waits for the content thread to end normally (tests and the window's close).
    void WaitForContent();
    void ClearFoundItems();

    TFileSyncState RightOnlyState() const noexcept { return m_rightOnlyState; }
    bool AsymmetricNow() const { return m_view.Asymmetric(); }

    // Relative folder paths (without trailing separator; "" for the root) in name order.
    size_t FolderCount() const noexcept { return m_folders.size(); }
    const std::string& FolderPath(size_t index) const { return m_folders.at(index).path; }
    const TSyncFolder& Folder(size_t index) const { return *m_folders.at(index).folder; }
    const TSyncFolder* FindFolder(std::string_view relPath) const;

    const std::string& CmpPathL() const noexcept { return m_cmpPathL; }
    const std::string& CmpPathR() const noexcept { return m_cmpPathR; }
    const filesources::IFileSourceRef& CmpFileSourceL() const noexcept { return m_sourceL; }
    const filesources::IFileSourceRef& CmpFileSourceR() const noexcept { return m_sourceR; }

    // The sort of every folder's records: 0 and 6 names, 1 and 5 sizes, 2 and 4 dates.
    void SortByColumn(int column);
    int SortColumn() const noexcept { return m_sortColumn; }
    bool SortDescending() const noexcept { return m_sortDescending; }

    struct Counters
    {
        int32_t found = 0, identical = 0, different = 0, uniqueLeft = 0, uniqueRight = 0;
    };
    // Over the records the window shows (all of them when `shown` is empty).
    void CountStatistics(const std::function<bool(const TFileSyncRec&)>& shown = {});
    Counters CurrentCounters() const noexcept;
    std::string StatusText() const;
    // Whether the content thread was asked to stop (the opener of a slow source may look).
    bool ContentStopRequested() const noexcept;
    // The content thread's byte totals.
    int64_t ContentTotalBytes() const;
    int64_t ContentDoneBytes() const;

private:
    friend class TCheckContentThread;

    struct FolderEntry
    {
        std::string path;
        std::unique_ptr<TSyncFolder> folder;
    };

    TSyncFolder& ObtainFolder(const std::string& relPath);
    using SubFolders = std::vector<std::unique_ptr<filesources::TFile>>;
    void ScanDir(std::string relPath);
    // The right side is given the left side's folders, to tell a file that meets a folder.
    void ScanSide(bool leftSide, const std::string& relPath, SubFolders& subFolders, const SubFolders* leftFolders);
    // The content thread's result for one record.
    void ContentRated(TFileSyncRec& record, bool equal);

    ISyncDirsView& m_view;
    bool m_hourShiftTolerance = false;
    TContentOpener m_opener;
    std::vector<FolderEntry> m_folders; // sorted by folded path
    filesources::IFileSourceRef m_sourceL;
    filesources::IFileSourceRef m_sourceR;
    std::string m_cmpPathL;
    std::string m_cmpPathR;
    TFileSyncState m_rightOnlyState = fssCopyRightToLeft;
    bool m_scanning = false;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_checkingContent{false};
    int m_sortColumn = -1;
    bool m_sortDescending = false;

    // The run's settings, read once.
    bool m_ignoreDate = false;
    bool m_subdirs = false;
    bool m_byContent = false;
    bool m_onlySelected = false;
    bool m_firstListing[2] = {true, true};
    const search::TSearchTemplate* m_template = nullptr;
    std::unique_ptr<foundation::TMaskList> m_masks;

    std::atomic<int32_t> m_found{0}, m_identical{0}, m_different{0}, m_uniqueLeft{0}, m_uniqueRight{0};
    std::unique_ptr<TCheckContentThread> m_contentThread;
};

// Rates the records whose sizes and dates agree by reading both files.
class TCheckContentThread : public rtl::TThread
{
public:
    explicit TCheckContentThread(TDirCompare& owner);
    ~TCheckContentThread() override;

    bool FinishedNormally() const noexcept { return m_finishedNormally.load(); }
    int64_t TotalBytes() const;
    int64_t DoneBytes() const;

protected:
    void Execute() override;

private:
    // False also for a short read or a stop: only bytes read on both sides can be equal.
    bool CompareFiles(const std::string& left, const std::string& right, int64_t size);

    TDirCompare& m_owner;
    mutable std::mutex m_statisticsLock;
    int64_t m_totalBytes = 0;
    int64_t m_doneBytes = 0;
    std::atomic<bool> m_finishedNormally{false};
    std::vector<uint8_t> m_left;
    std::vector<uint8_t> m_right;
};

// The clipboard and file-name form of a state: "?", "=", "!=", "<-", "->", or empty.
std::string_view SyncStateText(TFileSyncState state) noexcept;

} // namespace syncdirs
