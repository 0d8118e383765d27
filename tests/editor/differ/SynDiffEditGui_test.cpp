/*
 * Checks a pair of linked differ panes through what a user would see: partner references, row and
 * text colours, gutter bars, gutter numbers and the tokens of changed lines. The tests share the
 * fixture's left and right panes, and most first fill them with tagged lines, the tag deciding how
 * a row is drawn. They then read pixels, gutter texts or highlighter attributes back. Where a test
 * turns background painting off with a highlighter at hand, it calls UpdateColors afterwards and
 * before it looks at the highlighter again.
 */
#include "editor/differ/DiffPanesFixture.h"
#include "editor/differ/SynDiffControls.h"
#include "editor/differ/TandemControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace editor::differ
{
namespace
{

using framework::Color;
using framework::ColorToRgb;
using testing_support::DiffPanesFixture;

constexpr TDiffKind kEqual = TDiffKind::dkEqual;
constexpr TDiffKind kAdd = TDiffKind::dkAdd;
constexpr TDiffKind kDelete = TDiffKind::dkDelete;
constexpr TDiffKind kModify = TDiffKind::dkModify;

class SynDiffEditGui : public DiffPanesFixture
{
protected:
    // The four kinds, one a line, on the left pane.
    void FillKinds()
    {
        Fill(*left, {{"equal line", MakeLineTag(kEqual, 1)},
                     {"added line", MakeLineTag(kAdd, 2)},
                     {"deleted line", MakeLineTag(kDelete, 3)},
                     {"modified line", MakeLineTag(kModify, 4)}});
    }
};

// The panes arrive linked, left naming right as its ModifiedFile and right naming left as its
// OriginalFile. Setting the opposite reference on either must throw and leave both references as
// they were.
TEST_F(SynDiffEditGui, APaneTakesOnePartnerReference)
{
    TSynDiffEdit& other = form.Add<TSynDiffEdit>();
    try
    {
        // FAIL returns from the test, so the checks after the catch run just when the setter has
        // thrown.
        left->SetOriginalFile(&other);
        FAIL() << "no exception";
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ(error.what(), "Having both OriginalFile and ModifiedFile is not supported");
    }
    EXPECT_EQ(left->ModifiedFile(), right);
    EXPECT_EQ(left->OriginalFile(), nullptr);
    try
    {
        right->SetModifiedFile(&other);
        FAIL() << "no exception";
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ(error.what(), "Having both ModifiedFile and OriginalFile is not supported");
    }
    EXPECT_EQ(right->OriginalFile(), left);
    // The same value again and clearing are always allowed.
    right->SetOriginalFile(left);
    // Clearing has to come first: with OriginalFile null, the SetModifiedFile call that threw
    // above is accepted.
    right->SetOriginalFile(nullptr);
    right->SetModifiedFile(&other);
    EXPECT_EQ(right->ModifiedFile(), &other);
}

TEST_F(SynDiffEditGui, EachKindIsColouredInBothPaintModes)
{
    FillKinds();
    TDiffColors& colors = left->Colors();
    // The sample point lies near the right edge, past the short texts, so it reads the row's
    // background and not a letter.
    const int x = left->ClientWidth() - 30;
    const COLORREF window = ColorToRgb(framework::kColorWindow);
    const COLORREF kinds[] = {window, ColorToRgb(colors.Added()), ColorToRgb(colors.Deleted()),
                              ColorToRgb(colors.Modified())};
    for (int line = 1; line <= 4; ++line)
        EXPECT_EQ(PixelAt(*left, x, RowMiddle(*left, line)), kinds[line - 1]) << line;
    EXPECT_TRUE(TextHas(*left, 2, 1, 6, ColorToRgb(framework::kColorWindowText)));

    // The lines are not filled again: the same rows must now swap roles, with a plain window
    // background and the kind's colour on the text.
    left->SetPaintBackground(false);
    for (int line = 1; line <= 4; ++line)
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(PixelAt(*left, x, RowMiddle(*left, line)), window);
        if (line > 1)
            EXPECT_TRUE(TextHas(*left, line, 1, 6, kinds[line - 1]));
        else
            EXPECT_TRUE(TextHas(*left, line, 1, 6, ColorToRgb(framework::kColorWindowText)));
    }
    // A new colour reaches the lines at once.
    colors.SetAdded(framework::Rgb(0x20, 0x80, 0x20));
    // The literal colour is needed because kinds[1] still holds the added colour read before the
    // change.
    EXPECT_TRUE(TextHas(*left, 2, 1, 6, RGB(0x20, 0x80, 0x20)));
}

TEST_F(SynDiffEditGui, TheChangesPartBarsChangedRowsOnly)
{
    FillKinds();
    framework::TSynGutter& gutter = left->Gutter();
    // An assertion that stops the test, as the next lines index parts 0 and 1.
    ASSERT_EQ(gutter.PartCount(), 2);
    EXPECT_EQ(gutter.Part(0).Name(), "SynDiffGutterLineNumber");
    EXPECT_EQ(gutter.Part(1).Name(), "SynDiffGutterChanges");
    EXPECT_EQ(left->RightGutter().PartCount(), 0);
    // Each changed row has one run of its kind's colour in the gutter, 4 pixels wide at 96 dpi, a pixel
    // short of the row's top; the equal row has none.
    const int textLeft = left->RowColumnToPixels({1, 1}).x;
    // Entry 0 is a filler that is not looked up: the loop over kinds runs from 1 to 3.
    const COLORREF kinds[] = {0, ColorToRgb(left->Colors().Added()), ColorToRgb(left->Colors().Deleted()),
                              ColorToRgb(left->Colors().Modified())};
    // The value is dropped. The call stands before the direct reads because GetPixel returns what
    // is already on the screen and paints nothing itself.
    PixelAt(*left, 0, 0);
    HDC dc = ::GetDC(left->Handle());
    // Scans one pixel row from the pane's left edge to the text and returns the first x of the
    // colour and how many pixels have it. A bar on pixels 20 to 23 gives {20, 4}; a row without
    // the colour gives {-1, 0}.
    const auto run = [&](int y, COLORREF color)
    {
        int first = -1, count = 0;
        for (int x = 0; x < textLeft; ++x)
        {
            if (::GetPixel(dc, x, y) == color)
            {
                first = first < 0 ? x : first;
                ++count;
            }
        }
        return std::pair{first, count};
    };
    for (int line = 1; line <= 4; ++line)
    {
        SCOPED_TRACE(line);
        const int top = left->RowColumnToPixels({1, line}).y;
        for (int kind = 1; kind <= 3; ++kind)
        {
            const auto [first, count] = run(top + left->LineHeight() / 2, kinds[kind]);
            EXPECT_EQ(count, kind == line - 1 ? left->Scale96(4) : 0) << kind;
            if (kind == line - 1)
            {
                EXPECT_NE(::GetPixel(dc, first, top), kinds[kind]);
                EXPECT_EQ(::GetPixel(dc, first, top + 1), kinds[kind]);
            }
        }
    }
    ::ReleaseDC(left->Handle(), dc);
}

TEST_F(SynDiffEditGui, TheNumbersPartShowsTheFilesNumbersAndMarks)
{
    // The number shown comes from the tag and not from the row: the fake line on row 2 has no
    // number, so row 3 shows 2.
    Fill(*left, {{"one", MakeLineTag(kEqual, 1)},
                 {"", FakeLineTag(kAdd)},
                 {"two", MakeLineTag(kModify, 2)},
                 {"", FakeLineTag(kDelete)}});
    const auto& numbers = left->Gutter().Part(0);
    EXPECT_EQ(numbers.Margin(), framework::TSynGutterMargin::LineText);
    EXPECT_EQ(numbers.LineText(1), "   1");
    EXPECT_EQ(numbers.LineText(2), "   +");
    EXPECT_EQ(numbers.LineText(3), "   2");
    EXPECT_EQ(numbers.LineText(4), "   -");
    // A typed line shows "." until the pane is renumbered, and then moves the numbers on.
    left->SetCaretXY({1, 1});
    // Insert counts from 0 and LineText from 1, so index 1 is row 2. The two fake lines move to
    // rows 3 and 5 and "two" to row 4.
    left->Lines().Insert(1, "typed");
    EXPECT_EQ(numbers.LineText(2), "   .");
    left->Renumber();
    // Renumbering counts real lines and passes over fake ones: "one" is 1, "typed" is 2, the "+"
    // row has no number, and "two" on row 4 becomes 3.
    EXPECT_EQ(numbers.LineText(2), "   2");
    EXPECT_EQ(numbers.LineText(4), "   3");
    left->StartCompare();
    // StartCompare takes the fake lines out again. Of the five rows, "one", "typed" and "two" are
    // left.
    EXPECT_EQ(left->Lines().Count(), 3);
    left->FinishCompare();
}

TEST_F(SynDiffEditGui, TheHighlighterColoursFollowThePaintMode)
{
    TSynDiffHighlighter highlighter(*left);
    const TDiffColors& colors = left->Colors();
    struct Expected
    {
        framework::TSynHighlighterAttributes* attribute;
        Color foreground, background;
    };
    const auto check = [&](const std::vector<Expected>& table)
    {
        for (const Expected& e : table)
        {
            SCOPED_TRACE(e.attribute->StoredName());
            EXPECT_EQ(e.attribute->Foreground(), e.foreground);
            EXPECT_EQ(e.attribute->Background(), e.background);
        }
    };
    using framework::kColorBtnFace;
    using framework::kColorNone;
    // Checked right after construction, so the highlighter must have taken the pane's colours
    // without an UpdateColors call. Unchanged parts of a modified line share the modified
    // background.
    check({{highlighter.AddedAttribute(), kColorNone, colors.Added()},
           {highlighter.RemovedAttribute(), kColorNone, colors.Deleted()},
           {highlighter.ModifiedAttribute(), kColorNone, colors.Modified()},
           {highlighter.UnmodifiedAttribute(), kColorNone, colors.Modified()},
           {highlighter.WhitespaceAttribute(), kColorNone, kColorNone}});
    left->SetPaintBackground(false);
    highlighter.UpdateColors();
    // The kind's colour has moved from background to foreground, and unchanged parts lose theirs,
    // so that just the changed text stands out.
    check({{highlighter.AddedAttribute(), colors.Added(), kColorBtnFace},
           {highlighter.RemovedAttribute(), colors.Deleted(), kColorBtnFace},
           {highlighter.ModifiedAttribute(), colors.Modified(), kColorBtnFace},
           {highlighter.UnmodifiedAttribute(), kColorNone, kColorNone},
           {highlighter.WhitespaceAttribute(), kColorNone, kColorNone}});
    // The five of the runs in their order, then the blanks' mark.
    ASSERT_EQ(highlighter.AttrCount(), 6);
    const char* names[] = {"Whitespace", "Added", "Removed", "Modified", "Unmodified", "BlankMarks"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(highlighter.Attribute(i)->StoredName(), names[i]);
    EXPECT_EQ(highlighter.AddedAttribute()->Style(), framework::FontBold);
    EXPECT_EQ(highlighter.UnmodifiedAttribute()->Style(), 0u);
}

TEST_F(SynDiffEditGui, ModifiedLinesShowTheirChangedCharacters)
{
    TSynDiffHighlighter leftHighlighter(*left);
    TSynDiffHighlighter rightHighlighter(*right);
    Fill(*left, {{"a b c", MakeLineTag(kModify, 1)}, {"a c", MakeLineTag(kModify, 2)}, {"", MakeLineTag(kModify, 3)}});
    Fill(*right,
         {{"a x c", MakeLineTag(kModify, 1)}, {"a b c", MakeLineTag(kModify, 2)}, {"z", MakeLineTag(kModify, 3)}});
    left->SetHighlighter(&leftHighlighter);
    right->SetHighlighter(&rightHighlighter);
    Settle();
    // Attributes are compared by pointer, so each expectation must name the highlighter of the
    // pane it asks about. A null result means that no attribute was found.
    const auto attributeAt = [](TSynDiffEdit& pane, int column, int line)
    {
        std::string token;
        framework::TSynHighlighterAttributes* attribute = nullptr;
        pane.GetHighlighterAttriAtRowCol({column, line}, token, attribute);
        return attribute;
    };
    EXPECT_EQ(attributeAt(*left, 1, 1), leftHighlighter.UnmodifiedAttribute());
    EXPECT_EQ(attributeAt(*left, 3, 1), leftHighlighter.ModifiedAttribute());
    EXPECT_EQ(attributeAt(*right, 3, 1), rightHighlighter.ModifiedAttribute());
    EXPECT_EQ(attributeAt(*left, 3, 2), leftHighlighter.UnmodifiedAttribute());
    EXPECT_EQ(attributeAt(*right, 3, 2), rightHighlighter.AddedAttribute());
    // A line whose partner is empty is one unchanged token.
    EXPECT_EQ(attributeAt(*right, 1, 3), rightHighlighter.UnmodifiedAttribute());
    // The changed character is painted on the modified colour, the line's text on its background.
    const COLORREF modified = ColorToRgb(left->Colors().Modified());
    EXPECT_TRUE(TextHas(*left, 1, 3, 4, modified));
    // With the highlighter the special lines leave modified lines to it.
    EXPECT_EQ(PixelAt(*left, left->ClientWidth() - 30, RowMiddle(*left, 1)), ColorToRgb(framework::kColorWindow));
}

TEST_F(SynDiffEditGui, AChangedTokenKeepsItsBlanksAndMarksThemWhereTextIsColoured)
{
    TSynDiffHighlighter highlighter(*right);
    Fill(*left, {{"x", MakeLineTag(kModify, 1)}});
    // Against the partner "x", everything after the first character is one added run that holds
    // both a space and a tab.
    Fill(*right, {{"xa b\tc", MakeLineTag(kModify, 1)}});
    right->SetHighlighter(&highlighter);
    // The pieces after the equal "x": their bytes as the line has them, blanks apart when marked.
    const auto pieces = [&]
    {
        std::vector<std::pair<std::string, bool>> found;
        highlighter.SetLine(right->Lines().Get(0), 0);
        // SetLine already stands on the first token, the equal "x", so the loop's opening Next
        // steps over it.
        for (highlighter.Next(); !highlighter.GetEol(); highlighter.Next())
        {
            const char* bytes = nullptr;
            int length = 0;
            highlighter.GetTokenEx(bytes, length);
            EXPECT_EQ(highlighter.GetToken(), std::string(bytes, static_cast<size_t>(length)));
            // Blanks keep the kind of the run they lie in; a marked blank differs by its attribute
            // alone.
            EXPECT_EQ(highlighter.GetTokenKind(), static_cast<int>(kAdd));
            found.emplace_back(highlighter.GetToken(),
                               highlighter.GetTokenAttribute() == highlighter.BlankMarksAttribute());
        }
        return found;
    };
    using Pieces = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(pieces(), (Pieces{{"a b\tc", false}}));
    right->SetPaintBackground(false);
    highlighter.UpdateColors();
    Settle();
    // A text colour cannot show on a blank, so in this mode the run is cut at each one: one token
    // becomes five, which together still give the same bytes.
    EXPECT_EQ(pieces(), (Pieces{{"a", false}, {" ", true}, {"b", false}, {"\t", true}, {"c", false}}));
    EXPECT_EQ(right->Lines().Get(0), "xa b\tc");
    // The blank after "a" has a dotted line beneath in the text colour; the letters have none.
    const COLORREF text = ColorToRgb(framework::kColorWindowText);
    // Counts the pixels in the text colour in the lowest three pixel rows of one character cell,
    // whose width is the distance to the next column.
    const auto underlined = [&](int column)
    {
        const framework::Point cell = right->RowColumnToPixels({column, 1});
        const int width = right->RowColumnToPixels({column + 1, 1}).x - cell.x;
        PixelAt(*right, 0, 0);
        HDC dc = ::GetDC(right->Handle());
        int inked = 0;
        for (int y = cell.y + right->LineHeight() - 3; y < cell.y + right->LineHeight(); ++y)
            for (int x = cell.x; x < cell.x + width; ++x)
                inked += ::GetPixel(dc, x, y) == text ? 1 : 0;
        ::ReleaseDC(right->Handle(), dc);
        return inked;
    };
    // Column 3 is the blank after "a". Column 1 is the "x", a letter with no part below the
    // baseline that could be taken for a line.
    EXPECT_GT(underlined(3), 0);
    EXPECT_EQ(underlined(1), 0);
    EXPECT_TRUE(TextHas(*right, 1, 2, 3, ColorToRgb(right->Colors().Added())));
}

} // namespace
} // namespace editor::differ
