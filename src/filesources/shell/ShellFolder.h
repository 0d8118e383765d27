// The item-ID-list routines that the shell, recycle-bin, network and WSL sources and the shell context
// menu share: display names, details, the folder test, the known folders, a folder wrapper that gives
// the program's data object to whatever the shell builds on it, and the shell32 entry points that
// older systems lack. Text is UTF-8 at every boundary; what a routine creates it frees, what it is
// given belongs to the caller.
#pragma once

#include "filesources/shell/ComPtr.h"

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <string>

namespace filesources::shell
{

// The text of a STRRET (copied: the shell's string in it is freed here) as it fits a buffer of 260
// characters, so a longer name is cut to 259 (never inside a surrogate pair); empty when the record
// cannot be read.
std::string StrRetToString(STRRET strRet, PCUITEMID_CHILD item);
// The item's name for `flags`; a name that comes back empty is asked once more with SHGDN_NORMAL.
// Empty when the folder gives none.
std::string GetDisplayName(IShellFolder* folder, PCUITEMID_CHILD item, SHGDNF flags);
// The item's detail `key`; an empty variant when the folder cannot give it.
TOleVariant GetDetailsValue(IShellFolder2* folder, PCUITEMID_CHILD item, const PROPERTYKEY& key);
// System.FileName when the folder gives it as a string, else the display name for `flags`.
std::string GetItemFileName(IShellFolder2* folder, PCUITEMID_CHILD item, SHGDNF flags);
// True only when the folder reports the item's folder attribute: an item it cannot describe is no
// folder, so it is neither bound nor logged as one.
bool IsFolderItem(IShellFolder* folder, PCUITEMID_CHILD item);
// The multi-file properties sheet; E_NOTIMPL where the system lacks it. The caller checks the result.
HRESULT MultiFileProperties(IDataObject* dataObject, DWORD flags);

using TDefContextMenu = DEFCONTEXTMENU;
// E_NOTIMPL where the system lacks it.
HRESULT CreateDefaultContextMenu(const TDefContextMenu& menu, REFIID interfaceId, void** result);
// The folder's path (SHGetKnownFolderPath, no flags, no token); false with an empty path when the
// folder has none or the system lacks the call.
bool GetKnownFolderPath(REFKNOWNFOLDERID folderId, std::string& path);

// COM objects go through Release, never through a pointer to their interface: the interfaces have no
// virtual destructor by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// A shell folder that forwards everything to the folder it wraps, except that a data object asked of
// it is the program's: the shell's default context menu built on it then works on the program's files.
class TShellFolder final : public IShellFolder
{
public:
    TShellFolder(IShellFolder* folder, IDataObject* dataObject);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND owner, IBindCtx* bindContext, LPWSTR displayName, ULONG* eaten,
                                               PIDLIST_RELATIVE* item, ULONG* attributes) override;
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND owner, SHCONTF flags, IEnumIDList** items) override;
    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE item, IBindCtx* bindContext, REFIID interfaceId,
                                           void** object) override;
    HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE item, IBindCtx* bindContext, REFIID interfaceId,
                                            void** object) override;
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM column, PCUIDLIST_RELATIVE first, PCUIDLIST_RELATIVE second) override;
    HRESULT STDMETHODCALLTYPE CreateViewObject(HWND owner, REFIID interfaceId, void** object) override;
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY items, SFGAOF* attributes) override;
    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND owner, UINT count, PCUITEMID_CHILD_ARRAY items, REFIID interfaceId,
                                            UINT* reserved, void** object) override;
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF flags, STRRET* name) override;
    HRESULT STDMETHODCALLTYPE SetNameOf(HWND owner, PCUITEMID_CHILD item, LPCWSTR name, SHGDNF flags,
                                        PITEMID_CHILD* newItem) override;

private:
    ~TShellFolder() = default;

    std::atomic<ULONG> m_references{1};
    TComPtr<IShellFolder> m_folder;
    TComPtr<IDataObject> m_dataObject;
};
#pragma GCC diagnostic pop

} // namespace filesources::shell
