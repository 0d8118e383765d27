/*
 * Pushes events into the queue and then plays the main thread itself, calling
 * rtl::CheckSynchronize to run the calls the queue has handed over. Each queue gets a receiver
 * that appends to the fixture's list, so order, number and content can be checked afterwards. The
 * tests cover many events in one call, the time budget of a call, the collapse of an overfull
 * queue, a throwing receiver and a queue destroyed early.
 */
#include "filesources/WatcherEventQueue.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

using namespace filesources;
using namespace std::chrono_literals;

// The default path lets tests that look only at names and types leave it out; the collapse test
// sets it because events are merged per path.
TFSWatcherEventData Event(TFSWatcherEventType type, std::string name, std::string path = "C:\\w")
{
    TFSWatcherEventData event;
    event.Path = std::move(path);
    event.EventType = type;
    event.FileName = std::move(name);
    return event;
}

class WatcherEventQueueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        // Calls left over from an earlier test would be counted as this test's hand-overs, so they
        // are run off first.
        while (rtl::CheckSynchronize())
        {
        }
    }
    // Runs the main thread's calls one round at a time; the number of rounds until the queue is empty.
    int ServeUntilEmpty(const TWatcherEventQueue& queue)
    {
        int rounds = 0;
        // The bound turns a queue that keeps events without handing them over into a test failure
        // instead of an endless loop.
        for (int tries = 0; tries < 100000; ++tries)
        {
            // A round counts only if a call ran. The queue is done when no call ran and nothing is
            // pending; either sign alone would not be enough.
            if (rtl::CheckSynchronize())
                ++rounds;
            else if (queue.Pending() == 0)
                return rounds;
        }
        ADD_FAILURE() << "events left without a hand-over";
        return rounds;
    }
    // Filled by receivers running inside CheckSynchronize, on the same thread as the checks, so it
    // needs no lock. It belongs to the fixture and outlives every queue declared in a test.
    std::vector<TFSWatcherEventData> delivered;
};

TEST_F(WatcherEventQueueTest, EventsFromAnotherThreadArriveInOrderInFewHandOvers)
{
    TWatcherEventQueue queue([this](TFSWatcherEventData& event) { delivered.push_back(event); });
    constexpr int kCount = 1000;
    std::thread producer(
        [&]
        {
            // Two events in a row share a name: i = 6 gives f3 created and i = 7 gives f3 changed.
            // A swap within a pair would therefore show in the type, and a swap between pairs in
            // the name.
            for (int i = 0; i < kCount; ++i)
                queue.Push(Event(i % 2 ? fweChanged : fweCreated, "f" + std::to_string(i / 2)));
        });
    // Joining first makes sure all 1000 events are queued before the main thread looks.
    producer.join();
    // Everything pushed before the main thread looked goes in one call.
    EXPECT_TRUE(rtl::CheckSynchronize());
    // No second call was waiting, so 1000 pushes led to a single hand-over.
    EXPECT_FALSE(rtl::CheckSynchronize());
    ASSERT_EQ(delivered.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
    {
        EXPECT_EQ(delivered[i].FileName, "f" + std::to_string(i / 2));
        EXPECT_EQ(delivered[i].EventType, i % 2 ? fweChanged : fweCreated);
    }
    // An empty queue hands over again on the next push.
    queue.Push(Event(fweDeleted, "f0"));
    EXPECT_TRUE(rtl::CheckSynchronize());
    ASSERT_EQ(delivered.size(), static_cast<size_t>(kCount + 1));
    EXPECT_EQ(delivered.back().EventType, fweDeleted);
}

TEST_F(WatcherEventQueueTest, ACallEndsAtItsBudgetAndTheRestFollowsInLaterCalls)
{
    // Each event takes at least 2 ms and a call may spend 5 ms. Twenty events need at least 40 ms,
    // so the first call cannot deliver them all.
    TWatcherEventQueue queue(
        [this](TFSWatcherEventData& event)
        {
            delivered.push_back(event);
            std::this_thread::sleep_for(2ms);
        },
        TWatcherEventQueue::kDefaultLimit, 5ms);
    for (int i = 0; i < 20; ++i)
        queue.Push(Event(fweCreated, std::to_string(i)));
    EXPECT_TRUE(rtl::CheckSynchronize());
    // At least one event goes out per call however slow the machine is, or the queue might never
    // empty.
    EXPECT_GE(delivered.size(), 1u);
    EXPECT_LT(delivered.size(), 20u);
    EXPECT_GT(ServeUntilEmpty(queue), 0);
    ASSERT_EQ(delivered.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(delivered[i].FileName, std::to_string(i));
}

TEST_F(WatcherEventQueueTest, AQueuePastItsLimitBecomesOneLostTrackEventPerPath)
{
    // With a limit of 4 the fifth push, "e", sets off the collapse. The queued events become one
    // unknown change for each path, in the order the paths first appeared, and "e" is covered by
    // the one for C:\two.
    TWatcherEventQueue queue([this](TFSWatcherEventData& event) { delivered.push_back(event); }, 4);
    queue.Push(Event(fweCreated, "a", "C:\\one"));
    queue.Push(Event(fweCreated, "b", "C:\\two"));
    queue.Push(Event(fweCreated, "c", "C:\\one"));
    queue.Push(Event(fweCreated, "d", "C:\\one"));
    queue.Push(Event(fweCreated, "e", "C:\\two"));
    // After the collapse, later events follow in order.
    queue.Push(Event(fweDeleted, "f", "C:\\one"));
    ServeUntilEmpty(queue);
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[0].EventType, fweUnknownChange);
    EXPECT_EQ(delivered[0].Path, "C:\\one");
    EXPECT_EQ(delivered[1].EventType, fweUnknownChange);
    EXPECT_EQ(delivered[1].Path, "C:\\two");
    EXPECT_EQ(delivered[2].EventType, fweDeleted);
    EXPECT_EQ(delivered[2].FileName, "f");
}

TEST_F(WatcherEventQueueTest, AFailingReceiverDoesNotStopTheEventsBehindIt)
{
    TWatcherEventQueue queue(
        [this](TFSWatcherEventData& event)
        {
            // Recorded before the throw, so the refused event is in the list too and both events
            // are counted.
            delivered.push_back(event);
            if (event.FileName == "bad")
                throw std::runtime_error("refused");
        });
    queue.Push(Event(fweCreated, "bad"));
    queue.Push(Event(fweCreated, "good"));
    std::vector<std::string> errors;
    // The handler holds a reference to the local errors vector, so it is taken out again before
    // the test returns.
    rtl::SetQueuedCallExceptionHandler([&](std::exception_ptr) { errors.push_back("failed"); });
    ServeUntilEmpty(queue);
    rtl::SetQueuedCallExceptionHandler(nullptr);
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].FileName, "good");
}

TEST_F(WatcherEventQueueTest, AQueueDestroyedBeforeItsHandOverRanDeliversNothing)
{
    {
        // The queue dies at the end of this block with its call still waiting. Running the waiting
        // calls afterwards must not reach the receiver.
        TWatcherEventQueue queue([this](TFSWatcherEventData& event) { delivered.push_back(event); });
        queue.Push(Event(fweCreated, "a"));
    }
    while (rtl::CheckSynchronize())
    {
    }
    EXPECT_TRUE(delivered.empty());
}

} // namespace
