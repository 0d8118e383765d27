// The tokens the range dialogs build evaluate back to what was selected, for every selection and
// choice; and the sort dialog's drops.
#include "filesources/File.h"
#include "platform/rtl/Utf8.h"
#include "tools/multirename/MultiRenameMask.h"
#include "tools/multirename/MultiRenameRanges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace multirename
{
namespace
{

// Runs a mask through the real name computation. The path feeds the folder tokens and the name
// feeds the name tokens; the extension mask is blank so that the result is what the name mask
// alone produced.
std::string Evaluate(const std::string& mask, const std::string& path, const std::string& name)
{
    filesources::TFile file(path);
    file.SetName(name);
    TNewNameInputs inputs;
    inputs.nameMask = mask;
    inputs.extensionMask = "";
    TNewNameContext context;
    return ComputeNewName(inputs, file, 0, context).name;
}

// The edit's UTF-16 position of character `characters` (0-based) of the text.
int64_t Utf16Units(const std::string& text, int64_t characters)
{
    // Counts the units of the first `characters` characters. For the sample with the emoji, 2
    // characters give 3 units, because the emoji takes a surrogate pair.
    return static_cast<int64_t>(rtl::Utf8ToUtf16(rtl::Utf8Copy(text, 1, static_cast<size_t>(characters))).size());
}

TEST(MultiRenameTextRange, TheExamples)
{
    const std::string sample = "abcdef";
    // The input is a 0-based start and a length, the result a first and last position, both
    // 1-based and inclusive: start 1 and length 3 become 2 to 4.
    const TCharacterSelection bcd = Utf16SelectionToCharacters(sample, 1, 3);
    EXPECT_EQ(bcd.first, 2);
    EXPECT_EQ(bcd.last, 4);
    EXPECT_EQ(TextRangeToken("N", bcd, 6, {false, false, false}), "[N2:4]");
    // A position from the end is the length minus the position plus one: the last character, 4 of
    // 6, becomes -3, and the first, 2 of 6, becomes -5.
    EXPECT_EQ(TextRangeToken("N", bcd, 6, {false, false, true}), "[N2:-3]");
    EXPECT_EQ(TextRangeToken("N", bcd, 6, {true, false, false}), "[N2,3]");
    // In the length form counted from the end, the position is that of the last selected character
    // and the count runs back from it: -3 is "d", and three characters ending there are "bcd".
    EXPECT_EQ(TextRangeToken("N", bcd, 6, {true, true, false}), "[N-3,3]");
    EXPECT_EQ(TextRangeToken("N", bcd, 6, {false, true, true}), "[N-5:-3]");
    EXPECT_EQ(TextRangeToken("N", bcd, 6, {false, true, false}), "[N-5:4]");
    // One character uses the one-position form whatever the description says.
    const TCharacterSelection e = Utf16SelectionToCharacters(sample, 4, 1);
    EXPECT_EQ(TextRangeToken("E", e, 6, {true, false, true}), "[E5]");
    // With one character the second flag alone decides the direction: position 5 of 6 is -2 from
    // the end.
    EXPECT_EQ(TextRangeToken("E", e, 6, {true, true, true}), "[E-2]");
    // Nothing selected, or nothing to select from.
    EXPECT_EQ(TextRangeToken("N", Utf16SelectionToCharacters(sample, 2, 0), 6, {}), "");
    EXPECT_EQ(TextRangeToken("N", Utf16SelectionToCharacters("", 0, 0), 0, {}), "");

    // Characters, not UTF-16 units: the same numbers as for the ASCII sample.
    const std::string wide = "a\xF0\x9F\x98\x80\xC3\x9F"
                             "d\xC3\xA9";
    const TCharacterSelection middle = Utf16SelectionToCharacters(wide, 1, 4); // the emoji is two units
    EXPECT_EQ(middle.first, 2);
    EXPECT_EQ(middle.last, 4);
    // The text has six UTF-16 units but five characters, and the length passed here has to be the
    // one in characters.
    EXPECT_EQ(TextRangeToken("N", middle, 6 - 1, {false, false, false}), "[N2:4]");
}

TEST(MultiRenameTextRange, EverySelectionEvaluatesBackToItself)
{
    // The second sample is split before its "d" because a hex escape takes every hex digit that
    // follows, so the letter would otherwise become part of the escape.
    for (const std::string& sample : {std::string("abcdef"), std::string("a\xF0\x9F\x98\x80\xC3\x9F"
                                                                         "d\xC3\xA9")})
    {
        // Six characters give 21 selections and five give 15; each is tried with the eight
        // combinations of the three flags.
        const auto whole = static_cast<int64_t>(rtl::Utf8Length(sample));
        for (int64_t start = 0; start < whole; ++start)
            for (int64_t length = 1; start + length <= whole; ++length)
                for (int choiceBits = 0; choiceBits < 8; ++choiceBits)
                {
                    const TTextRangeChoice choice{(choiceBits & 1) != 0, (choiceBits & 2) != 0, (choiceBits & 4) != 0};
                    // The loops count characters, but the function under test takes UTF-16 units.
                    // For the emoji alone, start 1 and length 1 become unit start 1 and unit
                    // length 2.
                    const int64_t unitStart = Utf16Units(sample, start);
                    const int64_t unitLength = Utf16Units(sample, start + length) - unitStart;
                    const TCharacterSelection selection = Utf16SelectionToCharacters(sample, unitStart, unitLength);
                    const std::string token = TextRangeToken("N", selection, whole, choice);
                    const std::string selected =
                        rtl::Utf8Copy(sample, static_cast<size_t>(start + 1), static_cast<size_t>(length));
                    // Only the brackets are cut off, so the range function gets text such as
                    // "N2:4" with its letter. The next check sends the whole token through the
                    // mask, which covers the parsing as well.
                    EXPECT_EQ(CopyCharRange(sample, token.substr(1, token.size() - 2)), selected) << token;
                    EXPECT_EQ(Evaluate(token, "C:\\", sample), selected) << token;
                }
    }
}

TEST(MultiRenamePathRange, TheListedFolders)
{
    EXPECT_EQ(PathRangeItems("C:\\a\\b\\c\\"), (std::vector<std::string>{"C:", "a", "b", "c"}));
    // The two leading backslashes give two empty items. They stay in the list so that an item's
    // index is also its number in a folder token; the server is therefore item 2.
    EXPECT_EQ(PathRangeItems("\\\\srv\\share\\d\\"), (std::vector<std::string>{"", "", "srv", "share", "d"}));
    EXPECT_EQ(PathRangeItems(" \tC:\\a\\ \n"), (std::vector<std::string>{"C:", "a"}));
    // What follows the last backslash is not a folder, so a path without a closing backslash loses
    // its last part, and a bare name gives no items.
    EXPECT_EQ(PathRangeItems("C:\\a"), (std::vector<std::string>{"C:"}));
    EXPECT_TRUE(PathRangeItems("name").empty());

    // Tokens come out in path order although the selection is given as 3, 1. From the end, an
    // index has the item count subtracted: 3 - 4 is -1 and 1 - 4 is -3.
    EXPECT_EQ(PathRangeTokens("P", 4, {3, 1}, true, " - "), "[P-3] - [P-1]");
    EXPECT_EQ(PathRangeTokens("P", 4, {3}, false, " - "), "[P3]");
    EXPECT_EQ(PathRangeTokens("P", 4, {0}, false, " - "), "[P0]");
    EXPECT_EQ(PathRangeTokens("P", 4, {}, false, " - "), "");
}

TEST(MultiRenamePathRange, EveryChoiceOfFoldersEvaluatesBackToThem)
{
    for (const std::string& path : {std::string("C:\\a\\b\\c\\"), std::string("\\\\srv\\share\\d\\")})
    {
        const std::vector<std::string> items = PathRangeItems(path);
        // Each bit stands for one item. Counting starts at 1 to leave out the empty selection,
        // which gives 15 choices for the drive path and 31 for the share.
        for (unsigned bits = 1; bits < (1u << items.size()); ++bits)
        {
            std::vector<int> selected;
            std::string expected;
            for (size_t i = 0; i < items.size(); ++i)
            {
                if ((bits & (1u << i)) == 0)
                    continue;
                // The separator depends on the selection and not on the text so far: after the
                // empty first item of the share path the text is still empty, yet a "+" is due.
                // The index must therefore be added after this line.
                expected += (selected.empty() ? "" : "+") + items[i];
                selected.push_back(static_cast<int>(i));
            }
            for (const bool fromEnd : {false, true})
            {
                const std::string tokens = PathRangeTokens("P", items.size(), selected, fromEnd, "+");
                EXPECT_EQ(Evaluate(tokens, path, "f.txt"), expected) << path << " " << tokens;
            }
        }
    }
}

TEST(MultiRenameSortList, DropsAndSorting)
{
    struct Drop
    {
        std::vector<bool> selected;
        int target;
        std::vector<std::string> expected;
        std::vector<bool> selectedAfter;
    };
    const std::vector<std::string> start = {"x", "y", "z", "w"};
    // The target is an index in the list before the move. A block dragged down lands behind the
    // target and one dragged up lands before it, keeping its own order even if it had gaps. The
    // selection moves with the items. A target past the end, or an empty selection, changes
    // nothing.
    const std::vector<Drop> drops = {
        {{true, true, false, false}, 2, {"z", "x", "y", "w"}, {false, true, true, false}},
        {{true, true, false, false}, 3, {"z", "w", "x", "y"}, {false, false, true, true}},
        {{false, false, false, true}, 0, {"w", "x", "y", "z"}, {true, false, false, false}},
        {{true, false, true, false}, 3, {"y", "w", "x", "z"}, {false, false, true, true}},
        {{true, true, false, false}, 4, start, {true, true, false, false}},
        {{false, false, false, false}, 1, start, {false, false, false, false}},
    };
    for (const Drop& drop : drops)
    {
        TSortItems list{start, drop.selected};
        DropSortItems(list, drop.target);
        EXPECT_EQ(list.items, drop.expected) << "onto " << drop.target;
        EXPECT_EQ(list.selected, drop.selectedAfter) << "onto " << drop.target;
    }

    TSortItems list{{"beta", "Alpha", "alpha", "\xC3\x89t\xC3\xA9", "Gamma"}, {false, false, false, false, true}};
    SortItemsIgnoringCase(list);
    // "Alpha" and "alpha" compare equal and stay in the order they came in, and the accented name
    // sorts after the ASCII ones.
    EXPECT_EQ(list.items, (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma", "\xC3\x89t\xC3\xA9"}));
    // Sorting does not carry the selection along: "Gamma" was selected before, and afterwards it
    // is the first row.
    EXPECT_EQ(list.selected, (std::vector<bool>{true, false, false, false, false}));
}

} // namespace
} // namespace multirename
