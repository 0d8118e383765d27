/*
 * Checks that the VT100 and VT52 parsers turn a stream of characters into escape codes with
 * parameters, and codes back into the strings to send. Two tables drive most of it: one lists
 * sequences with the code each must decode to, the other codes with the string each must encode
 * to. Decoding goes through ProcessChar, which answers nothing, a character or a code; the code,
 * its parameters and its raw text are then read from the parser, and Params is cleared before more
 * input. The calls that take many bytes at once are held to the results of this slow path. Other
 * tests cover runaway sequences, whose remains must show as text.
 */
#include "controls/terminal/ComTermBuffer.h"
#include "controls/terminal/EscapeCodes.h"
#include "controls/terminal/FakeTermOwner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace controls;
using enum TEscapeCode;

namespace
{

// Names the parser a table row is meant for; MakeParser turns it into an object.
enum class Emulation
{
    VT100,
    VT52,
};

std::unique_ptr<TEscapeCodes> MakeParser(Emulation emulation)
{
    if (emulation == Emulation::VT100)
        return std::make_unique<TEscapeCodesVT100>();
    return std::make_unique<TEscapeCodesVT52>();
}

// Copies the parameters into a vector, so that one EXPECT_EQ compares count, order and text
// together and prints both lists on failure. The index here starts at 0, while GetParam counts
// from 1.
std::vector<std::string> Lines(const TEscapeParams& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.emplace_back(list[i]);
    return lines;
}

// The reverse of Lines: builds the list that GetParam and EscCodeToStr take from plain strings,
// kept in the given order.
TEscapeParams List(const std::vector<std::string>& lines)
{
    TEscapeParams list;
    for (const std::string& line : lines)
        list.Add(line);
    return list;
}

// The view has an explicit length of 1, so any byte value can be passed, a zero or half of a
// multi-byte character included, and no terminator is needed.
TUTF8Char Byte(char c)
{
    return TUTF8Char(std::string_view(&c, 1));
}

// One sequence and what it must decode to. The last character of the input has to be the one that
// completes the sequence, and the input must not be empty, as the tests read its first and last
// characters.
struct DecodeCase
{
    Emulation emulation;
    std::string input; // after the ESC
    TEscapeCode code;
    std::vector<std::string> params;
};

// Empty parameters are dropped, not kept as blanks: "[;5H" yields only "5", which thereby becomes
// the first. Where a number merely selects the code, as in "[2K" or "[5n", the list ends up empty,
// yet "[0c" keeps its "0". A title sequence leaves the list empty too, and its text is found in
// Data. VT52 positions are one character each, the character code less 31: "%" is 37 and gives 6,
// "*" is 42 and gives 11, and a space is 32 and gives 1.
const DecodeCase kDecodeCases[] = {
    {Emulation::VT100, "[3A", ecCursorUp, {"3"}},
    {Emulation::VT100, "[B", ecCursorDown, {}},
    {Emulation::VT100, "[2D", ecCursorLeft, {"2"}},
    {Emulation::VT100, "[4C", ecCursorRight, {"4"}},
    {Emulation::VT100, "[2;5H", ecCursorMove, {"2", "5"}},
    {Emulation::VT100, "[2;5f", ecCursorMove, {"2", "5"}},
    {Emulation::VT100, "[;5H", ecCursorMove, {"5"}},
    {Emulation::VT100, "[7G", ecCursorMoveX, {"7"}},
    {Emulation::VT100, "[4d", ecCursorMoveY, {"4"}},
    {Emulation::VT100, "M", ecReverseLineFeed, {}},
    {Emulation::VT100, "OD", ecAppCursorLeft, {}},
    {Emulation::VT100, "OC", ecAppCursorRight, {}},
    {Emulation::VT100, "OA", ecAppCursorUp, {}},
    {Emulation::VT100, "OB", ecAppCursorDown, {}},
    {Emulation::VT100, "OH", ecAppCursorHome, {}},
    {Emulation::VT100, "OF", ecAppCursorEnd, {}},
    {Emulation::VT100, "OX", ecUnknown, {}},
    {Emulation::VT100, "[2E", ecCursorNextLine, {"2"}},
    {Emulation::VT100, "[2F", ecCursorPrevLine, {"2"}},
    {Emulation::VT100, "[1K", ecEraseLineLeft, {}},
    {Emulation::VT100, "[K", ecEraseLineRight, {}},
    {Emulation::VT100, "[0K", ecEraseLineRight, {}},
    {Emulation::VT100, "[2K", ecEraseLine, {}},
    {Emulation::VT100, "[4K", ecUnknown, {}},
    {Emulation::VT100, "[J", ecEraseScreenRight, {}},
    {Emulation::VT100, "[0J", ecEraseScreenRight, {}},
    {Emulation::VT100, "[1J", ecEraseScreenLeft, {}},
    {Emulation::VT100, "[2J", ecEraseScreen, {}},
    {Emulation::VT100, "[3J", ecUnknown, {}},
    {Emulation::VT100, "[4X", ecEraseChar, {"4"}},
    {Emulation::VT100, "[3P", ecDeleteChar, {"3"}},
    {Emulation::VT100, "H", ecSetTab, {}},
    {Emulation::VT100, "[g", ecClearTab, {}},
    {Emulation::VT100, "[0g", ecClearTab, {}},
    {Emulation::VT100, "[3g", ecClearAllTabs, {}},
    {Emulation::VT100, "[1g", ecUnknown, {}},
    {Emulation::VT100, "[c", ecIdentify, {}},
    {Emulation::VT100, "[0c", ecIdentify, {"0"}},
    {Emulation::VT100, "[?1;2c", ecIdentResponse, {"?1", "2"}},
    {Emulation::VT100, "[1;2c", ecUnknown, {"1", "2"}},
    // The secondary request and other parameters are no primary request.
    {Emulation::VT100, "[>c", ecUnknown, {">"}},
    {Emulation::VT100, "[>0c", ecUnknown, {">0"}},
    {Emulation::VT100, "[1c", ecUnknown, {"1"}},
    {Emulation::VT100, "[5n", ecQueryDevice, {}},
    {Emulation::VT100, "[0n", ecReportDeviceOK, {}},
    {Emulation::VT100, "[3n", ecReportDeviceFailure, {}},
    {Emulation::VT100, "[6n", ecQueryCursorPos, {}},
    {Emulation::VT100, "[n", ecUnknown, {}},
    {Emulation::VT100, "[7n", ecUnknown, {}},
    {Emulation::VT100, "[5;12R", ecReportCursorPos, {"5", "12"}},
    {Emulation::VT100, "[1;31m", ecAttributes, {"1", "31"}},
    {Emulation::VT100, "[m", ecAttributes, {}},
    {Emulation::VT100, "[;1m", ecAttributes, {"1"}},
    {Emulation::VT100, "[38:2:1:2:3m", ecAttributes, {"38:2:1:2:3"}},
    {Emulation::VT100, "[?1049h", ecSetMode, {"?1049"}},
    {Emulation::VT100, "[?1049l", ecResetMode, {"?1049"}},
    {Emulation::VT100, "c", ecReset, {}},
    {Emulation::VT100, "(0", ecCharSet, {"0"}},
    {Emulation::VT100, "(B", ecCharSet, {"B"}},
    {Emulation::VT100, "[!p", ecSoftReset, {"!"}},
    {Emulation::VT100, "7", ecSaveCaretAndAttr, {}},
    {Emulation::VT100, "8", ecRestoreCaretAndAttr, {}},
    {Emulation::VT100, "[s", ecSaveCaret, {}},
    {Emulation::VT100, "[u", ecRestoreCaret, {}},
    {Emulation::VT100, "#8", ecTest, {}},
    {Emulation::VT100, "#3", ecUnknown, {}},
    {Emulation::VT100, "]0;t\a", ecSetTextParams, {}},
    {Emulation::VT100, "]0;t\x1b\\", ecSetTextParams, {}},
    // A Windows path in a title: its backslashes end nothing.
    {Emulation::VT100, "]0;C:\\Users\\me\a", ecSetTextParams, {}},
    {Emulation::VT100, "]2;D:\\x\\\x1b\\", ecSetTextParams, {}},
    {Emulation::VT100, "[3;20r", ecScrollRegion, {"3", "20"}},
    {Emulation::VT100, "[0;999r", ecScrollRegion, {"0", "999"}},
    {Emulation::VT100, "[2M", ecDeleteLine, {"2"}},
    {Emulation::VT100, "[2L", ecInsertLine, {"2"}},
    {Emulation::VT100, "=", ecKeypadApp, {}},
    {Emulation::VT100, ">", ecKeypadNum, {}},
    {Emulation::VT100, "[2S", ecScrollUp, {"2"}},
    {Emulation::VT100, "[2T", ecScrollDown, {"2"}},
    {Emulation::VT100, "[5z", ecUnknown, {"5"}},
    // Final letters without a code end their sequence all the same.
    {Emulation::VT100, "[Z", ecUnknown, {}},
    {Emulation::VT100, "[2a", ecUnknown, {"2"}},
    {Emulation::VT100, "Z", ecUnknown, {}},
    {Emulation::VT100, "\x1b", ecUnknown, {}},
    // An ESC inside a control sequence is part of it.
    {Emulation::VT100, "[1\x1b[2m", ecAttributes, {"1\x1b[2"}},
    {Emulation::VT52, "A", ecCursorUp, {}},
    {Emulation::VT52, "B", ecCursorDown, {}},
    {Emulation::VT52, "C", ecCursorRight, {}},
    {Emulation::VT52, "D", ecCursorLeft, {}},
    {Emulation::VT52, "H", ecCursorMove, {}},
    {Emulation::VT52, "Y%*", ecCursorMove, {"6", "11"}},
    {Emulation::VT52, "Y  ", ecCursorMove, {"1", "1"}},
    {Emulation::VT52, "I", ecReverseLineFeed, {}},
    {Emulation::VT52, "J", ecEraseScreenRight, {}},
    {Emulation::VT52, "K", ecEraseLineRight, {}},
    {Emulation::VT52, "Z", ecIdentify, {}},
    {Emulation::VT52, "/Z", ecIdentResponse, {}},
    {Emulation::VT52, "/X", ecUnknown, {}},
    {Emulation::VT52, "[", ecUnknown, {}},
    {Emulation::VT52, "Q", ecUnknown, {}},
};

TEST(EscapeCodes, DecodesEverySequenceFedByteByByte)
{
    for (const DecodeCase& test : kDecodeCases)
    {
        // The inner parentheses matter: + binds tighter than ?:, so without them the input would
        // be joined to the VT52 text alone.
        SCOPED_TRACE((test.emulation == Emulation::VT100 ? "VT100 ESC " : "VT52 ESC ") + test.input);
        // A new parser for each row, so that a sequence left open by one failure cannot spoil the
        // next row.
        const auto parser = MakeParser(test.emulation);
        ASSERT_EQ(parser->ProcessChar(Byte('\x1b')), TEscapeResult::erNothing);
        // No character before the last may end the sequence. In the title ended by ESC and a
        // backslash, for example, the inner ESC must still answer erNothing.
        for (size_t i = 0; i + 1 < test.input.size(); ++i)
            ASSERT_EQ(parser->ProcessChar(Byte(test.input[i])), TEscapeResult::erNothing) << i;
        ASSERT_EQ(parser->ProcessChar(Byte(test.input.back())), TEscapeResult::erCode);
        EXPECT_EQ(parser->Code(), test.code);
        EXPECT_EQ(Lines(parser->Params()), test.params);
        // Data holds the sequence without its leading ESC but with whatever ended it, which is why
        // it equals the input of the row.
        EXPECT_EQ(parser->Data(), test.input);
        // The sequence is over: the next character is text again.
        parser->Params().Clear();
        EXPECT_EQ(parser->ProcessChar(Byte('x')), TEscapeResult::erChar);
        EXPECT_EQ(parser->Character().View(), "x");
        EXPECT_EQ(parser->Data(), test.input) << "Data stays until the next sequence";
    }
}

// A whole control sequence taken in one call decodes as fed character by character; what is not one
// whole (cut off by the block's end, past the length bound, or not a control sequence) is left alone.
TEST(EscapeCodes, WholeControlSequencesTakenAtOnceDecodeAsFedByteByByte)
{
    for (const DecodeCase& test : kDecodeCases)
    {
        // TakeCode only handles sequences that open with ESC and "[", so the other VT100 rows and
        // all VT52 rows are passed over.
        if (test.emulation != Emulation::VT100 || test.input[0] != '[')
            continue;
        SCOPED_TRACE("ESC " + test.input);
        TEscapeCodesVT100 parser;
        // The "x" behind the sequence shows that TakeCode stops at the final letter. The count
        // includes the ESC: "[3A" must give 4.
        ASSERT_EQ(parser.TakeCode("\x1b" + test.input + "x"), test.input.size() + 1);
        EXPECT_EQ(parser.Code(), test.code);
        EXPECT_EQ(Lines(parser.Params()), test.params);
        EXPECT_EQ(parser.Data(), test.input);
        parser.Params().Clear();
        EXPECT_EQ(parser.ProcessChar(Byte('x')), TEscapeResult::erChar);
    }
    TEscapeCodesVT100 parser;
    // The 11 bytes are ESC, "[", "12", ";", the two bytes of one accented letter, ";", "+3" and
    // "m"; "text" stays with the caller. A byte above 127 is thus parameter text and ends nothing.
    ASSERT_EQ(parser.TakeCode("\x1b[12;\xC3\xA9;+3mtext"), 11u);
    EXPECT_EQ(Lines(parser.Params()), (std::vector<std::string>{"12", "\xC3\xA9", "+3"}));
    EXPECT_EQ(TEscapeCodes::GetParam(3, &parser.Params()), 3);
    parser.Params().Clear();
    constexpr size_t kLimit = TEscapeCodes::kMaxSequenceLength;
    // After the ESC come "[", kLimit - 1 digits and "A", together kLimit + 1 characters; the ESC
    // makes it kLimit + 2. One more digit is too many, as the first string of the loop below
    // shows.
    EXPECT_EQ(parser.TakeCode("\x1b[" + std::string(kLimit - 1, '7') + "A"), kLimit + 2) << "just inside the bound";
    EXPECT_EQ(parser.Code(), ecCursorUp);
    parser.Params().Clear();
    // In order: one digit too many, no final letter, a character cut in half, a title, a sequence
    // without "[", text before the ESC, and a bare opening. The literal "7" stands apart from
    // "\x1b" because a hex escape takes every hex digit that follows, and would read 1b7 as one
    // number.
    for (const std::string& other : {"\x1b[" + std::string(kLimit, '7') + "A", std::string("\x1b[12"),
                                     std::string("\x1b[1\xC3"), std::string("\x1b]0;t\a"),
                                     std::string("\x1b"
                                                 "7"),
                                     std::string("x\x1b[m"), std::string("\x1b[")})
        EXPECT_EQ(parser.TakeCode(other), 0u) << other;
    // The same "\x1b[m" would be taken whole by an idle parser. After a lone ESC it must be
    // refused, since these bytes now continue the open sequence.
    parser.ProcessChar(Byte('\x1b'));
    EXPECT_EQ(parser.TakeCode("\x1b[m"), 0u) << "inside a sequence";
    TEscapeCodesVT52 vt52;
    // For VT52 "[" is an unknown code that ends at once, so there is no control sequence to take.
    EXPECT_EQ(vt52.TakeCode("\x1b[m"), 0u);
}

TEST(EscapeCodes, OrdinaryCharactersPassThrough)
{
    for (const Emulation emulation : {Emulation::VT100, Emulation::VT52})
    {
        const auto parser = MakeParser(emulation);
        // Control characters and the stray byte FF count as text here. Even "\a", which ends a
        // title inside a sequence, is handed to the caller when none is open.
        for (const std::string_view ch : {"A", "\r", "\n", "\a", "\xC3\xA9", "\xE4\xB8\x80", "\xFF"})
        {
            EXPECT_EQ(parser->ProcessChar(TUTF8Char(ch)), TEscapeResult::erChar);
            EXPECT_EQ(parser->Character().View(), ch);
        }
    }
    // A multi-byte character is one character of a sequence.
    TEscapeCodesVT100 parser;
    parser.ProcessChar(Byte('\x1b'));
    parser.ProcessChar(Byte('('));
    // "(" waits for exactly one more character. The two bytes arrive as one TUTF8Char, so the code
    // is complete after a single call, with both bytes in its parameter.
    ASSERT_EQ(parser.ProcessChar(TUTF8Char("\xC3\xA9")), TEscapeResult::erCode);
    EXPECT_EQ(parser.Code(), ecCharSet);
    EXPECT_EQ(Lines(parser.Params()), std::vector<std::string>{"\xC3\xA9"});
}

// Outside a sequence a run of whole characters without a control is the caller's to show at once: what
// ProcessChar would answer erChar for, character by character, and no more.
TEST(EscapeCodes, PlainRunsEndAtControlsSequencesAndCutCharacters)
{
    // Runs are counted in bytes: "name " is 5, the next two characters take 2 and 3, so the run is
    // 10 and stops before the line feed. In "ab\xE4\xB8" the last character lacks a byte and is
    // left for later. In "\xC3\x1b[m\n" the lead byte claims the next one whatever it is, so the
    // ESC opens no sequence and the run is 4. DEL and FF do not end a run.
    const std::pair<std::string_view, size_t> cases[] = {
        {"abc\x1b[1m", 3},  {"\r\nabc", 0}, {"name \xC3\xA9\xE4\xB8\x80\n", 10}, {"ab\xE4\xB8", 2}, {"\xC3\x1b[m\n", 4},
        {"\x7F\xFFz\a", 3}, {"", 0}};
    for (const Emulation emulation : {Emulation::VT100, Emulation::VT52})
    {
        const auto parser = MakeParser(emulation);
        for (const auto& [text, run] : cases)
            EXPECT_EQ(parser->PlainRun(text), run) << text;
        parser->ProcessChar(Byte('\x1b'));
        // These letters belong to the open sequence, so showing them as text would lose its end.
        EXPECT_EQ(parser->PlainRun("abc"), 0u) << "inside a sequence";
    }
}

// A control sequence's parameters taken at once end where a letter ends it, and where the sequence
// becomes too long ProcessChar still cuts it off at the same character as when fed one at a time.
TEST(EscapeCodes, ParametersTakenAtOnceEndAtTheFinalLetterAndTheLengthBound)
{
    TEscapeCodesVT100 parser;
    // With no sequence open these characters are text, and none may be swallowed as parameters.
    EXPECT_EQ(parser.TakeSequenceRun("12;3m"), 0u) << "outside a sequence";
    parser.ProcessChar(Byte('\x1b'));
    parser.ProcessChar(Byte('['));
    // The 7 bytes are "12;", the two-byte letter and ";3". The "m" is not taken: it has to go
    // through ProcessChar, which is what reports the code.
    EXPECT_EQ(parser.TakeSequenceRun("12;\xC3\xA9;3mtext"), 7u);
    ASSERT_EQ(parser.ProcessChar(Byte('m')), TEscapeResult::erCode);
    EXPECT_EQ(parser.Code(), ecAttributes);
    EXPECT_EQ(Lines(parser.Params()), (std::vector<std::string>{"12", "\xC3\xA9", "3"}));

    const std::string runaway = "\x1b[" + std::string(5000, '7') + "Ax";
    // Each entry pairs the kind of result with its text, the character shown or the raw sequence,
    // so a cut at a different place makes the lists differ.
    std::vector<std::pair<TEscapeResult, std::string>> oneByOne, inRuns;
    TEscapeCodesVT100 byOne, byRuns;
    for (const char c : runaway)
        if (const TEscapeResult result = byOne.ProcessChar(Byte(c)); result != TEscapeResult::erNothing)
            oneByOne.emplace_back(result, result == TEscapeResult::erChar ? std::string(byOne.Character().View())
                                                                          : byOne.Data());
    // The loop has no step of its own. Each pass advances either by the run taken or, when that is
    // 0, by the one byte given to ProcessChar, so it must reach the end. The ESC, the "[", the
    // character that goes past the bound and the text after it take the second way.
    for (size_t at = 0; at < runaway.size();)
    {
        if (const size_t taken = byRuns.TakeSequenceRun(std::string_view(runaway).substr(at)); taken > 0)
        {
            at += taken;
            continue;
        }
        if (const TEscapeResult result = byRuns.ProcessChar(Byte(runaway[at++])); result != TEscapeResult::erNothing)
            inRuns.emplace_back(result, result == TEscapeResult::erChar ? std::string(byRuns.Character().View())
                                                                        : byRuns.Data());
    }
    EXPECT_EQ(inRuns, oneByOne);
    // Two empty lists would be equal as well, so this makes sure that something came out.
    EXPECT_GE(oneByOne.size(), 2u);
}

// Feeds `text` byte by byte and tells what came out: the characters shown, and the codes.
struct FedText
{
    // Characters and codes are kept apart, each in order of arrival; how they were interleaved is
    // not recorded.
    std::string characters;
    std::vector<TEscapeCode> codes;
};

// The parser is the caller's, so a sequence may stay open from one call to the next and Data can
// be looked at afterwards. The text should be ASCII, because a multi-byte character would arrive
// as separate bytes.
FedText Feed(TEscapeCodes& parser, std::string_view text)
{
    FedText result;
    for (const char c : text)
        switch (parser.ProcessChar(Byte(c)))
        {
        case TEscapeResult::erChar:
            result.characters += parser.Character().View();
            break;
        case TEscapeResult::erCode:
            result.codes.push_back(parser.Code());
            // An unknown code may carry parameters, as "[5z" does, but not when its sequence is
            // longer than 4096 bytes.
            EXPECT_TRUE(parser.Code() != ecUnknown || parser.Params().IsEmpty() || parser.Data().size() <= 4096);
            parser.Params().Clear();
            break;
        case TEscapeResult::erNothing:
            break;
        }
    return result;
}

TEST(EscapeCodes, SequencesThatNeverEndAreCutOff)
{
    constexpr size_t kLimit = TEscapeCodes::kMaxSequenceLength;
    struct Case
    {
        const char* name;
        std::string opening; // after the ESC
        char filler;
    };
    const Case cases[] = {
        {"control sequence of digits", "[", '9'},
        {"control sequence of semicolons", "[", ';'},
        {"operating-system command", "]0;", 't'},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        TEscapeCodesVT100 parser;
        // Longer than the bound by 100, so the cut falls inside the filler whatever the opening
        // is.
        const std::string filler(kLimit + 100, test.filler);
        const FedText fed = Feed(parser, "\x1b" + test.opening + filler + "A");
        // Exactly one code: neither the rest of the filler nor the "A" may be read as part of
        // another sequence.
        ASSERT_EQ(fed.codes, std::vector<TEscapeCode>{ecUnknown});
        // The character that goes past the bound is still stored, hence one more than the limit.
        EXPECT_EQ(parser.Data().size(), kLimit + 1);
        EXPECT_TRUE(parser.Params().IsEmpty());
        // The opening counts towards the bound. With "[" the sequence swallows kLimit filler
        // characters and 100 are shown; with "]0;" it swallows kLimit - 2 and 102 are shown, each
        // time followed by the "A".
        const size_t taken = kLimit + 1 - test.opening.size();
        EXPECT_EQ(fed.characters, filler.substr(taken) + "A");
    }

    // Just inside the bound a sequence still decodes.
    TEscapeCodesVT100 parser;
    // "[", "1", kLimit - 3 semicolons and "m" make exactly kLimit characters. The title further
    // down reaches the same length with 3 + (kLimit - 4) + 1, on the same parser.
    const std::string parameters = "1" + std::string(kLimit - 3, ';');
    FedText fed = Feed(parser, "\x1b[" + parameters + "mB");
    EXPECT_EQ(fed.codes, std::vector<TEscapeCode>{ecAttributes});
    EXPECT_EQ(fed.characters, "B");
    fed = Feed(parser, "\x1b]0;" + std::string(kLimit - 4, 't') + "\aC");
    EXPECT_EQ(fed.codes, std::vector<TEscapeCode>{ecSetTextParams});
    EXPECT_EQ(fed.characters, "C");
}

// Shows characters the simplest way a terminal does: left to right, wrapping, scrolling at the end.
class TinyScreen
{
public:
    TinyScreen(int rows, int columns)
        : m_buffer(m_owner)
    {
        m_buffer.SetSize(rows, columns);
    }

    // Wrapping is put off until a character needs the room. With 80 columns the 80th character
    // leaves m_column at 81, and only the 81st moves to column 1 of the next row.
    void Show(const TUTF8Char& ch)
    {
        if (m_column > m_buffer.Columns())
        {
            m_column = 1;
            // On the last row the contents move up and m_row stays, so the row never exceeds
            // Rows().
            if (m_row == m_buffer.Rows())
                m_buffer.ScrollUp();
            else
                ++m_row;
        }
        TComTermChar cell;
        cell.Ch = ch;
        m_buffer.SetChar(m_column++, m_row, cell);
    }
    // Compares the whole bytes of each cell in rows 1 to Rows(), the range that Show writes to.
    bool Contains(std::string_view ch) const
    {
        for (int row = 1; row <= m_buffer.Rows(); ++row)
            for (int column = 1; column <= m_buffer.Columns(); ++column)
                if (m_buffer.GetChar(column, row).Ch.View() == ch)
                    return true;
        return false;
    }

private:
    // Declared before m_buffer, which is constructed from it: members are built in this order and
    // destroyed in reverse, so the owner outlives the buffer.
    controls::fakes::FakeTermOwner m_owner;
    TComTermBuffer m_buffer;
    // Counts from 1 and may stand at Columns() + 1 while a wrap is pending.
    int m_column = 1;
    int m_row = 1;
};

TEST(EscapeCodes, TextAfterAHugeUnterminatedSequenceShows)
{
    TEscapeCodesVT100 parser;
    TinyScreen screen(3, 80);
    // Does what a terminal's read loop would: characters go to the screen, and a code is dropped
    // after its parameters are cleared.
    const auto feed = [&](const TUTF8Char& ch)
    {
        const TEscapeResult result = parser.ProcessChar(ch);
        if (result == TEscapeResult::erChar)
            screen.Show(parser.Character());
        else if (result == TEscapeResult::erCode)
            parser.Params().Clear();
    };
    feed(Byte('\x1b'));
    feed(Byte('['));
    const TUTF8Char digit("7");
    // The shift is done before the comparison, giving 16777216 digits. Those after the cut fill
    // the 240 cells again and again and scroll the screen.
    for (size_t i = 0; i < 16u << 20; ++i)
        feed(digit);
    feed(Byte('A'));
    // "A" would be the final letter of a cursor-up sequence if the parser were still inside one,
    // so seeing it on the screen proves that it went back to text.
    EXPECT_TRUE(screen.Contains("A"));
    EXPECT_TRUE(screen.Contains("7"));
    // What the parser stores depends on the bound and not on how much was fed.
    EXPECT_LE(parser.Data().size(), TEscapeCodes::kMaxSequenceLength + 1);
}

TEST(EscapeCodes, GetParamReadsDecimalNumbersOnly)
{
    const TEscapeParams seven = List({"7"});
    // Parameters count from 1. A position past the end, position 0 and a null list all give the
    // default 1.
    EXPECT_EQ(TEscapeCodes::GetParam(2, &seven), 1);
    EXPECT_EQ(TEscapeCodes::GetParam(1, &seven), 7);
    EXPECT_EQ(TEscapeCodes::GetParam(0, &seven), 1);
    EXPECT_EQ(TEscapeCodes::GetParam(1, nullptr), 1);
    // A sign and leading zeros are accepted, but blanks, prefixes, trailing characters and values
    // outside the int range give 1. The smallest int is written as a subtraction because
    // 2147483648 by itself does not fit an int.
    const std::pair<std::string, int> cases[] = {
        {"12", 12},
        {"0", 0},
        {"-5", -5},
        {"+5", 5},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 1},
        {"-2147483649", 1},
        {"99999999999999999999999", 1},
        {"?1049", 1},
        {"38:5:1", 1},
        {"5x", 1},
        {" 5", 1},
        {"0x10", 1},
        {"$10", 1},
        {"+", 1},
        {"-", 1},
        {"+-5", 1},
        {"\x1b[2", 1},
    };
    for (const auto& [text, value] : cases)
    {
        // The tested text stands second, behind a "3", so reading the wrong position would show up
        // as 3.
        const TEscapeParams params = List({"3", text});
        EXPECT_EQ(TEscapeCodes::GetParam(2, &params), value) << text;
    }
}

struct EncodeCase
{
    Emulation emulation;
    TEscapeCode code;
    std::vector<std::string> params;
    std::string expected; // after the ESC
};

// At most one row for each emulation and code: the test looks rows up by that pair. Encoding is
// not always the mirror of decoding: ecIdentResponse takes just "2" and adds the "?1" itself,
// while decoding returns both. VT52 adds 31 to each position, so 6 and 11 become characters 37 and
// 42, "%" and "*".
const EncodeCase kEncodeCases[] = {
    {Emulation::VT100, ecCursorUp, {}, "[A"},
    {Emulation::VT100, ecCursorDown, {}, "[B"},
    {Emulation::VT100, ecCursorLeft, {}, "[D"},
    {Emulation::VT100, ecCursorRight, {}, "[C"},
    {Emulation::VT100, ecCursorHome, {}, "[H"},
    {Emulation::VT100, ecCursorEnd, {}, "[F"},
    {Emulation::VT100, ecCursorMove, {"3", "14"}, "[3;14f"},
    {Emulation::VT100, ecAppCursorLeft, {}, "OD"},
    {Emulation::VT100, ecAppCursorRight, {}, "OC"},
    {Emulation::VT100, ecAppCursorUp, {}, "OA"},
    {Emulation::VT100, ecAppCursorDown, {}, "OB"},
    {Emulation::VT100, ecAppCursorHome, {}, "OH"},
    {Emulation::VT100, ecAppCursorEnd, {}, "OF"},
    {Emulation::VT100, ecInsertKey, {}, "[2~"},
    {Emulation::VT100, ecDeleteKey, {}, "[3~"},
    {Emulation::VT100, ecPageUpKey, {}, "[5~"},
    {Emulation::VT100, ecPageDownKey, {}, "[6~"},
    {Emulation::VT100, ecMouseDown, {"0", "10", "5"}, "[<0;10;5M"},
    {Emulation::VT100, ecMouseUp, {"2", "80", "24"}, "[<2;80;24m"},
    {Emulation::VT100, ecEraseLineRight, {}, "[K"},
    {Emulation::VT100, ecEraseScreenRight, {}, "[J"},
    {Emulation::VT100, ecEraseLine, {}, "[2K"},
    {Emulation::VT100, ecEraseScreen, {}, "[2J"},
    {Emulation::VT100, ecSetTab, {}, "H"},
    {Emulation::VT100, ecClearTab, {}, "[g"},
    {Emulation::VT100, ecClearAllTabs, {}, "[3g"},
    {Emulation::VT100, ecIdentify, {}, "[c"},
    {Emulation::VT100, ecIdentResponse, {"2"}, "[?1;2c"},
    {Emulation::VT100, ecQueryDevice, {}, "[5n"},
    {Emulation::VT100, ecReportDeviceOK, {}, "[0n"},
    {Emulation::VT100, ecReportDeviceFailure, {}, "[3n"},
    {Emulation::VT100, ecQueryCursorPos, {}, "[6n"},
    {Emulation::VT100, ecReportCursorPos, {"5", "12"}, "[5;12R"},
    {Emulation::VT100, ecAttributes, {}, "[m"},
    {Emulation::VT100, ecSetMode, {}, "[h"},
    {Emulation::VT100, ecResetMode, {}, "[l"},
    {Emulation::VT100, ecReset, {}, "c"},
    {Emulation::VT100, ecSaveCaretAndAttr, {}, "7"},
    {Emulation::VT100, ecRestoreCaretAndAttr, {}, "8"},
    {Emulation::VT100, ecSaveCaret, {}, "[s"},
    {Emulation::VT100, ecRestoreCaret, {}, "[u"},
    {Emulation::VT100, ecTest, {}, "#8"},
    {Emulation::VT100, ecFuncKey, {"0"}, "OP"},
    {Emulation::VT52, ecCursorUp, {}, "A"},
    {Emulation::VT52, ecCursorDown, {}, "B"},
    {Emulation::VT52, ecCursorLeft, {}, "D"},
    {Emulation::VT52, ecCursorRight, {}, "C"},
    {Emulation::VT52, ecCursorHome, {}, "H"},
    {Emulation::VT52, ecCursorMove, {"6", "11"}, "Y%*"},
    {Emulation::VT52, ecReverseLineFeed, {}, "I"},
    {Emulation::VT52, ecEraseLineRight, {}, "K"},
    {Emulation::VT52, ecEraseScreenRight, {}, "J"},
    {Emulation::VT52, ecIdentify, {}, "Z"},
    {Emulation::VT52, ecIdentResponse, {}, "/Z"},
};

TEST(EscapeCodes, EncodesEveryCodeThatHasAnEncoding)
{
    for (const Emulation emulation : {Emulation::VT100, Emulation::VT52})
    {
        const auto parser = MakeParser(emulation);
        // Walks through every value from 0 up, not just the table, so a code that gains an
        // encoding fails here until it has a row.
        for (int value = 0; value < kEscapeCodeCount; ++value)
        {
            const auto code = static_cast<TEscapeCode>(value);
            SCOPED_TRACE(testing::Message() << (emulation == Emulation::VT100 ? "VT100 " : "VT52 ") << value);
            const EncodeCase* test = nullptr;
            for (const EncodeCase& candidate : kEncodeCases)
                if (candidate.emulation == emulation && candidate.code == code)
                    test = &candidate;
            if (test == nullptr)
            {
                // Without a row the result must be entirely empty, not a lone ESC.
                EXPECT_EQ(parser->EscCodeToStr(code, nullptr), "") << "a code without an encoding";
                continue;
            }
            const TEscapeParams params = List(test->params);
            EXPECT_EQ(parser->EscCodeToStr(code, &params), "\x1b" + test->expected);
        }
    }
}

// A missing parameter is filled in as 1, also when only some are missing, as with the lone row "7"
// below. Function keys count from 0, so the default 1 is the second key, "OQ". For VT52, 1 + 31 is
// 32, a space.
TEST(EscapeCodes, EncodesWithoutParametersAsOnes)
{
    const TEscapeCodesVT100 vt100;
    EXPECT_EQ(vt100.EscCodeToStr(ecCursorMove, nullptr), "\x1b[1;1f");
    EXPECT_EQ(vt100.EscCodeToStr(ecMouseDown, nullptr), "\x1b[<1;1;1M");
    EXPECT_EQ(vt100.EscCodeToStr(ecIdentResponse, nullptr), "\x1b[?1;1c");
    EXPECT_EQ(vt100.EscCodeToStr(ecFuncKey, nullptr), "\x1bOQ");
    const TEscapeParams justRow = List({"7"});
    EXPECT_EQ(vt100.EscCodeToStr(ecReportCursorPos, &justRow), "\x1b[7;1R");
    const TEscapeCodesVT52 vt52;
    EXPECT_EQ(vt52.EscCodeToStr(ecCursorMove, nullptr), "\x1bY  ");
    // A position beyond what one byte carries goes as the nearest byte.
    const TEscapeParams far = List({"1000", "-2147483648"});
    // 1000 is held at 255 and the negative number at 0. The zero byte is appended as a char,
    // because inside the literal it would end the string.
    EXPECT_EQ(vt52.EscCodeToStr(ecCursorMove, &far), std::string("\x1bY\xFF") + '\0');
}

TEST(EscapeCodes, FunctionKeys)
{
    // The index is the key's parameter, from 0 to 11. The numbers skip 16 and 22, so they cannot
    // be computed from the index by one addition.
    const char* const keys[] = {"OP", "OQ", "OR", "OS", "[15~", "[17~", "[18~", "[19~", "[20~", "[21~", "[23~", "[24~"};
    const TEscapeCodesVT100 parser;
    for (int key = 0; key < 12; ++key)
    {
        const TEscapeParams params = List({std::to_string(key)});
        EXPECT_EQ(parser.EscCodeToStr(ecFuncKey, &params), std::string("\x1b") + keys[key]) << key;
    }
    // The first value past the table, one below it and the largest int: each must give an empty
    // string and not read outside the twelve keys.
    for (const char* other : {"12", "-1", "2147483647"})
    {
        const TEscapeParams params = List({other});
        EXPECT_EQ(parser.EscCodeToStr(ecFuncKey, &params), "") << other;
    }
    const TEscapeCodesVT52 vt52;
    const TEscapeParams first = List({"0"});
    // VT52 has no function key strings, so even a key that VT100 knows gives nothing.
    EXPECT_EQ(vt52.EscCodeToStr(ecFuncKey, &first), "");
}

} // namespace
