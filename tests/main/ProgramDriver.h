// What a driver thread beside the program's body (a program-body test) asks of the main thread: the
// main window, a form of a kind that shows, waits on a condition, and the program's own arguments.
#pragma once

#include "main/ProgramProcess.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <shellapi.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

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

} // namespace maintest
