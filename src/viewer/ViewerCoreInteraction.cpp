// What the user does with the viewer: scrolling, the caret and its keys, the selection by mouse and
// by the owner, the clipboard's texts and the character-by-character search. The window turns its
// messages into these calls.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8Case.h"
#include "viewer/ViewerCore.h"

#include <algorithm>

namespace viewer
{
namespace
{

using enum TViewerControlMode;

// Bounds where the last character may begin, not the length of the result.
constexpr int64_t kMaxSelectedTextBytes = 512;
// Counts selected data bytes, not the text made from them; the dump values built from the same
// bytes come out longer than this.
constexpr int64_t kMaxClipboardBytes = 1'048'576;
// Lines the view moves for each mouse move reported while a drag is at the top or bottom edge.
constexpr int kDragScrollLines = 3;

// The space, the ASCII punctuation but the underscore, CR, LF and tab.
constexpr std::string_view kWordDelimiters = " !\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~\r\n\t";
// What a triple click trims from both ends of a line.
constexpr std::string_view kBlanks = " \r\n\t\b";

// A code above 255 is in no set, so a letter outside that range never ends a word and always
// satisfies a `notIn` search. Codes 128 to 255 are compared as single raw bytes of `set`.
bool InSet(uint32_t code, std::string_view set) noexcept
{
    return code <= 255 && set.find(static_cast<char>(code)) != std::string_view::npos;
}

// UTF-8 marks the second and later bytes of a character with the top bits 10.
bool IsContinuation(char c) noexcept
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Cuts before every byte that is not a continuation, so the pieces joined together give the input
// again: the bytes 61 C3 A9 become "a" and "é". Nothing is validated; a stray continuation byte at
// the front simply starts the first piece.
std::vector<std::string> SplitUtf8(std::string_view text)
{
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();)
    {
        size_t end = at + 1;
        while (end < text.size() && IsContinuation(text[end]))
            ++end;
        characters.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return characters;
}

} // namespace

// ---- Scrolling ----

bool TViewerCore::Scroll(int lines)
{
    if (!IsFileOpen())
        return false;
    // MovePosition works on a copy, so the view itself changes only through SetPosition, and a
    // move that gets nowhere at either end of the data is reported as false without touching the
    // view.
    int64_t pos = m_position;
    MovePosition(pos, lines);
    if (pos == m_position)
        return false;
    SetPosition(pos);
    return true;
}

void TViewerCore::PageUp()
{
    // One line less than a page keeps a line of context: with 30 lines the view moves by 29. The
    // minimum of 1 lets a window of a single line still move.
    Scroll(-std::max(1, PageLines() - 1));
}

void TViewerCore::PageDown()
{
    Scroll(std::max(1, PageLines() - 1));
}

void TViewerCore::GoHome()
{
    if (IsFileOpen())
        SetPosition(m_lowLimit);
}

void TViewerCore::GoEnd()
{
    if (IsFileOpen())
        SetPosition(m_highLimit);
}

int TViewerCore::GetPercent()
{
    const int64_t range = m_highLimit - m_lowLimit;
    // Empty data have no range to divide by.
    if (range <= 0)
        return 0;
    // Split so that a range near the limit of 64 bits cannot overflow when multiplied by 100.
    const int64_t offset = m_position - m_lowLimit;
    // With a range of 250 and an offset of 130 the first term is 0 and the second 13000 / 250 =
    // 52. The first term contributes only when the offset equals the range, which gives 100.
    return static_cast<int>(offset / range * 100 + offset % range * 100 / range);
}

void TViewerCore::SetPercent(int percent)
{
    if (!IsFileOpen())
        return;
    if (m_fileSize == 0)
    {
        SetPosition(0);
        return;
    }
    // range × percent div 100 exactly, without the 64-bit product: every byte stays reachable.
    const int64_t range = m_highLimit - m_lowLimit;
    const int64_t p = std::clamp(percent, 0, 100);
    // For a range of 250 and 33 percent: 2 * 33 = 66 from the hundreds, 50 * 33 / 100 = 16 from
    // the rest, so 82 bytes behind the low limit.
    SetPosition(range / 100 * p + range % 100 * p / 100 + m_lowLimit);
}

void TViewerCore::HScroll(int columns)
{
    if (!IsFileOpen())
        return;
    // Callers may ask for too much in either direction and rely on this clipping. With 80 columns
    // shown of a widest line of 200, the last start column is 120, which is where HScrollEnd lands
    // although it asks for column 200. The right limit applies only while the widest line exceeds
    // the view.
    int value = std::max(0, m_hPosition + columns);
    if (m_textWidth < m_maxLineWidth && value > m_maxLineWidth - m_textWidth)
        value = m_maxLineWidth - m_textWidth;
    if (value != m_hPosition)
        SetHPosition(value);
}

void TViewerCore::PageLeft()
{
    HScroll(-std::min(m_hPosition, m_textWidth));
}

void TViewerCore::PageRight()
{
    HScroll(std::min(m_textWidth, m_maxLineWidth - m_hPosition));
}

void TViewerCore::HScrollHome()
{
    HScroll(-m_hPosition);
}

void TViewerCore::HScrollEnd()
{
    HScroll(m_maxLineWidth - m_hPosition);
}

// Tells the window about a changed bar position, except while a request from a scroll bar is being
// handled.
void TViewerCore::MoveBar(bool vertical)
{
    if (m_positionMovesBars)
        ScrollBarMoved(vertical);
}

void TViewerCore::VerticalScrollRequest(TViewerScrollRequest request, int percent)
{
    using enum TViewerScrollRequest;
    // The scrolling calls below must not push a position back into the bar the user is operating,
    // so MoveBar stays silent until the flag is set again.
    m_positionMovesBars = false;
    switch (request)
    {
    case LineBack:
        Scroll(-1);
        break;
    case LineForward:
        Scroll(1);
        break;
    case PageBack:
        PageUp();
        break;
    case PageForward:
        PageDown();
        break;
    case ThumbTrack:
    case ThumbPosition:
        // Releasing the thumb at the stored position moves nothing. Applying the percentage again
        // could shift the view, because one percent of a large file spans many lines but
        // SetPercent yields just one position.
        if (request == ThumbTrack || percent != m_vScrollPosition)
        {
            if (percent <= 0)
                GoHome();
            else if (percent >= 100)
                GoEnd();
            else
                SetPercent(percent);
        }
        break;
    case Home:
        GoHome();
        break;
    case End:
        GoEnd();
        break;
    case Other:
        break;
    }
    m_positionMovesBars = true;
    // Once the thumb is released the bar has to follow the stored position again. This goes to the
    // window directly, after the silence is lifted.
    if (request == ThumbPosition)
        ScrollBarMoved(true);
}

void TViewerCore::HorizontalScrollRequest(TViewerScrollRequest request, int percent)
{
    using enum TViewerScrollRequest;
    // The same silencing as for the vertical bar; the flag is shared by both.
    m_positionMovesBars = false;
    switch (request)
    {
    case LineBack:
        HScroll(-1);
        break;
    case LineForward:
        HScroll(1);
        break;
    case PageBack:
        PageLeft();
        break;
    case PageForward:
        PageRight();
        break;
    case ThumbTrack:
    case ThumbPosition:
        // The percentage applies to the columns that can be scrolled, and HScroll wants a
        // difference. With a widest line of 200, 80 columns shown and the view at column 10, 25
        // percent means column 30, so HScroll gets 20. When the lines fit, the target is zero or
        // negative and HScroll stops at column 0.
        if (percent <= 0)
            HScrollHome();
        else if (percent >= 100)
            HScrollEnd();
        else
            HScroll((m_maxLineWidth - m_textWidth) * percent / 100 - m_hPosition);
        break;
    case Home:
        HScrollHome();
        break;
    case End:
        HScrollEnd();
        break;
    case Other:
        break;
    }
    m_positionMovesBars = true;
    if (request == ThumbPosition)
        ScrollBarMoved(false);
}

void TViewerCore::WheelScroll(int notches, int lines, bool horizontal)
{
    // Positive notches move forward, towards the end of the data or to the right; the caller
    // supplies the sign accordingly.
    if (notches == 0)
        return;
    if (horizontal)
    {
        HScroll(notches * (lines > 0 ? lines : m_textWidth));
        return;
    }
    if (lines > 0)
        Scroll(notches * lines);
    else
        for (int k = 0; k < std::abs(notches); ++k)
            notches > 0 ? PageDown() : PageUp();
}

// ---- Visibility ----

int64_t TViewerCore::LineColumn(int64_t pos)
{
    // Counts characters, not pixels or cells: a tab is one column. In UTF-16 text a position 6
    // bytes into a line of two-byte characters is column 3, while outside the text modes each byte
    // is a column.
    int64_t column = 0;
    for (int64_t at = GetStartOfLine(pos); at < pos; ++column)
    {
        int length = 0;
        if (IsTextMode(m_mode))
            GetNextCharAsAscii(at, length);
        else
            length = 1;
        // A character of no length would keep the loop on the same spot forever.
        if (length < 1)
            break;
        at += length;
    }
    return column;
}

bool TViewerCore::IsVisible(int64_t pos)
{
    if (!IsFileOpen() || m_lineList.empty())
        return false;
    // Stored before the range test on purpose: MakeVisible and CaretEnd read m_visibleColumn after
    // a false result to learn whether the column is the reason. It is not refreshed when the
    // function returns early above.
    m_visibleColumn = LineColumn(pos);
    // The test uses the line starts of the last layout, so the answer is only as current as
    // m_lineList. A position behind the last listed start counts as not shown.
    if (pos < m_lineList.front() || pos > m_lineList.back())
        return false;
    // The right edge is included, so a caret just behind the last shown column is visible: from
    // column 10 with 80 columns, 10 to 90 pass. The sum is made in 64 bits to keep it from
    // overflowing an int.
    return m_visibleColumn >= m_hPosition && m_visibleColumn <= int64_t{m_hPosition} + m_textWidth;
}

void TViewerCore::MakeVisible(int64_t pos)
{
    if (!IsFileOpen() || IsVisible(pos))
        return;
    SetPosition(pos);
    bool reachedEnd = false;
    // Four lines back put the target's line on the fifth row. The step is left out when the count
    // reaches the end of the data or finds no more than four lines.
    if (GetLinesTillEnd(m_position, reachedEnd) > 4 && !reachedEnd)
        Scroll(-4);
    UpdateNow();
    // Uses the column IsVisible stored at the top of this method. Only vcmText is moved sideways
    // here.
    if (m_mode == vcmText && (m_visibleColumn < m_hPosition || m_visibleColumn > int64_t{m_hPosition} + m_textWidth))
    {
        // The column is placed at the left edge and then one step back leaves a character of
        // context before it: column 200 ends up with the view at 199 if the lines are long enough.
        // Limiting to m_maxTextWidth first also keeps the cast to int in range.
        SetHPosition(static_cast<int>(std::min<int64_t>(m_visibleColumn, m_maxTextWidth)));
        HScroll(-1);
    }
}

// ---- Caret and keys ----

void TViewerCore::SetShowCaret(bool value)
{
    if (value == m_showCaret)
        return;
    m_showCaret = value;
    ShowCaretChanged();
}

void TViewerCore::SetCaretPos(int64_t value)
{
    if (value == m_caretPos)
        return;
    // The value is stored as given, without clamping, and also while the caret is hidden, since
    // the Home and End keys start from it. Only a visible caret needs a repaint.
    m_caretPos = value;
    if (m_showCaret)
        ViewChanged();
}

void TViewerCore::CaretHome()
{
    HScroll(-m_hPosition);
    SetCaretPos(GetStartOfLine(m_caretPos));
}

void TViewerCore::CaretEnd()
{
    int64_t pos = GetEndOfLine(m_caretPos);
    // Outside the text modes the caret rests on a byte, so it goes one before the row's end: 47
    // for an end of 48.
    if (!IsTextMode(m_mode))
        pos = std::min(pos - 1, m_highLimit);
    // With empty data the step back would otherwise leave the caret before the low limit.
    SetCaretPos(std::max(pos, m_lowLimit));
    // IsVisible has to run first because it refreshes m_visibleColumn for the two comparisons.
    // They leave out the case where the column is shown and only the line is not, for which a
    // sideways move would not help.
    if (m_mode == vcmText && !IsVisible(m_caretPos) &&
        (m_visibleColumn < m_hPosition || m_visibleColumn > int64_t{m_hPosition} + m_textWidth))
    {
        SetHPosition(static_cast<int>(std::min<int64_t>(m_visibleColumn, m_maxTextWidth)));
        HScroll(-1);
    }
}

bool TViewerCore::KeyDown(uint16_t key, unsigned modifiers)
{
    if (!IsFileOpen())
        return false;
    // Other bits are dropped so that the comparisons below see just these three modifiers.
    modifiers &= kViewerShift | kViewerAlt | kViewerCtrl;
    // Exactly Ctrl: combinations such as Ctrl+Shift fall through to the test below and are
    // refused, which leaves them to the caller.
    if (modifiers == kViewerCtrl)
    {
        if (key != kViewerKeyHome && key != kViewerKeyEnd)
            return false;
        SetCaretPos(key == kViewerKeyHome ? m_lowLimit : m_highLimit);
        MakeVisible(m_caretPos);
        return true;
    }
    if (modifiers != 0)
        return false;
    // Home and End move the caret within its line; the arrows and page keys only move the view and
    // leave the caret where it is.
    switch (key)
    {
    case kViewerKeyPageUp:
        PageUp();
        return true;
    case kViewerKeyPageDown:
        PageDown();
        return true;
    case kViewerKeyHome:
        CaretHome();
        return true;
    case kViewerKeyEnd:
        CaretEnd();
        return true;
    case kViewerKeyLeft:
        HScroll(-1);
        return true;
    case kViewerKeyRight:
        HScroll(1);
        return true;
    case kViewerKeyUp:
        Scroll(-1);
        return true;
    case kViewerKeyDown:
        Scroll(1);
        return true;
    default:
        return false;
    }
}

// ---- Selection and clipboard ----

void TViewerCore::SelectText(int64_t start, int64_t end)
{
    start = std::max(start, m_lowLimit);
    end = std::min(end, m_highLimit);
    // A reversed range, or one wholly outside the limits, keeps the previous selection. Equal ends
    // are accepted and give an empty selection.
    if (end < start)
        return;
    m_selectionStart = start;
    m_selectionEnd = end;
    ViewChanged();
}

void TViewerCore::SelectAll()
{
    SelectText(m_lowLimit, m_highLimit);
}

std::string TViewerCore::GetSelectedText()
{
    const int64_t length = m_selectionEnd - m_selectionStart;
    if (length <= 0)
        return {};
    if (length <= kMaxSelectedTextBytes)
        return ConvertToUTF8(ReadBytes(m_selectionStart, length));
    std::string text;
    std::string character;
    // Longer selections are decoded character by character so that the cut cannot split one: a
    // three-byte character beginning at byte 511 is still taken whole.
    for (int64_t pos = m_selectionStart; pos < m_selectionStart + kMaxSelectedTextBytes;)
    {
        int charLength = 0;
        GetNextCharAsUtf8(pos, character, charLength);
        if (charLength < 1)
            break;
        text += character;
        pos += charLength;
    }
    return text;
}

std::optional<std::string> TViewerCore::SelectionForClipboard()
{
    const int64_t length = m_selectionEnd - m_selectionStart;
    if (length < 1 || length > kMaxClipboardBytes)
        return std::nullopt;
    return ConvertToUTF8(ReadBytes(m_selectionStart, length));
}

std::optional<std::string> TViewerCore::SelectionValuesForClipboard()
{
    if (!m_presentation || !IsFileOpen())
        return std::nullopt;
    // SetSelection and the mouse store ends separately from the limits, so the end is cut here
    // before the length is judged.
    const int64_t end = std::min(m_selectionEnd, m_highLimit);
    const int64_t length = end - m_selectionStart;
    // Bounded like the text: a selection of the whole of a large file is never spelled out.
    if (length < 1 || length > kMaxClipboardBytes)
        return std::nullopt;
    const std::string bytes = ReadBytes(m_selectionStart, length);
    std::string text;
    // A size hint that assumes a separator of one byte; a longer one only makes the string grow.
    text.reserve(bytes.size() * static_cast<size_t>(m_presentation->CharsPerUnit + 1));
    for (const char byte : bytes)
    {
        text += m_presentation->ChrToValueStr(static_cast<uint8_t>(byte), m_presentation->CharsPerUnit);
        text += m_presentation->SeparatorSpace;
    }
    return text;
}

void TViewerCore::CopyToClipboard()
{
    if (const auto text = SelectionForClipboard())
        PutOnClipboard(*text);
}

void TViewerCore::CopyToClipboardF()
{
    if (const auto text = SelectionValuesForClipboard())
        PutOnClipboard(*text);
}

// ---- Search ----

int64_t TViewerCore::FindAsciiSetForward(int64_t pos, int64_t count, std::string_view set, bool notIn)
{
    for (const int64_t end = pos + count; pos < end;)
    {
        int length = 0;
        const uint32_t code = GetNextCharAsAscii(pos, length);
        if (length < 1)
            break;
        // `notIn` flips the test: false looks for a member of the set, true for the first
        // character that is no member.
        if (InSet(code, set) != notIn)
            return pos;
        pos += length;
    }
    return -1;
}

int64_t TViewerCore::FindAsciiSetBackward(int64_t pos, int64_t count, std::string_view set, bool notIn)
{
    for (const int64_t end = pos - count; pos > end;)
    {
        int length = 0;
        const uint32_t code = GetPrevCharAsAscii(pos, length);
        if (length < 1)
            break;
        // Returns the place behind the matching character, which is where a word starts: in "foo
        // bar", going back from 5, the space is found at 3 and the result is 4.
        if (InSet(code, set) != notIn)
            return pos;
        pos -= length;
    }
    return -1;
}

int64_t TViewerCore::FindUtf8Text(int64_t start, std::string_view text, bool caseSensitive, bool backwards)
{
    std::vector<std::string> needle = SplitUtf8(text);
    if (needle.empty() || !IsFileOpen())
        return -1;
    // Lowered one character at a time, exactly as the decoded data are below, so both sides of the
    // comparison are treated alike.
    if (!caseSensitive)
        for (std::string& character : needle)
            character = rtl::Utf8LowerCase(character);
    // The last position at which the encoded text still fits: 96 for 4 bytes of text in data
    // ending at 100. It is negative or below the low limit when the text is longer than the data,
    // and then the search loop does not run.
    const int64_t limit = m_highLimit - static_cast<int64_t>(ConvertFromUTF8(text).size());
    // Characters are compared only where one starts, and the walk backwards steps over whole
    // characters too, so a UTF-32 search never matches across two code units. `start` is taken as
    // a character's start (a hit, the caret); the limit is reached from the end of the data, where
    // the characters end.
    int64_t pos = start;
    // Moves down to a code unit's boundary, counted from the low limit: in UTF-16 with a low limit
    // of 2, a start of 7 becomes 6.
    if (const int unit = ViewerUnitSize(m_encoding); unit > 1)
        pos -= (pos - m_lowLimit) % unit;
    if (backwards && pos > limit)
    {
        pos = m_highLimit;
        for (int length = 0; pos > limit; pos -= length)
            if (GetPrevCharAsAscii(pos, length); length < 1)
                break;
    }
    std::string decoded;
    while (pos >= m_lowLimit && pos <= limit)
    {
        int64_t at = pos;
        bool match = true;
        for (const std::string& character : needle)
        {
            int length = 0;
            GetNextCharAsUtf8(at, decoded, length);
            // Running out of data within the text counts as a mismatch, just like a different
            // character.
            if (length < 1 || (caseSensitive ? decoded : rtl::Utf8LowerCase(decoded)) != character)
            {
                match = false;
                break;
            }
            at += length;
        }
        if (match)
            return pos;
        int length = 0;
        if (backwards)
        {
            GetPrevCharAsAscii(pos, length);
            // No character before this one means the start of the data was reached; without the
            // exit the same position would be compared again.
            if (length < 1)
                break;
            pos -= length;
        }
        else
        {
            GetNextCharAsAscii(pos, length);
            // At least one byte, so the walk ends even where nothing can be decoded.
            pos += std::max(length, 1);
        }
    }
    return -1;
}

// ---- Mouse ----

int64_t TViewerCore::PastChar(int64_t pos)
{
    // Gives the boundary behind the character at `pos`, for hits on its right half. Outside the
    // text modes a character is one byte; the result never passes the high limit.
    int length = 1;
    if (IsTextMode(m_mode))
        GetNextCharAsAscii(pos, length);
    return std::min(pos + std::max(length, 0), m_highLimit);
}

TViewerHit TViewerCore::TextHit(int64_t start, int64_t end, int x)
{
    int64_t pos = start;
    // In vcmText `x` counts from the first shown column, so the characters scrolled out on the
    // left are passed without measuring them.
    if (m_mode == vcmText)
        for (int skipped = 0; skipped < m_hPosition && pos < end; ++skipped)
        {
            int length = 0;
            GetNextCharAsAscii(pos, length);
            if (length < 1)
                break;
            pos += length;
        }
    const bool glyphs = IsGlyphEncoding(m_encoding);
    int width = 0;
    int64_t column = 0;
    std::string character;
    while (pos < end)
    {
        int length = 0;
        GetNextCharAsUtf8(pos, character, length);
        if (length < 1)
            break;
        int charWidth = 0;
        if (character == "\t")
        {
            // A tab reaches to the next multiple of m_tabSpaces: with 8, a tab at column 3 is five
            // spaces wide, and one at column 8 is eight.
            const int64_t next = (column / m_tabSpaces + 1) * m_tabSpaces;
            charWidth = static_cast<int>(next - column) * (m_measurer ? m_measurer->TextWidth(" ") : 1);
            column = next;
        }
        else
        {
            // Control characters are measured by what stands in for them, a picture in the glyph
            // encodings and otherwise a space.
            if (character.size() == 1 && static_cast<uint8_t>(character[0]) < 32)
                character = glyphs ? std::string(ControlCharPicture(static_cast<uint8_t>(character[0]))) : " ";
            charWidth = m_measurer ? m_measurer->TextWidth(character) : 1;
            ++column;
        }
        // The widths of the characters add up: the line is measured once, however long it is.
        width += charWidth;
        // `width` is the right edge of this character by now. One of 10 pixels between 20 and 30
        // gives side 1 below 25 and side 2 from there on.
        if (width > x)
            return {pos, x < width - charWidth / 2 ? 1 : 2};
        pos += length;
    }
    return {end, 0};
}

TViewerHit TViewerCore::CustomHit(int64_t start, int64_t end, int x)
{
    std::string line;
    int64_t rowEnd = start;
    // The row is formatted for two reasons: its text is what gets measured, and `rowEnd` tells how
    // many bytes it really holds.
    FormatCustomLine(line, rowEnd, m_highLimit);
    const TCustomCharsPresentation& presentation = *m_presentation;
    const int64_t count = rowEnd - start;
    // Pixel width of the row's first `characters` characters. It steps by UTF-8 characters, not
    // bytes, because the character column can contain multi-byte ones; the presentation's columns
    // are counted the same way.
    auto pixels = [&](size_t characters) -> int
    {
        size_t offset = 0;
        for (size_t k = 0; k < characters && offset < line.size(); ++k)
        {
            ++offset;
            while (offset < line.size() && IsContinuation(line[offset]))
                ++offset;
        }
        return m_measurer ? m_measurer->TextWidth(std::string_view(line).substr(0, offset))
                          : static_cast<int>(characters);
    };
    if (x < pixels(static_cast<size_t>(presentation.StartOfData)))
        return {start, 0};
    const int cell = presentation.CharsPerUnit + presentation.SeparatorWidth;
    for (int index = 0; index < presentation.MaxUnits; ++index)
    {
        // With StartOfData 10, two characters per value and a separator of one, value 4 starts at
        // character 22 and its separator is character 24.
        const auto from = static_cast<size_t>(presentation.StartOfData + index * cell);
        const int left = pixels(from);
        const int right = pixels(from + static_cast<size_t>(presentation.CharsPerUnit));
        const int separatorEnd = pixels(from + static_cast<size_t>(cell));
        if (x < left || x >= separatorEnd)
            continue;
        // The last row can be short; its blank cells stand for the end of the row.
        if (index >= count)
            return {end, 0};
        if (x < right)
            return {start + index, x < (left + right) / 2 ? 1 : 2};
        return {start + index, 3};
    }
    // The gap between the values and the characters belongs to no byte. MouseDown then starts no
    // selection and MouseMove keeps the one it has.
    if (x < pixels(static_cast<size_t>(presentation.StartOfChars)))
        return {-1, 0};
    for (int index = 0; index < count; ++index)
    {
        const int left = pixels(static_cast<size_t>(presentation.StartOfChars + index));
        const int right = pixels(static_cast<size_t>(presentation.StartOfChars + index + 1));
        if (x >= left && x < right)
            return {start + index, x < (left + right) / 2 ? 1 : 2};
    }
    return {end, 0};
}

TViewerHit TViewerCore::GetViewerPosition(int x, int y)
{
    if (m_lineList.empty() || !IsFileOpen())
        return {};
    // Points above the view count as the first line, and a height of zero cannot divide.
    int line = std::max(0, y) / std::max(1, m_textHeight);
    if (m_mode == vcmBook)
    {
        // A book page has its columns side by side: the point's column picks its lines.
        const int rows = std::max(1, GetClientHeightInLines(true));
        const int columnWidth = std::max(1, m_clientWidth / m_colCount);
        const int column = std::clamp(x / columnWidth, 0, m_colCount - 1);
        x -= column * columnWidth;
        line = std::min(line, rows - 1) + column * rows;
    }
    x = std::max(0, x - m_leftMargin);
    line = std::clamp(line, 0, static_cast<int>(m_lineList.size()) - 1);
    const int64_t start = m_lineList[static_cast<size_t>(line)];
    const int64_t end = std::min(GetEndOfLine(start), m_highLimit);
    // In the margin the answer is the line's start, except when vcmText is scrolled sideways:
    // there the first shown character is not the start, and TextHit has to find it.
    if (x == 0 && (m_mode != vcmText || m_hPosition == 0))
        return {start, 0};
    switch (m_mode)
    {
    case vcmText:
    case vcmWrap:
    case vcmBook:
        return TextHit(start, end, x);
    case vcmBin:
    {
        int64_t pos = start;
        const std::string text = GetBinLineText(pos);
        int width = 0;
        int64_t index = 0;
        // Each character shown in a vcmBin row stands for one byte, so the index of the character
        // is the offset in the row.
        for (const std::string& character : SplitUtf8(text))
        {
            const int charWidth = m_measurer ? m_measurer->TextWidth(character) : 1;
            width += charWidth;
            if (width > x)
                return {start + index, x < width - charWidth / 2 ? 1 : 2};
            ++index;
        }
        return {end, 0};
    }
    case vcmHex:
    case vcmDec:
        if (!m_presentation)
            return {};
        return CustomHit(start, end, x);
    }
    throw rtl::Exception("Invalid viewer mode");
}

void TViewerCore::MouseDown(int x, int y, int clickCount)
{
    if (!IsFileOpen())
        return;
    if (clickCount >= 2)
    {
        // Ends the drag of the first click, so later moves cannot change the word or line, and
        // MouseUp does not copy a second time.
        m_selecting = false;
        const int64_t a = m_anchor;
        const int64_t lineStart = GetStartOfLine(a);
        const int64_t lineEnd = GetEndOfLine(a);
        int64_t start = 0;
        int64_t end = 0;
        if (clickCount == 2)
        {
            start = FindAsciiSetBackward(a, a - lineStart, kWordDelimiters, false);
            end = FindAsciiSetForward(a, lineEnd - a, kWordDelimiters, false);
        }
        else
        {
            // Trims the blanks at both ends: for two spaces, "ab" and two more spaces the range is
            // 2 to 4.
            start = FindAsciiSetForward(lineStart, lineEnd - lineStart, kBlanks, true);
            end = FindAsciiSetBackward(lineEnd, lineEnd - lineStart, kBlanks, true);
        }
        // Not found means the word reaches the line's edge, or that the line is all blanks, which
        // is then selected whole.
        if (start < 0)
            start = lineStart;
        if (end < 0)
            end = lineEnd;
        m_selectionStart = start;
        m_selectionEnd = std::max(start, end);
        if (m_autoCopy)
            CopyToClipboard();
        ViewChanged();
        return;
    }
    const TViewerHit hit = GetViewerPosition(x, y);
    if (hit.position < 0)
    {
        m_selecting = false;
        return;
    }
    m_selectionStart = m_selectionEnd = m_anchor = hit.position;
    m_caretPos = hit.position;
    // Kept for MouseMove, which needs it to decide whether the anchor's own character belongs to
    // the selection.
    m_anchorSide = hit.side;
    m_selecting = true;
    if (hit.side >= 2)
        m_caretPos = PastChar(m_caretPos);
    ViewChanged();
}

void TViewerCore::MouseMove(int x, int y)
{
    if (!m_selecting || !IsFileOpen())
        return;
    // Each move within the first or last line's height scrolls; a mouse held still does not.
    if (y < m_textHeight)
        Scroll(-kDragScrollLines);
    else if (y > m_clientHeight - m_textHeight)
        Scroll(kDragScrollLines);
    const TViewerHit hit = GetViewerPosition(x, y);
    if (hit.position < 0)
        return;
    const int64_t p = hit.position;
    const int64_t a = m_anchor;
    const bool anchorPast = m_anchorSide >= 2;
    const bool hitPast = hit.side >= 2;
    // The ends lie on character boundaries: a hit on the right half moves behind its character. In
    // one-byte text an anchor on the left half of 10 dragged to the right half of 14 selects 10 to
    // 15; anchored on the right half it starts at 11.
    if (p < a)
    {
        m_selectionStart = hitPast ? PastChar(p) : p;
        m_selectionEnd = anchorPast ? PastChar(a) : a;
        m_caretPos = m_selectionStart;
    }
    else if (p > a)
    {
        m_selectionStart = anchorPast ? PastChar(a) : a;
        m_selectionEnd = hitPast ? PastChar(p) : p;
        m_caretPos = m_selectionEnd;
    }
    else if (hit.side == m_anchorSide)
        m_selectionStart = m_selectionEnd = a;
    else
    {
        // Still on the anchor's character: it is selected once the pointer has crossed its middle.
        // Moving between sides 2 and 3, or 0 and 1, selects nothing.
        m_selectionStart = a;
        m_selectionEnd = anchorPast != hitPast ? PastChar(a) : a;
        m_caretPos = m_selectionEnd;
    }
    ViewChanged();
}

void TViewerCore::MouseUp()
{
    if (!m_selecting)
        return;
    // A click without a drag leaves an empty selection, for which CopyToClipboard puts nothing on
    // the clipboard.
    if (m_autoCopy)
        CopyToClipboard();
    m_selecting = false;
}

} // namespace viewer
