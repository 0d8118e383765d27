#include "platform/rtl/Utf8Case.h"

#include <gtest/gtest.h>

namespace
{

struct CodePointCase
{
    char32_t lower;
    char32_t upper;
};

// Letters from the scripts whose names users type, including the pairs that sit in alternating runs
// (Latin Extended-A), in distant blocks (Georgian, Cherokee, Deseret) and in the astral planes.
const CodePointCase kPairs[] = {
    {U'a', U'A'},
    {U'é', U'É'},
    {U'ÿ', U'Ÿ'},
    {U'ā', U'Ā'},
    {U'ł', U'Ł'},
    {U'ž', U'Ž'},
    {U'ǆ', U'Ǆ'},
    {U'ə', U'Ə'},
    {U'α', U'Α'},
    {U'ω', U'Ω'},
    {U'ά', U'Ά'},
    {U'а', U'А'},
    {U'я', U'Я'},
    {U'ё', U'Ё'},
    {U'ѣ', U'Ѣ'},
    {U'ա', U'Ա'},
    {U'ა', U'Ა'},
    {U'ẁ', U'Ẁ'},
    {U'ⓐ', U'Ⓐ'},
    {U'ａ', U'Ａ'},
    {0x10428, 0x10400},
    /* Deseret */ {0x1E922, 0x1E900},
    /* Adlam */ {0xAB70, 0x13A0}, /* Cherokee */
};

TEST(Utf8CaseTest, MapsCodePointsBothWays)
{
    for (const CodePointCase& c : kPairs)
    {
        EXPECT_EQ(static_cast<uint32_t>(rtl::ToUpper(c.lower)), static_cast<uint32_t>(c.upper));
        EXPECT_EQ(static_cast<uint32_t>(rtl::ToLower(c.upper)), static_cast<uint32_t>(c.lower));
    }
}

TEST(Utf8CaseTest, LeavesUncasedCodePoints)
{
    for (const char32_t c : {U'1', U'ß', U'中', U'€', U'ﬀ', char32_t{0x1F600}, char32_t{0x10FFFF}, char32_t{0xD800}})
    {
        EXPECT_EQ(static_cast<uint32_t>(rtl::ToLower(c)), static_cast<uint32_t>(c));
        // 'ß' and the ligatures have only full upper-case mappings.
        EXPECT_EQ(static_cast<uint32_t>(rtl::ToUpper(c)), static_cast<uint32_t>(c));
    }
    // The simple mappings of the dotted and dotless i are one-to-one.
    EXPECT_EQ(static_cast<uint32_t>(rtl::ToLower(0x130)), static_cast<uint32_t>(U'i'));
    EXPECT_EQ(static_cast<uint32_t>(rtl::ToUpper(0x131)), static_cast<uint32_t>(U'I'));
}

struct StringCase
{
    const char* text;
    const char* upper;
    const char* lower;
};

const StringCase kStrings[] = {
    {"readme.TXT", "README.TXT", "readme.txt"},
    {"Straße", "STRASSE", "straße"},
    {"ﬁle", "FILE", "ﬁle"},
    {"Ǆemal", "ǄEMAL", "ǆemal"},
    {"İstanbul", "İSTANBUL", "i\xCC\x87stanbul"},
    {"ıi", "II", "ıi"},
    {"Привет, Мир", "ПРИВЕТ, МИР", "привет, мир"},
    {"ΐ", "\u0399\u0308\u0301", "ΐ"},
    // Final sigma: at the end of a word, also before a hyphen; not inside a word, not across a
    // case-ignorable apostrophe, and not when it stands alone.
    {"ΟΔΟΣ", "ΟΔΟΣ", "οδος"},
    {"ΟΔΟΣ-1", "ΟΔΟΣ-1", "οδος-1"},
    {"ΣΑΣ ΣΑΣ", "ΣΑΣ ΣΑΣ", "σας σας"},
    {"Σ", "Σ", "σ"},
    {"ΑΣ'Α", "ΑΣ'Α", "ασ'α"},
    {"𐐀𐐨", "𐐀𐐀", "𐐨𐐨"},
    // Invalid bytes survive as they are.
    {"a\xFF"
     "b\xC3",
     "A\xFF"
     "B\xC3",
     "a\xFF"
     "b\xC3"},
    {"\xED\xA0\x80x", "\xED\xA0\x80X", "\xED\xA0\x80x"},
};

TEST(Utf8CaseTest, ConvertsStrings)
{
    for (const StringCase& c : kStrings)
    {
        EXPECT_EQ(rtl::Utf8UpperCase(c.text), c.upper) << c.text;
        EXPECT_EQ(rtl::Utf8LowerCase(c.text), c.lower) << c.text;
    }
    EXPECT_EQ(rtl::Utf8UpperCase(""), "");
}

} // namespace
