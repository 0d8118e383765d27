#include "foundation/Masks.h"

#include "foundation/AccentUtilities.h"
#include "foundation/EncodingConversion.h"
#include "foundation/PinyinMatch.h"
#include "platform/rtl/ThreadOwned.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace foundation
{
namespace
{

constexpr int32_t kUnlimited = INT32_MAX;

bool EndsWith(std::string_view text, std::string_view end) noexcept
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsAscii(std::string_view text) noexcept
{
    // Eight bytes at a time: names are checked by the million.
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8)
    {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
    }
    for (; i < text.size(); ++i)
        high |= static_cast<unsigned char>(text[i]);
    return (high & 0x8080808080808080ull) == 0;
}

// An ASCII byte as a prepared name holds it.
inline char16_t FoldAscii(char c, bool lower) noexcept
{
    const auto u = static_cast<unsigned char>(c);
    return static_cast<char16_t>(lower && static_cast<unsigned>(u - 'A') < 26u ? u + 32 : u);
}

void AppendUtf16(std::u16string& out, char32_t codePoint)
{
    if (codePoint < 0x10000)
    {
        out += static_cast<char16_t>(codePoint);
        return;
    }
    codePoint -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

// Converts to UTF-16, lower-casing one code point at a time when `lower` is set. False, with `out`
// undefined, when the text needs the full string mapping: the capital dotted I (two code points) and
// the capital sigma (final form by context).
bool ConvertSimply(std::string_view text, bool lower, std::u16string& out)
{
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
        {
            out += static_cast<char16_t>(lower && lead >= 'A' && lead <= 'Z' ? lead + 32 : lead);
            ++i;
            continue;
        }
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text.substr(i));
        if (lower && (decoded.codePoint == 0x130 || decoded.codePoint == 0x3A3))
            return false;
        AppendUtf16(out, lower && decoded.valid ? rtl::ToLower(decoded.codePoint) : decoded.codePoint);
        i += decoded.length;
    }
    return true;
}

// Folds, lower-cases and converts a name to UTF-16 as the masks of `options` expect, without
// intermediate strings where it can: names are matched by the million.
void PrepareName(std::string_view name, TMaskOptions options, std::u16string& out)
{
    std::string folded;
    if ((options & moIgnoreAccents) != 0 && !IsAscii(name))
    {
        folded = FoldAccents(name);
        name = folded;
    }
    const bool lower = (options & moCaseSensitive) == 0;
    if (!ConvertSimply(name, lower, out))
        out = Utf8ToUtf16(rtl::Utf8LowerCase(name));
}

TMaskOptions OptionsOf(bool caseSensitive, bool ignoreAccents)
{
    return (caseSensitive ? moCaseSensitive : 0) | (ignoreAccents ? moIgnoreAccents : 0);
}

// The name has a non-empty extension: its last '.' comes after the last '\', '/' or ':', is not the
// first character, does not follow '\' or '/' (a dot that begins a name is part of it) and is not last.
template <typename Char> bool HasExtension(std::basic_string_view<Char> name) noexcept
{
    size_t last = name.size();
    while (last > 0 && name[last - 1] != '\\' && name[last - 1] != '/' && name[last - 1] != ':' &&
           name[last - 1] != '.')
        --last;
    if (last == 0 || name[--last] != '.' || last == 0 || last + 1 == name.size())
        return false;
    return name[last - 1] != '\\' && name[last - 1] != '/';
}

} // namespace

TMask::TMask(std::string_view mask, TMaskOptions options)
    : m_originalMask(mask)
    , m_pinyin((options & moPinyin) != 0)
    , m_caseSensitive((options & moCaseSensitive) != 0)
    , m_ignoreAccents((options & moIgnoreAccents) != 0)
    , m_windowsRules((options & moWindowsRules) != 0)
{
    Prepare();
}

void TMask::SetMaskText(std::string_view mask)
{
    m_originalMask = mask;
    Prepare();
}

void TMask::Prepare()
{
    std::string text = m_ignoreAccents ? FoldAccents(m_originalMask) : m_originalMask;
    if (!m_caseSensitive)
        text = rtl::Utf8LowerCase(text);
    if (m_windowsRules)
    {
        if (EndsWith(text, "*.*"))
            text.resize(text.size() - 2);
        else if (text.size() >= 2 && text.back() == '.')
            text.pop_back();
    }
    m_preparedMask = std::move(text);
    m_endsWithDot = m_originalMask.size() > 1 && m_originalMask.back() == '.';
    m_stemOfDotStar.clear();
    if (m_preparedMask.size() > 2 && EndsWith(m_preparedMask, ".*"))
        m_stemOfDotStar = Utf8ToUtf16(std::string_view(m_preparedMask).substr(0, m_preparedMask.size() - 2));

    m_items.clear();
    m_minLength = 0;
    m_maxLength = 0;
    for (const char16_t unit : Utf8ToUtf16(m_preparedMask))
    {
        if (unit == u'*')
        {
            if (m_items.empty() || m_items.back().kind != ItemKind::AnySequence)
                m_items.push_back({ItemKind::AnySequence, 0});
            m_maxLength = kUnlimited;
            continue;
        }
        m_items.push_back(unit == u'?' ? MaskItem{ItemKind::AnyOne, 0} : MaskItem{ItemKind::Literal, unit});
        ++m_minLength;
        if (m_maxLength != kUnlimited)
            ++m_maxLength;
    }
    m_ascii = IsAscii(m_preparedMask);
    m_headItems = 0;
    while (m_headItems < m_items.size() && m_items[m_headItems].kind != ItemKind::AnySequence)
        ++m_headItems;
    m_tailItems = 0;
    if (m_headItems < m_items.size())
    {
        while (m_items[m_items.size() - 1 - m_tailItems].kind != ItemKind::AnySequence)
            ++m_tailItems;
    }
    const bool ends = m_ascii && m_stemOfDotStar.empty();
    m_firstLiteral = ends && m_headItems > 0 && m_items[0].kind == ItemKind::Literal ? m_items[0].character : 0;
    m_lastLiteral = ends && m_tailItems > 0 && m_items.back().kind == ItemKind::Literal ? m_items.back().character : 0;
}

inline bool TMask::FailsAtFirstOrLast(std::string_view name) const noexcept
{
    if (name.empty())
        return false;
    const bool lower = !m_caseSensitive;
    const auto first = static_cast<unsigned char>(name.front());
    const auto last = static_cast<unsigned char>(name.back());
    return (m_firstLiteral != 0 && first < 0x80 && FoldAscii(static_cast<char>(first), lower) != m_firstLiteral) ||
           (m_lastLiteral != 0 && last < 0x80 && FoldAscii(static_cast<char>(last), lower) != m_lastLiteral);
}

bool TMask::Matches(std::string_view name) const
{
    if (m_ascii)
    {
        if (FailsAtFirstOrLast(name) || FailsAtAsciiEnds(name))
            return false;
        if (IsAscii(name))
            return MatchesAscii(name);
    }
    std::u16string prepared;
    PrepareName(name, OptionsOf(m_caseSensitive, m_ignoreAccents), prepared);
    return MatchesPrepared(prepared);
}

bool TMask::MatchesPrepared(std::u16string_view name) const
{
    if (m_windowsRules)
    {
        if (m_endsWithDot)
        {
            if (HasExtension(name))
                return false;
        }
        else if (!m_stemOfDotStar.empty() && name == m_stemOfDotStar)
        {
            return true;
        }
    }
    if (name.empty())
        return m_minLength == 0;
    const auto length = static_cast<int64_t>(name.size());
    if (length < m_minLength || length > m_maxLength)
        return false;
    return MatchItems(name);
}

// The usual linear wildcard match: on a mismatch go back to the last '*' and let it take one more
// unit. It accepts exactly what trying every split at every '*' accepts, because every other item
// takes exactly one unit, but never revisits more than the name's length for each '*'.
template <typename Equal> bool TMask::MatchStars(const MaskItem* items, size_t count, size_t length, Equal equal)
{
    size_t item = 0;
    size_t unit = 0;
    size_t starItem = SIZE_MAX;
    size_t starUnit = 0;
    while (unit < length)
    {
        if (item < count)
        {
            const MaskItem& current = items[item];
            if (current.kind == ItemKind::AnySequence)
            {
                if (item + 1 == count)
                    return true; // a final '*' takes the rest
                starItem = item++;
                starUnit = unit;
                continue;
            }
            if (current.kind == ItemKind::AnyOne || equal(current.character, unit))
            {
                ++item;
                ++unit;
                continue;
            }
        }
        if (starItem == SIZE_MAX)
            return false;
        item = starItem + 1;
        unit = ++starUnit;
    }
    while (item < count && items[item].kind == ItemKind::AnySequence)
        ++item;
    return item == count;
}

bool TMask::MatchItems(std::u16string_view name) const
{
    return MatchStars(m_items.data(), m_items.size(), name.size(),
                      [&](char16_t character, size_t unit)
                      { return character == name[unit] || (m_pinyin && PinyinMatch(name[unit], character)); });
}

// The same answers as preparing the name and matching it: an ASCII name prepares to itself with A to Z
// lower-cased (accents are folded only in non-ASCII names), and pinyin matches an ASCII character only
// by itself. The items before the first '*' and after the last one are tried first, at their fixed
// places, so that "*.txt" costs one comparison of the name's end.
bool TMask::MatchesAscii(std::string_view name) const
{
    const bool lower = !m_caseSensitive;
    if (m_windowsRules)
    {
        if (m_endsWithDot)
        {
            if (HasExtension(name))
                return false;
        }
        else if (!m_stemOfDotStar.empty() && m_stemOfDotStar.size() == name.size())
        {
            size_t i = 0;
            while (i < name.size() && FoldAscii(name[i], lower) == m_stemOfDotStar[i])
                ++i;
            if (i == name.size())
                return true;
        }
    }
    const auto length = static_cast<int64_t>(name.size());
    if (length < m_minLength || length > m_maxLength)
        return false;
    if (name.empty())
        return true;
    const MaskItem* items = m_items.data();
    const size_t count = m_items.size();
    auto fits = [&](const MaskItem& item, char c)
    { return item.kind == ItemKind::AnyOne || item.character == FoldAscii(c, lower); };
    for (size_t i = 0; i < m_headItems; ++i)
    {
        if (!fits(items[i], name[i]))
            return false;
    }
    if (m_headItems == count)
        return true; // no '*': the length check made the name as long as the mask
    const size_t tailStart = name.size() - m_tailItems;
    for (size_t i = 0; i < m_tailItems; ++i)
    {
        if (!fits(items[count - m_tailItems + i], name[tailStart + i]))
            return false;
    }
    // What lies between starts and ends with a '*'.
    const size_t middleItems = count - m_headItems - m_tailItems;
    if (middleItems == 1)
        return true;
    const char* middle = name.data() + m_headItems;
    return MatchStars(items + m_headItems, middleItems, tailStart - m_headItems,
                      [&](char16_t character, size_t unit) { return character == FoldAscii(middle[unit], lower); });
}

// An ASCII byte of a name is one unit of the prepared name whatever comes before or after it (no
// multi-byte sequence contains one, and folding and lower-casing map other characters only), so the
// bytes before the first non-ASCII one are the prepared name's first units, and those after the last
// its last units. The non-ASCII character next to them fails an ASCII literal too when it stays
// non-ASCII once prepared: always without accent folding or pinyin, unless lower-casing makes it
// ASCII. A "name.*" stem under the Windows rules matches apart from the items, so that mask is never
// failed here.
bool TMask::FailsAtAsciiEnds(std::string_view name) const
{
    if (!m_stemOfDotStar.empty())
        return false;
    const bool lower = !m_caseSensitive;
    const MaskItem* items = m_items.data();
    const size_t count = m_items.size();
    auto fails = [&](const MaskItem& item, char c)
    { return item.kind == ItemKind::Literal && item.character != FoldAscii(c, lower); };
    const size_t head = std::min(m_headItems, name.size());
    for (size_t i = 0; i < head; ++i)
    {
        if (static_cast<unsigned char>(name[i]) >= 0x80)
        {
            if (items[i].kind == ItemKind::Literal && WideCharacterFails(name, i, false))
                return true;
            break;
        }
        if (fails(items[i], name[i]))
            return true;
    }
    if (m_headItems == count)
        return false;
    const size_t tail = std::min(m_tailItems, name.size());
    for (size_t j = 0; j < tail; ++j)
    {
        const char c = name[name.size() - 1 - j];
        if (static_cast<unsigned char>(c) >= 0x80)
            return items[count - 1 - j].kind == ItemKind::Literal && WideCharacterFails(name, name.size() - j, true);
        if (fails(items[count - 1 - j], c))
            return true;
    }
    return false;
}

// The non-ASCII character that starts at byte `at` (or ends there, `before`) cannot be an ASCII
// literal once prepared: a valid one lower-cases to ASCII only as U+0130 and U+212A do (a test holds
// the case table to that).
bool TMask::WideCharacterFails(std::string_view name, size_t at, bool before) const
{
    if (m_ignoreAccents || m_pinyin)
        return false;
    size_t start = at;
    if (before)
    {
        start = at - 1;
        while (start > 0 && at - start < 4 && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80)
            --start;
    }
    const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(name.substr(start));
    if (!decoded.valid || (before && decoded.length != at - start))
        return false;
    return m_caseSensitive || (decoded.codePoint != 0x130 && decoded.codePoint != 0x212A);
}

TParseStringList::TParseStringList(std::string_view text, std::string_view separators)
{
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

TMaskList::TMaskList(std::string_view text, std::string_view separators, TMaskOptions options)
    : m_options(options)
{
    for (const std::string& piece : TParseStringList(text, separators))
        m_masks.push_back(std::make_unique<TMask>(piece, options));
}

bool TMaskList::Matches(std::string_view name) const
{
    if (m_masks.empty())
        return false;
    // Every mask of the list has the same options: prepare the name once for all of them, and only
    // when a mask needs it; the ends are tried before the whole name is looked at, as most names fail
    // there.
    enum class Kind
    {
        Unknown,
        Ascii,
        Wide
    } kind = Kind::Unknown;
    std::u16string* prepared = nullptr;
    for (const auto& mask : m_masks)
    {
        if (mask->m_ascii)
        {
            if (mask->FailsAtFirstOrLast(name) || mask->FailsAtAsciiEnds(name))
                continue;
            if (kind == Kind::Unknown)
                kind = IsAscii(name) ? Kind::Ascii : Kind::Wide;
            if (kind == Kind::Ascii)
            {
                if (mask->MatchesAscii(name))
                    return true;
                continue;
            }
        }
        if (!prepared)
        {
            struct TPreparedTag;
            prepared = &rtl::ThreadOwned<std::u16string, TPreparedTag>();
            PrepareName(name, m_options, *prepared);
        }
        if (mask->MatchesPrepared(*prepared))
            return true;
    }
    return false;
}

bool MaskMatches(std::string_view name, std::string_view mask, TMaskOptions options)
{
    return !mask.empty() && TMask(mask, options).Matches(name);
}

bool MaskListMatches(std::string_view name, std::string_view masks, std::string_view separators, TMaskOptions options)
{
    return !masks.empty() && TMaskList(masks, separators, options).Matches(name);
}

} // namespace foundation
