/*
 * Opens the shell's computer folder, walks paths below it by item name and hands out the
 * operations that work on what it finds. GetShellFolderLocation is the entry to the shell for the
 * source, the device listing and the name lookup; it enters the shell's apartment on the calling
 * thread first. FindFolder turns a path into a bound folder by asking FindItem for one name after
 * another, and CreateDirectory, FindObject and FileSystemEntryExists build on it. A source keeps
 * the folders its constructor bound, together with the id of that thread, since other threads need
 * folders of their own. The free functions at the end describe the source to the module list and
 * turn shell errors into an empty result.
 */
#include "filesources/shell/ShellFileSource.h"

#include "filesources/shell/ShellFileSourceUtil.h"
#include "filesources/shell/ShellFolder.h"
#include "filesources/shell/ShellOperations.h"
#include "filesources/shell/ShellUtil.h"
#include "foundation/DebugLog.h"
#include "foundation/PathUtils.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/Utf8.h"

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

namespace filesources::shell
{
namespace
{

// Guards g_namespaceFunction alone. It is held for copying the function in or out, not while the
// function runs, so a namespace function may itself take time or call back into this code.
std::mutex g_namespaceLock;
TShellNamespaceFunction g_namespaceFunction;

// Both the length of the letter tables and the limit of the listing loop, so the index into a
// table stays in range.
constexpr size_t kMaxPortableDevices = 12;

// The pseudo drive letters of portable devices: letters no real drive has, in the order they are
// handed out.
constexpr std::array<const char*, kMaxPortableDevices> kUpperDeviceLetters = {
    "\u00D9", "\u00DA", "\u00DB", "\u00DC", "\u0168", "\u016A",
    "\u016C", "\u016E", "\u0170", "\u0172", "\u0214", "\u0216",
};
// Parallel to the upper-case table: the same index gives the same letter in the other case, so a
// device keeps its place whichever case is asked for.
constexpr std::array<const char*, kMaxPortableDevices> kLowerDeviceLetters = {
    "\u00F9", "\u00FA", "\u00FB", "\u00FC", "\u0169", "\u016B",
    "\u016D", "\u016F", "\u0171", "\u0173", "\u0215", "\u0217",
};

// The two belong together: the computer folder's ID list is absolute, that is, relative to this
// desktop folder, which is what binds it and names it.
struct TShellNamespace
{
    TComPtr<IShellFolder> desktop;
    TUniqueItemIdList computerFolder;
};

// Raises `raise`'s exception for the first failing step.
template <void (*Raise)(HRESULT)> TShellNamespace OpenShellNamespace()
{
    TShellNamespace result;
    PIDLIST_ABSOLUTE computer = nullptr;
    const HRESULT hr = GetShellNamespace(result.desktop.Put(), &computer);
    // Taken over before the result is checked, so that the list is freed when Raise throws.
    result.computerFolder.reset(computer);
    if (FAILED(hr))
        Raise(hr);
    return result;
}

// Gives the raising call the plain void(HRESULT) shape that the template argument and
// BindComputerFolder's parameter need. The constructor uses it to raise EOleSysError, while
// GetRootName passes CheckHResult.
void RaiseSys(HRESULT hr)
{
    RaiseOleSysError(hr);
}

// The desktop is the root of the namespace, so one BindToObject with the absolute list reaches the
// computer folder without a walk.
TComPtr<IShellFolder2> BindComputerFolder(const TShellNamespace& shell, void (*raise)(HRESULT))
{
    TComPtr<IShellFolder2> folder;
    const HRESULT hr =
        shell.desktop->BindToObject(shell.computerFolder.get(), nullptr, IID_IShellFolder2, folder.PutVoid());
    if (FAILED(hr))
        raise(hr);
    return folder;
}

} // namespace

// The name is read from the shell on each call, so the answer needs no source object. With the
// name "This PC", "\\\This PC\Phone" is taken and "\\\this pc\Phone" is not. A shell that cannot
// give the name counts as a path that is not ours.
bool IsShellNamespacePath(std::string_view path)
{
    try
    {
        // Without a name the prefix would be the three backslashes that the recycle bin's paths
        // begin with too.
        const std::string rootName = TShellFileSource::GetRootName();
        return !rootName.empty() && path.starts_with("\\\\\\" + rootName);
    }
    catch (const EOleError&)
    {
        return false;
    }
}

void SetShellNamespaceFunction(TShellNamespaceFunction function)
{
    const std::lock_guard lock(g_namespaceLock);
    g_namespaceFunction = std::move(function);
}

// Both outputs are cleared before anything can fail, so callers can hand them to their owners
// without looking at the result first. With the system's functions the caller gets both the
// desktop and the list or neither: the desktop is released again when the list cannot be had.
HRESULT GetShellFolderLocation(int specialFolder, IShellFolder** desktop, PIDLIST_ABSOLUTE* folder)
{
    TShellNamespaceFunction function;
    {
        const std::lock_guard lock(g_namespaceLock);
        function = g_namespaceFunction;
    }
    *desktop = nullptr;
    *folder = nullptr;
    // Phones come through a namespace extension, which needs COM in the asking thread.
    EnterShellApartment();
    // A function that was set answers alone: its result and outputs go to the caller as they are,
    // with no fallback to the system.
    if (function)
        return function(specialFolder, desktop, folder);
    HRESULT hr = ::SHGetDesktopFolder(desktop);
    if (FAILED(hr))
        return hr;
    hr = ::SHGetFolderLocation(nullptr, specialFolder, nullptr, 0, folder);
    if (FAILED(hr))
    {
        (*desktop)->Release();
        *desktop = nullptr;
    }
    return hr;
}

TSpecialFolderItems EnumerateSpecialFolder(int specialFolder, SHCONTF flags)
{
    TSpecialFolderItems result;
    TComPtr<IShellFolder> desktop;
    PIDLIST_ABSOLUTE list = nullptr;
    const HRESULT hr = GetShellFolderLocation(specialFolder, desktop.Put(), &list);
    // Owned before the check, which may throw; `list` stays valid for the binding below because
    // the result only holds it.
    result.list.reset(list);
    CheckHResult(hr);
    CheckHResult(desktop->BindToObject(list, nullptr, IID_IShellFolder2, result.folder.PutVoid()));
    // EnumObjects may answer S_FALSE, a success code, and give no enumerator. Callers therefore
    // have to test `items` for null before using it.
    CheckHResult(result.folder->EnumObjects(nullptr, flags, result.items.Put()));
    return result;
}

std::string ShellRootPath(std::string_view rootName)
{
    return "\\\\\\" + std::string(rootName) + "\\";
}

// "\\\This PC\Phone\" gives "This PC" and "Phone"; an empty path or one of backslashes alone gives
// an empty vector.
std::vector<std::string> SplitShellPath(std::string_view path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size())
    {
        // Without a further backslash find returns npos, which min turns into the end of the path.
        // For "a\b" the last part runs from 2 to 3, start becomes 4 and the loop ends.
        const size_t end = std::min(path.find('\\', start), path.size());
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// TShellFileSource

TShellFileSource::TShellFileSource()
    : TVirtualFileSource("TShellFileSource")
{
    // The order matters: the computer folder is bound while `shell` still holds the desktop and
    // the list, and the display name is read after both have moved into the members.
    TShellNamespace shell = OpenShellNamespace<&RaiseSys>();
    m_rootFolder = BindComputerFolder(shell, &RaiseSys);
    m_desktop = std::move(shell.desktop);
    m_computerFolder = std::move(shell.computerFolder);
    m_rootName = GetDisplayName(m_desktop.Get(), m_computerFolder.get(), SHGDN_INFOLDER);
    // FindFolder compares this with its calling thread to decide whether m_rootFolder may be used.
    m_thread = std::this_thread::get_id();
    SetOperationClass(fsoCopy, &TFileSourceOperationClass::Of<TShellCopyOperation>());
    SetOperationClass(fsoCopyIn, &TFileSourceOperationClass::Of<TShellCopyInOperation>());
    SetOperationClass(fsoCopyOut, &TFileSourceOperationClass::Of<TShellCopyOutOperation>());
    SetOperationClass(fsoMove, &TFileSourceOperationClass::Of<TShellMoveOperation>());
}

// Opens the namespace anew, so it works without a source and on any thread. A source's own
// m_rootName is the name at its construction and does not follow later changes.
std::string TShellFileSource::GetRootName()
{
    const TShellNamespace shell = OpenShellNamespace<&CheckHResult>();
    return GetDisplayName(shell.desktop.Get(), shell.computerFolder.get(), SHGDN_INFOLDER);
}

std::vector<std::unique_ptr<foundation::TDrive>> TShellFileSource::ListPortableDevices(bool upperCase)
{
    std::vector<std::unique_ptr<foundation::TDrive>> devices;
    const TSpecialFolderItems computerItems = EnumerateSpecialFolder(CSIDL_DRIVES, SHCONTF_FOLDERS | SHCONTF_STORAGE);
    IShellFolder2* computer = computerItems.folder.Get();
    IEnumIDList* items = computerItems.items.Get();
    // A null enumerator means the computer folder has nothing to enumerate, which is an empty list
    // and no error.
    if (!items)
        return devices;
    const std::string prefix = "\\\\\\" + GetRootName();
    const auto& letters = upperCase ? kUpperDeviceLetters : kLowerDeviceLetters;
    PITEMID_CHILD raw = nullptr;
    // The count is tested before Next, so no item is fetched, and none has to be freed, once
    // twelve devices are found.
    while (devices.size() < kMaxPortableDevices && items->Next(1, &raw, nullptr) == S_OK)
    {
        const TUniqueItemIdList item(raw);
        // On input the mask names the attributes asked for, on output those the item has. If a
        // failing call leaves it untouched, the file-system bit is still set and the item is
        // skipped below.
        SFGAOF attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM;
        PCUITEMID_CHILD child = raw;
        computer->GetAttributesOf(1, &child, &attributes);
        if ((attributes & SFGAO_FOLDER) == 0 || (attributes & SFGAO_FILESYSTEM) != 0)
            continue;
        const std::string parsingName = GetDisplayName(computer, raw, SHGDN_FORPARSING);
        // Searched anywhere in the parsing name, not just at its start, because the name of an
        // item in the computer folder can begin with that folder's own name.
        if (parsingName.find("\\\\?\\usb") == std::string::npos)
            continue;
        auto drive = std::make_unique<foundation::TDrive>();
        // The index is the number of devices kept so far, so skipped items use up no letter. If a
        // disk drive stands between two phones, the phones still get the letters at 0 and 1.
        drive->DisplayName = letters[devices.size()];
        drive->SourceId = parsingName;
        drive->DriveType = foundation::dtSpecial;
        drive->MediaPresent = true;
        drive->Mounted = true;
        // The same name form that FindItem compares with. The path made from it, such as "\\\This
        // PC\Phone", can therefore be walked by FindFolder; another form of the name might not be
        // found.
        drive->VolumeLabel = GetItemFileName(computer, raw, SHGDN_INFOLDER);
        drive->Path = prefix + "\\" + drive->VolumeLabel;
        devices.push_back(std::move(drive));
    }
    return devices;
}

std::unique_ptr<TFile> TShellFileSource::CreateFile(std::string_view path)
{
    auto file = std::make_unique<TFile>(path);
    file->SetAttributesProperty(TFileAttributesProperty::CreateOSAttributesEmpty());
    file->SetSizeProperty(std::make_unique<TFileSizeProperty>(0));
    file->SetModificationTimeProperty(std::make_unique<TFileModificationDateTimeProperty>());
    file->SetCreationTimeProperty(std::make_unique<TFileCreationDateTimeProperty>());
    file->SetLinkProperty(std::make_unique<TFileShellProperty>());
    file->SetCommentProperty(std::make_unique<TFileCommentProperty>());
    return file;
}

TFileSourceOperationTypes TShellFileSource::GetOperationsTypes() const
{
    return {fsoList,           fsoCopyIn,          fsoCopyOut, fsoDelete, fsoCreateDirectory,
            fsoCalcStatistics, fsoSetFileProperty, fsoExecute};
}

// The six types added here match the properties CreateFile gives a new file; a change to one needs
// the same change in the other.
TFilePropertiesTypes TShellFileSource::GetSupportedFileProperties() const
{
    TFilePropertiesTypes types = TVirtualFileSource::GetSupportedFileProperties();
    for (const TFilePropertyType type : {fpSize, fpAttributes, fpModificationTime, fpCreationTime, fpLink, fpComment})
        types.Include(type);
    return types;
}

std::string TShellFileSource::MainIconPath()
{
    return "%SystemRoot%\\System32\\shell32.dll,15";
}

bool TShellFileSource::GetMainIcon(std::string& iconPath) const
{
    iconPath = MainIconPath();
    return true;
}

bool TShellFileSource::IsSupportedPath(std::string_view path) const
{
    return IsShellNamespacePath(path);
}

// The path is ignored, since a source has a single root.
std::string TShellFileSource::GetRootDir(std::string_view) const
{
    return ShellRootPath(m_rootName);
}

// Creates the last name of the path only; the folders above it must exist. For "\\\This
// PC\Phone\New\" the trailing backslash goes first, then "\\\This PC\Phone" is looked up and "New"
// is made in it.
bool TShellFileSource::CreateDirectory(std::string_view path)
{
    const std::string full = foundation::StripTrailingDelimiter(path);
    TComPtr<IShellFolder2> parent;
    return SUCCEEDED(FindFolder(foundation::ExtractDirPart(full), parent.Put())) &&
           SUCCEEDED(CreateFolder(parent.Get(), foundation::ExtractNamePart(full)));
}

bool TShellFileSource::FileSystemEntryExists(std::string_view path)
{
    PIDLIST_ABSOLUTE item = nullptr;
    // On failure the list stays null, which CoTaskMemFree accepts, so one call frees it for both
    // outcomes.
    const HRESULT hr = FindObject(path, &item);
    ::CoTaskMemFree(item);
    return SUCCEEDED(hr);
}

// IFileOperation wants the parent as a shell item, so the bound folder is turned into its absolute
// ID list and that into an item.
HRESULT TShellFileSource::CreateFolder(IShellFolder2* parent, const std::string& name)
{
    PIDLIST_ABSOLUTE folderList = nullptr;
    HRESULT hr = GetIDListFromObject(parent, &folderList);
    const TUniqueItemIdList folderOwner(folderList);
    if (FAILED(hr))
        return hr;
    TComPtr<IShellItem> folder;
    hr = CreateItemFromIDList(folderList, IID_IShellItem, folder.PutVoid());
    if (FAILED(hr))
        return hr;
    TComPtr<IFileOperation> operation;
    hr = CreateFileOperation(operation.Put());
    if (FAILED(hr))
        return hr;
    // Only queues the new folder; nothing is created until PerformOperations runs.
    hr = operation->NewItem(folder.Get(), FILE_ATTRIBUTE_DIRECTORY, rtl::Utf8ToWide(name).c_str(), nullptr, nullptr);
    if (FAILED(hr))
        return hr;
    hr = operation->PerformOperations();
    // Other success codes are folded into S_OK, so callers see either S_OK or a failure.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT TShellFileSource::FindFolder(std::string_view path, IShellFolder2** folder)
{
    *folder = nullptr;
    const std::vector<std::string> parts = SplitShellPath(path);
    // The first part must be exactly the root name stored in the source. A path of the root alone
    // skips the walk below and gives the computer folder itself.
    if (parts.empty() || parts.front() != m_rootName)
        return STG_E_PATHNOTFOUND;
    // The walk runs on operations' threads too: it starts from a computer folder of the calling
    // thread, as the shell's objects are to be used in the apartment that made them.
    TComPtr<IShellFolder2> current = m_rootFolder;
    // GetShellNamespace also enters the apartment for this thread, so an operation's thread needs
    // no preparation before it calls here. The price is a fresh desktop and computer folder on
    // each such call.
    if (m_thread != std::this_thread::get_id())
    {
        TComPtr<IShellFolder> desktop;
        PIDLIST_ABSOLUTE computer = nullptr;
        HRESULT hr = GetShellNamespace(desktop.Put(), &computer);
        const TUniqueItemIdList owner(computer);
        if (SUCCEEDED(hr))
            hr = desktop->BindToObject(computer, nullptr, IID_IShellFolder2, current.PutVoid());
        if (FAILED(hr) || !current)
            return STG_E_PATHNOTFOUND;
    }
    // Starts at 1 because part 0 is the root name, which `current` already stands for. For
    // "\\\This PC\Phone\DCIM" the loop binds "Phone" and then "DCIM".
    for (size_t i = 1; i < parts.size(); ++i)
    {
        PITEMID_CHILD raw = nullptr;
        if (FAILED(FindItem(current.Get(), parts[i], &raw)))
            return STG_E_PATHNOTFOUND;
        const TUniqueItemIdList item(raw);
        TComPtr<IShellFolder2> next;
        const HRESULT hr = current->BindToObject(raw, nullptr, IID_IShellFolder2, next.PutVoid());
        if (FAILED(hr))
            return hr;
        // A binding that reports success without an object would otherwise be dereferenced by the
        // next round or returned as a null folder with S_OK.
        if (!next)
            return E_NOINTERFACE;
        current = std::move(next);
    }
    *folder = current.Detach();
    return S_OK;
}

// Shell items have no lookup by this file name, so the folder is enumerated until one matches; the
// cost grows with the folder's size, once for each level of a path.
HRESULT TShellFileSource::FindItem(IShellFolder2* folder, std::string_view name, PITEMID_CHILD* item)
{
    *item = nullptr;
    TComPtr<IEnumIDList> items;
    // Compared with S_OK rather than tested by FAILED, as S_FALSE means that there is nothing to
    // enumerate.
    if (folder->EnumObjects(nullptr, kShellFindFlags, items.Put()) != S_OK || !items)
        return STG_E_FILENOTFOUND;
    PITEMID_CHILD raw = nullptr;
    while (items->Next(1, &raw, nullptr) == S_OK)
    {
        // Frees the item when it does not match; on a match release() passes the ownership to the
        // caller instead.
        TUniqueItemIdList owner(raw);
        if (GetItemFileName(folder, raw, SHGDN_INFOLDER) == name)
        {
            *item = reinterpret_cast<PITEMID_CHILD>(owner.release());
            return S_OK;
        }
    }
    return STG_E_FILENOTFOUND;
}

// Finds the parent folder and then the child in it, and joins their ID lists. ILCombine allocates
// a new list, so the two it was made from are freed here and the caller frees only the result.
HRESULT TShellFileSource::FindObject(std::string_view path, PIDLIST_ABSOLUTE* item)
{
    *item = nullptr;
    const std::string full = foundation::StripTrailingDelimiter(path);
    TComPtr<IShellFolder2> folder;
    HRESULT hr = FindFolder(foundation::ExtractDirPart(full), folder.Put());
    if (FAILED(hr))
        return hr;
    PITEMID_CHILD child = nullptr;
    hr = FindItem(folder.Get(), foundation::ExtractNamePart(full), &child);
    const TUniqueItemIdList childOwner(child);
    if (FAILED(hr))
        return hr;
    PIDLIST_ABSOLUTE folderList = nullptr;
    hr = GetIDListFromObject(folder.Get(), &folderList);
    const TUniqueItemIdList folderOwner(folderList);
    if (FAILED(hr))
        return hr;
    *item = ::ILCombine(folderList, child);
    // ILCombine reports failure by a null pointer alone, so the error code is supplied here.
    return *item ? S_OK : E_OUTOFMEMORY;
}

// The factories

std::unique_ptr<TFileSourceOperation> TShellFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TShellListOperation>(IFileSourceRef(this), path);
}

std::unique_ptr<TFileSourceOperation> TShellFileSource::CreateCopyOperation(const TFiles& sourceFiles,
                                                                            std::string_view targetPath)
{
    const IFileSourceRef self(this);
    // A copy within the source has the same source on both sides.
    return std::make_unique<TShellCopyOperation>(self, self, sourceFiles, targetPath);
}

std::unique_ptr<TFileSourceOperation> TShellFileSource::CreateCopyInOperation(const IFileSourceRef& sourceFileSource,
                                                                              const TFiles& sourceFiles,
                                                                              std::string_view targetPath)
{
    // This source is the target here and therefore comes second; in the copy-out operation it
    // comes first.
    return std::make_unique<TShellCopyInOperation>(sourceFileSource, IFileSourceRef(this), sourceFiles, targetPath);
}

std::unique_ptr<TFileSourceOperation> TShellFileSource::CreateCopyOutOperation(const IFileSourceRef& targetFileSource,
                                                                               const TFiles& sourceFiles,
                                                                               std::string_view targetPath)
{
    return std::make_unique<TShellCopyOutOperation>(IFileSourceRef(this), targetFileSource, sourceFiles, targetPath);
}

std::unique_ptr<TFileSourceOperation> TShellFileSource::CreateMoveOperation(const TFiles& sourceFiles,
                                                                            std::string_view targetPath)
{
    return std::make_unique<TShellMoveOperation>(IFileSourceRef(this), sourceFiles, targetPath);
}

std::unique_ptr<TFileSourceOperation> TShellFileSource::CreateDeleteOperation(const TFiles& files)
{
    return std::make_unique<TShellDeleteOperation>(IFileSourceRef(this), files);
}

std::unique_ptr<TFileSourceOperation> TShellFileSource::CreateCreateDirectoryOperation(std::string_view basePath,
                                                                                       std::string_view directoryPath)
{
    return std::make_unique<TShellCreateDirectoryOperation>(IFileSourceRef(this), basePath, directoryPath);
}

std::unique_ptr<TFileSourceOperation> TShellFileSource::CreateExecuteOperation(const TFile& executableFile,
                                                                               std::string_view basePath,
                                                                               std::string_view verb)
{
    return std::make_unique<TShellExecuteOperation>(IFileSourceRef(this), executableFile, basePath, verb);
}

std::unique_ptr<TFileSourceOperation> TShellFileSource::CreateCalcStatisticsOperation(const TFiles& files)
{
    return std::make_unique<TShellCalcStatisticsOperation>(IFileSourceRef(this), files);
}

std::unique_ptr<TFileSourceOperation> TShellFileSource::CreateSetFilePropertyOperation(
    const TFiles& targetFiles, const TFileProperties& newProperties)
{
    return std::make_unique<TShellSetFilePropertyOperation>(IFileSourceRef(this), targetFiles, newProperties);
}

TVfsModule ShellFileSourceModule()
{
    TVfsModule module;
    try
    {
        // If the shell cannot give the name, it stays empty, and RegisterShellFileSourceModule
        // takes that as the sign not to register.
        module.Name = TShellFileSource::GetRootName();
    }
    catch (const EOleError&)
    {
    }
    module.SourceClass = &TFileSourceClass::Of<TShellFileSource>();
    module.ClassName = "TShellFileSource";
    module.Create = []() -> IFileSourceRef
    {
        // The constructor's shell errors end here: the caller gets an empty reference, which it
        // has to test, and the reason goes to the debug log.
        try
        {
            return IFileSourceRef(new TShellFileSource());
        }
        catch (const EOleError& error)
        {
            foundation::LogDebug(std::string("The shell namespace cannot be opened: ") + error.what());
            return {};
        }
    };
    module.MainIcon = [](std::string& iconPath)
    {
        iconPath = TShellFileSource::MainIconPath();
        return true;
    };
    module.IsSupportedPath = &IsShellNamespacePath;
    return module;
}

namespace
{
// True from the moment a call claims the registration; set back when that call finds no name for
// the module.
std::atomic<bool> g_moduleRegistered{false};
}

void RegisterShellFileSourceModule()
{
    // The version is tested first, so on an older Windows the flag stays false. The exchange then
    // lets just one of several simultaneous calls go on, as the others get true back.
    if (foundation::WindowsVersion().major <= 5 || g_moduleRegistered.exchange(true))
        return;
    TVfsModule module = ShellFileSourceModule();
    // Without the computer folder's name there is no shell to show; a later start may find it.
    if (module.Name.empty())
    {
        g_moduleRegistered = false;
        return;
    }
    // Copied first, because the module, its Name included, is moved away in the same call that
    // needs the name.
    const std::string name = module.Name;
    RegisterVfsModule(name, std::move(module), true);
}

bool ShellFileSourceModuleRegistered()
{
    return g_moduleRegistered.load();
}

// A shell error at any step drops the whole list, not just one device. Exceptions other than
// EOleError pass through to the caller.
std::vector<std::unique_ptr<foundation::TDrive>> ListPortableDevicesForDriveList(bool upperCase)
{
    try
    {
        return TShellFileSource::ListPortableDevices(upperCase);
    }
    catch (const EOleError& error)
    {
        foundation::LogDebug("Portable devices cannot be listed: " + error.Message());
        return {};
    }
}

} // namespace filesources::shell
