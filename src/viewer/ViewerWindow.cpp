/*
 * Shows the files of a list one at a time as text or a dump, source code, a picture, a plug-in's
 * view or a folder's statistics. LoadFile tries these kinds in a fixed order, and ActivatePanel
 * then sets the flags, status line, menus and actions to match. Commands arrive by name through
 * RunCommand, which counts their nesting so that a window closed inside one is freed only
 * afterwards. The same component serves as a quick view inside another control or as the content
 * of TViewerWindow, and both read and write the settings behind ViewerSettings.
 */
#include "viewer/ViewerWindow.h"

#include "config/ColorThemes.h"
#include "config/ConfigKeys.h"
#include "config/FormSessionStorage.h"
#include "config/SettingsUtils.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/filesystem/Elevation.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/plugins/ExifReader.h"
#include "filesources/plugins/WlxModule.h"
#include "fileviews/FileViewGrid.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/ColorUtils.h"
#include "foundation/ControlUtils.h"
#include "foundation/ConvEncoding.h"
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Links.h"
#include "foundation/Masks.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SafeSave.h"
#include "foundation/SizeFormat.h"
#include "main/commands/CommandTexts.h"
#include "main/commands/ViewerHook.h"
#include "main/datamodules/ComData.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/PictureCodec.h"
#include "platform/framework/editor/SynEdit.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HandleStream.h"
#include "viewer/FindViewDialog.h"
#include "viewer/ModViewDlg.h"
#include "viewer/OfficeXml.h"
#include "viewer/ViewerImageEdit.h"
#include "viewer/ViewerPlugins.h"
#include "viewer/ViewerPluginsLogic.h"
#include "viewer/ViewerPreview.h"
#include "viewer/gif/GifViewer.h"
#include "viewer/images/BitmapUtilities.h"
#include "viewer/images/IconToBitmap.h"
#include "viewer/images/PictureRegistry.h"
#include "viewer/images/PictureWriters.h"
#include "viewer/images/RuntimeImageFormats.h"
#include "viewer/images/VectorImage.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace viewer
{

using namespace framework;

namespace
{

const foundation::ResourceString rsMsgErrNoFiles{"ulng.rsmsgerrnofiles", "No files found"};
const foundation::ResourceString rsPropsFolder{"ulng.rspropsfolder", "Directory"};
const foundation::ResourceString rsSpaceMsg{"ulng.rsspacemsg", "Files: %d, Dirs: %d, Size: %s (%s bytes)"};
const foundation::ResourceString rsViewEncoding{"ulng.rsviewencoding", "Encoding"};

// Attribute bits as Windows defines them: 1024 is 0x400, a reparse point, and 16 is 0x10, a
// directory. They are tested with & because a file can carry several at once.
constexpr uint32_t kReparsePoint = 1024;
constexpr uint32_t kDirectory = 16;
// What Windows reports when a file's attributes cannot be read. Having all its bits set, it must
// be ruled out before a single bit is tested, or a missing file would pass for a linked directory.
constexpr uint32_t kNoFile = 0xFFFFFFFF;
constexpr std::string_view kOfficeMask = "*.docx;*.xlsx;*.odt;*.ods";

// A function-local static, so the pointer is ready however early it is asked for. Returning a
// reference to the pointer lets SetViewerSettings replace it and the readers test it for null.
config::TMainSettings*& SettingsPointer() noexcept
{
    static config::TMainSettings* s_settings = nullptr;
    return s_settings;
}

// Indexed by the wrap setting in TextMode: 0 is unwrapped text, 1 is wrapped.
const TViewerControlMode kTextModes[2] = {TViewerControlMode::vcmText, TViewerControlMode::vcmWrap};

// The window's actions: "act" and the command's name, with their captions.
struct TActionRec
{
    std::string_view name;
    std::string_view caption;
};

// BuildActions makes one action from each row, named "act" plus the first column. BuildMenus,
// BuildToolbar and the lookups through Action repeat these names, so a change of spelling here,
// capitals included, has to be made there too.
constexpr TActionRec kActions[] = {
    {"About", "About Viewer..."},
    {"Reload", "Reload"},
    {"AutoReload", "Auto Reload"},
    {"LoadNextFile", "&Next"},
    {"LoadPrevFile", "&Previous"},
    {"CopyFile", "Copy File"},
    {"MoveFile", "Move File"},
    {"DeleteFile", "Delete File"},
    {"ChangeEncoding", "Change encoding"},
    {"CopyToClipboard", "Copy To Clipboard"},
    {"CopyToClipboardFormatted", "Copy To Clipboard Formatted"},
    {"SelectAll", "Select All"},
    {"Find", "Find"},
    {"FindNext", "Find next"},
    {"FindPrev", "Find previous"},
    {"GotoLine", "Goto Line..."},
    {"Preview", "Preview"},
    {"ShowAsText", "Show as &Text"},
    {"ShowAsBin", "Show as &Bin"},
    {"ShowAsHex", "Show as &Hex"},
    {"ShowAsDec", "Show as &Dec"},
    {"ShowAsWrapText", "Show as &Wrap text"},
    {"ShowAsBook", "Show as B&ook"},
    {"ShowGraphics", "Graphics"},
    {"ShowPlugins", "Plugins"},
    {"ShowOffice", "Office XML (text only)"},
    {"ShowCode", "Code"},
    {"ExitViewer", "E&xit"},
    {"Print", "P&rint..."},
    {"PrintSetup", "Print &setup..."},
    {"ShowCaret", "Show text c&ursor"},
    {"WrapText", "&Wrap text"},
    {"StretchImage", "Stretch"},
    {"StretchOnlyLarge", "Stretch only large"},
    {"ImageCenter", "Center"},
    {"ShowTransparency", "Show transparenc&y"},
    {"Rotate90", "+ 90"},
    {"Rotate180", "+ 180"},
    {"Rotate270", "- 90"},
    {"MirrorHorz", "Mirror Horizontally"},
    {"MirrorVert", "Mirror Vertically"},
    {"Zoom", "Zoom"},
    {"ZoomIn", "Zoom In"},
    {"ZoomOut", "Zoom Out"},
    {"Undo", "Undo"},
    {"Save", "Save"},
    {"SaveAs", "Save As..."},
    {"Fullscreen", "Full Screen"},
    {"Screenshot", "Screenshot"},
    {"ScreenShotDelay3Sec", "Delay 3 sec"},
    {"ScreenShotDelay5sec", "Delay 5 sec"},
};

} // namespace

// Wraps a command method as a plain function for the table below, with the method fixed at compile
// time. The depth counter rises before the method runs and falls afterwards. A command that waits
// in a modal dialog can have another command run inside it: the depth then goes 1, 2, 1, 0, and
// the action kept by RunWhenNoCommand runs at the last step.
template <auto Method>
void TfrmViewer::RunCommand(framework::Component& instance, const commands::TCommandParams& params)
{
    // Counting down in a destructor covers an exception thrown by the method as well as its normal
    // return.
    struct Depth
    {
        TfrmViewer& viewer;
        ~Depth()
        {
            // The slot is emptied before the action is called, so an action that leads to another
            // command is not run a second time when that command ends.
            if (--viewer.m_commandDepth == 0 && viewer.m_whenNoCommand)
                std::exchange(viewer.m_whenNoCommand, nullptr)();
        }
    };
    // The table belongs to the command class of TfrmViewer, so the component handed in is taken to
    // be one; the cast itself checks nothing.
    auto& viewer = static_cast<TfrmViewer&>(instance);
    ++viewer.m_commandDepth;
    const Depth depth{viewer};
    (viewer.*Method)(params);
}

namespace
{

// The names under which kCommandClass offers the methods. Code that calls a method directly, as
// the timers do with cm_Screenshot and cm_LoadNextFile, bypasses RunCommand, so the nesting depth
// does not include it.
const commands::TCommandMethodEntry kMethods[] = {
    {"cm_LoadNextFile", TfrmViewer::RunCommand<&TfrmViewer::cm_LoadNextFile>},
    {"cm_LoadPrevFile", TfrmViewer::RunCommand<&TfrmViewer::cm_LoadPrevFile>},
    {"cm_Reload", TfrmViewer::RunCommand<&TfrmViewer::cm_Reload>},
    {"cm_ExitViewer", TfrmViewer::RunCommand<&TfrmViewer::cm_ExitViewer>},
    {"cm_ShowAsText", TfrmViewer::RunCommand<&TfrmViewer::cm_ShowAsText>},
    {"cm_ShowAsBin", TfrmViewer::RunCommand<&TfrmViewer::cm_ShowAsBin>},
    {"cm_ShowAsHex", TfrmViewer::RunCommand<&TfrmViewer::cm_ShowAsHex>},
    {"cm_ShowAsDec", TfrmViewer::RunCommand<&TfrmViewer::cm_ShowAsDec>},
    {"cm_ShowAsWrapText", TfrmViewer::RunCommand<&TfrmViewer::cm_ShowAsWrapText>},
    {"cm_ShowAsBook", TfrmViewer::RunCommand<&TfrmViewer::cm_ShowAsBook>},
    {"cm_ShowGraphics", TfrmViewer::RunCommand<&TfrmViewer::cm_ShowGraphics>},
    {"cm_ShowOffice", TfrmViewer::RunCommand<&TfrmViewer::cm_ShowOffice>},
    {"cm_ChangeEncoding", TfrmViewer::RunCommand<&TfrmViewer::cm_ChangeEncoding>},
    {"cm_StretchImage", TfrmViewer::RunCommand<&TfrmViewer::cm_StretchImage>},
    {"cm_StretchOnlyLarge", TfrmViewer::RunCommand<&TfrmViewer::cm_StretchOnlyLarge>},
    {"cm_ImageCenter", TfrmViewer::RunCommand<&TfrmViewer::cm_ImageCenter>},
    {"cm_Zoom", TfrmViewer::RunCommand<&TfrmViewer::cm_Zoom>},
    {"cm_ZoomIn", TfrmViewer::RunCommand<&TfrmViewer::cm_ZoomIn>},
    {"cm_ZoomOut", TfrmViewer::RunCommand<&TfrmViewer::cm_ZoomOut>},
    {"cm_Rotate90", TfrmViewer::RunCommand<&TfrmViewer::cm_Rotate90>},
    {"cm_Rotate180", TfrmViewer::RunCommand<&TfrmViewer::cm_Rotate180>},
    {"cm_Rotate270", TfrmViewer::RunCommand<&TfrmViewer::cm_Rotate270>},
    {"cm_MirrorHorz", TfrmViewer::RunCommand<&TfrmViewer::cm_MirrorHorz>},
    {"cm_MirrorVert", TfrmViewer::RunCommand<&TfrmViewer::cm_MirrorVert>},
    {"cm_Save", TfrmViewer::RunCommand<&TfrmViewer::cm_Save>},
    {"cm_SaveAs", TfrmViewer::RunCommand<&TfrmViewer::cm_SaveAs>},
    {"cm_Fullscreen", TfrmViewer::RunCommand<&TfrmViewer::cm_Fullscreen>},
    {"cm_ShowTransparency", TfrmViewer::RunCommand<&TfrmViewer::cm_ShowTransparency>},
    {"cm_Screenshot", TfrmViewer::RunCommand<&TfrmViewer::cm_Screenshot>},
    {"cm_ScreenshotWithDelay", TfrmViewer::RunCommand<&TfrmViewer::cm_ScreenshotWithDelay>},
    {"cm_ScreenshotDelay3sec", TfrmViewer::RunCommand<&TfrmViewer::cm_ScreenshotDelay3sec>},
    {"cm_ScreenshotDelay5sec", TfrmViewer::RunCommand<&TfrmViewer::cm_ScreenshotDelay5sec>},
    {"cm_About", TfrmViewer::RunCommand<&TfrmViewer::cm_About>},
    {"cm_AutoReload", TfrmViewer::RunCommand<&TfrmViewer::cm_AutoReload>},
    {"cm_CopyToClipboard", TfrmViewer::RunCommand<&TfrmViewer::cm_CopyToClipboard>},
    {"cm_CopyToClipboardFormatted", TfrmViewer::RunCommand<&TfrmViewer::cm_CopyToClipboardFormatted>},
    {"cm_SelectAll", TfrmViewer::RunCommand<&TfrmViewer::cm_SelectAll>},
    {"cm_Find", TfrmViewer::RunCommand<&TfrmViewer::cm_Find>},
    {"cm_FindNext", TfrmViewer::RunCommand<&TfrmViewer::cm_FindNext>},
    {"cm_FindPrev", TfrmViewer::RunCommand<&TfrmViewer::cm_FindPrev>},
    {"cm_GotoLine", TfrmViewer::RunCommand<&TfrmViewer::cm_GotoLine>},
    {"cm_Preview", TfrmViewer::RunCommand<&TfrmViewer::cm_Preview>},
    {"cm_ShowPlugins", TfrmViewer::RunCommand<&TfrmViewer::cm_ShowPlugins>},
    {"cm_ShowCode", TfrmViewer::RunCommand<&TfrmViewer::cm_ShowCode>},
    {"cm_Print", TfrmViewer::RunCommand<&TfrmViewer::cm_Print>},
    {"cm_PrintSetup", TfrmViewer::RunCommand<&TfrmViewer::cm_PrintSetup>},
    {"cm_ShowCaret", TfrmViewer::RunCommand<&TfrmViewer::cm_ShowCaret>},
    {"cm_WrapText", TfrmViewer::RunCommand<&TfrmViewer::cm_WrapText>},
    {"cm_CopyFile", TfrmViewer::RunCommand<&TfrmViewer::cm_CopyFile>},
    {"cm_MoveFile", TfrmViewer::RunCommand<&TfrmViewer::cm_MoveFile>},
    {"cm_DeleteFile", TfrmViewer::RunCommand<&TfrmViewer::cm_DeleteFile>},
    {"cm_Undo", TfrmViewer::RunCommand<&TfrmViewer::cm_Undo>},
};

// The extension in ASCII small letters, without the dot.
std::string ExtensionOf(const std::string& fileName)
{
    std::string extension = foundation::ExtractExtWithoutDot(fileName);
    // The lambda takes an unsigned char on purpose: std::tolower is undefined for negative values,
    // which is what the bytes of a non-ASCII name can be as plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The file's attributes, those of a link's target for a link; kNoFile for a missing file or a broken link.
uint32_t ShownAttributes(const std::string& fileName)
{
    const uint32_t attributes = foundation::FileGetAttr(fileName);
    if (attributes != kNoFile && (attributes & kReparsePoint) != 0)
        return static_cast<uint32_t>(foundation::LinkTargetAttr(fileName));
    return attributes;
}

} // namespace

void SetViewerSettings(config::TMainSettings* settings) noexcept
{
    // Just the pointer is kept, so the caller's settings must outlive the viewers that use them.
    // Null brings back the defaults.
    SettingsPointer() = settings;
}

// Without installed settings, reads and writes both go to one shared set of defaults that lasts
// until the program ends. Callers can therefore change the result without a test.
config::TMainSettings& ViewerSettings() noexcept
{
    static config::TMainSettings s_defaults;
    return SettingsPointer() != nullptr ? *SettingsPointer() : s_defaults;
}

bool ViewerSettingsInstalled() noexcept
{
    return SettingsPointer() != nullptr;
}

const commands::TCommandClass TfrmViewer::kCommandClass{"TfrmViewer", nullptr, kMethods};

// Builds the controls in the order they depend on each other: the actions first, because buttons
// and menu items are bound to them; the image panel before the toolbar placed on it; the menus
// before MenuItem is asked for one; the settings once the actions they tick exist. The closing
// ActivatePanel reaches into nearly all of these, the preview and the edit tools included.
TfrmViewer::TfrmViewer(bool quickView)
    : m_quickView(quickView)
    , m_wlxModules(CopyConfiguredListerPlugins())
{
    SetName("frmViewer");
    BuildActions();
    m_commands = &Make<commands::TFormCommands>(*this, actionList);

    Status = &Add<controls::TLUXStatusBar>();
    Status->SetName("Status");
    Status->SetAlign(Align::Bottom);
    {
        std::vector<StatusPanel> panels;
        // Six panels, addressed by index through SetStatus: 0 the place in the list, 1 the
        // position, icon frame or plug-in name, 2 the file size or the picture's shown size, 3 the
        // encoding or the picture's size, 5 the file name.
        for (int width : {50, 50, 50, 100, 100, 200})
            panels.push_back({{}, width});
        Status->SetPanels(std::move(panels));
    }

    // The panels fill the same client area, so they start hidden, and ActivatePanel leaves no more
    // than one of them visible.
    const auto makePanel = [this](const char* name)
    {
        Panel& panel = Add<Panel>();
        panel.SetName(name);
        panel.SetBevelOuter(Bevel::None);
        panel.SetShowCaption(false);
        panel.SetAlign(Align::Client);
        panel.SetVisible(false);
        return &panel;
    };
    pnlText = makePanel("pnlText");
    pnlText->SetVisible(true);
    ViewerControl = &pnlText->Add<TViewerControl>();
    ViewerControl->SetName("ViewerControl");
    ViewerControl->SetAlign(Align::Client);
    ViewerControl->SetViewerMode(TViewerControlMode::vcmText);
    ViewerControl->SetShowCaret(false);
    ViewerControl->OnFileOpen = &filesources::FileOpenUAC;
    ViewerControl->onGuessEncoding = [](std::string_view sample) { return foundation::DetectTextEncoding(sample); };
    ViewerControl->onPositionChanged = [this] { ViewerPositionChanged(); };

    pnlCode = makePanel("pnlCode");

    pnlImage = makePanel("pnlImage");
    sboxImage = &pnlImage->Add<ScrollBox>();
    sboxImage->SetName("sboxImage");
    sboxImage->SetAlign(Align::Client);
    // A new box size changes the fit, the centring and the scroll range, so the picture is laid
    // out again.
    sboxImage->onResize = [this](Control&) { AdjustImageSize(); };
    // Placed and sized by AdjustImageSize.
    Image = &sboxImage->Add<framework::Image>();
    Image->SetName("Image");
    Image->SetStretch(true);
    // The animation shares the box with the still image. LoadGraphics makes one of the two
    // visible, and ActivatePanel tells them apart by whether GifAnim is.
    GifAnim = &sboxImage->Add<TGIFView>();
    GifAnim->SetName("GifAnim");
    GifAnim->SetStretch(true);
    GifAnim->SetVisible(false);

    BuildToolbar();
    BuildEditTools();
    BuildPreview();

    pnlFolder = makePanel("pnlFolder");
    memFolder = &pnlFolder->Add<Memo>();
    memFolder->SetName("memFolder");
    memFolder->SetAlign(Align::Client);
    memFolder->SetReadOnly(true);
    memFolder->SetScrollBars(ScrollBars::Both);

    // Created switched off, like the other timers. StartCalcFolderSize turns it on once an
    // operation is running, and it then refreshes the statistics line twice a second.
    tmUpdateFolderSize = &Make<Timer>();
    tmUpdateFolderSize->SetInterval(500);
    tmUpdateFolderSize->SetEnabled(false);
    tmUpdateFolderSize->onTimer = [this](Timer&) { UpdateFolderSize(); };
    // Runs during full screen and is switched by cm_Fullscreen. Its ticks show and hide the
    // toolbar, advance the slide show and hide an idle pointer.
    TimerViewer = &Make<Timer>();
    TimerViewer->SetInterval(kFullScreenTickMs);
    TimerViewer->SetEnabled(false);
    TimerViewer->onTimer = [this](Timer&) { FullScreenTimerTick(); };
    TimerScreenshot = &Make<Timer>();
    TimerScreenshot->SetEnabled(false);
    TimerScreenshot->onTimer = [this](Timer& timer)
    {
        // One shot for each request. It is switched off before the capture, because cm_Screenshot
        // processes messages and a further tick could otherwise arrive while the first is still at
        // work.
        timer.SetEnabled(false);
        cm_Screenshot({});
        // During the delay the user may have minimised or covered the viewer. It is restored and
        // raised so that the captured picture can be seen.
        if (Form* form = ParentForm())
        {
            if (form->GetWindowState() == WindowState::Minimized)
                form->SetWindowState(WindowState::Normal);
            form->BringToFront();
        }
    };

    TimerReload = &Make<Timer>();
    TimerReload->SetInterval(2000);
    TimerReload->SetEnabled(false);
    TimerReload->onTimer = [this](Timer&) { TimerReloadTimer(); };

    BuildMenus();
    ViewerControl->SetPopupMenu(pmEditMenu);
    // The values of a dump are copied formatted; text has no format to keep.
    pmEditMenu->onPopup = [this](PopupMenu&)
    {
        // Asked at each opening, because the mode can change in between. ActivatePanel shows this
        // item for the text panel in general; here that is narrowed to the two dump modes.
        const TViewerControlMode mode = ViewerControl->Mode();
        MenuItem("pmiCopyFormatted")
            ->SetVisible(m_panel == TViewerPanel::Text &&
                         (mode == TViewerControlMode::vcmHex || mode == TViewerControlMode::vcmDec));
    };
    ViewerControl->onMouseWheel = [this](Control&, unsigned shift, int delta, Point)
    { return WheelFontStep(shift, delta); };
    ApplyControlSettings();
    // The quick view gives up what needs a window of its own: the thumbnail strip, screenshots and
    // full screen. Disabling the actions reaches the menu items and buttons bound to them as well.
    if (m_quickView)
    {
        ViewerControl->onKeyPress = [this](Control&, std::string& character) { QuickViewKey(character); };
        MenuItem("miDiv4")->SetVisible(false);
        Action("actPreview")->SetEnabled(false);
        Action("actPreview")->SetVisible(false);
        for (const char* name : {"actScreenshot", "actFullscreen", "actScreenShotDelay3Sec", "actScreenShotDelay5sec"})
            Action(name)->SetEnabled(false);
        // The quick view has no menu bar: its menus open from the status line.
        for (const char* name : {"miView", "mnuPlugins", "miEncoding", "miImage"})
        {
            // MenuItem searches m_items and not the menu tree, so lookups by name still find these
            // four after the move.
            framework::MenuItem* item = MenuItem(name);
            MainMenu->Items().Remove(*item);
            pmStatusBar->Items().Append(*item);
        }
        Status->SetPopupMenu(pmStatusBar);
    }
    Action("actExitViewer")->SetEnabled(!m_quickView);
    // Brings flags, menus and actions in step with the still empty text control before a first
    // file is loaded.
    ActivatePanel(TViewerPanel::Text);
}

TfrmViewer::~TfrmViewer()
{
    // The thumbnail thread is stopped before anything it reads goes away, then the folder count,
    // whose notice points at this object. Plug-in mode ends before the modules are unloaded, since
    // a plug-in's window runs code from its module.
    m_preview->StopThread();
    StopCalcFolderSize();
    ExitPluginMode();
    for (int index = 0; index < m_wlxModules->Count(); ++index)
        m_wlxModules->GetWlxModule(index)->UnloadModule();
    // The menus moved into the status line's menu belong to the main menu's items.
    if (m_quickView)
        for (const char* name : {"miView", "mnuPlugins", "miEncoding", "miImage"})
            pmStatusBar->Items().Remove(*MenuItem(name));
}

// Creates the actions from kActions and then sets what a row has no column for: groups, hints and
// the initial state.
void TfrmViewer::BuildActions()
{
    actionList = &Make<ActionList>();
    actionList->SetName("actionList");
    for (const TActionRec& rec : kActions)
    {
        framework::Action& action = actionList->Add("act" + std::string(rec.name), std::string(rec.caption));
        action.SetCategory("Viewer");
    }
    // One shared group makes these alternatives, so checking one unchecks the one before it.
    for (const char* name : {"actShowAsText", "actShowAsBin", "actShowAsHex", "actShowAsDec", "actShowAsWrapText",
                             "actShowAsBook", "actShowGraphics", "actShowPlugins", "actShowOffice", "actShowCode"})
        Action(name)->SetGroupIndex(1);
    for (const char* name : {"actPrint", "actPrintSetup"})
    {
        Action(name)->SetEnabled(false);
        Action(name)->SetVisible(false);
    }
    Action("actUndo")->SetEnabled(false);
    Action("actLoadNextFile")->SetHint("Load Next File");
    Action("actLoadPrevFile")->SetHint("Load Previous File");
    Action("actReload")->SetHint("Reload current file");
    Action("actAbout")->SetHint("Displays the About message");
    Action("actCopyFile")->SetHint("Copy File");
    Action("actMoveFile")->SetHint("Move File");
    Action("actDeleteFile")->SetHint("Delete File");
    Action("actGotoLine")->SetHint("Goto Line");
}

// Callers use the result directly, so a name has to be one that BuildActions made.
framework::Action* TfrmViewer::Action(std::string_view name) const
{
    return actionList->Find(name);
}

// Finds an item made by the item helper of BuildMenus, wherever it sits in the menus now. The
// encoding items are not among them; they have no name and are kept in m_encodingItems. An unknown
// name gives null.
framework::MenuItem* TfrmViewer::MenuItem(std::string_view name) const
{
    for (framework::MenuItem* item : m_items)
        if (item->Name() == name)
            return item;
    return nullptr;
}

void TfrmViewer::BuildMenus()
{
    MainMenu = &Make<framework::MainMenu>();
    MainMenu->SetName("MainMenu");
    pmEditMenu = &Make<PopupMenu>();
    pmEditMenu->SetName("pmEditMenu");
    pmStatusBar = &Make<PopupMenu>();
    pmStatusBar->SetName("pmStatusBar");

    // An item named `name` under `parent`: bound to the action "act" + `command` when one is given,
    // else with its own caption ("-" a separator).
    const auto item = [this](framework::MenuItem& parent, const char* name, std::string_view captionOrCommand,
                             bool command = true) -> framework::MenuItem&
    {
        // A bound item is added without a caption, because its action supplies one.
        framework::MenuItem& added = parent.Add(command ? std::string() : std::string(captionOrCommand));
        added.SetName(name);
        if (command)
            added.SetAction(Action("act" + std::string(captionOrCommand)));
        m_items.push_back(&added);
        return added;
    };
    const auto menu = [&](const char* name, const char* caption) -> framework::MenuItem&
    { return item(MainMenu->Items(), name, caption, false); };
    const auto separator = [&](framework::MenuItem& parent, const char* name) { item(parent, name, "-", false); };

    framework::MenuItem& miFile = menu("miFile", "&File");
    item(miFile, "miPrev", "LoadPrevFile");
    item(miFile, "miNext", "LoadNextFile");
    item(miFile, "miSave", "Save");
    item(miFile, "miSaveAs", "SaveAs");
    item(miFile, "miPrint", "Print");
    item(miFile, "miPrintSetup", "PrintSetup");
    item(miFile, "miReload", "Reload");
    item(miFile, "miAutoReload", "AutoReload");
    separator(miFile, "miDivFile");
    item(miFile, "miExit", "ExitViewer");

    framework::MenuItem& miEdit = menu("miEdit", "&Edit");
    item(miEdit, "miCopyToClipboard", "CopyToClipboard");
    item(miEdit, "miSelectAll", "SelectAll");
    separator(miEdit, "miDiv3");
    item(miEdit, "miSearch", "Find");
    item(miEdit, "miSearchNext", "FindNext");
    item(miEdit, "miSearchPrev", "FindPrev");
    item(miEdit, "miGotoLine", "GotoLine");

    framework::MenuItem& miView = menu("miView", "&View");
    item(miView, "miPreview", "Preview");
    separator(miView, "miDiv4");
    const std::pair<const char*, const char*> shows[] = {{"miText", "ShowAsText"},       {"miBin", "ShowAsBin"},
                                                         {"miHex", "ShowAsHex"},         {"miDec", "ShowAsDec"},
                                                         {"miLookBook", "ShowAsBook"},   {nullptr, nullptr},
                                                         {"miGraphics", "ShowGraphics"}, {"miPlugins", "ShowPlugins"},
                                                         {"miOffice", "ShowOffice"},     {"miCode", "ShowCode"}};
    // The order of the table is the order in the menu, and the pair of null pointers stands for
    // the separator. The items form one radio group, which is how ActivatePanel and LoadFile mark
    // the current view by checking a single item.
    for (const auto& [name, command] : shows)
    {
        if (name == nullptr)
        {
            separator(miView, "miDiv2");
            continue;
        }
        framework::MenuItem& show = item(miView, name, command);
        show.SetRadioItem(true);
        show.SetGroupIndex(1);
    }
    separator(miView, "miDiv1");
    item(miView, "miWrapText", "WrapText");
    item(miView, "miShowCaret", "ShowCaret");

    menu("mnuPlugins", "Plugins").SetVisible(false);

    framework::MenuItem& miEncoding = menu("miEncoding", "En&coding");
    std::vector<std::string> encodings;
    TViewerControl::GetSupportedEncodings(encodings);
    for (const std::string& name : encodings)
    {
        framework::MenuItem& encoding = miEncoding.Add(name);
        encoding.SetRadioItem(true);
        encoding.SetGroupIndex(1);
        // The name is captured by value, because the list of encodings is local to this method. It
        // is also the item's caption, the text cm_ChangeEncoding compares its parameter with.
        encoding.onClick = [this, name](framework::MenuItem&) { cm_ChangeEncoding({name}); };
        m_encodingItems.push_back(&encoding);
    }

    framework::MenuItem& miImage = menu("miImage", "&Image");
    item(miImage, "miStretch", "StretchImage");
    item(miImage, "miStretchOnlyLarge", "StretchOnlyLarge");
    item(miImage, "miCenter", "ImageCenter");
    item(miImage, "miShowTransparency", "ShowTransparency");
    // A heading for a submenu: passing false makes the word the item's own caption and not the
    // name of an action.
    framework::MenuItem& miRotate = item(miImage, "miRotate", "Rotate", false);
    item(miRotate, "mi90", "Rotate90");
    item(miRotate, "mi180", "Rotate180");
    item(miRotate, "mi270", "Rotate270");
    item(miRotate, "miMirror", "MirrorHorz");
    item(miRotate, "miMirrorVert", "MirrorVert");
    item(miImage, "miZoomIn", "ZoomIn");
    item(miImage, "miZoomOut", "ZoomOut");
    item(miImage, "miFullScreen", "Fullscreen");
    framework::MenuItem& miScreenshot = item(miImage, "miScreenshot", "Screenshot", false);
    item(miScreenshot, "miScreenshotImmediately", "Screenshot");
    item(miScreenshot, "miScreenshot3sec", "ScreenShotDelay3Sec");
    item(miScreenshot, "miScreenshot5sec", "ScreenShotDelay5sec");

    framework::MenuItem& miAbout = menu("miAbout", "About");
    item(miAbout, "miAbout2", "About");

    // The context menu is bound to the same actions as the Edit menu, so enabling or disabling
    // them in ActivatePanel reaches both.
    item(pmEditMenu->Items(), "pmiCopy", "CopyToClipboard");
    item(pmEditMenu->Items(), "pmiCopyFormatted", "CopyToClipboardFormatted");
    separator(pmEditMenu->Items(), "miDiv5");
    item(pmEditMenu->Items(), "pmiSelectAll", "SelectAll");
}

void TfrmViewer::BuildToolbar()
{
    ToolBar1 = &pnlImage->Add<controls::TToolBarAdv>();
    ToolBar1->SetName("ToolBar1");
    ToolBar1->SetAlign(Align::Top);
    ToolBar1->SetAutoSize(true);
    // The icons live in the program's data module, which can be absent; the buttons are then built
    // without pictures. The action list gets the same images, because a bound button takes its
    // image index from the action.
    if (datamodules::TdmComData* data = datamodules::ComData())
    {
        ToolBar1->SetImages(&data->ilViewerImages);
        actionList->SetImages(&data->ilViewerImages);
    }
    // The program's tool size, and six pixels more for a button (at 96 dots per inch, scaled with the form).
    const int toolSize = fileviews::FileViewSettings().iconsToolSize;
    ToolBar1->SetImagesWidth(toolSize);
    // A tool size of 24 gives buttons of 30 by 30.
    ToolBar1->SetButtonWidth(toolSize + 6);
    ToolBar1->SetButtonHeight(toolSize + 6);
    // Image indexes into the viewer's icons.
    const auto button = [this](const char* name, int image, const char* command, const char* hint = "")
    {
        framework::ToolButton& added = ToolBar1->AddButton({}, image);
        added.SetName(name);
        added.SetShowCaption(false);
        // A bound button shows its action's image.
        if (*command != '\0')
        {
            Action("act" + std::string(command))->SetImageIndex(image);
            added.SetAction(Action("act" + std::string(command)));
        }
        if (*hint != '\0')
            added.SetHint(hint);
        return &added;
    };
    button("btnReload", 0, "Reload");
    button("btnPrev", 1, "LoadPrevFile");
    button("btnNext", 2, "LoadNextFile");
    button("btnCopyFile", 3, "CopyFile");
    button("btnMoveFile", 4, "MoveFile");
    button("btnDeleteFile", 5, "DeleteFile");
    button("btnZoomIn", 6, "ZoomIn");
    button("btnZoomOut", 7, "ZoomOut");
    button("btn270", 8, "Rotate270");
    button("btn90", 9, "Rotate90");
    button("btnMirror", 10, "MirrorHorz");
    // With an empty command the button has no action. The frame buttons carry their own click
    // handlers instead and are kept as members, so that UpdateToolbar and UpdateFrameButtons can
    // switch them.
    btnGifMove = button("btnGifMove", 11, "");
    btnGifMove->onClick = [this](Control&) { GifMoveClick(); };
    btnPrevGifFrame = button("btnPrevGifFrame", 13, "", "Previous Frame");
    btnPrevGifFrame->onClick = [this](Control&) { GifFrameClick(false); };
    btnNextGifFrame = button("btnNextGifFrame", 14, "", "Next Frame");
    btnNextGifFrame->onClick = [this](Control&) { GifFrameClick(true); };
    btnGifToBmp = button("btnGifToBmp", 26, "", "Export Frame");
    btnGifToBmp->onClick = [this](Control&)
    {
        // Save As writes what Image holds. LoadGraphics leaves that empty for an animation, so the
        // current frame is copied there first.
        CopyFrameToPicture();
        cm_SaveAs({});
    };
    button("btnFullScreen", 22, "Fullscreen", "Full Screen");
    pmTimeShow = &Make<framework::PopupMenu>();
    pmTimeShow->SetName("pmTimeShow");
    // The menu offers the same range that SetSlideShowValue accepts. The value is captured by
    // copy, since the loop variable changes.
    for (int value = 1; value <= 25; ++value)
        pmTimeShow->Items().Add(std::to_string(value)).onClick = [this, value](framework::MenuItem&)
        { SetSlideShowValue(value); };
    btnSlideShow = &ToolBar1->AddButton<framework::CaptionToolButton>("Slide Show");
    btnSlideShow->SetName("btnSlideShow");
    btnSlideShow->SetPopupMenu(pmTimeShow);
    // The button works as a switch: it stays down while the slide show is wanted, and
    // FullScreenTimerTick reads that state. cm_Fullscreen makes it visible on entering.
    btnSlideShow->onClick = [this](Control&) { btnSlideShow->SetDown(!btnSlideShow->Down()); };
    btnSlideShow->SetVisible(false);
}

void TfrmViewer::SetSlideShowValue(int value)
{
    // The clamp turns 0 into 1 and 40 into 25, and the caption then shows the value that is really
    // used.
    m_slideShowValue = std::clamp(value, 1, 25);
    btnSlideShow->SetCaption(std::to_string(m_slideShowValue));
}

// One step of full-screen mode. It gathers the state of pointer, toolbar and slide show, lets
// FullScreenTick decide from that and the idle count, and carries out the answer.
void TfrmViewer::FullScreenTimerTick()
{
    POINT raw{};
    ::GetCursorPos(&raw);
    const Point pointer{raw.x, raw.y};
    // Ticks count from the pointer's last movement.
    if (pointer != m_lastPointer)
    {
        m_lastPointer = pointer;
        m_idleTicks = 0;
    }
    TFullScreenTickInput input;
    input.toolBarVisible = ToolBar1->Visible();
    // Visibility is asked first, because a hidden bar still has a rectangle that the pointer could
    // lie in.
    input.pointerOverBar = ToolBar1->Visible() && ToolBar1->ClientRect().Contains(ToolBar1->ScreenToClient(pointer));
    input.pointerY = sboxImage->ScreenToClient(pointer).y;
    input.barHeight = ToolBar1->Height();
    input.slideShowDown = btnSlideShow->Down();
    input.slideShowValue = m_slideShowValue;
    const TFullScreenTick tick = FullScreenTick(m_idleTicks, input);
    // Both flags ask for a change. With neither set, the bar stays as it is and the picture need
    // not be laid out again.
    if (tick.showBar || tick.hideBar)
    {
        ToolBar1->SetVisible(tick.showBar);
        AdjustImageSize();
    }
    // cm_LoadNextFile goes round the list, so the slide show begins again after the last file.
    if (tick.nextFile)
        cm_LoadNextFile({});
    if (tick.hidePointer)
    {
        // Until the pointer moves: its next movement sets it again.
        const HWND under = ::WindowFromPoint({pointer.x, pointer.y});
        // The pointer is hidden just over the picture area; above the toolbar or another window it
        // stays.
        if (under == sboxImage->Handle() || under == Image->Handle() || under == GifAnim->Handle())
            ::SetCursor(nullptr);
    }
}

// Gives null for a button that does not exist, which cm_Fullscreen relies on when it looks for the
// edit buttons.
framework::ToolButton* TfrmViewer::Button(std::string_view name) const
{
    for (framework::ToolButton* button : ToolBar1->Buttons())
        if (button->Name() == name)
            return button;
    return nullptr;
}

// A true argument means a still picture, false an animation. The zoom, turn and mirror buttons go
// with the first, pause and frame export with the second. The frame arrows serve both, because an
// icon file can hold several images to step through.
void TfrmViewer::UpdateToolbar(bool still)
{
    for (const char* name : {"btnZoomIn", "btnZoomOut", "btn270", "btn90", "btnMirror"})
        Button(name)->SetVisible(still);
    btnGifMove->SetVisible(!still);
    btnGifToBmp->SetVisible(!still);
    btnPrevGifFrame->SetVisible(!still || m_iconFrameCount > 1);
    btnNextGifFrame->SetVisible(!still || m_iconFrameCount > 1);
    UpdateFrameButtons();
}

// Reads m_imageShown, m_animationShown, the icon's image count and the player's state, so callers
// must have changed those before the call.
void TfrmViewer::UpdateFrameButtons()
{
    // An icon's images go round in StepIconFrame, so neither arrow comes to an end.
    if (m_imageShown && m_iconFrameCount > 1)
    {
        btnPrevGifFrame->SetEnabled(true);
        btnNextGifFrame->SetEnabled(true);
        return;
    }
    // An animation can be stepped by hand while it stands still. With 10 frames, frame 0 disables
    // Previous and frame 9 disables Next, because 9 < 9 fails. While it plays, both are off. The
    // pause button shows image 11 when running and 12 when standing.
    const bool paused = m_animationShown && (GifAnim->Paused() || !GifAnim->Playing());
    btnGifMove->SetImageIndex(paused ? 12 : 11);
    btnPrevGifFrame->SetEnabled(paused && GifAnim->CurrentFrame() > 0);
    btnNextGifFrame->SetEnabled(paused && GifAnim->CurrentFrame() < GifAnim->GetFrameCount() - 1);
}

void TfrmViewer::GifMoveClick()
{
    if (!m_animationShown)
        return;
    // Not playing counts the same as paused, so the button also starts an animation that has
    // stopped by itself.
    if (GifAnim->Paused() || !GifAnim->Playing())
        GifAnim->Start();
    else
        GifAnim->Pause();
    UpdateFrameButtons();
}

void TfrmViewer::GifFrameClick(bool next)
{
    if (m_imageShown && m_iconFrameCount > 1)
    {
        StepIconFrame(next);
        return;
    }
    // While the animation runs, the arrows do nothing, since the player would leave the chosen
    // frame again at once.
    if (!m_animationShown || (GifAnim->Playing() && !GifAnim->Paused()))
        return;
    if (next)
        GifAnim->DisplayNextFrame();
    else
        GifAnim->DisplayPreviousFrame();
    UpdateFrameButtons();
}

void TfrmViewer::StepIconFrame(bool next)
{
    // Adding the count minus one steps back without a negative remainder: with 4 images, back from
    // 0 gives (0 + 3) % 4 = 3, and forward from 3 gives 4 % 4 = 0. GifFrameClick calls this with a
    // count above 1, so the division is defined.
    const int frame = (m_iconFrame + (next ? 1 : m_iconFrameCount - 1)) % m_iconFrameCount;
    try
    {
        TPictureReadOptions options;
        options.frame = static_cast<unsigned>(frame);
        const TPictureFormatEntry* format = PictureRegistry().FindByFileName(m_pictureFile);
        if (format == nullptr)
            return;
        // The image is read from the file again, so changes made to the one on screen are not
        // carried over. m_iconFrame is set after the read has succeeded; if that throws, number
        // and picture still agree.
        Image->SetBitmap(ReadRegisteredPicture(m_pictureFile, *format, options).bitmap);
        m_iconFrame = frame;
    }
    catch (const std::exception& error)
    {
        // The image shown stays; the others of a damaged icon are out of reach.
        foundation::LogDebug(error.what());
        return;
    }
    ShowIconFrame();
    AdjustImageSize();
}

void TfrmViewer::ShowIconFrame()
{
    // The first of four images shows as 1/4. LoadGraphics sets the count to 0 for formats other
    // than icons, and the status panel is then left alone.
    if (m_iconFrameCount > 0)
        SetStatus(1, std::to_string(m_iconFrame + 1) + "/" + std::to_string(m_iconFrameCount));
}

// Freezes the animation and puts its visible frame into Image, from where cm_SaveAs takes it. The
// animation itself stays on screen.
void TfrmViewer::CopyFrameToPicture()
{
    if (!m_animationShown)
        return;
    GifAnim->Pause();
    UpdateFrameButtons();
    // An empty frame is dropped, so that it does not replace what Image already holds.
    if (Bitmap frame = GifAnim->ShownFrameBitmap(); !frame.IsEmpty())
        Image->SetBitmap(std::move(frame));
}

// Carries the stored settings into actions and controls. For the picture options the actions hold
// the state from then on: AdjustImageSize reads the stretch and centre actions, and StoreSettings
// writes them back.
void TfrmViewer::ApplyControlSettings()
{
    const config::TMainSettings& settings = ViewerSettings();
    Action("actShowCaret")->SetChecked(settings.viewerShowCaret);
    Action("actWrapText")->SetChecked(settings.viewerWrapText);
    Action("actStretchImage")->SetChecked(settings.viewerImageStretch);
    Action("actStretchOnlyLarge")->SetChecked(settings.viewerImageStretchLargeOnly);
    Action("actImageCenter")->SetChecked(settings.viewerImageCenter);
    Action("actShowTransparency")->SetChecked(settings.viewerImageShowTransparency);
    ViewerControl->SetShowCaret(settings.viewerShowCaret);
    ViewerControl->SetTabSpaces(settings.viewerTabSpaces);
    ViewerControl->SetAutoCopy(settings.viewerAutoCopy);
    ViewerControl->SetMaxTextWidth(settings.viewerMaxTextWidth);
    ViewerControl->SetLeftMargin(settings.viewerLeftMargin);
    ViewerControl->SetExtraLineSpacing(settings.viewerExtraLineSpan);
    // The constructor has already set unwrapped text, so wrapping is the one case that needs a
    // switch.
    if (settings.viewerWrapText)
        ViewerControl->SetViewerMode(TViewerControlMode::vcmWrap);
    // Settings never loaded name no font: the controls keep theirs.
    const auto applyFont = [&settings](config::TRVFont kind, Control& control)
    {
        if (settings.fonts[kind].name.empty())
            return;
        // The options are applied to a copy of the control's own font, so whatever
        // ApplyFontOptions leaves alone keeps its value.
        Font font = control.GetFont();
        config::ApplyFontOptions(settings.fonts[kind], font);
        control.SetFont(font);
    };
    applyFont(config::rvfViewer, *ViewerControl);
    applyFont(config::rvfMain, *memFolder);
    memFolder->SetColor(static_cast<Color>(fileviews::CurrentFilePanelColors().BackColor));
    // Used when no themes are installed, so that the colours below can be read either way.
    static config::TColorThemes s_defaultThemes;
    config::TColorThemes* themes = fileviews::FileViewObjects().colorThemes;
    sboxImage->SetColor(
        static_cast<Color>((themes != nullptr ? *themes : s_defaultThemes).ViewerColors().ImageBackColor1));
    ApplyTransparencyBackground();
}

TViewerControlMode TfrmViewer::TextMode() const
{
    return kTextModes[ViewerSettings().viewerWrapText ? 1 : 0];
}

// Replaces the list to browse. The thumbnail thread is stopped before the list changes under it,
// and a visible strip is filled again at the end. Loading a file is left to the caller.
void TfrmViewer::SetFileList(const std::vector<std::string>& fileNames)
{
    m_preview->StopThread();
    // A ".." is resolved as the files come in: the long-path form they are opened by would take it as a name.
    m_fileList.clear();
    for (const std::string& name : fileNames)
        m_fileList.push_back(foundation::ResolveDotSegments(name));
    // With a single file these two are off, since moving or deleting it would leave no other file
    // to show.
    const bool several = m_fileList.size() > 1;
    Action("actMoveFile")->SetEnabled(several);
    Action("actDeleteFile")->SetEnabled(several);
    if (m_preview->Visible())
        m_preview->Show(true);
}

// The numbers are those StoreSettings writes: 1 text, 2 binary, 3 hexadecimal, 6 decimal. Other
// values leave the control's mode as it is. A forced mode is also remembered for the next
// LoadFile, which then skips detection.
void TfrmViewer::ApplyStartMode(int mode, bool forced)
{
    if (forced)
        m_forcedMode = mode;
    switch (mode)
    {
    case 1:
        ViewerControl->SetViewerMode(TextMode());
        break;
    case 2:
        ViewerControl->SetViewerMode(TViewerControlMode::vcmBin);
        break;
    case 3:
        ViewerControl->SetViewerMode(TViewerControlMode::vcmHex);
        break;
    case 6:
        ViewerControl->SetViewerMode(TViewerControlMode::vcmDec);
        break;
    default:
        break;
    }
}

void TfrmViewer::SetStatus(size_t panel, std::string text)
{
    Status->SetPanelText(panel, std::move(text));
}

// Shows one file or folder. After clearing what belongs to the previous file it tries, in this
// order: a forced text mode, a plug-in, a folder, a picture, an office document, source code and
// finally plain text. The order decides who wins, for example a plug-in over the built-in view of
// a picture or folder.
void TfrmViewer::LoadFile(const std::string& requested)
{
    // This copy is used from here on, because the argument can refer to an element of m_fileList,
    // and the quick view replaces that list further down.
    const std::string fileName = foundation::ResolveDotSegments(requested);
    // A plug-in window never stays behind the file it showed.
    if (m_activePlugin != nullptr)
        ExitPluginMode();
    m_search.Reset();
    m_imageEdit->FileLoaded();
    if (Form* form = ParentForm(); form != nullptr && !m_quickView)
        form->SetCaption(foundation::PathForDisplay(fileName));
    // Lets go of the previous file first, so that it does not stay open behind a picture or folder
    // panel.
    ViewerControl->SetFileName({});
    // Each file is detected anew (the previous one's code page would show a BOM file as garbage), unless
    // the user chose an encoding in this window.
    if (!m_encodingChosen)
        ViewerControl->ResetEncoding();
    // Emptied beforehand, because the branches below fill just the panels they use.
    for (size_t panel = 0; panel < Status->Panels().size(); ++panel)
        SetStatus(panel, {});

    const uint32_t attributes = ShownAttributes(fileName);
    if (attributes == kNoFile)
    {
        // For a missing file the folder panel's memo serves as the place for a message, written in
        // red.
        ActivatePanel(TViewerPanel::Folder);
        ExitPluginMode();
        Font font = memFolder->GetFont();
        font.SetColor(Rgb(255, 0, 0));
        memFolder->SetFont(font);
        memFolder->SetLines({rsMsgErrNoFiles.Str()});
        return;
    }
    // The quick view browses no list. Reducing it to the file on show keeps commands that work by
    // index, such as cm_Reload and cm_ShowGraphics, pointed at the right file.
    if (m_quickView)
    {
        m_fileIndex = 0;
        m_fileList = {fileName};
    }
    Screen& screen = Screen::Instance();
    const int previousCursor = screen.GetCursor();
    screen.SetCursor(kCursorWait);
    const bool directory = (attributes & kDirectory) != 0;
    std::string probed = fileName;
    if (directory && !probed.ends_with('\\'))
        probed += '\\';

    // Set when no other view takes the file. The text panel is then opened at one place after the
    // branches.
    bool text = false;
    if (m_forcedMode > 0)
    {
        // Used up by one load, so the next file is detected as usual. The control already has the
        // mode itself from ApplyStartMode.
        m_forcedMode = 0;
        text = true;
    }
    else if (CheckPlugins(probed, false))
        ActivatePanel(TViewerPanel::Plugin);
    else if (directory)
    {
        ActivatePanel(TViewerPanel::Folder);
        // The colour is set for each folder, because a missing file shown earlier leaves the memo
        // red.
        Font font = memFolder->GetFont();
        font.SetColor(static_cast<Color>(fileviews::CurrentFilePanelColors().ForeColor));
        memFolder->SetFont(font);
        memFolder->SetLines({rsPropsFolder.Str() + ": ", fileName, {}});
        // Must follow ActivatePanel, whose last step stops a running count.
        StartCalcFolderSize();
    }
    else if (CheckGraphics(fileName) && LoadGraphics(fileName))
        ActivatePanel(TViewerPanel::Image);
    else if (CheckOffice(fileName))
    {
        ActivatePanel(TViewerPanel::Text);
        // Must follow ActivatePanel, which checks the item of the current text mode. In a radio
        // group the item checked last wins.
        MenuItem("miOffice")->SetChecked(true);
    }
    else if (!CheckSynEdit(fileName, false) || !LoadSynEdit(fileName))
        text = true;
    else
        ActivatePanel(TViewerPanel::Code);
    if (text)
        ShowTextPanel(fileName);
    UpdateFileName(fileName);
    screen.SetCursor(previousCursor);
}

void TfrmViewer::ShowTextPanel(const std::string& fileName)
{
    ClearPicture();
    // The file is set before ActivatePanel, which writes its size, position and encoding into the
    // status line.
    ViewerControl->SetFileName(fileName);
    ActivatePanel(TViewerPanel::Text);
}

// Drops the picture, its file name and the image count. m_imageShown and m_animationShown are not
// touched here; ActivatePanel derives them afresh from the panel and from whether GifAnim is
// visible.
void TfrmViewer::ClearPicture()
{
    m_pictureFile.clear();
    m_iconFrame = 0;
    m_iconFrameCount = 0;
    Image->SetBitmap({});
    GifAnim->SetFileName({});
    GifAnim->SetVisible(false);
}

bool TfrmViewer::CheckGraphics(const std::string& fileName) const
{
    // Goes by the file name alone. Whether the contents can be decoded turns out in LoadGraphics.
    return PictureRegistry().FindByFileName(fileName) != nullptr;
}

// Decodes the file in the format registered for its name and prepares the image panel, which the
// caller then activates. False means that no picture is loaded, and the caller goes on to another
// view of the same file.
bool TfrmViewer::LoadGraphics(const std::string& fileName)
{
    ClearPicture();
    // The zoom belongs to one picture, so each load starts without that of the previous one.
    m_zoom = {};
    try
    {
        const TPictureFormatEntry* format = PictureRegistry().FindByFileName(fileName);
        if (format == nullptr)
            return false;
        const std::string extension = ExtensionOf(fileName);
        if (format->decoder == TPictureDecoder::Gif)
        {
            Image->SetVisible(false);
            GifAnim->SetVisible(true);
            GifAnim->SetFileName(fileName);
            // The flags come before AdjustImageSize, which returns at once when neither is set and
            // picks the control to place by them. Start comes before UpdateToolbar, which asks the
            // player whether it is running.
            m_animationShown = true;
            m_imageShown = false;
            AdjustImageSize();
            GifAnim->Start();
            UpdateToolbar(false);
            return true;
        }
        TPictureReadOptions options;
        // A photo larger than the screen is reduced while it is read; a vector drawing keeps its own size.
        if (format->decoder != TPictureDecoder::Svg)
            options.fitWithin = {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        // An icon file can hold several images. It opens at image 0, and the count is kept for the
        // frame arrows and the status line.
        const bool icon = extension == "ico";
        if (icon)
            options.frame = 0;
        framework::TDecodedPicture decoded = ReadRegisteredPicture(fileName, *format, options);
        m_iconFrame = 0;
        m_iconFrameCount = icon ? static_cast<int>(decoded.frameCount) : 0;
        // Cameras store a photo as taken and say how it stands; only ".jpg" is turned.
        filesources::TExifReader exif;
        // Orientation 1 means that nothing has to be turned. It is also the result when the
        // setting is off, the extension differs or the file cannot be read, and the file is opened
        // for this just when the first two conditions hold.
        const int orientation =
            ViewerSettings().viewerImageExifRotate && extension == "jpg" && exif.LoadFromFile(fileName)
                ? exif.Orientation()
                : 1;
        // In Exif terms 2 and 4 are mirrored pictures, 3 stands on its head, and 6 and 8 lie on
        // their sides and are turned by 90 and 270 degrees. Other values are shown as decoded.
        if (orientation == 2 || orientation == 3 || orientation == 4 || orientation == 6 || orientation == 8)
        {
            TPixels pixels = PixelsOf(decoded.bitmap);
            if (orientation == 2 || orientation == 4)
                BitmapFlip(pixels, orientation == 2 ? FlipDirection::Horizontal : FlipDirection::Vertical);
            else
                BitmapRotate(pixels, orientation == 3 ? 180 : orientation == 6 ? 90 : 270);
            Image->SetBitmap(std::move(*BitmapOf(pixels)));
        }
        else
            Image->SetBitmap(std::move(decoded.bitmap));
        Image->SetVisible(true);
        // Kept for StepIconFrame, which reads the file again, and for saving. It stays empty for
        // an animation, so cm_SaveAs asks GifAnim for the name in that case.
        m_pictureFile = fileName;
        m_imageShown = true;
        m_animationShown = false;
        // Toolbar, frame number and layout come last, because they read the flags, the image count
        // and the bitmap set above.
        UpdateToolbar(true);
        ShowIconFrame();
        AdjustImageSize();
        return true;
    }
    catch (const std::exception& error)
    {
        // A picture that does not decode is shown as bytes.
        foundation::LogDebug(error.what());
        ClearPicture();
        return false;
    }
}

TPixels TfrmViewer::StillPicture() const
{
    return PixelsOf(Image->GetBitmap());
}

void TfrmViewer::SetStillPicture(const TPixels& pixels)
{
    // If no bitmap can be made from the pixels, the picture shown before stays.
    if (const std::unique_ptr<Bitmap> bitmap = BitmapOf(pixels))
        Image->SetBitmap(std::move(*bitmap));
    AdjustImageSize();
}

bool TfrmViewer::Stretching() const
{
    return Action("actStretchImage")->Checked() || Action("actStretchOnlyLarge")->Checked();
}

// Places the shown picture or animation in the scroll box. The calculation is done by the free
// function of the same name from the picture's size, the box, three actions and m_zoom; this
// method passes the result to the control and the status line. It has to be called after a change
// to one of these inputs.
void TfrmViewer::AdjustImageSize()
{
    if (!m_imageShown && !m_animationShown)
        return;
    Control& picture = m_imageShown ? static_cast<Control&>(*Image) : static_cast<Control&>(*GifAnim);
    TImageLayoutInput input;
    // An animation is measured by its logical screen, because a single GIF frame may cover just a
    // part of it.
    input.width = m_imageShown ? Image->GetBitmap().Width() : GifAnim->Loader().ScreenWidth();
    input.height = m_imageShown ? Image->GetBitmap().Height() : GifAnim->Loader().ScreenHeight();
    // The system's canvas factor, 1 on Windows at any density: a picture is shown pixel for pixel at
    // 100 %, as its status says (the density's own ratio would show it at two thirds at 144 dpi).
    input.canvasScale = foundation::ControlScaleFactor(&picture);
    input.clientWidth = sboxImage->ClientWidth();
    input.clientHeight = sboxImage->ClientHeight();
    input.stretch = Action("actStretchImage")->Checked();
    input.stretchOnlyLarge = Action("actStretchOnlyLarge")->Checked();
    input.center = Action("actImageCenter")->Checked();
    // The namespace is written out, because the bare name would find this method instead.
    const TImageLayout layout = viewer::AdjustImageSize(input, m_zoom);
    if (!layout.laidOut)
        return;
    picture.SetBounds(layout.left, layout.top, layout.width, layout.height);
    // Scrolling follows the new bounds, since these decide how far the box can scroll.
    sboxImage->ScrollTo({layout.scrollX, layout.scrollY});
    SetStatus(2, layout.shownText);
    SetStatus(3, layout.sizeText);
}

void TfrmViewer::ImageZoom(double factor)
{
    viewer::ImageZoom(m_zoom, Stretching(), factor);
    AdjustImageSize();
}

// Shared by the rotate and mirror commands: takes the pixels out, lets the function change them
// and puts them back. A quarter turn swaps width and height, which the new layout in
// SetStillPicture takes into account. The file itself is not written until a save.
void TfrmViewer::Transform(const std::function<void(TPixels&)>& change)
{
    if (!m_imageShown || Image->GetBitmap().Width() == 0)
        return;
    TPixels pixels = StillPicture();
    change(pixels);
    SetStillPicture(pixels);
}

// Shows an office document as the text extracted from it. A name that does not fit the mask, a
// failed extraction or an empty text returns false before the current view is touched. On success
// the control is filled, and the caller still has to activate the text panel.
bool TfrmViewer::CheckOffice(const std::string& fileName)
{
    std::string text;
    if (!foundation::MaskListMatches(fileName, kOfficeMask, ";", 0) || !LoadFromOffice(fileName, text) || text.empty())
        return false;
    ClearPicture();
    ViewerControl->SetText(std::move(text));
    ViewerControl->SetViewerMode(TextMode());
    // Set explicitly, since the extracted text has a known encoding and needs no detection.
    ViewerControl->SetEncoding(TViewerEncoding::veUtf8);
    return true;
}

void TfrmViewer::UpdateFileName(const std::string& fileName)
{
    // The asterisk in front of the name marks that automatic reloading is on.
    SetStatus(5, (Action("actAutoReload")->Checked() ? "* " : "") + fileName);
    m_fileName = fileName;
    UpdatePluginsMenu();
}

// Loads a file by its place in the list; an index outside it is ignored, and so is any index while
// the list is empty. Loading the current index again counts as a reload, which keeps the position
// and automatic reloading.
void TfrmViewer::LoadFileByIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(m_fileList.size()))
        return;
    const bool changed = index != m_fileIndex;
    m_fileIndex = index;
    LoadFile(m_fileList[static_cast<size_t>(index)]);
    // Written after LoadFile, which empties the status line. The user counts from 1: index 0 of 5
    // shows 1/5.
    SetStatus(0, std::to_string(index + 1) + "/" + std::to_string(m_fileList.size()));
    m_preview->Follow(index);
    AfterIndexChange(changed);
    if (changed)
        StopAutoReload();
}

// Takes a newly chosen file to its beginning. Nothing happens on a reload, or when the text
// control holds no open file because something else is shown. Unwrapped text is also scrolled back
// to the start of its lines.
void TfrmViewer::AfterIndexChange(bool changed)
{
    if (!changed || !ViewerControl->IsFileOpen())
        return;
    ViewerControl->GoHome();
    if (ViewerControl->Mode() == TViewerControlMode::vcmText)
        ViewerControl->HScrollHome();
}

// Offers the file to the active plug-in first. If PluginLoadNext accepts it, LoadFileByIndex does
// not run, so the status, caption and index it would have set are set here. Otherwise plug-in mode
// ends and the file goes through the usual detection.
void TfrmViewer::LoadFileAt(int index)
{
    if (index >= 0 && index < static_cast<int>(m_fileList.size()) &&
        PluginLoadNext(m_fileList[static_cast<size_t>(index)]))
    {
        const std::string& fileName = m_fileList[static_cast<size_t>(index)];
        SetStatus(0, std::to_string(index + 1) + "/" + std::to_string(m_fileList.size()));
        UpdateFileName(fileName);
        if (Form* form = ParentForm(); form != nullptr && !m_quickView)
            form->SetCaption(foundation::PathForDisplay(fileName));
        m_fileIndex = index;
        return;
    }
    ExitPluginMode();
    LoadFileByIndex(index);
}

// Shows a file given by name and not by index. The encoding is reset here even if the user chose
// one, which LoadFile by itself would have kept, and the view starts at the top of the file.
void TfrmViewer::LoadNextFile(const std::string& fileName)
{
    if (PluginLoadNext(fileName))
    {
        m_fileList = {fileName};
        m_fileIndex = 0;
        UpdateFileName(fileName);
        return;
    }
    ExitPluginMode();
    ViewerControl->ResetEncoding();
    LoadFile(fileName);
    AfterIndexChange(true);
}

// Leaves plug-in mode and keeps three picture options for later viewers. The window's own closing
// goes through StoreSettings, which saves more.
void TfrmViewer::ExitQuickView()
{
    ExitPluginMode();
    config::TMainSettings& settings = ViewerSettings();
    settings.viewerImageStretch = Action("actStretchImage")->Checked();
    settings.viewerImageStretchLargeOnly = Action("actStretchOnlyLarge")->Checked();
    settings.viewerImageCenter = Action("actImageCenter")->Checked();
}

// With onlyThese the named encodings are enabled and the rest disabled; without it the reverse, so
// an empty list with false enables them all. Both names are normalised before the comparison,
// because caption and argument may be spelled differently.
void TfrmViewer::EnableEncodings(const std::vector<std::string_view>& names, bool onlyThese)
{
    for (framework::MenuItem* item : m_encodingItems)
    {
        const std::string normalized = NormalizeViewerEncodingName(item->Caption());
        const bool listed =
            std::any_of(names.begin(), names.end(),
                        [&](std::string_view name) { return NormalizeViewerEncodingName(name) == normalized; });
        item->SetEnabled(onlyThese ? listed : !listed);
    }
}

void TfrmViewer::EncodingStatus()
{
    ShowEncodingStatus(ViewerControl->GetEncodingName());
}

void TfrmViewer::ShowEncodingStatus(std::string_view name)
{
    SetStatus(3, rsViewEncoding.Str() + ": " + std::string(name));
}

void TfrmViewer::ViewerPositionChanged()
{
    // The control can report a position while another panel is shown, which uses status panel 1
    // for its own text.
    if (m_panel != TViewerPanel::Text)
        return;
    const int64_t position = ViewerControl->Position();
    // An empty file gets a fixed 0 %, without asking the control for a percentage.
    if (ViewerControl->FileSize() == 0)
        SetStatus(1, foundation::FormatFileSizeDefault(0) + " (0 %)");
    else
        SetStatus(1, foundation::FormatFileSizeDefault(position) + " (" + std::to_string(ViewerControl->GetPercent()) +
                         " %)");
}

// Makes a panel the current one and derives the rest from it: the mode flags, status texts,
// encodings, checked items and which commands are offered. What it reads must be up to date before
// the call, above all the control's mode and file, GifAnim's visibility and m_pictureFile. Calling
// it again for the same panel is normal, as ShowTextViewer does after a change of mode.
void TfrmViewer::ActivatePanel(TViewerPanel panel)
{
    m_pluginMode = panel == TViewerPanel::Plugin;
    m_animationShown = panel == TViewerPanel::Image && GifAnim->Visible();
    m_imageShown = panel == TViewerPanel::Image && !GifAnim->Visible();
    const std::pair<TViewerPanel, Panel*> panels[] = {{TViewerPanel::Text, pnlText},
                                                      {TViewerPanel::Code, pnlCode},
                                                      {TViewerPanel::Image, pnlImage},
                                                      {TViewerPanel::Folder, pnlFolder}};
    // Two passes, hiding before showing, so that two panels filling the same area are not visible
    // together even for a moment. For a plug-in none of the four matches, and all are hidden.
    for (const auto& [kind, shown] : panels)
        if (kind != panel)
            shown->SetVisible(false);
    for (const auto& [kind, shown] : panels)
        if (kind == panel)
            shown->SetVisible(true);
    m_panel = panel;

    const bool pluginCommands = PluginCommands();
    const bool pluginSearch = PluginSearches();
    const bool text = panel == TViewerPanel::Text;
    const bool code = panel == TViewerPanel::Code;
    // Also before the window shows (the first file loads before): the form then keeps the control as
    // its active one and focuses it when it shows.
    const bool focusable = !m_quickView && ParentForm() != nullptr;
    switch (panel)
    {
    case TViewerPanel::Plugin:
        SetStatus(1, m_activePlugin != nullptr ? m_activePlugin->Name : std::string());
        SetStatus(2, {});
        // These are the choices cm_ChangeEncoding can pass on to a plug-in as show flags.
        EnableEncodings({"Auto-detect", "ANSI", "OEM"}, true);
        EncodingStatus();
        break;
    case TViewerPanel::Code:
        MenuItem("miCode")->SetChecked(true);
        EnableEncodings({"Auto-detect", "UCS-2LE", "UCS-2BE", "UTF-32LE", "UTF-32BE"}, false);
        CodeStatus();
        if (focusable && SynEdit != nullptr)
            SynEdit->SetFocus();
        break;
    case TViewerPanel::Text:
    {
        if (focusable && ViewerControl->Visible())
            ViewerControl->SetFocus();
        // The wrapped mode keeps this default as well; whether text is wrapped shows at the
        // separate miWrapText item.
        const char* modeItem = "miText";
        switch (ViewerControl->Mode())
        {
        case TViewerControlMode::vcmBin:
            modeItem = "miBin";
            break;
        case TViewerControlMode::vcmHex:
            modeItem = "miHex";
            break;
        case TViewerControlMode::vcmBook:
            modeItem = "miLookBook";
            break;
        case TViewerControlMode::vcmDec:
            modeItem = "miDec";
            break;
        default:
            break;
        }
        MenuItem(modeItem)->SetChecked(true);
        EnableEncodings({}, false);
        SetStatus(2, foundation::FormatFileSizeDefault(ViewerControl->FileSize()) + " (100 %)");
        EncodingStatus();
        ViewerPositionChanged();
        break;
    }
    case TViewerPanel::Image:
        SetStatus(3, {});
        if (focusable)
            pnlImage->SetFocus();
        // The bar stays hidden in the quick view and in full screen, where the timer decides when
        // it appears.
        ToolBar1->SetVisible(!m_quickView &&
                             (ParentForm() == nullptr || ParentForm()->GetWindowState() != WindowState::FullScreen));
        break;
    case TViewerPanel::Folder:
        break;
    }

    // Changes of actions reach their items: the actions first, then the items' own visibility.
    if (panel != TViewerPanel::Text)
        StopAutoReload();
    MenuItem("miPlugins")->SetChecked(m_pluginMode);
    if (panel == TViewerPanel::Image)
        MenuItem("miGraphics")->SetChecked(true);
    MenuItem("miEncoding")->SetVisible(text || code || (m_pluginMode && pluginCommands));
    MenuItem("miAutoReload")->SetVisible(text);
    const bool still = m_imageShown;
    MenuItem("miImage")->SetVisible(m_imageShown || m_animationShown || (m_pluginMode && pluginCommands));
    // Saving over the file needs a writer of its format; Save As offers only formats with one.
    Action("actSave")->SetEnabled(still && HasPictureWriter(m_pictureFile));
    Action("actSaveAs")->SetEnabled(still);
    // The thumbnail thread reads the files; its end enables saving again.
    if (m_preview->Running())
        for (const char* name : {"actSave", "actSaveAs"})
            Action(name)->SetEnabled(false);
    m_imageEdit->UpdateButtons();
    for (const char* name : {"miRotate", "miZoomIn", "miZoomOut", "miSave", "miSaveAs", "miShowTransparency"})
        MenuItem(name)->SetVisible(still);
    MenuItem("miFullScreen")->SetVisible(still && !m_quickView);
    MenuItem("miScreenshot")->SetVisible(still && !m_quickView);
    Action("actGotoLine")->SetEnabled(code);
    MenuItem("miGotoLine")->SetVisible(code);
    Action("actShowCaret")->SetEnabled(text || code);
    const TViewerControlMode mode = ViewerControl->Mode();
    // Wrapping is offered for the two text modes and for plug-ins that take commands; with a dump
    // or the book mode it is off.
    Action("actWrapText")
        ->SetEnabled((m_pluginMode && pluginCommands) ||
                     (text && (mode == TViewerControlMode::vcmText || mode == TViewerControlMode::vcmWrap)));
    // Editing and searching are judged apart, because a plug-in may support one without the other.
    // The Edit menu stays while either group is left, and the separator between them needs both.
    const bool editGroup = text || code || (m_pluginMode && pluginCommands);
    for (const char* name : {"actSelectAll", "actCopyToClipboard"})
    {
        Action(name)->SetEnabled(editGroup);
        Action(name)->SetVisible(editGroup);
    }
    const bool findGroup = text || code || (m_pluginMode && pluginSearch);
    for (const char* name : {"actFind", "actFindNext", "actFindPrev"})
    {
        Action(name)->SetEnabled(findGroup);
        Action(name)->SetVisible(findGroup);
    }
    MenuItem("pmiSelectAll")->SetVisible(text || code);
    MenuItem("miDiv5")->SetVisible(text || code);
    MenuItem("pmiCopyFormatted")->SetVisible(text);
    MenuItem("miDiv3")->SetVisible(editGroup && findGroup);
    MenuItem("miEdit")->SetVisible(editGroup || findGroup);

    StopCalcFolderSize();
}

// Turns a picture, plug-in, office or code view back into the text panel on the file's own bytes.
// If plain text or a dump is already shown it returns at once and the position is kept. The menu
// marks are asked as well as the flags, because an office text sits in the same panel as an
// ordinary file and differs from it by its mark.
void TfrmViewer::ReloadAsText()
{
    if (!m_imageShown && !m_animationShown && !m_pluginMode && !MenuItem("miPlugins")->Checked() &&
        !MenuItem("miOffice")->Checked() && !MenuItem("miCode")->Checked())
        return;
    ExitPluginMode();
    ClearPicture();
    // The file is given to the control again, since it may hold extracted office text or no file
    // at all at this point.
    if (m_fileIndex >= 0 && m_fileIndex < static_cast<int>(m_fileList.size()))
        ViewerControl->SetFileName(m_fileList[static_cast<size_t>(m_fileIndex)]);
    ActivatePanel(TViewerPanel::Text);
}

void TfrmViewer::StartCalcFolderSize()
{
    StopCalcFolderSize();
    const std::vector<std::string> lines = memFolder->Lines();
    if (lines.size() < 2)
        return;
    using namespace filesources;
    IFileSourceRef fileSource = m_folderSizeSource;
    if (!fileSource)
        fileSource = TFileSystemFileSource::GetSharedInstance();
    std::unique_ptr<TFileSourceOperation> operation;
    try
    {
        // The trailing delimiter is cut off, so that the path ends in the folder's own name.
        std::unique_ptr<TFile> folder =
            TFileSystemFileSource::CreateFileFromDisk(foundation::StripTrailingDelimiter(lines[1]));
        TFiles files(folder->GetPath());
        files.Add(std::move(folder));
        operation = fileSource->CreateCalcStatisticsOperation(files);
    }
    catch (const std::exception&)
    {
        // A folder gone meanwhile: its count says it does not know.
    }
    // A null operation, left behind by an exception, gives null here too, so one test covers it
    // and an operation of another type.
    auto* statistics = dynamic_cast<TFileSourceCalcStatisticsOperation*>(operation.get());
    if (statistics == nullptr)
    {
        EndFolderSize(true);
        return;
    }
    // Errors are skipped, so that one unreadable entry does not end the count. Links are not
    // followed, so a link back to a parent folder cannot make it go round in circles.
    statistics->SkipErrors = true;
    statistics->SymLinkOption = sloDontFollow;
    operation->AddStateChangedListener(
        {fsosStopped}, TFileSourceOperationStateChangedNotify::Bind<&TfrmViewer::FolderSizeStateChanged>(this));
    // Noted before the operation is handed over, so that a stop notice can be matched even if it
    // comes while AddOperation is at work. From then on the manager owns the operation, and this
    // class just compares the pointer.
    m_calcOperation = operation.get();
    m_calcHandle = OperationsManager().AddOperation(std::move(operation), false);
    if (OperationsManager().GetItemByHandle(m_calcHandle) == nullptr)
    {
        // The manager could not run it (and has freed it).
        m_calcHandle = 0;
        m_calcOperation = nullptr;
        EndFolderSize(true);
        return;
    }
    tmUpdateFolderSize->SetEnabled(true);
}

void TfrmViewer::UpdateFolderSize()
{
    using namespace filesources;
    TOperationsManagerItem* item = m_calcHandle != 0 ? OperationsManager().GetItemByHandle(m_calcHandle) : nullptr;
    auto* operation = item != nullptr ? dynamic_cast<TFileSourceCalcStatisticsOperation*>(&item->Operation()) : nullptr;
    std::vector<std::string> lines = memFolder->Lines();
    if (operation == nullptr || lines.size() < 2)
        return;
    const TFileSourceCalcStatisticsOperationStatistics statistics = operation->RetrieveStatistics();
    // A negative size counts as unknown; both size fields then show question marks while the
    // counts are still given.
    const bool unknown = statistics.Size < 0;
    const std::string size = unknown ? "???" : foundation::FormatFileSizeDefault(statistics.Size);
    const std::string bytes = unknown ? "???" : foundation::IntToStrGrouped(statistics.Size);
    lines.resize(3);
    lines[2] = rtl::Format(rsSpaceMsg.Text(), {statistics.Files, statistics.Directories, size, bytes});
    memFolder->SetLines(lines);
}

void TfrmViewer::FolderSizeStateChanged(filesources::TFileSourceOperation& operation,
                                        filesources::TFileSourceOperationState)
{
    // A notice from an earlier operation is ignored, since the members may already describe a
    // newer one.
    if (&operation != m_calcOperation)
        return;
    const bool failed = operation.GetResult() != filesources::fsorFinished;
    tmUpdateFolderSize->SetEnabled(false);
    // The final figures are fetched before the handle is cleared, because UpdateFolderSize finds
    // the operation by it.
    if (!failed)
        UpdateFolderSize();
    m_calcOperation = nullptr;
    m_calcHandle = 0;
    if (failed)
        EndFolderSize(true);
}

void TfrmViewer::EndFolderSize(bool failed)
{
    tmUpdateFolderSize->SetEnabled(false);
    if (!failed)
        return;
    std::vector<std::string> lines = memFolder->Lines();
    if (lines.size() < 2)
        return;
    lines.resize(3);
    // Without a result the line shows 0 files, 0 directories and question marks for both sizes.
    lines[2] = rtl::Format(rsSpaceMsg.Text(), {int64_t{0}, int64_t{0}, std::string("???"), std::string("???")});
    memFolder->SetLines(lines);
}

void TfrmViewer::StopCalcFolderSize()
{
    tmUpdateFolderSize->SetEnabled(false);
    if (m_calcHandle == 0)
        return;
    using namespace filesources;
    if (TOperationsManagerItem* item = OperationsManager().GetItemByHandle(m_calcHandle))
    {
        // The listener is removed before stopping, so that the stop does not call back into a
        // viewer that is leaving the folder or being destroyed.
        item->Operation().RemoveStateChangedListener(
            {fsosStopped}, TFileSourceOperationStateChangedNotify::Bind<&TfrmViewer::FolderSizeStateChanged>(this));
        item->Operation().Stop();
    }
    m_calcHandle = 0;
    m_calcOperation = nullptr;
}

// Writes the options of this view back to the settings when the window closes. The mode numbers
// are those ApplyStartMode reads. Both text modes become 1, as wrapping has a setting of its own.
// The book mode leaves the stored mode alone and saves the position instead.
void TfrmViewer::StoreSettings()
{
    config::TMainSettings& settings = ViewerSettings();
    settings.viewerImageStretch = Action("actStretchImage")->Checked();
    settings.viewerImageStretchLargeOnly = Action("actStretchOnlyLarge")->Checked();
    settings.viewerImageShowTransparency = Action("actShowTransparency")->Checked();
    settings.viewerImageCenter = Action("actImageCenter")->Checked();
    m_imageEdit->StoreSettings();
    switch (ViewerControl->Mode())
    {
    case TViewerControlMode::vcmBin:
        settings.viewerViewerMode = 2;
        break;
    case TViewerControlMode::vcmHex:
        settings.viewerViewerMode = 3;
        break;
    case TViewerControlMode::vcmText:
    case TViewerControlMode::vcmWrap:
        settings.viewerViewerMode = 1;
        break;
    case TViewerControlMode::vcmDec:
        settings.viewerViewerMode = 6;
        break;
    case TViewerControlMode::vcmBook:
        settings.viewerTextPosition = ViewerControl->Position();
        break;
    }
}

// Common path of the commands for text, wrapped text, the dumps and the book mode. ReloadAsText
// brings the file back into the control if something else was shown. ActivatePanel comes last,
// because it checks the menu item and enables wrapping by the mode just set.
void TfrmViewer::ShowTextViewer(TViewerControlMode mode)
{
    ExitPluginMode();
    ReloadAsText();
    ViewerControl->SetViewerMode(mode);
    // The control keeps its column count, so it is put back to 1 for the modes other than book.
    ViewerControl->SetColCount(mode == TViewerControlMode::vcmBook ? ViewerSettings().viewerNumberOfColumns : 1);
    ActivatePanel(TViewerPanel::Text);
}

void TfrmViewer::cm_LoadNextFile(const commands::TCommandParams&)
{
    if (m_quickView || m_fileList.empty())
        return;
    // The list goes round: with 3 files, index 2 is followed by 0, and cm_LoadPrevFile goes from 0
    // to 2.
    const int next = m_fileIndex + 1 < static_cast<int>(m_fileList.size()) ? m_fileIndex + 1 : 0;
    LoadFileAt(next);
}

void TfrmViewer::cm_LoadPrevFile(const commands::TCommandParams&)
{
    if (m_quickView || m_fileList.empty())
        return;
    const int previous = m_fileIndex > 0 ? m_fileIndex - 1 : static_cast<int>(m_fileList.size()) - 1;
    LoadFileAt(previous);
}

void TfrmViewer::cm_Reload(const commands::TCommandParams&)
{
    // Plug-in mode is left first, so that the file goes through the full detection and is not
    // handed to the active plug-in as in LoadFileAt.
    ExitPluginMode();
    const int index = m_fileIndex;
    // The same index counts as unchanged: the position stays.
    LoadFileByIndex(index);
}

// Runs the action at once, or when the outermost command returns. There is one slot, so a second
// request during the same command replaces the first.
void TfrmViewer::RunWhenNoCommand(std::function<void()> action)
{
    if (InCommand())
        m_whenNoCommand = std::move(action);
    else
        action();
}

void TfrmViewer::cm_ExitViewer(const commands::TCommandParams&)
{
    // The form around a quick view belongs to its host and must not be closed from here.
    if (m_quickView)
        return;
    if (Form* form = ParentForm())
        form->Close();
}

void TfrmViewer::cm_ShowAsText(const commands::TCommandParams&)
{
    ShowTextViewer(TextMode());
}

void TfrmViewer::cm_ShowAsBin(const commands::TCommandParams&)
{
    ShowTextViewer(TViewerControlMode::vcmBin);
}

void TfrmViewer::cm_ShowAsHex(const commands::TCommandParams&)
{
    ShowTextViewer(TViewerControlMode::vcmHex);
}

void TfrmViewer::cm_ShowAsDec(const commands::TCommandParams&)
{
    ShowTextViewer(TViewerControlMode::vcmDec);
}

void TfrmViewer::cm_ShowAsWrapText(const commands::TCommandParams&)
{
    // Wrapping becomes the stored choice as well, so TextMode and viewers opened later follow it.
    ViewerSettings().viewerWrapText = true;
    Action("actWrapText")->SetChecked(true);
    ShowTextViewer(TViewerControlMode::vcmWrap);
}

void TfrmViewer::cm_ShowAsBook(const commands::TCommandParams&)
{
    ShowTextViewer(TViewerControlMode::vcmBook);
}

void TfrmViewer::cm_ShowGraphics(const commands::TCommandParams&)
{
    if (m_fileIndex < 0 || m_fileIndex >= static_cast<int>(m_fileList.size()))
        return;
    const std::string& fileName = m_fileList[static_cast<size_t>(m_fileIndex)];
    // Tested before the current view is left, so the command changes nothing for a file of another
    // kind.
    if (!CheckGraphics(fileName))
        return;
    ExitPluginMode();
    if (LoadGraphics(fileName))
        ActivatePanel(TViewerPanel::Image);
    else
        ShowTextPanel(fileName);
}

void TfrmViewer::cm_ShowOffice(const commands::TCommandParams&)
{
    if (m_fileIndex < 0 || m_fileIndex >= static_cast<int>(m_fileList.size()) ||
        !CheckOffice(m_fileList[static_cast<size_t>(m_fileIndex)]))
        return;
    // Reached after CheckOffice has put the text into the control. For a file that yields none,
    // the method has returned above and the current view, an active plug-in included, stays.
    ExitPluginMode();
    ActivatePanel(TViewerPanel::Text);
    MenuItem("miOffice")->SetChecked(true);
}

// Takes the encoding by its menu caption, which must match exactly. The editor then decodes its
// text again, a plug-in gets new show flags, and the text control changes its own encoding. A
// hidden menu or disabled item refuses the change, so the choices made in ActivatePanel also hold
// for calls by name.
void TfrmViewer::cm_ChangeEncoding(const commands::TCommandParams& params)
{
    if (params.empty() || !MenuItem("miEncoding")->Visible() || !MenuItem("miEncoding")->Enabled())
        return;
    const auto found = std::find_if(m_encodingItems.begin(), m_encodingItems.end(),
                                    [&](const framework::MenuItem* item) { return item->Caption() == params[0]; });
    if (found == m_encodingItems.end() || !(*found)->Enabled())
        return;
    (*found)->SetChecked(true);
    // From here on LoadFile keeps the control's encoding for the files that follow and does not
    // reset it.
    m_encodingChosen = true;
    if (m_panel == TViewerPanel::Code)
    {
        SetCodeText(foundation::NormalizeEncodingName(params[0]));
        ShowEncodingStatus((*found)->Caption());
        return;
    }
    if (m_pluginMode)
    {
        const std::string name = foundation::NormalizeEncodingName(params[0]);
        // Names other than the two, automatic detection among them, become 0, which sets no
        // encoding flag.
        m_pluginEncoding = name == "ansi" ? kShowAnsi : name == "oem" ? kShowOem : 0;
        SendPluginCommand(kPluginCommandNewParams, PluginShowFlags());
    }
    ViewerControl->SetEncodingName(params[0]);
    // The name is asked back from the control instead of passing the parameter on, since the
    // control may have settled on a detected encoding.
    m_search.ChangeEncoding(ViewerControl->GetEncodingName());
    EncodingStatus();
}

// Switches one of the two ways of stretching. Turning it on clears the other way and the zoom;
// turning it off leaves the zoom as it is. In plug-in mode the change travels on as new show
// flags.
void TfrmViewer::ToggleStretch(const char* toggled, const char* other)
{
    framework::Action& action = *Action(toggled);
    action.SetChecked(!action.Checked());
    // Stretching starts again from the fitted size; the two ways exclude each other.
    if (action.Checked())
    {
        m_zoom.zoom = 100;
        m_zoom.zoomInitialised = false;
        Action(other)->SetChecked(false);
    }
    AdjustImageSize();
    SendPluginCommand(kPluginCommandNewParams, PluginShowFlags());
}

void TfrmViewer::cm_StretchImage(const commands::TCommandParams&)
{
    ToggleStretch("actStretchImage", "actStretchOnlyLarge");
}

void TfrmViewer::cm_StretchOnlyLarge(const commands::TCommandParams&)
{
    ToggleStretch("actStretchOnlyLarge", "actStretchImage");
}

void TfrmViewer::cm_ImageCenter(const commands::TCommandParams&)
{
    framework::Action& center = *Action("actImageCenter");
    center.SetChecked(!center.Checked());
    AdjustImageSize();
    SendPluginCommand(kPluginCommandNewParams, PluginShowFlags());
}

void TfrmViewer::cm_Zoom(const commands::TCommandParams& params)
{
    if (m_panel != TViewerPanel::Image || params.empty())
        return;
    // A decimal number with a point; anything else is ignored.
    const std::string& text = params[0];
    char* end = nullptr;
    // The whole text must be a number: "1.5" passes, while "1.5x" does not, because end stops
    // before the last character. !(factor > 0) refuses zero and negative values and also NaN, for
    // which the comparison is false; isfinite refuses infinity.
    const double factor = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !(factor > 0) || !std::isfinite(factor))
        return;
    ImageZoom(factor);
}

void TfrmViewer::cm_ZoomIn(const commands::TCommandParams&)
{
    // The factor 1.1 and the 0.909 of cm_ZoomOut nearly cancel out: 1.1 × 0.909 = 0.9999. In the
    // text and code panels the same commands move the font size by one step, and other panels
    // ignore them.
    if (m_panel == TViewerPanel::Image)
        ImageZoom(1.1);
    else if (m_panel == TViewerPanel::Text || m_panel == TViewerPanel::Code)
        FontStep(1);
}

void TfrmViewer::cm_ZoomOut(const commands::TCommandParams&)
{
    if (m_panel == TViewerPanel::Image)
        ImageZoom(0.909);
    else if (m_panel == TViewerPanel::Text || m_panel == TViewerPanel::Code)
        FontStep(-1);
}

void TfrmViewer::cm_Rotate90(const commands::TCommandParams&)
{
    Transform([](TPixels& pixels) { BitmapRotate(pixels, 90); });
}

void TfrmViewer::cm_Rotate180(const commands::TCommandParams&)
{
    Transform([](TPixels& pixels) { BitmapRotate(pixels, 180); });
}

void TfrmViewer::cm_Rotate270(const commands::TCommandParams&)
{
    Transform([](TPixels& pixels) { BitmapRotate(pixels, 270); });
}

void TfrmViewer::cm_MirrorHorz(const commands::TCommandParams&)
{
    Transform([](TPixels& pixels) { BitmapFlip(pixels, FlipDirection::Horizontal); });
}

void TfrmViewer::cm_MirrorVert(const commands::TCommandParams&)
{
    Transform([](TPixels& pixels) { BitmapFlip(pixels, FlipDirection::Vertical); });
}

// A format can be registered for reading without having an encoder, so being able to show a
// picture does not mean being able to save it.
bool TfrmViewer::HasPictureWriter(const std::string& fileName)
{
    const TPictureFormatEntry* format = PictureRegistry().FindByFileName(fileName);
    return format != nullptr && format->encoder != TPictureEncoder::None;
}

// Encodes the picture in Image and writes it to the target, whose name alone decides the format:
// giving a PNG a .jpg name converts it. The bytes are complete in memory before the file system is
// touched. Errors are shown to the user and give false. A quality of 0 or less means the one from
// the settings.
bool TfrmViewer::SaveImage(const std::string& target, int jpegQuality)
{
    std::string bytes;
    try
    {
        const TPictureFormatEntry* format = PictureRegistry().FindByFileName(target);
        // Caught below in this method, so that a missing writer is reported in the same way as a
        // failed encoding.
        if (format == nullptr || format->encoder == TPictureEncoder::None)
            throw EPictureError("No writer for the format of " + target);
        const std::string extension = ExtensionOf(target);
        switch (format->encoder)
        {
        case TPictureEncoder::Png:
        case TPictureEncoder::Jpeg:
            bytes = EncodePicture(Image->GetBitmap(),
                                  format->encoder == TPictureEncoder::Png ? PictureFormat::Png : PictureFormat::Jpeg,
                                  jpegQuality > 0 ? jpegQuality : ViewerSettings().viewerJpegQuality);
            break;
        case TPictureEncoder::Bmp:
            bytes = EncodeBmp(StillPicture());
            break;
        case TPictureEncoder::Ico:
            bytes = EncodeIco(StillPicture());
            break;
        case TPictureEncoder::Pnm:
            // The PNM formats share one encoder, and the extension picks the kind: pbm gives a
            // bitmap, pgm grey, anything else colour.
            bytes = EncodePnm(StillPicture(), extension == "pbm"   ? TPnmKind::Bitmap
                                              : extension == "pgm" ? TPnmKind::Grey
                                                                   : TPnmKind::Colour);
            break;
        case TPictureEncoder::None:
            break;
        }
    }
    catch (const std::exception& error)
    {
        controls::MsgError(error.what());
        return false;
    }
    // Beside the file first: a failed encoding or a full disk leaves the original whole.
    const foundation::SafeSaveResult saved = foundation::SafeSaveFile(target, bytes);
    if (!saved.Succeeded())
    {
        controls::MsgError(saved.message.empty() ? "Cannot save " + target : saved.message);
        return false;
    }
    // The strip shows the picture as saved.
    const auto entry = std::find(m_fileList.begin(), m_fileList.end(), target);
    // A target that is not in the list, such as a new name from Save As, has no thumbnail to
    // renew.
    if (entry != m_fileList.end())
    {
        const int index = static_cast<int>(entry - m_fileList.begin());
        CreatePreview(target, index, true);
        CreatePreview(target, index, false);
        if (DrawPreview != nullptr)
            DrawPreview->Invalidate();
    }
    return true;
}

void TfrmViewer::cm_Save(const commands::TCommandParams&)
{
    // The action is the gate: ActivatePanel disables it for formats without a writer and while the
    // thumbnail thread runs, and a call by name has to respect that too.
    if (Action("actSave")->Enabled())
        SaveImage(m_pictureFile);
}

void TfrmViewer::cm_SaveAs(const commands::TCommandParams&)
{
    const std::string& shownFile = m_imageShown ? m_pictureFile : GifAnim->FileName();
    // An animation passes this test once a frame has been copied into Image, which the export
    // button does before it calls this command.
    if ((!m_imageShown && !m_animationShown) || shownFile.empty() || Image->GetBitmap().Width() == 0)
        return;
    SaveDialog dialog;
    dialog.initialDir = foundation::ExtractDirPart(shownFile);
    dialog.filter = PictureRegistry().SaveFilter();
    if (!dialog.Execute(this))
        return;
    // A name without a writable extension takes the chosen filter's first one.
    std::string target = dialog.fileName;
    if (!HasPictureWriter(target))
    {
        // The count rises just for formats with a writer, because the && stops earlier for the
        // rest. With PNG, a format without a writer, and BMP, filter 2 therefore means BMP. From
        // an extension list such as jpg;jpeg the part before the semicolon is used; without a
        // semicolon, find gives npos and substr returns the whole text.
        int writable = 0;
        for (const TPictureFormatEntry& format : PictureRegistry().Formats())
            if (format.encoder != TPictureEncoder::None && ++writable == dialog.filterIndex)
                target += "." + format.extensions.substr(0, format.extensions.find(';'));
    }
    // A JPEG target asks for its quality, for this save only.
    int quality = 0;
    if (const TPictureFormatEntry* format = PictureRegistry().FindByFileName(target);
        format != nullptr && format->encoder == TPictureEncoder::Jpeg)
    {
        TfrmModView ask(TModViewMode::Quality, ViewerSettings());
        ask.SetCaption(dialog.title.empty() ? std::string("Save As") : dialog.title);
        // Leaving this question without OK cancels the save as a whole.
        if (ask.ShowModal() != mrOk)
            return;
        quality = ask.Quality();
    }
    SaveImage(target, quality);
}

// Installs the painter behind the picture or removes it. The two colours are copied into it, so
// this has to run again when they change.
void TfrmViewer::ApplyTransparencyBackground()
{
    if (!Action("actShowTransparency")->Checked())
    {
        Image->onPaintBackground = nullptr;
        return;
    }
    static config::TColorThemes s_defaultThemes;
    config::TColorThemes* themes = fileviews::FileViewObjects().colorThemes;
    Color squares = static_cast<Color>((themes != nullptr ? *themes : s_defaultThemes).ViewerColors().ImageBackColor2);
    const Color box = sboxImage->EffectiveColor();
    // Unset, the squares stand out from the box's colour in lightness.
    if (squares == kColorDefault)
        squares = foundation::ContrastColor(foundation::ColorToRgbValue(box), 30);
    Image->onPaintBackground = [box, squares](Canvas& canvas, const Rect& rect)
    {
        // The box's colour goes down first and the squares on top. Their offsets are added to the
        // rectangle's corner, so the pattern is anchored to the picture area and not to the
        // canvas.
        canvas.FillRect(rect, box);
        for (const auto& [x, y] : CheckerboardSquares(rect.Width(), rect.Height()))
            canvas.FillRect(Rect::FromBounds(rect.left + x, rect.top + y, kCheckerSquare, kCheckerSquare), squares);
    };
}

void TfrmViewer::cm_ShowTransparency(const commands::TCommandParams&)
{
    framework::Action& show = *Action("actShowTransparency");
    show.SetChecked(!show.Checked());
    // Stored at once as well as on closing, so a viewer opened in the meantime starts with the
    // same choice.
    ViewerSettings().viewerImageShowTransparency = show.Checked();
    ApplyTransparencyBackground();
    Image->Invalidate();
}

// Enters or leaves full screen, judged by the form's present state. Entering takes off the menu,
// hides the status line and toolbar, stretches the picture and starts the timer; leaving brings
// menu and bars back. The layout is done at the end, once the bars have changed the space
// available.
void TfrmViewer::cm_Fullscreen(const commands::TCommandParams&)
{
    Form* form = ParentForm();
    if (m_quickView || form == nullptr || !Action("actFullscreen")->Enabled())
        return;
    const bool entering = form->GetWindowState() != WindowState::FullScreen;
    Action("actFullscreen")->SetChecked(entering);
    if (entering)
    {
        // The form keeps the bounds and state it had; the picture fills the screen.
        form->SetMenu(nullptr);
        form->SetWindowState(WindowState::FullScreen);
        Action("actStretchImage")->SetChecked(true);
        Action("actStretchOnlyLarge")->SetChecked(false);
        m_zoom.zoom = 100;
        m_zoom.zoomInitialised = false;
    }
    else
    {
        form->SetWindowState(WindowState::Normal);
        form->SetMenu(MainMenu);
    }
    Status->SetVisible(!entering);
    ToolBar1->SetVisible(!entering);
    // BuildToolbar does not create these three, so one that is not found is skipped. During an
    // animation their visibility is left alone.
    if (!m_animationShown)
        for (const char* name : {"btnHightlight", "btnPaint", "btnResize"})
            if (framework::ToolButton* edit = Button(name))
                edit->SetVisible(!entering);
    if (framework::ToolButton* reload = Button("btnReload"))
        reload->SetVisible(!entering);
    btnSlideShow->SetVisible(entering);
    // Idle time counts from the moment of the switch. The pointer's present place is noted too, so
    // the first tick does not take an old one for a movement.
    m_idleTicks = 0;
    POINT pointer{};
    ::GetCursorPos(&pointer);
    m_lastPointer = {pointer.x, pointer.y};
    TimerViewer->SetEnabled(entering);
    AdjustImageSize();
}

// Replaces the shown picture by a copy of the screen taken without the viewer in it. It works just
// while a still picture is shown, since Image receives the result.
void TfrmViewer::cm_Screenshot(const commands::TCommandParams&)
{
    Form* form = ParentForm();
    if (m_quickView || form == nullptr || !m_imageShown)
        return;
    form->Hide();
    // Lets the hiding take effect before the screen is copied; the viewer could otherwise end up
    // in its own picture.
    Application::Instance().ProcessMessages();
    // These two metrics measure the primary screen, so that is the area captured.
    Bitmap shot(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    // Null asks for the device context of the whole screen. It is released right after the copy,
    // and the form is shown again whether or not the copy succeeded.
    HDC screen = ::GetDC(nullptr);
    const bool captured =
        shot.Dc() != nullptr && ::BitBlt(shot.Dc(), 0, 0, shot.Width(), shot.Height(), screen, 0, 0, SRCCOPY) != FALSE;
    ::ReleaseDC(nullptr, screen);
    form->Show();
    if (captured)
    {
        // BitBlt from the screen gives no usable alpha values, and without this the shot could be
        // drawn as transparent.
        shot.MakeOpaque();
        Image->SetBitmap(std::move(shot));
        AdjustImageSize();
    }
}

void TfrmViewer::cm_ScreenshotWithDelay(const commands::TCommandParams& params)
{
    if (m_quickView || params.empty())
        return;
    char* end = nullptr;
    const long seconds = std::strtol(params[0].c_str(), &end, 10);
    // Accepts a whole number of seconds up to 3600. *end catches trailing characters, as in 3s.
    // The empty text is tested separately, because strtol stops right at its end and returns 0.
    // The limit also keeps the milliseconds small: 3600 × 1000 = 3600000 fits an unsigned int.
    if (params[0].empty() || *end != '\0' || seconds < 0 || seconds > 3600)
        return;
    TimerScreenshot->SetInterval(static_cast<unsigned>(seconds) * 1000);
    TimerScreenshot->SetEnabled(true);
}

void TfrmViewer::cm_ScreenshotDelay3sec(const commands::TCommandParams&)
{
    cm_ScreenshotWithDelay({"3"});
}

void TfrmViewer::cm_ScreenshotDelay5sec(const commands::TCommandParams&)
{
    cm_ScreenshotWithDelay({"5"});
}

TViewerWindow::TViewerWindow()
{
    SetName("frmViewer");
    SetPosition(FormPosition::Default);
    SetBounds(0, 0, 800, 600);
    m_viewer = &Add<TfrmViewer>(false);
    m_viewer->SetAlign(Align::Client);
    // The viewer builds the menu and the form just displays it, which lets cm_Fullscreen take it
    // off and put it back.
    SetMenu(m_viewer->MainMenu);
    onCreate = [this](Form&) { FormCreate(); };
}

TViewerWindow::~TViewerWindow()
{
    // Hotkeys are given back while the viewer's panels still exist. m_registered is false when
    // FormCreate did not run or its registration failed, and then there is nothing to undo.
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan(); manager != nullptr && m_registered)
    {
        manager->UnRegisterControl(*m_viewer->pnlText);
        manager->UnRegisterControl(*m_viewer->pnlImage);
        manager->UnRegisterForm(*this);
    }
}

void TViewerWindow::FormCreate()
{
    m_storage = &config::CreateFormSessionStorage(*this, "TfrmViewer");
    m_storage->RestoreProperties();
    if (hotkeys::RegisterFormWithActions(*this, "Viewer", *m_viewer->actionList))
    {
        m_registered = true;
        // The two panels are registered separately from the form, so text and pictures can have
        // hotkeys of their own.
        hotkeys::HotMan()->RegisterControl(*m_viewer->pnlText, "Text files");
        hotkeys::HotMan()->RegisterControl(*m_viewer->pnlImage, "Image files");
    }
}

// Ends the viewer's work and decides how the window goes away. The threads, the folder count and
// plug-in mode are stopped and the settings stored even when the window can just be hidden for the
// moment.
void TViewerWindow::DoClose(CloseAction& action)
{
    TAloneForm::DoClose(action);
    action = CloseAction::Free;
    // If the window is closed while cm_SaveAs waits in its dialog, for example, that method is
    // still on the stack and its object must not be freed under it.
    if (m_viewer->InCommand())
    {
        // Hidden now, freed when the command (or the dialog it waits in) is back.
        action = CloseAction::Hide;
        // The destruction is queued and not done on the spot, because this action runs inside the
        // guard of RunCommand, on behalf of a viewer that is part of this window.
        m_viewer->RunWhenNoCommand(
            [this]
            {
                if (Component* owner = Owner())
                    Application::Instance().QueueAsyncCall([owner, this] { owner->DestroyComponent(*this); }, owner);
            });
    }
    // Full-screen bounds are no place to open at again.
    if (m_storage != nullptr && GetWindowState() != WindowState::FullScreen)
        m_storage->SaveProperties();
    m_viewer->Preview().StopThread();
    m_viewer->StoreSettings();
    m_viewer->StopCalcFolderSize();
    m_viewer->ExitPluginMode();
}

// Opens a viewer window and loads the first file before showing it. A mode other than 0 is the
// caller's wish and also forces the text panel for that file; 0 takes the mode stored last and
// leaves detection on. List and mode must be set before LoadFileByIndex, which uses both. An empty
// list opens an empty window.
TViewerWindow& ShowViewer(const std::vector<std::string>& fileNames, int mode)
{
    TViewerWindow& window = Application::Instance().Make<TViewerWindow>();
    TfrmViewer& viewer = window.Viewer();
    viewer.SetFileList(fileNames);
    viewer.ApplyStartMode(mode != 0 ? mode : ViewerSettings().viewerViewerMode, mode != 0);
    if (!fileNames.empty())
        viewer.LoadFileByIndex(0);
    window.Show();
    // A strip left shown opens again, with its thread.
    if (ViewerSettings().viewerPreviewVisible)
    {
        viewer.Action("actPreview")->SetChecked(false);
        viewer.cm_Preview({});
    }
    return window;
}

// Connects the viewer with the rest of the program in three ways: as the factory for quick views,
// as a form whose commands can be looked up, and as the function that opens files in a window.
void InstallViewerWindow()
{
    fileviews::SetQuickViewerFactory(
        [](Control& owner) -> fileviews::TfrmViewer&
        {
            // The argument true makes it a quick view. It becomes a child of the given control and
            // fills it.
            TfrmViewer& viewer = owner.Add<TfrmViewer>(true);
            viewer.SetAlign(Align::Client);
            return viewer;
        });
    // Skipped if the name is already registered, for instance by an earlier call of this function.
    if (commands::GetCommandsForm("Viewer") == nullptr)
        commands::RegisterCommandsForm(TfrmViewer::kCommandClass, "Viewer", commands::rsHotkeyCategoryViewer);
    commands::SetShowViewer([](const std::vector<std::string>& fileNames, int mode) { ShowViewer(fileNames, mode); });
}

} // namespace viewer
