#include "editor/diff/DiffCheck.h"
#include "editor/diff/DiffOND.h"
#include "platform/rtl/Exceptions.h"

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
using editor::diff::uDiffOND::TDiff;

using namespace difftest;

TEST(DiffONDTest, EdgeCasesAndWorkedExamples)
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
        {"", "ab", "AA", {0, 2, 0, 0}, {Row(A, -1, 0, 0, 'a'), Row(A, -1, 1, 0, 'b')}},
        {"ab", "", "DD", {0, 0, 2, 0}, {Row(D, 0, -1, 'a', 0), Row(D, 1, -1, 'b', 0)}},
        {"ab", "b", "DE", {1, 0, 1, 0}, {Row(D, 0, -1, 'a', 0), Row(E, 1, 0, 'b', 'b')}},
        // The backward pass meets first, at the snake of b: the deletion comes before the addition (the
        // character engine gives the other order).
        {"ab", "ba", "DEA", {1, 1, 1, 0}, {Row(D, 0, -1, 'a', 0), Row(E, 1, 0, 'b', 'b'), Row(A, 1, 1, 0, 'a')}},
        {"abc", "xyz", "MMM", {0, 0, 0, 3}, {Row(M, 0, 0, 'a', 'x'), Row(M, 1, 1, 'b', 'y'), Row(M, 2, 2, 'c', 'z')}},
        // Two deletions and three additions, and the reverse.
        {"abce", "axyze", "EMMAE", {2, 1, 0, 2}, {}},
        {"axyze", "abce", "EMMDE", {2, 0, 1, 2}, {}},
        {"abcde",
         "axcyze",
         "EMEMAE",
         {3, 1, 0, 2},
         {Row(E, 0, 0, 'a', 'a'), Row(M, 1, 1, 'b', 'x'), Row(E, 2, 2, 'c', 'c'), Row(M, 3, 3, 'd', 'y'),
          Row(A, 3, 4, 0, 'z'), Row(E, 4, 5, 'e', 'e')}},
        // The worked example: the split at (2, 0) deletes b and c, then pairs them with x and y.
        {"abcd",
         "axyd",
         "EMME",
         {2, 0, 0, 2},
         {Row(E, 0, 0, 'a', 'a'), Row(M, 1, 1, 'b', 'x'), Row(M, 2, 2, 'c', 'y'), Row(E, 3, 3, 'd', 'd')}},
    };
    TDiff diff;
    int searches = 0;
    diff.onProgress = [&] { ++searches; };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + " against " + c.second);
        const std::vector<int32_t> first = Letters(c.first);
        const std::vector<int32_t> second = Letters(c.second);
        searches = 0;
        ASSERT_TRUE(diff.Execute(first, second));
        EXPECT_EQ(searches == 0, first == second); // identical sequences need no search
        EXPECT_EQ(Kinds(diff), c.kinds);
        EXPECT_EQ(diff.Counts(), c.counts);
        EXPECT_EQ(diff.Count(), static_cast<int32_t>(std::string_view(c.kinds).size()));
        if (!c.rows.empty())
        {
            EXPECT_EQ(std::vector<TDiffEntry>(diff.AllEntries().begin(), diff.AllEntries().end()), c.rows);
        }
        EXPECT_EQ(difftest::CheckScript(first, second, diff.AllEntries(), diff.Counts()), "");
    }
}

TEST(DiffONDTest, EntriesAreCopiesWithinTheList)
{
    TDiff diff;
    const std::vector<int32_t> first = Letters("ab");
    const std::vector<int32_t> second = Letters("b");
    ASSERT_TRUE(diff.Execute(first, second));
    EXPECT_EQ(diff.Entries(1), Row(E, 1, 0, 'b', 'b'));
    EXPECT_THROW(diff.Entries(2), rtl::EListError);
    EXPECT_THROW(diff.Entries(-1), rtl::EListError);
    diff.Clear();
    EXPECT_EQ(diff.Count(), 0);
    EXPECT_EQ(diff.Counts(), TDiffCounts{});
}

// Every line of each file once and in order, and the script shortest, for random files over a small
// alphabet (many equal lines, so many ties); the nesting stays within its bound.
TEST(DiffONDTest, RandomScriptsAreShortest)
{
    std::mt19937 random(85);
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
        ASSERT_LE(diff.Depth(), difftest::DepthBound(difftest::EditDistance(diff.Counts()))) << "round " << round;
    }
}

// Two sequences that differ everywhere but in a few places: long enough for the searches to pass
// their checks every 200 edit steps.
struct LongPair
{
    std::vector<int32_t> first;
    std::vector<int32_t> second;
};

LongPair MakeLongPair()
{
    std::mt19937 random(7);
    LongPair pair;
    for (int i = 0; i < 600; ++i)
    {
        pair.first.push_back(static_cast<int32_t>(random() % 1000));
        pair.second.push_back(static_cast<int32_t>(random() % 1000));
    }
    return pair;
}

TEST(DiffONDTest, AnExecuteFromTheProgressHandlerLeavesTheRunningCompareIntact)
{
    const LongPair pair = MakeLongPair();
    TDiff reference;
    ASSERT_TRUE(reference.Execute(pair.first, pair.second));

    TDiff diff;
    int calls = 0;
    int nestedTrue = 0;
    const std::vector<int32_t> other = Letters("xyz");
    diff.onProgress = [&]
    {
        ++calls;
        nestedTrue += diff.Execute(other, other);
    };
    ASSERT_TRUE(diff.Execute(pair.first, pair.second));
    EXPECT_GT(calls, 0);
    EXPECT_EQ(nestedTrue, 0);
    EXPECT_FALSE(diff.Cancelled());
    EXPECT_EQ(diff.Counts(), reference.Counts());
    EXPECT_TRUE(std::ranges::equal(diff.AllEntries(), reference.AllEntries()));
}

TEST(DiffONDTest, ACancelFromTheProgressHandlerEndsWithNothing)
{
    const LongPair pair = MakeLongPair();
    // On entry to the first step, and at the first check after 200 edit steps inside it.
    for (const int cancelAtCall : {1, 2})
    {
        TDiff diff;
        int calls = 0;
        diff.onProgress = [&]
        {
            if (++calls == cancelAtCall)
                diff.Cancel();
        };
        EXPECT_FALSE(diff.Execute(pair.first, pair.second));
        EXPECT_EQ(calls, cancelAtCall); // the search stops at once
        EXPECT_TRUE(diff.Cancelled());
        EXPECT_EQ(diff.Count(), 0);
        EXPECT_EQ(diff.Counts(), TDiffCounts{});

        diff.onProgress = nullptr;
        ASSERT_TRUE(diff.Execute(pair.first, pair.second));
        EXPECT_FALSE(diff.Cancelled());
        EXPECT_EQ(difftest::CheckScript(pair.first, pair.second, diff.AllEntries(), diff.Counts()), "");
    }
}

TEST(DiffONDTest, AClearFromTheProgressHandlerIsIgnored)
{
    const LongPair pair = MakeLongPair();
    TDiff diff;
    diff.onProgress = [&] { diff.Clear(); };
    ASSERT_TRUE(diff.Execute(pair.first, pair.second));
    EXPECT_EQ(difftest::CheckScript(pair.first, pair.second, diff.AllEntries(), diff.Counts()), "");
}

// A failed allocation and a failing handler pass to the caller; the engine is left empty and idle.
TEST(DiffONDTest, FailuresPassToTheCallerAndLeaveNothing)
{
    const LongPair pair = MakeLongPair();
    const std::vector<int32_t> small1 = Letters("ab");
    const std::vector<int32_t> small2 = Letters("b");
    TDiff diff;
    ASSERT_TRUE(diff.Execute(small1, small2));

    diff.SetBufferAllocator([](size_t) -> std::unique_ptr<int32_t[]> { throw std::bad_alloc(); });
    EXPECT_THROW(diff.Execute(pair.first, pair.second), std::bad_alloc);
    EXPECT_EQ(diff.Count(), 0);
    EXPECT_EQ(diff.Counts(), TDiffCounts{});
    diff.SetBufferAllocator(nullptr);

    int calls = 0;
    diff.onProgress = [&]
    {
        if (++calls == 3)
            throw rtl::EAbort("stop");
    };
    EXPECT_THROW(diff.Execute(pair.first, pair.second), rtl::EAbort);
    EXPECT_EQ(diff.Count(), 0);

    diff.onProgress = nullptr;
    ASSERT_TRUE(diff.Execute(small1, small2));
    EXPECT_EQ(Kinds(diff), "DE");
}

// A part longer than the diagonal limit against a short one puts the end of the backward search more
// than the limit away from diagonal 0; both searches must stay inside their buffers (the sanitizers
// see it) until the compare is cancelled, as finishing it would take hours.
TEST(DiffONDTest, PartsLongerThanTheDiagonalLimitStayInsideTheBuffers)
{
    std::vector<int32_t> first(static_cast<size_t>(TDiff::kDiagonalLimit) + 3, 1);
    const std::vector<int32_t> second = {2};
    TDiff diff;
    int calls = 0;
    diff.onProgress = [&]
    {
        if (++calls == 3)
            diff.Cancel();
    };
    EXPECT_FALSE(diff.Execute(first, second));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(diff.Count(), 0);
}

} // namespace
