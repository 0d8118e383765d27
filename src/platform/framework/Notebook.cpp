#include "platform/framework/Notebook.h"

#include "platform/framework/Application.h"
#include "platform/framework/Wide.h"

#include <windowsx.h>

#include <algorithm>

namespace framework
{

namespace
{

// The tab control reports the display area 2 pixels narrower on the left than the pages need to
// meet the tab row's edge; the notebook moves that edge back.
constexpr int kDisplayAreaShift = 2;
constexpr unsigned kHintRefreshMs = 500;

} // namespace

// Pages

NotebookPage::NotebookPage()
{
    SetVisible(false);
    SetAlign(Align::Client);
}

Notebook* NotebookPage::GetNotebook() const
{
    return dynamic_cast<Notebook*>(Parent());
}

int NotebookPage::PageIndex() const
{
    const Notebook* notebook = GetNotebook();
    return notebook ? notebook->IndexOfPage(this) : -1;
}

bool NotebookPage::IsActive() const
{
    const Notebook* notebook = GetNotebook();
    return notebook && notebook->ActivePage() == this;
}

void NotebookPage::TextChanged()
{
    if (Notebook* notebook = GetNotebook())
        notebook->PageCaptionChanged(*this);
}

// The notebook

Notebook::Notebook()
{
    SetTabStop(true);
    SetBounds(0, 0, 300, 200);
}

Notebook::~Notebook() = default;

NotebookPage& Notebook::CreatePage()
{
    return Make<NotebookPage>();
}

NotebookPage* Notebook::Page(int index) const noexcept
{
    return index >= 0 && index < PageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int Notebook::IndexOfPage(const NotebookPage* page) const noexcept
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

NotebookPage& Notebook::AddPage(std::string caption)
{
    return InsertPage(PageCount(), std::move(caption));
}

NotebookPage& Notebook::InsertPage(int index, std::string caption)
{
    NotebookPage& page = CreatePage();
    page.SetText(std::move(caption));
    InsertExisting(page, index);
    return page;
}

void Notebook::InsertExisting(NotebookPage& page, int index)
{
    index = std::clamp(index, 0, PageCount());
    page.SetVisible(false);
    page.SetAlign(Align::Client);
    m_pages.insert(m_pages.begin() + index, &page);
    if (page.Parent() != this)
        page.SetParent(this);
    if (m_activeIndex >= index)
        ++m_activeIndex;
    SyncTabs();
    if (m_activeIndex < 0)
        SetActivePageIndex(0);
    else
        ShowActive();
}

void Notebook::MovePage(int from, int to)
{
    if (from < 0 || from >= PageCount())
        return;
    to = std::clamp(to, 0, PageCount() - 1);
    if (from == to)
        return;
    NotebookPage* active = ActivePage();
    NotebookPage* page = m_pages[static_cast<size_t>(from)];
    m_pages.erase(m_pages.begin() + from);
    m_pages.insert(m_pages.begin() + to, page);
    m_activeIndex = IndexOfPage(active);
    SyncTabs();
}

void Notebook::DetachPage(int index, std::unique_ptr<Component>* release)
{
    NotebookPage* page = m_pages[static_cast<size_t>(index)];
    const bool wasActive = index == m_activeIndex;
    page->SetVisible(false);
    m_pages.erase(m_pages.begin() + index);
    if (m_activeIndex > index)
        --m_activeIndex;
    if (wasActive)
        m_activeIndex = -1;
    // The page is gone from the list before anything runs, so no event sees it half gone.
    if (release)
        *release = ReleaseComponent(*page);
    else if (page->Owner() == this)
        DestroyComponent(*page);
    SyncTabs();
    if (wasActive)
    {
        if (!m_pages.empty())
            SetActivePageIndex(std::min(index, PageCount() - 1));
        else
            Change();
    }
}

void Notebook::DeletePage(int index)
{
    if (!Page(index))
        return;
    CancelTabHint();
    DetachPage(index, nullptr);
}

void Notebook::TransferPage(int index, Notebook& target, int targetIndex)
{
    NotebookPage* page = Page(index);
    if (!page || &target == this)
        return;
    CancelTabHint();
    std::unique_ptr<Component> owned;
    DetachPage(index, &owned);
    if (owned)
        target.Adopt(std::move(owned));
    page->SetParent(&target);
    target.InsertExisting(*page, targetIndex);
}

void Notebook::SetActivePageIndex(int index)
{
    if (index < 0 || index >= PageCount() || index == m_activeIndex)
        return;
    m_activeIndex = index;
    // A notebook whose window waits gets its tabs and selection when it is made (HandleCreated).
    if (HandleAllocated() && m_showTabs)
        ::SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowActive();
    Change();
}

void Notebook::Change()
{
    if (onChange)
        onChange(*this);
    if (NotebookPage* page = ActivePage())
        page->Activated();
}

void Notebook::ShowActive()
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->SetVisible(static_cast<int>(i) == m_activeIndex);
    if (NotebookPage* active = ActivePage(); active && active->HandleAllocated())
        ::SetWindowPos(active->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Notebook::SetShowTabs(bool showTabs)
{
    if (showTabs == m_showTabs)
        return;
    m_showTabs = showTabs;
    SyncTabs();
}

void Notebook::SetTabPosition(TabPosition position)
{
    if (position == m_tabPosition)
        return;
    m_tabPosition = position;
    ApplyStyle();
}

void Notebook::SetMultiLine(bool multiLine)
{
    if (multiLine == m_multiLine)
        return;
    m_multiLine = multiLine;
    ApplyStyle();
}

void Notebook::SetCloseButtons(bool closeButtons)
{
    if (closeButtons == m_closeButtons)
        return;
    m_closeButtons = closeButtons;
    ApplyStyle();
}

int Notebook::CloseButtonSize() const
{
    return Scale96(14);
}

void Notebook::FillCreateParams(CreateParams& params)
{
    params.className = WC_TABCONTROLW;
    params.ownClass = false;
    params.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (m_tabPosition == TabPosition::Bottom)
        params.style |= TCS_BOTTOM;
    if (m_multiLine)
        params.style |= TCS_MULTILINE;
    if (m_closeButtons)
        params.style |= TCS_OWNERDRAWFIXED;
    if (!TabStop())
        params.style |= TCS_FOCUSNEVER;
    params.exStyle |= WS_EX_CONTROLPARENT;
}

void Notebook::ApplyStyle()
{
    if (!HandleAllocated())
        return;
    LONG_PTR style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
    const auto set = [&](LONG_PTR bit, bool on) { style = on ? (style | bit) : (style & ~bit); };
    set(TCS_BOTTOM, m_tabPosition == TabPosition::Bottom);
    set(TCS_MULTILINE, m_multiLine);
    set(TCS_OWNERDRAWFIXED, m_closeButtons);
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, style);
    ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SyncTabs();
}

void Notebook::HandleCreated()
{
    SyncTabs();
    ShowActive();
}

void Notebook::SyncTabs()
{
    if (!HandleAllocated())
    {
        LayoutChanged();
        return;
    }
    // The close buttons take the place of an image, so the control makes the tab that much wider.
    if (m_closeButtons)
    {
        const int size = CloseButtonSize();
        m_closeSpace.reset(::ImageList_Create(size + Scale96(4), size, ILC_COLOR32, 1, 1));
        Bitmap blank(size + Scale96(4), size);
        blank.Clear(kColorBtnFace, 0);
        ::ImageList_Add(m_closeSpace.get(), blank.Handle(), nullptr);
    }
    ::SendMessageW(Handle(), TCM_SETIMAGELIST, 0,
                   reinterpret_cast<LPARAM>(m_closeButtons ? m_closeSpace.get() : nullptr));
    if (!m_closeButtons)
        m_closeSpace.reset();
    ::SendMessageW(Handle(), TCM_DELETEALLITEMS, 0, 0);
    if (m_showTabs)
    {
        for (size_t i = 0; i < m_pages.size(); ++i)
        {
            std::wstring text = Widen(m_pages[i]->Text());
            TCITEMW item{};
            item.mask = TCIF_TEXT | TCIF_IMAGE;
            item.pszText = text.data();
            item.iImage = m_closeButtons ? 0 : -1;
            ::SendMessageW(Handle(), TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        }
        if (m_activeIndex >= 0)
            ::SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(m_activeIndex), 0);
    }
    Invalidate();
    LayoutChanged();
}

void Notebook::PageCaptionChanged(NotebookPage& page)
{
    const int index = IndexOfPage(&page);
    if (index < 0 || !HandleAllocated() || !m_showTabs)
        return;
    std::wstring text = Widen(page.Text());
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    ::SendMessageW(Handle(), TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    // The control repaints only up to its new last tab: after a shorter caption the tail of the
    // longer one would stay on the strip.
    ::InvalidateRect(Handle(), nullptr, TRUE);
    // A longer caption may take another row of tabs, and the pages less room.
    LayoutChanged();
}

Rect Notebook::LayoutClientRect() const
{
    const Rect client = Control::LayoutClientRect();
    if (!m_showTabs || m_pages.empty())
        return client;
    if (Handle())
    {
        RECT r{client.left, client.top, client.right, client.bottom};
        ::SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
        if (r.right > r.left && r.bottom > r.top)
            return {r.left, r.top, r.right, r.bottom};
        return {client.left, client.top, client.left, client.top};
    }
    const int tabs = GetFont().PixelHeight(Dpi()) + Scale96(10);
    const int margin = Scale96(4);
    if (m_tabPosition == TabPosition::Bottom)
        return {client.left + margin, client.top + margin, std::max(client.left + margin, client.right - margin),
                std::max(client.top + margin, client.bottom - tabs)};
    return {client.left + margin, client.top + tabs, std::max(client.left + margin, client.right - margin),
            std::max(client.top + tabs, client.bottom - margin)};
}

int Notebook::IndexOfTabAt(Point point) const
{
    if (!Handle() || !m_showTabs)
        return -1;
    TCHITTESTINFO info{{point.x, point.y}, 0};
    const int index = static_cast<int>(::SendMessageW(Handle(), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    return index >= 0 && index < PageCount() ? index : -1;
}

Rect Notebook::TabRect(int index) const
{
    RECT r{};
    if (!Handle() || !m_showTabs || index < 0 || index >= PageCount() ||
        !::SendMessageW(Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)))
        return {};
    return {r.left, r.top, r.right, r.bottom};
}

Rect Notebook::CloseButtonRect(int index) const
{
    const Rect tab = TabRect(index);
    if (!m_closeButtons || tab.IsEmpty())
        return {};
    const int size = CloseButtonSize();
    const int right = tab.right - Scale96(4);
    const int top = tab.top + (tab.Height() - size) / 2;
    return {right - size, top, right, top + size};
}

bool Notebook::OnNotify(NMHDR& header, LRESULT& result)
{
    if (header.code == TCN_SELCHANGING)
    {
        bool allow = !m_dragging;
        if (allow && onChanging)
            onChanging(*this, allow);
        result = allow ? FALSE : TRUE;
        return true;
    }
    if (header.code == TCN_SELCHANGE)
    {
        SetActivePageIndex(static_cast<int>(::SendMessageW(Handle(), TCM_GETCURSEL, 0, 0)));
        return true;
    }
    return false;
}

bool Notebook::OnDrawItem(DRAWITEMSTRUCT& item)
{
    if (item.CtlType != ODT_TAB)
        return false;
    const int index = static_cast<int>(item.itemID);
    NotebookPage* page = Page(index);
    if (!page)
        return true;
    Canvas canvas(item.hDC, Dpi());
    canvas.SetFont(GetFont());
    const Rect tab{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    canvas.FillRect(tab, selected ? kColorWindow : kColorBtnFace);
    const Rect close = CloseButtonRect(index);
    Rect text = tab.Inflate(-Scale96(6), 0);
    if (!close.IsEmpty())
        text.right = close.left - Scale96(2);
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.SetTextColor(kColorBtnText);
    canvas.TextRect(text, page->Text(), TextSingleLine | TextVCenter | TextCenter | TextHidePrefix | TextEndEllipsis);
    if (!close.IsEmpty())
    {
        // The close button sits in the space the control keeps for the tab's image.
        const Rect glyph = close.Offset(0, selected ? -Scale96(1) : 0);
        if (index == m_closeHot || index == m_closePressed)
        {
            canvas.SetBrushStyle(BrushStyle::Solid);
            canvas.FillRect(glyph, index == m_closePressed ? kColorBtnShadow : kColorBtnHighlight);
            canvas.FrameRect(glyph, kColorBtnShadow);
        }
        const int inset = Scale96(4);
        canvas.SetPen(kColorBtnText, std::max(1, Scale96(1)));
        canvas.Line(glyph.left + inset, glyph.top + inset, glyph.right - inset, glyph.bottom - inset);
        canvas.Line(glyph.right - inset - 1, glyph.top + inset, glyph.left + inset - 1, glyph.bottom - inset);
    }
    return true;
}

bool Notebook::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages, as in the system's property sheets.
    if (key == VK_TAB && (shift & ShiftCtrl) && PageCount() > 0)
    {
        const int count = PageCount();
        SetActivePageIndex((std::max(0, m_activeIndex) + ((shift & ShiftShift) ? count - 1 : 1)) % count);
        return true;
    }
    return false;
}

void Notebook::OnMouseDown(const MouseEvent& event)
{
    CancelTabHint();
    const int index = IndexOfTabAt(event.point);
    if (event.button == MouseButton::Left)
    {
        m_dragIndex = index;
        m_dragStart = event.point;
        m_dragArmed = index >= 0;
        if (event.clickCount == 2 && index == m_lastPressIndex)
        {
            m_dragArmed = false;
            m_lastPressIndex = -2;
            if (onTabDblClick)
                onTabDblClick(*this, index);
        }
        else
        {
            m_lastPressIndex = index;
        }
    }
    Control::OnMouseDown(event);
}

void Notebook::OnMouseMove(unsigned shift, Point point)
{
    Control::OnMouseMove(shift, point);
    if (m_dragArmed && !m_dragging && (shift & ShiftLeft) && IsDragStart(m_dragStart, point))
    {
        m_dragArmed = false;
        m_dragging = true;
        ::SetCapture(Handle());
    }
    if (m_dragging)
    {
        const Point screen = ClientToScreen(point);
        Notebook* target = NotebookAtScreen(screen);
        const bool accept =
            target && target->PageDragOver(*this, m_dragIndex, target->IndexOfTabAt(target->ScreenToClient(screen)));
        ::SetCursor(Screen::Instance().CursorHandle(accept ? kCursorDrag : kCursorNo));
        return;
    }
    if (m_closeButtons)
    {
        int hot = -1;
        const int index = IndexOfTabAt(point);
        if (index >= 0 && CloseButtonRect(index).Contains(point))
            hot = index;
        if (hot != m_closeHot)
        {
            m_closeHot = hot;
            Invalidate();
        }
    }
    UpdateHint(IndexOfTabAt(point));
}

void Notebook::OnMouseUp(const MouseEvent& event)
{
    Control::OnMouseUp(event);
    if (event.button == MouseButton::Left)
    {
        m_dragArmed = false;
        if (m_dragging)
            EndDrag(true, ClientToScreen(event.point), event.shift);
    }
}

void Notebook::OnMouseLeave()
{
    Control::OnMouseLeave();
    if (m_closeHot >= 0)
    {
        m_closeHot = -1;
        Invalidate();
    }
    CancelTabHint();
}

Notebook* Notebook::NotebookAtScreen(Point screen) const
{
    for (Control* control = Control::FindControl(::WindowFromPoint(POINT{screen.x, screen.y})); control;
         control = control->Parent())
    {
        if (auto* notebook = dynamic_cast<Notebook*>(control))
            return notebook;
    }
    return nullptr;
}

void Notebook::EndDrag(bool drop, Point screen, unsigned shift)
{
    const int sourceIndex = m_dragIndex;
    m_dragging = false;
    m_dragIndex = -1;
    if (::GetCapture() == Handle())
        ::ReleaseCapture();
    if (!drop || sourceIndex < 0)
        return;
    Notebook* target = NotebookAtScreen(screen);
    if (!target)
        return;
    const int targetIndex = target->IndexOfTabAt(target->ScreenToClient(screen));
    if (target->PageDragOver(*this, sourceIndex, targetIndex))
        target->PageDrop(*this, sourceIndex, targetIndex, shift);
}

bool Notebook::PageDragOver(Notebook& source, int sourceIndex, int targetIndex)
{
    bool accept = &source == this ? targetIndex >= 0 && targetIndex != sourceIndex
                                  : sourceIndex >= 0 && sourceIndex < source.PageCount();
    if (onPageDragOver)
        onPageDragOver(*this, source, sourceIndex, targetIndex, accept);
    return accept;
}

void Notebook::PageDrop(Notebook& source, int sourceIndex, int targetIndex, unsigned shift)
{
    bool handled = false;
    if (onPageDrop)
        onPageDrop(*this, source, sourceIndex, targetIndex, shift, handled);
    if (handled || sourceIndex < 0 || sourceIndex >= source.PageCount())
        return;
    if (&source == this)
    {
        if (targetIndex >= 0)
            MovePage(sourceIndex, targetIndex);
        return;
    }
    const int index = targetIndex < 0 ? PageCount() : targetIndex;
    NotebookPage* page = source.Page(sourceIndex);
    source.TransferPage(sourceIndex, *this, index);
    SetActivePage(page);
}

void Notebook::UpdateHint(int index)
{
    if (index == m_hintIndex)
        return;
    const bool wasShown = m_hintWindow && m_hintWindow->Visible() && m_hintWindow->HandleAllocated() &&
                          ::IsWindowVisible(m_hintWindow->Handle());
    CancelTabHint();
    m_hintIndex = index;
    if (index < 0 || !ShowHint() || !Application::Instance().showHint)
        return;
    if (!m_hintTimer)
        m_hintTimer = std::make_unique<Timer>();
    m_hintTimer->onTimer = [this](Timer&) { ShowTabHint(); };
    m_hintTimer->SetInterval(wasShown ? Application::Instance().hintShortPause : Application::Instance().hintPause);
    m_hintTimer->SetEnabled(true);
}

void Notebook::ShowTabHint()
{
    NotebookPage* page = Page(m_hintIndex);
    std::string text = page ? page->Hint() : std::string();
    if (page && onTabHint)
        onTabHint(*this, m_hintIndex, text);
    if (text.empty())
    {
        if (m_hintWindow)
            m_hintWindow->HideHint();
        m_hintPos.reset();
        m_hintTimer->SetEnabled(false);
        return;
    }
    if (!m_hintPos)
    {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        m_hintPos = Point{cursor.x, cursor.y + Scale96(20)};
    }
    if (!m_hintWindow)
        m_hintWindow = std::make_unique<HintWindow>();
    const Size size = m_hintWindow->CalcHintRect(Scale96(400), text, Dpi());
    m_hintWindow->ActivateHint(Rect::FromBounds(m_hintPos->x, m_hintPos->y, size.width, size.height), text);
    // Asked again while it shows, so a changed path reaches the hint.
    m_hintTimer->SetInterval(kHintRefreshMs);
}

void Notebook::CancelTabHint()
{
    m_hintIndex = -1;
    m_hintPos.reset();
    if (m_hintTimer)
        m_hintTimer->SetEnabled(false);
    if (m_hintWindow)
        m_hintWindow->HideHint();
}

bool Notebook::EraseBackground(HDC dc)
{
    RECT client{};
    ::GetClientRect(Handle(), &client);
    RECT display = client;
    if (m_showTabs && !m_pages.empty())
        ::SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    // Only the tab row and the borders: the page covers the rest, and erasing it would flicker.
    const int saved = ::SaveDC(dc);
    ::ExcludeClipRect(dc, display.left, display.top, display.right, display.bottom);
    RECT clip{};
    if (::GetClipBox(dc, &clip) != NULLREGION)
        ::FillRect(dc, &client, BackgroundBrush());
    ::RestoreDC(dc, saved);
    return true;
}

LRESULT Notebook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_ERASEBKGND:
        if (wParam && EraseBackground(reinterpret_cast<HDC>(wParam)))
            return 1;
        break;
    case TCM_ADJUSTRECT:
    {
        const LRESULT result = Control::WindowProc(message, wParam, lParam);
        if (auto* rect = reinterpret_cast<RECT*>(lParam))
            rect->left += wParam ? kDisplayAreaShift : -kDisplayAreaShift;
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (m_closeButtons)
        {
            const Point point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const int index = IndexOfTabAt(point);
            if (index >= 0 && CloseButtonRect(index).Contains(point))
            {
                // The press belongs to the button: the tab is not turned to.
                CancelTabHint();
                m_closePressed = index;
                ::SetCapture(Handle());
                Invalidate();
                return 0;
            }
        }
        break;
    case WM_LBUTTONUP:
        if (m_closePressed >= 0)
        {
            const Point point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const int index = m_closePressed;
            m_closePressed = -1;
            if (::GetCapture() == Handle())
                ::ReleaseCapture();
            Invalidate();
            if (CloseButtonRect(index).Contains(point) && onCloseTabClicked)
                if (NotebookPage* page = Page(index))
                    onCloseTabClicked(*this, *page);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        if (m_dragging && reinterpret_cast<HWND>(lParam) != Handle())
            EndDrag(false, {}, 0);
        if (m_closePressed >= 0 && reinterpret_cast<HWND>(lParam) != Handle())
        {
            m_closePressed = -1;
            Invalidate();
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE && m_dragging)
        {
            EndDrag(false, {}, 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return Control::WindowProc(message, wParam, lParam);
}

} // namespace framework
