// The file source of the local Windows file system: drives, folders and network shares reached by
// ordinary paths. It answers the capability questions, builds files from the disk with their typed
// properties, fills further properties on request (owner, type text, compressed size, change time,
// description, content fields) and creates the operations. Its processor decides how a copy between
// the file system and another source is carried out.
#pragma once

#include "filesources/Description.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceManager.h"
#include "foundation/DirectoryEnumeration.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// <windows.h>, which the enumeration brings, maps these names onto its own functions.
#undef CreateDirectory
#undef CreateFile
#undef GetFreeSpace

namespace filesources
{

// {59EDCF45-F151-4AE2-9DCE-3586E6191496}: nothing beyond a local source.
class IFileSystemFileSource : public virtual IFileSource
{
protected:
    ~IFileSystemFileSource() override = default;
};

using IFileSystemFileSourceRef = rtl::RefPtr<IFileSystemFileSource>;

class TFileSystemFileSource
    : public TLocalFileSource
    , public IFileSystemFileSource
{
public:
    TFileSystemFileSource();
    ~TFileSystemFileSource() override;

    // The one registered instance with the empty address, created when there is none.
    static IFileSystemFileSourceRef GetSharedInstance();
    // A file of the folder with every property object the listing fills, at their plain values.
    static std::unique_ptr<TFile> CreateFile(std::string_view path);
    // Raises EFileNotFound when the path can't be found (or read). A name with "*" or "?" names no
    // file: it is not taken as a pattern.
    static std::unique_ptr<TFile> CreateFileFromDisk(std::string_view fullPath);
    // One entry of an enumeration of `directoryPath` (which ends with a delimiter).
    static std::unique_ptr<TFile> CreateFileFromSearchRec(std::string_view directoryPath,
                                                          const foundation::TSearchRecEx& searchRec);
    // CreateFileFromDisk of every path, in order; null paths give an empty list.
    static std::unique_ptr<TFiles> CreateFilesFromDisk(std::string_view basePath,
                                                       const std::vector<std::string>* paths);
    static TFileSourceWatcher* Watcher();
    static TFileSourceProcessor* Processor();

    TFileSourceWatcher* GetWatcher() const override { return Watcher(); }
    TFileSourceProcessor* GetProcessor() const override { return Processor(); }
    std::string GetCurrentWorkingDirectory() const override;
    bool SetCurrentWorkingDirectory(std::string_view path) override;
    TFilePropertiesTypes GetSupportedFileProperties() const override;
    TFilePropertiesTypes GetRetrievableFileProperties() const override;
    TFileSourceOperationTypes GetOperationsTypes() const override;
    TFileSourceProperties GetProperties() const override;
    std::unique_ptr<TFile> CreateFileObject(std::string_view path) const override { return CreateFile(path); }
    // Any thread (a view's property worker): the description and the type-name cache are locked.
    void RetrieveProperties(TFile& file, const TFilePropertiesTypes& types,
                            const std::vector<std::string>& variantNames) override;

    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override;
    std::unique_ptr<TFileSourceOperation> CreateCopyOperation(const TFiles& files,
                                                              std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateCopyInOperation(const IFileSourceRef& sourceFileSource,
                                                                const TFiles& files,
                                                                std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& targetFileSource,
                                                                 const TFiles& files,
                                                                 std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateMoveOperation(const TFiles& files,
                                                              std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateDeleteOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateCalcStatisticsOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateSetFilePropertyOperation(const TFiles& files,
                                                                         const TFileProperties& properties) override;
    std::unique_ptr<TFileSourceOperation> CreateWipeOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateSplitOperation(const TFile& file, std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateCombineOperation(const TFiles& files,
                                                                 std::string_view targetFile) override;
    std::unique_ptr<TFileSourceOperation> CreateCreateDirectoryOperation(std::string_view basePath,
                                                                         std::string_view directoryPath) override;
    std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile& file, std::string_view currentPath,
                                                                 std::string_view verb) override;
    std::unique_ptr<TFileSourceOperation> CreateCalcChecksumOperation(const TFiles& files, std::string_view targetPath,
                                                                      std::string_view targetMask) override;

    bool IsPathAtRoot(std::string_view path) const override;
    // The nearest existing folder at or above the parent; the program's folder when none exists.
    std::string GetParentDir(std::string_view path) const override;
    std::string GetRootDir(std::string_view path) const override;
    std::string GetCurrentRootDir() const override;
    TPathType GetPathType(std::string_view path) const override;
    // Writes the operation-log line of creating a directory.
    bool CreateDirectory(std::string_view path) override;
    bool FileSystemEntryExists(std::string_view path) override;
    bool GetFreeSpace(std::string_view path, int64_t& freeSize, int64_t& totalSize) override;

    // The path the watcher watches for a path of this source.
    virtual std::string MapWatcherPath(std::string_view path) const { return std::string(path); }

    // The kinds whose operations exist; the table of operation classes names the same.
    static TFileSourceOperationTypes ImplementedOperations();

protected:
    // For sources that are local file systems of their own kind (the temporary source).
    explicit TFileSystemFileSource(std::string className);
    void DoReload(const TPathsArray& paths) override;

private:
    std::string CachedTypeName(const TFile& file, const std::string& fullPath);

    std::mutex m_descriptionLock;
    std::unique_ptr<TDescription> m_description;
    std::mutex m_typeNamesLock;
    // The shell's type text by kind and extension: asking the shell is slow and gives the same text
    // for every file of a type.
    std::map<std::string, std::string> m_typeNames;
};

// Copies between the file system and a source that copies in are done by that source.
class TFileSystemFileSourceProcessor : public TDefaultFileSourceProcessor
{
public:
    void ConsultBeforeOperate(TFileSourceConsultParams& params) override;
};

} // namespace filesources
