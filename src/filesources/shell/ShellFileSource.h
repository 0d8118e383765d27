// The part of the shell namespace below the computer folder (drives, phones and cameras without a
// drive letter, whatever else the shell puts there) as a file source: paths are the chain of item
// file names below "\\\<computer folder's name>\", every file keeps its item's ID list, and all
// transfers go through the shell's IFileOperation. Portable devices also become pseudo drives of the
// drive list.
#pragma once

#include "filesources/FileSource.h"
#include "filesources/VfsModuleList.h"
#include "filesources/shell/ComPtr.h"
#include "filesources/shell/VirtualFileSource.h"
#include "foundation/DriveRecord.h"

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#undef CreateDirectory
#undef CreateFile

namespace filesources::shell
{

// Where the shell's sources meet the shell: the desktop folder and the absolute ID list (owned by the
// caller) of a special folder, CSIDL_DRIVES for the computer folder or CSIDL_BITBUCKET for the
// recycle bin. The system's (SHGetDesktopFolder, SHGetFolderLocation) unless a test gives a namespace
// of its own; an empty function gives the system's back. Set before any source exists.
using TShellNamespaceFunction =
    std::function<HRESULT(int specialFolder, IShellFolder** desktop, PIDLIST_ABSOLUTE* folder)>;
void SetShellNamespaceFunction(TShellNamespaceFunction function);
HRESULT GetShellFolderLocation(int specialFolder, IShellFolder** desktop, PIDLIST_ABSOLUTE* folder);
inline HRESULT GetShellNamespace(IShellFolder** desktop, PIDLIST_ABSOLUTE* computerFolder)
{
    return GetShellFolderLocation(CSIDL_DRIVES, desktop, computerFolder);
}

// A special folder bound as IShellFolder2 (its absolute list in `list`) and enumerated with `flags`:
// what the listings of the computer folder, the recycle bin and the Network folder start from. Raises
// EOleError through CheckHResult for the first failing step; `items` stays empty for a folder with
// nothing to enumerate.
struct TSpecialFolderItems
{
    TUniqueItemIdList list;
    TComPtr<IShellFolder2> folder;
    TComPtr<IEnumIDList> items;
};
TSpecialFolderItems EnumerateSpecialFolder(int specialFolder, SHCONTF flags);

// The enumeration flags of the path walk and of counting: folders, other items, hidden ones and
// storage items (what a phone's folders need).
constexpr SHCONTF kShellFindFlags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN | SHCONTF_STORAGE;

// The operations reach their source through this; every method answers an HRESULT and never raises.
class IShellFileSource : public virtual IVirtualFileSource
{
public:
    // A new folder item `name` in `parent`.
    virtual HRESULT CreateFolder(IShellFolder2* parent, const std::string& name) = 0;
    // STG_E_PATHNOTFOUND when the path does not lead to a folder; the binding's code when a name on
    // it is no folder.
    virtual HRESULT FindFolder(std::string_view path, IShellFolder2** folder) = 0;
    // The absolute ID list of the item the path names; the caller frees it.
    virtual HRESULT FindObject(std::string_view path, PIDLIST_ABSOLUTE* item) = 0;
    // The first item of the folder, in the shell's order, whose file name is exactly `name`, relative
    // to the folder; the caller frees it. STG_E_FILENOTFOUND when none is.
    virtual HRESULT FindItem(IShellFolder2* folder, std::string_view name, PITEMID_CHILD* item) = 0;

protected:
    ~IShellFileSource() override = default;
};

class TShellFileSource final
    : public TVirtualFileSource
    , public IShellFileSource
{
public:
    // Raises EOleSysError when the desktop or the computer folder cannot be reached.
    TShellFileSource();

    // The computer folder's display name, read from the shell on every call; raises EOleError when
    // the shell cannot give it.
    static std::string GetRootName();
    // One pseudo drive for each of the first twelve portable devices (folders outside the file
    // system whose parsing name holds "\\?\usb"), lettered from U+00D9 on (lower-case letters when
    // `upperCase` is off). Raises EOleError when the computer folder cannot be listed.
    static std::vector<std::unique_ptr<foundation::TDrive>> ListPortableDevices(bool upperCase);
    // A new file of the source for `path` with every property the source fills, empty.
    static std::unique_ptr<TFile> CreateFile(std::string_view path);

    TFileSourceOperationTypes GetOperationsTypes() const override;
    TFileSourceProperties GetProperties() const override { return {fspVirtual}; }
    TFilePropertiesTypes GetSupportedFileProperties() const override;
    bool GetMainIcon(std::string& iconPath) const override;
    // The same without a source, for the virtual root's entry.
    static std::string MainIconPath();
    bool IsSupportedPath(std::string_view path) const override;
    std::string GetRootDir(std::string_view path) const override;
    std::unique_ptr<TFile> CreateFileObject(std::string_view path) const override { return CreateFile(path); }
    bool CreateDirectory(std::string_view path) override;
    bool FileSystemEntryExists(std::string_view path) override;

    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override;
    std::unique_ptr<TFileSourceOperation> CreateCopyOperation(const TFiles& sourceFiles,
                                                              std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateCopyInOperation(const IFileSourceRef& sourceFileSource,
                                                                const TFiles& sourceFiles,
                                                                std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& targetFileSource,
                                                                 const TFiles& sourceFiles,
                                                                 std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateMoveOperation(const TFiles& sourceFiles,
                                                              std::string_view targetPath) override;
    std::unique_ptr<TFileSourceOperation> CreateDeleteOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateCreateDirectoryOperation(std::string_view basePath,
                                                                         std::string_view directoryPath) override;
    std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile& executableFile, std::string_view basePath,
                                                                 std::string_view verb) override;
    std::unique_ptr<TFileSourceOperation> CreateCalcStatisticsOperation(const TFiles& files) override;
    std::unique_ptr<TFileSourceOperation> CreateSetFilePropertyOperation(const TFiles& targetFiles,
                                                                         const TFileProperties& newProperties) override;

    HRESULT CreateFolder(IShellFolder2* parent, const std::string& name) override;
    HRESULT FindFolder(std::string_view path, IShellFolder2** folder) override;
    HRESULT FindObject(std::string_view path, PIDLIST_ABSOLUTE* item) override;
    HRESULT FindItem(IShellFolder2* folder, std::string_view name, PITEMID_CHILD* item) override;

    // The name read when the source was made.
    const std::string& RootName() const noexcept { return m_rootName; }
    PCIDLIST_ABSOLUTE ComputerFolderIdList() const noexcept { return m_computerFolder.get(); }
    IShellFolder* Desktop() const noexcept { return m_desktop.Get(); }

private:
    ~TShellFileSource() override = default;

    TComPtr<IShellFolder> m_desktop;
    TUniqueItemIdList m_computerFolder;
    std::string m_rootName;
    TComPtr<IShellFolder2> m_rootFolder;
    std::thread::id m_thread; // that made the folders above
};

// True for a path that begins, case-sensitively, with "\\\" and the computer folder's name as the
// shell gives it now.
bool IsShellNamespacePath(std::string_view path);
// "\\\" + the root name + "\".
std::string ShellRootPath(std::string_view rootName);
// The names of a path below the root, the root name first; empty parts (doubled and outer
// backslashes) dropped.
std::vector<std::string> SplitShellPath(std::string_view path);

// The virtual root's entry for the source: its name is the computer folder's, its paths those that
// IsSupportedPath takes.
TVfsModule ShellFileSourceModule();
// Registers that entry once, so that typed paths and the portable devices' pseudo drives find the
// source; later calls do nothing. Only from Windows 6 on, where the source exists.
void RegisterShellFileSourceModule();
bool ShellFileSourceModuleRegistered();
// ListPortableDevices for the drive list, which goes on without them when the shell fails.
std::vector<std::unique_ptr<foundation::TDrive>> ListPortableDevicesForDriveList(bool upperCase);

} // namespace filesources::shell
