#include "editor/differ/BinaryCompare.h"

#include <algorithm>
#include <cstring>

namespace editor::differ
{
namespace
{

constexpr std::int64_t kRow = 16;
// Equal stretches are compared a block at a time; only a block that differs is walked row by row.
constexpr std::int64_t kBlock = 64 * 1024;

} // namespace

void CompareBinaryBlocks(const std::uint8_t* first, std::int64_t firstSize, const std::uint8_t* second,
                         std::int64_t secondSize, const std::function<bool()>& stopRequested,
                         std::vector<std::int64_t>& result)
{
    result.clear();
    const std::int64_t size = std::max<std::int64_t>(std::min(firstSize, secondSize), 0);
    const std::int64_t rest = size % kRow;
    const std::int64_t rowsEnd = size - rest;
    const bool sameAddress = first == second;
    const auto equal = [&](std::int64_t at, std::int64_t count)
    { return sameAddress || std::memcmp(first + at, second + at, static_cast<size_t>(count)) == 0; };
    bool equalBefore = true;
    // A stop request is looked at before each row: once a block, whose equal rows add nothing, and
    // before every row of a block that differs.
    for (std::int64_t at = 0; at < rowsEnd;)
    {
        if (stopRequested())
            return;
        const std::int64_t blockEnd = std::min(rowsEnd, at + kBlock);
        if (equal(at, blockEnd - at))
        {
            equalBefore = true;
            at = blockEnd;
            continue;
        }
        for (; at < blockEnd; at += kRow)
        {
            if (stopRequested())
                return;
            if (equal(at, kRow))
                equalBefore = true;
            else
            {
                if (equalBefore)
                    result.push_back(at);
                equalBefore = false;
            }
        }
    }
    if (stopRequested())
        return;
    if (rest > 0)
    {
        if (equal(rowsEnd, rest))
            equalBefore = true;
        else
        {
            if (equalBefore)
                result.push_back(rowsEnd);
            equalBefore = false;
        }
    }
    // Extra bytes after a differing stretch belong to it.
    if (firstSize != secondSize && equalBefore)
        result.push_back(size);
}

TBinaryCompare::TBinaryCompare(const std::uint8_t* first, const std::uint8_t* second, std::int64_t firstSize,
                               std::int64_t secondSize, std::vector<std::int64_t>& result)
    : TThread(kStackSize)
    , m_first(first)
    , m_second(second)
    , m_firstSize(firstSize)
    , m_secondSize(secondSize)
    , m_size(std::min(firstSize, secondSize))
    , m_sameSize(firstSize == secondSize)
    , m_result(result)
{
    SetFreeOnTerminate(true);
}

void TBinaryCompare::Execute()
{
    CompareBinaryBlocks(
        m_first, m_firstSize, m_second, m_secondSize, [this] { return Terminated(); }, m_result);
    if (onFinish)
        Synchronize(onFinish);
}

} // namespace editor::differ
