// The registry's tree, the order of the options tree, the filter's prefix rule and what closing a
// page does, apart from any window.
#include "options/OptionsRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace options
{
namespace
{

// The titles sort as Behaviors, Fonts, Zebra. The tests compare pages by these texts, so changing
// one can turn an alphabetical expectation round.
const foundation::ResourceString rsFonts{"test.fonts", "Fonts"};
const foundation::ResourceString rsBehaviors{"test.behaviors", "Behaviors"};
const foundation::ResourceString rsZebra{"test.zebra", "Zebra"};

// The language page and the extra page below share the title that sorts last. When they come first
// in the alphabetical order, it can only be because of their special place, not their title.
const TOptionsEditorClass kLanguage{.name = "TfrmOptionsLanguage", .title = &rsZebra};
const TOptionsEditorClass kFonts{.name = "TfrmOptionsFonts", .title = &rsFonts};
const TOptionsEditorClass kBehaviors{.name = "TfrmOptionsBehavior", .title = &rsBehaviors};
const TOptionsEditorClass kExtra{.name = "TfrmOptionsFilesViewsComplement", .title = &rsZebra};
// Both groups carry isEmpty. The registry test gives this one a page beneath it and leaves the
// next one without any, so the two differ only in that.
const TOptionsEditorClass kGroup{.name = "TOptionsToolsGroup", .title = &rsBehaviors, .isEmpty = true};
const TOptionsEditorClass kEmptyGroup{.name = "TOptionsOtherGroup", .title = &rsBehaviors, .isEmpty = true};

// Flattens a list into strings that show the nesting: a record with children becomes its name, a
// bracket, each child followed by a blank, and a closing bracket. Fonts holding Extra under a
// group therefore reads "Group(Fonts(Extra ) )", and the expected texts must keep those blanks.
std::vector<std::string> Names(const TOptionsEditorClassList& list)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < list.Count(); ++i)
    {
        std::string name(list.Item(i).EditorClass().name);
        if (list.Item(i).HasChildren())
        {
            name += "(";
            // ChildrenIfAny() is dereferenced only after HasChildren() has answered true for the
            // same record.
            for (const std::string& child : Names(*list.Item(i).ChildrenIfAny()))
                name += child + " ";
            name += ")";
        }
        names.push_back(name);
    }
    return names;
}

TEST(OptionsRegistry, PlacesPagesByTheirTreeNumbersAndDropsGroupsWithoutPages)
{
    // The number gives the parent: 2.1.1 goes under 2.1, which goes under 2. Group 3 has nothing
    // beneath it and drops out, so page 4 directly follows group 2 in the result.
    const TOptionsEditorPlace places[] = {
        {"1", &kLanguage},  {"2", &kGroup},      {"2.1", &kFonts},
        {"2.1.1", &kExtra}, {"3", &kEmptyGroup}, {"4", &kBehaviors},
    };
    TOptionsEditorClassList list;
    AddOptionsEditors(list, places);
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"TfrmOptionsLanguage",
                                        "TOptionsToolsGroup(TfrmOptionsFonts(TfrmOptionsFilesViewsComplement ) )",
                                        "TfrmOptionsBehavior"}));

    // No entry numbered 5 exists to hold 5.1, and that counts as a programming error instead of
    // being skipped.
    const TOptionsEditorPlace orphan[] = {{"5.1", &kFonts}};
    EXPECT_THROW(AddOptionsEditors(list, orphan), std::logic_error);
}

TEST(OptionsRegistry, ARecordHasChildrenOnlyWhenItsListHoldsOne)
{
    TOptionsEditorRec never(kFonts);
    EXPECT_FALSE(never.HasChildren());
    TOptionsEditorRec emptied(kFonts);
    // Asking for the child list without adding to it must not make the record look like a parent.
    emptied.Children();
    EXPECT_FALSE(emptied.HasChildren());
    // Add returns the record just added, not the one it was called on. The chain therefore builds
    // emptied > Extra > Language, which is why item 0 has a child of its own.
    emptied.Add(kExtra).Add(kLanguage);
    EXPECT_TRUE(emptied.HasChildren());
    EXPECT_TRUE(emptied.Children().Item(0).HasChildren());
}

// Orders by plain character values. Callers should look only at the sign of the result, since
// compare promises no particular magnitude.
int ByText(const std::string& a, const std::string& b)
{
    return a.compare(b);
}

// Each pair is checked both ways round, because a comparison that is not antisymmetric would give
// a sort no consistent order. The argument after the two indexes picks the order: 0 for
// registration, 1 for titles.
TEST(OptionsRules, TheTreeOrderIsTheRegistrysOrByTitleWithTwoPagesFirst)
{
    // Registration order: the indexes decide, whatever the titles.
    EXPECT_LT(CompareOptionsEditors(kFonts, 0, kBehaviors, 1, 0, &ByText), 0);
    EXPECT_GT(CompareOptionsEditors(kBehaviors, 1, kFonts, 0, 0, &ByText), 0);
    // Alphabetical: by title, both orders, except that the language and files-views extra pages lead.
    EXPECT_GT(CompareOptionsEditors(kFonts, 0, kBehaviors, 1, 1, &ByText), 0);
    EXPECT_LT(CompareOptionsEditors(kBehaviors, 1, kFonts, 0, 1, &ByText), 0);
    // Language loses on both index (5 against 0) and title (Zebra against Behaviors), yet it still
    // leads.
    EXPECT_LT(CompareOptionsEditors(kLanguage, 5, kBehaviors, 0, 1, &ByText), 0);
    EXPECT_GT(CompareOptionsEditors(kBehaviors, 0, kLanguage, 5, 1, &ByText), 0);
    EXPECT_LT(CompareOptionsEditors(kExtra, 3, kFonts, 0, 1, &ByText), 0);
    EXPECT_GT(CompareOptionsEditors(kFonts, 0, kExtra, 3, 1, &ByText), 0);
    // Another value keeps them equal.
    EXPECT_EQ(CompareOptionsEditors(kFonts, 0, kBehaviors, 1, 2, &ByText), 0);
}

TEST(OptionsRules, TheFilterSearchesTheTextsOfEveryClassWhoseNameBeginsTheIdentifier)
{
    // The catalogue covers the cases that matter: an empty msgstr, for which the msgid is
    // searched, a translated text with a doubled ampersand, and a reference that belongs to no
    // page class. References are in lower case while class names are not, so matching has to
    // ignore case.
    const config::TPOFile catalogue(R"(
#: tfrmoptionstabs.cbtabsalwaysvisible.caption
msgid "&Show tab header also when there is only one tab"
msgstr ""

#: tfrmoptionstabsextra.cbkeeprenamed.caption
msgid "Keep &renamed name"
msgstr "Umbenannten && Namen behalten"

#: tfrmoptionsfonts.lblmain.caption
msgid "Main &font"
msgstr ""

#: ulng.rsoptionseditortools
msgid "Tools"
msgstr ""
)");
    // Three references match a class. The tabsextra one matches both TfrmOptionsTabs and
    // TfrmOptionsTabsExtra, which makes 2 + 1 + 1 = 4 entries.
    const std::vector<TOptionsCatalogueEntry> entries =
        OptionsCatalogueEntries(catalogue, {"TfrmOptionsTabs", "TfrmOptionsTabsExtra", "TfrmOptionsFonts"});
    // The extra page's entry comes under the shorter name too.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].text, "umbenannten & namen behalten");
    EXPECT_EQ(entries[0].text, "show tab header also when there is only one tab");

    // Entries are stored in lower case, so an upper-case filter passes only if it is lowered as
    // well.
    EXPECT_TRUE(OptionsFilterPasses(entries, "TfrmOptionsTabs", "ONE TAB"));
    EXPECT_TRUE(OptionsFilterPasses(entries, "TfrmOptionsTabs", "namen")) << "by the prefix rule";
    EXPECT_TRUE(OptionsFilterPasses(entries, "TfrmOptionsTabsExtra", "namen"));
    // The prefix rule works one way: the shorter class name finds the longer one's texts, but not
    // the reverse.
    EXPECT_FALSE(OptionsFilterPasses(entries, "TfrmOptionsTabsExtra", "one tab"));
    EXPECT_FALSE(OptionsFilterPasses(entries, "TfrmOptionsFonts", "&font")) << "accelerators are gone";
    EXPECT_TRUE(OptionsFilterPasses(entries, "TfrmOptionsFonts", "main font"));
    EXPECT_FALSE(OptionsFilterPasses(entries, "TOptionsToolsGroup", "tools")) << "titles are not searched";
    // An empty filter lets every class through, even one without a single entry.
    EXPECT_TRUE(OptionsFilterPasses(entries, "TOptionsToolsGroup", ""));
}

TEST(OptionsRules, StripAcceleratorsKeepsADoubledAmpersand)
{
    EXPECT_EQ(StripAccelerators("Sa&ve"), "Save");
    // A pair becomes one ampersand, while a lone one at the very end is dropped although no letter
    // follows it.
    EXPECT_EQ(StripAccelerators("Drag && drop&"), "Drag & drop");
}

TEST(OptionsRules, ClosingAPageAsksOnlyWhenChangedAndSavesOnYesOrForce)
{
    struct Case
    {
        // Compared with the lastSignature of 7 set below: 7 means unchanged, 8 means changed.
        // Where force is set the answer is Cancel, so a page that closes anyway proves the
        // question was never put.
        uint32_t signature;
        bool force;
        TOptionsAnswer answer;
        bool closes;
        int asked;
        int saved;
    } const cases[] = {
        {7, false, TOptionsAnswer::Yes, true, 0, 0},   // unchanged: nothing asked
        {7, true, TOptionsAnswer::Cancel, true, 0, 1}, // Force saves even an unchanged page
        {8, true, TOptionsAnswer::Cancel, true, 0, 1}, {8, false, TOptionsAnswer::Yes, true, 1, 1},
        {8, false, TOptionsAnswer::No, true, 1, 0},    {8, false, TOptionsAnswer::Cancel, false, 1, 0},
    };
    for (const Case& c : cases)
    {
        int asked = 0;
        int saved = 0;
        TOptionsCloseSteps steps;
        steps.computeSignature = [&] { return c.signature; };
        steps.lastSignature = 7;
        steps.ask = [&]
        {
            ++asked;
            return c.answer;
        };
        steps.save = [&]
        {
            ++saved;
            return TOptionsSaveFlags{osfNeedsRestart};
        };
        // Starts at a value that is neither expected result, so the last check also proves that
        // flags is reset to 0 when nothing is saved.
        TOptionsSaveFlags flags = 5;
        EXPECT_EQ(OptionsCanClose(steps, c.force, flags), c.closes) << c.signature << c.force;
        EXPECT_EQ(asked, c.asked) << c.signature << c.force;
        EXPECT_EQ(saved, c.saved) << c.signature << c.force;
        EXPECT_EQ(flags, c.saved ? TOptionsSaveFlags{osfNeedsRestart} : 0u);
    }
}

} // namespace
} // namespace options
