#include "FakePtyDevice.h"
#include "controls/terminal/ComTerminal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace controls;

namespace
{

constexpr TColor kFont = framework::Rgb(250, 250, 250);
constexpr TColor kBack = framework::Rgb(1, 1, 1);

// A terminal on a connected fake device, with the characters it reported through OnChar.
struct Terminal
{
    Terminal()
    {
        device.SetConnected(true);
        terminal.SetPtyDevice(&device);
        terminal.SetCellSize(8, 16);
        terminal.onChar = [this](TComTerminal&, const TUTF8Char& ch) { chars += std::string(ch.View()); };
    }
    void Receive(std::string_view bytes) { device.Receive(bytes); }
    TComTermChar Cell(int column, int row) { return terminal.CurrentBuffer().GetChar(column, row); }
    std::string Text(int column, int row) { return std::string(Cell(column, row).Ch.View()); }
    // The row as text, never-written cells as blanks, trailing blanks cut.
    std::string Row(int row)
    {
        std::string text;
        for (int column = 1; column <= terminal.CurrentBuffer().Columns(); ++column)
        {
            const TUTF8Char ch = Cell(column, row).Ch;
            text += ch.IsEmpty() ? std::string(" ") : std::string(ch.View());
        }
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    fakes::FakePtyDevice device;
    TComTerminal terminal{kFont, kBack};
    std::string chars;
};

struct ReceiveCase
{
    const char* name;
    std::function<void(Terminal&)> act;
    std::function<void(Terminal&)> check;
};

std::string Repeat(char c, int count)
{
    return std::string(static_cast<size_t>(count), c);
}

const ReceiveCase kReceiveCases[] = {
    {"Utf8SplitAcrossBlocks",
     [](Terminal& t)
     {
         t.Receive("A\xC3");
         EXPECT_EQ(t.Text(1, 1), "A");
         EXPECT_TRUE(t.Cell(2, 1).Ch.IsEmpty());
         t.Receive("\xA9");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Text(2, 1), "\xC3\xA9");
         EXPECT_EQ(t.chars, "A\xC3\xA9");
     }},
    {"EightyOneCharactersWrap", [](Terminal& t) { t.Receive(Repeat('a', 80) + "b"); },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Text(80, 1), "a");
         EXPECT_EQ(t.Text(1, 2), "b");
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{2, 2}));
     }},
    {"EightyOneCharactersWithoutWrap",
     [](Terminal& t)
     {
         t.terminal.SetWrapLines(false);
         t.Receive(Repeat('a', 80) + "b");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Text(80, 1), "b");
         EXPECT_EQ(t.Row(2), "");
     }},
    {"WideCharacterAtLastColumnWraps", [](Terminal& t) { t.Receive(Repeat('x', 79) + "\xE4\xB8\x80"); },
     [](Terminal& t)
     {
         EXPECT_TRUE(t.Cell(80, 1).Ch.IsEmpty());
         EXPECT_EQ(t.Text(1, 2), "\xE4\xB8\x80");
         EXPECT_EQ(t.Text(2, 2), std::string(1, '\0'));
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{3, 2}));
     }},
    {"CombiningMarkAloneChangesNothing", [](Terminal& t) { t.Receive("\xCC\x81"); },
     [](Terminal& t)
     {
         EXPECT_TRUE(t.Cell(1, 1).Ch.IsEmpty());
         EXPECT_EQ(t.chars, "");
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{1, 1}));
     }},
    {"BoldRed", [](Terminal& t) { t.Receive("\x1b[1;31mR"); },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Cell(1, 1).FrontColor, framework::Rgb(197, 15, 31));
         EXPECT_EQ(t.Cell(1, 1).BackColor, kBack);
         EXPECT_TRUE(t.Cell(1, 1).Bold);
     }},
    {"InverseSwapsColours", [](Terminal& t) { t.Receive("\x1b[7mI\x1b[27mN"); },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Cell(1, 1).FrontColor, kBack);
         EXPECT_EQ(t.Cell(1, 1).BackColor, kFont);
         EXPECT_EQ(t.Cell(2, 1).FrontColor, kFont);
     }},
    {"PaletteCubeGreysAndTrueColour",
     [](Terminal& t) { t.Receive("\x1b[38;5;196ma\x1b[38;5;244mb\x1b[48;5;300mc\x1b[38;2;1;2;3md\x1b[38;5;16me"); },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Cell(1, 1).FrontColor, framework::Rgb(255, 0, 0));
         EXPECT_EQ(t.Cell(2, 1).FrontColor, framework::Rgb(128, 128, 128));
         EXPECT_EQ(t.Cell(3, 1).BackColor, framework::Rgb(0, 0, 0));
         EXPECT_EQ(t.Cell(4, 1).FrontColor, framework::Rgb(1, 2, 3));
         EXPECT_EQ(t.Cell(4, 1).BackColor, framework::Rgb(0, 0, 0));
         EXPECT_EQ(t.Cell(5, 1).FrontColor, framework::Rgb(0, 0, 0));
         EXPECT_EQ(TComTerminal::Palette()[16 + 36 * 1 + 6 * 2 + 3], framework::Rgb(95, 135, 175));
         EXPECT_EQ(TComTerminal::Palette()[255], framework::Rgb(238, 238, 238));
         EXPECT_EQ(TComTerminal::Palette()[9], framework::Rgb(231, 72, 86));
     }},
    {"AlternateScreenAndBack",
     [](Terminal& t)
     {
         t.Receive("main\r\nrow");
         t.Receive("\x1b[?1049h");
         EXPECT_TRUE(t.terminal.OnAlternateBuffer());
         t.Receive("\x1b[1;1Hfull screen");
         EXPECT_EQ(t.Row(1), "full screen");
         t.Receive("\x1b[?1049l");
     },
     [](Terminal& t)
     {
         EXPECT_FALSE(t.terminal.OnAlternateBuffer());
         EXPECT_EQ(t.Row(1), "main");
         EXPECT_EQ(t.Row(2), "row");
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{4, 2}));
     }},
    {"CursorReportWithoutEcho",
     [](Terminal& t)
     {
         t.terminal.SetLocalEcho(true);
         t.Receive("ab\r\nc\x1b[6n");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.device.sent, "\x1b[2;2R");
         EXPECT_EQ(t.Row(2), "c");
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{2, 2}));
     }},
    {"ColumnsModeResizesBothScreens",
     [](Terminal& t)
     {
         t.Receive("\x1b[?3h");
         EXPECT_EQ(t.terminal.Columns(), 132);
         EXPECT_EQ(t.terminal.AlternateBuffer().Columns(), 132);
         EXPECT_EQ(t.device.sizes.back(), (std::pair<int, int>{132, 25}));
         t.Receive("x\x1b[?3l");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.terminal.Columns(), 80);
         EXPECT_EQ(t.terminal.MainBuffer().Columns(), 80);
         EXPECT_EQ(t.Row(1), "");
     }},
    // The shell's margins: a region with its top not above its bottom is ignored, a bottom past the
    // buffer is cut at its last row.
    {"ScrollRegionChecked",
     [](Terminal& t)
     {
         t.Receive("\x1b[5;3r");
         EXPECT_EQ(t.terminal.CurrentBuffer().TopMargin(), 1);
         EXPECT_EQ(t.terminal.CurrentBuffer().BottomMargin(), 100);
         t.Receive("\x1b[4;4r");
         EXPECT_EQ(t.terminal.CurrentBuffer().TopMargin(), 1);
         t.Receive("\x1b[2;900r");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.terminal.CurrentBuffer().TopMargin(), 2);
         EXPECT_EQ(t.terminal.CurrentBuffer().BottomMargin(), 100);
     }},
    // After more than a screenful the shell's row 1 is the top of its screen, not of the buffer.
    {"AbsoluteRowsCountFromTheScreen",
     [](Terminal& t)
     {
         for (int line = 1; line <= 30; ++line)
             t.Receive("line " + std::to_string(line) + "\r\n");
         EXPECT_EQ(t.terminal.ScreenTop(), 7);
         t.Receive("\x1b[1;1HX\x1b[6n\x1b[25;3HY");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Row(7), "Xine 7");
         EXPECT_EQ(t.Row(1), "line 1");
         EXPECT_EQ(t.device.sent, "\x1b[1;2R");
         EXPECT_EQ(t.Row(31), "  Y");
         t.Receive("\x1b[2J");
         EXPECT_EQ(t.Row(6), "line 6");
         EXPECT_EQ(t.Row(7), "");
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{1, 7}));
         t.Receive("\x1b[3;5r");
         EXPECT_EQ(t.terminal.CurrentBuffer().TopMargin(), 9);
         EXPECT_EQ(t.terminal.CurrentBuffer().BottomMargin(), 11);
     }},
    {"HugeParametersStayInTheGrid",
     [](Terminal& t)
     {
         t.terminal.SetWrapLines(false);
         t.Receive("\x1b[2147483647A\x1b[-2147483648B\x1b[-2147483648C\x1b[2147483647;-2147483648H");
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{1, 100}));
         t.Receive("\x1b[2147483647d\x1b[-2147483648P\x1b[2147483647L\x1b[2147483647M\x1b[2147483647Ga");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Text(80, 100), "a");
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{80, 100}));
     }},
};

class ReceivePath : public ::testing::TestWithParam<ReceiveCase>
{
};

TEST_P(ReceivePath, ShowsWhatTheShellWrote)
{
    Terminal t;
    GetParam().act(t);
    GetParam().check(t);
}

INSTANTIATE_TEST_SUITE_P(Table, ReceivePath, ::testing::ValuesIn(kReceiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeyCase
{
    const char* name;
    std::function<void(Terminal&)> act;
    std::string sent;
};

void Press(Terminal& t, uint16_t key)
{
    t.terminal.KeyDown(key);
    EXPECT_EQ(key, 0);
}

const KeyCase kKeyCases[] = {
    {"BackspaceSendsDelete", [](Terminal& t) { Press(t, termkeys::kBack); }, "\x7f"},
    {"F5", [](Terminal& t) { Press(t, termkeys::kF1 + 4); }, "\x1b[15~"},
    {"UpPlain", [](Terminal& t) { Press(t, termkeys::kUp); }, "\x1b[A"},
    {"UpApplication",
     [](Terminal& t)
     {
         t.Receive("\x1b[?1h");
         Press(t, termkeys::kUp);
     },
     "\x1bOA"},
    {"EnterWithSendLF",
     [](Terminal& t)
     {
         t.terminal.SetSendLF(true);
         t.terminal.KeyPressChar(TUTF8Char("\r"));
     },
     "\r\n"},
    {"MouseReportsNeedBothModes",
     [](Terminal& t)
     {
         t.Receive("\x1b[?1002h");
         t.terminal.MouseButton(true, TTermMouseButton::Left, 17, 17);
         t.Receive("\x1b[?1002l\x1b[?1006h");
         t.terminal.MouseButton(true, TTermMouseButton::Left, 17, 17);
         t.Receive("\x1b[?1002h");
         t.terminal.MouseButton(true, TTermMouseButton::Left, 2 * 8 + 1, 16 + 1);
         t.terminal.MouseButton(false, TTermMouseButton::Left, 2 * 8 + 7, 16 + 15);
     },
     "\x1b[<0;3;2M\x1b[<0;3;2m"},
    {"WindowsArrowsMoveLocally",
     [](Terminal& t)
     {
         t.Receive("abc");
         t.terminal.SetArrowKeys(TArrowKeys::akWindows);
         Press(t, termkeys::kLeft);
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{3, 1}));
         Press(t, termkeys::kHome);
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{3, 1}));
     },
     ""},
    {"NothingWithoutConnection",
     [](Terminal& t)
     {
         t.device.SetConnected(false);
         t.terminal.SetLocalEcho(true);
         Press(t, termkeys::kBack);
         t.terminal.KeyPressChar(TUTF8Char("x"));
         EXPECT_EQ(t.Row(1), "");
     },
     ""},
};

class Input : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(Input, SendsWhatTheShellExpects)
{
    Terminal t;
    GetParam().act(t);
    EXPECT_EQ(t.device.sent, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Table, Input, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComTerminal, ColumnsAreKeptInRange)
{
    Terminal t;
    t.terminal.SetColumns(300);
    EXPECT_EQ(t.terminal.Columns(), 256);
    EXPECT_EQ(t.terminal.MainBuffer().Columns(), 256);
    t.terminal.SetColumns(1);
    EXPECT_EQ(t.terminal.Columns(), 2);
    EXPECT_EQ(t.terminal.AlternateBuffer().Columns(), 2);
}

TEST(ComTerminal, ResizeByOneCellClearsAndTellsTheDevice)
{
    Terminal t;
    t.terminal.ClientResized(80 * 8, 25 * 16);
    t.Receive("text");
    t.device.sizes.clear();
    t.terminal.ClientResized(79 * 8 + 7, 24 * 16 + 15);
    EXPECT_EQ(t.terminal.Columns(), 79);
    EXPECT_EQ(t.terminal.VisibleRows(), 24);
    EXPECT_EQ(t.terminal.Rows(), 100);
    EXPECT_EQ(t.terminal.MainBuffer().Rows(), 100);
    EXPECT_EQ(t.terminal.AlternateBuffer().Rows(), 24);
    EXPECT_EQ(t.Row(1), "");
    ASSERT_EQ(t.device.sizes.size(), 1u);
    EXPECT_EQ(t.device.sizes[0], (std::pair<int, int>{79, 24}));
}

TEST(ComTerminal, FollowsTheCaretHearsTheShellEndAndDropsAFreedDevice)
{
    Terminal t;
    for (int line = 0; line < 40; ++line)
        t.Receive("x\r\n");
    EXPECT_EQ(t.terminal.CaretPos().y, 41);
    EXPECT_EQ(t.terminal.Origin().y, 41 - 25 + 1);
    // Fewer rows keep the view inside the buffer.
    t.terminal.SetRows(30);
    EXPECT_EQ(t.terminal.Origin().y, 30 - 25 + 1);
    EXPECT_LE(t.terminal.CaretPos().y, 30);
    bool ended = false;
    t.terminal.onShellEnded = [&](TComTerminal&) { ended = true; };
    t.device.onShellEnded(t.device);
    EXPECT_TRUE(ended);
    {
        fakes::FakePtyDevice other;
        t.terminal.SetPtyDevice(&other);
        EXPECT_EQ(t.device.onRxBuf, nullptr);
    }
    EXPECT_EQ(t.terminal.PtyDevice(), nullptr);
    EXPECT_FALSE(t.terminal.Connected());
}

TEST(PtyDevice, ShellCommandLineAndChangeDir)
{
    EXPECT_EQ(PtyShell(""), "cmd.exe");
    EXPECT_EQ(PtyShell("C:\\Windows\\system32\\cmd.exe"), "C:\\Windows\\system32\\cmd.exe");
    EXPECT_EQ(PtyCommandLine("cmd.exe", false), "cmd.exe");
    EXPECT_EQ(PtyCommandLine("C:\\My Tools\\cmd.exe", true),
              "\"C:\\My Tools\\cmd.exe\" /D /C \"C:\\My Tools\\cmd.exe\" <CONIN$ >CONOUT$ 2>CONOUT$");
    EXPECT_EQ(ChangeDirCommand("C:\\Program Files"), "cd /D \"C:\\Program Files\"\r");
    EXPECT_EQ(ChangeDirCommand("C:\\100%\\a!b"), "cd /D \"C:\\100\"^%\"\\a\"^!\"b\"\r");
    EXPECT_EQ(ChangeDirCommand("C:\\a\r\ndel x"), "");
}

TEST(PtyDevice, BackEndChoice)
{
    auto all = [](const char*) -> void* { return reinterpret_cast<void*>(1); };
    auto none = [](const char*) -> void* { return nullptr; };
    auto allBut = [](std::string missing)
    {
        return [missing](const char* name) -> void* { return name == missing ? nullptr : reinterpret_cast<void*>(1); };
    };
    EXPECT_EQ(ChoosePtyBackEnd(all, none), TPtyBackEnd::ConPty);
    EXPECT_EQ(ChoosePtyBackEnd(all, all), TPtyBackEnd::ConPty);
    EXPECT_EQ(ChoosePtyBackEnd(allBut("CreatePseudoConsole"), all), TPtyBackEnd::WinPty);
    EXPECT_EQ(ChoosePtyBackEnd(allBut("InitializeProcThreadAttributeList"), all), TPtyBackEnd::WinPty);
    EXPECT_EQ(ChoosePtyBackEnd(none, allBut("winpty_conerr_name")), TPtyBackEnd::None);
    EXPECT_EQ(ChoosePtyBackEnd(allBut("ClosePseudoConsole"), {}), TPtyBackEnd::None);
}

} // namespace
