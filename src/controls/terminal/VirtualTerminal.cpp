#include "controls/terminal/VirtualTerminal.h"

#include "controls/terminal/CharWidth.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <algorithm>

namespace controls
{

namespace
{

constexpr framework::Color kBlack = framework::Rgb(0, 0, 0);
constexpr framework::Color kWhite = framework::Rgb(255, 255, 255);

int CALLBACK FontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FontInstalled(const wchar_t* name)
{
    LOGFONTW font{};
    font.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(font.lfFaceName, name, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(screen, &font, FontFound, reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, screen);
    return found;
}

// Consolas, or where it is not installed (Wine) the first monospaced face that is: the cells are as
// wide as the font's average character, which a proportional face would overflow.
std::string MonospacedFontName()
{
    static const std::string s_name = []
    {
        for (const wchar_t* name :
             {L"Consolas", L"Lucida Console", L"Courier New", L"Liberation Mono", L"DejaVu Sans Mono"})
            if (FontInstalled(name))
                return framework::Narrow(name);
        return std::string("Courier New");
    }();
    return s_name;
}

int WheelLines()
{
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return lines == WHEEL_PAGESCROLL ? 3 : static_cast<int>(lines);
}

TTermMouseButton TermButton(framework::MouseButton button)
{
    switch (button)
    {
    case framework::MouseButton::Left:
        return TTermMouseButton::Left;
    case framework::MouseButton::Middle:
        return TTermMouseButton::Middle;
    case framework::MouseButton::Right:
        return TTermMouseButton::Right;
    case framework::MouseButton::X1:
        return TTermMouseButton::X1;
    case framework::MouseButton::X2:
        break;
    }
    return TTermMouseButton::X2;
}

} // namespace

TCustomComTerminal::TCustomComTerminal()
    : TComTerminal(kWhite, kBlack)
{
    SetTabStop(true);
    SetColor(kBlack);
    framework::Font font(MonospacedFontName(), 10);
    font.SetColor(kWhite);
    SetFont(font);
    SetBounds(0, 0, 400, 250);
    MeasureCell();
}

TCustomComTerminal::~TCustomComTerminal()
{
    SetPtyDevice(nullptr);
}

framework::Color TCustomComTerminal::DefaultColor() const
{
    return kBlack;
}

void TCustomComTerminal::FillCreateParams(CreateParams& params)
{
    framework::Control::FillCreateParams(params);
    params.exStyle |= WS_EX_CLIENTEDGE;
    if (ShowsBar(SB_VERT))
        params.style |= WS_VSCROLL;
    if (ShowsBar(SB_HORZ))
        params.style |= WS_HSCROLL;
}

void TCustomComTerminal::HandleCreated()
{
    MeasureCell();
    OnSize();
}

bool TCustomComTerminal::ShowsBar(int bar) const noexcept
{
    const int style = static_cast<int>(m_scrollBars);
    return bar == SB_VERT ? (style & 2) != 0 : (style & 1) != 0;
}

void TCustomComTerminal::SetScrollBars(TScrollStyle scrollBars)
{
    if (scrollBars == m_scrollBars)
        return;
    m_scrollBars = scrollBars;
    if (HandleAllocated())
    {
        ::ShowScrollBar(Handle(), SB_VERT, ShowsBar(SB_VERT));
        ::ShowScrollBar(Handle(), SB_HORZ, ShowsBar(SB_HORZ));
        UpdateScrollRanges();
    }
}

void TCustomComTerminal::SetCaret(TTermCaret caret)
{
    if (caret == m_caretShape)
        return;
    m_caretShape = caret;
    if (m_caretCreated)
    {
        DestroyTermCaret();
        CreateTermCaret();
    }
}

void TCustomComTerminal::MeasureCell()
{
    framework::Font font = GetFont();
    // Underline comes from the cells only.
    if (font.Style() & framework::FontUnderline)
    {
        font.SetStyle(font.Style() & ~framework::FontUnderline);
        framework::Control::SetFont(font);
    }
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(screen, font.Handle(Dpi()));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen, &metrics);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    SetCellSize(metrics.tmAveCharWidth, metrics.tmHeight);
    m_measuredDpi = Dpi();
}

void TCustomComTerminal::FontChanged()
{
    framework::Control::FontChanged();
    SetFontColor(GetFont().GetColor() == framework::kColorDefault ? kWhite : GetFont().GetColor());
    MeasureCell();
    OnSize();
    if (m_caretCreated)
    {
        DestroyTermCaret();
        CreateTermCaret();
    }
}

LRESULT TCustomComTerminal::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_wantTab ? DLGC_WANTTAB : 0);
    case WM_SETFOCUS:
        CreateTermCaret();
        break;
    case WM_KILLFOCUS:
        DestroyTermCaret();
        break;
    case WM_MOUSEWHEEL:
    {
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        if (onMouseWheel)
            break;
        const int lines = WheelLines() * std::max(1, std::abs(delta) / WHEEL_DELTA);
        ScrollVertically(Origin().y - 1 + (delta < 0 ? lines : -lines));
        return 0;
    }
    case WM_SYSCOLORCHANGE:
        break;
    default:
        break;
    }
    return framework::Control::WindowProc(message, wParam, lParam);
}

bool TCustomComTerminal::WantsKey(std::uint16_t key, unsigned) const
{
    switch (key)
    {
    case VK_TAB:
        return m_wantTab;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_BACK:
        return true;
    default:
        return false;
    }
}

framework::Size TCustomComTerminal::MeasureContent(int) const
{
    return {CellWidth() * Columns() + 2 * ::GetSystemMetrics(SM_CXEDGE),
            CellHeight() * Rows() + 2 * ::GetSystemMetrics(SM_CYEDGE)};
}

bool TCustomComTerminal::OnKeyDown(std::uint16_t& key, unsigned)
{
    // Without WantTab the Tab key moves the focus.
    if (key == VK_TAB && !m_wantTab)
        return false;
    KeyDown(key);
    return key == 0;
}

bool TCustomComTerminal::OnKeyPress(std::string& character)
{
    if (character.empty())
        return false;
    KeyPressChar(TUTF8Char(character));
    character.clear();
    return true;
}

void TCustomComTerminal::OnMouseDown(const framework::MouseEvent& event)
{
    framework::Control::OnMouseDown(event);
    MouseButton(true, TermButton(event.button), event.point.x, event.point.y);
}

void TCustomComTerminal::OnMouseUp(const framework::MouseEvent& event)
{
    framework::Control::OnMouseUp(event);
    MouseButton(false, TermButton(event.button), event.point.x, event.point.y);
}

void TCustomComTerminal::OnSize()
{
    framework::Control::OnSize();
    if (!HandleAllocated())
        return;
    if (Dpi() != m_measuredDpi)
        MeasureCell();
    const framework::Rect client = ClientRect();
    ClientResized(client.Width(), client.Height());
}

// --- Painting ---------------------------------------------------------------------------------------

void TCustomComTerminal::Paint(framework::Canvas& canvas)
{
    // The form learns its monitor's density only once its window exists, after ours was measured.
    if (Dpi() != m_measuredDpi)
    {
        MeasureCell();
        OnSize();
    }
    const int cellWidth = CellWidth();
    const int cellHeight = CellHeight();
    const framework::Rect clip = canvas.ClipRect();
    const framework::Color controlColor = GetColor();
    canvas.FillRect(clip, controlColor);
    const TComTermBuffer& buffer = CurrentBuffer();
    const framework::Point origin = Origin();
    const int left = std::max(0, clip.left) / cellWidth + 1;
    const int right = std::min(clip.right / cellWidth + 1, Columns());
    const int top = std::max(0, clip.top) / cellHeight + 1;
    const int bottom = std::min(clip.bottom / cellHeight + 1, buffer.Rows());
    HDC dc = canvas.Handle();
    framework::Font fonts[4] = {GetFont(), GetFont(), GetFont(), GetFont()};
    fonts[1].SetStyle(framework::FontBold);
    fonts[2].SetStyle(framework::FontUnderline);
    fonts[3].SetStyle(framework::FontBold | framework::FontUnderline);
    const int dpi = Dpi();
    HGDIOBJ oldFont = ::SelectObject(dc, fonts[0].Handle(dpi));
    const int oldMode = ::SetBkMode(dc, OPAQUE);
    int selected = 0;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
        {
            const TComTermChar cell = buffer.GetChar(origin.x + column - 1, origin.y + row - 1);
            const RECT box{(column - 1) * cellWidth, (row - 1) * cellHeight, column * cellWidth, row * cellHeight};
            if (cell.Ch.IsEmpty())
                continue; // never written: the control's colour, filled above
            if (cell.Ch.length == 1 && cell.Ch.bytes[0] == '\0')
                continue; // the second half of a double-width character
            const int style = (cell.Bold ? 1 : 0) | (cell.Underline ? 2 : 0);
            if (style != selected)
            {
                ::SelectObject(dc, fonts[style].Handle(dpi));
                selected = style;
            }
            ::SetTextColor(dc, framework::ColorToRgb(cell.FrontColor));
            ::SetBkColor(dc, framework::ColorToRgb(cell.BackColor));
            const std::wstring text = framework::Widen(cell.Ch.View());
            RECT wide = box;
            if (UTF8CharWidth(cell.Ch) == 2)
                wide.right += cellWidth;
            ::ExtTextOutW(dc, box.left, box.top, ETO_OPAQUE | ETO_CLIPPED, &wide, text.c_str(),
                          static_cast<UINT>(text.size()), nullptr);
        }
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
}

framework::Rect TCustomComTerminal::CellsToPixels(const TermCellRect& cells) const
{
    const framework::Point origin = Origin();
    const int64_t w = CellWidth();
    const int64_t h = CellHeight();
    auto pixel = [](int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, 0, 1 << 30)); };
    return {pixel((int64_t{cells.left} - origin.x) * w), pixel((int64_t{cells.top} - origin.y) * h),
            pixel((int64_t{cells.right} - origin.x + 1) * w), pixel((int64_t{cells.bottom} - origin.y + 1) * h)};
}

void TCustomComTerminal::RepaintCells(const TermCellRect& cells, bool erase)
{
    if (!HandleAllocated())
        return;
    const framework::Rect pixels = CellsToPixels(cells);
    const RECT area{pixels.left, pixels.top, pixels.right, pixels.bottom};
    ::InvalidateRect(Handle(), &area, erase);
}

void TCustomComTerminal::RepaintAll()
{
    framework::Control::Invalidate();
}

// --- Scrolling --------------------------------------------------------------------------------------

void TCustomComTerminal::UpdateScrollRanges()
{
    if (!HandleAllocated() || m_scrollBars == TScrollStyle::ssNone)
        return;
    const int visibleColumns = std::max(1, ClientWidth() / CellWidth());
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
    if (ShowsBar(SB_VERT))
    {
        const int rows = CurrentBuffer().Rows();
        const bool scrolls = VisibleRows() < rows;
        info.nMax = scrolls ? rows - 1 : 1;
        info.nPage = scrolls ? static_cast<UINT>(VisibleRows()) : 0;
        info.nPos = Origin().y - 1;
        ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    }
    if (ShowsBar(SB_HORZ))
    {
        const bool scrolls = visibleColumns < Columns();
        info.nMax = scrolls ? Columns() - 1 : 1;
        info.nPage = scrolls ? static_cast<UINT>(visibleColumns) : 0;
        info.nPos = Origin().x - 1;
        ::SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
    }
}

void TCustomComTerminal::OnScroll(UINT message, WORD code, int)
{
    const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(Handle(), bar, &info);
    const int page =
        bar == SB_VERT ? std::max(1, ClientHeight() / CellHeight()) : std::max(1, ClientWidth() / CellWidth());
    int position = info.nPos;
    switch (code)
    {
    case SB_LINEUP:
        position -= 1;
        break;
    case SB_LINEDOWN:
        position += 1;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_THUMBTRACK:
        if (!m_smoothScroll)
            return;
        position = info.nTrackPos;
        break;
    default:
        return;
    }
    if (bar == SB_VERT)
        ScrollVertically(position);
    else
        ScrollHorizontally(position);
}

void TCustomComTerminal::ViewScrolled(int, int)
{
    if (!HandleAllocated())
        return;
    // Painted through a back buffer, so a full repaint costs no flicker.
    if (ShowsBar(SB_VERT))
        ::SetScrollPos(Handle(), SB_VERT, Origin().y - 1, TRUE);
    if (ShowsBar(SB_HORZ))
        ::SetScrollPos(Handle(), SB_HORZ, Origin().x - 1, TRUE);
    framework::Control::Invalidate();
    PlaceCaret();
}

// --- Caret ------------------------------------------------------------------------------------------

void TCustomComTerminal::CreateTermCaret()
{
    if (m_caretCreated || !HandleAllocated() || m_caretShape == TTermCaret::tcNone)
        return;
    m_caretHeight = m_caretShape == TTermCaret::tcBlock ? CellHeight() : std::max(1, CellHeight() / 8);
    if (!::CreateCaret(Handle(), nullptr, CellWidth(), m_caretHeight))
        return;
    m_caretCreated = true;
    PlaceCaret();
    ::ShowCaret(Handle());
}

void TCustomComTerminal::DestroyTermCaret()
{
    if (!m_caretCreated)
        return;
    m_caretCreated = false;
    ::DestroyCaret();
}

void TCustomComTerminal::PlaceCaret()
{
    if (!m_caretCreated)
        return;
    const int64_t x = (int64_t{CaretPos().x} - Origin().x) * CellWidth();
    const int64_t y = (int64_t{CaretPos().y} - Origin().y + 1) * CellHeight() - m_caretHeight;
    auto pixel = [](int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, -(1 << 20), 1 << 20)); };
    ::SetCaretPos(pixel(x), pixel(y));
}

void TCustomComTerminal::CaretMoved()
{
    PlaceCaret();
}

void TCustomComTerminal::CaretVisible(bool visible)
{
    if (!m_caretCreated)
        return;
    if (visible)
        ::ShowCaret(Handle());
    else
        ::HideCaret(Handle());
}

} // namespace controls
