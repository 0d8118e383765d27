// The pseudo-console device with a real cmd.exe, alone and shown by the terminal control on a form.
#include "controls/terminal/PtyDeviceWin.h"
#include "controls/terminal/VirtualTerminal.h"
#include "foundation/Environment.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace controls;
using framework::Application;

namespace
{

// cmd.exe takes a while to start under a loaded Wine.
constexpr int kShellSeconds = 20;

class ShellFixture : public framework::testing_support::GuiTestFixture
{
protected:
    // Hides the base version to supply a default limit of 20 seconds. The call below must stay
    // qualified, or it would call itself without end.
    static bool PumpUntil(const std::function<bool()>& done, int seconds = kShellSeconds)
    {
        return GuiTestFixture::PumpUntil(done, seconds);
    }
    // Lets a fixed time pass while messages are still pumped, which ::Sleep would not do. The
    // condition turns true once the steady clock is past the end.
    static void PumpFor(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
};

// Shells started by this process (the pseudo console's host is a child too).
int ChildShells()
{
    // The snapshot covers every process, so shells are picked by parent id and by name, ignoring
    // case. On failure the result is -1, which no test can mistake for a count.
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is filled in beforehand.
    entry.dwSize = sizeof entry;
    int children = 0;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == ::GetCurrentProcessId() && _wcsicmp(entry.szExeFile, L"cmd.exe") == 0)
            ++children;
    ::CloseHandle(snapshot);
    return children;
}

bool IsWine()
{
    // Wine's ntdll exports this function and the one of Windows does not.
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

DWORD HandleCount()
{
    DWORD count = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &count);
    return count;
}

class PtyDeviceGui : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the skip. A skip in SetUp keeps the test body from
        // running, while TearDown still runs.
        ShellFixture::SetUp();
        if (TPtyDevice::BackEnd() == TPtyBackEnd::None)
            GTEST_SKIP() << "no pseudo console on this system";
    }
};

TEST_F(PtyDeviceGui, StartsCmdWithoutComSpecAndOnlyOnce)
{
    // ComSpec is missing only while the device connects. It is put back before the first ASSERT,
    // so a failure cannot leave later tests without it, and a variable that was empty or unset
    // stays unset.
    const std::string comSpec = foundation::GetEnvVar("ComSpec");
    foundation::UnsetEnvVar("ComSpec");
    TPtyDevice device;
    device.SetConnected(true);
    if (!comSpec.empty())
        foundation::SetEnvVar("ComSpec", comSpec);
    ASSERT_TRUE(device.Connected());
    EXPECT_EQ(device.Shell(), "cmd.exe");
    // Connecting a connected device must start nothing: the child count stays at 1.
    device.SetConnected(true);
    EXPECT_EQ(ChildShells(), 1);
    device.SetConnected(false);
    EXPECT_FALSE(device.Connected());
}

TEST_F(PtyDeviceGui, SizeOnlyWhileConnectedAndWritesFailWhenClosed)
{
    TPtyDevice device;
    // A refused resize must leave the stored size alone, here 80 by 25.
    EXPECT_FALSE(device.SetSize(120, 40));
    EXPECT_EQ(device.Columns(), 80);
    EXPECT_EQ(device.Rows(), 25);
    EXPECT_EQ(device.WriteStr("dir\r"), -1);
    EXPECT_FALSE(device.ChangeDir("C:\\"));
    device.SetConnected(true);
    ASSERT_TRUE(device.Connected());
    EXPECT_EQ(device.WriteStr("rem\r"), 4);
    const bool resized = device.SetSize(120, 40);
    // The size is read while still connected, but judged after the Wine check below. That way the
    // disconnect and the refused write are tested on Wine too, and only the resize results are
    // skipped there.
    const int columns = device.Columns();
    const int rows = device.Rows();
    device.SetConnected(false);
    EXPECT_EQ(device.WriteStr("dir\r"), -1);
    if (!resized && IsWine())
        GTEST_SKIP() << "Wine: ResizePseudoConsole reports failure";
    EXPECT_TRUE(resized);
    EXPECT_EQ(columns, 120);
    EXPECT_EQ(rows, 40);
}

TEST_F(PtyDeviceGui, ExitEndsTheReaderWithNoFurtherRead)
{
    TPtyDevice device;
    std::string output;
    bool ended = false;
    device.onRxBuf = [&](TCustomPtyDevice&, const char* buffer, int count) { output.append(buffer, count); };
    device.onShellEnded = [&](TCustomPtyDevice&) { ended = true; };
    device.SetConnected(true);
    ASSERT_TRUE(device.Connected());
    // Waits for the prompt's '>' so that "exit" reaches a shell that is already reading commands.
    ASSERT_TRUE(PumpUntil([&] { return output.find('>') != std::string::npos; })) << output;
    device.WriteStr("exit\r\n");
    // The callback and the reader's own state are separate signals, so both are awaited before the
    // read count is taken as final.
    ASSERT_TRUE(PumpUntil([&] { return ended && device.ReaderEnded(); }));
    const uint64_t reads = device.ReadCount();
    PumpFor(500);
    // A reader still spinning on the closed pipe would raise the count during the 500 ms. The
    // device also stays connected after its shell has gone, until it is told to disconnect.
    EXPECT_EQ(device.ReadCount(), reads);
    EXPECT_TRUE(device.Connected());
    device.SetConnected(false);
}

TEST_F(PtyDeviceGui, ConnectingAndFreeingTwentyTimesNeitherHangsNorLeavesHandles)
{
    {
        // One full connection runs before the first count, so handles that the process opens once
        // and keeps are not taken for leaks.
        TPtyDevice warmUp;
        warmUp.SetConnected(true);
    }
    const DWORD before = HandleCount();
    for (int round = 0; round < 20; ++round)
    {
        auto device = std::make_unique<TPtyDevice>();
        int blocks = 0;
        device->onRxBuf = [&](TCustomPtyDevice&, const char*, int) { ++blocks; };
        device->SetConnected(true);
        ASSERT_TRUE(device->Connected()) << "round " << round << ": " << device->ConnectError();
        // Even rounds serve the output until a first block arrives, for at most 5 seconds. A
        // timeout is no failure here, since only hanging and handles matter.
        if (round % 2 == 0)
        {
            PumpUntil([&] { return blocks > 0; }, 5);
        }
        else
        {
            // Output flowing and nobody serving it: the reader waits inside a delivery while we disconnect.
            device->WriteStr("dir /s C:\\windows\r");
            ::Sleep(100);
        }
        device->SetConnected(false);
        // Connected again at once and then freed without disconnecting, so the destructor has to
        // end a live connection. The device is freed while the counter its handler refers to still
        // exists.
        device->SetConnected(true);
        device.reset();
    }
    // Gives late work time to finish, because the comparison below is exact: a single extra handle
    // fails the test.
    PumpFor(200);
    EXPECT_EQ(HandleCount(), before);
}

// cmd.exe in a terminal on a form, typed into through the control's keys.
class VirtualTerminalGui : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (TPtyDevice::BackEnd() == TPtyBackEnd::None)
            GTEST_SKIP() << "no pseudo console on this system";
        form = std::make_unique<framework::Form>();
        form->SetBounds(40, 40, 800, 600);
        terminal = &form->Add<TVirtualTerminal>();
        terminal->SetAlign(framework::Align::Client);
        // The form is shown and laid out before the device connects, so the terminal already fills
        // the client area when the shell starts.
        form->Show();
        form->Realign();
        device = std::make_unique<TPtyDevice>();
        terminal->SetPtyDevice(device.get());
        terminal->SetConnected(true);
        ASSERT_TRUE(terminal->Connected());
        // Each test may rely on a visible prompt, since a fatal failure here keeps its body from
        // running.
        ASSERT_TRUE(PumpUntil([&] { return PromptRow() > 0; })) << Screen();
    }
    void TearDown() override
    {
        // The device goes while the terminal that refers to it still exists; the form then takes
        // the terminal with it. After a skip both pointers are null and the resets do nothing.
        device.reset();
        form.reset();
        ShellFixture::TearDown();
    }

    // The text of one screen row, counted from 1, without trailing blanks. Cells holding a single
    // zero byte add nothing, and empty cells count as blanks so that later columns keep their
    // distance.
    std::string Row(int row) const
    {
        std::string text;
        const TComTermBuffer& buffer = terminal->CurrentBuffer();
        for (int column = 1; column <= buffer.Columns(); ++column)
        {
            const TUTF8Char ch = buffer.GetChar(column, row).Ch;
            if (ch.length == 1 && ch.bytes[0] == '\0')
                continue;
            text += ch.IsEmpty() ? std::string(" ") : std::string(ch.View());
        }
        // For "hi" followed by blanks the last other character is at index 1, so 2 characters
        // stay. In a blank row npos + 1 wraps to 0 and the result is empty.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    std::string Screen() const
    {
        std::string text;
        for (int row = 1; row <= terminal->CurrentBuffer().Rows(); ++row)
            if (const std::string line = Row(row); !line.empty())
                text += std::to_string(row) + ": " + line + "\n";
        return text;
    }
    // The last row that is a bare prompt ("C:\...>"), 0 when none.
    int PromptRow(const std::string& folder = {}) const
    {
        // Searches upwards, so older prompts further up are passed over. A row such as "C:\x>echo
        // hi" does not count, as it does not end in '>'. With a folder the whole row must match,
        // so a prompt wrapped over two rows is not found.
        for (int row = terminal->CurrentBuffer().Rows(); row >= 1; --row)
        {
            const std::string line = Row(row);
            if (!line.empty() && line.back() == '>' && line.find(':') == 1 && (folder.empty() || line == folder + ">"))
                return row;
        }
        return 0;
    }
    // Sends one byte at a time, so the text must be ASCII. Return gets a key-down before its
    // character, as from a keyboard.
    void Type(const std::string& text)
    {
        for (const char c : text)
        {
            if (c == '\r')
            {
                std::uint16_t key = VK_RETURN;
                terminal->DoKeyDown(key, 0);
            }
            std::string character(1, c);
            terminal->DoKeyPress(character);
        }
    }

    std::unique_ptr<framework::Form> form;
    TVirtualTerminal* terminal = nullptr;
    std::unique_ptr<TPtyDevice> device;
};

TEST_F(VirtualTerminalGui, EchoShowsItsOutputAndANewPrompt)
{
    const int prompt = PromptRow();
    Type("echo hi\r");
    // With the prompt on row 4, "hi" must appear on row 5 and the new prompt below that. Waiting
    // for both avoids reading a half-drawn screen.
    ASSERT_TRUE(PumpUntil([&] { return Row(prompt + 1) == "hi" && PromptRow() > prompt + 1; })) << Screen();
    // The old row is the bare prompt plus the typed command, so each key was echoed exactly once.
    EXPECT_EQ(Row(prompt), Row(PromptRow()) + "echo hi");
    std::uint16_t backspace = VK_BACK;
    EXPECT_TRUE(terminal->DoKeyDown(backspace, 0));
}

TEST_F(VirtualTerminalGui, ChangeDirMovesThePromptToAFolderWithBlanks)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ravlen terminal 100%";
    std::filesystem::create_directories(folder);
    const std::string path = framework::Narrow(folder.wstring());
    ASSERT_TRUE(device->ChangeDir(path));
    EXPECT_TRUE(PumpUntil([&] { return PromptRow(path) > 0; })) << Screen();
    // If the temporary path ends in a separator, parent_path() only drops it, which gives the
    // folder as the prompt shows it.
    const std::string back = framework::Narrow(std::filesystem::temp_directory_path().parent_path().wstring());
    // Windows does not remove a folder that is the current one of a running process, so the shell
    // leaves it first. Failing to clean up does not fail the test.
    device->ChangeDir(back);
    PumpUntil([&] { return PromptRow(back) > 0; });
    std::error_code ignored;
    std::filesystem::remove(folder, ignored);
}

TEST_F(VirtualTerminalGui, FortyLinesAndThePromptShowInOrder)
{
    const int prompt = PromptRow();
    // A single % is right for a loop typed at the prompt; a batch file would need two.
    Type("for /L %i in (1,1,40) do @echo line%i\r");
    // Compares whole rows, so neither the echoed command nor "line40" is taken for "line4".
    auto lineRow = [&](int n)
    {
        for (int row = 1; row <= terminal->CurrentBuffer().Rows(); ++row)
            if (Row(row) == "line" + std::to_string(n))
                return row;
        return 0;
    };
    ASSERT_TRUE(PumpUntil([&] { return lineRow(40) > 0 && PromptRow() > lineRow(40); })) << Screen();
    // With the prompt on row 4, line1 belongs on row 5 and line40 on row 44. A lost, doubled or
    // swapped line shifts at least one of them.
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(lineRow(n), prompt + n) << n << "\n" << Screen();
    EXPECT_GT(PromptRow(), prompt + 40) << Screen();
}

} // namespace
