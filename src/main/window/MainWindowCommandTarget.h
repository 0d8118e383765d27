// What the main commands reach of the main window: its panels, settings, command line and dialogs,
// answered over the window's controls. The window's own accessors keep the null of a page without a
// view; here such a panel is an empty one, with no source, no path and no files.
#pragma once

#include "filesources/shell/ConnectionList.h"
#include "main/commands/MainWindowServicesWin.h"

#include <functional>
#include <map>
#include <memory>

namespace framework
{
class ComboBox;
class Component;
class Control;
class PopupMenu;
} // namespace framework
namespace fileviews
{
class TFileView;
class TFileViewNotebook;
class TFileViewPage;
} // namespace fileviews

namespace mainwindow
{

class TfrmMain;
class TMainWindowCommandTarget;

// A view's panel as the open connections see it; leaving a connection's source goes back a source.
filesources::shell::TConnectionPanel ConnectionPanelOf(fileviews::TFileView* view);

// What the commands' side of a view holds: the view it stands for now (possibly none).
// The duplicate-selection dialog of a panel showing a duplicate search; start-up gives it.
using TSelectDuplicatesDialog = std::function<void(fileviews::TFileView& view)>;
void SetSelectDuplicatesDialog(TSelectDuplicatesDialog dialog);
const TSelectDuplicatesDialog& SelectDuplicatesDialog();

// An empty file made when the name is free, through the file-system calls with the thread's own
// elevation answer set aside; the system's text in `error` when that failed.
commands::TNewFileResult CreateNewLocalFile(const std::string& fileName, std::string& error);

class TMainFileViewHolder
{
public:
    explicit TMainFileViewHolder(TMainWindowCommandTarget& target)
        : m_target(target)
    {
    }
    void Attach(fileviews::TFileView* view) noexcept { m_view = view; }
    fileviews::TFileView* View() const noexcept { return m_view; }

protected:
    ~TMainFileViewHolder() = default;
    TMainWindowCommandTarget& m_target;
    fileviews::TFileView* m_view = nullptr;
};

// A panel as the commands see it, over whatever view it has now (possibly none). `Base` is the
// commands' view interface, or its detached kind.
template <class Base>
class TMainFileViewOf
    : public Base
    , public TMainFileViewHolder
{
public:
    using TMainFileViewHolder::TMainFileViewHolder;

    filesources::IFileSourceRef GetFileSource() const override;
    std::string GetCurrentPath() const override;
    std::unique_ptr<filesources::TFile> CloneActiveFile() const override;
    std::unique_ptr<filesources::TFiles> CloneSelectedOrActiveFiles() const override;
    void SetCurrentPath(std::string_view path) override;
    void SetActiveFile(std::string_view name) override;
    void ChooseFileSystemFileSource(std::string_view path) override;
    void AddFileSource(const filesources::IFileSourceRef& fileSource, std::string_view path) override;
    void ChooseFileSource(std::string_view path) override;
    bool ChooseArchiveOrPlugin(const filesources::IFileSourceRef& fileSource, const filesources::TFile& file) override;
    bool CanFocus() const override;
    void SetFocus() override;
    commands::IMainFileViewPage* NotebookPage() const override;
    fileviews::TFileSortings GetSorting() const override;
    void SetSorting(const fileviews::TFileSortings& sortings) override;
    void AfterChangeFileSource() override;
    commands::TFileViewKind ViewKind() const override;
    std::string ColumnSetName() const override;
    void SetColumnSet(std::string_view name) override;
    void SetPrivateColumnSet(const fileviews::TPanelColumnsClass& set) override;
    bool ShowsDuplicates() const override;
    void ShowSelectDuplicates() override;
    bool FlatView() const override;
    void SetFlatView(bool flat) override;
    void Reload() override;
    void CalculateSpaceOfAllDirectories() override;
    void ChangePathToParent(bool allowChangingFileSource) override;
    std::unique_ptr<filesources::TFiles> CloneSelectedFiles() const override;
    bool Focused() const override;
    bool ChooseArchive(const filesources::TFile& file) override;
    void ChangePathToChild(const filesources::TFile& file) override;
    bool OpenArchiveProbingContent(const filesources::TFile& file) override;
    std::string GetCurrentLocation() const override;
    void GoToPrevHistory() override;
    void GoToNextHistory() override;
    commands::TCommandExecResult ExecuteCommand(std::string_view command,
                                                const commands::TCommandParams& params) override;
    void MarkFilesWithAttributes(int mode, const std::optional<std::string>& pattern) override;
    void MarkGroup(std::string_view mask, bool select, std::optional<bool> caseSensitive,
                   std::optional<bool> ignoreAccents, std::optional<bool> windowsInterpretation,
                   const std::optional<std::string>& pattern) override;
    void MarkGroupWithDialog(bool select, std::optional<bool> caseSensitive, std::optional<bool> ignoreAccents,
                             std::optional<bool> windowsInterpretation,
                             const std::optional<std::string>& pattern) override;
    void MarkCurrentName(bool select) override;
    void MarkCurrentNameExt(bool select) override;
    void MarkCurrentExtension(bool select) override;
    void MarkCurrentPath(bool select) override;
    void SaveSelection() override;
    void RestoreSelection() override;
    void SaveSelectionToFile(const std::string& fileName) override;
    void LoadSelectionFromFile(const std::string& fileName) override;
    void LoadSelectionFromClipboard() override;
    std::vector<commands::IMainFileView::TCompareEntry> CompareEntries() const override;
    void MarkCompareEntry(const commands::IMainFileView::TCompareEntry& entry, bool select) override;
    void SelectionMarked() override;
    std::string GetCurrentRealPath() const override;
    std::unique_ptr<filesources::TFiles> CloneDisplayedFiles() const override;
};

extern template class TMainFileViewOf<commands::IMainFileView>;
extern template class TMainFileViewOf<commands::IMainDetachedFileView>;

class TMainFileView final : public TMainFileViewOf<commands::IMainFileView>
{
public:
    using TMainFileViewOf::TMainFileViewOf;
};

// A view its page let go: it owns the view, which it frees from the message queue when it goes (a
// command that ran from the view's own keys is still on the view's call stack then).
class TMainDetachedFileView final : public TMainFileViewOf<commands::IMainDetachedFileView>
{
public:
    TMainDetachedFileView(TMainWindowCommandTarget& target, std::unique_ptr<framework::Component> view);
    ~TMainDetachedFileView() override;

private:
    std::unique_ptr<framework::Component> m_owned;
};

// A tab of a file panel as the commands see it.
class TMainFileViewPage final : public commands::IMainFileViewPage
{
public:
    TMainFileViewPage(TMainWindowCommandTarget& target, fileviews::TFileViewPage& page);

    commands::IMainFileView* FileView() const override;
    commands::TTabLockState LockState() const override;
    void SetLockState(commands::TTabLockState lockState) override;
    std::string LockPath() const override;
    std::string PermanentTitle() const override;
    void SetPermanentTitle(std::string_view title) override;
    std::string CurrentTitle() const override;
    void MakeActive() override;
    void SetFileViewCloneOf(const commands::IMainFileView& view) override;
    void SetFileViewCloneAs(const commands::IMainFileView& view, commands::TFileViewKind kind,
                            std::string_view columnSet) override;
    commands::TFileViewKind BackupViewKind() const override;
    void SetBackupViewKind(commands::TFileViewKind kind) override;
    std::string BackupColumnSet() const override;
    void SetBackupColumnSet(std::string_view name) override;
    std::string Caption() const override;
    std::unique_ptr<commands::IMainDetachedFileView> TakeFileView() override;

private:
    // The page shows `made` in place of its view, which is freed later unless a detached view owns it.
    void ReplaceView(fileviews::TFileView& made);

    TMainWindowCommandTarget& m_target;
    fileviews::TFileViewPage& m_page;
    mutable TMainFileView m_view;
};

// A file panel's notebook as the commands see it.
class TMainNotebook final : public commands::IMainNotebook
{
public:
    explicit TMainNotebook(TMainWindowCommandTarget& target)
        : m_target(target)
    {
    }
    void Attach(fileviews::TFileViewNotebook* notebook) noexcept { m_notebook = notebook; }
    fileviews::TFileViewNotebook* Notebook() const noexcept { return m_notebook; }

    int PageCount() const override;
    int ActivePageIndex() const override;
    commands::IMainFileViewPage* GetPage(int index) const override;
    commands::IMainFileViewPage* ActivePage() const override;
    commands::IMainFileViewPage& NewPage(const commands::IMainFileView& view) override;
    void MovePage(int fromIndex, int toIndex) override;
    framework::Rect TabScreenBounds(int index) const override;

private:
    TMainWindowCommandTarget& m_target;
    fileviews::TFileViewNotebook* m_notebook = nullptr;
};

// The command line's edit; the caret counts characters, the control UTF-16 units.
class TMainCommandLine final : public commands::IMainCommandLine
{
public:
    TMainCommandLine(framework::ComboBox& edit, framework::Control& panel)
        : m_edit(edit)
        , m_panel(panel)
    {
    }
    std::string GetText() const override;
    void SetText(std::string_view text) override;
    int GetCaret() const override;
    void SetCaret(int position) override;
    void ShowWithoutFocus() override;
    bool IsEnabled() const override;
    void ShowAndFocus() override;
    int HistoryCount() const override;
    int HistoryIndex() const override;
    void SetHistoryIndex(int index) override;
    // Shows the command line (a temporary one when it is off) and focuses it.
    std::function<void()> showAndFocus;

private:
    framework::ComboBox& m_edit;
    framework::Control& m_panel;
};

class TMainWindowCommandTarget final : public commands::TMainWindowServices
{
public:
    explicit TMainWindowCommandTarget(TfrmMain& window);

    commands::IMainFileView& ActiveFrame() override;
    commands::IMainFileView& NotActiveFrame() override;
    void CopyFiles(std::string_view targetPath, bool showDialog, int32_t queueId) override;
    void MoveFiles(std::string_view targetPath, bool showDialog, int32_t queueId) override;
    bool IsConfirmed(commands::TFileOpConfirmation member) const override;
    bool UseTrash() const override;
    bool ShowMkDir(std::string& name) override;
    commands::IMainCommandLine& CommandLine() override;
    void ShowCommandLineHistory(std::optional<bool> treeView) override;
    commands::IMainNotebook* ActiveNotebook() override;
    commands::IMainNotebook* NotActiveNotebook() override;
    commands::TRemovePageResult RemovePage(commands::IMainNotebook& notebook, int pageIndex, bool closeLocked,
                                           commands::TLockedTabConfirm confirm, bool offerAll) override;
    void StoreMainMenuShown(bool shown) override;
    bool IsMainMenuAttached() const override;
    void AttachMainMenu(bool attach) override;
    void Repaint() override;
    void StorePanelsSplitPercent(int percent) override;
    void RelayoutPanels() override;
    framework::Rect PanelScreenBounds(commands::TFilePanelSelect side) const override;

    commands::IMainFileView* FrameLeft() override;
    commands::IMainFileView* FrameRight() override;
    commands::IMainNotebook* LeftNotebook() override;
    commands::IMainNotebook* RightNotebook() override;
    commands::TFilePanelSelect SelectedPanel() const override;
    void SetSelectedPanel(commands::TFilePanelSelect side) override;
    bool TabOptionSet(commands::TTabOption option) const override;
    void PopupTabsMenu(const std::vector<commands::TTabsMenuEntry>& entries, framework::Point point) override;
    bool SaveDirHistorySetting() const override;
    bool AskTabsFileName(bool save, std::string& fileName) override;
    config::IFavoriteTabsHost* TabsHost() override;
    config::IConfigFiles* TabFiles() override;
    int32_t DifferFramePosAfterCompSetting() const override;
    bool SeparateTreeSetting() const override;
    void StoreSeparateTreeSetting(bool separate) override;
    void UpdateTreePanelVisibility() override;
    bool IsTreePanelShown() const override;
    void FocusTreeView() override;
    void DisableAutoLayout() override;
    void EnableAutoLayout() override;

    bool IsQuickViewShown() const override;
    void QuickViewClose() override;
    void UpdateDriveButtons(commands::TFilePanelSelect side) override;
    void ShowDrivesList(commands::TFilePanelSelect side) override;
    void MinimizeMainWindow() override;
    void ClearLogWindow() override;
    void CloseMainWindow() override;
    bool MainToolBarShown() const override;
    void StoreMainToolBarShown(bool shown) override;
    void UpdateWindowView() override;
    void ClickMenuEntry(framework::MenuItem& entry) override;
    bool ExecuteMainToolBarItem(toolbar::TLUXToolItem& item) override;
    void ClickToolBarItem(commands::TToolBarSelect bar, std::string_view id) override;

    bool TreeViewMenuOptionSet(commands::TTreeViewMenuOption option) const override;
    framework::Point MouseScreenPos() const override;
    void ShowDirHotList(const commands::TMenuPlacement& placement) override;
    void ShowDirHistory(const commands::TMenuPlacement& placement) override;
    void ShowViewHistory(const commands::TMenuPlacement& placement) override;
    void WorkWithDirectoryHotlist(const commands::THotlistActionRequest& request) override;
    bool MainMenuSetting() const override;
    void ChooseFromMainMenu(const framework::Rect& bounds) override;

    // Tab-set and favourite-tabs commands.
    config::TFavoriteTabsList* FavoriteTabs() override;
    bool FavoriteTabsOptionSet(commands::TFavoriteTabsOption option) const override;
    void ShowFavoriteTabsMenu(const commands::TMenuPlacement& placement) override;
    void ShowFavoriteTabsOptions() override;
    void ShowOptionsByName(const std::string& pageClassName) override;
    // Quick view and font zoom.
    void QuickViewShow() override;
    commands::TFontSizeRange MainFontSize() const override;
    void StoreMainFontSize(int size) override;

    // Marking, clipboard and change-directory commands.
    bool NtfsHourTimeDelay() const override;
    void ToggleSyncChangeDir() override;
    bool ShowsCurrentDirectory() const override;

    // Command-line, checksum, configuration, window, log, network and other commands
    // (MainWindowCommandTargetMisc.cpp).
    bool ShowCalcCheckSum(commands::TCheckSumCalcChoice& choice) override;
    bool ShowVerifyCheckSum(std::string& hash, digests::THashAlgorithm& algorithm, int32_t& queueId) override;
    void ShowVerifyCheckSumResult(const filesources::TVerifyChecksumResult& result) override;
    bool ShowSystemFilesSetting() const override;
    void StoreShowSystemFiles(bool shown) override;
    bool IgnoreListSetting() const override;
    void StoreIgnoreList(bool enabled) override;
    bool HorizontalFilePanelsSetting() const override;
    void StoreHorizontalFilePanels(bool horizontal) override;
    void SetActiveFrame(commands::TFilePanelSelect panel) override;
    void ToggleFullscreenConsole() override;
    int DriveCount() const override;
    void OpenDrive(commands::TFilePanelSelect panel, int index) override;
    void UpdateDriveList() override;
    void SaveWindowPosition() override;
    void SaveMainState() override;
    void ShowHotkeysOptions(const std::string& category) override;
    void ShowFileAssocOptions() override;
    void AddPluginInOptions(int kindIndex, const std::string& fileName) override;
    void InstallPluginFromArchive(const std::string& fileName) override;
    bool ChoosePluginFile(const std::string& folder, std::string& fileName) override;
    bool FileExists(const std::string& fileName) const override;
    bool FileOrDirectoryExists(const std::string& path) const override;
    // The tool-launching commands (MainWindowCommandTargetTools.cpp).
    bool CommandLineFocused() const override;
    void RunTerminal(const std::string& path) override;
    void ShowOperationsViewer() override;
    void StartHashBenchmark() override;
    commands::TNewFileResult CreateNewFile(const std::string& fileName, std::string& error) override;
    void MsgWarningBox(std::string_view caption, std::string_view text) override;
    void ReloadPath(const filesources::IFileSourceRef& fileSource, const std::string& path) override;
    void EditFileByAssociation(const std::string& fileName) override;
    bool DeleteLocalFile(const std::string& fileName) override;
    bool ReadTextLines(const std::string& fileName, std::vector<std::string>& lines) override;
    std::unique_ptr<filesources::TFileTreeNode> LocalTreeFromDisk(const std::vector<std::string>& paths) override;
    std::string LogFileName() const override;
    void ShowViewerByGlob(const std::string& fileName) override;
    void NetworkDisconnect() override;
    void CopyNetNamesToClip(const filesources::TFiles& files) override;
    void MapNetworkDrive() override;
    void ShowHelpPage(const std::string& page) override;
    void ShowBrowserAddress(const std::string& address, const std::string& title) override;
    void ShowAboutBox() override;
    bool ShowMainCommandDlg(const std::string& initial, std::string& chosen) override;
    std::string LastDoAnyCommand() const override;
    void StoreLastDoAnyCommand(const std::string& command) override;

    TfrmMain& Window() const noexcept { return m_window; }
    // The commands' side of a page, null for none; it lives as long as the window.
    TMainFileViewPage* PageOf(fileviews::TFileViewPage* page);

protected:
    framework::Control* MenuOwner() override;

private:
    TfrmMain& m_window;
    TMainFileView m_active{*this};
    TMainFileView m_notActive{*this};
    TMainFileView m_left{*this};
    TMainFileView m_right{*this};
    TMainNotebook m_leftNotebook{*this};
    TMainNotebook m_rightNotebook{*this};
    // The tabs list the last PopupTabsMenu showed.
    framework::PopupMenu* m_tabsMenu = nullptr;
    TMainNotebook m_activeNotebook{*this};
    TMainNotebook m_notActiveNotebook{*this};
    // By the page's address: a page made later at the address of a freed one takes its entry over.
    std::map<const fileviews::TFileViewPage*, std::unique_ptr<TMainFileViewPage>> m_pages;
    std::unique_ptr<TMainCommandLine> m_commandLine;
};

} // namespace mainwindow
