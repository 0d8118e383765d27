// Search and replace in the editor control under Wine: the option bits as one table (case, whole
// words, backwards, selected text, entire scope, groups, multi-line patterns, empty matches, bad and
// runaway patterns, invalid UTF-8), the replace prompt's answers, replace all as one undo step, and
// three carets typing at once through real input.
#include "foundation/RegExpr.h"
#include "platform/framework/editor/SynEditFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework
{
namespace
{

// The fixture supplies the editor control, its form and the mouse and key helpers. Most tests load
// a text with SetText, place the caret or a selection, call SearchReplace and compare its count
// with the text, selection or undo state it leaves; the last one works by real clicks and keys.
class SynEditSearchGui : public testing_support::SynEditFixture
{
};

// One row holds the state before the call, its arguments and what is expected. A set result has
// the text compared; a null result with a count above 0 has the selection compared; a null result
// with count 0 leaves the returned count as the whole check.
struct SearchCase
{
    const char* name;
    const char* text;
    Point selectionStart; // {0, 0}: the caret at the text's start; else the selection's ends
    Point selectionEnd;
    const char* search;
    const char* replace;
    TSynSearchOptions options;
    int count;
    // After a replace the text; after a search the selection found.
    const char* result;
    // Points are {column, line}, both counted from 1, and the end lies just past the last
    // character: "Alpha" at the text's start is {1, 1} to {6, 1}.
    Point foundStart;
    Point foundEnd;
};

TEST_F(SynEditSearchGui, SearchAndReplaceFollowTheOptionBits)
{
    constexpr TSynSearchOptions all = ssoReplaceAll | ssoEntireScope;
    constexpr TSynSearchOptions regExpr = ssoRegExpr;
    // Empty matches count too: "x*" over "abc" matches before a, b and c and at the end, so 4. The
    // selected-only row runs from {4, 1} to {3, 2}, which holds one "xo" of each of the first two
    // lines, so 2 of the 6 change. Backwards replace all starts with the caret at {1, 1} and still
    // finds 3, because the entire scope lets it begin at the text's end.
    const SearchCase cases[] = {
        {"ignoring case", "Alpha beta alpha", {}, {}, "ALPHA", "", 0, 1, nullptr, {1, 1}, {6, 1}},
        {"matching case", "Alpha beta alpha", {}, {}, "alpha", "", ssoMatchCase, 1, nullptr, {12, 1}, {17, 1}},
        {"case fails", "Alpha beta alpha", {}, {}, "ALPHA", "", ssoMatchCase, 0, nullptr, {}, {}},
        {"whole words", "alphabet alpha", {}, {}, "alpha", "", ssoWholeWord, 1, nullptr, {10, 1}, {15, 1}},
        {"backwards from the end",
         "one two one two",
         {16, 1},
         {16, 1},
         "one",
         "",
         ssoBackwards,
         1,
         nullptr,
         {9, 1},
         {12, 1}},
        {"from the caret", "one two one", {2, 1}, {2, 1}, "one", "", 0, 1, nullptr, {9, 1}, {12, 1}},
        {"nothing after the caret", "one two", {5, 1}, {5, 1}, "one", "", 0, 0, nullptr, {}, {}},
        {"entire scope from the caret",
         "one two",
         {5, 1},
         {5, 1},
         "one",
         "",
         ssoEntireScope,
         1,
         nullptr,
         {1, 1},
         {4, 1}},
        {"selected text only, two lines",
         "xo xo\r\nxo xo\r\nxo xo",
         {4, 1},
         {3, 2},
         "o",
         "0",
         ssoReplaceAll | ssoSelectedOnly,
         2,
         "xo x0\r\nx0 xo\r\nxo xo",
         {},
         {}},
        {"groups",
         "john@example.org, mary@example.org",
         {},
         {},
         "(\\w+)@",
         "$1 at ",
         all | regExpr,
         2,
         "john at example.org, mary at example.org",
         {},
         {}},
        {"a regular expression ignores case", "Tab tab", {}, {}, "t(a)b", "[$1]", all | regExpr, 2, "[a] [a]", {}, {}},
        {"line by line no match crosses a break", "one\r\ntwo", {}, {}, "e\\s+t", "", regExpr, 0, nullptr, {}, {}},
        {"multi-line across CR LF",
         "one\r\ntwo\r\n",
         {},
         {},
         "e\\r\\nt",
         "E T",
         all | regExpr | ssoRegExprMultiLine,
         1,
         "onE Two\r\n",
         {},
         {}},
        {"multi-line line ends",
         "ab\r\ncb\r\n",
         {},
         {},
         "b$",
         "B",
         all | regExpr | ssoRegExprMultiLine,
         2,
         "aB\r\ncB\r\n",
         {},
         {}},
        {"plain text across a break", "one\r\ntwo", {}, {}, "e\r\nt", "", 0, 1, nullptr, {3, 1}, {2, 2}},
        {"empty matches at line starts",
         "a\r\nb\r\nc",
         {},
         {},
         "^",
         "> ",
         all | regExpr,
         3,
         "> a\r\n> b\r\n> c",
         {},
         {}},
        {"empty matches between characters", "abc", {}, {}, "x*", "-", all | regExpr, 4, "-a-b-c-", {}, {}},
        {"a replacement is not searched again", "aa", {}, {}, "a", "aa", all, 2, "aaaa", {}, {}},
        {"backwards replace all", "a.a.a", {}, {}, "a", "b", all | ssoBackwards, 3, "b.b.b", {}, {}},
        {"invalid UTF-8 is still searched",
         "x\xFFy \xC3\xA9t\xE9",
         {},
         {},
         "\\w.y",
         "",
         regExpr,
         1,
         nullptr,
         {1, 1},
         {4, 1}},
        {"a bad byte is a character", "ok\xFF!", {}, {}, "k.!", "?", all | regExpr, 1, "o?", {}, {}},
        {"non-ASCII ignoring case", "Ärger ärger", {}, {}, "ÄRGER", "x", all, 2, "x x", {}, {}},
    };
    for (const SearchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor->SetText(c.text);
        if (c.selectionStart.y == 0)
            editor->SetLogicalCaretXY({1, 1});
        else
        {
            // Two equal points, such as {16, 1} twice, select nothing and only place the caret.
            editor->SetBlockBegin(c.selectionStart);
            editor->SetBlockEnd(c.selectionEnd);
        }
        EXPECT_EQ(editor->SearchReplace(c.search, c.replace, c.options), c.count);
        if (c.result)
            EXPECT_EQ(editor->Text(), c.result);
        else if (c.count > 0)
        {
            // The match is left selected with its lower end as the begin, after a backward search
            // as well: the last "one" gives {9, 1} to {12, 1}.
            EXPECT_EQ(editor->BlockBegin(), c.foundStart);
            EXPECT_EQ(editor->BlockEnd(), c.foundEnd);
        }
    }
}

TEST_F(SynEditSearchGui, BadAndRunawayPatternsRaiseTheEnginesMessage)
{
    // The "!" keeps "$" from matching after the letters, so "(a+)+$" has to try the ways of
    // splitting the run into groups. For 40 letters that is 2^39 ways from the first letter alone,
    // which only a limit can cut short.
    editor->SetText("abc\n" + std::string(40, 'a') + "!\n");
    try
    {
        editor->SearchReplace("(ab", "", ssoRegExpr);
        ADD_FAILURE() << "no error";
    }
    catch (const foundation::ERegExpr& error)
    {
        // Only a part of the message is compared, so the wording around it may differ.
        EXPECT_NE(std::string(error.what()).find("missing closing parenthesis"), std::string::npos) << error.what();
    }
    // Nested repeats over a line that never matches: the match limit ends it, as an error.
    EXPECT_THROW(editor->SearchReplace("(a+)+$", "", ssoRegExpr | ssoEntireScope), foundation::ERegExpr);
    EXPECT_THROW(editor->SearchReplace("(a+)+$", "x", ssoRegExpr | ssoEntireScope | ssoReplaceAll),
                 foundation::ERegExpr);
    // The error leaves the text as loaded, and no empty undo step stays behind. The second check
    // also relies on SetText itself not being undoable.
    EXPECT_EQ(editor->Text(), "abc\n" + std::string(40, 'a') + "!\n");
    EXPECT_FALSE(editor->CanUndo());
}

TEST_F(SynEditSearchGui, ThePromptSkipsReplacesAllOrCancels)
{
    const struct
    {
        // One answer for each question, in order. Skip, replace, replace all gives "a b b b" after
        // 3 questions, the fourth "a" being replaced unasked. Replace, cancel stops at the second
        // question but keeps the first replacement.
        std::vector<TSynReplaceAction> answers;
        const char* text;
        int count;
        int asked;
    } cases[] = {
        {{TSynReplaceAction::raSkip, TSynReplaceAction::raReplace, TSynReplaceAction::raReplaceAll}, "a b b b", 3, 3},
        {{TSynReplaceAction::raReplace, TSynReplaceAction::raCancel}, "b a a a", 1, 2},
        {{TSynReplaceAction::raSkip, TSynReplaceAction::raSkip, TSynReplaceAction::raSkip, TSynReplaceAction::raSkip},
         "a a a a",
         0,
         4},
    };
    for (const auto& c : cases)
    {
        editor->SetText("a a a a");
        size_t asked = 0;
        std::vector<int> columns;
        editor->onReplaceText = [&](TSynEdit& sender, const std::string& search, const std::string& replace, int line,
                                    int column, TSynReplaceAction& action)
        {
            EXPECT_EQ(search, "a");
            EXPECT_EQ(replace, "b");
            EXPECT_EQ(line, 1);
            // The occurrence in question is already selected when the handler runs, so a prompt
            // can show it in place.
            EXPECT_EQ(sender.SelText(), "a");
            columns.push_back(column);
            // With more questions than answers the last answer is repeated instead of reading past
            // the vector's end; the count of questions then fails below.
            action = c.answers[std::min(asked++, c.answers.size() - 1)];
        };
        EXPECT_EQ(editor->SearchReplace("a", "b", ssoReplaceAll | ssoPrompt | ssoEntireScope), c.count);
        EXPECT_EQ(editor->Text(), c.text);
        EXPECT_EQ(static_cast<int>(asked), c.asked);
        EXPECT_EQ(columns.front(), 1);
        // Replacements accepted one by one still form a single undo step. A run that replaced
        // nothing has no step to take back.
        if (c.count > 0)
        {
            editor->Undo();
            EXPECT_EQ(editor->Text(), "a a a a");
        }
    }
    // The handler holds references to locals of the loop body that are gone by now, so it must not
    // be called again.
    editor->onReplaceText = nullptr;
}

TEST_F(SynEditSearchGui, ReplaceAllIsOneUndoStep)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "word other word\r\n";
    editor->SetText(text);
    // The caret stands inside the first "word". The entire scope must still include that
    // occurrence, giving 2 * 200 = 400 and not 399.
    editor->SetLogicalCaretXY({3, 1});
    EXPECT_EQ(editor->SearchReplace("word", "w", ssoReplaceAll | ssoEntireScope | ssoMatchCase), 400);
    EXPECT_EQ(editor->Lines()[199], "w other w");
    EXPECT_TRUE(editor->Modified());
    editor->Undo();
    EXPECT_EQ(editor->Text(), text);
    // Undoing back to the loaded text also clears the modified state, and nothing is left to undo:
    // all 400 replacements were one step.
    EXPECT_FALSE(editor->Modified());
    EXPECT_FALSE(editor->CanUndo());
    editor->Redo();
    EXPECT_EQ(editor->Lines()[0], "w other w");
    // Only one occurrence without the all bit, and the next search goes on after it.
    editor->SetText("x x x");
    EXPECT_EQ(editor->SearchReplace("x", "yy", ssoReplace | ssoEntireScope), 1);
    EXPECT_EQ(editor->Text(), "yy x x");
    // Without a replace bit this is a plain search. It goes on behind the inserted "yy", so it
    // finds the "x" at column 4.
    EXPECT_EQ(editor->SearchReplace("x", "", 0), 1);
    EXPECT_EQ(editor->BlockBegin(), (Point{4, 1}));
    editor->SetReadOnly(true);
    // A read-only editor reports 0 replacements rather than the 3 letters "x" or "y" count would
    // suggest; the two remaining "x" stay.
    EXPECT_EQ(editor->SearchReplace("x", "z", ssoReplaceAll | ssoEntireScope), 0);
    EXPECT_EQ(editor->Text(), "yy x x");
}

TEST_F(SynEditSearchGui, ThreeCaretsTypeAtOnceAndEscapeLeavesOne)
{
    editor->SetText("alpha\nbeta\ngamma\n");
    Mouse(CellPoint(1, 1), 0);
    Mouse(CellPoint(1, 1), MOUSEEVENTF_LEFTDOWN);
    Mouse(CellPoint(1, 1), MOUSEEVENTF_LEFTUP);
    // Wine takes the modifiers' state from the X server after a click, where synthesised keys are
    // up: Ctrl goes down again for each click.
    for (int line : {2, 3})
    {
        Send(VK_CONTROL, true);
        Mouse(CellPoint(3, line), MOUSEEVENTF_LEFTDOWN);
        Mouse(CellPoint(3, line), MOUSEEVENTF_LEFTUP);
        Send(VK_CONTROL, false);
        Pump();
    }
    // The texts below only make sense with three carets, so the test stops here otherwise.
    ASSERT_EQ(editor->CaretCount(), 3);
    Type("xy");
    EXPECT_EQ(editor->Text(), "xyalpha\nbexyta\ngaxymma\n");
    Press(VK_BACK);
    EXPECT_EQ(editor->Text(), "xalpha\nbexta\ngaxmma\n");
    // Each key is one step for all carets.
    Press('Z', {VK_CONTROL});
    EXPECT_EQ(editor->Text(), "xyalpha\nbexyta\ngaxymma\n");
    Press('Z', {VK_CONTROL});
    EXPECT_EQ(editor->Text(), "xalpha\nbexta\ngaxmma\n");
    // Three undos take back Backspace, "y" and "x" in turn; typed letters are not merged into one
    // step.
    Press('Z', {VK_CONTROL});
    EXPECT_EQ(editor->Text(), "alpha\nbeta\ngamma\n");
    editor->AddCaret({5, 1});
    EXPECT_GE(editor->CaretCount(), 2);
    Press(VK_ESCAPE);
    EXPECT_EQ(editor->CaretCount(), 1);
    // Escape is used up by dropping the extra carets and does not close the form.
    EXPECT_TRUE(form.Visible());
}

} // namespace
} // namespace framework
