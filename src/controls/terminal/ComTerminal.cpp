/*
 * Turns bytes from a shell into changes of a cell buffer, and keys, mouse buttons and size changes
 * into bytes for the shell. A received block is joined to any character cut off by the previous
 * one, split into printable characters and escape codes, and carried out on the main or the
 * alternate buffer, whichever is current. Meanwhile repaints, caret moves and vertical view
 * scrolls are only recorded; they go out once the block is done. The shell counts rows from the
 * top of its own screen, which ScreenTop places within the buffer.
 */
#include "controls/terminal/ComTerminal.h"

#include "controls/terminal/CharWidth.h"

#include <algorithm>
#include <string_view>

namespace controls
{

namespace
{

using TEscapeCode::ecAppCursorDown, TEscapeCode::ecAppCursorEnd, TEscapeCode::ecAppCursorHome,
    TEscapeCode::ecAppCursorLeft, TEscapeCode::ecAppCursorRight, TEscapeCode::ecAppCursorUp, TEscapeCode::ecCursorDown,
    TEscapeCode::ecCursorEnd, TEscapeCode::ecCursorHome, TEscapeCode::ecCursorLeft, TEscapeCode::ecCursorRight,
    TEscapeCode::ecCursorUp;

// What an extended colour code yields when its palette index is missing or out of range.
constexpr TColor kBlack = framework::Rgb(0, 0, 0);

// Takes 64 bits so that a caret position plus a huge parameter is cut only after the sum. A `high`
// below `low` counts as `low`, because std::clamp needs ordered bounds.
int ClampToInt(int64_t value, int low, int high) noexcept
{
    return static_cast<int>(std::clamp<int64_t>(value, low, std::max(low, high)));
}

// The DEC special graphics for the letters j..x; zero where the letter stays.
const char* LineDrawingChar(char c) noexcept
{
    switch (c)
    {
    case 'j':
        return "\u2518";
    case 'k':
        return "\u2510";
    case 'l':
        return "\u250C";
    case 'm':
        return "\u2514";
    case 'n':
        return "\u253C";
    case 'q':
        return "\u2500";
    case 't':
        return "\u251C";
    case 'u':
        return "\u2524";
    case 'v':
        return "\u2534";
    case 'w':
        return "\u252C";
    case 'x':
        return "\u2502";
    default:
        return nullptr;
    }
}

// Lays out the usual 256 terminal colours: 16 base colours, a 6 x 6 x 6 colour cube from 16 and 24
// greys from 232.
std::array<TColor, 256> MakePalette() noexcept
{
    static constexpr unsigned kBase[16][3] = {{12, 12, 12},    {197, 15, 31},  {19, 161, 14},  {193, 156, 0},
                                              {0, 55, 218},    {136, 23, 152}, {58, 150, 221}, {204, 204, 204},
                                              {118, 118, 118}, {231, 72, 86},  {22, 198, 12},  {249, 241, 165},
                                              {59, 120, 255},  {180, 0, 158},  {97, 214, 214}, {242, 242, 242}};
    static constexpr unsigned kLevels[6] = {0, 95, 135, 175, 215, 255};
    std::array<TColor, 256> palette{};
    for (int i = 0; i < 16; ++i)
        palette[i] = framework::Rgb(kBase[i][0], kBase[i][1], kBase[i][2]);
    // The offset is read as three base-6 digits. Entry 208 is offset 192, digits 5, 2 and 0, hence
    // the levels 255, 135 and 0.
    for (int i = 0; i < 216; ++i)
        palette[16 + i] = framework::Rgb(kLevels[i / 36], kLevels[i / 6 % 6], kLevels[i % 6]);
    for (int i = 0; i < 24; ++i)
    {
        // The greys run from 8 to 238 in steps of 10.
        const unsigned level = 8 + 10 * static_cast<unsigned>(i);
        palette[232 + i] = framework::Rgb(level, level, level);
    }
    return palette;
}

} // namespace

const std::array<TColor, 256>& TComTerminal::Palette() noexcept
{
    // Built at the first call and then shared by the terminals.
    static const std::array<TColor, 256> s_palette = MakePalette();
    return s_palette;
}

TComTerminal::TComTerminal(TColor fontColor, TColor backColor)
    : m_mainBuffer(*this)
    , m_alternateBuffer(*this)
    , m_buffer(&m_mainBuffer)
    , m_fontColor(fontColor)
    , m_controlColor(backColor)
{
    // Copies the two colours into the current attributes, so it relies on the initialisers above.
    ResetAttributes();
    m_mainBuffer.SetSize(m_rows, m_columns);
    // The alternate screen gets only the visible rows, and so has no scroll-back.
    m_alternateBuffer.SetSize(m_visibleRows, m_columns);
    CreateEscapeCodes();
}

TComTerminal::~TComTerminal()
{
    // The device's handlers capture `this`, so they must be detached before the terminal goes.
    SetPtyDevice(nullptr);
}

// --- Device -----------------------------------------------------------------------------------------

void TComTerminal::SetPtyDevice(TCustomPtyDevice* device)
{
    if (device == m_device)
        return;
    // The old device may live on, and must not call into a terminal that no longer uses it.
    if (m_device)
    {
        m_device->onRxBuf = nullptr;
        m_device->onRemoval = nullptr;
        m_device->onShellEnded = nullptr;
    }
    m_device = device;
    if (!m_device)
        return;
    m_device->onRxBuf = [this](TCustomPtyDevice&, const char* buffer, int count)
    {
        // A negative count would become a huge size in the cast.
        if (count > 0)
            ReceiveBuf(buffer, static_cast<size_t>(count));
    };
    // Forgets a device that is going away, so that later sends find none.
    m_device->onRemoval = [this](TCustomPtyDevice&) { SetPtyDevice(nullptr); };
    m_device->onShellEnded = [this](TCustomPtyDevice&)
    {
        if (onShellEnded)
            onShellEnded(*this);
    };
    // The shell is told the visible rows, not the main buffer's, which include the scroll-back.
    m_device->SetSize(m_columns, m_visibleRows);
}

void TComTerminal::SetConnected(bool value)
{
    if (m_device)
        m_device->SetConnected(value);
}

// --- Properties -------------------------------------------------------------------------------------

void TComTerminal::SetEmulation(TTermEmulation emulation)
{
    if (emulation == m_emulation)
        return;
    m_emulation = emulation;
    CreateEscapeCodes();
}

void TComTerminal::CreateEscapeCodes()
{
    // Dropping the old parser first means that teNone without a handler leaves none. Received
    // characters then go straight to PutChar without being interpreted.
    m_escapeCodes.reset();
    switch (m_emulation)
    {
    case TTermEmulation::teVT100orANSI:
        m_escapeCodes = std::make_unique<TEscapeCodesVT100>();
        break;
    case TTermEmulation::teVT52:
        m_escapeCodes = std::make_unique<TEscapeCodesVT52>();
        break;
    case TTermEmulation::teNone:
        DoGetEscapeCodes(m_escapeCodes);
        break;
    }
}

void TComTerminal::SetColumns(int columns)
{
    columns = std::clamp(columns, kMinColumns, kMaxColumns);
    // An unchanged width must not reach ResizeBuffers, which would clear both screens.
    if (columns != m_columns)
    {
        m_columns = columns;
        ResizeBuffers();
    }
    UpdateScrollRanges();
}

void TComTerminal::SetRows(int rows)
{
    // Counts the main buffer's rows, scroll-back included, so it cannot be less than what is
    // visible.
    rows = std::max(rows, m_visibleRows);
    if (rows != m_rows)
    {
        m_rows = rows;
        m_mainBuffer.SetSize(m_rows, m_columns);
        SetScreenTop(1);
        // With the alternate buffer shown, the caret and origin belong to that one. The main
        // buffer's saved pair is clamped when SwitchBuffer returns to it.
        if (!OnAlternateBuffer())
        {
            MoveCaret(m_caret.x, m_caret.y);
            ClampOrigin();
        }
        Invalidate();
    }
    UpdateScrollRanges();
}

void TComTerminal::ResizeBuffers()
{
    // Resizing clears both screens: the shell redraws once the new size reaches it.
    m_mainBuffer.SetSize(m_rows, m_columns);
    m_alternateBuffer.SetSize(m_visibleRows, m_columns);
    // Comes before MoveCaret, which clamps the row to the screen that starts here.
    SetScreenTop(1);
    m_origin = {1, 1};
    MoveCaret(m_caret.x, m_caret.y);
    if (m_device)
        m_device->SetSize(m_columns, m_visibleRows);
    Invalidate();
}

void TComTerminal::SetWrapLines(bool wrap)
{
    m_wrapLines = wrap;
    // Without wrapping the caret never waits past the last column: text there would be dropped.
    if (!wrap && m_caret.x > m_columns)
        MoveCaret(m_columns, m_caret.y);
}

void TComTerminal::SetFontColor(TColor color) noexcept
{
    // Changes both the default and the colour in use; cells already written keep theirs.
    m_fontColor = color;
    m_attributes.front = color;
}

void TComTerminal::SetBackColor(TColor color) noexcept
{
    m_controlColor = color;
    m_attributes.back = color;
}

void TComTerminal::SetCellSize(int width, int height) noexcept
{
    // At least 1, because mouse positions and client sizes are divided by these.
    m_cellWidth = std::max(1, width);
    m_cellHeight = std::max(1, height);
}

int TComTerminal::ScreenTop() const noexcept
{
    return OnAlternateBuffer() ? 1 : m_mainScreenTop;
}

int TComTerminal::ScreenBottom() const noexcept
{
    // The screen's last row, cut at the end of the buffer.
    return std::min(ScreenTop() + m_visibleRows - 1, m_buffer->Rows());
}

void TComTerminal::SetScreenTop(int row) noexcept
{
    // The last possible top still leaves a full screen below it: 1000 rows with 24 visible allow 1
    // to 977.
    m_mainScreenTop = std::clamp(row, 1, std::max(1, m_mainBuffer.Rows() - m_visibleRows + 1));
}

void TComTerminal::ResetAttributes() noexcept
{
    m_attributes = Attributes{m_fontColor, m_controlColor, false, false, false};
}

// --- Receiving --------------------------------------------------------------------------------------

void TComTerminal::ReceiveBuf(const char* buffer, size_t count)
{
    // Bytes of a character that the previous block cut off go in front of the new ones. A
    // moved-from string has no guaranteed content, hence the clear that follows.
    std::string text = std::move(m_partial);
    m_partial.clear();
    text.append(buffer, count);
    if (m_force7Bit)
        for (char& c : text)
            c = static_cast<char>(c & 0x7F);
    if (m_appendLF)
    {
        std::string withLineFeeds;
        withLineFeeds.reserve(text.size() + text.size() / 16);
        for (const char c : text)
        {
            withLineFeeds += c;
            if (c == '\r')
                withLineFeeds += '\n';
        }
        text = std::move(withLineFeeds);
    }
    // The handler gets the text by reference before it is interpreted, so it may change what the
    // terminal sees.
    DoStrRecieved(text);

    // Calls can nest, for instance when an event handler sends a character with local echo. Only
    // the outermost call starts a new record of repaints.
    if (m_receiving == 0)
    {
        m_pendingEmpty = true;
        m_repaintAll = false;
    }
    // The window follows the caret and the view once a block, not at every character.
    ++m_receiving;
    try
    {
        ReceiveText(text);
    }
    catch (...)
    {
        // Without this the count would stay above 0 after an exception, and later repaints and
        // caret moves would be recorded but never issued.
        --m_receiving;
        throw;
    }
    // A nested call leaves the recorded work to the outermost one.
    if (--m_receiving > 0)
        return;
    if (m_viewMoved)
    {
        m_viewMoved = false;
        // Distances are not added up during a block, so the zeros only say that the view has
        // moved.
        ViewScrolled(0, 0);
    }
    if (m_caretMoved)
    {
        m_caretMoved = false;
        CaretMoved();
    }
    // A full repaint covers the collected rectangle, so at most one of the two is issued.
    if (m_repaintAll)
        RepaintAll();
    else if (!m_pendingEmpty)
        RepaintCells(m_pending, false);
    m_repaintAll = false;
    m_pendingEmpty = true;
}

void TComTerminal::ReceiveText(std::string_view view)
{
    for (size_t at = 0; at < view.size();)
    {
        const size_t length = Utf8CharacterLength(static_cast<unsigned char>(view[at]));
        // A character whose last bytes have not arrived waits for the next block. If a block ends
        // after two bytes of a three-byte character, those two are kept and nothing is shown yet.
        if (at + length > view.size())
        {
            m_partial.assign(view.substr(at));
            break;
        }
        // Tested again at each turn, because an event handler may change the emulation and drop
        // the parser in the middle of a block. The three attempts below take many bytes at once;
        // when none does, the character goes through ProcessChar.
        if (m_escapeCodes)
        {
            if (const size_t taken = m_escapeCodes->TakeCode(view.substr(at)); taken > 0)
            {
                at += taken;
                PerformReceivedCode();
                continue;
            }
            // These bytes are consumed without performing anything.
            if (const size_t taken = m_escapeCodes->TakeSequenceRun(view.substr(at)); taken > 0)
            {
                at += taken;
                continue;
            }
            if (const size_t run = m_escapeCodes->PlainRun(view.substr(at)); run > 0)
            {
                // Characters of a plain run skip PutChar and its test for control characters.
                for (const size_t end = at + run; at < end;
                     at += Utf8CharacterLength(static_cast<unsigned char>(view[at])))
                    PutPrintable(TUTF8Char(view.substr(at, Utf8CharacterLength(static_cast<unsigned char>(view[at])))));
                continue;
            }
        }
        const TUTF8Char ch(view.substr(at, length));
        at += length;
        if (!m_escapeCodes)
        {
            // Without a parser an escape character is just another control character.
            PutChar(ch);
            continue;
        }
        switch (m_escapeCodes->ProcessChar(ch))
        {
        case TEscapeResult::erChar:
            PutChar(m_escapeCodes->Character());
            break;
        case TEscapeResult::erCode:
            PerformReceivedCode();
            break;
        case TEscapeResult::erNothing:
            break;
        }
    }
}

void TComTerminal::PerformReceivedCode()
{
    // A code that PerformCode does not know goes to the unhandled-code event together with its
    // text.
    if (!PerformCode(m_escapeCodes->Code(), &m_escapeCodes->Params()))
    {
        // A copy: the handler may change Emulation and so free the parser that holds it.
        const std::string data = m_escapeCodes->Data();
        DoUnhandledCode(m_escapeCodes->Code(), data);
    }
    // The event handler may have left no parser. If there is one, its parameters are emptied so
    // that they do not leak into the next code.
    if (m_escapeCodes)
        m_escapeCodes->Params().Clear();
}

void TComTerminal::InvalidateCells(const TermCellRect& cells, bool erase)
{
    if (m_receiving == 0)
        return RepaintCells(cells, erase);
    // Two opposite corners are enough to widen the pending rectangle. The erase flag is not kept:
    // the joint repaint at the end passes false.
    AddPending(cells.left, cells.top);
    AddPending(cells.right, cells.bottom);
}

void TComTerminal::Invalidate()
{
    if (m_receiving == 0)
        return RepaintAll();
    m_repaintAll = true;
}

void TComTerminal::AddPending(int column, int row)
{
    if (m_pendingEmpty)
    {
        m_pending = {column, row, column, row};
        m_pendingEmpty = false;
        return;
    }
    // Grows one bounding box: cells at column 5, row 2 and column 40, row 3 give columns 5 to 40
    // of rows 2 and 3, including cells that did not change.
    m_pending.left = std::min(m_pending.left, column);
    m_pending.right = std::max(m_pending.right, column);
    m_pending.top = std::min(m_pending.top, row);
    m_pending.bottom = std::max(m_pending.bottom, row);
}

void TComTerminal::PutChar(const TUTF8Char& ch)
{
    // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
    // negative. DEL also passes to PutPrintable, which drops it for its width of -1.
    if (ch.length != 1 || static_cast<unsigned char>(ch.bytes[0]) >= 32)
        return PutPrintable(ch);
    switch (ch.bytes[0])
    {
    case '\r':
        MoveCaret(1, m_caret.y);
        break;
    case '\n':
        LineFeed();
        break;
    case '\b':
        // Only moves the caret and erases nothing; at column 1 the clamp keeps it there.
        MoveCaret(int64_t{m_caret.x} - 1, m_caret.y);
        break;
    case '\t':
        // Searches from the next column, so a caret already on a stop moves on: from 9 to 17 with
        // the default stops. When no stop is left the caret stays.
        if (const int tab = m_buffer->NextTab(m_caret.x + 1); tab > 0)
            MoveCaret(tab, m_caret.y);
        break;
    case '\f':
        ClearScreen();
        break;
    default:
        break;
    }
    Follow();
    DoChar(ch);
}

void TComTerminal::LineFeed()
{
    const int bottom = ScreenBottom();
    // Margins that cover the shell's screen count as no region, and only then may lines pass into
    // the scroll-back.
    const bool wholeScreen = m_buffer->TopMargin() <= ScreenTop() && m_buffer->BottomMargin() >= bottom;
    // With 1000 rows and 24 visible, a line feed on row 24 makes the screen rows 2 to 25. Once it
    // covers 977 to 1000 there is no room below, and the next branch scrolls the buffer, dropping
    // its oldest row.
    if (m_caret.y == bottom && wholeScreen && !OnAlternateBuffer() && bottom < m_buffer->Rows())
    {
        // The shell's screen moves down the buffer: its top row becomes scroll-back.
        SetScreenTop(m_mainScreenTop + 1);
        // Must follow SetScreenTop: before it the new row lies below the screen and would be
        // clamped back.
        MoveCaret(m_caret.x, int64_t{m_caret.y} + 1);
    }
    else if (m_caret.y == std::min(m_buffer->BottomMargin(), bottom))
        m_buffer->ScrollUp();
    else if (m_caret.y < bottom)
        MoveCaret(m_caret.x, int64_t{m_caret.y} + 1);
    // Below the region on the screen's last row a line feed has nowhere to go.
}

template <class Operation> void TComTerminal::OnScreenRegion(Operation operation)
{
    // The region's rows on the shell's screen only: the scroll-back above it and the rows the main
    // buffer holds below it for the screen to move into never move with the screen's lines.
    const int top = m_buffer->TopMargin();
    const int bottom = m_buffer->BottomMargin();
    // With the screen at rows 101 to 124 and margins of 1 to 1000, the operation sees 101 to 124.
    m_buffer->SetScrollRegion(std::max(top, ScreenTop()), std::min(bottom, ScreenBottom()));
    operation();
    // The margins go back as they were, because LineFeed tells from them whether lines may enter
    // the scroll-back.
    m_buffer->SetScrollRegion(top, bottom);
}

void TComTerminal::PutPrintable(TUTF8Char ch)
{
    if (m_lineDrawing && ch.length == 1)
        if (const char* replacement = LineDrawingChar(ch.bytes[0]))
            ch = TUTF8Char(replacement);
    const bool plainAscii = ch.length == 1 && ch.bytes[0] >= 0x20 && ch.bytes[0] < 0x7F;
    // Plain ASCII is known to take one cell, which spares the common case the decoding and table
    // searches.
    const int width = plainAscii ? 1 : UTF8CharWidth(ch);
    // Combining marks and controls take no cell of their own; they are dropped without reaching
    // onChar.
    if (width <= 0)
        return;
    // With 80 columns a narrow character at 80 fits (81) and leaves the caret at 81 with the wrap
    // pending; the next one gives 82 and wraps first. A wide one at 80 also gives 82, so it moves
    // whole to the next line instead of being split.
    if (m_wrapLines && m_caret.x + width > m_columns + 1)
    {
        MoveCaret(1, m_caret.y);
        LineFeed();
    }
    TComTermChar cell;
    cell.Ch = ch;
    // Inverse is resolved on writing: the cell stores the colours already swapped.
    cell.FrontColor = m_attributes.inverse ? m_attributes.back : m_attributes.front;
    cell.BackColor = m_attributes.inverse ? m_attributes.front : m_attributes.back;
    cell.Bold = m_attributes.bold;
    cell.Underline = m_attributes.underline;
    // Steps one column and tells whether the caret moved. Without wrapping it stays on the last
    // column, where later characters overwrite one another.
    auto advance = [this]
    {
        const int before = m_caret.x;
        if (m_caret.x < m_columns || m_wrapLines)
            MoveCaret(int64_t{m_caret.x} + 1, m_caret.y);
        Follow();
        return m_caret.x != before;
    };
    m_buffer->SetChar(m_caret.x, m_caret.y, cell);
    // SetChar asks for no repaint, so the cell is recorded here.
    AddPending(std::min(m_caret.x, m_columns), m_caret.y);
    // The placeholder goes only where the caret moved on: at the last column without wrapping it would
    // overwrite the character itself.
    if (advance() && width == 2)
    {
        // The length is given explicitly: built from the bare literal the view would be empty, and
        // an empty cell means one never written.
        cell.Ch = TUTF8Char(std::string_view("\0", 1));
        m_buffer->SetChar(m_caret.x, m_caret.y, cell);
        AddPending(std::min(m_caret.x, m_columns), m_caret.y);
        advance();
    }
    DoChar(ch);
}

void TComTerminal::ClearScreen()
{
    // This clears more than the cells: the whole buffer with its scroll-back goes, and tab stops
    // and margins return to their defaults.
    m_buffer->SetSize(0, 0);
    m_origin = {1, 1};
    if (!OnAlternateBuffer())
        SetScreenTop(1);
    MoveCaret(1, 1);
    UpdateScrollRanges();
    Invalidate();
}

void TComTerminal::Follow()
{
    // Scrolls just far enough to make the caret's row the last visible one. With 24 visible rows,
    // origin 1 and the caret on row 30, position 6 gives origin 7 and shows rows 7 to 30.
    if (m_followCaret && m_caret.y - m_origin.y >= m_visibleRows)
        ScrollVertically(m_caret.y - m_visibleRows);
}

void TComTerminal::MoveCaret(int64_t column, int64_t row)
{
    // One column past the last stands for a pending wrap and exists only while wrapping is on.
    // Rows are held to the shell's screen, so no caret code can reach the scroll-back.
    const int lastColumn = m_wrapLines ? m_columns + 1 : m_columns;
    m_caret = {ClampToInt(column, 1, lastColumn), ClampToInt(row, ScreenTop(), ScreenBottom())};
    if (m_receiving > 0)
        m_caretMoved = true;
    else
        CaretMoved();
}

void TComTerminal::MoveCaretToScreenRow(int64_t column, int64_t screenRow)
{
    // Row 0 counts as 1. With the screen starting at buffer row 101, screen row 5 is buffer row
    // 105.
    MoveCaret(column, ScreenTop() + std::max<int64_t>(screenRow, 1) - 1);
}

void TComTerminal::ClampOrigin() noexcept
{
    // The buffer may have shrunk since the origin was set (its rows, or the other buffer's while saved).
    m_origin.x = std::clamp(m_origin.x, 1, m_columns);
    m_origin.y = std::clamp(m_origin.y, 1, std::max(1, m_buffer->Rows() - m_visibleRows + 1));
}

void TComTerminal::ScrollVertically(int position)
{
    // Positions count from 0 like a scroll bar's, the origin from 1. With 1000 rows and 24
    // visible, the last position is 976 and gives origin 977.
    const int last = std::max(0, m_buffer->Rows() - m_visibleRows);
    const int row = std::clamp(position, 0, last) + 1;
    if (row == m_origin.y)
        return;
    const int delta = row - m_origin.y;
    m_origin.y = row;
    if (m_receiving > 0)
        m_viewMoved = true;
    else
        ViewScrolled(0, delta);
}

void TComTerminal::ScrollHorizontally(int position)
{
    const int column = std::clamp(position, 0, std::max(0, m_columns - 1)) + 1;
    if (column == m_origin.x)
        return;
    const int delta = column - m_origin.x;
    m_origin.x = column;
    ViewScrolled(delta, 0);
}

// --- Control functions ------------------------------------------------------------------------------

bool TComTerminal::PerformCode(TEscapeCode code, const TEscapeParams* params)
{
    // Held in 64 bits, so that adding a huge parameter to the caret's place cannot overflow before
    // MoveCaret clamps it.
    const int64_t p1 = TEscapeCodes::GetParam(1, params);
    const int64_t p2 = TEscapeCodes::GetParam(2, params);
    const int64_t column = m_caret.x;
    const int64_t row = m_caret.y;
    // With a wrap pending the caret stands past the last column; what acts on its cell takes the last.
    const int cellColumn = std::min(m_caret.x, m_columns);
    switch (code)
    {
    case TEscapeCode::ecCursorUp:
        MoveCaret(column, row - p1);
        break;
    case TEscapeCode::ecCursorDown:
        MoveCaret(column, row + p1);
        break;
    case TEscapeCode::ecCursorLeft:
        MoveCaret(column - p1, row);
        break;
    case TEscapeCode::ecCursorRight:
        MoveCaret(column + p1, row);
        break;
    case TEscapeCode::ecCursorMove:
        // The sequence names the row first and the column second, the reverse of the argument
        // order here.
        MoveCaretToScreenRow(p2, p1);
        break;
    case TEscapeCode::ecCursorMoveX:
        MoveCaret(p1, row);
        break;
    case TEscapeCode::ecCursorMoveY:
        MoveCaretToScreenRow(column, p1);
        break;
    case TEscapeCode::ecCursorNextLine:
        MoveCaret(1, row + p1);
        break;
    case TEscapeCode::ecCursorPrevLine:
        MoveCaret(1, row - p1);
        break;
    case TEscapeCode::ecReverseLineFeed:
        // At the top of the region or of the screen the lines move down and the caret stays;
        // elsewhere the caret goes up one row.
        if (m_caret.y == std::max(m_buffer->TopMargin(), ScreenTop()))
            OnScreenRegion([this] { m_buffer->ScrollDown(); });
        else
            MoveCaret(column, row - 1);
        Follow();
        break;
    case TEscapeCode::ecEraseLineLeft:
        m_buffer->EraseLineLeft(cellColumn, m_caret.y);
        break;
    case TEscapeCode::ecEraseLineRight:
        m_buffer->EraseLineRight(cellColumn, m_caret.y);
        break;
    case TEscapeCode::ecEraseScreenLeft:
        // From the top of the shell's screen: the scroll-back above it is no part of the screen.
        for (int y = ScreenTop(); y < m_caret.y; ++y)
            m_buffer->EraseLineRight(1, y);
        m_buffer->EraseLineLeft(cellColumn, m_caret.y);
        break;
    case TEscapeCode::ecEraseScreenRight:
        // Reaches to the end of the buffer, so rows below the shell's screen are blanked as well.
        m_buffer->EraseScreenRight(cellColumn, m_caret.y);
        break;
    case TEscapeCode::ecEraseLine:
        m_buffer->EraseLineRight(1, m_caret.y);
        MoveCaret(1, row);
        break;
    case TEscapeCode::ecEraseScreen:
        EraseScreen();
        break;
    case TEscapeCode::ecEraseChar:
        // The clamp brings the count into int range; 0 erases nothing.
        m_buffer->EraseChars(cellColumn, m_caret.y, ClampToInt(p1, 0, m_columns));
        break;
    case TEscapeCode::ecDeleteChar:
        m_buffer->DeleteChars(cellColumn, m_caret.y, ClampToInt(p1, 0, m_columns));
        break;
    case TEscapeCode::ecSetTab:
        m_buffer->SetTab(cellColumn, 1);
        break;
    case TEscapeCode::ecClearTab:
        m_buffer->SetTab(cellColumn, 0);
        break;
    case TEscapeCode::ecClearAllTabs:
        m_buffer->ClearTabs();
        break;
    case TEscapeCode::ecIdentify:
        // Holds outgoing parameters only; those received stay in the parser.
        m_params.Clear();
        m_params.Add("2");
        Reply(TEscapeCode::ecIdentResponse, &m_params);
        break;
    case TEscapeCode::ecQueryDevice:
        m_params.Clear();
        Reply(TEscapeCode::ecReportDeviceOK, &m_params);
        break;
    case TEscapeCode::ecQueryCursorPos:
        // Rows as the shell counts them, from the top of its screen.
        m_params.Clear();
        m_params.Add(std::to_string(m_caret.y - ScreenTop() + 1));
        // A pending wrap puts the caret one past the end, so the last column is reported instead.
        m_params.Add(std::to_string(std::min(m_caret.x, m_columns)));
        Reply(TEscapeCode::ecReportCursorPos, &m_params);
        break;
    case TEscapeCode::ecAttributes:
        SelectGraphicRendition(params);
        break;
    case TEscapeCode::ecSetMode:
    case TEscapeCode::ecResetMode:
        SetMode(params, code == TEscapeCode::ecSetMode);
        break;
    case TEscapeCode::ecReset:
        ResetAttributes();
        break;
    case TEscapeCode::ecCharSet:
        // "0" selects line drawing and any other name ends it; an empty one changes nothing.
        if (params && params->Count() > 0 && !(*params)[0].empty())
            m_lineDrawing = (*params)[0] == "0";
        break;
    case TEscapeCode::ecSoftReset:
        m_lineDrawing = false;
        m_buffer->SetScrollRegion(1, m_buffer->Rows());
        break;
    // The saved row counts from the shell's screen, which may have moved down the buffer since.
    case TEscapeCode::ecSaveCaretAndAttr:
        m_savedCaret = {m_caret.x, m_caret.y - ScreenTop() + 1};
        m_savedAttributes = m_attributes;
        break;
    case TEscapeCode::ecRestoreCaretAndAttr:
        m_attributes = m_savedAttributes;
        // A caret saved on buffer row 110 with the screen at 101 is stored as row 10. If the
        // screen has since moved to 106, it returns to row 115.
        MoveCaretToScreenRow(m_savedCaret.x, m_savedCaret.y);
        break;
    case TEscapeCode::ecSaveCaret:
        m_savedCaret = {m_caret.x, m_caret.y - ScreenTop() + 1};
        break;
    case TEscapeCode::ecRestoreCaret:
        MoveCaretToScreenRow(m_savedCaret.x, m_savedCaret.y);
        break;
    case TEscapeCode::ecTest:
    {
        TComTermChar cell;
        cell.Ch = TUTF8Char("E");
        cell.FrontColor = m_fontColor;
        cell.BackColor = m_controlColor;
        for (int y = 1; y <= m_buffer->Rows(); ++y)
            for (int x = 1; x <= m_buffer->Columns(); ++x)
                m_buffer->SetChar(x, y, cell);
        // SetChar repaints nothing, so the filled grid needs one full repaint.
        Invalidate();
        break;
    }
    case TEscapeCode::ecScrollRegion:
        SetScrollRegion(params);
        break;
    case TEscapeCode::ecDeleteLine:
    case TEscapeCode::ecScrollUp:
        OnScreenRegion([&] { m_buffer->DeleteLines(m_caret.y, ClampToInt(p1, 0, m_buffer->Rows())); });
        break;
    case TEscapeCode::ecInsertLine:
    case TEscapeCode::ecScrollDown:
        OnScreenRegion([&] { m_buffer->InsertLines(m_caret.y, ClampToInt(p1, 0, m_buffer->Rows())); });
        break;
    default:
        // Tells PerformReceivedCode to raise the unhandled-code event.
        return false;
    }
    return true;
}

void TComTerminal::SetScrollRegion(const TEscapeParams* params)
{
    // Margins count from the shell's screen and stay on it; a missing (or zero) bottom is its last
    // row. A region of the whole screen is the buffer's own, so that lines still scroll into the
    // scroll-back; a region whose top is not above its bottom is no region.
    const int screenTop = ScreenTop();
    const int screenBottom = ScreenBottom();
    const int64_t p2 = TEscapeCodes::GetParam(2, params);
    // With the screen at rows 101 to 124, parameters 5 and 20 give margins 105 and 120.
    const int64_t top = screenTop + std::max<int64_t>(TEscapeCodes::GetParam(1, params), 1) - 1;
    const int64_t bottom =
        !params || params->Count() < 2 || p2 < 1 ? screenBottom : std::min<int64_t>(screenTop + p2 - 1, screenBottom);
    if (top <= screenTop && bottom >= screenBottom)
        m_buffer->SetScrollRegion(1, m_buffer->Rows());
    else if (top < bottom)
        m_buffer->SetScrollRegion(static_cast<int>(top), static_cast<int>(bottom));
}

void TComTerminal::EraseScreen()
{
    const int top = ScreenTop();
    // Starts at the screen's first row, so the scroll-back above it keeps its text.
    m_buffer->EraseScreenRight(1, top);
    m_origin = {1, top};
    MoveCaret(1, top);
    UpdateScrollRanges();
    Invalidate();
}

void TComTerminal::SelectGraphicRendition(const TEscapeParams* params)
{
    const int count = params ? params->Count() : 0;
    // A code without parameters means a reset, just as a single 0 does.
    if (count == 0)
        return ResetAttributes();
    // An empty parameter means 0 here, as "ESC [ ; 1 m" does on every terminal.
    auto number = [&](int index) { return (*params)[index].empty() ? 0 : TEscapeCodes::GetParam(index + 1, params); };
    // Parameters apply from left to right, so "0;1;31" resets, then sets bold, then palette entry
    // 1 as the text colour. The bright ranges map to entries 8 to 15: 90 - 82 and 100 - 92 are
    // both 8.
    for (int i = 0; i < count; ++i)
    {
        const int n = number(i);
        if (n == 0)
            ResetAttributes();
        else if (n == 1 || n == 22)
            m_attributes.bold = n == 1;
        else if (n == 4 || n == 24)
            m_attributes.underline = n == 4;
        else if (n == 7 || n == 27)
            m_attributes.inverse = n == 7;
        else if (n >= 30 && n <= 37)
            m_attributes.front = Palette()[n - 30];
        else if (n >= 40 && n <= 47)
            m_attributes.back = Palette()[n - 40];
        else if (n >= 90 && n <= 97)
            m_attributes.front = Palette()[n - 82];
        else if (n >= 100 && n <= 107)
            m_attributes.back = Palette()[n - 92];
        else if (n == 38 || n == 48)
        {
            TColor color = kBlack;
            // An extended colour takes its arguments from the parameters that follow: in
            // "38;5;208" the 5 chooses the palette and 208 the entry. The -1 marks a missing one.
            const int kind = i + 1 < count ? number(i + 1) : -1;
            if (kind == 5)
            {
                const int index = i + 2 < count ? number(i + 2) : -1;
                if (index >= 0 && index <= 255)
                    color = Palette()[index];
                // Skips the arguments, which would otherwise be read as attributes of their own;
                // the loop's own step then passes the last of them.
                i += 2;
            }
            else if (kind == 2)
            {
                // Missing levels count as 0 and the others are cut to 0 to 255, so "38;2;255;128"
                // gives 255, 128 and 0.
                auto level = [&](int at)
                { return at < count ? static_cast<unsigned>(std::clamp(number(at), 0, 255)) : 0u; };
                color = framework::Rgb(level(i + 2), level(i + 3), level(i + 4));
                i += 4;
            }
            (n == 38 ? m_attributes.front : m_attributes.back) = color;
        }
        else if (n == 39)
            m_attributes.front = m_fontColor;
        else if (n == 49)
            m_attributes.back = m_controlColor;
        else
            DoUnhandledCode(TEscapeCode::ecAttributes, std::to_string(n));
    }
}

void TComTerminal::SetMode(const TEscapeParams* params, bool value)
{
    if (!params || params->Count() == 0)
        return;
    // A copy, so the text outlives the parser if the unhandled-mode handler changes the emulation.
    const std::string mode((*params)[0]);
    // The question mark is part of the name: a plain "1" is not "?1" and ends up in the
    // unhandled-mode event. A "?3" that really changes the width clears both screens, because it
    // goes through SetColumns.
    if (mode == "?1")
        m_appCursorKeys = value;
    else if (mode == "?7")
        SetWrapLines(value);
    else if (mode == "?3")
        SetColumns(value ? 132 : 80);
    else if (mode == "?1002")
        m_mouseButtonTracking = value;
    else if (mode == "?1006")
        m_mouseExtended = value;
    else if (mode == "?1049")
        SwitchBuffer(value);
    else
        DoUnhandledMode(mode, value);
}

void TComTerminal::SwitchBuffer(bool alternate)
{
    // View and caret are stored in the buffer being left, before the pointer changes. Asking for
    // the buffer already shown therefore saves and restores the same values.
    m_buffer->SetSavedOrigin(m_origin);
    m_buffer->SetSavedCaret(m_caret);
    m_buffer = alternate ? &m_alternateBuffer : &m_mainBuffer;
    m_origin = m_buffer->SavedOrigin();
    ClampOrigin();
    // Comes after the switch, because the clamping uses the rows of the new buffer; it may have
    // been resized while hidden.
    MoveCaret(m_buffer->SavedCaret().x, m_buffer->SavedCaret().y);
    UpdateScrollRanges();
    Invalidate();
}

// --- Sending ----------------------------------------------------------------------------------------

void TComTerminal::SendChar(const TUTF8Char& ch)
{
    if (!Connected())
        return;
    m_device->WriteStr(ch.View());
    // The echo takes the same path as text from the shell, so control characters act and event
    // handlers run.
    if (m_localEcho)
    {
        CaretVisible(false);
        ReceiveBuf(ch.bytes, ch.length);
        CaretVisible(true);
    }
    // Recurses only once, since a line feed is not a carriage return.
    if (ch.length == 1 && ch.bytes[0] == '\r' && m_sendLF)
        SendChar(TUTF8Char("\n"));
}

void TComTerminal::SendCode(TEscapeCode code, const TEscapeParams* params)
{
    // Without a parser there is nothing to encode the code with.
    if (!Connected() || !m_escapeCodes)
        return;
    SendCodeNoEcho(code, params);
    // The result is ignored: a code with no local effect, such as a page key, is simply not
    // echoed.
    if (m_localEcho)
        PerformCode(code, params);
}

void TComTerminal::SendCodeNoEcho(TEscapeCode code, const TEscapeParams* params)
{
    if (!Connected() || !m_escapeCodes)
        return;
    const std::string text = m_escapeCodes->EscCodeToStr(code, params);
    // An empty string means there is nothing to send for this code.
    if (!text.empty())
        m_device->WriteStr(text);
}

void TComTerminal::Reply(TEscapeCode code, const TEscapeParams* params)
{
    // Answers skip the local echo, which would carry them out on this terminal's own screen.
    SendCodeNoEcho(code, params);
}

// --- Keys, mouse and size ---------------------------------------------------------------------------

void TComTerminal::KeyDown(uint16_t& key)
{
    using namespace termkeys;
    // Zero marks a key that has already been handled.
    if (key == 0)
        return;
    // Application cursor mode wins over the arrow-key setting. Otherwise the plain code is sent,
    // or, when the setting is not akTerminal, it only moves the caret here and the shell hears
    // nothing.
    auto cursor = [&](TEscapeCode application, TEscapeCode plain)
    {
        if (m_appCursorKeys)
            SendCode(application, nullptr);
        else if (m_arrowKeys == TArrowKeys::akTerminal)
            SendCode(plain, nullptr);
        else
            PerformCode(plain, nullptr);
    };
    switch (key)
    {
    case kTab:
        SendChar(TUTF8Char("\t"));
        break;
    case kEscape:
        SendChar(TUTF8Char("\x1B"));
        break;
    case kBack:
        // Backspace goes out as DEL (0x7F), not as 0x08.
        SendChar(TUTF8Char("\x7F"));
        break;
    case kPrior:
        SendCode(TEscapeCode::ecPageUpKey, nullptr);
        break;
    case kNext:
        SendCode(TEscapeCode::ecPageDownKey, nullptr);
        break;
    case kInsert:
        SendCode(TEscapeCode::ecInsertKey, nullptr);
        break;
    case kDelete:
        SendCode(TEscapeCode::ecDeleteKey, nullptr);
        break;
    case kUp:
        cursor(ecAppCursorUp, ecCursorUp);
        break;
    case kDown:
        cursor(ecAppCursorDown, ecCursorDown);
        break;
    case kLeft:
        cursor(ecAppCursorLeft, ecCursorLeft);
        break;
    case kRight:
        cursor(ecAppCursorRight, ecCursorRight);
        break;
    case kHome:
        cursor(ecAppCursorHome, ecCursorHome);
        break;
    case kEnd:
        cursor(ecAppCursorEnd, ecCursorEnd);
        break;
    default:
        if (key >= kF1 && key <= kF12)
        {
            m_params.Clear();
            // Function keys are numbered from 0: F1 sends 0 and F5 sends 4.
            m_params.Add(std::to_string(key - kF1));
            SendCode(TEscapeCode::ecFuncKey, &m_params);
            break;
        }
        // The key keeps its value, which tells the caller that it was not used here.
        return;
    }
    key = 0;
}

void TComTerminal::KeyPressChar(const TUTF8Char& ch)
{
    SendChar(ch);
}

void TComTerminal::MouseButton(bool down, TTermMouseButton button, int x, int y)
{
    // Buttons are reported only while the shell has both "?1002" and "?1006" switched on.
    if (!m_mouseButtonTracking || !m_mouseExtended)
        return;
    m_params.Clear();
    m_params.Add(std::to_string(static_cast<int>(button)));
    // Turns pixels into a 1-based cell: x = 25 with cells 8 wide is column 4. Positions left of or
    // above the control count as 0.
    m_params.Add(std::to_string(std::max(0, x) / m_cellWidth + 1));
    m_params.Add(std::to_string(std::max(0, y) / m_cellHeight + 1));
    SendCodeNoEcho(down ? TEscapeCode::ecMouseDown : TEscapeCode::ecMouseUp, &m_params);
}

void TComTerminal::ClientResized(int width, int height)
{
    // An empty client area is ignored; it would otherwise shrink the grid to its minimum and clear
    // both screens.
    if (width <= 0 || height <= 0)
        return;
    const int columns = std::clamp(width / m_cellWidth, kMinColumns, kMaxColumns);
    const int visibleRows = std::max(2, height / m_cellHeight);
    if (columns != m_columns || visibleRows != m_visibleRows)
    {
        m_columns = columns;
        m_visibleRows = visibleRows;
        // The main buffer must hold at least one full screen, so it grows with a taller window but
        // does not shrink again.
        m_rows = std::max(m_rows, m_visibleRows);
        ResizeBuffers();
    }
    UpdateScrollRanges();
    // Brings the caret back into view as the last visible row when it stands below the view or on
    // the buffer's last row.
    if (m_caret.y == m_buffer->Rows() || m_caret.y - m_origin.y >= m_visibleRows)
        ScrollVertically(m_caret.y - m_visibleRows);
}

// --- Events -----------------------------------------------------------------------------------------

void TComTerminal::DoChar(const TUTF8Char& ch)
{
    // Reports control characters as well as printed ones, after they have taken effect.
    if (onChar)
        onChar(*this, ch);
}

// The handler may put its own parser into the pointer, which the terminal then owns. Without a
// handler it stays empty.
void TComTerminal::DoGetEscapeCodes(std::unique_ptr<TEscapeCodes>& escapeCodes)
{
    if (onGetEscapeCodes)
        onGetEscapeCodes(*this, escapeCodes);
}

void TComTerminal::DoStrRecieved(std::string& str)
{
    if (onStrRecieved)
        onStrRecieved(*this, str);
}

// Also receives unknown attribute numbers one by one, as ecAttributes with the number as text.
void TComTerminal::DoUnhandledCode(TEscapeCode code, const std::string& data)
{
    if (onUnhandledCode)
        onUnhandledCode(*this, code, data);
}

// The mode's name arrives as received, with any leading question mark.
void TComTerminal::DoUnhandledMode(const std::string& mode, bool value)
{
    if (onUnhandledMode)
        onUnhandledMode(*this, mode, value);
}

} // namespace controls
