// Real input for the viewer window's tests: the mouse and keys through SendInput, after the window is
// made the foreground one, and small coloured PNG pictures written into the test's folder.
#pragma once

#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Control.h"
#include "platform/framework/Form.h"
#include "platform/framework/PictureCodec.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace viewer::testing_support
{

// A picture of one colour (red, green, blue), opaque.
inline std::string SolidPng(int width, int height, unsigned red, unsigned green, unsigned blue)
{
    framework::Bitmap bitmap(width, height);
    // Pixels are 0xAARRGGBB, so red 200, green 30, blue 40 become 0xFFC81E28. The channels are not
    // masked: a value above 255 would spill into the channel above it.
    for (int i = 0; i < width * height; ++i)
        bitmap.Pixels()[i] = 0xFF000000u | red << 16 | green << 8 | blue;
    return framework::EncodePicture(bitmap, framework::PictureFormat::Png);
}

class RealInput
{
public:
    // The condition is tested before the clock and before messages are handled, so one that
    // already holds returns true at once. The 10 ms wait bounds each round, which lets conditions
    // that no message announces be noticed too.
    static bool Pump(const std::function<bool()>& done, int seconds = 10)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            framework::Application::Instance().ProcessMessages();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return true;
    }
    static void Settle()
    {
        // Twenty rounds of at most 10 ms waiting take about 200 ms when idle. Nothing is checked,
        // so work that takes longer needs Pump with a condition.
        for (int i = 0; i < 20; ++i)
        {
            framework::Application::Instance().ProcessMessages();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    static bool Foreground(framework::Form& form)
    {
        // Windows may refuse or delay the change of foreground window, so the request is repeated
        // and the result read back each round.
        return Pump(
            [&]
            {
                if (::GetForegroundWindow() != form.Handle())
                    ::SetForegroundWindow(form.Handle());
                return ::GetForegroundWindow() == form.Handle();
            });
    }
    static void MoveTo(framework::Point screen)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        // Absolute moves use a 0 to 65535 scale over the primary screen. The added 1 offsets
        // rounding down on the way back: on a 1920 wide screen x = 1 gives 34, which maps back to
        // 0.996, while 35 gives 1.03 and so pixel 1.
        input.mi.dx = ::MulDiv(screen.x, 65536, ::GetSystemMetrics(SM_CXSCREEN)) + 1;
        input.mi.dy = ::MulDiv(screen.y, 65536, ::GetSystemMetrics(SM_CYSCREEN)) + 1;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        Send({input});
    }
    // The event carries no position, so it acts wherever the last MoveTo left the pointer.
    static void Button(DWORD flags)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        Send({input});
    }
    static void Click(framework::Point screen)
    {
        MoveTo(screen);
        Button(MOUSEEVENTF_LEFTDOWN);
        Button(MOUSEEVENTF_LEFTUP);
    }
    // A left drag with moves on the way.
    static void Drag(framework::Point from, framework::Point to)
    {
        MoveTo(from);
        Button(MOUSEEVENTF_LEFTDOWN);
        // Multiplying before dividing makes the fourth step land exactly on the target: from 10 to
        // 50 the stops are 20, 30, 40, 50.
        for (int step = 1; step <= 4; ++step)
            MoveTo({from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
        Button(MOUSEEVENTF_LEFTUP);
    }
    static void Key(WORD key)
    {
        INPUT inputs[2]{};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = inputs[1].ki.wVk = key;
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        Send({inputs[0], inputs[1]});
    }
    static void Send(std::vector<INPUT> inputs)
    {
        // A failed assertion returns from Send alone, so the caller still carries on with its next
        // event.
        ASSERT_EQ(::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
        Settle();
    }
    static framework::Point Centre(const framework::Control& control, const framework::Rect& rect)
    {
        return control.ClientToScreen({rect.left + rect.Width() / 2, rect.top + rect.Height() / 2});
    }
};

} // namespace viewer::testing_support
