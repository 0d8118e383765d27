/*
 * Cuts each line of a form file into tokens by hand and finds the attribute for each. SetLine
 * stores the line and scans the first token at once; Next then moves m_tokenPos and m_run on and
 * sets m_tokenKind, from which GetTokenEx and GetTokenAttribute answer. The one scanning state
 * that outlives a line is m_inBinary, set by an opening brace and cleared by the closing one. It
 * travels as the range, so a caller must restore the range before SetLine, not after it.
 */
#include "editor/highlighters/SynHighlighterLFM.h"

#include "editor/highlighters/HighlighterStrings.h"

#include <array>

namespace editor::highlighters
{

using framework::TSynHighlighterAttributes;

namespace
{

// ASCII only, whatever the locale: outside quotes and binary blocks, each byte of an accented
// UTF-8 letter ends up as a symbol of its own in Next.
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Rows are matched to attributes by position, so the order of the table and that of the
// AddAttribute calls in the constructor must change together.
struct TLfmDefault
{
    framework::Color light;
    framework::Color dark;
    framework::TFontStyles style;
};

// Identifier, key, number, space, string, symbol, binary.
constexpr std::array<TLfmDefault, 7> kDefaults = {{{framework::kColorNone, framework::kColorNone, 0},
                                                   {0x00800000, 0x00F0B070, 1},
                                                   {0x00800080, 0x00E090E0, 0},
                                                   {framework::kColorNone, framework::kColorNone, 0},
                                                   {0x00000080, 0x007080F0, 0},
                                                   {0x000000FF, 0x006060FF, 0},
                                                   {0x00808080, 0x00A0A0A0, 0}}};

} // namespace

TSynLFMSyn::TSynLFMSyn(void* owner)
    : TSynCustomHighlighter(owner)
{
    identifierAttri = AddAttribute("Identifier", syns_attridentifier.Str());
    keyAttri = AddAttribute("Key", syns_attrkey.Str());
    numberAttri = AddAttribute("Number", syns_attrnumber.Str());
    spaceAttri = AddAttribute("Space", syns_attrspace.Str());
    stringAttri = AddAttribute("String", syns_attrstring.Str());
    symbolAttri = AddAttribute("Symbol", syns_attrsymbol.Str());
    binaryAttri = AddAttribute("Binary", syns_attrbinary.Str());
    ApplyDefaultStyle(false);
    // Called from a constructor, this virtual method resolves to this class's own version, even
    // while an object of a derived class is being built.
    SetDefaultFilter(DefaultFilterOfClass());
}

void TSynLFMSyn::ApplyDefaultStyle(bool dark)
{
    BeginUpdate();
    for (size_t i = 0; i < kDefaults.size(); ++i)
    {
        Attribute(static_cast<int>(i))->SetForeground(dark ? kDefaults[i].dark : kDefaults[i].light);
        Attribute(static_cast<int>(i))->SetStyle(kDefaults[i].style);
    }
    EndUpdate();
}

framework::TSynCustomHighlighterClass TSynLFMSyn::StaticClassInfo()
{
    static const framework::TSynHighlighterClassInfo info{
        "Lazarus Form definition", TSynCustomHighlighter::StaticClassInfo(),
        [](void* owner) -> std::unique_ptr<TSynCustomHighlighter> { return std::make_unique<TSynLFMSyn>(owner); }};
    return &info;
}

framework::TSynCustomHighlighterClass TSynLFMSyn::ClassInfo() const
{
    return StaticClassInfo();
}

std::string TSynLFMSyn::DefaultFilterOfClass() const
{
    return "Lazarus Form Files (*.lfm)|*.lfm";
}

std::string TSynLFMSyn::GetIdentChars() const
{
    return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
}

// Case does not count: the word is lowered character by character and held against keys that must
// therefore be written in lower case. "End" matches "end", while "items" fails on its length.
bool TSynLFMSyn::IsKeyword(std::string_view word) const
{
    static constexpr std::string_view kKeys[] = {"end", "false", "inherited", "inline", "item", "object", "true"};
    for (std::string_view key : kKeys)
    {
        if (word.size() == key.size())
        {
            bool same = true;
            for (size_t i = 0; i < word.size() && same; ++i)
                same = Lower(word[i]) == key[i];
            if (same)
                return true;
        }
    }
    return false;
}

TSynHighlighterAttributes* TSynLFMSyn::GetDefaultAttribute(int index) const
{
    switch (index)
    {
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

std::string TSynLFMSyn::GetSampleSource() const
{
    return "object MainForm: TMainForm\n"
           "  Left = 320\n"
           "  Height = 240\n"
           "  Caption = 'Main window'#13#10'of the sample'\n"
           "  Font.Height = -11\n"
           "  Anchors = [akTop, akLeft]\n"
           "  Glyph.Data = {\n"
           "    36040000424D3604000000000000\n"
           "    360000002800\n"
           "  }\n"
           "  inherited Panel: TPanel\n"
           "    Columns = <\n"
           "      item\n"
           "        Width = 1.5E2\n"
           "      end>\n"
           "  end\n"
           "end\n";
}

void TSynLFMSyn::SetLine(std::string_view line, int)
{
    // Only a view is kept, so the text must stay alive until the last token has been read.
    m_line = line;
    m_run = 0;
    m_eol = false;
    Next();
}

void TSynLFMSyn::Next()
{
    m_tokenPos = m_run;
    if (m_run >= m_line.size())
    {
        m_tokenKind = lfmNull;
        m_eol = true;
        return;
    }
    const char c = m_line[m_run];
    // Without the unsigned cast, bytes from 128 up would be negative where char is signed and
    // would pass for spaces below.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 32)
    {
        // A NUL is a token of its own without an attribute. m_eol stays false, so scanning goes on
        // behind it.
        m_tokenKind = c == '\0' ? lfmNull : lfmSpace;
        ++m_run;
        while (c != '\0' && m_run < m_line.size() && static_cast<unsigned char>(m_line[m_run]) <= 32 &&
               m_line[m_run] != '\0')
            ++m_run;
        return;
    }
    if (m_inBinary)
    {
        if (c == '}')
        {
            m_tokenKind = lfmSymbol;
            m_inBinary = false;
            ++m_run;
            return;
        }
        // Whatever stands in a binary block up to its brace is its data, hexadecimal or not.
        m_tokenKind = lfmBinary;
        while (m_run < m_line.size() && m_line[m_run] != '}' && static_cast<unsigned char>(m_line[m_run]) > 32)
            ++m_run;
        return;
    }
    if (IsLetter(c))
    {
        while (m_run < m_line.size() && (IsLetter(m_line[m_run]) || IsDigit(m_line[m_run])))
            ++m_run;
        m_tokenKind = IsKeyword(m_line.substr(m_tokenPos, m_run - m_tokenPos)) ? lfmKey : lfmIdentifier;
        return;
    }
    // A sign belongs to the number only when a digit follows, so "-11" is one token and a lone "-"
    // is a symbol.
    if (IsDigit(c) || ((c == '-' || c == '+') && IsDigit(At(m_run + 1))))
    {
        m_tokenKind = lfmNumber;
        ++m_run;
        while (m_run < m_line.size())
        {
            // In "1.5E2" the digits and the dot go one by one, then "E2" goes in one step of two,
            // which also takes along the sign of an exponent such as "E-2".
            const char d = m_line[m_run];
            if (IsDigit(d) || d == '.')
                ++m_run;
            else if ((d == 'e' || d == 'E') && (IsDigit(At(m_run + 1)) || At(m_run + 1) == '-' || At(m_run + 1) == '+'))
                m_run += 2;
            else
                break;
        }
        return;
    }
    if (c == '$' && IsHexDigit(At(m_run + 1)))
    {
        m_tokenKind = lfmNumber;
        ++m_run;
        while (m_run < m_line.size() && IsHexDigit(m_line[m_run]))
            ++m_run;
        return;
    }
    if (c == '\'' || (c == '#' && IsDigit(At(m_run + 1))))
    {
        // Quoted parts and character codes follow each other without a gap in one text value.
        m_tokenKind = lfmString;
        while (m_run < m_line.size())
        {
            if (m_line[m_run] == '\'')
            {
                ++m_run;
                // A doubled quote is a quote inside the text and is stepped over as a pair. In
                // 'it''s' the scan goes from 1 to 3, over the pair to 5, and stops at 6, the
                // closing quote.
                while (m_run < m_line.size() && !(m_line[m_run] == '\'' && At(m_run + 1) != '\''))
                    m_run += m_line[m_run] == '\'' ? 2 : 1;
                // An unclosed text ends with its line; nothing is carried over.
                if (m_run < m_line.size())
                    ++m_run;
            }
            else if (m_line[m_run] == '#' && IsDigit(At(m_run + 1)))
            {
                ++m_run;
                while (m_run < m_line.size() && IsDigit(m_line[m_run]))
                    ++m_run;
            }
            else
                break;
        }
        return;
    }
    m_tokenKind = lfmSymbol;
    ++m_run;
    // Takes effect from the next token on, so the brace itself stays a symbol. A brace inside
    // quotes does not get here, as the string branch has consumed it.
    if (c == '{')
        m_inBinary = true;
}

void TSynLFMSyn::GetTokenEx(const char*& token, int& length) const
{
    // Points into the line given to SetLine without a NUL behind the token, so the length has to
    // be used.
    token = m_line.data() + m_tokenPos;
    length = static_cast<int>(m_run - m_tokenPos);
}

TSynHighlighterAttributes* TSynLFMSyn::GetTokenAttribute() const
{
    switch (m_tokenKind)
    {
    case lfmIdentifier:
        return identifierAttri;
    case lfmKey:
        return keyAttri;
    case lfmNumber:
        return numberAttri;
    case lfmSpace:
        return spaceAttri;
    case lfmString:
        return stringAttri;
    case lfmSymbol:
        return symbolAttri;
    case lfmBinary:
        return binaryAttri;
    default:
        return nullptr;
    }
}

} // namespace editor::highlighters
