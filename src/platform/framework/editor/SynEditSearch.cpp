/*
 * Finds plain text or a regular expression in a text the caller owns, forwards or backwards within
 * a scope. Prepare has to come first, since it stores the pattern and compiles an expression that
 * FindNext then uses. FindNext clips the scope and hands over to FindLiteral or FindRegExpr, and
 * the latter feeds one line or the whole text to FindInSubject. Positions travel as byte offsets
 * into the caller's text; a subject with invalid UTF-8 is searched in a repaired copy and its
 * offsets are mapped back. Replacement reads the groups the expression engine holds from its last
 * match, so no other search may run in between.
 */
#include "platform/framework/editor/SynEditSearch.h"

#include "foundation/BufferSearch.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>

namespace framework
{
namespace
{

// Maps each byte to itself, so the Boyer-Moore search that takes it compares bytes exactly.
const foundation::CaseTable& IdentityTable()
{
    static const foundation::CaseTable table = []
    {
        foundation::CaseTable identity{};
        for (size_t i = 0; i < identity.size(); ++i)
            identity[i] = static_cast<uint8_t>(i);
        return identity;
    }();
    return table;
}

const uint8_t* Unsigned(const char* text)
{
    return reinterpret_cast<const uint8_t*>(text);
}

bool IsBreak(char character)
{
    return character == '\n' || character == '\r';
}

// A position between the CR and the LF of one break belongs to the end of its line.
size_t Normalised(const char* text, size_t length, size_t position)
{
    // In "a\r\nb" position 2 becomes 1. Without this LineStartOf would take position 2 for the
    // start of an empty line between the two bytes.
    if (position > 0 && position < length && text[position - 1] == '\r' && text[position] == '\n')
        return position - 1;
    return position;
}

// A lone CR or a lone LF counts as a break, so a position just after either is already a line
// start.
size_t LineStartOf(const char* text, size_t position)
{
    while (position > 0 && !IsBreak(text[position - 1]))
        --position;
    return position;
}

size_t LineEndOf(const char* text, size_t length, size_t start)
{
    while (start < length && !IsBreak(text[start]))
        ++start;
    return start;
}

// The start of the line after the one ending at `end`, or the length when none follows.
size_t NextLineStart(const char* text, size_t length, size_t end)
{
    if (end >= length)
        return length;
    // CR LF is stepped over as one break: in "a\r\nb" the line ending at 1 is followed by the one
    // starting at 3.
    return text[end] == '\r' && end + 1 < length && text[end + 1] == '\n' ? end + 2 : end + 1;
}

// The end of the line before the one starting at `start` (> 0).
size_t PreviousLineEnd(const char* text, size_t start)
{
    // With `start` 0 the subtraction would wrap round. In "a\r\nb" start 3 gives 2, the LF, and
    // then 1, because the CR before it belongs to the same break.
    size_t end = start - 1;
    if (text[end] == '\n' && end > 0 && text[end - 1] == '\r')
        --end;
    return end;
}

// At least 1 in every case, so loops that step by it move on even at the end of the text or on
// bytes that do not decode.
size_t CharacterLength(const char* text, size_t length, size_t position)
{
    if (position >= length)
        return 1;
    return std::max<size_t>(rtl::DecodeUtf8(std::string_view(text + position, length - position)).length, 1);
}

} // namespace

void TSynEditSearch::Prepare(std::string_view pattern, TSynSearchOptions options)
{
    m_pattern = pattern;
    m_options = options;
    // Forces the whole-text subject to be built again on the next multi-line search.
    m_subjectText = nullptr;
    m_patternCharacters = rtl::Utf8Length(pattern);
    if (!(options & ssoRegExpr))
        return;
    // PCRE2 accepts the newline verb only at the very start of a pattern, hence the prefix. A
    // line-by-line subject holds no break, so it goes without.
    const bool multiLine = (options & ssoRegExprMultiLine) != 0;
    m_regExpr.SetCaseInsensitive(!(options & ssoMatchCase));
    m_regExpr.SetMultiLine(multiLine);
    // Over the whole text "$" and "^" stand at every kind of line break, CR LF included.
    m_regExpr.SetExpression(multiLine ? "(*ANYCRLF)" + std::string(pattern) : std::string(pattern));
}

// Bytes from 0x80 up all count as word characters, so a letter of several UTF-8 bytes never forms
// a word bound. Setting bit 0x20 folds A-Z onto a-z and brings no other byte into that range.
bool TSynEditSearch::IsWordChar(char character) const
{
    const auto byte = static_cast<unsigned char>(character);
    return byte >= 0x80 || byte == '_' || (byte >= '0' && byte <= '9') ||
           ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z');
}

// Looks just at the bytes on either side of the match, not inside it. In "concat cat" the "cat" at
// 3 fails because of the "n" before it, while the one at 7 passes, with a space before it and the
// end of the text after it.
bool TSynEditSearch::WholeWordAt(const char* text, size_t length, size_t position, size_t matchLength) const
{
    if (!(m_options & ssoWholeWord))
        return true;
    const size_t end = position + matchLength;
    return (position == 0 || !IsWordChar(text[position - 1])) && (end >= length || !IsWordChar(text[end]));
}

// An empty match has to be stepped over or the next search would find it again. At a break the
// step covers the whole break, so an empty match at 1 in "a\r\nb" goes on at 3. At the end of the
// text the result is length + 1, which a forward FindNext refuses as past the scope.
size_t TSynEditSearch::After(const char* text, size_t length, const TSynSearchMatch& match)
{
    const size_t end = match.position + match.length;
    if (match.length > 0)
        return end;
    if (end < length && IsBreak(text[end]))
        return NextLineStart(text, length, end);
    return end + CharacterLength(text, length, end);
}

bool TSynEditSearch::FindNext(const char* text, size_t length, size_t from, size_t scopeFrom, size_t scopeTo,
                              bool backwards, TSynSearchMatch& match)
{
    scopeTo = std::min(scopeTo, length);
    // A start equal to the scope's end is let through, because an expression can still match empty
    // there.
    if (scopeFrom > scopeTo || (!backwards && from > scopeTo) || (backwards && from < scopeFrom))
        return false;
    if (m_options & ssoRegExpr)
        return FindRegExpr(text, length, from, scopeFrom, scopeTo, backwards, match);
    return FindLiteral(text, length, from, scopeFrom, scopeTo, backwards, match);
}

bool TSynEditSearch::FindLiteral(const char* text, size_t length, size_t from, size_t scopeFrom, size_t scopeTo,
                                 bool backwards, TSynSearchMatch& match) const
{
    // An empty pattern finds nothing, which also keeps the loops below from dealing with matches
    // of no length.
    const size_t patternLength = m_pattern.size();
    if (patternLength == 0)
        return false;
    const bool matchCase = (m_options & ssoMatchCase) != 0;
    // Folded text may differ from the pattern in bytes, not in characters.
    const auto matchedLength = [&](size_t position)
    {
        if (matchCase)
            return patternLength;
        // Walks as many characters as the pattern has: three characters of 1, 2 and 1 bytes give a
        // length of 4, whatever the pattern's own byte count.
        size_t end = position;
        for (size_t i = 0; i < m_patternCharacters && end < length; ++i)
            end += CharacterLength(text, length, end);
        return end - position;
    };
    if (!backwards)
    {
        size_t start = std::max(from, scopeFrom);
        while (start < scopeTo)
        {
            int64_t found;
            if (matchCase)
            {
                // The search sees only the bytes from `start` on, so its result is relative: 3
                // with `start` 10 means 13. The other branch passes the text from its beginning
                // and needs no correction.
                found = foundation::BoyerMooreFind(Unsigned(text) + start, static_cast<int64_t>(scopeTo - start),
                                                   m_pattern, IdentityTable());
                if (found >= 0)
                    found += static_cast<int64_t>(start);
            }
            else
            {
                found = foundation::FindInMultiByteText(Unsigned(text), static_cast<int64_t>(scopeTo),
                                                        static_cast<int64_t>(start), m_pattern,
                                                        foundation::SearchDirection::Forward);
            }
            if (found < 0)
                return false;
            const auto position = static_cast<size_t>(found);
            const size_t foundLength = matchedLength(position);
            if (position + foundLength > scopeTo)
                return false;
            if (WholeWordAt(text, length, position, foundLength))
            {
                match = {position, foundLength};
                return true;
            }
            // Only one byte further, not past the rejected match, so that an overlapping candidate
            // is still tried.
            start = position + 1;
        }
        return false;
    }
    size_t limit = std::min(from, scopeTo);
    // With case matched, the first test keeps `limit - patternLength` from wrapping round and from
    // falling before the scope. Without it a match may have fewer bytes than the pattern, so any
    // room left in the scope is worth a search.
    while (limit >= scopeFrom + patternLength || (!matchCase && limit > scopeFrom))
    {
        int64_t found;
        if (matchCase)
            found = foundation::FindInBuffer(Unsigned(text), static_cast<int64_t>(limit),
                                             static_cast<int64_t>(limit - patternLength), m_pattern, true,
                                             foundation::SearchDirection::Backward);
        else
            found = foundation::FindInMultiByteText(Unsigned(text), static_cast<int64_t>(limit),
                                                    static_cast<int64_t>(limit), m_pattern,
                                                    foundation::SearchDirection::Backward);
        if (found < 0 || static_cast<size_t>(found) < scopeFrom)
            return false;
        const auto position = static_cast<size_t>(found);
        const size_t foundLength = matchedLength(position);
        if (WholeWordAt(text, length, position, foundLength))
        {
            match = {position, foundLength};
            return true;
        }
        // The next candidate must end at least one byte earlier. After a three-byte match at 8 is
        // rejected the limit is 10, so an exact search goes on from 7.
        limit = position + foundLength - 1;
    }
    return false;
}

// Valid text is used in place and the maps stay empty, which makes Copied and Original return
// offsets unchanged. The subject does not own those bytes.
void TSynEditSearch::MakeSubject(Subject& subject, const char* text, size_t length) const
{
    subject.text = text;
    subject.length = length;
    subject.copy.clear();
    subject.toOriginal.clear();
    subject.toCopy.clear();
    const std::string_view bytes(text, length);
    if (rtl::IsValidUtf8(bytes))
        return;
    // PCRE2 would skip over the bad bytes; a copy with U+FFFD lets "." and classes see them.
    subject.toCopy.resize(length + 1);
    size_t at = 0;
    while (at < length)
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(bytes.substr(at));
        const size_t copyStart = subject.copy.size();
        if (decoded.valid)
            subject.copy.append(text + at, decoded.length);
        else
            rtl::AppendUtf8(subject.copy, 0xFFFD);
        // Every byte of a sequence maps to the start of its counterpart, and the other way round.
        // For "a", one bad byte and "b", the copy has 5 bytes, `toCopy` is 0, 1, 4, 5 and
        // `toOriginal` is 0, 1, 1, 1, 2, 3.
        for (size_t i = 0; i < decoded.length; ++i)
            subject.toCopy[at + i] = copyStart;
        subject.toOriginal.resize(subject.copy.size(), at);
        at += decoded.length;
    }
    // Both maps get an entry for the end, since a match may end there or be empty there.
    subject.toCopy[length] = subject.copy.size();
    subject.toOriginal.push_back(length);
}

// `from` counts from the start of the subject, while the scope and the resulting match count from
// the start of the whole text; `base` is the difference.
bool TSynEditSearch::FindInSubject(Subject& subject, size_t base, size_t from, size_t scopeFrom, size_t scopeTo,
                                   bool backwards, TSynSearchMatch& match)
{
    const bool copied = !subject.toCopy.empty();
    const char* input = copied ? subject.copy.data() : subject.text;
    const size_t inputLength = copied ? subject.copy.size() : subject.length;
    m_regExpr.SetInput(input, inputLength);
    // A scope starting at 25 in a line based at 20 gives 5; one that starts before the line gives
    // 0.
    const size_t lowest = subject.Copied(scopeFrom > base ? std::min(scopeFrom - base, subject.length) : 0);
    const auto found = [&](size_t& position, size_t& length)
    {
        // The engine counts positions from 1, hence the -1 here and the +1 at each Exec.
        const auto copyStart = static_cast<size_t>(m_regExpr.MatchPos(0) - 1);
        const auto copyEnd = copyStart + static_cast<size_t>(m_regExpr.MatchLen(0));
        position = subject.Original(copyStart);
        length = subject.Original(copyEnd) - position;
        return copyStart;
    };
    if (!backwards)
    {
        size_t offset = std::max(subject.Copied(std::min(from, subject.length)), lowest);
        while (offset <= inputLength && m_regExpr.Exec(static_cast<int64_t>(offset) + 1))
        {
            size_t position = 0;
            size_t length = 0;
            const size_t copyStart = found(position, length);
            if (base + position + length > scopeTo)
                return false;
            if (WholeWordAt(subject.text, subject.length, position, length))
            {
                match = {base + position, length};
                return true;
            }
            // Moves on by a whole character of the searched bytes, so the next attempt does not
            // begin inside a UTF-8 sequence.
            offset = copyStart + CharacterLength(input, inputLength, copyStart);
        }
        return false;
    }
    // The expression runs forwards only, so a backward search walks the matches from the scope's
    // start and keeps the last that fits. For `\d+` in "12 345 6" with limit 6, the matches at 0
    // and 3 fit, the one at 7 ends at 8 and stops the walk, and 3 is the best.
    const size_t limit = std::min(from, subject.length);
    size_t offset = lowest;
    bool any = false;
    size_t best = 0;
    while (offset <= inputLength && m_regExpr.Exec(static_cast<int64_t>(offset) + 1))
    {
        size_t position = 0;
        size_t length = 0;
        const size_t copyStart = found(position, length);
        if (position + length > limit || base + position + length > scopeTo)
            break;
        if (WholeWordAt(subject.text, subject.length, position, length))
        {
            any = true;
            best = copyStart;
        }
        const size_t copyEnd = copyStart + static_cast<size_t>(m_regExpr.MatchLen(0));
        offset = copyEnd > copyStart ? copyEnd : copyStart + CharacterLength(input, inputLength, copyStart);
    }
    // The match found last must be the one the replacement reads.
    if (!any || !m_regExpr.Exec(static_cast<int64_t>(best) + 1))
        return false;
    size_t position = 0;
    size_t length = 0;
    found(position, length);
    match = {base + position, length};
    return true;
}

bool TSynEditSearch::FindRegExpr(const char* text, size_t length, size_t from, size_t scopeFrom, size_t scopeTo,
                                 bool backwards, TSynSearchMatch& match)
{
    if (m_options & ssoRegExprMultiLine)
    {
        // The subject is kept while pointer and length stay the same, which saves checking and
        // copying the text at each search. An edit that alters neither is noticed only through
        // TextChanged.
        if (m_subjectText != text || m_subjectLength != length)
        {
            MakeSubject(m_whole, text, length);
            m_subjectText = text;
            m_subjectLength = length;
        }
        return FindInSubject(m_whole, 0, backwards ? std::min(from, scopeTo) : std::max(from, scopeFrom), scopeFrom,
                             scopeTo, backwards, match);
    }
    size_t position = Normalised(text, length, backwards ? std::min(from, scopeTo) : std::max(from, scopeFrom));
    size_t lineStart = LineStartOf(text, position);
    for (;;)
    {
        const size_t lineEnd = LineEndOf(text, length, lineStart);
        MakeSubject(m_line, text + lineStart, lineEnd - lineStart);
        if (FindInSubject(m_line, lineStart, position - lineStart, scopeFrom, scopeTo, backwards, match))
            return true;
        if (!backwards)
        {
            // No further line can begin inside the scope once this one reaches its end.
            if (lineEnd >= length || lineEnd >= scopeTo)
                return false;
            lineStart = NextLineStart(text, length, lineEnd);
            position = lineStart;
        }
        else
        {
            if (lineStart == 0 || lineStart <= scopeFrom)
                return false;
            // Going backwards, the line before is searched from its end, so all of its matches are
            // candidates.
            position = PreviousLineEnd(text, lineStart);
            lineStart = LineStartOf(text, position);
        }
    }
}

// Plain text goes in as it is, so "$1" stays "$1" unless the search was for a regular expression.
std::string TSynEditSearch::Replacement(std::string_view replace)
{
    if (!(m_options & ssoRegExpr))
        return std::string(replace);
    std::string result;
    if (!m_regExpr.SubstituteMatch(replace, result))
        throw foundation::ERegExpr("The replacement text is not valid: " + std::string(replace));
    return result;
}

} // namespace framework
