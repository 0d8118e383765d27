/*
 * Wraps GDI drawing around cached objects. A Font turns its description into a handle at the
 * density asked for, starting from the system's message font. The Canvas setters for brush and pen
 * record the wish and drop the old handle; SelectBrush and SelectPen make the new one when a shape
 * is drawn. Colours pass through ColorToRgb, which settles defaults and system colours. Bitmaps
 * hold premultiplied pixels, the form StretchDraw blends and FromIcon produces. The canvas saves
 * the DC's state when it is made and puts it back when it goes.
 */
#include "platform/framework/Canvas.h"

#include "platform/framework/FallbackText.h"
#include "platform/framework/Text.h"
#include "platform/framework/Wide.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace framework
{

COLORREF ColorToRgb(Color color, Color fallback)
{
    if (color == kColorDefault || color == kColorNone)
        color = fallback;
    // The fallback may itself be default or none; window text ends the chain, so neither value
    // reaches the conversions below.
    if (color == kColorDefault || color == kColorNone)
        color = kColorWindowText;
    if (color == kColorForm)
        color = kColorBtnFace;
    // A system colour carries its GetSysColor index in the low byte and is looked up at each call,
    // so a theme change shows at the next conversion.
    if (IsSystemColor(color))
        return ::GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color & 0x00FFFFFF);
}

Font::Font(std::string name, int pointSize, unsigned style)
    : m_name(std::move(name))
    , m_pointSize(pointSize)
    , m_style(style)
{
}

// The copy shares the realised handle but not onChange: changing a copy doesn't notify the
// listener of the original.
Font::Font(const Font& other)
    : m_name(other.m_name)
    , m_pointSize(other.m_pointSize)
    , m_style(other.m_style)
    , m_color(other.m_color)
    , m_handle(other.m_handle)
    , m_handleDpi(other.m_handleDpi)
{
}

Font& Font::operator=(const Font& other)
{
    if (this != &other)
    {
        // Compared before the members are overwritten, since afterwards the two would be equal.
        // The target keeps its own onChange, which hears of the assignment only when the
        // description differs.
        const bool changed = !(*this == other);
        m_name = other.m_name;
        m_pointSize = other.m_pointSize;
        m_style = other.m_style;
        m_color = other.m_color;
        m_handle = other.m_handle;
        m_handleDpi = other.m_handleDpi;
        if (changed && onChange)
            onChange();
    }
    return *this;
}

// The handle, its density and onChange stay out of the comparison: they don't belong to the
// description.
bool Font::operator==(const Font& other) const noexcept
{
    return m_name == other.m_name && m_pointSize == other.m_pointSize && m_style == other.m_style &&
           m_color == other.m_color;
}

void Font::SetName(std::string name)
{
    m_name = std::move(name);
    Changed();
}

void Font::SetPointSize(int pointSize)
{
    m_pointSize = pointSize;
    Changed();
}

void Font::SetStyle(unsigned style)
{
    m_style = style;
    Changed();
}

void Font::SetColor(Color color)
{
    // The colour is no part of a LOGFONTW, so the handle stays good and just the listener is told.
    m_color = color;
    if (onChange)
        onChange();
}

void Font::Changed()
{
    // Dropped before onChange runs, so that a listener asking for the handle gets one of the new
    // description. Copies that share the old handle keep it alive for themselves.
    m_handle.reset();
    m_handleDpi = 0;
    if (onChange)
        onChange();
}

bool Font::IsDefaultFontName(std::string_view name) noexcept
{
    constexpr std::string_view kDefault = "default";
    if (name.size() != kDefault.size())
        return false;
    // Setting bit 0x20 lowers an ASCII capital: 'D' (0x44) becomes 'd' (0x64), so "Default" and
    // "DEFAULT" both match.
    for (size_t i = 0; i < name.size(); ++i)
        if ((name[i] | 0x20) != kDefault[i])
            return false;
    return true;
}

namespace
{

struct MessageFonts
{
    std::mutex lock;
    std::vector<std::pair<int, LOGFONTW>> byDpi;
};

MessageFonts& KnownMessageFonts()
{
    // Built at the first call, so fonts realised while other static objects are being constructed
    // find it ready.
    static MessageFonts fonts;
    return fonts;
}

// The system's message font at `dpi`. Each asking goes through all of the system's metrics, and every
// control's font asked at its first use (hundreds of times in a start): it is asked once a density,
// and again after the system's settings change.
LOGFONTW MessageFont(int dpi)
{
    MessageFonts& fonts = KnownMessageFonts();
    // Held through the system query too: a second thread asking for the same density waits and
    // then finds the entry instead of adding another.
    const std::lock_guard lock(fonts.lock);
    for (const auto& [known, font] : fonts.byDpi)
        if (known == dpi)
            return font;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, static_cast<UINT>(dpi)))
    {
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        // This call takes no density, so the height is scaled here as from 96 dpi: -12 at 144 dpi
        // becomes -18.
        metrics.lfMessageFont.lfHeight = ::MulDiv(metrics.lfMessageFont.lfHeight, dpi, 96);
    }
    fonts.byDpi.emplace_back(dpi, metrics.lfMessageFont);
    return metrics.lfMessageFont;
}

} // namespace

// Clears the descriptions alone. A handle that a Font already holds stays in use until that font
// changes or is asked for another density.
void ForgetSystemFonts()
{
    MessageFonts& fonts = KnownMessageFonts();
    const std::lock_guard lock(fonts.lock);
    fonts.byDpi.clear();
}

LOGFONTW Font::MakeLogFont(int dpi) const
{
    // Starting from the message font fills the fields that a Font doesn't describe, such as the
    // character set, and the height when the point size is 0.
    LOGFONTW font = MessageFont(dpi);
    // "default" names the message font, as the settings' default fonts say: given to the system as a
    // face it would be a face of no font, the mapper's arbitrary choice, which no font link extends.
    if (!m_name.empty() && !IsDefaultFontName(m_name))
    {
        const std::wstring face = Widen(m_name);
        // wcsncpy writes no terminator when the name fills the space, so the last element is set
        // by hand; names are cut to 31 characters.
        std::wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        font.lfFaceName[LF_FACESIZE - 1] = L'\0';
    }
    // A point is 1/72 inch: 9 points give -12 at 96 dpi and -18 at 144. The negative sign asks for
    // the height of the characters rather than of the cell, which includes the internal leading.
    if (m_pointSize > 0)
        font.lfHeight = -::MulDiv(m_pointSize, dpi, 72);
    // Weight and the other style fields are set in both cases, so nothing of the message font's
    // own style comes through.
    font.lfWeight = (m_style & FontBold) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (m_style & FontItalic) ? TRUE : FALSE;
    font.lfUnderline = (m_style & FontUnderline) ? TRUE : FALSE;
    font.lfStrikeOut = (m_style & FontStrikeOut) ? TRUE : FALSE;
    font.lfQuality = CLEARTYPE_QUALITY;
    return font;
}

// One density is cached at a time. The handle returned is borrowed: a change of the font or a
// request for another density releases this font's share, and with the last share the handle goes.
// Whoever needs it longer takes SharedHandle.
HFONT Font::Handle(int dpi) const
{
    if (!m_handle || m_handleDpi != dpi)
    {
        const LOGFONTW font = MakeLogFont(dpi);
        m_handle.reset(::CreateFontIndirectW(&font), GdiObjectDeleter());
        m_handleDpi = dpi;
    }
    return m_handle.get();
}

std::shared_ptr<std::remove_pointer_t<HFONT>> Font::SharedHandle(int dpi) const
{
    // Called for its effect: it makes or renews m_handle for this density before the share is
    // handed out.
    Handle(dpi);
    return m_handle;
}

int Font::PixelHeight(int dpi) const
{
    WindowDc screen(nullptr);
    // Text metrics describe the font selected in a DC, so the font is selected into one just for
    // the question.
    SelectGuard select(screen.Get(), Handle(dpi));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen.Get(), &metrics);
    return metrics.tmHeight;
}

// The initialisers save the DC's state before the body changes it, and the destructor goes back to
// that level. The canvas doesn't own the DC, which must outlive it.
Canvas::Canvas(HDC dc, int dpi)
    : m_dc(dc)
    , m_dpi(dpi)
    , m_savedDc(::SaveDC(dc))
{
    ::SetBkMode(m_dc, TRANSPARENT);
    ::SelectObject(m_dc, m_font.Handle(m_dpi));
    ::SetTextColor(m_dc, ColorToRgb(kColorWindowText));
}

// The body runs before the members are destroyed, so the canvas's font, brush and pen are out of
// the DC when their handles are released.
Canvas::~Canvas()
{
    // RestoreDC puts back every object selected since the canvas took the DC.
    ::RestoreDC(m_dc, m_savedDc);
}

// Sets the text colour as well, so a SetTextColor of one's own must come after it. The copy brings
// along a handle already made for this density; otherwise the canvas makes one in its own copy,
// and the caller's font stays without.
void Canvas::SetFont(const Font& font)
{
    m_font = font;
    ::SelectObject(m_dc, m_font.Handle(m_dpi));
    ::SetTextColor(m_dc, ColorToRgb(m_font.GetColor(), kColorWindowText));
}

void Canvas::SetTextColor(Color color)
{
    ::SetTextColor(m_dc, ColorToRgb(color));
}

// Also resets the style: a hatch is lost here, so set the colour first and DiagonalCross after it.
void Canvas::SetBrushColor(Color color)
{
    m_brushColor = color;
    m_brushStyle = color == kColorNone ? BrushStyle::Clear : BrushStyle::Solid;
    m_brush.reset();
}

void Canvas::SetBrushStyle(BrushStyle style)
{
    m_brushStyle = style;
    m_brush.reset();
}

void Canvas::SetPen(Color color, int width, PenStyle style)
{
    m_penColor = color;
    m_penWidth = width;
    // The colour none wins over the style passed in, so such a pen draws no outline.
    m_penStyle = color == kColorNone ? PenStyle::Clear : style;
    m_pen.reset();
}

void Canvas::SelectBrush()
{
    // Stock objects belong to the system and are never deleted, so a clear brush needs no handle
    // in m_brush.
    if (m_brushStyle == BrushStyle::Clear)
    {
        ::SelectObject(m_dc, ::GetStockObject(NULL_BRUSH));
        return;
    }
    if (!m_brush && m_brushStyle == BrushStyle::DiagonalCross)
        m_brush.reset(::CreateHatchBrush(HS_DIAGCROSS, ColorToRgb(m_brushColor, kColorWindow)));
    // Reached with a brush in hand when the hatch was made above or an earlier call left one. A
    // hatch that couldn't be made falls back to a solid brush.
    if (!m_brush)
        m_brush.reset(::CreateSolidBrush(ColorToRgb(m_brushColor, kColorWindow)));
    if (m_brushStyle == BrushStyle::DiagonalCross)
        ::SetBkMode(m_dc, TRANSPARENT);
    ::SelectObject(m_dc, m_brush.get());
}

void Canvas::SelectPen()
{
    if (m_penStyle == PenStyle::Clear)
    {
        ::SelectObject(m_dc, ::GetStockObject(NULL_PEN));
        return;
    }
    if (!m_pen)
    {
        // GDI draws dashes and dots with pens one pixel wide; a wider pen of these styles comes
        // out solid.
        const int style = m_penStyle == PenStyle::Dash ? PS_DASH : m_penStyle == PenStyle::Dot ? PS_DOT : PS_SOLID;
        m_pen.reset(::CreatePen(style, m_penWidth, ColorToRgb(m_penColor)));
    }
    ::SelectObject(m_dc, m_pen.get());
}

void Canvas::TextOut(int x, int y, std::string_view text)
{
    const std::wstring wide = Widen(text);
    DrawTextLine(m_dc, x, y, 0, nullptr, wide);
}

namespace
{

// Left alignment is 0 and needs no test. DrawTextW heeds DT_VCENTER and DT_BOTTOM only together
// with DT_SINGLELINE, so callers pass TextSingleLine along with them.
UINT DrawTextFlags(unsigned format)
{
    UINT flags = 0;
    if (format & TextCenter)
        flags |= DT_CENTER;
    if (format & TextRight)
        flags |= DT_RIGHT;
    if (format & TextVCenter)
        flags |= DT_VCENTER;
    if (format & TextBottom)
        flags |= DT_BOTTOM;
    if (format & TextSingleLine)
        flags |= DT_SINGLELINE;
    if (format & TextWordBreak)
        flags |= DT_WORDBREAK;
    if (format & TextNoPrefix)
        flags |= DT_NOPREFIX;
    if (format & TextHidePrefix)
        flags |= DT_HIDEPREFIX;
    if (format & TextEndEllipsis)
        flags |= DT_END_ELLIPSIS;
    if (format & TextPathEllipsis)
        flags |= DT_PATH_ELLIPSIS;
    if (format & TextExpandTabs)
        flags |= DT_EXPANDTABS;
    if (format & TextRtlReading)
        flags |= DT_RTLREADING;
    return flags;
}

// The longest start of `line` that fits in `width` with an ellipsis after it, measured as drawn.
std::wstring FitWithEllipsis(HDC dc, std::wstring_view line, int width)
{
    const auto withEllipsis = [line](size_t units) { return std::wstring(line.substr(0, units)) + L"\x2026"; };
    // Stays 0 when not even one character fits, and the ellipsis is then returned alone.
    size_t fits = 0;
    size_t low = 1;
    size_t high = line.size();
    // Binary search over the length. With 10 units of which 6 fit, it tries 5 (fits), 8 (too
    // wide), 6 (fits) and 7 (too wide), and ends with 6.
    while (low <= high)
    {
        size_t middle = low + (high - low) / 2;
        // Never half of a surrogate pair.
        if (middle < line.size() && IS_LOW_SURROGATE(line[middle]))
            --middle;
        // Stepping back from a surrogate can land on a length already accepted, or on 0. Going on
        // from there would set the same bounds again and never end.
        if (middle == 0 || middle <= fits)
            break;
        if (TextLineExtent(dc, withEllipsis(middle)).cx <= width)
        {
            fits = middle;
            low = middle + 1;
        }
        else
        {
            high = middle - 1;
        }
    }
    return withEllipsis(fits);
}

} // namespace

int Canvas::TextRect(const Rect& rect, std::string_view text, unsigned format)
{
    const std::wstring wide = Widen(text);
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    // DrawTextW draws through ExtTextOutW: a single line whose font lacks glyphs is placed here and drawn
    // with fallback, its ampersands hidden and its end cut off as DrawTextW would. Underlined accelerators,
    // path ellipses, tabs and wrapping stay DrawTextW's.
    constexpr unsigned kDrawTextOnly = TextWordBreak | TextPathEllipsis | TextExpandTabs;
    // Ampersands matter only when they are to be interpreted and the text has one; otherwise it
    // can be drawn as it stands.
    const bool prefixed = !(format & TextNoPrefix) && wide.find(L'&') != std::wstring::npos;
    if ((format & TextSingleLine) && !(format & kDrawTextOnly) && (!prefixed || (format & TextHidePrefix)) &&
        !FontHasGlyphs(m_dc, wide))
    {
        std::wstring line = prefixed ? Widen(StripAccelerator(text)) : wide;
        // Measured after the ampersands are stripped, so that hidden characters don't shift
        // centred or right-aligned text.
        SIZE size = TextLineExtent(m_dc, line);
        if ((format & TextEndEllipsis) && size.cx > r.right - r.left)
        {
            line = FitWithEllipsis(m_dc, line, r.right - r.left);
            size = TextLineExtent(m_dc, line);
        }
        // In a rectangle from 10 to 110, text 40 wide starts at 70 when right-aligned and at 40
        // when centred; right wins if both are set. Text too wide for the rectangle can start left
        // of it, and the clipping below cuts that part off.
        const int x = (format & TextRight)    ? r.right - size.cx
                      : (format & TextCenter) ? (r.left + r.right - size.cx) / 2
                                              : r.left;
        const int y = (format & TextBottom)    ? r.bottom - size.cy
                      : (format & TextVCenter) ? (r.top + r.bottom - size.cy) / 2
                                               : r.top;
        // The position worked out above is the line's top left corner, so the DC must align text
        // there; the caller's alignment is put back afterwards.
        const UINT oldAlign = ::SetTextAlign(m_dc, TA_LEFT | TA_TOP);
        DrawTextLine(m_dc, x, y, ETO_CLIPPED, &r, line);
        ::SetTextAlign(m_dc, oldAlign);
        return size.cy;
    }
    return ::DrawTextW(m_dc, wide.c_str(), static_cast<int>(wide.size()), &r, DrawTextFlags(format));
}

Size Canvas::MeasureText(std::string_view text, unsigned format, int width)
{
    std::wstring wide = Widen(text);
    if (wide.empty())
        wide = L" "; // an empty caption is still a line high
    // Starts at 0, 0, and the alignment flags are taken out of the call, so the calculated
    // rectangle expresses size and not placement.
    RECT r{0, 0, width > 0 ? width : 0, 0};
    ::DrawTextW(m_dc, wide.c_str(), static_cast<int>(wide.size()), &r,
                DrawTextFlags(format & ~(TextCenter | TextRight | TextVCenter | TextBottom)) | DT_CALCRECT);
    // Given a width of 200, wrapped text measuring 198 with an overhang of 3 makes 201 and is held
    // to 200. A single word 230 wide can't wrap, and it yields 230: its overhang is dropped, but
    // not its own width.
    int measured = r.right - r.left + RightOverhang(wide, format);
    // Wrapped text keeps within the width it was given: the callers lay out by that limit.
    if ((format & TextWordBreak) && width > 0)
        measured = std::min(measured, std::max(width, static_cast<int>(r.right - r.left)));
    return {measured, r.bottom - r.top};
}

// DT_CALCRECT adds up advance widths, but a glyph such as "f" paints past its advance: at the end of a
// line that ink would be cut off at the measured width. The widest such overhang among the characters
// that can end a line is added (with word breaks any character can).
int Canvas::RightOverhang(std::wstring_view text, unsigned format) const
{
    int overhang = 0;
    const auto consider = [&](wchar_t ch)
    {
        GLYPHMETRICS metrics{};
        // Each FIXED is written fraction first, so {0, 1} is 1.0 and this is the identity matrix,
        // which GetGlyphOutlineW needs even for metrics alone.
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        // Spaces and control characters leave no ink. Fonts without outlines, such as bitmap
        // fonts, make the call fail and add nothing.
        if (ch <= L' ' || ::GetGlyphOutlineW(m_dc, ch, GGO_METRICS, &metrics, 0, nullptr, &identity) == GDI_ERROR)
            return;
        // The ink's right edge past the advance. Smoothed glyphs take one more column of fringe, and a
        // line painted at fractional positions may end one column after the rounded advances measured.
        const int ink = metrics.gmptGlyphOrigin.x + static_cast<int>(metrics.gmBlackBoxX) - metrics.gmCellIncX;
        // A glyph starting at 1 with 8 columns of ink and an advance of 7 reaches 2 past it and
        // counts as 4. Ink ending exactly at the advance still counts as 2; ink ending short of it
        // counts nothing.
        if (ink >= 0)
            overhang = std::max(overhang, ink + 2);
    };
    if (format & TextWordBreak)
    {
        for (const wchar_t ch : text)
            consider(ch);
        return overhang;
    }
    size_t start = 0;
    while (start <= text.size())
    {
        // A single line draws straight through line breaks, so its one end is the end of the text.
        size_t end = (format & TextSingleLine) ? std::wstring_view::npos : text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos)
            end = text.size();
        if (end > start)
            consider(text[end - 1]);
        start = end + 1;
        // Takes CR LF as one break: in "ab\r\ncd" the characters considered are b and d. The test
        // of start comes first, so text[end] isn't read once end has reached the text's size.
        if (start < text.size() && text[end] == L'\r' && text[start] == L'\n')
            ++start;
    }
    return overhang;
}

Size Canvas::TextExtent(std::string_view text)
{
    const std::wstring wide = Widen(text);
    SIZE size = TextLineExtent(m_dc, wide);
    // Empty text has no extent of its own; the font's height stands in, so that a layout keeps its
    // line.
    if (wide.empty())
    {
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(m_dc, &metrics);
        size.cy = metrics.tmHeight;
    }
    return {size.cx, size.cy};
}

Canvas::Fit Canvas::TextFit(std::string_view text, int maxWidth)
{
    const std::wstring wide = Widen(text);
    if (wide.empty())
        return {0, 0};
    // Receives the running width up to and including each UTF-16 unit, so the width of a shortened
    // fit can be looked up without measuring again.
    std::vector<int> extents(wide.size());
    int fit = 0;
    SIZE size{};
    ::GetTextExtentExPointW(m_dc, wide.c_str(), static_cast<int>(wide.size()), std::max(0, maxWidth), &fit,
                            extents.data(), &size);
    // Never split a surrogate pair.
    if (fit > 0 && fit < static_cast<int>(wide.size()) && IS_HIGH_SURROGATE(wide[static_cast<size_t>(fit - 1)]))
        --fit;
    // GDI counts UTF-16 units while callers hold UTF-8. If two units of "aéb" fit, narrowing them
    // back gives 3 bytes, and the width is the second entry of extents.
    const std::string fitting = Narrow(std::wstring_view(wide).substr(0, static_cast<size_t>(fit)));
    return {fitting.size(), fit > 0 ? extents[static_cast<size_t>(fit - 1)] : 0};
}

void Canvas::FillRect(const Rect& rect)
{
    if (m_brushStyle == BrushStyle::Clear)
        return;
    if (m_brushStyle == BrushStyle::DiagonalCross)
    {
        // The hatch itself, its gaps left as they are (SelectBrush makes the background transparent).
        SelectBrush();
        RECT r{rect.left, rect.top, rect.right, rect.bottom};
        ::FillRect(m_dc, &r, m_brush.get());
        return;
    }
    // The plain fill uses a brush of its own for the call and leaves the one selected in the DC
    // alone.
    FillRect(rect, m_brushColor);
}

void Canvas::FillRect(const Rect& rect, Color color)
{
    if (color == kColorNone)
        return;
    // A temporary brush passed directly to the fill; m_brush and the recorded brush colour don't
    // change. The colour default paints the window colour here.
    UniqueBrush brush(::CreateSolidBrush(ColorToRgb(color, kColorWindow)));
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    ::FillRect(m_dc, &r, brush.get());
}

void Canvas::FrameRect(const Rect& rect, Color color)
{
    // Unlike a fill, a frame in the colour none is still drawn, in the window text colour.
    UniqueBrush brush(::CreateSolidBrush(ColorToRgb(color)));
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    ::FrameRect(m_dc, &r, brush.get());
}

// The right and bottom edges lie outside the figure, as usual in GDI: a rectangle from 0 to 10
// covers pixels 0 to 9.
void Canvas::Rectangle(const Rect& rect)
{
    SelectBrush();
    SelectPen();
    ::Rectangle(m_dc, rect.left, rect.top, rect.right, rect.bottom);
}

void Canvas::RoundRect(const Rect& rect, int radius)
{
    SelectBrush();
    // The pen is selected after the brush, but the order doesn't matter; both must be in the DC
    // before the call, which takes none as an argument. GDI wants the corner ellipse's full width
    // and height, so a radius of 4 is passed as 8.
    SelectPen();
    ::RoundRect(m_dc, rect.left, rect.top, rect.right, rect.bottom, 2 * radius, 2 * radius);
}

void Canvas::Polygon(const Point* points, size_t count)
{
    // Copied point by point, so the call doesn't depend on Point having the layout of POINT. GDI
    // closes the figure itself, so the first point needn't be repeated at the end.
    std::vector<POINT> native(count);
    for (size_t i = 0; i < count; ++i)
        native[i] = {points[i].x, points[i].y};
    SelectBrush();
    SelectPen();
    ::Polygon(m_dc, native.data(), static_cast<int>(count));
}

// LineTo leaves out the end point: a line from 0 to 5 colours pixels 0 to 4, and callers add one
// where the end must be covered.
void Canvas::Line(int x1, int y1, int x2, int y2)
{
    SelectPen();
    ::MoveToEx(m_dc, x1, y1, nullptr);
    ::LineTo(m_dc, x2, y2);
}

void Canvas::GradientFill(const Rect& rect, Color from, Color to, bool vertical)
{
    const COLORREF a = ColorToRgb(from);
    const COLORREF b = ColorToRgb(to);
    // Colour channels are 16 bits wide here, so each byte moves to the upper half: 0x80 becomes
    // 0x8000.
    TRIVERTEX vertices[2] = {
        {rect.left, rect.top, static_cast<COLOR16>(GetRValue(a) << 8), static_cast<COLOR16>(GetGValue(a) << 8),
         static_cast<COLOR16>(GetBValue(a) << 8), 0xFF00},
        {rect.right, rect.bottom, static_cast<COLOR16>(GetRValue(b) << 8), static_cast<COLOR16>(GetGValue(b) << 8),
         static_cast<COLOR16>(GetBValue(b) << 8), 0xFF00},
    };
    // Indices into vertices: 0 is the upper left corner and 1 the lower right.
    GRADIENT_RECT gradient{0, 1};
    ::GdiGradientFill(m_dc, vertices, 2, &gradient, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void Canvas::DrawFocusRect(const Rect& rect)
{
    // The focus pattern is combined by XOR, so drawing the same rectangle again removes it. Black
    // on white is set first to give a steady pattern, and the text colour stays black until the
    // next SetFont or SetTextColor.
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    ::SetTextColor(m_dc, RGB(0, 0, 0));
    ::SetBkColor(m_dc, RGB(255, 255, 255));
    ::DrawFocusRect(m_dc, &r);
}

void Canvas::DrawEdge(const Rect& rect, bool raised, bool outer)
{
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    const UINT edge =
        outer ? (raised ? BDR_RAISEDOUTER : BDR_SUNKENOUTER) : (raised ? BDR_RAISEDINNER : BDR_SUNKENINNER);
    ::DrawEdge(m_dc, &r, edge, BF_RECT);
}

int Canvas::SaveState()
{
    // The token is the DC's save level. The constructor took a level before this one, so restoring
    // a token from here never undoes the canvas's own save.
    const int token = ::SaveDC(m_dc);
    m_saved.push_back(token);
    return token;
}

// Clip, text colour and background mode go back to the time of the save. The canvas's recorded
// font, brush and pen don't: they stay as last set, and the current font is selected again at the
// end.
void Canvas::RestoreState(int token)
{
    ::RestoreDC(m_dc, token);
    // Going back to an outer level discards the inner ones with it: of tokens 2, 3 and 4,
    // restoring 3 drops 3 and 4 and leaves 2.
    while (!m_saved.empty() && m_saved.back() >= token)
        m_saved.pop_back();
    // Objects we created were deselected: select ours again on next use.
    m_brush.reset();
    m_pen.reset();
    ::SelectObject(m_dc, m_font.Handle(m_dpi));
}

// Can only narrow the clip; to widen it again, call SaveState before and RestoreState after.
void Canvas::IntersectClip(const Rect& rect)
{
    ::IntersectClipRect(m_dc, rect.left, rect.top, rect.right, rect.bottom);
}

Rect Canvas::ClipRect() const
{
    // This is the box around the clip region. A region that isn't a rectangle covers less, so the
    // result suits skipping work rather than exact hit tests.
    RECT r{};
    ::GetClipBox(m_dc, &r);
    return {r.left, r.top, r.right, r.bottom};
}

void Canvas::Draw(int x, int y, const Bitmap& bitmap, BYTE opacity)
{
    StretchDraw(Rect::FromBounds(x, y, bitmap.Width(), bitmap.Height()), bitmap, opacity);
}

void Canvas::StretchDraw(const Rect& rect, const Bitmap& bitmap, BYTE opacity)
{
    if (bitmap.IsEmpty())
        return;
    // The opacity multiplies each pixel's own alpha: 128 on a half-transparent pixel leaves about
    // a quarter. AC_SRC_ALPHA expects premultiplied colours, and plain ones would come out too
    // bright.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA};
    ::SetStretchBltMode(m_dc, HALFTONE);
    ::GdiAlphaBlend(m_dc, rect.left, rect.top, rect.Width(), rect.Height(), bitmap.Dc(), 0, 0, bitmap.Width(),
                    bitmap.Height(), blend);
}

void Canvas::Draw(int x, int y, const Icon& icon, int size, bool disabled)
{
    HICON handle = icon.Handle(size);
    if (!handle)
        return;
    if (!disabled)
    {
        ::DrawIconEx(m_dc, x, y, handle, size, size, 0, nullptr, DI_NORMAL);
        return;
    }
    Bitmap grey = Bitmap::FromIcon(handle, size);
    std::uint32_t* pixel = grey.Pixels();
    for (int i = 0; i < size * size; ++i, ++pixel)
    {
        const std::uint32_t p = *pixel;
        const std::uint32_t alpha = p >> 24;
        // Weighted brightness, the weights adding up to 100: opaque pure red gives 255 * 30 / 100
        // = 76. The colours are already multiplied by alpha, so their average can't exceed it and
        // the grey pixel stays premultiplied.
        const std::uint32_t luma = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
        *pixel = (alpha << 24) | (luma << 16) | (luma << 8) | luma;
    }
    // Fades the grey image to about 43% (110 of 255) on top of its own alpha.
    Draw(x, y, grey, 110);
}

Bitmap::Bitmap(int width, int height)
{
    SetSize(width, height);
}

void Bitmap::SetSize(int width, int height)
{
    // The old bitmap must leave the DC before it is deleted, so the DC's original one is selected
    // back. The DC itself is kept for the next size.
    if (m_dc && m_oldBitmap)
        ::SelectObject(m_dc.get(), m_oldBitmap);
    m_bitmap.reset();
    m_pixels = nullptr;
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    if (m_width == 0 || m_height == 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = m_width;
    // A negative height makes the rows run from the top down. At 32 bits a row needs no padding,
    // so pixel x, y is at y * width + x.
    info.bmiHeader.biHeight = -m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Stays null when the section can't be made; the methods that touch pixels test for that
    // rather than for the size.
    m_pixels = static_cast<std::uint32_t*>(bits);
    if (!m_dc)
        m_dc.reset(::CreateCompatibleDC(nullptr));
    // The system gives a new section zeroed pages, so every pixel starts transparent black; clearing
    // it again would touch every page of a window-sized buffer at each resize.
    m_oldBitmap = ::SelectObject(m_dc.get(), m_bitmap.get());
}

void Bitmap::MakeOpaque()
{
    if (!m_pixels)
        return;
    ::GdiFlush();
    // GDI batches its drawing, hence the flush before memory is touched directly. The colours can
    // stay as they are, since at full alpha plain and premultiplied values are the same.
    for (size_t i = 0, n = static_cast<size_t>(m_width) * static_cast<size_t>(m_height); i < n; ++i)
        m_pixels[i] |= 0xFF000000u;
}

void Bitmap::Clear(Color color, BYTE alpha)
{
    if (!m_pixels)
        return;
    ::GdiFlush();
    const COLORREF rgb = ColorToRgb(color);
    // Premultiplies each channel: white at alpha 128 is stored as 0x80808080. Red goes to the high
    // byte of the colour here, the reverse of a COLORREF.
    const std::uint32_t r = GetRValue(rgb) * alpha / 255;
    const std::uint32_t g = GetGValue(rgb) * alpha / 255;
    const std::uint32_t b = GetBValue(rgb) * alpha / 255;
    const std::uint32_t value = (static_cast<std::uint32_t>(alpha) << 24) | (r << 16) | (g << 8) | b;
    std::fill(m_pixels, m_pixels + static_cast<size_t>(m_width) * static_cast<size_t>(m_height), value);
}

Bitmap Bitmap::FromIcon(HICON icon, int size)
{
    // Drawn once on black and once on white: the difference gives each pixel's alpha, whatever
    // format the icon has (mask, 24-bit or with its own alpha).
    Bitmap black(size, size);
    Bitmap white(size, size);
    black.Clear(kColorBlack);
    white.Clear(kColorWhite);
    ::DrawIconEx(black.Dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    ::DrawIconEx(white.Dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    ::GdiFlush();
    if (!black.m_pixels || !white.m_pixels)
        return black;
    for (int i = 0; i < size * size; ++i)
    {
        const std::uint32_t b = black.m_pixels[i];
        const std::uint32_t w = white.m_pixels[i];
        // One channel is enough, as the backgrounds differ equally in all three. An untouched
        // pixel is 255 on white and 0 on black, giving alpha 0; an opaque one is the same on both,
        // giving 255; black at half strength leaves 127 and 0, giving 128. Pixels that invert the
        // background go past 255 and are clamped.
        const int alpha = 255 - (static_cast<int>((w >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF));
        const std::uint32_t a = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
        // On black the drawn colour is already premultiplied by alpha.
        black.m_pixels[i] = (a << 24) | (b & 0x00FFFFFF);
    }
    return black;
}

void Icon::AddImage(HICON icon, int size)
{
    // A load that failed arrives here as null and is passed over, so the loaders below needn't
    // check.
    if (!icon)
        return;
    m_images.push_back({size, UniqueIcon(icon)});
    // Handle relies on this ascending order to find the nearest larger image first.
    std::sort(m_images.begin(), m_images.end(), [](const Image& a, const Image& b) { return a.size < b.size; });
}

// Sizes that can't be loaded are left out, and the result is empty if none can. Loading without
// LR_SHARED makes each handle the icon's own to destroy.
Icon Icon::FromResource(HINSTANCE module, const wchar_t* name, std::initializer_list<int> sizes)
{
    Icon result;
    for (int size : sizes)
        result.AddImage(static_cast<HICON>(::LoadImageW(module, name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR)), size);
    return result;
}

Icon Icon::FromFile(const std::wstring& path, std::initializer_list<int> sizes)
{
    Icon result;
    for (int size : sizes)
        result.AddImage(
            static_cast<HICON>(::LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE)), size);
    return result;
}

HICON Icon::Handle(int size) const noexcept
{
    // With images of 16, 32 and 48, asking for 20 gives 32 and asking for 64 gives 48. The handle
    // stays owned by this object, so callers must not destroy it.
    for (const Image& image : m_images)
        if (image.size >= size)
            return image.icon.get();
    return m_images.empty() ? nullptr : m_images.back().icon.get();
}

} // namespace framework
