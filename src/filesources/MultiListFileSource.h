// A virtual source that shows files of many directories of another, real source (the underlying
// source) as one list, and hands the work on those files to that source.
#pragma once

#include "filesources/FileSource.h"
#include "filesources/FileSourceListOperation.h"

#include <memory>
#include <mutex>

namespace filesources
{

// {A64C591C-EBC6-4E06-89D2-9965E1A3009A}
class IMultiListFileSource : public virtual IFileSource
{
public:
    // Takes the tree (the caller's pointer is cleared) and the source its files belong to.
    virtual void AddList(std::unique_ptr<TFileTreeNode>& fileList, IFileSourceRef fileSource) = 0;
    virtual TFileTreeNode* GetFileList() const noexcept = 0;
    virtual IFileSourceRef GetFileSource() const = 0;
    // Held while the tree is read on a worker or changed on the main thread.
    virtual std::mutex& GetFileListLock() const noexcept = 0;

protected:
    ~IMultiListFileSource() override = default;
};

class TMultiListFileSource
    : public TFileSource
    , public virtual IMultiListFileSource
{
public:
    TMultiListFileSource();

    TFilePropertiesTypes GetSupportedFileProperties() const override;
    TFilePropertiesTypes GetRetrievableFileProperties() const override;
    TFileSourceOperationTypes GetOperationsTypes() const override;
    TFileSourceProperties GetProperties() const override;
    bool CanRetrieveProperties(const TFile& file, const TFilePropertiesTypes& types) const override;
    void RetrieveProperties(TFile& file, const TFilePropertiesTypes& types,
                            const std::vector<std::string>& variantNames) override;
    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override;
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& targetFileSource,
                                                                 const TFiles& sourceFiles,
                                                                 std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateMoveOperation(const TFiles& sourceFiles,
                                                              std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateDeleteOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateWipeOperation(const TFiles& files) override;
    // Runs the file in its own directory, not in this source's root.
    std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile& executableFile, std::string_view basePath,
                                                                 std::string_view verb) override;
    std::unique_ptr<TFileSourceOperation> CreateTestArchiveOperation(const TFiles& sourceFiles) override;
    std::unique_ptr<TFileSourceOperation> CreateCalcChecksumOperation(const TFiles& files, std::string_view targetPath,
                                                                      std::string_view targetMask) override;
    std::unique_ptr<TFileSourceOperation> CreateCalcStatisticsOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateSetFilePropertyOperation(const TFiles& targetFiles,
                                                                         const TFileProperties& newProperties) override;
    bool CreateDirectory(std::string_view path) override;
    bool FileSystemEntryExists(std::string_view path) override;

    void AddList(std::unique_ptr<TFileTreeNode>& fileList, IFileSourceRef fileSource) override;
    TFileTreeNode* GetFileList() const noexcept override { return m_fileList.get(); }
    IFileSourceRef GetFileSource() const override { return m_fileSource; }
    std::mutex& GetFileListLock() const noexcept override { return m_fileListLock; }

protected:
    explicit TMultiListFileSource(std::string className);
    ~TMultiListFileSource() override;

    // Drops the entries whose files vanished from the underlying source.
    void DoReload(const TPathsArray& paths) override;

private:
    void SourceEventHandler(const TFileSourceEventParams& params);
    TFileSourceEventListener Listener() noexcept;
    void Prune(TFileTreeNode& node);

    mutable std::mutex m_fileListLock;
    std::unique_ptr<TFileTreeNode> m_fileList;
    IFileSourceRef m_fileSource;
};

// Lists the top-level entries of the tree at the root; below it the entries of the node that the
// path names, after a ".." entry.
class TMultiListListOperation : public TFileSourceListOperation
{
public:
    TMultiListListOperation(const IFileSourceRef& fileSource, std::string_view path);
    const char* ClassName() const noexcept override { return "TMultiListListOperation"; }

protected:
    void MainExecute() override;

private:
    IMultiListFileSource* m_multiListSource = nullptr;
};

} // namespace filesources
