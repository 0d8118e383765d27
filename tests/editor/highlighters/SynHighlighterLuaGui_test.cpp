// The Lua highlighter in two editor controls at once: each control keeps its own lines' ranges, so
// a line edited inside one control's long comment closes it only at that comment's own closer,
// whatever the other control's comment left behind.
#include "editor/highlighters/SynHighlighterLua.h"
#include "platform/framework/editor/SynEditFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace editor::highlighters
{
namespace
{

class LuaHighlighterGui : public framework::testing_support::SynEditFixture
{
protected:
    static std::string AttributeAt(framework::TSynEdit& control, int column, int line)
    {
        std::string token;
        framework::TSynHighlighterAttributes* attribute = nullptr;
        if (!control.GetHighlighterAttriAtRowCol({column, line}, token, attribute) || !attribute)
            return {};
        return attribute->StoredName();
    }
};

TEST_F(LuaHighlighterGui, TwoControlsSharingOneHighlighterKeepTheirOwnClosers)
{
    editor->SetAlign(framework::Align::Left);
    editor->SetWidth(250);
    auto& other = form.Add<framework::TSynEdit>();
    other.SetAlign(framework::Align::Client);
    form.RunLayout();
    TSynLuaSyn lua;
    editor->SetText("x = 1\n--[==[ start\ninside ]] still\nend ]==] y = 2\n");
    other.SetText("--[[ other\ntext ]] more\n");
    editor->SetHighlighter(&lua);
    other.SetHighlighter(&lua);
    EXPECT_EQ(AttributeAt(*editor, 14, 3), "Comment");
    EXPECT_EQ(AttributeAt(*editor, 10, 4), "Identifier");
    EXPECT_EQ(AttributeAt(other, 9, 2), "Identifier");
    Pump();

    // An edit in the middle of the first control's comment scans from the range kept there.
    editor->SetFocus();
    editor->SetLogicalCaretXY({1, 3});
    Type("z");
    EXPECT_EQ(editor->Lines()[2], "zinside ]] still");
    EXPECT_EQ(AttributeAt(*editor, 15, 3), "Comment");
    EXPECT_EQ(AttributeAt(*editor, 5, 4), "Comment");
    EXPECT_EQ(AttributeAt(*editor, 10, 4), "Identifier");
    EXPECT_EQ(AttributeAt(other, 12, 2), "Identifier");
    editor->SetHighlighter(nullptr);
    other.SetHighlighter(nullptr);
}

} // namespace
} // namespace editor::highlighters
