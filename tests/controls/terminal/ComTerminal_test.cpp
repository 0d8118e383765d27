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

// Thirty lines on the 25-row screen: the screen is rows 7 to 31 of the buffer, the caret on its last.
void FillPastOneScreen(Terminal& t)
{
    for (int line = 1; line <= 30; ++line)
        t.Receive("line " + std::to_string(line) + "\r\n");
    ASSERT_EQ(t.terminal.ScreenTop(), 7);
    ASSERT_EQ(t.terminal.CaretPos(), (framework::Point{1, 31}));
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
    // screen is cut at its last row.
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
         EXPECT_EQ(t.terminal.CurrentBuffer().BottomMargin(), 25);
     }},
    // "CSI r" and "CSI t r" reset the region, a missing bottom being the screen's last row; a region of
    // the whole screen is the buffer's own, so that lines still scroll into the scroll-back.
    {"ScrollRegionResets",
     [](Terminal& t)
     {
         for (int line = 1; line <= 30; ++line)
             t.Receive("line " + std::to_string(line) + "\r\n");
         t.Receive("\x1b[3;10r\x1b[r");
         EXPECT_EQ(t.terminal.CurrentBuffer().TopMargin(), 1);
         EXPECT_EQ(t.terminal.CurrentBuffer().BottomMargin(), 100);
         t.Receive("\x1b[3;10r\x1b[5r");
         EXPECT_EQ(t.terminal.CurrentBuffer().TopMargin(), 7 + 4);
         EXPECT_EQ(t.terminal.CurrentBuffer().BottomMargin(), 7 + 24);
         t.Receive("\x1b[1;25r\x1b[25;1H\n");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.terminal.CurrentBuffer().TopMargin(), 1);
         EXPECT_EQ(t.terminal.CurrentBuffer().BottomMargin(), 100);
         EXPECT_EQ(t.terminal.ScreenTop(), 8);
         EXPECT_EQ(t.Row(7), "line 7");
     }},
    // After a full-width line the caret waits past the last column; erasing takes it as on the last.
    {"EraseWithAWrapPending",
     [](Terminal& t)
     {
         t.Receive(Repeat('a', 80) + "\x1b[J");
         EXPECT_EQ(t.Text(79, 1), "a");
         EXPECT_EQ(t.Text(80, 1), " ");
         t.Receive("\r" + Repeat('b', 80) + "\x1b[1K");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Row(1), "");
         EXPECT_EQ(t.Text(1, 1), " ");
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{81, 1}));
     }},
    // Wrapping turned off with a wrap pending: the caret comes back to the last column, where the
    // next character goes.
    {"NoWrapClampsAPendingCaret",
     [](Terminal& t)
     {
         t.Receive(Repeat('a', 80) + "\x1b[?7l");
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{80, 1}));
         t.Receive("b");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Text(80, 1), "b");
         EXPECT_EQ(t.Row(2), "");
     }},
    // What "ls --color" ends its lines with: the erase takes the current colours, never the
    // underline or bold of what stood there.
    {"ErasedCellsTakeTheCurrentColoursOnly", [](Terminal& t) { t.Receive("\x1b[1;4;34mdir\x1b[0m\r\x1b[44m\x1b[K"); },
     [](Terminal& t)
     {
         for (int column : {1, 3})
         {
             EXPECT_EQ(t.Text(column, 1), " ");
             EXPECT_FALSE(t.Cell(column, 1).Underline);
             EXPECT_FALSE(t.Cell(column, 1).Bold);
             EXPECT_EQ(t.Cell(column, 1).BackColor, TComTerminal::Palette()[4]);
         }
     }},
    // Only "CSI c" and "CSI 0 c" ask who the terminal is; the secondary request and other parameters
    // get no primary reply.
    {"OnlyThePrimaryRequestIsAnswered", [](Terminal& t) { t.Receive("\x1b[>c\x1b[1c\x1b[>0c\x1b[c"); },
     [](Terminal& t) { EXPECT_EQ(t.device.sent, "\x1b[?1;2c"); }},
    // A title, a Windows path with backslashes, ends only at BEL or ESC \; the screen goes on after it.
    {"TextAfterTitles", [](Terminal& t) { t.Receive("\x1b]0;C:\\Users\\me\aok\x1b[31mR\x1b]2;D:\\x\\\x1b\\z"); },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Row(1), "okRz");
         EXPECT_EQ(t.Cell(3, 1).FrontColor, framework::Rgb(197, 15, 31));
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
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{1, 25}));
         t.Receive("\x1b[2147483647d\x1b[-2147483648P\x1b[2147483647L\x1b[2147483647M\x1b[2147483647Ga");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Text(80, 25), "a");
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{80, 25}));
     }},
    // The caret stays on the rows the shell addresses (7 to 31 after 30 lines): moves past the last
    // row stop there, and nothing reaches into the scroll-back.
    {"CaretMovesStayOnTheScreen",
     [](Terminal& t)
     {
         FillPastOneScreen(t);
         t.Receive("\x1b[99B");
         EXPECT_EQ(t.terminal.CaretPos().y, 31);
         t.Receive("\x1b[99A");
         EXPECT_EQ(t.terminal.CaretPos().y, 7);
         t.Receive("\x1b[99E\x1b[99F");
         EXPECT_EQ(t.terminal.CaretPos().y, 7);
         t.Receive("\x1b[30;1H");
         EXPECT_EQ(t.terminal.CaretPos().y, 31);
     },
     [](Terminal& t) { EXPECT_EQ(t.terminal.ScreenTop(), 7); }},
    // A reverse line feed on the screen's top row scrolls the screen down, not the scroll-back.
    {"ReverseLineFeedAtTheScreensTop",
     [](Terminal& t)
     {
         FillPastOneScreen(t);
         t.Receive("\x1b[1;1H\x1bM");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.terminal.CaretPos().y, 7);
         EXPECT_EQ(t.Row(6), "line 6");
         EXPECT_EQ(t.Row(7), "");
         EXPECT_EQ(t.Row(8), "line 7");
         EXPECT_EQ(t.Row(31), "line 30");
         EXPECT_EQ(t.Row(32), "");
     }},
    // Lines inserted on the screen push its last row out, never below the screen where it would show
    // again once the screen moves down.
    {"InsertedLinesStayOnTheScreen",
     [](Terminal& t)
     {
         FillPastOneScreen(t);
         t.Receive("\x1b[25;1Hlast\x1b[24;1H\x1b[2L");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Row(29), "line 29");
         for (int row = 30; row <= 33; ++row)
             EXPECT_EQ(t.Row(row), "") << row;
     }},
    // A restore after the screen moved down goes to the row the shell saved on the screen.
    {"RestoreAfterScrolling",
     [](Terminal& t)
     {
         FillPastOneScreen(t);
         t.Receive("\x1b[5;3H\x1b"
                   "7\x1b[25;1H\n\n\x1b"
                   "8");
         EXPECT_EQ(t.terminal.ScreenTop(), 9);
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{3, 9 + 4}));
         t.Receive("\x1b[2;4H\x1b[s\x1b[25;1H\n\x1b[u");
     },
     [](Terminal& t) {
         EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{4, 10 + 1}));
     }},
    // Erasing above the caret stops at the screen's top: the scroll-back is no part of the screen.
    {"EraseAboveKeepsTheScrollBack",
     [](Terminal& t)
     {
         FillPastOneScreen(t);
         t.Receive("\x1b[3;5H\x1b[1J");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Row(6), "line 6");
         EXPECT_EQ(t.Row(7), "");
         EXPECT_EQ(t.Row(8), "");
         EXPECT_EQ(t.Row(9), "     9");
         EXPECT_EQ(t.Row(10), "line 10");
     }},
    // A line that wraps at the region's bottom scrolls the region, as a line feed there does.
    {"WrapAtTheRegionsBottomScrollsIt",
     [](Terminal& t)
     {
         FillPastOneScreen(t);
         t.Receive("\x1b[2;5r\x1b[5;1H" + Repeat('a', 80) + "b");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.Row(7), "line 7");
         EXPECT_EQ(t.Row(8), "line 9");
         EXPECT_EQ(t.Row(10), Repeat('a', 80));
         EXPECT_EQ(t.Row(11), "b");
         EXPECT_EQ(t.Row(12), "line 12");
     }},
    // Below a scroll region, on the screen's last row, a line feed has nowhere to go.
    {"LineFeedBelowTheRegion",
     [](Terminal& t)
     {
         FillPastOneScreen(t);
         t.Receive("\x1b[2;10r\x1b[25;1Hx\n\ny");
     },
     [](Terminal& t)
     {
         EXPECT_EQ(t.terminal.ScreenTop(), 7);
         EXPECT_EQ(t.Row(7), "line 7");
         EXPECT_EQ(t.Row(31), "xy");
         EXPECT_EQ(t.Row(32), "");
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

// What "top -n1" writes on a screen of 12 rows and 80 columns: keypad and cursor modes, home and
// clear, eleven lines (the inverse column heads as wide as the screen) ended by erase-to-end and a
// new line (the terminal driver's CR LF), a twelfth without one, erase below, then on leaving a move
// to the row past the last (terminals stop it on the last) and the modes reset.
std::string TopLikeStream()
{
    std::string stream = "\x1b[?1h\x1b=\x1b[H\x1b[2J\x1b(B\x1b[m";
    stream +=
        "top - 10:21:07 up 3 days,  2:04,  1 user,  load average: 0.08, 0.05, 0.01\x1b(B\x1b[m\x1b[39;49m\x1b[K\r\n";
    stream += "Tasks:\x1b(B\x1b[m\x1b[39;49m\x1b[1m 112 \x1b(B\x1b[m\x1b[39;49mtotal\x1b[K\r\n";
    stream += "%Cpu(s):\x1b(B\x1b[m\x1b[39;49m\x1b[1m  0.3 \x1b(B\x1b[m\x1b[39;49mus\x1b[K\r\n";
    stream += "MiB Mem :   7953.3 total,   5120.1 free\x1b[K\r\n";
    stream += "MiB Swap:   2048.0 total,   2048.0 free\x1b[K\n\x1b[K\r\n";
    stream += "\x1b[7m    PID USER      PR  NI    VIRT    RES  %CPU  %MEM     TIME+ COMMAND           "
              "\x1b(B\x1b[m\x1b[39;49m\r\n";
    for (int pid = 1; pid <= 4; ++pid)
        stream += "\x1b(B\x1b[m   " + std::to_string(pid) +
                  " root      20   0  167744  13000   0.0   0.2   0:03.1 init\x1b(B\x1b[m\x1b[39;49m\x1b[K\r\n";
    stream +=
        "\x1b(B\x1b[m      5 root      20   0       0      0   0.0   0.0   0:00.0 kthreadd\x1b(B\x1b[m\x1b[39;49m";
    stream += "\x1b[J\x1b[?1l\x1b>\x1b[13;1H";
    return stream;
}

// Runs of plain text go to the screen at once: received whole, a byte at a time or cut inside a character
// and a sequence, the same output leaves the same cells and tells every character once, in order.
TEST(ComTerminal, TextShowsTheSameHoweverTheShellsOutputIsCut)
{
    const std::string output = "\x1b[?25l12/27/2026  <DIR>\x1b[K\x1b[9Csystem32 \xC3\xA9\xE4\xB8\x80\x1b[?25h\r\n"
                               "\x1b[1;32mZ:\\>\x1b[0m dir\xC3\x1b[m\r\n" +
                               Repeat('w', 85) + "\n\xF0\x9F\x98\x80 end";
    Terminal whole;
    whole.Receive(output);
    for (const size_t piece : {size_t{1}, size_t{2}, size_t{7}})
    {
        Terminal cut;
        for (size_t at = 0; at < output.size(); at += piece)
            cut.Receive(std::string_view(output).substr(at, piece));
        for (int row = 1; row <= 6; ++row)
        {
            EXPECT_EQ(cut.Row(row), whole.Row(row)) << "row " << row << " in pieces of " << piece;
            for (int column = 1; column <= 12; ++column)
                EXPECT_EQ(cut.Cell(column, row).FrontColor, whole.Cell(column, row).FrontColor);
        }
        EXPECT_EQ(cut.chars, whole.chars) << piece;
    }
    EXPECT_EQ(whole.Row(1).substr(0, 17), "12/27/2026  <DIR>");
    EXPECT_EQ(whole.chars.substr(whole.chars.size() - 4), " end");
}

TEST(ComTerminal, TopEndsOnTheScreensLastRowAndLeavesTheScrollBack)
{
    Terminal t;
    t.terminal.ClientResized(80 * 8, 12 * 16);
    ASSERT_EQ(t.terminal.VisibleRows(), 12);
    for (int line = 1; line <= 20; ++line)
        t.Receive("$ line " + std::to_string(line) + "\r\n");
    const int top = t.terminal.ScreenTop();
    ASSERT_EQ(top, 10);
    std::vector<std::string> scrollBack;
    for (int row = 1; row < top; ++row)
        scrollBack.push_back(t.Row(row));

    t.Receive(TopLikeStream());

    EXPECT_EQ(t.terminal.ScreenTop(), top);
    EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{1, top + 11}));
    EXPECT_EQ(t.Row(top).substr(0, 8), "top - 10");
    EXPECT_EQ(t.Row(top + 11).substr(0, 14), "      5 root  ");
    for (int row = 1; row < top; ++row)
        EXPECT_EQ(t.Row(row), scrollBack[static_cast<size_t>(row - 1)]) << row;
    // The shell's prompt comes on the row below, pushing one line into the scroll-back as anywhere.
    t.Receive("\r\n$ ");
    EXPECT_EQ(t.terminal.ScreenTop(), top + 1);
    EXPECT_EQ(t.terminal.CaretPos(), (framework::Point{3, top + 12}));
}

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
