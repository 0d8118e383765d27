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

} // namespace
