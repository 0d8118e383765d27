// Feeding shell output through the terminal's parsers, against the yardstick of walking the same bytes
// character by character as the control does before it calls the parser. Two inputs: cmd-like listing
// output with its escape sequences, and one control sequence of digits that never ends; the second must
// cost no more a byte than the first (it is cut off at its bound, not re-read at every digit).
#include "controls/terminal/EscapeCodes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace controls;

namespace
{

// Both inputs are built from this size, 33,554,432 bytes: the listing stops at the first whole
// line that reaches it, and the runaway sequence holds exactly this many digits plus three other
// bytes. The heading printed by main spells out 32 MiB, so the two change together.
constexpr size_t kInputSize = 32u << 20;

// The length is read from the lead byte alone: 0x41 gives 1, 0xC3 gives 2, 0xE4 gives 3. A
// continuation byte (128 to 191) or a value from 248 up counts as 1, so the result is never zero
// and the loops that add it always move on.
size_t CharacterLength(unsigned char lead)
{
    return lead < 192 ? 1 : lead < 224 ? 2 : lead < 240 ? 3 : lead < 248 ? 4 : 1;
}

// Returns milliseconds. The same loop serves the yardstick and the one-by-one parsing, so their
// difference is the parser's cost. substr stops at the end of the text, so a character cut off
// there is passed shorter and the loop then ends.
template <typename Visit> double Walk(const std::string& text, Visit visit)
{
    const auto start = std::chrono::steady_clock::now();
    for (size_t at = 0; at < text.size();)
    {
        const size_t length = CharacterLength(static_cast<unsigned char>(text[at]));
        visit(TUTF8Char(std::string_view(text).substr(at, length)));
        at += length;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each round times three passes over the same text: the bare walk, the parser fed one character at
// a time, and the parser fed in runs. The least time of each pass over three rounds is kept, and
// both parser times are divided by that of the walk.
void Measure(const char* name, const std::string& text)
{
    double best = 0;
    double bestYardstick = 0;
    double bestRuns = 0;
    size_t characters = 0;
    size_t codes = 0;
    for (int round = 0; round < 3; ++round)
    {
        size_t bytes = 0;
        // The byte sum gives the bare walk a result that is used: the check below compares it with
        // the size of the text.
        const double yardstick = Walk(text, [&](const TUTF8Char& ch) { bytes += ch.length; });
        // A new parser and zeroed counts in each round keep a sequence left open by one round out
        // of the next, and make the printed counts those of a single round.
        TEscapeCodesVT100 parser;
        characters = codes = 0;
        const double parsing = Walk(text,
                                    [&](const TUTF8Char& ch)
                                    {
                                        switch (parser.ProcessChar(ch))
                                        {
                                        case TEscapeResult::erChar:
                                            ++characters;
                                            break;
                                        case TEscapeResult::erCode:
                                            ++codes;
                                            // The caller clears the parameters after each finished
                                            // code. The run feeding below does the same, so both
                                            // ways do equal work per code.
                                            parser.Params().Clear();
                                            break;
                                        case TEscapeResult::erNothing:
                                            break;
                                        }
                                    });
        // As the control feeds it: each whole control sequence, run of plain text and of a sequence's
        // parameters taken at once, the rest a character at a time.
        TEscapeCodesVT100 runParser;
        size_t runCharacters = 0;
        size_t runCodes = 0;
        const auto runStart = std::chrono::steady_clock::now();
        for (size_t at = 0; at < text.size();)
        {
            // The order goes from the largest piece to the smallest: a whole sequence, a stretch
            // inside a sequence, a stretch of plain text, then one character. A result of 0 means
            // that nothing was taken, and the next way is tried at the same position.
            if (const size_t taken = runParser.TakeCode(std::string_view(text).substr(at)); taken > 0)
            {
                at += taken;
                ++runCodes;
                runParser.Params().Clear();
                continue;
            }
            if (const size_t taken = runParser.TakeSequenceRun(std::string_view(text).substr(at)); taken > 0)
            {
                at += taken;
                continue;
            }
            if (const size_t run = runParser.PlainRun(std::string_view(text).substr(at)); run > 0)
            {
                // The run is given in bytes but the tally is in characters, so it is stepped
                // through by lead byte: the 14 bytes of "system32 " with the two characters after
                // it add 11. Adding the byte count would fail the comparison with the one-by-one
                // pass.
                for (const size_t end = at + run; at < end; at += CharacterLength(static_cast<unsigned char>(text[at])))
                    ++runCharacters;
                continue;
            }
            const size_t length = CharacterLength(static_cast<unsigned char>(text[at]));
            const TEscapeResult result = runParser.ProcessChar(TUTF8Char(std::string_view(text).substr(at, length)));
            at += length;
            if (result == TEscapeResult::erChar)
                ++runCharacters;
            else if (result == TEscapeResult::erCode)
            {
                ++runCodes;
                runParser.Params().Clear();
            }
        }
        const double runs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - runStart).count();
        // The passes must agree before any time counts: the walk saw every byte, and both feedings
        // found the same characters and codes. Otherwise the program ends with 1 and prints no
        // figures for this input.
        if (bytes != text.size() || runCharacters != characters || runCodes != codes)
        {
            std::printf("%s: %zu characters and %zu codes in runs against %zu and %zu one by one: the timing is void\n",
                        name, runCharacters, runCodes, characters, codes);
            std::exit(1);
        }
        // The bests start at 0, which no real time would beat, so round 0 always sets them.
        if (round == 0 || runs < bestRuns)
            bestRuns = runs;
        if (round == 0 || parsing < best)
            best = parsing;
        if (round == 0 || yardstick < bestYardstick)
            bestYardstick = yardstick;
    }
    std::printf("%-34s %8.1f ms  walk alone %7.1f ms  ratio %5.2f  (%zu characters, %zu codes)\n", name, best,
                bestYardstick, best / bestYardstick, characters, codes);
    std::printf(
        "%-34s %8.1f ms  walk alone %7.1f ms  ratio %5.2f  (whole sequences, plain runs and parameters at once)\n", "",
        bestRuns, bestYardstick, bestRuns / bestYardstick);
}

} // namespace

int main()
{
    // One line mixes eight control sequences with plain text, a two-byte and a three-byte
    // character and a line end, so that every branch of the run feeding has something to meet.
    const std::string line = "\x1b[?25l12/27/2026   2:50 AM  <DIR>\x1b[K\x1b[9C\x1b[?25h\x1b[?25l"
                             "system32 \xC3\xA9\xE4\xB8\x80\x1b[?25h\r\n\x1b[1;32mZ:\\>\x1b[0m";
    std::string listing;
    while (listing.size() < kInputSize)
        listing += line;
    // The closing letter comes only after all the digits, so nearly the whole input is spent
    // inside one sequence.
    const std::string runaway = "\x1b[" + std::string(kInputSize, '7') + "A";
    std::printf("32 MiB through TEscapeCodesVT100, best of 3\n");
    Measure("cmd-like listing", listing);
    Measure("one unterminated control sequence", runaway);
    return 0;
}
