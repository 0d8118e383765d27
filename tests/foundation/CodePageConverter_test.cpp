/*
 * Checks the pairs of conversion functions looked up by encoding name, and a case table built from
 * one such pair. In the cases here both functions of a pair are present or both are absent, and
 * the presence is tested before a call. A failed conversion yields an empty string, the same as an
 * empty input does.
 */
#include "foundation/BufferSearch.h"
#include "foundation/CodePageConverter.h"

#include <gtest/gtest.h>

namespace
{

using namespace foundation;

// Takes an int because the brace-initialised tables would reject 0xEF as a narrowing conversion
// where char is signed.
std::string Byte(int value)
{
    return std::string(1, static_cast<char>(value));
}

TEST(CodePageConverterTest, NamesOfTheEncodingListConvertBothWays)
{
    struct Case
    {
        const char* name;
        int byte;
        const char* utf8;
    };
    const Case cases[] = {
        {"cp1251", 0xEF, "п"},  {"CP1251", 0xA8, "Ё"},     {"ISO-8859-5", 0xEF, "я"}, {"koi8-r", 0xC1, "а"},
        {"KOI8-RU", 0xAE, "ў"}, {"Macintosh", 0x80, "Ä"},  {"cp1252", 0x80, "€"},     {"ISO-8859-15", 0xA4, "€"},
        {"cp866", 0xF1, "ё"},   {"cp437", 0x81, "ü"},      {"ansi", 0xE9, "é"},       {"default", 0xE9, "é"},
        {"oem", 0x81, "ü"},     {"ISO-8859-1", 0xFF, "ÿ"},
    };
    for (const Case& c : cases)
    {
        const CodePageConverter converter = CodePageConverterFor(c.name);
        ASSERT_TRUE(converter.toUtf8 && converter.fromUtf8) << c.name;
        EXPECT_EQ(converter.toUtf8(Byte(c.byte)), c.utf8) << c.name;
        EXPECT_EQ(converter.fromUtf8(c.utf8), Byte(c.byte)) << c.name;
        EXPECT_EQ(converter.toUtf8("a"), "a") << c.name;
    }
}

TEST(CodePageConverterTest, WhatACodePageLacksConvertsToNothing)
{
    const CodePageConverter cp1251 = CodePageConverterFor("cp1251");
    // No substitute such as '?' is written for the missing letter.
    EXPECT_EQ(cp1251.fromUtf8("ä"), "");
    EXPECT_EQ(cp1251.fromUtf8("\xC3"), "") << "invalid UTF-8";
    EXPECT_EQ(cp1251.fromUtf8(""), "");
    EXPECT_EQ(cp1251.toUtf8(""), "");
}

TEST(CodePageConverterTest, UtfAndUnknownNamesHaveNoConverter)
{
    for (const char* name : {"UTF-8", "utf8bom", "UTF-16LE", "UTF-16BE", "", "cp99999", "nonsense"})
    {
        const CodePageConverter converter = CodePageConverterFor(name);
        EXPECT_FALSE(converter.toUtf8) << name;
        EXPECT_FALSE(converter.fromUtf8) << name;
    }
}

TEST(CodePageConverterTest, CaseTableOfARealCodePage)
{
    CaseTable table{};
    BuildCaseFoldTable(table, CodePageConverterFor("KOI8-R"), false);
    EXPECT_EQ(table['a'], 'A');
    // KOI8-R puts Russian small letters 0x20 below their capitals, but ё only 0x10 below, so one
    // fixed offset would not do and the table depends on the converter.
    EXPECT_EQ(table[0xD0], 0xF0); // п -> П
    EXPECT_EQ(table[0xA3], 0xB3); // ё -> Ё
    EXPECT_EQ(table[0x80], 0x80); // a box-drawing character: itself
}

} // namespace
