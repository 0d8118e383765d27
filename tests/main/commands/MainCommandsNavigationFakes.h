// Two notebooks of pages that own their views, for the navigation and panel commands: one log of
// what happens to pages and views in order, and a check that no freed view is ever cloned.
#pragma once

#include "MainCommandsFakes.h"

namespace commands::fakes
{

// Shared by the window, both notebooks and all their views, so the order of events across the two
// sides can be compared as a single list.
struct TViewLog
{
    std::vector<std::string> events;
    // Holds addresses only, entered by each view's constructor and removed by its destructor.
    // CloneOf looks a view up here before it reads anything from it.
    std::set<const IMainFileView*> live;
};

// Writes to two places: its lifetime and focus go to the shared log, while commands forwarded to
// it go to its own `events`, so a test can tell which view received a command.
class TNavView : public TFakeView
{
public:
    TNavView(std::string name, TViewLog& log)
        : name(std::move(name))
        , log(log)
    {
        log.live.insert(this);
    }
    ~TNavView() override
    {
        // The members outlive the destructor body, so `name` can still be read here. The log must
        // still exist too, which is why a view may not outlive the window's log.
        log.live.erase(this);
        log.events.push_back("free " + name);
    }
    TCommandExecResult ExecuteCommand(std::string_view command, const TCommandParams& params) override
    {
        // The parameters are appended in order, each after a space: "x=1" and "bare" give "run
        // cm_ContextMenu x=1 bare".
        std::string text = "run " + std::string(command);
        for (const std::string& param : params)
            text += " " + param;
        events.push_back(text);
        return cerSuccess;
    }
    void SetFocus() override { log.events.push_back("focus " + name); }

    // A copy of `view` as a page makes one; the view must still be alive.
    static std::unique_ptr<TNavView> CloneOf(const IMainFileView& view, TViewLog& log)
    {
        // The lookup compares addresses and reads nothing through `view`, so it comes before the
        // cast and the copying.
        if (!log.live.contains(&view))
        {
            // This marks the test as failed without ending it. A placeholder view is still
            // returned, because the calling page dereferences the result straight away.
            ADD_FAILURE() << "a freed view was cloned";
            return std::make_unique<TNavView>("copy of a freed view", log);
        }
        const auto& source = dynamic_cast<const TNavView&>(view);
        // Prefixes pile up, so a copy of "copy of R" is named "copy of copy of R" and the log
        // shows how often a view was cloned. Only the source and the path are carried over.
        auto clone = std::make_unique<TNavView>("copy of " + source.name, log);
        clone->source = source.source;
        clone->path = source.path;
        return clone;
    }

    std::string name;
    TViewLog& log;
};

class TNavNotebook;

// Keeps what it owns apart from what it shows. After TakeFileView the caller owns the view, but
// the page goes on showing it until SetFileViewCloneOf puts a clone in its place.
class TNavPage : public IMainFileViewPage
{
public:
    TNavPage(TNavNotebook& notebook, std::unique_ptr<TNavView> view)
        : notebook(notebook)
        , owned(std::move(view))
        , shown(owned.get())
    {
        // Goes through `shown` because the `view` parameter has already been moved from. The page
        // must therefore be built with a view, not null.
        shown->page = this;
    }
    IMainFileView* FileView() const override { return shown; }
    TTabLockState LockState() const override { return lockState; }
    void SetLockState(TTabLockState state) override
    {
        lockState = state;
        Log("lock " + std::to_string(static_cast<int>(state)));
    }
    std::string LockPath() const override { return {}; }
    std::string PermanentTitle() const override { return {}; }
    void SetPermanentTitle(std::string_view) override {}
    std::string CurrentTitle() const override { return {}; }
    void MakeActive() override;
    // As the window's page: the view it still owns goes first.
    void SetFileViewCloneOf(const IMainFileView& view) override
    {
        // Freeing comes before cloning, so passing the view this page still owns ends in CloneOf's
        // failure. If TakeFileView was called first, `owned` is already null and nothing is freed
        // here.
        owned.reset();
        shown = nullptr;
        owned = TNavView::CloneOf(view, Events());
        shown = owned.get();
        shown->page = this;
        Log("shows " + shown->name);
    }
    std::unique_ptr<IMainDetachedFileView> TakeFileView() override
    {
        // A null result changes nothing and logs nothing: the view was already handed over, or the
        // test has cleared `canLetGo`.
        if (!owned || !canLetGo)
            return nullptr;
        Log("lets go " + owned->name);
        // `shown` keeps pointing at the view, so the caller has to hold it for as long as the page
        // may still be asked for its FileView.
        return std::move(owned);
    }

    std::string Name() const;
    TViewLog& Events() const;
    // The name is worked out at the moment of logging, so it gives the page's current position, as
    // in "left0 shows copy of R".
    void Log(const std::string& text) const { Events().events.push_back(Name() + " " + text); }

    TNavNotebook& notebook;
    std::unique_ptr<TNavView> owned;
    TNavView* shown;
    TTabLockState lockState = TTabLockState::Normal;
    bool canLetGo = true;
};

class TNavNotebook : public IMainNotebook
{
public:
    TNavNotebook(std::string side, TViewLog& log)
        : side(std::move(side))
        , log(log)
    {
    }
    int PageCount() const override { return static_cast<int>(pages.size()); }
    int ActivePageIndex() const override { return activeIndex; }
    IMainFileViewPage* GetPage(int index) const override { return Page(index); }
    IMainFileViewPage* ActivePage() const override { return Page(activeIndex); }
    IMainFileViewPage& NewPage(const IMainFileView& view) override
    {
        // The page has to be in the list before it logs, or its index would come out as -1. It is
        // added at the end and not made active; that takes a separate MakeActive call.
        TNavPage& page = AddPage(TNavView::CloneOf(view, log));
        page.Log("new with " + page.shown->name);
        return page;
    }

    TNavPage& AddPage(std::unique_ptr<TNavView> view)
    {
        // Pages are held by pointer, so a page and the back pointer in its view stay valid when
        // the vector grows.
        pages.push_back(std::make_unique<TNavPage>(*this, std::move(view)));
        return *pages.back();
    }
    TNavPage* Page(int index) const
    {
        return index >= 0 && index < PageCount() ? pages[static_cast<size_t>(index)].get() : nullptr;
    }
    // Unlike Page, this does not allow for a bad index: the notebook needs a page at
    // `activeIndex`.
    TNavPage& Active() const { return *Page(activeIndex); }
    TNavView& ActiveView() const { return *Active().shown; }
    int IndexOf(const TNavPage* page) const
    {
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i].get() == page)
                return static_cast<int>(i);
        return -1;
    }

    std::string side;
    TViewLog& log;
    std::vector<std::unique_ptr<TNavPage>> pages;
    int activeIndex = 0;
};

inline std::string TNavPage::Name() const
{
    return notebook.side + std::to_string(notebook.IndexOf(this));
}

inline TViewLog& TNavPage::Events() const
{
    return notebook.log;
}

inline void TNavPage::MakeActive()
{
    // The index is set before logging, so anything reading the notebook after the "active" entry
    // finds this page.
    notebook.activeIndex = notebook.IndexOf(this);
    Log("active");
}

// The main window over the two notebooks: the selected panel's notebook is the active one.
class TNavWindow : public TFakeMainWindow
{
public:
    IMainFileView& ActiveFrame() override
    {
        IMainFileView* view = ActiveNotebook()->ActivePage()->FileView();
        return view != nullptr ? *view : TFakeMainWindow::ActiveFrame();
    }
    IMainFileView& NotActiveFrame() override
    {
        IMainFileView* view = NotActiveNotebook()->ActivePage()->FileView();
        return view != nullptr ? *view : TFakeMainWindow::NotActiveFrame();
    }
    IMainNotebook* ActiveNotebook() override { return selected == TFilePanelSelect::Left ? &left : &right; }
    IMainNotebook* NotActiveNotebook() override { return selected == TFilePanelSelect::Left ? &right : &left; }
    TFilePanelSelect SelectedPanel() const override { return selected; }
    IMainNotebook* LeftNotebook() override { return &left; }
    IMainNotebook* RightNotebook() override { return &right; }
    bool IsQuickViewShown() const override { return quickView; }
    void QuickViewClose() override
    {
        // Goes to the shared log rather than to `calls`, so its place among the view events can be
        // checked.
        quickView = false;
        log.events.push_back("close quick view");
    }
    void UpdateDriveButtons(TFilePanelSelect side) override { log.events.push_back("drive buttons " + Side(side)); }
    void ShowDrivesList(TFilePanelSelect side) override { calls.push_back("drives " + Side(side)); }
    void MinimizeMainWindow() override { calls.push_back("minimize"); }
    void CloseMainWindow() override { calls.push_back("close"); }
    bool MainToolBarShown() const override { return toolBarShown; }
    void StoreMainToolBarShown(bool shown) override
    {
        toolBarShown = shown;
        calls.push_back("store toolbar " + std::to_string(shown));
    }
    void UpdateWindowView() override { calls.push_back("layout"); }
    TToolBarChoice GetUserChoiceFromMainToolBar(const framework::Rect& bounds) override
    {
        // The bounds are written as left,top and then width x height. The scripted `choice` is
        // returned whatever the bounds are.
        calls.push_back("tree menu at " + std::to_string(bounds.left) + "," + std::to_string(bounds.top) + " " +
                        std::to_string(bounds.Width()) + "x" + std::to_string(bounds.Height()));
        return choice;
    }
    void ClickMenuEntry(framework::MenuItem& entry) override
    {
        // Compares addresses and never looks inside the entry, so a test may pass a pointer that
        // refers to no real menu item.
        calls.push_back(&entry == choice.menuEntry ? "click the chosen entry" : "click another entry");
    }
    bool ExecuteMainToolBarItem(toolbar::TLUXToolItem& item) override
    {
        calls.push_back(&item == choice.toolItem ? "run the chosen item" : "run another item");
        return true;
    }
    void ClickToolBarItem(TToolBarSelect bar, std::string_view id) override
    {
        calls.push_back(std::string(bar == TToolBarSelect::Main ? "click main " : "click middle ") + std::string(id));
    }

    static std::string Side(TFilePanelSelect side) { return side == TFilePanelSelect::Left ? "left" : "right"; }

    // Must stay declared before the notebooks: members are destroyed in reverse order, and the
    // views freed with the notebooks still write to this log.
    TViewLog log;
    TNavNotebook left{"left", log};
    TNavNotebook right{"right", log};
    TFilePanelSelect selected = TFilePanelSelect::Left;
    bool quickView = false;
    bool toolBarShown = true;
    TToolBarChoice choice;
};

} // namespace commands::fakes
