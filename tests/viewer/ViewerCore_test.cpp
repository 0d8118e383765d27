// The window-less viewer: opening data, mode and encoding changes, the line layout of each mode, the
// position rules, the dump rows, and data that fail or are larger than 4 GiB.
#include "viewer/ViewerCore.h"
#include "viewer/ViewerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace viewer
{
namespace
{

using enum TViewerEncoding;
using enum TViewerControlMode;
using testing_support::FixedWidthMeasurer;
using testing_support::GeneratedData;

// Drives TViewerCore without a window and checks the rows it would paint. A fixed-width measurer
// makes text widths predictable, and pages are compared as plain strings. A typical test sizes the
// view with Window, hands bytes over with Open, then changes position, selection or mode and lays
// the page out again. Mode and encoding are set before data are attached, both in Open and in the
// tests that attach generated or failing data themselves. Some tests also count measuring calls,
// bytes or blocks read, to tie the cost of paging to the page rather than to the data size.
class ViewerCore : public ::testing::Test
{
protected:
    // The fixed guess keeps results independent of the real detector. The detection test replaces
    // this callback, and later clears it to reach the detector itself.
    void SetUp() override
    {
        core.SetMeasurer(&measurer);
        core.onGuessEncoding = [](std::string_view) { return std::string("utf8"); };
    }
    // A window of `columns` characters (plus the left margin) and `rows` lines.
    void Window(int columns, int rows)
    {
        // The left margin comes on top, so the column count is the space left for text. The wrap
        // test depends on this to fit exactly eight five-character words in a line.
        core.SetViewSize(core.LeftMargin() + columns * FixedWidthMeasurer::kCharWidth,
                         rows * FixedWidthMeasurer::kLineHeight);
        core.UpdateTextMetrics();
    }
    void Open(std::string bytes, TViewerEncoding encoding, TViewerControlMode mode)
    {
        core.SetViewerMode(mode);
        // ResetEncoding leaves auto-detect pending, so that AttachData is the step that resolves
        // it. SetEncoding with veAutoDetect would instead try to resolve it at once, against
        // whatever data are open at that moment.
        if (encoding == veAutoDetect)
            core.ResetEncoding();
        else
            core.SetEncoding(encoding);
        core.AttachData(std::make_unique<TViewerMemoryData>(TViewerDataKind::Buffered, std::move(bytes)), "file");
        core.UpdateTextMetrics();
    }
    // The starts of all lines, laid from the data start.
    std::vector<int64_t> LineStarts()
    {
        // CalcLineWidth moves pos past the line and its break, so each pass begins at the next
        // line's start. The walk covers the whole data, not just the visible page.
        std::vector<int64_t> starts;
        for (int64_t pos = core.LowLimit(); pos < core.HighLimit();)
        {
            starts.push_back(pos);
            int64_t length = 0;
            const int64_t before = pos;
            core.CalcLineWidth(pos, core.HighLimit(), length);
            // A call that does not advance would otherwise loop forever. Stopping here gives a
            // short list, which the comparison in the test then reports.
            if (pos <= before)
                break;
        }
        return starts;
    }
    // Lays out a new page on each call, so the result reflects the current mode, encoding and
    // position. Selections are dropped; tests that need them read LayoutPage directly.
    std::vector<std::string> PageTexts()
    {
        std::vector<std::string> texts;
        for (const TViewerPaintLine& line : core.LayoutPage().lines)
            texts.push_back(line.text);
        return texts;
    }

    // Declared before core because core holds a pointer to it. Members are destroyed in reverse
    // order, so the measurer outlives its user.
    FixedWidthMeasurer measurer;
    TViewerCore core;
};

// Values out of range are pulled to the nearest limit instead of being refused: text width stays
// within 80 to 16384, tab width within 1 to 32, and the column count is at least 1.
TEST_F(ViewerCore, SettersClampTheirValues)
{
    core.SetMaxTextWidth(10);
    EXPECT_EQ(core.MaxTextWidth(), 80);
    core.SetMaxTextWidth(20000);
    EXPECT_EQ(core.MaxTextWidth(), 16384);
    core.SetTabSpaces(0);
    EXPECT_EQ(core.TabSpaces(), 1);
    core.SetTabSpaces(40);
    EXPECT_EQ(core.TabSpaces(), 32);
    core.SetColCount(-3);
    EXPECT_EQ(core.ColCount(), 1);
    core.SetColCount(2);
    EXPECT_EQ(core.ColCount(), 2);
}

TEST_F(ViewerCore, DetectionResolvesAutoDetectOnOpen)
{
    // Records what the guesser receives. Of the 5000 bytes opened it gets only the first 4096, so
    // detection cost does not grow with the data.
    std::string sample;
    core.onGuessEncoding = [&](std::string_view bytes)
    {
        sample = bytes;
        return std::string("ucs2le");
    };
    Open(std::string(5000, 'a'), veAutoDetect, vcmText);
    EXPECT_EQ(core.Encoding(), veUtf16le);
    EXPECT_EQ(sample.size(), 4096u);
    EXPECT_EQ(core.GetEncodingName(), "UTF-16LE");

    // An unknown guess falls back to ANSI. Because data are already open,
    // SetEncoding(veAutoDetect) runs the guesser immediately and the encoding never stays at
    // auto-detect.
    core.onGuessEncoding = [](std::string_view) { return std::string("klingon"); };
    core.SetEncoding(veAutoDetect);
    EXPECT_EQ(core.Encoding(), veAnsi);
    // An unknown name raises no error and leaves ANSI in force, while a known one is matched
    // whatever its case, as koi8-u shows.
    core.SetEncodingName("no such encoding");
    EXPECT_EQ(core.Encoding(), veAnsi);
    core.SetEncodingName("koi8-u");
    EXPECT_EQ(core.Encoding(), veKoi8u);
    core.ResetEncoding();
    EXPECT_EQ(core.Encoding(), veAutoDetect);

    // Without a guesser of its own the program's detector reads the mark.
    core.onGuessEncoding = nullptr;
    Open("\xEF\xBB\xBFtext", veAutoDetect, vcmText);
    EXPECT_EQ(core.Encoding(), veUtf8bom);
    // With the data gone there is nothing to examine, so detection answers auto-detect itself and
    // not the ANSI fallback.
    core.UnMapFile();
    EXPECT_EQ(core.DetectEncoding(), veAutoDetect) << "no data";
}

TEST_F(ViewerCore, SetPositionEvensUtf16Positions)
{
    // Two rows keep the view much shorter than the 20 lines. In a taller window the last-page rule
    // could pull the position back and hide the rounding under test.
    Window(40, 2);
    std::string text;
    for (int line = 0; line < 20; ++line)
        text += std::string("a\0\n\0", 4);
    // Each line is four bytes, a character and a line feed of two bytes each, so lines start at
    // multiples of 4. Position 9 is the second byte of a unit and drops to 8, and 17 drops to 16.
    Open(text, veUtf16le, vcmText);
    core.SetPosition(9);
    EXPECT_EQ(core.Position(), 8);
    core.SetPosition(17);
    EXPECT_EQ(core.Position(), 16);
    // Bin rows are whole rows of 80 bytes, so only their row matters.
    core.SetViewerMode(vcmBin);
    EXPECT_EQ(core.Position(), 0);
}

TEST_F(ViewerCore, ModeChangeKeepsTheSelectionOnTheSameBytes)
{
    Window(80, 10);
    // The literal is split because a hex escape takes in all hex digits that follow: a, b, c, d, e
    // and f would be read as part of the last escape.
    Open("\xEF\xBB\xBF"
         "abcdef",
         veUtf8, vcmText);
    EXPECT_EQ(core.BomLength(), 3);
    EXPECT_EQ(core.HighLimit(), 6);
    EXPECT_EQ(PageTexts(), std::vector<std::string>{"abcdef"}) << "the mark is not shown";
    core.SetSelection(1, 3);
    core.SetCaretPos(2);

    // Text positions count from behind the mark, hex positions from the first byte. The switch
    // therefore adds the mark's 3 bytes: selection 1 to 3 becomes 4 to 6, and the caret goes from
    // 2 to 5. Going back to text subtracts them again.
    core.SetViewerMode(vcmHex);
    EXPECT_EQ(core.HighLimit(), 9);
    EXPECT_EQ(core.SelectionStart(), 4);
    EXPECT_EQ(core.SelectionEnd(), 6);
    EXPECT_EQ(core.CaretPos(), 5);
    EXPECT_EQ(core.ReadBytes(core.SelectionStart(), 2), "bc");
    EXPECT_EQ(PageTexts()[0].substr(0, 20), "00000000: EF BB BF 6") << "the mark is shown at offset 0";

    core.SetViewerMode(vcmText);
    EXPECT_EQ(core.SelectionStart(), 1);
    EXPECT_EQ(core.SelectionEnd(), 3);
    EXPECT_EQ(core.CaretPos(), 2);

    // A selection that ends inside a character moves back to its start in the text modes.
    Open("a\xC3\xA9z", veUtf8, vcmHex);
    // The bytes are a, C3, A9, z, so an end of 2 falls between the two bytes of one character. Hex
    // mode accepts that, and text mode moves the end back to 1.
    core.SetSelection(0, 2);
    core.SetViewerMode(vcmText);
    EXPECT_EQ(core.SelectionEnd(), 1);
}

TEST_F(ViewerCore, Utf32MarkIsHiddenInTextAndShownInHex)
{
    Window(80, 4);
    // The explicit length of 12 keeps the zero bytes, which would otherwise end the string early.
    // It covers a four-byte mark and two four-byte characters.
    Open(std::string("\xFF\xFE\0\0H\0\0\0i\0\0\0", 12), veUtf32le, vcmText);
    EXPECT_EQ(core.BomLength(), 4);
    EXPECT_EQ(PageTexts(), std::vector<std::string>{"Hi"});
    core.SetViewerMode(vcmHex);
    EXPECT_EQ(PageTexts()[0].substr(0, 22), "00000000: FF FE 00 00 ");
}

TEST_F(ViewerCore, LineBreaksEndOneLineEach)
{
    Window(80, 10);
    // The offsets are a 0, CR 1, b 2, LF 3, c 4, CR 5, LF 6 and d 7, with the data ending at 8.
    // The lines therefore start at 0, 2, 4 and 7.
    Open("a\rb\nc\r\nd", veUtf8, vcmText);
    EXPECT_EQ(LineStarts(), (std::vector<int64_t>{0, 2, 4, 7}));
    int64_t pos = 4;
    int64_t length = 0;
    EXPECT_EQ(core.CalcLineWidth(pos, core.HighLimit(), length), 1);
    EXPECT_EQ(length, 1) << "the break is not part of the line";
    EXPECT_EQ(pos, 7) << "CR LF is one break";
    const struct
    {
        // The end excludes the break but never lies below the position asked for: 5 gives 5, while
        // 6, between CR and LF, gives 6. On the last line there is nothing further down, so next
        // is that line's own start, 7.
        int64_t pos, start, end, previous, next;
    } cases[] = {
        // Inside a line the line before is the line's own start, the last one below the position.
        {0, 0, 1, 0, 2}, {1, 0, 1, 0, 2}, {3, 2, 3, 2, 4}, {5, 4, 5, 4, 7},
        {6, 4, 6, 4, 7}, {7, 7, 8, 4, 7}, {8, 7, 8, 7, 7},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(core.GetStartOfLine(test.pos), test.start) << test.pos;
        EXPECT_EQ(core.GetEndOfLine(test.pos), test.end) << test.pos;
        EXPECT_EQ(core.GetStartOfPrevLine(test.pos), test.previous) << test.pos;
        EXPECT_EQ(core.GetStartOfNextLine(test.pos), test.next) << test.pos;
    }
}

TEST_F(ViewerCore, TabsAdvanceToTheNextStop)
{
    Window(80, 10);
    Open("abc\tx", veUtf8, vcmText);
    int64_t pos = 0;
    int64_t length = 0;
    // The three letters fill columns 0 to 2, the tab runs on to column 8 and x takes one more,
    // which makes 9.
    EXPECT_EQ(core.CalcLineWidth(pos, core.HighLimit(), length), 9);
    EXPECT_EQ(core.TransformText(0, 5, 0), "abc     x");
    // The last argument is the column where the piece begins. From column 5 the tab needs three
    // spaces to reach 8; taken from column 0 it would give eight. Painting part of a line needs
    // this to keep the text aligned.
    EXPECT_EQ(core.TransformText(3, 2, 5), "   x") << "counted from the column given";
    core.SetTabSpaces(4);
    EXPECT_EQ(core.TransformText(0, 5, 0), "abc x");
}

TEST_F(ViewerCore, ControlCharactersShowAsPicturesOnlyInTheGlyphCodePages)
{
    Window(80, 10);
    Open("\x01\x02z\x1F", veCp437, vcmText);
    EXPECT_EQ(core.TransformText(0, 4, 0), "\u263A\u263Bz\u25BC");
    // The same bytes turn into blanks in a code page without pictures, and into dots in bin mode,
    // so a control character takes one cell in each case.
    core.SetEncoding(veCp1252);
    EXPECT_EQ(core.TransformText(0, 4, 0), "  z ");
    core.SetViewerMode(vcmBin);
    EXPECT_EQ(PageTexts(), std::vector<std::string>{"..z."});
}

TEST_F(ViewerCore, LongTextIsCutAfterTheLastBreakCharacter)
{
    Window(80, 10);
    std::string text(3000, 'a');
    Open(text, veUtf8, vcmText);
    // Without any break character the cut comes after exactly 1024 characters, whatever the window
    // width: the view here has only 80 columns.
    EXPECT_EQ(LineStarts(), (std::vector<int64_t>{0, 1024, 2048}));
    text[1000] = ' ';
    text[1500] = ',';
    Open(text, veUtf8, vcmText);
    // The space at 1000 ends the first line, so the next starts at 1001. The comma at 1500 is
    // within reach and gives 1501. After that no break character is left, so the full 1024 apply
    // and 2525 follows.
    EXPECT_EQ(LineStarts(), (std::vector<int64_t>{0, 1001, 1501, 2525}));
}

TEST_F(ViewerCore, WrapNeverBreaksInsideAWord)
{
    Window(40, 10);
    EXPECT_EQ(core.TextWidth(), 40);
    std::string text;
    for (int word = 0; word < 100; ++word)
        text += "abcd ";
    Open(text, veUtf8, vcmWrap);
    const std::vector<int64_t> starts = LineStarts();
    // The 500 bytes make 13 lines. The check keeps the loops below from passing on nearly no
    // lines, and makes starts.back() valid.
    ASSERT_GT(starts.size(), 10u);
    for (size_t index = 0; index < starts.size(); ++index)
    {
        EXPECT_EQ(starts[index] % 5, 0) << "line " << index << " starts inside a word";
        if (index + 1 < starts.size())
        {
            EXPECT_EQ(starts[index + 1] - starts[index], 40) << "eight words a line";
        }
    }
    // Going back line by line finds the same starts.
    int64_t pos = starts.back();
    // Stepping back has to find line starts without knowing where the forward pass began, so each
    // result is compared with the start that pass recorded.
    for (size_t index = starts.size() - 1; index > 0; --index)
    {
        pos = core.GetStartOfPrevLine(pos);
        EXPECT_EQ(pos, starts[index - 1]);
    }
}

TEST_F(ViewerCore, HexAndDecimalRows)
{
    Window(100, 10);
    Open("Hello", veUtf8, vcmHex);
    // A short row is padded so that the characters stay in their column. Five values take 15
    // places and 33 blanks fill the 48 of a full row; two more blanks lead to column 60, after the
    // ten of the offset.
    EXPECT_EQ(PageTexts(), std::vector<std::string>{"00000000: 48 65 6C 6C 6F " + std::string(33, ' ') + "  Hello"});
    // The fifth value closes a group; only the row's last slot never takes the separator.
    core.SetViewerMode(vcmDec);
    EXPECT_EQ(PageTexts(),
              std::vector<std::string>{"00000000: 072 101 108 108 111|" + std::string(40, ' ') + "  Hello"});

    Open("ABCDEFGHIJKLMNOPQRST", veUtf8, vcmHex);
    EXPECT_EQ(PageTexts(), (std::vector<std::string>{
                               "00000000: 41 42 43 44 45 46 47 48|49 4A 4B 4C 4D 4E 4F 50   ABCDEFGHIJKLMNOP",
                               "00000010: 51 52 53 54 " + std::string(36, ' ') + "  QRST",
                           }));
    EXPECT_EQ(core.LineList(), (std::vector<int64_t>{0, 16}));
    core.SetViewerMode(vcmDec);
    EXPECT_EQ(PageTexts(),
              (std::vector<std::string>{
                  "00000000: 065 066 067 068 069|070 071 072 073 074|075 076 077 078 079   ABCDEFGHIJKLMNO",
                  "0000000F: 080 081 082 083 084|" + std::string(40, ' ') + "  PQRST",
              }));
    // A decimal row holds 15 bytes, so offset 17 belongs to the row that starts at 15. Its 15
    // values of four places follow the ten of the offset, hence the end at 70. The hex layout can
    // still be queried in this mode.
    EXPECT_EQ(core.GetStartOfLine(17), 15);
    EXPECT_EQ(core.CurrentPresentation()->EndOfData, 70);
    EXPECT_EQ(core.HexPresentation().StartOfChars, 60);
}

TEST_F(ViewerCore, SelectionIsHighlightedInValuesAndCharacters)
{
    Window(100, 10);
    Open("ABCDEFGHIJKLMNOPQRST", veUtf8, vcmHex);
    core.SetSelection(6, 10);
    const TViewerPage page = core.LayoutPage();
    ASSERT_EQ(page.lines.size(), 2u);
    const TViewerPaintLine& row = page.lines[0];
    ASSERT_EQ(row.selected.size(), 2u);
    // Each selected pair holds the start and end offsets of a highlighted piece within the row
    // text, the end being exclusive.
    const auto piece = [&](size_t index)
    { return row.text.substr(row.selected[index].first, row.selected[index].second - row.selected[index].first); };
    // The separator between two selected values is highlighted with them, but the blank after the
    // last value is not.
    EXPECT_EQ(piece(0), "47 48|49 4A");
    EXPECT_EQ(piece(1), "GHIJ");
    EXPECT_TRUE(page.lines[1].selected.empty());

    Open("one two three", veUtf8, vcmText);
    core.SetSelection(4, 7);
    const TViewerPaintLine line = core.LayoutPage().lines.at(0);
    ASSERT_EQ(line.selected.size(), 1u);
    EXPECT_EQ(line.text.substr(line.selected[0].first, 3), "two");
}

TEST_F(ViewerCore, BinRowsShowOnlyAsciiOfMultiByteText)
{
    Window(100, 10);
    Open("Привет!", veUtf8, vcmBin);
    // The six letters take two bytes each in UTF-8, so they give twelve dots, and only the ASCII
    // mark is shown. In CP1251 each byte is a character of its own and the word is readable.
    EXPECT_EQ(PageTexts(), std::vector<std::string>{"............!"});
    Open("\xCF\xF0\xE8\xE2\xE5\xF2!", veCp1251, vcmBin);
    EXPECT_EQ(PageTexts(), std::vector<std::string>{"Привет!"});
    Open(std::string(200, 'x'), veUtf8, vcmBin);
    EXPECT_EQ(core.LayoutPage().lines.size(), 3u);
    EXPECT_EQ(core.LineList(), (std::vector<int64_t>{0, 80, 160}));
    EXPECT_EQ(core.GetStartOfNextLine(160), 160) << "the last row";
    // Bin rows have no break to leave out, so the end of the row holding offset 90 is the start of
    // the next one, 160.
    EXPECT_EQ(core.GetEndOfLine(90), 160);
}

TEST_F(ViewerCore, TheLastPageEndsAtTheBottom)
{
    Window(40, 10);
    std::string text;
    for (int line = 0; line < 100; ++line)
        text += "line " + std::to_string(line) + "\n";
    Open(text, veUtf8, vcmText);
    core.SetPosition(core.HighLimit());
    std::vector<std::string> page = PageTexts();
    ASSERT_EQ(page.size(), 9u) << "the empty line after the last break takes the bottom row";
    EXPECT_EQ(page.front(), "line 91");
    EXPECT_EQ(page.back(), "line 99");
    EXPECT_EQ(core.VerticalScrollPosition(), 100);

    // Everything fits: scrolling down leaves the view at the top.
    Open("one\ntwo\nthree\n", veUtf8, vcmText);
    PageTexts();
    core.SetPosition(4);
    EXPECT_EQ(core.Position(), 0);
    EXPECT_EQ(PageTexts(), (std::vector<std::string>{"one", "two", "three"}));

    // Book pages count both columns.
    core.SetColCount(2);
    Window(80, 5);
    Open(text, veUtf8, vcmBook);
    // Two columns of five rows hold ten lines. Nine have text and the empty last line takes the
    // tenth place, so index 5 is the top of the second column.
    core.SetPosition(core.HighLimit());
    page = PageTexts();
    ASSERT_EQ(page.size(), 9u);
    EXPECT_EQ(page.front(), "line 91");
    EXPECT_EQ(page[5], "line 96") << "the second column goes on from the first";
}

TEST_F(ViewerCore, OffsetsPastFourGigabytesTakeMoreDigits)
{
    Window(100, 4);
    constexpr int64_t kSize = int64_t{5} << 30;
    core.SetViewerMode(vcmHex);
    core.SetEncoding(veUtf8);
    // The bytes are computed from their offsets, so 5 GiB need no such buffer. The pattern repeats
    // every 16 bytes, which makes each hex row read a to p.
    core.AttachData(
        std::make_unique<GeneratedData>(kSize, [](int64_t offset) { return static_cast<uint8_t>('a' + offset % 16); }),
        "big");
    // The last offset, 13FFFFFFF, has nine hex digits, and the wider offset moves the characters
    // from column 60 to 61.
    EXPECT_EQ(core.HexPresentation().OffsetDigits, 9);
    EXPECT_EQ(core.HexPresentation().StartOfChars, 61);
    std::string row;
    int64_t pos = 0x100000010;
    core.FormatCustomLine(row, pos, core.HighLimit());
    EXPECT_EQ(row, "100000010: 61 62 63 64 65 66 67 68|69 6A 6B 6C 6D 6E 6F 70   abcdefghijklmnop");
    EXPECT_EQ(pos, 0x100000020);
    core.SetPosition(kSize);
    const std::vector<std::string> page = PageTexts();
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(page.back().substr(0, 11), "13FFFFFF0: ");
}

TEST_F(ViewerCore, BookPageDownMeasuresThePageNotTheFile)
{
    core.SetColCount(2);
    Window(100, 30);
    constexpr int64_t kSize = int64_t{64} << 20;
    core.SetViewerMode(vcmBook);
    core.SetEncoding(veUtf8);
    core.AttachData(std::make_unique<GeneratedData>(kSize, [](int64_t) { return uint8_t{'a'}; }), "no breaks");
    core.UpdateTextMetrics();
    const int pageChars =
        core.GetClientHeightInLines(true) * core.ColCount() * (core.TextWidth() / FixedWidthMeasurer::kCharWidth + 1);
    core.SetPosition(kSize / 2);
    core.LayoutPage();
    const int64_t before = core.Position();
    // Reset after the first layout, so that only the page down is counted. A search for line
    // starts from the beginning of the 64 MiB would exceed the limit by far.
    measurer.calls = 0;
    int64_t pos = core.Position();
    core.MovePosition(pos, core.GetClientHeightInLines(true) * core.ColCount());
    core.SetPosition(pos);
    core.LayoutPage();
    EXPECT_GT(core.Position(), before);
    EXPECT_LT(measurer.calls, 8 * pageChars);
}

TEST_F(ViewerCore, PagingThroughTextWithoutBreaksReadsAboutAPage)
{
    for (const TViewerControlMode mode : {vcmText, vcmWrap, vcmBook})
    {
        Window(100, 30);
        constexpr int64_t kSize = int64_t{64} << 20;
        core.SetViewerMode(mode);
        core.SetEncoding(veUtf8);
        auto data = std::make_unique<GeneratedData>(kSize, [](int64_t offset)
                                                    { return offset % 7 == 0 ? uint8_t{'.'} : uint8_t{'a'}; });
        // The reference is taken before the pointer is moved into core. The object itself stays
        // where it is, so its counter can still be read as long as core holds these data.
        GeneratedData& reader = *data;
        core.AttachData(std::move(data), "no breaks");
        core.UpdateTextMetrics();
        core.SetPosition(kSize / 2);
        core.LayoutPage();
        reader.bytesRead = 0;
        const int64_t before = core.Position();
        for (int page = 0; page < 3; ++page)
        {
            int64_t pos = core.Position();
            core.MovePosition(pos, core.GetClientHeightInLines(true));
            core.SetPosition(pos);
            EXPECT_EQ(core.Position(), pos) << "a line start found going down stays one";
            core.LayoutPage();
        }
        int64_t back = core.Position();
        // Three pages down and one up must still end below the starting point, so a step back that
        // overshoots is caught.
        core.MovePosition(back, -core.GetClientHeightInLines(true));
        core.SetPosition(back);
        EXPECT_GT(core.Position(), before) << static_cast<int>(mode);
        // A text-mode page is 30 lines of at most 1024 characters.
        EXPECT_LT(reader.bytesRead, 40 * 30 * 1024 * 7) << static_cast<int>(mode);
    }
}

TEST_F(ViewerCore, AFailedReadLeavesTheViewEmptyWithTheError)
{
    Window(80, 10);
    std::string file;
    for (int line = 0; line < 20000; ++line)
        file += "line " + std::to_string(line) + "\n";
    core.SetViewerMode(vcmText);
    core.SetEncoding(veUtf8);
    core.AttachData(
        std::make_unique<TViewerReadCache>(static_cast<int64_t>(file.size()),
                                           [&](int64_t offset, void* buffer, size_t count, std::string& error)
                                           {
                                               // The first block can be read, which lets the file
                                               // open and show its first lines. Moving to the end
                                               // needs a later block, and that read fails.
                                               if (offset >= int64_t{TViewerReadCache::kBlockSize})
                                               {
                                                   error = "The device is not ready.";
                                                   return false;
                                               }
                                               std::memcpy(buffer, file.data() + offset, count);
                                               return true;
                                           }),
        "share");
    ASSERT_TRUE(core.IsFileOpen());
    EXPECT_EQ(core.DataKind(), TViewerDataKind::Cached);
    EXPECT_EQ(PageTexts().front(), "line 0");
    core.SetPosition(core.HighLimit());
    // The failed read closes the data and returns the position to 0, while the error text is kept
    // for the caller.
    EXPECT_FALSE(core.IsFileOpen());
    EXPECT_EQ(core.LastError(), "The device is not ready.");
    EXPECT_TRUE(core.LayoutPage().lines.empty());
    EXPECT_EQ(core.Position(), 0);
    // A later good file clears the error.
    Open("fine", veUtf8, vcmText);
    EXPECT_EQ(core.LastError(), "");
    EXPECT_EQ(PageTexts(), std::vector<std::string>{"fine"});
}

TEST_F(ViewerCore, TheReadCacheCopiesRangesAcrossBlocks)
{
    std::string file(3 * TViewerReadCache::kBlockSize + 10, '\0');
    for (size_t index = 0; index < file.size(); ++index)
        file[index] = static_cast<char>(index * 7);
    int reads = 0;
    TViewerReadCache cache(static_cast<int64_t>(file.size()),
                           [&](int64_t offset, void* buffer, size_t count, std::string&)
                           {
                               ++reads;
                               std::memcpy(buffer, file.data() + offset, count);
                               return true;
                           });
    // The range takes 3 bytes from the first block and 7 from the second, hence two reads. The
    // later request at offset 5 finds its block already loaded.
    const int64_t across = TViewerReadCache::kBlockSize - 3;
    const uint8_t* bytes = cache.Bytes(across, 10);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 10), file.substr(static_cast<size_t>(across), 10));
    EXPECT_EQ(reads, 2);
    cache.Bytes(5, 4);
    EXPECT_EQ(reads, 2) << "the block is kept";
    EXPECT_NE(cache.Bytes(static_cast<int64_t>(file.size()) - 10, 10), nullptr);
    // Starting one byte later makes the ten bytes end one past the data, and the request is
    // refused whole, not shortened. An empty range right at the end is still valid.
    EXPECT_EQ(cache.Bytes(static_cast<int64_t>(file.size()) - 9, 10), nullptr) << "past the end";
    EXPECT_NE(cache.Bytes(static_cast<int64_t>(file.size()), 0), nullptr);
}

TEST_F(ViewerCore, EmptyDataShowNoLines)
{
    Window(80, 10);
    Open("", veUtf8, vcmText);
    EXPECT_TRUE(core.IsFileOpen());
    EXPECT_TRUE(core.LayoutPage().lines.empty());
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int length = -1;
    core.GetNextCharAsAscii(0, length);
    EXPECT_EQ(length, 0);
    // The text replaces the attached data, so the kind changes and the earlier name no longer
    // applies.
    core.SetText("shown");
    core.SetViewerMode(vcmText);
    core.SetEncoding(veUtf8);
    EXPECT_EQ(core.DataKind(), TViewerDataKind::Text);
    EXPECT_EQ(core.FileName(), "");
    EXPECT_EQ(PageTexts(), std::vector<std::string>{"shown"});
}

} // namespace
} // namespace viewer
