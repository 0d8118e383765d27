/*
 * Gets thumbnails from two outside sources, lister plug-ins and the Windows shell, and answers
 * null when neither a usable handle nor a non-empty picture comes back. The plug-in path reads the
 * start of the file once, then offers it to each plug-in in turn until one gives a picture. The
 * shell path asks the image factory first and the older extractor second, reaching both through a
 * table of functions that can be replaced. COM interfaces and item lists are held by owning
 * pointers, so that the many early returns release them.
 */
#include "viewer/ThumbnailProviders.h"

#include "filesources/plugins/WlxModule.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileTypes.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"
#include "viewer/images/IconToBitmap.h"

#include <windows.h>

#include <shlobj.h>

#include <exception>

namespace viewer
{

namespace
{

constexpr DWORD kHeadSize = 8192;

// The first bytes of the file for the plug-ins; false when it cannot be opened (locked exclusively).
bool ReadHead(const std::string& fileName, std::string& head)
{
    const HANDLE handle = foundation::FileOpen(fileName, foundation::kOpenRead | foundation::kShareAll);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // The buffer is cut to the bytes read: a file of 100 bytes gives a head of 100, and an empty
    // file gives an empty head, which still counts as success.
    head.assign(kHeadSize, '\0');
    DWORD read = 0;
    // A failed read leaves the whole buffer: the plug-in then decides by the name.
    if (::ReadFile(handle, head.data(), kHeadSize, &read, nullptr))
        head.resize(read);
    ::CloseHandle(handle);
    return true;
}

// A library's start-up may make windows or thread-bound state: it runs on the main thread.
bool LoadOnMainThread(filesources::TWlxModule& module)
{
    if (module.IsLoaded())
        return true;
    bool loaded = false;
    // The lambda writes to a local by reference, so it has to finish before this function returns.
    // Catching inside it keeps a failed start-up from throwing on the main thread, and turns it
    // into a plain false.
    const auto load = [&]
    {
        try
        {
            loaded = module.LoadModule();
        }
        catch (const std::exception&)
        {
            loaded = false;
        }
    };
    if (rtl::IsMainThread())
        load();
    else
        rtl::Synchronize(load);
    return loaded;
}

// Drops the one reference the holder owns; unique_ptr doesn't call it for null.
template <class Interface> struct ComReleaser
{
    void operator()(Interface* object) const noexcept { object->Release(); }
};
template <class Interface> using ComPtr = std::unique_ptr<Interface, ComReleaser<Interface>>;

// Item lists that the shell hands out come from the COM task allocator, so they must go back to it
// and not to delete.
struct PidlFreer
{
    void operator()(ITEMIDLIST* list) const noexcept { ::CoTaskMemFree(list); }
};
using UniquePidl = std::unique_ptr<ITEMIDLIST, PidlFreer>;

using TCreateItem = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);

// Looked up once in the shell library the program has loaded; null on a system without it.
TCreateItem CreateItemFromParsingName()
{
    // The static is initialised once even when several thumbnail threads arrive together, and a
    // null result is remembered too.
    static const TCreateItem s_create = []
    {
        const HMODULE shell = ::GetModuleHandleW(L"shell32.dll");
        return shell ? reinterpret_cast<TCreateItem>(
                           reinterpret_cast<void*>(::GetProcAddress(shell, "SHCreateItemFromParsingName")))
                     : nullptr;
    }();
    return s_create;
}

// Without the function the caller's pointer isn't touched, so the caller must start it at null.
HRESULT SystemImageFactory(const std::wstring& path, IShellItemImageFactory** factory)
{
    const TCreateItem create = CreateItemFromParsingName();
    if (!create)
        return E_FAIL;
    return create(path.c_str(), nullptr, IID_IShellItemImageFactory, reinterpret_cast<void**>(factory));
}

// Walks from the desktop to the folder and from there to the item, since an extractor is asked of
// the folder that holds the file. Each step needs the interface or item list of the step before,
// and the first failure is returned as it is.
HRESULT SystemImageExtractor(const std::wstring& folderPath, const std::wstring& name, IExtractImage** extractor)
{
    IShellFolder* rawDesktop = nullptr;
    HRESULT result = ::SHGetDesktopFolder(&rawDesktop);
    if (FAILED(result))
        return result;
    const ComPtr<IShellFolder> desktop(rawDesktop);
    // ParseDisplayName takes a writable string, so it gets a copy; the same goes for the name
    // below.
    std::wstring folderText = folderPath;
    ITEMIDLIST* rawFolderList = nullptr;
    result = desktop->ParseDisplayName(nullptr, nullptr, folderText.data(), nullptr, &rawFolderList, nullptr);
    if (FAILED(result))
        return result;
    const UniquePidl folderList(rawFolderList);
    IShellFolder* rawFolder = nullptr;
    result = desktop->BindToObject(folderList.get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&rawFolder));
    if (FAILED(result))
        return result;
    const ComPtr<IShellFolder> folder(rawFolder);
    std::wstring nameText = name;
    ITEMIDLIST* rawItem = nullptr;
    result = folder->ParseDisplayName(nullptr, nullptr, nameText.data(), nullptr, &rawItem, nullptr);
    if (FAILED(result))
        return result;
    const UniquePidl item(rawItem);
    LPCITEMIDLIST items[] = {item.get()};
    return folder->GetUIObjectOf(nullptr, 1, items, IID_IExtractImage, nullptr, reinterpret_cast<void**>(extractor));
}

// RtlGetVersion reports the running system's version, without the manifest-dependent answer of
// GetVersionEx. If it can't be found or fails, 6 is assumed, which keeps the image factory in use.
DWORD WindowsMajorVersion()
{
    using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const auto getVersion =
        ntdll ? reinterpret_cast<TRtlGetVersion>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))
              : nullptr;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    return getVersion && getVersion(&info) == 0 ? info.dwMajorVersion : 6;
}

// The colour depth the extractor is asked for; 32 bits when there is no screen context.
int ScreenBitsPerPixel()
{
    const HDC screen = ::GetDC(nullptr);
    const int bits = screen ? ::GetDeviceCaps(screen, BITSPIXEL) : 32;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return bits;
}

} // namespace

std::unique_ptr<framework::Bitmap> WlxThumbnailProvider(const std::string& fileName, framework::Size size)
{
    filesources::TWLXModuleList& plugins = filesources::ConfiguredListerPlugins();
    if (plugins.Count() == 0)
        return nullptr;
    std::string head;
    if (!ReadHead(fileName, head))
        return nullptr;
    for (int32_t index = 0; index < plugins.Count(); ++index)
    {
        filesources::TWlxModule* module = plugins.GetWlxModule(index);
        try
        {
            // The order matters: the detect string is tested before loading, so a plug-in that
            // doesn't want the file isn't loaded for it, and the preview export is asked about
            // after a successful load.
            if (!module || !module->FileMatchesDetectString(fileName, true) || !LoadOnMainThread(*module) ||
                !module->CanPreview())
                continue;
            void* handle = module->CallListGetPreviewBitmap(fileName, size.width, size.height, head);
            if (!handle)
                continue;
            std::unique_ptr<framework::Bitmap> bitmap = BitmapCreateFromHBITMAP(static_cast<HBITMAP>(handle));
            // A picture with no width or height counts as no answer, and the next plug-in is
            // tried.
            if (bitmap && bitmap->Width() > 0 && bitmap->Height() > 0)
                return bitmap;
        }
        catch (const std::exception&)
        {
            // A plug-in that fails here gives no preview; the next one may.
        }
    }
    return nullptr;
}

const TShellThumbnailSources& SystemShellThumbnailSources()
{
    static const TShellThumbnailSources s_sources{&SystemImageFactory, &SystemImageExtractor, WindowsMajorVersion()};
    return s_sources;
}

HBITMAP ShellThumbnailHandle(const std::wstring& path, framework::Size size, const TShellThumbnailSources& sources)
{
    const SIZE wanted{size.width, size.height};
    HBITMAP bitmap = nullptr;
    // Starting from failure makes a skipped or missing factory take the same way to the extractor
    // as one that refused.
    HRESULT result = E_FAIL;
    IShellItemImageFactory* rawFactory = nullptr;
    if (sources.windowsMajorVersion >= 6 && sources.imageFactory &&
        SUCCEEDED(sources.imageFactory(path, &rawFactory)) && rawFactory)
    {
        const ComPtr<IShellItemImageFactory> factory(rawFactory);
        result = factory->GetImage(wanted, SIIGBF_THUMBNAILONLY, &bitmap);
    }
    if (SUCCEEDED(result) && bitmap)
        return bitmap;
    // A bitmap left behind by a failing call is freed before the variable is used again for the
    // extractor.
    if (bitmap)
        ::DeleteObject(bitmap);
    bitmap = nullptr;

    // The separator stays with the folder: "C:\pics\a.jpg" becomes "C:\pics\" and "a.jpg". A bare
    // name has no folder to ask, so it ends here.
    const size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos || !sources.imageExtractor)
        return nullptr;
    IExtractImage* rawExtractor = nullptr;
    if (FAILED(sources.imageExtractor(path.substr(0, separator + 1), path.substr(separator + 1), &rawExtractor)) ||
        !rawExtractor)
        return nullptr;
    const ComPtr<IExtractImage> extractor(rawExtractor);
    wchar_t location[520] = {};
    DWORD priority = 0;
    DWORD flags = IEIFLAG_SCREEN | IEIFLAG_ORIGSIZE | IEIFLAG_QUALITY;
    // GetLocation may change the size and the flags it is given, so it works on copies and the
    // wanted size stays constant.
    SIZE extractSize = wanted;
    result = extractor->GetLocation(location, 520, &priority, &extractSize, ScreenBitsPerPixel(), &flags);
    // A pending location still extracts, only later than it could.
    if (result != S_OK && result != E_PENDING)
        return nullptr;
    if (FAILED(extractor->Extract(&bitmap)))
    {
        // As above, a handle set by a failed extraction is deleted here because the caller will
        // see null.
        if (bitmap)
            ::DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

std::unique_ptr<framework::Bitmap> ShellThumbnailProvider(const std::string& fileName, framework::Size size)
{
    const HBITMAP handle = ShellThumbnailHandle(rtl::Utf8ToWide(fileName), size, SystemShellThumbnailSources());
    if (!handle)
        return nullptr;
    std::unique_ptr<framework::Bitmap> bitmap = BitmapCreateFromHBITMAP(handle);
    if (!bitmap || bitmap->Width() == 0 || bitmap->Height() == 0)
        return nullptr;
    return bitmap;
}

} // namespace viewer
