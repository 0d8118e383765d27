/*
 * Checks wildcard matching from several sides: a table of hand-picked cases, a comparison with a
 * slow recursive matcher on generated input, and separate tests for list splitting, the one-call
 * helpers, hard patterns and pinyin. The table and the generated cases go through both TMask and
 * TMaskList, so the two must agree. The tests build their own masks and share no state in this
 * code, but the pinyin test first needs its table loaded from disk.
 */
#include "foundation/Masks.h"
#include "foundation/PinyinMatch.h"
#include "platform/rtl/Utf8Case.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace foundation;

namespace
{

// One row of the table. The mask comes before the name here, while MaskMatches takes the name
// first.
struct MaskCase
{
    const char* mask;
    TMaskOptions options;
    const char* name;
    bool matches;
};

// Options of 0 mean that case is ignored and that a dot is an ordinary character. Fixed text at
// the two ends may not share characters: "ab*ba" needs at least four, so "aba" fails although it
// starts with "ab" and ends with "ba". In "*xa*ab" against "zxab" the first part uses up "xa",
// which leaves "b" for "ab" and fails; "zxaab" leaves "ab" and matches.
const MaskCase kCases[] = {
    // Plain wildcards.
    {"*.txt", 0, "a.txt", true},
    {"*.txt", 0, "a.TXT", true},
    {"*.txt", moCaseSensitive, "a.TXT", false},
    {"*.txt", 0, "a.txt.bak", false},
    {"a**b", 0, "ab", true},
    {"a**b", 0, "axyzb", true},
    {"a**b", 0, "axyzbc", false},
    {"", 0, "", true},
    {"", 0, "a", false},
    {"*", 0, "", true},
    {"*", 0, "anything at all", true},
    {"??", 0, "a", false},
    {"??", 0, "ab", true},
    {"??", 0, "abc", false},
    {"?*", 0, "", false},
    {"?*", 0, "a", true},
    {"a*b*c", 0, "abbbc", true},
    {"a*b*c", 0, "acb", false},
    {"*ab", 0, "aab", true},
    {"*a?c*", 0, "xxabcabd", true},
    {"Ä*", 0, "äpfel", true},
    {"Ä*", moCaseSensitive, "äpfel", false},
    {"ΟΔΟΣ", 0, "οδος", true},
    {"οδος", 0, "ΟΔΟΣ", true},
    {"ä*", 0, "Äpfel", true},
    {"ä*", moCaseSensitive, "Äpfel", false},
    // The star backtracks past a near miss.
    {"*xa*ab", 0, "zxab", false},
    {"*xa*ab", 0, "zxaab", true},
    {"*ab", 0, "abab", true},
    // Outside the Basic Multilingual Plane a character is two units: '?' takes one of them.
    {"?", 0, "\xF0\x9F\x98\x80", false},
    {"??", 0, "\xF0\x9F\x98\x80", true},
    // Windows rules.
    {"*.*", moWindowsRules, "readme", true},
    {"*.*", 0, "readme", false},
    {"*.*", 0, "readme.txt", true},
    {"a*.*", moWindowsRules, "abc", true},
    {"readme.", moWindowsRules, "readme", true},
    {"readme.", moWindowsRules, "README", true},
    {"readme.", moWindowsRules | moCaseSensitive, "README", false},
    {"readme.", moWindowsRules, "readme.txt", false},
    {"readme.", 0, "readme", false},
    {"*.", moWindowsRules, "makefile", true},
    {"*.", moWindowsRules, "notes.txt", false},
    {"*.", moWindowsRules, ".profile", true},
    {"readme.*", moWindowsRules, "readme", true},
    {"readme.*", moWindowsRules, "readme.md", true},
    {"readme.*", 0, "readme", false},
    // Accent folding: mask and name are both folded.
    {"cafe*", moIgnoreAccents, "Café.txt", true},
    {"cafe*", 0, "Café.txt", false},
    {"strasse", moIgnoreAccents, "Straße", true},
    {"straße", moIgnoreAccents, "STRASSE", true},
    {"*oe*", moIgnoreAccents, "Cœur", true},
    {"Î*", moIgnoreAccents | moCaseSensitive, "Ile", false},
    // Fixed items at both ends of the mask, and the ASCII bytes at the ends of a name that is not.
    {"ab*ba", 0, "aba", false},
    {"ab*ba", 0, "ABBA", true},
    {"a?*?a", 0, "a12a", true},
    {"*.txt", 0, "Документ.TXT", true},
    {"*.txt", 0, "Документ.doc", false},
    {"d*", 0, "Документ", false},
    {"*t", 0, "Документ", false},
    {"?*.txt", 0, "中.txt", true},
    {"k*", 0, "\u212Aelvin", true}, // the Kelvin sign lower-cases to 'k'
    {"k*", moCaseSensitive, "\u212Aelvin", false},
    {"i*", 0, "İstanbul", true},
    {"*.txt", 0, "\xE4.txt", true}, // a broken sequence is one unit
    {"a*", 0, "\xC3", false},
    {"README.*", moWindowsRules, "readme", true},
    {"readme.*", moWindowsRules, "README", true},
    {"readme.*", moWindowsRules | moCaseSensitive, "README", false},
};

TEST(MasksTest, MatchesTheTable)
{
    for (const MaskCase& c : kCases)
    {
        // The message repeats the whole row, because a failure in this loop would otherwise not
        // tell which row it came from.
        EXPECT_EQ(TMask(c.mask, c.options).Matches(c.name), c.matches)
            << "mask '" << c.mask << "' options " << c.options << " name '" << c.name << "'";
        // A one-mask list with the same options agrees.
        if (*c.mask != '\0')
        {
            // The empty mask is left out because a list drops empty items: TMask("") matches the
            // empty name, but a list made from "" holds no masks and matches nothing. The rows
            // contain no ';', so the list here holds exactly one mask.
            EXPECT_EQ(TMaskList(c.mask, ";", c.options).Matches(c.name), c.matches) << c.mask << " " << c.name;
        }
    }
}

// Every mask and name over a small alphabet, against trying every split at every '*' on code points.
TEST(MasksTest, AgreesWithTryingEverySplit)
{
    // Lower-cases just the letters that the two alphabets below need: ASCII and 'Ж'. A new
    // upper-case letter in those alphabets has to be added here too, or the reference gives wrong
    // answers.
    const auto fold = [](char32_t c, bool lower) -> char32_t
    {
        if (!lower)
            return c;
        if (c >= 'A' && c <= 'Z')
            return c + 32;
        return c == U'Ж' ? U'ж' : c;
    };
    // A std::function rather than auto, because the lambda calls itself by name through the
    // reference capture.
    const std::function<bool(std::u32string_view, std::u32string_view, bool)> reference =
        [&](std::u32string_view mask, std::u32string_view name, bool lower)
    {
        if (mask.empty())
            return name.empty();
        if (mask[0] == U'*')
        {
            // The bound is inclusive so that '*' can swallow the whole rest of the name. With mask
            // "*b" and name "ab", skip 0 compares 'b' with 'a' and fails, then skip 1 succeeds;
            // with "*" and an empty name, skip 0 already matches.
            for (size_t skip = 0; skip <= name.size(); ++skip)
            {
                if (reference(mask.substr(1), name.substr(skip), lower))
                    return true;
            }
            return false;
        }
        if (name.empty() || (mask[0] != U'?' && fold(mask[0], lower) != fold(name[0], lower)))
            return false;
        return reference(mask.substr(1), name.substr(1), lower);
    };
    // Pairs the UTF-8 text given to TMask with the code point given to the reference; both halves
    // must name the same character. These characters are one UTF-16 unit long, so '?' means the
    // same to both matchers.
    const std::vector<std::pair<std::string, char32_t>> maskUnits = {{"a", U'a'}, {"B", U'B'}, {"?", U'?'},
                                                                     {"*", U'*'}, {".", U'.'}, {"ж", U'ж'}};
    const std::vector<std::pair<std::string, char32_t>> nameUnits = {{"a", U'a'}, {"A", U'A'}, {"b", U'b'},
                                                                     {".", U'.'}, {"é", U'é'}, {"Ж", U'Ж'}};
    // The fixed seed makes each run produce the same masks and names, so a failure can be
    // repeated.
    uint32_t state = 7;
    const auto next = [&state]
    {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The shift drops
        // the lowest bits, which repeat after very few steps.
        state = state * 1103515245 + 12345;
        return state >> 8;
    };
    for (int trial = 0; trial < 20000; ++trial)
    {
        std::string mask, name;
        std::u32string mask32, name32;
        // Gives 0 to 5 units, so empty masks turn up as well; names below get 0 to 6.
        for (uint32_t i = next() % 6; i > 0; --i)
        {
            const auto& unit = maskUnits[next() % maskUnits.size()];
            mask += unit.first;
            mask32 += unit.second;
        }
        for (uint32_t i = next() % 7; i > 0; --i)
        {
            const auto& unit = nameUnits[next() % nameUnits.size()];
            name += unit.first;
            name32 += unit.second;
        }
        for (const TMaskOptions options : {TMaskOptions{0}, moCaseSensitive})
        {
            const bool expected = reference(mask32, name32, options == 0);
            ASSERT_EQ(TMask(mask, options).Matches(name), expected) << "'" << mask << "' '" << name << "' " << options;
            if (!mask.empty())
            {
                // Listing the same mask twice must not change the answer. The alphabet has no ';',
                // so the join is the one separator, and an empty mask would leave an empty list.
                ASSERT_EQ(TMaskList(mask + ";" + mask, ";", options).Matches(name), expected) << mask << " " << name;
            }
        }
    }
}

// ASCII masks pass over non-ASCII names by what the case table allows: only these two valid
// characters lower-case into ASCII.
TEST(MasksTest, OnlyTwoCharactersLowerCaseIntoAscii)
{
    std::vector<char32_t> intoAscii;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c)
    {
        // Surrogates are skipped because they are not characters on their own.
        if ((c < 0xD800 || c > 0xDFFF) && rtl::ToLower(c) < 0x80)
            intoAscii.push_back(c);
    }
    // These are 'İ' and the Kelvin sign. The loop runs upwards, so the result comes out in this
    // order.
    EXPECT_EQ(intoAscii, (std::vector<char32_t>{0x130, 0x212A}));
}

TEST(MasksTest, ReplacesTheMaskText)
{
    TMask mask("*.txt", moWindowsRules);
    EXPECT_TRUE(mask.Matches("a.TXT"));
    // The options given to the constructor stay in force: "readme." matches "README" just because
    // moWindowsRules still applies to the new text.
    mask.SetMaskText("readme.");
    EXPECT_EQ(mask.MaskText(), "readme.");
    EXPECT_TRUE(mask.Matches("README"));
    EXPECT_FALSE(mask.Matches("a.txt"));
}

TEST(MasksTest, SplitsListsAtTheCallersSeparators)
{
    // Empty items between separators are dropped, so ";;" adds nothing to the count.
    EXPECT_EQ(TMaskList("*.txt;;*.doc", ";", 0).Count(), 2u);
    EXPECT_EQ(TMaskList("", ";", 0).Count(), 0u);
    EXPECT_EQ(TMaskList(";;", ";", 0).Count(), 0u);

    // The second argument is a set of separator characters, not one separator string: ';' and ','
    // both split here.
    const TMaskList list("*.txt;*.doc,*.pdf", ";,", 0);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Items(2).MaskText(), "*.pdf");
    EXPECT_TRUE(list.Matches("x.PDF"));
    EXPECT_TRUE(list.Matches("x.doc"));
    EXPECT_FALSE(list.Matches("x.png"));

    // With ';' alone the comma is part of a mask.
    const TMaskList semicolons("*.doc,*.pdf", ";", 0);
    ASSERT_EQ(semicolons.Count(), 1u);
    EXPECT_TRUE(semicolons.Matches("a.doc,b.pdf"));
    EXPECT_FALSE(semicolons.Matches("b.pdf"));

    EXPECT_EQ(TParseStringList(",a,,b;c,", ",;"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(MasksTest, OneCallHelpers)
{
    // An empty mask matches nothing through this helper, not even the empty name, which differs
    // from TMask("").
    EXPECT_FALSE(MaskMatches("", "", 0));
    EXPECT_FALSE(MaskMatches("a", "", 0));
    EXPECT_TRUE(MaskMatches("", "*", 0));
    EXPECT_TRUE(MaskMatches("Report.DOCX", "*.docx", 0));
    EXPECT_FALSE(MaskListMatches("a.txt", "", ";", 0));
    EXPECT_TRUE(MaskListMatches("a.txt", "*.doc;*.txt", ";", 0));
    EXPECT_FALSE(TMaskList("", ";", 0).Matches(""));
}

// Trying every split at every '*' takes exponential time on these; the linear match answers at once.
TEST(MasksTest, PathologicalPatternsAnswer)
{
    const std::string name(20000, 'a');
    // The name has no 'b', so a matcher that tries the splits from the left learns of the failure
    // at the last item and then goes back through the stars again and again.
    EXPECT_FALSE(MaskMatches(name, "*a*a*a*a*a*a*a*a*a*a*b", 0));
    EXPECT_TRUE(MaskMatches(name + "b", "*a*a*a*a*a*a*a*a*a*a*b", 0));
    EXPECT_FALSE(MaskMatches(name, "*?*?*?*?*?*?*?*?*?*?*b", 0));
}

TEST(MasksTest, MatchesChineseByPinyin)
{
    // Stops the test when the table cannot be loaded, since the pinyin expectations below depend
    // on it.
    ASSERT_TRUE(LoadPinyinTable("pinyin.tbl")) << "pinyin.tbl beside the tests";
    // 中 (zhōng), 文 (wén).
    EXPECT_TRUE(MaskMatches("中文.txt", "zw.txt", moPinyin));
    // One Latin letter stands for the first letter of a syllable, so 'z' covers 中 and '*' takes
    // the rest.
    EXPECT_TRUE(MaskMatches("中文.txt", "z*", moPinyin));
    EXPECT_FALSE(MaskMatches("中文.txt", "zw.txt", 0));
    EXPECT_FALSE(MaskMatches("中文.txt", "wz.txt", moPinyin));
    // A mask may mix both forms: 中 matches itself and 'w' matches 文.
    EXPECT_TRUE(MaskMatches("中文.txt", "中w.txt", moPinyin));
}

} // namespace
