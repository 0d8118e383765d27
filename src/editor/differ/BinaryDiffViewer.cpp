/*
 * Paints a block of bytes as hex rows and colours the values that differ from those at the same
 * offset in a linked second viewer. Scrolling to a position is passed on to that viewer when the
 * two are kept together. Sideways scrolling is in pixels: UpdateRowBar measures a row against the
 * client width, shows or hides the bar and limits m_scrollX, which the bar's onScroll sets and
 * WriteCustom subtracts while painting. Columns line up only in a fixed-pitch font, so measuring
 * and painting both go through SelectRowFont.
 */
#include "editor/differ/BinaryDiffViewer.h"

#include "platform/framework/Application.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace editor::differ
{
namespace
{

// A hex row: the offset, a colon and a blank; 16 values of two digits and a separator; two blanks and
// the characters.
constexpr size_t kOffsetChars = 10;
constexpr size_t kSlotChars = 3;
constexpr int kMaxSlots = 16;
// 10 + 16 * 3 = 58, plus two blanks: an index into the formatted text. WriteCustom leaves one
// blank, so on screen the characters start at column 59.
constexpr size_t kCharacterColumn = 60;
// The offset, 16 slots, a blank and 16 characters.
constexpr int kRowChars = static_cast<int>(kOffsetChars + kMaxSlots * kSlotChars + 1 + kMaxSlots);

int Slots(const std::string& row)
{
    // The length is tested first because the unsigned subtraction would wrap on a shorter row. A
    // text of 76 characters gives 66 / 3 = 22, cut to 16.
    return row.size() < kOffsetChars ? 0
                                     : std::min(static_cast<int>((row.size() - kOffsetChars) / kSlotChars), kMaxSlots);
}

} // namespace

TBinaryRowBar::TBinaryRowBar()
{
    SetHeight(::GetSystemMetrics(SM_CYHSCROLL));
}

void TBinaryRowBar::FillCreateParams(CreateParams& params)
{
    Control::FillCreateParams(params);
    params.className = L"SCROLLBAR";
    params.ownClass = false;
    params.style |= SBS_HORZ;
    params.style &= ~static_cast<DWORD>(WS_TABSTOP);
}

void TBinaryRowBar::SetRange(int total, int page)
{
    m_total = std::max(total, 0);
    m_page = std::max(page, 1);
    if (!HandleAllocated())
        return;
    // The range's upper end is inclusive, hence the - 1: a total of 608 and a page of 400 let the
    // thumb travel from 0 to 208, the same limit OnScroll clamps to.
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, std::max(m_total - 1, 0), static_cast<UINT>(m_page), 0, 0};
    ::SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
}

int TBinaryRowBar::Position() const
{
    SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
    return HandleAllocated() && ::GetScrollInfo(Handle(), SB_CTL, &info) ? info.nPos : 0;
}

void TBinaryRowBar::OnScroll(UINT, WORD code, int)
{
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(Handle(), SB_CTL, &info))
        return;
    const int step = std::max(m_page / 16, 1);
    int position = info.nPos;
    switch (code)
    {
    case SB_LINELEFT:
        position -= step;
        break;
    case SB_LINERIGHT:
        position += step;
        break;
    case SB_PAGELEFT:
        position -= m_page;
        break;
    case SB_PAGERIGHT:
        position += m_page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The track position comes from the 32-bit field, as the scroll message carries only 16
        // bits of it.
        position = info.nTrackPos;
        break;
    case SB_LEFT:
        position = 0;
        break;
    case SB_RIGHT:
        position = m_total;
        break;
    default:
        return;
    }
    position = std::clamp(position, 0, std::max(m_total - m_page, 0));
    // The thumb of a scroll bar control stays where the program puts it, so the new position is
    // written back before the handler hears of it.
    info.fMask = SIF_POS;
    info.nPos = position;
    ::SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
    if (onScroll)
        onScroll(position);
}

TBinaryDiffViewer::TBinaryDiffViewer()
{
    SetViewerMode(viewer::TViewerControlMode::vcmHex);
}

TBinaryDiffViewer::~TBinaryDiffViewer()
{
    m_destroying = true;
    // The partner would otherwise keep a pointer to a destroyed viewer; a partner linked to a
    // third one is left alone.
    if (m_secondViewer && m_secondViewer->m_secondViewer == this)
        m_secondViewer->m_secondViewer = nullptr;
}

void TBinaryDiffViewer::SetPosition(std::int64_t value)
{
    // With both viewers set to follow, the first moves the second and the second calls the first
    // again, where the counter is already 1 and the call ends.
    if (m_destroying || m_positionCalls != 0)
        return;
    struct Entered
    {
        int& calls;
        explicit Entered(int& counter)
            : calls(++counter)
        {
        }
        ~Entered() { --calls; }
    } entered(m_positionCalls);
    TViewerControl::SetPosition(value);
    if (m_keepScrolling && m_secondViewer)
        m_secondViewer->SetPosition(value);
}

// Returns the font that was selected before; the caller has to select it back. The substitute font
// and the character width are rebuilt only when the face, height, weight or italics of the
// control's font change.
HFONT TBinaryDiffViewer::SelectRowFont(HDC dc)
{
    const HFONT own = GetFont().Handle(Dpi());
    LOGFONTW base{};
    ::GetObjectW(own, sizeof(base), &base);
    const std::wstring key = std::wstring(base.lfFaceName) + L"|" + std::to_wstring(base.lfHeight) + L"|" +
                             std::to_wstring(base.lfWeight) + L"|" + std::to_wstring(base.lfItalic);
    HFONT previous = static_cast<HFONT>(::SelectObject(dc, own));
    if (key != m_fixedFontKey)
    {
        m_fixedFontKey = key;
        m_fixedFont.reset();
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        // The bit set means a variable pitch.
        if (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH)
        {
            // The rows keep the height the control lays out; the family makes the mapper fall back
            // to a fixed-pitch face where the named one is missing.
            LOGFONTW fixed = base;
            fixed.lfHeight = metrics.tmHeight;
            fixed.lfWidth = 0;
            fixed.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
            std::wcsncpy(fixed.lfFaceName, L"Consolas", LF_FACESIZE - 1);
            m_fixedFont.reset(::CreateFontIndirectW(&fixed));
        }
        if (m_fixedFont)
            ::SelectObject(dc, m_fixedFont.get());
        SIZE size{};
        ::GetTextExtentPoint32W(dc, L"0", 1, &size);
        m_charWidth = std::max<int>(size.cx, 1);
    }
    // On a call with an unchanged key the control's own font is still selected here, so the
    // substitute has to be put in.
    if (m_fixedFont)
        ::SelectObject(dc, m_fixedFont.get());
    return previous;
}

int TBinaryDiffViewer::CellWidth()
{
    HDC dc = ::GetDC(HandleAllocated() ? Handle() : nullptr);
    const HFONT previous = SelectRowFont(dc);
    ::SelectObject(dc, previous);
    ::ReleaseDC(HandleAllocated() ? Handle() : nullptr, dc);
    return m_charWidth;
}

int TBinaryDiffViewer::RowWidth()
{
    // A character's width of room on either side.
    return (kRowChars + 1) * CellWidth();
}

void TBinaryDiffViewer::SetRowBar(TBinaryRowBar* bar)
{
    m_rowBar = bar;
    if (m_rowBar)
        m_rowBar->onScroll = [this](int position)
        {
            m_scrollX = position;
            Invalidate();
        };
    UpdateRowBar();
}

void TBinaryDiffViewer::UpdateRowBar()
{
    if (!m_rowBar)
        return;
    const int row = RowWidth();
    // The window's own client width: a scroll bar shown inside a resize changes it before the
    // control's size catches up.
    RECT client{};
    const int width =
        HandleAllocated() && ::GetClientRect(Handle(), &client) ? static_cast<int>(client.right) : ClientWidth();
    const bool scrolls = Visible() && width > 0 && row > width;
    // A row of 608 pixels in a width of 400 allows 0 to 208. A row that fits goes back to 0, or
    // its left part would stay cut off with no bar to reach it.
    m_scrollX = scrolls ? std::clamp(m_scrollX, 0, row - width) : 0;
    // Only a change of visibility asks for a new layout; asking on each call could repeat without
    // end, as a layout that resizes the viewer comes back here through OnSize.
    if (m_rowBar->Visible() != scrolls)
    {
        m_rowBar->SetVisible(scrolls);
        // Called from within a layout pass, which has counted the bar out already: the next pass
        // places it.
        framework::Application::Instance().QueueAsyncCall(
            [this]
            {
                if (m_rowBar && m_rowBar->Parent())
                    m_rowBar->Parent()->Realign();
            },
            this);
    }
    if (scrolls)
    {
        // The range goes first because Windows limits a position to the range in force.
        m_rowBar->SetRange(row, width);
        SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, m_scrollX, 0};
        if (m_rowBar->HandleAllocated())
            ::SetScrollInfo(m_rowBar->Handle(), SB_CTL, &info, TRUE);
    }
    Invalidate();
}

void TBinaryDiffViewer::OnSize()
{
    TViewerControl::OnSize();
    UpdateRowBar();
}

void TBinaryDiffViewer::FontChanged()
{
    TViewerControl::FontChanged();
    UpdateRowBar();
}

void TBinaryDiffViewer::HandleCreated()
{
    TViewerControl::HandleCreated();
    UpdateRowBar();
}

void TBinaryDiffViewer::WriteCustom(framework::Canvas& canvas)
{
    const int rows = TextHeight() < 1 ? 0 : ClientHeight() / TextHeight();
    if (!m_secondViewer)
        return;
    const HFONT previousFont = SelectRowFont(canvas.Handle());
    struct FontBack
    {
        HDC dc;
        HFONT font;
        ~FontBack() { ::SelectObject(dc, font); }
    } fontBack{canvas.Handle(), previousFont};
    const int cw = m_charWidth;
    TBinaryDiffViewer& partner = *m_secondViewer;
    std::int64_t position = Position();
    std::string own;
    std::string other;
    framework::Color slotColors[kMaxSlots];
    for (int row = 0; row < rows && position < HighLimit(); ++row)
    {
        const std::int64_t start = position;
        const int y = row * TextHeight();
        AddLineInfo(start);
        FormatCustomLine(own, position, HighLimit());
        // A row that did not advance the position would be painted again down the window.
        if (position <= start)
            break;
        const int slots = Slots(own);
        // Stays -1 for a row past the partner's end, which fails the test for every slot and
        // paints all its values in m_modifiedColor.
        int partnerSlots = -1;
        if (start < partner.HighLimit())
        {
            // The partner formats the row at this viewer's offset, not at its own position, so the
            // comparison holds when the two are scrolled apart.
            std::int64_t partnerPosition = start;
            partner.FormatCustomLine(other, partnerPosition, partner.HighLimit());
            partnerSlots = Slots(other);
        }
        else
            other = own;
        canvas.TextOut(-m_scrollX, y, std::string_view(own).substr(0, std::min(own.size(), kOffsetChars)));
        int x = static_cast<int>(kOffsetChars) * cw - m_scrollX;
        for (int slot = 0; slot < slots; ++slot)
        {
            const size_t at = kOffsetChars + static_cast<size_t>(slot) * kSlotChars;
            const bool same = partnerSlots >= slot && other.size() >= at + 2 && other.compare(at, 2, own, at, 2) == 0;
            slotColors[slot] = same ? framework::kColorWindowText : m_modifiedColor;
            canvas.SetTextColor(slotColors[slot]);
            canvas.TextOut(x, y, std::string_view(own).substr(at, kSlotChars));
            x += static_cast<int>(kSlotChars) * cw;
        }
        x += cw;
        // The characters one at a time, each in its value's colour.
        std::string_view characters =
            own.size() > kCharacterColumn ? std::string_view(own).substr(kCharacterColumn) : std::string_view();
        for (int index = 0; !characters.empty(); ++index)
        {
            // A character can take several bytes but fills one cell, so index counts code points
            // and gives the n-th the colour of the n-th value; an invalid sequence ends the row's
            // characters.
            const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(characters);
            if (!decoded.valid)
                break;
            canvas.SetTextColor(index < slots ? slotColors[index] : framework::kColorWindowText);
            canvas.TextOut(x, y, characters.substr(0, decoded.length));
            characters.remove_prefix(decoded.length);
            x += cw;
        }
        // The next row's offset would otherwise take the colour of this row's last character.
        canvas.SetTextColor(framework::kColorWindowText);
    }
}

} // namespace editor::differ
