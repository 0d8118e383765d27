// Log, command-line history, network, help, about, chooser, parameter-display, list-loading and
// plug-in-adding commands.
#include "main/commands/MainCommandsMisc.h"

#include "filesources/MultiListFileSource.h"
#include "main/commands/MainCommands.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace commands
{

std::string DebugParametersText(const std::vector<std::string>& params,
                                const std::function<std::string(std::string_view)>& expand)
{
    std::string text = "Number of parameters: " + std::to_string(params.size());
    if (!params.empty())
        text += '\n';
    for (size_t i = 0; i < params.size(); ++i)
        text += "\nParameter #" + std::to_string(i) + ": " + params[i] + " ==> " + expand(params[i]);
    return text;
}

std::optional<TPluginKind> PluginKindOf(std::string_view word)
{
    std::string upper;
    for (const char c : word)
        if (c != '.')
            upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    static constexpr std::string_view kKinds = "RSX|WCX|WDX|WFX|WLX|";
    static constexpr std::string_view kKinds64 = "RSX64|WCX64|WDX64|WFX64|WLX64|";
    if (upper.empty() || upper.find('|') != std::string::npos)
        return std::nullopt;
    if (const size_t found = kKinds.find(upper + "|"); found != std::string_view::npos && upper.size() == 3)
        return TPluginKind{upper, static_cast<int>(found / 4)};
    if (const size_t found = kKinds64.find(upper + "|"); found != std::string_view::npos && upper.size() == 5)
        return TPluginKind{upper.substr(0, 3), static_cast<int>(found / 6)};
    return std::nullopt;
}

std::vector<std::string> ListFileEntries(const std::vector<std::string>& lines)
{
    std::vector<std::string> entries;
    for (std::string line : lines)
    {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos)
            entries.push_back(std::move(line));
    }
    return entries;
}

void TMainCommands::cm_ViewLogFile(const TCommandParams&)
{
    m_mainWindow.ShowViewerByGlob(m_mainWindow.LogFileName());
}

void TMainCommands::cm_ClearLogFile(const TCommandParams&)
{
    const std::string question =
        rtl::Format(rsMsgPopUpHotDelete.Text(), {"log file (" + m_mainWindow.LogFileName() + ")"});
    if (m_mainWindow.MsgYesNoBox(question, false) != TMsgAnswer::Yes)
        return;
    // The name is asked again: the log may have moved on to another day's file meanwhile.
    m_mainWindow.DeleteLocalFile(m_mainWindow.LogFileName());
}

void TMainCommands::cm_CmdLineNext(const TCommandParams&)
{
    StepCommandLineHistory(THistoryStep::Up);
}

void TMainCommands::cm_CmdLinePrev(const TCommandParams&)
{
    StepCommandLineHistory(THistoryStep::Down);
}

void TMainCommands::cm_NetworkConnect(const TCommandParams&)
{
    EnterVirtualRoot(m_mainWindow.ActiveFrame());
}

void TMainCommands::cm_NetworkDisconnect(const TCommandParams&)
{
    m_mainWindow.NetworkDisconnect();
}

void TMainCommands::cm_CopyNetNamesToClip(const TCommandParams&)
{
    const std::unique_ptr<filesources::TFiles> files = m_mainWindow.ActiveFrame().CloneSelectedOrActiveFiles();
    if (files && files->GetCount() > 0)
        m_mainWindow.CopyNetNamesToClip(*files);
}

void TMainCommands::cm_MapNetworkDrive(const TCommandParams&)
{
    m_mainWindow.MapNetworkDrive();
}

void TMainCommands::cm_HelpIndex(const TCommandParams&)
{
    m_mainWindow.ShowHelpPage("/index.html");
}

void TMainCommands::cm_Keyboard(const TCommandParams&)
{
    m_mainWindow.ShowHelpPage("/shortcuts.html");
}

void TMainCommands::cm_VisitHomePage(const TCommandParams&)
{
    m_mainWindow.ShowBrowserAddress(kHomePageAddress, kHomePageTitle);
}

void TMainCommands::cm_About(const TCommandParams&)
{
    m_mainWindow.ShowAboutBox();
}

void TMainCommands::cm_DoAnyCmCommand(const TCommandParams&)
{
    std::string chosen;
    if (!m_mainWindow.ShowMainCommandDlg(m_mainWindow.LastDoAnyCommand(), chosen))
        return;
    m_mainWindow.StoreLastDoAnyCommand(chosen);
    ExecuteCommand(chosen, {});
}

void TMainCommands::cm_DebugShowCommandParameters(const TCommandParams& params)
{
    m_mainWindow.MsgOK(DebugParametersText(params, [this](std::string_view text)
                                           { return m_mainWindow.PrepareCommandParameters(text); }));
}

void TMainCommands::cm_LoadList(const TCommandParams& params)
{
    std::string fileName;
    TPanelSide side = TPanelSide::Active;
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamValue(param, "filename", value))
            fileName = value;
        else if (GetParamValue(param, "side", value))
        {
            if (value == "left")
                side = TPanelSide::Left;
            else if (value == "right")
                side = TPanelSide::Right;
            else if (value == "active")
                side = TPanelSide::Active;
            else if (value == "inactive")
                side = TPanelSide::Inactive;
        }
    }
    if (fileName.empty())
    {
        m_mainWindow.MsgError(rsMsgInvalidFilename.Text());
        return;
    }
    std::vector<std::string> lines;
    if (!m_mainWindow.ReadTextLines(fileName, lines))
    {
        m_mainWindow.MsgError(rtl::Format(rsMsgFileNotFound.Text(), {fileName}));
        return;
    }
    const std::vector<std::string> paths = ListFileEntries(lines);
    for (const std::string& path : paths)
        if (!m_mainWindow.FileOrDirectoryExists(path))
        {
            m_mainWindow.MsgError(rtl::Format(rsMsgFileNotFound.Text(), {path}));
            return;
        }
    std::unique_ptr<filesources::TFileTreeNode> tree = m_mainWindow.LocalTreeFromDisk(paths);
    IMainNotebook* notebook = NotebookOfSide(side);
    IMainFileViewPage* page = notebook ? notebook->ActivePage() : nullptr;
    IMainFileView* view = page ? page->FileView() : nullptr;
    if (!tree || view == nullptr)
        return;
    auto* multiList = new filesources::TMultiListFileSource();
    const filesources::IFileSourceRef source(multiList);
    multiList->AddList(tree, m_mainWindow.LocalFileSystem());
    view->AddFileSource(source, source->GetRootDir({}));
    view->SetFlatView(true);
    view->Reload();
    page->MakeActive();
}

void TMainCommands::cm_AddPlugin(const TCommandParams& params)
{
    std::optional<TPluginKind> kind;
    std::string fileName;
    const auto prepare = [this](std::string_view text)
    {
        std::string prepared = m_mainWindow.PrepareCommandParameters(text);
        if (prepared.size() >= 2 && prepared.front() == '"' && prepared.back() == '"')
            prepared = prepared.substr(1, prepared.size() - 2);
        return prepared;
    };
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamValue(param, "type", value))
            kind = PluginKindOf(value);
        else if (GetParamValue(param, "file", value))
            fileName = prepare(value);
    }
    const auto extensionOf = [](std::string_view name)
    {
        const size_t dot = name.rfind('.');
        const size_t delimiter = name.find_last_of("\\/");
        return dot == std::string_view::npos || (delimiter != std::string_view::npos && dot < delimiter)
                   ? std::string_view()
                   : name.substr(dot);
    };
    if (params.empty() && !m_mainWindow.ChoosePluginFile(m_mainWindow.ActiveFrame().GetCurrentPath(), fileName))
        return;
    if (!kind && !fileName.empty())
        kind = PluginKindOf(extensionOf(fileName));
    if (!kind && fileName.empty() && !params.empty())
    {
        const std::string first = prepare(params.front());
        if (m_mainWindow.FileExists(first))
        {
            fileName = first;
            kind = PluginKindOf(extensionOf(fileName));
        }
        if (!kind)
        {
            if (!first.empty())
                m_mainWindow.InstallPluginFromArchive(first);
            return;
        }
    }
    if (kind)
    {
        if (!fileName.empty() && m_mainWindow.FileExists(fileName))
            m_mainWindow.AddPluginInOptions(kind->index, fileName);
        return;
    }
}

} // namespace commands
