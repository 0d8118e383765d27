/*
 * Does the slow work behind a file view: turns a folder listing into sorted and filtered display
 * files, completes their properties, colours and icons, and totals folder sizes. The builder lists
 * through the file source, adds the parent entry, makes or reuses display files and hands the full
 * and the filtered list over in one call. The other two workers walk a list of clones by index and
 * hand back each clone together with the reference stored beside it. The builder and the space
 * calculator keep their running operation in a locked slot, through which Abort stops it from
 * another thread.
 */
#include "fileviews/FileViewWorkers.h"

#include "config/FileColors.h"
#include "filesources/ContentRequests.h"
#include "filesources/DefaultFilePropertyFormatter.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceListOperation.h"
#include "filesources/FileSourceOperationKinds.h"
#include "fileviews/FileListFilter.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/PathVariables.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace fileviews
{

using filesources::TFile;
using filesources::TFiles;

namespace
{

std::unique_ptr<TDisplayFile> NewDisplayFile(filesources::IFileSource& fileSource, std::unique_ptr<TFile> file,
                                             const TIconWish& icons)
{
    auto displayFile = std::make_unique<TDisplayFile>(std::move(file));
    // Read through displayFile, because the move above has left `file` empty.
    displayFile->TextColor = FileTextColor(*displayFile->FSFile());
    if (icons.wanted)
    {
        const config::TMainSettings& settings = FileViewSettings();
        // With loadIconsSeparately set the fourth argument is false here; TFilePropertiesRetriever
        // later asks again with true for files whose IconID is still below 0.
        displayFile->IconID = GetIconByDisplayFile(fileSource, *displayFile, icons.directAccess,
                                                   !settings.loadIconsSeparately, settings.iconsShowMode);
    }
    return displayFile;
}

// A worker's running operation, stored and let go under the lock its Abort stops it under; the
// operation is freed outside the lock.
class TOperationScope
{
public:
    TOperationScope(std::mutex& lock, std::unique_ptr<filesources::TFileSourceOperation>& slot,
                    std::unique_ptr<filesources::TFileSourceOperation> operation)
        : m_lock(lock)
        , m_slot(slot)
    {
        // The lock covers the store and not the operation's run. Abort can therefore take it while
        // the operation executes, which it must do to call Stop.
        std::lock_guard guard(m_lock);
        m_slot = std::move(operation);
        m_operation = m_slot.get();
    }
    TOperationScope(const TOperationScope&) = delete;
    TOperationScope& operator=(const TOperationScope&) = delete;
    ~TOperationScope()
    {
        // Declared before the guard: locals are destroyed in reverse order, so the guard unlocks
        // first and the operation is freed after it.
        std::unique_ptr<filesources::TFileSourceOperation> freed;
        std::lock_guard guard(m_lock);
        freed = std::move(m_slot);
    }
    filesources::TFileSourceOperation* Get() const noexcept { return m_operation; }

private:
    std::mutex& m_lock;
    std::unique_ptr<filesources::TFileSourceOperation>& m_slot;
    filesources::TFileSourceOperation* m_operation;
};

// A job on a thread of its own, joined at the latest when it goes out of scope; Join raises again
// what the job threw.
class TSideJob
{
public:
    template <class Job>
    explicit TSideJob(Job job)
        : m_thread(
              [this, job = std::move(job)]() mutable
              {
                  try
                  {
                      job();
                  }
                  catch (...)
                  {
                      // An exception leaving a std::thread's function would end the program, so it
                      // is kept here for Join to raise on the waiting thread.
                      m_error = std::current_exception();
                  }
              })
    {
    }
    TSideJob(const TSideJob&) = delete;
    TSideJob& operator=(const TSideJob&) = delete;
    // Reached without Join when the owner's scope is left by an exception. The job is still waited
    // for, since it may read the owner's locals, and its own error is dropped.
    ~TSideJob()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    void Join()
    {
        // The join must come before m_error is read: it makes the job thread's write visible here,
        // so the field needs no lock.
        m_thread.join();
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    // Declared before m_thread, as members are initialized in that order: the thread may start at
    // once and must find m_error already constructed.
    std::exception_ptr m_error;
    std::thread m_thread;
};

// From this many files on, the name index is made beside the sort and the filter.
constexpr int kIndexBesideSort = 10000;

// Marks, during one reuse, the clones that got a new file.
constexpr uint32_t kReused = 1u << 31;

// A link to a folder does not count, so the space calculator neither marks nor measures it.
bool IsPlainFolder(const TFile& file) noexcept
{
    return file.IsDirectory() && !file.IsLinkToDirectory();
}

} // namespace

bool TFileInfo::GetAttributesText(std::string& text) const
{
    // A file without an attributes property gives false and leaves `text` as it was.
    const filesources::TFileAttributesProperty* attributes = m_file.GetAttributesProperty();
    if (attributes == nullptr)
        return false;
    text = attributes->Format(filesources::DefaultFilePropertyFormatter());
    return true;
}

// Appends to both lists, which must stay the same length: the returned index finds the clone in
// m_files and its counterpart in m_data.
int TFVWorkerFileList::AddClone(const TDisplayFile& file, TDisplayFile* userData)
{
    m_files.push_back(file.Clone(true));
    m_data.emplace_back(userData);
    return Count() - 1;
}

// Records the three values a reuse compares. `present` tells a missing property from one whose
// value is zero: a file with a size and attributes but no modification time gets 1 | 4 = 5, and
// `modified` keeps its initial value.
TFileSignature FileSignature(const TFile& file)
{
    TFileSignature signature;
    if (const auto* size = file.GetSizeProperty())
    {
        signature.size = size->GetValue();
        signature.present |= 1;
    }
    if (const auto* time = file.GetModificationTimeProperty())
    {
        signature.modified = time->GetValue();
        signature.present |= 2;
    }
    if (const auto* attributes = file.GetAttributesProperty())
    {
        signature.attributes = attributes->GetAttributes();
        signature.present |= 4;
    }
    return signature;
}

TIconWish IconWishFor(const filesources::IFileSource& fileSource, std::string_view path)
{
    const config::TMainSettings& settings = FileViewSettings();
    TIconWish wish;
    wish.wanted = settings.iconsShowMode != 0;
    wish.directAccess = fileSource.GetProperties().Contains(filesources::fspDirectAccess);
    // An excluded folder still gets icons; what it loses is direct access, so they are requested
    // as for a source whose files cannot be reached directly.
    if (wish.wanted && wish.directAccess && settings.iconsExclude &&
        foundation::IsInAnyPath(settings.iconsExcludeDirs, path, ';'))
        wish.directAccess = false;
    return wish;
}

framework::Color FileTextColor(const TFile& file)
{
    // Without a colour table the default colour is used. The result is stored in TextColor, where
    // the properties retriever takes kColorNone to mean that no colour has been chosen yet.
    const config::TColorExt* colors = FileViewObjects().fileColors;
    if (colors == nullptr)
        return static_cast<framework::Color>(config::kDefaultColor);
    return static_cast<framework::Color>(colors->GetColorBy(TFileInfo(file)));
}

// The file-list builder.

TFileListBuilder::TFileListBuilder(IFileSourceRef fileSource, int fileSourceIndex, std::string fileFilter,
                                   const TSearchFilterOptions& filterOptions, std::string currentPath,
                                   const TFileSortings& sortings, bool flatView, rtl::TThread* thread,
                                   const filesources::TFilePropertiesTypes& filePropertiesNeeded,
                                   std::vector<std::string> variantProperties, TSetFileListMethod setFileListMethod,
                                   std::unique_ptr<TDisplayFiles>& existingDisplayFiles,
                                   std::unique_ptr<TDisplayFilesByPath>& existingFilesByPath)
    : TFileViewWorker(thread)
    , m_allDisplayFiles(std::move(existingDisplayFiles))
    , m_existingFilesByPath(std::move(existingFilesByPath))
    , m_setFileListMethod(std::move(setFileListMethod))
    , m_fileSource(std::move(fileSource))
    , m_fileSourceIndex(fileSourceIndex)
    , m_fileFilter(std::move(fileFilter))
    , m_filterOptions(filterOptions)
    , m_currentPath(std::move(currentPath))
    , m_flatView(flatView)
    , m_sortings(sortings)
    , m_variantProperties(std::move(variantProperties))
    , m_filePropertiesNeeded(filePropertiesNeeded)
{
    // The initializers have moved from both existing-list references, so the caller's pointers are
    // null from here on and the builder owns the lists.
    SetWorkType(fvwtCreate);
}

TFileListBuilder::~TFileListBuilder()
{
    // The shown list refers into the full one.
    m_filteredDisplayFiles.reset();
}

// Compares what decides the listing itself: source, path and flat view. The filter and the
// sortings are left out, so a builder that differs in those alone still counts as listing the same
// folder.
bool TFileListBuilder::Lists(const IFileSourceRef& fileSource, std::string_view path, bool flatView) const
{
    return m_fileSource && m_fileSource->Equals(fileSource) && m_currentPath == path && m_flatView == flatView;
}

// Takes the old list back from a builder that has not begun to use it. Execute sets m_reuseClaimed
// under the same lock, so one side wins: if this call comes first, Execute sees m_reuseTakenBack
// and returns without handing anything over; if Execute comes first, the result is false and both
// arguments stay unchanged. A second call also returns false.
bool TFileListBuilder::TakeBackReuse(std::unique_ptr<TDisplayFiles>& displayFiles,
                                     std::unique_ptr<std::vector<TReuseSeed>>& seeds)
{
    std::lock_guard guard(m_reuseLock);
    if (m_reuseClaimed || !m_allDisplayFiles || !m_reuseSeeds)
        return false;
    m_reuseClaimed = true;
    m_reuseTakenBack = true;
    displayFiles = std::move(m_allDisplayFiles);
    seeds = std::move(m_reuseSeeds);
    return true;
}

void TFileListBuilder::Abort()
{
    // The flag is set before the lock is taken, while ListFiles stores its operation before it
    // tests the flag. Whichever thread is later stops the operation: this one finds it in the
    // slot, or ListFiles sees the abort.
    TFileViewWorker::Abort();
    std::lock_guard guard(m_listOperationLock);
    if (m_listOperation)
        m_listOperation->Stop();
}

// Gives null when the source cannot list, makes no operation or makes one of another type, and
// when the operation does not finish. Unless the worker was aborted, Execute goes on with null and
// hands over an empty list without a parent entry.
std::unique_ptr<TFiles> TFileListBuilder::ListFiles()
{
    if (!m_fileSource->GetOperationsTypes().Contains(filesources::fsoList))
        return nullptr;
    const TOperationScope scope(m_listOperationLock, m_listOperation, m_fileSource->CreateListOperation(m_currentPath));
    filesources::TFileSourceOperation* operation = scope.Get();
    if (operation == nullptr)
        return nullptr;
    auto* listOperation = dynamic_cast<filesources::TFileSourceListOperation*>(operation);
    if (listOperation)
        listOperation->SetFlatView(m_flatView);
    operation->AssignThread(Thread());
    // An abort that came before the operation existed still stops it.
    if (Aborted())
        operation->Stop();
    operation->Execute();
    if (listOperation && operation->GetResult() == filesources::fsorFinished)
        return listOperation->ReleaseFiles();
    return nullptr;
}

// Puts ".." first, also into a folder with no files. The list stays as it is when it holds an
// entry whose name is not valid. At the root of a source the entry is added only if
// m_fileSourceIndex is above 0 and the source is not top level: index 0 at its root gets none,
// index 1 gets one.
void TFileListBuilder::AddParentEntry(TFiles& files)
{
    for (int i = 0; i < files.GetCount(); ++i)
        if (!files[i]->IsNameValid())
            return;
    const bool atRoot = m_fileSource->IsPathAtRoot(m_currentPath);
    if (atRoot && (m_fileSourceIndex <= 0 || m_fileSource->GetProperties().Contains(filesources::fspTopLevel)))
        return;
    std::unique_ptr<TFile> parent = m_fileSource->CreateFileObject(m_currentPath);
    parent->SetName("..");
    // The two attribute kinds encode their values differently, so the number follows the type of
    // property the source created. A file object without attributes is left without them.
    if (const filesources::TFileAttributesProperty* attributes = parent->GetAttributesProperty())
        parent->SetAttributes(dynamic_cast<const filesources::TUnixFileAttributesProperty*>(attributes) ? 0x4000
                                                                                                        : 0x10);
    files.Insert(std::move(parent), 0);
}

void TFileListBuilder::Execute()
{
    if (Aborted())
        return;
    std::unique_ptr<TFiles> files = ListFiles();
    if (Aborted())
        return;
    if (files)
        AddParentEntry(*files);
    if (Aborted())
        return;
    // Done before sorting and filtering, so that both can use these values. The parent entry is
    // already in the list and is passed through as well.
    if (files && !m_filePropertiesNeeded.IsEmpty())
        for (int i = 0; i < files->GetCount(); ++i)
            m_fileSource->RetrieveProperties(*files->GetItem(i), m_filePropertiesNeeded, m_variantProperties);

    {
        // From this point TakeBackReuse refuses, so the old list and its seeds belong to this
        // thread and are used below without the lock.
        std::lock_guard guard(m_reuseLock);
        m_reuseClaimed = true;
        if (m_reuseTakenBack)
            return;
    }
    if (m_allDisplayFiles && m_reuseSeeds)
    {
        // Built after the claim, because the paths are moved out of the seeds: a list taken back
        // earlier still has its seeds whole.
        m_existingFilesByPath = std::make_unique<TDisplayFilesByPath>();
        m_existingFilesByPath->reserve(m_reuseSeeds->size());
        for (TReuseSeed& seed : *m_reuseSeeds)
            m_existingFilesByPath->emplace(std::move(seed.fullPath), TReusedFile{seed.file, seed.signature});
        m_reuseSeeds.reset();
    }
    // The index does not depend on the order of the files: for a large fresh list it is made on a
    // thread of its own while this one sorts and filters, all of them only reading the files. The
    // unsorted order it reads outlives the job.
    std::vector<TDisplayFile*> unsorted;
    // Declared after `unsorted`, so it is destroyed, and its thread joined, before that vector
    // goes, even if the sort or the filter throws.
    std::optional<TSideJob> indexer;
    if (m_allDisplayFiles && m_existingFilesByPath)
        MakeDisplayFileListReusing(*m_fileSource, files.get(), *m_allDisplayFiles, m_sortings, *m_existingFilesByPath);
    else
    {
        if (m_allDisplayFiles)
            m_allDisplayFiles->Clear();
        else
            m_allDisplayFiles = std::make_unique<TDisplayFiles>(true);
        MakeDisplayFiles(*m_fileSource, files.get(), *m_allDisplayFiles);
        if (m_index && m_allDisplayFiles->Count() >= kIndexBesideSort)
        {
            // The sort reorders the list while the index is being built, so the job reads its own
            // copy of the pointers. A list of 9999 files skips this branch and is indexed after
            // the filter.
            unsorted = m_allDisplayFiles->List();
            try
            {
                indexer.emplace([this, &unsorted] { m_index->Build(unsorted, m_flatView); });
            }
            catch (const std::system_error&)
            {
                // No thread to be had: the index is made after the filter.
            }
        }
        TDisplayFileSorter::Sort(*m_allDisplayFiles, m_sortings);
    }
    // The reuse map points into the list; it has served.
    m_existingFilesByPath.reset();
    // Made not to own its entries: they are the same objects as in the full list, which frees
    // them.
    m_filteredDisplayFiles = std::make_unique<TDisplayFiles>(false);
    FilterDisplayFiles(*m_fileSource, m_allDisplayFiles.get(), *m_filteredDisplayFiles, m_fileFilter, m_filterOptions);
    // The join comes before the abort test below, as the job may still be reading the files. An
    // error of the index is raised here and leaves Execute.
    if (indexer)
        indexer->Join();
    else if (m_index && !Aborted())
        m_index->Build(m_allDisplayFiles.get(), m_flatView);
    if (Aborted())
        return;
    HandOver(
        [this]
        {
            // Cleared first, so that the view's method already sees a worker that is no longer
            // working.
            ClearWorking();
            // Tested once more on the main thread, which may have aborted the worker while the
            // call waited its turn.
            if (!Aborted() && m_setFileListMethod)
                m_setFileListMethod(m_allDisplayFiles, m_filteredDisplayFiles);
        });
}

// Both steps in one call, for a list made afresh; no filter is applied and no index is built.
void TFileListBuilder::MakeDisplayFileList(filesources::IFileSource& fileSource, TFiles* files,
                                           TDisplayFiles& displayFiles, const TFileSortings& sortings)
{
    MakeDisplayFiles(fileSource, files, displayFiles);
    TDisplayFileSorter::Sort(displayFiles, sortings);
}

// Refills `displayFiles` in the order of the listing. A null `files` leaves it empty; otherwise
// the caller's container is emptied too, its files now belonging to the display files.
void TFileListBuilder::MakeDisplayFiles(filesources::IFileSource& fileSource, TFiles* files,
                                        TDisplayFiles& displayFiles)
{
    displayFiles.Clear();
    if (files == nullptr)
        return;
    const TIconWish icons = IconWishFor(fileSource, files->GetPath());
    displayFiles.List().reserve(static_cast<size_t>(files->GetCount()));
    // The display files take the files over; the emptied container goes with its owner.
    for (int i = 0; i < files->GetCount(); ++i)
    {
        // The slot is cleared as soon as the pointer is held here, so the file has a single owner
        // if making the display file throws.
        std::unique_ptr<TFile> file(files->GetItem(i));
        files->SetItem(i, nullptr);
        displayFiles.Add(NewDisplayFile(fileSource, std::move(file), icons));
    }
    files->Clear();
}

// Updates `existing` in place, so that files still in the folder keep their display objects. With
// a, b and c shown and b, c and d listed, b and c receive the new file data and are marked, d goes
// to newFiles, a is deleted, and d is then sorted in among b and c. A null listing empties the
// list.
void TFileListBuilder::MakeDisplayFileListReusing(filesources::IFileSource& fileSource, TFiles* files,
                                                  TDisplayFiles& existing, const TFileSortings& sortings,
                                                  const TDisplayFilesByPath& existingFilesByPath)
{
    if (files == nullptr)
    {
        existing.Clear();
        return;
    }
    const TIconWish icons = IconWishFor(fileSource, files->GetPath());
    // Made not to own its entries, as they pass to `existing` at the end; that is why the catch
    // block deletes them by hand.
    TDisplayFiles newFiles(false);
    try
    {
        for (int i = 0; i < files->GetCount(); ++i)
        {
            std::unique_ptr<TFile> file(files->GetItem(i));
            files->SetItem(i, nullptr);
            const auto found = existingFilesByPath.find(file->GetFullPath());
            // A display file can be reused once per pass. If the listing holds the same path
            // twice, the second file finds the mark and gets a display file of its own.
            if (found != existingFilesByPath.end() && (found->second.file->DisplayItemFlags & kReused) == 0)
            {
                TDisplayFile& reused = *found->second.file;
                // The column texts describe the old file: they stay only while it is unchanged.
                if (!(FileSignature(*file) == found->second.signature))
                    reused.DisplayStrings.clear();
                reused.SetFSFile(std::move(file));
                reused.DisplayItemFlags |= kReused;
            }
            else
                newFiles.Add(NewDisplayFile(fileSource, std::move(file), icons).release());
        }
    }
    catch (...)
    {
        for (TDisplayFile* file : newFiles.List())
            delete file;
        throw;
    }
    files->Clear();
    // The files that went: one pass, keeping the order of the others.
    std::erase_if(existing.List(),
                  [&existing](TDisplayFile* file)
                  {
                      if ((file->DisplayItemFlags & kReused) != 0)
                      {
                          // The mark must not outlast the pass: the next reuse would take the file
                          // for one already matched and make a second object for it.
                          file->DisplayItemFlags &= ~kReused;
                          return false;
                      }
                      // Erasing from the raw list just drops the pointer, so an owning list's
                      // object has to be deleted here.
                      if (existing.OwnsObjects())
                          delete file;
                      return true;
                  });
    TDisplayFileSorter::InsertSort(newFiles, existing, sortings);
}

// The properties retriever.

TFilePropertiesRetriever::TFilePropertiesRetriever(IFileSourceRef fileSource, rtl::TThread* thread,
                                                   const filesources::TFilePropertiesTypes& propertiesToRetrieve,
                                                   std::vector<std::string> variantProperties,
                                                   TUpdateFileMethod updateFileMethod, TAbortedMethod abortedMethod,
                                                   std::unique_ptr<TFVWorkerFileList>& workingFiles)
    : TFileViewWorker(thread)
    , m_workingFiles(std::move(workingFiles))
    , m_updateFileMethod(std::move(updateFileMethod))
    , m_abortedMethod(std::move(abortedMethod))
    , m_fileSource(std::move(fileSource))
    , m_variantProperties(std::move(variantProperties))
    , m_propertiesToRetrieve(propertiesToRetrieve)
{
    SetWorkType(fvwtUpdate);
    // A null list becomes an empty one, so Abort and Execute can use m_workingFiles without a
    // test.
    if (!m_workingFiles)
        m_workingFiles = std::make_unique<TFVWorkerFileList>();
}

void TFilePropertiesRetriever::Abort()
{
    TFileViewWorker::Abort();
    // A content plug-in busy with a value of the folder being left is asked to stop.
    filesources::StopContentRequests(this);
    // m_index moves on once a file is done, so it names the file in hand: with 3 of 10, files 0 to
    // 2 are finished, 3 may be under way and the rest have not been touched.
    if (m_abortedMethod)
        m_abortedMethod(m_index.load(), m_workingFiles->DataList());
}

void TFilePropertiesRetriever::Execute()
{
    // Needed before the icon decision below, which reads Files(0); the path of that first file
    // decides for the whole list.
    if (m_workingFiles->Count() == 0)
        return;
    const config::TMainSettings& settings = FileViewSettings();
    // Abort marks the worker before it stops its requests: a value asked for after that is not asked.
    const filesources::TContentRequestOwner owner(this, [this] { return Aborted(); });
    const TIconWish icons = IconWishFor(*m_fileSource, m_workingFiles->Files(0)->FSFile()->GetPath());
    for (int index = m_index.load(); index < m_workingFiles->Count() && !Aborted(); index = ++m_index)
    {
        TDisplayFile& file = *m_workingFiles->Files(index);
        const TDisplayFileRef& data = m_workingFiles->Data(index);
        // The try block is inside the loop, so a file that has vanished since the listing costs
        // its own update and the next one follows. Exceptions of other types end the job.
        try
        {
            TFile& fsFile = *file.FSFile();
            if (m_fileSource->CanRetrieveProperties(fsFile, m_propertiesToRetrieve))
                m_fileSource->RetrieveProperties(fsFile, m_propertiesToRetrieve, m_variantProperties);
            // Colour and icons are filled in only where missing, so values the clone brought along
            // are kept and cost no second lookup.
            if (file.TextColor == framework::kColorNone)
                file.TextColor = FileTextColor(fsFile);
            if (icons.wanted)
            {
                if (file.IconID < 0 && file.IconBitmap() == nullptr)
                    file.IconID =
                        GetIconByDisplayFile(*m_fileSource, file, icons.directAccess, true, settings.iconsShowMode);
                if (settings.iconsShowOverlays && file.IconOverlayID < 0)
                    file.IconOverlayID = GetIconOverlayByFile(fsFile, icons.directAccess);
            }
            if (m_updateFileMethod)
                HandOver([this, &file, &data] { m_updateFileMethod(file, data); });
        }
        catch (const filesources::EFileNotFound&)
        {
        }
        catch (const rtl::EListError&)
        {
        }
    }
}

// The space calculator.

TCalculateSpaceWorker::TCalculateSpaceWorker(IFileSourceRef fileSource, rtl::TThread* thread,
                                             TUpdateFileMethod updateFileMethod,
                                             std::unique_ptr<TFVWorkerFileList>& workingFiles)
    : TFileViewWorker(thread)
    , m_workingFiles(std::move(workingFiles))
    , m_updateFileMethod(std::move(updateFileMethod))
    , m_fileSource(std::move(fileSource))
{
    SetWorkType(fvwtUpdate);
    if (!m_workingFiles)
        m_workingFiles = std::make_unique<TFVWorkerFileList>();
}

TCalculateSpaceWorker::~TCalculateSpaceWorker() = default;

void TCalculateSpaceWorker::Abort()
{
    // Flag first, then the lock, as in the builder: CalculateOne tests the flag once its operation
    // is in the slot, so an abort at either moment stops it.
    TFileViewWorker::Abort();
    std::lock_guard guard(m_statisticsOperationLock);
    if (m_statisticsOperation)
        m_statisticsOperation->Stop();
}

// Writes `size` into the plain folders from m_index to the end and reports each to the view. The
// whole loop is one hand-over, so the worker waits for the main thread once and not for each
// folder. Without an update method nothing is changed.
void TCalculateSpaceWorker::MarkFolders(int64_t size)
{
    if (!m_updateFileMethod)
        return;
    HandOver(
        [this, size]
        {
            for (int i = m_index.load(); i < m_workingFiles->Count(); ++i)
            {
                TDisplayFile& file = *m_workingFiles->Files(i);
                if (!IsPlainFolder(*file.FSFile()))
                    continue;
                file.FSFile()->SetSize(size);
                m_updateFileMethod(file, m_workingFiles->Data(i));
            }
        });
}

void TCalculateSpaceWorker::CalculateOne(TDisplayFile& file, const TDisplayFileRef& data)
{
    TFile& fsFile = *file.FSFile();
    auto files = std::make_unique<TFiles>(fsFile.GetPath());
    // The operation works on a clone made before the line below overwrites the size with a marker
    // value.
    files->Add(fsFile.Clone());
    fsFile.SetSize(kFolderSizeCalculating);
    if (m_updateFileMethod)
        HandOver([this, &file, &data] { m_updateFileMethod(file, data); });

    const TOperationScope scope(m_statisticsOperationLock, m_statisticsOperation,
                                m_fileSource->CreateCalcStatisticsOperation(*files));
    filesources::TFileSourceOperation* operation = scope.Get();
    auto* statistics = dynamic_cast<filesources::TFileSourceCalcStatisticsOperation*>(operation);
    int64_t size = 0;
    if (statistics)
    {
        statistics->SkipErrors = true;
        // Links inside the folder are not followed, in keeping with IsPlainFolder, which leaves
        // out linked folders themselves.
        statistics->SymLinkOption = filesources::sloDontFollow;
        if (Aborted())
            statistics->Stop();
        // A source that does not allow background work has the operation run on the main thread
        // while this one waits; otherwise it runs right here.
        if (m_fileSource->GetProperties().Contains(filesources::fspNoBackground))
            HandOver([statistics] { statistics->Execute(); });
        else
        {
            statistics->AssignThread(Thread());
            statistics->Execute();
        }
        if (Aborted())
            return;
        if (statistics->GetResult() == filesources::fsorFinished)
        {
            const int64_t total = statistics->RetrieveStatistics().Size;
            // Size 0 stands for a folder that has not been calculated, so a counted total of 0
            // needs its own value: 0 becomes kFolderSizeEmpty, while 4096 stays 4096.
            size = total == 0 ? kFolderSizeEmpty : total;
            ++m_completedCalculations;
        }
    }
    // A failed calculation leaves the plain folder state, not "calculating" for good.
    fsFile.SetSize(size);
    if (m_updateFileMethod)
        HandOver([this, &file, &data] { m_updateFileMethod(file, data); });
}

void TCalculateSpaceWorker::Execute()
{
    if (!m_fileSource->GetOperationsTypes().Contains(filesources::fsoCalcStatistics))
        return;
    m_index = 0;
    // Shows the waiting state on all plain folders before the first is measured; a worker aborted
    // before this point writes 0 instead.
    MarkFolders(Aborted() ? 0 : kFolderSizeWaiting);
    for (; m_index.load() < m_workingFiles->Count() && !Aborted(); ++m_index)
    {
        TDisplayFile& file = *m_workingFiles->Files(m_index.load());
        const TFile& fsFile = *file.FSFile();
        // Ordinary files, links to folders and entries without a size property are passed over.
        if (fsFile.GetSizeProperty() != nullptr && IsPlainFolder(fsFile))
            CalculateOne(file, m_workingFiles->Data(m_index.load()));
    }
    // The folders not reached go back to the plain state.
    if (Aborted())
        MarkFolders(0);
}

} // namespace fileviews
