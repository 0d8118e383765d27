// The editor control's highlighting, gutters and special lines under Wine: a toy highlighter's tokens
// tile the lines and only the lines whose start changed are scanned again; a Lexilla lexer colours
// C; the line-number part's widths; the changes bar after edit, save and undo; a special line's colours.
#include "platform/framework/editor/SynEditFixture.h"
#include "platform/framework/editor/SynHighlighterLexilla.h"
#include "platform/framework/editor/ToyHighlighter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework
{
namespace
{

using testing_support::ToyHighlighter;

// These tests ask the control which attribute a position has, count how many lines the toy
// highlighter was given, and read pixels back from the window. AttributeAt is the usual way in,
// and ManyLines makes texts long enough for needless scanning to show in the counts.
class SynHighlighterGui : public testing_support::SynEditFixture
{
protected:
    // The attribute's stored name at a logical position, "" where there is none.
    std::string AttributeAt(int column, int line)
    {
        std::string token;
        TSynHighlighterAttributes* attribute = nullptr;
        // A position without a token and a token without an attribute both give "", so a caller
        // cannot tell them apart.
        if (!editor->GetHighlighterAttriAtRowCol({column, line}, token, attribute) || !attribute)
            return {};
        return attribute->StoredName();
    }
    // Each line starts with a keyword and ends in a break, so the control shows count + 1 lines,
    // the last one empty.
    static std::string ManyLines(int count)
    {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += "int value" + std::to_string(i) + " = \"text\";\n";
        return text;
    }
};

TEST_F(SynHighlighterGui, TokensTileEveryLineAndCarryTheirAttributesIntoTheControl)
{
    ToyHighlighter toy;
    const std::vector<std::string> lines = {"int x = \"a b\"; /* open", "still */ if (x) return;", "",
                                            "  \t\"unclosed"};
    // The range is reset once and not for each line: the comment opened on the first line has to
    // carry into the second.
    toy.ResetRange();
    for (const std::string& line : lines)
    {
        toy.SetLine(line, 0);
        int end = 0;
        while (!toy.GetEol())
        {
            // Each token must start where the one before it ended, and the sum of the lengths must
            // reach the line's length. Together these rule out gaps and overlaps; for the empty
            // line the sum is 0.
            EXPECT_EQ(toy.GetTokenPos(), end) << line;
            end += static_cast<int>(toy.GetToken().size());
            EXPECT_NE(toy.GetTokenAttribute(), nullptr);
            toy.Next();
        }
        EXPECT_EQ(end, static_cast<int>(line.size())) << line;
    }
    editor->SetText(lines[0] + "\n" + lines[1] + "\n");
    editor->SetHighlighter(&toy);
    // The columns sit on token edges: in the first line the string runs from 9 to its closing
    // quote at 13, and the semicolon follows at 14. In the second the comment is still open at 1,
    // and "if" starts at 10.
    const struct
    {
        int column;
        int line;
        const char* attribute;
    } cases[] = {{1, 1, "Keyword"},  {5, 1, "Identifier"}, {9, 1, "String"},   {13, 1, "String"},    {14, 1, "Symbol"},
                 {16, 1, "Comment"}, {1, 2, "Comment"},    {10, 2, "Keyword"}, {14, 2, "Identifier"}};
    for (const auto& c : cases)
        EXPECT_EQ(AttributeAt(c.column, c.line), c.attribute) << c.column << "," << c.line;
    std::string token;
    TSynHighlighterAttributes* attribute = nullptr;
    // Column 10 lies inside the string, yet the whole token comes back, quotes included. Column
    // 100 is past the line's end and gives false.
    ASSERT_TRUE(editor->GetHighlighterAttriAtRowCol({10, 1}, token, attribute));
    EXPECT_EQ(token, "\"a b\"");
    EXPECT_FALSE(editor->GetHighlighterAttriAtRowCol({100, 1}, token, attribute));
    // Column 6 is just behind "still" and counts as touching it. Column 9 has "/" before it and a
    // space after it, so there is no word.
    EXPECT_EQ(editor->GetWordAtRowCol({6, 2}), "still");
    EXPECT_EQ(editor->GetWordAtRowCol({9, 2}), "");
    // A colour changed is a change notice: the control scans again from the top.
    toy.setLineCalls = 0;
    toy.keyword->SetForeground(Rgb(0xFF, 0, 0));
    EXPECT_EQ(AttributeAt(1, 2), "Comment");
    EXPECT_GT(toy.setLineCalls, 0);
    editor->SetHighlighter(nullptr);
    EXPECT_EQ(AttributeAt(1, 1), "");
}

TEST_F(SynHighlighterGui, AnEditScansOnlyTheLinesWhoseStartChanged)
{
    ToyHighlighter toy;
    editor->SetText(ManyLines(10000));
    editor->SetHighlighter(&toy);
    // Everything styled once, to the last line.
    EXPECT_EQ(AttributeAt(1, 10000), "Keyword");
    // The count is cleared after the full styling, so what follows counts only the scans the edit
    // caused.
    toy.setLineCalls = 0;
    editor->SetLogicalCaretXY({1, 10});
    Type("/*");
    EXPECT_EQ(AttributeAt(1, 10000), "Comment");
    EXPECT_EQ(AttributeAt(1, 9), "Keyword");
    // "/" scans line 10 alone; "*" line 10 to the end (the empty line after the last break included).
    EXPECT_EQ(toy.setLineCalls, 1 + 10001 - 9);
    toy.setLineCalls = 0;
    Type("*/");
    EXPECT_EQ(AttributeAt(1, 10000), "Keyword");
    EXPECT_EQ(toy.setLineCalls, 1 + 10001 - 9);

    // A plain line's edit leaves the lines after it as they were.
    editor->SetLogicalCaretXY({4, 5000});
    toy.setLineCalls = 0;
    Type("x");
    EXPECT_EQ(AttributeAt(1, 10000), "Keyword");
    EXPECT_EQ(AttributeAt(1, 5000), "Identifier"); // "intx"
    // The first word is no longer a keyword, but the line ends in the same state as before, so the
    // scan stops there.
    EXPECT_EQ(toy.setLineCalls, 1);
    // Lines inserted and removed keep the ranges of the others in step.
    toy.setLineCalls = 0;
    editor->Lines().Insert(20, "/* a");
    editor->Lines().Insert(21, "b */");
    EXPECT_EQ(AttributeAt(1, 22), "Comment");
    EXPECT_EQ(AttributeAt(1, 23), "Keyword");
    EXPECT_EQ(AttributeAt(1, 10002), "Keyword");
    EXPECT_LE(toy.setLineCalls, 4);
    editor->Lines().Delete(21);
    EXPECT_EQ(AttributeAt(1, 10001), "Comment");
    editor->Undo();
    EXPECT_EQ(AttributeAt(1, 10002), "Keyword");
    // A replace all over many lines (reported to no one action by action) and its undo re-colour too.
    editor->SetText("int a;\nint b;\nint c;\n");
    EXPECT_EQ(editor->SearchReplace("int", "/*", ssoReplaceAll | ssoEntireScope), 3);
    EXPECT_EQ(AttributeAt(3, 3), "Comment");
    editor->Undo();
    EXPECT_EQ(editor->Text(), "int a;\nint b;\nint c;\n");
    EXPECT_EQ(AttributeAt(1, 3), "Keyword");
    editor->Redo();
    EXPECT_EQ(AttributeAt(3, 2), "Comment");
    // The letter is a step of its own on top of the redone replace all, so two undos are needed to
    // reach the first text.
    Type("x");
    editor->Undo();
    editor->Undo();
    EXPECT_EQ(editor->Text(), "int a;\nint b;\nint c;\n");
}

TEST_F(SynHighlighterGui, ALexillaLexerColoursCAndListsItsStylesAsAttributes)
{
    TSynLexillaHighlighter cpp("cpp");
    cpp.SetKeywords(0, "int return");
    std::vector<std::string> names;
    for (int i = 0; i < cpp.AttrCount(); ++i)
        names.push_back(cpp.Attribute(i)->StoredName());
    std::string listed;
    for (const std::string& name : names)
        listed += name + " ";
    RecordProperty("attributes", listed);
    std::printf("cpp attributes (%d): %s\n", cpp.AttrCount(), listed.c_str());
    // Only a lower bound is asked, since the number of styles is up to the Lexilla library.
    ASSERT_GE(cpp.AttrCount(), 20);
    EXPECT_EQ(cpp.GetDefaultAttribute(SYN_ATTR_COMMENT)->StoredName(), "SCE_C_COMMENT");
    EXPECT_EQ(cpp.GetDefaultAttribute(SYN_ATTR_KEYWORD)->StoredName(), "SCE_C_WORD");
    EXPECT_TRUE(cpp.IsKeyword("return"));
    EXPECT_TRUE(cpp.InheritsFrom(TSynCustomHighlighter::StaticClassInfo()));
    // An unknown lexer name is refused in the constructor, so no highlighter without a lexer comes
    // into being.
    EXPECT_THROW(TSynLexillaHighlighter("no-such-lexer"), std::invalid_argument);

    // Outside an editor, over its own document: the range carries a comment into the next line.
    cpp.ResetRange();
    cpp.SetLine("int a; /* open", 0);
    EXPECT_EQ(cpp.GetToken(), "int");
    EXPECT_EQ(cpp.GetTokenAttribute()->StoredName(), "SCE_C_WORD");
    cpp.SetLine("still */ return 1;", 1);
    EXPECT_EQ(cpp.GetToken(), "still */");
    EXPECT_EQ(cpp.GetTokenAttribute()->StoredName(), "SCE_C_COMMENT");
    int end = 0;
    for (; !cpp.GetEol(); cpp.Next())
    {
        EXPECT_EQ(cpp.GetTokenPos(), end);
        end += static_cast<int>(cpp.GetToken().size());
    }
    // The tokens tile the line as the toy's do: 8 for the comment, then a space, "return", a
    // space, "1" and ";" make 18.
    EXPECT_EQ(end, 18);

    // In an editor the lexer styles Scintilla itself.
    editor->SetText("int main() { return 0; } // done\n/* block\n   more */ \"s\"\n");
    editor->SetHighlighter(&cpp);
    const struct
    {
        int column;
        int line;
        const char* attribute;
    } cases[] = {{1, 1, "SCE_C_WORD"},    {5, 1, "SCE_C_IDENTIFIER"},   {14, 1, "SCE_C_WORD"},
                 {21, 1, "SCE_C_NUMBER"}, {26, 1, "SCE_C_COMMENTLINE"}, {1, 2, "SCE_C_COMMENT"},
                 {4, 3, "SCE_C_COMMENT"}, {12, 3, "SCE_C_STRING"}};
    for (const auto& c : cases)
        EXPECT_EQ(AttributeAt(c.column, c.line), c.attribute) << c.column << "," << c.line;
    editor->Lines().Set(1, "// no block");
    EXPECT_EQ(AttributeAt(4, 3), "SCE_C_IDENTIFIER");
}

TEST_F(SynHighlighterGui, TheLineNumberPartIsAsWideAsItsDigits)
{
    TSynGutterLineNumber* numbers =
        dynamic_cast<TSynGutterLineNumber*>(editor->Gutter().PartByName("SynGutterLineNumber"));
    ASSERT_NE(numbers, nullptr);
    // The digit count is held between 2 and 12: 1 gives 2 and 13 gives 12. With auto size the part
    // grows to fit the line count, 10000 needing 5, but does not shrink below the digit count;
    // without it 4 stays 4.
    const struct
    {
        int digitCount;
        bool autoSize;
        int lines;
        int shown;
    } cases[] = {{4, true, 1, 4}, {4, true, 9999, 4}, {4, true, 10000, 5},  {4, false, 10000, 4},
                 {1, true, 5, 2}, {13, true, 5, 12},  {2, true, 123456, 6}, {12, true, 123456, 12}};
    for (const auto& c : cases)
    {
        numbers->SetDigitCount(c.digitCount);
        numbers->SetAutoSize(c.autoSize);
        numbers->LineCountChanged(c.lines);
        EXPECT_EQ(numbers->DigitsShown(), c.shown) << c.digitCount << " " << c.autoSize << " " << c.lines;
        // The width is the digits times the digit width plus one pixel: 4 digits of 7 pixels give
        // 29.
        EXPECT_EQ(numbers->PreferredWidth(7), c.shown * 7 + 1);
    }
    numbers->SetDigitCount(4);
    numbers->SetAutoSize(true);
    numbers->SetLeadingZeros(true);
    numbers->LineCountChanged(3);
    EXPECT_EQ(numbers->FormatLineNumber(2), "0002");
    // Leading zeros need the margin kind that shows given text; without them the plain number
    // margin serves.
    EXPECT_EQ(numbers->Margin(), TSynGutterMargin::LineText);
    numbers->SetLeadingZeros(false);
    EXPECT_EQ(numbers->FormatLineNumber(2), "   2");
    EXPECT_EQ(numbers->Margin(), TSynGutterMargin::Numbers);

    // In the control the text moves right by the digits' width.
    numbers = dynamic_cast<TSynGutterLineNumber*>(editor->Gutter().PartByName("SynGutterLineNumber"));
    ASSERT_NE(numbers, nullptr);
    editor->SetText("a\nb\n");
    const int left4 = editor->RowColumnToPixels({1, 1}).x;
    numbers->SetDigitCount(8);
    const int left8 = editor->RowColumnToPixels({1, 1}).x;
    numbers->SetDigitCount(4);
    // 12345 lines need five digits, so auto size widens the part by one although the digit count
    // is 4 again.
    editor->SetText(ManyLines(12345));
    const int left5 = editor->RowColumnToPixels({1, 1}).x;
    EXPECT_GT(left8, left4);
    EXPECT_EQ((left8 - left4) % 4, 0);
    // Going from 4 to 8 digits adds four equal widths, so a quarter of the shift is one digit.
    // This keeps the test free of a fixed font size.
    const int digit = (left8 - left4) / 4;
    EXPECT_EQ(left5 - left4, digit);
    numbers->SetVisible(false);
    // Hiding the part gives back its five digits and the one extra pixel.
    EXPECT_EQ(editor->RowColumnToPixels({1, 1}).x, left5 - (5 * digit + 1));
    editor->Gutter().SetVisible(false);
    EXPECT_LT(editor->RowColumnToPixels({1, 1}).x, 8);
}

TEST_F(SynHighlighterGui, TheChangesBarFollowsEditSaveAndUndo)
{
    editor->SetText("one\ntwo\nthree\n");
    // The changes part lies left of the separator, just before the text.
    const int textLeft = editor->RowColumnToPixels({1, 1}).x;
    // This aims at the middle of the bar: one pixel and the separator's width left of the text,
    // then half of the bar's own width of 4, scaled.
    const int barX = textLeft - 1 - editor->Scale96(1) - editor->Scale96(4) / 2;
    const auto bar = [&](int line) {
        return PixelAt({barX, editor->RowColumnToPixels({1, line}).y + editor->LineHeight() / 2});
    };
    // The colours are only compared with one another, so the test does not depend on the exact
    // shades.
    const COLORREF untouched = bar(2);
    EXPECT_EQ(bar(1), untouched);
    editor->SetLogicalCaretXY({4, 2});
    Type("s");
    const COLORREF modified = bar(2);
    EXPECT_NE(modified, untouched);
    EXPECT_EQ(bar(1), untouched);
    editor->MarkTextAsSaved();
    const COLORREF saved = bar(2);
    EXPECT_NE(saved, modified);
    EXPECT_NE(saved, untouched);
    editor->Undo();
    const COLORREF reverted = bar(2);
    EXPECT_NE(reverted, saved);
    // The undo goes back past the save: the line has its loaded text again but differs from the
    // saved one, which is a state of its own.
    EXPECT_EQ(editor->LineChange(2), TSynLineChange::RevertedToOrigin);
    editor->Gutter().PartByName("SynGutterChanges")->SetVisible(false);
    // A hidden part takes no room, so the text moves left by the bar's scaled width.
    EXPECT_EQ(editor->RowColumnToPixels({1, 1}).x, textLeft - editor->Scale96(4));
}

TEST_F(SynHighlighterGui, ASpecialLineGetsItsBackgroundAndForeground)
{
    editor->SetText("plain line\nspecial line with words\nplain again\n");
    editor->onSpecialLineColors = [](TSynEdit&, int line, bool& special, Color& foreground, Color& background)
    {
        if (line == 2)
        {
            special = true;
            foreground = Rgb(0xFF, 0xFF, 0xFF);
            background = Rgb(0xC0, 0x00, 0x00);
        }
    };
    editor->InvalidateSpecialLines();
    // This column is near the right edge, well behind the short texts, so the pixel shows the
    // background and proves that it fills the whole row.
    const int x = editor->ClientWidth() - 30;
    const auto middle = [&](int line) { return editor->RowColumnToPixels({1, line}).y + editor->LineHeight() / 2; };
    EXPECT_EQ(PixelAt({x, middle(2)}), RGB(0xC0, 0x00, 0x00));
    EXPECT_EQ(PixelAt({x, middle(1)}), RGB(0xFF, 0xFF, 0xFF));
    // Some pixel of the special line's text is in its own foreground, none of the plain line's.
    const auto textHas = [&](int line, COLORREF color)
    {
        const Point from = editor->RowColumnToPixels({1, line});
        const Point to = editor->RowColumnToPixels({8, line});
        ::UpdateWindow(editor->Handle());
        HDC dc = ::GetDC(editor->Handle());
        bool found = false;
        // Both loops stop through found instead of returning, so the device context is released
        // either way.
        for (int px = from.x; px < to.x && !found; ++px)
            for (int py = from.y; py < from.y + editor->LineHeight() && !found; ++py)
                found = ::GetPixel(dc, px, py) == color;
        ::ReleaseDC(editor->Handle(), dc);
        return found;
    };
    // White can only come from the letters here, because this line's background is red.
    EXPECT_TRUE(textHas(2, RGB(0xFF, 0xFF, 0xFF)));
    editor->onSpecialLineColors = nullptr;
    // With the handler gone the lines are coloured afresh, and the red background must give way to
    // white.
    editor->InvalidateSpecialLines();
    EXPECT_EQ(PixelAt({x, middle(2)}), RGB(0xFF, 0xFF, 0xFF));
}

} // namespace
} // namespace framework
