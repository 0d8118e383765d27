#include "editor/differ/BinaryCompare.h"

#include "platform/rtl/MainThread.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace editor::differ
{
namespace
{

constexpr std::int64_t kRow = 16;
// Equal stretches are compared a piece at a time; a piece that differs is compared in smaller pieces,
// down to rows, so a single changed byte costs a few calls and not one a row of its block.
constexpr std::int64_t kPieces[] = {64 * 1024, 1024, kRow};
constexpr int kRowLevel = 2;

class RowCompare
{
public:
    RowCompare(const std::uint8_t* first, const std::uint8_t* second, const std::function<bool()>& stopRequested,
               std::vector<std::int64_t>& result)
        : m_first(first)
        , m_second(second)
        , m_stopRequested(stopRequested)
        , m_result(result)
    {
    }

    bool Equal(std::int64_t at, std::int64_t count) const
    {
        return m_first == m_second || std::memcmp(m_first + at, m_second + at, static_cast<size_t>(count)) == 0;
    }
    // A row (or the shorter last one) that is equal or differs.
    void Row(std::int64_t at, bool equal)
    {
        if (!equal && m_equalBefore)
            m_result.push_back(at);
        m_equalBefore = equal;
    }
    // The whole rows of [from, to); false once a stop was requested. A stop request is looked at before
    // each row: once a largest piece, whose equal rows add nothing, and before every row walked.
    bool Walk(std::int64_t from, std::int64_t to, int level)
    {
        const std::int64_t piece = kPieces[level];
        for (std::int64_t at = from; at < to; at += piece)
        {
            if ((level == 0 || level == kRowLevel) && m_stopRequested())
                return false;
            const std::int64_t end = std::min(to, at + piece);
            if (Equal(at, end - at))
                m_equalBefore = true;
            else if (level == kRowLevel)
                Row(at, false);
            else if (!Walk(at, end, level + 1))
                return false;
        }
        return true;
    }
    bool EqualBefore() const noexcept { return m_equalBefore; }

private:
    const std::uint8_t* m_first;
    const std::uint8_t* m_second;
    const std::function<bool()>& m_stopRequested;
    std::vector<std::int64_t>& m_result;
    bool m_equalBefore = true;
};

} // namespace

void CompareBinaryBlocks(const std::uint8_t* first, std::int64_t firstSize, const std::uint8_t* second,
                         std::int64_t secondSize, const std::function<bool()>& stopRequested,
                         std::vector<std::int64_t>& result)
{
    result.clear();
    const std::int64_t size = std::max<std::int64_t>(std::min(firstSize, secondSize), 0);
    const std::int64_t rest = size % kRow;
    const std::int64_t rowsEnd = size - rest;
    RowCompare compare(first, second, stopRequested, result);
    if (!compare.Walk(0, rowsEnd, 0) || stopRequested())
        return;
    if (rest > 0)
        compare.Row(rowsEnd, compare.Equal(rowsEnd, rest));
    // Extra bytes after a differing stretch belong to it.
    if (firstSize != secondSize && compare.EqualBefore())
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
    try
    {
        CompareBinaryBlocks(
            m_first, m_firstSize, m_second, m_secondSize, [this] { return Terminated(); }, m_result);
    }
    catch (...)
    {
        // No memory for another entry: the runs listed so far stand, and the finish event must come,
        // since the window waits for it.
    }
    if (onFinish)
        Synchronize(onFinish);
}

TBinaryCompareRun::~TBinaryCompareRun()
{
    StopAndWait();
}

void TBinaryCompareRun::Start(const std::uint8_t* first, std::int64_t firstSize, const std::uint8_t* second,
                              std::int64_t secondSize, std::function<void()> onFinished)
{
    if (m_thread)
        throw std::logic_error("a binary compare runs already");
    m_onFinished = std::move(onFinished);
    auto* thread = new TBinaryCompare(first, second, firstSize, secondSize, m_result);
    // Runs in the main thread while the thread waits; it frees itself right after.
    thread->onFinish = [this]
    {
        m_thread = nullptr;
        if (!m_silent && m_onFinished)
            m_onFinished();
    };
    m_thread = thread;
    try
    {
        thread->Start();
    }
    catch (...)
    {
        m_thread = nullptr;
        delete thread;
        throw;
    }
}

void TBinaryCompareRun::Cancel() noexcept
{
    if (m_thread)
        m_thread->Terminate();
}

void TBinaryCompareRun::StopAndWait()
{
    if (!m_thread)
        return;
    m_silent = true;
    m_thread->Terminate();
    while (m_thread)
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
    m_silent = false;
}

void TBinaryCompareRun::ClearResult()
{
    if (!m_thread)
        m_result.clear();
}

} // namespace editor::differ
