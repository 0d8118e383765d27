/*
 * Puts the viewer core into a window: keys, mouse, wheel and scroll bar messages become core
 * requests, and the pages the core lays out are drawn here. The core measures text through a
 * measurer that has a canvas just while Paint or Measuring runs, so work that depends on widths
 * must happen inside one of them. Painting also closes the loop, since a page just laid out can
 * change whether the bars scroll and where the caret stands. A counter keeps bar updates from
 * re-entering themselves through the resize they cause.
 */
#include "viewer/ViewerControl.h"

#include "platform/framework/Dialogs.h"
#include "platform/framework/ScrollSupport.h"

#include <windows.h>

#include <windowsx.h>

#include <algorithm>
#include <utility>

namespace viewer
{
namespace
{

constexpr int kCaretWidth = 2;
// The control's own: the bars brought up to date after a close.
constexpr UINT kUpdateBarsMessage = WM_USER + 0x100;

// The system's page-at-a-time setting is returned as 0, and a failed query as the usual 3 lines.
int WheelScrollLines()
{
    UINT lines = 3;
    if (!::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        lines = 3;
    return lines == WHEEL_PAGESCROLL ? 0 : static_cast<int>(lines);
}

// Serves both bars, because the left and right codes have the same values as the up and down ones.
// SB_ENDSCROLL and unknown codes become Other.
TViewerScrollRequest ScrollRequest(WORD code)
{
    using enum TViewerScrollRequest;
    switch (code)
    {
    case SB_LINEUP:
        return LineBack;
    case SB_LINEDOWN:
        return LineForward;
    case SB_PAGEUP:
        return PageBack;
    case SB_PAGEDOWN:
        return PageForward;
    case SB_THUMBTRACK:
        return ThumbTrack;
    case SB_THUMBPOSITION:
        return ThumbPosition;
    case SB_TOP:
        return Home;
    case SB_BOTTOM:
        return End;
    default:
        return Other;
    }
}

// Carries over Shift, Alt and Ctrl; other bits, such as mouse buttons, are dropped.
unsigned ViewerModifiers(unsigned shift)
{
    unsigned modifiers = 0;
    if (shift & framework::ShiftShift)
        modifiers |= kViewerShift;
    if (shift & framework::ShiftAlt)
        modifiers |= kViewerAlt;
    if (shift & framework::ShiftCtrl)
        modifiers |= kViewerCtrl;
    return modifiers;
}

} // namespace

// Borrows the canvas until Detach, so the canvas must outlive that span. Widths survive from one
// paint to the next while the key stays the same; a new key throws them away, as they belong to
// another font or resolution.
void TViewerControl::CanvasMeasurer::Attach(framework::Canvas& canvas, std::string key)
{
    m_canvas = &canvas;
    if (key != m_key)
    {
        m_key = std::move(key);
        m_charWidths.clear();
        m_narrowest = 0;
    }
}

// Four bytes is the longest UTF-8 character, so any single character is cached, and so are short
// strings such as "abc". The 0 given without a canvas is returned before the cache and so isn't
// remembered.
int TViewerControl::CanvasMeasurer::TextWidth(std::string_view utf8)
{
    if (!m_canvas)
        return 0;
    // Book lines are measured a character at a time: those widths are kept for the font.
    if (utf8.size() <= 4)
    {
        const std::string key(utf8);
        if (const auto found = m_charWidths.find(key); found != m_charWidths.end())
            return found->second;
        const int width = m_canvas->TextWidth(utf8);
        m_charWidths.emplace(key, width);
        return width;
    }
    return m_canvas->TextWidth(utf8);
}

int TViewerControl::CanvasMeasurer::TextHeight(std::string_view utf8)
{
    return m_canvas ? m_canvas->TextHeight(utf8) : 0;
}

int TViewerControl::CanvasMeasurer::NarrowestCharWidth()
{
    if (m_narrowest == 0 && m_canvas)
    {
        int narrowest = m_canvas->TextWidth("W");
        for (char c = ' '; c < 127; ++c)
            narrowest = std::min(narrowest, TextWidth(std::string_view(&c, 1)));
        m_narrowest = std::max(1, narrowest);
    }
    return std::max(1, m_narrowest);
}

TViewerControl::TViewerControl()
{
    SetCursor(framework::kCursorIBeam);
    SetTabStop(true);
    SetMeasurer(&m_measurer);
}

TViewerControl::~TViewerControl()
{
    UnMapFile();
}

// The old file is closed before the new one is opened, so a failed open leaves nothing shown but
// the error, which PaintEmpty writes out. Clearing the last error first keeps an earlier failure
// from showing up again.
bool TViewerControl::MapFile(const std::string& name)
{
    SetLastError({});
    UnMapFile();
    std::string error;
    std::unique_ptr<IViewerData> data = OpenViewerFile(name, OnFileOpen, error, fileAccess);
    if (!data)
    {
        SetLastError(error);
        Invalidate();
        return false;
    }
    AttachData(std::move(data), name);
    return true;
}

void TViewerControl::SetFileName(const std::string& name)
{
    UnMapFile();
    if (!name.empty())
        MapFile(name);
    // A close leaves the bars until the message loop is idle: the file opened next, as the viewer and
    // the quick view do at once, sets them once with its own range, rather than the bar turning
    // disabled and enabled again, which takes milliseconds each time under Wine.
    if (name.empty() && HandleAllocated())
    {
        // The flag allows one message in the queue at a time, however many closes follow each
        // other; WindowProc clears it when the message arrives.
        if (!std::exchange(m_barsUpdatePosted, true))
            ::PostMessageW(Handle(), kUpdateBarsMessage, 0, 0);
    }
    else
        UpdateScrollbars();
    Invalidate();
}

void TViewerControl::SetText(std::string text)
{
    // The qualified call reaches the core's version; an unqualified one would call this method
    // again.
    TViewerCore::SetText(std::move(text));
    UpdateScrollbars();
    Invalidate();
}

void TViewerControl::ViewChanged()
{
    Invalidate();
}

// The core must know the new size before the positions are set again, since setting each to its
// own value is what makes it fit them to that size. The bars come last because they show the
// result.
void TViewerControl::OnSize()
{
    Control::OnSize();
    SetViewSize(ClientWidth(), ClientHeight());
    // The last page is filled again at the new size.
    SetPosition(Position());
    SetHPosition(HPosition());
    UpdateScrollbars();
}

// The horizontal bar is shown in vcmText alone, so a change of mode has to refresh the bars as
// well as the position.
void TViewerControl::SetViewerMode(TViewerControlMode mode)
{
    TViewerCore::SetViewerMode(mode);
    SetHPosition(HPosition());
    UpdateScrollbars();
}

void TViewerControl::FillCreateParams(CreateParams& params)
{
    Control::FillCreateParams(params);
    params.style |= WS_VSCROLL;
}

// Bar updates asked for before the window existed were ignored, so they are made up for here.
void TViewerControl::HandleCreated()
{
    Control::HandleCreated();
    UpdateScrollbars();
}

// ---- Scroll bars ----

void TViewerControl::SetBar(int bar, int position, bool show)
{
    if (!show)
    {
        ::ShowScrollBar(Handle(), bar, FALSE);
        return;
    }
    ::ShowScrollBar(Handle(), bar, TRUE);
    // Where nothing scrolls the bar stays, disabled: a range of nothing disables it.
    const bool scrolls = bar == SB_VERT ? VerticallyScrollable() : MaxLineWidth() > TextWidth();
    (bar == SB_VERT ? m_verticalScrolls : m_horizontalScrolls) = scrolls;
    // Positions are percentages. With a range of 0 to 100 and a page of 1 the thumb can reach 100
    // - (1 - 1) = 100, so the end of the file is really the end of the bar. With nothing to scroll
    // the range is 0 to 0.
    SCROLLINFO info{sizeof(info),
                    SIF_ALL | SIF_DISABLENOSCROLL,
                    0,
                    scrolls ? 100 : 0,
                    1,
                    scrolls ? std::clamp(position, 0, 100) : 0,
                    0};
    // An unchanged bar is left alone, which spares a redraw at each update.
    SCROLLINFO current{sizeof(current), SIF_ALL, 0, 0, 0, 0, 0};
    if (::GetScrollInfo(Handle(), bar, &current) && current.nMin == info.nMin && current.nMax == info.nMax &&
        current.nPage == info.nPage && current.nPos == info.nPos)
        return;
    ::SetScrollInfo(Handle(), bar, &info, TRUE);
}

// Lends the measurer a canvas on the window's own device context for work outside Paint. Without a
// window the action isn't run at all, so results it would set keep their initial values. The inner
// block ends the canvas before its device context is released. It also detaches on leaving, so it
// mustn't be used while Paint still needs its own canvas attached.
template <class Action> void TViewerControl::Measuring(Action action)
{
    if (!HandleAllocated())
        return;
    HDC dc = ::GetDC(Handle());
    {
        framework::Canvas canvas(dc, Dpi());
        canvas.SetFont(GetFont());
        m_measurer.Attach(canvas, MeasurerKey(canvas));
        action();
        m_measurer.Detach();
    }
    ::ReleaseDC(Handle(), dc);
}

// A position past the start proves there is something to scroll, without measuring. Otherwise
// lines are laid out from the start: if they reach the end of the data, everything fits and the
// bar is disabled.
bool TViewerControl::VerticallyScrollable()
{
    if (!IsFileOpen())
        return false;
    if (Position() > LowLimit())
        return true;
    bool reachedEnd = false;
    Measuring([&] { GetLinesTillEnd(LowLimit(), reachedEnd); });
    return !reachedEnd;
}

void TViewerControl::UpdateScrollbars()
{
    // Showing a bar resizes the client area, and the resize comes back here.
    if (!HandleAllocated() || m_updatingScrollbars > 0)
        return;
    ++m_updatingScrollbars;
    SetBar(SB_VERT, VerticalScrollPosition(), true);
    SetBar(SB_HORZ, HorizontalScrollPosition(), Mode() == TViewerControlMode::vcmText);
    --m_updatingScrollbars;
}

// Refreshes the one bar that moved, under the same guard as UpdateScrollbars.
void TViewerControl::ScrollBarMoved(bool vertical)
{
    if (!HandleAllocated() || m_updatingScrollbars > 0)
        return;
    ++m_updatingScrollbars;
    if (vertical)
        SetBar(SB_VERT, VerticalScrollPosition(), true);
    else
        SetBar(SB_HORZ, HorizontalScrollPosition(), Mode() == TViewerControlMode::vcmText);
    --m_updatingScrollbars;
}

void TViewerControl::OnScroll(UINT message, WORD code, int position)
{
    // The thumb's position as the bar holds it, not the 16 bits of the message.
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
    {
        // If the query fails, the position from the message is used after all.
        SCROLLINFO info{sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (::GetScrollInfo(Handle(), message == WM_VSCROLL ? SB_VERT : SB_HORZ, &info))
            position = info.nTrackPos;
    }
    if (message == WM_VSCROLL)
        VerticalScrollRequest(ScrollRequest(code), position);
    else
        HorizontalScrollRequest(ScrollRequest(code), position);
}

// ---- Keys and mouse ----

bool TViewerControl::WantsKey(std::uint16_t key, unsigned shift) const
{
    // Claims the cursor keys for the viewer, so that they move through the text and aren't left to
    // the base class to decide on.
    return framework::IsCursorKey(key) || Control::WantsKey(key, shift);
}

bool TViewerControl::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    if (KeyDown(key, ViewerModifiers(shift)))
    {
        // A zero key tells later handlers that the key has been used up.
        key = 0;
        return true;
    }
    return Control::OnKeyDown(key, shift);
}

void TViewerControl::OnMouseDown(const framework::MouseEvent& event)
{
    Control::OnMouseDown(event);
    if (event.button != framework::MouseButton::Left || !IsFileOpen())
        return;
    // Finding the character under the pointer needs text widths, hence the canvas; a click with no
    // file open does nothing here.
    Measuring([&] { MouseDown(event.point.x, event.point.y, event.clickCount); });
}

void TViewerControl::OnMouseMove(unsigned shift, framework::Point point)
{
    Control::OnMouseMove(shift, point);
    // Plain movement costs no device context, as measuring starts only during a selection.
    if (Selecting())
        Measuring([&] { MouseMove(point.x, point.y); });
}

void TViewerControl::OnMouseUp(const framework::MouseEvent& event)
{
    Control::OnMouseUp(event);
    if (event.button == framework::MouseButton::Left)
        MouseUp();
}

void TViewerControl::UpdateNow()
{
    Update();
}

void TViewerControl::PutOnClipboard(const std::string& text)
{
    framework::SetClipboardText(text);
}

// ---- Caret ----

void TViewerControl::CreateSystemCaret()
{
    // A caret's size is fixed when it is created, so a new height means a new caret. The height is
    // kept for Paint to compare with later. The repaint at the end is what positions the caret,
    // through PlaceCaret.
    DestroySystemCaret();
    m_caretHeight = TextHeight();
    m_caretCreated = ::CreateCaret(Handle(), nullptr, kCaretWidth, m_caretHeight) != FALSE;
    if (m_caretCreated)
        m_caretShown = ::ShowCaret(Handle()) != FALSE;
    Invalidate();
}

// Does nothing unless this control made a caret, since the system caret is shared by the windows
// of a thread.
void TViewerControl::DestroySystemCaret()
{
    if (!m_caretCreated)
        return;
    if (m_caretShown)
        ::HideCaret(Handle());
    ::DestroyCaret();
    m_caretCreated = false;
    m_caretShown = false;
}

// Switched on without the focus, no caret is made yet; WM_SETFOCUS makes it when the focus comes.
void TViewerControl::ShowCaretChanged()
{
    if (!HandleAllocated())
        return;
    if (ShowCaret() && Focused())
        CreateSystemCaret();
    else if (!ShowCaret())
        DestroySystemCaret();
}

// Windows counts HideCaret calls, and each needs its own ShowCaret. The shown flag keeps the two
// paired when several paints in a row find the caret off the page or on it.
void TViewerControl::PlaceCaret(const TViewerPage& page)
{
    if (!m_caretCreated)
        return;
    if (page.caretX < 0)
    {
        // The caret's position is not on this page.
        if (m_caretShown && ::HideCaret(Handle()))
            m_caretShown = false;
        return;
    }
    ::SetCaretPos(page.caretX, page.caretY);
    if (!m_caretShown)
        m_caretShown = ::ShowCaret(Handle()) != FALSE;
}

LRESULT TViewerControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETFOCUS:
    {
        // The base class handles the focus first, and the caret is made afterwards.
        const LRESULT result = Control::WindowProc(message, wParam, lParam);
        if (ShowCaret())
            CreateSystemCaret();
        return result;
    }
    case kUpdateBarsMessage:
        m_barsUpdatePosted = false;
        UpdateScrollbars();
        return 0;
    case WM_KILLFOCUS:
        if (ShowCaret())
            DestroySystemCaret();
        break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    {
        const bool horizontal = message == WM_MOUSEHWHEEL;
        auto& handler = horizontal ? onMouseWheelHorz : onMouseWheel;
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        // Wheel messages carry screen coordinates, while the handler gets client ones. A handler
        // that returns true replaces the scrolling below.
        const framework::Point point = ScreenToClient({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (!(handler && handler(*this, framework::MouseShift(GET_KEYSTATE_WPARAM(wParam)), delta, point)))
        {
            // Turned away from the user the wheel scrolls up; tilted right it scrolls right.
            const int notches = framework::TakeWheelNotches(horizontal ? m_horizontalWheelRest : m_wheelRest, delta);
            WheelScroll(horizontal ? notches : -notches, WheelScrollLines(), horizontal);
        }
        return horizontal ? TRUE : 0;
    }
    default:
        break;
    }
    return Control::WindowProc(message, wParam, lParam);
}

void TViewerControl::FontChanged()
{
    Control::FontChanged();
    Invalidate();
}

// Draws a cross from corner to corner in the font's colour, or the window text colour when the
// font has none of its own, with the last error centred over it.
void TViewerControl::PaintEmpty(framework::Canvas& canvas)
{
    const framework::Rect client = ClientRect();
    canvas.SetPen(GetFont().GetColor() == framework::kColorDefault ? framework::kColorWindowText
                                                                   : GetFont().GetColor());
    canvas.Line(client.left, client.top, client.right, client.bottom);
    canvas.Line(client.left, client.bottom, client.right, client.top);
    if (!LastError().empty())
        canvas.TextRect(client, LastError(),
                        framework::TextCenter | framework::TextVCenter | framework::TextSingleLine |
                            framework::TextNoPrefix);
}

// Measurer, view size and text metrics are set in that order before any layout, because the layout
// relies on all three. The data is checked again at the end, as reading happens during layout and
// can close the file.
void TViewerControl::Paint(framework::Canvas& canvas)
{
    canvas.FillRect(ClientRect(), EffectiveColor());
    if (!IsFileOpen())
    {
        PaintEmpty(canvas);
        return;
    }
    canvas.SetFont(GetFont());
    m_measurer.Attach(canvas, MeasurerKey(canvas));
    SetViewSize(ClientWidth(), ClientHeight());
    UpdateTextMetrics();
    // The font may have changed since the caret was made. The new caret takes the current height,
    // so the repaint it asks for doesn't bring another.
    if (m_caretCreated && TextHeight() != m_caretHeight)
        CreateSystemCaret();
    if (Mode() == TViewerControlMode::vcmHex || Mode() == TViewerControlMode::vcmDec)
    {
        ClearLineList();
        WriteCustom(canvas);
    }
    else
    {
        const TViewerPage page = LayoutPage();
        DrawPage(canvas, page);
        PlaceCaret(page);
    }
    // Detached before the checks below, since VerticallyScrollable may attach and detach a canvas
    // of its own.
    m_measurer.Detach();
    // The page just laid out may have found a longer line, or that everything fits.
    if (VerticallyScrollable() != m_verticalScrolls)
        ScrollBarMoved(true);
    if ((MaxLineWidth() > TextWidth()) != m_horizontalScrolls)
        ScrollBarMoved(false);
    if (!IsFileOpen())
    {
        // A read failed while painting: the control shows why instead.
        canvas.FillRect(ClientRect(), EffectiveColor());
        PaintEmpty(canvas);
    }
}

// Holds everything here that changes a character's width, for example "Courier New/10/0/96" for
// name, size, style and resolution. Anything new that affects widths must be added, or the
// measurer would go on using old ones.
std::string TViewerControl::MeasurerKey(const framework::Canvas& canvas) const
{
    const framework::Font& font = GetFont();
    return font.Name() + "/" + std::to_string(font.PointSize()) + "/" + std::to_string(font.Style()) + "/" +
           std::to_string(canvas.Dpi());
}

// The data is checked after the layout because the layout reads it; if that failed, nothing is
// drawn and Paint shows the empty view.
void TViewerControl::WriteCustom(framework::Canvas& canvas)
{
    const TViewerPage page = LayoutCustomRows();
    if (CheckData())
    {
        DrawPage(canvas, page);
        PlaceCaret(page);
    }
}

// Each line is drawn whole, then its selected parts are painted over it. The bounds are byte
// offsets with the end excluded: in "abcdef" a range of 2 to 4 starts after the width of "ab" and
// covers "cd".
void TViewerControl::DrawPage(framework::Canvas& canvas, const TViewerPage& page)
{
    for (const TViewerPaintLine& line : page.lines)
    {
        canvas.TextOut(line.x, line.y, line.text);
        for (const auto& [from, to] : line.selected)
        {
            const std::string_view text(line.text);
            const int x = line.x + canvas.TextWidth(text.substr(0, from));
            const std::string_view piece = text.substr(from, to - from);
            canvas.FillRect({x, line.y, x + canvas.TextWidth(piece), line.y + TextHeight()},
                            framework::kColorHighlight);
            canvas.SetTextColor(framework::kColorHighlightText);
            canvas.TextOut(x, line.y, piece);
            // Sets the font again so that the highlight's text colour doesn't carry over to the
            // next line.
            canvas.SetFont(GetFont());
        }
    }
}

} // namespace viewer
