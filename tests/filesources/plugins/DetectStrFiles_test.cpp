// Detect strings over real files through the local file source, as the plug-in hosts test them.
#include "filesources/FileSource.h"
#include "filesources/plugins/DetectStr.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace filesources
{
namespace
{

using ::testing_support::TestFolder;
using ::testing_support::Wide;
using ::testing_support::WriteFileBytes;

TEST(DetectStrFiles, TestsAFileByNameAndRaisesForAMissingOne)
{
    TestFolder folder;
    WriteFileBytes(folder / "archive.zip", std::string("PK\x03\x04", 4) + "rest");
    TParserControl parser;
    // The file holds 8 bytes starting with P (80) and K (75), so SIZE>7 matches and SIZE>8 below
    // does not.
    parser.SetDetectStr(R"(EXT="ZIP" & [0]=80 & [1]=75 & SIZE>7)");
    EXPECT_TRUE(parser.TestFileName(folder / "archive.zip"));
    parser.SetDetectStr(R"(EXT="ZIP" & SIZE>8)");
    EXPECT_FALSE(parser.TestFileName(folder / "archive.zip"));
    EXPECT_THROW(parser.TestFileName(folder / "missing.zip"), EFileNotFound);
}

TEST(DetectStrFiles, FileThatOthersHoldExclusivelyFailsOnlyItsHeadTerms)
{
    TestFolder folder;
    WriteFileBytes(folder / "held.zip", "PK");
    // Share mode 0 makes further opens fail until the handle is closed. The file exists, so unlike
    // the missing one above it raises nothing: [0]=80 is false for want of bytes, while EXT still
    // matches from the name.
    const HANDLE held =
        ::CreateFileW(Wide(folder / "held.zip").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    TParserControl parser;
    parser.SetDetectStr(R"([0]=80)");
    EXPECT_FALSE(parser.TestFileName(folder / "held.zip"));
    parser.SetDetectStr(R"([0]=80 | EXT="ZIP")");
    EXPECT_TRUE(parser.TestFileName(folder / "held.zip"));
    ::CloseHandle(held);
    // The first byte is P, so the same term matches once the handle is gone, which ties the
    // earlier false to the lock.
    parser.SetDetectStr(R"([0]=80)");
    EXPECT_TRUE(parser.TestFileName(folder / "held.zip"));
}

} // namespace
} // namespace filesources
