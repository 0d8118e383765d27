#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

class MainThreadTest : public testing::Test
{
protected:
    void SetUp() override { rtl::SetMainThread(); }

    // Serves calls until `finished` is set, as a message loop would.
    static void ServeUntil(const std::atomic<bool>& finished)
    {
        while (!finished)
            rtl::CheckSynchronize(std::chrono::milliseconds(5));
        rtl::CheckSynchronize();
    }
};

TEST_F(MainThreadTest, SynchronizeRunsOnMainThreadAndReturns)
{
    const std::thread::id mainId = std::this_thread::get_id();
    std::atomic<bool> finished{false};
    std::thread::id ranOn;
    int result = 0;
    std::thread worker(
        [&]
        {
            rtl::Synchronize(
                [&]
                {
                    ranOn = std::this_thread::get_id();
                    EXPECT_TRUE(rtl::IsMainThread());
                    result = 42;
                });
            EXPECT_EQ(result, 42); // visible as soon as Synchronize returns
            EXPECT_FALSE(rtl::IsMainThread());
            finished = true;
        });
    ServeUntil(finished);
    worker.join();
    EXPECT_EQ(ranOn, mainId);
}

TEST_F(MainThreadTest, SynchronizeOnMainThreadRunsAtOnce)
{
    bool ran = false;
    rtl::Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(MainThreadTest, SynchronizeRethrowsInCaller)
{
    std::atomic<bool> finished{false};
    std::string caught;
    std::thread worker(
        [&]
        {
            try
            {
                rtl::Synchronize([] { throw std::runtime_error("refused"); });
            }
            catch (const std::runtime_error& e)
            {
                caught = e.what();
            }
            finished = true;
        });
    ServeUntil(finished);
    worker.join();
    EXPECT_EQ(caught, "refused");
}

TEST_F(MainThreadTest, QueuedCallsRunInOrderAndDoNotWait)
{
    std::vector<int> order;
    std::thread worker(
        [&]
        {
            for (int i = 0; i < 100; ++i)
                rtl::Queue([&order, i] { order.push_back(i); });
        });
    worker.join(); // the worker never waited for the main thread
    EXPECT_TRUE(order.empty());
    rtl::CheckSynchronize();
    std::vector<int> expected(100);
    for (int i = 0; i < 100; ++i)
        expected[i] = i;
    EXPECT_EQ(order, expected);
}

TEST_F(MainThreadTest, CallQueuedByCallRunsInNextTurn)
{
    int runs = 0;
    rtl::Queue(
        [&]
        {
            ++runs;
            rtl::Queue([&] { ++runs; });
        });
    EXPECT_TRUE(rtl::CheckSynchronize());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(rtl::CheckSynchronize());
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(rtl::CheckSynchronize());
}

TEST_F(MainThreadTest, RemovedOwnerCallsDoNotRun)
{
    int owner = 0;
    int other = 0;
    std::vector<const char*> ran;
    rtl::Queue([&] { ran.push_back("first"); }, &other);
    // A call that frees its owner takes the owner's later calls with it, even within one turn.
    rtl::Queue([&] { rtl::RemoveQueuedCalls(&owner); }, &other);
    rtl::Queue([&] { ran.push_back("owned"); }, &owner);
    rtl::Queue([&] { ran.push_back("last"); }, &other);
    rtl::CheckSynchronize();
    EXPECT_EQ(ran, (std::vector<const char*>{"first", "last"}));
}

TEST_F(MainThreadTest, QueuedCallExceptionGoesToHandler)
{
    std::string reported;
    rtl::SetQueuedCallExceptionHandler(
        [&](std::exception_ptr error)
        {
            try
            {
                std::rethrow_exception(error);
            }
            catch (const std::exception& e)
            {
                reported = e.what();
            }
        });
    bool later = false;
    rtl::Queue([] { throw std::runtime_error("boom"); });
    rtl::Queue([&] { later = true; });
    rtl::CheckSynchronize();
    rtl::SetQueuedCallExceptionHandler(nullptr);
    EXPECT_EQ(reported, "boom");
    EXPECT_TRUE(later);
}

} // namespace
