// The find-files window at work: the window list, a search started, watched and stopped, the results
// arriving, going to a found file and feeding the results to a panel.
#include "config/ConfigKeys.h"
#include "controls/OSFormHelpers.h"
#include "controls/ShowMsg.h"
#include "filesources/CommandServices.h"
#include "filesources/SearchResultFileSource.h"
#include "filesources/archives/WcxArchiveFileSource.h"
#include "filesources/archives/WcxModule.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/ColumnSets.h"
#include "foundation/ConvEncoding.h"
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "main/commands/MainWindowServices.h"
#include "platform/rtl/Format.h"
#include "tools/search/FindDlg.h"
#include "tools/search/SearchTemplate.h"

#include <windows.h>

#include <algorithm>

namespace search
{

using namespace framework;

namespace
{

// Only one search with content-plug-in conditions runs at a time in the program: whose it is.
const TfrmFindDlg* s_contentPluginSearch = nullptr;

// The trailing separator is kept: "C:\a\b.txt" gives "C:\a\", and a path without a separator gives
// an empty string. A path that already ends in a separator comes back unchanged, so a caller that
// climbs to the parent must cut that last character first, as OpenInNewTabs does.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The counterpart of FolderOf: the two results joined give the path again. A path ending in a
// separator has an empty name.
std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The start folders with their "." and ".." resolved: such a path lists fine, but the long-path form
// that folders are checked and files opened by takes ".." as a name.
std::string ResolvedPathList(const std::string& list)
{
    std::string resolved;
    // The separator goes in only once something has been written, so a single folder comes out
    // without a stray ";" and cm_Start can compare the result directly with the text of the field.
    for (const std::string& folder : foundation::SplitPathList(list))
        resolved += (resolved.empty() ? "" : ";") + foundation::ResolveDotSegments(folder);
    return resolved;
}

} // namespace

// The columns take 40, 20 and 40 percent of the panel: a width of 300 gives 120, 60 and 120. The
// integer division rounds down, so 333 gives 133, 66 and 133, one short of the whole.
fileviews::TPanelColumnsClass DuplicatesColumnSet(int panelWidth)
{
    constexpr int kLeft = 0;
    constexpr int kCentre = 2;
    fileviews::TPanelColumnsClass set;
    set.Name = "Duplicates";
    set.CustomView = true;
    // Only %s is filled in, so the column's expression becomes "[RV().GETFILENAME{}]"; the braces
    // are part of it.
    set.Add("Name", rtl::Format("[RV().%s{}]", {"GETFILENAME"}), panelWidth * 40 / 100, kLeft);
    set.Add("Group", std::string("[") + kDuplicatePropertyName + "]", panelWidth * 20 / 100, kCentre);
    set.Add("Path", rtl::Format("[RV().%s{}]", {"GETFILEPATH"}), panelWidth * 40 / 100, kLeft);
    return set;
}

// The window's side of its search. Freed with the window or when the window lets its search go, and
// then nothing of the search reaches the window any more.
class TfrmFindDlg::TReceiver final : public TFindReceiver
{
public:
    // Holds a plain reference, so a receiver must not outlive its window. The window keeps it in
    // m_receiver and lets go of it in onCloseQuery, or when cm_Start puts a new one in its place.
    explicit TReceiver(TfrmFindDlg& window)
        : m_window(window)
    {
    }

protected:
    void AddResults(std::vector<TFindResult>& results) override { m_window.AddFoundEntries(results); }
    // The handler reads times and counts back through m_receiver, so the receiver must still be
    // held by the window when this is called.
    void SearchFinished() override { m_window.OnSearchThreadTerminate(); }

private:
    TfrmFindDlg& m_window;
};

// The windows in the order they were made; ShowFindDlg reuses the last. The pointers do not own:
// the windows belong to the application. A window that is hidden on closing stays listed, which is
// how ViewSearches can bring it back.
std::vector<TfrmFindDlg*>& FindWindowList()
{
    static std::vector<TfrmFindDlg*> s_windows;
    return s_windows;
}

// Reuses the newest window unless a new one is asked for or none exists. If that window is still
// searching it is only brought forward: its criteria, start folder and plug-in list stay as they
// are, and templateName has no effect.
TfrmFindDlg& ShowFindDlg(commands::IMainWindow& mainWindow, const std::string& templateName, bool newInstance)
{
    std::vector<TfrmFindDlg*>& windows = FindWindowList();
    TfrmFindDlg* window = nullptr;
    if (!windows.empty() && !newInstance)
        window = windows.back();
    else
    {
        window = &Application::Instance().Make<TfrmFindDlg>();
        windows.push_back(window);
        // The main form may own the command forms' interface or be one itself; the first is tried
        // before the second, and with neither the window gets no main-window actions.
        if (auto* owner = dynamic_cast<commands::IFormCommandsOwner*>(Application::Instance().MainForm()))
            window->AddMainWindowActions(owner->OwnedFormCommands());
        else if (auto* main = dynamic_cast<commands::IFormCommands*>(Application::Instance().MainForm()))
            window->AddMainWindowActions(*main);
    }
    // Set on each call, even for a window in the middle of a search, because going to a file,
    // opening tabs and feeding a panel all act on this main window.
    window->SetMainWindow(&mainWindow);
    if (!window->Searching())
    {
        // The order matters: the filter is cleared before the view's path and selection are filled
        // in, and a template is loaded last so that its values land on top of both.
        window->LoadHistory();
        window->LoadPlugins();
        window->ClearFilter(true);
        window->PrepareForView(mainWindow.ActiveFrame());
        if (!templateName.empty())
            if (const TSearchTemplate* found = SearchTemplates().FindTemplate(templateName))
            {
                window->LoadSearchRecord(found->SearchRecord());
                window->Criteria().lastTemplateName = found->GetTemplateName();
            }
    }
    if (window->GetWindowState() == WindowState::Minimized)
        window->SetWindowState(WindowState::Normal);
    window->Show();
    window->BringToFront();
    // The page is switched after Show() and before the focus is set, since the mask field can take
    // the focus only when it is on a visible page.
    window->pgcSearch->SetActivePageIndex(0);
    if (window->cmbFindFileMask->CanFocus())
        window->cmbFindFileMask->SetFocus();
    return *window;
}

void ViewSearches()
{
    std::vector<TfrmFindDlg*>& windows = FindWindowList();
    if (windows.empty())
        return;
    // Captions are collected in list order, so the index chosen in the dialog is also the index of
    // the window.
    std::vector<std::string> captions;
    for (const TfrmFindDlg* window : windows)
        captions.push_back(window->Caption());
    std::string chosen;
    int index = -1;
    // `windows` refers to the live list, not a copy, so the index is checked against its size as
    // it is after the dialog has closed.
    if (!controls::ShowInputListBox("View Open Searches", "Select your window", captions, chosen, index) || index < 0 ||
        index >= static_cast<int>(windows.size()))
        return;
    TfrmFindDlg* window = windows[static_cast<size_t>(index)];
    if (window->GetWindowState() == WindowState::Minimized)
        window->SetWindowState(WindowState::Normal);
    window->Show();
    window->BringToFront();
}

// Walks a copy from newest to oldest, because a window being closed takes itself out of the live
// list, which would upset an iteration over it.
void DeleteSearches()
{
    const std::vector<TfrmFindDlg*> windows = FindWindowList();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        (*window)->CancelCloseAndFreeMem();
}

// Destroys the windows directly instead of asking them to close, so a window that would merely
// hide itself after a search goes too. The copy keeps the walk independent of changes to the live
// list.
void FreeFindWindows()
{
    const std::vector<TfrmFindDlg*> windows = FindWindowList();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        Application::Instance().DestroyComponent(**window);
}

// Builds the results page and wires up its list, menu and timer, and also the handlers that decide
// what closing the window does. It starts no search: the timer is switched on by cm_Start.
void TfrmFindDlg::BuildResultsPage()
{
    Panel& status = tsResults->Add<Panel>();
    status.SetBevelOuter(Bevel::None);
    status.SetAlign(Align::Top);
    status.SetAutoSize(true);
    status.GetBorderSpacing().bottom = 6;
    const auto line = [&status](const char* name)
    {
        Label& label = status.Add<Label>();
        label.SetName(name);
        label.SetAlign(Align::Top);
        label.SetAutoSize(true);
        label.GetBorderSpacing().bottom = 2;
        return &label;
    };
    lblStatus = line("lblStatus");
    lblCurrent = line("lblCurrent");
    lblFound = line("lblFound");
    // The font is copied, made bold and set back as a whole by a lambda that is called on the
    // spot, so the other attributes of the label's font are kept.
    lblFound->SetFont(
        [this]
        {
            Font font = lblFound->GetFont();
            font.SetStyle(font.Style() | FontBold);
            return font;
        }());
    pnlResultButtons = &tsResults->Add<Panel>();
    pnlResultButtons->SetName("pnlResultButtons");
    pnlResultButtons->SetBevelOuter(Bevel::None);
    pnlResultButtons->SetAlign(Align::Bottom);
    pnlResultButtons->SetAutoSize(true);
    pnlResultButtons->GetBorderSpacing().top = 6;
    const auto button = [this](const char* name, const char* caption)
    {
        Button& made = pnlResultButtons->Add<Button>();
        made.SetName(name);
        made.SetCaption(caption);
        made.SetAutoSize(true);
        made.SetAlign(Align::Left);
        made.GetBorderSpacing().right = 6;
        return &made;
    };
    btnView = button("btnView", "&View");
    btnEdit = button("btnEdit", "&Edit");
    btnGoToPath = button("btnGoToPath", "&Go to file");
    btnWorkWithFound = button("btnWorkWithFound", "Feed to &listbox");
    lsFoundedFiles = &tsResults->Add<VirtualListBox>();
    lsFoundedFiles->SetName("lsFoundedFiles");
    lsFoundedFiles->SetAlign(Align::Client);
    lsFoundedFiles->SetMultiSelect(true);
    // The list holds no texts of its own and asks for them by row; a row is a position in Shown(),
    // which in turn holds the index of the result. The range check matters because m_found changes
    // before the row count does, in ClearResults and RemoveSelectedFromList, and a row may be
    // asked for in between.
    lsFoundedFiles->itemText = [this](int index)
    {
        const std::vector<int>& shown = m_found.Shown();
        return index >= 0 && index < static_cast<int>(shown.size())
                   ? m_found.Get(shown[static_cast<size_t>(index)]).Name
                   : std::string();
    };
    lsFoundedFiles->onDblClick = [this](Control&) { cm_GoToFile(true); };
    lsFoundedFiles->onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift)
    {
        // Keys with Shift, Ctrl or Alt are left to the list box, so extending a selection with the
        // keyboard still works. Below, setting key to 0 marks a key as used up.
        if ((shift & (ShiftShift | ShiftCtrl | ShiftAlt)) != 0 || CurrentEntry() < 0)
            return;
        if (key == VK_RETURN)
        {
            key = 0;
            // Enter is swallowed during a search too, but then does nothing: it would stop the
            // search and close the window. Space goes to the file without either, so it stays
            // available.
            if (!m_searchingActive)
                cm_GoToFile(true);
        }
        else if (key == VK_SPACE)
        {
            key = 0;
            cm_GoToFile(false);
        }
        else if (key == VK_DELETE)
        {
            key = 0;
            RemoveSelectedFromList();
        }
        else if (key == VK_LEFT || key == VK_RIGHT)
        {
            key = 0;
            // Left and Right leave the list for a button: Stop while searching, otherwise the
            // button the user last came from, and New search if there is none yet.
            Button* target = m_searchingActive ? btnStop : m_lastFocusedButton ? m_lastFocusedButton : btnNewSearch;
            if (target->CanFocus())
                target->SetFocus();
        }
    };
    lsFoundedFiles->onMouseDown = [this](Control&, const MouseEvent& event) { lsFoundedFilesMouseDown(event); };
    lsFoundedFiles->onContextPopup = [this](Control&, Point point, bool& handled)
    { lsFoundedFilesContextPopup(point, handled); };
    lsFoundedFiles->onMouseWheel = [this](Control&, unsigned shift, int delta, Point)
    { return lsFoundedFilesMouseWheel(shift, delta); };
    PopupMenuFind = &Make<PopupMenu>();
    PopupMenuFind->SetName("PopupMenuFind");
    PopupMenu& menu = *PopupMenuFind;
    menu.Add("Open In New Tab(s)", [this](MenuItem&) { OpenInNewTabs(); });
    MenuItem& viewer = menu.Add("Show In Viewer", [this](MenuItem&) { ShowInViewer(); });
    MenuItem& editor = menu.Add("Show In Editor", [this](MenuItem&) { cm_Edit(); });
    menu.Add("Remove from list", [this](MenuItem&) { RemoveSelectedFromList(); });
    m_miShowAllFound = &menu.Add("Show all found items", [this](MenuItem&) { ShowAllFound(); });
    m_miShowAllFound->SetVisible(false);
    lsFoundedFiles->SetPopupMenu(&menu);
    // Visibility is worked out each time the menu opens, from the current entry alone. The
    // selection may still mix archive entries with files, so ShowInViewer sorts them out again for
    // itself.
    menu.onPopup = [this, &viewer, &editor](PopupMenu&)
    {
        const int entry = CurrentEntry();
        const bool archive = entry >= 0 && FoundItemKind(m_found.Get(entry)) == fikArchiveEntry;
        viewer.SetVisible(!archive);
        editor.SetVisible(!archive);
    };
    ApplyResultsFont();

    FUpdateTimer = &Make<Timer>();
    FUpdateTimer->SetInterval(100);
    FUpdateTimer->onTimer = [this](Timer&) { UpdateSearchStatus(); };
    // Both hooks are members that can be replaced. findServices is called afresh for each threaded
    // search, and ShowError tolerates an empty showError.
    findServices = [] { return ProgramFindServices(); };
    showError = [](const std::string& text) { controls::MsgError(text); };
    // StopPluginSearch must come before SetIdleState. The latter calls ClearPluginSearch, which
    // gives up ownership, and StopPluginSearch returns at once for a window that owns no search,
    // so in the other order the plug-in would never be told to stop.
    onCloseQuery = [this](Form&, bool& canClose)
    {
        // The search goes on its own: nothing of it reaches this window after closing. A plug-in's
        // search is stopped, as it would report to a window that is gone.
        StopPluginSearch();
        // A threaded search is not stopped here, only cut off: the receiver goes, and
        // UpdateSearchStatus does nothing without one.
        m_receiver.reset();
        FUpdateTimer->SetEnabled(false);
        SetIdleState();
        canClose = true;
    };
    onClose = [this](Form&, CloseAction& action)
    {
        // Once a search has been started, closing merely hides the window, so its results can be
        // reopened from the window list. It is freed if no search was ever started or if
        // cm_FreeFromMem has set m_freeOnClose.
        if (m_searchStarted && !m_freeOnClose)
        {
            action = CloseAction::Hide;
            return;
        }
        std::vector<TfrmFindDlg*>& windows = FindWindowList();
        // Does nothing when cm_FreeFromMem has already taken the window out of the list.
        windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
        action = CloseAction::Free;
    };
}

// Takes over the panel's source, path and selection as the starting point of a search. Called by
// ShowFindDlg only while the window is not searching, since it replaces what the search was set up
// from.
void TfrmFindDlg::PrepareForView(const commands::IMainFileView& view)
{
    m_fileSource = view.GetFileSource();
    m_criteria.cmbFindPathStart.text = view.GetCurrentPath();
    m_selectedFiles.clear();
    // The paths are copied out as text because the cloned files live only until the end of this
    // statement. A null clone leaves the selection empty, which also tells the criteria that there
    // are no selected files.
    if (std::unique_ptr<filesources::TFiles> selected = view.CloneSelectedFiles())
        for (const filesources::TFile* file : *selected)
            m_selectedFiles.push_back(file->GetFullPath());
    m_criteria.SetSelectedFiles(!m_selectedFiles.empty());
    // Null for a source that is not such an archive; the module and the archive address then stay
    // empty and the capabilities are 0.
    const auto* archive = dynamic_cast<const filesources::TWcxArchiveFileSource*>(m_fileSource.Get());
    m_archiveModule = archive ? archive->WcxModule() : nullptr;
    Push();
    SetupForFileSource(archive != nullptr, archive ? archive->PluginCapabilities() : 0,
                       archive ? m_fileSource->GetCurrentAddress() : std::string());
}

// Always returns false, whether or not anything was shown.
bool TfrmFindDlg::ShowError(const std::string& text)
{
    if (showError)
        showError(text);
    return false;
}

// The common end of a search, reached on success, failure, cancelling and closing, and harmless to
// repeat. It gives back whatever this window held and resets the buttons, but tells no plug-in to
// stop; that is the work of StopPluginSearch, which has to run earlier.
void TfrmFindDlg::SetIdleState()
{
    m_searchingActive = false;
    // Only the holder gives the slot back. Without the test, a window going idle would open the
    // way for a second content-plug-in search while another window's is still running.
    if (s_contentPluginSearch == this)
        s_contentPluginSearch = nullptr;
    ClearPluginSearch();
    for (const char* name : {"actStart", "actClose", "actNewSearch", "actNewSearchClearFilters"})
        Act(name).SetEnabled(true);
    // Unlike the other actions this one depends on a search having been recorded, so it is set on
    // its own.
    Act("actLastSearch").SetEnabled(m_lastSearch.has_value());
    Act("actCancel").SetEnabled(false);
    btnStop->SetDefault(false);
    btnStart->SetDefault(m_mode == TFindDlgMode::Normal);
}

// The counterpart of SetIdleState. After this call each way out of starting a search has to lead
// back there, or the window would stay locked with only Cancel available.
void TfrmFindDlg::SetSearchingState()
{
    m_searchingActive = true;
    for (const char* name : {"actStart", "actClose", "actNewSearch", "actNewSearchClearFilters", "actLastSearch"})
        Act(name).SetEnabled(false);
    Act("actCancel").SetEnabled(true);
    btnStart->SetDefault(false);
    btnStop->SetDefault(true);
}

void TfrmFindDlg::FocusResultsFrom(Button& button)
{
    // Remembered even when another page is showing, so that Left or Right in the list can return
    // to this button later.
    m_lastFocusedButton = &button;
    if (pgcSearch->ActivePageIndex() != fpResults)
        return;
    btnStart->SetDefault(false);
    if (lsFoundedFiles->SelectedIndexes().empty() && lsFoundedFiles->Count() > 0)
        lsFoundedFiles->SetItemIndex(0);
    if (lsFoundedFiles->CanFocus())
        lsFoundedFiles->SetFocus();
    // In a multi-select list box the current row and the selection are separate things, so the
    // current row has to be selected explicitly.
    if (const int item = lsFoundedFiles->ItemIndex(); item >= 0)
        lsFoundedFiles->SetSelected(item, true);
}

void TfrmFindDlg::lsFoundedFilesMouseDown(const MouseEvent& event)
{
    if (event.button != MouseButton::Right || !lsFoundedFiles->HandleAllocated())
        return;
    // LB_ITEMFROMPOINT answers with the nearest row in the low word and a non-zero high word when
    // the point is off the rows' area, so both parts have to be checked. With an empty list the
    // comparison with Count() rejects any row.
    const LRESULT hit =
        ::SendMessageW(lsFoundedFiles->Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(event.point.x, event.point.y));
    const int item = LOWORD(hit);
    // A right click on a row that is already selected changes nothing, so the menu applies to the
    // whole selection and not just to the row under the mouse.
    if (HIWORD(hit) != 0 || item >= lsFoundedFiles->Count() || lsFoundedFiles->Selected(item))
        return;
    // A right click on an entry outside the selection makes it the selection.
    lsFoundedFiles->SetItemIndex(item);
}

void TfrmFindDlg::lsFoundedFilesContextPopup(Point point, bool& handled)
{
    // The high bit of GetKeyState means the key is down. Without Ctrl the event is left unhandled
    // and the list's own popup menu opens; with Ctrl the files' context menu takes its place.
    if ((::GetKeyState(VK_CONTROL) & 0x8000) == 0)
        return;
    // Set before the files are gathered: if the selection holds nothing but archive entries, no
    // menu appears at all instead of the ordinary one.
    handled = true;
    auto files = std::make_unique<filesources::TFiles>(std::string());
    for (const int position : lsFoundedFiles->SelectedIndexes())
    {
        const TFindResult& result = m_found.Get(m_found.Shown()[static_cast<size_t>(position)]);
        if (FoundItemKind(result) != fikArchiveEntry)
            files->Add(filesources::TFileSystemFileSource::CreateFile(result.Name));
    }
    if (files->GetCount() == 0)
        return;
    // A menu opened from the keyboard comes with negative coordinates; it is then placed at the
    // list's top left corner.
    if (point.x < 0 || point.y < 0)
        point = {0, 0};
    const Point screen = lsFoundedFiles->ClientToScreen(point);
    try
    {
        controls::ShowContextMenu(lsFoundedFiles, std::move(files), screen.x, screen.y, false, nullptr);
    }
    catch (const std::exception& error)
    {
        ShowError(error.what());
    }
}

// Returns true when the wheel was used for zooming. That includes a size already at its limit, so
// the list does not start scrolling there. Any modifier besides Ctrl, or the setting being off,
// leaves the wheel to the list.
bool TfrmFindDlg::lsFoundedFilesMouseWheel(unsigned shift, int delta)
{
    config::TMainSettings* settings = FindSettings();
    if ((shift & (ShiftShift | ShiftCtrl | ShiftAlt)) != ShiftCtrl || !settings || !settings->mouseZoomWithCtrlWheel)
        return false;
    config::TRVFontOptions& font = settings->fonts[config::rvfSearchResults];
    // One step for each wheel event, whatever the size of delta: from 10 it goes to 11 or 9. At
    // maxValue a step up is clamped back to the same size, and neither the setting nor the list is
    // touched.
    const int size = std::clamp(font.size + (delta > 0 ? 1 : -1), font.minValue, font.maxValue);
    if (size != font.size)
    {
        // The setting itself changes: every results list opened later starts at this size.
        font.size = size;
        ApplyResultsFont();
    }
    return true;
}

void TfrmFindDlg::ApplyResultsFont()
{
    const config::TMainSettings* settings = FindSettings();
    if (!settings)
        return;
    Font font = lsFoundedFiles->GetFont();
    config::ApplyFontOptions(settings->fonts[config::rvfSearchResults], font);
    lsFoundedFiles->SetFont(font);
    // Row height is a property of the existing list window, so it can be sent only once there is a
    // handle. It is taken after SetFont, because it has to suit the new font. BuildResultsPage
    // also calls this, where there may be no handle yet.
    if (lsFoundedFiles->HandleAllocated())
    {
        ::SendMessageW(lsFoundedFiles->Handle(), LB_SETITEMHEIGHT, 0, lsFoundedFiles->ItemHeight());
        lsFoundedFiles->Invalidate();
    }
}

// The results list comes first if it is showing and has entries, then New search, then Start. A
// hidden window takes no focus, so a search that ends in the background does not disturb the user.
// SetIdleState should come first, since New search counts only when enabled.
void TfrmFindDlg::FocusAfterSearch()
{
    if (!Visible())
        return;
    if (pgcSearch->ActivePageIndex() == fpResults && lsFoundedFiles->ItemIndex() < 0 && lsFoundedFiles->Count() > 0)
        lsFoundedFiles->SetItemIndex(0);
    if (pgcSearch->ActivePageIndex() == fpResults && lsFoundedFiles->Count() > 0 && lsFoundedFiles->CanFocus())
        lsFoundedFiles->SetFocus();
    else if (btnNewSearch->Enabled() && btnNewSearch->CanFocus())
        btnNewSearch->SetFocus();
    else if (btnStart->CanFocus())
        btnStart->SetFocus();
}

// The count in the title is read from lblFound, so that label has to be brought up to date first;
// PluginFileFound and OnSearchThreadTerminate both do so.
void TfrmFindDlg::UpdateCaption(int flags)
{
    SetCaption(FindCaption(flags, lblFound->Caption(), m_criteria.cmbFindFileMask.text, m_criteria.cbFindText.checked,
                           m_criteria.cmbFindText.text));
}

// Called by the timer, at the start and once more at the end of a threaded search. Searches by a
// plug-in set the labels through PluginStatus and PluginFileFound instead.
void TfrmFindDlg::UpdateSearchStatus()
{
    if (!m_receiver)
        return;
    lblStatus->SetCaption(ScannedText(m_receiver->FilesScanned(), m_statusSuffix));
    lblFound->SetCaption(FoundText(m_receiver->FilesFound()));
    lblCurrent->SetCaption("Scanning: " + m_receiver->CurrentDir());
}

void TfrmFindDlg::EnableResultActions(bool on)
{
    // The criteria decide which actions fit the present results, so their flags are read only
    // after this call. Going to a file needs no more than a result.
    m_criteria.SetResultsPresent(on);
    Act("actView").SetEnabled(m_criteria.actView.enabled);
    Act("actEdit").SetEnabled(m_criteria.actEdit.enabled);
    Act("actGoToFile").SetEnabled(on);
    Act("actFeedToListbox").SetEnabled(m_criteria.actFeedToListbox.enabled);
    pnlResultButtons->SetEnabled(on);
}

void TfrmFindDlg::ClearResults()
{
    m_found.Clear();
    lsFoundedFiles->SetCount(0);
    lsFoundedFiles->SetScrollWidth(0);
    // Has to go back to 0 together with the scroll width; otherwise the entries of the next search
    // would be measured only if longer than the longest of this one.
    m_longestEntry = 0;
    m_miShowAllFound->SetVisible(false);
    EnableResultActions(false);
}

// Takes results from both kinds of search: in batches through TReceiver and one by one from
// PluginFileFound. An empty batch changes nothing.
void TfrmFindDlg::AddFoundEntries(std::vector<TFindResult>& results)
{
    if (results.empty())
        return;
    // Tested before the batch is added, so the actions are switched on just once, with the first
    // results after ClearResults.
    if (m_found.Count() == 0)
        EnableResultActions(true);
    // Only an entry longer in characters than any before is measured.
    const TFindResult* longest = nullptr;
    // With m_longestEntry at 20 and names of 18, 25, 22 and 30, the marker moves to 25 and then
    // 30, and only the last is measured. This keeps the costly text measuring to at most one call
    // per batch.
    for (const TFindResult& result : results)
        if (result.Name.size() > m_longestEntry)
        {
            m_longestEntry = result.Name.size();
            longest = &result;
        }
    if (longest)
    {
        // Measured before m_found.Add, because `longest` points into `results`, which is handed
        // over there. The 32 is a margin scaled to the screen's resolution.
        const int width = lsFoundedFiles->TextWidth(longest->Name) + lsFoundedFiles->Scale96(32);
        // The width only grows: a name with more characters can still be drawn narrower than an
        // earlier one.
        if (width > lsFoundedFiles->ScrollWidth())
            lsFoundedFiles->SetScrollWidth(width);
    }
    m_found.Add(results);
    lsFoundedFiles->SetCount(static_cast<int>(m_found.Shown().size()));
}

std::vector<std::string> TfrmFindDlg::ShownResults() const
{
    std::vector<std::string> names;
    for (const int index : m_found.Shown())
        names.push_back(m_found.Get(index).Name);
    return names;
}

void TfrmFindDlg::FillResultsList()
{
    // After entries are hidden or shown again the same row stands for another result, so the
    // current row is dropped. The repaint is asked for explicitly because the texts may change
    // where the row count does not.
    lsFoundedFiles->SetItemIndex(-1);
    lsFoundedFiles->SetCount(static_cast<int>(m_found.Shown().size()));
    lsFoundedFiles->Invalidate();
}

// Translates the current row into an index of m_found: with Shown() holding 0, 2, 5, row 1 gives
// 2. Gives -1 when there is no current row or the row lies past the shown entries, so callers need
// only test for a negative value.
int TfrmFindDlg::CurrentEntry() const
{
    const int item = lsFoundedFiles->ItemIndex();
    return item >= 0 && item < static_cast<int>(m_found.Shown().size()) ? m_found.Shown()[static_cast<size_t>(item)]
                                                                        : -1;
}

// Checks the input first, while a plain return is enough to give up. From SetSearchingState on,
// each failure has to restore the idle state, and the search then goes one of two ways: to a
// search plug-in or to a TFindThread.
void TfrmFindDlg::cm_Start()
{
    // An earlier search of this window is stopped first, and the messages already waiting are
    // handled before the fields are read.
    cm_Cancel();
    Application::Instance().ProcessMessages();
    if (HasInvalidRegExpr())
        return;
    Pull();
    if (const std::string resolved = ResolvedPathList(m_criteria.cmbFindPathStart.text);
        resolved != m_criteria.cmbFindPathStart.text)
    {
        // Written back to the window only if something changed, so the user sees the path that is
        // really searched.
        m_criteria.cmbFindPathStart.text = resolved;
        Push();
    }
    if (m_criteria.cbFindInArchive.enabled)
    {
        if (m_criteria.cmbFindPathStart.text.empty())
        {
            // An empty start path means the current folder. It is filled in before the check
            // below, which would otherwise have nothing to test.
            m_criteria.cmbFindPathStart.text = foundation::GetCurrentDir();
            Push();
        }
        for (const std::string& folder : foundation::SplitPathList(m_criteria.cmbFindPathStart.text))
            if (!foundation::DirectoryExists(folder))
            {
                ShowError(rtl::Format("Directory %s does not exist!", {folder}));
                return;
            }
    }
    if (m_criteria.cbFindText.checked && m_criteria.chkHex.checked)
        try
        {
            // The converted bytes are not used; the call is made for its exception, so that bad
            // hex text is reported before a search begins.
            foundation::HexTextToBytes(m_criteria.cmbFindText.text);
        }
        catch (const std::exception& error)
        {
            ShowError(error.what());
            return;
        }
    // Comes after the checks above, so text they rejected does not get into the history.
    SaveHistory();
    // From here on closing the window hides it instead of freeing it, even if one of the steps
    // below gives up.
    m_searchStarted = true;
    if (m_criteria.cbSelectedFiles.checked && m_selectedFiles.empty())
    {
        ShowError("No files selected.");
        m_criteria.cbSelectedFiles.checked = false;
        Push();
        return;
    }
    // Duplicates by neither name nor size leave nothing to compare by, so the option is switched
    // off and the search goes on as an ordinary one.
    if (m_criteria.chkDuplicates.checked && !m_criteria.chkDuplicateName.checked &&
        !m_criteria.chkDuplicateSize.checked)
    {
        m_criteria.chkDuplicates.checked = false;
        m_criteria.chkDuplicatesChange();
        Push();
    }
    pgcSearch->SetActivePageIndex(fpResults);
    if (lsFoundedFiles->CanFocus())
        lsFoundedFiles->SetFocus();
    ClearResults();
    SetSearchingState();
    TSearchTemplateRec record;
    FillSearchRecord(record, true);
    // Takes the program-wide slot for content plug-ins, or refuses if another window has it.
    // SetIdleState gives it back. A search plug-in is left out here because StartPluginSearch
    // keeps a slot of its own.
    if (record.ContentPlugin && !PluginSearchChosen())
    {
        if (s_contentPluginSearch && s_contentPluginSearch != this)
        {
            ShowError("A file search using WDX plugin is already in progress.\nWe need that one to be completed "
                      "before to launch a new one.");
            SetIdleState();
            return;
        }
        s_contentPluginSearch = this;
    }
    // Kept from the start of the search, because cm_FeedToListbox needs to know how these results
    // came about, even if the box has been changed since.
    m_duplicatesSearch = record.Duplicates;
    m_lastSearch = record;
    // Only the remembered copy loses its start path; `record` still carries it into the search
    // below.
    m_lastSearch->StartPath.clear();
    m_lastFocusedButton = nullptr;
    if (PluginSearchChosen())
        return StartPluginSearch(record);
    std::vector<std::string> fileList;
    if (m_criteria.cbSelectedFiles.checked)
        fileList = m_selectedFiles;
    else if (m_criteria.cbOpenedTabs.checked && m_mainWindow)
    {
        // Either notebook, a page or its view may be missing; what is there adds its current path,
        // left panel first.
        for (commands::IMainNotebook* notebook : {m_mainWindow->LeftNotebook(), m_mainWindow->RightNotebook()})
            if (notebook)
                for (int i = 0; i < notebook->PageCount(); ++i)
                    if (commands::IMainFileViewPage* page = notebook->GetPage(i); page && page->FileView())
                        fileList.push_back(page->FileView()->GetCurrentPath());
    }
    // The thread frees itself; the receiver is the only tie to it.
    TFindThread* thread = nullptr;
    try
    {
        // The constructor may throw. Nothing is running then, so the window goes back to idle
        // before the message is shown, which also frees the content-plug-in slot.
        thread = new TFindThread(record, findServices(), fileList);
    }
    catch (const std::exception& error)
    {
        SetIdleState();
        ShowError(error.what());
        return;
    }
    // Everything the thread needs is set before Start(), after which it runs on its own and may
    // free itself; the pointer is not used again after that.
    thread->Archive = m_archiveModule;
    // Replaces the receiver of an earlier search, which cuts that search off from the window if it
    // is still finishing.
    m_receiver = std::make_shared<TReceiver>(*this);
    thread->SetReceiver(*m_receiver);
    UpdateCaption(fcfSearchStart);
    m_statusSuffix.clear();
    thread->Start();
    FUpdateTimer->SetEnabled(true);
    // Fills the labels at once instead of after the timer's first interval of 100 ms.
    UpdateSearchStatus();
}

// The two kinds end differently. A plug-in's search is over when this returns, with the window
// idle. A thread is only asked to stop, and its end arrives later through OnSearchThreadTerminate.
void TfrmFindDlg::StopSearch()
{
    if (m_rsxSearchOwner)
    {
        StopPluginSearch();
        SetIdleState();
        FocusAfterSearch();
    }
    if (m_receiver && m_receiver->Attached())
        m_receiver->StopSearch();
}

void TfrmFindDlg::cm_Cancel()
{
    StopSearch();
    // With no thread attached nothing will report an end later, so the window is made idle here.
    // Otherwise that is left to OnSearchThreadTerminate, and the window stays in its searching
    // state until the thread is done.
    if (!m_receiver || !m_receiver->Attached())
    {
        SetIdleState();
        FocusAfterSearch();
    }
}

void TfrmFindDlg::cm_CancelClose()
{
    if (m_searchingActive)
        cm_Cancel();
    else
        Close();
}

void TfrmFindDlg::OnSearchThreadTerminate()
{
    const rtl::TDateTime elapsed = m_receiver->EndTime() - m_receiver->StartTime();
    // The steps depend on each other: the suffix goes into the status text, and the status update
    // refreshes the found count that the caption then reads. The timer goes off after this last
    // update.
    m_statusSuffix = ScanTimeSuffix(elapsed);
    UpdateSearchStatus();
    FUpdateTimer->SetEnabled(false);
    UpdateCaption(fcfSearchEnd);
    SetIdleState();
    FocusAfterSearch();
}

void TfrmFindDlg::RemoveSelectedFromList()
{
    // The entries are only hidden, not forgotten: ShowAllFound lists them again, which is why its
    // menu item appears now.
    m_found.RemoveShown(lsFoundedFiles->SelectedIndexes());
    m_miShowAllFound->SetVisible(true);
    FillResultsList();
}

void TfrmFindDlg::ShowAllFound()
{
    m_found.ShowAll();
    m_miShowAllFound->SetVisible(false);
    FillResultsList();
}

void TfrmFindDlg::cm_View()
{
    const int entry = CurrentEntry();
    // The action can also be triggered while another page is showing, where the current entry is
    // not visible to the user.
    if (entry < 0 || pgcSearch->ActivePageIndex() != fpResults)
        return;
    const filesources::TCommandServices& services = filesources::CommandServices();
    if (FoundItemKind(m_found.Get(entry)) == fikArchiveEntry || !services.showViewerByGlob)
    {
        ShowError("Function not supported!");
        return;
    }
    services.showViewerByGlob(m_found.Get(entry).Name);
}

void TfrmFindDlg::cm_Edit()
{
    const int entry = CurrentEntry();
    if (entry < 0 || pgcSearch->ActivePageIndex() != fpResults)
        return;
    const filesources::TCommandServices& services = filesources::CommandServices();
    const std::string& name = m_found.Get(entry).Name;
    if (FoundItemKind(m_found.Get(entry)) == fikArchiveEntry || !services.showEditorByGlob)
    {
        ShowError("Function not supported!");
        return;
    }
    // The file may have gone since it was found, so it is looked up again before the editor is
    // called.
    if (!foundation::FileExists(name))
    {
        ShowError(rtl::Format("File \"%s\" not found.", {name}));
        return;
    }
    services.showEditorByGlob(name);
}

void TfrmFindDlg::OpenInNewTabs()
{
    if (!m_mainWindow || !m_mainWindow->ActiveNotebook())
        return;
    for (const int position : lsFoundedFiles->SelectedIndexes())
    {
        const TFindResult& result = m_found.Get(m_found.Shown()[static_cast<size_t>(position)]);
        if (FoundItemKind(result) == fikArchiveEntry)
            continue;
        // The deepest folder of the entry that still exists.
        std::string folder = FolderOf(result.Name);
        // For "C:\a\b\c.txt" the first try is "C:\a\b\". If that is gone, its last separator is
        // cut and FolderOf gives "C:\a\"; without the cut it would return the same folder for
        // ever. Past "C:\" the result is empty, which ends the loop and skips the entry.
        while (!folder.empty() && !foundation::DirectoryExists(folder))
            folder = FolderOf(folder.substr(0, folder.size() - 1));
        if (folder.empty())
            continue;
        commands::IMainFileViewPage& page = m_mainWindow->ActiveNotebook()->NewPage(m_mainWindow->ActiveFrame());
        if (commands::IMainFileView* view = page.FileView())
        {
            view->ChooseFileSystemFileSource(folder);
            view->SetActiveFile(NameOf(result.Name));
        }
    }
}

void TfrmFindDlg::ShowInViewer()
{
    const filesources::TCommandServices& services = filesources::CommandServices();
    if (!services.showViewerByGlob)
    {
        ShowError("Function not supported!");
        return;
    }
    // Archive entries are passed over without a message, so a mixed selection still shows its
    // ordinary files.
    for (const int position : lsFoundedFiles->SelectedIndexes())
    {
        const TFindResult& result = m_found.Get(m_found.Shown()[static_cast<size_t>(position)]);
        if (FoundItemKind(result) != fikArchiveEntry)
            services.showViewerByGlob(result.Name);
    }
}

void TfrmFindDlg::cm_GoToFile(bool close)
{
    const int entry = CurrentEntry();
    if (entry < 0 || !m_mainWindow)
        return;
    // Only going for good ends the search. With `close` false, as for the Space key, it carries on
    // and the window stays open.
    if (close)
        StopSearch();
    const TFindResult& result = m_found.Get(entry);
    commands::IMainFileView& view = m_mainWindow->ActiveFrame();
    if (FoundItemKind(result) == fikArchiveEntry)
    {
        // An archive entry is named as archive, "/", path inside: "C:\a.zip/docs\x.txt" splits
        // into "C:\a.zip" and "\docs\x.txt", so the folder opened is "\docs\" and the file
        // "x.txt". Without a "/" the whole name is the archive and the inner path is empty.
        const size_t slash = result.Name.find('/');
        const std::string archive = result.Name.substr(0, slash);
        const std::string inner = slash == std::string::npos ? std::string() : "\\" + result.Name.substr(slash + 1);
        filesources::IArchiveFileSourceRef source = filesources::TWcxArchiveFileSource::CreateByArchiveName(
            filesources::TFileSystemFileSource::GetSharedInstance(), archive, true);
        if (!source)
        {
            ShowError("Function not supported!");
            return;
        }
        view.AddFileSource(source, FolderOf(inner));
        view.SetActiveFile(NameOf(inner));
    }
    else
    {
        // A result can be a file or a folder, and may have vanished since the search; the window
        // stays open in that case.
        if (!foundation::FileExists(result.Name) && !foundation::DirectoryExists(result.Name))
        {
            ShowError("Object does not exist!\n" + result.Name);
            return;
        }
        view.ChooseFileSystemFileSource(FolderOf(result.Name));
        view.SetActiveFile(NameOf(result.Name));
    }
    // The main window comes forward before this one closes.
    if (Form* main = Application::Instance().MainForm())
        main->BringToFront();
    if (close)
        Close();
}

void TfrmFindDlg::cm_FeedToListbox()
{
    StopSearch();
    if (!m_mainWindow)
        return;
    TFeedBuilders builders;
    builders.fromDisk = [](const std::string& path) -> std::unique_ptr<filesources::TFile>
    { return filesources::TFileSystemFileSource::CreateFileFromDisk(path); };
    // Set only when the window was prepared for an archive. It needs result.Header, which it reads
    // without a test. The leading "\" makes the inner path start at the archive's root, so an
    // entry at the top gets the folder "\".
    if (m_archiveModule)
        builders.fromArchive = [](const TFindResult& result) -> std::unique_ptr<filesources::TFile>
        {
            const size_t slash = result.Name.find('/');
            const std::string inner = slash == std::string::npos ? result.Name : result.Name.substr(slash + 1);
            return filesources::TWcxArchiveFileSource::CreateFile(FolderOf("\\" + inner), *result.Header);
        };
    TFeedTree feed = BuildFeedTree(m_found, builders, m_duplicatesSearch);
    rtl::RefPtr<filesources::TSearchResultFileSource> source(new filesources::TSearchResultFileSource());
    // The results keep the source they were searched in, or the file system if the window has
    // none. The explicit conversion gives both branches of the choice the same type.
    const filesources::IFileSourceRef searched =
        m_fileSource ? m_fileSource
                     : filesources::IFileSourceRef(filesources::TFileSystemFileSource::GetSharedInstance());
    source->AddList(feed.tree, searched);
    commands::IMainNotebook* notebook = m_mainWindow->ActiveNotebook();
    if (!notebook)
        return;
    commands::IMainFileViewPage& page = notebook->NewPage(m_mainWindow->ActiveFrame());
    commands::IMainFileView* view = page.FileView();
    if (view && m_duplicatesSearch)
    {
        if (view->ViewKind() != commands::TFileViewKind::Columns)
        {
            page.SetFileViewCloneAs(*view, commands::TFileViewKind::Columns, {});
            // The page has replaced its view by one with columns, so the pointer is fetched again
            // and the old one must not be used.
            view = page.FileView();
        }
        // A narrow or unmeasured panel counts as 300 wide, so the columns never come out too thin
        // to read.
        const int width = std::max(300, m_mainWindow->PanelScreenBounds(m_mainWindow->SelectedPanel()).Width());
        view->SetPrivateColumnSet(DuplicatesColumnSet(width));
        fileviews::TFileSortings sortings;
        // The order of the two calls is the order of precedence: names are compared only between
        // files with the same variant value.
        fileviews::AddSorting(sortings, filesources::fsfVariant, fileviews::sdAscending);
        fileviews::AddSorting(sortings, filesources::fsfName, fileviews::sdAscending);
        view->SetSorting(sortings);
    }
    if (view)
    {
        // Columns and sorting are already in place, so the list is laid out by them from the
        // start.
        view->AddFileSource(source, source->GetRootDir({}));
        view->SetFlatView(true);
        if (view->CanFocus())
            view->SetFocus();
    }
    page.MakeActive();
    // Reported last, with the page already active, so the user sees what could be listed behind
    // the message.
    if (feed.left > 0)
        ShowError(
            rtl::Format("%d found files could not be listed: they no longer exist or cannot be read.", {feed.left}));
    Close();
}

void TfrmFindDlg::cm_FreeFromMem()
{
    StopSearch();
    std::vector<TfrmFindDlg*>& windows = FindWindowList();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    // Has to be set before Close(), which otherwise just hides a window that has been searching.
    m_freeOnClose = true;
    Close();
}

} // namespace search
