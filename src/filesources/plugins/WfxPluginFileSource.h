// A file-system plug-in's file system as a file source, at "wfx://" + its root name. The first source
// of a root name gives the plug-in its number ("FsInit") and its password callback; every source
// puts its own callback data under that number, so the newest source's operations take the progress
// of callbacks that arrive without a per-thread record, and a source that goes clears only its own.
// Every operation works through a connection: copy in, copy out, delete and copy or move inside
// share one reserved connection a kind across every plug-in, the others get one of their own.
// Windows only.
#pragma once

#include "filesources/FileSource.h"
#include "filesources/FileSourceListOperation.h"
#include "filesources/plugins/PluginWfx.h"
#include "filesources/plugins/WfxCallbacks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Whatever included the Win32 headers first: the methods below keep their names.
#undef CreateDirectory
#undef CreateFile
#undef DeleteFile
#undef GetClassName
#undef GetObject

namespace config
{
struct ConfigChainHooks;
}

namespace filesources
{

// {F1F728C6-F718-4B17-8DE2-BE0134134ED8}
class IWfxPluginFileSource : public virtual IFileSource
{
public:
    // The flat list of everything below the files (each directory before its contents), with the
    // number of files (and directories, with `countDirs`) and their size. With `excludeRootDir`
    // `files` holds one directory, whose contents alone are listed; raises otherwise.
    virtual void FillAndCount(const TFiles& files, bool countDirs, bool excludeRootDir,
                              std::unique_ptr<TFiles>& newFiles, int64_t& filesCount, int64_t& filesSize) = 0;
    // The entry of that full name (exact case); false when its folder does not list it.
    virtual bool FindFile(std::string_view fullName, std::unique_ptr<TFile>& file) = 0;
    virtual int32_t WfxCopyMove(const std::string& sourceName, const std::string& targetName, int32_t flags,
                                wfx::TRemoteInfo* remoteInfo, bool internal, bool copyMoveIn) = 0;
    virtual int32_t GetPluginNumber() const = 0;
    virtual TWFXModule* GetWfxModule() const = 0;
    virtual const std::string& GetRootName() const = 0;
    // This source's callback data (the list entry it put there).
    virtual TWfxCallbackData* GetCallbackData() const = 0;

protected:
    ~IWfxPluginFileSource() override = default;
};

using IWfxPluginFileSourceRef = rtl::RefPtr<IWfxPluginFileSource>;

class TWfxPluginFileSourceConnection : public TFileSourceConnection
{
public:
    explicit TWfxPluginFileSourceConnection(TWFXModule* module)
        : TFileSourceConnection("TWfxPluginFileSourceConnection")
        , WfxModule(module)
    {
    }
    TWFXModule* const WfxModule;
};

class TWfxPluginFileSource
    : public TFileSource
    , public IWfxPluginFileSource
{
public:
    // Raises EFileSourceException "Cannot load WFX module <path>".
    TWfxPluginFileSource(const std::string& moduleFileName, const std::string& rootName);
    // The URI's host names the root; raises "Cannot find Wfx module <root>" when none is configured.
    static IWfxPluginFileSourceRef CreateWithURI(const TURI& uri);
    // Null when no enabled configured plug-in has that name.
    static IWfxPluginFileSourceRef CreateByRootName(std::string_view rootName);
    static std::unique_ptr<TFile> CreateFile(std::string_view path);
    static std::unique_ptr<TFile> CreateFileFromFindData(std::string_view path, const TWfxFindData& findData)
    {
        return CreateFileFromWfxFindData(path, findData);
    }

    std::string GetCurrentAddress() const override { return "wfx://" + m_rootName; }
    bool IsSupportedPath(std::string_view path) const override;
    std::string GetFileSystem() const override { return m_rootName; }
    TFilePropertiesTypes GetSupportedFileProperties() const override;
    TFilePropertiesTypes GetRetrievableFileProperties() const override;
    TFileSourceOperationTypes GetOperationsTypes() const override;
    TFileSourceProperties GetProperties() const override;
    std::unique_ptr<TFile> CreateFileObject(std::string_view path) const override { return CreateFile(path); }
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
    std::unique_ptr<TFileSourceOperation> CreateCreateDirectoryOperation(std::string_view basePath,
                                                                         std::string_view directoryPath) override;
    std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile& file, std::string_view basePath,
                                                                 std::string_view verb) override;
    std::unique_ptr<TFileSourceOperation> CreateCalcStatisticsOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateSetFilePropertyOperation(const TFiles& files,
                                                                         const TFileProperties& newProperties) override;
    bool CreateDirectory(std::string_view path) override;
    bool GetDefaultView(TFileSourceFields& columns) override;
    bool GetLocalName(const TFile& file, std::string& localPath) const override;
    TFileSourceConnection* GetConnection(TFileSourceOperation& operation) override;
    void RemoveOperationFromQueue(TFileSourceOperation& operation) override;
    TFileSourceConnection* FindConnectionByOperation(const TFileSourceOperation& operation) const;

    void FillAndCount(const TFiles& files, bool countDirs, bool excludeRootDir, std::unique_ptr<TFiles>& newFiles,
                      int64_t& filesCount, int64_t& filesSize) override;
    bool FindFile(std::string_view fullName, std::unique_ptr<TFile>& file) override;
    int32_t WfxCopyMove(const std::string& sourceName, const std::string& targetName, int32_t flags,
                        wfx::TRemoteInfo* remoteInfo, bool internal, bool copyMoveIn) override;
    int32_t GetPluginNumber() const override { return m_pluginNumber; }
    TWFXModule* GetWfxModule() const override { return m_module; }
    const std::string& GetRootName() const override { return m_rootName; }
    TWfxCallbackData* GetCallbackData() const override { return m_callbackData.get(); }

protected:
    ~TWfxPluginFileSource() override;
    void OperationFinished(TFileSourceOperation& operation) override;
    void DoReload(const TPathsArray&) override {}

private:
    // Appends what lies below the folder (with its trailing "\").
    void AddBelow(const std::string& folder, bool countDirs, TFiles& newFiles, int64_t& filesCount, int64_t& filesSize);

    std::string m_moduleFileName;
    std::string m_rootName;
    TWFXModule* m_module = nullptr;
    int32_t m_pluginNumber = -1;
    std::shared_ptr<TWfxCallbackData> m_callbackData;
};

class TWfxPluginListOperation : public TFileSourceListOperation
{
public:
    TWfxPluginListOperation(const IFileSourceRef& source, std::string_view path);
    const char* ClassName() const noexcept override { return "TWfxPluginListOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    static int32_t ListProgress(TFileSourceOperation& operation, const std::string* sourceName,
                                const std::string* targetName, int32_t percentDone);

    IWfxPluginFileSourceRef m_source;
    // The path without its trailing "\" (a lone "\" stays), as the plug-in is told.
    std::string m_statusPath;
};

// The list loads and saves with the main configuration below "Plugins", takes the plug-ins that are
// installed from archives, and "wfx://" addresses open its plug-ins' sources.
void InstallFileSystemPlugins(config::ConfigChainHooks& hooks);
bool FileSystemPluginsInstalled() noexcept;

} // namespace filesources
