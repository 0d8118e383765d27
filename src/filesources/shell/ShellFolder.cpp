/*
 * Reads names, details and attributes from shell folders, calls shell32 functions that depend on
 * the Windows version, and wraps a folder so that it hands out a chosen data object.
 * GetItemFileName tries a detail value first and falls back to GetDisplayName, which leaves the
 * decoding of each STRRET to StrRetToString. The version-dependent calls go through a table that
 * Shell32 fills on first use, and a null entry there becomes E_NOTIMPL or false. TShellFolder
 * stands apart from these: it forwards calls to the wrapped folder and answers only data object
 * requests itself.
 */
#include "filesources/shell/ShellFolder.h"

#include "filesources/shell/Shell32Entry.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/Utf8.h"

#include <shlwapi.h>

namespace filesources::shell
{
namespace
{

using SHMultiFilePropertiesFunction = HRESULT(WINAPI*)(IDataObject*, DWORD);
using SHGetKnownFolderPathFunction = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
using SHCreateDefaultContextMenuFunction = HRESULT(WINAPI*)(const DEFCONTEXTMENU*, REFIID, void**);

// Taken from the shell32 the program already has loaded, once, by the system's version: a system
// that is too old for one of them leaves it empty, and its routine reports failure.
struct TShell32Entries
{
    SHMultiFilePropertiesFunction multiFileProperties = nullptr;
    SHGetKnownFolderPathFunction getKnownFolderPath = nullptr;
    SHCreateDefaultContextMenuFunction createDefaultContextMenu = nullptr;
};

const TShell32Entries& Shell32()
{
    static const TShell32Entries s_entries = []
    {
        TShell32Entries entries;
        const foundation::TWindowsVersion version = foundation::WindowsVersion();
        // The version decides how much is filled in: 5.0 gets nothing, 5.1 only
        // multiFileProperties, and 6.0 or later is asked for all three.
        if (version.major < 5 || (version.major == 5 && version.minor < 1))
            return entries;
        entries.multiFileProperties = Shell32Entry<SHMultiFilePropertiesFunction>("SHMultiFileProperties");
        if (version.major > 5)
        {
            entries.getKnownFolderPath = Shell32Entry<SHGetKnownFolderPathFunction>("SHGetKnownFolderPath");
            entries.createDefaultContextMenu =
                Shell32Entry<SHCreateDefaultContextMenuFunction>("SHCreateDefaultContextMenu");
        }
        return entries;
    }();
    return s_entries;
}

constexpr PROPERTYKEY kFileNameKey = {{0x41CF5AE0, 0xF75A, 0x4806, {0xBD, 0x87, 0x59, 0xC7, 0xD9, 0x24, 0x8E, 0xB9}},
                                      100};

} // namespace

// `strRet` is passed by value, but a STRRET_WSTR copy still shares its string with the caller's
// record. That string is freed here, so the caller must neither read nor free it afterwards.
std::string StrRetToString(STRRET strRet, PCUITEMID_CHILD item)
{
    // The shell's own string is cut here: StrRetToBufW answers a name longer than the buffer with an
    // empty one and an error, and an item with a long name would then have none.
    if (strRet.uType == STRRET_WSTR)
    {
        const TUniqueCoTaskString owner(strRet.pOleStr);
        if (strRet.pOleStr == nullptr)
            return {};
        std::wstring_view text(strRet.pOleStr);
        // MAX_PATH is 260, so a name of 259 units stays whole and one of 300 is cut to 259. If the
        // last unit kept is then the first half of a surrogate pair, it is dropped as well,
        // leaving 258, because half a pair has no valid UTF-8 form.
        if (text.size() > MAX_PATH - 1)
        {
            text = text.substr(0, MAX_PATH - 1);
            if (IS_HIGH_SURROGATE(text.back()))
                text.remove_suffix(1);
        }
        return rtl::WideToUtf8(text);
    }
    wchar_t buffer[MAX_PATH] = {};
    // Handles the other STRRET kinds. `item` is needed because a STRRET_OFFSET record holds only
    // an offset into the item's own data.
    if (::StrRetToBufW(&strRet, item, buffer, MAX_PATH) != S_OK)
        return {};
    buffer[MAX_PATH - 1] = L'\0';
    return rtl::WideToUtf8(buffer);
}

std::string GetDisplayName(IShellFolder* folder, PCUITEMID_CHILD item, SHGDNF flags)
{
    // Runs at most twice. With SHGDN_FORPARSING and an empty or failed answer, the second round
    // asks with SHGDN_NORMAL, and that round returns whatever it gets, even an empty name.
    for (;;)
    {
        std::string result;
        STRRET name{};
        if (SUCCEEDED(folder->GetDisplayNameOf(item, flags, &name)))
            result = StrRetToString(name, item);
        if (!result.empty() || flags == SHGDN_NORMAL)
            return result;
        flags = SHGDN_NORMAL;
    }
}

TOleVariant GetDetailsValue(IShellFolder2* folder, PCUITEMID_CHILD item, const PROPERTYKEY& key)
{
    TOleVariant value;
    // A failed call may have left something in the variant, so it is replaced with a fresh one and
    // callers can rely on the type alone.
    if (FAILED(folder->GetDetailsEx(item, &key, &value.Value())))
        value = TOleVariant();
    return value;
}

std::string GetItemFileName(IShellFolder2* folder, PCUITEMID_CHILD item, SHGDNF flags)
{
    const TOleVariant value = GetDetailsValue(folder, item, kFileNameKey);
    // The length comes from the BSTR itself, not from a search for a terminator. A null BSTR or
    // another type falls through to the display name, whereas a non-null BSTR of length zero is
    // returned as an empty name.
    if (value.Type() == VT_BSTR && value.Value().bstrVal != nullptr)
        return rtl::WideToUtf8(std::wstring_view(value.Value().bstrVal, ::SysStringLen(value.Value().bstrVal)));
    return GetDisplayName(folder, item, flags);
}

bool IsFolderItem(IShellFolder* folder, PCUITEMID_CHILD item)
{
    // GetAttributesOf reads this value as the set of attributes to ask for and overwrites it with
    // the answer. It must therefore hold SFGAO_FOLDER before the call, and the bit is tested again
    // after it.
    SFGAOF attributes = SFGAO_FOLDER;
    return SUCCEEDED(folder->GetAttributesOf(1, &item, &attributes)) && (attributes & SFGAO_FOLDER) != 0;
}

HRESULT MultiFileProperties(IDataObject* dataObject, DWORD flags)
{
    const auto function = Shell32().multiFileProperties;
    return function ? function(dataObject, flags) : E_NOTIMPL;
}

HRESULT CreateDefaultContextMenu(const TDefContextMenu& menu, REFIID interfaceId, void** result)
{
    const auto function = Shell32().createDefaultContextMenu;
    return function ? function(&menu, interfaceId, result) : E_NOTIMPL;
}

bool GetKnownFolderPath(REFKNOWNFOLDERID folderId, std::string& path)
{
    // Cleared before anything can fail, so a false result never leaves an old path in the caller's
    // string.
    path.clear();
    const auto function = Shell32().getKnownFolderPath;
    if (function == nullptr)
        return false;
    wchar_t* folder = nullptr;
    const HRESULT result = function(folderId, 0, nullptr, &folder);
    // Takes the buffer before the result is checked, because SHGetKnownFolderPath expects the
    // caller to free it whether or not the call succeeded.
    const TUniqueCoTaskString owner(folder);
    if (FAILED(result) || folder == nullptr)
        return false;
    path = rtl::WideToUtf8(folder);
    return true;
}

// TShellFolder

TShellFolder::TShellFolder(IShellFolder* folder, IDataObject* dataObject)
    : m_folder(folder)
    , m_dataObject(dataObject)
{
    // The wrapper takes its own reference to each object it is given, so the caller keeps its own
    // and still has to release it. Either pointer may be null here, but the forwarding methods
    // call through m_folder without a test, so a usable wrapper needs a folder.
    if (folder)
        folder->AddRef();
    if (dataObject)
        dataObject->AddRef();
}

HRESULT TShellFolder::QueryInterface(REFIID interfaceId, void** object)
{
    return m_folder->QueryInterface(interfaceId, object);
}

ULONG TShellFolder::AddRef()
{
    return ++m_references;
}

ULONG TShellFolder::Release()
{
    // The new count goes into a local because `delete this` ends the life of m_references before
    // the return.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT TShellFolder::ParseDisplayName(HWND owner, IBindCtx* bindContext, LPWSTR displayName, ULONG* eaten,
                                       PIDLIST_RELATIVE* item, ULONG* attributes)
{
    return m_folder->ParseDisplayName(owner, bindContext, displayName, eaten, item, attributes);
}

HRESULT TShellFolder::EnumObjects(HWND owner, SHCONTF flags, IEnumIDList** items)
{
    return m_folder->EnumObjects(owner, flags, items);
}

HRESULT TShellFolder::BindToObject(PCUIDLIST_RELATIVE item, IBindCtx* bindContext, REFIID interfaceId, void** object)
{
    return m_folder->BindToObject(item, bindContext, interfaceId, object);
}

HRESULT TShellFolder::BindToStorage(PCUIDLIST_RELATIVE item, IBindCtx* bindContext, REFIID interfaceId, void** object)
{
    return m_folder->BindToStorage(item, bindContext, interfaceId, object);
}

HRESULT TShellFolder::CompareIDs(LPARAM column, PCUIDLIST_RELATIVE first, PCUIDLIST_RELATIVE second)
{
    return m_folder->CompareIDs(column, first, second);
}

HRESULT TShellFolder::CreateViewObject(HWND owner, REFIID interfaceId, void** object)
{
    return m_folder->CreateViewObject(owner, interfaceId, object);
}

HRESULT TShellFolder::GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY items, SFGAOF* attributes)
{
    return m_folder->GetAttributesOf(count, items, attributes);
}

HRESULT TShellFolder::GetUIObjectOf(HWND owner, UINT count, PCUITEMID_CHILD_ARRAY items, REFIID interfaceId,
                                    UINT* reserved, void** object)
{
    // The item list is ignored for a data object: the caller gets the one given to the
    // constructor, whichever items it names. Without one the request is refused, not passed to the
    // wrapped folder, which would describe its own items instead. Other interfaces, such as icons
    // or context menus, still come from that folder.
    if (IsEqualIID(interfaceId, IID_IDataObject))
        return m_dataObject ? m_dataObject->QueryInterface(interfaceId, object) : E_NOINTERFACE;
    return m_folder->GetUIObjectOf(owner, count, items, interfaceId, reserved, object);
}

HRESULT TShellFolder::GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF flags, STRRET* name)
{
    return m_folder->GetDisplayNameOf(item, flags, name);
}

HRESULT TShellFolder::SetNameOf(HWND owner, PCUITEMID_CHILD item, LPCWSTR name, SHGDNF flags, PITEMID_CHILD* newItem)
{
    return m_folder->SetNameOf(owner, item, name, flags, newItem);
}

} // namespace filesources::shell
