// An archive shown as a file source through a packer plug-in. The entry list is read once into
// memory (and again when the file changes on disk); listing, statistics and execute work on that
// copy without calling the plug-in. Entry names are outside input and pass one rule before anything
// sees them, so a name can never make a panel leave the archive.
#pragma once

#include "filesources/FileSourceListOperation.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/archives/ArchiveFileSource.h"
#include "filesources/archives/WcxModule.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#undef CreateFile

namespace filesources
{

// A packer that answers "one more entry" for ever is stopped here.
constexpr size_t kMaxWcxArchiveEntries = 16'000'000;
// The cap in force; tests lower it. Returns the previous one.
size_t SetMaxWcxArchiveEntries(size_t cap) noexcept;

// The rule every reader of entry names shares: '/' becomes '\', empty and "." components are
// dropped. False for a name with a ".." component, and for one that is empty once cleaned.
bool CleanArchiveEntryName(std::string_view name, std::string& cleaned);
// "." and separators alone: the archive's own folder, which some packers list; leaving it out loses
// nothing, unlike a name that would leave the target.
bool IsArchiveOwnFolderName(std::string_view name);
// The folder a cleaned name lies in ("a\b\c.txt" gives "a\b", "c.txt" ""); walked again, every
// folder the name implies.
std::string_view ArchiveEntryFolder(std::string_view cleaned) noexcept;

// The password callbacks every packer is given, over the program's password store. A buffer of
// length n gets at most n - 1 characters and a zero; one of 0 or less gets nothing.
int32_t WcxCryptProc(int32_t cryptoNumber, int32_t mode, char* archiveName, char* password, int32_t maxLength);
int32_t WcxCryptProcW(int32_t cryptoNumber, int32_t mode, char16_t* archiveName, char16_t* password, int32_t maxLength);

class TWcxArchiveFileSourceConnection : public TFileSourceConnection
{
public:
    explicit TWcxArchiveFileSourceConnection(TWcxModule* module)
        : TFileSourceConnection("TWcxArchiveFileSourceConnection")
        , WcxModule(module)
    {
    }
    TWcxModule* const WcxModule;
};

RTL_DECLARE_EXCEPTION(EModuleNotLoadedException, EFileSourceException);

using TWcxHeaders = std::vector<std::unique_ptr<TWCXHeader>>;

// What the execute operation shows for an entry; answers the execute result (3 unpack this entry
// and run it, 4 unpack all and run, 2 cancelled).
using TShowPackInfo = std::function<TFileSourceExecuteOperationResult(const IFileSourceRef& source, const TFile& file)>;
void SetShowPackInfo(TShowPackInfo show);
bool ShowPackInfoInstalled();
// The ";"-separated masks of entries that run unpacked without a question, read at each execute
// (the settings' text, which lives to the end of the run).
void SetAutoExtractOpenMask(const std::string* masks);
// What executing an archive entry answers, for every archive back end: 3 unasked for a name of the
// auto-extract masks (unless the verb is "properties"), else the entry information dialog's answer
// (3, 4, or 2 for anything that closed it).
TFileSourceExecuteOperationResult ArchiveEntryExecuteResult(const IFileSourceRef& source, const TFile& file,
                                                            std::string_view verb);

class TWcxArchiveFileSource : public TArchiveFileSource
{
public:
    // Each answers null when no enabled list entry fits or its archive does not read.
    static IArchiveFileSourceRef CreateByArchiveContent(const IFileSourceRef& parent, std::string_view archiveName);
    static IArchiveFileSourceRef CreateByArchiveType(const IFileSourceRef& parent, std::string_view archiveName,
                                                     std::string_view archiveType, bool includeHidden);
    static IArchiveFileSourceRef CreateByArchiveName(const IFileSourceRef& parent, std::string_view archiveName,
                                                     bool includeHidden);
    static bool CheckPluginByName(std::string_view archiveName);
    static std::unique_ptr<TFile> CreateFile(std::string_view path, const TWCXHeader& header);

    // Raise EModuleNotLoadedException for a library that does not load, EWcxModuleException for an
    // existing archive that does not read. The second form closes the handle it is given.
    TWcxArchiveFileSource(IFileSourceRef parent, std::string_view archiveName, std::string pluginPath,
                          int32_t capabilities);
    TWcxArchiveFileSource(IFileSourceRef parent, std::string_view archiveName, TWcxModule* module, int32_t capabilities,
                          wcx::THandle openHandle);

    std::string GetArchiverName() const override;
    TFileSourceOperationTypes GetOperationsTypes() const override;
    TFileSourceProperties GetProperties() const override;
    bool SetCurrentWorkingDirectory(std::string_view path) override;
    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override;
    std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile& file, std::string_view currentPath,
                                                                 std::string_view verb) override;
    std::unique_ptr<TFileSourceOperation> CreateCalcStatisticsOperation(const TFiles& files) override;
    // Packing, extracting, deleting and testing; Windows only (null in native builds).
    std::unique_ptr<TFileSourceOperation> CreateDeleteOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateTestArchiveOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateCopyInOperation(const IFileSourceRef& sourceFileSource,
                                                                const TFiles& sourceFiles,
                                                                std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& targetFileSource,
                                                                 const TFiles& sourceFiles,
                                                                 std::string_view targetPath) override;
    // Copy-in, copy-out, delete and test share one connection a kind across every packer source, so
    // one of a kind runs at a time; any other operation gets a connection of its own.
    TFileSourceConnection* GetConnection(TFileSourceOperation& operation) override;
    void RemoveOperationFromQueue(TFileSourceOperation& operation) override;
    TFileSourceConnection* FindConnectionByOperation(const TFileSourceOperation& operation) const;

    int32_t PluginCapabilities() const noexcept { return m_capabilities; }
    TWcxModule* WcxModule() const noexcept { return m_module; }
    int32_t LastError() const noexcept { return m_lastError; }
    // Copies of the entries directly in the folder ('\'-prefixed, trailing '\'), or, `flat`, at any
    // depth below it.
    TWcxHeaders EntriesIn(std::string_view folder, bool flat) const;
    // Number, folders, links, known sizes and times of the entries at any depth below the folder.
    void CountBelow(std::string_view folder, TFileSourceCalcStatisticsOperationStatistics& statistics) const;

    // Reads the entry list again; false with LastError set when the archive does not read.
    bool ReadArchive(wcx::THandle openHandle = nullptr);
    // Entries refused for their names and a list that ended with an error, through the error service.
    void ReportListingProblems(const std::string& problems);

protected:
    void DoReload(const TPathsArray& paths) override;
    void OperationFinished(TFileSourceOperation& operation) override;

private:
    // The first enabled list entry whose extension matches, hidden ones only when asked.
    static IArchiveFileSourceRef CreateByFirstEntry(const IFileSourceRef& parent, std::string_view archiveName,
                                                    bool includeHidden,
                                                    const std::function<bool(const std::string& extension)>& matches);
    void Construct(wcx::THandle openHandle);
    // The operation classes the copy dialog asks for its frame; Windows only (none natively).
    void SetWcxOperationClasses();

    std::string m_pluginPath;
    int32_t m_capabilities = 0;
    TWcxModule* m_module = nullptr;
    int32_t m_lastError = 0;
    std::string m_reportedProblems; // under m_listLock
    mutable std::mutex m_listLock;
    TWcxHeaders m_entries;
    // Lower-cased folder ("" the root, else "a\b") to the indexes of the entries directly in it.
    std::unordered_map<std::string, std::vector<size_t>> m_byFolder;
};

class TWcxArchiveListOperation : public TFileSourceListOperation
{
public:
    TWcxArchiveListOperation(const IFileSourceRef& source, std::string_view path);
    const char* ClassName() const noexcept override { return "TWcxArchiveListOperation"; }

protected:
    void MainExecute() override;
};

class TWcxArchiveCalcStatisticsOperation : public TFileSourceCalcStatisticsOperation
{
public:
    TWcxArchiveCalcStatisticsOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files);
    const char* ClassName() const noexcept override { return "TWcxArchiveCalcStatisticsOperation"; }

protected:
    void MainExecute() override;
};

class TWcxArchiveExecuteOperation : public TFileSourceExecuteOperation
{
public:
    using TFileSourceExecuteOperation::TFileSourceExecuteOperation;
    const char* ClassName() const noexcept override { return "TWcxArchiveExecuteOperation"; }

protected:
    void MainExecute() override;
};

// The statistics of a selection in an archive, for every archive back end: a folder counts itself
// and, through `countBelow`, what lies below it; a link counts as a link; a file its size and time.
using TCountBelow = std::function<void(std::string_view folder, TFileSourceCalcStatisticsOperationStatistics&)>;
void CountArchiveSelection(TFileSourceCalcStatisticsOperation& operation, const TCountBelow& countBelow);

// The back end start-up registers first.
void RegisterWcxArchiveBackEnd();
bool WcxArchiveBackEndRegistered() noexcept;

} // namespace filesources
