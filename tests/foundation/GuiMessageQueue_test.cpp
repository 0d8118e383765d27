/*
 * Checks the queue through which any thread can have methods called on the main thread.
 * QueueMethod stores a method, its object and an argument; the queue's own thread then hands them
 * over in synchronised calls, which run only while the main thread is in CheckSynchronize. The
 * test plays the main thread, so nothing queued runs until ServeUntil polls, and Recorder notes
 * the turn and thread of each call.
 */
#include "foundation/GuiMessageQueue.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace foundation
{
namespace
{

struct Recorder
{
    // Takes the id of the constructing thread, so a Recorder must be created on the main thread.
    std::thread::id mainThread = std::this_thread::get_id();
    int turn = 0;
    std::vector<std::pair<int, std::uintptr_t>> calls; // turn and argument
    bool allOnMainThread = true;

    void Record(std::uintptr_t argument)
    {
        allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread;
        calls.emplace_back(turn, argument);
    }
    void Raise(std::uintptr_t argument)
    {
        // Recorded before throwing, so that ServeUntil counts the failed call too.
        Record(argument);
        throw std::runtime_error("queued call failed");
    }
};

// Serves the main thread's calls until `count` methods ran; each served synchronised call is one turn.
void ServeUntil(Recorder& recorder, size_t count)
{
    // The deadline turns a lost call into a failed check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (recorder.calls.size() < count && std::chrono::steady_clock::now() < deadline)
    {
        // The turn is raised only after its calls ran, so those of the first turn carry 0.
        if (rtl::CheckSynchronize(std::chrono::milliseconds(10)))
            ++recorder.turn;
    }
}

class GuiMessageQueueTest : public testing::Test
{
protected:
    void SetUp() override { rtl::SetMainThread(); }
};

TEST_F(GuiMessageQueueTest, TwentyFiveCallsRunInOrderInTurnsOfTen)
{
    Recorder recorder;
    TGuiMessageQueueThread queue;
    std::thread producer(
        [&]
        {
            for (std::uintptr_t i = 0; i < 25; ++i)
                queue.QueueMethod(MakeGuiMethod<&Recorder::Record>(&recorder), i);
        });
    // Joining first ensures that all 25 calls are waiting before any is served, so the turns hold
    // 10, 10 and 5.
    producer.join();
    ServeUntil(recorder, 25);

    ASSERT_EQ(recorder.calls.size(), 25u);
    for (std::uintptr_t i = 0; i < 25; ++i)
    {
        EXPECT_EQ(recorder.calls[i].second, i);
        EXPECT_EQ(recorder.calls[i].first, static_cast<int>(i / 10)) << "call " << i;
    }
    EXPECT_TRUE(recorder.allOnMainThread);
}

TEST_F(GuiMessageQueueTest, DuplicatesAreTheSameMethodObjectAndArgument)
{
    Recorder first, second;
    TGuiMessageQueueThread queue;
    const TGuiMethod method = MakeGuiMethod<&Recorder::Record>(&first);
    queue.QueueMethod(method, 1);
    // Nothing has been served yet, so the first entry is still waiting and this one is recognised
    // as its duplicate.
    queue.QueueMethod(method, 1);                                    // waiting already: dropped
    queue.QueueMethod(method, 2);                                    // another argument
    queue.QueueMethod(MakeGuiMethod<&Recorder::Record>(&second), 1); // another object
    queue.QueueMethod(method, 1, true);                              // duplicates allowed
    ServeUntil(first, 3);
    ServeUntil(second, 1);

    // Three of the four calls to this object remain, in queueing order, and all fit into one turn.
    EXPECT_EQ(first.calls, (std::vector<std::pair<int, std::uintptr_t>>{{0, 1}, {0, 2}, {0, 1}}));
    EXPECT_EQ(second.calls.size(), 1u);
}

TEST_F(GuiMessageQueueTest, RaisingCallIsReportedOnceAndTheNextOnesRun)
{
    std::vector<const void*> reports;
    Recorder recorder;
    TGuiMessageQueueThread queue([&](std::exception_ptr, const void* thread) { reports.push_back(thread); });
    queue.QueueMethod(MakeGuiMethod<&Recorder::Raise>(&recorder), 1);
    queue.QueueMethod(MakeGuiMethod<&Recorder::Record>(&recorder), 2);
    ServeUntil(recorder, 2);

    // The exception ends at the handler: it neither leaves CheckSynchronize nor stops the call
    // behind it.
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[1].second, 2u);
    // The handler is given the address of the queue whose call failed, once per failure.
    EXPECT_EQ(reports, std::vector<const void*>{&queue});
}

TEST_F(GuiMessageQueueTest, CallsStillQueuedAtShutDownAreFreedUncalled)
{
    Recorder recorder;
    {
        TGuiMessageQueueThread queue;
        for (std::uintptr_t i = 0; i < 5; ++i)
            queue.QueueMethod(MakeGuiMethod<&Recorder::Record>(&recorder), i);
    } // the sanitizers' leak check sees the items go
    EXPECT_TRUE(recorder.calls.empty());
    // A synchronised call left behind by the destroyed queue would run here, on an object that no
    // longer exists.
    rtl::CheckSynchronize();
}

TEST_F(GuiMessageQueueTest, ProgramQueueStartsAndFinishesWithLogLines)
{
    std::vector<std::string> logged;
    // Set before the start, because starting already logs a line.
    SetGuiMessageQueueLog([&](const std::string& text) { logged.push_back(text); });
    StartGuiMessageQueue();
    ASSERT_NE(GuiMessageQueue(), nullptr);
    Recorder recorder;
    GuiMessageQueue()->QueueMethod(MakeGuiMethod<&Recorder::Record>(&recorder), 7);
    ServeUntil(recorder, 1);
    FinishGuiMessageQueue();
    // Removed only after finishing has logged its line, but before the vector captured by
    // reference goes out of scope.
    SetGuiMessageQueueLog(nullptr);
    EXPECT_EQ(GuiMessageQueue(), nullptr);
    EXPECT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(logged, (std::vector<std::string>{"Starting GuiMessageQueue", "Finishing GuiMessageQueue"}));
}

} // namespace
} // namespace foundation
