// Command-line and name-copy commands, and the configuration and window commands: the options
// window's pages, view switches, the panel layout, the focus, drives, refresh and saving.
#include "main/commands/MainCommands.h"
#include "main/commands/MainCommandsMisc.h"
#include "platform/framework/Actions.h"

#include <charconv>

namespace commands
{
namespace
{

// A decimal integer; anything else counts as `fallback`.
int IntOr(std::string_view text, int fallback)
{
    // The whole text has to be digits with at most a leading minus: "12" gives 12, while "12x"
    // stops at the x, short of the end, and gives the fallback. A number too large for int is
    // reported as an error and gives the fallback too.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

TFilePanelSelect OtherPanel(TFilePanelSelect panel)
{
    return panel == TFilePanelSelect::Left ? TFilePanelSelect::Right : TFilePanelSelect::Left;
}

} // namespace

// --- Command-line and name-copy commands ---

void TMainCommands::cm_AddPathToCmdLine(const TCommandParams& params)
{
    AppendToCommandLine(params, m_mainWindow.ActiveFrame().GetCurrentPath(), false);
}

void TMainCommands::cm_AddFilenameToCmdLine(const TCommandParams& params)
{
    // The clone belongs to this method and may be null, in which case the command line stays as it
    // is.
    const std::unique_ptr<filesources::TFile> file = m_mainWindow.ActiveFrame().CloneActiveFile();
    if (file)
        AppendToCommandLine(params, file->GetName(), true);
}

void TMainCommands::cm_AddPathAndFilenameToCmdLine(const TCommandParams& params)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const std::unique_ptr<filesources::TFile> file = view.CloneActiveFile();
    if (!file)
        return;
    // The parent entry ".." stands for a folder, not for a file in it, so the panel's own path
    // goes in for it instead of the entry's full path.
    AppendToCommandLine(params, file->GetName() == ".." ? view.GetCurrentPath() : file->GetFullPath(), true);
}

void TMainCommands::cm_CopyFullNamesToClip(const TCommandParams& params)
{
    CopySelectionNamesToClipboard(m_mainWindow.ActiveFrame(), TNameCopyMode::FullName, params);
}

void TMainCommands::cm_CopyNamesToClip(const TCommandParams& params)
{
    CopySelectionNamesToClipboard(m_mainWindow.ActiveFrame(), TNameCopyMode::NameOnly, params);
}

void TMainCommands::cm_CopyFileDetailsToClip(const TCommandParams&)
{
    // The view runs the command itself, found by its name. The parameter list is passed on empty,
    // so anything given to this command is dropped here.
    m_mainWindow.ActiveFrame().ExecuteCommand("cm_CopyFileDetailsToClip", {});
}

void TMainCommands::cm_SaveFileDetailsToFile(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().ExecuteCommand("cm_SaveFileDetailsToFile", {});
}

// --- The options window ---

void TMainCommands::cm_ConfigToolbars(const TCommandParams&)
{
    // The page is named by a plain string that the compiler cannot check, so a page that changes
    // its name must be changed here as well. The same holds for the commands that follow.
    ExecuteCommand("cm_Options", {"TfrmOptionsToolbar"});
}

void TMainCommands::cm_ConfigTreeViewMenus(const TCommandParams&)
{
    ExecuteCommand("cm_Options", {"TfrmOptionsTreeViewMenu"});
}

void TMainCommands::cm_ConfigTreeViewMenusColors(const TCommandParams&)
{
    ExecuteCommand("cm_Options", {"TfrmOptionsTreeViewMenuColor"});
}

void TMainCommands::cm_ConfigArchivers(const TCommandParams&)
{
    ExecuteCommand("cm_Options", {"TfrmOptionsArchivers"});
}

void TMainCommands::cm_ConfigTooltips(const TCommandParams&)
{
    ExecuteCommand("cm_Options", {"TfrmOptionsToolTips"});
}

void TMainCommands::cm_ConfigPlugins(const TCommandParams&)
{
    ExecuteCommand("cm_Options", {"TfrmOptionsPluginsGroup"});
}

void TMainCommands::cm_ConfigSearches(const TCommandParams&)
{
    ExecuteCommand("cm_Options", {"TfrmOptionsFileSearch"});
}

void TMainCommands::cm_ConfigHotKeys(const TCommandParams& params)
{
    std::string category;
    // Each parameter is tried, so the category may stand at any position. With no parameters at
    // all the category passed on is empty.
    for (const std::string& param : params)
        GetParamValue(param, "category", category);
    m_mainWindow.ShowHotkeysOptions(category);
}

void TMainCommands::cm_FileAssoc(const TCommandParams&)
{
    m_mainWindow.ShowFileAssocOptions();
}

// --- View switches and layout ---

void TMainCommands::SetActionChecked(std::string_view command, bool checked)
{
    // A command without an action has no check mark to set. Callers store the setting before they
    // come here, so the setting does not depend on the mark.
    if (framework::Action* action = GetCommandAction(command))
        action->SetChecked(checked);
}

void TMainCommands::ForEachNotebookView(void (*visit)(IMainFileView& view))
{
    // Pages in background tabs are visited too. A missing notebook, a null page and a page without
    // a view are skipped, so the callback can rely on its reference. The callback is a plain
    // function pointer and can carry no state of its own.
    for (IMainNotebook* notebook : {m_mainWindow.LeftNotebook(), m_mainWindow.RightNotebook()})
    {
        if (notebook == nullptr)
            continue;
        for (int i = 0; i < notebook->PageCount(); ++i)
            if (IMainFileViewPage* page = notebook->GetPage(i); page && page->FileView())
                visit(*page->FileView());
    }
}

void TMainCommands::cm_ShowSysFiles(const TCommandParams&)
{
    const bool shown = !m_mainWindow.ShowSystemFilesSetting();
    // The new value is stored before the views are visited, so that a view which reads the setting
    // while it refreshes finds the new one.
    m_mainWindow.StoreShowSystemFiles(shown);
    SetActionChecked("cm_ShowSysFiles", shown);
    ForEachNotebookView(&TMainCommands::RefreshViewAfterOptionChange);
}

void TMainCommands::cm_SwitchIgnoreList(const TCommandParams& params)
{
    const bool current = m_mainWindow.IgnoreListSetting();
    // The command toggles unless its first parameter gives a readable "ignorelist" value. A
    // parameter that cannot be read leaves the toggle in force; it does not cancel the command.
    bool wanted = !current;
    if (!params.empty())
    {
        bool value = false;
        if (GetParamBoolValue(params.front(), "ignorelist", value))
            wanted = value;
    }
    // Asking for the state that already holds ends here, which spares both panels a reload.
    if (wanted == current)
        return;
    m_mainWindow.StoreIgnoreList(wanted);
    SetActionChecked("cm_SwitchIgnoreList", wanted);
    // The left and the right frame are reloaded, not each page of the notebooks as in
    // cm_ShowSysFiles.
    for (IMainFileView* view : {m_mainWindow.FrameLeft(), m_mainWindow.FrameRight()})
        if (view)
            view->Reload();
}

void TMainCommands::cm_HorizontalFilePanels(const TCommandParams& params)
{
    const bool current = m_mainWindow.HorizontalFilePanelsSetting();
    // Without parameters the layout toggles, and "legacy" asks for that same toggle by name. Here,
    // unlike in cm_SwitchIgnoreList, a first parameter that is not a known mode cancels the
    // command.
    bool wanted = !current;
    if (!params.empty())
    {
        std::string mode;
        if (!GetParamValue(params.front(), "mode", mode))
            return;
        if (mode == "horizontal")
            wanted = true;
        else if (mode == "vertical")
            wanted = false;
        else if (mode != "legacy")
            return;
    }
    if (wanted == current)
        return;
    // The setting is stored before the window is laid out again, so the layout code can read the
    // new value.
    m_mainWindow.StoreHorizontalFilePanels(wanted);
    SetActionChecked("cm_HorizontalFilePanels", wanted);
    m_mainWindow.UpdateWindowView();
}

void TMainCommands::cm_PanelsSplitterPerPos(const TCommandParams& params)
{
    // Without "splitpct" the panels are halved; if it is given more than once, the last one
    // counts. "splitpct=30" passes on 30, and "splitpct=abc" passes on -1, so a bad number is not
    // taken for the default of 50.
    int percent = 50;
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamValue(param, "splitpct", value))
            percent = IntOr(value, -1);
    }
    DoPanelsSplitterPerPos(percent);
}

void TMainCommands::cm_FocusSwap(const TCommandParams& params)
{
    if (params.empty())
    {
        // Without parameters the focus goes to the panel that is not selected. With them, the
        // first must be "side" with left or right; other values leave the focus where it is.
        m_mainWindow.SetActiveFrame(OtherPanel(m_mainWindow.SelectedPanel()));
        return;
    }
    std::string side;
    if (!GetParamValue(params.front(), "side", side))
        return;
    if (side == "left")
        m_mainWindow.SetActiveFrame(TFilePanelSelect::Left);
    else if (side == "right")
        m_mainWindow.SetActiveFrame(TFilePanelSelect::Right);
}

void TMainCommands::cm_FocusCmdLine(const TCommandParams&)
{
    m_mainWindow.CommandLine().ShowAndFocus();
}

void TMainCommands::cm_ToggleFullscreenConsole(const TCommandParams&)
{
    m_mainWindow.ToggleFullscreenConsole();
}

void TMainCommands::cm_OpenDriveByIndex(const TCommandParams& params)
{
    if (params.empty())
        return;
    // Drives are counted from 1 in the parameter and from 0 in OpenDrive: "index=3" opens drive 2
    // of the list. A missing or malformed number means the first drive.
    int index = 1;
    TFilePanelSelect panel = m_mainWindow.SelectedPanel();
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamValue(param, "index", value))
            index = IntOr(value, 1);
        else if (GetParamValue(param, "side", value))
        {
            // An unknown side keeps the panel chosen so far. "inactive" is worked out from the
            // selected panel, not from an earlier "side" parameter, so a repeated parameter cannot
            // flip it back.
            if (value == "left")
                panel = TFilePanelSelect::Left;
            else if (value == "right")
                panel = TFilePanelSelect::Right;
            else if (value == "inactive")
                panel = OtherPanel(m_mainWindow.SelectedPanel());
        }
    }
    // An index of 0, a negative one or one past the last drive opens nothing. The test comes
    // before the subtraction, so OpenDrive gets 0 to DriveCount() - 1.
    if (index >= 1 && index <= m_mainWindow.DriveCount())
        m_mainWindow.OpenDrive(panel, index - 1);
}

void TMainCommands::cm_Refresh(const TCommandParams&)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const filesources::IFileSourceRef source = view.GetFileSource();
    if (!source)
        return;
    // The source reloads the path before the view does, so that the view lists what the source has
    // just refreshed.
    source->ReloadPath(view.GetCurrentPath());
    view.Reload();
    // Drives matter to the local file system alone. The list is brought up to date first, then the
    // buttons of both panels, whichever of them was refreshed.
    if (m_mainWindow.IsLocalFileSystem(source))
    {
        m_mainWindow.UpdateDriveList();
        m_mainWindow.UpdateDriveButtons(TFilePanelSelect::Left);
        m_mainWindow.UpdateDriveButtons(TFilePanelSelect::Right);
    }
}

void TMainCommands::cm_ConfigSavePos(const TCommandParams&)
{
    m_mainWindow.SaveWindowPosition();
}

void TMainCommands::cm_ConfigSaveSettings(const TCommandParams&)
{
    m_mainWindow.SaveMainState();
}

} // namespace commands
