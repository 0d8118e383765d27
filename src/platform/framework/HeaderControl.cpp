#include "platform/framework/HeaderControl.h"

#include <vssym32.h>
#include <windowsx.h>

#include <algorithm>

namespace framework
{

namespace
{

// FillRect with a new brush costs hundreds of microseconds under Wine; an opaque empty text does not.
void Fill(Canvas& canvas, const Rect& rect, Color color)
{
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    const COLORREF old = ::SetBkColor(canvas.Handle(), ColorToRgb(color, kColorWindow));
    ::ExtTextOutW(canvas.Handle(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(canvas.Handle(), old);
}

} // namespace

bool HeaderPainter::Themed(HWND window, HeaderLook look)
{
    if (look != HeaderLook::Native || !window || !::IsThemeActive())
        return false;
    if (window != m_window)
    {
        Reset();
        m_window = window;
    }
    if (!m_tried)
    {
        m_tried = true;
        m_theme.reset(::OpenThemeData(window, L"HEADER"));
    }
    return m_theme != nullptr;
}

void HeaderPainter::Reset()
{
    m_cache.clear();
    m_theme.reset();
    m_window = nullptr;
    m_tried = false;
}

void HeaderPainter::DrawBackground(HWND window, Canvas& canvas, const Rect& rect, HeaderItemState state,
                                   HeaderLook look)
{
    if (Themed(window, look))
    {
        const int width = rect.Width();
        const int height = rect.Height();
        if (width <= 0 || height <= 0)
            return;
        auto cached = std::find_if(m_cache.begin(), m_cache.end(),
                                   [&](const CachedItem& item)
                                   { return item.width == width && item.height == height && item.state == state; });
        if (cached == m_cache.end())
        {
            if (m_cache.size() >= 32)
                m_cache.erase(m_cache.begin());
            CachedItem& item = m_cache.emplace_back(CachedItem{width, height, state, Bitmap(width, height)});
            const int themeState = state == HeaderItemState::Pressed ? HIS_PRESSED
                                   : state == HeaderItemState::Hot   ? HIS_HOT
                                                                     : HIS_NORMAL;
            // The item's own background does not cover everything in every theme.
            Canvas image(item.image.Dc(), canvas.Dpi());
            Fill(image, {0, 0, width, height}, kColorWindow);
            RECT r{0, 0, width, height};
            ::DrawThemeBackground(m_theme.get(), item.image.Dc(), HP_HEADERITEM, themeState, &r, nullptr);
            cached = m_cache.end() - 1;
        }
        ::BitBlt(canvas.Handle(), rect.left, rect.top, width, height, cached->image.Dc(), 0, 0, SRCCOPY);
        return;
    }
    const Color face = state == HeaderItemState::Hot       ? kColor3DLight
                       : state == HeaderItemState::Pressed ? kColorBtnShadow
                                                           : kColorBtnFace;
    Fill(canvas, rect, face);
    if (look == HeaderLook::Flat)
    {
        Fill(canvas, {rect.right - 1, rect.top, rect.right, rect.bottom}, kColorBtnShadow);
        Fill(canvas, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, kColorBtnShadow);
        return;
    }
    canvas.DrawEdge(rect, state != HeaderItemState::Pressed);
}

HeaderControl::HeaderControl()
{
    SetBounds(0, 0, 200, 24);
}

HeaderSection& HeaderControl::AddSection(std::string text, int width)
{
    HeaderSection& section = m_sections.emplace_back();
    section.text = std::move(text);
    section.width = width;
    Invalidate();
    return section;
}

void HeaderControl::SetSections(std::vector<HeaderSection> sections)
{
    m_sections = std::move(sections);
    m_hot = m_pressed = m_sizing = -1;
    Invalidate();
}

void HeaderControl::SectionChanged(int index)
{
    if (index >= 0 && index < SectionCount())
        Invalidate();
}

void HeaderControl::SetSectionWidth(int index, int width)
{
    if (index < 0 || index >= SectionCount())
        return;
    HeaderSection& section = m_sections[static_cast<size_t>(index)];
    width = std::clamp(width, section.minWidth, std::max(section.minWidth, section.maxWidth));
    if (section.width == width)
        return;
    section.width = width;
    Invalidate();
}

void HeaderControl::ClearSections()
{
    SetSections({});
}

Rect HeaderControl::SectionRect(int index) const
{
    if (index < 0 || index >= SectionCount())
        return {};
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += m_sections[static_cast<size_t>(i)].width;
    return Rect::FromBounds(left, 0, m_sections[static_cast<size_t>(index)].width, ClientHeight());
}

int HeaderControl::SectionAt(Point point) const
{
    if (point.y < 0 || point.y >= ClientHeight() || point.x < 0)
        return -1;
    int left = 0;
    for (int i = 0; i < SectionCount(); ++i)
    {
        left += m_sections[static_cast<size_t>(i)].width;
        if (point.x < left)
            return i;
    }
    return -1;
}

int HeaderControl::SizingEdgeAt(Point point) const
{
    const int slack = std::max(Scale96(3), 2);
    int right = 0;
    int found = -1;
    for (int i = 0; i < SectionCount(); ++i)
    {
        right += m_sections[static_cast<size_t>(i)].width;
        if (point.x >= right - slack && point.x <= right + slack)
            found = i; // the last one wins: sections of width 0 stay reachable
        else if (right - slack > point.x)
            break;
    }
    return found;
}

void HeaderControl::SetImages(ImageList* images)
{
    m_images = images;
    Invalidate();
}

void HeaderControl::SetLook(HeaderLook look)
{
    m_look = look;
    Invalidate();
}

Size HeaderControl::MeasureContent(int) const
{
    const int text = GetFont().PixelHeight(Dpi());
    const int image = m_images ? m_images->DrawSize(Dpi()) : 0;
    return {0, std::max(text, image) + Scale96(6)};
}

void HeaderControl::ScaleDesign(int toDpi, int fromDpi)
{
    Control::ScaleDesign(toDpi, fromDpi);
    for (HeaderSection& section : m_sections)
    {
        section.width = ScaleByDpi(section.width, toDpi, fromDpi);
        section.minWidth = ScaleByDpi(section.minWidth, toDpi, fromDpi);
    }
}

HeaderItemState HeaderControl::StateOf(int index) const
{
    if (index == m_pressed && m_hot == m_pressed)
        return HeaderItemState::Pressed;
    if (index == m_hot && m_hotTrack && m_sizing < 0)
        return HeaderItemState::Hot;
    return HeaderItemState::Normal;
}

void HeaderControl::DrawSectionDefault(Canvas& canvas, int index, const Rect& rect, HeaderItemState state)
{
    m_painter.DrawBackground(Handle(), canvas, rect, state, m_look);
    if (index < 0 || index >= SectionCount())
        return;
    const HeaderSection& section = m_sections[static_cast<size_t>(index)];
    const int padding = Scale96(4);
    Rect text = rect.Inflate(-padding, 0);
    if (state == HeaderItemState::Pressed && !m_painter.Themed(Handle(), m_look))
        text = text.Offset(1, 1);
    if (m_images && section.imageIndex >= 0)
    {
        const int size = m_images->DrawSize(Dpi());
        m_images->Draw(canvas, section.imageIndex, text.left, rect.top + (rect.Height() - size) / 2);
        text.left += size + padding;
    }
    unsigned format = TextSingleLine | TextVCenter | TextNoPrefix | TextEndEllipsis;
    if (section.alignment == Alignment::Center)
        format |= TextCenter;
    else if (section.alignment == Alignment::Right)
        format |= TextRight;
    canvas.SetTextColor(kColorBtnText);
    canvas.TextRect(text, section.text, format);
}

void HeaderControl::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    const Rect clip = canvas.ClipRect();
    int left = 0;
    for (int i = 0; i < SectionCount(); ++i)
    {
        const Rect rect = Rect::FromBounds(left, 0, m_sections[static_cast<size_t>(i)].width, client.Height());
        left = rect.right;
        if (rect.IsEmpty() || !rect.Intersects(clip))
            continue;
        const HeaderItemState state = StateOf(i);
        if (onDrawSection)
            onDrawSection(*this, canvas, i, rect, state);
        else
            DrawSectionDefault(canvas, i, rect, state);
    }
    // What is right of the last section is an empty item, as the system's header has it.
    if (left < client.right)
        m_painter.DrawBackground(Handle(), canvas, {left, 0, client.right, client.bottom}, HeaderItemState::Normal,
                                 m_look);
    if (onPaint)
        onPaint(*this, canvas);
}

LRESULT HeaderControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_THEMECHANGED)
    {
        m_painter.Reset();
        Invalidate();
    }
    else if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT)
    {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        const Point point = ScreenToClient({cursor.x, cursor.y});
        if (m_sizing >= 0 || SizingEdgeAt(point) >= 0)
        {
            ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
            return TRUE;
        }
    }
    else if (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) != Handle())
    {
        // Capture lost (another window took it): the press and the drag end without a click.
        if (m_sizing >= 0 && onSectionResize)
            onSectionResize(*this, m_sizing, true);
        InvalidateSection(m_pressed);
        m_sizing = m_pressed = -1;
    }
    return Control::WindowProc(message, wParam, lParam);
}

void HeaderControl::InvalidateSection(int index)
{
    if (!HandleAllocated() || index < 0 || index >= SectionCount())
        return;
    const Rect rect = SectionRect(index);
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    ::InvalidateRect(Handle(), &r, FALSE);
}

void HeaderControl::OnMouseDown(const MouseEvent& event)
{
    Control::OnMouseDown(event);
    if (event.button != MouseButton::Left)
        return;
    if (const int edge = SizingEdgeAt(event.point); edge >= 0)
    {
        m_sizing = edge;
        m_sizingStartX = event.point.x;
        m_sizingStartWidth = m_sections[static_cast<size_t>(edge)].width;
        return;
    }
    const int section = SectionAt(event.point);
    if (section >= 0 && m_sections[static_cast<size_t>(section)].allowClick)
    {
        m_pressed = section;
        m_hot = section;
        InvalidateSection(section);
    }
}

void HeaderControl::OnMouseMove(unsigned shift, Point point)
{
    Control::OnMouseMove(shift, point);
    if (m_sizing >= 0)
    {
        const int before = m_sections[static_cast<size_t>(m_sizing)].width;
        SetSectionWidth(m_sizing, m_sizingStartWidth + point.x - m_sizingStartX);
        if (m_sections[static_cast<size_t>(m_sizing)].width != before && onSectionResize)
            onSectionResize(*this, m_sizing, false);
        return;
    }
    const int hot = SectionAt(point);
    if (hot != m_hot)
    {
        InvalidateSection(m_hot);
        m_hot = hot;
        InvalidateSection(m_hot);
    }
}

void HeaderControl::OnMouseUp(const MouseEvent& event)
{
    Control::OnMouseUp(event);
    if (event.button != MouseButton::Left)
        return;
    if (m_sizing >= 0)
    {
        const int sized = m_sizing;
        m_sizing = -1;
        if (onSectionResize)
            onSectionResize(*this, sized, true);
        return;
    }
    const int pressed = m_pressed;
    m_pressed = -1;
    InvalidateSection(pressed);
    if (pressed >= 0 && SectionAt(event.point) == pressed && onSectionClick)
        onSectionClick(*this, pressed);
}

void HeaderControl::OnMouseLeave()
{
    Control::OnMouseLeave();
    InvalidateSection(m_hot);
    m_hot = -1;
}

void HeaderControl::HandleDestroying()
{
    m_painter.Reset();
    Control::HandleDestroying();
}

} // namespace framework
