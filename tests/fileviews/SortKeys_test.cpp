/*
 * Checks that texts turned into sort keys order just as a direct comparison of the texts would.
 * One test adds a list of awkward names to a TTextKeys under every combination of options and
 * holds each pair of keys against CompareTextByOptions. The other asks for collation keys until
 * the table is in use, then wants AppendSystemSortKey to give the same bytes as
 * AppendSortKeyFromSystem. Both print at most five mismatches per combination, so that one broken
 * rule does not flood the log.
 */
#include "fileviews/SortKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using fileviews::TTextKeys;
using fileviews::TTextOrder;
using foundation::CaseSensitivity;

// Cuts a comparison result down to -1, 0 or 1: 7 gives 1 - 0, -3 gives 0 - 1. Only the direction
// of the text comparison counts here, not how large a number it returns.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Names where the options make a difference: digits, case, punctuation, accents, letters outside the
// basic plane, empty and equal texts.
const std::vector<std::string> kNames = {"",
                                         "a",
                                         "A",
                                         "b",
                                         "B10",
                                         "b9",
                                         "file9",
                                         "file10",
                                         "file010",
                                         "File9",
                                         "a-b",
                                         "ab",
                                         "a b",
                                         "a_b",
                                         "_x",
                                         "x",
                                         "co-op",
                                         "coop",
                                         "\xc3\xa9",
                                         "e",
                                         "f",
                                         "\xc3\x89t\xc3\xa9",
                                         "z",
                                         "Zz",
                                         "zz",
                                         "10",
                                         "9",
                                         "9a",
                                         "a.txt",
                                         "a1.txt",
                                         "a10.txt",
                                         "\xf0\x9f\x98\x80",
                                         "\xef\xbc\xa1",
                                         "~",
                                         "readme",
                                         "README",
                                         "x-1",
                                         "x-10",
                                         "x-2",
                                         "123abc",
                                         "abc123",
                                         "abc0123"};

// Runs 3 × 2 × 2 = 12 option sets over all 42 × 42 ordered pairs. Taking both (i, j) and (j, i),
// and each name against itself, also shows keys that are not antisymmetric or that differ for
// equal texts.
TEST(SortKeysTest, KeysOrderAsTheTextComparison)
{
    for (const CaseSensitivity mode :
         {CaseSensitivity::IgnoreCase, CaseSensitivity::RespectCase, CaseSensitivity::ByteValues})
        for (const bool natural : {false, true})
            for (const bool special : {false, true})
            {
                // The failures below name only the two texts; the trace adds the option set they
                // were compared under.
                SCOPED_TRACE(testing::Message()
                             << "mode " << int(mode) << " natural " << natural << " special " << special);
                // The order is fixed when the object is built, so each option set needs a
                // TTextKeys of its own, and its keys are compared through that same object.
                TTextKeys keys(TTextOrder{mode, natural, special});
                std::vector<TTextKeys::Key> prepared;
                // All names are added before the first comparison, so a key has to stay usable
                // while later ones are added.
                for (const std::string& name : kNames)
                    prepared.push_back(keys.Add(name));
                int mismatches = 0;
                for (size_t i = 0; i < kNames.size(); ++i)
                    for (size_t j = 0; j < kNames.size(); ++j)
                    {
                        const int expected =
                            Sign(foundation::CompareTextByOptions(kNames[i], kNames[j], natural, special, mode));
                        // This result does not go through Sign, so Compare itself has to return
                        // exactly -1, 0 or 1; a 2 would count as a mismatch.
                        const int actual = keys.Compare(prepared[i], prepared[j]);
                        // The counter moves only on a mismatch, because && stops at the first
                        // false operand. From the sixth on nothing is printed, but the test has
                        // failed by then.
                        if (expected != actual && ++mismatches <= 5)
                            ADD_FAILURE() << "\"" << kNames[i] << "\" against \"" << kNames[j] << "\": keys " << actual
                                          << ", comparison " << expected;
                    }
            }
}

// Plain ASCII texts are keyed from a table of the system's weights: the keys must be the system's own,
// byte for byte, or they would order wrongly against the keys of other texts.
TEST(SortKeysTest, AsciiKeysAreTheSystemsOwn)
{
    if (!fileviews::HaveSystemSortKeys())
        GTEST_SKIP() << "no collation of the system here";
    std::vector<std::string> texts = {"document 12345.txt",
                                      "Read Me.TXT",
                                      "a-b",
                                      "co-op",
                                      "it's",
                                      "_x",
                                      "~",
                                      " ",
                                      "a  b",
                                      "file10",
                                      "Zz",
                                      "ch",
                                      "aa",
                                      "dz",
                                      "ll",
                                      "x.y.z",
                                      "{[(<>)]}"};
    std::string all;
    // Collects the 95 characters from space (0x20) to tilde (0x7E) into a single text.
    for (char c = 0x20; c < 0x7F; ++c)
        all += c;
    texts.push_back(all);
    for (char c = 0x20; c < 0x7F; ++c)
        for (char d = 0x20; d < 0x7F; d = static_cast<char>(d + 7))
            texts.push_back(std::string{c, d, 'q', c});
    for (const bool ignoreCase : {false, true})
        for (const bool digitsAsNumbers : {false, true})
            for (const bool stringSort : {false, true})
            {
                // The warm-up and the comparison both sit inside the option loops, so the keys are
                // asked for anew under each of the eight option sets before its texts are checked.
                const foundation::CollationOptions options{ignoreCase, digitsAsNumbers, stringSort};
                // Past the keys a run asks of the system before it learns the table.
                for (int i = 0; i <= fileviews::kSortKeysBeforeTable; ++i)
                {
                    std::string ignored;
                    fileviews::AppendSystemSortKey("x", options, ignored);
                }
                int mismatches = 0;
                for (const std::string& text : texts)
                {
                    // Both functions append to what the string holds. Starting from the same
                    // non-empty text shows one that overwrites or clears it.
                    std::string keyed = "prefix";
                    std::string system = "prefix";
                    ASSERT_TRUE(fileviews::AppendSystemSortKey(text, options, keyed));
                    ASSERT_TRUE(fileviews::AppendSortKeyFromSystem(text, options, system));
                    // The message prints the negation of ignoreCase, so "with case 1" means that
                    // case was respected.
                    if (keyed != system && ++mismatches <= 5)
                        ADD_FAILURE() << "\"" << text << "\" with case " << !ignoreCase << ", numbers "
                                      << digitsAsNumbers << ", string sort " << stringSort;
                }
            }
}

} // namespace
