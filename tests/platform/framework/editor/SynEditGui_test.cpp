// The editor control over a real Scintilla window: edit scripts undone to the loaded bytes and redone,
// undo blocks, the modified flag and the change history, objects that stay with their lines, and
// bytes that are no valid UTF-8 coming back as they went in.
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Wide.h"
#include "platform/framework/editor/SynEdit.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace framework
{
namespace
{

// Keeps one editor in a shown form and drives it by messages addressed to its own window, not by
// system-wide input. Characters are sent and keys are posted, since the two take different paths.
class SynEditGui : public testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        form.SetBounds(60, 60, 500, 300);
        editor = &form.Add<TSynEdit>();
        editor->SetAlign(Align::Client);
        editor->SetFont(Font("DejaVu Sans Mono", 10));
        form.Show();
        // Lays the form out at once, so the editor has its final size before a test asks for the
        // lines in its window.
        form.RunLayout();
    }

public:
    // Keys and characters as the window gets them from the message loop (public: the scripts use them).
    void Type(std::string_view text)
    {
        // SendMessageW returns only when the window has handled the character, so the text is in
        // the editor when Type returns. No key-down is involved, so key bindings are not exercised
        // here.
        for (wchar_t unit : Widen(text))
            ::SendMessageW(editor->Handle(), WM_CHAR, unit, 1);
    }
    // A key goes through the message loop, so the framework's key routing sees it before Scintilla.
    void Key(WORD key)
    {
        ::PostMessageW(editor->Handle(), WM_KEYDOWN, key, 1);
        ::PostMessageW(editor->Handle(), WM_KEYUP, key, 1u << 31 | 1u << 30 | 1);
        // Posted messages only wait in the queue; draining it here lets the caller check the
        // result at once. Bits 31 and 30 of the key-up above mark a release of a key that was
        // down.
        Application::Instance().ProcessMessages();
    }

protected:
    // Reads the lines by zero-based index and without their breaks. A text that ends in a break
    // gives an empty last entry.
    std::vector<std::string> AllLines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < editor->Lines().Count(); ++i)
            lines.push_back(editor->Lines()[i]);
        return lines;
    }

    Form form;
    TSynEdit* editor = nullptr;
};

// Takes each script through the same round: load, edit, undo until nothing is left, redo the same
// steps. Text and modified flag are compared at every stop, so an edit that cannot be undone byte
// for byte fails here.
TEST_F(SynEditGui, EditScriptsUndoToTheLoadedBytesAndRedo)
{
    struct Script
    {
        // Names the script in the trace of a failed check.
        const char* what;
        std::string text;
        TSynEditorOptions options;
        // Gets the fixture for typing and keys, and the editor for direct calls.
        std::function<void(SynEditGui&, TSynEdit&)> edit;
        std::string expected;
    };
    // The base for the other option sets: it is const, and With gives back a set with the flag
    // added.
    const TSynEditorOptions none;
    const std::vector<Script> scripts = {
        {"typing", "hello\r\nworld", none,
         [](SynEditGui& test, TSynEdit& e)
         {
             // Column 6 is just past the five letters of "hello".
             e.SetCaretXY({6, 1});
             test.Type(", dear");
             e.SetCaretXY({1, 2});
             test.Type("wide ");
         },
         "hello, dear\r\nwide world"},
        {"overwrite", "hello\nworld\n", none,
         [](SynEditGui& test, TSynEdit& e)
         {
             // Starting on the "e", the four typed characters replace "ello" one for one.
             e.SetInsertMode(false);
             e.SetCaretXY({2, 1});
             test.Type("ELP!");
             // The scripts share one editor and the loop below does not reset the insert mode, so
             // the script must put it back.
             e.SetInsertMode(true);
         },
         "hELP!\nworld\n"},
        {"Enter with auto indent", "    if (x)\n", none.With(eoAutoIndent),
         [](SynEditGui& test, TSynEdit& e)
         {
             // Column 11 is the end of the line: four blanks and six characters. The new line
             // takes over the four blanks.
             e.SetCaretXY({11, 1});
             test.Key(VK_RETURN);
             test.Type("y();");
         },
         "    if (x)\n    y();\n"},
        {"Enter without auto indent", "    if (x)\n", none,
         [](SynEditGui& test, TSynEdit& e)
         {
             e.SetCaretXY({11, 1});
             test.Key(VK_RETURN);
             test.Type("y();");
         },
         "    if (x)\ny();\n"},
        {"tabs to spaces", "ab\ncd", none.With(eoTabsToSpaces),
         [](SynEditGui& test, TSynEdit& e)
         {
             // With stops at columns 1, 5 and 9, a tab at column 3 becomes two blanks.
             e.SetTabWidth(4);
             e.SetCaretXY({3, 1});
             test.Key(VK_TAB);
             test.Type("|");
         },
         "ab  |\ncd"},
        {"smart tabs to the word starts above, then a plain tab", "alpha  beta gamma\n\nab\n",
         none.With(eoSmartTabs).With(eoTabsToSpaces),
         [](SynEditGui& test, TSynEdit& e)
         {
             // The line directly above is empty, so the stops come from the first line, where
             // "beta" starts at column 8 and "gamma" at 13. Two tabs take the caret from 3 to 8 to
             // 13. After the bar it stands at 14 with no word start to its right, so the third tab
             // goes to the plain stop at 17, three blanks on.
             e.SetTabWidth(4);
             e.SetCaretXY({3, 3});
             test.Key(VK_TAB);
             test.Key(VK_TAB);
             test.Type("|");
             test.Key(VK_TAB);
             test.Type("|");
         },
         "alpha  beta gamma\n\nab          |   |\n"},
        {"smart tabs with tabs kept", "abcdefghij  x\nab\n", none.With(eoSmartTabs),
         [](SynEditGui& test, TSynEdit& e)
         {
             // The "x" above stands at column 13. From column 3, real tabs reach 5, 9 and 13, so
             // one key press inserts three of them.
             e.SetTabWidth(4);
             e.SetCaretXY({3, 2});
             test.Key(VK_TAB);
             test.Type("|");
         },
         "abcdefghij  x\nab\t\t\t|\n"},
        {"a tab kept as a tab", "ab\ncd", none,
         [](SynEditGui& test, TSynEdit& e)
         {
             e.SetCaretXY({2, 2});
             test.Key(VK_TAB);
         },
         "ab\nc\td"},
        {"block indent and unindent", "a\n  b\nc\n", none.With(eoTabsToSpaces),
         [](SynEditGui&, TSynEdit& e)
         {
             // The second line starts with two blanks and gets three more; the unindent by 2 then
             // takes it from five to three.
             e.SetBlockIndent(3);
             e.SetBlockBegin({1, 1});
             e.SetBlockEnd({1, 3}); // the third line is not in it
             e.BlockIndentSelection();
             e.SetBlockIndent(2);
             // Setting the caret drops the selection, so the unindent works on the caret's line
             // alone.
             e.SetCaretXY({1, 2});
             e.BlockUnindentSelection();
         },
         "   a\n   b\nc\n"},
        {"line cut and paste", "one\ntwo\nthree\n", none,
         [](SynEditGui&, TSynEdit& e)
         {
             // Both ends lie inside "two"; line mode widens the selection to the whole line with
             // its break. That is why the paste at the start of the text gives a line of its own.
             e.SetBlockBegin({2, 2});
             e.SetBlockEnd({3, 2});
             e.SetSelectionMode(TSynSelectionMode::smLine);
             EXPECT_EQ(e.SelText(), "two\n");
             e.CutToClipboard();
             e.SetCaretXY({1, 1});
             e.PasteFromClipboard();
         },
         "two\none\nthree\n"},
        {"column cut and paste", "abcd\nefgh\nijkl", none,
         [](SynEditGui&, TSynEdit& e)
         {
             // The rectangle covers columns 2 and 3 of two rows. The cut leaves "ad" and "eh"; the
             // paste at column 2 of row 2 then puts "bc" into that row and "fg" into the row
             // below.
             e.SetBlockBegin({2, 1});
             e.SetBlockEnd({4, 2});
             e.SetSelectionMode(TSynSelectionMode::smColumn);
             EXPECT_EQ(e.SelectionMode(), TSynSelectionMode::smColumn);
             EXPECT_EQ(e.SelText(), "bc\nfg\n");
             e.CutToClipboard();
             e.SetCaretXY({2, 2});
             e.PasteFromClipboard();
         },
         "ad\nebch\nifgjkl"},
    };
    for (const Script& script : scripts)
    {
        SCOPED_TRACE(script.what);
        // Undoes what an earlier script may have set: options, tab width and block indent. They
        // are set before the text is loaded, so the script starts from a clean undo history.
        editor->SetOptions(script.options);
        editor->SetTabWidth(8);
        editor->SetBlockIndent(2);
        editor->SetText(script.text);
        EXPECT_FALSE(editor->Modified());
        EXPECT_FALSE(editor->CanUndo()) << "loading is no edit";
        script.edit(*this, *editor);
        EXPECT_EQ(editor->Text(), script.expected);
        EXPECT_TRUE(editor->Modified());
        // Counts the undo steps, at most 100, so that a history that never runs out fails a check
        // instead of hanging the test.
        int steps = 0;
        while (editor->CanUndo() && steps < 100)
        {
            editor->Undo();
            ++steps;
        }
        EXPECT_EQ(editor->Text(), script.text);
        EXPECT_FALSE(editor->Modified());
        // Redoes no more steps than were undone.
        while (editor->CanRedo() && steps-- > 0)
            editor->Redo();
        EXPECT_EQ(editor->Text(), script.expected);
        EXPECT_TRUE(editor->Modified());
    }
}

// An update and an undo block inside it count as one step, which a single Undo takes back whole.
TEST_F(SynEditGui, AnUndoBlockIsOneStep)
{
    editor->SetText("a\nb\n");
    editor->BeginUpdate();
    // The text ends in a break, so its last line is empty; the new line goes after that one, which
    // gives the blank line before "c".
    editor->Lines().Add("c");
    editor->Lines().Insert(0, "first");
    editor->BeginUndoBlock(); // nested: still the one step
    // The line inserted at 0 has pushed "a" down to index 1.
    editor->Lines().Set(1, "A");
    editor->EndUndoBlock();
    editor->EndUpdate();
    EXPECT_EQ(editor->Text(), "first\nA\nb\n\nc");
    editor->Undo();
    EXPECT_EQ(editor->Text(), "a\nb\n");
    EXPECT_FALSE(editor->CanUndo());
    editor->Redo();
    EXPECT_EQ(editor->Text(), "first\nA\nb\n\nc");
}

// Follows one typed character through undo, redo and a save. The flag tells whether the text is at
// the save point; LineChange tells per line, counted from 1, how it differs from the loaded text.
TEST_F(SynEditGui, ModifiedAndTheChangeHistoryFollowUndoAndTheSavePoint)
{
    editor->SetText("one\ntwo\nthree");
    std::vector<TSynStatusChanges> changes;
    editor->onStatusChange = [&](TSynEdit&, TSynStatusChanges change) { changes.push_back(change); };
    editor->SetCaretXY({4, 2});
    Type("!");
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(editor->LineChange(1), TSynLineChange::None);
    EXPECT_EQ(editor->LineChange(2), TSynLineChange::Modified);
    editor->Undo();
    EXPECT_FALSE(editor->Modified()) << "back at the save point";
    EXPECT_EQ(editor->LineChange(2), TSynLineChange::None) << "as loaded again";
    editor->Redo();
    EXPECT_TRUE(editor->Modified());

    changes.clear();
    editor->MarkTextAsSaved();
    EXPECT_FALSE(editor->Modified());
    // An assertion that ends the test, because back() below must not be called on an empty vector.
    ASSERT_FALSE(changes.empty());
    EXPECT_NE(changes.back() & scModified, 0u);
    EXPECT_EQ(editor->LineChange(2), TSynLineChange::Saved);
    // The saved text holds the "!", so taking it out is a change against the save point and Redo
    // leads back to it.
    editor->Undo();
    EXPECT_TRUE(editor->Modified()) << "undone past the save point";
    editor->Redo();
    EXPECT_FALSE(editor->Modified());

    // Sets the flag by hand although the text is at its save point; loading a new text clears it.
    editor->SetModified(true);
    EXPECT_TRUE(editor->Modified());
    editor->SetText("new");
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(editor->LineChange(1), TSynLineChange::None);
}

// Objects are plain numbers here, 100 to 102 for "a" to "c", so each check shows which line a
// number went with. A line new to the text has 0.
TEST_F(SynEditGui, ALinesObjectMovesWithItThroughInsertsDeletesAndUndo)
{
    editor->SetText("a\nb\nc");
    TSynEditLines& lines = editor->Lines();
    for (int i = 0; i < 3; ++i)
        lines.SetObject(i, 100 + i);
    lines.Insert(1, "new");
    EXPECT_EQ(AllLines(), (std::vector<std::string>{"a", "new", "b", "c"}));
    EXPECT_EQ(lines.Objects(0), 100);
    EXPECT_EQ(lines.Objects(1), 0);
    EXPECT_EQ(lines.Objects(2), 101);
    EXPECT_EQ(lines.Objects(3), 102);
    // Takes 100 out together with "a"; the checks after the undo loop expect it back.
    lines.Delete(0);
    EXPECT_EQ(lines.Objects(1), 101);
    // Enter at the start of "b" opens an empty line above it.
    editor->SetCaretXY({1, 2});
    Key(VK_RETURN);
    EXPECT_EQ(AllLines(), (std::vector<std::string>{"new", "", "b", "c"}));
    EXPECT_EQ(lines.Objects(2), 101);
    EXPECT_EQ(lines.Objects(3), 102);
    // Three steps are undone: Enter, the delete and the insert.
    while (editor->CanUndo())
        editor->Undo();
    EXPECT_EQ(AllLines(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(lines.Objects(0), 100) << "the deleted line came back with its object";
    EXPECT_EQ(lines.Objects(1), 101);
    EXPECT_EQ(lines.Objects(2), 102);
    // The two redos repeat the insert and the delete but not Enter, so there is no empty line this
    // time.
    editor->Redo();
    editor->Redo();
    EXPECT_EQ(AllLines(), (std::vector<std::string>{"new", "b", "c"}));
    EXPECT_EQ(lines.Objects(1), 101);
    editor->Undo();
    EXPECT_EQ(lines.Objects(0), 100);
    // Lines joined by Delete at a line's end and brought back by Ctrl+Z.
    editor->SetCaretXY({4, 2});
    // The joined line keeps the place of "new" and the object of "b" goes; "c" moves up to index 2
    // with its 102. Undo gives "b" its 101 again.
    Key(VK_DELETE);
    EXPECT_EQ(AllLines(), (std::vector<std::string>{"a", "newb", "c"}));
    EXPECT_EQ(lines.Objects(2), 102);
    editor->Undo();
    EXPECT_EQ(lines.Objects(2), 101);
    editor->SetText("x\ny");
    EXPECT_EQ(lines.Objects(1), 0) << "a new text has no objects";
}

// Taking the parent away destroys the window. The text must stay readable without one, and the new
// window must get text, objects and flag back.
TEST_F(SynEditGui, AWindowMadeAgainKeepsTheTextTheObjectsAndTheModifiedFlag)
{
    // The length is passed because a plain literal would end at the NUL. The 11 bytes make three
    // lines, the last empty, so adding "three" appends a break and five letters: 18 bytes.
    editor->SetText(std::string("one\r\ntwo\0\r\n", 11));
    editor->Lines().SetObject(1, 42);
    editor->Lines().Add("three");
    editor->SetParent(nullptr);
    EXPECT_FALSE(editor->HandleAllocated());
    EXPECT_EQ(editor->Text(), std::string("one\r\ntwo\0\r\n\r\nthree", 18));
    editor->SetParent(&form);
    ASSERT_TRUE(editor->HandleAllocated());
    EXPECT_EQ(editor->Text(), std::string("one\r\ntwo\0\r\n\r\nthree", 18));
    EXPECT_EQ(editor->Lines().Objects(1), 42);
    EXPECT_TRUE(editor->Modified());
}

TEST_F(SynEditGui, BytesThatAreNoTextComeBackUnchanged)
{
    // The first text needs its length for the NUL. It ends in the first two bytes of a three-byte
    // character; the third text holds an overlong form and an encoded surrogate, both invalid in
    // UTF-8.
    const std::string texts[] = {
        std::string("nul\0inside\r\nbad \xff\xfe utf-8\r\ncut \xe2\x82", 32),
        std::string("lone\rcr\nand\r\nmixed\r"),
        std::string("\xc0\xaf overlong\n\xed\xa0\x80 surrogate\n"),
    };
    for (const std::string& text : texts)
    {
        editor->SetText(text);
        EXPECT_EQ(editor->Text(), text);
        EXPECT_EQ(editor->Lines().Text(), text);
    }
    editor->SetText(texts[0]);
    EXPECT_EQ(AllLines(),
              (std::vector<std::string>{std::string("nul\0inside", 10), "bad \xff\xfe utf-8", "cut \xe2\x82"}));
    EXPECT_EQ(editor->Lines().TextLineBreakStyle(), TTextLineBreakStyle::tlbsCRLF);
    // Lines break at CR, LF and CR LF alike; the style is the first break's.
    editor->SetText(texts[1]);
    EXPECT_EQ(AllLines(), (std::vector<std::string>{"lone", "cr", "and", "mixed", ""}));
    EXPECT_EQ(editor->Lines().TextLineBreakStyle(), TTextLineBreakStyle::tlbsCR);
    // A new style is that of added lines, and changes no byte nor the modified flag.
    editor->Lines().SetTextLineBreakStyle(TTextLineBreakStyle::tlbsLF);
    EXPECT_EQ(editor->Text(), texts[1]);
    EXPECT_FALSE(editor->Modified());
    // The text ends in a CR, so its last line is empty and stays; the new line follows after an
    // LF, the style just set.
    editor->Lines().Add("end");
    EXPECT_EQ(editor->Text(), texts[1] + "\nend");
    // A line set with a NUL keeps it.
    editor->Lines().Set(0, std::string("a\0b", 3));
    EXPECT_EQ(editor->Lines()[0], std::string("a\0b", 3));
}

// Blanks are trimmed when the caret leaves a line that was edited, not while it is there, so
// Text() in between still holds what was typed.
TEST_F(SynEditGui, TrailingBlanksGoOnlyFromALineTheCaretLeavesAfterEditingIt)
{
    editor->SetOptions(TSynEditorOptions().With(eoTrimTrailingSpaces));
    editor->SetText("kept  \nnext\nlast");
    editor->SetCaretXY({1, 1});
    Key(VK_DOWN);
    Settle();
    EXPECT_EQ(editor->Lines()[0], "kept  ") << "not edited";
    editor->SetCaretXY({5, 2});
    // Types a blank, a tab and a blank; without eoTabsToSpaces the tab stays a tab.
    Type(" ");
    Key(VK_TAB);
    Type(" ");
    Settle();
    EXPECT_EQ(editor->Text(), "kept  \nnext \t \nlast") << "the caret is still there: saved as typed";
    Key(VK_DOWN);
    Settle();
    EXPECT_EQ(editor->Lines()[1], "next");
    Key(VK_UP);
    Settle();
    EXPECT_EQ(editor->Text(), "kept  \nnext\nlast");
    // Undoing brings the blanks back and trims nothing more.
    while (editor->CanUndo())
        editor->Undo();
    Settle();
    EXPECT_EQ(editor->Text(), "kept  \nnext\nlast");
}

// Positions are column first, then line, both from 1, while Lines() counts from 0. The tab in each
// line makes screen columns and byte columns differ.
TEST_F(SynEditGui, CaretPositionsAndTheWindowsLinesAreOneBased)
{
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += "line\t" + std::to_string(i) + "\n";
    editor->SetTabWidth(8);
    editor->SetText(text);
    EXPECT_EQ(editor->CaretXY(), (Point{1, 1}));
    EXPECT_EQ(editor->TopLine(), 1);
    EXPECT_EQ(editor->LeftChar(), 1);
    EXPECT_GT(editor->LinesInWindow(), 3);
    // "line" fills columns 1 to 4 and the tab runs to 8, so the "1" of 150 is at 9 and the caret
    // after it at 10. In bytes the tab is 5 and the "1" is 6, hence 7.
    editor->SetCaretXY({10, 150});
    EXPECT_EQ(editor->CaretXY(), (Point{10, 150})) << "after the tab, in screen columns";
    EXPECT_EQ(editor->LogicalCaretXY(), (Point{7, 150})) << "the byte after the tab and '1'";
    EXPECT_LE(editor->TopLine(), 150);
    EXPECT_GT(editor->TopLine() + editor->LinesInWindow(), 150);
    editor->SetTopLine(20);
    EXPECT_EQ(editor->TopLine(), 20);
    editor->SetBlockBegin({2, 3});
    editor->SetBlockEnd({3, 4});
    EXPECT_TRUE(editor->SelAvail());
    EXPECT_EQ(editor->BlockBegin(), (Point{2, 3}));
    EXPECT_EQ(editor->BlockEnd(), (Point{3, 4}));
    EXPECT_EQ(editor->SelText(), "ine\t3\nli");
    editor->SetSelText("X");
    EXPECT_EQ(editor->Lines()[2], "lXne\t4");
    editor->ClearSelection();
    EXPECT_EQ(editor->Lines()[2], "lXne\t4") << "no selection: nothing deleted";
    editor->SelectAll();
    EXPECT_EQ(editor->SelText(), editor->Text());
    // A new font keeps the first line in the window.
    editor->SetTopLine(40);
    editor->SetFont(Font("DejaVu Sans Mono", 16));
    EXPECT_EQ(editor->TopLine(), 40);
}

} // namespace
} // namespace framework
