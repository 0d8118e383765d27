/*
 * Wraps shell32 and COM calls so that callers get plain values and a fixed answer on failure in
 * place of HRESULTs and raw pointers. Functions that a Windows version may lack are looked up at
 * run time through Shell32Entry, and each user of such a function has its own answer for a null
 * result. The overlay and info tip routines share one path: ParseFile binds the folder from the
 * desktop folder, then lets that folder parse the file's name. Nothing here initializes COM, so
 * the calling thread must have done it.
 */
#include "filesources/shell/ShellUtil.h"

#include "filesources/shell/ComPtr.h"
#include "filesources/shell/Shell32Entry.h"
#include "foundation/Environment.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/Utf8.h"

#include <propsys.h>
#include <propvarutil.h>
#include <shlobj.h>

#include <atomic>

namespace filesources::shell
{
namespace
{

using SHGetImageListFunction = HRESULT(WINAPI*)(int, REFIID, void**);
using SHGetStockIconInfoFunction = HRESULT(WINAPI*)(SHSTOCKICONID, UINT, SHSTOCKICONINFO*);
using SHGetPropertyStoreFromParsingNameFunction = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, GETPROPERTYSTOREFLAGS, REFIID,
                                                                   void**);
using PickIconDlgFunction = int(WINAPI*)(HWND, PWSTR, UINT, int*);

// The image-list interface's identifier; MinGW's import libraries lack it.
constexpr GUID kImageListInterface = {0x46EB5926, 0x582E, 0x4017, {0x9F, 0xDF, 0xE8, 0x99, 0x8D, 0xAA, 0x09, 0x50}};
constexpr int kSHGetImageListOrdinal = 727;
constexpr int kPickIconDlgOrdinal = 62;

SHGetPropertyStoreFromParsingNameFunction PropertyStoreFromParsingName()
{
    // Filled on the first call, and a null result is kept as well, so a missing entry is not
    // looked up again.
    static const auto s_function =
        Shell32Entry<SHGetPropertyStoreFromParsingNameFunction>("SHGetPropertyStoreFromParsingName");
    return s_function;
}

// Where the system has no SHGetImageList: the two lists SHGetFileInfoW gives, small for size 1 only.
HRESULT WINAPI FallbackImageList(int size, REFIID interfaceId, void** list)
{
    // The result is handed out as the pointer to this one interface, so a request for another
    // cannot be met.
    if (!IsEqualIID(interfaceId, kImageListInterface))
        return E_NOINTERFACE;
    SHFILEINFOW info{};
    // With SHGFI_SYSICONINDEX the return value is the handle of the system's image list, not a
    // plain success flag; zero means failure. The list belongs to the system and must not be
    // destroyed.
    const DWORD_PTR handle =
        ::SHGetFileInfoW(L"", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | (size == SHIL_SMALL ? SHGFI_SMALLICON : 0));
    if (handle == 0)
        return E_FAIL;
    *list = reinterpret_cast<void*>(handle);
    return S_OK;
}

std::atomic<TDesktopFolderFunction> g_desktopFolder{nullptr};

TComPtr<IShellFolder> DesktopFolder()
{
    TComPtr<IShellFolder> desktop;
    // Loaded once into a local, so that the null test and the call see the same function even when
    // another thread stores a new one in between.
    const TDesktopFolderFunction function = g_desktopFolder.load();
    if (FAILED(function ? function(desktop.Put()) : ::SHGetDesktopFolder(desktop.Put())))
        desktop.Reset();
    return desktop;
}

// The item of `name` in `folder`, or none.
TUniqueItemIdList ParseName(IShellFolder& folder, const std::string& name)
{
    // ParseDisplayName takes a writable string, hence a local copy and not a pointer to constant
    // text.
    std::wstring wide = rtl::Utf8ToWide(name);
    PIDLIST_RELATIVE item = nullptr;
    if (FAILED(folder.ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &item, nullptr)))
        return nullptr;
    // The shell allocated the item for the caller; from here the unique pointer frees it.
    return TUniqueItemIdList(item);
}

// The folder at `folderPath`, bound from the desktop, and the item of `fileName` in it.
struct TParsedFile
{
    // The item below is relative to this folder and has no meaning in another, so the two are kept
    // together.
    TComPtr<IShellFolder> folder;
    TUniqueItemIdList item;
};

// For "C:\Temp" and "a.txt" the desktop parses "C:\Temp", BindToObject opens that item as a
// folder, and the folder parses "a.txt". On false `parsed` may be half filled, with a folder but
// no item, and must not be used.
bool ParseFile(const std::string& folderPath, const std::string& fileName, TParsedFile& parsed)
{
    const TComPtr<IShellFolder> desktop = DesktopFolder();
    if (!desktop)
        return false;
    const TUniqueItemIdList folderItem = ParseName(*desktop.Get(), folderPath);
    if (!folderItem ||
        FAILED(desktop->BindToObject(folderItem.get(), nullptr, IID_IShellFolder, parsed.folder.PutVoid())) ||
        !parsed.folder)
        return false;
    parsed.item = ParseName(*parsed.folder.Get(), fileName);
    return parsed.item != nullptr;
}

} // namespace

void CheckHResult(HRESULT result)
{
    if (result < 0)
        RaiseOleError(result);
}

void RaiseOleError(HRESULT result)
{
    throw EOleError(foundation::GetSystemErrorText(static_cast<uint32_t>(result)));
}

// Unlike RaiseOleError this keeps the code in the exception, so a handler can tell failures apart.
// A handler for EOleError catches both kinds.
void RaiseOleSysError(HRESULT result)
{
    throw EOleSysError(foundation::GetSystemErrorText(static_cast<uint32_t>(result)), result);
}

void SetDesktopFolderFunction(TDesktopFolderFunction function)
{
    g_desktopFolder.store(function);
}

HIMAGELIST GetSystemImageList(int size)
{
    // Without this test an absent module would look like a missing function and end in the
    // fallback.
    if (Shell32Module() == nullptr)
        return nullptr;
    auto function = Shell32Entry<SHGetImageListFunction>("SHGetImageList");
    // Some systems export the function by ordinal only, so a failed lookup by name is not final.
    if (function == nullptr)
        function = Shell32Entry<SHGetImageListFunction>(MAKEINTRESOURCEA(kSHGetImageListOrdinal));
    if (function == nullptr)
        function = &FallbackImageList;
    void* list = nullptr;
    if (FAILED(function(size, kImageListInterface, &list)))
        return nullptr;
    // An IImageList pointer may be cast to an HIMAGELIST, and the fallback stores a handle to
    // begin with, so both ways end in the same cast.
    return static_cast<HIMAGELIST>(list);
}

bool GetStockIconInfo(SHSTOCKICONID stockId, UINT flags, SHSTOCKICONINFO& info)
{
    if (foundation::WindowsVersion().major <= 5)
        return false;
    const auto function = Shell32Entry<SHGetStockIconInfoFunction>("SHGetStockIconInfo");
    if (function == nullptr)
        return false;
    info.cbSize = sizeof(info);
    return function(stockId, flags, &info) == S_OK;
}

int64_t GetShellPropertyValue(const std::string& path, const PROPERTYKEY& key)
{
    const auto function = PropertyStoreFromParsingName();
    if (function == nullptr)
        return -1;
    TComPtr<IPropertyStore> store;
    if (FAILED(function(rtl::Utf8ToWide(path).c_str(), nullptr, GPS_DEFAULT, IID_IPropertyStore, store.PutVoid())) ||
        !store)
        return -1;
    // Initialized before GetValue because PropVariantClear below runs in either case, also when
    // GetValue fails.
    PROPVARIANT value;
    ::PropVariantInit(&value);
    int64_t result = -1;
    if (SUCCEEDED(store->GetValue(key, &value)))
    {
        LONGLONG number = 0;
        // An empty value means that the file lacks the property, which is kept apart from the -1
        // of a failed read.
        if (value.vt == VT_EMPTY)
            result = 0;
        else if (SUCCEEDED(::PropVariantToInt64(value, &number)))
            result = number;
    }
    ::PropVariantClear(&value);
    return result;
}

int GetShellOverlayIconIndex(const std::string& folderPath, const std::string& fileName)
{
    TParsedFile parsed;
    if (!ParseFile(folderPath, fileName, parsed))
        return -1;
    TComPtr<IShellIconOverlay> overlay;
    if (FAILED(parsed.folder->QueryInterface(IID_IShellIconOverlay, overlay.PutVoid())) || !overlay)
        return -1;
    int index = 0;
    // S_FALSE means no overlay but counts as a success, so the test is for S_OK and not for
    // FAILED.
    if (overlay->GetOverlayIconIndex(parsed.item.get(), &index) != S_OK)
        return -1;
    // Windows 10 answers 0 for a file without an overlay.
    if (index == 0 && foundation::WindowsVersion().major >= 10)
        return -1;
    return index;
}

std::string GetShellInfoTip(const std::string& folderPath, const std::string& fileName)
{
    TParsedFile parsed;
    if (!ParseFile(folderPath, fileName, parsed))
        return {};
    PCUITEMID_CHILD child = parsed.item.get();
    TComPtr<IQueryInfo> info;
    if (FAILED(parsed.folder->GetUIObjectOf(nullptr, 1, &child, IID_IQueryInfo, nullptr, info.PutVoid())) || !info)
        return {};
    wchar_t* tip = nullptr;
    const HRESULT result = info->GetInfoTip(QITIPF_USESLOWTIP, &tip);
    // The tip is task memory that the caller has to free. It gets its owner before the result is
    // tested, so the early return frees it too.
    const TUniqueCoTaskString owner(tip);
    if (FAILED(result) || tip == nullptr)
        return {};
    return rtl::WideToUtf8(tip);
}

bool PickIconFromFile(HWND owner, std::string& path, int32_t& iconIndex)
{
    iconIndex = 0;
    const auto picker = Shell32Entry<PickIconDlgFunction>(MAKEINTRESOURCEA(kPickIconDlgOrdinal));
    if (picker == nullptr)
        return true;
    std::wstring buffer = rtl::Utf8ToWide(path);
    // Gives the buffer 261 characters whatever the length of the path: a shorter one is padded
    // with nulls, a longer one is cut. The dialog reads the old path from this buffer and writes
    // the chosen one into it.
    buffer.resize(MAX_PATH + 1, L'\0');
    buffer[MAX_PATH] = L'\0';
    int index = 0;
    if (picker(owner, buffer.data(), MAX_PATH + 1, &index) == 0)
        return false;
    // The dialog has written to the buffer, so its end is set again; c_str() below then stops at
    // the first null and leaves the padding out of the path.
    buffer[MAX_PATH] = L'\0';
    path = rtl::WideToUtf8(buffer.c_str());
    iconIndex = index;
    return true;
}

bool GetLinkTargetFolder(const std::string& linkFile, std::string& path)
{
    path.clear();
    TComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())))
        return false;
    TComPtr<IPersistFile> file;
    // The link object is empty until it is loaded, so Load must come before GetPath. The link is
    // not resolved: a target that has moved is not searched for.
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid())) ||
        FAILED(file->Load(rtl::Utf8ToWide(linkFile).c_str(), STGM_READ)))
        return false;
    wchar_t target[MAX_PATH] = {};
    WIN32_FIND_DATAW data{};
    if (FAILED(link->GetPath(target, MAX_PATH, &data, 0)))
        return false;
    // These attributes are the ones recorded in the link, so the target itself is not opened for
    // the test.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    target[MAX_PATH - 1] = L'\0';
    path = rtl::WideToUtf8(target);
    // GetPath can succeed without a path, for a link to something that is no file or folder on
    // disk.
    return !path.empty();
}

} // namespace filesources::shell
