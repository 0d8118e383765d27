/*
 * Lists two folder trees through their file sources, pairs files of the same name and rates each
 * pair by date, size and, if asked, content. ScanDirs runs the recursion: ScanDir handles one
 * relative folder, and ScanSide puts first the left and then the right listing into that folder's
 * records. Pairs that need a content check are left at fssUnknown, and TCheckContentThread then
 * rates them over the same records. That thread walks m_folders, so it must be stopped before the
 * folders are cleared. The view supplies the options, is told to refresh its list, and is called
 * from the thread through Synchronize.
 */
#include "tools/syncdirs/DirCompare.h"

#include "foundation/DateTimeUtils.h"
#include "foundation/DebugLog.h"
#include "foundation/Masks.h"
#include "foundation/TextCompare.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8Case.h"
#include "tools/search/SearchTemplate.h"

#include <algorithm>
#include <cstring>

namespace syncdirs
{

namespace
{

// This is 1,048,576 bytes per side, so a running content check holds two such buffers. It is also
// the largest block read between two looks at the stop flag.
constexpr size_t kBufferSize = 1 << 20;
constexpr size_t kContentStackSize = 4 << 20;

// The lower-case form is the key wherever names or relative paths are matched, so "Readme.TXT" on
// the left and "README.txt" on the right share one record.
std::string Folded(std::string_view name)
{
    return rtl::Utf8LowerCase(name);
}

// The system's locale order decides where it gives a result; CompareText is the fallback when the
// optional comes back empty.
int CompareNames(const std::string& a, const std::string& b)
{
    if (const std::optional<int> result = foundation::SystemLocaleCompare(a, b, {}))
        return *result;
    return rtl::CompareText(a, b);
}

// A missing file sorts first; two missing are equal.
template <class Value> int CompareOptional(const filesources::TFile* a, const filesources::TFile* b, Value value)
{
    // With only `a` present the result is 1, with only `b` present -1, so `value` is not called on
    // a null file.
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    const auto x = value(*a);
    const auto y = value(*b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Columns 1 and 2 are the left size and date, 5 and 4 the right ones; other numbers sort by name.
// Ties on size or date are not broken by name, so their relative order is not fixed.
int CompareRecords(int column, const std::string& nameA, const TFileSyncRec& a, const std::string& nameB,
                   const TFileSyncRec& b)
{
    const auto size = [](const filesources::TFile& file) { return file.GetSize(); };
    const auto date = [](const filesources::TFile& file) { return file.GetModificationTime(); };
    switch (column)
    {
    case 1:
        return CompareOptional(a.FFileL.get(), b.FFileL.get(), size);
    case 5:
        return CompareOptional(a.FFileR.get(), b.FFileR.get(), size);
    case 2:
        return CompareOptional(a.FFileL.get(), b.FFileL.get(), date);
    case 4:
        return CompareOptional(a.FFileR.get(), b.FFileR.get(), date);
    default:
        return CompareNames(nameA, nameB);
    }
}

// Cuts a leading `address` off `text` and makes sure the result ends in a separator, because
// ScanSide appends the relative path directly. For example, "net:\dir" with the address "net:"
// becomes "\dir\", and an empty text becomes "\".
std::string RootPath(std::string_view text, std::string_view address)
{
    std::string path(text);
    if (!address.empty() && path.compare(0, address.size(), address) == 0)
        path.erase(0, address.size());
    if (path.empty() || (path.back() != '\\' && path.back() != '/'))
        path += '\\';
    return path;
}

} // namespace

std::string_view SyncStateText(TFileSyncState state) noexcept
{
    switch (state)
    {
    case fssUnknown:
        return "?";
    case fssEqual:
        return "=";
    case fssNotEqual:
        return "!=";
    case fssCopyRightToLeft:
        return "<-";
    case fssCopyLeftToRight:
        return "->";
    // States without a sign of their own, such as fssNone and fssDeleteRight, give an empty text.
    default:
        return {};
    }
}

TFileSyncRec::TFileSyncRec(const TDirCompare& owner, std::string relPath)
    : FRelPath(std::move(relPath))
    , m_owner(&owner)
{
}

// Works out the state from which files are present, then the action from the state. Call it again
// after FFileL or FFileR changes; it overwrites both values, including an action set before. It
// does not look at content: ScanSide turns an equal result into fssUnknown where that is wanted.
void TFileSyncRec::UpdateState(bool ignoreDate)
{
    TFileSyncState state = fssNotEqual;
    if (FFileR && !FFileL)
        state = m_owner->RightOnlyState();
    else if (FFileL && !FFileR)
        state = fssCopyLeftToRight;
    else if (FFileL && FFileR)
    {
        // A folder on the other side is no file to copy over or compare with.
        if (FFileL->IsDirectory() == FFileR->IsDirectory())
        {
            // An order of 0 means that the times agree within the owner's tolerance; a positive
            // order leads to a copy to the right, a negative one to the left.
            const int order = foundation::CompareFileTimesTolerant(
                FFileL->GetModificationTime(), FFileR->GetModificationTime(), m_owner->HourShiftTolerance());
            // Equal needs the same size and, unless dates are ignored, matching times. With
            // matching times and sizes of 100 and 120 bytes no branch applies and fssNotEqual
            // stays, as there is no newer side to copy from. Ignoring dates leaves just equal or
            // not equal.
            if ((order == 0 || ignoreDate) && FFileL->GetSize() == FFileR->GetSize())
                state = fssEqual;
            else if (!ignoreDate && order > 0)
                state = fssCopyLeftToRight;
            else if (!ignoreDate && order < 0)
                state = fssCopyRightToLeft;
        }
    }
    // The state records what was found, the action what is to be done, and they may differ: in
    // asymmetric mode a newer right file keeps the state fssCopyRightToLeft but gets the action
    // fssNone. A file facing a folder also gets fssNone.
    SetState(state);
    if (FFileL && FFileR && FFileL->IsDirectory() != FFileR->IsDirectory())
        SetAction(fssNone);
    else if (m_owner->AsymmetricNow() && state == fssCopyRightToLeft)
        SetAction(fssNone);
    else
        SetAction(state);
}

// The exchange succeeds only while the action is still fssUnknown, in one atomic step, so an
// action set in the meantime is kept. Returns whether the new action was stored.
bool TFileSyncRec::SetActionIfUnknown(TFileSyncState action) noexcept
{
    int32_t expected = fssUnknown;
    return m_action.compare_exchange_strong(expected, action);
}

TFileSyncRec* TSyncFolder::Find(std::string_view name) const
{
    const auto found = m_index.find(Folded(name));
    return found == m_index.end() ? nullptr : m_entries[found->second].record.get();
}

// Returns the record for `folded`, creating it on first use. The entry keeps the spelling of the
// name that created it, which is the left one when both sides have the file. Records are held by
// pointer, so a returned reference stays good when m_entries grows.
TFileSyncRec& TSyncFolder::Obtain(std::string_view name, const std::string& folded, const TDirCompare& owner,
                                  const std::string& relPath)
{
    // The size before the push is the index the new entry will get, so the map and the vector
    // agree once the push is done.
    const auto [found, added] = m_index.try_emplace(folded, m_entries.size());
    if (added)
        m_entries.push_back({std::string(name), std::make_unique<TFileSyncRec>(owner, relPath)});
    return *m_entries[found->second].record;
}

void TSyncFolder::Sort(int column, bool descending)
{
    const auto before = [column, descending](const Entry& a, const Entry& b)
    {
        // Descending tests for order > 0 instead of negating the ascending test, so equal entries
        // compare false both ways, as std::sort requires.
        const int order = CompareRecords(column, a.name, *a.record, b.name, *b.record);
        return descending ? order > 0 : order < 0;
    };
    // Listings mostly come in name order already.
    if (std::is_sorted(m_entries.begin(), m_entries.end(), before))
        return;
    std::sort(m_entries.begin(), m_entries.end(), before);
    // The index maps folded names to positions, and sorting moved the entries, so it is built
    // anew. The early return above moves nothing and leaves the index valid.
    m_index.clear();
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_index.emplace(Folded(m_entries[i].name), i);
}

TDirCompare::TDirCompare(ISyncDirsView& view)
    : m_view(view)
{
    m_opener = [](const std::string& fileName)
    { return rtl::OpenFileStream(fileName, rtl::fmOpenRead | rtl::fmShareDenyWrite); };
}

// The thread holds a reference to this object and reads its folders, so it must have ended before
// the members are destroyed.
TDirCompare::~TDirCompare()
{
    StopCheckContent();
}

void TDirCompare::ClearFoundItems()
{
    m_folders.clear();
}

// Finds or inserts the folder by its folded path. m_folders stays sorted by that key, which the
// binary search relies on. The folder itself sits behind a pointer, so references to it survive
// later insertions.
TSyncFolder& TDirCompare::ObtainFolder(const std::string& relPath)
{
    const std::string key = Folded(relPath);
    const auto at =
        std::lower_bound(m_folders.begin(), m_folders.end(), key,
                         [](const FolderEntry& entry, const std::string& k) { return Folded(entry.path) < k; });
    if (at != m_folders.end() && Folded(at->path) == key)
        return *at->folder;
    return *m_folders.insert(at, FolderEntry{relPath, std::make_unique<TSyncFolder>()})->folder;
}

const TSyncFolder* TDirCompare::FindFolder(std::string_view relPath) const
{
    const std::string key = Folded(relPath);
    for (const FolderEntry& entry : m_folders)
        if (Folded(entry.path) == key)
            return entry.folder.get();
    return nullptr;
}

void TDirCompare::ScanDirs(const filesources::IFileSourceRef& left, std::string_view leftPath,
                           std::string_view leftAddress, const filesources::IFileSourceRef& right,
                           std::string_view rightPath, std::string_view rightAddress)
{
    // The order matters: the content thread reads records inside m_folders, so it has to be gone
    // before they are cleared.
    StopCheckContent();
    ClearFoundItems();
    m_scanning = true;
    m_cancel.store(false);
    // Resets m_scanning on each way out, including the early return after a cancel and an
    // exception from a listing.
    struct ScanningEnds
    {
        bool& scanning;
        ~ScanningEnds() { scanning = false; }
    } ends{m_scanning};
    m_sourceL = left;
    m_sourceR = right;
    m_cmpPathL = RootPath(leftPath, leftAddress);
    m_cmpPathR = RootPath(rightPath, rightAddress);

    m_template = nullptr;
    m_masks.reset();
    const std::string mask = m_view.MaskText();
    // At most one of the two filters is set: a template, which the program's list owns, or a mask
    // list split at ";". With neither, names are not filtered.
    if (search::IsMaskSearchTemplate(mask))
        m_template = search::SearchTemplates().FindTemplate(mask);
    else if (!mask.empty())
        m_masks = std::make_unique<foundation::TMaskList>(mask, ";", foundation::TMaskOptions{});

    // The options are copied once, so a change in the view during the scan does not affect the
    // folders still to come.
    m_ignoreDate = m_view.IgnoreDate();
    m_subdirs = m_view.Subdirs();
    m_byContent = m_view.ByContent();
    m_onlySelected = m_view.OnlySelected();
    // This is the state for files found only on the right: deleted there in asymmetric mode,
    // otherwise copied to the left.
    m_rightOnlyState = m_view.Asymmetric() ? fssDeleteRight : fssCopyRightToLeft;
    m_firstListing[0] = m_firstListing[1] = true;

    ScanDir({});
    m_masks.reset();
    m_view.UpdateList();
    if (m_cancel.load())
        return;
    if (!m_folders.empty() && m_byContent)
    {
        // Set before Start, so the flag is already true when the thread's first step calls
        // BeginCompare.
        m_checkingContent.store(true);
        m_contentThread = std::make_unique<TCheckContentThread>(*this);
        m_contentThread->Start();
    }
}

// Scans one folder on both sides and then, if wanted, its subfolders. `relPath` comes without a
// trailing separator and is empty for the root. After a cancel the folders scanned so far stay in
// m_folders.
void TDirCompare::ScanDir(std::string relPath)
{
    TSyncFolder& folder = ObtainFolder(relPath);
    if (!relPath.empty())
        relPath += '\\';
    SubFolders leftEntries;
    SubFolders rightEntries;
    // Lets the view handle waiting input first, so that a cancel made there is seen by the check
    // that follows.
    m_view.ProcessMessages();
    if (m_cancel.load())
        return;
    // The left side must come first: the right pass looks up the left records and needs the left
    // subfolders to detect a file that meets a folder.
    ScanSide(true, relPath, leftEntries, nullptr);
    ScanSide(false, relPath, rightEntries, &leftEntries);
    folder.Sort(m_sortColumn < 0 ? 0 : m_sortColumn, m_sortDescending);
    if (!m_subdirs)
        return;

    const auto names = [](const SubFolders& entries)
    {
        std::vector<std::string> result;
        for (const auto& entry : entries)
            result.push_back(entry->GetName());
        std::sort(result.begin(), result.end(),
                  [](const std::string& a, const std::string& b) { return Folded(a) < Folded(b); });
        return result;
    };
    const std::vector<std::string> leftFolders = names(leftEntries);
    std::vector<std::string> rightFolders = names(rightEntries);
    const int leftCount = static_cast<int>(leftFolders.size());
    int total = leftCount + static_cast<int>(rightFolders.size());
    for (int i = 0; i < leftCount; ++i)
    {
        // Only the root level reports progress. With three left folders and two right ones, the
        // first of them shared, the total starts at 5 and drops to 4 after the match; the texts
        // show 0, 25 and 50, then 75 for the remaining right folder.
        if (relPath.empty() && total > 0)
            m_view.SetStatusText(rtl::Format("Comparing... %d%% (ESC to cancel)", {i * 100 / total}));
        const std::string& name = leftFolders[static_cast<size_t>(i)];
        ScanDir(relPath + name);
        if (m_cancel.load())
            return;
        // ScanDir has just listed this folder on both sides, so its right twin is removed; the
        // second loop then visits only folders that the left side lacks.
        const auto same = std::find_if(rightFolders.begin(), rightFolders.end(),
                                       [&](const std::string& other) { return Folded(other) == Folded(name); });
        if (same != rightFolders.end())
        {
            rightFolders.erase(same);
            --total;
        }
    }
    for (int i = 0; i < static_cast<int>(rightFolders.size()); ++i)
    {
        if (relPath.empty() && total > 0)
            m_view.SetStatusText(
                rtl::Format("Comparing... %d%% (ESC to cancel)", {(i * 100 + leftCount * 100) / total}));
        ScanDir(relPath + rightFolders[static_cast<size_t>(i)]);
        if (m_cancel.load())
            return;
    }
}

// Puts one side's listing into the folder's records and collects the subfolders for the recursion.
// `relPath` is empty or ends in a separator. A null listing adds nothing, so a folder that one
// side lacks leaves the other side's files unpaired.
void TDirCompare::ScanSide(bool leftSide, const std::string& relPath, SubFolders& subFolders,
                           const SubFolders* leftFolders)
{
    const filesources::IFileSourceRef& source = leftSide ? m_sourceL : m_sourceR;
    const std::string& root = leftSide ? m_cmpPathL : m_cmpPathR;
    std::unique_ptr<filesources::TFiles> files = source->GetFiles(root + relPath);
    if (!files)
        return;
    if (m_onlySelected && m_firstListing[leftSide ? 0 : 1])
    {
        m_firstListing[leftSide ? 0 : 1] = false;
        const std::vector<std::string>& selected = m_view.SelectedNames();
        // Runs backwards, because deleting an item shifts those after it and would make a forward
        // loop skip one.
        for (int index = files->GetCount() - 1; index >= 0; --index)
            if (std::find(selected.begin(), selected.end(), files->GetItem(index)->GetName()) == selected.end())
                files->Delete(index);
    }
    // Drops the trailing separator to reach the folder that ScanDir obtained: "a\b\" is stored as
    // "a\b".
    TSyncFolder& folder = ObtainFolder(relPath.empty() ? relPath : relPath.substr(0, relPath.size() - 1));
    // The listing is ours: its files move into the records instead of being copied.
    const bool owned = files->GetOwnsObjects();
    const auto take = [&](int index) -> std::unique_ptr<filesources::TFile>
    { return owned ? std::unique_ptr<filesources::TFile>(files->Extract(index)) : files->GetItem(index)->Clone(); };
    for (int index = 0; index < files->GetCount(); ++index)
    {
        const filesources::TFile& file = *files->GetItem(index);
        const std::string& name = file.GetName();
        if (file.IsDirectory() || file.IsLinkToDirectory())
        {
            if (name == "." || name == "..")
                continue;
            // Rejecting a folder here also keeps it out of `subFolders`, so on this side's account
            // nothing below it is scanned.
            if (m_template && !search::CheckDirectoryName(m_template->FileChecks(), name))
                continue;
            subFolders.push_back(file.Clone());
            // A left file of this name meets a folder: the pair is rated, never copied or matched.
            if (TFileSyncRec* record = leftSide ? nullptr : folder.Find(name); record && record->FFileL)
            {
                record->FFileR = file.Clone();
                record->UpdateState(m_ignoreDate);
            }
            continue;
        }
        if (m_template && !m_template->CheckFile(file))
            continue;
        if (m_masks && !m_masks->Matches(name))
            continue;
        const std::string folded = Folded(name);
        TFileSyncRec& record = folder.Obtain(name, folded, *this, relPath);
        if (leftSide)
        {
            record.FFileL = take(index--);
            record.UpdateState(m_ignoreDate);
            continue;
        }
        // A right file meets a left folder of its name, which the left listing made no record for.
        if (!record.FFileL && leftFolders)
        {
            // The folder is cloned because the left list is still needed for the recursion. With
            // both sides set, UpdateState rates the pair as different instead of as a file found
            // only on the right.
            const auto same = std::find_if(leftFolders->begin(), leftFolders->end(),
                                           [&](const auto& other) { return Folded(other->GetName()) == folded; });
            if (same != leftFolders->end())
                record.FFileL = (*same)->Clone();
        }
        record.FFileR = take(index--);
        record.UpdateState(m_ignoreDate);
        // Only pairs already equal by UpdateState's rules, and so of the same size, wait for the
        // content check. Empty files stay equal, as there is nothing to read. Both files exist in
        // such a record, which the thread relies on when it uses them without a null test.
        if (m_byContent && record.State() == fssEqual && record.FFileR->GetSize() > 0)
        {
            record.SetState(fssUnknown);
            record.SetAction(fssUnknown);
        }
    }
}

// Asks the thread to stop and blocks until it has ended. CompareFiles looks at the flag before
// each block, so the wait is usually short. Pairs not yet rated keep the state fssUnknown.
void TDirCompare::StopCheckContent()
{
    if (!m_contentThread)
        return;
    m_contentThread->Terminate();
    m_contentThread->WaitFor();
    m_contentThread.reset();
}

void TDirCompare::WaitForContent()
{
    if (!m_contentThread)
        return;
    m_contentThread->WaitFor();
}

// A second call with the same column reverses the order, a new column starts ascending. The choice
// is kept, and later scans sort their folders by it.
void TDirCompare::SortByColumn(int column)
{
    if (column == m_sortColumn)
        m_sortDescending = !m_sortDescending;
    else
    {
        m_sortColumn = column;
        m_sortDescending = false;
    }
    for (FolderEntry& entry : m_folders)
        entry.folder->Sort(m_sortColumn, m_sortDescending);
}

// Counts the records that `shown` accepts, or all of them when it is empty. Two equal pairs, one
// unrated pair and one left-only file give found 4, identical 2, different 1 and unique left 1.
void TDirCompare::CountStatistics(const std::function<bool(const TFileSyncRec&)>& shown)
{
    Counters counters;
    for (const FolderEntry& entry : m_folders)
        for (size_t i = 0; i < entry.folder->Count(); ++i)
        {
            const TFileSyncRec& record = *entry.folder->Record(i);
            if (shown && !shown(record))
                continue;
            ++counters.found;
            if (record.FFileL && !record.FFileR)
                ++counters.uniqueLeft;
            if (record.FFileR && !record.FFileL)
                ++counters.uniqueRight;
            if (record.State() == fssEqual)
                ++counters.identical;
            else if (record.State() == fssNotEqual || (record.FFileL && record.FFileR))
                ++counters.different;
        }
    m_found.store(counters.found);
    m_identical.store(counters.identical);
    m_different.store(counters.different);
    m_uniqueLeft.store(counters.uniqueLeft);
    m_uniqueRight.store(counters.uniqueRight);
}

TDirCompare::Counters TDirCompare::CurrentCounters() const noexcept
{
    return {m_found.load(), m_identical.load(), m_different.load(), m_uniqueLeft.load(), m_uniqueRight.load()};
}

std::string TDirCompare::StatusText() const
{
    const Counters c = CurrentCounters();
    std::string text = rtl::Format("Files found: %d  (Identical: %d, Different: %d, Unique left: %d, Unique right: %d)",
                                   {c.found, c.identical, c.different, c.uniqueLeft, c.uniqueRight});
    // The dots stay while a content thread exists that has not reached its normal end; they are
    // gone after StopCheckContent, which drops the thread.
    if (m_contentThread && !m_contentThread->FinishedNormally())
        text += " ...";
    return text;
}

bool TDirCompare::ContentStopRequested() const noexcept
{
    return m_contentThread && m_contentThread->Terminated();
}

int64_t TDirCompare::ContentTotalBytes() const
{
    return m_contentThread ? m_contentThread->TotalBytes() : 0;
}

int64_t TDirCompare::ContentDoneBytes() const
{
    return m_contentThread ? m_contentThread->DoneBytes() : 0;
}

// Called on the content thread for a pair that was counted as different. An equal result moves it
// over, so 3 identical and 5 different become 4 and 4, while the number found stays the same.
void TDirCompare::ContentRated(TFileSyncRec& record, bool equal)
{
    if (equal)
    {
        m_identical.fetch_add(1);
        m_different.fetch_sub(1);
    }
    record.SetState(equal ? fssEqual : fssNotEqual);
    record.SetActionIfUnknown(equal ? fssEqual : fssNotEqual);
}

TCheckContentThread::TCheckContentThread(TDirCompare& owner)
    : rtl::TThread(kContentStackSize)
    , m_owner(owner)
{
}

TCheckContentThread::~TCheckContentThread()
{
    // Execute uses this object's members: it must end before they go.
    Terminate();
    if (!Finished())
        WaitFor();
}

int64_t TCheckContentThread::TotalBytes() const
{
    std::lock_guard lock(m_statisticsLock);
    return m_totalBytes;
}

int64_t TCheckContentThread::DoneBytes() const
{
    std::lock_guard lock(m_statisticsLock);
    return m_doneBytes;
}

// Adds up the bytes to read first, so that progress has a total from the start, and then compares
// the unrated pairs one after another.
void TCheckContentThread::Execute()
{
    Synchronize([this] { m_owner.m_view.BeginCompare(); });
    // Its destructor runs on a normal end, a stop and an exception alike, so BeginCompare is
    // matched by EndCompare. It frees the buffers, whose memory clear alone would keep.
    struct EndsCompare
    {
        TCheckContentThread& thread;
        ~EndsCompare()
        {
            thread.m_left.clear();
            thread.m_right.clear();
            thread.m_left.shrink_to_fit();
            thread.m_right.shrink_to_fit();
            thread.Synchronize(
                [owner = &thread.m_owner]
                {
                    owner->m_checkingContent.store(false);
                    owner->m_view.EndCompare();
                });
        }
    } ends{*this};
    m_left.resize(kBufferSize);
    m_right.resize(kBufferSize);

    // Both files of an unrated pair have the same size, so the left one stands for the pair: pairs
    // of 10 and 30 bytes give a total of 40.
    int64_t total = 0;
    for (const TDirCompare::FolderEntry& entry : m_owner.m_folders)
        for (size_t i = 0; i < entry.folder->Count(); ++i)
            if (const TFileSyncRec& record = *entry.folder->Record(i); record.State() == fssUnknown)
                total += record.FFileL->GetSize();
    {
        std::lock_guard lock(m_statisticsLock);
        m_totalBytes = total;
    }

    for (const TDirCompare::FolderEntry& entry : m_owner.m_folders)
        for (size_t i = 0; i < entry.folder->Count(); ++i)
        {
            if (Terminated())
                return;
            TFileSyncRec& record = *entry.folder->Record(i);
            if (record.State() != fssUnknown)
                continue;
            // An error ends only the current pair: it is logged, the record stays fssUnknown and
            // the loop goes on with the next one.
            try
            {
                const bool equal =
                    CompareFiles(record.FFileL->GetFullPath(), record.FFileR->GetFullPath(), record.FFileL->GetSize());
                // A stopped CompareFiles returns false, which would look like a difference; this
                // check keeps such a result from being stored.
                if (Terminated())
                    return;
                m_owner.ContentRated(record, equal);
            }
            catch (const std::exception& error)
            {
                foundation::LogDebug(std::string("[SyncDirs::CmpContentThread] ") + error.what());
            }
        }
    // Set before the refresh, so that a status text built during it no longer ends in dots.
    m_finishedNormally.store(true);
    // The window refills its grid, so that its filters apply to the new states, and counts again.
    Synchronize([owner = &m_owner] { owner->m_view.UpdateList(); });
}

// Compares the first `size` bytes, the size from the listing, block by block and stops at the
// first block that differs. A size of 2,500,000 takes two full blocks and one of 402,848 bytes.
bool TCheckContentThread::CompareFiles(const std::string& left, const std::string& right, int64_t size)
{
    const std::unique_ptr<rtl::TStream> a = m_owner.m_opener(left);
    const std::unique_ptr<rtl::TStream> b = m_owner.m_opener(right);
    int64_t done = 0;
    bool equal = true;
    while (!Terminated() && equal && done < size)
    {
        const size_t n = static_cast<size_t>(std::min<int64_t>(size - done, kBufferSize));
        const size_t readA = a->Read(m_left.data(), n);
        const size_t readB = b->Read(m_right.data(), n);
        // Both reads must deliver the full block. Fewer bytes, as from a file that has shrunk
        // since the listing, raise an error, so the pair stays unrated instead of counting as
        // different.
        if (readA != n || readB != n)
            throw rtl::EReadError(
                rtl::Format("%s: %d of %d bytes read",
                            {readA != n ? left : right, static_cast<int64_t>(done + std::min(readA, readB)), size}));
        equal = std::memcmp(m_left.data(), m_right.data(), n) == 0;
        done += static_cast<int64_t>(n);
        // The lock pairs with the one in DoneBytes. Only blocks actually read are added, so after
        // an early difference the bytes done can end below the total.
        std::lock_guard lock(m_statisticsLock);
        m_doneBytes += static_cast<int64_t>(n);
    }
    // A stop before the last byte rates nothing.
    return equal && done == size;
}

} // namespace syncdirs
