// The Windows recycle bin as a flat list of the deleted items: each with the folder it was deleted
// from (comment) and the date of its deletion (change time), its size, attributes and times those of
// the file the bin stores, whose path commands get as the item's local name. Items are deleted for
// good through the shell's delete operation; nothing else is offered.
#pragma once

#include "filesources/FileSource.h"
#include "filesources/Services.h"
#include "filesources/VfsModuleList.h"
#include "filesources/filesystem/FileSystemListOperation.h"
#include "filesources/shell/VirtualFileSource.h"

#include <memory>
#include <string>
#include <string_view>

#undef CreateFile

namespace filesources::shell
{

inline const TResourceString rsvfsrecyclebin{"ulng.rsvfsrecyclebin", "Recycle Bin"};

class TRecycleBinFileSource final : public TVirtualFileSource
{
public:
    TRecycleBinFileSource();

    // "\\\" + the bin's name + "\".
    static std::string RootPath();
    // The root in any ASCII case, with or without its trailing backslash; nothing below it.
    static bool IsRecycleBinPath(std::string_view path);
    static std::unique_ptr<TFile> CreateFile(std::string_view path);

    TFileSourceOperationTypes GetOperationsTypes() const override;
    TFileSourceProperties GetProperties() const override { return {fspDirectAccess, fspVirtual, fspLinksToLocalFiles}; }
    TFilePropertiesTypes GetSupportedFileProperties() const override;
    bool GetMainIcon(std::string& iconPath) const override;
    // The same without a source, for the virtual root's entry.
    static std::string MainIconPath();
    bool IsSupportedPath(std::string_view path) const override { return IsRecycleBinPath(path); }
    bool SetCurrentWorkingDirectory(std::string_view path) override { return IsPathAtRoot(path); }
    std::string GetRootDir(std::string_view) const override { return RootPath(); }
    std::unique_ptr<TFile> CreateFileObject(std::string_view path) const override { return CreateFile(path); }
    // The stored file's path, also when that file is gone.
    bool GetLocalName(const TFile& file, std::string& localPath) const override;
    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override;
    std::unique_ptr<TFileSourceOperation> CreateDeleteOperation(const TFiles& files) override;

private:
    ~TRecycleBinFileSource() override = default;
};

class TRecycleBinListOperation final : public TFileSystemListOperation
{
public:
    TRecycleBinListOperation(const IFileSourceRef& source, std::string_view path);
    const char* ClassName() const noexcept override { return "TRecycleBinListOperation"; }

protected:
    void MainExecute() override;
};

// The virtual root's entry for the bin, and its registration once from Windows 5.1 on.
TVfsModule RecycleBinFileSourceModule();
void RegisterRecycleBinFileSourceModule();
bool RecycleBinFileSourceModuleRegistered();

} // namespace filesources::shell
