#include "filesources/plugins/DetectStr.h"

#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "foundation/Masks.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <string_view>

namespace filesources
{

namespace
{

constexpr size_t kMaxOperandLength = 255;
constexpr std::string_view kTrue = "true";
constexpr std::string_view kFalse = "false";

// Operators after rewriting, with their codes and precedence (higher binds tighter).
struct OperatorInfo
{
    char written;
    int32_t code;
    int precedence;
};
constexpr OperatorInfo kOperators[] = {
    {'=', 1, 2}, {'#', 2, 2}, {'<', 3, 2}, {'>', 4, 2}, {'!', 7, 2}, {'&', 5, 1}, {'|', 6, 0},
};

const OperatorInfo* OperatorOf(char ch)
{
    for (const OperatorInfo& info : kOperators)
        if (info.written == ch)
            return &info;
    return nullptr;
}

int PrecedenceOf(int32_t code)
{
    for (const OperatorInfo& info : kOperators)
        if (info.code == code)
            return info.precedence;
    return 0;
}

bool IsDelimiter(char ch)
{
    return ch == ' ' || ch == '(' || ch == ')' || OperatorOf(ch) != nullptr;
}

// A quoted operand with at least one character between its quotes.
bool IsQuotedText(const std::string& text)
{
    return text.size() > 2 && text.front() == '"' && text.back() == '"';
}

bool StartsWithNoCase(std::string_view text, size_t position, std::string_view word)
{
    if (text.size() - position < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
    {
        char ch = text[position + i];
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
        if (ch != word[i])
            return false;
    }
    return true;
}

uint8_t LowerAscii(uint8_t byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte - 'A' + 'a') : byte;
}

// Text between double quotes is what FIND looks for and what EXT matches, so the keyword rewriting
// leaves it alone: FINDI("<!doctype") looks for "<!doctype", not for a negation.
template <class Rewrite> std::string RewriteOutsideQuotes(std::string_view text, Rewrite rewrite)
{
    std::string result;
    result.reserve(text.size() + 16);
    bool quoted = false;
    for (size_t i = 0; i < text.size();)
    {
        if (text[i] == '"')
            quoted = !quoted;
        if (!quoted)
            if (const size_t taken = rewrite(text, i, result))
            {
                i += taken;
                continue;
            }
        result += text[i++];
    }
    return result;
}

// Rewrites the keywords into operands and operators: FIND( and FINDI( take an "=", != becomes #,
// MULTIMEDIA becomes true, and a ! that is not the last character becomes the operand NOT and the
// negation operator.
std::string RewriteKeywords(std::string_view text)
{
    const std::string first = RewriteOutsideQuotes(text,
                                                   [](std::string_view source, size_t i, std::string& out) -> size_t
                                                   {
                                                       if (StartsWithNoCase(source, i, "FIND("))
                                                       {
                                                           out += "FIND=(";
                                                           return 5;
                                                       }
                                                       if (StartsWithNoCase(source, i, "FINDI("))
                                                       {
                                                           out += "FINDI=(";
                                                           return 6;
                                                       }
                                                       if (source.substr(i, 2) == "!=")
                                                       {
                                                           out += '#';
                                                           return 2;
                                                       }
                                                       if (StartsWithNoCase(source, i, "MULTIMEDIA"))
                                                       {
                                                           out += kTrue;
                                                           return 10;
                                                       }
                                                       return 0;
                                                   });
    return RewriteOutsideQuotes(first,
                                [](std::string_view source, size_t i, std::string& out) -> size_t
                                {
                                    if (source[i] != '!' || i + 1 >= source.size() || source[i + 1] == '=')
                                        return 0;
                                    out += "NOT!";
                                    return 1;
                                });
}

} // namespace

TParserControl::TParserControl()
    : m_headReader(&ReadDetectFileHead)
{
}

void TParserControl::SetDetectStr(std::string_view text)
{
    if (text == m_detectStr)
        return;
    m_detectStr = std::string(text);
    m_workingText = m_detectStr;
    ConvertToPostfix();
}

void TParserControl::Tokenize()
{
    m_workingText = "(" + RewriteKeywords(m_workingText) + ")";
    m_tokens.clear();
    m_postfix.clear();
    m_stack.clear();
    const std::string& text = m_workingText;
    for (size_t i = 0; i < text.size();)
    {
        const char ch = text[i];
        Token token;
        if (ch == '(' || ch == ')')
        {
            token.kind = ch == '(' ? TokenKind::Open : TokenKind::Close;
            ++i;
        }
        else if (const OperatorInfo* info = OperatorOf(ch))
        {
            token.kind = TokenKind::Operator;
            token.code = info->code;
            ++i;
        }
        else if (ch == ' ')
        {
            ++i;
            continue;
        }
        else
        {
            size_t end = i + 1;
            if (ch == '"')
            {
                end = text.find('"', i + 1);
                end = end == std::string::npos ? text.size() : end + 1;
            }
            else
                while (end < text.size() && !IsDelimiter(text[end]))
                    ++end;
            token.kind = TokenKind::Operand;
            token.operand = text.substr(i, std::min(end - i, kMaxOperandLength));
            Analyse(token);
            i = end;
        }
        m_tokens.push_back(std::move(token));
    }
}

void TParserControl::ConvertToPostfix()
{
    Tokenize();
    for (Token& token : m_tokens)
    {
        switch (token.kind)
        {
        case TokenKind::Operand:
            m_postfix.push_back(std::move(token));
            break;
        case TokenKind::Open:
            m_stack.push_back(std::move(token));
            break;
        case TokenKind::Operator:
        {
            // Without even an opening parenthesis below it (after a surplus ")"), an operator has
            // nothing to apply to.
            if (m_stack.empty())
                break;
            const int precedence = PrecedenceOf(token.code);
            while (!m_stack.empty() && m_stack.back().kind == TokenKind::Operator &&
                   PrecedenceOf(m_stack.back().code) >= precedence)
            {
                m_postfix.push_back(std::move(m_stack.back()));
                m_stack.pop_back();
            }
            m_stack.push_back(std::move(token));
            break;
        }
        case TokenKind::Close:
            while (!m_stack.empty() && m_stack.back().kind != TokenKind::Open)
            {
                m_postfix.push_back(std::move(m_stack.back()));
                m_stack.pop_back();
            }
            if (!m_stack.empty())
                m_stack.pop_back();
            break;
        case TokenKind::Empty:
            break;
        }
    }
    m_tokens.clear();
    m_stack.clear();
    m_extensionResults.clear();
    m_byExtensionAlone = std::none_of(m_postfix.begin(), m_postfix.end(),
                                      [](const Token& token)
                                      {
                                          const std::string& keyword = token.keyword;
                                          return token.kind == TokenKind::Operand &&
                                                 (token.isForce || keyword == "SIZE" || keyword == "FIND" ||
                                                  keyword == "FINDI" || (!keyword.empty() && keyword[0] == '['));
                                      });
}

void TParserControl::Analyse(Token& token)
{
    const std::string& text = token.operand;
    token.keyword = rtl::Utf8UpperCase(text);
    token.boolean = text == kTrue ? 1 : text == kFalse ? 0 : -1;
    token.isForce = token.keyword == "FORCE";
    token.isQuoted = IsQuotedText(text);
    token.isInt32 = rtl::TryStrToInt(text, token.int32Value);
    token.isInt64 = rtl::TryStrToInt64(text, token.int64Value);
    const std::string& keyword = token.keyword;
    if (keyword.size() >= 2 && keyword.front() == '[' && keyword.back() == ']')
    {
        // The byte's number, -1 when it is none.
        if (!rtl::TryStrToInt(std::string_view(keyword).substr(1, keyword.size() - 2), token.int32Value))
            token.int32Value = -1;
    }
}

bool TParserControl::TestFile(const TFile& file)
{
    if (m_detectStr.empty())
        return true;
    if (!m_byExtensionAlone)
        return Evaluate(file);
    // Columns ask for every file of a folder, whose extensions repeat.
    const std::string extension = file.GetExtension();
    if (const auto known = m_extensionResults.find(extension); known != m_extensionResults.end())
        return known->second;
    const bool result = Evaluate(file);
    if (m_extensionResults.size() >= kMaxExtensionResults)
        m_extensionResults.clear();
    m_extensionResults.emplace(extension, result);
    return result;
}

bool TParserControl::Evaluate(const TFile& file)
{
    m_headRead = false;
    m_extensionReady = false;
    m_values.clear();
    for (const Token& token : m_postfix)
    {
        if (token.kind == TokenKind::Operand)
        {
            if (token.isForce)
                m_values.push_back(Value{nullptr, static_cast<int8_t>(m_isForce ? 1 : 0)});
            else
                m_values.push_back(Value{&token, token.boolean});
            continue;
        }
        if (m_values.size() < 2)
            continue;
        const Value y = m_values.back();
        m_values.pop_back();
        Value& x = m_values.back();
        x = Value{nullptr, static_cast<int8_t>(EvaluateTerm(x, y, token.code, file) ? 1 : 0)};
    }
    return !m_values.empty() && m_values.front().boolean == 1;
}

bool TParserControl::EnsureFileHead(const TFile& file)
{
    if (!m_headRead)
    {
        m_headRead = true;
        m_fileHead.resize(kDetectHeadSize);
        m_headLength = 0;
        try
        {
            const int32_t count =
                m_headReader ? m_headReader(file.GetFullPath(), m_fileHead.data(), kDetectHeadSize) : -1;
            // A reader that claims more than the buffer holds gets the buffer.
            m_headLength = std::clamp<int32_t>(count, 0, kDetectHeadSize);
        }
        catch (...)
        {
            m_headLength = 0;
        }
    }
    return m_headLength > 0;
}

// A result stands for the words "true" and "false": no keyword, number, quoted text or mask of a term.
bool TParserControl::EvaluateTerm(const Value& x, const Value& y, int32_t code, const TFile& file)
{
    static const std::string kNoKeyword;
    const std::string& keyword = x.token != nullptr ? x.token->keyword : kNoKeyword;
    const Token* const second = y.token;
    if (keyword == "NOT" && y.boolean >= 0)
        return y.boolean == 0;
    if (x.boolean >= 0 && y.boolean >= 0 && (code == 5 || code == 6))
        return code == 5 ? x.boolean == 1 && y.boolean == 1 : x.boolean == 1 || y.boolean == 1;
    if (keyword.size() >= 2 && keyword.front() == '[' && keyword.back() == ']')
    {
        if (!EnsureFileHead(file))
            return false;
        const int32_t index = x.token->int32Value;
        if (index < 0 || index >= m_headLength || second == nullptr)
            return false;
        int32_t value = 0;
        if (second->isQuoted)
            value = static_cast<uint8_t>(second->operand[1]);
        else if (second->isInt32)
            value = second->int32Value;
        else
            return false;
        return m_fileHead[static_cast<size_t>(index)] == value;
    }
    if (keyword == "FIND" || keyword == "FINDI")
    {
        if (!EnsureFileHead(file) || second == nullptr || !second->isQuoted)
            return false;
        const std::string_view needle = std::string_view(second->operand).substr(1, second->operand.size() - 2);
        const auto head = m_fileHead.begin();
        const auto headEnd = head + m_headLength;
        const auto found =
            keyword == "FIND"
                ? std::search(head, headEnd, needle.begin(), needle.end(),
                              [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); })
                : std::search(head, headEnd, needle.begin(), needle.end(),
                              [](uint8_t a, char b) { return LowerAscii(a) == LowerAscii(static_cast<uint8_t>(b)); });
        return found != headEnd;
    }
    if (keyword == "EXT")
    {
        if (code != 1 && code != 2)
            return false;
        if (!m_extensionReady)
        {
            m_quotedExtension = "\"" + rtl::Utf8UpperCase(file.GetExtension()) + "\"";
            m_extensionReady = true;
        }
        bool matches = false;
        if (second != nullptr && !second->operand.empty())
        {
            if (!second->mask)
                second->mask = std::make_shared<const foundation::TMask>(second->operand, foundation::TMaskOptions{0});
            matches = second->mask->Matches(m_quotedExtension);
        }
        return code == 1 ? matches : !matches;
    }
    if (keyword == "SIZE")
    {
        const auto* size = dynamic_cast<const TFileSizeProperty*>(file.GetProperty(fpSize));
        if (size == nullptr || second == nullptr || !second->isInt64)
            return false;
        const int64_t value = size->GetValue();
        const int64_t limit = second->int64Value;
        switch (code)
        {
        case 1:
            return value == limit;
        case 2:
            return value != limit;
        case 3:
            return value < limit;
        case 4:
            return value > limit;
        default:
            return false;
        }
    }
    return false;
}

} // namespace filesources
