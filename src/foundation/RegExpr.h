// Regular expressions over caller-supplied buffers in any text encoding, searched in place (the
// viewer hands over memory-mapped files): UTF-8 through PCRE2 (TRegExprU), UTF-16LE through its
// 16-bit library (TRegExprW), single-byte code pages through its 8-bit library without UTF and with
// case tables for the code page (TRegExpr). TRegExprEx chooses among them by encoding and reports
// byte positions of the buffer. Every match runs under the limits of Pcre2Library.h.
#pragma once

#include "foundation/Pcre2Library.h"
#include "foundation/RegExprEncoding.h"
#include "platform/rtl/Exceptions.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace foundation
{

// A compile error (the library's message), a match stopped by a limit, or no engine at all.
RTL_DECLARE_EXCEPTION(ERegExpr, rtl::Exception);

// One compiled pattern of one code-unit width, with its match data and limits.
template <typename CodeUnit> class Pcre2Pattern
{
public:
    using Text = std::basic_string_view<CodeUnit>;

    Pcre2Pattern() = default;
    ~Pcre2Pattern();
    Pcre2Pattern(const Pcre2Pattern&) = delete;
    Pcre2Pattern& operator=(const Pcre2Pattern&) = delete;

    // `tables` (the library's layout) must outlive the compiled pattern; null for the built-in ones.
    void Compile(Text pattern, uint32_t options, const uint8_t* tables);
    bool IsCompiled() const { return m_code != nullptr; }
    // 0-based offsets in code units. False for no match; a limit or another failure raises ERegExpr.
    bool Match(const CodeUnit* subject, size_t length, size_t offset);
    // Whole-subject substitution with group references; false on any failure.
    bool Substitute(const CodeUnit* subject, size_t length, Text replacement, std::basic_string<CodeUnit>& result);
    // The same with the library's substitution options (pcre2::kSubstitute*), an empty subject too.
    bool SubstituteWith(const CodeUnit* subject, size_t length, Text replacement, uint32_t options,
                        std::basic_string<CodeUnit>& result);
    // 0-based offset and length of a group of the last match; false when it has none.
    bool Group(int index, size_t& offset, size_t& length) const;

private:
    void Release() noexcept;

    const pcre2::Api<CodeUnit>* m_api = nullptr;
    pcre2::Code* m_code = nullptr;
    pcre2::MatchData* m_matchData = nullptr;
    pcre2::MatchContext* m_matchContext = nullptr;
    int m_matchCount = 0;
    const size_t* m_ovector = nullptr;
};

extern template class Pcre2Pattern<uint8_t>;
extern template class Pcre2Pattern<uint16_t>;

// UTF-8 through PCRE2; positions are 1-based bytes. Invalid UTF-8 in the text matches nothing.
class TRegExprU
{
public:
    void SetExpression(std::string_view expression);
    bool GetCaseInsensitive() const { return (m_options & pcre2::kCaseless) != 0; }
    void SetCaseInsensitive(bool value);
    // "^" and "$" at every line's start and end too, not only the input's.
    void SetMultiLine(bool value);
    void SetInput(const char* text, size_t length);
    bool Exec(int64_t position);
    int64_t MatchPos(int index) const;
    int64_t MatchLen(int index) const;
    // The whole input with every match replaced ("$1", "${name}"; unknown or unset groups give "").
    bool Substitute(std::string_view replacement, std::string& result);
    // The replacement for the last match alone, its groups filled in; the match's groups are gone after.
    bool SubstituteMatch(std::string_view replacement, std::string& result);

private:
    Pcre2Pattern<uint8_t> m_pattern;
    uint32_t m_options = 0;
    std::string m_expression;
    const char* m_input = nullptr;
    size_t m_inputLength = 0;
};

// One-shot: true when the expression matches somewhere in the text; a compile error raises.
bool ExecRegExprU(std::string_view expression, std::string_view text);

// UTF-16 (the machine's order, little-endian) through PCRE2's 16-bit library; 1-based characters.
class TRegExprW
{
public:
    void SetExpression(std::u16string_view expression);
    void SetCaseInsensitive(bool value);
    void SetInput(const char16_t* text, size_t characters);
    bool Exec(int64_t position);
    int64_t MatchPos(int index) const;
    int64_t MatchLen(int index) const;

private:
    Pcre2Pattern<uint16_t> m_pattern;
    bool m_caseInsensitive = false;
    std::u16string m_expression;
    const char16_t* m_input = nullptr;
    size_t m_inputLength = 0;
};

// Single-byte text in a code page: bytes are characters, and case-insensitive matching folds the
// code page's letters through tables built from it. Positions are 1-based bytes.
class TRegExpr
{
public:
    TRegExpr();
    void SetEncoding(std::string_view encoding);
    // The expression in the code page's bytes.
    void SetExpression(std::string_view expression);
    void SetCaseInsensitive(bool value);
    void SetInput(const char* text, size_t length);
    bool Exec(int64_t position);
    int64_t MatchPos(int index) const;
    int64_t MatchLen(int index) const;
    // Compiles the expression and replaces every match in the input, with group references.
    bool Replace(std::string_view expression, std::string_view input, std::string_view replacement,
                 std::string& result);

private:
    void Compile();

    Pcre2Pattern<uint8_t> m_pattern;
    std::array<uint8_t, pcre2::kTablesLength> m_tables{};
    bool m_haveTables = false;
    bool m_caseInsensitive = false;
    std::string m_expression;
    const char* m_input = nullptr;
    size_t m_inputLength = 0;
};

class TRegExprEx
{
public:
    explicit TRegExprEx(std::string_view encoding = "default", bool apply = false);

    void ChangeEncoding(std::string_view encoding);
    RegExprKind Kind() const { return m_kind; }
    void SetCaseInsensitive(bool value);
    // The expression is UTF-8; it is converted to what the engine of the current kind takes.
    void SetExpression(std::string_view expression);
    void SetInput(const void* buffer, int64_t length);
    bool ExecAt(int64_t position);
    int64_t MatchPos(int index) const;
    int64_t MatchLen(int index) const;
    // Expression, input and replacement in the engine's encoding. UTF-16 text is not replaced in: the
    // result is the input. A failed substitution also leaves the input.
    void ReplaceAll(std::string_view expression, std::string_view input, std::string_view replacement,
                    std::string& result);

private:
    std::string m_encoding;
    TRegExpr m_singleByte;
    TRegExprW m_wide;
    TRegExprU m_utf8;
    RegExprKind m_kind = RegExprKind::SingleByte;
};

} // namespace foundation
