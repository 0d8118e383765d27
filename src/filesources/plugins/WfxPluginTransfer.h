// Transfers into, out of and inside a file-system plug-in: the tree builder that lists plug-in
// folders, the helper that walks a tree and moves every file through the plug-in (target names under
// the rename mask, folders, the file-exists question, times, statistics, log), and the four
// operations around it. A name from the plug-in never leads a download outside its target folder, a
// skipped file is left as it was, and a moved folder goes only when everything below it moved.
// Windows only.
#pragma once

#include "filesources/FileSourceOperationKinds.h"
#include "filesources/FileSourceOperationUI.h"
#include "filesources/FileSourceTreeBuilder.h"
#include "filesources/plugins/WfxPluginFileSource.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace filesources
{

class TWfxTreeBuilder : public TFileSourceTreeBuilder
{
public:
    using TFileSourceTreeBuilder::TFileSourceTreeBuilder;
    TWFXModule* Module = nullptr;

protected:
    void AddFilesInDirectory(const std::string& directoryPath, TFileTreeNode& currentNode) override;
    // The plug-in resolves paths through links: the entry stands for its target.
    void AddLinkTarget(std::unique_ptr<TFile> file, TFileTreeNode& currentNode) override;
};

enum TWfxPluginOperationHelperMode : uint8_t
{
    wpohmCopy = 0,
    wpohmCopyIn = 1,
    wpohmCopyOut = 2,
    wpohmMove = 3,
};

// The done bytes of a file at the percentage a plug-in reports, which is taken as 0 to 100.
int64_t WfxProgressBytes(int32_t percentDone, int64_t totalBytes) noexcept;

// A file the user chose to skip at the file-exists question: neither done nor failed.
constexpr int32_t kWfxSkipped = -30;

class TWfxPluginOperationHelper
{
public:
    using TStatistics = TFileSourceCopyOperationStatistics;
    struct TCallbacks
    {
        TAskQuestionFunction askQuestion;
        std::function<void()> checkOperationState;
        std::function<TStatistics()> retrieveStatistics;
        std::function<void(TStatistics&)> updateStatistics;
    };

    TWfxPluginOperationHelper(IWfxPluginFileSourceRef source, TCallbacks callbacks, rtl::TThread* thread,
                              TWfxPluginOperationHelperMode mode, std::string targetPath);

    std::string RenameMask;
    int32_t FileExistsOption = 0; // 0 ask, 1 skip, 2 overwrite
    bool CopyTime = false;

    // The FS_FILE_ code (or kWfxError) of the last file that failed, 0 when none did.
    int32_t ProcessFiles(const TFileTreeNode& tree);

private:
    int32_t ProcessNode(const TFileTreeNode& node, const std::string& targetPath);
    int32_t ProcessDirectory(const TFileTreeNode& node, const std::string& target);
    int32_t ProcessLink(const TFileTreeNode& node, const std::string& target);
    int32_t ProcessFile(const TFileTreeNode& node, const std::string& target);
    // 1 skip, 2 overwrite, 9 resume.
    int32_t FileExists(const TFile& file, const std::string& target, bool resumeAllowed);
    void CopyProperties(const TFile& file, const std::string& target);
    void ShowError(const std::string& message);
    void CountAsDone(const TFileTreeNode& node);
    // The local target of a download inside the target folder; false, with the reason, otherwise.
    bool LocalTarget(const std::string& targetPath, const std::string& name, std::string& target,
                     std::string& error) const;

    IWfxPluginFileSourceRef m_source;
    TCallbacks m_callbacks;
    rtl::TThread* m_thread;
    TWfxPluginOperationHelperMode m_mode;
    std::string m_rootTargetPath;
    std::string m_nameMask, m_extMask;
    // What the plug-in's fault said while the file being processed was copied; empty otherwise.
    std::string m_faultText;
    const TFile* m_rootDirectory = nullptr;
    bool m_renamingFiles = false;
    bool m_renamingRootDirectory = false;
    bool m_internal;
};

// The frame every transfer shares: status information, progress routing, the tree and the helper.
template <class Base> class TWfxPluginTransferOperation : public Base
{
public:
    int32_t FileExistsOption = 0;
    // A transfer that takes no connection runs in the background.
    void SetNeedsConnectionOption(bool needs);
    bool InBackground() const noexcept { return m_background; }
    int32_t StatusOperation() const noexcept;

protected:
    template <class... Args> explicit TWfxPluginTransferOperation(IWfxPluginFileSourceRef source, Args&&... args);
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

    virtual TWfxPluginOperationHelperMode Mode() const noexcept = 0;
    virtual std::string StatusPath() const = 0;
    virtual const TFiles& Sources() const = 0;
    virtual std::string Target() const = 0;
    virtual std::string Mask() const = 0;
    virtual bool CopiesTime() const { return false; }

    IWfxPluginFileSourceRef m_source;

private:
    static int32_t UpdateProgress(TFileSourceOperation& operation, const std::string* sourceName,
                                  const std::string* targetName, int32_t percentDone);

    std::unique_ptr<TFileTreeNode> m_tree;
    std::unique_ptr<TWfxPluginOperationHelper> m_helper;
    bool m_background = false;
};

class TWfxPluginCopyOutOperation : public TWfxPluginTransferOperation<TFileSourceCopyOutOperation>
{
public:
    TWfxPluginCopyOutOperation(const IFileSourceRef& source, const IFileSourceRef& target,
                               std::unique_ptr<TFiles> files, std::string_view targetPath);
    const char* ClassName() const noexcept override { return "TWfxPluginCopyOutOperation"; }
    static constexpr std::string_view kOptionsUIKey = "TWfxPluginCopyOutOperationOptionsUI";
    static const TFileSourceOperationOptionsUIClass* OptionsUIClass() noexcept
    {
        return FindOptionsUIClass(kOptionsUIKey);
    }
    const TFileSourceOperationOptionsUIClass* GetOptionsUIClass() const noexcept override { return OptionsUIClass(); }

protected:
    TWfxPluginOperationHelperMode Mode() const noexcept override { return wpohmCopyOut; }
    std::string StatusPath() const override;
    const TFiles& Sources() const override { return SourceFiles(); }
    std::string Target() const override { return TargetPath(); }
    std::string Mask() const override { return RenameMask; }
    bool CopiesTime() const override { return (CopyPropertyFlags & cpfAllTimes) != 0; }
};

class TWfxPluginCopyInOperation : public TWfxPluginTransferOperation<TFileSourceCopyInOperation>
{
public:
    TWfxPluginCopyInOperation(const IFileSourceRef& source, const IFileSourceRef& target, std::unique_ptr<TFiles> files,
                              std::string_view targetPath);
    const char* ClassName() const noexcept override { return "TWfxPluginCopyInOperation"; }
    static constexpr std::string_view kOptionsUIKey = "TWfxPluginCopyInOperationOptionsUI";
    static const TFileSourceOperationOptionsUIClass* OptionsUIClass() noexcept
    {
        return FindOptionsUIClass(kOptionsUIKey);
    }
    const TFileSourceOperationOptionsUIClass* GetOptionsUIClass() const noexcept override { return OptionsUIClass(); }

protected:
    TWfxPluginOperationHelperMode Mode() const noexcept override { return wpohmCopyIn; }
    std::string StatusPath() const override;
    const TFiles& Sources() const override { return SourceFiles(); }
    std::string Target() const override { return TargetPath(); }
    std::string Mask() const override { return RenameMask; }
    bool CopiesTime() const override { return (CopyPropertyFlags & cpfAllTimes) != 0; }
};

class TWfxPluginCopyOperation : public TWfxPluginTransferOperation<TFileSourceCopyOperation>
{
public:
    TWfxPluginCopyOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files, std::string_view targetPath);
    const char* ClassName() const noexcept override { return "TWfxPluginCopyOperation"; }
    static constexpr std::string_view kOptionsUIKey = "TWfxPluginCopyOperationOptionsUI";
    static const TFileSourceOperationOptionsUIClass* OptionsUIClass() noexcept
    {
        return FindOptionsUIClass(kOptionsUIKey);
    }
    const TFileSourceOperationOptionsUIClass* GetOptionsUIClass() const noexcept override { return OptionsUIClass(); }

protected:
    TWfxPluginOperationHelperMode Mode() const noexcept override { return wpohmCopy; }
    std::string StatusPath() const override;
    const TFiles& Sources() const override { return SourceFiles(); }
    std::string Target() const override { return TargetPath(); }
    std::string Mask() const override { return RenameMask; }
    bool CopiesTime() const override { return (CopyPropertyFlags & cpfAllTimes) != 0; }
};

class TWfxPluginMoveOperation : public TWfxPluginTransferOperation<TFileSourceMoveOperation>
{
public:
    TWfxPluginMoveOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files, std::string_view targetPath);
    const char* ClassName() const noexcept override { return "TWfxPluginMoveOperation"; }
    static constexpr std::string_view kOptionsUIKey = "TWfxPluginMoveOperationOptionsUI";
    static const TFileSourceOperationOptionsUIClass* OptionsUIClass() noexcept
    {
        return FindOptionsUIClass(kOptionsUIKey);
    }
    const TFileSourceOperationOptionsUIClass* GetOptionsUIClass() const noexcept override { return OptionsUIClass(); }

protected:
    TWfxPluginOperationHelperMode Mode() const noexcept override { return wpohmMove; }
    std::string StatusPath() const override;
    const TFiles& Sources() const override { return SourceFiles(); }
    std::string Target() const override { return TargetPath(); }
    std::string Mask() const override { return RenameMask; }
};

} // namespace filesources
