// What the user does with the window-less viewer: pages and the scroll bars' percentages, the keys,
// the position under the mouse and the selection it makes, the clipboard's texts and the text search.
#include "viewer/ViewerCore.h"
#include "viewer/ViewerTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace viewer
{
namespace
{

using testing_support::NumberedLines;
using enum TViewerEncoding;
using enum TViewerControlMode;
using testing_support::FixedWidthMeasurer;
using testing_support::GeneratedData;

// Tests the viewer's logic without a window: a measurer with fixed character and line sizes makes
// pixel positions plain arithmetic, and a derived core records what would go to the clipboard and
// to the scroll bars. The tests attach bytes from memory, send keys, clicks or scroll requests,
// and compare byte offsets. No paint happens here, so they call LayoutPage themselves after a
// move, before the next input that depends on the page shown.
constexpr int kChar = FixedWidthMeasurer::kCharWidth;
constexpr int kLine = FixedWidthMeasurer::kLineHeight;

// The core with the window's hooks recorded.
class RecordingCore : public TViewerCore
{
public:
    // Holds the copied texts in order, so the tests can check how often something was copied as
    // well as what.
    std::vector<std::string> clipboard;
    int verticalBarMoves = 0;

protected:
    void PutOnClipboard(const std::string& text) override { clipboard.push_back(text); }
    // Counts calls for the vertical bar and leaves those for the horizontal one out.
    void ScrollBarMoved(bool vertical) override { verticalBarMoves += vertical ? 1 : 0; }
};

// Joins the measurer and the recording core, and offers helpers that size the view in characters,
// attach bytes and click. Open sets the mode and the encoding before the data, and both Open and
// Window end with a fresh layout, which the hits and keys work on.
class ViewerInteraction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core.SetMeasurer(&measurer);
        // A fixed answer keeps the result of any guess the same in each test.
        core.onGuessEncoding = [](std::string_view) { return std::string("utf8"); };
    }
    void Window(int columns, int rows)
    {
        // The left margin is added to the width, so that the asked number of columns is really
        // free for text.
        core.SetViewSize(core.LeftMargin() + columns * kChar, rows * kLine);
        core.UpdateTextMetrics();
        core.LayoutPage();
    }
    void Open(std::string bytes, TViewerEncoding encoding, TViewerControlMode mode)
    {
        core.SetViewerMode(mode);
        core.SetEncoding(encoding);
        core.AttachData(std::make_unique<TViewerMemoryData>(TViewerDataKind::Buffered, std::move(bytes)), "file");
        core.UpdateTextMetrics();
        core.LayoutPage();
    }
    // The client x of the left or the right half of the `column`-th character of a text line.
    static int TextX(int column, bool rightHalf) { return 4 + column * kChar + (rightHalf ? kChar - 2 : 1); }
    void Click(int x, int y, int clickCount = 1)
    {
        // A press and release with no move between them; the count tells a double or triple click
        // from a single one.
        core.MouseDown(x, y, clickCount);
        core.MouseUp();
    }
    std::string Selected()
    {
        return core.ReadBytes(core.SelectionStart(), core.SelectionEnd() - core.SelectionStart());
    }

    // Declared before the core, which is given its address in SetUp, so that it is destroyed after
    // the core.
    FixedWidthMeasurer measurer;
    RecordingCore core;
};

TEST_F(ViewerInteraction, PageDownKeepsOneLineOfThePreviousPage)
{
    const struct
    {
        // The last field is the number of lines a page moves: 30 rows less one is 29, two columns
        // of 30 rows less one is 59. With a single row nothing can be kept, and the move is still
        // one line, or the view would never advance.
        TViewerControlMode mode;
        int columns, rows, moved;
    } cases[] = {{vcmText, 1, 30, 29}, {vcmBook, 2, 30, 59}, {vcmText, 1, 1, 1}};
    for (const auto& test : cases)
    {
        Open(NumberedLines(300), veUtf8, test.mode);
        core.SetColCount(test.columns);
        Window(40 * test.columns, test.rows);
        core.LayoutPage();
        core.PageDown();
        EXPECT_EQ(core.Position(), 5 * test.moved) << test.rows << " rows, " << test.columns << " columns";
        // PageUp starts from the page that PageDown reached, so that page is laid out first.
        core.LayoutPage();
        core.PageUp();
        EXPECT_EQ(core.Position(), 0);
    }
}

TEST_F(ViewerInteraction, KeysScrollAndMoveTheCaretToLineEnds)
{
    std::string text = NumberedLines(100);
    // Byte 10 starts the third line. With 96 more characters before its own 4 it runs from 10 to
    // its line feed at 110, and the whole text grows to 596 bytes.
    text.insert(10, std::string(96, 'x')); // line 2 is 100 characters long
    Open(text, veUtf8, vcmText);
    Window(40, 10);
    core.SetShowCaret(true);
    core.LayoutPage();

    // Ctrl+End: the caret at the end and the last page shown, the caret on it.
    EXPECT_TRUE(core.KeyDown(kViewerKeyEnd, kViewerCtrl));
    EXPECT_EQ(core.CaretPos(), core.HighLimit());
    int64_t lastPage = core.HighLimit();
    // Works out the expected position by going 9 lines back from the end and writing the result to
    // lastPage. The tenth row of the window is then the empty line after the last line feed: 596 -
    // 9 * 5 = 551.
    core.MovePosition(lastPage, -9);
    EXPECT_EQ(core.Position(), lastPage);
    EXPECT_GE(core.LayoutPage().caretX, 0) << "the caret is shown";
    EXPECT_EQ(core.VerticalScrollPosition(), 100);

    EXPECT_TRUE(core.KeyDown(kViewerKeyHome, kViewerCtrl));
    EXPECT_EQ(core.CaretPos(), 0);
    EXPECT_EQ(core.Position(), 0);
    EXPECT_EQ(core.VerticalScrollPosition(), 0);
    EXPECT_EQ(core.GetPercent(), 0);
    core.LayoutPage();

    // End alone stays on the caret's line; past the window's columns it scrolls sideways only.
    core.SetCaretPos(12);
    EXPECT_TRUE(core.KeyDown(kViewerKeyEnd, 0));
    // The caret started at 12, inside the long line, and goes to the line feed at 110. Column 100
    // in a window of 40 columns needs a shift of 60.
    EXPECT_EQ(core.CaretPos(), 110);
    EXPECT_EQ(core.Position(), 0);
    EXPECT_EQ(core.HPosition(), 100 - 40) << "the line's end at the right edge";
    EXPECT_TRUE(core.KeyDown(kViewerKeyHome, 0));
    EXPECT_EQ(core.CaretPos(), 10);
    EXPECT_EQ(core.HPosition(), 0);

    // The rows build on each other: each one starts from the position the row before left.
    // PageDown moves 9 lines from 5, over the long line: 5 to 10, then 111, then seven lines of 5
    // bytes to 146. A key with a modifier it has no use for is not taken and moves nothing.
    const struct
    {
        uint16_t key;
        unsigned modifiers;
        bool taken;
        int64_t position;
        int hPosition;
    } keys[] = {
        {kViewerKeyDown, 0, true, 5, 0},
        {kViewerKeyDown, kViewerCtrl, false, 5, 0},
        {kViewerKeyRight, 0, true, 5, 1},
        {kViewerKeyLeft, 0, true, 5, 0},
        {kViewerKeyPageDown, 0, true, 146, 0},
        {kViewerKeyPageDown, kViewerShift, false, 146, 0},
        {kViewerKeyUp, 0, true, 141, 0},
        {kViewerKeyPageUp, kViewerCtrl, false, 141, 0},
        {kViewerKeyHome, kViewerShift | kViewerCtrl, false, 141, 0},
        {'A', 0, false, 141, 0},
    };
    for (const auto& test : keys)
    {
        core.LayoutPage();
        EXPECT_EQ(core.KeyDown(test.key, test.modifiers), test.taken) << test.key << "/" << test.modifiers;
        EXPECT_EQ(core.Position(), test.position) << test.key;
        EXPECT_EQ(core.HPosition(), test.hPosition) << test.key;
    }
}

TEST_F(ViewerInteraction, ScrollBarsReadAndSetPercentagesOfTheData)
{
    // Six lines of ten bytes: the middle of the bar is byte 30, and its line is shown at the top.
    std::string text;
    for (int line = 0; line < 6; ++line)
        text += "line " + std::to_string(line) + "...\n";
    ASSERT_EQ(text.size(), 60u);
    Open(text, veUtf8, vcmText);
    Window(40, 2);
    core.VerticalScrollRequest(TViewerScrollRequest::ThumbTrack, 50);
    EXPECT_EQ(core.Position(), 30);
    // The count is taken after the tracking, so that only the bar movement caused by the release
    // is checked.
    const int moves = core.verticalBarMoves;
    core.VerticalScrollRequest(TViewerScrollRequest::ThumbPosition, 50);
    EXPECT_EQ(core.Position(), 30) << "releasing keeps the page";
    EXPECT_EQ(core.verticalBarMoves, moves + 1) << "the released bar is set to the stored position";
    core.VerticalScrollRequest(TViewerScrollRequest::End, 0);
    // In two rows, the view ends with the line at byte 50 and the empty line at 60.
    EXPECT_EQ(core.Position(), 50) << "the last line and the empty one after its line feed";
    EXPECT_EQ(core.VerticalScrollPosition(), 100);
    core.VerticalScrollRequest(TViewerScrollRequest::Home, 0);
    EXPECT_EQ(core.VerticalScrollPosition(), 0);

    // The last 99 bytes of a large file are reachable through the percentage too.
    constexpr int64_t kSize = 10'000'099;
    core.SetViewerMode(vcmHex);
    // The bytes come from a function, so ten million of them need not be built as a string.
    core.AttachData(std::make_unique<GeneratedData>(kSize, [](int64_t) { return uint8_t{'a'}; }), "large");
    Window(80, 1);
    core.SetPercent(99);
    // 99 percent is byte 9,900,098, rounded down to the start of its row of 16 bytes: 9,900,096.
    EXPECT_EQ(core.Position(), kSize * 99 / 100 / 16 * 16);
    core.SetPercent(100);
    // With one row in view the last page is the last row, which starts at 10,000,096 and holds 3
    // bytes.
    EXPECT_EQ(core.Position(), kSize / 16 * 16) << "the last page";
    // The percentage is rounded down, and the last row starts a little before the end, so it reads
    // 99 and not 100.
    EXPECT_EQ(core.GetPercent(), 99);
}

TEST_F(ViewerInteraction, HorizontalScrollingStopsAtTheLongestLine)
{
    Open(std::string(100, 'x') + "\nshort\n", veUtf8, vcmText);
    Window(40, 5);
    core.LayoutPage();
    ASSERT_EQ(core.MaxLineWidth(), 100);
    core.PageRight();
    EXPECT_EQ(core.HPosition(), 40);
    core.HScrollEnd();
    // The longest line of 100 characters less the 40 columns in view leaves 60 as the furthest
    // shift, and the percentages refer to that 60: 50 percent is 30.
    EXPECT_EQ(core.HPosition(), 60);
    EXPECT_EQ(core.HorizontalScrollPosition(), 100);
    core.HorizontalScrollRequest(TViewerScrollRequest::ThumbTrack, 50);
    EXPECT_EQ(core.HPosition(), 30);
    EXPECT_EQ(core.HorizontalScrollPosition(), 50);
    core.PageLeft();
    // A page of 40 columns back from 30 would be -10 and is stopped at 0.
    EXPECT_EQ(core.HPosition(), 0);
    core.HScroll(-5);
    EXPECT_EQ(core.HPosition(), 0);
    core.WheelScroll(2, 3, true);
    // Two notches of three make 6 columns.
    EXPECT_EQ(core.HPosition(), 6);
    core.WheelScroll(-1, 3, false);
    EXPECT_EQ(core.Position(), 0);
}

TEST_F(ViewerInteraction, DoubleAndTripleClicksSelectTheWordAndTheLine)
{
    Open("x a_b.c\n  two words  \nlast", veUtf8, vcmText);
    Window(40, 5);
    // A double click comes as a single click and then one with count 2, as a window gets it.
    // Column 4 is the b of "a_b", with a blank on one side and a full stop on the other.
    Click(TextX(4, false), 2);
    Click(TextX(4, false), 2, 2);
    EXPECT_EQ(Selected(), "a_b") << "the underscore belongs to the word";
    // One entry only: the single click before it copied nothing.
    EXPECT_EQ(core.clipboard, std::vector<std::string>{"a_b"}) << "AutoCopy";
    EXPECT_FALSE(core.Selecting());

    // Column 5 is the blank between the two words, so the triple click does not depend on hitting
    // a word.
    Click(TextX(5, false), kLine + 2);
    Click(TextX(5, false), kLine + 2, 3);
    EXPECT_EQ(Selected(), "two words") << "the blanks around are left out";

    // A word at the line's start and end: the searches find nothing and the line's ends bound it.
    Click(TextX(1, false), 2 * kLine + 2);
    Click(TextX(1, false), 2 * kLine + 2, 2);
    EXPECT_EQ(Selected(), "last");
}

TEST_F(ViewerInteraction, DraggingSelectsBetweenTheSidesOfCharacters)
{
    Open("abcdef", veUtf8, vcmText);
    Window(40, 5);
    // A left half stands for the gap before its character and a right half for the gap after it.
    // From the right half of d (gap 4) back to the right half of b (gap 2) selects bytes 2 to 4,
    // with the caret at 2, where the drag ended.
    const struct
    {
        int anchor;
        bool anchorRight;
        int to;
        bool toRight;
        int64_t start, end, caret;
    } cases[] = {
        {1, false, 2, true, 1, 3, 3}, // left half of b to right half of c: both
        {1, true, 2, false, 2, 2, 2}, // right half of b to left half of c: the caret's gap between them
        {1, true, 3, true, 2, 4, 4},  {3, false, 1, false, 1, 3, 1}, {3, true, 1, true, 2, 4, 2},
        {2, false, 2, true, 2, 3, 3}, // within one character from its left half to its right
        {2, true, 2, false, 2, 3, 3}, {2, true, 2, true, 2, 2, 3},
    };
    for (const auto& test : cases)
    {
        core.LayoutPage();
        core.MouseDown(TextX(test.anchor, test.anchorRight), 2, 1);
        ASSERT_TRUE(core.Selecting());
        core.MouseMove(TextX(test.to, test.toRight), 2);
        core.MouseUp();
        EXPECT_EQ(core.SelectionStart(), test.start) << test.anchor << test.anchorRight << test.to << test.toRight;
        EXPECT_EQ(core.SelectionEnd(), test.end) << test.anchor << test.anchorRight << test.to << test.toRight;
        EXPECT_EQ(core.CaretPos(), test.caret) << test.anchor << test.anchorRight << test.to << test.toRight;
    }
    // Past the end of the line: the end, side 0.
    const TViewerHit hit = core.GetViewerPosition(300, 2);
    // The text is 6 bytes long, so 6 is the place after its last character.
    EXPECT_EQ(hit.position, 6);
    EXPECT_EQ(hit.side, 0);
}

TEST_F(ViewerInteraction, ADragPastTheTopScrollsThreeLinesAMove)
{
    Open(NumberedLines(100), veUtf8, vcmText);
    Window(40, 10);
    core.SetPosition(50);
    core.LayoutPage();
    // Row 5 starts at 50 + 5 * 5 = 75, and the left half of column 2 makes the anchor 77.
    core.MouseDown(TextX(2, false), 5 * kLine + 2, 1);
    core.MouseMove(TextX(2, false), -4);
    EXPECT_EQ(core.Position(), 35);
    // The second move has to be measured against the page the first one scrolled to.
    core.LayoutPage();
    core.MouseMove(TextX(2, false), -4);
    EXPECT_EQ(core.Position(), 20);
    core.LayoutPage();
    // Back inside the view, the first character of the top row is byte 20, so the selection covers
    // 77 - 20 = 57 bytes.
    core.MouseMove(TextX(0, false), 2);
    core.MouseUp();
    EXPECT_EQ(core.SelectionStart(), 20);
    EXPECT_EQ(core.SelectionEnd(), 77);
    ASSERT_EQ(core.clipboard.size(), 1u);
    EXPECT_EQ(core.clipboard[0].size(), 57u);
}

TEST_F(ViewerInteraction, DumpRowsHitValuesSeparatorsAndCharacters)
{
    std::string bytes;
    // Twenty bytes fill one row of 16 and leave 4 for the second, which gives the table its short
    // last row.
    for (int value = 0; value < 20; ++value)
        bytes += static_cast<char>('A' + value);
    Open(bytes, veUtf8, vcmHex);
    Window(100, 5);
    // "00000000: 41 42 ...": the values start at character 10, each takes three.
    const auto at = [](double column) { return 4 + static_cast<int>(column * kChar); };
    // Among the values, side 1 is the first digit, 2 the second and 3 the blank after them. Among
    // the characters, 1 is the left half and 2 the right. Side 0 goes with places outside a cell,
    // and position -1 with the gap. Column 16.2 in row 1 is value (16 - 10) / 3 = 2 of that row,
    // so byte 16 + 2 = 18.
    const struct
    {
        double column;
        int row;
        int64_t position;
        int side;
    } cases[] = {
        {3, 0, 0, 0},     {10.2, 0, 0, 1},  {11.6, 0, 0, 2},
        {12.5, 0, 0, 3},  {13.2, 0, 1, 1},  {59, 0, -1, 0}, // the gap between values and characters
        {60.2, 0, 0, 1},  {61.7, 0, 1, 2},  {75.5, 0, 15, 2},
        {90, 0, 16, 0},   {16.2, 1, 18, 1}, {40, 1, 20, 0}, // an empty value slot of the short last row
        {62.2, 1, 18, 1}, {70, 1, 20, 0},                   // past the data in its characters
    };
    for (const auto& test : cases)
    {
        const TViewerHit hit = core.GetViewerPosition(at(test.column), test.row * kLine + 3);
        EXPECT_EQ(hit.position, test.position) << test.column << "/" << test.row;
        EXPECT_EQ(hit.side, test.side) << test.column << "/" << test.row;
    }
    // A selection and a caret away from 0 are set first, so that a click which reset them would be
    // noticed.
    core.SelectText(3, 5);
    core.SetCaretPos(4);
    Click(at(59), 3);
    EXPECT_EQ(core.SelectionStart(), 3) << "a click on the gap changes nothing";
    EXPECT_EQ(core.CaretPos(), 4);

    // Right of the short last row of vcmBin: the end of the data.
    Open(std::string(100, 'b'), veAnsi, vcmBin);
    Window(100, 5);
    Click(at(50), kLine + 3);
    EXPECT_EQ(core.CaretPos(), 100);
    EXPECT_EQ(core.SelectionStart(), 100);
}

TEST_F(ViewerInteraction, SelectionAndClipboardTexts)
{
    Open("\x0A\xFF" + std::string(10, 'z'), veAnsi, vcmHex);
    // Both ends are limited to the data: 2 + 10 bytes give 0 to 12.
    core.SelectText(-5, core.HighLimit() + 10);
    EXPECT_EQ(core.SelectionStart(), 0);
    EXPECT_EQ(core.SelectionEnd(), 12);
    core.SelectText(5, 4);
    EXPECT_EQ(core.SelectionEnd(), 12) << "an end before the start changes nothing";

    core.SelectText(0, 2);
    core.CopyToClipboardF();
    core.SetViewerMode(vcmDec);
    core.CopyToClipboardF();
    // Each value is followed by a blank, the last one too; the decimal dump pads to three digits.
    EXPECT_EQ(core.clipboard, (std::vector<std::string>{"0A FF ", "010 255 "}));
    EXPECT_EQ(core.SelectionEnd(), 2) << "the selection is kept";
    core.SetViewerMode(vcmText);
    core.CopyToClipboardF();
    // The count stays at 2, so in text mode the call adds no entry, not even an empty one.
    EXPECT_EQ(core.clipboard.size(), 2u) << "values only from the dumps";

    // Characters that begin within the first 512 bytes, each whole.
    std::string euros;
    for (int k = 0; k < 700; ++k)
        euros += "\xE2\x82\xAC";
    Open(euros, veUtf8, vcmText);
    core.SelectText(0, 2000);
    const std::string selected = core.GetSelectedText();
    // Characters start at multiples of 3. The last start below 512 is 510, the 171st character,
    // and it is taken whole, so 513 bytes come back.
    EXPECT_EQ(selected, euros.substr(0, 171 * 3));
    core.SelectText(3, 9);
    EXPECT_EQ(core.GetSelectedText(), "\xE2\x82\xAC\xE2\x82\xAC");
    core.SelectText(4, 4);
    EXPECT_EQ(core.GetSelectedText(), "");

    // At most 1 MiB goes to the clipboard.
    Open(std::string(2 * 1024 * 1024, 'q'), veUtf8, vcmText);
    core.clipboard.clear();
    // The limit itself is still copied and one byte more is not. A refused copy adds no entry,
    // which is why a single text is left after all four calls.
    core.SelectText(0, 1'048'576);
    core.CopyToClipboard();
    core.SelectText(0, 1'048'577);
    core.CopyToClipboard();
    core.SelectAll();
    core.CopyToClipboard();
    core.SetViewerMode(vcmHex);
    core.CopyToClipboardF();
    ASSERT_EQ(core.clipboard.size(), 1u);
    EXPECT_EQ(core.clipboard[0].size(), 1'048'576u);
}

TEST_F(ViewerInteraction, Utf32SearchComparesDecodedCharacters)
{
    // Writes each character as four bytes, the lowest first, which is the order of UTF-32LE.
    const auto utf32 = [](std::u32string_view text)
    {
        std::string bytes;
        for (const char32_t c : text)
            for (int shift = 0; shift < 32; shift += 8)
                bytes += static_cast<char>((c >> shift) & 0xFF);
        return bytes;
    };
    // Offsets are four times the character's index: a is at 8, A at 16, É at 24 and é at 32, with
    // the end at 36.
    Open(utf32(U"b a A \u00C9t\u00E9"), veUtf32le, vcmText);
    // The third argument asks for matching case and the fourth for a backward search. Without case
    // the small a at 8 is found first; with it, the A at 16.
    EXPECT_EQ(core.FindUtf8Text(0, "A", false, false), 8);
    EXPECT_EQ(core.FindUtf8Text(0, "A", true, false), 16);
    EXPECT_EQ(core.FindUtf8Text(core.HighLimit(), "a", false, true), 16) << "backwards: the last match";
    // A backward search from 12 does not see the A at 16 and finds the a that ends at 12.
    EXPECT_EQ(core.FindUtf8Text(12, "a", false, true), 8);
    EXPECT_EQ(core.FindUtf8Text(0, "\xC3\xA9T\xC3\xA9", false, false), 24) << "é and É are one letter";
    // An empty search text gives -1, the same as a text that does not occur.
    EXPECT_EQ(core.FindUtf8Text(0, "", false, false), -1);
    EXPECT_EQ(core.FindUtf8Text(0, "x", false, false), -1);
    // The search starts at 30, inside a character, and still reports a whole one at 32.
    EXPECT_EQ(core.FindUtf8Text(30, "\xC3\xA9", true, false), 32);

    // U+6100 and U+0100 hold the bytes of "a" one byte off: no match across the code units.
    Open(utf32(U"\u6100\u0100"), veUtf32le, vcmText);
    // The bytes are 00 61 00 00 00 01 00 00, so a plain byte search for 61 00 00 00 would hit at
    // offset 1. Both directions are tried.
    EXPECT_EQ(core.FindUtf8Text(core.HighLimit(), "a", true, true), -1);
    EXPECT_EQ(core.FindUtf8Text(0, "a", true, false), -1);

    // The same function serves the other encodings.
    Open("caf\xC3\xA9 CAF\xC3\x89", veUtf8, vcmText);
    // The first word takes 5 bytes, since é has two. A backward search from 5 may use a match that
    // ends exactly there.
    EXPECT_EQ(core.FindUtf8Text(5, "caf\xC3\xA9", false, true), 0);
    EXPECT_EQ(core.FindUtf8Text(core.HighLimit(), "caf\xC3\xA9", false, true), 6);
    // From byte 1 the first word is already cut, and the second differs in case.
    EXPECT_EQ(core.FindUtf8Text(1, "caf\xC3\xA9", true, false), -1);
}

TEST_F(ViewerInteraction, MakeVisibleBringsThePositionToTheFifthLine)
{
    Open(NumberedLines(100), veUtf8, vcmText);
    Window(40, 10);
    core.LayoutPage();
    EXPECT_TRUE(core.IsVisible(20));
    core.MakeVisible(20);
    EXPECT_EQ(core.Position(), 0) << "already shown";
    core.MakeVisible(250);
    // Byte 250 is put on the fifth row, with four lines of 5 bytes above it: 250 - 20 = 230.
    EXPECT_EQ(core.Position(), 230);
    EXPECT_TRUE(core.IsVisible(250));
    core.MakeVisible(495);
    // The fifth-row rule alone would give 475. The view stops at 455, where nine lines and the
    // empty one at 500 fill the ten rows.
    EXPECT_EQ(core.Position(), 455) << "the last page stays full";
    core.UnMapFile();
    EXPECT_FALSE(core.IsVisible(0));
    // Paging and pressing must also be harmless with no data attached; the press starts no
    // selection.
    core.PageDown();
    core.MouseDown(10, 10, 1);
    EXPECT_FALSE(core.Selecting()) << "nothing without data";
}

} // namespace
} // namespace viewer
