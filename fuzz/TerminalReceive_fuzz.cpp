// The terminal's whole receive path: the shell's output in blocks of any length, through the parser
// and the control functions into both screens, interleaved with resizes, column and row changes,
// switches of the wrap mode, keys and mouse buttons. After every step the caret must stay on the
// shell's screen and the view inside the current buffer.
//
// Sizes stay small (up to 66 columns and 31 visible rows, 127 rows of buffer, the column limit now and
// then): every resize rebuilds both buffers, and at megabytes a resize the target would run a few
// dozen inputs a second instead of exploring the sequences.
#include "controls/terminal/ComTerminal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace controls;

namespace
{

class NullDevice final : public TCustomPtyDevice
{
public:
    NullDevice() { m_connected = true; }
    void SetConnected(bool value) override { m_connected = value; }
    int WriteStr(std::string_view str) override { return static_cast<int>(str.size()); }
    bool ChangeDir(const std::string&) override { return true; }
    bool SetSize(int, int) override { return true; }
};

void Check(const TComTerminal& terminal)
{
    const TComTermBuffer& buffer = terminal.CurrentBuffer();
    const framework::Point caret = terminal.CaretPos();
    const framework::Point origin = terminal.Origin();
    if (caret.x < 1 || caret.x > terminal.Columns() + 1 || caret.y < terminal.ScreenTop() ||
        caret.y > terminal.ScreenBottom() ||
        terminal.ScreenBottom() > terminal.ScreenTop() + terminal.VisibleRows() - 1 ||
        buffer.Columns() != terminal.Columns() || origin.y < 1 || origin.y > buffer.Rows() ||
        terminal.ScreenTop() < 1 || terminal.ScreenTop() > buffer.Rows())
    {
        std::fprintf(stderr, "caret %d,%d origin %d,%d top %d cols %d/%d rows %d\n", caret.x, caret.y, origin.x,
                     origin.y, terminal.ScreenTop(), terminal.Columns(), buffer.Columns(), buffer.Rows());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NullDevice device;
    TComTerminal terminal(0xFFFFFF, 0);
    terminal.SetPtyDevice(&device);
    terminal.SetCellSize(8, 16);
    size_t at = 0;
    auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    while (at < size)
    {
        const uint8_t op = next();
        switch (op & 7)
        {
        case 0:
        case 1:
        case 2:
        case 3:
        {
            // Mostly output: a block of up to 255 bytes (split characters and sequences included).
            const size_t length = std::min<size_t>(next(), size - at);
            terminal.ReceiveBuf(reinterpret_cast<const char*>(data) + at, length);
            at += length;
            break;
        }
        case 4:
            terminal.ClientResized(next() % 64 * 8 + (op >> 3), next() % 128 * 4);
            break;
        case 5:
            // Mostly small, now and then past either limit.
            terminal.SetColumns((op & 0xF0) == 0xF0 ? next() * 2 : next() % 64 - 2);
            break;
        case 6:
            if (op & 8)
                terminal.SetRows(next() % 128);
            else
                terminal.SetWrapLines(!terminal.WrapLines());
            break;
        default:
        {
            uint16_t key = next();
            if (op & 8)
                terminal.MouseButton((op & 16) != 0, TTermMouseButton::Left, key * 7, next() * 11);
            else
                terminal.KeyDown(key);
            if (op & 32)
                terminal.ScrollVertically(static_cast<int8_t>(next()) * 3);
            break;
        }
        }
        Check(terminal);
    }
    return 0;
}
