/*
 * Turns tool items into clipboard text and back, working on strings and never on the system
 * clipboard. One test sends a command item through the copy and cut texts and compares what comes
 * out; the other feeds written texts to the recogniser and to the paste. The recogniser only looks
 * for a marker, so a text can be recognised and still be refused.
 */
#include "main/toolbar/FakeFormCommands.h"
#include "main/toolbar/ToolBarClipboard.h"

#include <gtest/gtest.h>

namespace toolbar
{
namespace
{

const std::string kInvalid = "Clipboard doesn't contain any valid toolbar data.";

TEST(ToolBarClipboard, ACopyPastesWithANewIDAndACutKeepsItsOwn)
{
    test::FakeFormCommands commands;
    TLUXCommandItem item(&commands);
    item.SetCommand("cm_Copy");
    item.Params = {"a=1"};
    // Kept for comparison: a copy must differ from it, a cut must not.
    const std::string id = item.GetID();
    std::string error;

    const std::string copied = CopyToolItemText(item);
    ASSERT_TRUE(ClipboardHasToolBarData(copied));
    TToolItemPtr first = PasteToolItemText(copied, &commands, error);
    TToolItemPtr second = PasteToolItemText(copied + std::string(3, '\0'), &commands, error);
    auto* pasted = dynamic_cast<TLUXCommandItem*>(first.get());
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(second, nullptr) << "trailing NULs are dropped";
    EXPECT_NE(pasted->GetID(), id);
    // The new ID is made when copying and travels in the text, so pasting the same text twice
    // gives the same ID.
    EXPECT_EQ(pasted->GetID(), static_cast<TLUXNormalItem&>(*second).GetID());
    EXPECT_EQ(pasted->Command(), "cm_Copy");
    EXPECT_EQ(pasted->Params, commands::TCommandParams{"a=1"});
    EXPECT_EQ(pasted->FormCommands(), &commands);

    TToolItemPtr cut = PasteToolItemText(CutToolItemText(item), &commands, error);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(static_cast<TLUXNormalItem&>(*cut).GetID(), id);
    EXPECT_TRUE(error.empty());
}

TEST(ToolBarClipboard, LineFormsNeedSixLinesAndTheirMarker)
{
    struct Case
    {
        std::string text;
        bool enabled;
        bool accepted;
    };
    // Six lines are the marker and five values. The third case lacks the last value, so it is
    // recognised but not pasted.
    const std::vector<Case> cases{
        {"RAVLEN#BAR#DATA\r\nC:\\x.exe\r\n-p\r\nx.ico\r\nHint\r\nC:\\", true, true},
        {"OTHER#BAR#DATA\nC:\\x.exe\n-p\nx.ico\nHint\nC:\\\n", true, true},
        {"RAVLEN#BAR#DATA\r\nC:\\x.exe\r\n-p\r\nx.ico\r\nHint", true, false},
        {"RAVLEN#BAR#DATAX\r\nC:\\x.exe\r\n-p\r\nx.ico\r\nHint\r\nC:\\", true, false},
        {"lower#BAR#DATA\nC:\\x.exe\n-p\nx.ico\nHint\nC:\\", false, false},
        {"RAVLEN#TOOLBAR#XMLDATA<Other><Program><ID>p</ID></Program></Other>", true, false},
        {"RAVLEN#TOOLBAR#XMLDATA<Ravl", true, false},
        {"just text", false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ClipboardHasToolBarData(c.text), c.enabled) << c.text;
        std::string error;
        // No command table is needed, as the accepted cases hold programs only.
        TToolItemPtr item = PasteToolItemText(c.text, nullptr, error);
        EXPECT_EQ(item != nullptr, c.accepted) << c.text;
        EXPECT_EQ(error, c.accepted ? "" : kInvalid) << c.text;
        // A refused text leaves a null item, for which the cast gives null as well.
        if (auto* program = dynamic_cast<TLUXProgramItem*>(item.get()))
        {
            EXPECT_EQ(program->Command + "|" + program->Params + "|" + program->Icon + "|" + program->Hint + "|" +
                          program->StartPath,
                      "C:\\x.exe|-p|x.ico|Hint|C:\\");
        }
    }
}

} // namespace
} // namespace toolbar
