/*
 * Two table-driven tests for attribute patterns. The first compares the parsed list of
 * alternatives with an expected one; the second passes such a list and an attribute value to the
 * matcher. Both go through the parser, so a parsing error can fail either test.
 */
#include "filesources/AttributeChecks.h"

#include <gtest/gtest.h>

namespace
{

using namespace filesources;

TEST(AttributeChecksTest, PatternsBecomeAlternativesOfRequiredAndForbiddenBits)
{
    struct Case
    {
        const char* pattern;
        // Each entry holds required bits, forbidden bits and a negation flag: "!d+ a+" gives 0x10
        // | 0x20 = 0x30, negated.
        TFindFileAttrsChecks checks;
    } cases[] = {
        {"", {}},
        {"|", {}},
        {"r+", {{0x1, 0, false}}},
        {"r+h-", {{0x1, 0x2, false}}},
        {"!d+ a+", {{0x30, 0, true}}},
        {"s+|e-c+", {{0x4, 0, false}, {0x800, 0x4000, false}}},
        // Unknown or longer tokens add nothing; text after the last sign is ignored; "!" counts
        // only at the start.
        {"x+rh+t-p", {{0, 0x100, false}}},
        {"a!+l+", {{0x400, 0, false}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttributesPatternToChecks(c.pattern), c.checks) << c.pattern;
}

TEST(AttributeChecksTest, AFileMatchesWhenAnyAlternativeHolds)
{
    struct Case
    {
        const char* pattern;
        uint32_t attributes;
        // "!d+|a+" passes 0x30 through a+, so the negation covers its own alternative and not the
        // whole pattern.
        bool passes;
    } cases[] = {
        {"", 0x27, true},        {"r+", 0x21, true},     {"r+", 0x20, false},   {"r+h-", 0x23, false},
        {"!r+", 0x20, true},     {"!r+", 0x21, false},   {"d+|r+", 0x21, true}, {"d+|h+", 0x21, false},
        {"!d+|a+", 0x10, false}, {"!d+|a+", 0x30, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckFileAttributes(AttributesPatternToChecks(c.pattern), c.attributes), c.passes)
            << c.pattern << " " << c.attributes;
}

} // namespace
