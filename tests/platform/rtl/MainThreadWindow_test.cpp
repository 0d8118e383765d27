#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{

// A plain message loop, which knows nothing about the call queue, serves a worker's Synchronize.
TEST(MainThreadGuiTest, MessageLoopServesSynchronize)
{
    rtl::SetMainThread();
    const DWORD mainId = ::GetCurrentThreadId();
    DWORD ranOn = 0;
    std::thread worker(
        [&]
        {
            rtl::Synchronize([&] { ranOn = ::GetCurrentThreadId(); });
            rtl::Queue([] { ::PostQuitMessage(7); });
        });
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&message);
    worker.join();
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_EQ(ranOn, mainId);
}

// A call that runs a message loop of its own (a modal box) does not hold up the calls queued behind it.
TEST(MainThreadGuiTest, CallsBehindACallWithItsOwnMessageLoopRunInThatLoop)
{
    rtl::SetMainThread();
    bool laterRan = false;
    bool servedInside = false;
    rtl::Queue(
        [&]
        {
            const ULONGLONG deadline = ::GetTickCount64() + 5000;
            MSG message;
            while (!laterRan && ::GetTickCount64() < deadline)
            {
                if (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                    ::DispatchMessageW(&message);
                else
                    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            }
            servedInside = laterRan;
        });
    rtl::Queue([&] { laterRan = true; });
    rtl::Queue([] { ::PostQuitMessage(0); });
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&message);
    EXPECT_TRUE(servedInside);
}

} // namespace
