// The tab notebook of a file panel. A page holds one file view and what belongs to the tab rather
// than to the view: the lock state with its folder, the user's own title, the data the main window's
// automatic view switch needs to switch back, and the caption made of them. The notebook adds the
// tab-row rule, cyclic turning of tabs, its own double-click detection, tab drags within and between
// notebooks (a drop on the other notebook copies the page and its view), and tab hints with the path.
#pragma once

#include "fileviews/FileView.h"
#include "platform/framework/Notebook.h"

#include <cstdint>
#include <functional>
#include <string>

namespace foundation
{
class TXmlConfig;
}
namespace xml
{
class Element;
}

namespace fileviews
{

class TFileViewNotebook;

enum TTabLockState : int32_t
{
    tlsNormal = 0,
    tlsPathLocked = 1,
    tlsPathResets = 2,
    tlsDirsInNewTab = 3,
};

// The class new pages start with as their backup view class: the columns view, which installs itself
// here at start-up (the pages cannot name it, being built before it).
void SetInitialBackupViewClass(TFileViewClass viewClass) noexcept;

class TFileViewPage : public framework::NotebookPage
{
public:
    TFileViewPage();

    // The first child control, when there is one.
    TFileView* GetFileView() const;
    // Frees the current view; a new one is placed on this page and owned by it.
    void SetFileView(TFileView* fileView);
    // Null without a parent; raises rtl::EInvalidCast when the parent is another kind of control.
    TFileViewNotebook* GetNotebook() const;
    // Turns to this page (raising the page change) and focuses its view.
    void MakeActive();

    void SetLockState(TTabLockState state);
    void SetOwnTitle(const std::string& title);
    void RefreshCaption();

    // The "Options", "LockPath" and "Title" keys below `node`.
    void LoadConfiguration(foundation::TXmlConfig& config, xml::Element* node);
    void SaveConfiguration(foundation::TXmlConfig& config, xml::Element* node) const;

    // The lock state, locked path and titles; no caption refresh, no view.
    void AssignPage(const TFileViewPage& other);
    // The other page's tab data and a copy of its view, made by the view's own class.
    void CloneFromPage(const TFileViewPage& other);
    void DoActivate();

    TTabLockState LockState = tlsNormal;
    std::string LockPath;
    std::function<void(TFileViewPage& page)> OnActivate;
    // OnActivate on behalf of `view`: the page drops it when that view goes.
    void SetViewActivateHandler(const TFileView& view, std::function<void(TFileViewPage& page)> handler);
    std::string DisplayTitle;
    std::string OwnTitle;
    std::string AutoSwitchMark;
    std::string BackupColumnSet;
    std::function<void(TFileView& fileView)> OnChangeFileView;
    TFileViewClass BackupViewClass;

protected:
    void Activated() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    const TFileView* m_activateHandlerView = nullptr;
};

class TFileViewNotebook : public framework::Notebook
{
public:
    // Placed on `parent`; `side` 0 is the left panel, 1 the right one.
    TFileViewNotebook(framework::Control& parent, int32_t side);

    TFileViewPage* GetPage(int index) const;
    TFileViewPage* GetActivePage() const;
    TFileView* GetActiveView() const;
    TFileView* GetFileViewOnPage(int index) const;

    // Empty pages (no caption, no view); none of these turns to the new page.
    TFileViewPage& AddPage();
    TFileViewPage& InsertPage(int index);
    // Next to the active page or at the end, as the tab options say.
    TFileViewPage& NewEmptyPage();
    // A new page with a copy of `fileView`; null for a null view.
    TFileViewPage* NewPage(TFileView* fileView);
    // Frees the page and its view and focuses the view of the page turned to. The index is not checked.
    void RemovePage(int index);
    void RemovePage(TFileViewPage*& page);
    // Frees every page, the active one last, so that no other page is turned to on the way.
    void DestroyAllPages();

    void ActivatePrevTab();
    void ActivateNextTab();
    // -1 is the last page; an index outside the pages does nothing.
    void ActivateTabByIndex(int index);

    // The tab at a point in client coordinates, or -1.
    int IndexOfPageAt(framework::Point point) const;
    // The hint of the tab at `index` (-1: none): the view's path, or "* " and the locked path of an
    // inactive locked tab.
    std::string TabHintText(int index) const;

    bool PageDragOver(framework::Notebook& source, int sourceIndex, int targetIndex) override;
    void PageDrop(framework::Notebook& source, int sourceIndex, int targetIndex, unsigned shift) override;

    // A double click on the tab row; DblClickPageIndex tells the tab (-1: between the tabs). Two presses
    // pair when they hit the same tab in time, wherever on it; the framework's onDblClick and
    // onTabDblClick, which pair presses on one spot, stay unset on these notebooks.
    std::function<void(TFileViewNotebook& notebook)> OnDblClick;

    bool CanFocus() const override;

    int32_t NotebookSide;
    bool StartDrag = false;
    int32_t DraggedPageIndex = -1;
    // Days of a steady clock; 0 when no press waits for its second.
    double LastMouseDownTime = 0;
    int32_t DblClickPageIndex = -1;

protected:
    framework::NotebookPage& CreatePage() override;
    void Change() override;
    void OnMouseDown(const framework::MouseEvent& event) override;
    void OnMouseMove(unsigned shift, framework::Point point) override;
    void OnMouseUp(const framework::MouseEvent& event) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // After every insertion and removal.
    void UpdateTabRow();
    void TabShowHint(int index, std::string& hint);
    void PaintActiveTabMarker();
};

// The pages' part of the views' hooks and services: which page a view lies on, the page's activation
// handler, its locked path and its caption. The main window calls these on the structures it sets.
void AddFileViewPageHooks(TFileViewHooks& hooks);
void AddFileViewPageServices(TFileViewServices& services);

} // namespace fileviews
