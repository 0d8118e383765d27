#include "editor/highlighters/SynHighlighterYAML.h"

#include "editor/highlighters/HighlighterStrings.h"
#include "platform/rtl/Convert.h"

#include <algorithm>

namespace editor::highlighters
{

using framework::TSynHighlighterAttributes;

namespace
{

constexpr framework::TFontStyles kBold = 1;
constexpr framework::TFontStyles kItalic = 2;

TSynHighlighterAttributes* Colour(TSynHighlighterAttributes* attribute, framework::Color foreground,
                                  framework::TFontStyles style = 0)
{
    attribute->SetForeground(foreground);
    attribute->SetStyle(style);
    return attribute;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 && c != '\0' && c != '\n' && c != '\r';
}

// The measure that block scalars compare; a long run of blanks stops at what the range can hold.
std::uint16_t Indentation(std::string_view line)
{
    unsigned width = 0;
    for (char c : line)
    {
        if (c == ' ')
            width += 1;
        else if (c == '\t')
            width += 4;
        else
            break;
        if (width >= 0xFFFF)
            return 0xFFFF;
    }
    return static_cast<std::uint16_t>(width);
}

} // namespace

TSynYAMLSyn::TSynYAMLSyn(void* owner)
    : TSynCustomHighlighter(owner)
{
    commentAttri = Colour(AddAttribute("Comment", syns_attrcomment.Str()), 0x00808080, kItalic);
    documentAttri = Colour(AddAttribute("Delimiter", syns_attrdelimiter.Str()), 0x00808080, kBold);
    documentAttri->SetBackground(0x00C0C0C0);
    keyAttri = Colour(AddAttribute("Key", syns_attrkey.Str()), 0x00008000, kBold);
    numberAttri = Colour(AddAttribute("Number", syns_attrnumber.Str()), 0x00800080);
    spaceAttri = AddAttribute("Space", syns_attrspace.Str());
    symbolAttri = Colour(AddAttribute("Symbol", syns_attrsymbol.Str()), 0x00FF0000, kBold);
    tagAttri = Colour(AddAttribute("Tag", syns_attrtag.Str()), 0x00800000, kBold);
    textAttri = AddAttribute("Text", syns_attrtext.Str());
    stringAttri = Colour(AddAttribute("String", syns_attrstring.Str()), 0x00FF0000);
    directiveAttri = Colour(AddAttribute("Directive", syns_attrdirective.Str()), 0x00808000);
    anchorAttri = Colour(AddAttribute("Anchor", syns_attranchor.Str()), 0x00000080, kBold);
    syntaxErrorAttri = Colour(AddAttribute("SyntaxError", syns_attrsyntaxerror.Str()), 0x000000FF);
    m_spaceDefault = std::make_unique<TSynHighlighterAttributes>("Space", syns_attrspace.Str());
    SetDefaultFilter(DefaultFilterOfClass());
}

TSynYAMLSyn::~TSynYAMLSyn() = default;

framework::TSynCustomHighlighterClass TSynYAMLSyn::StaticClassInfo()
{
    static const framework::TSynHighlighterClassInfo info{"YAML", TSynCustomHighlighter::StaticClassInfo(),
                                                          [](void* owner) -> std::unique_ptr<TSynCustomHighlighter>
                                                          { return std::make_unique<TSynYAMLSyn>(owner); }};
    return &info;
}

framework::TSynCustomHighlighterClass TSynYAMLSyn::ClassInfo() const
{
    return StaticClassInfo();
}

std::string TSynYAMLSyn::DefaultFilterOfClass() const
{
    return syns_filteryaml.Str();
}

std::string TSynYAMLSyn::GetIdentChars() const
{
    return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
}

std::intptr_t TSynYAMLSyn::GetRange() const
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(m_indent) << 16) | m_state);
}

void TSynYAMLSyn::SetRange(std::intptr_t range)
{
    const auto value = static_cast<std::uint32_t>(range);
    m_state = static_cast<std::uint16_t>(value & 0xFFFF);
    m_indent = static_cast<std::uint16_t>(value >> 16);
}

TSynHighlighterAttributes* TSynYAMLSyn::GetDefaultAttribute(int index) const
{
    switch (index)
    {
    case framework::SYN_ATTR_COMMENT:
        return commentAttri;
    case framework::SYN_ATTR_SYMBOL:
        return symbolAttri;
    case framework::SYN_ATTR_WHITESPACE:
        m_spaceDefault->Assign(*spaceAttri);
        if (m_state == yrsDocument)
            m_spaceDefault->SetBackground(documentAttri->Background());
        return m_spaceDefault.get();
    default:
        return nullptr;
    }
}

std::string TSynYAMLSyn::GetSampleSource() const
{
    return "%YAML 1.2\r\n"
           "--- !invoice\r\n"
           "# A purchase invoice\r\n"
           "invoice: 34843\r\n"
           "date: 2001-01-23\r\n"
           "bill-to: &buyer\r\n"
           "    given: Chris\r\n"
           "    family: Dumars\r\n"
           "    address:\r\n"
           "        lines: |\r\n"
           "            458 Walkman Dr.\r\n"
           "            Suite 292\r\n"
           "        city: Royal Oak\r\n"
           "ship-to: *buyer\r\n"
           "product:\r\n"
           "    - sku: BL394D\r\n"
           "      quantity: 4\r\n"
           "      price: 450.00\r\n"
           "    - sku: BL4438H\r\n"
           "      quantity: 1\r\n"
           "      price: 2392.00\r\n"
           "    - !!str 1 free catalogue\r\n"
           "tax: 251.42\r\n"
           "note: \"Ask for \\\"Nancy\\\" at the door\"\r\n"
           "comments: >\r\n"
           "    Late afternoon is best.\r\n"
           "    Backup contact is the neighbour.\r\n"
           "...\r\n";
}

bool TSynYAMLSyn::AtLineEnd(size_t position) const noexcept
{
    const char c = At(position);
    return position >= m_line.size() || c == '\0' || c == '\n' || c == '\r';
}

bool TSynYAMLSyn::AtBlankOrLineEnd(size_t position) const noexcept
{
    return AtLineEnd(position) || IsBlank(At(position));
}

void TSynYAMLSyn::SetLine(std::string_view line, int)
{
    m_line = line;
    m_run = 0;
    const std::uint16_t indent = Indentation(line);
    if (m_state == yrsDocument)
        m_state = yrsKey;
    if (!line.empty() && line[0] == '%')
    {
        m_state = yrsDirective;
        m_indent = indent;
    }
    else if (line.starts_with("---") || line.starts_with("..."))
    {
        m_state = yrsDocument;
        m_indent = indent;
    }
    else if (m_state == yrsBlockStart)
    {
        // The first line of a block scalar fixes how far its lines are indented.
        m_state = yrsBlock;
        m_indent = indent;
    }
    else if (m_state == yrsBlock)
    {
        // An empty line measures 0 and so ends the block as well.
        if (indent < m_indent)
        {
            m_state = yrsKey;
            m_indent = indent;
        }
    }
    else
    {
        if (m_state != yrsDoubleQuoted && m_state != yrsSingleQuoted)
            m_state = yrsKey;
        m_indent = indent;
    }
    m_eol = false;
    Next();
}

void TSynYAMLSyn::Next()
{
    m_tokenPos = m_run;
    if (m_run >= m_line.size())
    {
        m_tokenKind = ytkNull;
        m_eol = true;
        return;
    }
    ScanToken();
}

void TSynYAMLSyn::ScanToken()
{
    // A dash that starts no sequence entry belongs to no token: scanning goes on after it, in a loop
    // rather than by recursion, since a line may hold any number of dashes.
    for (;;)
    {
        m_tokenPos = m_run;
        const char c = At(m_run);
        if (m_run >= m_line.size())
        {
            m_tokenKind = ytkNull;
            m_eol = true;
            return;
        }
        if (c == '\0')
        {
            m_tokenKind = ytkNull;
            ++m_run;
            return;
        }
        if (c == '\n' || c == '\r')
        {
            m_tokenKind = ytkSpace;
            ++m_run;
            if (c == '\r' && At(m_run) == '\n')
                ++m_run;
            return;
        }
        switch (m_state)
        {
        case yrsDirective:
            m_tokenKind = ytkDirective;
            m_run = m_line.size();
            m_state = yrsKey;
            return;
        case yrsDocument:
            m_tokenKind = ytkDocument;
            m_run = m_line.size();
            return;
        case yrsDoubleQuoted:
            ScanDoubleQuoted();
            return;
        case yrsSingleQuoted:
            ScanSingleQuoted();
            return;
        case yrsBlock:
            if (c == '#')
                ScanComment();
            else
            {
                m_tokenKind = ytkText;
                while (!AtLineEnd(m_run) && At(m_run) != '#')
                    ++m_run;
            }
            return;
        case yrsBlockStart:
            if (c == '#')
                ScanComment();
            else if (IsBlank(c))
                ScanSpace();
            else
            {
                m_tokenKind = ytkSyntaxError;
                ++m_run;
            }
            return;
        default:
        {
            // Key and value positions: only blanks, tags, anchors and block headers tell them apart.
            const bool value = m_state == yrsValue;
            if (c == ' ' || (value && IsControl(c)))
                ScanSpace();
            else if (c == '"')
            {
                ++m_run;
                ScanDoubleQuoted();
            }
            else if (c == '\'')
            {
                ++m_run;
                ScanSingleQuoted();
            }
            else if (c == '#')
                ScanComment();
            else if (c == '-')
            {
                ++m_run;
                if (AtBlankOrLineEnd(m_run))
                {
                    m_tokenKind = ytkSymbol;
                    m_state = yrsKey;
                    return;
                }
                continue;
            }
            else if (!value && c == '!')
                ScanUpToBlank(ytkTag);
            else if (value && (c == '&' || c == '*'))
                ScanUpToBlank(ytkAnchor);
            else if (value && (c == '>' || c == '|'))
                ScanBlockIndicator();
            else if (value)
                ScanValue();
            else
                ScanKey();
            return;
        }
        }
    }
}

void TSynYAMLSyn::ScanSpace()
{
    m_tokenKind = ytkSpace;
    ++m_run;
    while (!AtLineEnd(m_run) && (At(m_run) == ' ' || IsControl(At(m_run))))
        ++m_run;
}

void TSynYAMLSyn::ScanUpToBlank(TtkTokenKind kind)
{
    m_tokenKind = kind;
    ++m_run;
    while (!AtBlankOrLineEnd(m_run))
        ++m_run;
}

void TSynYAMLSyn::ScanComment()
{
    m_tokenKind = ytkComment;
    while (!AtLineEnd(m_run))
        ++m_run;
}

void TSynYAMLSyn::ScanDoubleQuoted()
{
    m_tokenKind = ytkString;
    while (!AtLineEnd(m_run))
    {
        if (At(m_run) == '"')
        {
            ++m_run;
            m_state = yrsKey;
            return;
        }
        if (At(m_run) == '\\' && At(m_run + 1) == '"')
            ++m_run;
        ++m_run;
    }
    m_state = yrsDoubleQuoted;
}

void TSynYAMLSyn::ScanSingleQuoted()
{
    m_tokenKind = ytkString;
    while (!AtLineEnd(m_run))
    {
        if (At(m_run) == '\'')
        {
            if (At(m_run + 1) == '\'')
            {
                m_run += 2;
                continue;
            }
            ++m_run;
            m_state = yrsKey;
            return;
        }
        ++m_run;
    }
    m_state = yrsSingleQuoted;
}

void TSynYAMLSyn::ScanKey()
{
    m_tokenKind = ytkText;
    m_state = yrsValue;
    while (!AtLineEnd(m_run))
    {
        if (At(m_run) == ':' && AtBlankOrLineEnd(m_run + 1))
        {
            ++m_run;
            if (IsBlank(At(m_run)))
                ++m_run;
            m_tokenKind = ytkKey;
            return;
        }
        ++m_run;
    }
}

void TSynYAMLSyn::ScanValue()
{
    m_tokenKind = ytkText;
    while (!AtLineEnd(m_run) && At(m_run) != '#')
        ++m_run;
    // The character before the value is taken along, so that a minus sign the dash rule passed over
    // still counts.
    const size_t from = m_tokenPos > 0 ? m_tokenPos - 1 : m_tokenPos;
    std::string_view text = m_line.substr(from, m_run - from);
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    double number;
    if (rtl::TryStrToFloat(text, number, rtl::DefaultFormatSettings()))
        m_tokenKind = ytkNumber;
}

void TSynYAMLSyn::ScanBlockIndicator()
{
    // Besides the keep indicator "+" and the indentation digits, the strip indicator "-" belongs to
    // the header of either block style: without it the common "|-" and ">-" would show errors.
    m_tokenKind = ytkSymbol;
    ++m_run;
    bool chomping = false;
    while (m_run < m_line.size())
    {
        const char c = At(m_run);
        if (!chomping && (c == '+' || c == '-'))
            chomping = true;
        else if (c < '0' || c > '9')
            break;
        ++m_run;
    }
    m_state = yrsBlockStart;
}

void TSynYAMLSyn::GetTokenEx(const char*& token, int& length) const
{
    token = m_line.data() + m_tokenPos;
    length = static_cast<int>(m_run - m_tokenPos);
}

TSynHighlighterAttributes* TSynYAMLSyn::GetTokenAttribute() const
{
    switch (m_tokenKind)
    {
    case ytkComment:
        return commentAttri;
    case ytkDocument:
        return documentAttri;
    case ytkKey:
        return keyAttri;
    case ytkNumber:
        return numberAttri;
    case ytkSpace:
        return spaceAttri;
    case ytkSymbol:
        return symbolAttri;
    case ytkTag:
        return tagAttri;
    case ytkText:
        return textAttri;
    case ytkString:
        return stringAttri;
    case ytkAnchor:
        return anchorAttri;
    case ytkDirective:
        return directiveAttri;
    case ytkSyntaxError:
        return syntaxErrorAttri;
    default:
        return nullptr;
    }
}

} // namespace editor::highlighters
