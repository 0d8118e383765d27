#include "foundation/Masks.h"

#include "foundation/AccentUtilities.h"
#include "foundation/EncodingConversion.h"
#include "foundation/PinyinMatch.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <climits>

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
    for (const char c : text)
    {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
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
bool HasExtension(std::u16string_view name) noexcept
{
    const size_t last = name.find_last_of(u"\\/:.");
    if (last == std::u16string_view::npos || name[last] != u'.' || last == 0 || last + 1 == name.size())
        return false;
    return name[last - 1] != u'\\' && name[last - 1] != u'/';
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
}

bool TMask::Matches(std::string_view name) const
{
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
bool TMask::MatchItems(std::u16string_view name) const
{
    const size_t itemCount = m_items.size();
    size_t item = 0;
    size_t unit = 0;
    size_t starItem = SIZE_MAX;
    size_t starUnit = 0;
    while (unit < name.size())
    {
        if (item < itemCount)
        {
            const MaskItem& current = m_items[item];
            if (current.kind == ItemKind::AnySequence)
            {
                if (item + 1 == itemCount)
                    return true; // a final '*' takes the rest
                starItem = item++;
                starUnit = unit;
                continue;
            }
            const bool matches = current.kind == ItemKind::AnyOne || current.character == name[unit] ||
                                 (m_pinyin && PinyinMatch(name[unit], current.character));
            if (matches)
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
    while (item < itemCount && m_items[item].kind == ItemKind::AnySequence)
        ++item;
    return item == itemCount;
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
    // Every mask of the list has the same options: prepare the name once for all of them.
    thread_local std::u16string prepared;
    PrepareName(name, m_options, prepared);
    for (const auto& mask : m_masks)
    {
        if (mask->MatchesPrepared(prepared))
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
