/*
 * Checks accent folding, then caseless and accent-blind search, through tables of inputs and
 * expected results. Folding may replace one letter by two, so the search cases verify that a match
 * is reported in terms of the unfolded text.
 */
#include "foundation/AccentUtilities.h"

#include <gtest/gtest.h>

using namespace foundation;

namespace
{

TEST(AccentUtilitiesTest, FoldsAccentsAndLigatures)
{
    EXPECT_NO_THROW(LoadInMemoryOurAccentLookupTableList());
    const struct
    {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Ærøskøbing", "AEroskobing"},
        {"Café crème brûlée", "Cafe creme brulee"},
        {"Straße, STRAẞE", "Strasse, STRASSE"},
        {"Œuvre œuf", "OEuvre oeuf"},
        {"¿Qué? ¡Sí!", "?Que? !Si!"},
        {"Příliš žluťoučký kůň", "Prilis zlutoucky kun"},
        {"Zażółć gęślą jaźń Łódź", "Zazolc gesla jazn Lodz"},
        // The upper-case row has no 'Î' and 'Ò'; the lower-case letters fold.
        {"ÎÒîò", "ÎÒio"},
        {"Ђ日本\xF0\x9F\x98\x80", "Ђ日本\xF0\x9F\x98\x80"},
        {"bad \xC3 byte \xFF", "bad \xC3 byte \xFF"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldAccents(c.text), c.folded) << c.text;
}

// Positions count characters from 1, and 0 means no match. In "Die Straße" the match starts at the
// fifth character and is 6 long, although the pattern "STRASSE" has 7 letters and the matched text
// 7 bytes.
TEST(AccentUtilitiesTest, FindsMatchesInTheUnfoldedText)
{
    const struct
    {
        const char* pattern; // prepared by the caller
        const char* text;
        bool caseSensitive;
        bool ignoreAccents;
        size_t position;
        size_t length;
    } cases[] = {
        {"STRASSE", "Die Straße", false, true, 5, 6},
        {"CAFE", "Un café", false, true, 4, 4},
        {"café", "Un café", true, false, 4, 4},
        {"CAFE", "Un café", false, false, 0, 0},
        {"SS", "Maße", false, true, 3, 1},
        {"AE", "Ærø", false, true, 1, 1},
        // Upper-casing lengthens 'ß' as well: positions after it still map to the right character.
        {"A", "ßxya", false, false, 4, 1},
        {"XYZ", "xyz", true, false, 0, 0},
        {"", "abc", false, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        // Starts at a value that no case expects, so a miss has to set the length to 0 itself.
        size_t length = 99;
        EXPECT_EQ(FindTextMatch(c.pattern, c.text, c.caseSensitive, c.ignoreAccents, length), c.position)
            << c.pattern << " in " << c.text;
        EXPECT_EQ(length, c.length) << c.pattern << " in " << c.text;
    }
}

} // namespace
