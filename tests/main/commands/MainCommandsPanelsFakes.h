// Fakes of a main window with two panels of tabs for the view-mode, sorting and tab commands: every
// page owns its own view, the notebooks really add, move and remove pages, and the window closes
// pages and answers locked-tab questions as a script says.
#pragma once

#include "MainCommandsFakes.h"
#include "config/ConfigFiles.h"
#include "config/FavoriteTabs.h"

#include <deque>

namespace commands::fakes
{

class TPanelNotebook;

// Extends the basic fake with the state that view modes, flat view and tabs need. Reloads, flat
// view changes and moves to the parent are recorded in `events`, while a change of the column set
// shows only in the field.
class TPanelView : public TFakeView
{
public:
    TFileViewKind ViewKind() const override { return kind; }
    std::string ColumnSetName() const override { return columnSet; }
    // An unknown name leaves the current set in place, so a test can see a rejected name by the
    // old one still being there.
    void SetColumnSet(std::string_view name) override
    {
        // A columns view takes only a set that exists.
        if (name == "Default" || name == "Mine" || name == "Other")
            columnSet = name;
    }
    bool FlatView() const override { return flat; }
    void SetFlatView(bool value) override
    {
        flat = value;
        // Recorded on every call, even if the value was already the same.
        events.push_back(value ? "flat on" : "flat off");
    }
    void Reload() override { events.push_back("reload"); }
    void ChangePathToParent(bool allowChangingFileSource) override
    {
        // The flag is part of the text, so "up" and "up leaving source" tell whether the command
        // allowed the view to go out of its file source.
        events.push_back(std::string("up") + (allowChangingFileSource ? " leaving source" : ""));
    }
    std::unique_ptr<TFiles> CloneSelectedFiles() const override
    {
        auto files = std::make_unique<TFiles>(path);
        // Each file is cloned, so the returned list stays usable after the view or its selection
        // is gone.
        for (const auto& file : selection)
            files->Add(file->Clone());
        return files;
    }
    bool Focused() const override { return focused; }
    bool ChooseArchive(const TFile& file) override
    {
        events.push_back("archive " + file.GetFullPath());
        return true;
    }
    void AddFileSource(const IFileSourceRef& fileSource, std::string_view newPath) override
    {
        // The basic fake still does its own part; this class only remembers which source was
        // handed over last.
        TFakeView::AddFileSource(fileSource, newPath);
        entered = fileSource;
    }

    // A copy as a clone constructor makes it: the location, the order and the class, not the events.
    std::unique_ptr<TPanelView> Clone(TFileViewKind newKind, std::string_view newColumnSet) const
    {
        // Flat view, focus and `entered` are not copied, so a clone starts with their defaults.
        // The caller chooses the kind and the column set, which lets the same code serve a plain
        // copy and a change of view mode.
        auto clone = std::make_unique<TPanelView>();
        clone->source = source;
        clone->path = path;
        clone->sortings = sortings;
        clone->kind = newKind;
        clone->columnSet = newColumnSet;
        // The file under the cursor is optional, and the clone gets its own copy because the
        // original view may be freed right afterwards.
        if (active)
            clone->active = active->Clone();
        return clone;
    }

    TFileViewKind kind = TFileViewKind::Columns;
    std::string columnSet;
    bool flat = false;
    bool focused = false;
    IFileSourceRef entered;
};

// Owns exactly one view at a time. Any command that replaces it makes earlier pointers and
// references to the old view invalid, while the page itself stays where it is.
class TPanelPage : public IMainFileViewPage
{
public:
    TPanelPage(TPanelNotebook& notebook, std::unique_ptr<TPanelView> view)
        : notebook(notebook)
        , view(std::move(view))
    {
        // `this->` is needed: the parameter has the same name as the member and has already been
        // moved from.
        this->view->page = this;
    }
    IMainFileView* FileView() const override { return view.get(); }
    TTabLockState LockState() const override { return lockState; }
    void SetLockState(TTabLockState state) override { lockState = state; }
    // The view's present path is returned; the page stores no separate path at the time of
    // locking.
    std::string LockPath() const override { return view->path; }
    std::string PermanentTitle() const override { return title; }
    void SetPermanentTitle(std::string_view newTitle) override { title = newTitle; }
    std::string CurrentTitle() const override { return title.empty() ? view->path : title; }
    std::string Caption() const override { return (lockState != TTabLockState::Normal ? "*" : "") + CurrentTitle(); }
    void MakeActive() override;
    void SetFileViewCloneOf(const IMainFileView& source) override
    {
        // The clone is complete before SetView frees the old view, so `source` may be the very
        // view this page shows. The kind is kept but the column set starts out empty, unlike in
        // NewPage, which copies it.
        SetView(static_cast<const TPanelView&>(source).Clone(static_cast<const TPanelView&>(source).kind, {}));
    }
    void SetFileViewCloneAs(const IMainFileView& source, TFileViewKind kind, std::string_view columnSet) override
    {
        // As above, the clone exists before the old view goes, so a page can change its own view
        // to another kind.
        SetView(static_cast<const TPanelView&>(source).Clone(kind, columnSet));
    }
    TFileViewKind BackupViewKind() const override { return backupKind; }
    void SetBackupViewKind(TFileViewKind kind) override { backupKind = kind; }
    std::string BackupColumnSet() const override { return backupColumnSet; }
    void SetBackupColumnSet(std::string_view name) override { backupColumnSet = name; }

    void SetView(std::unique_ptr<TPanelView> newView)
    {
        // The old view is gone: a command that still used it would read freed memory under ASan.
        view = std::move(newView);
        // A new view does not know its page until this is set.
        view->page = this;
        // Counts replacements only, not the view the page was built with, so 0 means that the page
        // still has its first view.
        ++viewsMade;
    }

    TPanelNotebook& notebook;
    std::unique_ptr<TPanelView> view;
    TTabLockState lockState = TTabLockState::Normal;
    std::string title;
    TFileViewKind backupKind = TFileViewKind::None;
    std::string backupColumnSet;
    int viewsMade = 0;
};

class TPanelNotebook : public IMainNotebook
{
public:
    int PageCount() const override { return static_cast<int>(pages.size()); }
    int ActivePageIndex() const override { return activeIndex; }
    IMainFileViewPage* GetPage(int index) const override { return Page(index); }
    IMainFileViewPage* ActivePage() const override { return Page(activeIndex); }
    IMainFileViewPage& NewPage(const IMainFileView& view) override
    {
        const auto& source = static_cast<const TPanelView&>(view);
        // The page goes to the end of the list and the active index stays as it was.
        return Add(source.Clone(source.kind, source.columnSet));
    }
    void MovePage(int from, int to) override
    {
        log.push_back("move " + std::to_string(from) + " to " + std::to_string(to));
        // The page is taken out before it is put back, so `to` is its position in the finished
        // list. Moving 0 to 2 in A, B, C leaves B, C after the removal and then gives B, C, A.
        // Both indexes must be valid, as neither is checked.
        auto page = std::move(pages[static_cast<size_t>(from)]);
        pages.erase(pages.begin() + from);
        pages.insert(pages.begin() + to, std::move(page));
        // The moved page becomes the active one, whichever page was active before.
        activeIndex = to;
    }
    framework::Rect TabScreenBounds(int index) const override
    {
        // The bounds depend on the index alone, so a test can tell which tab a menu was placed at:
        // the tab with index 2 starts at x = 200.
        return framework::Rect::FromBounds(100 * index, 10, 90, 20);
    }

    TPanelPage* Page(int index) const
    {
        // An index out of range gives null, which RemovePage relies on to notice a page that does
        // not exist.
        return index >= 0 && index < PageCount() ? pages[static_cast<size_t>(index)].get() : nullptr;
    }
    TPanelPage& Add(std::unique_ptr<TPanelView> view)
    {
        pages.push_back(std::make_unique<TPanelPage>(*this, std::move(view)));
        return *pages.back();
    }
    TPanelPage& AddAt(std::string path, IFileSourceRef source)
    {
        auto view = std::make_unique<TPanelView>();
        view->path = std::move(path);
        view->source = std::move(source);
        return Add(std::move(view));
    }
    void Remove(int index)
    {
        pages.erase(pages.begin() + index);
        // Keeps the index on the same page when an earlier one goes: with three pages and 2
        // active, removing 0 makes it 1. Removing the active last page moves to the one before it,
        // and removing an active page in the middle leaves the index on its successor. Removing
        // the only page would leave -1.
        if (index < activeIndex || activeIndex >= PageCount())
            --activeIndex;
    }
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const auto& page : pages)
            paths.push_back(page->view->path);
        return paths;
    }

    std::vector<std::unique_ptr<TPanelPage>> pages;
    int activeIndex = 0;
    std::vector<std::string> log;
};

inline void TPanelPage::MakeActive()
{
    // The page does not store its index, since moving and removing pages would change it, so it
    // searches for itself by address.
    for (int i = 0; i < notebook.PageCount(); ++i)
        if (notebook.Page(i) == this)
            notebook.activeIndex = i;
}

// Writes one <Tab> with the page's path a page, and loads them back as new pages of the notebooks the
// destination names, emptying a notebook first unless the keep rule names it.
class TFakeTabsHost : public config::IFavoriteTabsHost
{
public:
    TFakeTabsHost(TPanelNotebook& left, TPanelNotebook& right, const int& selected, IFileSourceRef source)
        : m_left(left)
        , m_right(right)
        , m_selected(selected)
        , m_source(std::move(source))
    {
    }
    int SelectedPanel() const override { return m_selected; }
    void SetSelectedPanel(int) override {}
    void SaveTabsXml(foundation::TXmlConfig& config, xml::Element* node, int side, bool saveDirHistory) override
    {
        // The last argument allows the element to be created when saving; the loading code below
        // passes false and only looks it up.
        xml::Element* tabs = config.LocateNode(node, side == 0 ? "Left" : "Right", true);
        for (const std::string& path : (side == 0 ? m_left : m_right).Paths())
            config.WriteString(config.AppendNode(tabs, "Tab"), "Path", path);
        // Recorded after the writing, with the history flag as 0 or 1. The flag does not change
        // what is written.
        calls.push_back("save " + std::to_string(side) + " history=" + std::to_string(saveDirHistory));
    }
    void LoadTabsXml(const foundation::TXmlConfig& config, const xml::Element* node, int side, int32_t destination,
                     int32_t keep, config::TTabsCleared& cleared) override
    {
        calls.push_back("load " + std::to_string(side) + " to " + std::to_string(destination));
        // The code is turned into a set of bits, 1 for the left panel and 2 for the right, so one
        // call can fill one panel, both or neither. The selected panel is passed because a code
        // may depend on it.
        const unsigned panels = config::TabsPanelsOfCode(destination, m_selected);
        const unsigned kept = config::TabsPanelsOfCode(keep, m_selected);
        for (unsigned panel : {1u, 2u})
        {
            if ((panels & panel) == 0)
                continue;
            TPanelNotebook& notebook = panel == 1 ? m_left : m_right;
            // A panel is emptied at most once per `cleared`, which the caller carries from one
            // call to the next. If the tabs of both sides go to the left panel, the first call
            // empties it and the second adds to what the first loaded. A panel named by the keep
            // rule is not emptied at all.
            if ((cleared & panel) == 0 && (kept & panel) == 0)
                notebook.pages.clear();
            cleared |= panel;
            // The element is chosen by the side that was saved and the notebook by the
            // destination, so tabs saved on the left can end up in the right panel.
            const xml::Element* tabs = config.LocateNode(node, side == 0 ? "Left" : "Right", false);
            // Only elements become tabs; text or comments between them are skipped.
            for (const xml::Node* child = tabs->FirstChild(); child != nullptr; child = child->NextSibling())
                if (child->IsElement())
                    notebook.AddAt(config.ReadString(child->AsElement(), "Path", ""), m_source);
            // The former index may point past the end of the newly loaded pages, so the first page
            // becomes active.
            notebook.activeIndex = 0;
        }
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    config::TMenuItemModel* FavoriteTabsMenuItem() override { return nullptr; }
    void EnableAction(std::string_view, bool) override {}
    void MainMenuChanged() override {}

    std::vector<std::string> calls;

private:
    TPanelNotebook& m_left;
    TPanelNotebook& m_right;
    // A reference to the window's own field, so a change of panel made after construction is seen
    // here as well.
    const int& m_selected;
    IFileSourceRef m_source;
};

// Joins the two notebooks into a window that really changes its state. Commands act on the
// notebooks and views directly, and what they ask of the window itself is noted in `calls` or
// answered from the fields below.
class TPanelsWindow : public TFakeMainWindow
{
public:
    TPanelsWindow()
    {
        // Each side starts with one page, because the accessors for the active view dereference it
        // without a check.
        left.AddAt("C:\\left\\", local);
        right.AddAt("D:\\right\\", local);
    }

    TPanelNotebook& Selected() { return selected == 0 ? left : right; }
    TPanelNotebook& NotSelected() { return selected == 0 ? right : left; }
    TPanelView& ActiveView() { return *Selected().Page(Selected().activeIndex)->view; }
    TPanelView& ViewOf(TPanelNotebook& notebook) { return *notebook.Page(notebook.activeIndex)->view; }

    // The reference belongs to the page's present view and ends with it when the page gets a clone
    // or is removed.
    IMainFileView& ActiveFrame() override { return ActiveView(); }
    IMainFileView& NotActiveFrame() override { return ViewOf(NotSelected()); }
    IMainNotebook* ActiveNotebook() override { return &Selected(); }
    IMainNotebook* NotActiveNotebook() override { return &NotSelected(); }
    IMainFileView* FrameLeft() override { return &ViewOf(left); }
    IMainFileView* FrameRight() override { return &ViewOf(right); }
    IMainNotebook* LeftNotebook() override { return &left; }
    IMainNotebook* RightNotebook() override { return &right; }
    TFilePanelSelect SelectedPanel() const override { return static_cast<TFilePanelSelect>(selected); }
    void SetSelectedPanel(TFilePanelSelect panel) override
    {
        // The number is used as the panel throughout, with 0 as the left one, so Selected() and
        // this cast agree only while the enumerator for the left panel is 0.
        selected = static_cast<int>(panel);
        calls.push_back("select " + std::to_string(selected));
    }
    bool TabOptionSet(TTabOption option) const override { return tabOptions.contains(option); }
    void PopupTabsMenu(const std::vector<TTabsMenuEntry>& entries, framework::Point point) override
    {
        std::string text = "tabs menu at " + std::to_string(point.x) + "," + std::to_string(point.y);
        // Tag and caption of each entry go into one line in menu order, such as "tabs menu at
        // 100,30 [0 first] [1 second]".
        for (const TTabsMenuEntry& entry : entries)
            text += " [" + std::to_string(entry.tag) + " " + entry.caption + "]";
        calls.push_back(text);
    }
    bool SaveDirHistorySetting() const override { return saveDirHistory; }
    bool AskTabsFileName(bool save, std::string& fileName) override
    {
        // The suggested name is recorded before it can be overwritten, so a test sees what the
        // dialog was opened with.
        calls.push_back(std::string(save ? "save dialog" : "open dialog") + " at '" + fileName + "'");
        // On Cancel the caller's file name stays as it was.
        if (!dialogFileName)
            return false;
        fileName = *dialogFileName;
        return true;
    }
    config::IFavoriteTabsHost* TabsHost() override { return &tabsHost; }
    config::IConfigFiles* TabFiles() override { return &files; }
    bool SeparateTreeSetting() const override { return separateTree; }
    void StoreSeparateTreeSetting(bool value) override
    {
        separateTree = value;
        calls.push_back("store tree " + std::to_string(value));
    }
    void UpdateTreePanelVisibility() override { calls.push_back("tree visibility"); }
    void SyncTreeWithPath(std::string_view path) override { calls.push_back("sync tree " + std::string(path)); }
    // The panel counts as shown as soon as the setting is stored, without waiting for
    // UpdateTreePanelVisibility.
    bool IsTreePanelShown() const override { return separateTree; }
    void FocusTreeView() override { calls.push_back("focus tree"); }
    void DisableAutoLayout() override { calls.push_back("layout off"); }
    void EnableAutoLayout() override { calls.push_back("layout on"); }

    // Closes as the main window does: never the last page; a locked one only when allowed, after the
    // question the confirmation asks for, answered from `lockedAnswers` (Closed when it runs dry).
    TRemovePageResult RemovePage(IMainNotebook& notebook, int index, bool closeLocked, TLockedTabConfirm confirm,
                                 bool offerAll) override
    {
        auto& panel = static_cast<TPanelNotebook&>(notebook);
        // Built before anything is removed, so the name holds the index the command asked for,
        // such as "L1".
        const std::string name = std::string(&panel == &left ? "L" : "R") + std::to_string(index);
        TPanelPage* page = panel.Page(index);
        // Comes before the lock check, so the last page is never asked about, locked or not.
        if (page == nullptr || panel.PageCount() < 2)
            return TRemovePageResult::NothingDone;
        TRemovePageResult result = TRemovePageResult::Closed;
        if (page->lockState != TTabLockState::Normal)
        {
            // A locked page is left alone without a question, and the caller can tell this from
            // NothingDone.
            if (!closeLocked)
                return TRemovePageResult::Kept;
            // If neither condition holds, no question is recorded and the locked page is closed
            // just like an unlocked one.
            if (confirm == TLockedTabConfirm::Always ||
                (confirm == TLockedTabConfirm::BySetting && confirmLockedSetting))
            {
                calls.push_back("ask " + name + (offerAll ? " with All" : ""));
                if (!lockedAnswers.empty())
                {
                    // One answer is used up per question, so the script follows the order in which
                    // locked pages are asked about, across both panels.
                    result = lockedAnswers.front();
                    lockedAnswers.pop_front();
                }
            }
        }
        // Any other answer leaves the page in place and is passed back, so the command can decide
        // whether to go on.
        if (result == TRemovePageResult::Closed || result == TRemovePageResult::ClosedWithAll)
        {
            calls.push_back("close " + name);
            // Later pages move down by one, so after closing "L1" the former "L2" is reported as
            // "L1".
            panel.Remove(index);
        }
        return result;
    }

    TPanelNotebook left, right;
    int selected = 0;
    std::set<TTabOption> tabOptions;
    bool saveDirHistory = false;
    std::optional<std::string> dialogFileName; // none: Cancel
    config::TMemoryConfigFiles files;
    // Bound to the notebooks and to `selected`, so it works on the same pages the commands change.
    // It is declared after them because it is built from them.
    TFakeTabsHost tabsHost{left, right, selected, local};
    bool separateTree = false;
    bool confirmLockedSetting = true;
    std::deque<TRemovePageResult> lockedAnswers;
};

// Each test gets a new window, so pages, recorded calls and scripted answers do not carry over
// from one test to the next.
class PanelsCommandsTest : public ::testing::Test
{
protected:
    TPanelsWindow window;
    TMainCommands commands{window, nullptr};
};

} // namespace commands::fakes
