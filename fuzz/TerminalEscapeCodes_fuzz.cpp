// Arbitrary shell output through the terminal's parsers, with every decoded code applied to a screen
// buffer the way the terminal control applies it: the margins of a scroll region as the sequence gave
// them, counts straight from GetParam, the caret clamped to the grid. No input may reach a cell outside
// the grid, ask for a repaint outside it, or keep a sequence open past its bound.
//
// Input: the first byte picks the width (2 to 133 columns), the next two the height (1 to 64 rows) and
// the emulation (bit 1 of the third byte: VT52); the rest is the output. The sizes stay small so that
// the whole-grid operations (ESC # 8, erase the screen) cost little and the target explores the
// sequences rather than filling megabytes.
#include "controls/terminal/CharWidth.h"
#include "controls/terminal/ComTermBuffer.h"
#include "controls/terminal/EscapeCodes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

using namespace controls;
using enum TEscapeCode;

namespace
{

// Stands in for the control that owns the buffer and turns a repaint request outside the grid into
// an abort. The rows and columns here are its own copy of the grid size, so the check does not
// rely on what the buffer believes about itself.
class CheckingOwner final : public ITermBufferOwner
{
public:
    TColor CurrentFrontColor() const override { return 0xFFFFFF; }
    TColor CurrentBackColor() const override { return 0; }
    bool DoubleBuffered() const override { return doubleBuffered; }
    void InvalidateCells(const TermCellRect& cells, bool) override
    {
        // Cells count from 1 and both ends are inclusive: on 80 columns by 24 rows the whole grid
        // is 1, 1, 80, 24. An empty or reversed rectangle aborts as well.
        if (cells.left < 1 || cells.top < 1 || cells.left > cells.right || cells.top > cells.bottom ||
            cells.right > columns || cells.bottom > rows)
            std::abort();
    }
    // A whole repaint carries no coordinates, so there is nothing to check.
    void Invalidate() override {}

    int rows = 0;
    int columns = 0;
    bool doubleBuffered = false;
};

// Takes 64 bits so that a caret position plus a huge count from a sequence is summed without
// overflow before it is cut to the range. Needs low <= high, which holds because the grid has at
// least one row and two columns.
int Clamp(long long value, int low, int high)
{
    return static_cast<int>(std::clamp<long long>(value, low, high));
}

// The buffer plus a caret counted from 1. The row stays within the grid, while the column may be
// Columns() + 1: the line is full and the wrap waits for the next printed character.
class Screen
{
public:
    Screen(int rows, int columns, bool doubleBuffered)
        : m_buffer(m_owner)
    {
        // The owner learns the size before SetSize, so a repaint asked for during the resize is
        // judged against the new grid.
        m_owner.rows = rows;
        m_owner.columns = columns;
        m_owner.doubleBuffered = doubleBuffered;
        m_buffer.SetSize(rows, columns);
    }

    void Show(const TUTF8Char& ch)
    {
        const std::string_view text = ch.View();
        if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 32)
        {
            switch (text[0])
            {
            case '\r':
                m_column = 1;
                break;
            case '\n':
                LineFeed();
                break;
            case '\b':
                MoveTo(m_column - 1LL, m_row);
                break;
            case '\t':
                // A result of 0 means no further stop, and the caret stays where it is.
                if (const int stop = m_buffer.NextTab(m_column + 1); stop != 0)
                    m_column = stop;
                break;
            case '\f':
                // Has to leave the dimensions unchanged: Perform compares them with the owner's
                // after the next code.
                m_buffer.SetSize(0, 0);
                m_column = m_row = 1;
                break;
            default:
                break;
            }
            return;
        }
        // Characters without a width of their own write no cell and leave the caret alone.
        const int width = UTF8CharWidth(ch);
        if (width <= 0)
            return;
        // On 80 columns a narrow character at column 80 still fits (81 > 81 is false) and leaves
        // the caret at 81; the next one wraps. A wide one at column 80 wraps at once, or its
        // second half would land outside. After a wrap it fits, since the grid has at least two
        // columns.
        if (m_column + width > m_buffer.Columns() + 1)
        {
            m_column = 1;
            if (m_row == m_buffer.Rows())
                m_buffer.ScrollUp();
            else
                ++m_row;
        }
        TComTermChar cell;
        cell.Ch = ch;
        m_buffer.SetChar(m_column, m_row, cell);
        ++m_column;
        if (width == 2)
        {
            // The second half of a wide character holds a NUL. The explicit length of 1 matters:
            // built from the bare literal, the view would be empty.
            m_buffer.SetChar(m_column, m_row, TComTermChar{TUTF8Char(std::string_view("\0", 1))});
            ++m_column;
        }
    }

    void Perform(const TEscapeCodes& parser)
    {
        const TEscapeParams& params = parser.Params();
        const long long p1 = TEscapeCodes::GetParam(1, &params);
        const long long p2 = TEscapeCodes::GetParam(2, &params);
        switch (parser.Code())
        {
        case ecCursorUp:
            MoveTo(m_column, m_row - p1);
            break;
        case ecCursorDown:
            MoveTo(m_column, m_row + p1);
            break;
        case ecCursorLeft:
            MoveTo(m_column - p1, m_row);
            break;
        case ecCursorRight:
            MoveTo(m_column + p1, m_row);
            break;
        case ecCursorMove:
            // The row comes first in the sequence: parameters 5 and 10 put the caret at column 10,
            // row 5.
            MoveTo(p2, p1);
            break;
        case ecCursorMoveX:
            MoveTo(p1, m_row);
            break;
        case ecCursorMoveY:
            MoveTo(m_column, p1);
            break;
        case ecCursorNextLine:
            MoveTo(1, m_row + p1);
            break;
        case ecCursorPrevLine:
            MoveTo(1, m_row - p1);
            break;
        case ecReverseLineFeed:
            // At the top margin the text moves down instead of the caret. Elsewhere the caret goes
            // up, and above the region it stops at row 1.
            if (m_row == m_buffer.TopMargin())
                m_buffer.ScrollDown();
            else
                MoveTo(m_column, m_row - 1LL);
            break;
        case ecEraseLineLeft:
            // With a wrap pending the column passed here is one past the grid, and the buffer has
            // to cope with it, as in the other erase and delete calls that take the caret.
            m_buffer.EraseLineLeft(m_column, m_row);
            break;
        case ecEraseLineRight:
            m_buffer.EraseLineRight(m_column, m_row);
            break;
        case ecEraseScreenLeft:
            m_buffer.EraseScreenLeft(m_column, m_row);
            break;
        case ecEraseScreenRight:
            m_buffer.EraseScreenRight(m_column, m_row);
            break;
        case ecEraseLine:
            m_buffer.EraseLineRight(1, m_row);
            m_column = 1;
            break;
        case ecEraseScreen:
            m_buffer.EraseScreenRight(1, 1);
            m_column = m_row = 1;
            break;
        case ecEraseChar:
            // The count is not cut to what is left of the line; keeping within it is the buffer's
            // job.
            m_buffer.EraseChars(m_column, m_row, static_cast<int>(p1));
            break;
        case ecDeleteChar:
            m_buffer.DeleteChars(m_column, m_row, static_cast<int>(p1));
            break;
        case ecSetTab:
            m_buffer.SetTab(m_column, 1);
            break;
        case ecClearTab:
            m_buffer.SetTab(m_column, 0);
            break;
        case ecClearAllTabs:
            m_buffer.ClearTabs();
            break;
        case ecScrollRegion:
            // Margins may arrive reversed or beyond the last row, and go in that way on purpose.
            m_buffer.SetScrollRegion(static_cast<int>(p1), static_cast<int>(p2));
            break;
        case ecSoftReset:
            m_buffer.SetScrollRegion(1, m_buffer.Rows());
            break;
        case ecDeleteLine:
        case ecScrollUp:
            m_buffer.DeleteLines(m_row, static_cast<int>(p1));
            break;
        case ecInsertLine:
        case ecScrollDown:
            m_buffer.InsertLines(m_row, static_cast<int>(p1));
            break;
        case ecTest:
            for (int row = 1; row <= m_buffer.Rows(); ++row)
                for (int column = 1; column <= m_buffer.Columns(); ++column)
                    m_buffer.SetChar(column, row, TComTermChar{TUTF8Char("E")});
            break;
        default:
            break;
        }
        // No code may resize the grid, otherwise the owner's bounds check would measure against
        // stale numbers.
        if (m_buffer.Rows() != m_owner.rows || m_buffer.Columns() != m_owner.columns)
            std::abort();
    }

private:
    void LineFeed()
    {
        // Only the bottom margin scrolls. Below the region the caret moves down and stops at the
        // last row.
        if (m_row == m_buffer.BottomMargin())
            m_buffer.ScrollUp();
        else
            MoveTo(m_column, m_row + 1LL);
    }
    // The control's clamp, wrap pending allowed.
    void MoveTo(long long column, long long row)
    {
        m_column = Clamp(column, 1, m_buffer.Columns() + 1);
        m_row = Clamp(row, 1, m_buffer.Rows());
    }

    CheckingOwner m_owner;
    TComTermBuffer m_buffer;
    int m_column = 1;
    int m_row = 1;
};

// A character's length as the control reads it from its first byte.
size_t CharacterLength(unsigned char lead)
{
    // Never 0, so the caller's loop always advances: stray continuation bytes (128 to 191) and
    // leads from 248 up count as one byte, while 226 gives 3.
    return lead < 192 ? 1 : lead < 224 ? 2 : lead < 240 ? 3 : lead < 248 ? 4 : 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // Byte 0 gives 2 columns, 131 gives 133, and 132 starts over at 2.
    const int columns = 2 + data[0] % 132;
    const int rows = 1 + ((data[1] | (data[2] & 1) << 8) % 64);
    const bool vt52 = (data[2] & 2) != 0;
    std::unique_ptr<TEscapeCodes> parser;
    if (vt52)
        parser = std::make_unique<TEscapeCodesVT52>();
    else
        parser = std::make_unique<TEscapeCodesVT100>();
    // Bit 2 of the third byte selects double buffering, which the buffer can ask its owner about.
    Screen screen(rows, columns, (data[2] & 4) != 0);

    const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
    for (size_t at = 0; at < text.size();)
    {
        const size_t length = CharacterLength(static_cast<unsigned char>(text[at]));
        // A character cut off by the end of the input is dropped, not passed on short.
        if (at + length > text.size())
            break;
        const TUTF8Char ch(text.substr(at, length));
        at += length;
        switch (parser->ProcessChar(ch))
        {
        case TEscapeResult::erChar:
            screen.Show(parser->Character());
            break;
        case TEscapeResult::erCode:
        {
            const TEscapeParams& params = parser->Params();
            // Goes one past the last parameter so that reading an absent one is exercised too.
            for (int i = 1; i <= params.Count() + 1; ++i)
                (void)TEscapeCodes::GetParam(i, &params);
            (void)parser->EscCodeToStr(parser->Code(), &params);
            screen.Perform(*parser);
            // Comes last: params refers to the parser's own list, which Perform still reads.
            parser->Params().Clear();
            break;
        }
        case TEscapeResult::erNothing:
            // The slack of one character allows for the one that takes the sequence over its
            // limit.
            if (parser->Data().size() > TEscapeCodes::kMaxSequenceLength + TUTF8Char::kCapacity)
                std::abort();
            break;
        }
    }
    return 0;
}
