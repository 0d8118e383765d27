// The editor control driven by real input (SendInput through the message loop): Shift+arrows and
// Alt+drag select, Ctrl+C/X/V go through the system clipboard, Ctrl+Z undoes, status events follow
// the caret and the top line, the wheel is seen first, read-only refuses keys, and the form's hot keys
// and the key-stroke table come before Scintilla's own bindings.
#include "platform/framework/Actions.h"
#include "platform/framework/editor/SynEditFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace framework
{
namespace
{

// Adds an action list to the shown form, for the test in which the form's hot keys compete with
// the editor's keys.
class SynEditInputGui : public testing_support::SynEditFixture
{
protected:
    void SetUp() override
    {
        SynEditFixture::SetUp();
        actions = &form.Make<ActionList>();
    }

    ActionList* actions = nullptr;
};

TEST_F(SynEditInputGui, ShiftArrowsSelectAndTheClipboardKeysCutCopyPasteAndUndo)
{
    editor->SetText("alpha beta\ngamma\n");
    editor->SetCaretXY({1, 1});
    Press(VK_RIGHT, {VK_SHIFT});
    Press(VK_RIGHT, {VK_SHIFT});
    EXPECT_EQ(editor->SelText(), "al");
    Press('C', {VK_CONTROL});
    EXPECT_TRUE(editor->CanPaste());
    // Drops the selection and goes to the line's end, so the paste appends "al" instead of
    // replacing it.
    Press(VK_END);
    Press('V', {VK_CONTROL});
    EXPECT_EQ(editor->Lines()[0], "alpha betaal");
    // The caret comes from the end of a longer line and lands at the end of "gamma", so the
    // selection starts with the break.
    Press(VK_DOWN, {VK_SHIFT});
    EXPECT_EQ(editor->SelText(), "\ngamma");
    Press('X', {VK_CONTROL});
    EXPECT_EQ(editor->Text(), "alpha betaal\n");
    Press(VK_HOME);
    Press('V', {VK_CONTROL});
    EXPECT_EQ(editor->Text(), "\ngammaalpha betaal\n");
    // Three steps back: the second paste, the cut and the first paste. That is the loaded text, so
    // the flag is clear too.
    Press('Z', {VK_CONTROL});
    Press('Z', {VK_CONTROL});
    Press('Z', {VK_CONTROL});
    EXPECT_EQ(editor->Text(), "alpha beta\ngamma\n");
    EXPECT_FALSE(editor->Modified());
}

TEST_F(SynEditInputGui, AltDragSelectsAColumn)
{
    editor->SetText("abcdef\nghijkl\nmnopqr\n");
    std::string seen;
    editor->onStatusChange = [&](TSynEdit& sender, TSynStatusChanges changes)
    {
        if (changes & scSelectionMode)
            seen = sender.SelectionMode() == TSynSelectionMode::smColumn ? "column" : "other";
    };
    const Point from = CellPoint(2, 1);
    const Point to = CellPoint(4, 3);
    Mouse(from, 0);
    // Sent on its own and not through Press, because Alt must stay down for the whole drag.
    Send(VK_MENU, true);
    Mouse(from, MOUSEEVENTF_LEFTDOWN);
    Mouse({(from.x + to.x) / 2, (from.y + to.y) / 2}, 0);
    Mouse(to, 0);
    Mouse(to, MOUSEEVENTF_LEFTUP);
    // Alt pressed and released with nothing between opens the window menu's modal loop under Wine; an
    // unbound key between keeps it closed.
    Send(VK_F24, true);
    Send(VK_F24, false);
    Send(VK_MENU, false);
    Pump();
    EXPECT_EQ(editor->SelectionMode(), TSynSelectionMode::smColumn);
    EXPECT_EQ(seen, "column");
    EXPECT_EQ(editor->SelText(), "bc\nhi\nno\n");
    Press('X', {VK_CONTROL});
    EXPECT_EQ(editor->Text(), "adef\ngjkl\nmpqr\n");
    Press('Z', {VK_CONTROL});
    EXPECT_EQ(editor->Text(), "abcdef\nghijkl\nmnopqr\n");
}

// One key can raise several events, so the flags are collected with OR and cleared before the next
// key.
TEST_F(SynEditInputGui, StatusChangesFollowTheCaretAndTheTopLine)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "row " + std::to_string(i) + "\n";
    editor->SetText(text);
    TSynStatusChanges seen = 0;
    editor->onStatusChange = [&](TSynEdit&, TSynStatusChanges changes) { seen |= changes; };
    Press(VK_RIGHT);
    EXPECT_NE(seen & scCaretX, 0u);
    EXPECT_EQ(seen & scCaretY, 0u);
    seen = 0;
    Press(VK_DOWN);
    EXPECT_NE(seen & scCaretY, 0u);
    EXPECT_EQ(seen & scTopLine, 0u);
    seen = 0;
    Press(VK_NEXT);
    Press(VK_NEXT);
    EXPECT_NE(seen & scTopLine, 0u);
    EXPECT_GT(editor->TopLine(), 1);
    seen = 0;
    Press(VK_INSERT);
    EXPECT_NE(seen & scInsertMode, 0u);
    EXPECT_FALSE(editor->InsertMode());
    Press('Q');
    EXPECT_NE(seen & scModified, 0u);
    EXPECT_TRUE(editor->Modified());
}

TEST_F(SynEditInputGui, HalfPageScrollMovesTheViewAndTheCaretByHalfAPage)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "row " + std::to_string(i) + "\n";
    editor->SetText(text);
    const int half = editor->LinesInWindow() / 2;
    ASSERT_GT(half, 1);
    Press(VK_NEXT);
    EXPECT_GT(editor->CaretY(), half + 1) << "a whole page without the option";
    // Back to the first line, so that the positions below can be counted from 1.
    editor->SetCaretXY({1, 1});
    editor->SetTopLine(1);
    editor->SetOptions(TSynEditorOptions().With(eoHalfPageScroll));
    Press(VK_NEXT);
    EXPECT_EQ(editor->CaretY(), half + 1);
    EXPECT_EQ(editor->TopLine(), half + 1);
    // Extends from where the first half page ended, a further half page down; Page Up without
    // Shift returns there and drops the selection.
    Press(VK_NEXT, {VK_SHIFT});
    EXPECT_EQ(editor->BlockBegin(), (Point{1, half + 1}));
    EXPECT_EQ(editor->BlockEnd(), (Point{1, 2 * half + 1}));
    Press(VK_PRIOR);
    EXPECT_EQ(editor->CaretY(), half + 1);
    EXPECT_FALSE(editor->SelAvail());
}

TEST_F(SynEditInputGui, TheWheelReachesItsEventsFirst)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::to_string(i) + "\n";
    editor->SetText(text);
    int up = 0;
    int down = 0;
    unsigned upShift = 0;
    editor->onMouseWheelUp = [&](TSynEdit&, unsigned shift, Point, bool& handled)
    {
        ++up;
        upShift = shift;
        // Claims the wheel only while Ctrl is held, so one handler can show both outcomes.
        handled = (shift & ShiftCtrl) != 0;
    };
    editor->onMouseWheelDown = [&](TSynEdit&, unsigned, Point, bool& handled)
    {
        ++down;
        handled = false;
    };
    const Point centre = editor->ClientToScreen({editor->ClientWidth() / 2, editor->ClientHeight() / 2});
    Mouse(centre, 0);
    // A negative delta turns the wheel down; mouseData is unsigned, hence the cast.
    Mouse(centre, MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA));
    EXPECT_EQ(down, 1);
    EXPECT_GT(editor->TopLine(), 1) << "not handled: the control scrolled";
    const int top = editor->TopLine();
    // Ctrl is held around the wheel, since Ctrl and wheel is Scintilla's zoom; the handler must
    // stop that as well as scrolling.
    Send(VK_CONTROL, true);
    Mouse(centre, MOUSEEVENTF_WHEEL, static_cast<DWORD>(WHEEL_DELTA));
    Send(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(up, 1);
    EXPECT_NE(upShift & ShiftCtrl, 0u);
    EXPECT_EQ(editor->TopLine(), top) << "handled: neither scrolled nor zoomed";
}

TEST_F(SynEditInputGui, ReadOnlyRefusesKeysButCopies)
{
    editor->SetText("fixed");
    editor->SetReadOnly(true);
    editor->SetCaretXY({1, 1});
    Press('A');
    Press(VK_DELETE);
    Press(VK_RETURN);
    // Selecting still works when read-only. The "f" gives Ctrl+X something to cut, which must
    // stay, and Ctrl+C something to copy, which is pasted at the end once keys are allowed again.
    Press(VK_RIGHT, {VK_SHIFT});
    Press('X', {VK_CONTROL});
    EXPECT_EQ(editor->Text(), "fixed");
    EXPECT_FALSE(editor->Modified());
    Press('C', {VK_CONTROL});
    editor->SetReadOnly(false);
    Press(VK_END);
    Press('V', {VK_CONTROL});
    EXPECT_EQ(editor->Text(), "fixedf");
}

TEST_F(SynEditInputGui, TheFormsHotKeysAndTheKeyStrokeTableComeBeforeScintillasKeys)
{
    editor->SetText("one\ntwo\n");
    editor->SetCaretXY({1, 1});
    // Scintilla binds Ctrl+D to duplicating the line, Ctrl+L to cutting it.
    int ran = 0;
    Action& hotKey = actions->Add("actDuplicate", "Duplicate", ShortCut{'D', ShiftCtrl});
    hotKey.onExecute = [&](Action&) { ++ran; };
    // Were Scintilla to see the key too, "one" would stand there twice.
    Press('D', {VK_CONTROL});
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(editor->Text(), "one\ntwo\n");

    editor->SetOptions(TSynEditorOptions().With(eoTabsToSpaces));
    // Gives Ctrl+L to the block indent. The line comes out two blanks further in and is not cut,
    // so the table's command ran instead of Scintilla's; eoTabsToSpaces makes the indent blanks.
    editor->SetKeystrokes({{ecBlockIndent, 'L', ShiftCtrl}});
    Press('L', {VK_CONTROL});
    EXPECT_EQ(editor->Text(), "  one\ntwo\n");
    Press('Z', {VK_CONTROL});
    EXPECT_EQ(editor->Text(), "one\ntwo\n");
}

} // namespace
} // namespace framework
