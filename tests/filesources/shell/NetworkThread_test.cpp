/*
 * Runs ConnectNetworkResource against a connect function that blocks until the test releases it,
 * so that an abort, Escape, the waiting dialog and a late answer can each be forced to happen at a
 * chosen moment. The atomics link the test with the attempt's thread: one reports that it has
 * started, one lets it go, and the others carry its answer and the length it read. A test has to
 * release the attempt and wait for the running count to reach zero before the flags are reset.
 */
#include "filesources/shell/NetworkThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace filesources::shell
{
namespace
{

using namespace std::chrono_literals;

// A server that answers only when the test lets it: it reads the thread's own record after the wait,
// which is when a record the caller owned would be gone.
std::atomic<bool> g_started{false};
std::atomic<bool> g_release{false};
std::atomic<uint32_t> g_answer{0};
std::atomic<size_t> g_seenLength{0};

uint32_t PendingConnect(const TNetworkResource& resource)
{
    g_started = true;
    while (!g_release)
        std::this_thread::sleep_for(1ms);
    // For Share() this is 14 characters of remote name plus an empty local name.
    g_seenLength = resource.remoteName.size() + resource.localName.size();
    return g_answer;
}

class NetworkThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_started = false;
        g_release = false;
        g_answer = 0;
        g_seenLength = 0;
    }
    void TearDown() override
    {
        // Release comes before the wait: an attempt still held in PendingConnect would use up all
        // 5000 rounds and fail the count check.
        g_release = true;
        WaitForThreads();
    }
    static void WaitForThreads()
    {
        for (int i = 0; i < 5000 && RunningNetworkConnections() > 0; ++i)
            std::this_thread::sleep_for(1ms);
        EXPECT_EQ(RunningNetworkConnections(), 0);
    }
    static TNetworkResource Share() { return {u"", u"\\\\SERVER\\share", 0}; }
};

TEST_F(NetworkThreadTest, TheAttemptsResultComesBack)
{
    for (const uint32_t answer : {0u, 53u, 86u})
    {
        // Released in advance, so the attempt returns its answer without blocking.
        g_release = true;
        g_answer = answer;
        EXPECT_EQ(ConnectNetworkResource(Share(), &PendingConnect, {}), answer);
    }
}

// The caller stops and goes; the attempt ends later on its own copy of everything it uses.
TEST_F(NetworkThreadTest, AStopEndsTheWaitAtOnceAndTheAttemptFinishesAlone)
{
    TNetworkWaitServices services;
    services.abortCheck = []
    {
        // Throwing only after the attempt has started makes sure that one is in flight, which the
        // count of 1 below relies on.
        if (g_started)
            throw std::runtime_error("stopped");
    };
    {
        // The record dies with this block while the attempt is still blocked, so reading the
        // caller's record later would touch freed memory.
        auto resource = std::make_unique<TNetworkResource>(Share());
        EXPECT_THROW(ConnectNetworkResource(*resource, &PendingConnect, services), std::runtime_error);
    }
    services = {};
    EXPECT_EQ(RunningNetworkConnections(), 1);
    g_answer = 5;
    g_release = true;
    WaitForThreads();
    EXPECT_EQ(g_seenLength, std::u16string(u"\\\\SERVER\\share").size());
}

TEST_F(NetworkThreadTest, EscapeBeforeTheDelayCancelsWithoutADialog)
{
    int dialogs = 0;
    TNetworkWaitServices services;
    services.escapePressed = [] { return g_started.load(); };
    // The clock stands still, so the delay can't run out and only Escape ends the wait.
    services.tickCount = [] { return uint64_t{1000}; };
    services.showWaitingDialog = [&dialogs](const std::u16string&, const std::function<bool()>&)
    {
        ++dialogs;
        return false;
    };
    EXPECT_EQ(ConnectNetworkResource(Share(), &PendingConnect, services), kNetworkCancelled);
    EXPECT_EQ(dialogs, 0);
}

TEST_F(NetworkThreadTest, AfterTheDelayTheDialogShowsAndClosesWhenTheServerAnswers)
{
    struct TCase
    {
        bool userGivesUp;
        uint32_t expected;
    };
    for (const TCase c : {TCase{false, 0u}, TCase{true, kNetworkCancelled}})
    {
        // The first case leaves g_release set; without this reset the second attempt would answer
        // at once.
        SetUp();
        uint64_t now = 1000;
        std::u16string shownFor;
        TNetworkWaitServices services;
        services.escapePressed = [] { return false; };
        services.tickCount = [&now]
        {
            // The clock waits for the attempt to start, then its calls return 1000, 2500, 4000,
            // 5500, which passes a three-second delay in a few polls.
            const uint64_t tick = now;
            now += g_started ? 1500 : 0;
            return tick;
        };
        services.showWaitingDialog = [&](const std::u16string& remoteName, const std::function<bool()>& finished)
        {
            shownFor = remoteName;
            // Giving up leaves the attempt blocked; it is released after the checks below.
            if (c.userGivesUp)
                return false;
            g_release = true;
            while (!finished())
            {
            }
            return true;
        };
        EXPECT_EQ(ConnectNetworkResource(Share(), &PendingConnect, services), c.expected);
        EXPECT_EQ(shownFor, u"\\\\SERVER\\share");
        g_release = true;
        WaitForThreads();
    }
}

} // namespace
} // namespace filesources::shell
