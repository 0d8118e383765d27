// The fixture of the editor control's window tests: one control filling a shown form, with real
// keys, typed text and mouse input sent through SendInput and the message loop.
#pragma once

#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/editor/SynEdit.h"

#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace framework::testing_support
{

class SynEditFixture : public GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        form.SetBounds(80, 80, 520, 320);
        editor = &form.Add<TSynEdit>();
        editor->SetAlign(Align::Client);
        editor->SetFont(Font("DejaVu Sans Mono", 10));
        form.Show();
        form.RunLayout();
        ::SetForegroundWindow(form.Handle());
        editor->SetFocus();
        Pump();
    }
    static void Pump(int milliseconds = 60)
    {
        const DWORD end = ::GetTickCount() + static_cast<DWORD>(milliseconds);
        PumpUntil([&] { return ::GetTickCount() >= end; });
    }
    static void Send(WORD key, bool down)
    {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        ::SendInput(1, &input, sizeof(INPUT));
    }
    // A key with modifiers held around it.
    static void Press(WORD key, std::initializer_list<WORD> held = {})
    {
        for (WORD modifier : held)
            Send(modifier, true);
        Send(key, true);
        Send(key, false);
        for (WORD modifier : held)
            Send(modifier, false);
        Pump();
    }
    // ASCII text as typed characters, whatever the keyboard layout.
    static void Type(const std::string& text)
    {
        for (char character : text)
        {
            INPUT input[2] = {};
            for (INPUT& event : input)
            {
                event.type = INPUT_KEYBOARD;
                event.ki.wScan = static_cast<WORD>(static_cast<unsigned char>(character));
                event.ki.dwFlags = KEYEVENTF_UNICODE;
            }
            input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
            ::SendInput(2, input, sizeof(INPUT));
            Pump(20);
        }
        Pump();
    }
    static void Mouse(Point screen, DWORD flags, DWORD data = 0)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>(screen.x * 65535 / std::max(::GetSystemMetrics(SM_CXSCREEN) - 1, 1));
        input.mi.dy = static_cast<LONG>(screen.y * 65535 / std::max(::GetSystemMetrics(SM_CYSCREEN) - 1, 1));
        input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        input.mi.mouseData = data;
        ::SendInput(1, &input, sizeof(INPUT));
        Pump();
    }
    // A screen point just inside the left edge of a character's cell (logical column, line: 1-based),
    // where a click puts the caret before the character.
    Point CellPoint(int column, int line) const
    {
        const Point left = editor->RowColumnToPixels({column, line});
        return editor->ClientToScreen({left.x + 1, left.y + editor->LineHeight() / 2});
    }
    // The colour on screen at a client point of the control, after it painted.
    COLORREF PixelAt(Point client) const
    {
        ::UpdateWindow(editor->Handle());
        Pump();
        HDC dc = ::GetDC(editor->Handle());
        const COLORREF color = ::GetPixel(dc, client.x, client.y);
        ::ReleaseDC(editor->Handle(), dc);
        return color;
    }

    Form form;
    TSynEdit* editor = nullptr;
};

} // namespace framework::testing_support
