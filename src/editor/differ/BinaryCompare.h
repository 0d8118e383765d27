// The differ's binary comparison: two blocks of bytes compared 16 bytes a row, listing the offset
// where each stretch of differing rows begins, and the thread that runs it in the background.
#pragma once

#include "platform/rtl/Thread.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace editor::differ
{

// Fills `result` with the offset of the first row of every run of differing 16-byte rows of the two
// blocks' common length (the last, shorter row included), then, when the sizes differ and the common
// part ended equal, with the common length, where the longer block's extra bytes begin. Equal rows cost
// no work per byte, and two blocks at one address are equal unread. `stopRequested` is asked before the
// rows; once it says yes the function returns with the runs found so far and no entry for the end.
void CompareBinaryBlocks(const std::uint8_t* first, std::int64_t firstSize, const std::uint8_t* second,
                         std::int64_t secondSize, const std::function<bool()>& stopRequested,
                         std::vector<std::int64_t>& result);

// Compares on its own thread, runs the finish event in the main thread and frees itself. It only
// reads the blocks and writes the result list: both stay the caller's, who keeps them alive and leaves
// them alone until the finish event has run.
class TBinaryCompare : public rtl::TThread
{
public:
    static constexpr size_t kStackSize = 0x400000;

    // Created suspended: the caller sets onFinish, then calls Start. From then on the thread owns itself.
    TBinaryCompare(const std::uint8_t* first, const std::uint8_t* second, std::int64_t firstSize,
                   std::int64_t secondSize, std::vector<std::int64_t>& result);

    std::int64_t Size() const noexcept { return m_size; }
    bool SameSize() const noexcept { return m_sameSize; }

    // Runs in the main thread when the comparison has ended, stopped or not.
    std::function<void()> onFinish;

protected:
    // On the thread.
    void Execute() override;

private:
    const std::uint8_t* m_first;
    const std::uint8_t* m_second;
    std::int64_t m_firstSize;
    std::int64_t m_secondSize;
    std::int64_t m_size;
    bool m_sameSize;
    std::vector<std::int64_t>& m_result;
};

// The differ window's side of a binary compare: the offsets it owns and the thread while it runs.
// Whatever would free or change the data under a running thread (another file, a reload, a new mode,
// closing) calls StopAndWait first. Main thread only.
class TBinaryCompareRun
{
public:
    TBinaryCompareRun() = default;
    // Stops a running thread and waits for it, so that it never outlives the data or this object.
    ~TBinaryCompareRun();
    TBinaryCompareRun(const TBinaryCompareRun&) = delete;
    TBinaryCompareRun& operator=(const TBinaryCompareRun&) = delete;

    // Compares on a new thread; `onFinished` runs in the main thread when it has ended, stopped by
    // Cancel or not. The blocks must stay valid and unchanged until then. Raises std::logic_error
    // while a thread runs.
    void Start(const std::uint8_t* first, std::int64_t firstSize, const std::uint8_t* second, std::int64_t secondSize,
               std::function<void()> onFinished);
    bool Running() const noexcept { return m_thread != nullptr; }
    // A stop request; the runs found so far stand and `onFinished` still runs.
    void Cancel() noexcept;
    // A stop request, then the calls into the main thread are served until the thread's finish
    // event has run; `onFinished` does not run, so nothing it would do (freeing the window) happens
    // inside the wait.
    void StopAndWait();
    // The offsets of the last compare: complete once `onFinished` ran, so far after a stop.
    const std::vector<std::int64_t>& Result() const noexcept { return m_result; }
    // Empties the offsets of a compare that no longer runs.
    void ClearResult();

private:
    TBinaryCompare* m_thread = nullptr;
    std::vector<std::int64_t> m_result;
    std::function<void()> m_onFinished;
    bool m_silent = false;
};

} // namespace editor::differ
