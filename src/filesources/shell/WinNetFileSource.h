// The network neighbourhood as a file source: above the share level it lists the providers'
// workgroups and servers (or, without SMB1 browsing, the shell's Network folder) and a server's
// shares, and opens them; from a share down it is the local file system on UNC paths. A share is
// connected first, on a thread of its own (NetworkThread), so a slow or dead server never blocks the
// caller. Windows networking is reached through one table of functions that tests replace.
#pragma once

#include "filesources/FileSourceOperationKinds.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/filesystem/FileSystemListOperation.h"
#include "filesources/shell/NetworkThread.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#undef CreateFile

namespace filesources::shell
{

// What the provider enumeration gives of a resource.
struct TNetResourceEntry
{
    std::string remoteName;
    std::string comment;
    uint32_t displayType = 0; // RESOURCEDISPLAYTYPE_SHARE 3
};

struct TNetShareEntry
{
    std::string name;
    uint32_t type = 0;
    std::string remark;
};

// Windows networking as the source uses it; every function answers the system's error code (0 for
// success). `connect` runs on the connection's thread.
struct TWinNetFunctions
{
    uint32_t (*providerName)(std::string& name) = nullptr; // WNetGetProviderNameW for LAN Manager
    TNetworkConnectFunction connect = nullptr;             // WNetAddConnection2W, interactive
    // WNetGetResourceParentW of a server's or share's remote name.
    uint32_t (*resourceParent)(const std::string& remoteName, const std::string& provider,
                               std::string& parent) = nullptr;
    // WNetOpenEnumW and one WNetEnumResourceW (1 MiB) under `remoteName` (empty: the top).
    uint32_t (*enumResources)(const std::string& remoteName, const std::string& provider,
                              std::vector<TNetResourceEntry>& entries) = nullptr;
    // NetShareEnum at level 1 of a server ("\\NAME").
    uint32_t (*enumShares)(const std::string& server, std::vector<TNetShareEntry>& shares) = nullptr;
    // WNetGetResourceInformationW: the resource's type (RESOURCETYPE_PRINT 2) and remote name.
    uint32_t (*resourceInformation)(const std::string& remoteName, const std::string& provider, uint32_t& type,
                                    std::string& resolvedName) = nullptr;
    // ShellExecuteW "open", SW_SHOW: its answer, above 32 for success.
    intptr_t (*shellOpen)(const std::string& target) = nullptr;
    uint32_t (*serviceState)(const std::string& serviceName) = nullptr; // 0 unknown, 4 running
    uint32_t (*windowsMajor)() = nullptr;
    uint32_t (*windowsBuild)() = nullptr;
    // An error box shown on the main thread while the calling thread waits.
    void (*showError)(const std::string& text) = nullptr;
};

// The system's functions, or a test's (an empty table gives the system's back).
void SetWinNetFunctions(const TWinNetFunctions& functions);
const TWinNetFunctions& WinNetFunctions();

class IWinNetFileSource : public virtual IFileSource
{
public:
    virtual bool GetSmb1Browsing() const = 0;
    virtual std::string GetProviderName() const = 0;
    virtual bool IsNetworkPath(std::string_view path) const = 0;

protected:
    ~IWinNetFileSource() override = default;
};

class TWinNetFileSource
    : public TFileSystemFileSource
    , public IWinNetFileSource
{
public:
    // Raises EFileSourceException with the network error text when the provider has no name.
    TWinNetFileSource();

    bool GetSmb1Browsing() const override { return m_smb1Browsing; }
    std::string GetProviderName() const override { return m_providerName; }
    bool IsNetworkPath(std::string_view path) const override;

    TFileSourceProperties GetProperties() const override { return {fspDirectAccess, fspVirtual, fspListFlatView}; }
    bool GetMainIcon(std::string& iconPath) const override;
    // The same without a source, for the virtual root's entry.
    static std::string MainIconPath();
    bool IsSupportedPath(std::string_view path) const override { return path.starts_with("\\\\"); }
    std::string GetRootDir(std::string_view) const override { return "\\"; }
    std::string GetCurrentRootDir() const override { return "\\"; }
    bool IsPathAtRoot(std::string_view path) const override;
    std::string GetParentDir(std::string_view path) const override;
    bool SetCurrentWorkingDirectory(std::string_view path) override;
    bool GetFreeSpace(std::string_view path, int64_t& freeSize, int64_t& totalSize) override;

    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override;
    std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile& file, std::string_view currentPath,
                                                                 std::string_view verb) override;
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
    std::unique_ptr<TFileSourceOperation> CreateWipeOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateSplitOperation(const TFile& file, std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateCombineOperation(const TFiles& files,
                                                                 std::string_view targetFile) override;
    std::unique_ptr<TFileSourceOperation> CreateCreateDirectoryOperation(std::string_view basePath,
                                                                         std::string_view directoryPath) override;
    std::unique_ptr<TFileSourceOperation> CreateCalcChecksumOperation(const TFiles& files, std::string_view targetPath,
                                                                      std::string_view targetMask) override;
    std::unique_ptr<TFileSourceOperation> CreateSetFilePropertyOperation(const TFiles& files,
                                                                         const TFileProperties& properties) override;
    std::unique_ptr<TFileSourceOperation> CreateCalcStatisticsOperation(const TFiles& files) override;

protected:
    explicit TWinNetFileSource(std::string className);
    ~TWinNetFileSource() override = default;

private:
    bool m_smb1Browsing = false;
    std::string m_providerName;
};

class TWinNetListOperation : public TFileSystemListOperation
{
public:
    TWinNetListOperation(const IFileSourceRef& source, std::string_view path);
    const char* ClassName() const noexcept override { return "TWinNetListOperation"; }

protected:
    void MainExecute() override;
    IWinNetFileSource& NetSource() const noexcept { return m_netSource; }
    // False, after telling the user, when the share or server could not be connected; a cancel by
    // the user aborts the operation.
    bool Connect(const std::string& path);

private:
    void ListShares();
    void ListProvider();
    void ListNetworkFolder();
    void ShowError(const std::string& text);

    IWinNetFileSource& m_netSource;
};

class TWinNetExecuteOperation final : public TFileSourceExecuteOperation
{
public:
    TWinNetExecuteOperation(const IFileSourceRef& source, const TFile& file, std::string_view currentPath,
                            std::string_view verb);
    const char* ClassName() const noexcept override { return "TWinNetExecuteOperation"; }

protected:
    void MainExecute() override;

private:
    IWinNetFileSource& m_netSource;
};

} // namespace filesources::shell
