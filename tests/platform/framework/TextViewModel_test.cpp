#include "platform/framework/TextViewModel.h"

#include <gtest/gtest.h>

namespace
{

using namespace framework;

TextViewModel ThreeLines()
{
    TextViewModel model;
    model.AddLine("General:", 0);
    model.AddLine(" \xC3\xA9t\xC3\xA9", 1); // " été": a caret never lands inside a character
    model.AddLine("", 2);
    return model;
}

TEST(TextViewModel, CaretMovesAsInAnEditAndStopsAtCharacterBoundaries)
{
    TextViewModel model = ThreeLines();
    struct TStep
    {
        CaretMove move;
        bool extend;
        TextPosition caret;
        TextPosition anchor;
    };
    const TStep steps[] = {
        {CaretMove::Down, false, {1, 0}, {1, 0}},
        {CaretMove::Right, false, {1, 1}, {1, 1}},
        {CaretMove::Right, true, {1, 3}, {1, 1}}, // over the two bytes of "é"
        {CaretMove::LineEnd, true, {1, 6}, {1, 1}},
        {CaretMove::Right, true, {2, 0}, {1, 1}}, // past the line break
        {CaretMove::Right, true, {2, 0}, {1, 1}}, // the end stays the end
        {CaretMove::Left, false, {1, 6}, {1, 6}},
        {CaretMove::Left, false, {1, 4}, {1, 4}},
        {CaretMove::Up, false, {0, 4}, {0, 4}},
        {CaretMove::PageDown, false, {2, 0}, {2, 0}},
        {CaretMove::DocumentStart, true, {0, 0}, {2, 0}},
        {CaretMove::PageUp, false, {0, 0}, {0, 0}},
        {CaretMove::DocumentEnd, false, {2, 0}, {2, 0}},
    };
    for (const TStep& step : steps)
    {
        model.MoveCaret(step.move, step.extend, 5);
        EXPECT_EQ(model.Caret(), step.caret) << static_cast<int>(step.move);
        EXPECT_EQ(model.Anchor(), step.anchor) << static_cast<int>(step.move);
    }
    // A position inside a character or past the text is pulled back onto the text.
    model.SetCaret({1, 3 + 0}, false);
    model.SetCaret({1, 2}, false);
    EXPECT_EQ(model.Caret(), (TextPosition{1, 1}));
    model.SetCaret({9, 99}, false);
    EXPECT_EQ(model.Caret(), (TextPosition{2, 0}));
}

TEST(TextViewModel, SelectedTextJoinsLinesWithCrLf)
{
    TextViewModel model = ThreeLines();
    EXPECT_EQ(model.SelectedText(), "");
    model.SelectAll();
    EXPECT_EQ(model.SelectedText(), "General:\r\n \xC3\xA9t\xC3\xA9\r\n");
    EXPECT_EQ(model.SelectedColumns(0), (std::pair<size_t, size_t>{0, 9}));
    EXPECT_EQ(model.SelectedColumns(2), (std::pair<size_t, size_t>{0, 0}));

    model.SetCaret({0, 4}, false);
    model.SetCaret({1, 3}, true);
    EXPECT_EQ(model.SelectedText(), "ral:\r\n \xC3\xA9");
    EXPECT_EQ(model.SelectedColumns(0), (std::pair<size_t, size_t>{4, 9}));
    EXPECT_EQ(model.SelectedColumns(1), (std::pair<size_t, size_t>{0, 3}));
    // Backwards selects the same.
    model.SetCaret({1, 3}, false);
    model.SetCaret({0, 4}, true);
    EXPECT_EQ(model.SelectedText(), "ral:\r\n \xC3\xA9");
    EXPECT_EQ(model.LineTag(1), 1u);

    TextViewModel empty;
    empty.SelectAll();
    empty.MoveCaret(CaretMove::Down, true);
    EXPECT_EQ(empty.SelectedText(), "");
}

} // namespace
