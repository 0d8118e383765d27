// The viewer window's lister plug-in hosting: choosing and cycling the plug-ins that take a file,
// their window inside the viewer, the "Plugins" menu, the commands a plug-in sends back, and the
// commands, searches and prints the viewer passes to a plug-in.
//
// A plug-in is a library outside the program: whatever it raises or refuses counts as "does not
// take the file", and the next plug-in or the built-in panels show it instead.
#include "viewer/ViewerPlugins.h"

#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "editor/search/EditSearchReplace.h"
#include "filesources/plugins/PluginGuard.h"
#include "filesources/plugins/WlxModule.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "viewer/FindViewDialog.h"
#include "viewer/ViewerPluginsLogic.h"
#include "viewer/ViewerWindow.h"

#include <windows.h>

#include <algorithm>
#include <exception>

namespace viewer
{

using namespace framework;

namespace
{

constexpr uint32_t kNoFile = 0xFFFFFFFF;
constexpr uint32_t kDirectory = 16;
// The separator's tag: never an index, so the check mark never lands on it.
constexpr intptr_t kSeparatorTag = -2;

const filesources::TWLXModuleList*& ConfiguredPlugins() noexcept
{
    static const filesources::TWLXModuleList* s_plugins = nullptr;
    return s_plugins;
}

// A folder is offered to plug-ins with a trailing backslash.
std::string ProbedName(const std::string& fileName)
{
    const uint32_t attributes = foundation::FileGetAttr(fileName);
    if (attributes != kNoFile && (attributes & kDirectory) != 0 && !fileName.ends_with('\\'))
        return fileName + '\\';
    return fileName;
}

// A detect string that cannot be tested (a file gone meanwhile) does not match. A folder is tested
// as itself, without the backslash it is offered with.
bool Matches(filesources::TWlxModule& module, const std::string& fileName, bool force)
{
    try
    {
        const bool folder = fileName.size() > 1 && fileName.ends_with('\\') && !fileName.ends_with(":\\");
        return module.FileMatchesDetectString(folder ? fileName.substr(0, fileName.size() - 1) : fileName, force);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

filesources::TWlxRect WlxRect(const Rect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

void SetViewerListerPlugins(const filesources::TWLXModuleList* plugins) noexcept
{
    ConfiguredPlugins() = plugins;
}

bool ViewerListerPluginsInstalled() noexcept
{
    return ConfiguredPlugins() != nullptr;
}

// The window's own copy: its libraries load on first use and stay while the window lives.
std::unique_ptr<filesources::TWLXModuleList> CopyConfiguredListerPlugins()
{
    auto copy = std::make_unique<filesources::TWLXModuleList>();
    if (const filesources::TWLXModuleList* plugins = ConfiguredPlugins())
        copy->Assign(*plugins);
    return copy;
}

int TfrmViewer::PluginShowFlags() const
{
    TPluginShowOptions options;
    options.wrapText = Action("actWrapText")->Checked();
    options.stretch = Action("actStretchImage")->Checked();
    options.stretchOnlyLarge = Action("actStretchOnlyLarge")->Checked();
    options.center = Action("actImageCenter")->Checked();
    options.encoding = m_pluginEncoding;
    return PluginShowFlagsOf(options);
}

bool TfrmViewer::CheckPlugins(const std::string& name, bool force)
{
    const std::string fileName = ProbedName(name);
    const int count = m_wlxModules->Count();
    const int flags = PluginShowFlags() | (force ? kShowForce : 0);
    const auto takes = [&](int index)
    {
        filesources::TWlxModule* module = m_wlxModules->GetWlxModule(index);
        return module != nullptr && Matches(*module, fileName, force) && LoadPlugin(fileName, index, flags);
    };
    // After the active one first, so that forcing again moves on to the next and then round.
    const int active = std::min(m_activePluginIndex, count - 1);
    for (int index = active + 1; index < count; ++index)
        if (takes(index))
            return true;
    for (int index = 0; index <= active; ++index)
        if (takes(index))
            return true;
    m_activePluginIndex = -1;
    m_activePlugin = nullptr;
    return false;
}

bool TfrmViewer::LoadPlugin(const std::string& fileName, int index, int showFlags)
{
    filesources::TWlxModule* module = m_wlxModules->GetWlxModule(index);
    if (module == nullptr)
        return false;
    try
    {
        if (!m_wlxModules->LoadModuleByIndex(index))
            return false;
        const HWND parent = HandleNeeded();
        if (parent == nullptr || module->CallListLoad(parent, fileName, showFlags) == nullptr)
        {
            module->UnloadModule();
            return false;
        }
    }
    catch (const std::exception& error)
    {
        // The host's text names the plug-in that faulted and the file.
        if (dynamic_cast<const filesources::EPluginFault*>(&error))
            SetStatus(4, error.what());
        module->CallListCloseWindow();
        module->UnloadModule();
        return false;
    }
    m_activePlugin = module;
    m_activePluginIndex = index;
    module->ResizeWindow(WlxRect(PluginRect()));
    PluginPrintActions(module->CanPrint());
    if (!m_quickView)
        module->SetFocus();
    SyncPluginsMenu();
    return true;
}

void TfrmViewer::ExitPluginMode()
{
    if (m_activePlugin != nullptr)
    {
        try
        {
            m_activePlugin->CallListCloseWindow();
        }
        catch (const std::exception&)
        {
            // The window is gone from our side: both procedures were restored first.
        }
    }
    m_pluginMode = false;
    m_activePlugin = nullptr;
    m_activePluginIndex = -1;
    SyncPluginsMenu();
    PluginPrintActions(false);
}

void TfrmViewer::PluginPrintActions(bool canPrint)
{
    for (const char* name : {"actPrint", "actPrintSetup"})
    {
        Action(name)->SetEnabled(canPrint);
        Action(name)->SetVisible(canPrint);
    }
    if (!canPrint)
    {
        onPluginPrint = nullptr;
        return;
    }
    onPluginPrint = [this](const std::string& fileName, const foundation::TRect& margins)
    {
        if (m_activePlugin == nullptr)
            return;
        try
        {
            m_activePlugin->CallListPrint(fileName, {}, 0, {margins.Left, margins.Top, margins.Right, margins.Bottom});
        }
        catch (const std::exception&)
        {
            // A plug-in that fails to print has printed nothing; the file stays shown.
        }
    };
}

bool TfrmViewer::PluginCommands() const
{
    return m_pluginMode && m_activePlugin != nullptr && m_activePlugin->CanCommand();
}

bool TfrmViewer::PluginSearches() const
{
    return m_pluginMode && m_activePlugin != nullptr && m_activePlugin->CanSearch();
}

void TfrmViewer::UpdatePluginsMenu()
{
    framework::MenuItem& menu = *MenuItem("mnuPlugins");
    menu.Clear();
    const std::string probed = m_fileName.empty() ? std::string() : ProbedName(m_fileName);
    std::vector<TPluginMenuCandidate> candidates;
    for (int index = 0; index < m_wlxModules->Count(); ++index)
    {
        filesources::TWlxModule& module = *m_wlxModules->GetWlxModule(index);
        candidates.push_back(
            {module.FileName, module.Enabled, module.Enabled && !probed.empty() && Matches(module, probed, false)});
    }
    for (const TPluginMenuEntry& entry : PluginMenuEntries(candidates))
    {
        if (entry.separator)
        {
            menu.AddSeparator().SetTag(kSeparatorTag);
            continue;
        }
        framework::MenuItem& item = menu.Add(entry.caption);
        item.SetRadioItem(true);
        item.SetGroupIndex(2);
        item.SetTag(entry.index);
        if (entry.index >= 0)
            item.onClick = [this](framework::MenuItem& clicked) { miPluginsClick(clicked); };
    }
    menu.SetVisible(menu.Count() > 1);
    SyncPluginsMenu();
}

void TfrmViewer::SyncPluginsMenu()
{
    for (framework::MenuItem* item : MenuItem("mnuPlugins")->Items())
        if (item->Tag() == m_activePluginIndex)
            item->SetChecked(true);
}

void TfrmViewer::miPluginsClick(framework::MenuItem& item)
{
    if (m_fileName.empty())
        return;
    // A copy: loading the file again resets the shown name.
    const std::string fileName = m_fileName;
    ExitPluginMode();
    if (LoadPlugin(ProbedName(fileName), static_cast<int>(item.Tag()), PluginShowFlags() | kShowForce))
        ActivatePanel(TViewerPanel::Plugin);
    else
        LoadFile(fileName);
}

bool TfrmViewer::PluginLoadNext(const std::string& fileName)
{
    if (!m_pluginMode || m_activePlugin == nullptr)
        return false;
    const std::string probed = ProbedName(fileName);
    if (!Matches(*m_activePlugin, probed, false))
        return false;
    try
    {
        return m_activePlugin->CallListLoadNext(Handle(), probed, PluginShowFlags()) != 1;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void TfrmViewer::SendPluginCommand(int command, int parameter)
{
    if (!PluginCommands())
        return;
    try
    {
        m_activePlugin->CallListSendCommand(command, parameter);
    }
    catch (const std::exception&)
    {
        // A command the plug-in fails on changes nothing of ours.
    }
}

Rect TfrmViewer::PluginRect() const
{
    Rect rect = ClientRect();
    if (Status->Visible())
        rect.bottom -= Status->GetBounds().Height();
    // The preview strip and its splitter stand at the left.
    for (Control* child : Controls())
        if (child->Visible() && child->GetAlign() == Align::Left)
            rect.left = std::max(rect.left, child->GetBounds().right);
    rect.bottom = std::max(rect.top, rect.bottom);
    rect.right = std::max(rect.left, rect.right);
    return rect;
}

void TfrmViewer::ApplyLayout()
{
    Control::ApplyLayout();
    if (m_pluginMode && m_activePlugin != nullptr)
        m_activePlugin->ResizeWindow(WlxRect(PluginRect()));
}

bool TfrmViewer::PluginRequest(WPARAM wParam)
{
    const TPluginCommand command = DecodePluginCommand(wParam);
    switch (command.request)
    {
    case TPluginRequest::None:
        return false;
    case TPluginRequest::Center:
        Action("actImageCenter")->SetChecked(command.value == 1);
        break;
    case TPluginRequest::Next:
        cm_LoadNextFile({});
        break;
    case TPluginRequest::Fit:
        Action("actStretchImage")->SetChecked(command.value == 2);
        Action("actStretchOnlyLarge")->SetChecked(command.value == 3);
        break;
    case TPluginRequest::Wrap:
        ViewerSettings().viewerWrapText = command.value == 1;
        Action("actWrapText")->SetChecked(command.value == 1);
        break;
    case TPluginRequest::FontStyle:
        m_pluginEncoding = command.value;
        if (command.value == kShowAnsi || command.value == kShowOem)
        {
            const char* caption = command.value == kShowAnsi ? "ANSI" : "OEM";
            for (framework::MenuItem* item : m_encodingItems)
                if (item->Caption() == caption)
                    item->SetChecked(true);
        }
        else
        {
            if (!m_encodingItems.empty())
                m_encodingItems.front()->SetChecked(true);
            ViewerControl->SetEncoding(TViewerEncoding::veAutoDetect);
            EncodingStatus();
        }
        break;
    }
    return true;
}

LRESULT TfrmViewer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only what comes from the plug-in's side: a control of ours may send codes in the same range.
    if (message == WM_COMMAND && m_pluginMode && m_activePlugin != nullptr)
    {
        const HWND plugin = static_cast<HWND>(m_activePlugin->PluginWindow());
        const HWND from = reinterpret_cast<HWND>(lParam);
        if ((from == nullptr || from == plugin || ::IsChild(plugin, from)) && PluginRequest(wParam))
            return 0;
    }
    if (message == WM_SETFOCUS && m_pluginMode && m_activePlugin != nullptr)
    {
        m_activePlugin->SetFocus();
        return 0;
    }
    return fileviews::TfrmViewer::WindowProc(message, wParam, lParam);
}

bool TfrmViewer::PluginSearch(bool quick, bool backwards)
{
    if (!m_pluginMode || m_activePlugin == nullptr)
        return false;
    if (!m_activePlugin->CanSearch())
        return true;
    if (!m_findDialog)
        m_findDialog = std::make_unique<TfrmFindView>();
    TfrmFindView& dialog = *m_findDialog;
    config::THistoryList& history = ViewerHistories()[config::HistoryKind::SearchText];
    if (!history.empty() && (history.front().tag & kSearchFlagCaseSensitive) != 0)
        dialog.cbCaseSens->SetChecked(true);
    int flags = 0;
    std::string text;
    try
    {
        if (!quick || editor::search::FirstTextSearch || dialog.chkHex->Checked())
        {
            // Plug-ins search text only.
            dialog.chkHex->SetChecked(false);
            if (m_activePlugin->CallListSearchDialog(0) == 0)
                return true;
            flags = kPluginSearchFindFirst;
            dialog.chkHex->SetVisible(false);
            dialog.cbRegExp->SetChecked(false);
            dialog.cbRegExp->SetVisible(false);
            dialog.cbBackwards->SetChecked(backwards);
            dialog.SetHistory(history);
            if (dialog.ShowModal() != mrOk || dialog.cbDataToFind->Text().empty())
                return true;
            text = dialog.cbDataToFind->Text();
            history = dialog.History();
            editor::search::FirstTextSearch = false;
        }
        else
        {
            if (m_activePlugin->CallListSearchDialog(1) == 0 || history.empty())
                return true;
            text = history.front().text;
            dialog.cbBackwards->SetChecked(backwards);
        }
        if (dialog.cbBackwards->Checked())
            flags |= kPluginSearchBackwards;
        if (dialog.cbCaseSens->Checked())
            flags |= kPluginSearchMatchCase;
        m_activePlugin->CallListSearchText(text, flags);
    }
    catch (const std::exception&)
    {
        // A plug-in failing its search has found nothing.
    }
    return true;
}

} // namespace viewer
