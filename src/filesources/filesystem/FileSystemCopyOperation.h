// The copy and move operations of the local file system: defaults from the settings, the tree of
// source items, and one engine that does the work.
#pragma once

#include "filesources/FileSourceOperationKinds.h"
#include "filesources/SearchTemplate.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"

#include <memory>
#include <string_view>

namespace filesources
{

// What copy and move share: the options the dialog and the caller may change before the start.
struct TFileSystemCopyMoveOptions
{
    TFileExistsOption FileExistsOption;
    TDirectoryExistsOption DirExistsOption;
    TFileSourceOperationOptionSetPropertyError SetPropertyError;
    TCopyPropertyFlags CopyAttributesOptions;
    TTriStateOption CopyOnWrite;
    bool Verify = false;
    bool ReserveSpace;
    bool CheckFreeSpace;
    bool CorrectSymLinks;
    bool ExcludeEmptyTemplateDirectories = true;

    // From the settings.
    TFileSystemCopyMoveOptions();
};

class TFileSystemCopyOperation
    : public TFileSourceCopyOperation
    , public TFileSystemCopyMoveOptions
{
public:
    TFileSystemCopyOperation(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                             std::unique_ptr<TFiles> sourceFiles, std::string_view targetPath);
    ~TFileSystemCopyOperation() override;

    const char* ClassName() const noexcept override { return "TFileSystemCopyOperation"; }
    // The frame of the copy dialog: the same for copying in and out.
    static constexpr std::string_view kOptionsUIKey = "TFileSystemCopyOperationOptionsUI";
    static const TFileSourceOperationOptionsUIClass* OptionsUIClass() noexcept
    {
        return FindOptionsUIClass(kOptionsUIKey);
    }
    const TFileSourceOperationOptionsUIClass* GetOptionsUIClass() const noexcept override { return OptionsUIClass(); }

    TSymLinkOption SymLinkOption;
    bool RenameWhenTargetIsSource = false;
    // Takes the template; the previous one is freed.
    void SetSearchTemplate(std::unique_ptr<TSearchTemplate> searchTemplate)
    {
        m_searchTemplate = std::move(searchTemplate);
    }
    // After the run: every item was copied (nothing skipped, failed or left out).
    bool AllItemsDone() const noexcept { return m_allItemsDone; }

protected:
    TFileSystemCopyOperation(TFileSourceOperationType kind, const IFileSourceRef& sourceFileSource,
                             const IFileSourceRef& targetFileSource, std::unique_ptr<TFiles> sourceFiles,
                             std::string_view targetPath);
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    std::unique_ptr<TSearchTemplate> m_searchTemplate;
    std::unique_ptr<TFileTreeNode> m_sourceFilesTree;
    std::unique_ptr<TFileSystemOperationHelper> m_operationHelper;
    bool m_allItemsDone = false;
};

class TFileSystemCopyInOperation : public TFileSystemCopyOperation
{
public:
    TFileSystemCopyInOperation(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                               std::unique_ptr<TFiles> sourceFiles, std::string_view targetPath)
        : TFileSystemCopyOperation(fsoCopyIn, sourceFileSource, targetFileSource, std::move(sourceFiles), targetPath)
    {
    }
    const char* ClassName() const noexcept override { return "TFileSystemCopyInOperation"; }
};

class TFileSystemCopyOutOperation : public TFileSystemCopyOperation
{
public:
    TFileSystemCopyOutOperation(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                                std::unique_ptr<TFiles> sourceFiles, std::string_view targetPath)
        : TFileSystemCopyOperation(fsoCopyOut, sourceFileSource, targetFileSource, std::move(sourceFiles), targetPath)
    {
    }
    const char* ClassName() const noexcept override { return "TFileSystemCopyOutOperation"; }
};

class TFileSystemMoveOperation
    : public TFileSourceMoveOperation
    , public TFileSystemCopyMoveOptions
{
public:
    TFileSystemMoveOperation(const IFileSourceRef& sourceFileSource, std::unique_ptr<TFiles> sourceFiles,
                             std::string_view targetPath);
    ~TFileSystemMoveOperation() override;

    const char* ClassName() const noexcept override { return "TFileSystemMoveOperation"; }
    static constexpr std::string_view kOptionsUIKey = "TFileSystemMoveOperationOptionsUI";
    static const TFileSourceOperationOptionsUIClass* OptionsUIClass() noexcept
    {
        return FindOptionsUIClass(kOptionsUIKey);
    }
    const TFileSourceOperationOptionsUIClass* GetOptionsUIClass() const noexcept override { return OptionsUIClass(); }
    void SetSearchTemplate(std::unique_ptr<TSearchTemplate> searchTemplate)
    {
        m_searchTemplate = std::move(searchTemplate);
    }
    // After the run: every item was moved and no source was left behind.
    bool AllItemsDone() const noexcept { return m_allItemsDone; }

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    std::unique_ptr<TSearchTemplate> m_searchTemplate;
    std::unique_ptr<TFileTreeNode> m_sourceFilesTree;
    std::unique_ptr<TFileSystemOperationHelper> m_operationHelper;
    bool m_allItemsDone = false;
};

} // namespace filesources
