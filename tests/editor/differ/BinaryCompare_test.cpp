/*
 * Checks a compare of two byte buffers that lists where differing stretches begin, first by direct
 * calls and then on a thread. It works in rows of 16 bytes: neighbouring differing rows share one
 * entry, and the extra bytes of a longer buffer count as a last stretch. TBinaryCompareRun gets
 * raw pointers, so the buffers must outlive the run, and the main thread has to be served for the
 * finish event to arrive.
 */
#include "editor/differ/BinaryCompare.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace editor::differ
{
namespace
{

using Offsets = std::vector<std::int64_t>;

Offsets Compare(const std::vector<std::uint8_t>& first, const std::vector<std::uint8_t>& second)
{
    Offsets result{-1}; // emptied first
    CompareBinaryBlocks(
        first.data(), static_cast<std::int64_t>(first.size()), second.data(), static_cast<std::int64_t>(second.size()),
        [] { return false; }, result);
    return result;
}

std::vector<std::uint8_t> Bytes(size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

std::vector<std::uint8_t> Changed(std::vector<std::uint8_t> bytes, std::initializer_list<size_t> at)
{
    // XOR with a non-zero mask changes a byte whatever it held, but naming an index twice would
    // restore it. Indices are not checked against the size.
    for (size_t i : at)
        bytes[i] ^= 0x10;
    return bytes;
}

TEST(BinaryCompare, OffsetsWhereDifferingStretchesBegin)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> first;
        std::vector<std::uint8_t> second;
        Offsets offsets;
    };
    const std::vector<std::uint8_t> thirty = Bytes(30);
    const std::vector<std::uint8_t> twenty(thirty.begin(), thirty.begin() + 20);
    // Offsets are rounded down to a row: byte 35 gives 35 / 16 * 16 = 32. Bytes 5 and 20 lie in
    // touching rows and give 0 alone; 5 and 40 have the equal row 1 between them and give 0 and
    // 32. A tail is listed at the shorter size, here 20, unless the last row already differs: a
    // change at 18 yields just 16.
    const Case cases[] = {
        {"32 equal bytes", Bytes(32), Bytes(32), {}},
        {"40 bytes, byte 35 differs", Bytes(40), Changed(Bytes(40), {35}), {32}},
        {"bytes 5 and 20 differ", Bytes(40), Changed(Bytes(40), {5, 20}), {0}},
        {"bytes 5 and 40 differ", Bytes(48), Changed(Bytes(48), {5, 40}), {0, 32}},
        {"20 against the same and 10 more", twenty, thirty, {20}},
        {"20 with byte 18 changed against 30", Changed(twenty, {18}), thirty, {16}},
        {"0 against more", {}, Bytes(5), {0}},
        {"both empty", {}, {}, {}},
        {"a long run gives one entry", Bytes(100000), Changed(Bytes(100000), {16, 70000, 99999}), {16, 70000, 99984}},
        {"runs across the block size", Changed(Bytes(200000), {65535, 65536, 131071}), Bytes(200000), {65520, 131056}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Compare(c.first, c.second), c.offsets);
        EXPECT_EQ(Compare(c.second, c.first), c.offsets);
    }
}

TEST(BinaryCompare, OneBlockAgainstItselfIsEqualUnread)
{
    const std::vector<std::uint8_t> bytes = Bytes(64);
    Offsets result;
    // The second size claims 16 bytes more than the vector holds, so nothing from offset 64 on may
    // be read; the entry 64 follows from the two sizes alone.
    CompareBinaryBlocks(
        bytes.data(), 64, bytes.data(), 80, [] { return false; }, result);
    EXPECT_EQ(result, Offsets{64});
}

TEST(BinaryCompare, AStopKeepsTheRunsFoundAndAddsNoTail)
{
    // Rows 0, 2, 4 ... differ; the stop comes once the third run has been listed.
    std::vector<std::uint8_t> first = Bytes(16 * 40);
    std::vector<std::uint8_t> second = first;
    for (size_t row = 0; row < 40; row += 2)
        second[row * 16] ^= 1;
    second.resize(second.size() + 5);
    Offsets result;
    int asked = 0;
    // The stop callback looks at the list while it is being filled, so runs must be appended as
    // they are found. Without the stop, 96 would come next and, after the equal last row, 640 for
    // the 5 extra bytes.
    CompareBinaryBlocks(
        first.data(), static_cast<std::int64_t>(first.size()), second.data(), static_cast<std::int64_t>(second.size()),
        [&] { return result.size() == 3 && ++asked > 0; }, result);
    EXPECT_EQ(result, (Offsets{0, 32, 64}));
    // Stopped before the first row: nothing at all, not even the extra bytes' entry.
    CompareBinaryBlocks(
        first.data(), 10, second.data(), 20, [] { return true; }, result);
    EXPECT_TRUE(result.empty());
}

// Every other row differs: the thread walks every row, long enough to be stopped on the way.
struct RowsApart
{
    std::vector<std::uint8_t> first = Bytes(16 * 400000);
    std::vector<std::uint8_t> second = Changed(first, {});
    RowsApart()
    {
        for (size_t row = 0; row < 400000; row += 2)
            second[row * 16] ^= 1;
    }
    Offsets Full() const { return Compare(first, second); }
};

void ServeUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Gives up after 20 seconds without failing, so the caller has to check that its condition
    // came true.
    while (!done() && std::chrono::steady_clock::now() < end)
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
}

bool IsPrefix(const Offsets& part, const Offsets& whole)
{
    // The size test comes first because this form of std::equal knows no end for whole and would
    // read past it.
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

TEST(BinaryCompareRun, TheFinishEventRunsOnceInTheMainThread)
{
    rtl::SetMainThread();
    const RowsApart data;
    TBinaryCompareRun run;
    int finished = 0;
    bool inMainThread = false;
    run.Start(data.first.data(), 16 * 400000, data.second.data(), 16 * 400000 + 3,
              [&]
              {
                  ++finished;
                  inMainThread = rtl::IsMainThread();
              });
    EXPECT_TRUE(run.Running());
    EXPECT_THROW(run.Start(data.first.data(), 1, data.second.data(), 1, {}), std::logic_error);
    ServeUntil([&] { return finished > 0; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(inMainThread);
    EXPECT_FALSE(run.Running());
    // The longer size's extra bytes (never read) follow an equal last row.
    Offsets expected = data.Full();
    expected.push_back(16 * 400000);
    EXPECT_EQ(run.Result(), expected);
    run.ClearResult();
    EXPECT_TRUE(run.Result().empty());
}

TEST(BinaryCompareRun, AStopWaitsForTheThreadWithoutItsFinishEvent)
{
    rtl::SetMainThread();
    const RowsApart data;
    const Offsets full = data.Full();
    int finished = 0;
    {
        // The inner scope destroys the run before data, whose buffers its thread reads, and before
        // the last check of finished.
        TBinaryCompareRun run;
        run.Start(data.first.data(), 16 * 400000, data.second.data(), 16 * 400000, [&] { ++finished; });
        run.StopAndWait();
        EXPECT_FALSE(run.Running());
        // How far the thread got depends on timing, so no more than a prefix of the full list can
        // be expected.
        EXPECT_TRUE(IsPrefix(run.Result(), full));
        // A cancelled compare still finishes, with what it found until then.
        run.Start(data.first.data(), 16 * 400000, data.second.data(), 16 * 400000, [&] { ++finished; });
        run.Cancel();
        ServeUntil([&] { return finished > 0; });
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(IsPrefix(run.Result(), full));
        // Going away while the thread runs waits for it: the data are never read after.
        finished = 0;
        run.Start(data.first.data(), 16 * 400000, data.second.data(), 16 * 400000, [&] { ++finished; });
    }
    EXPECT_EQ(finished, 0);
}

} // namespace
} // namespace editor::differ
