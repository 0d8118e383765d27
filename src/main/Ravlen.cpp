// Program entry point: the start-up steps in their fixed order (paths before settings, settings before
// the single-instance decision, the icon manager before the main window), the message loop, and the
// clean-up after it. Each step relies on those before it; keep the order.

#include "config/ConfigChain.h"
#include "config/ConfigFiles.h"
#include "config/ConfigPaths.h"
#include "config/DirectoryHotlist.h"
#include "config/GlobalSettings.h"
#include "config/HelpPage.h"
#include "config/PercentVariableMenu.h"
#include "config/SpecialDir.h"
#include "controls/ButtonForm.h"
#include "controls/ConfirmCommandLine.h"
#include "controls/CopyDlg.h"
#include "controls/FileOpDlg.h"
#include "controls/FileOpsViewer.h"
#include "controls/FileUnlockForm.h"
#include "controls/OSFormHelpers.h"
#include "controls/ShowMsg.h"
#include "controls/filetools/DescrEditDlg.h"
#include "digests/MasterKeyDialog.h"
#include "digests/PasswordStore.h"
#include "digests/PasswordStoreFile.h"
#include "editor/differ/DifferWindow.h"
#include "editor/manager/HighlighterStyles.h"
#include "editor/search/EditSearchReplace.h"
#include "editor/window/EditorWindow.h"
#include "filesources/CommandServices.h"
#include "filesources/ContentRequests.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationServices.h"
#include "filesources/archives/ArchiveUtils.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveCopyOperationOptions.h"
#include "filesources/archives/WcxArchiveCopyOperationOptions.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/filesystem/ElevatedWorker.h"
#include "filesources/filesystem/ElevationPrompt.h"
#include "filesources/filesystem/FileOperationSettings.h"
#include "filesources/filesystem/FileSourceUtilServices.h"
#include "filesources/filesystem/FileSystemCopyMoveOperationOptions.h"
#include "filesources/filesystem/FileSystemProcedures.h"
#include "filesources/plugins/DefaultPlugins.h"
#include "filesources/plugins/DialogBoxWin.h"
#include "filesources/plugins/RsxModule.h"
#include "filesources/plugins/WdxHost.h"
#include "filesources/plugins/WfxPluginCopyOptions.h"
#include "filesources/plugins/WfxPluginFileSource.h"
#include "filesources/plugins/WlxModule.h"
#include "filesources/plugins/lua/LuaScript.h"
#include "filesources/shell/CommandParameters.h"
#include "filesources/shell/OleDragDrop.h"
#include "filesources/shell/RunCommands.h"
#include "filesources/shell/ShellFolder.h"
#include "fileviews/BriefFileView.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/FileViewToolTips.h"
#include "fileviews/ThumbFileView.h"
#include "fileviews/ThumbnailManager.h"
#include "fileviews/icons/ColumnsGridIcons.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/AccentUtilities.h"
#include "foundation/AppName.h"
#include "foundation/DebugLog.h"
#include "foundation/Keyboard.h"
#include "foundation/OperationLog.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/ResourceStrings.h"
#include "foundation/RunningPrograms.h"
#include "foundation/UserFolders.h"
#include "foundation/WindowsInfo.h"
#include "main/StartUpServices.h"
#include "main/commands/CommandChooserDlg.h"
#include "main/commands/HotkeyServices.h"
#include "main/commands/ShowForm.h"
#include "main/datamodules/ComData.h"
#include "main/datamodules/HelpManager.h"
#include "main/hotkeys/HotkeyWindows.h"
#include "main/startup/CommandLine.h"
#include "main/startup/ExceptionReports.h"
#include "main/startup/LoadedSettings.h"
#include "main/startup/MainWindowClass.h"
#include "main/startup/SingleInstance.h"
#include "main/startup/Splash.h"
#include "main/startup/VersionInfo.h"
#include "main/window/MainWindow.h"
#include "main/window/TreeViewMenuLogic.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsCustomColumns.h"
#include "options/pages/OptionsLog.h"
#include "options/pages/OptionsToolbar.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/editor/SynEdit.h"
#include "platform/rtl/FormatSettings.h"
#include "tools/multirename/MultiRename.h"
#include "tools/search/FindDlg.h"
#include "tools/search/SearchTemplate.h"
#include "tools/syncdirs/SyncDirsDlg.h"
#include "viewer/images/RuntimeImageFormats.h"

#include <windows.h>

#include <cfloat>
#include <cstdlib>

namespace
{

const foundation::ResourceString rsMsgProgramStart{"ulng.rsmsgprogramstart", "Program start"};
const foundation::ResourceString rsMsgProgramShutdown{"ulng.rsmsgprogramshutdown", "Program shutdown"};

// No critical-error or open-file boxes of the system; invalid operations and divisions by zero give
// infinities and NaNs instead of traps.
void SetQuietErrorMode()
{
    _control87(_EM_INVALID | _EM_ZERODIVIDE, _EM_INVALID | _EM_ZERODIVIDE);
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

// Plug-ins find the libraries they bring in "plugins\dll" beside the program.
void AddPluginDllDirectory()
{
    using AddDllDirectoryCall = void*(WINAPI*)(const wchar_t*);
    auto* addDllDirectory = reinterpret_cast<AddDllDirectoryCall>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "AddDllDirectory")));
    if (!addDllDirectory)
        return;
    std::wstring folder(32767, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, folder.data(), DWORD(folder.size()));
    if (length == 0 || length >= folder.size())
        return;
    folder.resize(length);
    folder.resize(folder.find_last_of(L'\\') + 1);
    addDllDirectory((folder + L"plugins\\dll").c_str());
}

void LogStartShutdown(const config::TMainSettings& settings, const foundation::ResourceString& message)
{
    if (!(settings.logOptions & startup::kLogProgramStartShutdown))
        return;
    std::string user = foundation::QueryUserName();
    if (user.empty())
        user = "Unknown";
    foundation::LogWrite(message.Str() + " (" + user + "/" + foundation::QueryComputerName() + ")");
}

// The services every later step may call: dialogs, progress windows, file procedures, icons and
// elevation. One line each, so that further services join here.
void InstallServices()
{
    // Every question of the program reaches the user through these dialogs from here on.
    controls::InstallDialogs();
    filesources::InstallPluginDialogs();
    controls::InstallFilePropertiesDialog();
    controls::InstallProgressWindows();
    controls::InstallOperationSounds();
    controls::InstallOperationsViewer();
    controls::InstallFileUnlock();
    controls::InstallConfirmCommandLine();
    // The main window's category first, as the option pages list them.
    mainwindow::RegisterMainWindowCommands();
    controls::RegisterButtonFormCommands();
    controls::RegisterDescrEditCommands();
    controls::RegisterCopyDlgCommands();
    editor::differ::RegisterDifferCommands();
    editor::window::RegisterEditorCommands();
    syncdirs::RegisterSyncDirsCommands();
    multirename::RegisterMultiRenameCommands();
    search::RegisterFindFilesCommands();
    // The copy and move operations name their frames in the copy/move dialog from here on.
    filesources::InstallCopyMoveOptionsUI();
    filesources::InstallWfxCopyMoveOptionsUI();
    filesources::InstallWcxArchiveCopyOptionsUI();
    filesources::InstallMultiArchiveCopyOptionsUI();
    filesources::InstallFileProcedureServices();
    fileviews::icons::InstallFileViewIcons();
    fileviews::icons::InstallColumnsGridIcons();
    filesources::InstallFileSourceUtilServices();
    // The special directories list the known folders through the shell's helper.
    config::SpecialDirServices specialDirs = config::CurrentSpecialDirServices();
    specialDirs.knownFolder = &filesources::shell::GetKnownFolderPath;
    config::SetSpecialDirServices(std::move(specialDirs));
    // The file operations' lines ("Done: Copy file ...") reach the log window and the log file.
    filesources::SetOperationLogSink(
        [](rtl::TThread* thread, const std::string& text, filesources::TLogMessageType type, bool force, bool toFile)
        { foundation::LogWrite(thread, text, static_cast<foundation::TLogMsgType>(type), force, toFile); });
    // Testing archives and installing plug-ins from archives warn and fail through the program's boxes.
    filesources::ArchiveUtilServices().msgWarning = [](const std::string& text) { controls::MsgWarning(text); };
    filesources::ArchiveUtilServices().msgError = [](const std::string& text) { controls::MsgError(text); };
    filesources::DetectElevation();
    filesources::InstallElevationPrompt();
    filesources::StartElevationMaster();
    // Panels show columns, brief and thumbnails views.
    mainwindow::SetCreateFileViewFunction([](framework::Control& parent, const filesources::IFileSourceRef& fileSource,
                                             std::string_view path) -> fileviews::TFileView*
                                          { return &fileviews::CreateColumnsFileView(parent, fileSource, path); });
    mainwindow::SetCreateFileViewFromConfigFunction(
        [](mainwindow::TFileViewKind kind, framework::Control& parent, foundation::TXmlConfig& config,
           xml::Element* node, bool delayLoad) -> fileviews::TFileView*
        {
            const fileviews::TFileViewFlags flags =
                delayLoad ? fileviews::TFileViewFlags{fileviews::vfDelayLoad} : fileviews::TFileViewFlags{};
            if (kind == mainwindow::TFileViewKind::Thumbnails)
                return &fileviews::CreateThumbFileView(parent, config, node, flags);
            if (kind == mainwindow::TFileViewKind::Brief)
                return &fileviews::CreateBriefFileView(parent, config, node, flags);
            return &fileviews::TFileView::CreateFromConfig<fileviews::TColumnsFileView>(parent, config, node, flags);
        });
    fileviews::SetInitialBackupViewClass(fileviews::TFileViewClass::Of<fileviews::TColumnsFileView>());
}

// The splash must never cover a question of the configuration load: it goes before any box shows.
void HideSplashBeforeConfigDialogs()
{
    config::TConfigDialogServices services = config::ConfigDialogServices();
    if (services.question)
        services.question = [ask = services.question](const std::string& caption, const std::string& text,
                                                      const std::vector<std::string>& buttons, int defaultButton,
                                                      int cancelButton)
        {
            startup::HideStartingSplash();
            return ask(caption, text, buttons, defaultButton, cancelButton);
        };
    if (services.error)
        services.error = [show = services.error](const std::string& text)
        {
            startup::HideStartingSplash();
            show(text);
        };
    config::SetConfigDialogServices(std::move(services));
}

// What the loaded configuration sets in the units that read their settings from globals.
void ApplyLoadedSettings(const config::TMainSettings& settings)
{
    filesources::InstallFileOperationSettings(settings);
    // The columns' functions are looked up by their translated names.
    filesources::FillFileFunctionList();
    fileviews::SetFileViewSettings(&settings);
    startup::PushTextAndProgramSettings(settings);
    controls::SetOperationSoundSettings(settings);
    commands::InstallHotMan(config::ProgramHotKeyManager(), &hotkeys::FrameworkHotkeyWindows(),
                            settings.keyTypingActions);
}

// A file opened by the launchers of the viewer and editor once they are installed; until then in the
// configured external tool of that kind, else in the program the system associates with it.
void OpenInTool(const config::TMainSettings& settings, config::TExternalTool kind, const std::string& fileName)
{
    const filesources::TCommandServices& launchers = filesources::CommandServices();
    if (const auto& open = kind == config::etEditor ? launchers.showEditorByGlob : launchers.showViewerByGlob)
    {
        open(fileName);
        return;
    }
    const config::TExternalToolOptions& tool = settings.externalTools[kind];
    if (tool.Enabled && !tool.Path.empty())
        foundation::RunExternalCommand(tool.Path, tool.Parameters + " \"" + fileName + "\"", {}, false,
                                       tool.RunInTerminal, tool.KeepTerminalOpen);
    else
        foundation::OpenWithAssociatedProgram(fileName);
}

// One panel as the commands' parameters see it.
filesources::shell::TCommandPanel CommandPanelOf(const fileviews::TFileView* view)
{
    filesources::shell::TCommandPanel panel;
    if (!view)
        return panel;
    panel.selection = view->CloneSelectedOrActiveFiles();
    panel.cursorFile = view->CloneActiveFile();
    if (panel.cursorFile && !panel.cursorFile->IsNameValid())
        panel.cursorFile.reset();
    panel.path = view->GetCurrentRealPath();
    panel.address = view->GetCurrentAddress();
    return panel;
}

// Scripts reach the commands and panels of the main window.
void InstallLuaProgramWindow(mainwindow::TfrmMain& frmMain)
{
    lua::TLuaProgramServices services;
    lua::TLuaProgramServices installed = lua::LuaProgramServices();
    services.libraryPath = installed.libraryPath;
    services.executeCommand = [&frmMain](const std::string& command, const std::vector<std::string>& params)
    {
        const bool ran = frmMain.CommandTable().ExecuteCommand(command, params) == commands::cerSuccess;
        framework::Application::Instance().ProcessMessages();
        return ran;
    };
    services.activePanel = [&frmMain] { return frmMain.ActiveFrame() == frmMain.FrameRight() ? 1 : 0; };
    services.setActivePanel = [&frmMain](int panel) { frmMain.SetActiveFrame(panel); };
    services.goToFile = [&frmMain](const std::string& fileName, bool active)
    {
        if (fileviews::TFileView* view = active ? frmMain.ActiveFrame() : frmMain.NotActiveFrame())
        {
            filesources::ChooseFileSystemFileSource(*view, foundation::ExtractDirPart(fileName));
            view->SetActiveFile(foundation::ExtractNamePart(fileName));
        }
    };
    services.expandVar = [](std::string_view text) { return filesources::shell::ExpandParameters(text, nullptr); };
    lua::SetLuaProgramServices(std::move(services));
}

void InstallCommandRunnerWindow(mainwindow::TfrmMain& frmMain)
{
    filesources::shell::MutableCommandParameterServices().takeSnapshot = [&frmMain]
    {
        filesources::shell::TCommandSnapshot snapshot;
        snapshot.left = CommandPanelOf(frmMain.FrameLeft());
        snapshot.right = CommandPanelOf(frmMain.FrameRight());
        snapshot.leftIsActive = frmMain.ActiveFrame() == frmMain.FrameLeft();
        return snapshot;
    };
    filesources::shell::MutableRunCommandServices().executeCommand =
        [&frmMain](const std::string& command, const std::string& parameter)
    {
        const commands::TCommandParams params =
            parameter.empty() ? commands::TCommandParams{} : commands::TCommandParams{parameter};
        return frmMain.CommandTable().ExecuteCommand(command, params) == commands::cerSuccess;
    };
    commands::MutableShowFormServices().processExtCommand = &filesources::shell::ProcessExtCommand;
    InstallLuaProgramWindow(frmMain);
}

// The special-directory menus of path fields take the panels' paths, a chosen folder and the hot list.
void InstallSpecialDirWindow(mainwindow::TfrmMain& frmMain, const config::TDirectoryHotlist& hotlist)
{
    config::SpecialDirServices services = config::CurrentSpecialDirServices();
    services.currentLocation = [&frmMain](bool active)
    {
        const fileviews::TFileView* view = active ? frmMain.ActiveFrame() : frmMain.NotActiveFrame();
        return view ? view->GetCurrentLocation() : std::string();
    };
    services.activePath = [&frmMain]
    {
        const fileviews::TFileView* view = frmMain.ActiveFrame();
        return view ? view->GetCurrentPath() : std::string();
    };
    services.selectDirectory = [](const std::string& title, const std::string& initial, std::string& chosen)
    {
        framework::SelectDirectoryDialog dialog;
        dialog.title = title;
        dialog.directory = initial;
        if (!dialog.Execute())
            return false;
        chosen = dialog.directory;
        return true;
    };
    services.populateHotlistMenu =
        [&hotlist](config::TMenuItemModel& parent, int tagBase, const config::MenuClickHandler& onClick)
    {
        config::HotlistMenuContext context;
        context.mode = 2;
        context.tagBase = tagBase;
        context.expandPath = [](std::string_view path) { return foundation::ExpandPathVariables(path); };
        config::TMenuItemModel menu = hotlist.PopulateMenu(context);
        const std::function<void(config::TMenuItemModel&)> clickable = [&](config::TMenuItemModel& item)
        {
            if (item.handler == config::MenuHandler::Entry)
                item.onClick = onClick;
            for (config::TMenuItemModel& child : item.items)
                clickable(child);
        };
        for (config::TMenuItemModel& item : menu.items)
        {
            clickable(item);
            parent.items.push_back(std::move(item));
        }
    };
    services.hotlistEntryPath = [&hotlist](size_t index)
    { return index < hotlist.Count() ? hotlist.GetHotDir(index).path : std::string(); };
    config::SetSpecialDirServices(std::move(services));
}

void RemoveSpecialDirWindow()
{
    config::SpecialDirServices services = config::CurrentSpecialDirServices();
    services.currentLocation = nullptr;
    services.activePath = nullptr;
    services.selectDirectory = nullptr;
    services.populateHotlistMenu = nullptr;
    services.hotlistEntryPath = nullptr;
    config::SetSpecialDirServices(std::move(services));
}

void RemoveCommandRunnerWindow()
{
    filesources::shell::MutableCommandParameterServices().takeSnapshot = nullptr;
    filesources::shell::MutableRunCommandServices().executeCommand = nullptr;
    commands::MutableShowFormServices().processExtCommand = nullptr;
}

options::TOptionsEnvironment OptionsEnvironmentOf(config::TConfigChain& configuration, mainwindow::TfrmMain& frmMain)
{
    options::TOptionsEnvironment environment;
    environment.configuration = &configuration;
    environment.updateMainWindowView = [&configuration, &frmMain]
    {
        // Size formats and units are read from the text settings, which only the load fills otherwise.
        startup::PushTextAndProgramSettings(configuration.settings);
        frmMain.UpdateWindowView();
    };
    environment.editFile = [&configuration](const std::string& fileName)
    { OpenInTool(configuration.settings, config::etEditor, fileName); };
    environment.viewFile = [&configuration](const std::string& fileName)
    { OpenInTool(configuration.settings, config::etViewer, fileName); };
    environment.activePanelPath = [&frmMain]
    {
        const fileviews::TFileView* view = frmMain.ActiveFrame();
        return view ? view->GetCurrentPath() : std::string();
    };
    environment.inactivePanelPath = [&frmMain]
    {
        const fileviews::TFileView* view = frmMain.NotActiveFrame();
        return view ? view->GetCurrentPath() : std::string();
    };
    environment.hotlistImages = frmMain.imgLstDirectoryHotlist;
    environment.paintDriveFreeBar = &mainwindow::TfrmMain::PaintDriveFreeBar;
    environment.drawTreeViewMenuNode = [](const mainwindow::TTreeViewMenuGenericRoutineAndVarHolder& state,
                                          framework::TreeView& tree, framework::Canvas& canvas,
                                          const framework::TreeNodePaint& paint)
    { state.TreeViewMenuAdvancedCustomDrawItem(tree, canvas, paint); };
    environment.compactThumbnailCache = [] { fileviews::TThumbnailManager::CompactCache(); };
    environment.activePanelSelection = [&frmMain](bool fullPaths)
    { return options::SelectedFileNames(frmMain.ActiveFrame(), fullPaths); };
    environment.viewLogFile = [&configuration]
    {
        OpenInTool(configuration.settings, config::etViewer,
                   foundation::ExpandFullPath(configuration.settings.logFileName));
    };
    return environment;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    // The elevated worker is this executable too: it serves its master and never makes a window.
    if (const auto exitCode = filesources::RunElevatedWorkerIfRequested())
        return *exitCode;
    SetQuietErrorMode();
    config::InitProgramPaths();
    config::MoveConfigToGlobalFolder();
    config::LoadEarlyConfig();
    AddPluginDllDirectory();
    startup::InstallMainWindowClassHook();

    SetQuietErrorMode();
    foundation::LogDebug("Starting Ravlen");
    std::srand(::GetTickCount());
    startup::InstallExceptionReports();
    foundation::RebuildUtf8Arguments();
    framework::Application& application = framework::Application::Instance();
    application.SetTitle("Ravlen");
    application.Initialize();
    // After the process took its DPI awareness, which sets the sizes of the shell's image lists.
    fileviews::icons::PrepareShellIcons();
    viewer::PrepareWicDecoderList();
    // The editor control's window class, before any window that may hold one.
    framework::TSynEdit::RegisterWindowClass();
    // The main thread's COM apartment, and with it the system's drag and drop, before the first
    // picture is decoded: each decoding on a thread without one would make and end an apartment.
    filesources::shell::InitializeOleDragDrop();
    // AltGr layouts (German, Polish, French) must not read AltGr as Ctrl+Alt hot keys.
    foundation::InitKeyboard();
    InstallServices();
    startup::GetVersionInformation();
    foundation::LogDebug(startup::GetVersionText());
    // Non-ASCII thousands separators become plain spaces here.
    rtl::SetDefaultFormatSettings(rtl::FormatSettingsFromLocale(rtl::ReadUserLocaleFormatInfo()));
    application.showMainForm = false;
    application.CreateForm<startup::TfrmHackForm>();
    startup::ParseCommandLine();
    if (config::gSplashForm && !startup::CommandLineParams.NoSplash)
        startup::ShowStartingSplash();
    foundation::LoadInMemoryOurAccentLookupTableList();
    config::UpdateConfigPaths();
    config::CreateSpecialDirList();

    config::ConfigLocation location = config::SystemConfigLocation();
    config::ConfigChainHooks hooks = config::SystemConfigChainHooks(startup::GetVersionText());
    hooks.loadButtonCaptions = [] { controls::LoadMsgBoxCaptions(); };
    // Until a search dialog is confirmed, find-next opens one instead of repeating a search.
    hooks.initErrorLogOptions = [initErrorLogOptions = hooks.initErrorLogOptions](const config::ConfigLocation& where)
    {
        if (initErrorLogOptions)
            initErrorLogOptions(where);
        editor::search::FirstTextSearch = true;
    };
    hooks.loadMultiArc = [](const std::string& fileName) { filesources::ConfiguredArchivers.LoadFromFile(fileName); };
    // The column sets load and save with the rest, their colours inside colors.json.
    fileviews::InstallColumnSets(hooks);
    // The highlighters' styles: "highlighters.xml" and their part of colors.json, after the column sets'.
    editor::manager::InstallHighlighterStyles(hooks);
    // So do the file tool tips' templates.
    fileviews::InstallFileInfoToolTips(hooks);
    // And the saved searches, before the colours whose ">name" rules name them.
    search::InstallSearchTemplates(hooks);
    // The packer plug-ins' list, below "Plugins".
    filesources::InstallPackerPlugins(hooks);
    // A fresh or older configuration gets the packer that comes with the program.
    hooks.registerDefaultPlugins = []
    { filesources::RegisterDefaultPackerPlugins(filesources::ConfiguredPackerPlugins()); };
    // The content plug-ins, whose list the configuration holds; the EXIF module follows it.
    filesources::InstallContentPlugins(hooks);
    // The file-system plug-ins' list, whose roots open at "wfx://" addresses.
    filesources::InstallFileSystemPlugins(hooks);
    // The search plug-ins' list, for the find-files window.
    filesources::InstallSearchPlugins(hooks);
    // The lister plug-ins' list, for the viewer.
    filesources::InstallListerPlugins(hooks);
    config::TConfigChain configuration(config::SystemConfigFiles(), location, std::move(hooks));
    fileviews::SetColumnSetEnvironment(
        {&configuration.objects.colorThemes, {}, framework::Screen::Instance().PixelsPerInch()});
    configuration.objects.fileColors.SetSearchTemplates(&search::SearchTemplates());
    fileviews::SetFileViewObjects(
        {&configuration.objects.fileColors, &configuration.objects.ignoreList, &configuration.objects.colorThemes});
    editor::differ::SetDifferColorThemes(&configuration.objects.colorThemes);
    HideSplashBeforeConfigDialogs();
    // The saved ".lua" content plug-ins are made as the configuration loads: their factory goes first.
    startup::InstallScripting(configuration.settings);
    bool running = configuration.InitConfiguration();
    if (running)
    {
        const config::TMainSettings& settings = configuration.settings;
        ApplyLoadedSettings(settings);
        // A start that hands its paths over lets the running window come to the front, which the
        // system allows only to the process the user started last.
        if (settings.onlyOneAppInstance || startup::CommandLineParams.Client)
            ::AllowSetForegroundWindow(ASFW_ANY);
        startup::InitInstance(settings.onlyOneAppInstance);
        running = startup::IsUniqueInstance();
        if (!running)
            foundation::LogDebug("Another instance of RV is already running. Exiting.");
    }
    if (running)
    {
        const config::TMainSettings& settings = configuration.settings;
        startup::OpenInstanceMarker();
        LogStartShutdown(settings, rsMsgProgramStart);
        digests::CreatePasswordStore(config::ConfigDir + "pwd.ini", digests::CreatePasswordStoreFile(),
                                     digests::CreatePasswordStoreUi());
        startup::InstallVectorImages(config::ExePath);
        fileviews::icons::CreatePixMapManager(
            fileviews::icons::PixMapManagerSettingsFrom(settings, config::ExePath, foundation::GetUserDataDir(),
                                                        configuration.useConfigInProgramDir, config::ConfigDir));

        startup::InstallProgramServices(configuration.settings, configuration.objects.exts,
                                        &configuration.objects.histories);
        // The multi-rename presets live in the main configuration and are written with it.
        multirename::SetMultiRenameStore(
            configuration.MainConfig(), [config = configuration.MainConfig()] { config->Save(); },
            &configuration.settings, &configuration.objects.histories);

        // The main window, then the shared data modules.
        mainwindow::TMainWindowEnvironment environment;
        environment.settings = &configuration.settings;
        environment.histories = &configuration.objects.histories;
        environment.hotlist = &configuration.objects.hotlist;
        environment.favoriteTabs = &configuration.objects.favoriteTabs;
        environment.mainConfig = configuration.MainConfig();
        environment.saveMainState = [&configuration] { configuration.SaveConfiguration(); };
        auto& frmMain = application.CreateForm<mainwindow::TfrmMain>(std::move(environment));
        // Configured commands run through the main window's commands and see its panels.
        InstallCommandRunnerWindow(frmMain);
        InstallSpecialDirWindow(frmMain, configuration.objects.hotlist);
        // The tool-bar pages choose an internal command through the main window's chooser.
        options::ToolbarPageDialogs().chooseCommand = [&frmMain](std::string& command)
        {
            std::string chosen;
            if (!commands::ShowMainCommandDlg(frmMain.OwnedFormCommands(), command, chosen))
                return false;
            command = chosen;
            return true;
        };
        configuration.objects.favoriteTabs.SetHost(&frmMain.FavoriteTabsHost());
        datamodules::CreateComData();
        datamodules::THelpEnvironment help; // empty members take the system's
        help.languageFileName = settings.poFileName;
        help.showError = [](const std::string& message) { controls::MsgError(message); };
        datamodules::CreateHelpManager(std::move(help));
        config::SetShowHelpPageHook([](const std::string& page) { datamodules::ShowHelpPage(page); });
        options::InstallOptionsWindow(OptionsEnvironmentOf(configuration, frmMain));
        options::InstallCustomColumnsOptions([&frmMain] { return frmMain.ActiveFrame(); });
        frmMain.onShow = [shown = frmMain.onShow](framework::Form& form)
        {
            startup::HideStartingSplash();
            shown(form);
        };
        frmMain.Show();
        startup::LogServicesLeftEmpty();
        application.ProcessMessages();
        // A close that came with those messages already ended the program; Run would forget it.
        if (!application.Terminated())
            application.Run();
        // A column's plug-in still busy with a value would hold the views' teardown below for ever.
        filesources::EndContentRequestsAtExit();

        // The window's teardown needs the services below: it goes first, not with the application.
        search::FreeFindWindows();
        configuration.objects.favoriteTabs.SetHost(nullptr);
        options::RemoveOptionsWindow();
        options::InstallCustomColumnsOptions({});
        RemoveCommandRunnerWindow();
        RemoveSpecialDirWindow();
        application.DestroyComponent(frmMain);
        config::SetShowHelpPageHook({});
        datamodules::DestroyComData();
        startup::FinishInstance();
        fileviews::icons::DestroyPixMapManager();
        LogStartShutdown(settings, rsMsgProgramShutdown);
    }
    startup::HideStartingSplash();
    foundation::LogDebug("Finished Ravlen");
    config::FreePercentVariableMenu();
    filesources::StopElevationMaster();
    startup::UniqueInstance.reset();
    startup::RemoveMainWindowClassHook();
    return 0;
}
