#include "platform/framework/TextView.h"

#include "platform/framework/Dialogs.h"
#include "platform/framework/ScrollSupport.h"

#include <windowsx.h>

#include <algorithm>

namespace framework
{

namespace
{

constexpr int kLeftMargin = 3;

} // namespace

TextView::TextView()
{
    SetTabStop(true);
    SetCursor(kCursorIBeam);
}

void TextView::FillCreateParams(CreateParams& params)
{
    Control::FillCreateParams(params);
    params.style |= WS_VSCROLL;
    params.exStyle |= WS_EX_CLIENTEDGE;
}

void TextView::HandleCreated()
{
    Control::HandleCreated();
    UpdateScrollBar();
}

void TextView::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0)
        Changed();
}

void TextView::AddLine(std::string text, std::uint32_t tag)
{
    m_model.AddLine(std::move(text), tag);
    Changed();
}

void TextView::Clear()
{
    m_model.Clear();
    m_topLine = 0;
    Changed();
}

void TextView::Changed()
{
    if (m_updateCount > 0)
        return;
    UpdateScrollBar();
    Invalidate();
}

int TextView::LineHeight() const
{
    return std::max(1, MeasureText("Wg", TextSingleLine | TextNoPrefix).height);
}

int TextView::PageLines() const
{
    return std::max(1, ClientHeight() / LineHeight());
}

void TextView::UpdateScrollBar()
{
    // A view without its window yet (a hidden log) gets the bar when the window is made.
    const int page = HandleAllocated() ? PageLines() : 1;
    m_topLine = std::clamp(m_topLine, 0, std::max(0, m_model.LineCount() - page));
    if (!HandleAllocated())
        return;
    SCROLLINFO info{sizeof(info),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, m_model.LineCount() - 1),
                    static_cast<UINT>(page),
                    m_topLine,
                    0};
    ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
}

void TextView::SetTopLine(int line)
{
    const int old = m_topLine;
    m_topLine = line;
    UpdateScrollBar();
    if (m_topLine != old)
        Invalidate();
}

void TextView::ScrollCaretIntoView()
{
    const int caret = m_model.Caret().line;
    if (caret < m_topLine)
        SetTopLine(caret);
    else if (caret >= m_topLine + PageLines())
        SetTopLine(caret - PageLines() + 1);
}

void TextView::OnSize()
{
    UpdateScrollBar();
    Control::OnSize();
}

void TextView::FontChanged()
{
    Control::FontChanged();
    Changed();
}

void TextView::OnEnter()
{
    Invalidate();
    Control::OnEnter();
}

void TextView::OnExit()
{
    Invalidate();
    Control::OnExit();
}

void TextView::GetLineColors(int line, Color& foreground, Color& background)
{
    foreground = onLineColor ? onLineColor(*this, line, m_model.LineTag(line)) : kColorWindowText;
    background = kColorNone;
}

void TextView::CaretToLastLine()
{
    if (m_model.LineCount() == 0)
        return;
    m_model.SetCaret({m_model.LineCount() - 1, 0}, false);
    if (Handle())
        ScrollCaretIntoView();
    else
        m_topLine = m_model.LineCount() - 1; // a whole page once the view has its handle and size
    Invalidate();
}

void TextView::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    canvas.FillRect(client, EffectiveColor());
    canvas.SetFont(GetFont());
    canvas.SetBrushStyle(BrushStyle::Clear);
    const int height = LineHeight();
    const Color selectedBack = Focused() ? kColorHighlight : kColorBtnFace;
    const Color selectedText = Focused() ? kColorHighlightText : kColorBtnText;
    for (int line = m_topLine; line < m_model.LineCount(); ++line)
    {
        const int top = (line - m_topLine) * height;
        if (top >= client.bottom)
            break;
        Color foreground = kColorWindowText;
        Color background = kColorNone;
        GetLineColors(line, foreground, background);
        if (background != kColorNone)
            canvas.FillRect({client.left, top, client.right, top + height}, background);
        const std::string& text = m_model.LineText(line);
        const auto [from, to] = m_model.SelectedColumns(line);
        const size_t end = std::min(to, text.size());
        const std::string_view whole(text);
        const int selectedLeft = kLeftMargin + canvas.TextWidth(whole.substr(0, from));
        const int selectedRight = kLeftMargin + canvas.TextWidth(whole.substr(0, end));
        if (to > from)
        {
            // A selected line break shows as a blank's width past the text.
            const int breakWidth = to > text.size() ? canvas.TextWidth(" ") : 0;
            canvas.FillRect({selectedLeft, top, selectedRight + breakWidth, top + height}, selectedBack);
        }
        canvas.SetTextColor(foreground);
        canvas.TextOut(kLeftMargin, top, whole.substr(0, from));
        canvas.TextOut(selectedRight, top, whole.substr(end));
        canvas.SetTextColor(to > from ? selectedText : foreground);
        canvas.TextOut(selectedLeft, top, whole.substr(from, end - from));
    }
    if (Focused() && m_model.LineCount() > 0)
    {
        const TextPosition caret = m_model.Caret();
        if (caret.line >= m_topLine)
        {
            const int x =
                kLeftMargin + canvas.TextWidth(std::string_view(m_model.LineText(caret.line)).substr(0, caret.column));
            const int top = (caret.line - m_topLine) * height;
            canvas.FillRect({x, top, x + 1, top + height}, kColorWindowText);
        }
    }
}

TextPosition TextView::PositionAt(Point point) const
{
    if (m_model.LineCount() == 0)
        return {};
    const int line = std::clamp(m_topLine + std::max(0, point.y) / LineHeight(), 0, m_model.LineCount() - 1);
    const std::string& text = m_model.LineText(line);
    const int x = point.x - kLeftMargin;
    if (x <= 0 || !Handle())
        return {line, 0};
    HDC dc = ::GetDC(Handle());
    size_t column = text.size();
    {
        Canvas canvas(dc, Dpi());
        canvas.SetFont(GetFont());
        const Canvas::Fit fit = canvas.TextFit(text, x);
        column = fit.bytes;
        // Past the middle of the character under the point the caret goes behind it.
        if (column < text.size())
        {
            size_t next = column + 1;
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
                ++next;
            const int nextWidth = canvas.TextWidth(std::string_view(text).substr(0, next));
            if (x > (fit.width + nextWidth) / 2)
                column = next;
        }
    }
    ::ReleaseDC(Handle(), dc);
    return {line, column};
}

void TextView::CopyToClipboard()
{
    if (m_model.HasSelection())
        SetClipboardText(m_model.SelectedText());
}

void TextView::SelectAll()
{
    m_model.SelectAll();
    Invalidate();
}

bool TextView::WantsKey(std::uint16_t key, unsigned shift) const
{
    return IsCursorKey(key) || Control::WantsKey(key, shift);
}

bool TextView::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    if (Control::OnKeyDown(key, shift) || key == 0)
        return true;
    const bool ctrl = (shift & kKeyModifiers) == ShiftCtrl || (shift & kKeyModifiers) == (ShiftCtrl | ShiftShift);
    const bool extend = (shift & ShiftShift) != 0;
    if ((shift & kKeyModifiers) == ShiftCtrl && (key == 'C' || key == VK_INSERT))
    {
        CopyToClipboard();
        return true;
    }
    if ((shift & kKeyModifiers) == ShiftCtrl && key == 'A')
    {
        SelectAll();
        return true;
    }
    CaretMove move;
    switch (key)
    {
    case VK_LEFT:
        move = CaretMove::Left;
        break;
    case VK_RIGHT:
        move = CaretMove::Right;
        break;
    case VK_UP:
        move = CaretMove::Up;
        break;
    case VK_DOWN:
        move = CaretMove::Down;
        break;
    case VK_HOME:
        move = ctrl ? CaretMove::DocumentStart : CaretMove::LineStart;
        break;
    case VK_END:
        move = ctrl ? CaretMove::DocumentEnd : CaretMove::LineEnd;
        break;
    case VK_PRIOR:
        move = CaretMove::PageUp;
        break;
    case VK_NEXT:
        move = CaretMove::PageDown;
        break;
    default:
        return false;
    }
    m_model.MoveCaret(move, extend, PageLines());
    ScrollCaretIntoView();
    Invalidate();
    return true;
}

void TextView::OnMouseDown(const MouseEvent& event)
{
    if (event.button == MouseButton::Left)
    {
        if (CanFocus() && !Focused())
            SetFocus();
        m_model.SetCaret(PositionAt(event.point), (event.shift & ShiftShift) != 0);
        if (event.clickCount == 2)
        {
            // A double click takes the whole line.
            const int line = m_model.Caret().line;
            m_model.SetCaret({line, 0}, false);
            m_model.SetCaret({line, m_model.LineText(line).size()}, true);
        }
        m_selecting = event.clickCount == 1;
        if (m_selecting)
            SetMouseCapture(true);
        Invalidate();
    }
    Control::OnMouseDown(event);
}

void TextView::OnMouseMove(unsigned shift, Point point)
{
    if (m_selecting)
    {
        m_model.SetCaret(PositionAt(point), true);
        ScrollCaretIntoView();
        Invalidate();
    }
    Control::OnMouseMove(shift, point);
}

void TextView::OnMouseUp(const MouseEvent& event)
{
    if (event.button == MouseButton::Left && m_selecting)
    {
        m_selecting = false;
        SetMouseCapture(false);
    }
    Control::OnMouseUp(event);
}

void TextView::OnScroll(UINT message, WORD code, int)
{
    if (message != WM_VSCROLL || !Handle())
        return;
    if (const std::optional<int> top = ScrolledPosition(Handle(), code, m_topLine, 1, m_model.LineCount()))
        SetTopLine(*top);
}

LRESULT TextView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL)
    {
        const Point point = ScreenToClient({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (onMouseWheel && onMouseWheel(*this, KeyboardShift(), GET_WHEEL_DELTA_WPARAM(wParam), point))
            return 0;
        const int notches = TakeWheelNotches(m_wheelRest, GET_WHEEL_DELTA_WPARAM(wParam));
        if (notches != 0)
            SetTopLine(m_topLine - notches * 3);
        return 0;
    }
    return Control::WindowProc(message, wParam, lParam);
}

} // namespace framework
