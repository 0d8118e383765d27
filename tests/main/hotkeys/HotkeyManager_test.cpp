/*
 * Checks the hot-key list by itself, without windows or files: which additions it takes or
 * refuses, how a whole group of bindings goes in, what its change callback reports, and how forms
 * and controls are found by name. Each test builds its own lists, so no state passes from one to
 * the next. A refused addition shows as a null result or as a count that stays the same.
 */
#include "main/hotkeys/HotkeyManager.h"

#include <gtest/gtest.h>

namespace hotkeys
{
namespace
{

TEST(HotkeysTest, AddIfNotExistsLeavesTakenCommandsAndOverlappingSequencesAlone)
{
    struct Case
    {
        TStringArray shortcuts;
        std::string command;
        bool added;
    };
    const Case cases[] = {
        {{"Ctrl+K"}, "cm_New", false},                // begins the sequence Ctrl+K, Ctrl+C
        {{"Ctrl+K", "Ctrl+C", "X"}, "cm_New", false}, // begins with it
        {{"Ctrl+K", "Ctrl+D"}, "cm_New", true},       // parts company after the first key
        {{"F6"}, "cm_Copy", false},                   // the command has a key already
        {{"F6"}, "cm_New", true},                     //
        {{"Shift+F5"}, "cm_New", true},               // texts compare exactly
        {{}, "cm_New", false},                        //
        {{"F7"}, "", false},                          //
    };
    for (const Case& c : cases)
    {
        THotkeys hotkeys;
        hotkeys.Add({"Ctrl+K", "Ctrl+C"}, {}, "cm_CopyNames");
        hotkeys.Add({"F5"}, {}, "cm_Copy");
        THotkey* hotkey = hotkeys.AddIfNotExists(c.shortcuts, {"a=1"}, c.command);
        // The case number comes from the distance between pointers, which works because c refers
        // into the array and is not a copy.
        EXPECT_EQ(hotkey != nullptr, c.added) << "case " << (&c - cases);
        EXPECT_EQ(hotkeys.Count(), c.added ? 3u : 2u);
        if (hotkey != nullptr)
        {
            EXPECT_TRUE(hotkey->SameParams({"a=1"}));
        }
    }
}

TEST(HotkeysTest, AddAllAddsOnlyForAFreeCommandOrOneBoundExactlyTheOldWay)
{
    const std::vector<THotkeyBinding> bindings{{{"Ctrl+A"}, {}}, {{"Ctrl+Num+"}, {}}, {{"F2"}, {"x=1"}}};

    THotkeys fresh;
    fresh.Add({"F2"}, {}, "cm_Other");
    fresh.AddAllIfNotExists(bindings, "cm_MarkAll");
    ASSERT_EQ(fresh.Count(), 3u); // F2 is taken, the others are added in order
    EXPECT_TRUE(fresh[1].SameShortcuts({"Ctrl+A"}));
    EXPECT_TRUE(fresh[2].SameShortcuts({"Ctrl+Num+"}));
    // The command has keys by now, so even the free F3 is refused.
    fresh.AddAllIfNotExists({{{"F3"}, {}}}, "cm_MarkAll");
    EXPECT_EQ(fresh.Find({"F3"}), nullptr);

    THotkeys old;
    old.Add({"Ctrl+A"}, {}, "cm_MarkAll");
    old.AddAllIfOnlyOld(bindings, {"Ctrl+A"}, {}, "cm_MarkAll");
    // Ctrl+A is there already and is not doubled: 1 + 2 = 3.
    EXPECT_EQ(old.Count(), 3u);
    EXPECT_EQ(old.FindByCommand("cm_MarkAll"), &old[0]); // the old one stays first

    THotkeys changed;
    // The key is the old one but the parameter is not, so the binding counts as changed and the
    // group stays out.
    changed.Add({"Ctrl+A"}, {"mode=1"}, "cm_MarkAll");
    changed.AddAllIfOnlyOld(bindings, {"Ctrl+A"}, {}, "cm_MarkAll");
    EXPECT_EQ(changed.Count(), 1u);
}

TEST(HotkeysTest, ChangesAreReportedAndRemovalClearsThePointer)
{
    THotkeys hotkeys;
    std::vector<std::pair<std::string, THotkeyOperation>> events;
    hotkeys.OnChanged = [&events](THotkey& hotkey, THotkeyOperation operation)
    { events.emplace_back(hotkey.Command, operation); };
    hotkeys.Add({"F1"}, {}, "cm_A");
    THotkey* second = hotkeys.AddKeyIfNotExists('C', foundation::ssCtrl | foundation::ssShift, "cm_B", "p=1");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->SameShortcuts({"Ctrl+Shift+C"}));
    EXPECT_TRUE(second->SameParams({"p=1"}));
    hotkeys.UpdateHotkey(*second);
    hotkeys.Remove(second);
    EXPECT_EQ(second, nullptr);
    hotkeys.Clear();
    // cm_B was removed before Clear, so Clear reports cm_A alone. The order of the events is part
    // of the check.
    const std::vector<std::pair<std::string, THotkeyOperation>> expected{
        {"cm_A", hopAdd}, {"cm_B", hopAdd}, {"cm_B", hopUpdate}, {"cm_B", hopRemove}, {"cm_A", hopClear}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(hotkeys.Count(), 0u);
}

TEST(HotkeysTest, HoldersAreFoundWithoutRegardToAsciiCase)
{
    THMForms forms;
    THMForm& main = forms.FindOrCreate("Main");
    // Asking again in another case must return the same object and not add one, hence the count of
    // 1 at the end.
    EXPECT_EQ(&forms.FindOrCreate("main"), &main);
    EXPECT_EQ(forms.Find("MAIN"), &main);
    EXPECT_EQ(forms.Find("Viewer"), nullptr);
    THMControl& panel = main.Controls.FindOrCreate("Files Panel");
    EXPECT_EQ(main.Controls.Find("files panel"), &panel);
    EXPECT_EQ(forms.Count(), 1u);
}

} // namespace
} // namespace hotkeys
