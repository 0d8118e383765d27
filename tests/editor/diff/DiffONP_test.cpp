#include "editor/diff/DiffCheck.h"
#include "editor/diff/DiffONP.h"

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using editor::diff::TDiffCounts;
using editor::diff::TDiffEntry;
using editor::diff::TDiffKind;
using editor::diff::uDiffONP::TDiff;

using namespace difftest;

TEST(DiffONPTest, EdgeCasesAndWorkedExamples)
{
    struct Case
    {
        const char* first;
        const char* second;
        const char* kinds; // E equal, A add, D delete, M modify
        TDiffCounts counts;
        std::vector<TDiffEntry> rows; // every index and value, where given
    };
    const Case cases[] = {
        {"", "", "", {}, {}},
        {"abc", "abc", "EEE", {3, 0, 0, 0}, {Row(E, 0, 0, 'a', 'a'), Row(E, 1, 1, 'b', 'b'), Row(E, 2, 2, 'c', 'c')}},
        {"ab", "ba", "AED", {1, 1, 1, 0}, {Row(A, -1, 0, 0, 'b'), Row(E, 0, 1, 'a', 'a'), Row(D, 1, 1, 'b', 0)}},
        {"sunday",
         "saturday",
         "EAAEMEEE",
         {5, 2, 0, 1},
         {Row(E, 0, 0, 's', 's'), Row(A, 0, 1, 0, 'a'), Row(A, 0, 2, 0, 't'), Row(E, 1, 3, 'u', 'u'),
          Row(M, 2, 4, 'n', 'r'), Row(E, 3, 5, 'd', 'd'), Row(E, 4, 6, 'a', 'a'), Row(E, 5, 7, 'y', 'y')}},
        {"flaw",
         "lawn",
         "DEEEA",
         {3, 1, 1, 0},
         {Row(D, 0, -1, 'f', 0), Row(E, 1, 0, 'l', 'l'), Row(E, 2, 1, 'a', 'a'), Row(E, 3, 2, 'w', 'w'),
          Row(A, 3, 3, 0, 'n')}},
        // The equal row for a comes from the clean-up of a pairing of two equal values.
        {"caccac", "bbcbabb", "MMEMEMA", {2, 1, 0, 4}, {}},
        {"abc", "xyz", "MMM", {0, 0, 0, 3}, {Row(M, 0, 0, 'a', 'x'), Row(M, 1, 1, 'b', 'y'), Row(M, 2, 2, 'c', 'z')}},
        {"abcd",
         "axyd",
         "EMME",
         {2, 0, 0, 2},
         {Row(E, 0, 0, 'a', 'a'), Row(M, 1, 1, 'b', 'x'), Row(M, 2, 2, 'c', 'y'), Row(E, 3, 3, 'd', 'd')}},
    };
    TDiff diff;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + " against " + c.second);
        const std::vector<int32_t> first = Letters(c.first);
        const std::vector<int32_t> second = Letters(c.second);
        ASSERT_TRUE(diff.Execute(first, second));
        EXPECT_EQ(Kinds(diff), c.kinds);
        EXPECT_EQ(diff.Counts(), c.counts);
        if (!c.rows.empty())
        {
            EXPECT_EQ(std::vector<TDiffEntry>(diff.AllEntries().begin(), diff.AllEntries().end()), c.rows);
        }
        EXPECT_EQ(difftest::CheckScript(first, second, diff.AllEntries(), diff.Counts()), "");
    }
}

// Every element of each sequence once and in order, and the script shortest, for random lines over a
// small alphabet (many ties), in both orders of each pair.
TEST(DiffONPTest, RandomScriptsAreShortest)
{
    std::mt19937 random(105);
    TDiff diff;
    for (int round = 0; round < 4000; ++round)
    {
        const int alphabet = 2 + round % 5;
        auto make = [&]
        {
            std::vector<int32_t> values(random() % 40);
            for (int32_t& value : values)
                value = static_cast<int32_t>(random() % alphabet);
            return values;
        };
        const std::vector<int32_t> first = make();
        const std::vector<int32_t> second = round % 3 == 0 ? first : make();
        ASSERT_TRUE(diff.Execute(first, second));
        ASSERT_EQ(difftest::CheckScript(first, second, diff.AllEntries(), diff.Counts()), "") << "round " << round;
        ASSERT_TRUE(diff.Execute(second, first));
        ASSERT_EQ(difftest::CheckScript(second, first, diff.AllEntries(), diff.Counts()), "") << "round " << round;
    }
}

// The two searches meet first on a longer path here ("ace" against "fbba" splits between "ac" and "e"
// and loses the a); the script is made again as a shortest one.
TEST(DiffONPTest, AnOverlapOffTheShortestPathStillGivesAShortestScript)
{
    const std::pair<const char*, const char*> cases[] = {{"ace", "fbba"}, {"aceeec", "fbbab"}, {"cbfa", "fccdcecb"}};
    TDiff diff;
    for (const auto& [text1, text2] : cases)
    {
        const std::vector<int32_t> first = Letters(text1);
        const std::vector<int32_t> second = Letters(text2);
        ASSERT_TRUE(diff.Execute(first, second));
        EXPECT_EQ(diff.Counts().Matches, difftest::LcsLength(first, second)) << text1 << " against " << text2;
        EXPECT_EQ(difftest::CheckScript(first, second, diff.AllEntries(), diff.Counts()), "");
    }
}

TEST(DiffONPTest, AFailedAllocationPassesToTheCallerAndLeavesNothing)
{
    const std::vector<int32_t> first = Letters("sunday");
    const std::vector<int32_t> second = Letters("saturday");
    TDiff diff;
    ASSERT_TRUE(diff.Execute(first, second));
    diff.SetBufferAllocator([](size_t) -> std::unique_ptr<int32_t[]> { throw std::bad_alloc(); });
    EXPECT_THROW(diff.Execute(second, first), std::bad_alloc);
    EXPECT_EQ(diff.Count(), 0);
    EXPECT_EQ(diff.Counts(), TDiffCounts{});
    diff.SetBufferAllocator(nullptr);
    ASSERT_TRUE(diff.Execute(first, second));
    EXPECT_EQ(Kinds(diff), "EAAEMEEE");
}

} // namespace
