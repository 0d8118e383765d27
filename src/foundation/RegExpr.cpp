/*
 * Wraps the PCRE2 library for searching and replacing in UTF-8, UTF-16 and single-byte texts.
 * Pcre2Pattern owns the library's objects for one code unit size and does the compiling, matching
 * and substituting; TRegExprU, TRegExprW and TRegExpr add the options, the stored expression and a
 * pointer to the input. TRegExprEx picks one of these three by encoding and forwards to it, with
 * positions in bytes for each. The order of calls is encoding, expression, input, search, then the
 * groups of that match. Errors in an expression and exceeded match limits arrive as ERegExpr.
 */
#include "foundation/RegExpr.h"

#include "foundation/CodePageConverter.h"
#include "foundation/ConvEncoding.h"
#include "foundation/UnicodeUtils.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>

namespace foundation
{

namespace
{

// Selects the library interface by code unit size. The result may be null, which Compile turns
// into an error before anything else uses it.
template <typename CodeUnit> const pcre2::Api<CodeUnit>* ApiFor();

template <> const pcre2::Api<uint8_t>* ApiFor<uint8_t>()
{
    return Pcre2Api8();
}

template <> const pcre2::Api<uint16_t>* ApiFor<uint16_t>()
{
    return Pcre2Api16();
}

// The library takes no null text, not even an empty one.
template <typename CodeUnit> const CodeUnit* NonNull(const CodeUnit* text)
{
    static const CodeUnit empty[1] = {};
    return text != nullptr ? text : empty;
}

template <typename CodeUnit> std::string ErrorMessage(const pcre2::Api<CodeUnit>& api, int error)
{
    // The message is ASCII; a truncated or failed call still leaves the text up to its first zero.
    CodeUnit buffer[260] = {};
    api.getErrorMessage(error, buffer, std::size(buffer));
    std::string message;
    for (const CodeUnit unit : buffer)
    {
        if (unit == 0)
            break;
        message += static_cast<char>(unit < 0x80 ? unit : '?');
    }
    // A number the library has no text for still gives a message that names it.
    return message.empty() ? "PCRE2 error " + std::to_string(error) : message;
}

// Positions are 1-based outside and 0-based in the library: 5 becomes 4, while 0 and negative
// values mean the start of the text.
size_t ToOffset(int64_t position)
{
    return position < 1 ? 0 : static_cast<size_t>(position - 1);
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    const std::string bytes = EncodeUtf16LEBytes(utf8);
    std::u16string units(bytes.size() / 2, u'\0');
    // The bytes come low byte first: 2D 4E becomes 0x4E2D. Without the casts to uint8_t a low byte
    // from 0x80 up could be sign-extended and overwrite the high half.
    for (size_t i = 0; i < units.size(); ++i)
        units[i] =
            static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return units;
}

// This and the next three helpers only change the type through which the same memory is seen.
// Nothing is copied, so the caller's text must outlive the result.
const uint16_t* Units(const char16_t* text)
{
    return reinterpret_cast<const uint16_t*>(text);
}

std::basic_string_view<uint16_t> Units(std::u16string_view text)
{
    return {reinterpret_cast<const uint16_t*>(text.data()), text.size()};
}

std::basic_string_view<uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

const uint8_t* Bytes(const char* text)
{
    return reinterpret_cast<const uint8_t*>(text);
}

// A group of the last match in code units: a 1-based position, and 0 for a group that took no part.
struct GroupSpan
{
    int64_t position = 0;
    int64_t length = 0;
};

template <typename CodeUnit> GroupSpan GroupOf(const Pcre2Pattern<CodeUnit>& pattern, int index)
{
    size_t offset = 0;
    size_t length = 0;
    if (!pattern.Group(index, offset, length))
        return {};
    // Offset 4 becomes position 5. An empty group that did take part has length 0 but a position
    // of at least 1, which tells it from an absent one.
    return {static_cast<int64_t>(offset) + 1, static_cast<int64_t>(length)};
}

} // namespace

template <typename CodeUnit> Pcre2Pattern<CodeUnit>::~Pcre2Pattern()
{
    Release();
}

template <typename CodeUnit> void Pcre2Pattern<CodeUnit>::Release() noexcept
{
    if (m_api == nullptr)
        return;
    if (m_matchContext != nullptr)
        m_api->matchContextFree(m_matchContext);
    if (m_matchData != nullptr)
        m_api->matchDataFree(m_matchData);
    if (m_code != nullptr)
        m_api->codeFree(m_code);
    // Clearing the pointers makes a second call harmless, which matters because Compile releases
    // before it builds. m_ovector points into the match data just freed, so it must go as well.
    m_matchContext = nullptr;
    m_matchData = nullptr;
    m_code = nullptr;
    m_matchCount = 0;
    m_ovector = nullptr;
}

template <typename CodeUnit> void Pcre2Pattern<CodeUnit>::Compile(Text pattern, uint32_t options, const uint8_t* tables)
{
    // The old pattern goes first, so after a failed compilation there is no pattern at all rather
    // than the previous one, and Match throws.
    Release();
    m_api = ApiFor<CodeUnit>();
    if (m_api == nullptr)
        throw ERegExpr("The PCRE2 library is not available");

    pcre2::CompileContext* context = nullptr;
    // The library keeps the pointer to these tables in the compiled pattern and doesn't copy them:
    // they must stay in place until the next Compile or the destructor.
    if (tables != nullptr)
    {
        context = m_api->compileContextCreate(nullptr);
        if (context == nullptr)
            throw ERegExpr("Out of memory");
        m_api->setCharacterTables(context, tables);
    }
    int error = 0;
    size_t errorOffset = 0;
    m_code = m_api->compile(NonNull(pattern.data()), pattern.size(), options, &error, &errorOffset, context);
    // The context is needed only while compiling and is freed before the result is checked, so the
    // error path doesn't leak it.
    if (context != nullptr)
        m_api->compileContextFree(context);
    if (m_code == nullptr)
        throw ERegExpr(ErrorMessage(*m_api, error));

    // Match data made from the pattern has room for all its groups, so a match never reports too
    // few slots.
    m_matchData = m_api->matchDataCreateFromPattern(m_code, nullptr);
    m_matchContext = m_api->matchContextCreate(nullptr);
    if (m_matchData == nullptr || m_matchContext == nullptr)
    {
        Release();
        throw ERegExpr("Out of memory");
    }
    // The limits sit in the match context, which Match and SubstituteWith both pass on, so an
    // expression with runaway backtracking ends with an error in either.
    m_api->setMatchLimit(m_matchContext, kPcre2MatchLimit);
    m_api->setDepthLimit(m_matchContext, kPcre2DepthLimit);
    m_api->setHeapLimit(m_matchContext, kPcre2HeapLimitKib);
}

template <typename CodeUnit> bool Pcre2Pattern<CodeUnit>::Match(const CodeUnit* subject, size_t length, size_t offset)
{
    // Forgotten before the search, so that after a miss or an exception Group doesn't report the
    // groups of an earlier match.
    m_matchCount = 0;
    m_ovector = nullptr;
    if (m_code == nullptr)
        throw ERegExpr("No regular expression was given");
    // An offset equal to the length is allowed, since an empty match at the very end is possible;
    // only beyond it is the answer no without asking the library.
    if (offset > length)
        return false;
    const int result = m_api->match(m_code, NonNull(subject), length, offset, 0, m_matchData, m_matchContext);
    if (result == pcre2::kErrorNoMatch || result == pcre2::kErrorPartial)
        return false;
    // A limit ends the search with an error: "not found" would be a lie.
    if (result < 0)
        throw ERegExpr(ErrorMessage(*m_api, result));
    // The count is the highest group that took part plus one. For (a)|(b) the text a gives 2, so
    // group 2 lies outside the count; the text b gives 3, and group 1 is marked as unset instead.
    m_matchCount = result;
    m_ovector = m_api->getOvectorPointer(m_matchData);
    return true;
}

template <typename CodeUnit>
bool Pcre2Pattern<CodeUnit>::Substitute(const CodeUnit* subject, size_t length, Text replacement,
                                        std::basic_string<CodeUnit>& result)
{
    result.clear();
    // An empty subject gives an empty result without a call to the library, even for an expression
    // that could match the empty text.
    if (length == 0)
        return true;
    // Every match is replaced; a group that took no part, or that the expression doesn't have,
    // inserts nothing instead of failing the whole substitution.
    return SubstituteWith(subject, length, replacement,
                          pcre2::kSubstituteGlobal | pcre2::kSubstituteUnsetEmpty | pcre2::kSubstituteUnknownUnset,
                          result);
}

template <typename CodeUnit>
bool Pcre2Pattern<CodeUnit>::SubstituteWith(const CodeUnit* subject, size_t length, Text replacement, uint32_t options,
                                            std::basic_string<CodeUnit>& result)
{
    result.clear();
    if (m_code == nullptr)
        return false;
    // With this flag a buffer that is too small makes the library go on counting and report the
    // length it needs, so one retry is enough.
    const uint32_t flags = options | pcre2::kSubstituteOverflowLength;
    // The match data serves the substitution too, so the last match's groups are gone.
    m_matchCount = 0;
    m_ovector = nullptr;
    // A first guess that mostly saves the second call: a subject of 100 units gets 2048, one of
    // 5000 gets 10001. The variable goes in as the capacity and comes out as the length of the
    // result.
    size_t outputLength = std::max<size_t>(2 * length + 1, 2048);
    result.resize(outputLength);
    int status = m_api->substitute(m_code, NonNull(subject), length, 0, flags, m_matchData, m_matchContext,
                                   NonNull(replacement.data()), replacement.size(), result.data(), &outputLength);
    if (status == pcre2::kErrorNoMemory)
    {
        // The first call reported the size it needs, the terminating zero included.
        result.resize(outputLength);
        status = m_api->substitute(m_code, NonNull(subject), length, 0, flags, m_matchData, m_matchContext,
                                   NonNull(replacement.data()), replacement.size(), result.data(), &outputLength);
    }
    // Unlike Match, this reports a failure by false with an empty result, so that the caller can
    // fall back to its input. Zero replacements is a success.
    if (status < 0)
    {
        result.clear();
        return false;
    }
    // On success the length excludes the terminating zero, so this cuts the buffer to the text
    // itself.
    result.resize(outputLength);
    return true;
}

template <typename CodeUnit> bool Pcre2Pattern<CodeUnit>::Group(int index, size_t& offset, size_t& length) const
{
    if (index < 0 || index >= m_matchCount || m_ovector == nullptr)
        return false;
    // The vector holds a start and an end for each group: group 2 has slots 4 and 5.
    const size_t start = m_ovector[2 * index];
    const size_t end = m_ovector[2 * index + 1];
    if (start == pcre2::kUnset)
        return false;
    offset = start;
    // An expression with \K inside a lookahead can set the start behind the end; the length is
    // then 0 instead of a wrapped unsigned number.
    length = end > start ? end - start : 0;
    return true;
}

// The member bodies are in this source file only, so both unit sizes must be instantiated here for
// other sources to link. Another size would also need its own ApiFor.
template class Pcre2Pattern<uint8_t>;
template class Pcre2Pattern<uint16_t>;

// ---- TRegExprU

void TRegExprU::SetExpression(std::string_view expression)
{
    m_expression = expression;
    // The bits are added, so case and multi-line settings made before the expression are kept.
    // kMatchInvalidUtf lets a text with broken UTF-8 be searched around the bad bytes; without it
    // the match would end in an error.
    m_options |= pcre2::kUtf | pcre2::kMatchInvalidUtf;
    m_pattern.Compile(Bytes(m_expression), m_options, nullptr);
}

void TRegExprU::SetCaseInsensitive(bool value)
{
    if (value == GetCaseInsensitive())
        return;
    // The option is part of the compiled pattern, so a change means compiling the kept expression
    // again, which also drops the groups of the last match. Without an expression yet, only the
    // bit is stored.
    m_options = value ? m_options | pcre2::kCaseless : m_options & ~pcre2::kCaseless;
    if (m_pattern.IsCompiled())
        m_pattern.Compile(Bytes(m_expression), m_options, nullptr);
}

void TRegExprU::SetMultiLine(bool value)
{
    if (value == ((m_options & pcre2::kMultiline) != 0))
        return;
    m_options = value ? m_options | pcre2::kMultiline : m_options & ~pcre2::kMultiline;
    if (m_pattern.IsCompiled())
        m_pattern.Compile(Bytes(m_expression), m_options, nullptr);
}

void TRegExprU::SetInput(const char* text, size_t length)
{
    // Only the pointer is kept: the text must stay alive and in place until the last Exec or
    // Substitute on it.
    m_input = text;
    m_inputLength = length;
}

bool TRegExprU::Exec(int64_t position)
{
    // With an input of 5 bytes, position 6 still searches the empty rest and position 7 finds
    // nothing. Found positions count from the start of the input, not from `position`.
    return m_pattern.Match(Bytes(m_input), m_inputLength, ToOffset(position));
}

// Index 0 is the whole match, higher ones are the groups; 0 comes back for a group that took no
// part and when there is no match.
int64_t TRegExprU::MatchPos(int index) const
{
    return GroupOf(m_pattern, index).position;
}

int64_t TRegExprU::MatchLen(int index) const
{
    return GroupOf(m_pattern, index).length;
}

bool TRegExprU::Substitute(std::string_view replacement, std::string& result)
{
    std::basic_string<uint8_t> output;
    // Works on the whole input, wherever the last Exec started, and discards that match's groups.
    const bool done = m_pattern.Substitute(Bytes(m_input), m_inputLength, Bytes(replacement), output);
    result.assign(reinterpret_cast<const char*>(output.data()), output.size());
    return done;
}

bool TRegExprU::SubstituteMatch(std::string_view replacement, std::string& result)
{
    std::basic_string<uint8_t> output;
    // kSubstituteMatched reuses the match that Exec left in the match data, so a successful Exec
    // must come directly before. The result is the expanded replacement alone: for (\d+)-(\d+) on
    // x 10-20 y, the replacement $2 gives 20. MatchPos and MatchLen give 0 afterwards, so read
    // them first.
    const bool done = m_pattern.SubstituteWith(Bytes(m_input), m_inputLength, Bytes(replacement),
                                               pcre2::kSubstituteMatched | pcre2::kSubstituteReplacementOnly |
                                                   pcre2::kSubstituteUnsetEmpty | pcre2::kSubstituteUnknownUnset,
                                               output);
    result.assign(reinterpret_cast<const char*>(output.data()), output.size());
    return done;
}

// Searches once from the start; a faulty expression throws ERegExpr rather than giving false.
bool ExecRegExprU(std::string_view expression, std::string_view text)
{
    TRegExprU regExpr;
    regExpr.SetExpression(expression);
    regExpr.SetInput(text.data(), text.size());
    return regExpr.Exec(1);
}

// ---- TRegExprW

void TRegExprW::SetExpression(std::u16string_view expression)
{
    m_expression = expression;
    const uint32_t options = pcre2::kUtf | pcre2::kMatchInvalidUtf | (m_caseInsensitive ? pcre2::kCaseless : 0);
    m_pattern.Compile(Units(m_expression), options, nullptr);
}

void TRegExprW::SetCaseInsensitive(bool value)
{
    if (value == m_caseInsensitive)
        return;
    m_caseInsensitive = value;
    // A copy is passed because SetExpression assigns to m_expression, the very string its
    // parameter would otherwise point into.
    if (m_pattern.IsCompiled())
        SetExpression(std::u16string(m_expression));
}

void TRegExprW::SetInput(const char16_t* text, size_t characters)
{
    // The length counts 16-bit units, not bytes, and a character outside the basic plane counts as
    // two. MatchPos and MatchLen use the same units.
    m_input = text;
    m_inputLength = characters;
}

bool TRegExprW::Exec(int64_t position)
{
    return m_pattern.Match(Units(m_input), m_inputLength, ToOffset(position));
}

int64_t TRegExprW::MatchPos(int index) const
{
    return GroupOf(m_pattern, index).position;
}

int64_t TRegExprW::MatchLen(int index) const
{
    return GroupOf(m_pattern, index).length;
}

// ---- TRegExpr

TRegExpr::TRegExpr() = default;

void TRegExpr::SetEncoding(std::string_view encoding)
{
    // Without a library or a converter in both directions the flag stays false, and Compile uses
    // the library's built-in tables.
    m_haveTables = false;
    const pcre2::Api<uint8_t>* api = Pcre2Api8();
    const CodePageConverter codePage = CodePageConverterFor(encoding);
    if (api != nullptr && codePage.toUtf8 && codePage.fromUtf8)
    {
        // The library's own tables for the C locale, with the code page's letters above ASCII
        // entered in the lower-case and flip-case parts that caseless matching reads.
        const uint8_t* tables = api->makeTables(nullptr);
        if (tables != nullptr)
        {
            std::copy(tables, tables + pcre2::kTablesLength, m_tables.begin());
            api->makeTablesFree(nullptr, tables);
            // ASCII keeps the library's entries. Above it each byte is converted to UTF-8, changed
            // in case there and converted back.
            for (int b = 0x80; b < 0x100; ++b)
            {
                const char byte = static_cast<char>(b);
                const std::string character = codePage.toUtf8(std::string_view(&byte, 1));
                // A byte that is no character by itself keeps the library's entry.
                if (character.empty())
                    continue;
                const std::string lower = codePage.fromUtf8(rtl::Utf8LowerCase(character));
                const std::string upper = codePage.fromUtf8(rtl::Utf8UpperCase(character));
                // A case form that isn't exactly one byte in this code page can't stand in a table
                // of bytes, so the byte then stands for itself.
                const uint8_t lowerByte = lower.size() == 1 ? static_cast<uint8_t>(lower[0]) : static_cast<uint8_t>(b);
                const uint8_t upperByte = upper.size() == 1 ? static_cast<uint8_t>(upper[0]) : static_cast<uint8_t>(b);
                m_tables[pcre2::kLowerCaseTableOffset + static_cast<size_t>(b)] = lowerByte;
                // The flip table leads to the other case: where 0xC0 is a capital letter and 0xE0
                // its small form, 0xC0 gets 0xE0 from `lowerByte`, and 0xE0, already lower case,
                // gets 0xC0 from `upperByte`.
                m_tables[pcre2::kFlipCaseTableOffset + static_cast<size_t>(b)] = lowerByte != b ? lowerByte : upperByte;
            }
            m_haveTables = true;
        }
    }
    // A compiled pattern still refers to m_tables, whose content has just changed, and was built
    // with the old case pairs, so it has to be compiled again. The expression's bytes are taken as
    // they are, not converted to the new encoding.
    if (m_pattern.IsCompiled())
        Compile();
}

void TRegExpr::Compile()
{
    m_pattern.Compile(Bytes(m_expression), m_caseInsensitive ? pcre2::kCaseless : 0,
                      m_haveTables ? m_tables.data() : nullptr);
}

void TRegExpr::SetExpression(std::string_view expression)
{
    m_expression = expression;
    Compile();
}

void TRegExpr::SetCaseInsensitive(bool value)
{
    if (value == m_caseInsensitive)
        return;
    m_caseInsensitive = value;
    if (m_pattern.IsCompiled())
        Compile();
}

void TRegExpr::SetInput(const char* text, size_t length)
{
    m_input = text;
    m_inputLength = length;
}

bool TRegExpr::Exec(int64_t position)
{
    return m_pattern.Match(Bytes(m_input), m_inputLength, ToOffset(position));
}

int64_t TRegExpr::MatchPos(int index) const
{
    return GroupOf(m_pattern, index).position;
}

int64_t TRegExpr::MatchLen(int index) const
{
    return GroupOf(m_pattern, index).length;
}

bool TRegExpr::Replace(std::string_view expression, std::string_view input, std::string_view replacement,
                       std::string& result)
{
    // The new expression stays set after the call, whereas the text comes from the parameter and
    // the input given to SetInput is left alone.
    SetExpression(expression);
    std::basic_string<uint8_t> output;
    const bool done = m_pattern.Substitute(Bytes(input.data()), input.size(), Bytes(replacement), output);
    result.assign(reinterpret_cast<const char*>(output.data()), output.size());
    return done;
}

// ---- TRegExprEx

namespace
{

// UTF-8 to the code page, character by character. A character the code page lacks can't be
// searched for there: rather than a '?' that would change the expression, the caller gets an error.
std::string ToCodePage(std::string_view utf8, std::string_view encoding)
{
    const CodePageConverter codePage = CodePageConverterFor(encoding);
    if (!codePage.fromUtf8)
        return std::string(utf8);
    std::string out;
    while (!utf8.empty())
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(utf8);
        const std::string_view character = utf8.substr(0, decoded.length);
        // ASCII goes through unchanged, which keeps the operators of the expression intact
        // whatever the code page.
        if (decoded.valid && decoded.codePoint < 0x80)
        {
            out += character;
        }
        else
        {
            // Bytes that aren't valid UTF-8 take the same path as a character the code page lacks,
            // and end in the exception.
            const std::string bytes = decoded.valid ? codePage.fromUtf8(character) : std::string();
            if (bytes.empty())
                throw ERegExpr("The expression holds a character that the encoding " + std::string(encoding) +
                               " does not have");
            out += bytes;
        }
        utf8.remove_prefix(decoded.length);
    }
    return out;
}

} // namespace

TRegExprEx::TRegExprEx(std::string_view encoding, bool apply)
    : m_encoding(NormalizeRegExprEncoding(encoding))
{
    m_singleByte.SetEncoding(m_encoding);
    // Without `apply` the kind isn't worked out from the encoding and keeps its initial value
    // until ChangeEncoding is called.
    if (apply)
        ChangeEncoding(encoding);
}

void TRegExprEx::ChangeEncoding(std::string_view encoding)
{
    m_encoding = NormalizeRegExprEncoding(encoding);
    if (m_encoding == "default")
        m_encoding = NormalizeRegExprEncoding(SystemEncodingName());
    // Each of the three engines has its own expression, input and case setting, and nothing is
    // carried over when the kind changes. Call this before the other setters, or repeat them
    // afterwards.
    m_kind = RegExprKindFor(m_encoding, m_encoding);
    if (m_kind == RegExprKind::SingleByte)
        m_singleByte.SetEncoding(m_encoding);
}

void TRegExprEx::SetCaseInsensitive(bool value)
{
    switch (m_kind)
    {
    case RegExprKind::SingleByte:
        m_singleByte.SetCaseInsensitive(value);
        break;
    case RegExprKind::Wide:
        m_wide.SetCaseInsensitive(value);
        break;
    case RegExprKind::Utf8:
        m_utf8.SetCaseInsensitive(value);
        break;
    }
}

void TRegExprEx::SetExpression(std::string_view expression)
{
    // The expression comes in as UTF-8 for every kind and is brought to the form of the text to be
    // searched. The conversion uses the encoding set at this moment.
    switch (m_kind)
    {
    case RegExprKind::SingleByte:
        m_singleByte.SetExpression(ToCodePage(expression, m_encoding));
        break;
    case RegExprKind::Wide:
        m_wide.SetExpression(Utf8ToUtf16(expression));
        break;
    case RegExprKind::Utf8:
        m_utf8.SetExpression(expression);
        break;
    }
}

void TRegExprEx::SetInput(const void* buffer, int64_t length)
{
    // A negative length counts as empty.
    const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    switch (m_kind)
    {
    case RegExprKind::SingleByte:
        m_singleByte.SetInput(static_cast<const char*>(buffer), size);
        break;
    case RegExprKind::Wide:
        // The length arrives in bytes, so it is halved for 16-bit units; an odd last byte is left
        // out, and 7 bytes give 3 units.
        m_wide.SetInput(static_cast<const char16_t*>(buffer), size / 2);
        break;
    case RegExprKind::Utf8:
        m_utf8.SetInput(static_cast<const char*>(buffer), size);
        break;
    }
}

bool TRegExprEx::ExecAt(int64_t position)
{
    switch (m_kind)
    {
    case RegExprKind::SingleByte:
        return m_singleByte.Exec(position);
    case RegExprKind::Wide:
        // `position` is a byte position for every kind, so the wide engine needs it converted to
        // characters; MatchPos and MatchLen convert its results back to bytes.
        return m_wide.Exec(WideStartCharacter(position));
    case RegExprKind::Utf8:
        break;
    }
    return m_utf8.Exec(position);
}

int64_t TRegExprEx::MatchPos(int index) const
{
    switch (m_kind)
    {
    case RegExprKind::SingleByte:
        return m_singleByte.MatchPos(index);
    case RegExprKind::Wide:
        return WideBytePosition(m_wide.MatchPos(index));
    case RegExprKind::Utf8:
        break;
    }
    return m_utf8.MatchPos(index);
}

int64_t TRegExprEx::MatchLen(int index) const
{
    switch (m_kind)
    {
    case RegExprKind::SingleByte:
        return m_singleByte.MatchLen(index);
    case RegExprKind::Wide:
        return WideByteLength(m_wide.MatchLen(index));
    case RegExprKind::Utf8:
        break;
    }
    return m_utf8.MatchLen(index);
}

void TRegExprEx::ReplaceAll(std::string_view expression, std::string_view input, std::string_view replacement,
                            std::string& result)
{
    // A failed substitution gives the input back unchanged. As `input` is read again after
    // `result` was written, it must not be a view of `result`.
    switch (m_kind)
    {
    case RegExprKind::SingleByte:
        if (!m_singleByte.Replace(expression, input, replacement, result))
            result = input;
        return;
    case RegExprKind::Wide:
        // Wide text isn't replaced: the input is returned as it came, and the expression isn't
        // even compiled.
        result = input;
        return;
    case RegExprKind::Utf8:
        break;
    }
    m_utf8.SetExpression(expression);
    // The engine keeps this pointer after the return, so the next ExecAt needs a fresh SetInput,
    // and a fresh SetExpression too if another expression is meant.
    m_utf8.SetInput(input.data(), input.size());
    if (!m_utf8.Substitute(replacement, result))
        result = input;
}

} // namespace foundation
