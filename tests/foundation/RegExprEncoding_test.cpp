#include "foundation/RegExprEncoding.h"

#include <gtest/gtest.h>

namespace
{

using namespace foundation;

TEST(RegExprEncodingTest, EachEncodingHasItsEngine)
{
    const std::pair<const char*, RegExprKind> cases[] = {
        {"UTF-8", RegExprKind::Utf8},        {"utf8bom", RegExprKind::Utf8},      {"UTF-8-BOM", RegExprKind::Utf8},
        {"UTF-16LE", RegExprKind::Wide},     {"utf-16-le", RegExprKind::Wide},    {"UTF-16BE", RegExprKind::SingleByte},
        {"UTF-16", RegExprKind::SingleByte}, {"cp1251", RegExprKind::SingleByte}, {"", RegExprKind::SingleByte},
    };
    for (const auto& [encoding, kind] : cases)
        EXPECT_EQ(RegExprKindFor(encoding, "cp1252"), kind) << encoding;
    EXPECT_EQ(RegExprKindFor("Default", "UTF-8"), RegExprKind::Utf8);
    EXPECT_EQ(RegExprKindFor("default", "cp1252"), RegExprKind::SingleByte);
}

TEST(RegExprEncodingTest, WidePositionsInBytes)
{
    // Character k holds bytes 2k - 1 and 2k.
    EXPECT_EQ(WideStartCharacter(1), 1);
    EXPECT_EQ(WideStartCharacter(5), 3);
    EXPECT_EQ(WideStartCharacter(6), 4);
    EXPECT_EQ(WideStartCharacter(0), 1);
    EXPECT_EQ(WideBytePosition(1), 1);
    EXPECT_EQ(WideBytePosition(3), 5);
    EXPECT_EQ(WideBytePosition(0), 0);
    EXPECT_EQ(WideByteLength(3), 6);
    for (int64_t character = 1; character < 10; ++character)
    {
        EXPECT_EQ(WideStartCharacter(WideBytePosition(character)), character);
        // One byte on from a match never lands on the same match.
        EXPECT_EQ(WideStartCharacter(WideBytePosition(character) + 1), character + 1);
    }
}

} // namespace
