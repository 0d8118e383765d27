// cmd's "type" of a 16 MiB text file through the pseudo console: drained by a bare reader (the device
// with nothing but a byte count behind it: the floor), then shown by the terminal on a form, in the
// same run. Goal: the terminal at most 1.5 times the floor.
//
//   terminal_pty_bench.exe [MiB]      (under Wine and Xvfb)
#include "controls/terminal/PtyDeviceWin.h"
#include "controls/terminal/VirtualTerminal.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace controls;
using framework::Application;

namespace
{

// Printed after the file: the typed line shows it with a caret, the output without.
constexpr std::string_view kMark = "TYPE-DONE";

// The condition is tested before the deadline, so one that already holds gives true whatever the
// time. False means that the seconds ran out.
bool PumpUntil(const std::function<bool()>& done, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Messages are handled here between two tests of the condition. The wait that follows
        // returns on new input or after 1 ms, so the loop neither spins nor sleeps past a change
        // that comes without a message.
        Application::Instance().ProcessMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    return true;
}

// The quotes keep a path with spaces in one piece, "&" runs the echo once "type" has ended, and
// the carriage return stands for Enter. cmd drops the caret when it runs the line, so only the
// echo's own output matches kMark.
std::string Command(const std::filesystem::path& file)
{
    return "type \"" + framework::Narrow(file.wstring()) + "\" & echo TYPE^-DONE\r";
}

// Seconds from typing the command until `done`; -1 when it never came.
double Run(TPtyDevice& device, const std::filesystem::path& file, const std::function<bool()>& ready,
           const std::function<bool()>& done)
{
    // The shell's start-up is waited for, up to 30 seconds, before the clock starts, so it is not
    // part of the result.
    if (!PumpUntil(ready, 30))
        return -1;
    const auto start = std::chrono::steady_clock::now();
    device.WriteStr(Command(file));
    if (!PumpUntil(done, 900))
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int mebibytes = argc > 1 ? _wtoi(argv[1]) : 16;
    Application::Instance().Initialize();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ravlen-terminal-bench.txt";
    {
        // Binary mode keeps each "\r\n" as written. The block closes the stream, so the file is
        // complete before the console reads it.
        std::ofstream out(file, std::ios::binary);
        std::string text;
        // The cast comes before the shift so that a large argument does not overflow int; 16 gives
        // 16,777,216 bytes. The text ends with a whole line, so it may run slightly over.
        for (int line = 0; text.size() < static_cast<size_t>(mebibytes) << 20; ++line)
            text += "Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog, 0123456789.\r\n";
        out << text;
    }

    double floor = -1;
    {
        TPtyDevice device;
        std::string tail;
        size_t bytes = 0;
        bool prompt = false;
        bool marked = false;
        // The handler keeps the end of the earlier output, so a mark split over two blocks,
        // "TYPE-D" and then "ONE", is still found. Both flags stay set once true, because the text
        // that set them is soon cut away.
        device.onRxBuf = [&](TCustomPtyDevice&, const char* buffer, int count)
        {
            bytes += static_cast<size_t>(count);
            tail.append(buffer, static_cast<size_t>(count));
            prompt = prompt || tail.find('>') != std::string::npos;
            marked = marked || tail.find(kMark) != std::string::npos;
            // The cut comes after the searches: made before them, it would drop a mark standing
            // early in a large block.
            if (tail.size() > 64)
                tail.erase(0, tail.size() - 64);
        };
        // Connecting comes after the handler is in place, so that the first prompt is not missed.
        device.SetConnected(true);
        floor = Run(
            device, file, [&] { return prompt; }, [&] { return marked; });
        std::printf("bare reader   %8.2f s  (%zu bytes from the console)\n", floor, bytes);
    }

    double shown = -1;
    {
        framework::Form form;
        form.SetBounds(40, 40, 800, 600);
        auto& terminal = form.Add<TVirtualTerminal>();
        terminal.SetAlign(framework::Align::Client);
        form.Show();
        form.Realign();
        // Declared after the form, the device is destroyed before it, while the terminal it is
        // attached to still exists.
        TPtyDevice device;
        terminal.SetPtyDevice(&device);
        std::string tail;
        bool prompt = false;
        bool marked = false;
        // The device now feeds the terminal, so the prompt and the mark are watched through the
        // terminal's own event. The text is only read here, not changed.
        terminal.onStrRecieved = [&](TComTerminal&, std::string& str)
        {
            tail += str;
            prompt = prompt || tail.find('>') != std::string::npos;
            marked = marked || tail.find(kMark) != std::string::npos;
            if (tail.size() > 64)
                tail.erase(0, tail.size() - 64);
        };
        device.SetConnected(true);
        shown = Run(
            device, file, [&] { return prompt; }, [&] { return marked; });
        std::printf("terminal      %8.2f s\n", shown);
    }
    std::filesystem::remove(file);
    // Run gives -1 when the prompt or the mark did not come in time. Stopping here also keeps the
    // ratio from being divided by zero.
    if (floor <= 0 || shown <= 0)
    {
        std::printf("the console's output did not arrive\n");
        return 1;
    }
    // With 2.00 s for the bare reader and 2.60 s for the terminal this prints 1.30. The goal is
    // only printed; missing it does not change the exit code.
    std::printf("%d MiB through the pseudo console: terminal / bare reader = %.2f (goal at most 1.5)\n", mebibytes,
                shown / floor);
    return 0;
}
