#include "platform/framework/ExtControls.h"

#include "platform/framework/Form.h"
#include "platform/framework/Wide.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace framework
{

// Status bar

StatusBar::StatusBar()
{
    SetAlign(Align::Bottom);
    SetAutoSize(true);
    SetBounds(0, 0, 200, 23);
}

void StatusBar::FillCreateParams(CreateParams& params)
{
    params.className = STATUSCLASSNAMEW;
    params.ownClass = false;
    params.style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | (m_sizeGrip ? SBARS_SIZEGRIP : 0);
    params.style &= ~static_cast<DWORD>(WS_CLIPCHILDREN);
}

void StatusBar::HandleCreated()
{
    UpdateParts();
}

void StatusBar::SetPanels(std::vector<StatusPanel> panels)
{
    m_panels = std::move(panels);
    UpdateParts();
}

void StatusBar::SetPanelText(size_t index, std::string text)
{
    if (index >= m_panels.size())
        return;
    m_panels[index].text = std::move(text);
    InvalidatePanelText(index);
}

void StatusBar::SetPanelWidth(size_t index, int width)
{
    if (index >= m_panels.size() || m_panels[index].width == width)
        return;
    m_panels[index].width = width;
    UpdateParts();
}

void StatusBar::InvalidatePanelText(size_t index)
{
    UpdateText(index);
}

void StatusBar::SetSimplePanel(bool simple)
{
    m_simplePanel = simple;
    if (Handle())
        ::SendMessageW(Handle(), SB_SIMPLE, simple, 0);
    SetSimpleText(m_simpleText);
}

void StatusBar::SetSimpleText(std::string text)
{
    m_simpleText = std::move(text);
    if (Handle() && m_simplePanel)
        ::SendMessageW(Handle(), SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(Widen(m_simpleText).c_str()));
}

void StatusBar::UpdateParts()
{
    if (!Handle())
        return;
    std::vector<int> edges;
    int x = 0;
    for (size_t i = 0; i < m_panels.size(); ++i)
    {
        x += m_panels[i].width;
        edges.push_back(i + 1 == m_panels.size() ? -1 : x);
    }
    if (edges.empty())
        edges.push_back(-1);
    ::SendMessageW(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (size_t i = 0; i < m_panels.size(); ++i)
        UpdateText(i);
    ::SendMessageW(Handle(), SB_SIMPLE, m_simplePanel, 0);
}

void StatusBar::UpdateText(size_t index)
{
    if (!Handle() || index >= m_panels.size())
        return;
    const StatusPanel& panel = m_panels[index];
    std::string text = panel.text;
    // The control centres and right-aligns after tab characters.
    if (panel.alignment == Alignment::Center)
        text = "\t" + text;
    else if (panel.alignment == Alignment::Right)
        text = "\t\t" + text;
    const WPARAM flags = index | (panel.ownerDraw ? SBT_OWNERDRAW : 0);
    if (panel.ownerDraw)
        ::SendMessageW(Handle(), SB_SETTEXTW, flags, static_cast<LPARAM>(index));
    else
        ::SendMessageW(Handle(), SB_SETTEXTW, flags, reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

void StatusBar::OnSize()
{
    UpdateParts();
    Control::OnSize();
}

bool StatusBar::OnDrawItem(DRAWITEMSTRUCT& item)
{
    const size_t index = item.itemID;
    if (index >= m_panels.size())
        return false;
    Canvas canvas(item.hDC, Dpi());
    canvas.SetFont(GetFont());
    const Rect rect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    if (onDrawPanel)
        onDrawPanel(*this, index, canvas, rect);
    else
        canvas.TextRect(rect.Inflate(-Scale96(2), 0), m_panels[index].text, TextVCenter | TextSingleLine);
    return true;
}

void StatusBar::ScaleDesign(int toDpi, int fromDpi)
{
    for (StatusPanel& panel : m_panels)
        panel.width = ScaleByDpi(panel.width, toDpi, fromDpi);
    UpdateParts();
}

Size StatusBar::MeasureContent(int) const
{
    return {Width(), GetFont().PixelHeight(Dpi()) + Scale96(8)};
}

// Progress bar

ProgressBar::ProgressBar()
{
    SetBounds(0, 0, 150, 20);
}

void ProgressBar::FillCreateParams(CreateParams& params)
{
    params.className = PROGRESS_CLASSW;
    params.ownClass = false;
    params.style |= PBS_SMOOTH | (m_marquee ? PBS_MARQUEE : 0);
}

void ProgressBar::HandleCreated()
{
    ::SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(m_min), m_max);
    ::SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(m_position), 0);
    if (m_marquee)
        ::SendMessageW(Handle(), PBM_SETMARQUEE, TRUE, 30);
}

void ProgressBar::SetRange(int min, int max)
{
    m_min = min;
    m_max = std::max(min, max);
    m_position = std::clamp(m_position, m_min, m_max);
    if (Handle())
        ::SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(m_min), m_max);
}

void ProgressBar::SetPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
    if (Handle())
        ::SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(m_position), 0);
}

void ProgressBar::SetMarquee(bool marquee)
{
    m_marquee = marquee;
    if (!Handle())
        return;
    LONG_PTR style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
    style = marquee ? (style | PBS_MARQUEE) : (style & ~static_cast<LONG_PTR>(PBS_MARQUEE));
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, style);
    ::SendMessageW(Handle(), PBM_SETMARQUEE, marquee, 30);
    if (!marquee)
        HandleCreated();
}

// Pages

TabSheet::TabSheet()
{
    SetVisible(false);
}

PageControl* TabSheet::Pages() const
{
    return dynamic_cast<PageControl*>(Parent());
}

int TabSheet::PageIndex() const
{
    return TabOrder();
}

void TabSheet::TextChanged()
{
    if (PageControl* pages = Pages())
        pages->PageCaptionChanged(*this);
}

PageControl::PageControl()
{
    SetTabStop(true);
    SetBounds(0, 0, 300, 200);
}

void PageControl::FillCreateParams(CreateParams& params)
{
    params.className = WC_TABCONTROLW;
    params.ownClass = false;
    params.exStyle |= WS_EX_CONTROLPARENT;
}

std::vector<TabSheet*> PageControl::Sheets() const
{
    std::vector<TabSheet*> sheets;
    for (Control* child : Controls())
        if (auto* sheet = dynamic_cast<TabSheet*>(child))
            sheets.push_back(sheet);
    return sheets;
}

TabSheet& PageControl::AddPage(std::string caption)
{
    TabSheet& sheet = Add<TabSheet>();
    sheet.SetText(std::move(caption));
    sheet.SetAlign(Align::Client);
    // A control whose window waits gets its tabs when it is made (HandleCreated).
    if (HandleAllocated())
    {
        const int index = PageCount() - 1;
        std::wstring text = Widen(sheet.Text());
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        ::SendMessageW(Handle(), TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    if (m_activeIndex < 0)
        SetActivePageIndex(0);
    return sheet;
}

int PageControl::PageCount() const
{
    return static_cast<int>(Sheets().size());
}

TabSheet* PageControl::Page(int index) const
{
    const std::vector<TabSheet*> sheets = Sheets();
    return index >= 0 && index < static_cast<int>(sheets.size()) ? sheets[static_cast<size_t>(index)] : nullptr;
}

TabSheet* PageControl::ActivePage() const
{
    return Page(m_activeIndex);
}

void PageControl::SetActivePage(TabSheet* page)
{
    const std::vector<TabSheet*> sheets = Sheets();
    auto it = std::find(sheets.begin(), sheets.end(), page);
    if (it != sheets.end())
        SetActivePageIndex(static_cast<int>(it - sheets.begin()));
}

void PageControl::SetActivePageIndex(int index)
{
    if (index < 0 || index >= PageCount())
        return;
    const bool changed = index != m_activeIndex;
    m_activeIndex = index;
    if (HandleAllocated())
        ::SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowActive();
    if (changed && onChange)
        onChange(*this);
}

void PageControl::ShowActive()
{
    const std::vector<TabSheet*> sheets = Sheets();
    for (size_t i = 0; i < sheets.size(); ++i)
        sheets[i]->SetVisible(static_cast<int>(i) == m_activeIndex);
    if (TabSheet* active = ActivePage(); active && active->HandleAllocated())
        ::SetWindowPos(active->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PageControl::PageCaptionChanged(TabSheet& page)
{
    if (!HandleAllocated())
        return;
    const std::vector<TabSheet*> sheets = Sheets();
    auto it = std::find(sheets.begin(), sheets.end(), &page);
    if (it == sheets.end())
        return;
    std::wstring text = Widen(page.Text());
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    ::SendMessageW(Handle(), TCM_SETITEMW, static_cast<WPARAM>(it - sheets.begin()), reinterpret_cast<LPARAM>(&item));
    // Else the tail of a longer old caption stays painted (see Notebook::PageCaptionChanged).
    ::InvalidateRect(Handle(), nullptr, TRUE);
    LayoutChanged();
}

void PageControl::HandleCreated()
{
    int index = 0;
    for (TabSheet* sheet : Sheets())
    {
        std::wstring text = Widen(sheet->Text());
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        ::SendMessageW(Handle(), TCM_INSERTITEMW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&item));
    }
    if (m_activeIndex >= 0)
        ::SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(m_activeIndex), 0);
    LayoutChanged();
}

Rect PageControl::LayoutClientRect() const
{
    const Rect client = Control::LayoutClientRect();
    if (Handle() && ::SendMessageW(Handle(), TCM_GETITEMCOUNT, 0, 0) > 0)
    {
        RECT r{client.left, client.top, client.right, client.bottom};
        ::SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
        if (r.right > r.left && r.bottom > r.top)
            return {r.left, r.top, r.right, r.bottom};
    }
    const int tabs = GetFont().PixelHeight(Dpi()) + Scale96(10);
    return {client.left + Scale96(4), client.top + tabs, std::max(client.left + Scale96(4), client.right - Scale96(4)),
            std::max(client.top + tabs, client.bottom - Scale96(4))};
}

bool PageControl::OnNotify(NMHDR& header, LRESULT& result)
{
    if (header.code == TCN_SELCHANGING)
    {
        bool allow = true;
        if (onChanging)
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

bool PageControl::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages, as in the system's property sheets.
    if (key == VK_TAB && (shift & ShiftCtrl) && PageCount() > 0)
    {
        const int count = PageCount();
        SetActivePageIndex((m_activeIndex + ((shift & ShiftShift) ? count - 1 : 1)) % count);
        return true;
    }
    return false;
}

// Track bar

TrackBar::TrackBar()
{
    SetTabStop(true);
    SetBounds(0, 0, 100, 30);
}

void TrackBar::FillCreateParams(CreateParams& params)
{
    params.className = TRACKBAR_CLASSW;
    params.ownClass = false;
    params.style |= TBS_AUTOTICKS | (m_orientation == Orientation::Vertical ? TBS_VERT : TBS_HORZ);
}

void TrackBar::HandleCreated()
{
    ::SendMessageW(Handle(), TBM_SETRANGEMIN, FALSE, m_min);
    ::SendMessageW(Handle(), TBM_SETRANGEMAX, FALSE, m_max);
    ::SendMessageW(Handle(), TBM_SETTICFREQ, static_cast<WPARAM>(m_frequency), 0);
    ::SendMessageW(Handle(), TBM_SETPOS, TRUE, m_position);
}

void TrackBar::SetRange(int min, int max)
{
    m_min = min;
    m_max = std::max(min, max);
    m_position = std::clamp(m_position, m_min, m_max);
    if (Handle())
        HandleCreated();
}

int TrackBar::Position() const
{
    return Handle() ? static_cast<int>(::SendMessageW(Handle(), TBM_GETPOS, 0, 0)) : m_position;
}

void TrackBar::SetPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
    if (Handle())
        ::SendMessageW(Handle(), TBM_SETPOS, TRUE, m_position);
}

void TrackBar::SetFrequency(int frequency)
{
    m_frequency = std::max(1, frequency);
    if (Handle())
        ::SendMessageW(Handle(), TBM_SETTICFREQ, static_cast<WPARAM>(m_frequency), 0);
}

void TrackBar::OnScroll(UINT, WORD, int)
{
    const int position = Position();
    if (position == m_position)
        return;
    m_position = position;
    if (onChange)
        onChange(*this);
}

// Spin edit

class UpDown : public Control
{
public:
    explicit UpDown(SpinEdit& spin)
        : m_spin(spin)
    {
    }

protected:
    void FillCreateParams(CreateParams& params) override
    {
        params.className = UPDOWN_CLASSW;
        params.ownClass = false;
        params.style &= ~static_cast<DWORD>(WS_TABSTOP | WS_CLIPCHILDREN);
    }
    void HandleCreated() override { ::SendMessageW(Handle(), UDM_SETRANGE32, 0, 100); }
    bool OnNotify(NMHDR& header, LRESULT& result) override
    {
        if (header.code != UDN_DELTAPOS)
            return false;
        const NMUPDOWN& change = reinterpret_cast<NMUPDOWN&>(header);
        m_spin.Step(change.iDelta);
        result = TRUE; // the position is ours
        return true;
    }

private:
    SpinEdit& m_spin;
};

SpinEdit::SpinEdit()
{
    SetAutoSize(true);
    SetBounds(0, 0, 80, 23);
    SetColor(kColorWindow);
    m_edit = &Add<Edit>();
    m_edit->SetAlign(Align::Client);
    m_edit->SetAutoSize(false);
    m_upDown = &Add<UpDown>(*this);
    m_upDown->SetAlign(Align::Right);
    m_upDown->SetBounds(0, 0, 17, 23);
    m_edit->SetText(Format(m_value));
    m_edit->onExit = [this](Control&) { SetValue(Value()); };
    m_edit->onChange = [this](Edit&)
    {
        if (onChange)
            onChange(*this);
    };
}

std::string SpinEdit::Format(double value) const
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.*f", m_decimalPlaces, value);
    return buffer;
}

double SpinEdit::Value() const
{
    const std::string text = m_edit->Text();
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return m_value;
    if (m_keepsZero && parsed == 0)
        return 0;
    return std::clamp(parsed, m_min, m_max);
}

void SpinEdit::SetValue(double value)
{
    if (!(m_keepsZero && value == 0))
        value = std::clamp(value, m_min, m_max);
    if (m_decimalPlaces == 0)
        value = std::round(value);
    m_value = value;
    const std::string text = Format(value);
    if (m_edit->Text() != text)
        m_edit->SetText(text);
}

void SpinEdit::SetRange(double min, double max)
{
    m_min = min;
    m_max = std::max(min, max);
    SetValue(m_value);
}

void SpinEdit::SetDecimalPlaces(int places)
{
    m_decimalPlaces = std::clamp(places, 0, 15);
    SetValue(m_value);
}

void SpinEdit::Step(int steps)
{
    SetValue(Value() + steps * m_increment);
    m_edit->SelectAll();
}

bool SpinEdit::OnKeyDown(std::uint16_t& key, unsigned)
{
    if (key == VK_UP || key == VK_DOWN)
    {
        Step(key == VK_UP ? 1 : -1);
        return true;
    }
    if (key == VK_PRIOR || key == VK_NEXT)
    {
        Step(key == VK_PRIOR ? 10 : -10);
        return true;
    }
    return false;
}

LRESULT SpinEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFOCUS && m_edit->Handle())
    {
        ::SetFocus(m_edit->Handle());
        return 0;
    }
    return Control::WindowProc(message, wParam, lParam);
}

Size SpinEdit::MeasureContent(int) const
{
    return {Width(), GetFont().PixelHeight(Dpi()) + Scale96(8)};
}

// Edit with a button

EditButton::EditButton()
{
    SetAutoSize(true);
    SetBounds(0, 0, 120, 23);
    m_edit = &Add<Edit>();
    m_edit->SetAlign(Align::Client);
    m_edit->SetAutoSize(false);
    m_button = &Add<Button>();
    m_button->SetAlign(Align::Right);
    m_button->SetCaption("...");
    m_button->SetTabStop(false);
    m_button->SetBounds(0, 0, 23, 23);
    m_button->GetBorderSpacing().left = 2;
    m_button->onClick = [this](Control&)
    {
        if (onButtonClick)
            onButtonClick(*this);
    };
}

void EditButton::EnabledChanged()
{
    m_edit->SetEnabled(Enabled());
    m_button->SetEnabled(Enabled());
    Control::EnabledChanged();
}

LRESULT EditButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFOCUS && m_edit->Handle())
    {
        ::SetFocus(m_edit->Handle());
        return 0;
    }
    if (message == WM_SIZE)
        m_button->SetWidth(std::max(ClientHeight(), Scale96(23)));
    return Control::WindowProc(message, wParam, lParam);
}

Size EditButton::MeasureContent(int) const
{
    return {Width(), GetFont().PixelHeight(Dpi()) + Scale96(8)};
}

// Labelled edit

LabeledEdit::LabeledEdit()
{
    m_label = &Make<Label>();
}

void LabeledEdit::ParentChanged()
{
    m_label->SetParent(Parent());
    AnchorLabel();
}

void LabeledEdit::SetLabelPosition(LabelPosition position)
{
    m_position = position;
    AnchorLabel();
}

void LabeledEdit::SetLabelSpacing(int spacing)
{
    m_spacing = spacing;
    AnchorLabel();
}

void LabeledEdit::AnchorLabel()
{
    if (!Parent())
        return;
    if (m_position == LabelPosition::Above)
    {
        m_label->SetAnchors(AnchorLeft | AnchorBottom);
        m_label->SetAnchorSide(Side::Left, this, AnchorTo::Near);
        m_label->SetAnchorSide(Side::Bottom, this, AnchorTo::Near);
        m_label->SetBorderSpacing({0, 0, 0, m_spacing, 0});
    }
    else
    {
        m_label->SetAnchors(AnchorRight | AnchorTop);
        m_label->SetAnchorSide(Side::Right, this, AnchorTo::Near);
        m_label->AnchorVerticalCenterTo(this);
        m_label->SetBorderSpacing({0, 0, m_spacing, 0, 0});
    }
    m_label->SetFocusControl(this);
}

// Splitter

Splitter::Splitter()
{
    SetGraphic(true);
    SetAlign(Align::Left);
    SetBounds(0, 0, 5, 100);
}

void Splitter::SetAlign(Align align)
{
    LayoutItem::SetAlign(align);
    SetCursor(align == Align::Top || align == Align::Bottom ? kCursorVSplit : kCursorHSplit);
}

Color Splitter::DefaultColor() const
{
    return Parent() ? Parent()->EffectiveColor() : kColorBtnFace;
}

Control* Splitter::FindResizeControl() const
{
    if (!Parent())
        return nullptr;
    // The aligned neighbour whose edge touches the splitter on the side it is aligned to.
    Control* best = nullptr;
    int bestDistance = 1 << 30;
    const Rect me = GetBounds();
    for (Control* sibling : Parent()->Controls())
    {
        if (sibling == this || !sibling->Visible() || sibling->GetAlign() != GetAlign())
            continue;
        const Rect b = sibling->GetBounds();
        int distance = 1 << 30;
        switch (GetAlign())
        {
        case Align::Left:
            distance = me.left - b.right;
            break;
        case Align::Right:
            distance = b.left - me.right;
            break;
        case Align::Top:
            distance = me.top - b.bottom;
            break;
        case Align::Bottom:
            distance = b.top - me.bottom;
            break;
        default:
            break;
        }
        if (distance >= 0 && distance < bestDistance)
        {
            bestDistance = distance;
            best = sibling;
        }
    }
    return best;
}

void Splitter::OnMouseDown(const MouseEvent& event)
{
    Control::OnMouseDown(event);
    if (event.button != MouseButton::Left)
        return;
    m_target = FindResizeControl();
    m_start = ClientToScreen(event.point);
    if (m_target)
        m_startSize = GetAlign() == Align::Left || GetAlign() == Align::Right ? m_target->Width() : m_target->Height();
}

void Splitter::OnMouseMove(unsigned shift, Point point)
{
    Control::OnMouseMove(shift, point);
    if (!m_target || !(shift & ShiftLeft))
        return;
    const Point now = ClientToScreen(point);
    const bool horizontal = GetAlign() == Align::Left || GetAlign() == Align::Right;
    int delta = horizontal ? now.x - m_start.x : now.y - m_start.y;
    if (GetAlign() == Align::Right || GetAlign() == Align::Bottom)
        delta = -delta;
    const int room = Parent() ? (horizontal ? Parent()->ClientWidth() : Parent()->ClientHeight()) : 0;
    const int size = std::clamp(m_startSize + delta, m_minSize, std::max(m_minSize, room - m_minSize));
    const Rect b = m_target->GetBounds();
    if (horizontal)
        m_target->SetBounds(b.left, b.top, size, b.Height());
    else
        m_target->SetBounds(b.left, b.top, b.Width(), size);
    Realign();
}

void Splitter::OnMouseUp(const MouseEvent& event)
{
    Control::OnMouseUp(event);
    if (m_target && event.button == MouseButton::Left)
    {
        m_target = nullptr;
        if (onMoved)
            onMoved(*this);
    }
}

// Scroll box

ScrollBox::ScrollBox()
{
    SetBounds(0, 0, 185, 185);
}

void ScrollBox::FillCreateParams(CreateParams& params)
{
    Control::FillCreateParams(params);
    params.style |= WS_HSCROLL | WS_VSCROLL;
    params.exStyle |= WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT;
}

Size ScrollBox::ContentSize() const
{
    m_measuring = true;
    const Size size = LayoutEngine::PreferredSize(*this);
    m_measuring = false;
    return size;
}

Rect ScrollBox::LayoutClientRect() const
{
    Rect client = Control::LayoutClientRect();
    if (m_measuring)
        return client;
    const Size content = ContentSize();
    // Content taller than the box gets the vertical bar, whose width the children lose; the window's
    // own client area leaves out its edge and the bar as it shows now.
    const int bar = ::GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(Dpi()));
    if (Handle())
    {
        // The edge as the window has it, from the width the layout gives the box: a pass that shrinks
        // the box runs before the window itself is made smaller.
        RECT window{};
        RECT outer{};
        ::GetClientRect(Handle(), &window);
        ::GetWindowRect(Handle(), &outer);
        const bool barShown = (::GetWindowLongW(Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
        const int edge = (outer.right - outer.left) - window.right - (barShown ? bar : 0);
        client.right = client.left + std::max(0, client.Width() - edge);
    }
    if (content.height > client.Height())
        client.right -= bar;
    const int width = m_horizontalScrolling ? std::max(client.Width(), content.width) : client.Width();
    return {0, 0, width, std::max(client.Height(), content.height)};
}

void ScrollBox::UpdateScrollBars()
{
    if (!Handle())
        return;
    const Rect client = ClientRect();
    Size content = ContentSize();
    if (!m_horizontalScrolling)
        content.width = std::min(content.width, client.Width());
    m_scroll.x = std::clamp(m_scroll.x, 0, std::max(0, content.width - client.Width()));
    m_scroll.y = std::clamp(m_scroll.y, 0, std::max(0, content.height - client.Height()));
    // Like the vertical one, the horizontal bar shows only when the content is wider than the box.
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, content.width - 1, static_cast<UINT>(client.Width()), m_scroll.x, 0};
    ::SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
    info = {sizeof(info), SIF_ALL, 0, content.height - 1, static_cast<UINT>(client.Height()), m_scroll.y, 0};
    ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
}

void ScrollBox::ApplyLayout()
{
    UpdateScrollBars();
    Control::ApplyLayout();
}

void ScrollBox::OnSize()
{
    UpdateScrollBars();
    Control::OnSize();
}

void ScrollBox::ScrollTo(Point position)
{
    m_scroll = position;
    UpdateScrollBars();
    Control::ApplyLayout();
}

void ScrollBox::OnScroll(UINT message, WORD code, int)
{
    const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(Handle(), bar, &info);
    int position = info.nPos;
    const int line = Scale96(16);
    switch (code)
    {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    Point scroll = m_scroll;
    (bar == SB_HORZ ? scroll.x : scroll.y) = position;
    ScrollTo(scroll);
}

// Speed button

SpeedButton::SpeedButton()
{
    // Tool bars and drive bars hold dozens; a window each is most of what a window's start costs.
    SetGraphic(true);
    SetBounds(0, 0, 23, 22);
}

void SpeedButton::SetFlat(bool flat)
{
    m_flat = flat;
    Invalidate();
}

void SpeedButton::SetImages(ImageList* images, int imageIndex)
{
    m_images = images;
    m_imageIndex = imageIndex;
    Invalidate();
    LayoutChanged();
}

void SpeedButton::SetImageIndex(int index)
{
    m_imageIndex = index;
    Invalidate();
}

void SpeedButton::SetGlyph(Bitmap glyph)
{
    m_glyph = std::move(glyph);
    Invalidate();
    LayoutChanged();
}

void SpeedButton::SetShowCaption(bool show)
{
    m_showCaption = show;
    Invalidate();
    LayoutChanged();
}

void SpeedButton::SetDown(bool down)
{
    if (down == m_down)
        return;
    m_down = down;
    if (down && m_groupIndex > 0 && Parent())
        for (Control* sibling : Parent()->Controls())
            if (auto* button = dynamic_cast<SpeedButton*>(sibling);
                button && button != this && button->m_groupIndex == m_groupIndex)
                button->SetDown(false);
    Invalidate();
}

void SpeedButton::Click()
{
    if (m_groupIndex > 0)
        SetDown(m_down && m_allowAllUp ? false : true);
    if (m_runsAction)
        Control::Click();
    else if (onClick)
        onClick(*this);
}

void SpeedButton::ActionChanged(Action& action)
{
    Control::ActionChanged(action);
    m_imageIndex = action.ImageIndex();
    if (m_groupIndex > 0 || action.GroupIndex() > 0)
        SetDown(action.Checked());
    Invalidate();
}

Color SpeedButton::DefaultColor() const
{
    return Parent() ? Parent()->EffectiveColor() : kColorBtnFace;
}

void SpeedButton::OnMouseDown(const MouseEvent& event)
{
    if (event.button == MouseButton::Left)
    {
        m_pressed = true;
        Invalidate();
    }
    Control::OnMouseDown(event);
}

void SpeedButton::OnMouseUp(const MouseEvent& event)
{
    if (event.button == MouseButton::Left)
    {
        m_pressed = false;
        Invalidate();
    }
    Control::OnMouseUp(event);
}

void SpeedButton::OnMouseEnter()
{
    m_hot = true;
    Invalidate();
    Control::OnMouseEnter();
}

void SpeedButton::OnMouseLeave()
{
    m_hot = false;
    Invalidate();
    Control::OnMouseLeave();
}

Size SpeedButton::MeasureContent(int) const
{
    int width = 0;
    int height = 0;
    if (m_images && m_imageIndex >= 0)
        width = height = m_images->DrawSize(Dpi());
    else if (!m_glyph.IsEmpty())
    {
        width = m_glyph.Width();
        height = m_glyph.Height();
    }
    if (m_showCaption && !Text().empty())
    {
        const Size text = MeasureText(Text(), TextSingleLine);
        width += (width > 0 ? Scale96(4) : 0) + text.width;
        height = std::max(height, text.height);
    }
    return {width + Scale96(8), height + Scale96(8)};
}

void SpeedButton::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    const bool sunken = m_down || (m_pressed && m_hot);
    canvas.FillRect(client, m_down && !m_pressed ? kColor3DLight : EffectiveColor());
    RECT r{client.left, client.top, client.right, client.bottom};
    if (!m_flat)
        ::DrawEdge(canvas.Handle(), &r, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    else if (sunken)
        ::DrawEdge(canvas.Handle(), &r, BDR_SUNKENOUTER, BF_RECT);
    else if (m_hot && IsEnabled())
        ::DrawEdge(canvas.Handle(), &r, BDR_RAISEDINNER, BF_RECT);

    const bool hasImage = (m_images && m_imageIndex >= 0) || !m_glyph.IsEmpty();
    const int imageSize = m_images ? m_images->DrawSize(Dpi()) : m_glyph.Width();
    const bool hasText = m_showCaption && !Text().empty();
    const Size text = hasText ? canvas.MeasureText(Text(), TextSingleLine) : Size{};
    const int gap = hasImage && hasText ? Scale96(4) : 0;
    const int total = (hasImage ? imageSize : 0) + gap + text.width;
    const int shift = sunken ? 1 : 0;
    int x = client.left + (client.Width() - total) / 2 + shift;
    if (hasImage)
    {
        const int imageHeight = m_images ? imageSize : m_glyph.Height();
        const int y = client.top + (client.Height() - imageHeight) / 2 + shift;
        if (m_images)
            m_images->Draw(canvas, m_imageIndex, x, y, IsEnabled());
        else
            canvas.Draw(x, y, m_glyph, IsEnabled() ? 255 : 110);
        x += imageSize + gap;
    }
    if (hasText)
    {
        canvas.SetTextColor(IsEnabled() ? kColorBtnText : kColorGrayText);
        canvas.TextRect(Rect::FromBounds(x, client.top + shift, text.width + 1, client.Height()), Text(),
                        TextSingleLine | TextVCenter);
    }
    if (onPaint)
        onPaint(*this, canvas);
}

} // namespace framework
