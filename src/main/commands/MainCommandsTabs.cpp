// The main window's commands on the tabs of the file panels: new, close, step, move, list, activate,
// lock, save and load to a tab file, and the runs over whole tab sets that close tabs.
#include "config/ConfigFiles.h"
#include "config/FavoriteTabs.h"
#include "filesources/FileSourceUtil.h"
#include "foundation/PathUtils.h"
#include "foundation/XmlConfig.h"
#include "main/commands/MainCommands.h"
#include "platform/rtl/Format.h"

#include <charconv>
#include <iterator>

namespace commands
{
namespace
{

const foundation::ResourceString rsMsgCloseAllInactiveTabs{"ulng.rsmsgcloseallinactivetabs",
                                                           "Remove all inactive tabs?"};
const foundation::ResourceString rsMsgFileNotFound{"ulng.rsmsgfilenotfound", "File \"%s\" not found."};
const foundation::ResourceString rsMsgErrERead{"ulng.rsmsgerreread", "Error reading from file"};
const foundation::ResourceString rsMsgErrEWrite{"ulng.rsmsgerrewrite", "Error writing to file"};

// Shared by saving and loading; if the two used different paths, a saved file would load as having
// no tabs.
constexpr std::string_view kOpenedTabsPath = "Tabs/OpenedTabs";

// The message of a failed file access: what failed, the file, and the system's words when it gave some.
std::string FileErrorText(std::string_view what, std::string_view fileName, std::string_view reason)
{
    // With "Error reading from file", the name a.tab and the reason "denied" the text is: Error
    // reading from file "a.tab": and then "denied" on a new line. Without a reason it ends after
    // the closing quote.
    std::string text = std::string(what) + " \"" + std::string(fileName) + "\"";
    if (!reason.empty())
        text += ":\n" + std::string(reason);
    return text;
}

// A decimal integer with an optional sign and nothing else; `fallback` otherwise.
int DecimalOr(std::string_view text, int fallback)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a minus sign but not a plus, so the plus is stepped over by hand.
    if (first != last && *first == '+')
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Digits followed by anything else and numbers too large for an int also give the fallback:
    // "12" is 12, while "12x" and "99999999999" are not numbers here.
    return first == last || error != std::errc() || end != last ? fallback : value;
}

// The tab-set words of the load command; an unknown word leaves the value.
void ReadTabsPanelWord(std::string_view word, int32_t& code)
{
    // The position in kTabsPanelWords is itself the code, so the order of that table must agree
    // with the kTabs constants.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(config::kTabsPanelWords)); ++i)
        if (word == config::kTabsPanelWords[i])
            code = i;
}

// Tells whether a side of the tab file holds at least one "Tab" element. A null node or a missing
// side counts as none, and the tree is only searched, not extended.
bool HasSavedTabs(const foundation::TXmlConfig& config, const xml::Element* node, std::string_view side)
{
    const xml::Element* tabs = node != nullptr ? config.LocateNode(node, side, false) : nullptr;
    for (const xml::Node* child = tabs != nullptr ? tabs->FirstChild() : nullptr; child != nullptr;
         child = child->NextSibling())
        if (child->IsElement() && child->AsElement()->Name() == "Tab")
            return true;
    return false;
}

// ClosedWithAll also means that this page is gone; it merely carries an answer for the pages after
// it.
bool IsClosed(TRemovePageResult result)
{
    return result == TRemovePageResult::Closed || result == TRemovePageResult::ClosedWithAll;
}

// What a locked page's question answered, for the pages that follow: Cancel stops the run, All closes
// the remaining locked pages without asking.
void NoteRemoveResult(TRemovePageResult result, bool& abort, TLockedTabConfirm& confirmLocked)
{
    // Both values are the caller's own variables. They outlive one notebook, so an answer given in
    // the first panel still holds in the second.
    if (result == TRemovePageResult::Cancelled)
        abort = true;
    else if (result == TRemovePageResult::ClosedWithAll)
        confirmLocked = TLockedTabConfirm::Never;
}

// A page without a view yields an empty path.
std::string PagePath(const IMainFileViewPage& page)
{
    const IMainFileView* view = page.FileView();
    return view != nullptr ? view->GetCurrentPath() : std::string();
}

} // namespace

void TMainCommands::cm_NewTab(const TCommandParams&)
{
    if (IMainNotebook* notebook = m_mainWindow.ActiveNotebook())
        DoNewTab(*notebook);
}

void TMainCommands::cm_RenameTab(const TCommandParams&)
{
    IMainNotebook* notebook = m_mainWindow.ActiveNotebook();
    if (IMainFileViewPage* page = notebook != nullptr ? notebook->ActivePage() : nullptr)
        DoRenameTab(*page);
}

void TMainCommands::cm_CloseTab(const TCommandParams&)
{
    if (IMainNotebook* notebook = m_mainWindow.ActiveNotebook())
        DoCloseTab(*notebook, notebook->ActivePageIndex());
}

// The question comes before any panel is touched, and any answer but Yes ends the command. The
// active tab of each panel is kept.
void TMainCommands::cm_CloseAllTabs(const TCommandParams& params)
{
    if (m_mainWindow.TabOptionSet(TTabOption::ConfirmCloseAll) &&
        m_mainWindow.MsgYesNoBox(rsMsgCloseAllInactiveTabs.Text(), true) != TMsgAnswer::Yes)
        return;
    DoForAllTabs(params, &TMainCommands::CloseAllTabsOfNotebook);
}

void TMainCommands::cm_CloseDuplicateTabs(const TCommandParams& params)
{
    DoForAllTabs(params, &TMainCommands::CloseDuplicateTabsOfNotebook);
}

// Wraps around: with three tabs and the last one active, (2 + 1) % 3 gives 0. Leaving early below
// two tabs also keeps the remainder from dividing by zero.
void TMainCommands::cm_NextTab(const TCommandParams&)
{
    IMainNotebook* notebook = m_mainWindow.ActiveNotebook();
    if (notebook == nullptr || notebook->PageCount() < 2)
        return;
    if (IMainFileViewPage* page = notebook->GetPage((notebook->ActivePageIndex() + 1) % notebook->PageCount()))
        page->MakeActive();
}

void TMainCommands::cm_PrevTab(const TCommandParams&)
{
    IMainNotebook* notebook = m_mainWindow.ActiveNotebook();
    if (notebook == nullptr || notebook->PageCount() < 2)
        return;
    const int count = notebook->PageCount();
    // The count is added before the remainder because C++ gives a negative remainder for a
    // negative number: with tab 0 of 3 active, (0 + 3 - 1) % 3 is 2, where (0 - 1) % 3 would be
    // -1.
    if (IMainFileViewPage* page = notebook->GetPage((notebook->ActivePageIndex() + count - 1) % count))
        page->MakeActive();
}

// Moving does not wrap, unlike stepping: the first tab stays where it is, as does the last one in
// cm_MoveTabRight.
void TMainCommands::cm_MoveTabLeft(const TCommandParams&)
{
    IMainNotebook* notebook = m_mainWindow.ActiveNotebook();
    if (notebook == nullptr)
        return;
    const int index = notebook->ActivePageIndex();
    if (index > 0)
        notebook->MovePage(index, index - 1);
}

void TMainCommands::cm_MoveTabRight(const TCommandParams&)
{
    IMainNotebook* notebook = m_mainWindow.ActiveNotebook();
    if (notebook == nullptr)
        return;
    const int index = notebook->ActivePageIndex();
    if (index >= 0 && index < notebook->PageCount() - 1)
        notebook->MovePage(index, index + 1);
}

// Builds the menu of one panel's tabs. Each entry carries its page index as the tag that
// TabsMenuItemClick later receives.
void TMainCommands::cm_ShowTabsList(const TCommandParams& params)
{
    IMainNotebook* notebook = NotebookOfSide(ReadSideParam(params));
    if (notebook == nullptr)
        return;
    // Menu and notebook are kept in members because the click arrives in a separate call, which
    // gets nothing but the tag.
    m_tabsMenu.clear();
    m_tabsMenuNotebook = notebook;
    const bool asterisk = m_mainWindow.TabOptionSet(TTabOption::LockedTabsWithAsterisk);
    for (int i = 0; i < notebook->PageCount(); ++i)
    {
        const IMainFileViewPage* page = notebook->GetPage(i);
        std::string caption = page->Caption();
        // With the option on, one leading asterisk is taken off a locked tab's caption. An
        // unlocked tab keeps an asterisk that belongs to its own name.
        if (asterisk && page->LockState() != TTabLockState::Normal && caption.starts_with('*'))
            caption.erase(0, 1);
        m_tabsMenu.push_back({std::move(caption), i});
    }
    // The menu opens at the lower left corner of the active tab's header.
    const framework::Rect header = notebook->TabScreenBounds(notebook->ActivePageIndex());
    m_mainWindow.PopupTabsMenu(m_tabsMenu, {header.left, header.bottom});
}

// The tag counts in the notebook remembered by cm_ShowTabsList, which need not be the active one.
// Before a list has been shown there is no notebook and the click is ignored.
void TMainCommands::TabsMenuItemClick(int tag)
{
    if (m_tabsMenuNotebook == nullptr)
        return;
    if (IMainFileViewPage* page = m_tabsMenuNotebook->GetPage(tag))
        page->MakeActive();
}

// Tabs are numbered from 1 for the user and from 0 inside: index=3 activates page 2. With four
// tabs, index=-1 gives page 3.
void TMainCommands::cm_ActivateTabByIndex(const TCommandParams& params)
{
    if (params.empty())
        return;
    int number = 0;
    for (const std::string& param : params)
    {
        std::string value;
        // A value that is not a number means the first tab, whereas a missing "index" leaves 0 and
        // so means the last. The last "index" given wins.
        if (GetParamValue(param, "index", value))
            number = DecimalOr(value, 1);
    }
    IMainNotebook* notebook = NotebookOfSide(ReadSideParam(params));
    if (notebook == nullptr)
        return;
    // -1 and 0 (also no "index") name the last tab; lower numbers none.
    const int index = number == -1 || number == 0 ? notebook->PageCount() - 1 : number - 1;
    if (IMainFileViewPage* page = notebook->GetPage(index))
        page->MakeActive();
}

// Two forms are accepted. If the first parameter contains an equals sign, all are read as
// name=value pairs; otherwise the first is the whole file name and the others are ignored.
void TMainCommands::cm_SaveTabs(const TCommandParams& params)
{
    std::string fileName;
    // Starts from the user's setting, which "savedirhistory" overrides for this one save.
    bool saveDirHistory = m_mainWindow.SaveDirHistorySetting();
    if (!params.empty() && params.front().find('=') != std::string::npos)
    {
        for (const std::string& param : params)
        {
            GetParamValue(param, "filename", fileName);
            GetParamBoolValue(param, "savedirhistory", saveDirHistory);
        }
    }
    else if (!params.empty())
    {
        fileName = params.front();
    }
    // The dialog is used when no name was given. If it is cancelled, nothing is written and no
    // message appears.
    if (fileName.empty() && !m_mainWindow.AskTabsFileName(true, fileName))
        return;
    config::IFavoriteTabsHost* host = m_mainWindow.TabsHost();
    config::IConfigFiles* files = m_mainWindow.TabFiles();
    if (host == nullptr || files == nullptr)
    {
        m_mainWindow.MsgWarning(rsMsgNotAvailableYet.Text());
        return;
    }
    // The whole tree is built in memory before the file is touched. Panel 0 is the left one and 1
    // the right one, as in cm_LoadTabs.
    foundation::TXmlConfig config;
    xml::Element* node = config.LocateNode(config.GetRootNode(), kOpenedTabsPath, true);
    host->SaveTabsXml(config, node, 0, saveDirHistory);
    host->SaveTabsXml(config, node, 1, saveDirHistory);
    std::string reason;
    bool written = false;
    // Writing can fail by returning false or by throwing. Both ways leave `written` false and end
    // in the one message below, with whatever reason there is.
    try
    {
        written = files->WriteFile(fileName, config.SaveToString());
        if (!written)
            reason = files->LastErrorMessage();
    }
    catch (const std::exception& e)
    {
        reason = e.what();
    }
    if (!written)
        m_mainWindow.MsgError(FileErrorText(rsMsgErrEWrite.Text(), fileName, reason));
}

// Takes the same two parameter forms as cm_SaveTabs. By default each saved side goes back to its
// own panel and no present tabs are kept; "loadleftto", "loadrightto" and "keep" change that.
void TMainCommands::cm_LoadTabs(const TCommandParams& params)
{
    std::string fileName;
    int32_t leftTo = config::kTabsLeft;
    int32_t rightTo = config::kTabsRight;
    int32_t keep = config::kTabsNone;
    // Remembered before anything is loaded, because loading may change which panel is selected.
    const TFilePanelSelect selected = m_mainWindow.SelectedPanel();
    const bool keyed = !params.empty() && params.front().find('=') != std::string::npos;
    if (keyed)
    {
        for (const std::string& param : params)
        {
            std::string value;
            if (GetParamValue(param, "filename", value))
                fileName = value;
            else if (GetParamValue(param, "loadleftto", value))
                ReadTabsPanelWord(value, leftTo);
            else if (GetParamValue(param, "loadrightto", value))
                ReadTabsPanelWord(value, rightTo);
            else if (GetParamValue(param, "keep", value))
                ReadTabsPanelWord(value, keep);
        }
    }
    else if (!params.empty())
    {
        fileName = params.front();
    }

    // Every way out from here on calls this, so that the panel selected before the command is
    // selected and focused again even after a cancel or an error.
    const auto reselect = [&]
    {
        m_mainWindow.SetSelectedPanel(selected);
        FocusActiveFrame();
    };
    if (fileName.empty() && !m_mainWindow.AskTabsFileName(false, fileName))
    {
        reselect();
        return;
    }
    config::IFavoriteTabsHost* host = m_mainWindow.TabsHost();
    config::IConfigFiles* files = m_mainWindow.TabFiles();
    if (host == nullptr || files == nullptr)
    {
        m_mainWindow.MsgWarning(rsMsgNotAvailableYet.Text());
        reselect();
        return;
    }
    // Must run while the panels still hold their present tabs; after the load below they would
    // show those of the file.
    if (config::TFavoriteTabsList* favorites = m_mainWindow.FavoriteTabs())
        favorites->ResaveLastLoaded();

    // A file that is missing or can't be read would load as no tabs at all and close the panels'
    // tabs: it is reported and nothing changes.
    foundation::TXmlConfig config;
    // Collects a failure from either way of failing; while it is empty the file counts as read.
    // The message is shown after the try block, before any tab is changed.
    std::string error;
    try
    {
        if (!files->FileExists(fileName))
            error = rtl::Format(rsMsgFileNotFound.Text(), {fileName});
        else
            config::LoadXmlFile(*files, config, fileName);
    }
    catch (const std::exception& e)
    {
        error = FileErrorText(rsMsgErrERead.Text(), fileName, e.what());
    }
    if (!error.empty())
    {
        m_mainWindow.MsgError(error);
        reselect();
        return;
    }
    // Looked up without creating it. If the file has no such node, both tests below fail and the
    // panels keep their tabs.
    const xml::Element* node = config.LocateNode(config.GetRootNode(), kOpenedTabsPath, false);
    config::TTabsCleared cleared = 0;
    // Each side is loaded only if it has saved tabs: a file with tabs under "Left" alone runs the
    // first load and skips the second.
    if (HasSavedTabs(config, node, "Left"))
        host->LoadTabsXml(config, node, 0, leftTo, keep, cleared);
    if (HasSavedTabs(config, node, "Right"))
        host->LoadTabsXml(config, node, 1, rightTo, keep, cleared);
    reselect();
}

// Does nothing when there is no active notebook or page. The four commands below differ only in
// the state they pass.
void TMainCommands::SetActiveTabLockState(TTabLockState lockState)
{
    IMainNotebook* notebook = m_mainWindow.ActiveNotebook();
    if (IMainFileViewPage* page = notebook != nullptr ? notebook->ActivePage() : nullptr)
        page->SetLockState(lockState);
}

void TMainCommands::cm_SetTabOptionNormal(const TCommandParams&)
{
    SetActiveTabLockState(TTabLockState::Normal);
}

void TMainCommands::cm_SetTabOptionPathLocked(const TCommandParams&)
{
    SetActiveTabLockState(TTabLockState::PathLocked);
}

void TMainCommands::cm_SetTabOptionPathResets(const TCommandParams&)
{
    SetActiveTabLockState(TTabLockState::PathResets);
}

void TMainCommands::cm_SetTabOptionDirsInNewTab(const TCommandParams&)
{
    SetActiveTabLockState(TTabLockState::DirsInNewTab);
}

// Clones the view into a new page and then moves the clone to the path, so the original view stays
// where it is. The page is returned without being activated; that is left to the caller.
IMainFileViewPage& TMainCommands::OpenNewTabAt(IMainNotebook& notebook, const IMainFileView& view,
                                               std::string_view path)
{
    IMainFileViewPage& page = notebook.NewPage(view);
    if (IMainFileView* clone = page.FileView())
    {
        // Search results list files of many folders: the tab shows the real folder instead.
        if (m_mainWindow.IsMultiList(clone->GetFileSource()))
            clone->ChooseFileSystemFileSource(path);
        else
            clone->SetCurrentPath(path);
    }
    return page;
}

// What the new tab shows depends on the entry under the cursor. The cases are tested in a fixed
// order, and each of them sets `page`, which the last step relies on.
void TMainCommands::cm_OpenDirInNewTab(const TCommandParams&)
{
    IMainNotebook* notebook = m_mainWindow.ActiveNotebook();
    if (notebook == nullptr)
        return;
    const IMainFileView& view = m_mainWindow.ActiveFrame();
    // A copy of its own, so the entry's data does not depend on the view while pages are being
    // added.
    const std::unique_ptr<filesources::TFile> file = view.CloneActiveFile();
    IMainFileViewPage* page = nullptr;
    // With no entry under the cursor the tab simply repeats the current path.
    if (!file)
    {
        page = &OpenNewTabAt(*notebook, view, view.GetCurrentPath());
    }
    else if (!file->IsNameValid())
    {
        // An entry without a valid name stands for the way up: the clone starts in the same place
        // and goes to its parent.
        page = &notebook->NewPage(view);
        if (IMainFileView* clone = page->FileView())
            clone->ChangePathToParent(true);
    }
    else if (file->IsDirectory() || file->IsLinkToDirectory())
    {
        // Folders are tested before archives, so a folder does not reach the archive test whatever
        // it is called. A link to a folder opens by the link's own path.
        page = &OpenNewTabAt(*notebook, view, file->GetFullPath());
    }
    else if (filesources::FileIsArchive(file->GetFullPath()))
    {
        // The clone stays in the folder that holds the archive and enters it from there, so no
        // path is set first.
        page = &notebook->NewPage(view);
        if (IMainFileView* clone = page->FileView())
            clone->ChooseArchive(*file);
    }
    else
    {
        // An ordinary file opens its folder with the cursor on it: for /docs/a.txt the tab shows
        // /docs with a.txt active.
        page = &OpenNewTabAt(*notebook, view, file->GetPath());
        if (IMainFileView* clone = page->FileView())
            clone->SetActiveFile(file->GetName());
    }
    if (m_mainWindow.TabOptionSet(TTabOption::NewTabInForeground))
        page->MakeActive();
}

// Reads the parameters shared by the commands that run over tab sets. All three results are set to
// defaults first, so the caller's earlier values don't matter and an unknown word leaves the
// default.
void TMainCommands::ReadTabSetParams(const TCommandParams& params, TTabSet& side, bool& doLocked,
                                     TLockedTabConfirm& confirmLocked)
{
    side = TTabSet::Active;
    doLocked = false;
    confirmLocked = TLockedTabConfirm::BySetting;
    if (!params.empty() && params.front().find('=') != std::string::npos)
    {
        for (const std::string& param : params)
        {
            std::string value;
            bool flag = false;
            if (GetParamValue(param, "side", value))
            {
                // The comparison is case-sensitive, and a word not listed here leaves the side as
                // it was.
                if (value == "left")
                    side = TTabSet::Left;
                else if (value == "right")
                    side = TTabSet::Right;
                else if (value == "active")
                    side = TTabSet::Active;
                else if (value == "inactive")
                    side = TTabSet::Inactive;
                else if (value == "both")
                    side = TTabSet::Both;
            }
            else if (GetParamBoolValue(param, "confirmlocked", flag))
            {
                // Three states result: a true value asks for every locked tab, a false one for
                // none, and leaving the parameter out follows the user's setting.
                confirmLocked = flag ? TLockedTabConfirm::Always : TLockedTabConfirm::Never;
            }
            else
            {
                GetParamBoolValue(param, "dolocked", doLocked);
            }
        }
        return;
    }
    // The bare form names the side and nothing more, so locked tabs keep the defaults: doLocked
    // false and confirmation by setting. No parameter or another word means the active panel.
    const std::string first = params.empty() ? std::string() : params.front();
    if (first == "LeftTabs")
        side = TTabSet::Left;
    else if (first == "RightTabs")
        side = TTabSet::Right;
    else if (first == "InactiveTabs")
        side = TTabSet::Inactive;
    else if (first == "BothTabs")
        side = TTabSet::Both;
}

// Runs one procedure over the chosen notebooks, then restores the selected panel and the focus.
// The procedure is a member function taking a notebook, the abort flag and the treatment of locked
// tabs.
void TMainCommands::DoForAllTabs(const TCommandParams& params, TTabsProcedure procedure)
{
    m_tabsPageLimit = -1;
    const TFilePanelSelect selected = m_mainWindow.SelectedPanel();
    TTabSet side = TTabSet::Active;
    bool doLocked = false;
    TLockedTabConfirm confirmLocked = TLockedTabConfirm::BySetting;
    ReadTabSetParams(params, side, doLocked, confirmLocked);
    // Shared by both runs of Both, as confirmLocked is. Cancel in the left panel therefore also
    // ends the loop of the right one before its first page, and All given on the left spares the
    // questions on the right.
    bool abort = false;
    const auto run = [&](IMainNotebook* notebook)
    {
        if (notebook != nullptr)
            (this->*procedure)(*notebook, abort, doLocked, confirmLocked);
    };
    switch (side)
    {
    case TTabSet::Left:
        run(m_mainWindow.LeftNotebook());
        break;
    case TTabSet::Right:
        run(m_mainWindow.RightNotebook());
        break;
    case TTabSet::Active:
        run(m_mainWindow.ActiveNotebook());
        break;
    case TTabSet::Inactive:
        run(m_mainWindow.NotActiveNotebook());
        break;
    case TTabSet::Both:
    {
        IMainNotebook* right = m_mainWindow.RightNotebook();
        // Counted before the left run, so pages that this run might add to the right panel are not
        // included in the limit.
        const int rightCount = right != nullptr ? right->PageCount() : 0;
        run(m_mainWindow.LeftNotebook());
        m_tabsPageLimit = rightCount;
        run(right);
        break;
    }
    }
    // The limit holds for the right-hand run alone; -1 stands for none.
    m_tabsPageLimit = -1;
    m_mainWindow.SetSelectedPanel(selected);
    FocusActiveFrame();
}

void TMainCommands::CloseAllTabsOfNotebook(IMainNotebook& notebook, bool& abort, bool doLocked,
                                           TLockedTabConfirm& confirmLocked)
{
    // Going from the end means that a removal shifts only pages already dealt with. The active
    // index is read anew each time because it moves: with four tabs and tab 2 active, 3 goes, 2 is
    // skipped, 1 goes and the active tab becomes 1, then 0 goes.
    for (int i = notebook.PageCount() - 1; i >= 0 && !abort; --i)
    {
        if (i == notebook.ActivePageIndex())
            continue;
        NoteRemoveResult(m_mainWindow.RemovePage(notebook, i, doLocked, confirmLocked, true), abort, confirmLocked);
    }
}

// Compares each page with all those before it and closes one of every pair with the same path, as
// far as the locks allow. Afterwards it returns to a tab with the path that was active at the
// start.
void TMainCommands::CloseDuplicateTabsOfNotebook(IMainNotebook& notebook, bool& abort, bool doLocked,
                                                 TLockedTabConfirm& confirmLocked)
{
    const IMainFileViewPage* activePage = notebook.ActivePage();
    // Kept as a string, since the active page itself may be closed as a duplicate.
    const std::string activePath = activePage != nullptr ? PagePath(*activePage) : std::string();
    for (int n = notebook.PageCount() - 1; n >= 1 && !abort; --n)
    {
        for (int m = n - 1; m >= 0 && !abort; --m)
        {
            const IMainFileViewPage* later = notebook.GetPage(n);
            const IMainFileViewPage* earlier = notebook.GetPage(m);
            if (later == nullptr || earlier == nullptr ||
                !foundation::FileNamesEqual(PagePath(*later), PagePath(*earlier)))
                continue;
            // An unlocked page goes before a locked one, an untitled one before a titled one, else the later.
            const bool laterLocked = later->LockState() != TTabLockState::Normal;
            const bool earlierLocked = earlier->LockState() != TTabLockState::Normal;
            const bool laterTitled = !later->PermanentTitle().empty();
            const bool earlierTitled = !earlier->PermanentTitle().empty();
            // The later page goes unless a rule below spares it. A lock outweighs a title: a
            // locked, untitled later page stays and an unlocked, titled earlier one goes.
            int victim = n;
            if (laterLocked != earlierLocked)
                victim = laterLocked ? m : n;
            else if (laterTitled != earlierTitled)
                victim = laterTitled ? m : n;
            // The victim is locked only when both pages are. Unlocked victims close without a
            // question; locked ones need doLocked, and otherwise NothingDone leaves both in place.
            TRemovePageResult result = TRemovePageResult::NothingDone;
            if (!(victim == n ? laterLocked : earlierLocked))
                result = m_mainWindow.RemovePage(notebook, victim, false, TLockedTabConfirm::Never, false);
            else if (doLocked)
                result = m_mainWindow.RemovePage(notebook, victim, true, confirmLocked, true);
            NoteRemoveResult(result, abort, confirmLocked);
            if (!IsClosed(result))
                continue;
            // The page being compared is gone, so the inner loop has nothing left to compare; the
            // outer loop goes on with the page before it.
            if (victim == n)
                break;
            // Closing an earlier page moved the later one down by one place.
            --n;
        }
    }
    const IMainFileViewPage* nowActive = notebook.ActivePage();
    // If the active tab already shows the starting path, it stays, even when other tabs with that
    // path remain.
    if (nowActive == nullptr || foundation::FileNamesEqual(PagePath(*nowActive), activePath))
        return;
    // The active page was closed in favour of its twin, so the first page with the same path takes
    // its place. This also runs after Cancel, which may come when some pages are already closed.
    for (int i = 0; i < notebook.PageCount(); ++i)
    {
        IMainFileViewPage* page = notebook.GetPage(i);
        if (page != nullptr && foundation::FileNamesEqual(PagePath(*page), activePath))
        {
            page->MakeActive();
            return;
        }
    }
}

} // namespace commands
