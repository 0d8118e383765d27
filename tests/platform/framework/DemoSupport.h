// What the demonstration programs of the screenshots share: "--name=<number>" options and the timer
// that ends the program after "--close-after" milliseconds (closing an open menu first).
#pragma once

#include "platform/framework/Application.h"

#include <windows.h>

#include <string>

namespace framework::demo
{

inline int Option(int argc, wchar_t** argv, const wchar_t* name, int fallback)
{
    const std::wstring prefix = std::wstring(L"--") + name + L"=";
    for (int i = 1; i < argc; ++i)
        if (std::wstring(argv[i]).rfind(prefix, 0) == 0)
            return std::stoi(std::wstring(argv[i]).substr(prefix.size()));
    return fallback;
}

inline void CloseAfterOption(Application& application, int argc, wchar_t** argv)
{
    const int closeAfter = Option(argc, argv, L"close-after", 0);
    if (closeAfter <= 0)
        return;
    Timer& closer = application.Make<Timer>();
    closer.SetInterval(static_cast<unsigned>(closeAfter));
    closer.onTimer = [](Timer&)
    {
        ::EndMenu();
        Application::Instance().Terminate();
    };
    closer.SetEnabled(true);
}

} // namespace framework::demo
