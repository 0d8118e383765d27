// The main window's tabs and window state kept between runs: the tabs file written at the end and read
// at start-up (and by the favourite tab sets), closing one tab with the locked-tab question, and the
// restored window's bounds, which the move and size messages keep while the window is in normal state.
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "config/FavoriteTabs.h"
#include "config/Histories.h"
#include "controls/ShowMsg.h"
#include "filesources/DialogServices.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/ResourceStrings.h"
#include "main/commands/MainCommands.h"
#include "main/startup/CommandLine.h"
#include "main/startup/MainWindowClass.h"
#include "main/window/MainWindow.h"
#include "main/window/MainWindowCommandTarget.h"
#include "main/window/TabsXml.h"
#include "main/window/WindowState.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/Format.h"
#include "platform/xml/XmlDom.h"

#include <windows.h>

namespace mainwindow
{

using fileviews::TFileView;
using fileviews::TFileViewNotebook;
using fileviews::TFileViewPage;

namespace
{

// RemovePage puts the tab's caption in place of %s.
const foundation::ResourceString rsMsgCloseLockedTab{"ulng.rsmsgcloselockedtab",
                                                     "This tab (%s) is locked! Close anyway?"};

// A function-local static is built on first use, so the setter works even if it is called while
// other globals are still being initialised. The function is empty until one is set.
TCreateFileViewFromConfigFunction& CreateFileViewFromConfigHook()
{
    static TCreateFileViewFromConfigFunction hook;
    return hook;
}

// Finds a branch by path from the root, so "A/B/" and "A/B" name the same one. With create false
// an absent branch gives null, which LoadTabs uses as its test for stored tabs.
xml::Element* BranchNode(foundation::TXmlConfig& config, std::string_view branch, bool create)
{
    // Callers name branches with their trailing "/".
    while (branch.ends_with('/'))
        branch.remove_suffix(1);
    return config.LocateNode(config.GetRootNode(), branch, create);
}

// Accepts null, since a notebook may have no active view. The flags are copied, changed and set
// back as a whole, which keeps the others; a view without the flag is not touched.
void ClearDelayLoad(TFileView* view)
{
    if (view && view->ViewFlags().Contains(fileviews::vfDelayLoad))
    {
        fileviews::TFileViewFlags flags = view->ViewFlags();
        flags.Exclude(fileviews::vfDelayLoad);
        view->SetFlags(flags);
    }
}

// Every page goes, its view's background work ended first.
void CloseAllPages(TFileViewNotebook& notebook)
{
    // Only the views are closed in this loop. The pages are destroyed together afterwards, so the
    // indexes stay valid while it runs.
    for (int i = 0; i < notebook.PageCount(); ++i)
        if (TFileView* view = notebook.GetFileViewOnPage(i))
        {
            view->StopWorkers();
            view->Close();
        }
    if (notebook.PageCount() > 0)
        notebook.DestroyAllPages();
}

// The hidden placeholder form of the program's start-up, when the application has one.
framework::Form* PlaceholderForm()
{
    // The cast gives null when the main form is of another type or there is none, so callers test
    // the result.
    return dynamic_cast<startup::TfrmHackForm*>(framework::Application::Instance().MainForm());
}

// The favourite tab sets reach the panels through the window.
class TMainFavoriteTabsHost final : public config::IFavoriteTabsHost
{
public:
    explicit TMainFavoriteTabsHost(TfrmMain& window)
        : m_window(window)
    {
    }

    int SelectedPanel() const override { return m_window.SelectedPanel; }
    void SetSelectedPanel(int panel) override
    {
        // Only 0 (left) and 1 (right) are panels; another value leaves the selection and the focus
        // as they are.
        if (panel != 0 && panel != 1)
            return;
        m_window.SelectedPanel = panel;
        if (TFileView* view = m_window.ActiveFrame(); view && view->CanFocus())
            view->SetFocus();
    }
    void SaveTabsXml(foundation::TXmlConfig& config, xml::Element* node, int side, bool saveDirHistory) override
    {
        // Side 0 is the left notebook, and any other value means the right one.
        m_window.SaveTabsXml(config, node, side == 0 ? *m_window.LeftNotebook : *m_window.RightNotebook,
                             saveDirHistory);
    }
    void LoadTabsXml(const foundation::TXmlConfig& config, const xml::Element* node, int side, int32_t destination,
                     int32_t keep, config::TTabsCleared& cleared) override
    {
        // The views build themselves from the document without changing it; their reading interface
        // just isn't const.
        m_window.LoadTabsXml(const_cast<foundation::TXmlConfig&>(config), const_cast<xml::Element*>(node), side,
                             destination, keep, cleared);
    }
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override
    {
        return controls::ShowInputQuery(caption, prompt, value);
    }
    // The main menu has no favourite-tabs item yet.
    config::TMenuItemModel* FavoriteTabsMenuItem() override { return nullptr; }
    void EnableAction(std::string_view name, bool enabled) override
    {
        // Without an action list, or without an action of that name, the call does nothing.
        if (m_window.actionLst)
            if (framework::Action* action = m_window.actionLst->Find(std::string(name)))
                action->SetEnabled(enabled);
    }
    void MainMenuChanged() override {}

private:
    TfrmMain& m_window;
};

} // namespace

// Has to be called before stored tabs are loaded. Without a function CreateFileView returns null,
// LoadTabsFromNode drops each stored page, and an empty notebook ends up with just its default
// tab.
void SetCreateFileViewFromConfigFunction(TCreateFileViewFromConfigFunction create)
{
    CreateFileViewFromConfigHook() = std::move(create);
}

// Turns the stored type name into a kind and leaves the building to the installed function. An
// unknown name is logged and read as columns, so the tab is kept.
TFileView* TfrmMain::CreateFileView(std::string_view typeName, TFileViewPage& page, foundation::TXmlConfig& config,
                                    xml::Element* node)
{
    TFileViewKind kind = TFileViewKind::Columns;
    if (typeName == "brief")
        kind = TFileViewKind::Brief;
    else if (typeName == "thumbnails")
        kind = TFileViewKind::Thumbnails;
    else if (typeName != "columns")
        foundation::LogDebug("Error: ", "Invalid file view type \"", typeName, "\"");
    const TCreateFileViewFromConfigFunction& create = CreateFileViewFromConfigHook();
    return create ? create(kind, page, config, node, m_settings->delayLoadingTabs) : nullptr;
}

// Writes one notebook under the branch: first the side with its active page, then an entry for
// each page in tab order. A page without a view still gets its lock state and title stored.
void TfrmMain::SaveTabsXml(foundation::TXmlConfig& config, xml::Element* branch, TFileViewNotebook& notebook,
                           bool saveHistory)
{
    if (branch == nullptr)
        return;
    // The side is told by the notebook's address: LeftNotebook is 0, anything else is 1.
    xml::Element* side = BeginStoredSide(config, branch, &notebook == LeftNotebook ? 0 : 1, notebook.ActivePageIndex());
    for (int i = 0; i < notebook.PageCount(); ++i)
    {
        const TFileViewPage& page = *notebook.GetPage(i);
        TStoredTab tab;
        tab.lockState = page.LockState;
        tab.lockPath = page.LockPath;
        tab.title = page.OwnTitle;
        xml::Element* fileView = AppendStoredTab(config, side, tab);
        if (TFileView* view = page.GetFileView())
            view->SaveConfiguration(config, fileView, saveHistory);
    }
}

void TfrmMain::SaveTabsXml(foundation::TXmlConfig& config, std::string_view branch, TFileViewNotebook& notebook,
                           bool saveHistory)
{
    // Creates the branch if needed, unlike the loading counterpart, which only looks for it.
    SaveTabsXml(config, BranchNode(config, branch, true), notebook, saveHistory);
}

// Adds the stored tabs behind any pages already in the notebook; clearing is up to the caller.
// LoadTabs passes a null node for a side with nothing stored. The notebook gets a default tab if
// it would otherwise be empty.
void TfrmMain::LoadTabsFromNode(foundation::TXmlConfig& config, xml::Element* node, TFileViewNotebook& notebook,
                                std::string_view defaultFolder)
{
    // The folder test is passed in, so the reading itself yields plain data: the tabs, the active
    // index and the lines to log for skipped entries.
    const TStoredSide stored =
        ReadStoredSide(config, node, [](std::string_view path) { return foundation::DirectoryExists(path); });
    for (const std::string& line : stored.skipped)
        foundation::LogDebug(line);
    for (const TStoredTab& tab : stored.tabs)
    {
        TFileViewPage& page = notebook.AddPage();
        // A locked tab stored without its folder takes the view's; until the view is built the tab is not
        // locked, or the view would go to the empty folder it is locked to.
        const auto lockState = static_cast<fileviews::TTabLockState>(tab.lockState);
        const bool lockedWithoutPath = lockState != fileviews::tlsNormal && tab.lockPath.empty();
        page.LockState = lockedWithoutPath ? fileviews::tlsNormal : lockState;
        page.LockPath = tab.lockPath;
        page.OwnTitle = tab.title;
        // An old entry without a view type becomes columns here, which also avoids the log line
        // for an invalid type.
        TFileView* view = CreateFileView(tab.viewType.empty() ? "columns" : tab.viewType, page, config, tab.viewNode);
        // An old entry names only its folder: its view is as new as a new tab's.
        if (view && !tab.path.empty())
        {
            view->AddFileSource(filesources::TFileSystemFileSource::GetSharedInstance(), tab.path);
            SortByDefaultColumn(*view);
        }
        // A page is kept only if its view has a file source. After the removal the page reference
        // is dead, hence the continue.
        if (!view || !view->GetFileSource())
        {
            notebook.RemovePage(page.PageIndex());
            continue;
        }
        // The view now knows its folder, so the lock held back above is set together with that
        // path.
        if (lockedWithoutPath)
        {
            page.LockState = lockState;
            page.LockPath = view->GetCurrentPath();
        }
        // Events are attached only to views that stay, once their source and lock are settled; the
        // caption is refreshed last because the title and the lock are known by then.
        AssignFileViewEvents(*view);
        page.RefreshCaption();
    }

    if (notebook.PageCount() == 0)
        AddDefaultTab(notebook, defaultFolder);
    else if (stored.found)
        if (const int active = ActivePageIndex(stored.activeTab, notebook.PageCount()); active >= 0)
        {
            // Already active, the page still has to be taken in as a change of the page would.
            if (notebook.ActivePageIndex() == active)
            {
                if (notebook.onChange)
                    notebook.onChange(notebook);
            }
            else
                notebook.SetActivePageIndex(active);
        }
}

// Loads one stored side into the left notebook, the right one or both. PlanTabsLoad decides which
// of them to fill and which to empty first, and gets cleared by reference, so a caller can pass
// the same record for several sides.
void TfrmMain::LoadTabsXml(foundation::TXmlConfig& config, xml::Element* branch, int32_t source, int32_t destination,
                           int32_t keep, config::TTabsCleared& cleared)
{
    // A null branch or an absent side both give null, and the plan is told which case it is.
    xml::Element* side = branch ? config.LocateNode(branch, StoredSideName(source), false) : nullptr;
    const TTabsLoadStep step = PlanTabsLoad(destination, keep, SelectedPanel, side != nullptr, cleared);
    for (const auto& [load, clear, notebook] :
         {std::tuple{step.loadLeft, step.clearLeft, LeftNotebook}, {step.loadRight, step.clearRight, RightNotebook}})
    {
        if (!load)
            continue;
        // Without this step the loaded tabs would be added behind the existing ones.
        if (clear)
            CloseAllPages(*notebook);
        LoadTabsFromNode(config, side, *notebook);
        // The active tab is on display at once, so its view must not wait; views on the other
        // pages keep their delay flag.
        ClearDelayLoad(notebook->GetActiveView());
    }
}

void TfrmMain::LoadTabsXml(foundation::TXmlConfig& config, std::string_view branch, int32_t source, int32_t destination,
                           int32_t keep, config::TTabsCleared& cleared)
{
    // Looks the branch up without creating it, so loading adds nothing to the document.
    LoadTabsXml(config, BranchNode(config, branch, false), source, destination, keep, cleared);
}

// Start-up loading in a fixed order: choose the document, settle the active panel, fill both
// notebooks, then apply the command line to the result.
void TfrmMain::LoadTabs()
{
    // Older versions kept the tabs in the main configuration; they are read from there while present.
    foundation::TXmlConfig* main = m_environment.mainConfig;
    std::unique_ptr<foundation::TXmlConfig> file;
    foundation::TXmlConfig* source = main && BranchNode(*main, kOpenedTabsBranch, false) ? main : nullptr;
    if (!source)
    {
        // Without a configuration folder (a window built by a test) there is no file to read; a first
        // start has none yet either, which is no error to log.
        const std::string fileName = config::ConfigDir + std::string(kTabsFileName);
        file = config::ConfigDir.empty()
                   ? std::make_unique<foundation::TXmlConfig>()
                   : std::make_unique<foundation::TXmlConfig>(fileName, foundation::FileExists(fileName));
        source = file.get();
    }
    startup::TCommandLineParams& params = startup::CommandLineParams;
    // A panel named on the command line wins over the saved setting. This is settled before the
    // notebooks are filled, because CommandLineFolder needs ActiveRight.
    if (!params.ActivePanelSpecified)
    {
        params.ActivePanelSpecified = 1;
        params.ActiveRight = m_settings->activeRight ? 1 : 0;
    }
    xml::Element* branch = BranchNode(*source, kOpenedTabsBranch, false);
    // A side without stored tabs gets its tab where the command line says at once: made in the program's
    // folder first, it listed that folder for nothing and kept it in its history.
    for (const auto& [side, notebook] : {std::pair{0, LeftNotebook}, {1, RightNotebook}})
        LoadTabsFromNode(*source, branch ? source->LocateNode(branch, StoredSideName(side), false) : nullptr, *notebook,
                         CommandLineFolder(params, side, params.ActiveRight != 0));
    // When the tabs came from the file, source and branch point into this document and must not be
    // used from here on.
    file.reset();
    ApplyCommandLineParams(params);

    // Done after the command line has been applied, so the delay is lifted from the views that are
    // finally shown on each side.
    if (m_settings->delayLoadingTabs)
        for (TFileView* view : {FrameLeft(), FrameRight()})
            ClearDelayLoad(view);
}

void TfrmMain::AddDefaultTab(TFileViewNotebook& notebook, std::string_view given)
{
    TFileViewPage& page = notebook.AddPage();
    // An empty given folder means the program's own.
    const std::string folder = !given.empty() ? std::string(given) : config::ExePath;
    // The qualified name picks the free function; inside the class the plain name would find only
    // the member that builds views from a configuration.
    TFileView* view = mainwindow::CreateFileView(page, filesources::TFileSystemFileSource::GetSharedInstance(), folder);
    if (!view)
        return;
    SortByDefaultColumn(*view);
    AssignFileViewEvents(*view);
}

// Sorts nothing if there is no default set or it has no columns.
void TfrmMain::SortByDefaultColumn(TFileView& view)
{
    // As a click on the title of the default set's first column would.
    if (const fileviews::TPanelColumnsClass* set = fileviews::ColumnSetList().GetColumnSet("Default");
        set && set->GetCount() > 0)
    {
        // The sort command works on a panel, and the view need not be in the active one, so a
        // temporary panel is attached to just this view. The commands and their target must
        // therefore exist before tabs are loaded.
        TMainFileView panel(*m_commandTarget);
        panel.Attach(&view);
        m_commands->SortViewByFunctions(panel, set->GetColumnFunctions(0));
    }
}

// Stores the command line history, the tabs and the window position, each under its own setting;
// forceTabs saves the tabs even when their setting is off.
void TfrmMain::SaveMainState(bool forceTabs)
{
    foundation::LogDebug("Saving configuration");
    if (m_environment.histories && m_settings->history.saveCmdLineHistory)
    {
        config::THistoryList& list = (*m_environment.histories)[config::HistoryKind::CommandLine];
        // The list is rebuilt from the edit's items; without the clear each save would add them
        // again.
        list.clear();
        for (const std::string& item : edtCommand->Items())
            list.push_back({item});
    }

    foundation::TXmlConfig* main = m_environment.mainConfig;
    if (m_settings->configurationFolderTabsSave || forceTabs)
    {
        bool saved = false;
        if (!config::ConfigDir.empty())
        {
            // As in LoadTabs, the second argument says whether to read the file. Here the document
            // starts empty, so tabs closed since the last save leave no entries behind.
            foundation::TXmlConfig tabs(config::ConfigDir + std::string(kTabsFileName), false);
            xml::Element* branch = BranchNode(tabs, kOpenedTabsBranch, true);
            const bool history = m_settings->history.saveDirHistory;
            SaveTabsXml(tabs, branch, *LeftNotebook, history);
            SaveTabsXml(tabs, branch, *RightNotebook, history);
            // Stays false without a configuration folder as well, so in that case too the main
            // configuration keeps its tabs.
            saved = tabs.Save();
            if (!saved)
                foundation::LogDebug("Error: cannot save ", tabs.FileName());
        }
        // The older copy stays until the file holds the tabs: a failed save must not lose them.
        if (main && saved)
            main->RemoveNodeAt(main->GetRootNode(), kOpenedTabsBranch);
    }
    if (m_settings->mainWindowPositionSave)
        SaveWindowState();
    // The tool bars are saved with their configuration once they have one.
    if (m_environment.saveMainState)
        m_environment.saveMainState();
}

// Returns 0 when the page was removed, 3 when it was removed on the answer "All", 1 when this tab
// is kept, 2 when the question was cancelled, and -1 when there is nothing to remove. The last
// page of a notebook never goes: with one page, index 0 gives -1.
int TfrmMain::RemovePage(TFileViewNotebook& notebook, int index, bool closeLocked, int confirmMode, bool showAll)
{
    if (notebook.PageCount() <= 1 || index < 0 || index >= notebook.PageCount())
        return -1;
    TFileViewPage& page = *notebook.GetPage(index);
    // Mode 0 follows the user's option, 1 asks in any case, and any other value removes a locked
    // tab without a question.
    const bool confirm =
        confirmMode == 0 ? (m_settings->tabsOptions & config::kTabsConfirmCloseLocked) != 0 : confirmMode == 1;
    int result = 0;
    if (page.LockState != fileviews::tlsNormal && confirm)
    {
        // With confirmation on and closeLocked false, a locked tab is kept without asking.
        if (!closeLocked)
            return 1;
        using namespace filesources;
        const std::vector<TMyMsgButton> buttons =
            showAll ? std::vector{msmbYes, msmbAll, msmbNo, msmbCancel} : std::vector{msmbYes, msmbNo, msmbCancel};
        switch (MsgBox(rtl::Format(rsMsgCloseLockedTab.Str(), {page.Caption()}), buttons, msmbYes, msmbCancel))
        {
        case msmbNo:
            return 1;
        case msmbCancel:
        // A box closed without an answer counts as Cancel, so the tab stays.
        case msmbNone:
            return 2;
        case msmbAll:
            // The page still goes; the separate code lets a caller that closes several tabs stop
            // asking.
            result = 3;
            break;
        default:
            break;
        }
    }
    // The quick view, which would have to be closed first, comes with its panel.
    notebook.RemovePage(index);
    return result;
}

// Restores the position, the state and the splitter. CreateHandle calls it before the window
// exists; without a main configuration the form keeps its designed bounds.
void TfrmMain::LoadWindowState()
{
    foundation::TXmlConfig* main = m_environment.mainConfig;
    if (!main)
        return;
    const TStoredWindowPosition stored = ReadWindowPosition(*main, main->GetRootNode(), DesignDpi());
    const framework::Screen& screen = framework::Screen::Instance();
    // A screen that reports no density counts as one at the design density, which also keeps the
    // divisor below from being zero.
    const int density = screen.PixelsPerInch() > 0 ? screen.PixelsPerInch() : DesignDpi();
    const TWindowRect& at = stored.bounds;
    // The monitor is looked up with a size of at least 1 by 1, as a stored width or height of 0
    // would give an empty rectangle. Its work area then bounds the placement.
    const framework::Rect work =
        screen
            .MonitorOfRect(framework::Rect::FromBounds(at.left, at.top, std::max(at.width, 1), std::max(at.height, 1)))
            .workArea;
    const framework::Size frame = FrameSize();
    const TWindowPlacement placement = PlaceStoredWindow(
        stored, density, {work.left, work.top, work.Width(), work.Height()}, frame.width, frame.height);
    if (placement.splitter)
        SetMainSplitterPercent(*placement.splitter);
    LastWindowState = placement.maximized ? framework::WindowState::Maximized : framework::WindowState::Normal;
    // Kept even when the window opens maximized, since WindowBoundsChanged records bounds only in
    // normal state and SaveWindowState would otherwise have none to store.
    m_normalBounds = placement.bounds;
    SetPosition(framework::FormPosition::Designed);
    // Before the window exists its sizes are at the form's density; making it scales them to the screen's.
    const int current = CurrentDpi() > 0 ? CurrentDpi() : density;
    // For example, a width of 1200 on a 144 dpi screen with the form still at 96 is set as 1200 *
    // 96 / 144 = 800, and making the window scales it back to 1200. If the form reports no density
    // the sizes go in unchanged.
    SetBounds(placement.bounds.left, placement.bounds.top, ::MulDiv(placement.bounds.width, current, density),
              ::MulDiv(placement.bounds.height, current, density));
    // Set after the bounds, so a maximized window has its normal place to return to.
    SetWindowState(LastWindowState);
}

void TfrmMain::SaveWindowState()
{
    foundation::TXmlConfig* main = m_environment.mainConfig;
    if (!main)
        return;
    TStoredWindowPosition position;
    // The normal bounds are stored, not the current ones, so a window closed maximized can still
    // be restored to its former size.
    position.bounds = m_normalBounds;
    // The density goes with the bounds, so they can be converted for a screen of another density
    // when read.
    position.pixelsPerInch = framework::Screen::Instance().PixelsPerInch();
    const framework::WindowState state = GetWindowState();
    // Full screen is stored as maximized; the next start does not return to full screen.
    position.maximized = state == framework::WindowState::Maximized || state == framework::WindowState::FullScreen;
    position.splitter = PanelsSplitterPercent;
    WriteWindowPosition(*main, main->GetRootNode(), position);
}

void TfrmMain::SetMainSplitterPercent(double value)
{
    // A value that is not a valid percentage is ignored and the earlier one stays.
    if (IsSplitterPercent(value))
        PanelsSplitterPercent = value;
}

config::IFavoriteTabsHost& TfrmMain::FavoriteTabsHost()
{
    // Made on first request and then reused. The window owns it, so the reference is good only as
    // long as the window lives.
    if (!m_favoriteTabsHost)
        m_favoriteTabsHost = std::make_unique<TMainFavoriteTabsHost>(*this);
    return *m_favoriteTabsHost;
}

// Can run again when the window's handle is recreated. Only the first run restores the stored
// state and does the work after the early return.
void TfrmMain::CreateHandle()
{
    const bool first = !m_firstHandleMade;
    if (first)
        LoadWindowState();
    // Reset before the base class makes the window, because messages arrive during creation and
    // WindowProc would pass over them if the flag were still set from the previous handle.
    m_handleGoing = false;
    TAloneForm::CreateHandle();
    if (!first)
        return;
    m_firstHandleMade = true;
    // No width means that nothing was restored, so the bounds the window really got become the
    // normal ones.
    if (m_normalBounds.width <= 0)
        m_normalBounds = {Left(), Top(), Width(), Height()};
    // The hidden main form of the application keeps the window's handle.
    if (framework::Form* placeholder = PlaceholderForm())
        placeholder->SetTag(reinterpret_cast<std::intptr_t>(Handle()));
    LoadActionIcons();
}

LRESULT TfrmMain::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An invalid size is dropped before the base class sees it, so neither the layout nor the
    // recorded bounds take it over.
    if (message == WM_SIZE && !WMSize(LOWORD(lParam), HIWORD(lParam)))
        return 0;
    // From here until CreateHandle runs again messages go only to the base class, so no bounds
    // update is queued for a handle that is going away.
    if (message == WM_DESTROY)
        m_handleGoing = true;
    const LRESULT result = TAloneForm::WindowProc(message, wParam, lParam);
    if (m_handleGoing)
        return result;
    // Windows names the changed setting in lParam, which may be null and is tested first. This
    // name announces a change of the system colours, such as between light and dark.
    if (message == WM_SETTINGCHANGE && lParam &&
        std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) == L"ImmersiveColorSet")
        ThemeChanged();
    else if (message == WM_MOVE)
        WMMove();
    else if (message == WM_SIZE)
    {
        // Only noted here, after the base class has handled the message; the bounds are read later
        // in WindowBoundsChanged. The counter goes up once for each queued call.
        m_boundsSized = true;
        ++m_pendingBoundsUpdates;
        framework::Application::Instance().QueueAsyncCall([this] { WindowBoundsChanged(); }, this);
    }
    return result;
}

namespace
{
std::function<void()>& ThemeChangeHandler()
{
    static std::function<void()> handler;
    return handler;
}

BOOL CALLBACK SendThemeChanged(HWND window, LPARAM)
{
    ::SendMessageW(window, kThemeChangedMessage, 0, 0);
    // TRUE keeps the enumeration going to the next window.
    return TRUE;
}
} // namespace

void SetThemeChangeHandler(std::function<void()> handler)
{
    // An empty function uninstalls the handler, and ThemeChanged then only notifies the windows.
    ThemeChangeHandler() = std::move(handler);
}

bool ThemeChangeHandlerInstalled() noexcept
{
    return static_cast<bool>(ThemeChangeHandler());
}

void TfrmMain::ThemeChanged()
{
    // The handler runs first, so whatever it updates is ready when the windows get the message.
    // The enumeration reaches top-level windows only, and each one has handled the message before
    // the next is sent it.
    if (ThemeChangeHandler())
        ThemeChangeHandler()();
    // Every window of the program runs on this thread.
    ::EnumThreadWindows(::GetCurrentThreadId(), &SendThemeChanged, 0);
}

// Like the size branch of WindowProc, notes what changed and queues one call for reading the
// bounds.
void TfrmMain::WMMove()
{
    m_boundsMoved = true;
    ++m_pendingBoundsUpdates;
    framework::Application::Instance().QueueAsyncCall([this] { WindowBoundsChanged(); }, this);
}

// Returns whether the message may go on to the base class; a refused size is logged with its
// numbers.
bool TfrmMain::WMSize(unsigned width, unsigned height)
{
    if (IsValidWindowSize(width, height))
        return true;
    foundation::LogDebug(rtl::Format("TfrmMain.WMSize invalid size %u x %u", {width, height}));
    return false;
}

void TfrmMain::WindowBoundsChanged()
{
    // Only the last of the queued calls does the work. After three messages the counter is 3, the
    // first two calls bring it to 2 and 1 and return, and the third reaches 0 and goes on.
    if (--m_pendingBoundsUpdates > 0)
        return;
    m_pendingBoundsUpdates = 0;
    // Maximized, minimized and full-screen bounds are never recorded, so m_normalBounds keeps the
    // place to return to.
    if (Handle() && GetWindowState() == framework::WindowState::Normal)
    {
        // Position and size are taken separately, so a plain move leaves the recorded size alone.
        if (m_boundsMoved)
            m_normalBounds.left = Left(), m_normalBounds.top = Top();
        if (m_boundsSized)
            m_normalBounds.width = Width(), m_normalBounds.height = Height();
    }
    // Cleared in any state; otherwise a move made while maximized would be taken for one in normal
    // state later.
    m_boundsMoved = m_boundsSized = false;
    // The placeholder follows the window's current bounds, whatever its state.
    if (framework::Form* placeholder = PlaceholderForm())
        placeholder->SetBounds(Left(), Top(), Width(), Height());
}

} // namespace mainwindow
