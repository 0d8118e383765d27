// The find thread: one search walked away from the main thread over start folders, a given list of
// files and folders or the inside of an archive, with the prepared checks, the content search and the
// duplicate test applied to every entry, and the results handed to a receiver on the main thread.
//
// How it works: the walk is a loop over a stack of open folder listings kept on the heap, so the
// deepest tree a long path allows costs no thread stack. Results are gathered in batches and queued
// to the main thread in the order found (a batch goes when it is full or a few milliseconds old), and
// the end notification follows the last batch. The thread and its receiver share a small link: freeing
// the receiver clears the link and drops the queued batches, so nothing reaches a receiver that is
// gone, and the thread, which frees itself, just stops early. Folders, files and archives are reached
// through interfaces, so the walk runs over fakes in native tests.
#pragma once

#include "foundation/ResourceStrings.h"
#include "platform/rtl/Thread.h"
#include "tools/search/ContentSearch.h"
#include "tools/search/FindFiles.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace filesources
{
class TWCXHeader;
class TWcxModule;
class TWCXModuleList;
} // namespace filesources

namespace config
{
struct TMainSettings;
}

namespace search
{

constexpr uint32_t kFindAttrDirectory = 0x10;
constexpr uint32_t kFindAttrReparsePoint = 0x400;
// Bit of Log/Options: errors are logged.
constexpr int32_t kLogErrors = 0x40;
// Capability flag of a packer: it may be searched inside for a text.
constexpr int32_t kPackerSearchText = 128;

// One directory entry as the walk sees it.
struct TFindEntry
{
    std::string Name;
    uint32_t Attr = 0;
    int64_t Size = 0;
    uint64_t Time = 0; // last write, UTC file time
};

class TFindListing
{
public:
    virtual ~TFindListing() = default;
    // False at the end of the listing or on an error.
    virtual bool Next(TFindEntry& entry) = 0;
};

// How the walk reaches folders.
class TFindFileSystem
{
public:
    virtual ~TFindFileSystem() = default;
    // The entries of the folder ("." and ".." may come); null when it can't be listed.
    virtual std::unique_ptr<TFindListing> List(const std::string& folder) = 0;
    // The one entry a path names; false when it does not exist.
    virtual bool GetEntry(const std::string& path, TFindEntry& entry) = 0;
    // The final target of a link chain; empty when it can't be resolved.
    virtual std::string ResolveLinkChain(const std::string& path) = 0;
    // For archive searches: a fresh folder under `parent` (empty when it can't be made), removing a
    // file (read-only too) and a folder with what is left in it.
    virtual std::string CreateTempFolder(const std::string& parent) = 0;
    virtual void RemoveFile(const std::string& path) = 0;
    virtual void RemoveFolder(const std::string& path) = 0;
};

// The local file system through FindFirst and the link resolution (Windows only).
TFindFileSystem& SystemFindFileSystem();

// One line of the results. A duplicate search gives the group number; an archive entry its header.
struct TFindResult
{
    std::string Name;
    int32_t Group = 0;
    std::shared_ptr<const filesources::TWCXHeader> Header;
};

struct TFindLink;

// The window side of a search: gets the results and the end on the main thread. Freeing it detaches
// the search.
class TFindReceiver
{
public:
    TFindReceiver() = default;
    virtual ~TFindReceiver();
    TFindReceiver(const TFindReceiver&) = delete;
    TFindReceiver& operator=(const TFindReceiver&) = delete;

    // Asks the attached search to stop; the end notification still comes.
    void StopSearch();
    bool Attached() const noexcept { return m_link != nullptr; }
    // The counters and the status of the attached search (or of the last one).
    int32_t FilesScanned() const;
    int32_t FilesFound() const;
    std::string CurrentDir() const;
    rtl::TDateTime StartTime() const;
    rtl::TDateTime EndTime() const;

protected:
    // Main thread, in the order found.
    virtual void AddResults(std::vector<TFindResult>& results) = 0;
    // Main thread, once, after the last results.
    virtual void SearchFinished() = 0;

private:
    friend class TFindThread;
    friend struct TFindLink;
    std::shared_ptr<TFindLink> m_link;
};

// What a search uses beside its record.
struct TFindServices
{
    TFindFileSystem* fileSystem = nullptr; // required
    TContentFiles* contentFiles = nullptr; // required for a text or duplicate search
    TContentSearchSettings content;
    int32_t logOptions = 0;                                // Log/Options
    std::function<void(const std::string& line)> logError; // an error line, to file too
    filesources::TWCXModuleList* packers = nullptr;        // for FindInArchives
    // The content-plug-in conditions of the record on one entry.
    std::function<bool(const TSearchTemplateRec& record, const std::string& folder, const TFindEntry& entry)>
        contentPlugins;
    std::string tempFolder; // the program's temporary folder
    // Clock for the start and end times; local time by default.
    std::function<rtl::TDateTime()> now;
};

// The program's services: its folders, files and packers, the temporary folder, the error log and
// the settings start-up installed (Windows only). Read when a search is created, so a changed option
// holds from the next search on.
TFindServices ProgramFindServices();
// The windows change the results font's size when the user zooms the list.
void SetFindSettings(config::TMainSettings* settings);
config::TMainSettings* FindSettings();

class TFindThread : public rtl::TThread
{
public:
    // Suspended, with a 4 MiB stack. `fileList` (full paths) is copied; empty walks the start path.
    TFindThread(const TSearchTemplateRec& record, TFindServices services, std::vector<std::string> fileList = {});
    ~TFindThread() override;

    // Before Start. The thread then frees itself when it ends.
    void SetReceiver(TFindReceiver& receiver);
    // Before Start: search inside the archive named by StartPath with this module (not owned).
    filesources::TWcxModule* Archive = nullptr;

    int32_t FilesScanned() const noexcept;
    int32_t FilesFound() const noexcept;
    std::string CurrentDir() const;
    rtl::TDateTime StartTime() const noexcept;
    rtl::TDateTime EndTime() const noexcept;
    // Now minus the start time.
    rtl::TDateTime GetTimeSearch() const;

    // Terminated, or stopped through the receiver.
    bool StopRequested() const noexcept;

    // Results gathered before a batch goes to the main thread.
    static constexpr size_t kBatchSize = 2048;

protected:
    void Execute() override;

private:
    struct Level;
    void Search();
    void WalkDirectory(const std::string& start);
    void Enter(std::vector<Level>& levels, const TFindEntry& entry);
    void DoFile(const std::string& folder, const TFindEntry& entry);
    bool CheckFile(const std::string& folder, const TFindEntry& entry);
    bool CheckDirectory(const std::string& folder, const std::string& name) const;
    bool SearchText(const std::string& fileName);
    void FindInArchive(const std::string& archiveName);
    filesources::TWcxModule* PackerFor(const std::string& archiveName) const;
    bool CheckArchiveEntry(const filesources::TWCXHeader& header) const;
    void SetCurrentDir(const std::string& folder);
    void Add(TFindResult result);
    void FlushIfDue();
    void Flush();
    void LogError(const std::string& message, const std::string& fileName) const;

    TSearchTemplateRec m_record;
    TFindServices m_services;
    std::vector<std::string> m_fileList;
    TFindFileChecks m_checks;
    std::unique_ptr<TContentSearcher> m_searcher;
    std::unique_ptr<TDuplicateFinder> m_duplicates;
    std::unordered_set<std::string> m_visited; // lower case
    std::shared_ptr<TFindLink> m_link;
    std::string m_path;
    std::vector<TFindResult> m_batch;
    int64_t m_batchStarted = 0;
};

// The text of the finished status.
extern const foundation::ResourceString rsFindFinished;

} // namespace search
