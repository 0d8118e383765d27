/*
 * Checks three pure conversions against fixed values: open mode words into the access, share and
 * flag arguments of Windows' CreateFile, the correction of the reparse point attribute, and file
 * times into Unix seconds. No file is touched.
 */
#include "foundation/FileTypes.h"

#include <gtest/gtest.h>

namespace
{

using namespace foundation;

struct ModeCase
{
    // The input; the other three fields are what decoding it must give.
    uint32_t mode;
    uint32_t access;
    uint32_t share;
    uint32_t flags;
};

class OpenModeTest : public testing::TestWithParam<ModeCase>
{
};

TEST_P(OpenModeTest, Decodes)
{
    const ModeCase& c = GetParam();
    const std::optional<SystemOpenMode> decoded = DecodeOpenMode(c.mode);
    ASSERT_TRUE(decoded.has_value()) << std::hex << c.mode;
    EXPECT_EQ(decoded->access, c.access);
    EXPECT_EQ(decoded->share, c.share);
    EXPECT_EQ(decoded->flags, c.flags);
}

constexpr uint32_t kRead = 0x80000000, kWrite = 0x40000000;
// Share values add up from 1 for reading, 2 for writing and 4 for deleting, so kShareAll gives 7.
// Write-through (0x80000000) and no buffering (0x20000000) combine to 0xA0000000. Keeping the
// access time is accepted but sets no flag.
const ModeCase kModeCases[] = {
    {kOpenRead, kRead, 0, 0},
    {kOpenWrite | kShareNone, kWrite, 0, 0},
    {kOpenReadWrite | kShareRead, kRead | kWrite, 0x1, 0},
    {kOpenRead | kShareWrite, kRead, 0x2, 0},
    {kOpenRead | kShareAll, kRead, 0x7, 0},
    // The stream's "create" bits are not the primitives' business.
    {kOpenCreate | kOpenRead | kShareAll, kRead, 0x7, 0},
    {kOpenRead | kOpenWriteThrough | kOpenNoBuffering, kRead, 0, 0xA0000000},
    {kOpenRead | kOpenKeepAccessTime, kRead, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, OpenModeTest, testing::ValuesIn(kModeCases));

TEST(OpenModeTest, RejectsWordsOutsideTheDomain)
{
    // Access runs from 0 to 2, so 3 is refused. The next two words have a valid access digit but
    // an unknown share digit, 5 and F.
    EXPECT_FALSE(DecodeOpenMode(3).has_value());
    EXPECT_FALSE(DecodeOpenMode(0x50).has_value());
    EXPECT_FALSE(DecodeOpenMode(0xF2).has_value());
}

TEST(FileTypesTest, ReparsePointOnlyForNameSurrogates)
{
    // Bit 0x20000000 of a tag marks a name surrogate, a link standing for another path. The first
    // two tags have it; the dedup and cloud tags do not, so such files lose the attribute and
    // count as ordinary ones.
    constexpr uint32_t kSymlinkTag = 0xA000000C, kJunctionTag = 0xA0000003, kDedupTag = 0x80000013,
                       kCloudTag = 0x9000001A;
    const uint32_t attributes = kAttrReparsePoint | kAttrArchive;
    EXPECT_EQ(CorrectReparseAttribute(attributes, kSymlinkTag), attributes);
    EXPECT_EQ(CorrectReparseAttribute(attributes, kJunctionTag), attributes);
    EXPECT_EQ(CorrectReparseAttribute(attributes, kDedupTag), kAttrArchive);
    EXPECT_EQ(CorrectReparseAttribute(attributes, kCloudTag), kAttrArchive);
    // Without the attribute the tag means nothing.
    EXPECT_EQ(CorrectReparseAttribute(kAttrArchive, kSymlinkTag), kAttrArchive);
}

TEST(FileTypesTest, UnixSecondsOfFileTimes)
{
    EXPECT_EQ(FileTimeToUnixSeconds(kUnixEpochAsFileTime), 0);
    // File times count units of 100 ns, so this is 1.5 seconds, cut down to 1.
    EXPECT_EQ(FileTimeToUnixSeconds(kUnixEpochAsFileTime + 15'000'000), 1);
    // Times before 1970 give 0, not a negative number.
    EXPECT_EQ(FileTimeToUnixSeconds(kUnixEpochAsFileTime - 10'000'000), 0); // 1969
    EXPECT_EQ(FileTimeToUnixSeconds(0), 0);
    EXPECT_EQ(FileTimeToUnixSeconds(133'000'000'000'000'000), 1'655'526'400);
}

} // namespace
