/*
 * Runs one search on a worker thread: walks folders, a given list of paths or one archive, tests
 * the entries and hands the hits over in batches. Execute calls Search, which reaches DoFile for
 * entries on disk and FindInArchive for entries in archives; both end in Add, and Flush queues the
 * batch for the main thread. Thread and receiver share a TFindLink by shared pointer, so either
 * may go first; counters, times, the stop flag and the receiver's address are looked up there.
 * SetReceiver belongs before the start, since a batch delivered without a receiver is dropped.
 */
#include "tools/search/FindThread.h"

#include "filesources/archives/WcxModule.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/plugins/WcxApi.h"
#include "foundation/LocalClock.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/Utf8Case.h"

#include <chrono>

namespace search
{

const foundation::ResourceString rsFindFinished{"ulng.rsfindfinished", "Finished"};

namespace
{
// Borrowed: nothing here frees it, and it stays null until SetFindSettings is called.
config::TMainSettings* s_findSettings = nullptr;
}

void SetFindSettings(config::TMainSettings* settings)
{
    s_findSettings = settings;
}
config::TMainSettings* FindSettings()
{
    return s_findSettings;
}

// Shared by a thread and its receiver. `receiver` is touched on the main thread only.
struct TFindLink
{
    TFindReceiver* receiver = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<int32_t> scanned{0};
    std::atomic<int32_t> found{0};
    std::atomic<rtl::TDateTime> startTime{0};
    std::atomic<rtl::TDateTime> endTime{0};
    // Guards currentDir only; the counters, times and stop flag are atomics.
    mutable std::mutex lock;
    std::string currentDir;
};

// Has to run on the main thread, where the queued calls run too, so none can be in the middle of
// using the receiver. Batches already queued under the link's address are removed; one queued
// afterwards, or onTerminate, finds the null receiver and does nothing. The thread is told to stop
// but not waited for.
TFindReceiver::~TFindReceiver()
{
    if (!m_link)
        return;
    m_link->receiver = nullptr;
    m_link->stop = true;
    rtl::RemoveQueuedCalls(m_link.get());
}

// Only raises the flag: the thread ends at its next check, and hits found up to then are still
// delivered.
void TFindReceiver::StopSearch()
{
    if (m_link)
        m_link->stop = true;
}

int32_t TFindReceiver::FilesScanned() const
{
    return m_link ? m_link->scanned.load() : 0;
}
int32_t TFindReceiver::FilesFound() const
{
    return m_link ? m_link->found.load() : 0;
}

std::string TFindReceiver::CurrentDir() const
{
    if (!m_link)
        return {};
    std::lock_guard guard(m_link->lock);
    return m_link->currentDir;
}

rtl::TDateTime TFindReceiver::StartTime() const
{
    return m_link ? m_link->startTime.load() : 0;
}
rtl::TDateTime TFindReceiver::EndTime() const
{
    return m_link ? m_link->endTime.load() : 0;
}

namespace
{

constexpr size_t kFindStackSize = 4194304;
constexpr int64_t kBatchMilliseconds = 30;

// A steady clock, so that setting the system time can't stretch or cut short the age of a batch.
int64_t NowMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A reparse point counts as a folder even without the directory bit. CheckFile therefore refuses a
// link in a text search, and the walk leaves it to Enter to decide whether it is followed.
bool IsFolder(uint32_t attr)
{
    return (attr & (kFindAttrDirectory | kFindAttrReparsePoint)) != 0;
}

std::string WithDelimiter(const std::string& folder)
{
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        return folder;
    return folder + '\\';
}

std::string_view LastComponent(std::string_view path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The stop of the thread running an archive search, for the plug-in's callbacks, which carry no context.
thread_local const TFindThread* t_archiveSearch = nullptr;

// The plug-in takes 0 as a request to abort and 1 as leave to go on. With no archive search
// running on this thread the answer is 1.
int32_t ProcessDataContinue()
{
    return t_archiveSearch != nullptr && t_archiveSearch->StopRequested() ? 0 : 1;
}
int32_t ProcessData(char*, int32_t)
{
    return ProcessDataContinue();
}
int32_t ProcessDataW(char16_t*, int32_t)
{
    return ProcessDataContinue();
}

} // namespace

// One open folder of the walk. The folders' paths share one text, `m_path`: entering appends to it
// and leaving cuts it back, so a deep tree costs its depth in memory, not the sum of its paths. A
// followed link replaces the text, and its level keeps the one it replaced.
struct TFindThread::Level
{
    std::unique_ptr<TFindListing> listing;
    // Length of m_path before the folder was entered, used to cut it back unless `replaced` is
    // set. The first level keeps 0, so leaving the start folder empties the path.
    size_t parentLength = 0;
    std::string parentPath;
    bool replaced = false;
};

TFindThread::TFindThread(const TSearchTemplateRec& record, TFindServices services, std::vector<std::string> fileList)
    : rtl::TThread(kFindStackSize)
    , m_record(record)
    , m_services(std::move(services))
    , m_fileList(std::move(fileList))
    , m_link(std::make_shared<TFindLink>())
{
    // A negative depth means no limit; the walk compares with "less than", so the largest value
    // lets every practical depth through.
    if (m_record.SearchDepth < 0)
        m_record.SearchDepth = INT32_MAX;
    // Needed before the conversion of the criteria below, which calls it. A "not older than" range
    // is thereby counted from the creation of the thread, not from Execute.
    if (!m_services.now)
        m_services.now = [] { return foundation::LocalNow(); };
    // Lets the searcher and the duplicate finder ask for a stop during their own work. It reads
    // this object, which owns both of them. Either one needs `contentFiles` set, as it is
    // dereferenced here.
    const TStopQuery stopped = [this] { return StopRequested(); };
    if (m_record.IsFindText)
        m_searcher =
            std::make_unique<TContentSearcher>(m_record, *m_services.contentFiles, m_services.content, stopped);
    SearchTemplateToChecks(m_record, m_checks, m_services.now());
    if (m_record.Duplicates)
        m_duplicates =
            std::make_unique<TDuplicateFinder>(m_record, *m_services.contentFiles, m_services.content, stopped);
}

TFindThread::~TFindThread() = default;

// Makes the thread free itself at its end, so the caller must not use it once it may have
// finished. The callback holds the link instead of `this` and looks the receiver up when it runs,
// because the receiver may have been destroyed by then.
void TFindThread::SetReceiver(TFindReceiver& receiver)
{
    receiver.m_link = m_link;
    m_link->receiver = &receiver;
    SetFreeOnTerminate(true);
    onTerminate = [link = m_link]
    {
        if (TFindReceiver* target = link->receiver)
            target->SearchFinished();
    };
}

bool TFindThread::StopRequested() const noexcept
{
    return Terminated() || m_link->stop.load();
}
int32_t TFindThread::FilesScanned() const noexcept
{
    return m_link->scanned.load();
}
int32_t TFindThread::FilesFound() const noexcept
{
    return m_link->found.load();
}

std::string TFindThread::CurrentDir() const
{
    std::lock_guard guard(m_link->lock);
    return m_link->currentDir;
}

rtl::TDateTime TFindThread::StartTime() const noexcept
{
    return m_link->startTime.load();
}
rtl::TDateTime TFindThread::EndTime() const noexcept
{
    return m_link->endTime.load();
}
rtl::TDateTime TFindThread::GetTimeSearch() const
{
    return m_services.now() - m_link->startTime.load();
}

void TFindThread::SetCurrentDir(const std::string& folder)
{
    std::lock_guard guard(m_link->lock);
    m_link->currentDir = folder;
}

void TFindThread::Execute()
{
    m_link->startTime = m_services.now();
    try
    {
        Search();
    }
    catch (const std::exception& error)
    {
        // A failure outside one file's test (a packer that raises, memory) ends the search, not the program.
        LogError(error.what(), m_record.StartPath);
    }
    // These steps follow a normal end and a caught error alike, so hits found before an error are
    // still sent. The end time is stored before the final Flush, so whoever gets the last batch
    // can already read it.
    SetCurrentDir(std::string(rsFindFinished.Text()));
    m_link->endTime = m_services.now();
    Flush();
}

void TFindThread::Search()
{
    // Archive takes precedence over everything: the start path is then the name of one archive.
    // The start path serves as a list of folders only when no file list was given.
    if (Archive != nullptr)
    {
        FindInArchive(m_record.StartPath);
        return;
    }
    if (m_fileList.empty())
    {
        // A ".." lists fine but the long-path form that files are opened by takes it as a name: every path
        // is resolved where it comes in.
        for (const std::string& folder : foundation::SplitPathList(m_record.StartPath))
            WalkDirectory(foundation::StripTrailingDelimiter(foundation::ResolveDotSegments(folder)));
        return;
    }
    for (const std::string& item : m_fileList)
    {
        if (StopRequested())
            break;
        const std::string path = foundation::StripTrailingDelimiter(foundation::ResolveDotSegments(item));
        TFindEntry entry;
        if (!m_services.fileSystem->GetEntry(path, entry))
            continue;
        // A listed folder is walked but not itself reported, since WalkDirectory tests only what
        // lies inside its start.
        if (IsFolder(entry.Attr))
            WalkDirectory(path);
        else
        {
            const size_t slash = path.find_last_of("\\/");
            DoFile(slash == std::string::npos ? std::string() : path.substr(0, slash), entry);
        }
    }
}

// A loop in place of recursion, so the depth of a tree costs no thread stack.
void TFindThread::WalkDirectory(const std::string& start)
{
    if (StopRequested())
        return;
    std::vector<Level> levels;
    m_path = start;
    levels.emplace_back();
    levels.back().listing = m_services.fileSystem->List(m_path);
    SetCurrentDir(m_path);
    TFindEntry entry;
    while (!levels.empty())
    {
        // Enter may grow the vector and so invalidate this reference, which is why it comes last
        // in a pass.
        Level& level = levels.back();
        // A folder without a listing is left like an exhausted one. After a stop each pass pops
        // one level until none remains.
        if (!level.listing || StopRequested() || !level.listing->Next(entry))
        {
            // Undoes what Enter did to the path: "C:\a\b" with a parentLength of 4 is cut back to
            // "C:\a", while a followed link gets the saved text back.
            if (level.replaced)
                m_path = std::move(level.parentPath);
            else
                m_path.resize(level.parentLength);
            levels.pop_back();
            if (!levels.empty())
                SetCurrentDir(m_path);
            continue;
        }
        FlushIfDue();
        if (!IsFolder(entry.Attr))
        {
            DoFile(m_path, entry);
            continue;
        }
        if (entry.Name == "." || entry.Name == "..")
            continue;
        // The folder is tested as a hit before depth and exclusions are looked at, so one that is
        // not entered can still be reported.
        DoFile(m_path, entry);
        // Entries of the start folder have depth 0: a SearchDepth of 0 enters no subfolder, and 1
        // enters only those directly inside the start folder.
        const int32_t depth = static_cast<int32_t>(levels.size()) - 1;
        if (depth < m_record.SearchDepth && CheckDirectory(m_path, entry.Name))
            Enter(levels, entry);
    }
}

void TFindThread::Enter(std::vector<Level>& levels, const TFindEntry& entry)
{
    Level level;
    // Taken before m_path changes. The early returns below also come before that change, so a
    // refused folder leaves path and stack as they were.
    level.parentLength = m_path.size();
    const bool link = (entry.Attr & kFindAttrReparsePoint) != 0;
    std::string target;
    if (link)
    {
        if (!m_record.FollowSymLinks)
            return;
        target = m_services.fileSystem->ResolveLinkChain(WithDelimiter(m_path) + entry.Name);
        if (target.empty())
            return;
        target = foundation::StripTrailingDelimiter(target);
    }
    // A link can lead back to a folder above it and make the walk circle. With links followed,
    // each folder entered here is therefore noted by its lower-cased path, and a second arrival is
    // refused. The set is kept from one start folder to the next, so a subfolder reached from two
    // of them is walked once.
    if (m_record.FollowSymLinks &&
        !m_visited.insert(rtl::Utf8LowerCase(link ? target : WithDelimiter(m_path) + entry.Name)).second)
        return;
    if (link)
    {
        // From here on, hits below the link are named by its target, not by the path through the
        // link.
        level.replaced = true;
        level.parentPath = std::exchange(m_path, std::move(target));
    }
    else
    {
        // A drive root such as "C:\" already ends in a delimiter and gets no second one.
        if (m_path.empty() || (m_path.back() != '\\' && m_path.back() != '/'))
            m_path += '\\';
        m_path += entry.Name;
    }
    level.listing = m_services.fileSystem->List(m_path);
    levels.push_back(std::move(level));
    SetCurrentDir(m_path);
}

bool TFindThread::CheckDirectory(const std::string& folder, const std::string& name) const
{
    return CheckDirectoryName(m_checks, name) &&
           CheckDirectoryNameEx(m_checks, WithDelimiter(folder) + name, m_record.StartPath);
}

void TFindThread::DoFile(const std::string& folder, const TFindEntry& entry)
{
    const std::string fullName = WithDelimiter(folder) + entry.Name;
    // Independent of the file's own tests: an archive whose name or date fails the criteria is
    // still searched inside.
    if (m_record.FindInArchives)
        FindInArchive(fullName);
    if (CheckFile(folder, entry))
    {
        if (!m_duplicates)
            Add({fullName, 0, nullptr});
        else if (m_duplicates->FindDuplicate(folder, entry.Name, entry.Attr, entry.Size))
        {
            // The lines are taken now, so they show the store as it is at this hit.
            for (TDuplicateResult& line : m_duplicates->ResultsOfLastMatch(fullName))
                Add({std::move(line.Name), line.Group, nullptr});
        }
    }
    // Folders count as scanned too; entries inside archives do not.
    m_link->scanned.fetch_add(1);
}

// Goes from the tests on the listing's data to those that need more work, so a file's text is read
// only when name, time, size and attributes fit. Time and size are compared only when the record
// sets such a bound.
bool TFindThread::CheckFile(const std::string& folder, const TFindEntry& entry)
{
    if (!CheckFileName(m_checks, entry.Name))
        return false;
    if ((m_record.IsDateFrom || m_record.IsDateTo || m_record.IsTimeFrom || m_record.IsTimeTo ||
         m_record.IsNotOlderThan) &&
        !CheckFileTime(m_checks, entry.Time))
        return false;
    if ((m_record.IsFileSizeFrom || m_record.IsFileSizeTo) && !CheckFileSize(m_checks, entry.Size))
        return false;
    if (!CheckFileAttributes(m_checks, entry.Attr))
        return false;
    if (m_record.IsFindText)
    {
        // Folders and empty files fail a text search even with NotContainingText.
        if (IsFolder(entry.Attr) || entry.Size == 0)
            return false;
        if (!SearchText(WithDelimiter(folder) + entry.Name))
            return false;
    }
    if (m_record.ContentPlugin)
        return m_services.contentPlugins && m_services.contentPlugins(m_record, folder, entry);
    return true;
}

// The text test of one file, inverted with NotContainingText; an error fails the file.
bool TFindThread::SearchText(const std::string& fileName)
{
    try
    {
        bool found = m_searcher->FindInFile(fileName, m_record.CaseSensitive, m_record.TextRegExp);
        // Depends on the hit itself, before the inversion below: with NotContainingText, a file
        // with a hit is still replaced in, and then true != true keeps it out of the results.
        if (found && m_record.IsReplaceText)
            m_searcher->ReplaceInFile(fileName, m_record.CaseSensitive, m_record.TextRegExp);
        return found != m_record.NotContainingText;
    }
    catch (const std::exception& error)
    {
        LogError(error.what(), fileName);
        return false;
    }
}

void TFindThread::LogError(const std::string& message, const std::string& fileName) const
{
    if ((m_services.logOptions & kLogErrors) != 0 && m_services.logError)
        m_services.logError("Error: " + message + " (" + fileName + ")");
}

// Picks by the text after the last dot of the last path component, ignoring case: "a.tar.GZ" looks
// for "gz", and "C:\v1.2\readme" has no extension and gets null. The first enabled packer that
// fits decides, and later ones are not tried if it fails to load. A text search passes over
// packers without kPackerSearchText and any whose flags can't be read. A set Archive skips all of
// this.
filesources::TWcxModule* TFindThread::PackerFor(const std::string& archiveName) const
{
    if (Archive != nullptr)
        return Archive;
    filesources::TWCXModuleList* packers = m_services.packers;
    if (packers == nullptr)
        return nullptr;
    const std::string_view name = LastComponent(archiveName);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return nullptr;
    const std::string extension = rtl::Utf8LowerCase(name.substr(dot + 1));
    for (int32_t index = 0; index < packers->Count(); ++index)
    {
        if (rtl::Utf8LowerCase(packers->GetExt(index)) != extension || !packers->GetEnabled(index))
            continue;
        int32_t flags = 0;
        try
        {
            flags = packers->GetFlags(index);
        }
        catch (const std::exception&)
        {
            continue;
        }
        if (m_record.IsFindText && (flags & kPackerSearchText) == 0)
            continue;
        return packers->LoadModule(packers->GetFileName(index));
    }
    return nullptr;
}

bool TFindThread::CheckArchiveEntry(const filesources::TWCXHeader& header) const
{
    const std::string_view name = header.FileName;
    if (m_record.IsFindText && ((header.FileAttr & kFindAttrDirectory) != 0 || name.ends_with('\\')))
        return false;
    const size_t slash = name.find_last_of('\\');
    // Of the folder part only the last component is tested: "docs\old\a.txt" checks "old" against
    // the directory masks and "a.txt" against the file masks, while "docs" is not looked at.
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
    if (!folder.empty() && !CheckDirectoryName(m_checks, LastComponent(folder)))
        return false;
    if (!CheckFileName(m_checks, LastComponent(name)))
        return false;
    if ((m_record.IsDateFrom || m_record.IsDateTo || m_record.IsTimeFrom || m_record.IsTimeTo ||
         m_record.IsNotOlderThan) &&
        !CheckFileDateTime(m_checks, header.DateTime()))
        return false;
    if ((m_record.IsFileSizeFrom || m_record.IsFileSizeTo) && !CheckFileSize(m_checks, header.UnpSize))
        return false;
    return CheckFileAttributes(m_checks, static_cast<uint32_t>(header.FileAttr));
}

void TFindThread::FindInArchive(const std::string& archiveName)
{
    filesources::TWcxModule* module = PackerFor(archiveName);
    if (module == nullptr)
        return;
    const bool extract = m_record.IsFindText;
    int32_t openResult = 0;
    const filesources::wcx::THandle archive = module->OpenArchive(
        archiveName, extract ? filesources::wcx::kOpenExtract : filesources::wcx::kOpenList, openResult);
    // A null handle and one with all bits set both mean that the archive did not open.
    if (archive == nullptr || archive == reinterpret_cast<filesources::wcx::THandle>(-1))
        return;
    // This guard and the two below undo their steps in reverse order, also when a call throws: the
    // callbacks' search pointer is put back, the temporary folder is removed, then the archive is
    // closed.
    struct Closer
    {
        filesources::TWcxModule* module;
        filesources::wcx::THandle archive;
        ~Closer() { module->CloseArchive(archive); }
    } closer{module, archive};

    std::string tempFolder;
    if (extract)
    {
        tempFolder = m_services.fileSystem->CreateTempFolder(m_services.tempFolder);
        if (tempFolder.empty())
            return;
    }
    struct Remover
    {
        TFindFileSystem* files;
        const std::string& folder;
        ~Remover()
        {
            if (!folder.empty())
                files->RemoveFolder(folder);
        }
    } remover{m_services.fileSystem, tempFolder};

    const TFindThread* outer = t_archiveSearch;
    t_archiveSearch = this;
    struct Restore
    {
        const TFindThread* outer;
        ~Restore() { t_archiveSearch = outer; }
    } restore{outer};
    module->SetChangeVolProc(archive);
    module->SetProcessDataProc(archive, &ProcessData, &ProcessDataW);

    std::unique_ptr<filesources::TWCXHeader> header;
    // Each header read is followed by one ProcessFile, extracting or skipping, which the plug-in
    // needs to move on to the next entry. `number` counts skipped entries as well, so the third
    // entry is extracted to a file named "3" and no two copies share a name.
    for (uint64_t number = 1; module->ReadHeader(archive, header) == 0 && header; ++number)
    {
        const bool matches = CheckArchiveEntry(*header);
        bool found = matches;
        if (matches && extract)
        {
            // Our own name for the copy: the archive's could be "..", a device or a drive-relative path.
            const std::string copy = WithDelimiter(tempFolder) + std::to_string(number);
            if (module->ProcessFile(archive, filesources::wcx::kExtract, std::string(), copy) == 0)
            {
                // SearchText turns an error into false, so the copy is deleted after a failed
                // search too and the folder does not fill up with the archive's content.
                found = SearchText(copy);
                m_services.fileSystem->RemoveFile(copy);
            }
            else
                found = true; // reported although its content was not searched
        }
        else
            module->ProcessFile(archive, filesources::wcx::kSkip, std::string(), std::string());
        // The result gets its own copy of the header, because the loop drops this one before the
        // next read while the result travels to the main thread. A set header is also what makes
        // FoundItemKind report an archive entry.
        if (found)
            Add({archiveName + "/" + header->FileName, 0,
                 std::shared_ptr<const filesources::TWCXHeader>(header->Clone())});
        header.reset();
        if (StopRequested())
            break;
    }
}

// The first result of a batch starts its clock, and a full batch is sent at once. Age is checked
// only by the folder walk through FlushIfDue, so hits inside one archive wait for a full batch,
// the walk's next entry or the end of the search.
void TFindThread::Add(TFindResult result)
{
    if (m_batch.empty())
        m_batchStarted = NowMilliseconds();
    m_batch.push_back(std::move(result));
    m_link->found.fetch_add(1);
    if (m_batch.size() >= kBatchSize)
        Flush();
}

void TFindThread::FlushIfDue()
{
    if (!m_batch.empty() && NowMilliseconds() - m_batchStarted >= kBatchMilliseconds)
        Flush();
}

void TFindThread::Flush()
{
    if (m_batch.empty())
        return;
    // The queued call runs later, when m_batch is being refilled and the thread may be gone, so it
    // owns the results and captures the link instead of `this`. The link's address passed along is
    // the tag by which the receiver's destructor removes waiting calls.
    auto batch = std::make_shared<std::vector<TFindResult>>(std::move(m_batch));
    // A moved-from vector has no promised content, so it is emptied explicitly before reuse.
    m_batch.clear();
    m_batch.reserve(kBatchSize);
    rtl::Queue(
        [link = m_link, batch]
        {
            if (TFindReceiver* target = link->receiver)
                target->AddResults(*batch);
        },
        m_link.get());
}

} // namespace search
