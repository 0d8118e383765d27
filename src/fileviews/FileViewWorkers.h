// The workers a view hands its background jobs to: the file-list builder (lists a path and makes the
// sorted, filtered display files), the properties retriever (properties, colours and icons of the
// files on screen) and the space calculator (folder sizes). Each is made on the main thread with
// copies of what it needs; its results reach the view only through hand-over calls, naming the
// view's display files by TDisplayFileRef so that the view can tell whether they still live.
#pragma once

#include "config/FileServices.h"
#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "fileviews/DisplayFile.h"
#include "fileviews/FileListIndex.h"
#include "fileviews/FileSorting.h"
#include "fileviews/FileViewWorker.h"
#include "fileviews/SearchFilterOptions.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace filesources
{
class TFileSourceOperation;
}

namespace fileviews
{

using filesources::IFileSourceRef;

// A file as the colour rules and the search templates look at it.
class TFileInfo final : public config::IFileInfo
{
public:
    explicit TFileInfo(const filesources::TFile& file)
        : m_file(file)
    {
    }
    std::string GetName() const override { return m_file.GetName(); }
    std::string GetExtension() const override { return m_file.GetExtension(); }
    bool IsDirectory() const override { return m_file.IsDirectory(); }
    bool IsLinkToDirectory() const override { return m_file.IsLinkToDirectory(); }
    bool GetAttributesText(std::string& text) const override;
    const filesources::TFile* GetFile() const override { return &m_file; }

private:
    const filesources::TFile& m_file;
};

// Clones of display files for a worker, each with the view's own file it stands for.
class TFVWorkerFileList
{
public:
    // A clone with its own copy of the TFile; returns the index.
    int AddClone(const TDisplayFile& file, TDisplayFile* userData);
    int Count() const noexcept { return static_cast<int>(m_files.size()); }
    TDisplayFile* Files(int index) const { return m_files.at(static_cast<size_t>(index)).get(); }
    const TDisplayFileRef& Data(int index) const { return m_data.at(static_cast<size_t>(index)); }
    const std::vector<TDisplayFileRef>& DataList() const noexcept { return m_data; }

private:
    std::vector<std::unique_ptr<TDisplayFile>> m_files;
    std::vector<TDisplayFileRef> m_data;
};

// What tells whether a file changed between two listings: its size, time and attributes.
struct TFileSignature
{
    int64_t size = 0;
    double modified = 0;
    uint32_t attributes = 0;
    uint8_t present = 0; // bits: size, time, attributes
    friend bool operator==(const TFileSignature&, const TFileSignature&) = default;
};
TFileSignature FileSignature(const filesources::TFile& file);

// A display file of a reload's reuse list (a clone without its file) and the signature of the file
// it showed.
struct TReusedFile
{
    TDisplayFile* file;
    TFileSignature signature;
};
// Full path to the reused files; case-sensitive.
using TDisplayFilesByPath = std::unordered_map<std::string, TReusedFile>;
// A reused file with its full path, from which the builder makes the map on its thread.
struct TReuseSeed
{
    TDisplayFile* file;
    std::string fullPath;
    TFileSignature signature;
};

// Whether icons are wanted and the source's files may be opened directly, for files under `path`.
struct TIconWish
{
    bool wanted = false;
    bool directAccess = false;
};
TIconWish IconWishFor(const filesources::IFileSource& fileSource, std::string_view path);
// The colour the file-colour rules give the file.
framework::Color FileTextColor(const filesources::TFile& file);

class TFileListBuilder : public TFileViewWorker
{
public:
    // Takes both lists over. The view's handler takes them over in its turn.
    using TSetFileListMethod =
        std::function<void(std::unique_ptr<TDisplayFiles>& allFiles, std::unique_ptr<TDisplayFiles>& files)>;

    // Takes over `existingDisplayFiles` and `existingFilesByPath` (the reuse list of a reload of the
    // same path) and leaves them null.
    TFileListBuilder(IFileSourceRef fileSource, int fileSourceIndex, std::string fileFilter,
                     const TSearchFilterOptions& filterOptions, std::string currentPath, const TFileSortings& sortings,
                     bool flatView, rtl::TThread* thread, const filesources::TFilePropertiesTypes& filePropertiesNeeded,
                     std::vector<std::string> variantProperties, TSetFileListMethod setFileListMethod,
                     std::unique_ptr<TDisplayFiles>& existingDisplayFiles,
                     std::unique_ptr<TDisplayFilesByPath>& existingFilesByPath);
    ~TFileListBuilder() override;

    void Abort() override;
    // The builder fills the index for the list it hands over, before the hand-over, so that taking
    // a large list over costs the main thread no hashing.
    void SetIndex(std::shared_ptr<TFileListIndex> index) { m_index = std::move(index); }
    // In place of a reuse map: the seeds of the display files given to the constructor.
    void SetReuseSeeds(std::unique_ptr<std::vector<TReuseSeed>> seeds) { m_reuseSeeds = std::move(seeds); }
    // Whether this builder lists that path of that source.
    bool Lists(const IFileSourceRef& fileSource, std::string_view path, bool flatView) const;
    // Main thread, for a restart of the same listing: takes the reuse list and its seeds back when the
    // builder's thread has not begun to use them; the builder then makes nothing (it is being
    // stopped). A reload asked again and again while a large folder is read thus clones its display
    // files once.
    bool TakeBackReuse(std::unique_ptr<TDisplayFiles>& displayFiles, std::unique_ptr<std::vector<TReuseSeed>>& seeds);

    static void MakeDisplayFileList(filesources::IFileSource& fileSource, filesources::TFiles* files,
                                    TDisplayFiles& displayFiles, const TFileSortings& sortings);
    // `existing` holds clones without files; those whose path comes again get the new file and keep
    // their display state, their column texts only while the file's signature is unchanged; the
    // others go; new files are merged into the existing order.
    static void MakeDisplayFileListReusing(filesources::IFileSource& fileSource, filesources::TFiles* files,
                                           TDisplayFiles& existing, const TFileSortings& sortings,
                                           const TDisplayFilesByPath& existingFilesByPath);

protected:
    void Execute() override;

private:
    std::unique_ptr<filesources::TFiles> ListFiles();
    // The display files of the listed ones, in the listing's order.
    static void MakeDisplayFiles(filesources::IFileSource& fileSource, filesources::TFiles* files,
                                 TDisplayFiles& displayFiles);
    void AddParentEntry(filesources::TFiles& files);

    std::unique_ptr<TDisplayFiles> m_filteredDisplayFiles;
    std::unique_ptr<TDisplayFiles> m_allDisplayFiles;
    std::unique_ptr<TDisplayFilesByPath> m_existingFilesByPath;
    TSetFileListMethod m_setFileListMethod;
    std::unique_ptr<filesources::TFileSourceOperation> m_listOperation;
    std::mutex m_listOperationLock;
    IFileSourceRef m_fileSource;
    int m_fileSourceIndex;
    std::string m_fileFilter;
    TSearchFilterOptions m_filterOptions;
    std::string m_currentPath;
    bool m_flatView;
    TFileSortings m_sortings;
    std::vector<std::string> m_variantProperties;
    filesources::TFilePropertiesTypes m_filePropertiesNeeded;
    std::shared_ptr<TFileListIndex> m_index;
    std::unique_ptr<std::vector<TReuseSeed>> m_reuseSeeds;
    // Guards the hand-back: once claimed, by the thread or by TakeBackReuse, the reuse list is theirs.
    std::mutex m_reuseLock;
    bool m_reuseClaimed = false;
    bool m_reuseTakenBack = false;
};

// Copies a worker's result into the view's display file (main thread).
using TUpdateFileMethod = std::function<void(TDisplayFile& clone, const TDisplayFileRef& userData)>;

class TFilePropertiesRetriever : public TFileViewWorker
{
public:
    // Told on Abort, on the aborting thread, from which index on the files are not served.
    using TAbortedMethod = std::function<void(int firstUnserved, const std::vector<TDisplayFileRef>& userData)>;

    // Takes `workingFiles` over and leaves it null.
    TFilePropertiesRetriever(IFileSourceRef fileSource, rtl::TThread* thread,
                             const filesources::TFilePropertiesTypes& propertiesToRetrieve,
                             std::vector<std::string> variantProperties, TUpdateFileMethod updateFileMethod,
                             TAbortedMethod abortedMethod, std::unique_ptr<TFVWorkerFileList>& workingFiles);

    void Abort() override;

protected:
    void Execute() override;

private:
    std::atomic<int> m_index{0};
    std::unique_ptr<TFVWorkerFileList> m_workingFiles;
    TUpdateFileMethod m_updateFileMethod;
    TAbortedMethod m_abortedMethod;
    IFileSourceRef m_fileSource;
    std::vector<std::string> m_variantProperties;
    filesources::TFilePropertiesTypes m_propertiesToRetrieve;
};

// Folder sizes while they are computed: waiting, computing, computed as empty; 0 is the plain state.
constexpr int64_t kFolderSizeWaiting = -2;
constexpr int64_t kFolderSizeCalculating = -3;
constexpr int64_t kFolderSizeEmpty = -1;

class TCalculateSpaceWorker : public TFileViewWorker
{
public:
    TCalculateSpaceWorker(IFileSourceRef fileSource, rtl::TThread* thread, TUpdateFileMethod updateFileMethod,
                          std::unique_ptr<TFVWorkerFileList>& workingFiles);
    ~TCalculateSpaceWorker() override;

    void Abort() override;
    int CompletedCalculations() const noexcept { return m_completedCalculations.load(); }

protected:
    void Execute() override;

private:
    // The folders from the current index on get `size`, each handed over.
    void MarkFolders(int64_t size);
    void CalculateOne(TDisplayFile& file, const TDisplayFileRef& data);

    std::atomic<int> m_index{0};
    std::atomic<int> m_completedCalculations{0};
    std::unique_ptr<TFVWorkerFileList> m_workingFiles;
    TUpdateFileMethod m_updateFileMethod;
    IFileSourceRef m_fileSource;
    std::unique_ptr<filesources::TFileSourceOperation> m_statisticsOperation;
    std::mutex m_statisticsOperationLock;
};

} // namespace fileviews
