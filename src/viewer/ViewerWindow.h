// The program's viewer: a list of files shown one at a time, each in the panel that suits it (a lister
// plug-in, the folder panel with a running size count, a picture, highlighted code, or the text
// control, which also shows the text of office documents), with a status line, the menus and the
// commands of the "Viewer" hot-key form. The same body is the file panels' quick view, embedded
// without menu; on its own it lives in a window of its own (TViewerWindow) that ShowViewer opens.
#pragma once

#include "config/FileServices.h"
#include "controls/LUXComCtrls.h"
#include "controls/LUXStatusBar.h"
#include "controls/OSForms.h"
#include "editor/search/SearchReplaceRules.h"
#include "filesources/FileSource.h"
#include "filesources/OperationsManager.h"
#include "fileviews/QuickViewer.h"
#include "foundation/XmlConfig.h"
#include "main/commands/FormCommands.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/ToolBar.h"
#include "viewer/ImageLayout.h"
#include "viewer/ViewerControl.h"
#include "viewer/ViewerTextSearch.h"
#include "viewer/images/Pixels.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace config
{
struct TMainSettings;
struct THistories;
} // namespace config

namespace framework
{
class TSynEdit;
class TSynCustomHighlighter;
} // namespace framework

namespace foundation
{
class TIniPropStorageEx;
}

namespace filesources
{
class TWlxModule;
class TWLXModuleList;
} // namespace filesources

namespace viewer
{

class TGIFView;
class TfrmFindView;
class TPreviewGrid;
class TViewerPreview;
class TViewerImageEdit;

// The settings the viewer reads when it opens and writes when it closes; null returns to a private
// set of defaults.
void SetViewerSettings(config::TMainSettings* settings) noexcept;
// The saved searches a code-view mask beginning with ">" names; start-up gives them.
void SetViewerSearchTemplates(const config::ISearchTemplateList* templates) noexcept;
bool HasViewerSearchTemplates() noexcept;
config::TMainSettings& ViewerSettings() noexcept;
bool ViewerSettingsInstalled() noexcept;

// The configured lister plug-ins, which every viewer window copies when it is made; null: none.
void SetViewerListerPlugins(const filesources::TWLXModuleList* plugins) noexcept;
bool ViewerListerPluginsInstalled() noexcept;

// The program's histories, whose search-text list the viewer's searches share; null returns to a
// private set.
void SetViewerHistories(config::THistories* histories) noexcept;
bool ViewerHistoriesInstalled() noexcept;
// The histories the viewer uses now: the program's, or the private set.
config::THistories& ViewerHistories() noexcept;

// The panels a file may be shown in; Plugin stands for a lister plug-in's own window.
enum class TViewerPanel
{
    Plugin,
    Text,
    Code,
    Image,
    Folder,
};

class TfrmViewer
    : public fileviews::TfrmViewer
    , public commands::ICommandPublisher
{
public:
    explicit TfrmViewer(bool quickView);
    ~TfrmViewer() override;

    static const commands::TCommandClass kCommandClass;
    const commands::TCommandClass& CommandClass() const override { return kCommandClass; }
    commands::TFormCommands& Commands() noexcept { return *m_commands; }

    // A command may show a dialog whose message loop runs a close of the window: the window is then
    // freed once the command is back (RunWhenNoCommand), never under it.
    bool InCommand() const noexcept { return m_commandDepth > 0; }
    void RunWhenNoCommand(std::function<void()> action);
    template <auto Method>
    static void RunCommand(framework::Component& instance, const commands::TCommandParams& params);

    // The quick view's entry points.
    void LoadFile(const std::string& fileName) override;
    void LoadNextFile(const std::string& fileName) override;
    void ExitQuickView() override;

    // The list the window moves through, and the mode of ShowViewer: 0 none, 1 text, 2 binary, 3 hex,
    // 6 decimal (a given one only for the first file shown).
    void SetFileList(const std::vector<std::string>& fileNames);
    void ApplyStartMode(int mode, bool forced);
    void LoadFileByIndex(int index);
    // As LoadFileByIndex, but an active plug-in may take the entry first.
    void LoadFileAt(int index);
    void ActivatePanel(TViewerPanel panel);
    void ReloadAsText();

    bool CheckPlugins(const std::string& fileName, bool force);
    bool CheckGraphics(const std::string& fileName) const;
    bool LoadGraphics(const std::string& fileName);
    bool CheckOffice(const std::string& fileName);
    bool CheckSynEdit(const std::string& fileName, bool force);
    bool LoadSynEdit(const std::string& fileName);
    void ExitPluginMode();
    void UpdateFileName(const std::string& fileName);

    // Lister plug-in hosting (ViewerPlugins.cpp): the window's own copy of the configured plug-ins,
    // the one that shows the file, and the show flags the viewer's options make (never forced).
    bool LoadPlugin(const std::string& fileName, int index, int showFlags);
    int PluginShowFlags() const;
    void UpdatePluginsMenu();
    void miPluginsClick(framework::MenuItem& item);
    filesources::TWLXModuleList& WlxModules() noexcept { return *m_wlxModules; }
    filesources::TWlxModule* ActivePlugin() const noexcept { return m_activePlugin; }
    int ActivePluginIndex() const noexcept { return m_activePluginIndex; }
    int PluginEncoding() const noexcept { return m_pluginEncoding; }
    // The window's client area less the status bar, right of the preview strip and its splitter.
    framework::Rect PluginRect() const;
    void ApplyLayout() override;

    void StartCalcFolderSize();
    void StopCalcFolderSize();
    // The folder count asks this source (the shared local one unless a test sets another).
    void SetFolderSizeSource(filesources::IFileSourceRef fileSource) { m_folderSizeSource = std::move(fileSource); }
    bool FolderSizeRunning() const noexcept { return m_calcHandle != 0; }

    // What the window keeps of its display settings when it closes.
    void StoreSettings();

    const std::vector<std::string>& FileList() const noexcept { return m_fileList; }
    int FileIndex() const noexcept { return m_fileIndex; }
    const std::string& ShownFileName() const noexcept { return m_fileName; }
    bool QuickView() const noexcept { return m_quickView; }
    bool PluginMode() const noexcept { return m_pluginMode; }
    bool ImageShown() const noexcept { return m_imageShown; }
    bool AnimationShown() const noexcept { return m_animationShown; }
    int ForcedMode() const noexcept { return m_forcedMode; }
    TViewerPanel ShownPanel() const noexcept { return m_panel; }

    void cm_LoadNextFile(const commands::TCommandParams& params);
    void cm_LoadPrevFile(const commands::TCommandParams& params);
    void cm_Reload(const commands::TCommandParams& params);
    void cm_ExitViewer(const commands::TCommandParams& params);
    void cm_ShowAsText(const commands::TCommandParams& params);
    void cm_ShowAsBin(const commands::TCommandParams& params);
    void cm_ShowAsHex(const commands::TCommandParams& params);
    void cm_ShowAsDec(const commands::TCommandParams& params);
    void cm_ShowAsWrapText(const commands::TCommandParams& params);
    void cm_ShowAsBook(const commands::TCommandParams& params);
    void cm_ShowGraphics(const commands::TCommandParams& params);
    void cm_ShowOffice(const commands::TCommandParams& params);
    void cm_ChangeEncoding(const commands::TCommandParams& params);
    void cm_StretchImage(const commands::TCommandParams& params);
    void cm_StretchOnlyLarge(const commands::TCommandParams& params);
    void cm_ImageCenter(const commands::TCommandParams& params);
    void cm_Zoom(const commands::TCommandParams& params);
    void cm_ZoomIn(const commands::TCommandParams& params);
    void cm_ZoomOut(const commands::TCommandParams& params);
    void cm_Rotate90(const commands::TCommandParams& params);
    void cm_Rotate180(const commands::TCommandParams& params);
    void cm_Rotate270(const commands::TCommandParams& params);
    void cm_MirrorHorz(const commands::TCommandParams& params);
    void cm_MirrorVert(const commands::TCommandParams& params);
    void cm_Save(const commands::TCommandParams& params);
    void cm_SaveAs(const commands::TCommandParams& params);
    void cm_Fullscreen(const commands::TCommandParams& params);
    void cm_ShowTransparency(const commands::TCommandParams& params);
    void cm_Screenshot(const commands::TCommandParams& params);
    void cm_ScreenshotWithDelay(const commands::TCommandParams& params);
    void cm_ScreenshotDelay3sec(const commands::TCommandParams& params);
    void cm_ScreenshotDelay5sec(const commands::TCommandParams& params);
    void cm_About(const commands::TCommandParams& params);
    void cm_AutoReload(const commands::TCommandParams& params);
    void cm_CopyToClipboard(const commands::TCommandParams& params);
    void cm_CopyToClipboardFormatted(const commands::TCommandParams& params);
    void cm_SelectAll(const commands::TCommandParams& params);
    void cm_Find(const commands::TCommandParams& params);
    void cm_FindNext(const commands::TCommandParams& params);
    void cm_FindPrev(const commands::TCommandParams& params);
    void cm_GotoLine(const commands::TCommandParams& params);
    void cm_Preview(const commands::TCommandParams& params);
    void cm_ShowPlugins(const commands::TCommandParams& params);
    void cm_ShowCode(const commands::TCommandParams& params);
    void cm_Print(const commands::TCommandParams& params);
    void cm_PrintSetup(const commands::TCommandParams& params);
    void cm_ShowCaret(const commands::TCommandParams& params);
    void cm_WrapText(const commands::TCommandParams& params);

    // The text search (with the find dialog unless quick and a search was confirmed before) and the
    // code panel's search through the shared search dialog.
    void DoSearch(bool quick, bool backwards);
    void CodeSearch(bool quick, bool backwards);
    TViewerTextSearch& TextSearch() noexcept { return m_search; }
    TfrmFindView* FindDialog() const noexcept { return m_findDialog.get(); }
    editor::search::TEditSearchOptions& CodeSearchOptions() noexcept { return m_codeSearch; }
    // One step of the text and code font; false at the font's limits.
    bool FontStep(int step);
    // What the timer of automatic reload does every two seconds.
    void TimerReloadTimer();
    // The bytes of the file in the code panel, as read.
    const std::string& RawText() const noexcept { return m_rawText; }
    // A character typed in the quick view: the view keys switch the panel, and are taken (cleared).
    bool QuickViewKey(std::string& character);
    // A printing lister plug-in prints the file (short name) with the margins; set by the plug-in
    // hosting while such a plug-in shows the file.
    std::function<void(const std::string& fileName, const foundation::TRect& margins)> onPluginPrint;

    // Writes the shown picture to `target` in the format its extension names, beside it first and
    // over it only once whole; false (and the error shown) when that fails or no writer exists.
    // JPEG at `jpegQuality` percent, 0 for the setting's.
    bool SaveImage(const std::string& target, int jpegQuality = 0);
    // Whether a picture can be written in the format of the file's extension.
    static bool HasPictureWriter(const std::string& fileName);

    // The shown picture's layout in the panel, and a zoom step of it.
    void AdjustImageSize();
    void ImageZoom(double factor);
    const TImageZoom& ImageZoomState() const noexcept { return m_zoom; }
    // The still picture as shown (turned and mirrored), and a new one in its place.
    TPixels StillPicture() const;
    void SetStillPicture(const TPixels& pixels);

    // The window's parts, by the names the menus and commands use.
    TViewerControl* ViewerControl = nullptr;
    framework::Panel* pnlText = nullptr;
    framework::Panel* pnlCode = nullptr;
    framework::Panel* pnlImage = nullptr;
    framework::ScrollBox* sboxImage = nullptr;
    framework::Image* Image = nullptr;
    TGIFView* GifAnim = nullptr;
    framework::Panel* pnlFolder = nullptr;
    framework::Memo* memFolder = nullptr;
    controls::TLUXStatusBar* Status = nullptr;
    framework::MainMenu* MainMenu = nullptr;
    framework::PopupMenu* pmEditMenu = nullptr;
    framework::PopupMenu* pmStatusBar = nullptr;
    framework::ActionList* actionList = nullptr;
    framework::Timer* tmUpdateFolderSize = nullptr;
    framework::Timer* TimerScreenshot = nullptr;
    // Full screen only, every 10 ms: hides and shows the tool bar and the pointer, and runs the slide show.
    framework::Timer* TimerViewer = nullptr;
    // Hidden outside full screen; down, it loads the next file every value x 60 timer ticks. Its value
    // (1 to 25) is chosen from pmTimeShow, its context menu.
    framework::ToolButton* btnSlideShow = nullptr;
    framework::PopupMenu* pmTimeShow = nullptr;
    int SlideShowValue() const noexcept { return m_slideShowValue; }
    void SetSlideShowValue(int value);
    // One tick of TimerViewer.
    void FullScreenTimerTick();
    framework::Timer* TimerReload = nullptr;
    framework::TSynEdit* SynEdit = nullptr;
    controls::TToolBarAdv* ToolBar1 = nullptr;
    framework::ToolButton* btnGifMove = nullptr;
    framework::ToolButton* btnPrevGifFrame = nullptr;
    framework::ToolButton* btnNextGifFrame = nullptr;
    framework::ToolButton* btnGifToBmp = nullptr;
    // A tool bar button by its name; null for an unknown one.
    framework::ToolButton* Button(std::string_view name) const;

    // The image tool bar's animation buttons: play or pause, a frame back or on, and the shown
    // frame into the picture control (the export saves it from there).
    void GifMoveClick();
    void GifFrameClick(bool next);
    void CopyFrameToPicture();
    // An icon of several images steps through them with the frame buttons, wrapping at both ends.
    void StepIconFrame(bool next);
    // "current/count" of an icon in status panel 1.
    void ShowIconFrame();
    // The buttons for a still picture or an animation.
    void UpdateToolbar(bool still);

    // A menu item or action by its name; null for an unknown one.
    framework::MenuItem* MenuItem(std::string_view name) const;
    framework::Action* Action(std::string_view name) const;

    // The strip of thumbnails (ViewerPreview): makes or drops the thumbnail of an entry.
    void CreatePreview(const std::string& fullPath, int index, bool remove);
    TViewerPreview& Preview() noexcept { return *m_preview; }
    framework::Panel* pnlPreview = nullptr;
    framework::Splitter* Splitter = nullptr;
    TPreviewGrid* DrawPreview = nullptr;

    // Picture editing (ViewerImageEdit): the one level of undo and the edit tool bar's state.
    void CreateUndoBitmap();
    void RestoreUndoBitmap();
    TViewerImageEdit& ImageEdit() noexcept { return *m_imageEdit; }
    // Copy or move the shown file to a remembered folder, or delete it (ViewerFileCommands); false
    // when the file stays where it was.
    bool CopyMoveFile(bool move);
    bool DeleteCurrentFile();
    void cm_CopyFile(const commands::TCommandParams& params);
    void cm_MoveFile(const commands::TCommandParams& params);
    void cm_DeleteFile(const commands::TCommandParams& params);
    void cm_Undo(const commands::TCommandParams& params);

private:
    void BuildPreview();
    void BuildEditTools();
    bool DeleteCurrentFile(std::string& error);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The active plug-in takes the next file when its detect string accepts it; false when it has
    // none, refuses, or answers the load-next call with an error.
    bool PluginLoadNext(const std::string& fileName);
    void SendPluginCommand(int command, int parameter);
    bool PluginRequest(WPARAM wParam);
    void SyncPluginsMenu();
    void PluginPrintActions(bool canPrint);
    bool PluginSearch(bool quick, bool backwards);
    // Whether a plug-in shows the file and takes commands, or searches.
    bool PluginCommands() const;
    bool PluginSearches() const;

    void BuildActions();
    void BuildMenus();
    void BuildToolbar();
    void UpdateFrameButtons();
    void ApplyControlSettings();
    void ShowTextViewer(TViewerControlMode mode);
    TViewerControlMode TextMode() const;
    void ShowTextPanel(const std::string& fileName);
    void AfterIndexChange(bool changed);
    void SetStatus(size_t panel, std::string text);
    void ViewerPositionChanged();
    void EncodingStatus();
    void EnableEncodings(const std::vector<std::string_view>& disabled, bool onlyPluginOnes);
    void UpdateFolderSize();
    void FolderSizeStateChanged(filesources::TFileSourceOperation& operation,
                                filesources::TFileSourceOperationState state);
    void EndFolderSize(bool failed);
    void ClearPicture();
    bool Stretching() const;
    void Transform(const std::function<void(TPixels&)>& change);
    void ApplyTransparencyBackground();
    void ToggleStretch(const char* toggled, const char* other);
    void CreateSynEdit();
    void SetCodeText(const std::string& encoding);
    void StopAutoReload();
    void CodeStatus();
    // Ctrl with the wheel steps the font where the setting lets it; true when the size changed.
    bool WheelFontStep(unsigned shift, int delta);
    void ShowEncodingStatus(std::string_view name);

    commands::TFormCommands* m_commands = nullptr;
    int m_commandDepth = 0;
    std::function<void()> m_whenNoCommand;
    std::vector<framework::MenuItem*> m_items;
    std::vector<framework::MenuItem*> m_encodingItems;
    std::vector<std::string> m_fileList;
    int m_fileIndex = 0;
    std::string m_fileName;
    bool m_quickView = false;
    bool m_encodingChosen = false; // by the user, in this window: kept for every file it loads
    int m_forcedMode = 0;
    bool m_pluginMode = false;
    bool m_imageShown = false;
    bool m_animationShown = false;
    TViewerTextSearch m_search;
    std::unique_ptr<TfrmFindView> m_findDialog;
    editor::search::TEditSearchOptions m_codeSearch;
    std::string m_rawText;
    framework::TSynCustomHighlighter* m_codeHighlighter = nullptr;
    // The answer to the elevation question this window was given, swapped in around its reads.
    int32_t m_elevationState = 0;
    TViewerPanel m_panel = TViewerPanel::Text;
    TImageZoom m_zoom;
    std::string m_pictureFile;
    int m_slideShowValue = 1;
    int m_idleTicks = 0;
    framework::Point m_lastPointer;
    int m_iconFrame = 0;
    int m_iconFrameCount = 0; // 0 unless an icon is shown
    filesources::IFileSourceRef m_folderSizeSource;
    filesources::TOperationHandle m_calcHandle = 0;
    filesources::TFileSourceOperation* m_calcOperation = nullptr;
    std::unique_ptr<TViewerPreview> m_preview;
    std::unique_ptr<TViewerImageEdit> m_imageEdit;
    std::unique_ptr<filesources::TWLXModuleList> m_wlxModules;
    filesources::TWlxModule* m_activePlugin = nullptr;
    int m_activePluginIndex = -1;
    int m_pluginEncoding = 0;
};

// The viewer in a window of its own: it holds the viewer's menu, registers as the hot-key form
// "Viewer" (its text control as "Text files", its picture as "Image files"), keeps its bounds and
// frees itself on close, storing the viewer's settings.
class TViewerWindow
    : public controls::TAloneForm
    , public commands::IFormCommandsOwner
{
public:
    TViewerWindow();
    ~TViewerWindow() override;

    TfrmViewer& Viewer() noexcept { return *m_viewer; }
    commands::IFormCommands& OwnedFormCommands() override { return m_viewer->Commands(); }

protected:
    void DoClose(framework::CloseAction& action) override;

private:
    void FormCreate();

    TfrmViewer* m_viewer = nullptr;
    foundation::TIniPropStorageEx* m_storage = nullptr;
    bool m_registered = false;
};

// Opens a new viewer window on full paths; `mode` as TfrmViewer::ApplyStartMode (0: the setting's).
TViewerWindow& ShowViewer(const std::vector<std::string>& fileNames, int mode = 0);

// Start-up: the quick view makes the viewer from now on, the "Viewer" command category is registered
// for the hot keys, and the commands reach ShowViewer.
void InstallViewerWindow();

} // namespace viewer
