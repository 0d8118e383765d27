// The virtual root "vfs:\": one folder that lists the enabled file-system plug-ins first and then the
// visible places of the module registry, each with what the panel needs for its icon. It lists and
// executes only; opening an entry is the panels' business (OpenChosenFileAsSource).
#pragma once

#include "filesources/FileSourceListOperation.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/Services.h"
#include "filesources/shell/VirtualFileSource.h"

#include <memory>
#include <string>
#include <string_view>

#undef CreateFile

namespace filesources
{
class TWFXModuleList;
}

namespace filesources::shell
{

inline const TResourceString rsvfsnetwork{"ulng.rsvfsnetwork", "Network"};

class IVfsFileSource : public virtual IFileSource
{
public:
    // The source's own snapshot, not a copy: the caller must not keep it beyond the source.
    virtual TWFXModuleList& GetWfxModuleList() = 0;

protected:
    ~IVfsFileSource() override = default;
};

class TVfsFileSource final
    : public TVirtualFileSource
    , public IVfsFileSource
{
public:
    // Over a snapshot of the plug-in list: plug-ins configured later appear in a new root only.
    explicit TVfsFileSource(const TWFXModuleList& plugins);

    static constexpr std::string_view kRootPath = "vfs:\\";
    static std::unique_ptr<TFile> CreateFile(std::string_view path);

    TWFXModuleList& GetWfxModuleList() override { return *m_plugins; }
    TFileSourceOperationTypes GetOperationsTypes() const override { return {fsoList, fsoExecute}; }
    TFileSourceProperties GetProperties() const override { return {fspVirtual}; }
    TFilePropertiesTypes GetSupportedFileProperties() const override;
    std::unique_ptr<TFile> CreateFileObject(std::string_view path) const override { return CreateFile(path); }
    std::string GetRootDir(std::string_view) const override { return std::string(kRootPath); }
    std::string GetCurrentRootDir() const override { return std::string(kRootPath); }
    bool IsPathAtRoot(std::string_view) const override { return true; }
    bool SetCurrentWorkingDirectory(std::string_view path) override { return path == kRootPath; }
    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override;
    std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile& file, std::string_view currentPath,
                                                                 std::string_view verb) override;

private:
    ~TVfsFileSource() override;

    std::unique_ptr<TWFXModuleList> m_plugins;
};

class TVfsListOperation final : public TFileSourceListOperation
{
public:
    TVfsListOperation(const IFileSourceRef& source, std::string_view path);
    const char* ClassName() const noexcept override { return "TVfsListOperation"; }

protected:
    void MainExecute() override;

private:
    IVfsFileSource& m_vfsSource;
};

class TVfsExecuteOperation final : public TFileSourceExecuteOperation
{
public:
    TVfsExecuteOperation(const IFileSourceRef& source, const TFile& file, std::string_view currentPath,
                         std::string_view verb);
    const char* ClassName() const noexcept override { return "TVfsExecuteOperation"; }

protected:
    void MainExecute() override;

private:
    IVfsFileSource& m_vfsSource;
};

// The virtual root over the configured plug-ins, as the command and the drive bar open it.
IFileSourceRef CreateVirtualRootFileSource();

// The places that start-up adds after the shell and the recycle bin: "Linux" from Windows 10 (listed
// only when the WSL service exists), then "Network". Once; later calls do nothing.
void RegisterNetworkPlaceModules();
bool NetworkPlaceModulesRegistered();
// Tells the panels' entry logic which source is the virtual root.
void InstallVirtualRoot();
bool VirtualRootInstalled();

} // namespace filesources::shell
