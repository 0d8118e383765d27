/*
 * Checks the rules behind the hot-key options without opening a window: sorting and filtering key
 * texts, building command rows, finding conflicts, storing a hot key and pairing the delete keys.
 * Most tests build a small form or list, call one rule and look at what it returned or changed.
 * Where it matters which keys type a character, a fixture installs a fake keyboard layout for the
 * duration of the test. Questions to the user go to scripted answers, which also record what was
 * asked.
 */
#include "options/HotkeysRules.h"

#include <gtest/gtest.h>

#include <deque>

namespace options
{
namespace
{

using hotkeys::THMForm;
using hotkeys::THotkey;

// Letters type their lower-case letter, with Shift the capital; nothing else types.
class LettersLayout final : public foundation::IKeyboardLayout
{
public:
    // The high bit marks a key as held, in the stored byte as in the returned word.
    uint16_t KeyState(uint8_t key) const override { return (keys[key] & 0x80) != 0 ? 0x8000 : 0; }
    bool MouseButtonsSwapped() const override { return false; }
    foundation::TKeyboardState KeyboardState() const override { return keys; }
    std::u16string ToUnicode(uint8_t key, const foundation::TKeyboardState& state) const override
    {
        // Space (0x20) lies below 'A' and F1 (0x70) above 'Z', so neither types here. Ctrl
        // silences the letters too, while Alt is not looked at.
        if (key < 'A' || key > 'Z' || (state[foundation::vk::kControl] & 0x80) != 0)
            return u"";
        const bool shift = (state[foundation::vk::kShift] & 0x80) != 0;
        // Key codes equal the capitals, so 'A' gives "A" with Shift and 'A' - 'A' + 'a', that is
        // "a", without.
        return std::u16string(1, static_cast<char16_t>(shift ? key : key - 'A' + 'a'));
    }
    bool DetectAltGr() const override { return false; }

    // Zero throughout, so no key counts as held unless a test sets one.
    foundation::TKeyboardState keys{};
};

class HotkeysRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The layout goes in first, as InitKeyboard is to work with the fake one.
        foundation::SetKeyboardLayout(&layout);
        foundation::InitKeyboard();
    }
    void TearDown() override
    {
        // The layout is a member and dies with the fixture, so its pointer is withdrawn and the
        // keyboard set up again before that.
        foundation::SetKeyboardLayout(nullptr);
        foundation::InitKeyboard();
    }

    LettersLayout layout;
};

TEST(HotkeySortKeyTest, OrdersFunctionKeysModifiersAndNamedKeys)
{
    // Function keys lead, each group of modifiers in turn, and the other keys follow. Comparing
    // neighbours is enough to check the whole order.
    const char* const ordered[] = {"F5",          "F10",           "Alt+F1",       "Ctrl+F2",  "Shift+F3",
                                   "Ctrl+Alt+F1", "Ctrl+Shift+F1", "Shift+Alt+F1", "A",        "Tab",
                                   "Alt+A",       "Ctrl++",        "Ctrl+A",       "Ctrl+Del", "Shift+Del"};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i)
        EXPECT_LT(CompareHotkeysTexts(ordered[i], ordered[i + 1]), 0) << ordered[i] << " < " << ordered[i + 1];
    // The number is padded to two digits; as plain text "F10" would come before "F5".
    EXPECT_EQ(HotkeySortKey("F5"), "0001F05");
    // A plus that is itself the key becomes a comma, which sorts before the letters, so Ctrl++
    // precedes Ctrl+A.
    EXPECT_EQ(HotkeySortKey("Ctrl++"), "0260,");
    // Only the first hot key of a joined text decides the order.
    EXPECT_EQ(HotkeySortKey("Ctrl+A;F5"), "0260A");
    EXPECT_EQ(CompareHotkeysTexts("ctrl+a", "Ctrl+A"), 0);
}

TEST(CommandRowsTest, CompareKeepsKeylessRowsLastAndBreaksTiesByTheOtherColumn)
{
    const TCommandRow copy{"cm_Copy", "F5", ""}, copyLower{"cm_copy", "Alt+F1", ""}, view{"cm_View", "", ""},
        about{"cm_About", "", ""}, exit{"cm_Exit", "Alt+X", ""};
    std::vector<TCommandRow> rows = {view, exit, about, copy, copyLower};
    // Column 1 orders by keys: F5, Alt+F1, Alt+X. The two rows without keys tie there, so their
    // names decide and cm_About precedes cm_View.
    SortCommandRows(rows, 1);
    std::vector<std::string> names;
    for (const TCommandRow& row : rows)
        names.push_back(row.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"cm_Copy", "cm_copy", "cm_Exit", "cm_About", "cm_View"}));
    // Names equal but for case are ordered by their keys.
    EXPECT_LT(CompareCommandRows(copy, copyLower, 0), 0);
    EXPECT_LT(CompareCommandRows(copyLower, view, 0), 0);
    // By name cm_About would come first; in the key column a row without keys goes last.
    EXPECT_LT(CompareCommandRows(copy, about, 1), 0);
}

TEST(HotkeysToTextTest, JoinsSequencesDropsDuplicatesAndSorts)
{
    // The entry called again has the keys of f5 but other parameters. The text shows keys only, so
    // F5 must appear once.
    const THotkey f5{{"F5"}, "cm_Copy", {}}, ctrlA{{"Ctrl+A"}, "cm_Copy", {}}, again{{"F5"}, "cm_Copy", {"x"}},
        sequence{{"Ctrl+K", "Ctrl+C"}, "cm_Copy", {}};
    // A sequence sorts by its last key, with modifiers no class names.
    EXPECT_EQ(HotkeysToText({&ctrlA, &f5, &again, &sequence}), "F5;Ctrl+K Ctrl+C;Ctrl+A");
    EXPECT_EQ(HotkeysToText({}), "");
}

TEST(HotkeysFilterTest, MatchesWholeModifierLettersAndKeyBeginnings)
{
    struct Case
    {
        const char* filter;
        const char* text;
        bool matches;
    };
    // A letter stands for a key, not for the start of a modifier: "a" finds ctrl+a but not alt+x,
    // and "ctrl+s" is not satisfied by the s of shift. Longer names match from their beginning, as
    // "del" does, and quotes ask for the text as written.
    const Case cases[] = {
        {"a", "ctrl+a", true},         {"a", "alt+x", false},
        {"ctrl+s", "ctrl+s;f2", true}, {"ctrl+s", "ctrl+shift+x", false},
        {"ctrl+s", "alt+s", false},    {"f", "f5", true},
        {"del", "shift+del", true},    {"\"ctrl+s\"", "ctrl+s", true},
        {"+", "ctrl+a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HotkeysTextMatches(c.text, SplitHotkeysFilter(c.filter)), c.matches) << c.filter << " / " << c.text;
    // Plus and space both separate, so the two in a row leave an empty part between them.
    EXPECT_EQ(SplitHotkeysFilter("ctrl+ s"), (TStringArray{"ctrl", "", "s"}));
}

TEST(CommandRowsTest, BuildFiltersByNameDescriptionOrKeysAndSplitsPerHotkeyInOrderTwo)
{
    THMForm form("Main");
    form.Hotkeys.Add({"Ctrl+A"}, {}, "cm_SelectEvery");
    form.Hotkeys.Add({"Alt+X"}, {}, "cm_Exit");
    form.Hotkeys.Add({"F5"}, {}, "cm_Copy");
    // The second key of cm_Copy sits in a control's list, so the rows below show whether both
    // lists are gathered.
    form.Controls.FindOrCreate("Files Panel").Hotkeys.Add({"Ctrl+C"}, {}, "cm_Copy");
    const TStringArray names = {"cm_Exit", "cm_Copy", "cm_SelectEvery", "cm_View"};
    const TStringArray descriptions = {"Exit", "Copy files", "Select every", "View"};
    const auto namesOf = [](const std::vector<TCommandRow>& rows)
    {
        TStringArray result;
        for (const TCommandRow& row : rows)
            result.push_back(row.Name + "=" + row.Hotkeys);
        return result;
    };
    // Neither the name nor the description of cm_SelectEvery contains an a; its key Ctrl+A makes
    // the match. The a of Alt in cm_Exit's key does not count.
    EXPECT_EQ(namesOf(BuildCommandRows(names, descriptions, &form, "a", 0)), (TStringArray{"cm_SelectEvery=Ctrl+A"}));
    // Letter case is ignored, and orders 0 and 1 join a command's keys into one row.
    EXPECT_EQ(namesOf(BuildCommandRows(names, descriptions, &form, "COPY", 1)), (TStringArray{"cm_Copy=F5;Ctrl+C"}));
    // Order 2 gives each hot key its own row, so cm_Copy appears twice, apart, each at the place
    // of its key. A command without keys still gets one row.
    EXPECT_EQ(namesOf(BuildCommandRows(names, descriptions, &form, "", 2)),
              (TStringArray{"cm_Copy=F5", "cm_Exit=Alt+X", "cm_SelectEvery=Ctrl+A", "cm_Copy=Ctrl+C", "cm_View="}));
    // Without a form the commands are still listed, with no keys.
    EXPECT_EQ(namesOf(BuildCommandRows(names, descriptions, nullptr, "", 0)),
              (TStringArray{"cm_Copy=", "cm_Exit=", "cm_SelectEvery=", "cm_View="}));
}

TEST(SetupNamesTest, TakeOnlyPlainFileNames)
{
    EXPECT_EQ(SetupNameOfFile("Work.SCF"), "Work");
    // The extension is removed repeatedly and in any letter case, so none is left in the name.
    EXPECT_EQ(SetupNameOfFile("a.scf.scf"), "a");
    for (const char* name : {"Work", "Work.scf", "Copy of shortcuts", "my.keys"})
        EXPECT_TRUE(IsPlainSetupName(name)) << name;
    // Refused are empty names, anything with a folder or drive part, Windows device names even
    // with an extension, characters that file names cannot hold, and a final dot or space, which
    // Windows would drop and so reach a different file.
    for (const char* name :
         {"",     ".scf",     "..\\x", "../x", "C:\\x", "C:x", "a\\b", "a/b",   "..",    "con",      "NUL.scf",
          "com1", "lpt9.txt", "a?b",   "a*",   "a\"b",  "a<b", "a|b",  "name.", "name ", "tab\tname"})
        EXPECT_FALSE(IsPlainSetupName(name)) << name;
}

TEST(HotkeyConflictsTest, ReportsOtherCommandsAndOtherParametersInTheCheckedLists)
{
    THMForm form("Main");
    form.Hotkeys.Add({"Ctrl+K", "Ctrl+C"}, {}, "cm_Copy");
    form.Hotkeys.Add({"F5"}, {"a=1"}, "cm_Copy");
    form.Controls.FindOrCreate("Command Line").Hotkeys.Add({"F5"}, {}, "cm_Exit");

    // Ctrl+K only begins the stored sequence. A conflict needs the whole sequence to be equal.
    EXPECT_EQ(CheckHotkeyConflicts(&form, THotkey{{"Ctrl+K"}, "cm_Move", {}}, {}, false).Count, 0);
    THotkeyConflicts sequence = CheckHotkeyConflicts(&form, THotkey{{"Ctrl+K", "Ctrl+C"}, "cm_Move", {}}, {}, false);
    EXPECT_EQ(sequence.Count, 1);
    EXPECT_EQ(sequence.Caption, "used for cm_Copy in Main");

    // The command is the same, so the parameters decide: none here against a=1 in the list. The
    // hint adds the stored ones on a line of their own.
    THotkeyConflicts params = CheckHotkeyConflicts(&form, THotkey{{"F5"}, "cm_Copy", {}}, {}, false);
    EXPECT_EQ(params.Caption, "used for this command but with different parameters");
    EXPECT_EQ(params.Hint, "used for this command but with different parameters:\r\n a=1");
    EXPECT_EQ(CheckHotkeyConflicts(&form, THotkey{{"F5"}, "cm_Copy", {"a=1"}}, {}, false).Count, 0);

    // A checked control replaces the form's list.
    EXPECT_EQ(CheckHotkeyConflicts(&form, THotkey{{"F5"}, "cm_Copy", {"a=1"}}, {"Command Line"}, false).Caption,
              "used for cm_Exit in Command Line");
    // With the last argument true the conflicting hot key is also removed, yet still counted. Only
    // the checked list is touched: the control loses its F5 and the form keeps both of its hot
    // keys.
    EXPECT_EQ(CheckHotkeyConflicts(&form, THotkey{{"F5"}, "cm_Copy", {}}, {"Command Line"}, true).Count, 1);
    EXPECT_EQ(form.Controls[0].Hotkeys.Count(), 0u);
    EXPECT_EQ(form.Hotkeys.Count(), 2u);
    EXPECT_EQ(CheckHotkeyConflicts(nullptr, THotkey{{"F5"}, "cm_Copy", {}}, {}, false).Count, 0);
}

TEST_F(HotkeysRulesTest, TypingConflictOnlyForKeysThatTypeUnderAnActiveCombination)
{
    // The first entry applies to a key alone or with Shift, the second to Alt.
    const config::TKeyTypingActions quickSearch = {2, 0, 0};
    EXPECT_EQ(TypingConflictAction('A', 0, quickSearch), "used for Quick Search in Keys");
    EXPECT_EQ(TypingConflictAction('A', foundation::ssShift, quickSearch), "used for Quick Search in Keys");
    EXPECT_EQ(TypingConflictAction('A', foundation::ssCtrl, quickSearch), "");
    EXPECT_EQ(TypingConflictAction(0x20, 0, quickSearch), "");
    EXPECT_EQ(TypingConflictAction(0x70, 0, quickSearch), ""); // F1 types nothing
    // The Alt entry is 0, so no action takes the key. The next check sets that entry to 3 and gets
    // Quick Filter.
    EXPECT_EQ(TypingConflictAction('A', foundation::ssAlt, quickSearch), "");
    EXPECT_EQ(TypingConflictAction('A', foundation::ssAlt, config::TKeyTypingActions{0, 3, 0}),
              "used for Quick Filter in Keys");
    EXPECT_EQ(TypingConflictAction('A', 0, config::TKeyTypingActions{}), "");
}

TEST(ApplyHotkeyTest, AddsEditsAndMovesBetweenFormAndControls)
{
    THMForm form("Main");
    form.Controls.FindOrCreate("Files Panel");
    form.Controls.FindOrCreate("Command Line");
    THotkey added{{"Ctrl+Alt+K"}, "cm_Copy", {}};
    // A null old hot key means adding, and with no control named it goes into the form's own list.
    ApplyHotkeyToForm(form, nullptr, added, {});
    ASSERT_EQ(form.Hotkeys.Count(), 1u);

    // Only the parameters change: the same hot key is updated in place.
    THotkey withParams{{"Ctrl+Alt+K"}, "cm_Copy", {"confirmation=0"}};
    ApplyHotkeyToForm(form, &added, withParams, {});
    ASSERT_EQ(form.Hotkeys.Count(), 1u);
    EXPECT_EQ(form.Hotkeys[0].Params, TStringArray{"confirmation=0"});

    // Checking a control moves the hot key there; unchecking it moves it back.
    ApplyHotkeyToForm(form, &withParams, withParams, {"Command Line"});
    // The hot key is moved, not copied: it leaves the form's list, and the control that was not
    // named stays empty.
    EXPECT_EQ(form.Hotkeys.Count(), 0u);
    EXPECT_EQ(form.Controls[0].Hotkeys.Count(), 0u);
    ASSERT_EQ(form.Controls[1].Hotkeys.Count(), 1u);
    ApplyHotkeyToForm(form, &withParams, withParams, {});
    EXPECT_EQ(form.Controls[1].Hotkeys.Count(), 0u);
    ASSERT_EQ(form.Hotkeys.Count(), 1u);

    // A new sequence in edit mode replaces the old keys.
    THotkey sequence{{"Ctrl+K", "Ctrl+C"}, "cm_Copy", {"confirmation=0"}};
    // The old hot key tells which entry to change, so the count stays at one although the keys
    // differ.
    ApplyHotkeyToForm(form, &withParams, sequence, {});
    ASSERT_EQ(form.Hotkeys.Count(), 1u);
    EXPECT_EQ(form.Hotkeys[0].Shortcuts, (TStringArray{"Ctrl+K", "Ctrl+C"}));

    // Adding keys the command already has updates that hot key instead of doubling it.
    ApplyHotkeyToForm(form, nullptr, THotkey{{"Ctrl+K", "Ctrl+C"}, "cm_Copy", {}}, {});
    ASSERT_EQ(form.Hotkeys.Count(), 1u);
    // The new parameters replace the old ones even when they are empty.
    EXPECT_TRUE(form.Hotkeys[0].Params.empty());
}

// Scripted answers, taken in order; running out of answers fails the test.
class ScriptedDialogs final : public IDeletePairingDialogs
{
public:
    // A warning has no answer to give, so it takes none from the script.
    void WarnSequence(const std::string& text) override { asked.push_back("warn: " + text); }
    bool AskChangeShortcut(const std::string& text) override { return Answer("change: " + text); }
    bool AskFixParameter(const std::string& text) override { return Answer("fix: " + text); }
    bool AskAddShortcut(const std::string& text) override { return Answer("add: " + text); }

    bool Answer(const std::string& text)
    {
        // Recorded before the script is checked, so an unexpected question also shows up in the
        // list.
        asked.push_back(text);
        if (answers.empty())
        {
            ADD_FAILURE() << "unexpected question " << text;
            // After the failure is noted the rule gets a no, which lets it finish.
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<bool> answers;
    std::vector<std::string> asked;
};

TEST_F(HotkeysRulesTest, DeletePairingAddsReversedPartners)
{
    struct Case
    {
        TStringArray params;
        bool useTrash;
        std::deque<bool> answers;
        TStringArray delParams;
        TStringArray partnerParams; // empty: no partner
    };
    // The first yes may go to rewriting an old parameter, the next to adding the partner. With the
    // trash in use "recycle" equals the setting and becomes trashcan=setting; without it the same
    // word is the opposite and becomes trashcan=reversesetting. The partner gets the other of the
    // two. Refusing the rewrite ends the matter: {false} holds one answer, so no question about a
    // partner may follow.
    const Case cases[] = {
        {{}, true, {true}, {}, {"trashcan=reversesetting"}},
        {{"recyclesettingrev"}, true, {true}, {"recyclesettingrev"}, {"trashcan=setting"}},
        {{"recycle"}, true, {true, true}, {"trashcan=setting"}, {"trashcan=reversesetting"}},
        {{"recycle"}, false, {true, true}, {"trashcan=reversesetting"}, {"trashcan=setting"}},
        {{"trashcan=off"}, true, {true, true}, {"trashcan=reversesetting"}, {"trashcan=setting"}},
        {{"recycle"}, true, {false}, {"recycle"}, {}},
        {{}, true, {false}, {}, {}},
    };
    for (const Case& c : cases)
    {
        hotkeys::THotkeys list;
        list.Add({"Del"}, c.params, "cm_Delete");
        ScriptedDialogs dialogs;
        dialogs.answers = c.answers;
        PairDeleteHotkeys(list, c.useTrash, dialogs);
        // Together with the failure on a missing answer this fixes the number of questions
        // exactly.
        EXPECT_TRUE(dialogs.answers.empty());
        EXPECT_EQ(list[0].Params, c.delParams);
        if (c.partnerParams.empty())
            EXPECT_EQ(list.Count(), 1u);
        else
        {
            ASSERT_EQ(list.Count(), 2u);
            EXPECT_EQ(list[1].Shortcuts, TStringArray{"Shift+Del"});
            EXPECT_EQ(list[1].Command, "cm_Delete");
            EXPECT_EQ(list[1].Params, c.partnerParams);
        }
    }
}

TEST_F(HotkeysRulesTest, DeletePairingWithATakenPartnerASequenceAndAPairProcessedOnce)
{
    hotkeys::THotkeys list;
    list.Add({"Del"}, {}, "cm_Delete");
    list.Add({"Shift+Del"}, {}, "cm_Wipe");
    ScriptedDialogs cancel;
    // One no leaves both hot keys as they were.
    cancel.answers = {false};
    PairDeleteHotkeys(list, true, cancel);
    EXPECT_EQ(list[0].Params, TStringArray{});
    EXPECT_EQ(list[1].Command, "cm_Wipe");
    EXPECT_EQ(cancel.asked.at(0), "change: For this setting to work with shortcut Del, shortcut Shift+Del must be "
                                  "assigned to cm_Delete but it is already assigned to cm_Wipe. Do you want to "
                                  "change it?");

    // Yes gives the partner to cm_Delete and it is made to delete the opposite way; it is not paired
    // again as a hot key of its own.
    ScriptedDialogs yes;
    yes.answers = {true};
    PairDeleteHotkeys(list, true, yes);
    EXPECT_EQ(yes.asked.size(), 1u);
    EXPECT_EQ(list[1].Command, "cm_Delete");
    EXPECT_EQ(list[1].Params, TStringArray{"trashcan=reversesetting"});

    // Without a mismatch nothing is asked.
    ScriptedDialogs none;
    // The two now differ in direction, so the pair is complete whatever the trash setting is.
    PairDeleteHotkeys(list, false, none);
    EXPECT_TRUE(none.asked.empty());

    hotkeys::THotkeys sequence;
    // A sequence gets a warning and no partner, even though it ends in Del.
    sequence.Add({"Ctrl+K", "Del"}, {}, "cm_Delete");
    ScriptedDialogs warn;
    PairDeleteHotkeys(sequence, true, warn);
    ASSERT_EQ(warn.asked.size(), 1u);
    EXPECT_TRUE(warn.asked[0].starts_with("warn: Shortcut Ctrl+K Del for cm_Delete is a sequence")) << warn.asked[0];
    EXPECT_EQ(sequence.Count(), 1u);
}

TEST(BufferSizeTest, KeepsThePreviousValueForTextsThatAreNoFittingNumber)
{
    struct Case
    {
        const char* text;
        int32_t bytes;
    };
    // The text counts kilobytes: 2097151 × 1024 = 2147482624 still fits 32 signed bits, while
    // 2097152 × 1024 = 2147483648 is one too many. Such a text, like zero, a negative number or a
    // word, gives back the previous 524288.
    const Case cases[] = {{"1024", 1048576},       {"abc", 524288},     {"0", 524288},           {"-5", 524288},
                          {"2097151", 2147482624}, {"2097152", 524288}, {"99999999999", 524288}, {"1", 1024}};
    for (const Case& c : cases)
        EXPECT_EQ(BufferSizeFromText(c.text, 524288), c.bytes) << c.text;
}

} // namespace
} // namespace options
