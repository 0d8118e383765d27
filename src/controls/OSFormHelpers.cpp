/*
 * Connects the main window and the file panels to Windows shell services: change notices, network
 * drives, shortcuts, icons, properties and context menus. MainFormCreate stores the program's
 * callbacks in one static state, then hooks activation and the window procedure, registers for
 * association changes and adds menu items. Later messages and menu clicks reach the callbacks
 * through that state. The context menu functions work through a factory that has to be set first;
 * without one, ShowContextMenu does nothing. Drive and recycle bin menus prepare their arguments
 * and go through the same function, except for virtual drives.
 */
#include "controls/OSFormHelpers.h"

#include "controls/OSForms.h"
#include "controls/OSFormsRules.h"
#include "controls/ShowMsg.h"
#include "filesources/filesystem/FileSystemExecuteOperation.h"
#include "filesources/shell/ShellUtil.h"
#include "foundation/DebugLog.h"
#include "foundation/DriveRecord.h"
#include "foundation/Drives.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SystemText.h"
#include "foundation/WindowsInfo.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Form.h"
#include "platform/framework/Menus.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <winnetwk.h>

#include <optional>
#include <vector>

namespace controls
{

namespace
{

using foundation::detail::Utf8FromWide;
using foundation::detail::WideFromUtf8;

const foundation::ResourceString rsmnudisconnectnetworkdrive{"ulng.rsmnudisconnectnetworkdrive",
                                                             "Disconnect Network Drive..."};
const foundation::ResourceString rsmnucreateshortcut{"ulng.rsmnucreateshortcut", "Create Shortcut..."};
const foundation::ResourceString rsmsgerrnotsupported{"ulng.rsmsgerrnotsupported", "Function not supported!"};

// The shell sends this message because RegisterAssociationChanges asks for it; both uses must keep
// the same number.
constexpr UINT kAssociationsChangedMessage = WM_USER + 201;
// The wParam value of DBT_DEVNODES_CHANGED.
constexpr WPARAM kDevNodesChanged = 7;

// The window procedure and the menu handlers hold references to this state, so it has to outlive
// the main form.
struct TMainFormState
{
    TMainFormServices services;
    ULONG notification = 0;
};

// The one main window's state.
TMainFormState* g_mainFormState = nullptr;

// What the main window hears that concerns the whole program. It comes through the form's own window
// procedure ahead of the form: a subclass would cost every message of the window its look-ups of
// the subclass's window property, each a round trip to the Wine server.
void ObserveMainWindowMessage(TMainFormState& state, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // Nothing may be thrown out of a window procedure, and the function is noexcept. A failing
    // callback is logged and the form still gets the message.
    try
    {
        // For this message lParam is a pointer to the changed section's name or null, so the null
        // test has to come before the comparison.
        if (message == WM_SETTINGCHANGE && lParam != 0 &&
            std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) == L"Environment")
        {
            UpdateEnvironmentVariables();
            foundation::LogDebug("WM_SETTINGCHANGE:Environment");
        }
        else if (message == WM_DEVICECHANGE && wParam == kDevNodesChanged && lParam == 0)
        {
            // Callbacks are optional, and calling an empty std::function would throw.
            if (state.services.monitorsChanged)
                state.services.monitorsChanged();
            foundation::LogDebug("WM_DEVICECHANGE:DBT_DEVNODES_CHANGED");
        }
        else if (message == kAssociationsChangedMessage)
        {
            if (state.services.associationsChanged)
                state.services.associationsChanged();
            foundation::LogDebug("WM_USER_ASSOCCHANGED");
        }
    }
    catch (...)
    {
        foundation::LogDebug("Main window message failed");
    }
}

// Raises the first modal form in the screen's order, passing over a TModalForm that has a modal
// parent. The search ends at that form even when it has no window handle yet.
void BringModalFormToFront()
{
    for (framework::Form* form : framework::Screen::Instance().Forms())
    {
        if (!form->IsModal())
            continue;
        if (dynamic_cast<TModalForm*>(form) && form->ModalParent())
            continue;
        if (form->HandleAllocated())
            ::SetForegroundWindow(form->Handle());
        return;
    }
}

framework::MenuItem* FindTopMenu(framework::Form& form, std::string_view caption)
{
    if (!form.Menu())
        return nullptr;
    // The comparison is exact and includes the "&", so changing a top menu's caption also drops
    // the items added to it here.
    for (framework::MenuItem* item : form.Menu()->Items().Items())
        if (item->Caption() == caption)
            return item;
    return nullptr;
}

void AddActionItem(framework::MenuItem& menu, framework::ActionList* actions, std::string_view name)
{
    framework::MenuItem& item = menu.Add({});
    if (framework::Action* action = actions ? actions->FindIgnoringCase(name) : nullptr)
        item.SetAction(action);
}

void AddMenuItems(framework::Form& form, TMainFormState& state)
{
    if (framework::MenuItem* network = FindTopMenu(form, "&Network"))
    {
        network->AddSeparator();
        AddActionItem(*network, state.services.actions, "actMapNetworkDrive");
        network->Add(rsmnudisconnectnetworkdrive.Str(),
                     [&form, &state](framework::MenuItem&)
                     {
                         // A callback supplied by the program takes precedence over the system
                         // dialog.
                         if (state.services.disconnectNetworkDrive)
                             state.services.disconnectNetworkDrive();
                         else
                             DisconnectNetworkDrive(form);
                     });
        network->AddSeparator();
        AddActionItem(*network, state.services.actions, "actCopyNetNamesToClip");
    }
    if (framework::MenuItem* files = FindTopMenu(form, "&Files"))
    {
        framework::Action* makeDir =
            state.services.actions ? state.services.actions->FindIgnoringCase("actMakeDir") : nullptr;
        // Starts as the end of the menu, for when the make-directory item isn't found. If that
        // item is at index 2, the shortcut item goes to 3.
        size_t at = files->Count();
        for (size_t i = 0; i < files->Count(); ++i)
            if (makeDir && files->Items()[i]->GetAction() == makeDir)
                at = i + 1;
        framework::MenuItem& shortcut = files->Add(rsmnucreateshortcut.Str(),
                                                   [&state](framework::MenuItem&)
                                                   {
                                                       if (state.services.createShortcut)
                                                           state.services.createShortcut();
                                                   });
        // Add appends the item, so it is taken out and put back at its place. The position was
        // found before the item was added and fits the menu without it.
        files->Remove(shortcut);
        files->Insert(at, shortcut);
    }
}

// Watches the computer folder without its children and asks for association changes alone. If the
// folder can't be resolved, the program goes on without these notices.
void RegisterAssociationChanges(HWND window, TMainFormState& state)
{
    PIDLIST_ABSOLUTE computer = nullptr;
    if (FAILED(::SHGetKnownFolderIDList(FOLDERID_ComputerFolder, 0, nullptr, &computer)))
        return;
    SHChangeNotifyEntry entry{computer, FALSE};
    state.notification =
        ::SHChangeNotifyRegister(window, SHCNRF_ShellLevel, SHCNE_ASSOCCHANGED, kAssociationsChangedMessage, 1, &entry);
    ::CoTaskMemFree(computer);
}

// A registry value's text, its variables expanded when it is of the expandable kind.
bool ReadEnvironmentValue(HKEY key, const std::wstring& name, std::wstring& value)
{
    DWORD type = 0, size = 0;
    // The first query gets just the type and the size in bytes; values that aren't text are
    // refused before a buffer is made.
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // Registry text may lack its terminator, so one more character is reserved. "C:\a" stored with
    // a terminator is 10 bytes, which gives a buffer of 6 characters, cut back to 4 below.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
        return false;
    text.resize(wcslen(text.c_str()));
    if (type == REG_EXPAND_SZ)
    {
        // The size returned includes the terminator, hence the second cut. Variables are looked up
        // in this process's environment, so values set earlier by UpdateEnvironmentVariables take
        // part.
        const DWORD needed = ::ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
        std::wstring expanded(needed, L'\0');
        ::ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed);
        expanded.resize(wcslen(expanded.c_str()));
        text = std::move(expanded);
    }
    value = std::move(text);
    return true;
}

std::vector<std::wstring> ValueNames(HKEY key)
{
    std::vector<std::wstring> names;
    // Large enough for the longest value name the registry allows, 16383 characters, and a
    // terminator.
    wchar_t name[16384];
    for (DWORD index = 0;; ++index)
    {
        // Set again on each pass, because the call overwrites it with the length of the name
        // found, without the terminator.
        DWORD length = static_cast<DWORD>(std::size(name));
        if (::RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

} // namespace

// Copies the machine's variables and then the user's into this process. The order matters: a user
// variable replaces the machine's of the same name, and Path needs the machine's value first.
// Variables are set here but not removed.
void UpdateEnvironmentVariables()
{
    std::wstring systemPath;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment", 0,
                        KEY_READ, &key) == ERROR_SUCCESS)
    {
        for (const std::wstring& name : ValueNames(key))
        {
            std::wstring value;
            if (!ReadEnvironmentValue(key, name, value))
                continue;
            // Compared without case, since the registry may spell the name "PATH" or "Path".
            if (_wcsicmp(name.c_str(), L"Path") == 0)
                systemPath = value;
            ::SetEnvironmentVariableW(name.c_str(), value.c_str());
        }
        ::RegCloseKey(key);
    }
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Environment", 0, KEY_READ, &key) == ERROR_SUCCESS)
    {
        for (const std::wstring& name : ValueNames(key))
        {
            std::wstring value;
            if (!ReadEnvironmentValue(key, name, value))
                continue;
            // Path is the one variable that is joined instead of replaced, with the machine's part
            // first: "C:\Windows" and "C:\Tools" give "C:\Windows;C:\Tools".
            if (_wcsicmp(name.c_str(), L"Path") == 0 && !systemPath.empty())
                value = systemPath + L";" + value;
            ::SetEnvironmentVariableW(name.c_str(), value.c_str());
        }
        ::RegCloseKey(key);
    }
}

void MainFormCreate(framework::Form& mainForm, TMainFormServices services)
{
    // Static, because the handlers installed below use it for as long as the program runs. A
    // second call would replace the services for the handlers already installed.
    static TMainFormState s_state;
    g_mainFormState = &s_state;
    s_state.services = std::move(services);
    framework::Application& application = framework::Application::Instance();
    // The earlier handler moves into the new one and runs after it, so neither is lost.
    application.onActivate = [previous = std::move(application.onActivate)]
    {
        BringModalFormToFront();
        if (previous)
            previous();
    };
    // The framework has no hidden application window: the main form alone stands in the task bar.
    if (s_state.services.registerVfsModules)
        s_state.services.registerVfsModules();
    // The program's own answer is used when it supplies one; otherwise the system is asked.
    const bool elevated = s_state.services.isElevated ? s_state.services.isElevated()
                                                      : foundation::QueryElevationState() == foundation::esElevated;
    if (elevated)
        mainForm.SetCaption(MainWindowTitle(mainForm.Caption(), true));
    const HWND window = mainForm.Handle();
    mainForm.windowProc = [previous = std::move(mainForm.windowProc)](framework::Control& control, UINT message,
                                                                      WPARAM wParam,
                                                                      LPARAM lParam) -> std::optional<LRESULT>
    {
        // Observing gives no result, so the message still goes to the earlier procedure, or on to
        // the form by way of nullopt.
        ObserveMainWindowMessage(s_state, message, wParam, lParam);
        if (previous)
            return previous(control, message, wParam, lParam);
        return std::nullopt;
    };
    RegisterAssociationChanges(window, s_state);
    AddMenuItems(mainForm, s_state);
}

// Shows the system's properties window for all files together. Each file becomes a shell item
// list, the lists an item array, and that a data object; a failure at any step throws with the
// system's error text.
void ShowFilePropertiesDialog(const filesources::IFileSourceRef&, const filesources::TFiles& files)
{
    if (files.GetCount() == 0)
        return;
    const auto check = [](HRESULT result)
    {
        if (FAILED(result))
            throw rtl::Exception(foundation::GetSystemErrorText(static_cast<uint32_t>(result)));
    };
    std::vector<PIDLIST_ABSOLUTE> items;
    // Declared before the loop, so that the lists already made are freed when a later path can't
    // be parsed. It refers to the vector and thus sees the items added afterwards.
    struct TFreeItems
    {
        std::vector<PIDLIST_ABSOLUTE>& items;
        ~TFreeItems()
        {
            for (PIDLIST_ABSOLUTE item : items)
                ::CoTaskMemFree(item);
        }
    } freeItems{items};
    for (const filesources::TFile* file : files)
    {
        PIDLIST_ABSOLUTE item = nullptr;
        check(::SHParseDisplayName(WideFromUtf8(file->GetFullPath()).c_str(), nullptr, &item, 0, nullptr));
        items.push_back(item);
    }
    IShellItemArray* array = nullptr;
    check(::SHCreateShellItemArrayFromIDLists(static_cast<UINT>(items.size()),
                                              const_cast<PCIDLIST_ABSOLUTE_ARRAY>(items.data()), &array));
    // Owned only after the check has passed, so Release is never called on a null pointer.
    const std::unique_ptr<IShellItemArray, void (*)(IShellItemArray*)> arrayOwner(array, [](IShellItemArray* p)
                                                                                  { p->Release(); });
    IDataObject* data = nullptr;
    check(array->BindToHandler(nullptr, BHID_DataObject, IID_IDataObject, reinterpret_cast<void**>(&data)));
    const std::unique_ptr<IDataObject, void (*)(IDataObject*)> dataOwner(data, [](IDataObject* p) { p->Release(); });
    check(::SHMultiFileProperties(data, 0));
}

void InstallFilePropertiesDialog()
{
    // Hooks are set as a whole set, so the current one is taken out, given its new member and put
    // back. Passing a fresh set would clear the other hooks.
    filesources::TExecuteOperationHooks hooks = filesources::SetExecuteOperationHooks({});
    hooks.showFilePropertiesDialog = &ShowFilePropertiesDialog;
    filesources::SetExecuteOperationHooks(std::move(hooks));
}

void CopyNetNamesToClip(const filesources::TFiles& files)
{
    // Returning here leaves the clipboard's content alone when there are no files.
    if (files.GetCount() == 0)
        return;
    std::vector<std::string> paths;
    for (const filesources::TFile* file : files)
        paths.push_back(file->GetFullPath());
    framework::SetClipboardText(JoinNetNames(paths, &foundation::ExpandToUncPath));
}

void MapNetworkDrive(const framework::Form& owner, const std::function<void(const std::string& root)>& chooseRoot)
{
    NETRESOURCEW resource{};
    resource.dwType = RESOURCETYPE_DISK;
    CONNECTDLGSTRUCTW dialog{};
    dialog.cbStructure = sizeof(dialog);
    dialog.hwndOwner = owner.Handle();
    dialog.lpConnRes = &resource;
    dialog.dwFlags = CONNDLG_USE_MRU;
    // A result of -1 means the user cancelled and is passed over in silence; other errors are
    // shown.
    const DWORD result = ::WNetConnectionDialog1W(&dialog);
    if (result == NO_ERROR)
    {
        // Windows counts drives from 1 for A, so Z is 26, and gives -1 for a connection without a
        // drive letter. The signed cast keeps that -1, and chooseRoot is called only when there is
        // a root.
        if (const auto root = NetworkDriveRoot(static_cast<int32_t>(dialog.dwDevNum)))
            chooseRoot(*root);
    }
    else if (result != static_cast<DWORD>(-1))
        MsgError(foundation::GetSystemErrorText(result));
}

void DisconnectNetworkDrive(const framework::Form& owner)
{
    const DWORD result = ::WNetDisconnectDialog(owner.Handle(), RESOURCETYPE_DISK);
    // As with mapping, -1 is the user's cancel and not an error to report.
    if (result != NO_ERROR && result != static_cast<DWORD>(-1))
        MsgError(foundation::GetSystemErrorText(result));
}

void CreateShortcutForFiles(bool bothPanelsLocal, const filesources::TFiles& files, const std::string& targetFolder)
{
    if (!bothPanelsLocal)
    {
        MsgWarning(rsmsgerrnotsupported.Str());
        return;
    }
    if (files.GetCount() == 0)
        return;
    // The shortcut is made for the first file alone, however many are passed.
    const filesources::TFile& first = *files[0];
    std::string linkName = ProposedShortcutName(targetFolder, first.GetName());
    if (!ShowInputQuery(rsmnucreateshortcut.Str(), "", linkName))
        return;
    // The name is checked after the user has edited it, so the question concerns the file that
    // would really be replaced.
    if (foundation::FileExists(linkName) && !MsgYesNo(ShortcutOverwriteQuestion(linkName)))
        return;
    foundation::CreateShortcut(first.GetFullPath(), linkName);
}

bool ShowOpenIconDialog(std::string& fileName, const TOpenIconDialogs& dialogs)
{
    std::string path;
    int32_t iconIndex = 0;
    const bool reference = SplitIconFileName(fileName, path, iconIndex);
    bool chosen = false;
    // A text that splits into file and icon index already names its file, so no picture dialog
    // comes first. A plain name starts with that dialog instead.
    if (reference)
    {
        fileName = path;
        chosen = true;
    }
    else
        chosen = dialogs.openPicture(fileName);
    // An executable leads to the icon picker, whether it was referenced or just chosen, and the
    // picked index is joined to its name. For a reference to another kind of file the picture
    // dialog opens now, and its answer becomes the result.
    if (dialogs.isPortableExecutable(fileName))
    {
        const bool picked = dialogs.shellIconPicker
                                ? dialogs.shellIconPicker(fileName, iconIndex)
                                : filesources::shell::PickIconFromFile(::GetActiveWindow(), fileName, iconIndex);
        if (picked)
            fileName = JoinIconFileName(fileName, iconIndex);
    }
    else if (reference)
        chosen = dialogs.openPicture(fileName);
    return chosen;
}

namespace
{

TShellContextMenuFactory& ContextMenuFactory()
{
    // A local static is created on first use, so a setter can be called at any point of program
    // start. The reference returned lets the setters assign to it.
    static TShellContextMenuFactory s_factory;
    return s_factory;
}

TVirtualDriveMenu& VirtualDriveMenu()
{
    static TVirtualDriveMenu s_menu;
    return s_menu;
}

} // namespace

// Replaces both entries, so a menu given earlier to SetVirtualDriveMenu is lost unless it is
// passed again.
void SetShellContextMenuFactory(TShellContextMenuFactory factory, TVirtualDriveMenu virtualDriveMenu)
{
    ContextMenuFactory() = std::move(factory);
    VirtualDriveMenu() = std::move(virtualDriveMenu);
}

void SetVirtualDriveMenu(TVirtualDriveMenu virtualDriveMenu)
{
    VirtualDriveMenu() = std::move(virtualDriveMenu);
}

bool HasShellContextMenuFactory()
{
    return static_cast<bool>(ContextMenuFactory());
}

void ShowContextMenu(framework::Control* parent, std::unique_ptr<filesources::TFiles> files, int32_t x, int32_t y,
                     bool background, std::function<void()> closeEvent, int32_t menuKind)
{
    // Null and empty differ: an empty list shows nothing, while null goes on to the factory and
    // stands for the recycle bin. On the early returns `closeEvent` isn't called.
    if (files && files->GetCount() == 0)
        return;
    if (!ContextMenuFactory())
        return;
    // The one menu shown at a time; it goes once it has closed.
    const std::unique_ptr<IShellContextMenu> menu =
        ContextMenuFactory()(parent, std::move(files), background, menuKind, std::move(closeEvent));
    if (menu)
        menu->PopUp(x, y);
}

void ShowDriveContextMenu(framework::Control* parent, const foundation::TDrive& drive, int32_t x, int32_t y,
                          std::function<void()> closeEvent)
{
    // Virtual drives have a menu of their own and must not reach the shell's; with none set,
    // nothing is shown.
    if (drive.DriveType == foundation::dtVirtual)
    {
        if (VirtualDriveMenu())
            VirtualDriveMenu()(drive, x, y, std::move(closeEvent));
        return;
    }
    auto files = std::make_unique<filesources::TFiles>(drive.Path);
    // The shell menu works on files, so the drive's root is wrapped as a single one. It is marked
    // as a directory and device because no file listing supplies its attributes.
    auto file = std::make_unique<filesources::TFile>(std::string_view{});
    file->SetFullPath(drive.Path);
    file->SetAttributesProperty(
        filesources::TFileAttributesProperty::CreateOSAttributes(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
    files->Add(std::move(file));
    ShowContextMenu(parent, std::move(files), x, y, false, std::move(closeEvent), 0);
}

void ShowRecycleBinContextMenu(framework::Control* parent, int32_t x, int32_t y, std::function<void()> closeEvent)
{
    // The list has to be null here; an empty one would end at the first test in ShowContextMenu.
    ShowContextMenu(parent, nullptr, x, y, false, std::move(closeEvent), 0);
}

} // namespace controls
