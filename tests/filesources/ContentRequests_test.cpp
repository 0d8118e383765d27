// The registry of content values being fetched: a view's stop reaches only its own requests, the
// program's end stops them all, and its wait is bounded by a request that does not stop.
#include "filesources/ContentRequests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace filesources
{
namespace
{

using namespace std::chrono_literals;

// A value being fetched on a thread of its own, as a view's worker would, until it is stopped (or,
// when it ignores stops, until the test lets it go).
class Fetch
{
public:
    Fetch(const void* owner, bool honoursStop)
        : m_thread(
              [this, owner, honoursStop]
              {
                  const TContentRequestOwner tag(owner);
                  const TContentRequest request(
                      [this, honoursStop]
                      {
                          ++stops;
                          if (honoursStop)
                              Release();
                      });
                  std::unique_lock guard(m_lock);
                  m_started = true;
                  m_changed.notify_all();
                  m_changed.wait(guard, [this] { return m_released; });
              })
    {
        std::unique_lock guard(m_lock);
        m_changed.wait(guard, [this] { return m_started; });
    }
    ~Fetch()
    {
        Release();
        m_thread.join();
    }
    void Release()
    {
        std::lock_guard guard(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    bool Ended()
    {
        std::lock_guard guard(m_lock);
        return m_released;
    }
    std::atomic<int> stops{0};

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_released = false;
    std::thread m_thread;
};

TEST(ContentRequests, AViewStopsOnlyItsOwnRequestsAndTheEndStopsTheRest)
{
    const int left = 0;
    const int right = 0;
    {
        Fetch leftFetch(&left, true);
        Fetch rightFetch(&right, true);
        Fetch untagged(nullptr, true);
        EXPECT_EQ(RunningContentRequestCount(), 3u);
        StopContentRequests(&left);
        EXPECT_EQ(leftFetch.stops.load(), 1);
        EXPECT_TRUE(leftFetch.Ended());
        EXPECT_EQ(rightFetch.stops.load(), 0);
        EXPECT_EQ(untagged.stops.load(), 0);
        StopContentRequests(nullptr);
        EXPECT_EQ(untagged.stops.load(), 0) << "no owner stops nothing";
        EXPECT_TRUE(StopAllContentRequests(10s));
        EXPECT_EQ(rightFetch.stops.load(), 1);
        EXPECT_EQ(untagged.stops.load(), 1);
        // A request is asked once, however often it is stopped.
        StopContentRequests(&left);
        EXPECT_EQ(leftFetch.stops.load(), 1);
    }
    EXPECT_EQ(RunningContentRequestCount(), 0u);
}

TEST(ContentRequests, TheWaitForARequestThatIgnoresTheStopIsBounded)
{
    Fetch stubborn(nullptr, false);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(StopAllContentRequests(200ms));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms);
    EXPECT_EQ(stubborn.stops.load(), 1);
    EXPECT_EQ(RunningContentRequestCount(), 1u);
}

// A view's worker is marked aborted before its requests are stopped; one it starts between its last
// look at the mark and that stop would miss the stop and run on, so it finds its owner stopped instead.
TEST(ContentRequests, ARequestOfAnOwnerAlreadyStoppedIsStoppedBeforeItStarts)
{
    const int owner = 0;
    std::atomic<bool> aborted{false};
    int stops = 0;
    const TContentRequestOwner tag(&owner, [&aborted] { return aborted.load(); });
    {
        const TContentRequest running([&stops] { ++stops; });
        EXPECT_FALSE(running.StoppedBeforeStart());
    }
    aborted = true;
    StopContentRequests(&owner);
    const TContentRequest late([&stops] { ++stops; });
    EXPECT_TRUE(late.StoppedBeforeStart());
    StopContentRequests(&owner);
    EXPECT_FALSE(StopAllContentRequests(0ms)) << "it stays until its thread ends it";
    EXPECT_EQ(stops, 0) << "a request that never started is not stopped";
}

} // namespace
} // namespace filesources
