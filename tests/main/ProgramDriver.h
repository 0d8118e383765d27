// What a driver thread beside the program's body (a program-body test) asks of the main thread: the
// main window, a form of a kind that shows, waits on a condition, and the program's own arguments.
#pragma once

#include "main/ProgramProcess.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace maintest
{

// On the main thread only.
inline mainwindow::TfrmMain* MainWindow()
{
    for (framework::Form* form : framework::Screen::Instance().Forms())
        if (auto* window = dynamic_cast<mainwindow::TfrmMain*>(form))
            return window;
    return nullptr;
}

// On the main thread only.
template <class TForm> TForm* ShownForm()
{
    for (framework::Form* form : framework::Screen::Instance().Forms())
        if (auto* found = dynamic_cast<TForm*>(form); found && found->Visible())
            return found;
    return nullptr;
}

// Whether `ask` answers true on the main thread within the wait.
inline bool WaitOnMain(const std::function<bool()>& ask, std::chrono::seconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline)
    {
        bool done = false;
        rtl::Synchronize([&] { done = ask(); });
        if (done)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

inline HWND HandleOnMain(const std::function<HWND()>& ask)
{
    HWND handle = nullptr;
    rtl::Synchronize([&] { handle = ask(); });
    return handle;
}

// The program's main window once it shows, or null past the limit.
inline HWND ShownMainWindow(std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (HWND window = ::FindWindowW(L"DualPanelMainWindow", nullptr); window && ::IsWindowVisible(window))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// The captions and classes of this process's visible windows, for a failure's message.
inline std::string ShownWindows()
{
    std::string shown;
    for (HWND window : TopWindowsOf(::GetCurrentProcessId()))
    {
        wchar_t caption[128] = {};
        wchar_t name[128] = {};
        ::GetClassNameW(window, name, 128);
        ::GetWindowTextW(window, caption, 128);
        shown += " \"" + Narrow(caption) + "\"/" + Narrow(name);
    }
    return shown;
}

// The program argument after `name`.
inline std::wstring ArgumentAfter(const std::wstring& name)
{
    std::wstring value;
    int count = 0;
    if (LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count))
    {
        for (int i = 1; i < count; ++i)
            if (std::wstring(arguments[i - 1]) == name)
                value = arguments[i];
        ::LocalFree(arguments);
    }
    return value;
}

// What a driver thread found wrong: printed at once, and reported by the test's thread once the
// program's body has returned.
class TDriverProblems
{
public:
    void Fail(std::string problem)
    {
        std::fprintf(stderr, "problem: %s\n", problem.c_str());
        std::fflush(stderr);
        std::lock_guard lock(m_lock);
        m_problems.push_back(std::move(problem));
    }

    std::vector<std::string> Problems()
    {
        std::lock_guard lock(m_lock);
        return m_problems;
    }

    // Runs the driver's steps, then closes the main window and waits for the program to end, whatever
    // the steps did, so that a program stuck behind a box ends with what was found already printed.
    // `beforeClose` clears what would keep the window from closing (a menu, an open dialog).
    void DriveThenClose(const std::function<void()>& drive, const std::function<void()>& beforeClose = {})
    {
        try
        {
            drive();
        }
        catch (const std::exception& error)
        {
            Fail(std::string("driver: ") + error.what());
        }
        if (beforeClose)
            beforeClose();
        if (HWND window = ::FindWindowW(L"DualPanelMainWindow", nullptr))
            ::PostMessageW(window, WM_CLOSE, 0, 0);
        WaitForTheMainWindowToGo([] { return std::string("the program did not end when its window was closed"); });
    }

    // Each key down and up through the system's input queue, with time between for what it starts.
    void PressKeys(std::initializer_list<WORD> keys)
    {
        for (WORD code : keys)
        {
            INPUT inputs[2]{};
            inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
            inputs[0].ki.wVk = inputs[1].ki.wVk = code;
            inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
            if (::SendInput(2, inputs, sizeof(INPUT)) != 2)
                Fail("SendInput failed for key " + std::to_string(code));
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    }

    // Waits until the main window has gone; past the limit the problem is kept and the process ends,
    // so that a program that does not end fails the test instead of hanging it.
    void WaitForTheMainWindowToGo(const std::function<std::string()>& problem,
                                  std::chrono::seconds limit = std::chrono::seconds(30))
    {
        const auto since = std::chrono::steady_clock::now();
        while (::FindWindowW(L"DualPanelMainWindow", nullptr))
        {
            if (std::chrono::steady_clock::now() - since > limit)
            {
                Fail(problem());
                ::TerminateProcess(::GetCurrentProcess(), 2);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_problems;
};

// Runs the driver's `Run` on a thread of its own beside the program's body (the test's renamed
// wWinMain) and makes what the driver found the test's failures.
template <class TDriver, class TBody> void RunBesideTheProgramBody(TDriver& driver, TBody body)
{
    std::thread thread([&driver] { driver.Run(); });
    const int exitCode = body(nullptr, nullptr, nullptr, 0);
    thread.join();
    EXPECT_EQ(exitCode, 0);
    for (const std::string& problem : driver.Problems())
        ADD_FAILURE() << problem;
}

} // namespace maintest
