// The path edit's own completion: which directory a text lists, which entries are offered and in what
// order, the name filter, the drop-down's height, Up and Down, and the value put into the edit.
#include "controls/LUXPathEditRules.h"

#include <gtest/gtest.h>

namespace controls
{
namespace
{

// The values of the Windows file attribute bits for a directory and a hidden entry.
constexpr uint32_t kDirectory = 0x10;
constexpr uint32_t kHidden = 0x2;

TEST(LUXPathEditRules, OnlyATextWithABackslashIsCompleted)
{
    EXPECT_EQ(CompletionDirectory("C:\\Win"), "C:\\");
    // Once the text has a backslash, a slash ends the directory too. A slash alone, as in
    // "dir/name" below, completes nothing.
    EXPECT_EQ(CompletionDirectory("C:\\dir\\sub/na"), "C:\\dir\\sub/");
    EXPECT_EQ(CompletionDirectory("C:\\"), "C:\\");
    EXPECT_EQ(CompletionDirectory("C:abc"), "");
    EXPECT_EQ(CompletionDirectory("dir/name"), "");
    EXPECT_EQ(CompletionDirectory(""), "");
}

TEST(LUXPathEditRules, ObjectTypesChooseTheEntriesOffered)
{
    struct Case
    {
        const char* name;
        uint32_t attributes;
        TObjectTypes types;
        bool offered;
    };
    // The dot entries are refused even with every type allowed. Hidden is an extra condition, not
    // a type of its own: a hidden folder needs otHidden as well as otFolders.
    const Case cases[] = {
        {".", kDirectory, otFolders | otNonFolders | otHidden, false},
        {"..", kDirectory, otFolders | otNonFolders | otHidden, false},
        {"dir", kDirectory, otFolders, true},
        {"file", 0, otFolders, false},
        {"file", 0, otNonFolders, true},
        {"dir", kDirectory, otNonFolders, false},
        {"hid", kDirectory | kHidden, otFolders, false},
        {"hid", kDirectory | kHidden, otFolders | otHidden, true},
        {"hidfile", kHidden, otNonFolders | otHidden, true},
        {"file", 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OffersEntry(c.name, c.attributes, c.types), c.offered) << c.name << " " << c.types;
}

TEST(LUXPathEditRules, FoldersFirstThenByNameAsFileNamesCompare)
{
    const std::vector<TPathCandidate> listed{{"b.txt", 0}, {"Zdir", kDirectory}, {"a.txt", 0}, {"adir", kDirectory}};
    const auto names = [](const std::vector<TPathCandidate>& candidates)
    {
        std::vector<std::string> result;
        for (const TPathCandidate& c : candidates)
            result.push_back(c.name);
        return result;
    };
    // SortCandidates sorts in place, so each order starts from a fresh copy of the listing.
    auto candidates = listed;
    SortCandidates(candidates, TFileSortType::fstFoldersFirst);
    // Case is ignored: by character code "Zdir" would come before "adir".
    EXPECT_EQ(names(candidates), (std::vector<std::string>{"adir", "Zdir", "a.txt", "b.txt"}));
    candidates = listed;
    SortCandidates(candidates, TFileSortType::fstAlphabet);
    // Folders and files mix here, and "a.txt" precedes "adir" because the dot sorts before "d".
    EXPECT_EQ(names(candidates), (std::vector<std::string>{"a.txt", "adir", "b.txt", "Zdir"}));
    candidates = listed;
    SortCandidates(candidates, TFileSortType::fstNone);
    // Without a sort type the listing's own order stays.
    EXPECT_EQ(names(candidates), names(listed));
}

TEST(LUXPathEditRules, TheFilterMatchesTheTypedBeginningInAnyCaseAndTakesBracketsAsThemselves)
{
    const std::vector<TPathCandidate> candidates{
        {"Program Files", kDirectory},
        {"programs", kDirectory},
        {"users", kDirectory},
        {"[x] notes", 0},
        {"x notes", 0},
        {"PROG.TXT", 0},
    };
    // The items keep the order of the candidates and carry the typed directory in front, ready to
    // be put into the edit.
    EXPECT_EQ(CompletionItems("C:\\pro", candidates),
              (std::vector<std::string>{"C:\\Program Files", "C:\\programs", "C:\\PROG.TXT"}));
    // Read as a pattern, "[x]" would mean the single letter x and match "x notes" instead.
    EXPECT_EQ(CompletionItems("C:\\[x]", candidates), (std::vector<std::string>{"C:\\[x] notes"}));
    // With nothing typed after the directory, each candidate matches.
    EXPECT_EQ(CompletionItems("C:\\", candidates).size(), candidates.size());
    EXPECT_TRUE(CompletionItems("C:\\zz", candidates).empty());
    // The last argument makes case count, so "Program Files" and "PROG.TXT" drop out.
    EXPECT_EQ(CompletionItems("C:\\pro", candidates, true), (std::vector<std::string>{"C:\\programs"}));
    // Without a backslash there is no directory, so nothing is offered even though names match.
    EXPECT_TRUE(CompletionItems("pro", candidates).empty());
}

TEST(LUXPathEditRules, TheDropDownIsAnItemTallerThanItsItemsUpToEleven)
{
    // A single item takes the edit's height, 23, instead of two rows of 16.
    EXPECT_EQ(DropDownHeight(1, 16, 23), 23);
    EXPECT_EQ(DropDownHeight(3, 16, 23), 4 * 16);
    EXPECT_EQ(DropDownHeight(9, 16, 23), 10 * 16);
    // Ten items and the spare row reach the limit of eleven rows, 176 pixels; 50 items get no
    // more.
    EXPECT_EQ(DropDownHeight(10, 16, 23), 11 * 16);
    EXPECT_EQ(DropDownHeight(50, 16, 23), 11 * 16);
}

TEST(LUXPathEditRules, UpAndDownPassThroughNoSelectionAtTheEnds)
{
    struct Case
    {
        int selected;
        int count;
        bool down;
        int next;
    };
    // -1 is no selection and acts as one more stop in the circle: with three items Down goes 2,
    // -1, 0 and Up goes 0, -1, 2. An empty list stays at -1.
    const Case cases[] = {
        {-1, 3, true, 0},  {0, 3, true, 1},  {2, 3, true, -1},  {-1, 3, false, 2},
        {0, 3, false, -1}, {2, 3, false, 1}, {-1, 0, true, -1}, {-1, 0, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveSelection(c.selected, c.count, c.down), c.next) << c.selected << " " << c.down;
}

TEST(LUXPathEditRules, AValueSelectsWhatWasNotTyped)
{
    TPathEditValue put = PutValue("C:\\pro", "C:\\programs");
    EXPECT_EQ(put.text, "C:\\programs");
    // The six typed characters begin the value, so the selection covers the other five, "ams"
    // included, and typing on replaces them.
    EXPECT_EQ(put.selStart, 6);
    EXPECT_EQ(put.selLength, 5);
    // After Down the text is the previous item: the directory counts as typed.
    put = PutValue("C:\\programs", "C:\\Program Files");
    // "C:\programs" does not begin the new value, so only the directory's 3 characters count as
    // typed and the remaining 13 are selected.
    EXPECT_EQ(put.selStart, 3);
    EXPECT_EQ(put.selLength, 13);
    put = PutValue("C:\\\xC3\xA4", "C:\\\xC3\xA4nderung");
    // The two-byte letter counts as one character: 3 + 1 typed, then the 7 of "nderung".
    EXPECT_EQ(put.selStart, 4);
    EXPECT_EQ(put.selLength, 7);
}

TEST(LUXPathEditRules, EditPositionsCountSurrogatePairsTwice)
{
    const std::string text = "a\xF0\x9F\x98\x80"
                             "b\xC3\xA4"
                             "c"; // a, U+1F600, b, U+00E4, c
    // The two tables are read in pairs. The emoji fills units 1 and 2, so code point 2 is at unit
    // 3, and from there on the units stay one ahead. The last pair is the end of the text.
    const int codePoints[] = {0, 1, 2, 3, 4, 5};
    const int units[] = {0, 1, 3, 4, 5, 6};
    for (size_t i = 0; i < std::size(codePoints); ++i)
    {
        EXPECT_EQ(Utf16Position(text, codePoints[i]), units[i]);
        EXPECT_EQ(CodePointPosition(text, units[i]), codePoints[i]);
    }
}

} // namespace
} // namespace controls
