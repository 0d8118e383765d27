/*
 * Checks text comparison under different option sets and the creation of GUIDs by the system.
 */
#include "foundation/TextCompare.h"
#include "foundation/TextUtils.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace foundation;

TEST(SystemTextTest, CompareStringOrdersByOptions)
{
    // The second option decides this pair: with it 9 counts as less than 10, without it the digit
    // 9 sorts after the digit 1.
    EXPECT_LT(SystemLocaleCompare("file9", "file10", {true, true, false}).value(), 0);
    EXPECT_GT(SystemLocaleCompare("file9", "file10", {true, false, false}).value(), 0);
    EXPECT_EQ(SystemLocaleCompare("\xC3\x84rger", "\xC3\xA4RGER", {true, false, false}).value(), 0);
    EXPECT_NE(SystemLocaleCompare("Abc", "abc", {false, false, false}).value(), 0);
}

TEST(SystemTextTest, GuidsComeFromTheSystem)
{
    Guid a{};
    Guid b{};
    ASSERT_TRUE(SystemNewGuid(a));
    ASSERT_TRUE(SystemNewGuid(b));
    // A version 4 GUID: the version nibble and the variant bits.
    EXPECT_EQ(a.data3 >> 12, 4);
    EXPECT_EQ(a.data4[0] & 0xC0, 0x80);
    // Two GUIDs in a row must differ.
    EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
}

} // namespace
