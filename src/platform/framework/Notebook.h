// The notebook: a tab control whose tabs own pages. Pages are inserted, moved and deleted without
// turning to them, the tab row may hide, sit at the bottom, wrap into rows and carry close buttons,
// and a tab dragged with the mouse moves within its notebook or over to another one.
#pragma once

#include "platform/framework/Control.h"

#include <memory>

namespace framework
{

class Notebook;
class HintWindow;
class Timer;

class NotebookPage : public Control
{
public:
    NotebookPage();
    Notebook* GetNotebook() const;
    int PageIndex() const;
    bool IsActive() const;
    bool CanFocus() const override { return false; }

protected:
    friend class Notebook;
    // The page has become its notebook's active page (after the notebook's onChange).
    virtual void Activated() {}
    void TextChanged() override;
};

enum class TabPosition
{
    Top,
    Bottom,
};

class Notebook : public Control
{
public:
    Notebook();
    ~Notebook() override;

    int PageCount() const noexcept { return static_cast<int>(m_pages.size()); }
    NotebookPage* Page(int index) const noexcept;
    int IndexOfPage(const NotebookPage* page) const noexcept;
    // A new page of the notebook's page class. Neither activates it, except the first page of an
    // empty notebook, which becomes the active one.
    NotebookPage& AddPage(std::string caption = {});
    NotebookPage& InsertPage(int index, std::string caption = {});
    // Moves a page to another position; the active page stays the same page.
    void MovePage(int from, int to);
    // Frees a page. When it was the active one, the page that takes its position (else the one
    // before) becomes active.
    void DeletePage(int index);
    // Hands the page over to `target` at `targetIndex`, as the same object.
    void TransferPage(int index, Notebook& target, int targetIndex);

    NotebookPage* ActivePage() const noexcept { return Page(m_activeIndex); }
    int ActivePageIndex() const noexcept { return m_activeIndex; }
    // Each change of the active page, also by code, raises onChange.
    void SetActivePageIndex(int index);
    void SetActivePage(NotebookPage* page) { SetActivePageIndex(IndexOfPage(page)); }

    bool ShowTabs() const noexcept { return m_showTabs; }
    void SetShowTabs(bool showTabs);
    TabPosition GetTabPosition() const noexcept { return m_tabPosition; }
    void SetTabPosition(TabPosition position);
    // Tabs that don't fit wrap into further rows instead of scrolling.
    bool MultiLine() const noexcept { return m_multiLine; }
    void SetMultiLine(bool multiLine);
    bool CloseButtons() const noexcept { return m_closeButtons; }
    void SetCloseButtons(bool closeButtons);

    // The tab at a point in client coordinates, or -1 (none there, or the tab row is hidden).
    int IndexOfTabAt(Point point) const;
    // The tab's rectangle in client coordinates; empty when it has none.
    Rect TabRect(int index) const;
    Rect CloseButtonRect(int index) const;

    // Page dragging: whether a page of `source` dropped at `targetIndex` (-1: not on a tab) is
    // taken, and the drop. Within one notebook the page moves; from another notebook it comes over.
    virtual bool PageDragOver(Notebook& source, int sourceIndex, int targetIndex);
    virtual void PageDrop(Notebook& source, int sourceIndex, int targetIndex, unsigned shift);
    bool PageDragging() const noexcept { return m_dragging; }

    // Events. The mouse events of the control (onMouseDown, ...) cover the tab row; IndexOfTabAt
    // tells the tab.
    std::function<void(Notebook&)> onChange;
    // Only for the user's turns of page.
    std::function<void(Notebook&, bool& allow)> onChanging;
    std::function<void(Notebook&, NotebookPage&)> onCloseTabClicked;
    // A double click on the tab row; -1 between the tabs.
    std::function<void(Notebook&, int index)> onTabDblClick;
    // The hint of a tab, asked again every half second while it shows; it stays where it first
    // appeared while the mouse is on that tab. The default is the page's hint.
    std::function<void(Notebook&, int index, std::string& hint)> onTabHint;
    std::function<void(Notebook& target, Notebook& source, int sourceIndex, int targetIndex, bool& accept)>
        onPageDragOver;
    // Set `handled` to keep the default drop from happening.
    std::function<void(Notebook& target, Notebook& source, int sourceIndex, int targetIndex, unsigned shift,
                       bool& handled)>
        onPageDrop;

protected:
    // The page class: a notebook of other pages makes them here.
    virtual NotebookPage& CreatePage();
    // The active page changed.
    virtual void Change();
    // The press that armed a page drag no longer starts one (a notebook that took it as a double click).
    void DisarmPageDrag() noexcept { m_dragArmed = false; }

    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;
    bool OnDrawItem(DRAWITEMSTRUCT& item) override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    void OnMouseDown(const MouseEvent& event) override;
    void OnMouseMove(unsigned shift, Point point) override;
    void OnMouseUp(const MouseEvent& event) override;
    void OnMouseLeave() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

public:
    Rect LayoutClientRect() const override;
    void PageCaptionChanged(NotebookPage& page);

private:
    void InsertExisting(NotebookPage& page, int index);
    // Takes the page out; frees it unless `release` takes it over.
    void DetachPage(int index, std::unique_ptr<Component>* release);
    void SyncTabs();
    void ApplyStyle();
    void ShowActive();
    int CloseButtonSize() const;
    bool EraseBackground(HDC dc);
    void EndDrag(bool drop, Point screen, unsigned shift);
    Notebook* NotebookAtScreen(Point screen) const;
    void UpdateHint(int index);
    void ShowTabHint();
    void CancelTabHint();

    std::vector<NotebookPage*> m_pages;
    int m_activeIndex = -1;
    bool m_showTabs = true;
    TabPosition m_tabPosition = TabPosition::Top;
    bool m_multiLine = false;
    bool m_closeButtons = false;
    UniqueImageList m_closeSpace;
    int m_closePressed = -1;
    int m_closeHot = -1;
    // Dragging a page: armed by a left press on a tab, started past the drag threshold.
    int m_dragIndex = -1;
    Point m_dragStart;
    bool m_dragArmed = false;
    bool m_dragging = false;
    int m_lastPressIndex = -2;
    // The tab hint.
    int m_hintIndex = -1;
    std::optional<Point> m_hintPos;
    std::unique_ptr<HintWindow> m_hintWindow;
    std::unique_ptr<Timer> m_hintTimer;
};

} // namespace framework
