/*
 * Wires the program's units together at start-up. The install functions fill records of callbacks
 * with dialogs, launchers and shell calls and hand them over, so that panels, file sources,
 * viewer, editor and plug-ins reach one another through those records. Many callbacks keep
 * references or pointers to the settings, file associations and histories, which must therefore
 * outlive them. InstallVectorImages has to run before InstallProgramServices, which picks the
 * thumbnail providers by the vector reader it finds, and InstallScripting before the content
 * plug-ins load. Afterwards StartUpServices turns the records and hooks into rows, and
 * LogServicesLeftEmpty writes to the debug log what is still empty or came too late.
 */
#include "main/StartUpServices.h"

#include "config/ConfigChain.h"
#include "config/ConfigKeys.h"
#include "config/FileAssociations.h"
#include "config/ForeignManager.h"
#include "config/Histories.h"
#include "config/SpecialDir.h"
#include "controls/ExtractDlg.h"
#include "controls/OSFormHelpers.h"
#include "controls/PackDlg.h"
#include "controls/ShowMsg.h"
#include "controls/filetools/LinkDlg.h"
#include "editor/differ/DifferWindow.h"
#include "editor/highlighters/Highlighters.h"
#include "editor/manager/HighlighterStyles.h"
#include "editor/scheme/SynUniHighlighter.h"
#include "editor/search/EditSearchReplace.h"
#include "editor/window/EditorWindow.h"
#include "filesources/CommandServices.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationServices.h"
#include "filesources/archives/ArchiveUtils.h"
#include "filesources/archives/MultiArchiveCopyOperationOptions.h"
#include "filesources/archives/MultiArchiveFileSource.h"
#include "filesources/archives/OutputParser.h"
#include "filesources/archives/PackInfoDlg.h"
#include "filesources/archives/PluginInstall.h"
#include "filesources/archives/WcxArchiveCopyOperationOptions.h"
#include "filesources/archives/WcxArchiveFileSource.h"
#include "filesources/archives/WcxModule.h"
#include "filesources/filesystem/FileSystemCopyMoveOperationOptions.h"
#include "filesources/plugins/DefaultPlugins.h"
#include "filesources/plugins/PluginDialogs.h"
#include "filesources/plugins/RsxModule.h"
#include "filesources/plugins/WdxHost.h"
#include "filesources/plugins/WdxModule.h"
#include "filesources/plugins/WfxPluginCopyOptions.h"
#include "filesources/plugins/WfxPluginFileSource.h"
#include "filesources/plugins/WfxPluginTransfer.h"
#include "filesources/plugins/WlxModule.h"
#include "filesources/plugins/lua/LuaScript.h"
#include "filesources/plugins/lua/LuaWdx.h"
#include "filesources/shell/CommandParameters.h"
#include "filesources/shell/ConnectionList.h"
#include "filesources/shell/NetworkDriveLoader.h"
#include "filesources/shell/NetworkForm.h"
#include "filesources/shell/OleDragDrop.h"
#include "filesources/shell/RecycleBinFileSource.h"
#include "filesources/shell/RunCommands.h"
#include "filesources/shell/ShellContextMenu.h"
#include "filesources/shell/ShellFileSource.h"
#include "filesources/shell/ShellUtil.h"
#include "filesources/shell/VfsFileSource.h"
#include "filesources/shell/WinRTLauncher.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/DragDrop.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewToolTips.h"
#include "fileviews/FileViewWorkers.h"
#include "fileviews/QuickViewPanel.h"
#include "fileviews/ThumbnailManager.h"
#include "fileviews/icons/IconTheme.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/DebugLog.h"
#include "foundation/Exceptions.h"
#include "foundation/FileClipboard.h"
#include "foundation/FileProcedures.h"
#include "foundation/OperationLog.h"
#include "foundation/PathVariables.h"
#include "foundation/RunningPrograms.h"
#include "foundation/WindowsInfo.h"
#include "main/commands/FileExecuteYourSelf.h"
#include "main/commands/MainCommands.h"
#include "main/commands/MainCommandsArchive.h"
#include "main/commands/MainCommandsFileTools.h"
#include "main/commands/MainCommandsScript.h"
#include "main/commands/MainWindowServicesWin.h"
#include "main/commands/MaskInputDlg.h"
#include "main/commands/ViewerHook.h"
#include "main/datamodules/ComData.h"
#include "main/drives/DrivesList.h"
#include "main/window/DropsLogic.h"
#include "main/window/MainWindow.h"
#include "main/window/MainWindowCommandTarget.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsToolbar.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/MainThread.h"
#include "tools/multirename/MultiRename.h"
#include "tools/multirename/SelectPathRange.h"
#include "tools/search/ContentPlugins.h"
#include "tools/search/ContentSearch.h"
#include "tools/search/FindDlg.h"
#include "tools/search/FindThread.h"
#include "tools/search/SearchTemplate.h"
#include "tools/syncdirs/SyncDirsDlg.h"
#include "viewer/OfficeXml.h"
#include "viewer/ThumbnailProviders.h"
#include "viewer/ViewerPluginsLogic.h"
#include "viewer/ViewerWindow.h"
#include "viewer/images/RuntimeImageFormats.h"
#include "viewer/images/VectorImage.h"

#include <windows.h>

#include <string>
#include <type_traits>

namespace startup
{
namespace
{

// Runs either kind of file dialog on the same parameters. It is a template because the open and
// save dialogs are separate types that share the three fields and Execute. The file name is the
// one value that travels back; extension and filter are input only.
template <class Dialog> bool RunFileDialog(Dialog& dialog, fileviews::TFileDialogParams& params)
{
    // All three fields are written on each run, because the dialog may be the shared one of the
    // data module and still hold the values of the call before. Other properties of a shared
    // dialog are left as they are.
    dialog.defaultExt = params.defaultExt;
    dialog.filter = params.filter;
    dialog.fileName = params.fileName;
    // A cancelled dialog returns before anything is copied back, so the caller's file name keeps
    // the value it came with.
    if (!dialog.Execute())
        return false;
    params.fileName = dialog.fileName;
    return true;
}

// The shared dialog of the data module, a dialog of its own before the module exists.
bool ShowOpenDialog(fileviews::TFileDialogParams& params)
{
    // The data module is looked up at each call, not when the function is installed. The one
    // installed pointer therefore works before the module exists and switches to the shared dialog
    // as soon as it does.
    if (datamodules::TdmComData* data = datamodules::ComData())
        return RunFileDialog(data->OpenDialog, params);
    framework::OpenDialog dialog;
    return RunFileDialog(dialog, params);
}

// The save counterpart of ShowOpenDialog, with the same choice between the shared dialog and a
// local one. The local dialog lives only for this call, so nothing set on it carries over to the
// next.
bool ShowSaveDialog(fileviews::TFileDialogParams& params)
{
    if (datamodules::TdmComData* data = datamodules::ComData())
        return RunFileDialog(data->SaveDialog, params);
    framework::SaveDialog dialog;
    return RunFileDialog(dialog, params);
}

// The program is active while one of its windows is the foreground window.
bool ProgramIsActive()
{
    // The owning processes are compared, not window handles, so a dialog, viewer or editor window
    // of this program counts as much as the main window.
    DWORD process = 0;
    const HWND foreground = ::GetForegroundWindow();
    // Windows can report no foreground window while activation moves from one window to another,
    // and the window may be gone before its process is asked for. Both cases answer false; the
    // short circuit keeps a null handle out of the second call.
    return foreground != nullptr && ::GetWindowThreadProcessId(foreground, &process) != 0 &&
           process == ::GetCurrentProcessId();
}

// The launcher's wait data, offered back once when the returned call runs.
std::function<void()> FinishWait(std::unique_ptr<commands::TWaitData> waitData)
{
    // std::function needs a closure that can be copied, and a unique_ptr cannot be, so the pointer
    // sits inside a shared one. All copies of the returned call look at the same slot. If no copy
    // is ever run, the wait data is destroyed with the last of them and Done is not called.
    auto wait = std::make_shared<std::unique_ptr<commands::TWaitData>>(std::move(waitData));
    return [wait]
    {
        // The first call moves the data out and leaves the slot null, so a later call through any
        // copy does nothing. The same test covers a launcher that passed no wait data at all.
        if (*wait)
            commands::TWaitData::Done(std::move(*wait));
    };
}

// `then` runs from the queue after the form's own destruction handlers.
void WhenDestroyed(framework::Form& form, std::function<void()> then)
{
    // The handler the form already had is captured before the assignment replaces it, and is
    // called first. Calls can therefore be stacked on one form: with handlers A and then B added,
    // destruction queues A and then B. Dropping the captured handler would silently cut off the
    // form's own clean-up.
    form.onDestroy = [then = std::move(then), previous = form.onDestroy](framework::Form& destroyed)
    {
        if (previous)
            previous(destroyed);
        // Queued instead of called here, because the form is still in the middle of its
        // destruction at this point.
        rtl::Queue(then);
    };
}

// The viewer, editor and differ open through the launchers, which copy files of other sources out.
void InstallLaunchers(const config::TMainSettings& settings, const config::TExts& exts)
{
    // These two calls come first, and the assignments below are then laid over the record they
    // leave. In this order the viewer, differ, editor and copy-out members set here have the last
    // word.
    commands::InstallShowFormServices(settings, exts);
    commands::InstallCommandRunnerServices(exts);
    // A viewer window keeps the launcher's temporary copies until it goes.
    commands::MutableShowFormServices().showViewer =
        [](std::vector<std::string> fileNames, int mode, std::unique_ptr<commands::TWaitData> waitData)
    {
        // Held through a shared pointer for the same reason as in FinishWait: the closure must be
        // copyable. The viewer ends differently from the differ and the editor, though. It merely
        // resets the pointer, which destroys the wait data without Done, so nothing is offered
        // back after viewing.
        auto held = std::make_shared<std::unique_ptr<commands::TWaitData>>(std::move(waitData));
        WhenDestroyed(viewer::ShowViewer(fileNames, mode), [held] { held->reset(); });
    };
    // The differ ends the launcher's wait when its window goes: the copies are then offered back.
    commands::MutableShowFormServices().showDiffer =
        [](const std::string& left, const std::string& right, std::unique_ptr<commands::TWaitData> waitData, bool modal)
    {
        // Must be read before the next line moves the pointer away; afterwards waitData is null
        // and the window would be told that nobody waits.
        const bool waited = waitData != nullptr;
        const std::function<void()> finish = FinishWait(std::move(waitData));
        // The callback gets the window itself, so its flag and its destruction handler are set
        // from inside ShowDiffer. A modal call can reach finish twice, once from the queue after
        // the window's destruction and once from the line below ShowDiffer. Whichever comes first
        // passes the data to Done, and the other finds the slot empty.
        editor::differ::ShowDiffer(left, right, modal,
                                   [finish, waited](editor::differ::TfrmDiffer& window)
                                   {
                                       window.showAsync = waited;
                                       WhenDestroyed(window, finish);
                                   });
        // A window that never opened holds nothing: the wait ends now.
        if (modal)
            finish();
    };
    // The editor finishes the launcher's wait when its window goes, or at once when the file did not open.
    commands::MutableShowFormServices().showEditor =
        [](const std::string& fileName, std::unique_ptr<commands::TWaitData> waitData)
    {
        // Taken before the move, as in the differ: ShowEditor needs to know whether a launcher
        // waits, and the pointer no longer tells once FinishWait has it.
        const bool waited = waitData != nullptr;
        const std::function<void()> finish = FinishWait(std::move(waitData));
        // A null result means that no window will ever be destroyed to end the wait, so finish has
        // to be called directly. With a window, calling it here would end the wait while the user
        // is still editing.
        if (editor::window::TfrmEditor* window = editor::window::ShowEditor(fileName, waited))
            WhenDestroyed(*window, finish);
        else
            finish();
    };
    // Works on a copy of the current record and puts it back whole at the end. Assignments to the
    // copy have no effect until SetCommandServices is called, so a new member must be set before
    // that line.
    filesources::TCommandServices launchers = filesources::CommandServices();
    // The comparer is the one tool that this preparation serves, so it opens with the wait data.
    launchers.prepareToolData = [](const filesources::IFileSourceRef& source1, const filesources::TFile& file1,
                                   const filesources::IFileSourceRef& source2, const filesources::TFile& file2,
                                   const filesources::TToolDataCallback&, bool modal)
    { commands::PrepareToolData(source1, file1, source2, file2, &commands::ShowDifferByGlobList, modal); };
    launchers.showDifferByGlobList = [](const filesources::TFiles& files1, const filesources::TFiles& files2)
    {
        // Only the first file of each list is compared: three files against two opens files1[0]
        // with files2[0] and ignores the rest. With either list empty nothing opens, and the test
        // also keeps index 0 valid.
        if (files1.GetCount() > 0 && files2.GetCount() > 0)
            commands::ShowDifferByGlob(files1[0]->GetFullPath(), files2[0]->GetFullPath());
    };
    launchers.showViewerByGlob = &commands::ShowViewerByGlob;
    launchers.showEditorByGlob = &commands::ShowEditorByGlob;
    filesources::SetCommandServices(std::move(launchers));
    // A plug-in's file copied out to be opened comes at once, not by the plug-in's background transfer.
    commands::MutableShowFormServices().prepareCopyOut = [](filesources::TFileSourceOperation& copyOut)
    {
        // The hook receives copy-out operations of different sources. The cast picks out the
        // plug-in kind and leaves the others unchanged.
        if (auto* transfer = dynamic_cast<filesources::TWfxPluginCopyOutOperation*>(&copyOut))
            transfer->SetNeedsConnectionOption(false);
    };
    // A file chosen in a panel opens by its type's "open" action through the command runner.
    filesources::TFileSourceUtilServices& util = filesources::FileSourceUtilServices();
    // The reference above is to the live record, so these assignments count at once and no Set
    // call follows. The closure keeps a reference to the associations, not a copy: an association
    // edited later is found, and the object must outlive the record.
    util.findFileAction = [&exts](const filesources::TFile& file, std::string_view action, std::string& command,
                                  std::string& parameters, std::string& startPath)
    { return exts.FindFileAction(fileviews::TFileInfo(file), action, command, parameters, startPath); };
    util.processExtCommand = &filesources::shell::ProcessExtCommand;
    // What the file sources report (an archive that does not open, a failed execute, a plug-in's own
    // error) reaches the user's error box; a worker's message waits for the main thread.
    util.showError = [](const std::string& text)
    {
        // The log line is written on the calling thread before the thread is checked, so the error
        // is logged even if the queued box is never shown. The queued call captures the text by
        // value, because the caller's string may be gone when the main thread gets to it.
        foundation::LogDebug("Error: " + text);
        if (rtl::IsMainThread())
            controls::MsgError(text);
        else
            rtl::Queue([text] { controls::MsgError(text); });
    };
    // This record is a template with one instance for each view type, so the hook has to be set on
    // the instance for TFileView, the same one that the check in StartUpServices reads.
    filesources::FileSourceViewServices<fileviews::TFileView>().showFileExecuteYourSelf =
        [](fileviews::TFileView& view, const filesources::TFile& file, bool allFiles)
    { return commands::ShowFileExecuteYourSelf(view.GetFileSource(), view.GetCurrentPath(), file, allFiles); };
}

// The main window among the forms: the application's main form is the hidden one of the task bar.
mainwindow::TfrmMain* MainWindowForm()
{
    // Searched anew at each call and never cached, so a destroyed window leaves no stale pointer
    // behind. The result is null whenever no main window is among the screen's forms, and the menu
    // callbacks below test for that.
    for (framework::Form* form : framework::Screen::Instance().Forms())
        if (auto* window = dynamic_cast<mainwindow::TfrmMain*>(form))
            return window;
    return nullptr;
}

// A bitmap of the icon manager's picture for a context-menu item, owned by the menu.
HBITMAP MenuBitmapOf(intptr_t iconIndex)
{
    fileviews::icons::TPixMapManager* icons = fileviews::icons::PixMapManager;
    // A negative index means that there is no picture. Callers may thus pass on an index lookup
    // unchecked, and the menu item simply gets a null bitmap.
    if (!icons || iconIndex < 0)
        return nullptr;
    const std::unique_ptr<framework::Bitmap> bitmap = icons->GetBitmap(iconIndex);
    // The local bitmap frees its own handle when this function returns, so the menu must be given
    // a copy. Zero for width and height keeps the size of the source, and LR_CREATEDIBSECTION
    // makes the copy a DIB section, not a bitmap tied to the screen's format.
    return bitmap && !bitmap->IsEmpty()
               ? static_cast<HBITMAP>(::CopyImage(bitmap->Handle(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))
               : nullptr;
}

// The shell's context menu reaches the main window, the settings and the file types through here.
void InstallShellContextMenu(const config::TMainSettings& settings, const config::TExts& exts)
{
    filesources::shell::TShellMenuHost host;
    // A callback, not a finished record: the values are copied out of the settings whenever the
    // menu asks. A change in the options shows in the next menu without installing the host again.
    host.settings = [&settings]
    {
        filesources::shell::TShellMenuSettings menu;
        menu.expandedContextMenu = settings.internalAssociationsExpandedContextMenu;
        menu.defaultContextActions = settings.internalAssociationsDefaultContextActions;
        menu.executeViaShell = settings.internalAssociationsExecuteViaShell;
        menu.openSystemWithTerminalClose = settings.internalAssociationsOpenSystemWithTerminalClose;
        menu.openSystemWithTerminalStayOpen = settings.internalAssociationsOpenSystemWithTerminalStayOpen;
        menu.includeFileAssociation = settings.internalAssociationsIncludeFileAssociation;
        menu.externalViewerEnabled = settings.externalTools[config::etViewer].Enabled;
        menu.externalEditorEnabled = settings.externalTools[config::etEditor].Enabled;
        menu.iconSize = settings.iconsSize;
        return menu;
    };
    host.collectFileActions = [&exts](const filesources::TFile& file, config::TExtActionList& actions, bool allTypes)
    { exts.CollectFileActions(fileviews::TFileInfo(file), actions, nullptr, allTypes); };
    host.commandCaption = [](const std::string& command)
    {
        // Before the main window exists there is no command table to ask, and the raw command name
        // serves as the caption.
        mainwindow::TfrmMain* window = MainWindowForm();
        return window ? window->CommandTable().GetCommandCaption(command, commands::cctShort) : command;
    };
    host.executeCommand = [](const std::string& command)
    {
        // The command runs with an empty parameter list, and is dropped without a message when
        // there is no main window.
        if (mainwindow::TfrmMain* window = MainWindowForm())
            window->CommandTable().ExecuteCommand(command, {});
    };
    host.runAction = [](const std::string& name)
    {
        mainwindow::TfrmMain* window = MainWindowForm();
        // Three things can be absent here: the window, its action list and an action of that name.
        // Each of them yields a null action, and the call then does nothing.
        if (framework::Action* action = window && window->actionLst ? window->actionLst->Find(name) : nullptr)
            action->Execute();
    };
    host.activePanelIsFileSystem = []
    {
        mainwindow::TfrmMain* window = MainWindowForm();
        fileviews::TFileView* view = window ? window->ActiveFrame() : nullptr;
        const filesources::IFileSourceRef source = view ? view->GetFileSource() : nullptr;
        // The class name is compared as exact text, so a source that reports any other name counts
        // as not being the file system, and so does a panel without a source.
        return source && source->GetClassName() == "TFileSystemFileSource";
    };
    host.reloadActivePanel = [](bool unlessWatched)
    {
        mainwindow::TfrmMain* window = MainWindowForm();
        fileviews::TFileView* view = window ? window->ActiveFrame() : nullptr;
        // A panel that watches its folder picks up changes by itself, and a caller can ask to
        // spare it the reload. With unlessWatched true and a watching view nothing happens; with
        // false the same view is reloaded.
        if (!view || (unlessWatched && view->IsWatching()))
            return;
        if (const filesources::IFileSourceRef source = view->GetFileSource())
            source->ReloadPath(view->GetCurrentPath());
    };
    host.inputQuery = [](const std::string& caption, const std::string& prompt, std::string& value)
    { return controls::ShowInputQuery(caption, prompt, value); };
    host.setClipboardText = [](const std::string& text) { framework::SetClipboardText(text); };
    host.showError = [](const std::string& text) { controls::MsgError(text); };
    host.processExtCommand = [](const std::string& command, const std::string& parameters, const std::string& startPath)
    { return filesources::shell::ProcessExtCommand(command, parameters, startPath, nullptr, false, false); };
    host.commandBitmap = [](const std::string& command, int size) -> HBITMAP
    {
        // Goes from command name to icon index to menu bitmap. The name lookup may end in a
        // negative index, which MenuBitmapOf turns into a null bitmap. The icon manager is read at
        // call time, since it may not exist yet when the host is installed.
        fileviews::icons::TPixMapManager* icons = fileviews::icons::PixMapManager;
        return icons ? MenuBitmapOf(icons->GetIconByName(command, size)) : nullptr;
    };
    host.iconBitmap = [](int iconIndex, int) { return MenuBitmapOf(iconIndex); };
    // The host goes over before the menu is installed, so the menu finds it complete. Members not
    // set above, such as trackMenu or shiftHeld, stay empty on purpose; AddShellRows names what
    // serves in place of each.
    filesources::shell::SetShellMenuHost(std::move(host));
    filesources::shell::InstallShellContextMenu();
    // Pictures whose default program is Photos open there with their neighbours.
    foundation::g_runningProgramsServices.launchFileWithDefaultApp = &filesources::shell::TLauncher::LaunchFile;
}

} // namespace

namespace
{
// These flags record steps that StartUpServices reports on. The three for thumbnails and
// connections are set by InstallProgramServices and never cleared, so they stay true on a second
// run. The Lua flag is assigned afresh each time InstallScripting runs.
bool g_svgThumbnailsRegistered = false;
bool g_pluginThumbnailsRegistered = false;
bool g_connectionHooksSet = false;
bool g_luaModulesBeforeFactory = false;

// The configured ".lua" content modules made without the factory.
int LuaPlaceholderCount()
{
    const filesources::TWDXModuleList& modules = filesources::ConfiguredContentModules();
    int count = 0;
    for (int32_t i = 0; i < modules.Count(); ++i)
    {
        // A null module gives an empty name here and fails the cast below, so it is passed over
        // without a test of its own.
        const filesources::TWDXModule* module = modules.GetWdxModule(i);
        const std::string name = module ? module->GetFileName() : std::string();
        // The length is tested before the suffix is cut: for a shorter name size() - 4 would wrap
        // around and substr would throw. Letter case is ignored, so "Info.LUA" counts while
        // "info.wdx" does not. A ".lua" module of any other class was made by the factory and is
        // not counted.
        if (dynamic_cast<const filesources::TUnavailableWdx*>(module) && name.size() >= 4 &&
            rtl::EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - 4), ".lua"))
            ++count;
    }
    return count;
}

// Each text has a lookup key and an English default. Text() is called in the lambdas that open the
// prompts, not during start-up, so a prompt shows the text as it stands at that moment.
const rtl::ResourceString rsCaptionForTextFormatToImport{"ulng.rscaptionfortextformattoimport",
                                                         "Text format to import"};
const rtl::ResourceString rsMsgForTextFormatToImport{"ulng.rsmsgfortextformattoimport",
                                                     "Select the text format to import"};
const rtl::ResourceString rsCaptionForAskingFilename{"ulng.rscaptionforaskingfilename",
                                                     "Enter filename, with extension, for dropped text"};
const rtl::ResourceString rsMsgPromptAskingFilename{"ulng.rsmsgpromptaskingfilename", "Filename for dropped text:"};
template <class T> bool Holds(const T& member)
{
    // Pointers are compared with null; other members, such as std::function, convert to bool
    // explicitly, which is why the cast is spelled out. A member type without such a conversion
    // does not compile as a row.
    if constexpr (std::is_pointer_v<T>)
        return member != nullptr;
    else
        return static_cast<bool>(member);
}

// The members of one services record as rows "record.member", what each holds taken as the rows are
// made. Each record is bound member by member, so that a new member fails to compile until it is
// listed here.
class TRecordRows
{
public:
    // Rows of the record made before (start-up ran again) give way to these.
    TRecordRows(std::vector<TStartUpService>& rows, std::string_view record)
        : m_rows(rows)
        , m_record(record)
    {
        // The dot is part of the prefix, so a record whose name merely begins with this one keeps
        // its rows: "TEditorServices." removes "TEditorServices.settings" but not
        // "TEditorServicesExtra.x". It matters for the static list of handed-over rows; the list
        // that StartUpServices builds starts out new.
        std::erase_if(m_rows, [this](const TStartUpService& row) { return row.name.starts_with(m_record + "."); });
    }

    // A member the program must fill.
    template <class T> TRecordRows& Must(std::string_view member, const T& value)
    {
        // The empty reason is what makes the row a required one: LogServicesLeftEmpty reports an
        // unfilled row only when it has no reason.
        return Add(member, Holds(value), {});
    }
    // A member whose record serves when it is left empty, as `why` says.
    template <class T> TRecordRows& MayStayEmpty(std::string_view member, const T& value, std::string_view why)
    {
        // The reason must not be an empty text, or the row would turn into a required one and be
        // logged when the member is empty.
        return Add(member, Holds(value), why);
    }
    // A member whose record starts with a stand-in (a plain function) that the program must replace.
    template <class R, class... A>
    TRecordRows& Replaced(std::string_view member, const std::function<R(A...)>& value,
                          const std::function<R(A...)>& initial)
    {
        using Pointer = R (*)(A...);
        // target() gives a pointer only when the function object holds exactly a plain function of
        // this type; for a lambda it gives null. An empty value is thus unfilled, the very
        // function of the initial record is unfilled, and another function or a lambda is filled.
        // Were the initial value a lambda, any non-empty value would count as filled, so initial
        // values have to be plain functions for this check.
        const Pointer* held = value.template target<Pointer>();
        const Pointer* stand = initial.template target<Pointer>();
        return Add(member, value && !(held && stand && *held == *stand), {});
    }

private:
    TRecordRows& Add(std::string_view member, bool filled, std::string_view why)
    {
        // The closure keeps the bool, not a reference to the member, so the row stays valid after
        // the record has been moved or destroyed. The price is that it shows the moment it was
        // made; a later change appears only in a row made anew. The last field, empty here, is the
        // test for a step that came too late.
        m_rows.push_back({m_record + "." + std::string(member), [filled] { return filled; }, why, {}});
        return *this;
    }

    // A reference to the caller's list, which must outlive this object. The builders here are
    // temporaries that end with their statement, so chained calls add straight to that list.
    std::vector<TStartUpService>& m_rows;
    std::string m_record;
};

// The members of the records start-up fills and hands over whole, whose units keep no reader of them:
// as start-up handed them over.
std::vector<TStartUpService>& HandedOverRows()
{
    // Filled by InstallProgramServices and read by StartUpServices. Until the former has run the
    // list is empty, and the records concerned have no member rows at all. Running it again
    // replaces the rows record by record instead of doubling them.
    static std::vector<TStartUpService> s_rows;
    return s_rows;
}

} // namespace

// The main wiring step, run before windows need the services. The references and the histories
// pointer are kept by many callbacks, so the objects must live as long as the program uses them.
// The vector-image reader has to be registered already. Histories may be null for the mask dialog
// and the differ's search, which test it; the required "histories" rows then show as empty.
void InstallProgramServices(config::TMainSettings& settings, const config::TExts& exts, config::THistories* histories)
{
    // Starts from a copy of the present record, so members not set here, such as lockedPathOf or
    // dropFiles, keep what they already hold. Starting from an empty record would wipe them. The
    // copy takes effect at SetFileViewServices further down, and anything assigned to it after
    // that is lost.
    fileviews::TFileViewServices services = fileviews::FileViewServices();
    // Shift+Enter on a file runs it in its folder.
    services.runExternalCommand =
        [](const std::string& command, const std::string& parameters, const std::string& folder)
    { return foundation::RunExternalCommand(command, parameters, folder, false, false, false); };
    services.showError = [](const std::string&, const std::string& text) { controls::MsgError(text); };
    services.showMaskDialog = [histories](fileviews::TMarkMaskDialogParams& params)
    {
        // The dialog edits a plain list of texts, so the history is copied out, shown and written
        // back. With no histories the dialog starts with an empty list and nothing is kept.
        std::vector<std::string> history;
        config::THistoryList* list = histories ? &(*histories)[config::HistoryKind::FileMask] : nullptr;
        if (list)
            for (const config::THistoryItem& item : *list)
                history.push_back(item.text);
        // Cancelling returns before the stored list is touched. Should the dialog have altered its
        // copy of the history by then, that change is dropped with the copy.
        if (!commands::ShowExtendedMaskInputDlg(params.caption, params.prompt, history, params.mask, 1,
                                                params.caseSensitive, params.ignoreAccents, params.attributes))
            return false;
        if (list)
        {
            // The stored list is rebuilt from what the dialog returned, in that order: if it held
            // "*.txt" and the dialog gives back "*.cpp" and "*.txt", those two replace it. The
            // texts are moved out, as the local list is not used again.
            list->clear();
            for (std::string& text : history)
                list->push_back({std::move(text), 0});
        }
        return true;
    };
    // The dialog does not show the Windows interpretation: a command's value of it stays the command's.
    services.storeMarkSettings = [&settings](const fileviews::TMarkMaskDialogParams& params, bool attribute)
    {
        // Case and accents are kept after each call, the attributes only when the caller says that
        // they take part. Otherwise the last wanted attribute in the settings stays as it was.
        settings.markMaskCaseSensitive = params.caseSensitive;
        settings.markMaskIgnoreAccents = params.ignoreAccents;
        if (attribute)
            settings.markLastWantedAttribute = params.attributes;
    };
    commands::TMaskInputServices maskInput;
    maskInput.templateNames = []
    {
        // The names are collected at each call, so a template saved while the program runs is
        // offered the next time the dialog opens.
        std::vector<std::string> names;
        const search::TSearchTemplateList& templates = search::SearchTemplates();
        for (int i = 0; i < templates.Count(); ++i)
            names.push_back(templates.GetTemplate(i)->GetTemplateName());
        return names;
    };
    maskInput.showWantedAttribute = [&settings] { return settings.markShowWantedAttribute; };
    maskInput.editAttributes = [](std::string& pattern)
    {
        // The editor is local and modal, so the reference that onOk holds to the caller's pattern
        // cannot outlast the call. The pattern is written by onOk; the return value only says
        // whether the window was closed with OK.
        search::TfrmAttributesEdit editor;
        editor.Reset();
        editor.onOk = [&pattern](const std::string& text) { pattern = text; };
        return editor.ShowModal() == framework::mrOk;
    };
    maskInput.defineTemplate = &search::ShowDefineTemplateDlg;
    commands::SetMaskInputServices(std::move(maskInput));
    // The copy and move options edit their file filter in the find-files window.
    filesources::SetEditTemplateDialog(&search::ShowEditTemplateDlg);
    services.showOpenDialog = &ShowOpenDialog;
    services.showSaveDialog = &ShowSaveDialog;
    // ">name" masks of marking and tool tips.
    services.searchTemplates = &search::SearchTemplates();
    // The local record is moved from here and must not be read any more.
    fileviews::SetFileViewServices(std::move(services));

    fileviews::SetApplicationActiveQuery(&ProgramIsActive);
    fileviews::SetShellInfoTipFunction(&filesources::shell::GetShellInfoTip);
    // Phones and cameras without a drive letter: pseudo drives that open in the shell's namespace.
    if (foundation::WindowsVersion().major > 5)
    {
        // Major version 5 is Windows 2000 and XP, so lister and shell module are installed from
        // Vista, version 6, onwards. They belong together: the lister's pseudo drives need the
        // module in order to open.
        drives::SetPortableDevicesLister(&filesources::shell::ListPortableDevicesForDriveList);
        filesources::shell::RegisterShellFileSourceModule();
    }
    // The recycle bin, reached by its path "\\\Recycle Bin\".
    filesources::shell::RegisterRecycleBinFileSourceModule();
    filesources::shell::RegisterNetworkPlaceModules();
    filesources::shell::InstallVirtualRoot();
    commands::SetVirtualRootFactory(&filesources::shell::CreateVirtualRootFileSource);
    // A mapped network drive's own icon comes from the shell in the background: its server may be slow.
    mainwindow::TfrmMain::SetNetworkDriveIconLoader(
        [](const foundation::TDrive& drive, int size, framework::Color background,
           mainwindow::TfrmMain::TNetworkDriveIconDelivery deliver, const void* owner)
        {
            // The load callback reads the icon manager when it runs, not when it is installed, and
            // gives no picture if the manager is gone. The delivery callback takes ownership of
            // deliver, since this function returns long before a slow server answers. The drive
            // and the picture are separate members of the result, so moving the picture out leaves
            // the drive readable in the same call.
            filesources::shell::StartNetworkDriveLoader(
                drive, size, background,
                [](const foundation::TDrive& loaded, int pixels, framework::Color) -> std::unique_ptr<framework::Bitmap>
                {
                    fileviews::icons::TPixMapManager* icons = fileviews::icons::PixMapManager;
                    return icons ? icons->GetDriveIcon(&loaded, pixels, true) : nullptr;
                },
                [deliver = std::move(deliver)](std::unique_ptr<filesources::shell::TDriveIcon> icon)
                { deliver(icon->drive, std::move(icon->icon)); },
                owner);
        });
    // A mapped network drive is restored before it opens, with the waiting window after three seconds.
    foundation::g_runningProgramsServices.connectNetworkResource =
        &filesources::shell::ConnectNetworkResourceWithDialog;
    // The configured terminal may name %-variables; the programs it starts are logged as operations.
    foundation::g_runningProgramsServices.expandVariables = [](const std::string& text)
    { return foundation::ExpandVariables(text); };
    foundation::g_runningProgramsServices.logWrite = [](const std::string& line) { foundation::LogWrite(line); };

    // Another copy that is filled and put back. commandOutputToFile is not set here and keeps its
    // value; AddFileViewRows lists it as one that may stay empty.
    fileviews::TQuickViewServices quickView = fileviews::QuickViewServices();
    quickView.findViewAction =
        [&exts](const filesources::TFile& file, std::string& command, std::string& parameters, std::string& startPath)
    { return exts.FindFileAction(fileviews::TFileInfo(file), "view", command, parameters, startPath); };
    quickView.prepareCommandParameters =
        [](const std::string& parameters, const filesources::TFile& file, std::string& prepared)
    {
        // Starts as false and goes in by address, so it changes only if the preparation sets it.
        // The prepared text is assigned in either case; callers must go by the return value, which
        // is false after an abort.
        bool aborted = false;
        prepared =
            filesources::shell::PrepareCommandParameters(parameters, &file, 0, {nullptr, nullptr, nullptr, &aborted});
        return !aborted;
    };
    fileviews::SetQuickViewServices(std::move(quickView));

    // The multi-rename tool's path dialog offers and keeps the path separator of the settings.
    multirename::SetPathRangeSettings(&settings);
    // Its "Configuration" opens the tool's page of the options window.
    multirename::SetMultiRenameConfiguration([] { options::ShowOptionsByName("TfrmOptionsMultiRename"); });
    // The content search finds in office documents what the viewer shows of them.
    search::SetOfficeTextLoader(&viewer::LoadFromOffice);
    // Searches read their buffer sizes and error logging from the settings as they start.
    search::SetFindSettings(&settings);
    // The editor's windows take their options, fonts and search histories from here.
    editor::window::TEditorServices editorServices;
    editorServices.settings = &settings;
    editorServices.histories = histories;
    editorServices.showOptions = [] { options::ShowOptionsByName("TfrmOptionsEditor"); };
    {
        // The rows are made before the record is moved into SetEditorServices; afterwards its
        // members could read as empty. Binding needs a name for each member, so a member added to
        // the struct stops the build here until someone decides about its row.
        const auto& [editorSettings, editorHistories, showOptions] = editorServices;
        TRecordRows(HandedOverRows(), "TEditorServices")
            .Must("settings", editorSettings)
            .Must("histories", editorHistories)
            .Must("showOptions", showOptions);
    }
    editor::window::SetEditorServices(std::move(editorServices));
    // The differ's windows open with the options and fonts of the settings and keep their options.
    editor::differ::SetDifferSettings(&settings);
    // The viewer window, the quick view and the viewer's settings.
    viewer::SetViewerSettings(&settings);
    viewer::SetViewerSearchTemplates(&search::SearchTemplates());
    // The viewer's searches share the search-text history.
    viewer::SetViewerHistories(histories);
    viewer::InstallViewerWindow();
    // Every viewer window and quick view copies the configured lister plug-ins.
    viewer::SetViewerListerPlugins(&filesources::ConfiguredListerPlugins());
    // A packer plug-in asks for its next volume from the thread it works on.
    filesources::TWcxVolumeServices volumes;
    volumes.inputQuery = [](const std::string& caption, const std::string& prompt, std::string& value)
    { return controls::ShowInputQuery(nullptr, caption, prompt, value); };
    // One bit of the option mask is tested, and at each call, so turning archive logging on or off
    // in the options affects the next packing without a restart.
    volumes.logPackUnpack = []
    { return (filesources::OperationSettings().LogOptions & filesources::kLogArchives) != 0; };
    volumes.logInformation = [](const std::string& line)
    { filesources::LogWrite(nullptr, line, filesources::TLogMessageType::Information); };
    {
        // As with the editor's record, the members are looked at while this function still owns
        // them, ahead of the move below.
        const auto& [inputQuery, logPackUnpack, logInformation] = volumes;
        TRecordRows(HandedOverRows(), "TWcxVolumeServices")
            .Must("inputQuery", inputQuery)
            .Must("logPackUnpack", logPackUnpack)
            .Must("logInformation", logInformation);
    }
    filesources::SetWcxVolumeServices(std::move(volumes));
    // An external archiver asks for the password from the thread that reads its listing.
    filesources::SetArchiverPasswordQuery([](const std::string& caption, const std::string& prompt, std::string& value)
                                          { return controls::ShowInputQuery(nullptr, caption, prompt, true, value); });
    commands::SetShowMultiRenameForm([](const filesources::IFileSourceRef& fileSource,
                                        std::unique_ptr<filesources::TFiles>& files, const std::string& preset)
                                     { return multirename::ShowMultiRenameForm(fileSource, files, preset); });
    // The differ searches its panes through the shared search dialog and its histories.
    editor::differ::TDifferSearchServices differSearch;
    differSearch.showSearchReplaceDialog = [histories](framework::Form& owner, framework::TSynEdit& editor, int mode,
                                                       editor::search::TEditSearchOptions& options)
    {
        // Without histories no dialog opens and the options stay as they were. The mode arrives as
        // a plain number and is cast unchecked, so callers must pass a value of TSearchDialogMode.
        if (histories)
            editor::search::ShowSearchReplaceDialog(
                &owner, editor, static_cast<editor::search::TSearchDialogMode>(mode), options, *histories, false);
    };
    differSearch.doSearchReplaceText = &editor::search::DoSearchReplaceText;
    // Wrapped in a lambda so that the variable is read at each call; storing its value here would
    // freeze it at its start-up state.
    differSearch.firstTextSearch = [] { return editor::search::FirstTextSearch; };
    {
        const auto& [showSearchReplaceDialog, doSearchReplaceText, firstTextSearch] = differSearch;
        TRecordRows(HandedOverRows(), "TDifferSearchServices")
            .Must("showSearchReplaceDialog", showSearchReplaceDialog)
            .Must("doSearchReplaceText", doSearchReplaceText)
            .Must("firstTextSearch", firstTextSearch);
    }
    editor::differ::SetDifferSearchServices(std::move(differSearch));
    // Alt+F7 and its kin: the find-files windows, with the default template when none is named.
    search::SetSearchHistories(histories);
    commands::TFindWindowHooks findWindows;
    findWindows.showFindDlg =
        [&settings](commands::IMainWindow& mainWindow, const std::string& templateName, bool newWindow)
    {
        // An empty name selects the default template of the settings, read at this moment: ""
        // opens with the configured default, while "Photos" is passed on unchanged.
        search::ShowFindDlg(
            mainWindow, templateName.empty() ? settings.fileOperationsSearchDefaultTemplate : templateName, newWindow);
    };
    findWindows.viewSearches = &search::ViewSearches;
    findWindows.deleteSearches = &search::DeleteSearches;
    commands::SetFindWindowHooks(std::move(findWindows));
    mainwindow::SetSelectDuplicatesDialog([](fileviews::TFileView& view) { search::ShowSelectDuplicates(view); });
    // The synchronisation window on the two panels, with the settings and the mask history it keeps.
    syncdirs::SetSyncDirsServices(&settings, histories);
    commands::InstallFileToolForms();
    // The hooks are called with an owner form that neither dialog function takes, so it is left
    // unnamed. The symbolic link form comes first and the hard link form second; both have the
    // same signature, so the compiler would not notice an exchange.
    mainwindow::SetLinkForms(
        [](framework::Form&, const std::string& target, const std::string& name, const std::string& folder)
        { return controls::ShowSymLinkForm(target, name, folder); },
        [](framework::Form&, const std::string& target, const std::string& name, const std::string& folder)
        { return controls::ShowHardLinkForm(target, name, folder); });
    commands::SetShowSyncDirsDlg(
        [](commands::IMainFileView* left, commands::IMainFileView* right)
        {
            const auto panel = [](commands::IMainFileView* view)
            {
                // Copies what the window needs out of the panel: source, address, path, flat view
                // and the names of the selected files. A panel without a source gets an empty
                // address, and a null selection leaves the name list empty. The view is
                // dereferenced at once, so the caller tests it for null first.
                syncdirs::TSyncDirsPanel side;
                side.fileSource = view->GetFileSource();
                side.address = side.fileSource ? side.fileSource->GetCurrentAddress() : std::string();
                side.path = view->GetCurrentPath();
                side.flatView = view->FlatView();
                if (std::unique_ptr<filesources::TFiles> files = view->CloneSelectedFiles())
                    for (int i = 0; i < files->GetCount(); ++i)
                        side.selectedNames.push_back(files->GetItem(i)->GetName());
                return side;
            };
            syncdirs::TSyncDirsPanel leftPanel, rightPanel;
            if (left != nullptr)
                leftPanel = panel(left);
            if (right != nullptr)
                rightPanel = panel(right);
            try
            {
                // A missing panel is passed as a null pointer, not as an empty record, which lets
                // the window tell "no panel" from a panel with nothing in it. Standard exceptions
                // from here end in the error box instead of leaving the command.
                syncdirs::ShowSyncDirsDlg(left ? &leftPanel : nullptr, right ? &rightPanel : nullptr);
            }
            catch (const std::exception& error)
            {
                controls::MsgError(error.what());
            }
        });
    // Packer plug-ins are asked before any other kind of archiver.
    filesources::RegisterWcxArchiveBackEnd();
    // Then the external archivers of "multiarc.ini".
    filesources::RegisterMultiArchiveBackEnd();
    // Alt+F5, Alt+F9 and their kin: the pack and extract dialogs with the settings and histories they
    // keep; files of a remote source are copied out before they are packed.
    controls::TArchiveDialogServices archiveDialogs;
    // The record starts empty and gets only the settings and histories. Its other services stay
    // unset and fall back on the substitutes named in AddCommandRows, such as the operations
    // manager's queue.
    archiveDialogs.settings = &settings;
    archiveDialogs.histories = histories;
    controls::SetArchiveDialogServices(std::move(archiveDialogs));
    commands::TArchiveCommandHooks archiveCommands;
    // The hook has five arguments and the dialog six. The added one is the function that prepares
    // the files for packing, so the command side never names the dialog and the dialog does not
    // name the command.
    archiveCommands.showPackDlg = [](const filesources::IFileSourceRef& source,
                                     const filesources::IFileSourceRef& target, const filesources::TFiles& files,
                                     const std::string& targetPath, const std::string& pathInArchive)
    { controls::ShowPackDlg(source, target, files, targetPath, pathInArchive, &commands::PrepareFilesForPacking); };
    archiveCommands.showExtractDlg = &controls::ShowExtractDlg;
    archiveCommands.testArchives =
        [](const filesources::IFileSourceRef& source, const filesources::TFiles& files, int32_t queue)
    { filesources::TestArchives(source, files, queue, filesources::OperationsManager()); };
    archiveCommands.openWithAssociatedProgram = &foundation::OpenWithAssociatedProgram;
    commands::SetArchiveCommandHooks(std::move(archiveCommands));
    // The address of the setting is handed over, not its text, so an edited mask applies to the
    // next file opened. The settings object must stay where it is.
    filesources::SetAutoExtractOpenMask(&settings.fileOperationsAutoExtractOpenMask);
    editor::scheme::RegisterSynUniSyn();
    filesources::SetShowPackInfo(&filesources::ShowPackInfoDlg);
    InstallLaunchers(settings, exts);
    // Only 64-bit Windows libraries load; anything else the user picks is refused with a reason.
    filesources::PluginInstallServices().checkPlugin = [](std::string& libraryPath)
    { return filesources::CheckPlugin(libraryPath, [](const std::string& message) { controls::MsgError(message); }); };
    editor::highlighters::RegisterHighlighterClasses();
    mainwindow::SetThemeChangeHandler(
        []
        {
            // The theme may change while no highlighters exist; there is nothing to restyle then.
            if (editor::manager::gHighlighters)
                editor::manager::gHighlighters->UpdateStyle();
        });
    // A plug-in reports its connections from any thread; the list of them lives on the main thread.
    filesources::TWfxConnectionHooks connections;
    // Both texts are copied into the queued call, because the plug-in's strings need not exist any
    // more when the main thread runs it.
    connections.add = [](const std::string& rootName, const std::string& connection)
    {
        rtl::Queue(
            [rootName, connection]
            {
                // The plug-in's source is looked up inside the queued call and not captured on the
                // reporting thread, so the file source is handled on the main thread alone.
                const filesources::IWfxPluginFileSourceRef plugin =
                    filesources::TWfxPluginFileSource::CreateByRootName(rootName);
                filesources::shell::AddConnection(rootName, connection, filesources::IFileSourceRef(plugin.Get()));
            });
    };
    connections.remove = [](const std::string& rootName, const std::string& connection)
    { rtl::Queue([rootName, connection] { filesources::shell::RemoveConnection(rootName, connection); }); };
    {
        const auto& [add, remove] = connections;
        TRecordRows(HandedOverRows(), "TWfxConnectionHooks").Must("add", add).Must("remove", remove);
    }
    filesources::SetWfxConnectionHooks(std::move(connections));
    // The flag stands for the call above in the list of hooks, so it is set only once that call
    // has returned.
    g_connectionHooksSet = true;
    // The system's drag and drop for the views; the main window then takes drops through it.
    filesources::shell::InitializeOleDragDrop();
    InstallShellContextMenu(settings, exts);
    // The views know the control only as an untyped pointer, and the makers give it to the Windows
    // implementations. Each call makes a new object and passes its ownership to the caller.
    fileviews::SetDragDropMakers([](void* control) -> std::unique_ptr<fileviews::TDragDropSource>
                                 { return std::make_unique<filesources::shell::TDragDropSourceWindows>(control); },
                                 [](void* control) -> std::unique_ptr<fileviews::TDragDropTarget>
                                 { return std::make_unique<filesources::shell::TDragDropTargetWindows>(control); });
    filesources::shell::SetDropSettings(
        [&settings]
        {
            // Built from the current settings for each request. The four desire levels go by
            // position: rich text, HTML, Unicode text, simple text. Changing the order here would
            // give one format the priority of another without any error.
            filesources::shell::TDropSettings drop;
            drop.textDesireLevels = {settings.fileOperationsDragAndDropTextRichtextDesireLevel,
                                     settings.fileOperationsDragAndDropTextHtmlDesireLevel,
                                     settings.fileOperationsDragAndDropTextUnicodeDesireLevel,
                                     settings.fileOperationsDragAndDropTextSimpletextDesireLevel};
            drop.askFormatEachTime = settings.fileOperationsDragAndDropAskFormatEachTime;
            drop.textAutoFilename = settings.fileOperationsDragAndDropTextAutoFilename;
            drop.unicodeTextAsUtf8 = settings.fileOperationsDragAndDropSaveUnicodeTextInUFT8;
            drop.typeOfDuplicatedRename = settings.fileOperationsTypeOfDuplicatedRename;
            return drop;
        });
    filesources::shell::TDropPrompts dropPrompts;
    dropPrompts.chooseTextFormat = [](const std::vector<std::string>& items, int chosen)
    {
        // The proposed index must lie within the list, as it is used without a check; an empty
        // list is therefore not allowed.
        std::string value = items[static_cast<size_t>(chosen)];
        int selected = chosen;
        // Returns the index of the chosen line, or -1 when the user cancels. With three formats
        // and 1 proposed, picking the last one gives 2, accepting the proposal gives 1. The text
        // that comes back in value is not used.
        return controls::ShowInputListBox(std::string(rsCaptionForTextFormatToImport.Text()),
                                          std::string(rsMsgForTextFormatToImport.Text()), items, value, selected)
                   ? selected
                   : -1;
    };
    dropPrompts.askFileName = [](std::string& name)
    {
        return controls::ShowInputQuery(std::string(rsCaptionForAskingFilename.Text()),
                                        std::string(rsMsgPromptAskingFilename.Text()), name);
    };
    {
        const auto& [chooseTextFormat, askFileName] = dropPrompts;
        TRecordRows(HandedOverRows(), "TDropPrompts")
            .Must("chooseTextFormat", chooseTextFormat)
            .Must("askFileName", askFileName);
    }
    filesources::shell::SetDropPrompts(std::move(dropPrompts));
    // The thumbnail providers in their order: librsvg's when it loaded, the lister plug-ins', the
    // shell's, and our own SVG renderer when librsvg did not load.
    const auto reader = viewer::TVectorImage::ReaderClass();
    // The reader is tested before it is asked which library it uses, so a missing reader passes as
    // false, false. Providers are registered one by one in the order of the returned list, so that
    // list alone decides their order. A reader registered after this loop no longer changes the
    // choice.
    for (const viewer::TThumbnailProviderKind kind :
         viewer::ThumbnailProviderOrder(reader != nullptr, reader != nullptr && reader->IsLibrsvg()))
    {
        switch (kind)
        {
        case viewer::TThumbnailProviderKind::Rsvg:
            fileviews::TThumbnailManager::RegisterProvider(&viewer::RsvgThumbnailProvider);
            // Shared with the Svg case below: the check asks only whether an SVG provider was
            // registered, not which of the two.
            g_svgThumbnailsRegistered = true;
            break;
        case viewer::TThumbnailProviderKind::Lister:
            fileviews::TThumbnailManager::RegisterProvider(&viewer::WlxThumbnailProvider);
            g_pluginThumbnailsRegistered = true;
            break;
        case viewer::TThumbnailProviderKind::Shell:
            fileviews::TThumbnailManager::RegisterProvider(&viewer::ShellThumbnailProvider);
            break;
        case viewer::TThumbnailProviderKind::Svg:
            fileviews::TThumbnailManager::RegisterProvider(&viewer::SvgThumbnailProvider);
            g_svgThumbnailsRegistered = true;
            break;
        }
    }
}

// Has to run before the content plug-ins are loaded, since a ".lua" module made without the
// factory stays a placeholder. The settings are kept by reference, so a new path to the Lua
// library is seen when it is next asked for.
void InstallScripting(const config::TMainSettings& settings)
{
    lua::TLuaProgramServices lua;
    lua.libraryPath = [&settings] { return settings.luaPathToLibrary; };
    lua.executeCommand = [](const std::string&, const std::vector<std::string>&) { return false; };
    lua::SetLuaProgramServices(std::move(lua));
    // Modules the list made before this are placeholders that never give a value: the check says so.
    g_luaModulesBeforeFactory = LuaPlaceholderCount() > 0;
    // Installed only after the placeholders have been counted. What the count finds at that point
    // was made without this factory, and the remembered flag lets the check report it later, even
    // if the module list has been rebuilt meanwhile.
    lua::InstallLuaWdx();
    commands::SetScriptRunner(&lua::ExecuteScript);
}

// Must run before InstallProgramServices: that function asks for the reader class registered here
// and, finding none, orders the thumbnail providers as if there were no vector reader.
void InstallVectorImages(const std::string& libraryFolder)
{
    fileviews::icons::AddIconExtensions("svg;svgz");
    // Its thumbnail provider is registered with the others (InstallProgramServices).
    viewer::RegisterVectorImages(libraryFolder);
    // The formats of the libraries found, before any window or thumbnail thread opens a picture.
    viewer::RegisterRuntimeImageFormats(viewer::EditPictureRegistry());
}

namespace
{

void AddFileViewRows(std::vector<TStartUpService>& rows)
{
    // The names bind by position, not by spelling. A member added or removed stops the build, but
    // two members exchanged in the struct would still compile and put their states under each
    // other's names. Keep this list in the order of the declaration.
    const auto& [runExternalCommand, showError, showMaskDialog, storeMarkSettings, showOpenDialog, showSaveDialog,
                 lockedPathOf, updatePageCaption, searchTemplates, doContextMenu, openDirInNewTab, zoomFilePanels,
                 dropFiles, performDropOperation] = fileviews::FileViewServices();
    TRecordRows(rows, "TFileViewServices")
        .Must("runExternalCommand", runExternalCommand)
        .Must("showError", showError)
        .Must("showMaskDialog", showMaskDialog)
        .Must("storeMarkSettings", storeMarkSettings)
        .Must("showOpenDialog", showOpenDialog)
        .Must("showSaveDialog", showSaveDialog)
        .Must("lockedPathOf", lockedPathOf)
        .Must("updatePageCaption", updatePageCaption)
        .Must("searchTemplates", searchTemplates)
        .Must("doContextMenu", doContextMenu)
        .Must("openDirInNewTab", openDirInNewTab)
        .Must("zoomFilePanels", zoomFilePanels)
        .Must("dropFiles", dropFiles)
        .Must("performDropOperation", performDropOperation);
    const auto& [findViewAction, prepareCommandParameters, commandOutputToFile] = fileviews::QuickViewServices();
    TRecordRows(rows, "TQuickViewServices")
        .Must("findViewAction", findViewAction)
        .Must("prepareCommandParameters", prepareCommandParameters)
        .MayStayEmpty("commandOutputToFile", commandOutputToFile, "the output converter has its default");
    const auto& [showColumnsOptions] = fileviews::ColumnsFileViewHooks();
    TRecordRows(rows, "TColumnsFileViewHooks").Must("showColumnsOptions", showColumnsOptions);
}

void AddFileSourceRows(std::vector<TStartUpService>& rows)
{
    // Several members of this record start with a plain function already in place, so a test for
    // empty would pass before the program set anything. Those are compared with this initial
    // record through Replaced; the members that start empty need only Must.
    const filesources::TFileSourceUtilServices& initial = filesources::DefaultFileSourceUtilServices();
    const auto& [isFileSystemSource, sharedFileSystemSource, canReadDirectory, findFileAction, processExtCommand,
                 isChecksumFileExt, showError, isVirtualRoot, findWfxSource, createWfxByRootName, probeDirectory,
                 readLinkTarget, createTempSourceWithPath, createTempSource, runOperationModal, executeOperation] =
        filesources::FileSourceUtilServices();
    // The two members that may stay empty name what runs in their place, so an unset one is a
    // known state here and is not logged.
    TRecordRows(rows, "TFileSourceUtilServices")
        .Replaced("isFileSystemSource", isFileSystemSource, initial.isFileSystemSource)
        .Replaced("sharedFileSystemSource", sharedFileSystemSource, initial.sharedFileSystemSource)
        .Replaced("canReadDirectory", canReadDirectory, initial.canReadDirectory)
        .Must("findFileAction", findFileAction)
        .Replaced("processExtCommand", processExtCommand, initial.processExtCommand)
        .Must("isChecksumFileExt", isChecksumFileExt)
        .Replaced("showError", showError, initial.showError)
        .Must("isVirtualRoot", isVirtualRoot)
        .Must("findWfxSource", findWfxSource)
        .Must("createWfxByRootName", createWfxByRootName)
        .Replaced("probeDirectory", probeDirectory, initial.probeDirectory)
        .Replaced("readLinkTarget", readLinkTarget, initial.readLinkTarget)
        .Must("createTempSourceWithPath", createTempSourceWithPath)
        .Must("createTempSource", createTempSource)
        .MayStayEmpty("runOperationModal", runOperationModal, "the operations manager's modal run")
        .MayStayEmpty("executeOperation", executeOperation, "a run in the calling thread with message boxes");
    const auto& [prepareToolData, showDifferByGlobList, showViewerByGlob, showEditorByGlob] =
        filesources::CommandServices();
    TRecordRows(rows, "TCommandServices")
        .Must("prepareToolData", prepareToolData)
        .Must("showDifferByGlobList", showDifferByGlobList)
        .Must("showViewerByGlob", showViewerByGlob)
        .Must("showEditorByGlob", showEditorByGlob);
    const auto& [wcx, wdx, wfx, wlx, checkPlugin, applyPluginPathStyle, showOptionsByName, isPortable] =
        filesources::PluginInstallServices();
    TRecordRows(rows, "TPluginInstallServices")
        .Must("wcx", wcx)
        .Must("wdx", wdx)
        .Must("wfx", wfx)
        .Must("wlx", wlx)
        .Must("checkPlugin", checkPlugin)
        .Must("applyPluginPathStyle", applyPluginPathStyle)
        .Must("showOptionsByName", showOptionsByName)
        .MayStayEmpty("isPortable", isPortable, "the portable marker beside the settings folder decides");
    const auto& [msgWarning, msgError] = filesources::ArchiveUtilServices();
    TRecordRows(rows, "TArchiveUtilServices").Must("msgWarning", msgWarning).Must("msgError", msgError);
}

void AddShellRows(std::vector<TStartUpService>& rows)
{
    const auto& [takeSnapshot, inputQuery, msgOK, msgError, makeTempFileName, writeFile, runShellCommand, toAnsi,
                 expandVariables] = filesources::shell::CommandParameterServices();
    TRecordRows(rows, "TCommandParameterServices")
        .Must("takeSnapshot", takeSnapshot)
        .Must("inputQuery", inputQuery)
        .Must("msgOK", msgOK)
        .Must("msgError", msgError)
        .Must("makeTempFileName", makeTempFileName)
        .Must("writeFile", writeFile)
        .Must("runShellCommand", runShellCommand)
        .Must("toAnsi", toAnsi)
        .Must("expandVariables", expandVariables);
    // Local names differ from the member names where the record above already took the name in
    // this scope: runCommandShell is the row "runShellCommand" and runTempFileName the row
    // "makeTempFileName". The text in the row is the member's name and the one to search for in a
    // log.
    const auto& [executeCommand, launchExternal, showViewerByGlob, showEditorByGlob, showInternalViewer,
                 showInternalEditor, runCommandShell, runTempFileName, createFileFromDisk, findFileAction,
                 openWithAssociatedProgram] = filesources::shell::RunCommandServices();
    TRecordRows(rows, "TRunCommandServices")
        .Must("executeCommand", executeCommand)
        .Must("launchExternal", launchExternal)
        .Must("showViewerByGlob", showViewerByGlob)
        .Must("showEditorByGlob", showEditorByGlob)
        .Must("showInternalViewer", showInternalViewer)
        .Must("showInternalEditor", showInternalEditor)
        .Must("runShellCommand", runCommandShell)
        .Must("makeTempFileName", runTempFileName)
        .Must("createFileFromDisk", createFileFromDisk)
        .Must("findFileAction", findFileAction)
        .Must("openWithAssociatedProgram", openWithAssociatedProgram);
    // The record is only read here. The first names follow the same rule: menuCommand stands for
    // executeCommand and menuInputQuery for inputQuery. Members with a reason are those that
    // InstallShellContextMenu leaves unset.
    const auto& [settings, collectFileActions, commandCaption, menuCommand, runAction, activePanelIsFileSystem,
                 reloadActivePanel, menuInputQuery, setClipboardText, showError, showCommandError, queueCall,
                 processExtCommand, commandBitmap, iconBitmap, trackMenu, shellMenu, startShellThread, volumeLabel,
                 changeVolumeLabel, shiftHeld] = filesources::shell::MutableShellMenuHost();
    TRecordRows(rows, "TShellMenuHost")
        .Must("settings", settings)
        .Must("collectFileActions", collectFileActions)
        .Must("commandCaption", commandCaption)
        .Must("executeCommand", menuCommand)
        .Must("runAction", runAction)
        .Must("activePanelIsFileSystem", activePanelIsFileSystem)
        .Must("reloadActivePanel", reloadActivePanel)
        .Must("inputQuery", menuInputQuery)
        .Must("setClipboardText", setClipboardText)
        .Must("showError", showError)
        .MayStayEmpty("showCommandError", showCommandError, "the system's message box, with its caption")
        .MayStayEmpty("queueCall", queueCall, "the application's queue of later calls")
        .Must("processExtCommand", processExtCommand)
        .Must("commandBitmap", commandBitmap)
        .Must("iconBitmap", iconBitmap)
        .MayStayEmpty("trackMenu", trackMenu, "TrackPopupMenu")
        .MayStayEmpty("shellMenu", shellMenu, "GetShellContextMenu")
        .MayStayEmpty("startShellThread", startShellThread, "a shell thread of its own")
        .MayStayEmpty("volumeLabel", volumeLabel, "the system's call")
        .MayStayEmpty("changeVolumeLabel", changeVolumeLabel, "the system's call")
        .MayStayEmpty("shiftHeld", shiftHeld, "the keyboard state");
}

void AddCommandRows(std::vector<TStartUpService>& rows)
{
    const auto& [externalTools, editWaitTime, autoCopyBackward, showViewer, showEditor, showDiffer, findFileAction,
                 processExtCommand, executeFileByVerb, expandVariables, createTempFileSource, isTempFileSource,
                 keepTempFolder, isMultiArchive, prepareCopyOut, setOverwrite, addOperation, addOperationModal,
                 executeOperation, msgWarning, msgError, askYesNo, errorText, fileAge, fileSize, showTempFileWaitForm,
                 runToolProcess, startThread, synchronize, queueAsyncCall] = commands::ShowFormServices();
    // A row tells that a member holds something, not whose function it is. Viewer, editor, differ
    // and copy-out are replaced in InstallLaunchers; had those assignments been skipped, a
    // function put there earlier would still count as filled.
    TRecordRows(rows, "TShowFormServices")
        .Must("externalTools", externalTools)
        .Must("editWaitTime", editWaitTime)
        .Must("autoCopyBackward", autoCopyBackward)
        .Must("showViewer", showViewer)
        .Must("showEditor", showEditor)
        .Must("showDiffer", showDiffer)
        .Must("findFileAction", findFileAction)
        .Must("processExtCommand", processExtCommand)
        .Must("executeFileByVerb", executeFileByVerb)
        .Must("expandVariables", expandVariables)
        .Must("createTempFileSource", createTempFileSource)
        .Must("isTempFileSource", isTempFileSource)
        .Must("keepTempFolder", keepTempFolder)
        .Must("isMultiArchive", isMultiArchive)
        .Must("prepareCopyOut", prepareCopyOut)
        .Must("setOverwrite", setOverwrite)
        .Must("addOperation", addOperation)
        .Must("addOperationModal", addOperationModal)
        .Must("executeOperation", executeOperation)
        .Must("msgWarning", msgWarning)
        .Must("msgError", msgError)
        .Must("askYesNo", askYesNo)
        .Must("errorText", errorText)
        .Must("fileAge", fileAge)
        .Must("fileSize", fileSize)
        .Must("showTempFileWaitForm", showTempFileWaitForm)
        .Must("runToolProcess", runToolProcess)
        .Must("startThread", startThread)
        .Must("synchronize", synchronize)
        .Must("queueAsyncCall", queueAsyncCall);
    const auto& [templateNames, showWantedAttribute, defineTemplate, editAttributes] = commands::MaskInputServices();
    TRecordRows(rows, "TMaskInputServices")
        .Must("templateNames", templateNames)
        .Must("showWantedAttribute", showWantedAttribute)
        .Must("defineTemplate", defineTemplate)
        .Must("editAttributes", editAttributes);
    const auto& [showFindDlg, viewSearches, deleteSearches] = commands::FindWindowHooks();
    TRecordRows(rows, "TFindWindowHooks")
        .Must("showFindDlg", showFindDlg)
        .Must("viewSearches", viewSearches)
        .Must("deleteSearches", deleteSearches);
    const auto& [showPackDlg, showExtractDlg, testArchives, openWithAssociatedProgram] =
        commands::ArchiveCommandHooks();
    TRecordRows(rows, "TArchiveCommandHooks")
        .Must("showPackDlg", showPackDlg)
        .Must("showExtractDlg", showExtractDlg)
        .Must("testArchives", testArchives)
        .Must("openWithAssociatedProgram", openWithAssociatedProgram);
    // The binding has to name the file-name member too, although it gets no row. Names already
    // taken in this function or too general are altered here, and the rows carry the member names.
    const auto& [packers, archivers, dialogSettings, histories, addDialogOperation, newQueueIdentifier, dialogError,
                 multiArcFileName] = controls::ArchiveDialogServices();
    // A file name the dialogs read, not a service.
    (void)multiArcFileName;
    TRecordRows(rows, "TArchiveDialogServices")
        .MayStayEmpty("packers", packers, "the configured packer plug-ins")
        .MayStayEmpty("archivers", archivers, "the configured external archivers")
        .Must("settings", dialogSettings)
        .Must("histories", histories)
        .MayStayEmpty("addOperation", addDialogOperation, "the operations manager's queue")
        .MayStayEmpty("newQueueIdentifier", newQueueIdentifier, "the operations manager's")
        .MayStayEmpty("showError", dialogError, "the program's error box");
    const auto& [runFileDialog, chooseCommand] = options::ToolbarPageDialogs();
    TRecordRows(rows, "TToolbarPageDialogs")
        .MayStayEmpty("runFileDialog", runFileDialog, "the dialog's own Execute")
        .Must("chooseCommand", chooseCommand);
}

void AddFoundationRows(std::vector<TStartUpService>& rows)
{
    // Four of these are set by InstallProgramServices and its helpers. confirmCommandLine and
    // resolveShellLink are not set in that path, so their rows depend on another part of start-up.
    const auto& [expandVariables, confirmCommandLine, logWrite, resolveShellLink, launchFileWithDefaultApp,
                 connectNetworkResource] = foundation::g_runningProgramsServices;
    TRecordRows(rows, "RunningProgramsServices")
        .Must("expandVariables", expandVariables)
        .Must("confirmCommandLine", confirmCommandLine)
        .Must("logWrite", logWrite)
        .Must("resolveShellLink", resolveShellLink)
        .Must("launchFileWithDefaultApp", launchFileWithDefaultApp)
        .Must("connectNetworkResource", connectNetworkResource);
    // Bound as a copy, which is enough because the rows keep only whether each member was filled.
    // The copy ends with this function.
    const auto [ownerWindow, activePanelFolder, shellPaste] = foundation::FileClipboardHooks();
    TRecordRows(rows, "TFileClipboardHooks")
        .Must("ownerWindow", ownerWindow)
        .Must("activePanelFolder", activePanelFolder)
        .Must("shellPaste", shellPaste);
    const auto [versions, applicationTitle, logDebug, askContinue, canShowDialog, currentVersions, currentTitle] =
        foundation::CurrentExceptionServices();
    // The two texts are what the reports show until start-up knows better, not services.
    (void)versions;
    (void)applicationTitle;
    TRecordRows(rows, "ExceptionServices")
        .Must("logDebug", logDebug)
        .MayStayEmpty("askContinue", askContinue, "AskIgnoreOrAbort")
        .Must("canShowDialog", canShowDialog)
        .Must("currentVersions", currentVersions)
        .Must("currentTitle", currentTitle);
    const auto [deleteTree, fileOpenUac, procedureError] = foundation::GetFileProcedureServices();
    TRecordRows(rows, "FileProcedureServices")
        .Must("deleteTree", deleteTree)
        .Must("fileOpenUac", fileOpenUac)
        .Must("showError", procedureError);
    const auto& [question, configError] = config::ConfigDialogServices();
    TRecordRows(rows, "TConfigDialogServices").Must("question", question).Must("error", configError);
    // The optional members reach the system when unset, as their reasons say. knownFolder has no
    // such reason and is required, although specialFolder beside it may stay empty.
    const auto& [currentLocation, activePath, selectDirectory, populateHotlistMenu, hotlistEntryPath, specialFolder,
                 knownFolder, windowsMajorVersion, userName, environment] = config::CurrentSpecialDirServices();
    TRecordRows(rows, "SpecialDirServices")
        .Must("currentLocation", currentLocation)
        .Must("activePath", activePath)
        .Must("selectDirectory", selectDirectory)
        .Must("populateHotlistMenu", populateHotlistMenu)
        .Must("hotlistEntryPath", hotlistEntryPath)
        .MayStayEmpty("specialFolder", specialFolder, "the system's")
        .Must("knownFolder", knownFolder)
        .MayStayEmpty("windowsMajorVersion", windowsMajorVersion, "the system's")
        .MayStayEmpty("userName", userName, "the system's")
        .MayStayEmpty("environment", environment, "the process's");
}

} // namespace

// Lists the whole state of start-up, built anew at each call. Rows for record members carry the
// state at the time of this call, or of the hand-over for records given away whole. Rows for hooks
// keep a function and ask when filled() is called. It should be called after the install
// functions, otherwise most rows are still unfilled.
std::vector<TStartUpService> StartUpServices()
{
    std::vector<TStartUpService> rows;
    AddFileViewRows(rows);
    AddFileSourceRows(rows);
    AddShellRows(rows);
    AddCommandRows(rows);
    AddFoundationRows(rows);
    const auto [libraryPath, executeCommand, activePanel, setActivePanel, goToFile, expandVar] =
        lua::LuaProgramServices();
    TRecordRows(rows, "TLuaProgramServices")
        .Must("libraryPath", libraryPath)
        .Must("executeCommand", executeCommand)
        .Must("activePanel", activePanel)
        .Must("setActivePanel", setActivePanel)
        .Must("goToFile", goToFile)
        .Must("expandVar", expandVar);
    // Copied, not moved: the static list must keep its rows for the next call of this function.
    rows.insert(rows.end(), HandedOverRows().begin(), HandedOverRows().end());
    // One row for each hook that has no record to bind. The second field is asked later, by
    // whoever reads the row, and the empty third field makes the hook a required one. A new Set or
    // Install function is not noticed by the compiler here, unlike a new record member, so its row
    // has to be added by hand.
    std::vector<TStartUpService> hooks = {
        {"SetQuickViewerFactory", &fileviews::QuickViewerFactoryInstalled, {}},
        {"SetShowViewer", [] { return static_cast<bool>(commands::ShowViewerHook()); }, {}},
        {"SetViewerSettings", &viewer::ViewerSettingsInstalled, {}},
        {"SetViewerHistories", &viewer::ViewerHistoriesInstalled, {}},
        {"SetViewerListerPlugins", &viewer::ViewerListerPluginsInstalled, {}},
        {"SetApplicationActiveQuery", [] { return static_cast<bool>(fileviews::ApplicationActiveQuery()); }, {}},
        {"SetShellInfoTipFunction", [] { return static_cast<bool>(fileviews::ShellInfoTipFunction()); }, {}},
        {"SetShellContextMenuFactory", &controls::HasShellContextMenuFactory, {}},
        {"SetShellMenuHost",
         [] { return static_cast<bool>(filesources::shell::MutableShellMenuHost().runAction); },
         {}},
        {"SetPluginBoxServices", &filesources::PluginBoxServicesInstalled, {}},
        {"SetPluginDialogServices", &filesources::PluginDialogServicesInstalled, {}},
        {"SetOfficeTextLoader", [] { return static_cast<bool>(search::OfficeTextLoader()); }, {}},
        {"SetWcxVolumeServices", &filesources::WcxVolumeServicesInstalled, {}},
        {"SetFindSettings", [] { return search::FindSettings() != nullptr; }, {}},
        {"SetDifferSettings", &editor::differ::HasDifferSettings, {}},
        {"SetDifferColorThemes", &editor::differ::HasDifferColorThemes, {}},
        {"SetArchiverPasswordQuery", &filesources::ArchiverPasswordQueryInstalled, {}},
        {"RegisterWcxArchiveBackEnd", &filesources::WcxArchiveBackEndRegistered, {}},
        {"RegisterMultiArchiveBackEnd", &filesources::MultiArchiveBackEndRegistered, {}},
        {"RegisterSynUniSyn", &editor::scheme::SynUniSynRegistered, {}},
        {"SetShowPackInfo", &filesources::ShowPackInfoInstalled, {}},
        {"RegisterHighlighterClasses", &editor::highlighters::HighlighterClassesRegistered, {}},
        {"InstallHighlighterStyles", &editor::manager::HighlighterStylesInstalled, {}},
        {"gHighlighters", [] { return editor::manager::gHighlighters != nullptr; }, {}},
        {"SetThemeChangeHandler", &mainwindow::ThemeChangeHandlerInstalled, {}},
        {"SetContentModules", [] { return filesources::ContentModules() != nullptr; }, {}},
        {"InstallLuaWdx", &lua::LuaWdxInstalled, {}},
        {"InstallSearchPlugins", &filesources::SearchPluginsInstalled, {}},
        {"InstallListerPlugins", &filesources::ListerPluginsInstalled, {}},
        {"SetScriptRunner", &commands::HasScriptRunner, {}},
        {"SetLuaProgramServices", &lua::LuaProgramServicesInstalled, {}},
        {"InstallFileSystemPlugins", &filesources::FileSystemPluginsInstalled, {}},
        {"InstallWfxCopyMoveOptionsUI", &filesources::WfxCopyMoveOptionsUIInstalled, {}},
        {"InstallWcxArchiveCopyOptionsUI", &filesources::WcxArchiveCopyOptionsUIInstalled, {}},
        {"InstallMultiArchiveCopyOptionsUI", &filesources::MultiArchiveCopyOptionsUIInstalled, {}},
        {"SetShowMiscOptionsPage", &config::HasShowMiscOptionsPage, {}},
        {"SetPathRangeSettings", &multirename::HasPathRangeSettings, {}},
        {"SetShowMultiRenameForm", &commands::HasShowMultiRenameForm, {}},
        {"SetShowSyncDirsDlg", &commands::HasShowSyncDirsDlg, {}},
        {"SetArchiveCommandHooks", &commands::HasArchiveCommandHooks, {}},
        {"SetArchiveDialogServices", &controls::ArchiveDialogServicesInstalled, {}},
        {"InstallFileToolForms", [] { return static_cast<bool>(commands::FileToolForms().splitter); }, {}},
        {"SetLinkForms", &mainwindow::HasLinkForms, {}},
        {"SetSyncDirsServices", &syncdirs::HasSyncDirsServices, {}},
        {"SetMultiRenameStore", &multirename::HasMultiRenameStore, {}},
        {"SetMultiRenameConfiguration", &multirename::HasMultiRenameConfiguration, {}},
        {"SetViewerSearchTemplates", &viewer::HasViewerSearchTemplates, {}},
        {"SetSearchHistories", &search::HasSearchHistories, {}},
        {"SetSelectDuplicatesDialog", [] { return static_cast<bool>(mainwindow::SelectDuplicatesDialog()); }, {}},
        {"FileSourceViewServices.showFileExecuteYourSelf",
         [] {
             return static_cast<bool>(
                 filesources::FileSourceViewServices<fileviews::TFileView>().showFileExecuteYourSelf);
         },
         {}},
        {"SetEditorServices", &editor::window::HasEditorServices, {}},
        {"TDifferSearchServices", [] { return editor::differ::HasDifferSearchServices(); }, {}},
        {"SetEditTemplateDialog", &filesources::HasEditTemplateDialog, {}},
        {"SetPortableDevicesLister", [] { return static_cast<bool>(drives::PortableDevicesLister()); }, {}},
        {"RegisterShellFileSourceModule", &filesources::shell::ShellFileSourceModuleRegistered, {}},
        {"RegisterRecycleBinFileSourceModule", &filesources::shell::RecycleBinFileSourceModuleRegistered, {}},
        {"RegisterNetworkPlaceModules", &filesources::shell::NetworkPlaceModulesRegistered, {}},
        {"InstallVirtualRoot", &filesources::shell::VirtualRootInstalled, {}},
        {"SetVirtualRootFactory", &commands::HasVirtualRootFactory, {}},
        {"SetWfxConnectionHooks", [] { return g_connectionHooksSet; }, {}},
        {"InitializeOleDragDrop", &filesources::shell::OleDragDropInitialized, {}},
        {"SetDragDropMakers", &fileviews::IsExternalDragDropSupported, {}},
        {"TVectorImage.RegisterReaderClass", [] { return static_cast<bool>(viewer::TVectorImage::ReaderClass()); }, {}},
        {"RegisterRuntimeImageFormats", &viewer::RuntimeImageFormatsRegistered, {}},
        {"TThumbnailManager.RegisterProvider(SVG)", [] { return g_svgThumbnailsRegistered; }, {}},
        {"TThumbnailManager.RegisterProvider(lister, shell)", [] { return g_pluginThumbnailsRegistered; }, {}},
        {"TfrmMain.SetNetworkDriveIconLoader", &mainwindow::TfrmMain::HasNetworkDriveIconLoader, {}},
    };
    // ".lua" content modules made before their factory never give a value.
    hooks.push_back({"InstallScripting before the content plug-ins load",
                     [] { return lua::LuaWdxInstalled(); },
                     {},
                     [] { return g_luaModulesBeforeFactory || LuaPlaceholderCount() > 0; }});
    // Moved over because the local list ends here; its strings and function objects need no second
    // copy.
    rows.insert(rows.end(), std::make_move_iterator(hooks.begin()), std::make_move_iterator(hooks.end()));
    return rows;
}

// Writes the outcome to the debug log and changes nothing. It has to come last in start-up, since
// a service installed after it would still be logged as empty.
void LogServicesLeftEmpty()
{
    const std::vector<TStartUpService> services = StartUpServices();
    for (const TStartUpService& service : services)
    {
        // The reason is tested first, so an optional row is neither asked nor logged. A required
        // row yields one line with its "record.member" or hook name.
        if (service.mayStayEmpty.empty() && !service.filled())
            foundation::LogDebug("Start-up left empty: " + service.name);
        // Most rows have no such test, and calling an empty function would throw, so its presence
        // is checked first. For the Lua row the two messages mean different things: without the
        // factory it is "left empty", and with the factory installed but a placeholder module
        // found it is "installed too late".
        if (service.neededBeforeInstalled && service.neededBeforeInstalled())
            foundation::LogDebug("Start-up installed too late: " + service.name);
    }
    // Counts all rows, the optional ones included, and is written even when nothing is wrong. Its
    // presence with no line before it means that the check ran and found nothing to report.
    foundation::LogDebug("Start-up services checked: " + std::to_string(services.size()));
}

} // namespace startup
