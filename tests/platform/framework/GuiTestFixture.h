// The fixture of the framework's window tests: the application set up once, exceptions that reach
// its handler counted (a test fails when any did), and a message loop that runs until a condition holds.
#pragma once

#include "platform/framework/Application.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>

namespace framework::testing_support
{

class GuiTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application::Instance().Initialize();
        Application::Instance().onException = [this](std::exception_ptr) { ++m_exceptions; };
        // The pointer stays where the display's previous test left it, maybe over where this test's
        // windows appear, and a window under it gets mouse moves (a list selects the item there): into
        // the corner, away from every test's windows.
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    void TearDown() override
    {
        Application::Instance().onException = nullptr;
        EXPECT_EQ(m_exceptions, 0);
    }
    // Runs the message loop until `done` holds or `seconds` passed.
    static bool PumpUntil(const std::function<bool()>& done, int seconds = 5)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Application::Instance().ProcessMessages();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return true;
    }
    // Runs the message loop for a while, so that queued calls and the layouts they start are done.
    static void Settle()
    {
        for (int i = 0; i < 30; ++i)
        {
            Application::Instance().ProcessMessages();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    int m_exceptions = 0;
};

// Whether the window's menu loop runs within a few seconds of `press`: a timer looks from inside the loop
// and ends it again.
inline bool MenuLoopRuns(HWND window, const std::function<void()>& press)
{
    static bool s_inMenu = false;
    static HWND s_window = nullptr;
    s_inMenu = false;
    s_window = window;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50,
                                      [](HWND, UINT, UINT_PTR, DWORD)
                                      {
                                          GUITHREADINFO info{};
                                          info.cbSize = sizeof(info);
                                          if (::GetGUIThreadInfo(0, &info) && (info.flags & GUI_INMENUMODE) &&
                                              info.hwndMenuOwner == s_window)
                                          {
                                              s_inMenu = true;
                                              ::EndMenu();
                                          }
                                      });
    press();
    const auto deadline = ::GetTickCount64() + 3000;
    while (!s_inMenu && ::GetTickCount64() < deadline)
    {
        Application::Instance().ProcessMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    ::KillTimer(nullptr, timer);
    return s_inMenu;
}

} // namespace framework::testing_support
