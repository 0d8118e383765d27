// The commands that offer a choice of places or commands in a menu (the hot list, the folder and view
// histories, the main menu), where the parameters and the tree-view options say, and the two that
// open the hot list's options.
#include "foundation/PathVariables.h"
#include "foundation/Quoting.h"
#include "main/commands/MainCommands.h"

#include <charconv>

namespace commands
{
namespace
{

constexpr const char* kHotlistActions[] = {"add", "addsrconly", "addboth", "config", "show", "addsel", "directconfig"};
constexpr int kShowHotlist = 5;

int ActionNumber(std::string_view word)
{
    for (int i = 0; i < static_cast<int>(std::size(kHotlistActions)); ++i)
        if (word == kHotlistActions[i])
            return i + 1;
    return 0;
}

int DecimalOrZero(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

TMenuPlacement MenuPlacementOf(const TCommandParams& params, bool fromCommandOption, bool fromDoubleClickOption)
{
    bool atPanel = false;
    bool atCursor = false;
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamValue(param, "position", value))
        {
            atPanel = atPanel || value == "panel";
            atCursor = atCursor || value == "cursor";
        }
    }
    TMenuPlacement placement;
    placement.useTreeView =
        MenuTypeParam(params).value_or((!atCursor && fromCommandOption) || (atCursor && fromDoubleClickOption));
    placement.atPanel = atPanel || !atCursor;
    return placement;
}

THotlistActionRequest ReadHotlistAction(const TCommandParams& params, std::string sourcePath, std::string targetPath,
                                        const std::function<std::string(std::string_view)>& expand)
{
    THotlistActionRequest request;
    request.sourcePath = std::move(sourcePath);
    request.targetPath = std::move(targetPath);
    int action = 0;
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamValue(param, "action", value))
        {
            if (action == 0)
                action = ActionNumber(value);
        }
        else if (GetParamValue(param, "source", value) || GetParamValue(param, "target", value))
        {
            // A pattern is no place to add or configure: the panel's own path stays.
            std::string path = foundation::UnquoteTrimmed(expand ? expand(value) : value);
            if (path.empty() || path.find_first_of("*?") != std::string::npos)
                continue;
            (param.starts_with("source=") ? request.sourcePath : request.targetPath) = std::move(path);
        }
        else if (GetParamValue(param, "index", value))
        {
            request.index = DecimalOrZero(value);
        }
    }
    request.action = action == 0 ? kShowHotlist : action;
    return request;
}

TMenuPlacement TMainCommands::ReadMenuPlacement(const TCommandParams& params, bool fromCommandOption,
                                                bool fromDoubleClickOption) const
{
    TMenuPlacement placement = MenuPlacementOf(params, fromCommandOption, fromDoubleClickOption);
    if (placement.atPanel)
    {
        const framework::Rect panel = m_mainWindow.PanelScreenBounds(m_mainWindow.SelectedPanel());
        placement.point = {panel.left, panel.top};
    }
    else
        placement.point = m_mainWindow.MouseScreenPos();
    return placement;
}

void TMainCommands::cm_DirHotList(const TCommandParams& params)
{
    m_mainWindow.ShowDirHotList(
        ReadMenuPlacement(params, m_mainWindow.TreeViewMenuOptionSet(TTreeViewMenuOption::DirectoryHotlistFromCommand),
                          m_mainWindow.TreeViewMenuOptionSet(TTreeViewMenuOption::DirectoryHotlistFromDoubleClick)));
}

void TMainCommands::cm_ConfigDirHotList(const TCommandParams&)
{
    cm_WorkWithDirectoryHotlist(
        {"action=config", "source=" + foundation::QuoteText(m_mainWindow.ActiveFrame().GetCurrentLocation()),
         "target=" + foundation::QuoteText(m_mainWindow.NotActiveFrame().GetCurrentLocation()), "index=0"});
}

void TMainCommands::cm_WorkWithDirectoryHotlist(const TCommandParams& params)
{
    m_mainWindow.WorkWithDirectoryHotlist(ReadHotlistAction(
        params, m_mainWindow.ActiveFrame().GetCurrentPath(), m_mainWindow.NotActiveFrame().GetCurrentPath(),
        [](std::string_view value) { return foundation::ExpandVariables(value); }));
}

void TMainCommands::cm_DirHistory(const TCommandParams& params)
{
    const bool option = m_mainWindow.TreeViewMenuOptionSet(TTreeViewMenuOption::DirHistory);
    m_mainWindow.ShowDirHistory(ReadMenuPlacement(params, option, option));
}

void TMainCommands::cm_ViewHistory(const TCommandParams& params)
{
    const bool option = m_mainWindow.TreeViewMenuOptionSet(TTreeViewMenuOption::ViewHistory);
    m_mainWindow.ShowViewHistory(ReadMenuPlacement(params, option, option));
}

void TMainCommands::cm_ViewHistoryPrev(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().GoToPrevHistory();
}

void TMainCommands::cm_ViewHistoryNext(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().GoToNextHistory();
}

void TMainCommands::cm_ShowCmdLineHistory(const TCommandParams& params)
{
    const bool option = m_mainWindow.TreeViewMenuOptionSet(TTreeViewMenuOption::CommandLineHistory);
    m_mainWindow.ShowCommandLineHistory(MenuPlacementOf(params, option, option).useTreeView);
}

void TMainCommands::cm_Options(const TCommandParams& params)
{
    m_mainWindow.ShowOptionsByName(params.empty() ? std::string() : params.front());
}

void TMainCommands::cm_ShowMainMenu(const TCommandParams& params)
{
    const bool shown = m_mainWindow.MainMenuSetting();
    bool wanted = params.empty() ? !shown : shown;
    bool treeView = false;
    for (const std::string& param : params)
    {
        if (GetParamBoolValue(param, "menu", wanted) || GetParamBoolValue(param, "treeview", treeView))
            continue;
        wanted = !wanted;
    }
    if (treeView)
        m_mainWindow.ChooseFromMainMenu(GetTreeViewMenuBounds());
    else if (wanted != shown)
        SetMainMenuShown(wanted);
}

} // namespace commands
