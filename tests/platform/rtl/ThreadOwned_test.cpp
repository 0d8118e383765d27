#include "platform/rtl/ThreadOwned.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{

std::atomic<int> g_made{0};
std::atomic<int> g_freed{0};

struct TCounted
{
    TCounted() { ++g_made; }
    ~TCounted() { ++g_freed; }
    std::vector<int> values;
};

struct TFirstTag;
struct TSecondTag;

} // namespace

TEST(ThreadOwnedTest, EachThreadHasItsOwnObjectFreedWhenTheThreadEnds)
{
    g_made = 0;
    g_freed = 0;
    std::vector<std::thread> threads;
    std::atomic<int> sharedObjects{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(
            [&sharedObjects, i]
            {
                TCounted& object = rtl::ThreadOwned<TCounted, TFirstTag>();
                // Another object for another tag of the same type; the same one on every call.
                TCounted& other = rtl::ThreadOwned<TCounted, TSecondTag>();
                object.values.assign(1000, i);
                if (&object == &other || &rtl::ThreadOwned<TCounted, TFirstTag>() != &object)
                    ++sharedObjects;
                if (!other.values.empty())
                    ++sharedObjects;
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(sharedObjects, 0);
    EXPECT_EQ(g_made, 16);
    EXPECT_EQ(g_freed, 16);
}
