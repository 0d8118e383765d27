// The shell's context menu for files, a drive, the recycle bin or a folder's background, merged with
// the program's own items (sorting and refresh on the background; viewer, editor, shell, terminal and
// association actions on files), and the command the user picks carried out: through the shell, by the
// program's own actions (rename, cut, copy, new folder), or on a `TShellThread` (paste, delete).
// The program reaches in through `TShellMenuHost`, which start-up fills; tests fill it with their own.
// Main thread only, one menu object at a time.
#pragma once

#include "config/FileAssociations.h"
#include "controls/OSFormHelpers.h"
#include "filesources/File.h"
#include "filesources/shell/ComPtr.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

#include <shobjidl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace filesources::shell
{

RTL_DECLARE_EXCEPTION(EContextMenuException, rtl::Exception);

inline constexpr UINT kLastShellCommand = 0xFFF;
inline constexpr UINT kFirstOwnItem = 4096;
inline constexpr UINT kSubMenuItem = 333;
// The shell's copy engine when the user cancelled.
inline constexpr HRESULT kCopyEngineCancelled = static_cast<HRESULT>(0x80270000);

// The settings of the node InternalAssociations and the external tools the own items follow.
struct TShellMenuSettings
{
    bool expandedContextMenu = false;
    bool defaultContextActions = true;
    bool executeViaShell = false;
    bool openSystemWithTerminalClose = false;
    bool openSystemWithTerminalStayOpen = false;
    bool includeFileAssociation = false;
    bool externalViewerEnabled = false;
    bool externalEditorEnabled = false;
    int iconSize = 16;
};

// What the menu asks of the program. Unset members do nothing (or answer false / empty).
struct TShellMenuHost
{
    std::function<TShellMenuSettings()> settings;
    // The file types' actions (`TExts.CollectFileActions`) appended to the list.
    std::function<void(const TFile& file, config::TExtActionList& actions, bool allTypes)> collectFileActions;
    // The main window's command captions and commands (`IFormCommands`).
    std::function<std::string(const std::string& command)> commandCaption;
    std::function<void(const std::string& command)> executeCommand;
    // The main window's actions by name ("actRename", "actRenameOnly", "actCutToClipboard",
    // "actCopyToClipboard", "actMakeDir").
    std::function<void(const std::string& action)> runAction;
    // Whether the active panel's source is the local file system's own class.
    std::function<bool()> activePanelIsFileSystem;
    // The active panel reads its current path again; with `unlessWatched` not when it watches it.
    std::function<void(bool unlessWatched)> reloadActivePanel;
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> inputQuery;
    std::function<void(const std::string& text)> setClipboardText;
    std::function<void(const std::string& text)> showError;
    // The error box of an own action that failed; unset: the system's message box.
    std::function<void(const std::string& caption, const std::string& text)> showCommandError;
    // Runs a chosen own action later, from the application's asynchronous call queue.
    std::function<void(std::function<void()> call)> queueCall;
    // `ProcessExtCommand` with no file and both terminal flags off.
    std::function<bool(const std::string& command, const std::string& parameters, const std::string& startPath)>
        processExtCommand;
    // A bitmap of a command's icon ("cm_fileassoc", "cm_runterm") or of an icon index, at the icon size;
    // the menu owns what it gets. Null: no bitmap.
    std::function<HBITMAP(const std::string& command, int size)> commandBitmap;
    std::function<HBITMAP(int iconIndex, int size)> iconBitmap;
    // The tracking loop; unset: TrackPopupMenu. Returns the chosen identifier, 0 when dismissed.
    std::function<UINT(HMENU menu, int x, int y, HWND owner)> trackMenu;
    // The shell's menu; unset: GetShellContextMenu.
    std::function<TComPtr<IContextMenu>(HWND parent, const TFiles* files, bool background)> shellMenu;
    // Starts the shell's verb on a thread of its own; unset: a `TShellThread`.
    std::function<void(HWND parent, const TComPtr<IContextMenu>& menu, const std::string& verb)> startShellThread;
    // The volume's label and its change; unset: the system's calls. The change returns the system's
    // error code, 0 on success.
    std::function<std::string(const std::string& root)> volumeLabel;
    std::function<uint32_t(const std::string& root, const std::string& label)> changeVolumeLabel;
    // Whether Shift is held; unset: the keyboard state.
    std::function<bool()> shiftHeld;
};

void SetShellMenuHost(TShellMenuHost host);
TShellMenuHost& MutableShellMenuHost();

// The parameters of an own item for one file: its quoted path, taken literally by the command
// expansion (a "%" in a file name expands nothing).
std::string LiteralPathParameter(const std::string& path);

// The shell's menu for the recycle bin (null files), a drive, a folder's background or files; null
// when the shell gives none. Shell failures raise EOleError.
TComPtr<IContextMenu> GetShellContextMenu(HWND parent, const TFiles* files, bool background);

class TShellContextMenu final : public controls::IShellContextMenu
{
public:
    // Takes the files (null: the recycle bin); fills the menu with the shell's items unless
    // `actionsOnly`. Raises EContextMenuException.
    TShellContextMenu(HWND parent, std::unique_ptr<TFiles> files, bool background, bool actionsOnly);
    ~TShellContextMenu() override;
    TShellContextMenu(const TShellContextMenu&) = delete;
    TShellContextMenu& operator=(const TShellContextMenu&) = delete;

    // Adds the program's items, tracks the menu and carries out the choice; raises
    // EContextMenuException. `onClose` runs at the end in every case.
    void PopUp(int32_t x, int32_t y) override;

    std::function<void()> onClose;

    HMENU Menu() const noexcept { return m_menu; }
    IContextMenu* ShellMenu() const noexcept { return m_shellMenu.Get(); }

private:
    void AddBackgroundItems();
    void AddFileItems();
    void FillActionsMenu(HMENU menu, const TFile& file);
    void InsertAction(HMENU menu, UINT& position, std::unique_ptr<config::TExtActionCommand> action,
                      const std::string& caption, HBITMAP bitmap);
    void CarryOut(UINT command);
    void CarryOutShellCommand(UINT command);
    void CarryOutOwnItem(UINT command);
    void RenameVolume(const TFile& drive);
    void CopyAsPath();
    void InvokeShellCommand(UINT command, const std::string& verb);
    void FreePopupState();

    HWND m_parent;
    std::unique_ptr<TFiles> m_files;
    bool m_background;
    bool m_actionsOnly;
    TComPtr<IContextMenu> m_shellMenu;
    HMENU m_menu = nullptr;
    HMENU m_subMenu = nullptr;
    bool m_subMenuInserted = false;
    config::TExtActionList m_actions;
    std::vector<HBITMAP> m_bitmaps; // the own items' bitmaps of this popup
};

// The shell's "paste" into the folder, on a `TShellThread`; nothing when the shell gives no menu.
void ShellPasteFromClipboard(HWND parent, const std::string& folder);

// The factory of the panels' menus and the file clipboard's shell paste. Start-up calls it once.
void InstallShellContextMenu();
bool ShellContextMenuInstalled();

} // namespace filesources::shell
