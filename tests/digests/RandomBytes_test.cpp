/*
 * Checks that GetRandomBytes fills a buffer from the system source, and that it returns false when
 * the installed source fails.
 */
#include "digests/RandomBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace digests
{
namespace
{

TEST(RandomBytesTest, SystemSourceFillsTheBuffer)
{
    unsigned char a[64] = {}, b[64] = {};
    ASSERT_TRUE(GetRandomBytes(a, sizeof a));
    ASSERT_TRUE(GetRandomBytes(b, sizeof b));
    EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
    unsigned char zero[64] = {};
    EXPECT_NE(std::memcmp(a, zero, sizeof a), 0);
}

bool FailingSource(void*, uint32_t) noexcept
{
    return false;
}

TEST(RandomBytesTest, FailureOfTheSystemSourceIsReportedNotReplaced)
{
    SetRandomSourceForTest(FailingSource);
    unsigned char buffer[16];
    EXPECT_FALSE(GetRandomBytes(buffer, sizeof buffer));
    // Null brings the system source back. The override outlasts the call, so leaving it set would
    // make later callers fail.
    SetRandomSourceForTest(nullptr);
    EXPECT_TRUE(GetRandomBytes(buffer, sizeof buffer));
}

} // namespace
} // namespace digests
