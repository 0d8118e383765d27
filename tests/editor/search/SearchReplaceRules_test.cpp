// The search dialog's rules as tables: options to controls and back for every bit and mode, the
// selection's share, the flags of a repeated search, and the option pairs and texts of
// GetSearchReplaceStrings.
#include "editor/search/SearchReplaceRules.h"

#include <gtest/gtest.h>

namespace editor::search
{
namespace
{

TEST(SearchReplaceRules, EveryOptionBitToItsControlAndBack)
{
    const struct
    {
        std::uint32_t bit;
        TOptionBox TSearchDialogState::*box; // null: the direction
    } bits[] = {{1, &TSearchDialogState::caseSensitive},
                {2, &TSearchDialogState::wholeWords},
                {4, nullptr},
                {16, &TSearchDialogState::selectedOnly},
                {512, &TSearchDialogState::regularExpression},
                {1024, &TSearchDialogState::multiLine}};
    for (TSearchDialogMode mode :
         {TSearchDialogMode::Search, TSearchDialogMode::Replace, TSearchDialogMode::SearchOnly})
    {
        for (const auto& b : bits)
        {
            // Entire scope set, so that only the bit under test is on besides it.
            const TEditSearchOptions options{"find", "put", b.bit | sfEntireScope};
            const TSearchDialogState state = OptionsToControls(options, mode);
            EXPECT_EQ(b.box ? (state.*b.box).checked : state.backward, true) << b.bit;
            EXPECT_FALSE(state.fromCursor.checked);
            const TEditSearchOptions back = ControlsToOptions(state);
            EXPECT_EQ(back.Flags, options.Flags) << b.bit;
            EXPECT_EQ(back.SearchText, "find");
            EXPECT_EQ(back.ReplaceText, "put");
        }
        // Bit 8 clear: the search starts at the caret.
        const TSearchDialogState fromCaret = OptionsToControls({"", "", 0}, mode);
        EXPECT_TRUE(fromCaret.fromCursor.checked);
        EXPECT_EQ(ControlsToOptions(fromCaret).Flags, 0u);
        // The replace bits never come from the dialog: a replace is the run's, not the options'.
        const TSearchDialogState all = OptionsToControls({"a", "b", 0xFFFFFFFF}, mode);
        EXPECT_EQ(ControlsToOptions(all).Flags, 1u | 2 | 4 | 8 | 16 | 512 | 1024);
    }
}

TEST(SearchReplaceRules, ModesShowTheReplaceControls)
{
    const struct
    {
        TSearchDialogMode mode;
        bool shown;
        bool checked;
        const char* caption;
    } modes[] = {{TSearchDialogMode::Search, true, false, "Search"},
                 {TSearchDialogMode::Replace, true, true, "Replace"},
                 {TSearchDialogMode::SearchOnly, false, false, "Search"}};
    for (const auto& m : modes)
    {
        const TSearchDialogState state = OptionsToControls({}, m.mode);
        EXPECT_EQ(state.replaceShown, m.shown);
        EXPECT_EQ(state.replaceChecked, m.checked);
        EXPECT_EQ(state.replaceTextEnabled, m.checked);
        EXPECT_EQ(state.caption, m.caption);
    }
    EXPECT_EQ(SearchDialogCaption(true), "Replace");
}

TEST(SearchReplaceRules, TheSelectionAndTheCaretGiveTheSearch)
{
    const TEditSearchOptions stored{"stored", "r", sfMatchCase};
    const struct
    {
        TEditorSelection selection;
        bool findWordAtCursor;
        const char* text;
        std::uint32_t flags;
    } cases[] = {
        {{true, false, "one\ntwo", "w"}, true, "stored", sfMatchCase | sfSelectedOnly},
        {{false, true, "picked", "w"}, true, "picked", sfMatchCase},
        {{false, false, "", "word"}, true, "word", sfMatchCase},
        {{false, false, "", "word"}, false, "stored", sfMatchCase},
    };
    for (const auto& c : cases)
    {
        const TEditSearchOptions options = OptionsForSelection(stored, c.selection, c.findWordAtCursor);
        EXPECT_EQ(options.SearchText, c.text);
        EXPECT_EQ(options.Flags, c.flags);
        EXPECT_EQ(options.ReplaceText, "r");
    }
}

TEST(SearchReplaceRules, RunFlagsHistoryValuesAndTheMissText)
{
    EXPECT_EQ(SearchRunFlags(sfMatchCase | sfBackwards, false, false), sfMatchCase);
    EXPECT_EQ(SearchRunFlags(sfMatchCase, false, true), sfMatchCase | sfBackwards);
    EXPECT_EQ(SearchRunFlags(sfRegExpr, true, false), sfRegExpr | 32 | 64 | 128);
    EXPECT_EQ(HistoryFlagValue(false, false), 0);
    EXPECT_EQ(HistoryFlagValue(true, false), 1);
    EXPECT_EQ(HistoryFlagValue(false, true), 2);
    EXPECT_EQ(HistoryFlagValue(true, true), 3);
    EXPECT_EQ(NotFoundText("abc"), "\"abc\" not found!");
}

TEST(SearchReplaceRules, StringsDialogPairsAndTexts)
{
    // Bits 1 and 4096 only: the case box checked, the direction backward; nothing else enabled.
    TSearchDialogState state = StringsToControls(1 | 4096, "a", "b");
    EXPECT_EQ(state.caseSensitive, (TOptionBox{true, true}));
    for (const TOptionBox* box :
         {&state.wholeWords, &state.selectedOnly, &state.fromCursor, &state.regularExpression, &state.multiLine})
        EXPECT_FALSE(box->enabled);
    EXPECT_TRUE(state.directionEnabled);
    EXPECT_TRUE(state.backward);
    state.caseSensitive.checked = false;
    EXPECT_EQ(ControlsToStringBits(state), 2u | 4096);
    state.backward = false;
    EXPECT_EQ(ControlsToStringBits(state), 2u | 2048);

    // Each pair, lower bit checked, upper bit enabled and unchecked.
    for (std::uint32_t lower : {1u, 4u, 16u, 64u, 256u})
    {
        EXPECT_EQ(ControlsToStringBits(StringsToControls(lower, "a", "b")), lower);
        EXPECT_EQ(ControlsToStringBits(StringsToControls(lower * 2, "a", "b")), lower * 2);
    }
    EXPECT_TRUE(StringsToControls(512, "a", "b").multiLine.enabled);
    EXPECT_FALSE(StringsToControls(0, "a", "b").directionEnabled);
    EXPECT_EQ(ControlsToStringBits(StringsToControls(0, "a", "b")), 0u);

    // Two empty texts take the captions, which then make a replacement.
    const TSearchDialogState empty = StringsToControls(0, "", "");
    EXPECT_EQ(empty.searchText, "Search");
    EXPECT_EQ(empty.replaceText, "Replace");
    EXPECT_TRUE(StringsMakeAReplacement(empty.searchText, empty.replaceText));
    EXPECT_FALSE(StringsMakeAReplacement("same", "same"));
    EXPECT_FALSE(StringsMakeAReplacement("", "x"));
}

} // namespace
} // namespace editor::search
