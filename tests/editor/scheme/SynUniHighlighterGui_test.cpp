// A scheme file attached to the editor control under Wine: its rules colour the text, and loading the
// scheme again, which frees every range the control kept for its lines, leaves the control painting
// with the new rules.
#include "TestData.h"
#include "editor/scheme/SynUniHighlighter.h"
#include "platform/framework/editor/SynEditFixture.h"

#include <gtest/gtest.h>

namespace editor::scheme
{
namespace
{

class SynUniSynGui : public framework::testing_support::SynEditFixture
{
protected:
    framework::TSynHighlighterAttributes* AttributeAt(int column, int line)
    {
        std::string token;
        framework::TSynHighlighterAttributes* attribute = nullptr;
        editor->GetHighlighterAttriAtRowCol({column, line}, token, attribute);
        return attribute;
    }
};

TEST_F(SynUniSynGui, ASchemeColoursTheTextAndMayBeLoadedAgainWhileShown)
{
    TSynUniSyn highlighter;
    highlighter.LoadFromFile(::testing_support::TestDataPath("editor/scheme/gui.hgl"));
    editor->SetText(::testing_support::ReadTestData("editor/scheme/gui-sample.c"));
    editor->SetHighlighter(&highlighter);
    const auto rule = [&highlighter](int range, int keyList) -> framework::TSynHighlighterAttributes*
    {
        const TSynRange& root = *highlighter.RootRange();
        const TSynRange& at = range < 0 ? root : *root.GetRange(range);
        return keyList < 0 ? at.Attributes() : at.GetKeyList(keyList)->Attributes();
    };
    const struct
    {
        int column;
        int line;
        int range;
        int keyList;
    } cases[] = {
        {1, 1, 3, -1}, {2, 1, 3, 0},   {11, 1, 3, -1}, {1, 2, 0, -1},  {4, 3, 0, 0},
        {5, 6, -1, 0}, {9, 6, -1, -1}, {18, 6, 1, -1}, {38, 9, 2, -1}, {1, 4, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttributeAt(c.column, c.line), rule(c.range, c.keyList)) << c.column << "," << c.line;
    EXPECT_EQ(AttributeAt(15, 6), highlighter.RootRange()->GetSet(0)->Attributes());
    EXPECT_EQ(AttributeAt(5, 6), highlighter.Styles()->GetStyle("Keyword"));

    // The control shows line 3, which starts inside the comment, from the range kept for line 2.
    ::UpdateWindow(editor->Handle());
    highlighter.LoadFromFile(::testing_support::TestDataPath("editor/scheme/gui.hgl"));
    ::InvalidateRect(editor->Handle(), nullptr, FALSE);
    ::UpdateWindow(editor->Handle());
    Pump();
    for (const auto& c : cases)
        EXPECT_EQ(AttributeAt(c.column, c.line), rule(c.range, c.keyList)) << c.column << "," << c.line;
    editor->SetHighlighter(nullptr);
}

} // namespace
} // namespace editor::scheme
