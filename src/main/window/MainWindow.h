// The two-panel main window: its controls from top to bottom, the two file-view notebooks, the
// accessors through which every other part reaches the panels, the 216 actions that run their
// commands through the command table, and its end: the close question, the close handler that saves
// and ends the program once no file operation runs any more, and the teardown.
#pragma once

#include "config/Histories.h"
#include "controls/OSForms.h"
#include "filesources/FileSource.h"
#include "foundation/OperationLog.h"
#include "main/commands/IFormCommands.h"
#include "main/window/WindowState.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Color.h"
#include "platform/framework/Form.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{
class Action;
class ActionList;
class DragObject;
class Button;
class ComboBox;
class HintWindow;
enum class DragState;
struct MouseEvent;
class ImageList;
class Label;
class LogView;
class MainMenu;
class MenuItem;
class PageControl;
class PaintBox;
class Panel;
class PopupMenu;
class ShellTreeView;
class SpeedButton;
class Splitter;
class TabSheet;
class Timer;
class TrayIcon;
} // namespace framework
namespace fileviews
{
class TFileView;
class TFileViewNotebook;
enum TChangePathReason : int32_t;
class TFileViewPage;
class TDropParams;
enum TDropOperation : int32_t;
} // namespace fileviews
namespace commands
{
class TMainCommands;
struct TMenuPlacement;
} // namespace commands
namespace controls
{
class TCustomPtyDevice;
class TOperationsPanel;
class TVirtualTerminal;
} // namespace controls
namespace config
{
struct TMainSettings;
struct THistories;
class TDirectoryHotlist;
class IFavoriteTabsHost;
class TFavoriteTabsList;
using TTabsCleared = unsigned;
} // namespace config
namespace foundation
{
class TXmlConfig;
}
namespace xml
{
class Element;
}
namespace filesources
{
class TOperationsManager;
class TOperationsManagerItem;
enum TOperationManagerEvent : uint8_t;
} // namespace filesources
namespace rtl
{
class TStringList;
}
namespace drives
{
class TDrivesList;
enum TDriveWatcherEvent : int;
} // namespace drives
namespace foundation
{
struct TDrive;
}
namespace toolbar
{
class TLUXToolBar;
class TLUXToolButton;
class TLUXToolItem;
class TLUXNormalItem;
class TLUXCommandItem;
class TLUXProgramItem;
} // namespace toolbar
namespace startup
{
struct TCommandLineParams;
class TUniqueInstance;
} // namespace startup

namespace mainwindow
{

class TCopyMoveRunner;
class TMainWindowCommandTarget;
class TOperationsShutdown;
class TDrivesListPopup;
struct TFreeSpaceData;
struct TFreeSpaceLink;

// Makes the view a new tab shows: placed on `parent` (a notebook page), on `fileSource` at `path`.
// Start-up sets the view kind of the program; null when no view can be made (the page stays empty).
using TCreateFileViewFunction = std::function<fileviews::TFileView*(
    framework::Control& parent, const filesources::IFileSourceRef& fileSource, std::string_view path)>;
void SetCreateFileViewFunction(TCreateFileViewFunction create);
fileviews::TFileView* CreateFileView(framework::Control& parent, const filesources::IFileSourceRef& fileSource,
                                     std::string_view path);

// The view kinds a stored tab names; each is made from its configuration node by the function start-up
// sets (null: no view, and the tab is dropped).
enum class TFileViewKind
{
    Columns,
    Brief,
    Thumbnails,
};
using TCreateFileViewFromConfigFunction =
    std::function<fileviews::TFileView*(TFileViewKind kind, framework::Control& parent, foundation::TXmlConfig& config,
                                        xml::Element* node, bool delayLoad)>;
void SetCreateFileViewFromConfigFunction(TCreateFileViewFromConfigFunction create);

// What start-up gives the window. Settings and histories live as long as the window.
struct TMainWindowEnvironment
{
    // Null: the defaults.
    config::TMainSettings* settings = nullptr;
    config::THistories* histories = nullptr;
    // Null: the program's manager.
    filesources::TOperationsManager* operations = nullptr;
    // The main configuration the window position lives in (and older versions' tabs); null: none.
    foundation::TXmlConfig* mainConfig = nullptr;
    // Writes the tabs, the window position, the tool bars and the main configuration.
    std::function<void()> saveMainState;
    // Ends the message loop; empty: the application's Terminate.
    std::function<void()> terminate;
    // The directory hot list of the panels' hot-list buttons; null: an empty one.
    config::TDirectoryHotlist* hotlist = nullptr;
    // The favourite tab sets of the tab menus and commands; null: none.
    config::TFavoriteTabsList* favoriteTabs = nullptr;
};

// The function-key bar's commands, and the captions its keys had when the window was built.
struct TFunctionButton
{
    std::string caption;
    std::string_view command;
};
extern std::array<TFunctionButton, 8> FunctionButtons;

// Start-up: the window's hot-key category "Main" for the command registry, first of all.
void RegisterMainWindowCommands();

class TfrmMain
    : public controls::TAloneForm
    , public commands::IFormCommandsOwner
{
public:
    explicit TfrmMain(TMainWindowEnvironment environment = {});
    ~TfrmMain() override;

    // The view of the active page of each notebook; null when the notebook has no active page or
    // the page holds no view yet.
    fileviews::TFileView* FrameLeft() const;
    fileviews::TFileView* FrameRight() const;
    fileviews::TFileView* ActiveFrame() const;
    fileviews::TFileView* NotActiveFrame() const;
    fileviews::TFileViewNotebook* ActiveNotebook() const;
    fileviews::TFileViewNotebook* NotActiveNotebook() const;
    // Every page's view, left notebook first, in page order.
    void ForEachView(const std::function<void(fileviews::TFileView&)>& visit) const;
    // The current path of every page's view, left notebook first.
    void CollectOpenedPaths(rtl::TStringList& paths) const;
    fileviews::TFileViewNotebook& CreateNotebook(framework::Control& parent, int32_t side);
    // Gives a view the window's handlers of its path changes, activation and list changes.
    void AssignFileViewEvents(fileviews::TFileView& view);

    commands::TMainCommands& Commands() const noexcept { return *m_commands; }
    // The main configuration document; null in a window made without one.
    foundation::TXmlConfig* MainConfig() const noexcept { return m_environment.mainConfig; }
    // The table the actions run through: Commands, unless another one was set (null: Commands again).
    void SetCommandTable(commands::IFormCommands* table) noexcept { m_commandTable = table; }
    commands::IFormCommands& CommandTable() const noexcept;
    // The hot keys run their commands through the same table as the actions.
    commands::IFormCommands& OwnedFormCommands() override { return CommandTable(); }
    // "actCopy" runs "cm_Copy" without parameters; the result is not looked at.
    void actExecute(framework::Action& action);

    // The close question: also the system's query before a log-off.
    void FormCloseQuery(bool& canClose);
    // Saves and ends the program once every file operation has ended. When the session ends it
    // waits here, the window serving the operations' calls, since the process may end on return.
    void frmMainClose(framework::CloseAction& action, bool sessionEnding = false);
    void frmMainShow();
    // Whether the close handler waits for stopped operations to end.
    bool WaitingForOperations() const noexcept;

    const config::TMainSettings& Settings() const noexcept { return *m_settings; }
    // The settings the commands change (the tool bar, the main menu, the separate tree).
    config::TMainSettings& EditSettings() const noexcept { return *m_settings; }
    config::THistories* Histories() const noexcept { return m_environment.histories; }

    // State.
    double PanelsSplitterPercent = 50.0;
    // 0 the left panel, 1 the right one.
    int32_t SelectedPanel = 0;
    bool HiddenToTray = false;
    bool RestoringFromTray = false;
    bool ResizingFilePanels = false;
    std::string MainTitle;
    fileviews::TFileViewNotebook* LeftNotebook = nullptr;
    fileviews::TFileViewNotebook* RightNotebook = nullptr;

    // Controls, top to bottom.
    toolbar::TLUXToolBar* MainToolBar = nullptr;
    framework::Panel* TreePanel = nullptr;
    framework::Splitter* TreeSplitter = nullptr;
    framework::Panel* pnlMain = nullptr;
    framework::Panel* pnlDisk = nullptr;
    framework::Panel* pnlDskLeft = nullptr;
    framework::Panel* pnlDskRight = nullptr;
    framework::Panel* pnlNotebooks = nullptr;
    framework::Panel* pnlLeft = nullptr;
    toolbar::TLUXToolBar* MiddleToolBar = nullptr;
    framework::Panel* pnlRight = nullptr;
    framework::Panel* MainSplitter = nullptr;
    framework::Panel* pnlDiskLeftInner = nullptr;
    framework::Panel* pnlDiskRightInner = nullptr;
    framework::Panel* pnlLeftTools = nullptr;
    framework::Panel* pnlRightTools = nullptr;
    framework::SpeedButton* btnLeftDrive = nullptr;
    framework::SpeedButton* btnLeftHome = nullptr;
    framework::SpeedButton* btnLeftUp = nullptr;
    framework::SpeedButton* btnLeftRoot = nullptr;
    framework::SpeedButton* btnLeftDirectoryHotlist = nullptr;
    framework::SpeedButton* btnLeftEqualRight = nullptr;
    framework::SpeedButton* btnRightDrive = nullptr;
    framework::SpeedButton* btnRightHome = nullptr;
    framework::SpeedButton* btnRightUp = nullptr;
    framework::SpeedButton* btnRightRoot = nullptr;
    framework::SpeedButton* btnRightDirectoryHotlist = nullptr;
    framework::SpeedButton* btnRightEqualLeft = nullptr;
    framework::Panel* PanelAllProgress = nullptr;
    framework::Splitter* ConsoleSplitter = nullptr;
    framework::Panel* pnlCommand = nullptr;
    framework::Panel* pnlCmdLine = nullptr;
    framework::Label* lblCommandPath = nullptr;
    framework::ComboBox* edtCommand = nullptr;
    framework::PageControl* nbConsole = nullptr;
    framework::TabSheet* pgConsole = nullptr;
    framework::Splitter* LogSplitter = nullptr;
    framework::LogView* seLogWindow = nullptr;
    framework::Panel* pnlKeys = nullptr;
    framework::Button* btnF3 = nullptr;
    framework::Button* btnF4 = nullptr;
    framework::Button* btnF5 = nullptr;
    framework::Button* btnF6 = nullptr;
    framework::Button* btnF7 = nullptr;
    framework::Button* btnF8 = nullptr;
    framework::Button* btnF9 = nullptr;
    framework::Button* btnF10 = nullptr;

    // Non-visual.
    framework::MainMenu* mnuMain = nullptr;
    framework::ActionList* actionLst = nullptr;
    framework::PopupMenu* pmHotList = nullptr;
    framework::PopupMenu* pmDirHistory = nullptr;
    framework::PopupMenu* pmToolBar = nullptr;
    framework::PopupMenu* pmContextMenu = nullptr;
    framework::PopupMenu* pmColumnsMenu = nullptr;
    framework::PopupMenu* pmSplitterPercent = nullptr;
    framework::PopupMenu* pmDropMenu = nullptr;
    framework::PopupMenu* pmTabMenu = nullptr;
    framework::PopupMenu* pmTrayIconMenu = nullptr;
    framework::PopupMenu* pmLogMenu = nullptr;
    framework::PopupMenu* pmFavoriteTabs = nullptr;
    framework::TrayIcon* MainTrayIcon = nullptr;
    framework::Timer* Timer = nullptr;
    // The drives of the drive bars; filled with them.
    std::unique_ptr<drives::TDrivesList> DrivesList;

    // --- Active panel and file-view events (MainWindowEvents.cpp) ---
    // Selects the panel (0 left, 1 right) and gives its view the focus.
    void SetActiveFrame(int32_t panel);
    // Selecting the selected panel changes nothing, not even the caption.
    void SetSelectedPanel(int32_t panel);
    void FocusFileView(fileviews::TFileView& view);
    // The four handlers every view of the window gets. Before a path change: true lets the view move;
    // a null source skips the steps that need one.
    bool FileViewBeforeChangePath(fileviews::TFileView& fileView, const filesources::IFileSourceRef& newFileSource,
                                  fileviews::TChangePathReason mode, const std::string& newPath);
    void FileViewAfterChangePath(fileviews::TFileView& fileView);
    void FileViewActivate(fileviews::TFileView& fileView);
    void FileViewFilesChanged(fileviews::TFileView& fileView);
    // The switch to and from a plug-in's own columns: false when it replaced the view (then named by
    // `fileView`) and carried the change out on the new one.
    bool FileViewAutoSwitch(const filesources::IFileSourceRef& fileSource, fileviews::TFileView*& fileView,
                            fileviews::TChangePathReason mode, const std::string& path);
    // Checks the view-kind action of the active view.
    void UpdateViewTypeActions();
    // The active folder in the caption, by Behaviours/ShowCurDirTitleBar.
    void UpdateCaption();
    // The folders visited on the local file system, most recent first, at most 256: the folder
    // history of the histories (the window's own list when it was given none).
    config::THistoryList& DirectoryHistory();
    // The active panel's folder, without trailing separator, that synchronous navigation started from.
    std::string SyncNavigationBase;
    // The last synchronous step of the active panel went up to its parent.
    bool SyncNavigationUp = false;

private:
    // Replaced views are freed from the message queue: they are still on the call stack.
    void FileViewFreeAsync(std::unique_ptr<framework::Component> view);
    // Filled by the folder tree and the command line.
    void SyncTreeToActivePath();
    void UpdateCommandLinePath();
    // The built-in terminal follows the focused view's folder.
    void ChangeTerminalDirectory(const std::string& path);
    config::THistoryList m_directoryHistory;
    // --- end of active panel and file-view events ---

private:
    // --- Window layout update (MainWindowLayout.cpp); it ends public, as the class began ---
    void BuildLayoutControls();
    void LoadToolbar(toolbar::TLUXToolBar& bar);
    bool m_viewInitialized = false;

protected:
    void ScaleForDpi(int newDpi) override;

public:
    // Applies the settings of everything the user can arrange (orientation, tool bars, drive bars and
    // drive-info row, command line, log, function keys, tabs) in one layout pass.
    void UpdateWindowView();
    void UpdateNotebookOptions(fileviews::TFileViewNotebook& notebook);
    void UpdateFunctionKeyBarHeight();
    void pnlNotebooksResize();
    void pnlLeftResize();
    void pnlRightResize();
    void lblDriveInfoResize(framework::Label& label);
    // The folder tree; SyncTreeToActivePath stands with the events.
    void UpdateShellTree();
    void UpdateTreeHiddenFiles();
    // Once, after the window's first handle is made.
    void LoadActionIcons();
    void LoadHotListIcons();
    // False until the first UpdateWindowView has ended.
    bool ViewInitialized() const noexcept { return m_viewInitialized; }
    // The drive bars, in pnlDskLeft/pnlDskRight or in the panels' inner holders by the layout.
    toolbar::TLUXToolBar* dskLeft = nullptr;
    toolbar::TLUXToolBar* dskRight = nullptr;
    framework::Label* lblLeftDriveInfo = nullptr;
    framework::Label* lblRightDriveInfo = nullptr;
    framework::PaintBox* pbxLeftDrive = nullptr;
    framework::PaintBox* pbxRightDrive = nullptr;
    framework::ImageList* imgLstActions = nullptr;
    framework::ImageList* imgLstDirectoryHotlist = nullptr;
    // --- end of window layout update ---

    // --- Tabs and window state kept between runs (MainWindowTabs.cpp) ---
    // A view on `page` from its configuration at `node`, of the kind `typeName` names; every name but
    // "brief" and "thumbnails" makes a columns view (a name that is none of the three is logged).
    fileviews::TFileView* CreateFileView(std::string_view typeName, fileviews::TFileViewPage& page,
                                         foundation::TXmlConfig& config, xml::Element* node);
    // Writes the notebook below `branch` as "Left" (the left notebook) or "Right", replacing what was there.
    void SaveTabsXml(foundation::TXmlConfig& config, xml::Element* branch, fileviews::TFileViewNotebook& notebook,
                     bool saveHistory);
    void SaveTabsXml(foundation::TXmlConfig& config, std::string_view branch, fileviews::TFileViewNotebook& notebook,
                     bool saveHistory);
    // Appends the tabs stored at `node` (null: none) to the notebook; an empty notebook then gets the
    // default tab, on `defaultFolder` when one is given.
    void LoadTabsFromNode(foundation::TXmlConfig& config, xml::Element* node, fileviews::TFileViewNotebook& notebook,
                          std::string_view defaultFolder = {});
    // Loads side `source` (0 "Left", 1 "Right") stored below `branch` into the notebooks `destination`
    // names, first closing those `keep` doesn't name and `cleared` doesn't hold (side codes of the
    // favourite tabs: 0 left, 1 right, 2 active, 3 inactive, 4 both, 5 none).
    void LoadTabsXml(foundation::TXmlConfig& config, xml::Element* branch, int32_t source, int32_t destination,
                     int32_t keep, config::TTabsCleared& cleared);
    void LoadTabsXml(foundation::TXmlConfig& config, std::string_view branch, int32_t source, int32_t destination,
                     int32_t keep, config::TTabsCleared& cleared);
    // The tabs, the window position and the whole configuration; the tabs also when their saving is off
    // with `forceTabs`.
    void SaveMainState(bool forceTabs);
    // -1 nothing done, 0 closed, 1 kept, 2 the user cancelled, 3 closed and the user chose All.
    // `confirmMode` 0 asks for a locked page when the tab options say so, 1 always, others never.
    int RemovePage(fileviews::TFileViewNotebook& notebook, int index, bool closeLocked = true, int confirmMode = 0,
                   bool showAll = false);
    // "MainWindow/Position" of the main configuration.
    void LoadWindowState();
    void SaveWindowState();
    // Ignores a value outside 0..100 (and NaN).
    void SetMainSplitterPercent(double value);
    // What the favourite tab sets need of the window.
    config::IFavoriteTabsHost& FavoriteTabsHost();
    // The favourite tab sets; null for none.
    config::TFavoriteTabsList* FavoriteTabsList() const noexcept { return m_environment.favoriteTabs; }
    // pmFavoriteTabs rebuilt with the sets and the save, re-save, reload and configure items, placed so.
    void ShowFavoriteTabsMenu(const commands::TMenuPlacement& placement);
    // A set entry of pmFavoriteTabs: loads or re-saves the set its tag names.
    void OnFavoriteTabsMenuItemClick(int32_t tag);
    // The restored window's bounds, kept while the window is maximised or minimised.
    const TWindowRect& NormalBounds() const noexcept { return m_normalBounds; }
    // Normal or maximised: the state the window restores to.
    framework::WindowState LastWindowState{};

protected:
    void CreateHandle() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The system switched between light and dark.
    void ThemeChanged();

private:
    void WMMove();
    // False when the message is to be dropped.
    bool WMSize(unsigned width, unsigned height);
    void WindowBoundsChanged();
    std::unique_ptr<config::IFavoriteTabsHost> m_favoriteTabsHost;
    TWindowRect m_normalBounds;
    int m_pendingBoundsUpdates = 0;
    bool m_boundsMoved = false;
    bool m_boundsSized = false;
    bool m_firstHandleMade = false;
    // From WM_DESTROY on the moves and sizes of the going window are no bounds to keep.
    bool m_handleGoing = false;
    // --- end of tabs and window state ---

public:
    // --- Drives, drive bars and free space (MainWindowDrives.cpp) ---
    // Rebuilds the drives list and what shows it: the drives popup and the drive bars.
    void UpdateDriveList();
    void UpdateDriveToolbar(toolbar::TLUXToolBar& bar);
    // The index in DrivesList of the drive holding a location, or -1.
    int FindDriveIndex(std::string_view address, std::string_view path) const;
    // The pressed drive button of a bar and the drive buttons follow the views.
    void UpdateDriveBarSelection(toolbar::TLUXToolBar& bar, fileviews::TFileView* view);
    void UpdateDriveButton(framework::SpeedButton& button, fileviews::TFileView* view);
    void UpdateSelectedDrive(fileviews::TFileViewNotebook& notebook);
    void UpdateDriveSelections();
    // Opens the drive in the panel (0 left, 1 right).
    void SetPanelDrive(int32_t panel, const foundation::TDrive* drive, bool activate);
    // The drives popup under the panel's drive button.
    void ShowDrivesList(int32_t panel);
    // Starts the query of the panel's free space on a thread of its own; `clear` empties the shown
    // figures first.
    void UpdateFreeSpace(int32_t panel, bool clear);
    // The free-space bar of `sender` (its tag the used percentage, -1 for none); also the options
    // dialog's preview.
    static void PaintDriveFreeBar(framework::Control& sender, framework::Canvas& canvas, bool gradient,
                                  framework::Color colorNormal, framework::Color colorThreshold,
                                  framework::Color colorBackground);
    void DriveWatcherEvent(drives::TDriveWatcherEvent event, const foundation::TDrive* drive);
    TDrivesListPopup* DrivesListPopup = nullptr;
    // Set while the window is minimised; the window-state handler rebuilds the list once it is back.
    bool DrivesChangedWhileMinimized = false;

    // A volume's free and total bytes as a file source answers them; runs on the query's own thread.
    using TFreeSpaceQuery = std::function<bool(filesources::IFileSource& source, const std::string& path,
                                               int64_t& freeBytes, int64_t& totalBytes)>;
    // Replaces how the free space is asked (empty: the file source's own answer), for tests.
    static void SetFreeSpaceQuery(TFreeSpaceQuery query);

    // Gets a mapped network drive's own icon off the main thread, a slow server holding up nothing,
    // and hands it to `deliver` on the main thread, queued under `owner`. Start-up sets it; unset,
    // network drives keep the stock icon.
    using TNetworkDriveIconDelivery =
        std::function<void(const foundation::TDrive& drive, std::unique_ptr<framework::Bitmap> icon)>;
    using TNetworkDriveIconLoader =
        std::function<void(const foundation::TDrive& drive, int size, framework::Color background,
                           TNetworkDriveIconDelivery deliver, const void* owner)>;
    static void SetNetworkDriveIconLoader(TNetworkDriveIconLoader loader);
    static bool HasNetworkDriveIconLoader();

private:
    // Creates the drives popup and hooks the drive buttons, the drive bars and the indicators.
    void BuildDriveControls();
    void FreeSpaceArrived(const TFreeSpaceData& data);
    // The popup of an open connection's drive: its key, and the disconnect of that connection.
    void ShowConnectionPopup(const foundation::TDrive& drive, int32_t x, int32_t y, std::function<void()> closed);
    void DisconnectConnectionByKey(const std::string& key);
    framework::PopupMenu* m_connectionPopup = nullptr;
    // One loader a network drive of the list, at the bars' glyph size.
    void StartNetworkDriveIconLoaders();
    void NetworkDriveIconArrived(const foundation::TDrive& drive, std::unique_ptr<framework::Bitmap> icon);
    void DrivesPopupSelect(int driveIndex, int32_t panel);
    void DrivesPopupClose();
    // Leaves the drive watcher's observers and revokes the link the pending free-space queries hold,
    // so that their results go nowhere.
    void EndDriveEvents() noexcept;
    std::shared_ptr<TFreeSpaceLink> m_freeSpaceLink;
    // The network drives' own icons by path, once their loaders have brought them.
    std::map<std::string, framework::Bitmap> m_networkDriveIcons;
    bool m_driveObserverAdded = false;
    // --- end of drives, drive bars and free space ---

public:
    // --- Command line and console (MainWindowCommandLine.cpp) ---
    bool IsCommandLineVisible() const;
    // Shows a temporary command line when the permanent one is off or hidden.
    void ShowCommandLine(bool focus);
    // Shows and focuses the command line and appends `text`, the caret at the end.
    void InsertIntoCommandLine(const std::string& text);
    // Runs the line in the active folder, empties the command line and returns to the panel.
    void RunCommandLine(bool runInTerminal);
    void ExecuteCommandLine(const std::string& line, bool runInTerminal);
    // Creates or frees the terminal and its pseudo console by Layout/TermWindow.
    void UpdateTerminal();
    void ToggleFullscreenConsole();
    // The configured-command runner (filesources::shell::ProcessExtCommand): parameters expanded, "cm_"
    // names run as commands, markers honoured, other programs start in `path`; false when nothing ran.
    bool ProcessExtCommand(const std::string& program, const std::string& parameters, const std::string& path,
                           bool runInTerminal);
    void TypeShortcutIntoCommandLine(unsigned shift, std::uint16_t& key);
    // The line as the active panel's archive or plug-in source's execute operation.
    void ExecuteInFileSource(const std::string& line);
    controls::TVirtualTerminal* Terminal() const noexcept { return m_terminal; }
    controls::TCustomPtyDevice* PseudoConsole() const noexcept { return m_pseudoConsole.get(); }

private:
    // Hooks the command line's and the form's key events; once, from the constructor.
    void InstallCommandLine();
    void edtCommandKeyDown(std::uint16_t& key, unsigned shift);
    void edtCommandExit();
    void FormKeyDown(std::uint16_t& key, unsigned shift);
    void FormKeyPress(std::string& character);
    void ConsoleSplitterMoved();
    bool PanelFocused() const;
    bool CommandLineEmpty() const;
    void SetCommandLineCaretAtEnd();
    void FreeTerminal() noexcept;
    controls::TVirtualTerminal* m_terminal = nullptr;
    std::unique_ptr<controls::TCustomPtyDevice> m_pseudoConsole;
    // --- end of command line and console ---

public:
    // --- Applying command-line parameters (MainWindowParams.cpp) ---
    // A record handed over by a later start of the program: the window comes back to the user, then
    // the record's paths open. Another process's paths only navigate: nothing named is opened or run.
    void OnUniqueInstanceMessage(startup::TUniqueInstance& sender, const startup::TCommandLineParams& params);
    // Out of the tray, or out of the minimised state into the one before it; then to the front.
    void RestoreWindow();
    // The left, right and active-panel paths (in new tabs with NewTab), the chosen panel, and the focus
    // to the active view.
    void ApplyCommandLineParams(startup::TCommandLineParams params);
    enum class TOpenPathIn
    {
        ActivePage,
        NewTab,
    };
    // Nothing for an empty path; a file opens its folder with the cursor on it.
    void OpenPathInNotebook(fileviews::TFileViewNotebook& notebook, std::string_view path, TOpenPathIn where);
    // The folder the command line's path for that side (0 left, 1 right) opens in the side's active
    // page (with `activeRight` the chosen panel), or empty: none named, none resolved, or new tabs.
    static std::string CommandLineFolder(const startup::TCommandLineParams& params, int side, bool activeRight);
    // A columns view on the local file system at `path`, on a new last page that becomes the active one.
    void OpenPathInNewTab(fileviews::TFileViewNotebook& notebook, std::string_view path);

    // --- end of applying command-line parameters ---

public:
    // --- Operation progress and log window (MainWindowProgress.cpp) ---
    // The operations manager's listener: the menu-bar progress items come with the first operation
    // and go with the last, every finished operation plays its sound, and the timer follows.
    void OperationManagerNotify(filesources::TOperationsManagerItem& item, filesources::TOperationManagerEvent event);
    void AllProgressOnUpdateTimer();
    // Whether the progress timer is to run now: a display of the progress is on and operations exist.
    bool ProgressTimerWanted() const;
    // The strip of operations in PanelAllProgress, made and freed by the setting; the timer follows.
    void UpdateOperationsStrip();
    // Shows or hides the log with its splitter, the splitter right above the log.
    void ShowLogWindow(bool show);
    // By the item's tag: 0 copy, 1 select all, 2 clear (the command), 3 hide.
    void miLogMenuClick(framework::MenuItem& sender);
    void seLogWindowSpecialLineColors(framework::LogView& sender, int line, bool& special, framework::Color& foreground,
                                      framework::Color& background);
    // The log's lines as they are drawn.
    struct TLogWindowLine
    {
        std::string text;
        int type = 0;
        framework::Color foreground = 0;
    };
    std::vector<TLogWindowLine> LogWindowLines() const;
    framework::MenuItem* mnuAllOperProgress = nullptr;
    framework::MenuItem* mnuAllOperStart = nullptr;
    framework::MenuItem* mnuAllOperPause = nullptr;
    framework::MenuItem* mnuAllOperStop = nullptr;
    framework::MenuItem* miLogCopy = nullptr;
    framework::MenuItem* miLogSelectAll = nullptr;
    framework::MenuItem* miLogClear = nullptr;
    framework::MenuItem* miLogHide = nullptr;

private:
    // The log view, the log menu and the menu-bar progress items; from BuildControls.
    void BuildMainMenu();
    void BuildProgressControls();
    // Registers the manager's listener and the log's host; once, from FormCreate.
    void InstallProgressEvents();
    void EndProgressEvents() noexcept;
    // The log's way into the window while the window exists.
    std::unique_ptr<foundation::LogWindowHost> m_logHost;
    controls::TOperationsPanel* m_operationsStrip = nullptr;
    bool m_progressListenerAdded = false;
    // --- end of operation progress and log window ---

public:
    // --- Copy and move from the window (MainWindowCopyMove.cpp) ---
    // The active panel's selection (or the file under the cursor) to `targetPath`: the other panel's
    // source, or the active panel's own when the path is empty. True when an operation was queued;
    // the selection is cleared then.
    bool CopyFiles(const std::string& targetPath, bool showDialog, int32_t queueIdentifier);
    bool MoveFiles(const std::string& targetPath, bool showDialog, int32_t queueIdentifier);
    // True when at least one operation was queued; the operations get clones of the list.
    bool CopyFileList(const filesources::IFileSourceRef& sourceFileSource,
                      const filesources::IFileSourceRef& targetFileSource, const filesources::TFiles& files,
                      const std::string& targetPath, bool showDialog, int32_t queueIdentifier);
    bool MoveFileList(const filesources::IFileSourceRef& sourceFileSource,
                      const filesources::IFileSourceRef& targetFileSource, const filesources::TFiles& files,
                      const std::string& targetPath, bool showDialog, int32_t queueIdentifier);
    // The dialog's question for the list; raises for an empty one.
    std::string ComposeOperationQuestion(std::string_view singleFileFormat, std::string_view severalFilesFormat,
                                         const filesources::TFiles& files) const;
    // The target folder and rename mask an entered destination stands for.
    void GetDestinationPathAndMask(const filesources::TFiles& files,
                                   const filesources::IFileSourceRef& targetFileSource, std::string_view entered,
                                   std::string_view baseFolder, std::string& path, std::string& mask) const;
    // As GetDestinationPathAndMask, and a leading ".." at the source's root leaves it for the active
    // panel's previous file source (`targetFileSource` becomes it, or null when there is none).
    void GetDestinationFromDialog(const filesources::TFiles& files, const filesources::IFileSourceRef& sourceFileSource,
                                  filesources::IFileSourceRef& targetFileSource, std::string_view entered,
                                  std::string_view baseFolder, std::string& path, std::string& mask) const;
    // Whether the first step of the last modal two-step copy ended finished.
    bool TemporaryCopySucceeded = false;

private:
    TCopyMoveRunner& CopyMove();
    // Made on first use; shared so the window's header needs no complete type.
    std::shared_ptr<TCopyMoveRunner> m_copyMove;
    // --- end of copy and move from the window ---

public:
    // --- Dropping files on the window and the drop menu (MainWindowDrops.cpp) ---
    // A drop on a view, by its effect: copy, move or link carried out by the target view (which calls
    // back PerformDropOperation), the drop menu for "ask"; other effects and empty lists end it.
    void DropFiles(std::unique_ptr<fileviews::TDropParams> params);
    // Keeps the parameters in DropParams, in place of any still pending, and pops the menu up at the
    // drop point.
    void ShowDropActionMenu(std::unique_ptr<fileviews::TDropParams> params);
    void mnuDropClick(framework::MenuItem& item);
    void PerformDropOperation(fileviews::TDropOperation operation, std::unique_ptr<fileviews::TDropParams> params);
    // Files dropped on the window by another program: onto the panel under the mouse.
    void FormDropFiles(framework::Form& sender, const std::vector<std::string>& fileNames);
    // Files of the active panel dragged onto a drive button of either drive bar.
    void dskLeftRightToolButtonDragDrop(toolbar::TLUXToolButton& sender, framework::DragObject& source);
    // Files of a panel dragged onto a notebook's tab (`point` in the notebook's client co-ordinates).
    void NotebookDragOver(fileviews::TFileViewNotebook& sender, framework::DragObject& source, framework::Point point,
                          bool& accept);
    void NotebookDragDrop(fileviews::TFileViewNotebook& sender, framework::DragObject& source, framework::Point point);
    // Both panels' drag cursors follow the held keys.
    void UpdateDragCursors(unsigned shift);
    // The parameters of the open drop menu, until an item takes them or the menu closed without one.
    std::unique_ptr<fileviews::TDropParams> DropParams;

    // How a drop's copy or move starts: CopyFileList or MoveFileList unless replaced (empty: those again).
    using TDropTransfer =
        std::function<bool(TfrmMain& window, bool move, const filesources::IFileSourceRef& source,
                           const filesources::IFileSourceRef& target, const filesources::TFiles& files,
                           const std::string& targetPath, bool showDialog, int32_t queueIdentifier)>;
    static void SetDropTransferFunction(TDropTransfer transfer);

private:
    // Makes the drop menu and hooks the form, the views, and the drive bars; once, from FormCreate,
    // before the drive buttons are made.
    void InstallDrops();
    void EndDrops() noexcept;
    bool StartDropTransfer(bool move, const filesources::IFileSourceRef& source,
                           const filesources::IFileSourceRef& target, const filesources::TFiles& files,
                           const std::string& targetPath, bool showDialog, int32_t queueIdentifier);
    // Counts the drop menus shown, so that a menu's late discarding spares a newer menu's parameters.
    unsigned m_dropMenuCount = 0;
    // --- end of dropping files and the drop menu ---

public:
    // --- Panel notebooks, tab menu and the panels splitter (MainWindowNotebooks.cpp) ---
    // A press on a tab row: the focus is settled once the framework has finished the click.
    void nbPageMouseDown(fileviews::TFileViewNotebook& notebook, const framework::MouseEvent& event);
    void nbPageAfterMouseDown(fileviews::TFileViewNotebook& notebook);
    // Right button: the tab menu of the tab under the mouse; middle button: that tab closes.
    void nbPageMouseUp(fileviews::TFileViewNotebook& notebook, const framework::MouseEvent& event);
    void nbPageChanged(fileviews::TFileViewNotebook& notebook);
    void NotebookCloseTabClicked(fileviews::TFileViewPage& page);
    // A side panel or a notebook: a new tab, or the tab double-click action.
    void pnlLeftRightDblClick(framework::Control& sender);
    // Acts on the tab the menu was opened on, then keeps the item's action from acting again.
    void mnuTabMenuClick(framework::MenuItem& item);
    void mnuTabMenuExecute(framework::Action& action);
    // The tab menu of a notebook's tab at a screen point, its lock state checked.
    void PopupTabMenu(fileviews::TFileViewNotebook& notebook, int index, framework::Point screenPoint);
    void MainSplitterMouseDown(const framework::MouseEvent& event);
    void MainSplitterMouseMove(framework::Point point);
    void MainSplitterMouseUp(const framework::MouseEvent& event);
    void MainSplitterDblClick();
    void mnuSplitterPercentClick(framework::MenuItem& item);
    bool SplitterMoving = false;
    int32_t SplitterMouseDownX = 0;
    int32_t SplitterMouseDownY = 0;
    // Shown while the splitter is dragged.
    std::unique_ptr<framework::HintWindow> SplitterHintWindow;

private:
    // The tab menu, the percentage menu and the splitter's and side panels' mouse; from BuildControls.
    void BuildNotebookControls();
    // From CreateNotebook.
    void InstallNotebookEvents(fileviews::TFileViewNotebook& notebook);
    // The action a tab-menu item has taken over until it runs.
    framework::Action* m_tabMenuAction = nullptr;
    // --- end of panel notebooks, tab menu and the panels splitter ---

public:
    // --- Tray icon and window state (MainWindowTray.cpp) ---
    void HideToTray();
    // Shown on top in the state before the minimising; the tray icon goes unless it is always shown.
    void RestoreFromTray();
    void MinimizeWindow();
    // Hiding waits for the message queue, and tray clicks are ignored until then.
    void ShowTrayIcon(bool show);
    void FormWindowStateChange();
    void MainTrayIconClick();
    void miTrayIconRestoreClick();
    void miTrayIconExitClick();

private:
    // The tray icon's menu and clicks and the window-state handler; from BuildControls.
    void BuildTrayControls();
    // --- end of tray icon and window state ---

public:
    // --- Panel tool buttons, drive buttons, hot-list and history menus, folder tree (MainWindowPanelButtons.cpp) ---
    // The home "~", up ".." and root "\\" buttons of a tools row, or of a drive bar, by their caption.
    void btnLeftClick(framework::Control& sender);
    void btnRightClick(framework::Control& sender);
    void PanelButtonClick(framework::Control& button, fileviews::TFileView& view);
    void dskLeftToolButtonClick(toolbar::TLUXToolButton& button);
    void dskRightToolButtonClick(toolbar::TLUXToolButton& button);
    // A middle click on a drive button opens the drive in a new tab; a right click shows its menu.
    void dskToolButtonMouseDown(toolbar::TLUXToolButton& button, const framework::MouseEvent& event);
    void dskToolButtonMouseUp(toolbar::TLUXToolButton& button, const framework::MouseEvent& event);
    void btnDriveMouseUp(framework::Control& sender, const framework::MouseEvent& event);
    // Both drive bars equally wide.
    void pnlDiskResize();
    void lblDriveInfoDblClick(framework::Control& sender);
    void btnLeftDirectoryHotlistClick();
    void btnRightDirectoryHotlistClick();
    // An entry of the hot-list menu (its tag) and one of its add and configure items.
    void HotDirSelected(int32_t tag);
    void HotDirActionSelected(int32_t tag);
    // Fills pmDirHistory with a page of the folder history from `startIndex` (every entry with
    // `showAll`); the caller pops it up.
    void ShowDirHistoryMenu(bool showAll, int startIndex);
    // The active view's history around its position, or the page after (from) or before (to) a
    // position (-1: not given), placed so.
    void ShowViewHistoryMenu(const commands::TMenuPlacement& placement, int fromFileSource = -1, int fromPath = -1,
                             int toFileSource = -1, int toPath = -1);
    // The hot list and a page of the folder history (every entry for the tree view), placed so.
    void ShowDirHotList(const commands::TMenuPlacement& placement);
    void ShowDirHistory(const commands::TMenuPlacement& placement);
    void ShellTreeViewSelect();
    void ShellTreeViewKeyDown(std::uint16_t& key, unsigned shift);
    void ShellTreeViewMouseUp(const framework::MouseEvent& event);
    // The folder tree in TreePanel, from the first layout that asks for it.
    framework::ShellTreeView* ShellTreeView = nullptr;

private:
    // Hooks the tools rows' buttons, the drive bars' buttons and the drive-info labels; once.
    void InstallPanelButtons();
    void ShowHotlistMenu(int32_t panel);
    // Rebuilds pmHotList from the hot list with the active panel's paths.
    void FillHotlistMenu();
    // The views' path labels open the view history and the hot list through the command table.
    void InstallHeaderHooks();
    void EndHeaderHooks() noexcept;
    void DirHistorySelected(const std::string& folder);
    // --- end of panel tool buttons, drive buttons, hot-list and history menus, folder tree ---

public:
    // --- Main and middle tool bars and the function-key bar (MainWindowToolbars.cpp) ---
    // Replaces the bar's node "Toolbars/" + its name in the main configuration by its buttons.
    void SaveToolbar(toolbar::TLUXToolBar& bar);
    // The one-time import of an older INI bar file into the main bar.
    void LoadMainToolbar(const std::string& fileName);
    // A first start's buttons on each bar that has none and no node.
    void CreateDefaultToolbar();
    void AddDefaultCommandButton(toolbar::TLUXToolBar& bar, std::string_view command);
    void AddDefaultSeparator(toolbar::TLUXToolBar& bar, int style);
    void ExecuteToolbarCommandItem(toolbar::TLUXCommandItem& item);
    void ExecuteToolbarProgramItem(toolbar::TLUXProgramItem& item);
    // Waits for the options dialog's tool-bar pages: does nothing until they exist.
    void EditToolbarButton(toolbar::TLUXToolBar& bar, toolbar::TLUXToolButton* button);
    void MainToolBarToolButtonMouseDown(toolbar::TLUXToolButton& button, const framework::MouseEvent& event);
    void MainToolBarToolButtonMouseUp(toolbar::TLUXToolButton& button, const framework::MouseEvent& event);
    void MainToolBarMouseUp(toolbar::TLUXToolBar& bar, const framework::MouseEvent& event);
    void MainToolBarToolButtonDragOver(toolbar::TLUXToolButton& button, framework::DragObject& source,
                                       framework::DragState state, bool& accept, int index);
    void MainToolBarToolButtonDragDrop(toolbar::TLUXToolButton& button, framework::DragObject& source);
    void MainToolBarDragOver(toolbar::TLUXToolBar& bar, framework::DragObject& source, bool& accept);
    void MainToolBarDragDrop(toolbar::TLUXToolBar& bar, framework::DragObject& source);
    framework::Bitmap MainToolBarLoadButtonGlyph(toolbar::TLUXToolItem& item, int size);
    framework::Bitmap MainToolBarLoadButtonOverlay(toolbar::TLUXToolItem& item, int size);
    std::string MainToolBarToolItemShortcutsHint(toolbar::TLUXToolBar& bar, toolbar::TLUXNormalItem& item);
    void pmToolBarPopup();
    void tbEditClick();
    void tbDeleteClick();
    void tbChangeDirClick();
    // Cut and Copy; `sender` tells which.
    void tbCopyClick(framework::MenuItem& sender);
    void tbPasteClick();
    void btnF8Click();
    void btnF8MouseDown(const framework::MouseEvent& event);
    // Ctrl+wheel over a function key zooms the keys' font; false when the wheel was not taken.
    bool btnF3MouseWheel(unsigned shift, int delta);
    // The button the tool-bar menu was opened on (null: the bar's empty part), and its bar.
    toolbar::TLUXToolButton* ToolBarMenuButton() const;
    toolbar::TLUXToolBar* ToolBarMenuBar() const;
    // The button under the mouse when a move or an insertion began or last moved, the index of a
    // button being inserted from a panel (-1: none), and whether a drag with Shift moved buttons: the
    // release that ends it would run a button, so the next executor does nothing.
    int32_t ToolButtonDragIndex = -1;
    int32_t ToolButtonInsertIndex = -1;
    bool ToolButtonDragging = false;
    framework::MenuItem* tbEdit = nullptr;
    framework::MenuItem* tbDelete = nullptr;
    framework::MenuItem* tbChangeDir = nullptr;
    framework::MenuItem* tbSeparator = nullptr;
    framework::MenuItem* tbCut = nullptr;
    framework::MenuItem* tbCopy = nullptr;
    framework::MenuItem* tbPaste = nullptr;
    // Starts a program of a button with files dropped on it; false when it could not run. Empty: the
    // system's start of the program. For tests.
    using TToolbarProgramRunner =
        std::function<bool(const std::string& command, const std::string& parameters, const std::string& path)>;
    static void SetToolbarProgramRunner(TToolbarProgramRunner runner);

private:
    // Hooks the bars, the tool-bar menu and the function keys; from the constructor, before FormCreate.
    void InstallToolbars();
    foundation::TXmlConfig& ToolbarConfig();
    void DropFilesOnProgramButton(toolbar::TLUXProgramItem& item);
    std::unique_ptr<foundation::TXmlConfig> m_ownToolbarConfig;
    // --- end of main and middle tool bars and the function-key bar ---

public:
    // --- Tree-view menus of the window (MainWindowTreeViewMenus.cpp) ---
    // The command line's history: its drop-down, or with `treeView` (unset: as
    // "UseTVMCommandLineHistory" says) the tree-view menu above the command line, as wide as it and
    // as high as the active panel; the chosen line goes into it. Nothing while it is hidden.
    void ShowCommandLineHistory(std::optional<bool> treeView);
    // The main menu in the tree-view menu at `bounds`; the chosen item runs its action, or its own
    // click handler when the action has no execute handler.
    void ChooseFromMainMenu(const framework::Rect& bounds);
    // --- end of tree-view menus of the window ---

private:
    void BuildControls();
    void BuildSidePanel(framework::Panel& side, bool left);
    void FormCreate();
    void FormDestroy() noexcept;
    void InstallApplicationEvents();
    void LoadTabs();
    // A tab on `folder`, or on the program's folder.
    void AddDefaultTab(fileviews::TFileViewNotebook& notebook, std::string_view folder = {});
    // A view that was made without a stored configuration sorts as a new tab's does.
    void SortByDefaultColumn(fileviews::TFileView& view);
    void frmMainAfterShow();
    // The rest of the close handler once no operation runs any more.
    void FinishClose();
    void Terminate();

    TMainWindowEnvironment m_environment;
    std::unique_ptr<config::TMainSettings> m_defaultSettings;
    config::TMainSettings* m_settings = nullptr;
    filesources::TOperationsManager* m_operations = nullptr;
    std::unique_ptr<TMainWindowCommandTarget> m_commandTarget;
    commands::TMainCommands* m_commands = nullptr;
    commands::IFormCommands* m_commandTable = nullptr;
    TOperationsShutdown* m_shutdown = nullptr;
    bool m_hotkeysRegistered = false;
    bool m_driveWatcherStarted = false;
    bool m_closing = false;
};

// What follows a change of the application's light or dark theme before every window hears of it
// (message kThemeChangedMessage): start-up gives the highlighters' style switch.
constexpr unsigned kThemeChangedMessage = 45137;
void SetThemeChangeHandler(std::function<void()> handler);
bool ThemeChangeHandlerInstalled() noexcept;

} // namespace mainwindow
