// What the command-line, checksum, configuration, window, log, network and other commands reach of
// the main window: its settings, the checksum dialogs, the options pages, the drives, the saving, the
// help, the about box and the command chooser.
#include "config/ConfigKeys.h"
#include "config/HelpPage.h"
#include "controls/CheckSumCalcForm.h"
#include "controls/CheckSumVerifyForm.h"
#include "controls/OSFormHelpers.h"
#include "controls/ShowMsg.h"
#include "filesources/archives/PluginInstall.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/shell/ConnectionList.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/FileViewWorkers.h"
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/OperationLog.h"
#include "foundation/StringListEx.h"
#include "foundation/XmlConfig.h"
#include "main/commands/AboutDlg.h"
#include "main/commands/CommandChooserDlg.h"
#include "main/commands/MainCommands.h"
#include "main/commands/MainCommandsMisc.h"
#include "main/commands/ShowForm.h"
#include "main/drives/DrivesList.h"
#include "main/window/MainWindow.h"
#include "main/window/MainWindowCommandTarget.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsFileAssoc.h"
#include "options/pages/OptionsHotkeys.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/Format.h"

#include <windows.h>

#include <shellapi.h>

namespace mainwindow
{

namespace
{

// Turns requests from the command layer into calls on the main window and on free functions of the
// controls, options, filesources and foundation code, mostly in a line or two per request. The
// dialogs that ask for a choice hand it back through reference parameters, with a bool telling
// whether there is one. Settings are read through Settings() and changed through EditSettings().
// Panels arrive as a left/right choice and are turned here into the index the window takes: Left
// gives 0 and anything else gives 1.
int32_t PanelIndex(commands::TFilePanelSelect panel)
{
    return panel == commands::TFilePanelSelect::Left ? 0 : 1;
}

} // namespace

// Gathers what the disconnect code needs to know about one panel. A null view gives a default
// panel whose leaveSource is empty, so the callback has to be tested before it is called.
filesources::shell::TConnectionPanel ConnectionPanelOf(fileviews::TFileView* view)
{
    filesources::shell::TConnectionPanel panel;
    if (view == nullptr)
        return panel;
    panel.source = view->GetFileSource();
    panel.address = view->GetCurrentAddress();
    panel.path = view->GetCurrentPath();
    // The callback holds the bare view pointer, so the returned panel must not be used after the
    // view is destroyed. NetworkDisconnect keeps its two panels as locals for the length of one
    // call.
    panel.leaveSource = [view] { view->RemoveCurrentFileSource(); };
    return panel;
}

// Both the edit and the panel holding it must be enabled, since either one can be switched off on
// its own.
bool TMainCommandLine::IsEnabled() const
{
    return m_edit.Enabled() && m_panel.Enabled();
}

void TMainCommandLine::ShowAndFocus()
{
    // The callback is optional: while nobody has set it, the request does nothing instead of
    // calling an empty function.
    if (showAndFocus)
        showAndFocus();
}

int TMainCommandLine::HistoryCount() const
{
    return static_cast<int>(m_edit.Items().size());
}

int TMainCommandLine::HistoryIndex() const
{
    return m_edit.ItemIndex();
}

void TMainCommandLine::SetHistoryIndex(int index)
{
    m_edit.SetItemIndex(index);
}

// The file name is the single value passed into the dialog; the other fields of choice are
// outputs. On cancel the method returns before the first assignment, so choice keeps what the
// caller put there.
bool TMainWindowCommandTarget::ShowCalcCheckSum(commands::TCheckSumCalcChoice& choice)
{
    controls::TCalcCheckSumChoice dialog;
    dialog.fileName = choice.fileName;
    if (!controls::ShowCalcCheckSum(dialog))
        return false;
    choice.fileName = dialog.fileName;
    choice.separateFile = dialog.separateFile;
    choice.separateFolder = dialog.separateFolder;
    choice.openAfter = dialog.openAfter;
    choice.algorithm = dialog.algorithm;
    // The command layer takes the line break style as a number: LF becomes 1 and any other style
    // becomes 0.
    choice.lineBreakStyle = dialog.lineBreakStyle == rtl::TextLineBreakStyle::LF ? 1 : 0;
    choice.queueId = dialog.queueIdentifier;
    return true;
}

bool TMainWindowCommandTarget::ShowVerifyCheckSum(std::string& hash, digests::THashAlgorithm& algorithm,
                                                  int32_t& queueId)
{
    return controls::ShowVerifyCheckSum(hash, algorithm, queueId);
}

void TMainWindowCommandTarget::ShowVerifyCheckSumResult(const filesources::TVerifyChecksumResult& result)
{
    controls::ShowVerifyCheckSumResult(result);
}

bool TMainWindowCommandTarget::ShowSystemFilesSetting() const
{
    return m_window.Settings().showSystemFiles;
}

void TMainWindowCommandTarget::StoreShowSystemFiles(bool shown)
{
    m_window.EditSettings().showSystemFiles = shown;
    // The folder tree follows the same setting, so it is updated after the new value is stored;
    // the other way round it would still see the old one.
    m_window.UpdateTreeHiddenFiles();
}

bool TMainWindowCommandTarget::IgnoreListSetting() const
{
    return m_window.Settings().ignoreListEnabled;
}

// Stores the setting and nothing more; unlike StoreShowSystemFiles, no update of the window
// follows here.
void TMainWindowCommandTarget::StoreIgnoreList(bool enabled)
{
    m_window.EditSettings().ignoreListEnabled = enabled;
}

bool TMainWindowCommandTarget::HorizontalFilePanelsSetting() const
{
    return m_window.Settings().layoutHorizontalFilePanels;
}

void TMainWindowCommandTarget::StoreHorizontalFilePanels(bool horizontal)
{
    m_window.EditSettings().layoutHorizontalFilePanels = horizontal;
}

void TMainWindowCommandTarget::SetActiveFrame(commands::TFilePanelSelect panel)
{
    m_window.SetActiveFrame(PanelIndex(panel));
}

void TMainWindowCommandTarget::ToggleFullscreenConsole()
{
    m_window.ToggleFullscreenConsole();
}

int TMainWindowCommandTarget::DriveCount() const
{
    // The list may not exist yet, and that counts as no drives. OpenDrive relies on this zero.
    return m_window.DrivesList ? m_window.DrivesList->GetCount() : 0;
}

void TMainWindowCommandTarget::OpenDrive(commands::TFilePanelSelect panel, int index)
{
    // With three drives the indexes 0 to 2 pass, while -1 and 3 are ignored. When DrivesList is
    // null the count is 0, so no index gets past this test to the dereference below.
    if (index < 0 || index >= DriveCount())
        return;
    m_window.SetPanelDrive(PanelIndex(panel), (*m_window.DrivesList)[index], true);
}

void TMainWindowCommandTarget::UpdateDriveList()
{
    m_window.UpdateDriveList();
}

void TMainWindowCommandTarget::SaveWindowPosition()
{
    // The window state comes first so that the configuration file written below can carry it.
    m_window.SaveWindowState();
    foundation::TXmlConfig* config = m_window.MainConfig();
    // Without a configuration there is nothing to write and no message. A failed save is reported
    // with the file's name, and the command carries on.
    if (config && !config->Save())
        controls::MsgError(rtl::Format(commands::rsMsgCannotSaveFile.Text(), {config->FileName()}));
}

void TMainWindowCommandTarget::SaveMainState()
{
    m_window.SaveMainState(true);
}

// Opens the hotkeys page and then works on the page object itself. The page is looked up again by
// its class name because ShowOptions returns the host window, not the editor.
void TMainWindowCommandTarget::ShowHotkeysOptions(const std::string& category)
{
    options::IOptionsHost* host = options::ShowOptions(options::TfrmOptionsHotkeys::kClass);
    // Lets the messages queued by opening the window be handled before the page is searched for
    // and focused. ShowFileAssocOptions leaves this step out on purpose.
    framework::Application::Instance().ProcessMessages();
    // Null covers both a window that did not open and an editor of another type; either way the
    // method ends quietly.
    auto* page = host
                     ? dynamic_cast<options::TfrmOptionsHotkeys*>(host->FindEditor(options::TfrmOptionsHotkeys::kClass))
                     : nullptr;
    if (page == nullptr)
        return;
    // An empty category leaves the page's own selection alone.
    if (!category.empty())
        page->SelectCommand(category);
    if (page->CanFocus())
        page->SetFocus();
}

void TMainWindowCommandTarget::ShowFileAssocOptions()
{
    // The file under the cursor before the window takes the focus.
    const std::unique_ptr<filesources::TFile> file = ActiveFrame().CloneActiveFile();
    // No message loop before the page's questions: they come from this command.
    options::IOptionsHost* host = options::ShowOptions(options::TfrmOptionsFileAssoc::kClass);
    // The same lookup as for the hotkeys page: the host may be null, and the cast fails if the
    // editor found is of another type.
    auto* page =
        host ? dynamic_cast<options::TfrmOptionsFileAssoc*>(host->FindEditor(options::TfrmOptionsFileAssoc::kClass))
             : nullptr;
    if (page == nullptr)
        return;
    if (page->CanFocus())
        page->SetFocus();
    // The ".." entry stands for the parent folder and has no file type to associate, so it is
    // treated like having no file at all.
    if (file && file->GetName() != "..")
    {
        // This object lives until the end of the block, so the pointer passed below is valid for
        // the duration of that call and must not be kept by the page.
        const fileviews::TFileInfo info(*file);
        page->MakeUsInPositionToWorkWithActiveFile(&info);
    }
    else
        page->MakeUsInPositionToWorkWithActiveFile(nullptr);
}

void TMainWindowCommandTarget::AddPluginInOptions(int kindIndex, const std::string& fileName)
{
    // The position in this array is the meaning of kindIndex: 0 opens the RSX page, 1 the WCX page
    // and 4 the WLX page. Reordering the entries would send callers to the wrong page.
    static constexpr const char* kPages[] = {"TfrmOptionsPluginsRSX", "TfrmOptionsPluginsWCX", "TfrmOptionsPluginsWDX",
                                             "TfrmOptionsPluginsWFX", "TfrmOptionsPluginsWLX"};
    // The size is cast to int so that the comparison stays signed; -1 and 5 both return without
    // opening the window.
    if (kindIndex < 0 || kindIndex >= static_cast<int>(std::size(kPages)))
        return;
    // The plug-in pages come with the options window's later pages: the window opens, and the file is
    // not added until they exist.
    options::ShowOptionsByName(kPages[kindIndex]);
    framework::Application::Instance().ProcessMessages();
    foundation::LogDebug("Plug-in pages not available to add ", fileName);
}

void TMainWindowCommandTarget::InstallPluginFromArchive(const std::string& fileName)
{
    filesources::InstallPluginFromArchive(fileName);
}

// Returns false on cancel and leaves fileName as it was.
bool TMainWindowCommandTarget::ChoosePluginFile(const std::string& folder, std::string& fileName)
{
    framework::OpenDialog dialog;
    dialog.initialDir = folder;
    // The filter is a run of label and pattern pairs split by "|". The first pair lists the
    // plug-in extensions with and without the 64 suffix, the second accepts any file. A "|" inside
    // a translated label would shift the pairs.
    dialog.filter = std::string(commands::rsFilterPluginFiles.Text()) +
                    "|*.rsx;*.wcx;*.wdx;*.wfx;*.wlx;*.rsx64;*.wcx64;*.wdx64;*.wfx64;*.wlx64|" +
                    std::string(commands::rsFilterAnyFiles.Text()) + "|*";
    if (!dialog.Execute(&m_window))
        return false;
    fileName = dialog.fileName;
    return true;
}

bool TMainWindowCommandTarget::FileExists(const std::string& fileName) const
{
    return foundation::FileExists(fileName);
}

bool TMainWindowCommandTarget::FileOrDirectoryExists(const std::string& path) const
{
    return foundation::FileOrDirExists(path);
}

bool TMainWindowCommandTarget::DeleteLocalFile(const std::string& fileName)
{
    return foundation::DeleteFile(fileName);
}

// Reports failure through the result and the debug log, without a message box, so telling the user
// is left to the caller.
bool TMainWindowCommandTarget::ReadTextLines(const std::string& fileName, std::vector<std::string>& lines)
{
    try
    {
        foundation::TStringListEx list;
        list.LoadFromFile(fileName);
        // Cleared after the load, not before it: when the file cannot be read, the caller's old
        // lines are still there.
        lines.clear();
        for (int i = 0; i < list.Count(); ++i)
            lines.push_back(list[i]);
        return true;
    }
    catch (const std::exception& error)
    {
        foundation::LogDebug("Cannot read ", fileName, ": ", error.what());
        return false;
    }
}

// Builds a tree with one child of the root per path. An empty list gives a tree without children,
// which is different from the null returned on failure.
std::unique_ptr<filesources::TFileTreeNode> TMainWindowCommandTarget::LocalTreeFromDisk(
    const std::vector<std::string>& paths)
{
    auto tree = std::make_unique<filesources::TFileTreeNode>();
    try
    {
        for (const std::string& path : paths)
            tree->AddSubNode(filesources::TFileSystemFileSource::CreateFileFromDisk(path));
    }
    catch (const std::exception& error)
    {
        // A file removed between the check and the listing.
        controls::MsgError(error.what());
        // One path that fails discards the nodes already added, so the caller gets a complete tree
        // or none.
        return nullptr;
    }
    return tree;
}

std::string TMainWindowCommandTarget::LogFileName() const
{
    return foundation::ExpandLogFileName();
}

void TMainWindowCommandTarget::ShowViewerByGlob(const std::string& fileName)
{
    commands::ShowViewerByGlob(fileName);
}

// Describes both panels before disconnecting, because the other one may be showing the same
// connection. A missing panel is passed as an empty description.
void TMainWindowCommandTarget::NetworkDisconnect()
{
    filesources::shell::TConnectionPanel active = ConnectionPanelOf(m_window.ActiveFrame());
    filesources::shell::TConnectionPanel other = ConnectionPanelOf(m_window.NotActiveFrame());
    filesources::shell::DisconnectActiveConnection(active, other);
}

void TMainWindowCommandTarget::CopyNetNamesToClip(const filesources::TFiles& files)
{
    controls::CopyNetNamesToClip(files);
}

void TMainWindowCommandTarget::MapNetworkDrive()
{
    // The callback asks for the active panel when it runs, not when the dialog opens, so the
    // drive's root opens in whichever panel is active at that moment.
    controls::MapNetworkDrive(m_window,
                              [this](const std::string& root) { ActiveFrame().ChooseFileSystemFileSource(root); });
}

void TMainWindowCommandTarget::ShowHelpPage(const std::string& page)
{
    config::ShowHelpPage(page);
}

// The "open" verb leaves the choice of program to the shell. The second argument is part of the
// interface and is not used here.
void TMainWindowCommandTarget::ShowBrowserAddress(const std::string& address, const std::string&)
{
    // Only the program's own addresses come here.
    ::ShellExecuteW(m_window.Handle(), L"open", framework::Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TMainWindowCommandTarget::ShowAboutBox()
{
    commands::ShowAboutBox();
}

// The dialog is given the window's own command object to choose from; initial is the starting
// value, and the choice comes back in chosen.
bool TMainWindowCommandTarget::ShowMainCommandDlg(const std::string& initial, std::string& chosen)
{
    return commands::ShowMainCommandDlg(m_window.Commands(), initial, chosen);
}

std::string TMainWindowCommandTarget::LastDoAnyCommand() const
{
    return m_window.Settings().lastDoAnyCommand;
}

// Counterpart of LastDoAnyCommand: what is stored here is what that method returns next time.
void TMainWindowCommandTarget::StoreLastDoAnyCommand(const std::string& command)
{
    m_window.EditSettings().lastDoAnyCommand = command;
}

} // namespace mainwindow
