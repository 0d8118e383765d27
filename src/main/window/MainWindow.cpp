/*
 * Builds the main window, connects its controls, panels and application events, and takes it
 * through showing, closing and teardown. The constructor makes the controls first, then the
 * command target, the command table and the shutdown helper, and then runs FormCreate, which
 * relies on all of them. SelectedPanel decides which notebook and view count as active. A key
 * click or menu action becomes a "cm_" command for the command table. Closing goes from
 * FormCloseQuery through frmMainClose, which may have to wait for running operations, to
 * FinishClose, which does its work once. FormDestroy ends the registrations and callbacks that
 * lead back into the window.
 */
#include "main/window/MainWindow.h"

#include "config/ConfigFiles.h"
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "config/DefaultHotkeys.h"
#include "config/FormSessionStorage.h"
#include "config/Histories.h"
#include "controls/LUXComboBox.h"
#include "controls/OSFormHelpers.h"
#include "controls/ShowMsg.h"
#include "controls/terminal/PtyDevice.h"
#include "filesources/OperationsManager.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "foundation/AppName.h"
#include "foundation/DebugLog.h"
#include "foundation/Exceptions.h"
#include "foundation/FileClipboard.h"
#include "foundation/ResourceStrings.h"
#include "main/commands/CommandTexts.h"
#include "main/commands/MainActions.h"
#include "main/commands/MainCommands.h"
#include "main/drives/DriveWatcher.h"
#include "main/drives/DrivesList.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/startup/CommandLine.h"
#include "main/startup/MainWindowClass.h"
#include "main/startup/SingleInstance.h"
#include "main/startup/VersionInfo.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/DrivesListPopup.h"
#include "main/window/MainWindowCommandTarget.h"
#include "main/window/OperationsShutdown.h"
#include "main/window/ToolbarsLogic.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/LogView.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/TrayIcon.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <windows.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace mainwindow
{

using namespace framework;
using fileviews::TFileView;
using fileviews::TFileViewNotebook;

namespace
{

const foundation::ResourceString rsMsgFileOperationsActive{"ulng.rsmsgfileoperationsactive", "File operations active"};
const foundation::ResourceString rsMsgFileOperationsActiveLong{
    "ulng.rsmsgfileoperationsactivelong",
    "Some file operations have not yet finished. Closing Ravlen may result in data loss."};
const foundation::ResourceString rsMsgCloseConfirmation{"ulng.rsmsgcloseconfirmation",
                                                        "Are you sure you want to quit?"};

constexpr int kSplitterWidth = 4;
TCreateFileViewFunction& CreateFileViewHook()
{
    // A static inside the function is built on first use, so the hook can be set at any point of
    // start-up without depending on the order in which globals are initialised.
    static TCreateFileViewFunction hook;
    return hook;
}

// The key bar's captions as the form describes them; the window-view update adds the keys' shortcuts.
// The window keeps these captions to put the keys' shortcuts beside them, so they are read from the
// catalogue here and not left to the form's translation, which comes later.
const foundation::ResourceString kFunctionKeyCaptions[8] = {
    {"TfrmMain.btnF3.Caption", "View"},      {"TfrmMain.btnF4.Caption", "Edit"},
    {"TfrmMain.btnF5.Caption", "Copy"},      {"TfrmMain.btnF6.Caption", "Move"},
    {"TfrmMain.btnF7.Caption", "NewFolder"}, {"TfrmMain.btnF8.Caption", "Delete"},
    {"TfrmMain.btnF9.Caption", "Terminal"},  {"TfrmMain.btnF10.Caption", "Exit"}};

Panel& AddPanel(Control& parent, const char* name, Align align)
{
    Panel& panel = parent.Add<Panel>();
    panel.SetName(name);
    panel.SetBevelOuter(Bevel::None);
    panel.SetShowCaption(false);
    panel.SetAlign(align);
    return panel;
}

SpeedButton& AddToolButton(Panel& row, const std::string& name, const char* caption, int left)
{
    // Left-aligned buttons stack by their positions, so `left` decides the order of the buttons in
    // the row.
    SpeedButton& button = row.Add<SpeedButton>();
    button.SetName(name);
    button.SetCaption(caption);
    button.SetFlat(true);
    button.SetShowCaption(true);
    button.SetAlign(Align::Left);
    button.SetBounds(left, 0, 24, 22);
    return button;
}

// The Yes and No box of the close question, No the default and the escape answer.
bool AskYesNo(const std::string& text, const std::string& caption)
{
    const std::vector<std::string> buttons{controls::MsgBoxCaptions[filesources::msmbYes],
                                           controls::MsgBoxCaptions[filesources::msmbNo]};
    // The answer is the index of the chosen button; 0 is Yes, and anything else counts as No.
    return controls::MsgChoiceBox(text, caption, controls::TMsgDlgType::Confirmation, buttons, 1, 1) == 0;
}

} // namespace

// The order is F3 to F10 and has to match kFunctionKeyCaptions and the key array in BuildControls,
// since one index serves all three. FormCreate fills in the captions. A command needs its
// three-character prefix, because the key's click handler cuts it off.
std::array<TFunctionButton, 8> FunctionButtons{{{{}, "cm_View"},
                                                {{}, "cm_Edit"},
                                                {{}, "cm_Copy"},
                                                {{}, "cm_Rename"},
                                                {{}, "cm_MakeDir"},
                                                {{}, "cm_Delete"},
                                                {{}, "cm_RunTerm"},
                                                {{}, "cm_Exit"}}};

void RegisterMainWindowCommands()
{
    commands::RegisterCommandsForm(commands::TMainCommands::kClass, "Main", commands::rsHotkeyCategoryMain);
}

void SetCreateFileViewFunction(TCreateFileViewFunction create)
{
    CreateFileViewHook() = std::move(create);
}

TFileView* CreateFileView(Control& parent, const filesources::IFileSourceRef& fileSource, std::string_view path)
{
    const TCreateFileViewFunction& create = CreateFileViewHook();
    // Without a registered function the result is null, which callers have to expect.
    return create ? create(parent, fileSource, path) : nullptr;
}

TfrmMain::TfrmMain(TMainWindowEnvironment environment)
    : m_environment(std::move(environment))
{
    // Settings passed in stay the caller's and have to outlive the window. Without them the window
    // owns a default set, so m_settings points to something either way.
    if (m_environment.settings)
        m_settings = m_environment.settings;
    else
    {
        m_defaultSettings = std::make_unique<config::TMainSettings>();
        m_settings = m_defaultSettings.get();
    }
    m_operations = m_environment.operations ? m_environment.operations : &filesources::OperationsManager();
    // Most of the window's hidden bars and panels are never shown in a session.
    SetWindowsForShownControlsOnly(true);
    // The window shows maximized more often than not: its controls are laid out for that size first.
    SetChildWindowsWaitForShow(true);

    PanelsSplitterPercent = 50.0;
    SetName("frmMain");
    // Windows fixes a window's class when the window is created, so the name has to be set before
    // anything asks for the handle.
    SetWindowClassName(startup::kMainWindowClassName);
    SetWindowProperty(startup::kWindowControlProperty);
    SetPosition(FormPosition::Default);
    // CW_USEDEFAULT leaves the position to Windows; only the size of 1024 by 700 is chosen here.
    SetBounds(CW_USEDEFAULT, CW_USEDEFAULT, 1024, 700);
    BuildControls();
    // The command table receives the target and actionLst by reference, so the target is made
    // first and BuildControls has to have run.
    m_commandTarget = std::make_unique<TMainWindowCommandTarget>(*this);
    m_commands = &Make<commands::TMainCommands>(*m_commandTarget, actionLst);
    m_shutdown = &Make<TOperationsShutdown>(*m_operations);

    // The form events are connected before FormCreate, and their handlers use m_commands,
    // m_shutdown and the settings, all of which are set by now.
    onShow = [this](Form&) { frmMainShow(); };
    onCloseQuery = [this](Form&, bool& canClose) { FormCloseQuery(canClose); };
    onClose = [this](Form&, CloseAction& action) { frmMainClose(action); };
    InstallCommandLine();
    InstallToolbars();

    // The after-construction step: the panels are laid out once, by the split, after FormCreate.
    ResizingFilePanels = true;
    FormCreate();
    ResizingFilePanels = false;
    pnlNotebooksResize();
}

TfrmMain::~TfrmMain()
{
    // Two of the clipboard hooks capture this window, so they go before its members do. This also
    // drops the shell paste that InstallApplicationEvents carried over.
    foundation::SetFileClipboardHooks({});
    FormDestroy();
}

// The form description: every control in its place, top to bottom. Nothing here reads settings;
// the window-view update decides later what shows.
void TfrmMain::BuildControls()
{
    // Holds back alignment until the matching EnableAlign at the end, so the controls are laid out
    // once as a whole and not after each addition.
    DisableAlign();

    actionLst = &Make<ActionList>();
    actionLst->SetName("actionLst");
    commands::FillMainActionList(*actionLst, &commands::IsMainCommandBuilt);
    // Set before the command table binds the actions, which then leaves them to this handler.
    for (Action* action : actionLst->Actions())
        action->onExecute = [this](Action& fired) { actExecute(fired); };

    mnuMain = &Make<MainMenu>();
    mnuMain->SetName("mnuMain");
    const auto popup = [this](const char* name)
    {
        PopupMenu& menu = Make<PopupMenu>();
        menu.SetName(name);
        return &menu;
    };
    pmHotList = popup("pmHotList");
    pmDirHistory = popup("pmDirHistory");
    pmToolBar = popup("pmToolBar");
    pmContextMenu = popup("pmContextMenu");
    pmColumnsMenu = popup("pmColumnsMenu");
    pmSplitterPercent = popup("pmSplitterPercent");
    pmDropMenu = popup("pmDropMenu");
    pmTabMenu = popup("pmTabMenu");
    pmTrayIconMenu = popup("pmTrayIconMenu");
    pmLogMenu = popup("pmLogMenu");
    pmFavoriteTabs = popup("pmFavoriteTabs");
    // Without an image of its own the tray icon shows the application's.
    MainTrayIcon = &Make<TrayIcon>();
    MainTrayIcon->SetName("MainTrayIcon");
    MainTrayIcon->SetPopupMenu(pmTrayIconMenu);
    Timer = &Make<framework::Timer>();
    Timer->SetName("Timer");

    MainToolBar = &Add<toolbar::TLUXToolBar>();
    MainToolBar->SetName("MainToolBar");
    MainToolBar->SetAlign(Align::Top);

    // The bottom rows, lowest first: equal alignments stack by their positions.
    pnlKeys = &AddPanel(*this, "pnlKeys", Align::Bottom);
    // The tops given to the bottom rows set their order: keys at 680, log at 620, its splitter at
    // 615, command line at 580, console splitter at 575, progress at 560. Each splitter thus lies
    // directly above the part it resizes.
    pnlKeys->SetBounds(0, 680, 1024, 24);
    pnlKeys->GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
    // Eight to a line puts all the function keys in a single row, and the enlarging below shares
    // out the panel's width among them.
    pnlKeys->GetChildSizing().controlsPerLine = 8;
    pnlKeys->GetChildSizing().enlargeHorizontal = ChildResize::HomogenousChildResize;
    pnlKeys->GetChildSizing().enlargeVertical = ChildResize::HomogenousChildResize;
    // Pointers to the members, so that the loop can fill in the named buttons; index 0 is F3 and
    // index 7 is F10.
    framework::Button** keys[8] = {&btnF3, &btnF4, &btnF5, &btnF6, &btnF7, &btnF8, &btnF9, &btnF10};
    for (int i = 0; i < 8; ++i)
    {
        framework::Button& key = pnlKeys->Add<framework::Button>();
        key.SetName("btnF" + std::to_string(i + 3));
        key.SetCaption(kFunctionKeyCaptions[i].Str());
        key.SetTabStop(false);
        // `i` is captured by value because the loop variable is gone when a key is clicked. The
        // command is looked up at the click, so a later change in FunctionButtons takes effect
        // without rebuilding the keys.
        key.onClick = [this, i](Control&)
        {
            const std::string_view command = FunctionButtons[static_cast<size_t>(i)].command;
            // "cm_Copy" leads to the action "actCopy", whose handler actExecute turns the name
            // back into the command. A key whose command has no action does nothing.
            if (Action* action = actionLst->Find("act" + std::string(command.substr(3))))
                action->Execute();
        };
        *keys[i] = &key;
    }

    seLogWindow = &Add<LogView>();
    seLogWindow->SetName("seLogWindow");
    seLogWindow->SetAlign(Align::Bottom);
    seLogWindow->SetBounds(0, 620, 1024, 60);
    seLogWindow->Hide();
    LogSplitter = &Add<Splitter>();
    LogSplitter->SetName("LogSplitter");
    LogSplitter->SetAlign(Align::Bottom);
    LogSplitter->SetBounds(0, 615, 1024, kSplitterWidth);
    LogSplitter->Hide();

    pnlCommand = &AddPanel(*this, "pnlCommand", Align::Bottom);
    pnlCommand->SetBounds(0, 580, 1024, 30);
    pnlCommand->SetAutoSize(true);
    pnlCmdLine = &AddPanel(*pnlCommand, "pnlCmdLine", Align::Top);
    pnlCmdLine->SetAutoSize(true);
    pnlCmdLine->GetBorderSpacing().around = 2;
    lblCommandPath = &pnlCmdLine->Add<Label>();
    // Nothing reads the prompt from a window; the panels' path labels and footers keep theirs.
    lblCommandPath->SetGraphic(true);
    lblCommandPath->SetName("lblCommandPath");
    lblCommandPath->SetAlign(Align::Left);
    lblCommandPath->SetAutoSize(true);
    lblCommandPath->GetBorderSpacing().right = 4;
    edtCommand = &pnlCmdLine->Add<controls::TComboBoxWithDelItems>();
    edtCommand->SetName("edtCommand");
    // The label keeps to the left at its own width, and the edit box takes what remains of the
    // row.
    edtCommand->SetAlign(Align::Client);
    nbConsole = &pnlCommand->Add<PageControl>();
    nbConsole->SetName("nbConsole");
    nbConsole->SetAlign(Align::Client);
    nbConsole->SetHeight(120);
    pgConsole = &nbConsole->AddPage("Console");
    pgConsole->SetName("pgConsole");
    nbConsole->Hide();

    ConsoleSplitter = &Add<Splitter>();
    ConsoleSplitter->SetName("ConsoleSplitter");
    ConsoleSplitter->SetAlign(Align::Bottom);
    ConsoleSplitter->SetBounds(0, 575, 1024, kSplitterWidth);
    ConsoleSplitter->Hide();
    PanelAllProgress = &AddPanel(*this, "PanelAllProgress", Align::Bottom);
    PanelAllProgress->SetBounds(0, 560, 1024, 14);
    PanelAllProgress->Hide();

    TreePanel = &AddPanel(*this, "TreePanel", Align::Left);
    TreePanel->SetBounds(0, 30, 200, 500);
    TreePanel->Hide();
    TreeSplitter = &Add<Splitter>();
    TreeSplitter->SetName("TreeSplitter");
    TreeSplitter->SetAlign(Align::Left);
    TreeSplitter->SetBounds(200, 30, kSplitterWidth, 500);
    TreeSplitter->Hide();

    // Takes the area left over by the bars, the bottom rows and the tree, which are aligned to the
    // window's edges.
    pnlMain = &AddPanel(*this, "pnlMain", Align::Client);
    pnlDisk = &AddPanel(*pnlMain, "pnlDisk", Align::Top);
    pnlDisk->SetHeight(24);
    pnlDskLeft = &AddPanel(*pnlDisk, "pnlDskLeft", Align::Left);
    // Being the client part, it fills the whole strip when pnlDskLeft is hidden, which suits a
    // single drive bar.
    pnlDskRight = &AddPanel(*pnlDisk, "pnlDskRight", Align::Client);
    // The drive bars come with the drives: until then the row takes no room.
    pnlDisk->Hide();

    pnlNotebooks = &AddPanel(*pnlMain, "pnlNotebooks", Align::Client);
    pnlLeft = &AddPanel(*pnlNotebooks, "pnlLeft", Align::Left);
    pnlLeft->SetBounds(0, 0, 500, 500);
    // Unlike the log, console and tree splitters this is a plain panel. It stands between the left
    // panel at 0 and the middle tool bar at 504, and their left edges keep these three in order.
    MainSplitter = &AddPanel(*pnlNotebooks, "MainSplitter", Align::Left);
    MainSplitter->SetBounds(500, 0, kSplitterWidth, 500);
    MainSplitter->SetPopupMenu(pmSplitterPercent);
    MiddleToolBar = &pnlNotebooks->Add<toolbar::TLUXToolBar>();
    MiddleToolBar->SetName("MiddleToolBar");
    MiddleToolBar->SetAlign(Align::Left);
    MiddleToolBar->SetBounds(500 + kSplitterWidth, 0, 28, 500);
    MiddleToolBar->SetVertical(true);
    MiddleToolBar->Hide();
    pnlRight = &AddPanel(*pnlNotebooks, "pnlRight", Align::Client);
    pnlNotebooks->onResize = [this](Control&) { pnlNotebooksResize(); };
    BuildSidePanel(*pnlLeft, true);
    BuildSidePanel(*pnlRight, false);
    BuildLayoutControls();
    // The category menus first: the operation items go to the bar's right end after them.
    BuildMainMenu();
    BuildProgressControls();
    BuildNotebookControls();
    BuildTrayControls();

    EnableAlign();
}

void TfrmMain::BuildSidePanel(Panel& side, bool left)
{
    // The side's name goes into the control names, giving "pnlDiskLeftInner", "pnlLeftTools" or
    // "btnRightHome". Whatever looks controls up by name depends on this pattern.
    const std::string name = left ? "Left" : "Right";
    Panel& inner = AddPanel(side, ("pnlDisk" + name + "Inner").c_str(), Align::Top);
    inner.SetHeight(24);
    inner.Hide();
    // Placed at 24, below the inner drive-bar holder at 0, since both are aligned to the top.
    // While the holder is hidden, the tools row moves up into its place.
    Panel& tools = AddPanel(side, ("pnl" + name + "Tools").c_str(), Align::Top);
    tools.SetBounds(0, 24, side.Width(), 24);
    int x = 0;
    // Each call moves `x` on by 30 before using it, so the buttons stand in the order of the calls
    // below. Only the order counts, as left alignment closes the gaps.
    const auto add = [&](const char* what, const char* caption)
    { return &AddToolButton(tools, "btn" + name + what, caption, x += 30); };
    SpeedButton* drive = add("Drive", "");
    drive->SetWidth(40);
    SpeedButton* home = add("Home", "~");
    SpeedButton* up = add("Up", "..");
    SpeedButton* root = add("Root", "\\");
    SpeedButton* hotlist = add("DirectoryHotlist", "*");
    // Each panel's button points at the other panel: EqualRight with ">" on the left, EqualLeft
    // with "<" on the right.
    SpeedButton* equal = add(left ? "EqualRight" : "EqualLeft", left ? ">" : "<");
    if (left)
    {
        pnlDiskLeftInner = &inner;
        pnlLeftTools = &tools;
        btnLeftDrive = drive, btnLeftHome = home, btnLeftUp = up, btnLeftRoot = root;
        btnLeftDirectoryHotlist = hotlist, btnLeftEqualRight = equal;
    }
    else
    {
        pnlDiskRightInner = &inner;
        pnlRightTools = &tools;
        btnRightDrive = drive, btnRightHome = home, btnRightUp = up, btnRightRoot = root;
        btnRightDirectoryHotlist = hotlist, btnRightEqualLeft = equal;
    }
}

void TfrmMain::FormCreate()
{
    InstallApplicationEvents();
    InstallDrops();

    LoadMainToolbar(config::ConfigDir + std::string(kOldBarFileName));
    CreateDefaultToolbar();

    // Caption base.
    MainTitle = std::string(foundation::kAppName);
    // A server name is put in brackets between the program's name and the version; without one the
    // brackets are left out too.
    if (const std::string serverName = startup::CommandLineParams.ServerName; !serverName.empty())
        MainTitle += " [" + serverName + "]";
    const std::string& version = startup::VersionNumber;
    // Keeps the version up to its first space, so "2.1 beta" adds " 2.1". Without a space find
    // returns npos, and substr then takes the whole text.
    MainTitle += " " + version.substr(0, version.find(' '));
    SetCaption(MainTitle);

    btnLeftDrive->SetCaption({});
    btnRightDrive->SetCaption({});
    btnLeftRoot->SetCaption("\\");
    btnRightRoot->SetCaption("\\");

    // Pairs the keys with the table by their order in pnlKeys, and stops at the shorter of the
    // two. It has to happen before UpdateWindowView, which adds shortcuts to what the keys show;
    // read later, the captions would already contain them.
    for (size_t i = 0; i < pnlKeys->Controls().size() && i < FunctionButtons.size(); ++i)
        FunctionButtons[i].caption = pnlKeys->Controls()[i]->Caption();

    config::CreateFormSessionStorage(*this, "TfrmMain");
    SelectedPanel = 0;

    // There may be no hotkey manager. The flag records that the registration took place, so
    // FormDestroy undoes only what was done.
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan())
    {
        manager->RegisterForm(*this, "Main");
        manager->RegisterControl(*edtCommand, "Command Line");
        m_hotkeysRegistered = true;
    }

    // The views learn their pages and the other views from here on.
    fileviews::TFileViewHooks hooks;
    // Neither notebook exists yet at this point; ForEachView reads the members when it is called
    // and skips a null notebook.
    hooks.forEachView = [this](const std::function<void(TFileView&)>& visit) { ForEachView(visit); };
    fileviews::AddFileViewPageHooks(hooks);
    fileviews::SetFileViewHooks(std::move(hooks));
    // Works on a copy of the services in force, so entries set elsewhere survive. The three
    // lambdas below capture the window, and FormDestroy clears those same three.
    fileviews::TFileViewServices services = fileviews::FileViewServices();
    fileviews::AddFileViewPageServices(services);
    services.doContextMenu = [this](TFileView& view, framework::Point screenPoint, bool background, bool actionMenuOnly)
    {
        // The wrapper is attached to the view only for this call, so the menu acts on the view
        // that asked, which need not be the active one.
        TMainFileView panel(*m_commandTarget);
        panel.Attach(&view);
        m_commands->DoContextMenu(panel, screenPoint, background, actionMenuOnly);
    };
    services.openDirInNewTab = [this] { CommandTable().ExecuteCommand("cm_OpenDirInNewTab", {}); };
    services.zoomFilePanels = [this](bool zoomIn)
    { return zoomIn ? m_commands->DoMainFontZoomIn() : m_commands->DoMainFontZoomOut(); };
    fileviews::SetFileViewServices(std::move(services));
    // Side 0 is left and side 1 is right, the same numbers SelectedPanel uses.
    LeftNotebook = &CreateNotebook(*pnlLeft, 0);
    RightNotebook = &CreateNotebook(*pnlRight, 1);

    // The pointer may be null, in which case no messages from further program starts are taken
    // here.
    if (startup::UniqueInstance)
        startup::UniqueInstance->OnMessage =
            [this](startup::TUniqueInstance& sender, const startup::TCommandLineParams& params)
        { OnUniqueInstanceMessage(sender, params); };

    controls::TMainFormServices formServices;
    formServices.actions = actionLst;
    // The set-up subclasses the window: it has to exist.
    HandleNeeded();
    controls::MainFormCreate(*this, std::move(formServices));

    // The items are added in the order the history holds them; without histories the command line
    // starts with an empty list.
    if (m_environment.histories)
        for (const config::THistoryItem& item : (*m_environment.histories)[config::HistoryKind::CommandLine])
            edtCommand->AddItem(item.text);

    // The check marks start out from the settings; an action that is not in the list is passed
    // over.
    if (Action* action = actionLst->Find("actShowSysFiles"))
        action->SetChecked(m_settings->showSystemFiles);
    if (Action* action = actionLst->Find("actHorizontalFilePanels"))
        action->SetChecked(m_settings->layoutHorizontalFilePanels);

    // Both tool bars get the same two executors, so a command or program item behaves alike
    // wherever it is placed.
    for (toolbar::TLUXToolBar* bar : {MainToolBar, MiddleToolBar})
    {
        bar->AddToolItemExecutor<toolbar::TLUXCommandItem>([this](toolbar::TLUXCommandItem& item)
                                                           { ExecuteToolbarCommandItem(item); });
        bar->AddToolItemExecutor<toolbar::TLUXProgramItem>([this](toolbar::TLUXProgramItem& item)
                                                           { ExecuteToolbarProgramItem(item); });
    }

    // Copies the left button's hint to its twin on the right. The equal buttons face opposite ways
    // and are not among the pairs.
    for (auto [from, to] : {std::pair{btnLeftDirectoryHotlist, btnRightDirectoryHotlist},
                            {btnLeftHome, btnRightHome},
                            {btnLeftRoot, btnRightRoot},
                            {btnLeftUp, btnRightUp}})
        to->SetHint(from->Hint());

    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan())
    {
        // Missing default keys are added before the form's entry is looked up. Without an entry
        // called "Main" the action list stays unregistered.
        if (config::NeedsDefaultHotkeys(*manager))
            config::AddDefaultHotkeys(*manager, config::SystemConfigFiles(), config::ConfigDir,
                                      m_settings->nameShortcutFile);
        if (hotkeys::THMForm* form = manager->Forms().Find("Main"))
            form->RegisterActionList(*actionLst);
    }

    // Loading tabs creates views, so the notebooks, the view hooks and the view services have to
    // be in place before it.
    LoadTabs();

    // The drive watcher listens on the hidden main form of the application, which lives longest.
    if (Form* applicationForm = Application::Instance().MainForm(); applicationForm && applicationForm != this)
    {
        // HandleNeeded creates the window if there is none yet, because the watcher needs a real
        // handle to listen on. When this window is itself the application's main form, or there is
        // no such form, no watcher is started and the flag keeps FormDestroy from ending one.
        drives::TDriveWatcher::Initialize(applicationForm->HandleNeeded());
        m_driveWatcherStarted = true;
    }
    BuildDriveControls();
    InstallProgressEvents();
    InstallPanelButtons();

    // These steps come last because they show what has been loaded: the layout, the tree, the
    // drive selections and the free space of side 0 and side 1.
    UpdateWindowView();
    UpdateTreeHiddenFiles();
    SyncTreeToActivePath();
    UpdateDriveSelections();
    UpdateFreeSpace(0, true);
    UpdateFreeSpace(1, true);
}

void TfrmMain::InstallApplicationEvents()
{
    // The files this program puts on the clipboard are this window's; what a paste cannot read as
    // files belongs in the active panel's folder, through the shell's paste that start-up put in.
    foundation::TFileClipboardHooks clipboard;
    // Setting the hooks replaces the whole set, so the shell paste already installed is copied
    // over first; without this line it would be lost.
    clipboard.shellPaste = foundation::FileClipboardHooks().shellPaste;
    // The handle is fetched at each call, so the clipboard code gets the current one even if the
    // window has been created anew.
    clipboard.ownerWindow = [this] { return static_cast<void*>(Handle()); };
    clipboard.activePanelFolder = [this]
    {
        // Any value other than 1 counts as left here, where ActiveFrame would throw. Without a
        // view the folder is an empty string.
        TFileView* view = SelectedPanel == 1 ? FrameRight() : FrameLeft();
        return view ? view->GetCurrentPath() : std::string();
    };
    foundation::SetFileClipboardHooks(std::move(clipboard));
    Application& application = Application::Instance();
    // Captures nothing of the window, and FormDestroy leaves it in place.
    application.onException = [](std::exception_ptr exception)
    {
        try
        {
            // Thrown again so that the exception is the current one while the two calls in the
            // handler run; they are passed only an empty text.
            std::rethrow_exception(exception);
        }
        catch (...)
        {
            foundation::WriteErrorFileEntry(std::string());
            foundation::ShowUnhandledExceptionDialog(std::string());
        }
    };
    application.onActivate = [this]
    {
        // Reaches just the view in front on each side; views on other tabs are not reloaded by
        // this.
        for (TFileView* view : {FrameLeft(), FrameRight()})
            if (view)
                view->ReloadIfNeeded();
    };
    application.onDeactivate = [] { Application::Instance().CancelHint(); };
    application.onEndSession = [this]
    {
        // The close action is required by the signature, and its value is not used afterwards.
        // Passing true makes frmMainClose wait for the operations before it returns.
        CloseAction action = CloseAction::Hide;
        frmMainClose(action, true);
    };
    application.onQueryEndSession = [this](bool& canEnd)
    {
        // Already ending at the user's word: the end of the session waits for the operations.
        if (m_shutdown->Waiting())
            canEnd = true;
        else
            FormCloseQuery(canEnd);
    };
}

TFileViewNotebook& TfrmMain::CreateNotebook(Control& parent, int32_t side)
{
    TFileViewNotebook& notebook = parent.Add<TFileViewNotebook>(parent, side);
    notebook.SetName(side == 0 ? "nbLeft" : "nbRight");
    notebook.SetAlign(Align::Client);
    // The handlers hold the notebook by reference; they are stored in that same notebook, so the
    // reference lasts as long as they do.
    notebook.onDragOver = [this, &notebook](Control&, framework::DragObject& source, Point point, DragState,
                                            bool& accept) { NotebookDragOver(notebook, source, point, accept); };
    notebook.onDragDrop = [this, &notebook](Control&, framework::DragObject& source, Point point)
    { NotebookDragDrop(notebook, source, point); };
    InstallNotebookEvents(notebook);
    return notebook;
}

TFileView* TfrmMain::FrameLeft() const
{
    // Null before CreateNotebook has run for this side; the notebook may also have no active view,
    // so callers check the result.
    return LeftNotebook ? LeftNotebook->GetActiveView() : nullptr;
}

TFileView* TfrmMain::FrameRight() const
{
    return RightNotebook ? RightNotebook->GetActiveView() : nullptr;
}

// The left or the right one by the selected panel; any other panel number is an internal error.
template <class T> T* BySelectedPanel(int32_t selectedPanel, T* left, T* right, const char* what)
{
    // Guards against a value outside 0 and 1, which would otherwise silently count as the right
    // panel.
    if (selectedPanel != 0 && selectedPanel != 1)
        throw std::logic_error(what);
    return selectedPanel == 0 ? left : right;
}

TFileView* TfrmMain::ActiveFrame() const
{
    return BySelectedPanel(SelectedPanel, FrameLeft(), FrameRight(), "Bad active frame");
}

TFileView* TfrmMain::NotActiveFrame() const
{
    // The same choice with the two sides swapped, which gives the opposite panel: with
    // SelectedPanel 0 the right view is returned.
    return BySelectedPanel(SelectedPanel, FrameRight(), FrameLeft(), "Bad active frame");
}

TFileViewNotebook* TfrmMain::ActiveNotebook() const
{
    return BySelectedPanel(SelectedPanel, LeftNotebook, RightNotebook, "Bad active notebook");
}

TFileViewNotebook* TfrmMain::NotActiveNotebook() const
{
    return BySelectedPanel(SelectedPanel, RightNotebook, LeftNotebook, "Bad active notebook");
}

void TfrmMain::ForEachView(const std::function<void(TFileView&)>& visit) const
{
    // Visits the left notebook's pages and then the right one's, in page order, passing over pages
    // without a view. The walk goes by index, so a visitor should not remove pages while it runs.
    for (TFileViewNotebook* notebook : {LeftNotebook, RightNotebook})
        if (notebook)
            for (int i = 0; i < notebook->PageCount(); ++i)
                if (TFileView* view = notebook->GetFileViewOnPage(i))
                    visit(*view);
}

void TfrmMain::CollectOpenedPaths(rtl::TStringList& paths) const
{
    // The list is replaced, not extended; whatever it held before the call is lost.
    paths.Clear();
    ForEachView([&paths](TFileView& view) { paths.Add(view.GetCurrentPath()); });
}

commands::IFormCommands& TfrmMain::CommandTable() const noexcept
{
    // A table set in m_commandTable takes precedence over the window's own commands. It is looked
    // up at each call, so setting it later affects handlers that are already installed.
    return m_commandTable ? *m_commandTable : static_cast<commands::IFormCommands&>(*m_commands);
}

void TfrmMain::actExecute(Action& action)
{
    commands::IFormCommands& table =
        m_commandTable ? *m_commandTable : static_cast<commands::IFormCommands&>(*m_commands);
    // The first three characters give way to the command prefix: "actCopy" runs "cm_Copy". Each
    // action in the list therefore needs a name of at least three characters.
    table.ExecuteCommand("cm_" + action.Name().substr(3), {});
}

void TfrmMain::frmMainShow()
{
    foundation::LogDebug("frmMain.frmMainShow");
    // Queued and not called directly, so the focus is set after the show event has returned.
    Application::Instance().QueueAsyncCall([this] { frmMainAfterShow(); }, this);
}

void TfrmMain::frmMainAfterShow()
{
    // A view that cannot take the focus is passed over in silence; only a missing view is logged.
    if (TFileView* view = ActiveFrame(); view && view->CanFocus())
        view->SetFocus();
    else if (!view)
        foundation::LogDebug("ActiveFrame = nil");
    HiddenToTray = false;
}

void TfrmMain::FormCloseQuery(bool& canClose)
{
    if (m_shutdown->Waiting())
    {
        // Already ending: the operations are being stopped.
        canClose = false;
        return;
    }
    // Running operations are asked about even when confirmQuit is off, and they replace the
    // ordinary question, so at most one box appears.
    if (m_operations->GetOperationsCount() > 0)
        canClose = AskYesNo(rsMsgFileOperationsActiveLong.Str() + "\r\n" + rsMsgCloseConfirmation.Str(),
                            rsMsgFileOperationsActive.Str());
    else if (m_settings->confirmQuit)
        canClose = AskYesNo(rsMsgCloseConfirmation.Str(), std::string());
    else
        canClose = true;
    // No editor windows exist yet whose own close question would be asked here.
}

bool TfrmMain::WaitingForOperations() const noexcept
{
    return m_shutdown->Waiting();
}

void TfrmMain::frmMainClose(CloseAction& action, bool sessionEnding)
{
    // FinishClose has already run or is running, so a further close request has nothing left to
    // do.
    if (m_closing)
        return;
    Application& application = Application::Instance();
    // Handles what is already queued before the operations are counted. One of these messages may
    // itself close the window, which is why FinishClose tests m_closing again.
    application.ProcessMessages();
    // Once the end-session handler returns, Windows may end the process at any moment. The wait
    // therefore takes place inside this call, and the state is saved before it returns.
    if (sessionEnding)
    {
        // Threads whose question box lies below this call end once it has returned; the program's
        // end waits for them.
        m_shutdown->StopAndWait();
    }
    else if (m_operations->GetOperationsCount() > 0)
    {
        // The window stays while the stopped operations end; their threads' calls and questions
        // keep being served meanwhile.
        action = CloseAction::None;
        // The closing is completed by the callback once the operations have ended; the return
        // keeps FinishClose from running before that.
        m_shutdown->Start([this] { FinishClose(); });
        return;
    }
    FinishClose();
}

void TfrmMain::FinishClose()
{
    if (m_closing)
        return;
    // Set before the commands and the saving below, so a close request that arrives while they run
    // is ignored and the state is not saved twice.
    m_closing = true;
    // Comes before the saving, so the duplicates are already gone from the tabs when the state is
    // written.
    if (m_settings->tabsOptions & config::kTabsCloseDuplicatesOnExit)
    {
        CommandTable().ExecuteCommand("cm_CloseDuplicateTabs", {"LeftTabs"});
        CommandTable().ExecuteCommand("cm_CloseDuplicateTabs", {"RightTabs"});
    }
    if (m_settings->configurationSave)
        SaveMainState(false);
    // No terminal shell runs yet.
    Terminate();
}

void TfrmMain::Terminate()
{
    // Whoever creates the window can supply its own way of ending the program; the application's
    // is used otherwise.
    if (m_environment.terminate)
        m_environment.terminate();
    else
        Application::Instance().Terminate();
}

void TfrmMain::FormDestroy() noexcept
{
    // The function is noexcept and runs from the destructor, so an exception that got out would
    // end the process on the spot. One that is caught skips the rest of this block.
    try
    {
        foundation::LogDebug("Destroying main form");
        if (m_hotkeysRegistered)
            if (hotkeys::THotKeyManager* manager = hotkeys::HotMan())
            {
                // Undone in the reverse order of FormCreate: the command line first, then the form
                // it was registered under.
                manager->UnRegisterControl(*edtCommand);
                manager->UnRegisterForm(*this);
            }
        // Progress, drive, header and drop events are ended first, while the views and controls
        // they deal with still exist.
        EndProgressEvents();
        EndDriveEvents();
        EndHeaderHooks();
        EndDrops();
        if (m_driveWatcherStarted)
            drives::TDriveWatcher::Finalize();
        foundation::LogDebug("Drive watcher finished");
        for (TFileViewNotebook* notebook : {LeftNotebook, RightNotebook})
        {
            if (!notebook)
                continue;
            // Each view stops its workers before it closes, and all views of a notebook are closed
            // before its pages are destroyed, so no worker is left running for a view that is
            // gone.
            for (int i = 0; i < notebook->PageCount(); ++i)
                if (TFileView* view = notebook->GetFileViewOnPage(i))
                {
                    view->StopWorkers();
                    view->Close();
                }
            if (notebook->PageCount() > 0)
                notebook->DestroyAllPages();
        }
        // Cleared only after the pages are gone, so the views still had their hooks and services
        // while closing.
        fileviews::SetFileViewHooks({});
        fileviews::TFileViewServices services = fileviews::FileViewServices();
        // Removes just the entries that capture this window. The page services added by
        // AddFileViewPageServices stay, as the rest of the set is written back unchanged.
        services.doContextMenu = nullptr;
        services.openDirInNewTab = nullptr;
        services.zoomFilePanels = nullptr;
        fileviews::SetFileViewServices(std::move(services));
        DrivesList.reset();
        foundation::LogDebug("Main form destroyed");
    }
    catch (...)
    {
        // The window goes whatever its teardown met; the program is ending.
    }
    Application& application = Application::Instance();
    // Placed after the catch so that it happens even when the teardown above broke off. Handlers
    // that capture the window would otherwise be called after it is gone.
    application.onActivate = nullptr;
    application.onDeactivate = nullptr;
    application.onEndSession = nullptr;
    application.onQueryEndSession = nullptr;
}

} // namespace mainwindow
