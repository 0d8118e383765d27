// The terminal's portable receive path (parser, control functions, screen) on 16 MiB of text lines as
// cmd's "type" prints them, in blocks of the device's 8 KiB, against the yardstick of the parser alone
// walking the same blocks character by character.
#include "controls/terminal/ComTerminal.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace controls;

namespace
{

constexpr size_t kInputSize = 16u << 20;
constexpr size_t kBlock = 8192;

// Returns seconds. The last block holds what is left, so the step must use the count it is given
// and not assume kBlock.
template <typename Step> double Time(const std::string& text, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    for (size_t at = 0; at < text.size(); at += kBlock)
        step(text.data() + at, std::min(kBlock, text.size() - at));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    std::string text;
    for (int line = 0; text.size() < kInputSize; ++line)
        text += "Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog, 0123456789.\r\n";
    double best = 0;
    double bestYardstick = 0;
    for (int round = 0; round < 3; ++round)
    {
        // One parser serves all blocks of a round, so its state carries over from block to block
        // as it would in a terminal.
        TEscapeCodesVT100 parser;
        size_t checksum = 0;
        const double yardstick =
            Time(text,
                 [&](const char* block, size_t count)
                 {
                     // Single bytes are passed as characters, which holds because the generated
                     // text is plain ASCII.
                     for (size_t i = 0; i < count; ++i)
                         if (parser.ProcessChar(TUTF8Char(std::string_view(block + i, 1))) == TEscapeResult::erChar)
                             ++checksum;
                 });
        // Each round starts with a new terminal, built outside the timed part, so no round
        // inherits the screen or caret of the one before.
        TComTerminal terminal(0xFFFFFF, 0);
        const double receiving =
            Time(text, [&](const char* block, size_t count) { terminal.ReceiveBuf(block, count); });
        // A sanity check on both passes: the parser reported characters, and the line ends moved
        // the caret down. If either failed, the times would mean nothing.
        if (checksum == 0 || terminal.CaretPos().y < 2)
            return 1;
        if (round == 0 || receiving < best)
            best = receiving;
        if (round == 0 || yardstick < bestYardstick)
            bestYardstick = yardstick;
    }
    // The size is taken from the text itself, which can be a little over 16 MiB. The ratio below
    // is of times, not speeds: 0.4 s against 0.1 s prints as 4.00.
    const double megabytes = static_cast<double>(text.size()) / (1 << 20);
    std::printf("16 MiB of text lines through the receive path, best of 3\n");
    std::printf("receive path %8.1f MB/s   the parser alone %8.1f MB/s   ratio %5.2f\n", megabytes / best,
                megabytes / bestYardstick, best / bestYardstick);
    return 0;
}
