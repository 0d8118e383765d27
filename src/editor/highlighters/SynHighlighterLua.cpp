/*
 * Splits Lua source into tokens for highlighting, line by line. SetLine takes a line and Next
 * steps through it; ScanToken picks a scan by the first character, which sets m_tokenKind and
 * moves m_run, so that the token is the span from m_tokenPos to m_run. Two things can run on into
 * the next line: a long comment, and a double-quoted string whose line ends in a backslash.
 * m_state and m_level hold them, GetRange packs them into one number and SetRange unpacks it, so
 * the range has to be restored before SetLine scans its first token.
 */
#include "editor/highlighters/SynHighlighterLua.h"

#include "editor/highlighters/HighlighterStrings.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace editor::highlighters
{

using framework::TSynHighlighterAttributes;

namespace
{

// Searched one by one, so the order is free, but the size is written out: a word removed without
// lowering it leaves an empty entry at the end. In the library names below, such an entry would
// also break the order that the binary search needs.
constexpr std::array<std::string_view, 19> kReservedWords = {
    "and",   "break", "do",  "else", "elseif", "end",    "for",  "function", "if",   "in",
    "local", "nil",   "not", "or",   "repeat", "return", "then", "until",    "while"};

// Sorted, for the binary search.
constexpr std::array<std::string_view, 103> kLibraryNames = {"PI",
                                                             "_ALERT",
                                                             "_ERRORMESSAGE",
                                                             "_INPUT",
                                                             "_OUTPUT",
                                                             "_STDERR",
                                                             "_STDIN",
                                                             "_STDOUT",
                                                             "_VERSION",
                                                             "abs",
                                                             "acos",
                                                             "appendto",
                                                             "ascii",
                                                             "asin",
                                                             "assert",
                                                             "atan",
                                                             "atan2",
                                                             "call",
                                                             "ceil",
                                                             "clock",
                                                             "closefile",
                                                             "collectgarbage",
                                                             "copytagmethods",
                                                             "cos",
                                                             "date",
                                                             "debug",
                                                             "deg",
                                                             "dofile",
                                                             "dostring",
                                                             "error",
                                                             "execute",
                                                             "exit",
                                                             "exp",
                                                             "floor",
                                                             "flush",
                                                             "foreach",
                                                             "foreachi",
                                                             "foreachvar",
                                                             "format",
                                                             "frexp",
                                                             "gcinfo",
                                                             "getargs",
                                                             "getenv",
                                                             "getglobal",
                                                             "getinfo",
                                                             "getlocal",
                                                             "getn",
                                                             "gettagmethod",
                                                             "globals",
                                                             "gsub",
                                                             "ldexp",
                                                             "log",
                                                             "log10",
                                                             "max",
                                                             "min",
                                                             "mod",
                                                             "newtag",
                                                             "next",
                                                             "nextvar",
                                                             "openfile",
                                                             "print",
                                                             "rad",
                                                             "random",
                                                             "randomseed",
                                                             "rawget",
                                                             "rawgetglobal",
                                                             "rawgettable",
                                                             "rawset",
                                                             "rawsetglobal",
                                                             "rawsettable",
                                                             "read",
                                                             "readfrom",
                                                             "remove",
                                                             "rename",
                                                             "seek",
                                                             "setcallhook",
                                                             "setglobal",
                                                             "setlinehook",
                                                             "setlocal",
                                                             "setlocale",
                                                             "settag",
                                                             "settagmethod",
                                                             "sin",
                                                             "sort",
                                                             "sqrt",
                                                             "strbyte",
                                                             "strchar",
                                                             "strfind",
                                                             "strlen",
                                                             "strlower",
                                                             "strrep",
                                                             "strsub",
                                                             "strupper",
                                                             "tag",
                                                             "tan",
                                                             "tinsert",
                                                             "tmpname",
                                                             "tonumber",
                                                             "tostring",
                                                             "tremove",
                                                             "type",
                                                             "write",
                                                             "writeto"};

bool IsIdentifierStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentifierChar(char c)
{
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

// Says which characters may continue a number, not whether the number is well formed. "0xFF" and
// "2.5e3" both pass to their last character.
bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || std::string_view(".EFLUXeflux").find(c) != std::string_view::npos;
}

// Characters that start no token of their own kind: the dollar and at signs, the backslash, the
// backquote, DEL and every byte above it (so a run of UTF-8 letters is one token).
bool IsUnknownChar(char c)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // fail the comparison with 127.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || c == '$' || c == '@' || c == '\\' || c == '`';
}

} // namespace

TSynLuaSyn::TSynLuaSyn(void* owner)
    : TSynCustomHighlighter(owner)
{
    // Sets the foreground alone and leaves the rest of the attribute as AddAttribute made it.
    const auto add = [this](const char* storedName, const rtl::ResourceString& caption, framework::Color foreground)
    {
        TSynHighlighterAttributes* attribute = AddAttribute(storedName, caption.Str());
        attribute->SetForeground(foreground);
        return attribute;
    };
    commentAttri = add("Comment", syns_attrcomment, 0x00008000);
    functionAttri = add("Function", syns_attrfunction, 0x00C05000);
    identifierAttri = add("Identifier", syns_attridentifier, framework::kColorWindowText);
    keyAttri = add("Reserved word", syns_attrreservedword, 0x00FF0000);
    numberAttri = add("Number", syns_attrnumber, 0x00800080);
    spaceAttri = add("Space", syns_attrspace, framework::kColorNone);
    stringAttri = add("String", syns_attrstring, 0x00000080);
    symbolAttri = add("Symbol", syns_attrsymbol, 0x00800000);
    SetDefaultFilter(DefaultFilterOfClass());
}

framework::TSynCustomHighlighterClass TSynLuaSyn::StaticClassInfo()
{
    static const framework::TSynHighlighterClassInfo info{
        syns_langlua.English(), TSynCustomHighlighter::StaticClassInfo(),
        [](void* owner) -> std::unique_ptr<TSynCustomHighlighter> { return std::make_unique<TSynLuaSyn>(owner); }};
    return &info;
}

framework::TSynCustomHighlighterClass TSynLuaSyn::ClassInfo() const
{
    return StaticClassInfo();
}

std::string TSynLuaSyn::DefaultFilterOfClass() const
{
    return syns_filterlua.Str();
}

std::string TSynLuaSyn::GetIdentChars() const
{
    return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
}

// Case counts, as in Lua itself: "end" is found, "End" is not. Library names such as print are no
// key words here; ScanIdentifier looks them up separately.
bool TSynLuaSyn::IsKeyword(std::string_view word) const
{
    return std::find(kReservedWords.begin(), kReservedWords.end(), word) != kReservedWords.end();
}

std::intptr_t TSynLuaSyn::GetRange() const
{
    // The low byte is the state and the bits above it are the level. A comment opened by "--[==["
    // has level 2 and gives 0x200 plus the state, so its range differs from that of a level 1
    // comment.
    if (m_state == lrsLongComment)
        return static_cast<std::intptr_t>((static_cast<std::uint64_t>(m_level) << 8) | lrsLongComment);
    return m_state;
}

void TSynLuaSyn::SetRange(std::intptr_t range)
{
    // A value that stands for neither a long comment nor a string falls back to the normal state
    // with level 0.
    const auto value = static_cast<std::uint64_t>(range);
    m_level = 0;
    if ((value & 0xFF) == lrsLongComment)
    {
        m_state = lrsLongComment;
        // The same 24-bit cap as in ScanComment; with the state byte below it the level fills 32
        // bits.
        m_level = static_cast<std::uint32_t>(std::min<std::uint64_t>(value >> 8, 0xFFFFFF));
    }
    else
        m_state = value == lrsString ? lrsString : lrsNone;
}

void TSynLuaSyn::ResetRange()
{
    m_state = lrsNone;
    m_level = 0;
}

// Numbers and library functions have attributes but no default kind. Callers must expect null for
// indexes not listed here.
TSynHighlighterAttributes* TSynLuaSyn::GetDefaultAttribute(int index) const
{
    switch (index)
    {
    case framework::SYN_ATTR_COMMENT:
        return commentAttri;
    case framework::SYN_ATTR_IDENTIFIER:
        return identifierAttri;
    case framework::SYN_ATTR_KEYWORD:
        return keyAttri;
    case framework::SYN_ATTR_STRING:
        return stringAttri;
    case framework::SYN_ATTR_WHITESPACE:
        return spaceAttri;
    case framework::SYN_ATTR_SYMBOL:
        return symbolAttri;
    default:
        return nullptr;
    }
}

// The lines end in a lone CR, which AtLineEnd and ScanToken accept as a line break.
std::string TSynLuaSyn::GetSampleSource() const
{
    return "-- Doubles the numbers from one to ten\r"
           "local count = 10\r"
           "local doublers = {}\r"
           "for i = 1, count do\r"
           "  doublers[i] = function() return i * 2 end\r"
           "end\r"
           "print(\"made\", #doublers)\r";
}

// A NUL counts as an end too, so a string or comment token stops in front of one and ScanToken
// then hands the NUL out separately.
bool TSynLuaSyn::AtLineEnd(size_t position) const noexcept
{
    const char c = At(position);
    return position >= m_line.size() || c == '\0' || c == '\n' || c == '\r';
}

void TSynLuaSyn::SetLine(std::string_view line, int)
{
    // Only a view is kept, so the text must outlive the scanning of its tokens. State and level
    // are otherwise left as they are, since they tell how the line before ended.
    m_line = line;
    m_run = 0;
    // A string goes on only after a backslash: an empty line ends it.
    if (line.empty() && m_state == lrsString)
        m_state = lrsNone;
    m_eol = false;
    Next();
}

void TSynLuaSyn::Next()
{
    m_tokenPos = m_run;
    if (m_run >= m_line.size())
    {
        // The end is an empty token. m_state is not touched, so GetRange called now gives what the
        // next line has to start with.
        m_tokenKind = ltkNull;
        m_eol = true;
        return;
    }
    ScanToken();
}

void TSynLuaSyn::ScanToken()
{
    const char c = m_line[m_run];
    // NUL and line breaks have to be handled before the two carried states: the string and comment
    // scans stop in front of these characters without moving, so they would return an empty token
    // here and Next would make no progress.
    if (c == '\0')
    {
        // A NUL inside the line is a gap of its own; scanning goes on after it.
        m_tokenKind = ltkNull;
        ++m_run;
        return;
    }
    if (c == '\n' || c == '\r')
    {
        m_tokenKind = ltkSpace;
        ++m_run;
        if (c == '\r' && At(m_run) == '\n')
            ++m_run;
        return;
    }
    if (m_state == lrsLongComment)
    {
        ScanLongComment();
        return;
    }
    if (m_state == lrsString)
    {
        // Cleared first, because ScanDoubleQuoted sets it again only when this line, too, ends in
        // a backslash.
        m_state = lrsNone;
        ScanDoubleQuoted();
        return;
    }
    m_state = lrsNone;
    m_level = 0;
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 32)
    {
        m_tokenKind = ltkSpace;
        // Line breaks behind a blank join the same token, as they lie below 33 as well; a NUL ends
        // it.
        while (m_run < m_line.size() && static_cast<unsigned char>(m_line[m_run]) <= 32 && m_line[m_run] != '\0')
            ++m_run;
    }
    else if (IsIdentifierStart(c))
        ScanIdentifier();
    else if (c >= '0' && c <= '9')
        ScanNumber();
    else if (c == '"')
    {
        // The opening quote is skipped here and not in ScanDoubleQuoted, which also starts in the
        // middle of a string on a continued line.
        ++m_run;
        ScanDoubleQuoted();
    }
    else if (c == '\'')
        ScanSingleQuoted();
    else if (c == '-' && At(m_run + 1) == '-')
        ScanComment();
    else if (c == '.' && At(m_run + 1) >= '0' && At(m_run + 1) <= '9')
        ScanNumber();
    else if (IsUnknownChar(c))
    {
        m_tokenKind = ltkUnknown;
        while (m_run < m_line.size() && IsUnknownChar(m_line[m_run]))
            ++m_run;
    }
    else
        ScanSymbol();
}

// Takes the longest operator that its cases know. The split matters for token bounds only, as all
// symbols share one attribute. A length above 1 needs matching characters behind the first, so
// m_run cannot pass the end of the line.
void TSynLuaSyn::ScanSymbol()
{
    m_tokenKind = ltkSymbol;
    const char c = At(m_run);
    const char next = At(m_run + 1);
    size_t length = 1;
    switch (c)
    {
    case '-':
        // A second "-" cannot follow here, as ScanToken has already sent "--" to ScanComment.
        length = next == '=' || next == '>' ? 2 : 1;
        break;
    case '.':
        length = next == '.' && At(m_run + 2) == '.' ? 3 : 1;
        break;
    case '<':
    case '>':
        // For ">>=" next equals c and "=" comes third, which gives 3; ">>" and ">=" give 2, and
        // ">" alone gives 1.
        length = next == c ? (At(m_run + 2) == '=' ? 3 : 2) : next == '=' ? 2 : 1;
        break;
    case '+':
    case '&':
    case '|':
        length = next == c || next == '=' ? 2 : 1;
        break;
    case '!':
    case '%':
    case '*':
    case '/':
    case '=':
        length = next == '=' ? 2 : 1;
        break;
    case ':':
        length = next == ':' ? 2 : 1;
        break;
    default:
        break;
    }
    m_run += length;
}

void TSynLuaSyn::ScanIdentifier()
{
    while (m_run < m_line.size() && IsIdentifierChar(m_line[m_run]))
        ++m_run;
    // The word is judged without what stands before it, so the "format" in string.format is marked
    // as a library function too. The binary search compares bytes: capitals come first, then "_",
    // then small letters, and a new library name must be put in by that order.
    const std::string_view word = m_line.substr(m_tokenPos, m_run - m_tokenPos);
    if (IsKeyword(word))
        m_tokenKind = ltkKey;
    else if (std::binary_search(kLibraryNames.begin(), kLibraryNames.end(), word))
        m_tokenKind = ltkFunction;
    else
        m_tokenKind = ltkIdentifier;
}

void TSynLuaSyn::ScanNumber()
{
    m_tokenKind = ltkNumber;
    // The first character is taken without a test: ScanToken has made sure that it is a digit, or
    // a dot with a digit behind it.
    ++m_run;
    while (m_run < m_line.size() && IsNumberChar(m_line[m_run]))
    {
        // "1..2" is a concatenation, not a number.
        if (m_line[m_run] == '.' && At(m_run + 1) == '.')
            break;
        ++m_run;
    }
}

void TSynLuaSyn::ScanSingleQuoted()
{
    m_tokenKind = ltkString;
    ++m_run;
    // This scan leaves m_state alone, so an unclosed single-quoted string ends with its line.
    while (!AtLineEnd(m_run))
    {
        const char c = m_line[m_run];
        // An escaped backslash has to go as a pair. In '\\' the scan jumps from 1 to 3 and finds
        // the closing quote; taken singly, the second backslash would seem to escape that quote
        // and the string would run on.
        if (c == '\\' && (At(m_run + 1) == '\'' || At(m_run + 1) == '\\'))
            m_run += 2;
        else if (c == '\'')
        {
            ++m_run;
            return;
        }
        else
            ++m_run;
    }
}

void TSynLuaSyn::ScanDoubleQuoted()
{
    m_tokenKind = ltkString;
    while (!AtLineEnd(m_run))
    {
        const char c = m_line[m_run];
        if (c == '\\' && AtLineEnd(m_run + 1))
        {
            ++m_run;
            m_state = lrsString;
            return;
        }
        if (c == '\\' && (At(m_run + 1) == '"' || At(m_run + 1) == '\\'))
            m_run += 2;
        else if (c == '"')
        {
            ++m_run;
            return;
        }
        else
            ++m_run;
    }
}

void TSynLuaSyn::ScanComment()
{
    m_tokenKind = ltkComment;
    // "--[" followed by "=" or "[" may open a long comment. Its brackets hold only "=" between them,
    // and their count is the level that the range keeps, so the closer is known on any later line
    // whichever editor scanned last.
    if (At(m_run + 2) == '[' && (At(m_run + 3) == '=' || At(m_run + 3) == '['))
    {
        size_t open = m_run + 3;
        while (At(open) == '=' && !AtLineEnd(open))
            ++open;
        // Text such as "--[==x" opens no long comment and is taken below as a comment up to the
        // end of the line.
        if (At(open) == '[' && open < m_line.size())
        {
            // In "--[==[" at the start of a line, open goes from 3 to 5, so the level is 2.
            m_level = static_cast<std::uint32_t>(std::min<size_t>(open - (m_run + 3), 0xFFFFFF));
            m_state = lrsLongComment;
            // m_run rests on the second bracket, so this token is "--[==" and the rest of the
            // comment follows as the next one, from ScanLongComment.
            m_run = open;
            return;
        }
    }
    while (!AtLineEnd(m_run))
        ++m_run;
}

void TSynLuaSyn::ScanLongComment()
{
    m_tokenKind = ltkComment;
    // Running out of line leaves m_state and m_level set, and the comment goes on in the next
    // line.
    while (!AtLineEnd(m_run))
    {
        if (m_line[m_run] != ']')
        {
            ++m_run;
            continue;
        }
        // A closer starts at a "]"; none starts inside the run of "=" after this one.
        size_t after = m_run + 1;
        while (after < m_line.size() && m_line[after] == '=')
            ++after;
        if (after - m_run - 1 == m_level && At(after) == ']' && after < m_line.size())
        {
            m_run = after + 1;
            m_state = lrsNone;
            m_level = 0;
            return;
        }
        // Goes on at after and not behind it, since the character there may be the "]" of the real
        // closer. At level 2, "]=]==]" fails at 0 with one "=", is tried again at 2, where two are
        // counted, and ends at 6.
        m_run = after;
    }
}

void TSynLuaSyn::GetTokenEx(const char*& token, int& length) const
{
    // The pointer leads into the line given to SetLine and is good only as long as that text is.
    token = m_line.data() + m_tokenPos;
    length = static_cast<int>(m_run - m_tokenPos);
}

// Unknown characters borrow the identifier's attribute. A NUL and the end of the line have none,
// so callers must expect null.
TSynHighlighterAttributes* TSynLuaSyn::GetTokenAttribute() const
{
    switch (m_tokenKind)
    {
    case ltkComment:
        return commentAttri;
    case ltkFunction:
        return functionAttri;
    case ltkIdentifier:
    case ltkUnknown:
        return identifierAttri;
    case ltkKey:
        return keyAttri;
    case ltkNumber:
        return numberAttri;
    case ltkSpace:
        return spaceAttri;
    case ltkString:
        return stringAttri;
    case ltkSymbol:
        return symbolAttri;
    default:
        return nullptr;
    }
}

} // namespace editor::highlighters
