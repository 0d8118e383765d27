/*
 * Turns a terminal's incoming characters into ordinary characters or decoded control functions,
 * and control functions back into bytes to send. ProcessChar first passes the character to
 * TakeOutsideSequence, which settles it when no sequence is open and otherwise collects it in
 * m_data; the VT100 or VT52 decoder then decides whether the sequence is complete. PlainRun,
 * TakeSequenceRun and TakeCode are shortcuts over a block of text and must agree with what
 * ProcessChar would do one character at a time. m_data, m_params and m_code outlive the sequence
 * that filled them, so they have to be read before more text is fed.
 */
#include "controls/terminal/EscapeCodes.h"

#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace controls
{

namespace
{

using enum TEscapeCode;

constexpr std::string_view kEscape = "\x1b";

std::string Esc(std::string_view tail)
{
    std::string text(kEscape);
    text += tail;
    return text;
}

bool IsAsciiLetter(const TUTF8Char& ch) noexcept
{
    // Only a one-byte character can be an ASCII letter; longer ones and the empty one are refused
    // before bytes[0] is read.
    if (ch.length != 1)
        return false;
    const char c = ch.bytes[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// An empty character gives 0 without reaching the decoder. VT52 positions are read through here,
// so one beyond 0x7F arrives as a single number and not as UTF-8 bytes.
char32_t CodeOf(const TUTF8Char& ch) noexcept
{
    return ch.IsEmpty() ? 0 : rtl::DecodeUtf8(ch.View()).codePoint;
}

// A decimal number in the 32-bit range, a "+" before its first digit allowed; 1 for any other text.
int ParameterNumber(std::string_view text) noexcept
{
    // Nearly every parameter is a few digits.
    if (!text.empty() && text.size() <= 9)
    {
        // Nine digits reach at most 999999999, which fits an int, so this loop needs no overflow
        // test; "007" gives 7. A non-digit stops it short of the end and the text goes on to the
        // full parse below.
        int value = 0;
        size_t at = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            value = value * 10 + (text[at++] - '0');
        if (at == text.size())
            return value;
    }
    // from_chars takes a minus but no plus, so one plus is removed here, and only before a digit:
    // "+5" gives 5, while "+-5" keeps its plus and ends as 1.
    if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2147483648" is out of range and "12x" stops before the end, so both give 1. "-5" passes and
    // gives -5: callers can meet zero and negative numbers.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return 1;
    return value;
}

bool IsAsciiLetter(unsigned char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

// The entries in m_inline stay as they were, since m_count alone says which are live. Views
// obtained from operator[] point into m_text and must not be used after this.
void TEscapeParams::Clear() noexcept
{
    m_count = 0;
    m_text.clear();
    m_overflow.clear();
}

void TEscapeParams::Add(std::string_view text)
{
    // The offset is the buffer's length before the append, so the entry has to be built first.
    // Being an offset and not a pointer, it stays right when m_text grows and moves.
    const TParam param{static_cast<uint32_t>(m_text.size()), static_cast<uint32_t>(text.size()), ParameterNumber(text)};
    m_text.append(text);
    Append(param);
}

void TEscapeParams::Append(const TParam& param)
{
    // The split must match Entry(): index 15 is the last inline one, and index 16 goes to
    // m_overflow[0].
    if (m_count < kInlineCount)
        m_inline[static_cast<size_t>(m_count)] = param;
    else
        m_overflow.push_back(param);
    ++m_count;
}

void TEscapeParams::AssignSplit(std::string_view text)
{
    Clear();
    // The text is copied whole, separators included, so a piece's position in `text` is also its
    // offset in m_text.
    m_text.assign(text);
    uint32_t start = 0;
    // The loop runs one step past the last character so that the final piece is closed too, and
    // the size test stands first to keep text[at] in range. "1;;31" gives the entries (0, 1) and
    // (3, 2): the empty piece adds none, so 31 is the second parameter.
    for (uint32_t at = 0; at <= text.size(); ++at)
        if (at == text.size() || text[at] == ';')
        {
            if (at > start)
                Append(TParam{start, at - start, ParameterNumber(text.substr(start, at - start))});
            start = at + 1;
        }
}

// The index must be from 0 to Count() - 1, as nothing here checks it. The view lasts until the
// list is next changed.
std::string_view TEscapeParams::operator[](int index) const noexcept
{
    const TParam& param = Entry(index);
    return std::string_view(m_text).substr(param.offset, param.length);
}

int TEscapeCodes::GetParam(int num, const TEscapeParams* params) noexcept
{
    // The null test has to come first, since Count() is read through the pointer. `num` counts
    // from 1 and the list from 0, hence the num - 1 below.
    if (params == nullptr || num < 1 || num > params->Count())
        return 1;
    return params->Number(num - 1);
}

size_t TEscapeCodes::PlainRun(std::string_view text) const noexcept
{
    if (m_inSequence)
        return 0;
    size_t at = 0;
    // Eight bytes at a time while they are all printable ASCII (none below 0x20, none from 0x80).
    constexpr uint64_t kOnes = 0x0101010101010101u;
    for (uint64_t word = 0; at + 8 <= text.size(); at += 8)
    {
        // memcpy reads the eight bytes at whatever alignment `at` happens to have.
        std::memcpy(&word, text.data() + at, 8);
        // Subtracting 0x20 from a byte below it borrows and sets that byte's top bit; or-ing in
        // the word itself catches bytes from 0x80. When every byte is 0x20 to 0x7F nothing borrows
        // and no top bit is set. A borrow can also mark the byte above, but only in a word that
        // already has a control in it.
        if (((word - 0x20 * kOnes) | word) & (0x80 * kOnes))
            break;
    }
    // Starts at the word that failed or at the last few bytes, and finds the exact place where the
    // run ends.
    while (at < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80)
        {
            // ESC and the other controls are ProcessChar's (and PutChar's) to take.
            if (lead < 0x20)
                break;
            ++at;
            continue;
        }
        // The bytes after a lead go with it whatever they are, as the receiver splits characters.
        const size_t length = Utf8CharacterLength(lead);
        // A character cut by the end of the block stays out of the run, so the answer never splits
        // one.
        if (at + length > text.size())
            break;
        at += length;
    }
    return at;
}

bool TEscapeCodes::TakeOutsideSequence(const TUTF8Char& ch, TEscapeResult& result)
{
    if (m_inSequence)
    {
        // An ESC inside an open sequence is collected like any other character; DecodeOsCommand
        // relies on this to see its two-character ending.
        m_data.append(ch.View());
        ++m_sequenceChars;
        return false;
    }
    if (ch.length != 1 || ch.bytes[0] != '\x1b')
    {
        m_character = ch;
        result = TEscapeResult::erChar;
        return true;
    }
    // The old sequence's bytes are dropped only now, which keeps Data() readable after a code.
    // m_params is not touched here.
    m_data.clear();
    m_inSequence = true;
    m_sequenceChars = 0;
    result = TEscapeResult::erNothing;
    return true;
}

TEscapeResult TEscapeCodesVT100::ProcessChar(const TUTF8Char& ch)
{
    if (TEscapeResult result = TEscapeResult::erNothing; TakeOutsideSequence(ch, result))
        return result;
    // This value means "keep waiting", and the two branches that only set a flag leave it in
    // place.
    TEscapeCode code = ecNotCompleted;
    if (m_controlSequence)
        code = DecodeControlSequence(ch);
    else if (m_osCommand)
        code = DecodeOsCommand(ch);
    else if (m_sequenceChars == 1 && m_data.size() == 1 && m_data[0] == '[')
        m_controlSequence = true;
    else if (m_data == "]")
        m_osCommand = true;
    else
        code = DecodeEscape();
    if (code == ecNotCompleted)
    {
        // Tested after decoding, so a letter that ends a control sequence still counts when it is
        // byte 4097; any other character that takes the sequence past 4096 bytes cuts it off.
        if (m_data.size() <= kMaxSequenceLength)
            return TEscapeResult::erNothing;
        // Parameters are split only at the final letter, so the list may still hold those of an
        // earlier sequence.
        m_params.Clear();
        code = ecUnknown;
    }
    m_code = code;
    EndSequence();
    // Both flags have to fall with the sequence: left set, they would send the first character
    // after the next ESC to the wrong decoder.
    m_controlSequence = false;
    m_osCommand = false;
    return TEscapeResult::erCode;
}

size_t TEscapeCodesVT100::TakeSequenceRun(std::string_view text)
{
    // Only a letter ends a control sequence: its parameters are appended together, up to the length at
    // which ProcessChar cuts the sequence off.
    if (!m_inSequence || !m_controlSequence)
        return 0;
    size_t at = 0;
    int characters = 0;
    while (at < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (IsAsciiLetter(lead))
            break;
        const size_t length = Utf8CharacterLength(lead);
        // The character that would pass the bound is left for ProcessChar, which appends it and
        // performs the cut-off.
        if (at + length > text.size() || m_data.size() + at + length > kMaxSequenceLength)
            break;
        at += length;
        ++characters;
    }
    // Does for the whole run what TakeOutsideSequence does for one character, so that the bytes
    // and the character count stay in step.
    m_data.append(text.substr(0, at));
    m_sequenceChars += characters;
    return at;
}

size_t TEscapeCodesVT100::TakeCode(std::string_view text)
{
    // The common case of a whole control sequence in the received block, in one call instead of one
    // a character; anything else (cut off, too long, split between blocks) goes character by character.
    if (m_inSequence || text.size() < 3 || text[0] != '\x1b' || text[1] != '[')
        return 0;
    // For ESC "[31m" the scan goes from 2 to the letter at 4; m_data becomes "[31m",
    // m_sequenceChars 4 and the answer 5. `characters` starts at 1 for the "[". No member changes
    // until the letter is found, so an answer of 0 leaves the parser as it was.
    size_t at = 2;
    int characters = 1;
    for (;;)
    {
        if (at >= text.size())
            return 0;
        const auto lead = static_cast<unsigned char>(text[at]);
        if (IsAsciiLetter(lead))
            break;
        at += Utf8CharacterLength(lead);
        ++characters;
        // The sequence after its ESC would now be at - 1 bytes: ProcessChar cuts it off beyond the bound.
        if (at > text.size() || at - 1 > kMaxSequenceLength)
            return 0;
    }
    m_data.assign(text.substr(1, at));
    m_sequenceChars = characters + 1;
    // The last character is a letter, so this cannot answer ecNotCompleted. m_inSequence and the
    // two flags were never set, so there is no sequence to end.
    m_code = DecodeControlSequence(TUTF8Char(text.substr(at, 1)));
    return at + 1;
}

TEscapeCode TEscapeCodesVT100::DecodeEscape()
{
    if (m_data.empty())
        return ecUnknown;
    const char first = m_data[0];
    if (m_sequenceChars == 1)
    {
        // One character of several bytes: no escape begins with a non-ASCII character. Later calls
        // can therefore take m_data[0] as the whole first character.
        if (m_data.size() != 1)
            return ecUnknown;
        switch (first)
        {
        case '#':
        case '(':
        case 'O':
            // These three need one more character, and the next call finds m_sequenceChars at 2.
            return ecNotCompleted;
        case '7':
            return ecSaveCaretAndAttr;
        case '8':
            return ecRestoreCaretAndAttr;
        case '=':
            return ecKeypadApp;
        case '>':
            return ecKeypadNum;
        case 'H':
            return ecSetTab;
        case 'M':
            return ecReverseLineFeed;
        case 'c':
            return ecReset;
        default:
            return ecUnknown;
        }
    }
    if (m_sequenceChars != 2)
        return ecUnknown;
    const std::string_view second = std::string_view(m_data).substr(1);
    if (first == '#')
        return second == "8" ? ecTest : ecUnknown;
    if (first == '(')
    {
        // The character after "(" becomes the only parameter, as text: "(B" leaves "B" in
        // Params()[0].
        m_params.Clear();
        m_params.Add(second);
        return ecCharSet;
    }
    if (first == 'O')
    {
        if (second.size() != 1)
            return ecUnknown;
        switch (second[0])
        {
        case 'A':
            return ecAppCursorUp;
        case 'B':
            return ecAppCursorDown;
        case 'C':
            return ecAppCursorRight;
        case 'D':
            return ecAppCursorLeft;
        case 'F':
            return ecAppCursorEnd;
        case 'H':
            return ecAppCursorHome;
        default:
            return ecUnknown;
        }
    }
    return ecUnknown;
}

TEscapeCode TEscapeCodesVT100::DecodeControlSequence(const TUTF8Char& last)
{
    // Only the final letter decides, so a long sequence costs one split, not one a character.
    if (!IsAsciiLetter(last))
        return ecNotCompleted;
    TEscapeParams& params = m_params;
    // Cuts off the "[" in front and the letter behind: "[1;31m" is 6 bytes, so 4 are taken from
    // position 1, "1;31". A private mark stays in the text, so "[?25h" has the parameter "?25",
    // whose number is 1.
    params.AssignSplit(std::string_view(m_data).substr(1, m_data.size() - 2));
    const std::string_view first = params.IsEmpty() ? std::string_view() : params[0];
    TEscapeCode code = ecUnknown;
    bool dropParameters = false;
    switch (last.bytes[0])
    {
    case 'A':
        code = ecCursorUp;
        break;
    case 'B':
        code = ecCursorDown;
        break;
    case 'C':
        code = ecCursorRight;
        break;
    case 'D':
        code = ecCursorLeft;
        break;
    case 'E':
        code = ecCursorNextLine;
        break;
    case 'F':
        code = ecCursorPrevLine;
        break;
    case 'G':
        code = ecCursorMoveX;
        break;
    case 'H':
    // Both letters give one code, so Code() does not tell which was received; EscCodeToStr sends
    // the "f" form.
    case 'f':
        code = ecCursorMove;
        break;
    case 'L':
        code = ecInsertLine;
        break;
    case 'M':
        code = ecDeleteLine;
        break;
    case 'P':
        code = ecDeleteChar;
        break;
    case 'R':
        code = ecReportCursorPos;
        break;
    case 'S':
        code = ecScrollUp;
        break;
    case 'T':
        code = ecScrollDown;
        break;
    case 'X':
        code = ecEraseChar;
        break;
    case 'd':
        code = ecCursorMoveY;
        break;
    case 'h':
        code = ecSetMode;
        break;
    case 'l':
        code = ecResetMode;
        break;
    case 'm':
        code = ecAttributes;
        break;
    case 'p':
        code = ecSoftReset;
        break;
    case 'r':
        code = ecScrollRegion;
        break;
    case 's':
        code = ecSaveCaret;
        break;
    case 'u':
        code = ecRestoreCaret;
        break;
    case 'J':
        // `first` is empty only when the list is, and then counts as "0". The comparison is on
        // text, so "00" is unknown.
        code = first.empty() || first == "0" ? ecEraseScreenRight
               : first == "1"                ? ecEraseScreenLeft
               : first == "2"                ? ecEraseScreen
                                             : ecUnknown;
        dropParameters = true;
        break;
    case 'K':
        code = first.empty() || first == "0" ? ecEraseLineRight
               : first == "1"                ? ecEraseLineLeft
               : first == "2"                ? ecEraseLine
                                             : ecUnknown;
        dropParameters = true;
        break;
    case 'g':
        code = first.empty() || first == "0" ? ecClearTab : first == "3" ? ecClearAllTabs : ecUnknown;
        dropParameters = true;
        break;
    case 'n':
        switch (first.empty() ? '\0' : first[0])
        {
        case '0':
            code = ecReportDeviceOK;
            break;
        case '3':
            code = ecReportDeviceFailure;
            break;
        case '5':
            code = ecQueryDevice;
            break;
        case '6':
            code = ecQueryCursorPos;
            break;
        default:
            code = ecUnknown;
        }
        dropParameters = true;
        break;
    case 'c':
        // The same letter serves the question and its answer: "[c" and "[0c" ask, while "[?1;2c"
        // answers and keeps "?1" and "2" as its parameters.
        if (params.IsEmpty() || (params.Count() == 1 && first == "0"))
            code = ecIdentify;
        else if (params.Count() == 2 && first == "?1")
            code = ecIdentResponse;
        break;
    default:
        break;
    }
    // `first` is a view into the text that Clear() empties, so the clearing has to wait until the
    // switch is done with it.
    if (dropParameters)
        params.Clear();
    return code;
}

// An OS command ends with BEL or with ESC and a backslash. Its text is not split into parameters:
// it stays in Data(), with the "]" in front and the terminator behind.
TEscapeCode TEscapeCodesVT100::DecodeOsCommand(const TUTF8Char& last) const
{
    if (last.View() == "\a" || m_data.ends_with("\x1b\\"))
        return ecSetTextParams;
    return ecNotCompleted;
}

std::string TEscapeCodesVT100::EscCodeToStr(TEscapeCode code, const TEscapeParams* params) const
{
    // GetParam fills in 1 for a missing parameter, so a cursor move without `params` goes out as
    // "[1;1f".
    const auto p = [params](int num) { return std::to_string(GetParam(num, params)); };
    switch (code)
    {
    case ecCursorUp:
        return Esc("[A");
    case ecCursorDown:
        return Esc("[B");
    case ecCursorLeft:
        return Esc("[D");
    case ecCursorRight:
        return Esc("[C");
    case ecCursorHome:
        return Esc("[H");
    case ecCursorEnd:
        return Esc("[F");
    case ecCursorMove:
        return Esc("[" + p(1) + ";" + p(2) + "f");
    case ecAppCursorLeft:
        return Esc("OD");
    case ecAppCursorRight:
        return Esc("OC");
    case ecAppCursorUp:
        return Esc("OA");
    case ecAppCursorDown:
        return Esc("OB");
    case ecAppCursorHome:
        return Esc("OH");
    case ecAppCursorEnd:
        return Esc("OF");
    case ecInsertKey:
        return Esc("[2~");
    case ecDeleteKey:
        return Esc("[3~");
    case ecPageUpKey:
        return Esc("[5~");
    case ecPageDownKey:
        return Esc("[6~");
    case ecMouseDown:
        // Press and release carry the same three numbers and differ only in the case of the last
        // letter.
        return Esc("[<" + p(1) + ";" + p(2) + ";" + p(3) + "M");
    case ecMouseUp:
        return Esc("[<" + p(1) + ";" + p(2) + ";" + p(3) + "m");
    case ecEraseLineRight:
        return Esc("[K");
    case ecEraseScreenRight:
        return Esc("[J");
    case ecEraseLine:
        return Esc("[2K");
    case ecEraseScreen:
        return Esc("[2J");
    case ecSetTab:
        return Esc("H");
    case ecClearTab:
        return Esc("[g");
    case ecClearAllTabs:
        return Esc("[3g");
    case ecIdentify:
        return Esc("[c");
    case ecIdentResponse:
        // "?1" is fixed here and p(1) follows it, so the list to send starts one place later than
        // the list decoded from such an answer.
        return Esc("[?1;" + p(1) + "c");
    case ecQueryDevice:
        return Esc("[5n");
    case ecReportDeviceOK:
        return Esc("[0n");
    case ecReportDeviceFailure:
        return Esc("[3n");
    case ecQueryCursorPos:
        return Esc("[6n");
    case ecReportCursorPos:
        return Esc("[" + p(1) + ";" + p(2) + "R");
    case ecAttributes:
        return Esc("[m");
    case ecSetMode:
        return Esc("[h");
    case ecResetMode:
        return Esc("[l");
    case ecReset:
        return Esc("c");
    case ecSaveCaretAndAttr:
        return Esc("7");
    case ecRestoreCaretAndAttr:
        return Esc("8");
    case ecSaveCaret:
        return Esc("[s");
    case ecRestoreCaret:
        return Esc("[u");
    case ecTest:
        return Esc("#8");
    case ecFuncKey:
    {
        static constexpr std::string_view kFunctionKeys[] = {"OP",   "OQ",   "OR",   "OS",   "[15~", "[17~",
                                                             "[18~", "[19~", "[20~", "[21~", "[23~", "[24~"};
        // The key number counts from 0: 0 sends "OP", 4 "[15~" and 11 "[24~". Without `params` it
        // is 1 and sends "OQ". The range test is needed because the number can be negative or
        // beyond the table.
        const int key = GetParam(1, params);
        if (key < 0 || key >= static_cast<int>(std::size(kFunctionKeys)))
            return {};
        return Esc(kFunctionKeys[static_cast<size_t>(key)]);
    }
    default:
        return {};
    }
}

// Needs no length bound: Decode ends each sequence by its third character at the latest, the
// longest being "Y" with a row and a column.
TEscapeResult TEscapeCodesVT52::ProcessChar(const TUTF8Char& ch)
{
    if (TEscapeResult result = TEscapeResult::erNothing; TakeOutsideSequence(ch, result))
        return result;
    const TEscapeCode code = Decode(ch);
    if (code == ecNotCompleted)
        return TEscapeResult::erNothing;
    m_code = code;
    EndSequence();
    return TEscapeResult::erCode;
}

TEscapeCode TEscapeCodesVT52::Decode(const TUTF8Char& last)
{
    if (m_data.empty())
        return ecUnknown;
    if (m_sequenceChars == 1)
    {
        if (m_data.size() != 1)
            return ecUnknown;
        switch (m_data[0])
        {
        case 'A':
            return ecCursorUp;
        case 'B':
            return ecCursorDown;
        case 'C':
            return ecCursorRight;
        case 'D':
            return ecCursorLeft;
        case 'H':
            return ecCursorMove;
        case 'I':
            return ecReverseLineFeed;
        case 'J':
            return ecEraseScreenRight;
        case 'K':
            return ecEraseLineRight;
        case 'Z':
            return ecIdentify;
        case '/':
        case 'Y':
            return ecNotCompleted;
        default:
            return ecUnknown;
        }
    }
    // The second character settles this one: "/Z" is the answer to an identify request, and any
    // other is unknown.
    if (m_data[0] == '/')
        return m_data == "/Z" ? ecIdentResponse : ecUnknown;
    if (m_data[0] != 'Y')
        return ecUnknown;
    if (m_sequenceChars == 2)
    {
        // Kept as a code point because the row may take several bytes in m_data, where the column
        // would then have no fixed place.
        m_row = CodeOf(last);
        return ecNotCompleted;
    }
    // Row, then column, each sent as its number plus 31.
    m_params.Clear();
    // "Y%*" has the codes 37 and 42 and gives row 6, column 11. A space, code 32, is position 1,
    // so characters below it give zero or a negative number.
    m_params.Add(std::to_string(static_cast<int>(m_row) - 31));
    m_params.Add(std::to_string(static_cast<int>(CodeOf(last)) - 31));
    return ecCursorMove;
}

std::string TEscapeCodesVT52::EscCodeToStr(TEscapeCode code, const TEscapeParams* params) const
{
    switch (code)
    {
    case ecCursorUp:
        return Esc("A");
    case ecCursorDown:
        return Esc("B");
    case ecCursorLeft:
        return Esc("D");
    case ecCursorRight:
        return Esc("C");
    case ecCursorHome:
        return Esc("H");
    case ecCursorMove:
    {
        // A position is one byte each; what does not fit a byte is sent as its nearest end.
        const auto position = [params](int num)
        {
            // Widened before adding, since a parameter near the top of the int range would
            // overflow with 31 more. Position 1 becomes 32, a space; 300 becomes 331 and is sent
            // as 255.
            const long long value = static_cast<long long>(GetParam(num, params)) + 31;
            return static_cast<char>(static_cast<unsigned char>(std::clamp(value, 0LL, 255LL)));
        };
        // The row goes first, in the order in which Decode reads the two back.
        std::string text = Esc("Y");
        text += position(1);
        text += position(2);
        return text;
    }
    case ecReverseLineFeed:
        return Esc("I");
    case ecEraseLineRight:
        return Esc("K");
    case ecEraseScreenRight:
        return Esc("J");
    case ecIdentify:
        return Esc("Z");
    case ecIdentResponse:
        return Esc("/Z");
    default:
        return {};
    }
}

} // namespace controls
