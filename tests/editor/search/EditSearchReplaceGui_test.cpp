// The search and replace dialog under Wine, over the editor control: what the selection and the caret
// propose, OK running the search, Cancel changing nothing, the history flag values, misses in both
// directions with their box, a bad regular expression's message, and a replace asking per occurrence.
#include "controls/DialogScript.h"
#include "editor/search/EditSearchReplace.h"
#include "platform/framework/editor/SynEditFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace editor::search
{
namespace
{

using controls::testing_support::ButtonOf;
using controls::testing_support::DialogScript;
using controls::testing_support::OpenForm;
using controls::testing_support::PostClick;

// GoogleTest makes a new fixture object per test, so options and histories start empty. Within a
// test they carry over from one Run to the next, because the dialog reads and updates these same
// members.
class EditSearchReplaceGui : public framework::testing_support::SynEditFixture
{
protected:
    void SetUp() override
    {
        SynEditFixture::SetUp();
        controls::InstallDialogs();
    }
    // Shows the dialog and runs `act` on it once it is up (act ends it: OK or Cancel); then the boxes
    // that `boxes` answers, each seen with its text.
    bool Run(TSearchDialogMode mode, const std::function<void(TfrmEditSearchReplace&)>& act,
             std::vector<std::string>* boxes = nullptr)
    {
        DialogScript script;
        script.Then(
            [&]
            {
                // Returning false says that the form isn't up yet, so the step isn't done;
                // returning true lets the script go on to the next one.
                TfrmEditSearchReplace* dialog = OpenForm<TfrmEditSearchReplace>();
                if (!dialog)
                    return false;
                act(*dialog);
                return true;
            });
        if (boxes)
        {
            script.Then(
                [boxes]
                {
                    controls::TfrmMsg* box = OpenForm<controls::TfrmMsg>();
                    if (!box)
                        return false;
                    // The text is taken before the click that closes the box.
                    boxes->push_back(box->lblMsg->Caption());
                    PostClick(*ButtonOf(*box, filesources::msmbOK));
                    return true;
                });
        }
        // The script has to be running before the dialog is shown, since the call below comes back
        // after the dialog has ended.
        script.Start();
        ShowSearchReplaceDialog(&form, *editor, mode, options, histories, findWordAtCursor);
        Pump();
        // False if a step was left over, for instance when an expected message box did not appear.
        // Asserting on Run thus also checks that the boxes came up.
        return script.Finished();
    }
    // Static, so that it can be passed to Run as `act` when a test has nothing to fill in.
    static void Ok(TfrmEditSearchReplace& dialog) { PostClick(*dialog.btnOK); }
    static void Cancel(TfrmEditSearchReplace& dialog) { PostClick(*dialog.btnCancel); }

    TEditSearchOptions options;
    config::THistories histories;
    bool findWordAtCursor = true;
};

TEST_F(EditSearchReplaceGui, TheSelectionAndTheCaretProposeTheSearch)
{
    editor->SetText("one two\nthree four\n");
    options = {"stored", "", 0};
    // Two lines selected: the search stays within them and keeps its text.
    editor->SetBlockBegin({5, 1});
    editor->SetBlockEnd({3, 2});
    // Starts at the opposite of the expected value, so the check can't pass without the dialog
    // having been seen.
    bool selectedOnly = false;
    std::string text;
    ASSERT_TRUE(Run(TSearchDialogMode::Search,
                    [&](TfrmEditSearchReplace& dialog)
                    {
                        selectedOnly = dialog.cbSearchSelectedOnly->Checked();
                        text = dialog.cbSearchText->Text();
                        Cancel(dialog);
                    }));
    EXPECT_TRUE(selectedOnly);
    EXPECT_EQ(text, "stored");
    // Cancel leaves the options and the histories as they were.
    EXPECT_EQ(options.SearchText, "stored");
    EXPECT_EQ(options.Flags, 0u);
    EXPECT_TRUE(histories[config::HistoryKind::SearchText].empty());

    // Within a line the selection is the text.
    editor->SetBlockBegin({7, 2});
    editor->SetBlockEnd({11, 2});
    ASSERT_TRUE(Run(TSearchDialogMode::Search,
                    [&](TfrmEditSearchReplace& dialog)
                    {
                        text = dialog.cbSearchText->Text();
                        Cancel(dialog);
                    }));
    EXPECT_EQ(text, "four");

    // No selection: the word at the caret, when FindWordAtCursor is on.
    editor->SetLogicalCaretXY({2, 1});
    ASSERT_TRUE(Run(TSearchDialogMode::Search,
                    [&](TfrmEditSearchReplace& dialog)
                    {
                        text = dialog.cbSearchText->Text();
                        Cancel(dialog);
                    }));
    EXPECT_EQ(text, "one");
    // With neither a selection nor the word at the caret to propose, the stored text comes up. It
    // is still "stored" because the runs above were cancelled.
    findWordAtCursor = false;
    ASSERT_TRUE(Run(TSearchDialogMode::Search,
                    [&](TfrmEditSearchReplace& dialog)
                    {
                        text = dialog.cbSearchText->Text();
                        Cancel(dialog);
                    }));
    EXPECT_EQ(text, "stored");
}

TEST_F(EditSearchReplaceGui, OkSearchesAndKeepsTheHistoryWithItsFlags)
{
    editor->SetText("abc def abc\n");
    findWordAtCursor = false;
    // The history tag adds up the two choices: 1 for case sensitive and 2 for regular expression,
    // hence 3 for both.
    const struct
    {
        bool caseSensitive;
        bool regularExpression;
        int64_t flag;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
    for (const auto& c : cases)
    {
        // The round before left "def" selected, so each round begins again from the start of the
        // text.
        editor->SetLogicalCaretXY({1, 1});
        options = {"def", "", sfEntireScope};
        // A variable outside the fixture, which the search clears; it is set anew so that the
        // check below means something in each round.
        FirstTextSearch = true;
        ASSERT_TRUE(Run(TSearchDialogMode::Search,
                        [&](TfrmEditSearchReplace& dialog)
                        {
                            dialog.cbSearchCaseSensitive->SetChecked(c.caseSensitive);
                            dialog.cbSearchRegExp->SetChecked(c.regularExpression);
                            Ok(dialog);
                        }));
        EXPECT_EQ(editor->SelText(), "def");
        EXPECT_EQ(options.Flags & sfEntireScope, 0u);
        EXPECT_EQ((options.Flags & sfMatchCase) != 0, c.caseSensitive);
        EXPECT_FALSE(FirstTextSearch);
        const config::THistoryList& history = histories[config::HistoryKind::SearchText];
        ASSERT_FALSE(history.empty());
        EXPECT_EQ(history.front().text, "def");
        EXPECT_EQ(history.front().tag, c.flag);
        // The same text is searched four times and remains one entry, whose tag follows the latest
        // search: 0, 1, 2, then 3.
        EXPECT_EQ(history.size(), 1u);
    }
}

TEST_F(EditSearchReplaceGui, AMissSaysSoAndLeavesTheCaretBeforeOrAfterTheSelection)
{
    editor->SetText("xyz xyz xyz\n");
    findWordAtCursor = false;
    for (bool backwards : {true, false})
    {
        // Selects the middle "xyz", columns 5 to 8. After the miss the selection is gone and the
        // caret stands at 5 when searching backwards, at 8 when searching forwards.
        editor->SetBlockBegin({5, 1});
        editor->SetBlockEnd({8, 1});
        options = {"", "", backwards ? sfBackwards : 0u};
        std::vector<std::string> boxes;
        // The selection within a line is proposed; the search is for another text.
        ASSERT_TRUE(Run(
            TSearchDialogMode::Search,
            [](TfrmEditSearchReplace& dialog)
            {
                dialog.cbSearchText->SetText("abc");
                Ok(dialog);
            },
            &boxes));
        EXPECT_EQ(boxes, std::vector<std::string>{"\"abc\" not found!"});
        EXPECT_EQ(editor->LogicalCaretXY().x, backwards ? 5 : 8) << backwards;
        EXPECT_FALSE(editor->SelAvail());
        // The text entered is kept in the options even though nothing was found.
        EXPECT_EQ(options.SearchText, "abc");
    }
}

TEST_F(EditSearchReplaceGui, ABadRegularExpressionShowsItsMessageAndChangesNothing)
{
    editor->SetText("a(b\n");
    findWordAtCursor = false;
    // The pattern comes in through the options, so clicking OK without typing is enough to run it.
    options = {"(", "x", sfRegExpr | sfEntireScope};
    std::vector<std::string> boxes;
    ASSERT_TRUE(Run(TSearchDialogMode::Replace, Ok, &boxes));
    ASSERT_EQ(boxes.size(), 1u);
    // Matches a part common to "parenthesis" and "parentheses", so the test doesn't depend on the
    // full wording.
    EXPECT_NE(boxes[0].find("parenthes"), std::string::npos) << boxes[0];
    EXPECT_EQ(editor->Text(), "a(b\n");
}

TEST_F(EditSearchReplaceGui, AReplaceAsksForEveryOccurrence)
{
    editor->SetText("a a a\n");
    findWordAtCursor = false;
    int asked = 0;
    editor->onReplaceText = [&](framework::TSynEdit&, const std::string&, const std::string&, int, int,
                                framework::TSynReplaceAction& action)
    {
        ++asked;
        // Skipping just the second occurrence turns "a a a" into "b a b", which shows that a skip
        // neither ends the run nor keeps the third from being asked about.
        action = asked == 2 ? framework::TSynReplaceAction::raSkip : framework::TSynReplaceAction::raReplace;
    };
    options = {"a", "b", sfEntireScope};
    ASSERT_TRUE(Run(TSearchDialogMode::Replace, Ok));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(editor->Text(), "b a b\n");
    EXPECT_EQ(histories[config::HistoryKind::ReplaceText].front().text, "b");
    // Mode 2 has no replace: the same options only search.
    asked = 0;
    // Set again because a run with OK clears sfEntireScope. The text still has an "a" to find, so
    // the absence of a question comes from the mode and not from a miss.
    options = {"a", "b", sfEntireScope};
    editor->SetLogicalCaretXY({1, 1});
    ASSERT_TRUE(Run(TSearchDialogMode::SearchOnly,
                    [](TfrmEditSearchReplace& dialog)
                    {
                        EXPECT_FALSE(dialog.lblReplaceWith->Visible());
                        Ok(dialog);
                    }));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(editor->Text(), "b a b\n");
    // The handler refers to the local `asked`, while the editor belongs to the fixture and lives
    // on after this body.
    editor->onReplaceText = nullptr;
}

// The option pages' use: two texts and the choices the input bits enable, nothing run.
TEST_F(EditSearchReplaceGui, GetSearchReplaceStringsTakesTheCaptionsForEmptyTexts)
{
    // Like Run, but for the other entry point. The histories are local, so each call starts with
    // the one older search text and no replace texts.
    const auto ask = [&](std::string& search, std::string& replace, std::uint32_t& bits,
                         const std::function<void(TfrmEditSearchReplace&)>& act)
    {
        DialogScript script;
        script.Then(
            [&]
            {
                TfrmEditSearchReplace* dialog = OpenForm<TfrmEditSearchReplace>();
                if (!dialog)
                    return false;
                act(*dialog);
                return true;
            });
        script.Start();
        config::THistoryList searchHistory{{"older", 0}};
        config::THistoryList replaceHistory;
        const bool result =
            GetSearchReplaceStrings(&form, 1 | 4096, search, replace, bits, searchHistory, replaceHistory);
        EXPECT_TRUE(script.Finished());
        return result;
    };
    std::string search;
    std::string replace;
    // Starts at a value that isn't expected back, so the later check for 0 proves that cancelling
    // writes the bits. The two texts are likewise replaced by the captions on Cancel.
    std::uint32_t bits = 99;
    bool caseEnabled = false;
    bool wholeWordsEnabled = true;
    EXPECT_FALSE(ask(search, replace, bits,
                     [&](TfrmEditSearchReplace& dialog)
                     {
                         caseEnabled = dialog.cbSearchCaseSensitive->Enabled();
                         wholeWordsEnabled = dialog.cbSearchWholeWords->Enabled();
                         Cancel(dialog);
                     }));
    EXPECT_TRUE(caseEnabled);
    EXPECT_FALSE(wholeWordsEnabled);
    EXPECT_EQ(search, "Search");
    EXPECT_EQ(replace, "Replace");
    EXPECT_EQ(bits, 0u);
    search.clear();
    replace.clear();
    EXPECT_TRUE(ask(search, replace, bits,
                    [](TfrmEditSearchReplace& dialog)
                    {
                        dialog.cbSearchCaseSensitive->SetChecked(false);
                        Ok(dialog);
                    }));
    EXPECT_EQ(search, "Search");
    EXPECT_EQ(replace, "Replace");
    // The result isn't a copy of the input: 1 | 4096 went in, and with the case box unticked 2 |
    // 4096 comes back.
    EXPECT_EQ(bits, 2u | 4096);
    // Equal texts make the call return false although OK was clicked, so the caller can't tell
    // this from Cancel by the result alone.
    search = "same";
    replace = "same";
    EXPECT_FALSE(ask(search, replace, bits, Ok));
}

} // namespace
} // namespace editor::search
