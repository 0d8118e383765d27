#include "controls/CheckSumRules.h"

#include <gtest/gtest.h>

namespace controls
{

void PrintTo(const TVerifyResultLine& line, std::ostream* out)
{
    *out << '"' << line.text << "\" " << line.color;
}

} // namespace controls

namespace
{

using namespace controls;

std::vector<TVerifyResultLine> Expected(std::initializer_list<TVerifyResultLine> lines)
{
    return lines;
}

constexpr std::uint32_t N = kVerifyLineNormal;
constexpr std::uint32_t S = kVerifyLineSuccess;
constexpr std::uint32_t E = kVerifyLineError;

TEST(CheckSumRules, TheResultListsCountsThenBrokenReadErrorMissingAndSuccess)
{
    filesources::TVerifyChecksumResult result;
    result.Success = {"a.txt", "sub\\b.bin"};
    result.Missing = {"gone.txt"};
    result.Broken = {"bad.bin"};
    result.ReadError = {"held.dat"};
    EXPECT_EQ(VerifyResultLines(result), Expected({{"General:", N},
                                                   {" Total: 5", N},
                                                   {" Success: 2", S},
                                                   {" Missing: 1", E},
                                                   {" Broken: 1", E},
                                                   {" Read error: 1", E},
                                                   {"", E},
                                                   {"Broken:", E},
                                                   {" bad.bin", E},
                                                   {"", E},
                                                   {"Read error:", E},
                                                   {" held.dat", E},
                                                   {"", E},
                                                   {"Missing:", E},
                                                   {" gone.txt", E},
                                                   {"", S},
                                                   {"Success:", S},
                                                   {" a.txt", S},
                                                   {" sub\\b.bin", S}}));
}

TEST(CheckSumRules, AllGoodShowsOnlyTheSuccessSectionAndZeroCountsInTheNormalColour)
{
    filesources::TVerifyChecksumResult result;
    result.Success = {"a.txt"};
    EXPECT_EQ(VerifyResultLines(result), Expected({{"General:", N},
                                                   {" Total: 1", N},
                                                   {" Success: 1", S},
                                                   {" Missing: 0", N},
                                                   {" Broken: 0", N},
                                                   {" Read error: 0", N},
                                                   {"", S},
                                                   {"Success:", S},
                                                   {" a.txt", S}}));
    EXPECT_EQ(VerifyResultLines({}).size(), 6u);
}

TEST(CheckSumRules, TheExtensionFollowsTheAlgorithm)
{
    EXPECT_EQ(ReplaceChecksumExtension("C:\\dir\\name.", "md5"), "C:\\dir\\name.md5");
    EXPECT_EQ(ReplaceChecksumExtension("C:\\dir\\name.md5", "sha256"), "C:\\dir\\name.sha256");
    EXPECT_EQ(ReplaceChecksumExtension("C:\\dir\\*.sfv", "blake3"), "C:\\dir\\*.blake3");
    EXPECT_EQ(ReplaceChecksumExtension("C:\\dir.x\\name", "sha"), "C:\\dir.x\\name.sha");
}

} // namespace
