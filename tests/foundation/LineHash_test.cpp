#include "foundation/LineHash.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

using foundation::LineHash;

constexpr int32_t Signed(uint32_t crc)
{
    return static_cast<int32_t>(crc);
}

TEST(LineHashTest, IsTheCrc32OfTheBytes)
{
    EXPECT_EQ(LineHash("", false, false), 0);
    EXPECT_EQ(LineHash("123456789", false, false), Signed(0xCBF43926));
    EXPECT_EQ(LineHash("The quick brown fox jumps over the lazy dog", false, false), Signed(0x414FA339));
    // The options change nothing in a line that has no blanks and no capitals.
    EXPECT_EQ(LineHash("123456789", true, true), Signed(0xCBF43926));
}

TEST(LineHashTest, IgnoreOptionsMakeLinesEqual)
{
    struct Case
    {
        const char* line;
        const char* same;
        bool ignoreCase;
        bool ignoreWhiteSpace;
        bool equal;
    };
    const Case cases[] = {
        {"1 2\t34 56789", "123456789", false, true, true},
        {"1 2\t34 56789", "123456789", false, false, false},
        {" \t \t", "", false, true, true},
        // Only spaces and tabs are blanks: a no-break space, a carriage return and a form feed stay.
        {"a\xC2\xA0"
         "b",
         "ab", false, true, false},
        {"a\rb", "ab", false, true, false},
        {"a\fb", "ab", false, true, false},
        {"Hello World", "hello world", true, false, true},
        {"Hello World", "hello world", false, false, false},
        {"Hello World", "helloworld", true, true, true},
        {"\xC3\x84\xC3\x96\xCE\xA3", "\xC3\xA4\xC3\xB6\xCF\x82", true, false, true}, // ÄÖΣ, äöς (final sigma)
        {"\xC3\x84\xC3\x96", "\xC3\xA4\xC3\xB6", false, false, false},
        // Lower case only: an upper-case line is not the same as a lower-case one folded up.
        {"abc", "ABC", true, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineHash(c.line, c.ignoreCase, c.ignoreWhiteSpace) == LineHash(c.same, false, false), c.equal)
            << testing::PrintToString(c.line) << " case " << c.ignoreCase << " blanks " << c.ignoreWhiteSpace;
}

} // namespace
