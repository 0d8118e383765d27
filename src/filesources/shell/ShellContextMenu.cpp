#include "filesources/shell/ShellContextMenu.h"

#include "controls/ShowMsg.h"
#include "filesources/FileProperty.h"
#include "filesources/shell/OleDragDrop.h"
#include "filesources/shell/ShellFolder.h"
#include "filesources/shell/ShellThread.h"
#include "filesources/shell/ShellUtil.h"
#include "foundation/Environment.h"
#include "foundation/FileClipboard.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "foundation/Quoting.h"
#include "foundation/WindowsInfo.h"
#include "platform/framework/Control.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/ResourceStrings.h"
#include "platform/rtl/Thread.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace filesources::shell
{
namespace
{

const rtl::ResourceString rsMnuSortBy{"ulng.rsmnusortby", "Sort by"};
const rtl::ResourceString rsMnuActions{"ulng.rsmnuactions", "Actions"};
const rtl::ResourceString rsMnuView{"ulng.rsmnuview", "View"};
const rtl::ResourceString rsMnuEdit{"ulng.rsmnuedit", "Edit"};
const rtl::ResourceString rsMnuOpen{"ulng.rsmnuopen", "Open"};
const rtl::ResourceString rsMnuWithExternalViewer{"ulng.rsmnuwithexternalviewer", "with external viewer"};
const rtl::ResourceString rsMnuWithInternalViewer{"ulng.rsmnuwithinternalviewer", "with internal viewer"};
const rtl::ResourceString rsMnuWithExternalEditor{"ulng.rsmnuwithexternaleditor", "with external editor"};
const rtl::ResourceString rsMnuWithInternalEditor{"ulng.rsmnuwithinternaleditor", "with internal editor"};
const rtl::ResourceString rsExecuteViaShell{"ulng.rsexecuteviashell", "Execute via shell"};
const rtl::ResourceString rsExecuteViaTerminalClose{"ulng.rsexecuteviaterminalclose", "Execute via terminal and close"};
const rtl::ResourceString rsExecuteViaTerminalStayOpen{"ulng.rsexecuteviaterminalstayopen",
                                                       "Execute via terminal and stay open"};
const rtl::ResourceString rsConfigFileAssoc{"ulng.rsconfigurefileassociation", "Configure file association"};
const rtl::ResourceString rsMsgSetVolumeLabel{"ulng.rsmsgsetvolumelabel", "Set volume label"};
const rtl::ResourceString rsMsgVolumeLabel{"ulng.rsmsgvolumelabel", "Volume label:"};
const rtl::ResourceString rsMsgErrorInContextMenuCommand{"ulng.rsmsgerrorincontextmenucommand",
                                                         "Error in context menu command"};
const rtl::ResourceString rsMsgErrorInCommandLine{"ulng.rsmsgerrorincommandline", "Error in command line"};

constexpr uint32_t kDeviceAttribute = 0x40;
constexpr uint32_t kDirectoryAttribute = 0x10;
constexpr UINT_PTR kSubclassId = 0x52564D4E; // "RVMN"

// The one menu's interfaces that answer the owner window's menu messages while it is up.
IContextMenu2* g_contextMenu2 = nullptr;
IContextMenu3* g_contextMenu3 = nullptr;

void ClearMenuSlots() noexcept
{
    if (g_contextMenu3)
        std::exchange(g_contextMenu3, nullptr)->Release();
    if (g_contextMenu2)
        std::exchange(g_contextMenu2, nullptr)->Release();
}

TShellMenuHost& Host()
{
    static TShellMenuHost s_host;
    return s_host;
}

bool g_installed = false;

uint32_t AttributesOf(const TFile& file)
{
    const TFileAttributesProperty* property = file.GetAttributesProperty();
    return property ? property->GetAttributes() : 0;
}

std::string Caption(const rtl::ResourceString& first, const rtl::ResourceString& second)
{
    return std::string(first.Text()) + " (" + std::string(second.Text()) + ")";
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y)
                                              {
                                                  const auto lower = [](char c)
                                                  { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
                                                  return lower(x) == lower(y);
                                              });
}

bool IsOpenViewEdit(std::string_view name)
{
    return EqualsNoCase(name, "OPEN") || EqualsNoCase(name, "VIEW") || EqualsNoCase(name, "EDIT");
}

void InsertSeparator(HMENU menu, UINT& position)
{
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE;
    item.fType = MFT_SEPARATOR;
    ::InsertMenuItemW(menu, position++, TRUE, &item);
}

void InsertItem(HMENU menu, UINT position, UINT id, const std::string& caption, HBITMAP bitmap = nullptr,
                HMENU subMenu = nullptr)
{
    std::wstring text = framework::Widen(caption);
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID | MIIM_STRING | (bitmap ? MIIM_BITMAP : 0) | (subMenu ? MIIM_SUBMENU : 0);
    item.wID = id;
    item.dwTypeData = text.data();
    item.hbmpItem = bitmap;
    item.hSubMenu = subMenu;
    ::InsertMenuItemW(menu, position, TRUE, &item);
}

// The menu's bitmap of the program's icon at the icon size: a 32-bit picture with its alpha, which
// the menu draws over its own colour.
HBITMAP CreateProgramIconBitmap(int size)
{
    // The program's icon is its first icon resource.
    HICON icon =
        static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
    if (!icon)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (bitmap)
    {
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        // Drawn over the menu's colour and made opaque: menus that ignore the alpha of an item's
        // bitmap would show its transparent parts black.
        const RECT box{0, 0, size, size};
        ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_MENU));
        ::DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
        ::GdiFlush();
        auto* pixels = static_cast<uint32_t*>(bits);
        for (size_t i = 0; i < static_cast<size_t>(size) * static_cast<size_t>(size); ++i)
            pixels[i] |= 0xFF000000u;
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
    ::DestroyIcon(icon);
    return bitmap;
}

// The bitmaps of "cm_fileassoc" and "cm_runterm", made on first use and kept for the process.
HBITMAP CommandBitmap(const std::string& command, int size)
{
    static HBITMAP s_fileAssoc = nullptr;
    static HBITMAP s_runTerm = nullptr;
    HBITMAP& slot = command == "cm_fileassoc" ? s_fileAssoc : s_runTerm;
    if (!slot && Host().commandBitmap)
        slot = Host().commandBitmap(command, size);
    return slot;
}

void StartVerb(HWND parent, const TComPtr<IContextMenu>& menu, const std::string& verb)
{
    if (Host().startShellThread)
        Host().startShellThread(parent, menu, verb);
    else
        StartShellThread(parent, menu, verb);
}

std::string VerbOf(IContextMenu* menu, UINT offset)
{
    char verb[256] = {};
    if (FAILED(menu->GetCommandString(offset, GCS_VERBA, nullptr, verb, sizeof(verb))))
        return {};
    verb[sizeof(verb) - 1] = '\0';
    return verb;
}

LRESULT CALLBACK ShellContextMenuWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR) noexcept
{
    switch (message)
    {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_INITMENUPOPUP:
    case WM_MENUCHAR:
        if (g_contextMenu3)
        {
            LRESULT result = 0;
            g_contextMenu3->HandleMenuMsg2(message, wParam, lParam, &result);
            return result;
        }
        if (g_contextMenu2)
        {
            g_contextMenu2->HandleMenuMsg(message, wParam, lParam);
            return 0;
        }
        break;
    case WM_MENUSELECT:
        // The owner's own status texts would describe its own menus' items.
        return ::DefWindowProcW(window, message, wParam, lParam);
    default:
        break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

void ParseInFolder(IShellFolder* folder, HWND parent, const std::string& text, PIDLIST_RELATIVE* item)
{
    std::wstring wide = framework::Widen(text);
    CheckHResult(folder->ParseDisplayName(parent, nullptr, wide.data(), nullptr, item, nullptr));
}

TComPtr<IShellFolder> BindFolder(IShellFolder* desktop, HWND parent, const std::string& path)
{
    // A file without a name (a drive's root, a folder given whole) is parsed in the desktop itself.
    if (path.empty())
    {
        desktop->AddRef();
        return TComPtr<IShellFolder>(desktop);
    }
    PIDLIST_RELATIVE item = nullptr;
    ParseInFolder(desktop, parent, path, &item);
    const TUniqueItemIdList owner(item);
    TComPtr<IShellFolder> folder;
    // The desktop itself has an empty item-ID list, which binds to nothing.
    if (item->mkid.cb == 0)
    {
        desktop->AddRef();
        return TComPtr<IShellFolder>(desktop);
    }
    CheckHResult(desktop->BindToObject(item, nullptr, IID_IShellFolder, folder.PutVoid()));
    return folder;
}

TComPtr<IContextMenu> DriveMenu(IShellFolder* desktop, HWND parent, const TFile& drive)
{
    PIDLIST_ABSOLUTE drives = nullptr;
    CheckHResult(::SHGetFolderLocation(parent, CSIDL_DRIVES, nullptr, 0, &drives));
    const TUniqueItemIdList drivesOwner(drives);
    TComPtr<IShellFolder> computer;
    CheckHResult(desktop->BindToObject(drives, nullptr, IID_IShellFolder, computer.PutVoid()));
    std::string text = drive.GetFullPath();
    if (AttributesOf(drive) == kDeviceAttribute)
    {
        // A portable device: its link target, less This PC's parsing name and its separator.
        STRRET name{};
        const PCUITEMID_CHILD self = drives;
        std::string computerName;
        if (SUCCEEDED(desktop->GetDisplayNameOf(self, SHGDN_FORPARSING, &name)))
            computerName = StrRetToString(name, self);
        const std::string target = drive.GetLinkProperty() ? drive.GetLinkProperty()->GetLinkTo() : std::string();
        text = target.size() > computerName.size() ? target.substr(computerName.size() + 1) : std::string();
    }
    PIDLIST_RELATIVE item = nullptr;
    ParseInFolder(computer.Get(), parent, text, &item);
    const TUniqueItemIdList itemOwner(item);
    TComPtr<IContextMenu> menu;
    PCUITEMID_CHILD child = item;
    CheckHResult(computer->GetUIObjectOf(parent, 1, &child, IID_IContextMenu, nullptr, menu.PutVoid()));
    return menu;
}

TComPtr<IContextMenu> BackgroundMenu(IShellFolder* desktop, HWND parent, const TFiles& files)
{
    if (files.GetCount() == 0)
        return {};
    const TComPtr<IShellFolder> folder = BindFolder(desktop, parent, files[0]->GetFullPath());
    TComPtr<IContextMenu> menu;
    CheckHResult(folder->CreateViewObject(parent, IID_IContextMenu, menu.PutVoid()));
    return menu;
}

TComPtr<IContextMenu> FilesMenu(IShellFolder* desktop, HWND parent, const TFiles& files)
{
    struct TItems
    {
        std::vector<PITEMID_CHILD> items;
        ~TItems()
        {
            for (PITEMID_CHILD item : items)
                ::CoTaskMemFree(item);
        }
    } items;
    items.items.assign(static_cast<size_t>(files.GetCount()), nullptr);
    TComPtr<IShellFolder> folder;
    bool sameFolder = true;
    std::wstring firstFolder;
    std::vector<std::string> fullPaths;
    for (int i = 0; i < files.GetCount(); ++i)
    {
        const TFile& file = *files[i];
        const std::string folderText = file.GetName().empty() ? std::string() : file.GetPath();
        folder = BindFolder(desktop, parent, folderText);
        PIDLIST_RELATIVE item = nullptr;
        ParseInFolder(folder.Get(), parent, file.GetName().empty() ? file.GetPath() : file.GetName(), &item);
        items.items[static_cast<size_t>(i)] = static_cast<PITEMID_CHILD>(item);
        const std::wstring wideFolder = framework::Widen(folderText);
        if (i == 0)
            firstFolder = wideFolder;
        else if (sameFolder)
            sameFolder = ::CompareStringOrdinal(wideFolder.c_str(), -1, firstFolder.c_str(), -1, TRUE) == CSTR_EQUAL;
        fullPaths.push_back(file.GetFullPath());
    }
    TComPtr<IContextMenu> menu;
    const auto children = const_cast<PCUITEMID_CHILD_ARRAY>(reinterpret_cast<PITEMID_CHILD const*>(items.items.data()));
    const UINT count = static_cast<UINT>(items.items.size());
    if (foundation::WindowsVersion().major < 6 || sameFolder || count == 1)
    {
        if (FAILED(folder->GetUIObjectOf(parent, count, children, IID_IContextMenu, nullptr, menu.PutVoid())))
            menu.Reset();
        return menu;
    }
    // Search results from several folders: one default menu over the program's data object.
    TComPtr<IDataObject> data(CreateHDropDataObject(fullPaths, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK));
    TComPtr<IShellFolder> wrapper(new TShellFolder(desktop, data.Get()));
    TDefContextMenu definition{};
    definition.hwnd = parent;
    definition.psf = wrapper.Get();
    definition.cidl = count;
    definition.apidl = children;
    CheckHResult(CreateDefaultContextMenu(definition, IID_IContextMenu, menu.PutVoid()));
    return menu;
}

std::string LongPathText(const std::string& path)
{
    if (framework::Widen(path).size() < MAX_PATH)
        return path;
    return framework::Narrow(foundation::ToLongPathUtf16(path));
}

} // namespace

void SetShellMenuHost(TShellMenuHost host)
{
    Host() = std::move(host);
}

TShellMenuHost& MutableShellMenuHost()
{
    return Host();
}

std::string LiteralPathParameter(const std::string& path)
{
    // The code-16 stop after the parameter character ends the expansion: what follows is taken as
    // it stands.
    return "%\x10" + foundation::QuoteText(path);
}

TComPtr<IContextMenu> GetShellContextMenu(HWND parent, const TFiles* files, bool background)
{
    TComPtr<IShellFolder> desktop;
    CheckHResult(::SHGetDesktopFolder(desktop.Put()));
    if (!files)
    {
        PIDLIST_ABSOLUTE bin = nullptr;
        CheckHResult(::SHGetFolderLocation(parent, CSIDL_BITBUCKET, nullptr, 0, &bin));
        const TUniqueItemIdList owner(bin);
        TComPtr<IContextMenu> menu;
        PCUITEMID_CHILD child = bin;
        CheckHResult(desktop->GetUIObjectOf(parent, 1, &child, IID_IContextMenu, nullptr, menu.PutVoid()));
        return menu;
    }
    if (files->GetCount() == 1 && (AttributesOf(*(*files)[0]) & kDeviceAttribute) != 0)
        return DriveMenu(desktop.Get(), parent, *(*files)[0]);
    if (background)
        return BackgroundMenu(desktop.Get(), parent, *files);
    if (files->GetCount() == 0)
        return {};
    return FilesMenu(desktop.Get(), parent, *files);
}

TShellContextMenu::TShellContextMenu(HWND parent, std::unique_ptr<TFiles> files, bool background, bool actionsOnly)
    : m_parent(parent)
    , m_files(std::move(files))
    , m_background(background)
    , m_actionsOnly(actionsOnly)
{
    try
    {
        UINT flags = CMF_EXPLORE;
        if (m_parent)
            ::SetWindowSubclass(m_parent, &ShellContextMenuWndProc, kSubclassId, 0);
        if (m_files && m_files->GetCount() > 0 && AttributesOf(*(*m_files)[0]) != kDeviceAttribute)
            flags |= CMF_CANRENAME;
        const TShellMenuHost& host = Host();
        if (host.shiftHeld ? host.shiftHeld() : (::GetKeyState(VK_SHIFT) & 0x8000) != 0)
            flags |= CMF_EXTENDEDVERBS;
        if (m_background && !(host.activePanelIsFileSystem && host.activePanelIsFileSystem()))
        {
            m_menu = ::CreatePopupMenu();
            return;
        }
        m_shellMenu = host.shellMenu ? host.shellMenu(m_parent, m_files.get(), m_background)
                                     : GetShellContextMenu(m_parent, m_files.get(), m_background);
        if (!m_shellMenu)
            return;
        m_menu = ::CreatePopupMenu();
        if (!m_actionsOnly)
            CheckHResult(m_shellMenu->QueryContextMenu(m_menu, 0, 1, kLastShellCommand, flags));
        ClearMenuSlots();
        if (FAILED(m_shellMenu->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&g_contextMenu2))))
            g_contextMenu2 = nullptr;
        if (FAILED(m_shellMenu->QueryInterface(IID_IContextMenu3, reinterpret_cast<void**>(&g_contextMenu3))))
            g_contextMenu3 = nullptr;
    }
    catch (const std::exception& error)
    {
        // The destructor does not run for a constructor that throws.
        if (m_parent)
            ::RemoveWindowSubclass(m_parent, &ShellContextMenuWndProc, kSubclassId);
        ClearMenuSlots();
        if (m_menu)
            ::DestroyMenu(m_menu);
        throw EContextMenuException(error.what());
    }
}

TShellContextMenu::~TShellContextMenu()
{
    if (m_parent)
        ::RemoveWindowSubclass(m_parent, &ShellContextMenuWndProc, kSubclassId);
    ClearMenuSlots();
    m_shellMenu.Reset();
    FreePopupState();
    if (m_menu)
        ::DestroyMenu(m_menu);
}

void TShellContextMenu::FreePopupState()
{
    if (m_subMenu && !m_subMenuInserted)
        ::DestroyMenu(m_subMenu);
    m_subMenu = nullptr;
    m_subMenuInserted = false;
    m_actions.clear();
    for (HBITMAP bitmap : m_bitmaps)
        ::DeleteObject(bitmap);
    m_bitmaps.clear();
}

void TShellContextMenu::InsertAction(HMENU menu, UINT& position, std::unique_ptr<config::TExtActionCommand> action,
                                     const std::string& caption, HBITMAP bitmap)
{
    m_actions.push_back(std::move(action));
    InsertItem(menu, position++, kFirstOwnItem + static_cast<UINT>(m_actions.size() - 1), caption, bitmap);
}

void TShellContextMenu::AddBackgroundItems()
{
    const TShellMenuHost& host = Host();
    ::SetMenuDefaultItem(m_menu, static_cast<UINT>(-1), TRUE);
    const auto item = [this, &host](HMENU menu, UINT position, const std::string& command)
    {
        const std::string caption = host.commandCaption ? host.commandCaption(command) : command;
        m_actions.push_back(std::make_unique<config::TExtActionCommand>(caption, command, "", ""));
        InsertItem(menu, position, kFirstOwnItem + static_cast<UINT>(m_actions.size() - 1), caption);
    };
    item(m_menu, 0, "cm_Refresh");
    m_subMenu = ::CreatePopupMenu();
    item(m_subMenu, 0, "cm_ReverseOrder");
    UINT top = 0;
    InsertSeparator(m_subMenu, top);
    for (const char* command : {"cm_SortByAttr", "cm_SortByDate", "cm_SortBySize", "cm_SortByExt", "cm_SortByName"})
        item(m_subMenu, 0, command);
    InsertItem(m_menu, 1, kSubMenuItem, std::string(rsMnuSortBy.Text()), nullptr, m_subMenu);
    m_subMenuInserted = true;
    if (m_shellMenu)
    {
        UINT position = 2;
        InsertSeparator(m_menu, position);
        item(m_menu, position++, "cm_PasteFromClipboard");
        InsertSeparator(m_menu, position);
    }
}

void TShellContextMenu::AddFileItems()
{
    if (m_files->GetCount() == 0)
        return;
    const TFile& first = *(*m_files)[0];
    if (m_actionsOnly)
    {
        FillActionsMenu(m_menu, first);
        return;
    }
    m_subMenu = ::CreatePopupMenu();
    FillActionsMenu(m_subMenu, first);
    const int count = ::GetMenuItemCount(m_menu);
    int position = 0;
    while (position < count - 1)
    {
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_FTYPE;
        if (::GetMenuItemInfoW(m_menu, static_cast<UINT>(position), TRUE, &item) && (item.fType & MFT_SEPARATOR))
            break;
        ++position;
    }
    if (::GetMenuItemCount(m_subMenu) > 0)
    {
        InsertItem(m_menu, static_cast<UINT>(std::max(position, 0)), kSubMenuItem, std::string(rsMnuActions.Text()),
                   nullptr, m_subMenu);
        m_subMenuInserted = true;
    }
}

void TShellContextMenu::FillActionsMenu(HMENU menu, const TFile& file)
{
    const TShellMenuHost& host = Host();
    const TShellMenuSettings settings = host.settings ? host.settings() : TShellMenuSettings{};
    const std::string parameters = LiteralPathParameter(file.GetFullPath());
    UINT position = 0;
    const size_t firstCollected = m_actions.size();
    if (host.collectFileActions)
        host.collectFileActions(file, m_actions, settings.expandedContextMenu);
    const size_t collectedEnd = m_actions.size();
    const auto append = [&](const std::string& caption, const char* command, const std::string& params, HBITMAP bitmap)
    {
        InsertAction(menu, position, std::make_unique<config::TExtActionCommand>(caption, command, params, ""), caption,
                     bitmap);
    };

    if (!settings.expandedContextMenu)
    {
        append(std::string(rsMnuView.Text()), "{!VIEWER}", parameters, nullptr);
        append(std::string(rsMnuEdit.Text()), "{!EDITOR}", parameters, nullptr);
        bool separated = false;
        for (size_t i = firstCollected; i < collectedEnd; ++i)
        {
            const config::TExtActionCommand& action = *m_actions[i];
            if (IsOpenViewEdit(action.actionName))
                continue;
            if (!separated)
            {
                InsertSeparator(menu, position);
                separated = true;
            }
            if (action.IsSeparator())
                InsertSeparator(menu, position);
            else
                InsertItem(menu, position++, kFirstOwnItem + static_cast<UINT>(i), action.actionName);
        }
        return;
    }

    HBITMAP programIcon = CreateProgramIconBitmap(settings.iconSize);
    if (programIcon)
        m_bitmaps.push_back(programIcon);
    if (settings.defaultContextActions)
    {
        if (settings.externalViewerEnabled)
            append(Caption(rsMnuView, rsMnuWithExternalViewer), "{!VIEWER}", parameters, nullptr);
        append(Caption(rsMnuView, rsMnuWithInternalViewer), "{!RV-VIEWER}", parameters, programIcon);
        if (settings.externalEditorEnabled)
            append(Caption(rsMnuEdit, rsMnuWithExternalEditor), "{!EDITOR}", parameters, nullptr);
        append(Caption(rsMnuEdit, rsMnuWithInternalEditor), "{!RV-EDITOR}", parameters, programIcon);
    }
    if (collectedEnd > firstCollected)
    {
        if (position > 0)
            InsertSeparator(menu, position);
        for (size_t i = firstCollected; i < collectedEnd; ++i)
        {
            const config::TExtActionCommand& action = *m_actions[i];
            if (action.IsSeparator())
            {
                InsertSeparator(menu, position);
                continue;
            }
            std::string caption = action.actionName;
            if (IsOpenViewEdit(caption))
                caption += " (" + foundation::ExtractNamePart(foundation::UnquoteTrimmed(action.command)) + ")";
            HBITMAP bitmap = nullptr;
            if (action.iconIndex != -1 && host.iconBitmap)
                if ((bitmap = host.iconBitmap(action.iconIndex, settings.iconSize)) != nullptr)
                    m_bitmaps.push_back(bitmap);
            InsertItem(menu, position++, kFirstOwnItem + static_cast<UINT>(i), caption, bitmap);
        }
    }
    if ((settings.executeViaShell || settings.openSystemWithTerminalClose || settings.openSystemWithTerminalStayOpen) &&
        position > 0)
        InsertSeparator(menu, position);
    if (settings.executeViaShell)
        append(Caption(rsMnuOpen, rsExecuteViaShell), "{!SHELL}", parameters, nullptr);
    if (settings.openSystemWithTerminalClose)
        append(std::string(rsExecuteViaTerminalClose.Text()), "{!TERMANDCLOSE}", parameters,
               CommandBitmap("cm_runterm", settings.iconSize));
    if (settings.openSystemWithTerminalStayOpen)
        append(std::string(rsExecuteViaTerminalStayOpen.Text()), "{!TERMSTAYOPEN}", parameters,
               CommandBitmap("cm_runterm", settings.iconSize));
    if (settings.includeFileAssociation)
    {
        if (position > 0)
            InsertSeparator(menu, position);
        append(std::string(rsConfigFileAssoc.Text()), "cm_FileAssoc", "",
               CommandBitmap("cm_fileassoc", settings.iconSize));
    }
}

void TShellContextMenu::PopUp(int32_t x, int32_t y)
{
    try
    {
        if (m_menu)
        {
            if (m_files && m_background)
                AddBackgroundItems();
            else if (m_files)
                AddFileItems();
            const TShellMenuHost& host = Host();
            const UINT chosen = host.trackMenu
                                    ? host.trackMenu(m_menu, x, y, m_parent)
                                    : static_cast<UINT>(::TrackPopupMenu(m_menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y,
                                                                         0, m_parent, nullptr));
            CarryOut(chosen);
        }
    }
    catch (const std::exception& error)
    {
        FreePopupState();
        if (onClose)
            onClose();
        throw EContextMenuException(error.what());
    }
    FreePopupState();
    if (onClose)
        onClose();
}

void TShellContextMenu::CarryOut(UINT command)
{
    if (command >= 1 && command <= kLastShellCommand)
        CarryOutShellCommand(command);
    else if (command >= kFirstOwnItem)
        CarryOutOwnItem(command);
}

void TShellContextMenu::CarryOutShellCommand(UINT command)
{
    if (!m_shellMenu)
        return;
    const TShellMenuHost& host = Host();
    const std::string verb = VerbOf(m_shellMenu.Get(), command - 1);
    const int count = m_files ? m_files->GetCount() : 0;
    const auto run = [&host](const char* action)
    {
        if (host.runAction)
            host.runAction(action);
    };
    if (EqualsNoCase(verb, "rename") && count > 0)
    {
        if (count == 1 && (AttributesOf(*(*m_files)[0]) & kDeviceAttribute) != 0)
            RenameVolume(*(*m_files)[0]);
        else
            run(count == 1 ? "actRenameOnly" : "actRename");
    }
    else if (EqualsNoCase(verb, "cut"))
        run("actCutToClipboard");
    else if (EqualsNoCase(verb, "copy"))
        run("actCopyToClipboard");
    else if (EqualsNoCase(verb, "NewFolder"))
        run("actMakeDir");
    else if (EqualsNoCase(verb, "paste") || EqualsNoCase(verb, "delete"))
    {
        StartVerb(m_parent, m_shellMenu, verb);
    }
    else if (EqualsNoCase(verb, "copyaspath") && count > 0)
        CopyAsPath();
    else
        InvokeShellCommand(command, verb);
}

void TShellContextMenu::RenameVolume(const TFile& drive)
{
    const TShellMenuHost& host = Host();
    const std::string root = drive.GetFullPath();
    std::string label;
    if (host.volumeLabel)
        label = host.volumeLabel(root);
    else
    {
        wchar_t buffer[MAX_PATH + 1] = {};
        if (::GetVolumeInformationW(framework::Widen(root).c_str(), buffer, MAX_PATH + 1, nullptr, nullptr, nullptr,
                                    nullptr, 0))
            label = framework::Narrow(buffer);
    }
    if (!host.inputQuery ||
        !host.inputQuery(std::string(rsMsgSetVolumeLabel.Text()), std::string(rsMsgVolumeLabel.Text()), label))
        return;
    uint32_t error = 0;
    if (host.changeVolumeLabel)
        error = host.changeVolumeLabel(root, label);
    else if (!::SetVolumeLabelW(framework::Widen(root).c_str(), framework::Widen(label).c_str()))
        error = ::GetLastError();
    // A refused label must not look set.
    if (error != 0 && host.showError)
        host.showError(foundation::GetSystemErrorText(error));
}

void TShellContextMenu::CopyAsPath()
{
    std::string text;
    for (int i = 0; i < m_files->GetCount(); ++i)
    {
        if (i > 0)
            text += "\r\n";
        text += '"' + LongPathText((*m_files)[i]->GetFullPath()) + '"';
    }
    if (Host().setClipboardText)
        Host().setClipboardText(text);
}

void TShellContextMenu::InvokeShellCommand(UINT command, const std::string& verb)
{
    const TShellMenuHost& host = Host();
    CMINVOKECOMMANDINFOEX info{};
    info.cbSize = sizeof(info);
    info.fMask = CMIC_MASK_UNICODE;
    info.hwnd = m_parent;
    info.lpVerb = MAKEINTRESOURCEA(command - 1);
    info.lpVerbW = MAKEINTRESOURCEW(command - 1);
    info.nShow = SW_SHOWNORMAL;
    std::string directory;
    std::wstring wideDirectory;
    std::string ansiDirectory;
    if (m_files && m_files->GetCount() > 0)
    {
        const TFile& first = *(*m_files)[0];
        if (first.GetPath() != first.GetFullPath())
        {
            directory = m_background ? first.GetFullPath() : first.GetPath();
            wideDirectory = framework::Widen(directory);
            const int size = ::WideCharToMultiByte(CP_ACP, 0, wideDirectory.c_str(), -1, nullptr, 0, nullptr, nullptr);
            ansiDirectory.assign(static_cast<size_t>(std::max(size, 1)), '\0');
            ::WideCharToMultiByte(CP_ACP, 0, wideDirectory.c_str(), -1, ansiDirectory.data(), size, nullptr, nullptr);
            info.lpDirectory = ansiDirectory.c_str();
            info.lpDirectoryW = wideDirectory.c_str();
        }
    }
    const HRESULT result = m_shellMenu->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
    if (FAILED(result) && result != E_FAIL && result != kCopyEngineCancelled)
        RaiseOleError(result);
    if (!host.reloadActivePanel)
        return;
    if (EqualsNoCase(verb, "link"))
        host.reloadActivePanel(false);
    else if (m_background && !verb.empty() && verb[0] == '.')
        host.reloadActivePanel(true);
}

void TShellContextMenu::CarryOutOwnItem(UINT command)
{
    const size_t index = command - kFirstOwnItem;
    if (index >= m_actions.size())
        return;
    std::shared_ptr<config::TExtActionCommand> action = m_actions[index]->Clone();
    const TShellMenuHost& host = Host();
    if (m_files && m_background)
    {
        if (EqualsNoCase(action->command, "cm_PasteFromClipboard"))
        {
            if (!m_shellMenu)
                return;
            StartVerb(m_parent, m_shellMenu, "paste");
        }
        else if (host.executeCommand)
            host.executeCommand(action->command);
        return;
    }
    // The menu object is gone when this runs; the call holds its own copy of the action.
    std::function<void()> call = [action]
    {
        const TShellMenuHost& runHost = Host();
        try
        {
            if (runHost.processExtCommand)
                runHost.processExtCommand(action->command, action->parameters, action->startPath);
        }
        catch (const std::exception& error)
        {
            const std::string text = std::string(rsMsgErrorInCommandLine.Text()) + ": " + error.what();
            if (runHost.showCommandError)
                return runHost.showCommandError(std::string(rsMsgErrorInContextMenuCommand.Text()), text);
            const std::wstring wideText = framework::Widen(text);
            const std::wstring wideCaption = framework::Widen(std::string(rsMsgErrorInContextMenuCommand.Text()));
            ::MessageBoxW(::GetActiveWindow(), wideText.c_str(), wideCaption.c_str(), MB_OK | MB_ICONERROR);
        }
    };
    if (host.queueCall)
        host.queueCall(std::move(call));
    else
        rtl::QueueAsyncCall(std::move(call));
}

void ShellPasteFromClipboard(HWND parent, const std::string& folder)
{
    TFiles files;
    auto file = std::make_unique<TFile>(std::string_view{});
    file->SetFullPath(folder);
    file->SetAttributesProperty(TFileAttributesProperty::CreateOSAttributes(kDirectoryAttribute));
    files.Add(std::move(file));
    const TShellMenuHost& host = Host();
    const TComPtr<IContextMenu> menu =
        host.shellMenu ? host.shellMenu(parent, &files, true) : GetShellContextMenu(parent, &files, true);
    if (!menu)
        return;
    StartVerb(parent, menu, "paste");
}

namespace
{

// What the panels' menu service hands out: a menu whose failures are shown, never passed up into the
// control that asked for it.
class TShownShellContextMenu final : public controls::IShellContextMenu
{
public:
    explicit TShownShellContextMenu(std::unique_ptr<TShellContextMenu> menu)
        : m_menu(std::move(menu))
    {
    }
    void PopUp(int32_t x, int32_t y) override
    {
        try
        {
            m_menu->PopUp(x, y);
        }
        catch (const std::exception& error)
        {
            controls::MsgError(error.what());
        }
    }

private:
    std::unique_ptr<TShellContextMenu> m_menu;
};

} // namespace

void InstallShellContextMenu()
{
    controls::SetShellContextMenuFactory(
        [](framework::Control* parent, std::unique_ptr<TFiles> files, bool background, int32_t menuKind,
           std::function<void()> closeEvent) -> std::unique_ptr<controls::IShellContextMenu>
        {
            try
            {
                auto menu = std::make_unique<TShellContextMenu>(parent ? parent->HandleNeeded() : nullptr,
                                                                std::move(files), background, menuKind == 1);
                menu->onClose = std::move(closeEvent);
                return std::make_unique<TShownShellContextMenu>(std::move(menu));
            }
            catch (const std::exception& error)
            {
                controls::MsgError(error.what());
                if (closeEvent)
                    closeEvent();
                return nullptr;
            }
        },
        {});
    // The file clipboard's paste of what it cannot read as files; the main window keeps this hook
    // when it puts in its own.
    foundation::TFileClipboardHooks hooks = foundation::FileClipboardHooks();
    hooks.shellPaste = [](const std::string& folder)
    {
        const foundation::TFileClipboardHooks current = foundation::FileClipboardHooks();
        HWND owner = current.ownerWindow ? static_cast<HWND>(current.ownerWindow()) : nullptr;
        try
        {
            ShellPasteFromClipboard(owner, folder);
        }
        catch (const std::exception& error)
        {
            controls::MsgError(error.what());
        }
    };
    foundation::SetFileClipboardHooks(std::move(hooks));
    g_installed = true;
}

bool ShellContextMenuInstalled()
{
    return g_installed;
}

} // namespace filesources::shell
