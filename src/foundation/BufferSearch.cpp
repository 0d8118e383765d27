#include "foundation/BufferSearch.h"

#include "foundation/UnicodeUtils.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/ThreadOwned.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace foundation
{

namespace
{

// The windowed searches convert no more than this at a time (more only for a longer pattern).
constexpr int64_t kWindowBytes = 4096;
constexpr char kInvalidByteMark = 0x1A;

// The first offset in [from, to) whose byte is one of `first` and whose byte `distance` on is one of
// `last`; `to` when there is none. The bytes up to to - 1 + distance are read.
int64_t FindPairOf(const uint8_t* buffer, int64_t from, int64_t to, const uint8_t (&first)[2], const uint8_t (&last)[2],
                   int64_t distance)
{
    int64_t i = from;
#if defined(__SSE2__)
    const __m128i first0 = _mm_set1_epi8(static_cast<char>(first[0]));
    const __m128i first1 = _mm_set1_epi8(static_cast<char>(first[1]));
    const __m128i last0 = _mm_set1_epi8(static_cast<char>(last[0]));
    const __m128i last1 = _mm_set1_epi8(static_cast<char>(last[1]));
    for (; i + 16 <= to; i += 16)
    {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + i));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + i + distance));
        const __m128i both = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(head, first0), _mm_cmpeq_epi8(head, first1)),
                                           _mm_or_si128(_mm_cmpeq_epi8(tail, last0), _mm_cmpeq_epi8(tail, last1)));
        if (const int hits = _mm_movemask_epi8(both); hits != 0)
            return i + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    for (; i < to; ++i)
        if ((buffer[i] == first[0] || buffer[i] == first[1]) &&
            (buffer[i + distance] == last[0] || buffer[i + distance] == last[1]))
            return i;
    return to;
}

// The one or two bytes that `equal` takes for `byte`, into `bytes` (twice the one); false for more.
template <typename Equal> bool EqualBytes(Equal equal, uint8_t byte, uint8_t (&bytes)[2])
{
    int count = 0;
    for (int b = 0; b < 256; ++b)
        if (equal(static_cast<uint8_t>(b), byte))
        {
            if (count == 2)
                return false;
            bytes[count++] = static_cast<uint8_t>(b);
        }
    if (count == 1)
        bytes[1] = bytes[0];
    return count > 0;
}

// The first unit index in [from, to) whose 16 bits, as they lie in memory, are one of `values`
// (one to four); `to` when there is none.
int64_t FindUnitOf(const uint8_t* buffer, int64_t from, int64_t to, const uint16_t* values, size_t count)
{
    int64_t i = from;
#if defined(__SSE2__)
    __m128i wanted[4];
    for (size_t k = 0; k < 4; ++k)
        wanted[k] = _mm_set1_epi16(static_cast<short>(values[std::min(k, count - 1)]));
    for (; i + 8 <= to; i += 8)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + 2 * i));
        const __m128i equal =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, wanted[0]), _mm_cmpeq_epi16(block, wanted[1])),
                         _mm_or_si128(_mm_cmpeq_epi16(block, wanted[2]), _mm_cmpeq_epi16(block, wanted[3])));
        if (const int hits = _mm_movemask_epi8(equal); hits != 0)
            return i + __builtin_ctz(static_cast<unsigned>(hits)) / 2;
    }
#endif
    for (; i < to; ++i)
    {
        uint16_t unit = 0;
        std::memcpy(&unit, buffer + 2 * i, 2);
        if (std::find(values, values + count, unit) != values + count)
            return i;
    }
    return to;
}

// Forwards from `candidate`, the first place where `pattern` matches by `equal`: `next`(from, to) gives the
// first offset in [from, to) where the pattern's first byte may match, so only those are compared.
template <typename Equal, typename Next>
int64_t FindBytesForward(const uint8_t* buffer, int64_t candidate, int64_t lastCandidate, std::string_view pattern,
                         Equal equal, Next next)
{
    const auto* p = reinterpret_cast<const uint8_t*>(pattern.data());
    const int64_t patternLength = static_cast<int64_t>(pattern.size());
    while (candidate <= lastCandidate)
    {
        candidate = next(candidate, lastCandidate + 1);
        if (candidate > lastCandidate)
            break;
        int64_t i = 1;
        while (i < patternLength && equal(buffer[candidate + i], p[i]))
            ++i;
        if (i == patternLength)
            return candidate;
        ++candidate;
    }
    return -1;
}

template <typename Equal>
int64_t FindBytes(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern,
                  SearchDirection direction, Equal equal)
{
    const int64_t patternLength = static_cast<int64_t>(pattern.size());
    if (patternLength == 0 || length <= 0 || buffer == nullptr)
        return -1;
    const int64_t lastCandidate = length - patternLength;
    int64_t candidate = start;
    if (direction == SearchDirection::Backward && candidate > lastCandidate)
        candidate = lastCandidate;
    if (lastCandidate < 0 || candidate < 0 || candidate > lastCandidate)
        return -1;
    const auto* p = reinterpret_cast<const uint8_t*>(pattern.data());
    if (direction == SearchDirection::Forward)
    {
        // The bytes that the pattern's first and last may equal: where each is one of at most two, only
        // the places with both are compared.
        uint8_t first[2]{}, last[2]{};
        if (EqualBytes(equal, p[0], first) && EqualBytes(equal, p[patternLength - 1], last))
            return FindBytesForward(buffer, candidate, lastCandidate, pattern, equal,
                                    [buffer, first, last, distance = patternLength - 1](int64_t from, int64_t to)
                                    { return FindPairOf(buffer, from, to, first, last, distance); });
    }
    const int64_t step = direction == SearchDirection::Forward ? 1 : -1;
    for (; candidate >= 0 && candidate <= lastCandidate; candidate += step)
    {
        int64_t i = 0;
        while (i < patternLength && equal(buffer[candidate + i], p[i]))
            ++i;
        if (i == patternLength)
            return candidate;
    }
    return -1;
}

// The prefix function of `s` at 1-based positions: result[i] is the length of the longest proper
// border of s[1..i]; result[0] is unused.
std::vector<int64_t> PrefixFunction(const std::vector<uint8_t>& s)
{
    const int64_t n = static_cast<int64_t>(s.size());
    std::vector<int64_t> prefix(static_cast<size_t>(n) + 1, 0);
    int64_t k = 0;
    for (int64_t i = 2; i <= n; ++i)
    {
        while (k > 0 && s[static_cast<size_t>(k)] != s[static_cast<size_t>(i - 1)])
            k = prefix[static_cast<size_t>(k)];
        if (s[static_cast<size_t>(k)] == s[static_cast<size_t>(i - 1)])
            ++k;
        prefix[static_cast<size_t>(i)] = k;
    }
    return prefix;
}

// A window of UTF-8 text, cleaned and lower-cased, with the buffer offset of each of its bytes
// (lower-casing may change the byte length of a character).
struct LoweredText
{
    std::string text;
    std::vector<int64_t> source;
};

// The lower-cased forms of the characters of one and two bytes, worked out once: the letters of most
// European scripts, which would otherwise cost a conversion each.
constexpr char32_t kLoweredTableSize = 0x800;

const std::vector<std::string>& LoweredTwoByteCharacters()
{
    static const std::vector<std::string> s_table = []
    {
        std::vector<std::string> table(kLoweredTableSize);
        for (char32_t c = 0x80; c < kLoweredTableSize; ++c)
        {
            const char bytes[2] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
            table[c] = rtl::Utf8LowerCase(std::string_view(bytes, 2));
        }
        return table;
    }();
    return s_table;
}

// The lower-cased form of one valid character beyond ASCII (`bytes` its UTF-8 form), on its own: without
// the context of a final sigma, as every search here lowers the text.
void AppendLoweredCharacter(std::string& out, std::string_view bytes, char32_t codePoint)
{
    if (codePoint < kLoweredTableSize)
        out += LoweredTwoByteCharacters()[codePoint];
    else if (rtl::ToLower(codePoint) == codePoint) // no full mapping without a simple one (the tests check)
        out += bytes;
    else
        out += rtl::Utf8LowerCase(bytes);
}

// Full lower-casing, one character at a time so that every byte keeps its source offset.
void LowerUtf8(std::string_view bytes, int64_t base, LoweredText& out)
{
    std::string cleaned(bytes);
    MarkInvalidUtf8Bytes(cleaned);
    out.text.clear();
    out.source.clear();
    const std::string_view text = cleaned;
    size_t i = 0;
    while (i < text.size())
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
        {
            out.text += rtl::AsciiLowerCase(text[i]);
            out.source.push_back(base + static_cast<int64_t>(i));
            ++i;
            continue;
        }
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text.substr(i));
        const size_t before = out.text.size();
        if (!decoded.valid)
            out.text.append(decoded.length, kInvalidByteMark);
        else
            AppendLoweredCharacter(out.text, text.substr(i, decoded.length), decoded.codePoint);
        out.source.insert(out.source.end(), out.text.size() - before, base + static_cast<int64_t>(i));
        i += decoded.length;
    }
}

uint16_t ReadUnit(const uint8_t* p, ByteOrder order)
{
    return order == ByteOrder::LittleEndian ? static_cast<uint16_t>(p[0] | (p[1] << 8))
                                            : static_cast<uint16_t>((p[0] << 8) | p[1]);
}

std::u16string ReadUnits(const uint8_t* p, int64_t count, ByteOrder order)
{
    std::u16string units(static_cast<size_t>(count), u'\0');
    for (int64_t i = 0; i < count; ++i)
        units[static_cast<size_t>(i)] = static_cast<char16_t>(ReadUnit(p + 2 * i, order));
    // One unit for one unit, as the system's wide lower-casing does; surrogates stay.
    for (char16_t& unit : units)
        if (unit < 0xD800 || unit > 0xDFFF)
            unit = static_cast<char16_t>(rtl::ToLower(unit));
    return units;
}

// Every UTF-16 unit that the search's lowering turns into `lowered`, as it lowers the text: kept for the
// last unit asked, since a search of many files asks for the same one each time.
const std::vector<uint16_t>& UnitsLoweringTo(char16_t lowered)
{
    thread_local char16_t s_unit = 0;
    thread_local bool s_known = false;
    struct TUnitsTag;
    std::vector<uint16_t>& s_units = rtl::ThreadOwned<std::vector<uint16_t>, TUnitsTag>();
    if (!s_known || s_unit != lowered)
    {
        s_units.clear();
        for (uint32_t unit = 0; unit <= 0xFFFF; ++unit)
        {
            const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
            if ((surrogate ? static_cast<char16_t>(unit) : static_cast<char16_t>(rtl::ToLower(unit))) == lowered)
                s_units.push_back(static_cast<uint16_t>(unit));
        }
        s_unit = lowered;
        s_known = true;
    }
    return s_units;
}

// Runs the windowed search over elements of `unit` bytes: forwards windows start at `start` and
// move on by the window less the overlap; backwards they end at `start` and move back the same way.
// `search`(windowStart, windowLength, backward) answers the buffer offset of a hit or -1.
template <typename Search>
int64_t SearchWindows(int64_t length, int64_t start, int64_t window, int64_t overlap, int64_t minimum,
                      SearchDirection direction, Search search)
{
    if (direction == SearchDirection::Forward)
    {
        for (int64_t position = std::max<int64_t>(start, 0); length - position >= minimum;)
        {
            const int64_t size = std::min(window, length - position);
            if (const int64_t hit = search(position, size, false); hit >= 0)
                return hit;
            if (size < window || position + size == length)
                break;
            position += window - overlap;
        }
        return -1;
    }
    int64_t end = std::min(start, length);
    while (end > window)
    {
        if (const int64_t hit = search(end - window, window, true); hit >= 0)
            return hit;
        end -= window - overlap;
    }
    return end >= minimum ? search(0, end, true) : -1;
}

// One forward window from `candidate` on: its hit, or -1; `position` moves past what it covered, and `done`
// says whether the search ends here (a hit, or the window reached the end).
template <typename Search>
int64_t SearchWindowFrom(Search& search, int64_t candidate, int64_t window, int64_t overlap, int64_t length,
                         int64_t& position, bool& done)
{
    const int64_t size = std::min(window, length - candidate);
    const int64_t hit = search(candidate, size, false);
    done = hit >= 0 || candidate + size == length;
    position = candidate + window - overlap;
    return hit;
}

// How often a byte begins a candidate in ordinary text; the needle is anchored on its rarest byte.
int ByteCommonness(char lowered)
{
    static constexpr std::string_view kByFrequency = " etaoinsrhldcumfpgwybvkxjqz";
    const size_t rank = kByFrequency.find(lowered);
    if (rank != std::string_view::npos)
        return 100 - static_cast<int>(rank);
    return lowered >= '0' && lowered <= '9' ? 60 : 50;
}

// The first of the two bytes in [from, end), or end: sixteen bytes a step (the C library's memchr is a
// byte loop in some run-time libraries, and this one takes both cases of a letter in one pass).
const uint8_t* FindEitherByte(const uint8_t* from, const uint8_t* end, uint8_t a, uint8_t b)
{
#ifdef __SSE2__
    const __m128i wantA = _mm_set1_epi8(static_cast<char>(a));
    const __m128i wantB = _mm_set1_epi8(static_cast<char>(b));
    const auto matches = [&](const uint8_t* at)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_or_si128(_mm_cmpeq_epi8(block, wantA), _mm_cmpeq_epi8(block, wantB));
    };
    // Four blocks a step while nothing is found, which is most of the time.
    for (; end - from >= 64; from += 64)
    {
        const __m128i any = _mm_or_si128(_mm_or_si128(matches(from), matches(from + 16)),
                                         _mm_or_si128(matches(from + 32), matches(from + 48)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
    for (; end - from >= 16; from += 16)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, wantA), _mm_cmpeq_epi8(block, wantB)));
        if (mask != 0)
            return from + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; from < end; ++from)
        if (*from == a || *from == b)
            return from;
    return end;
}

} // namespace

int64_t FindInBuffer(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern, bool caseSensitive,
                     SearchDirection direction)
{
    if (caseSensitive)
        return FindBytes(buffer, length, start, pattern, direction, [](uint8_t a, uint8_t b) { return a == b; });
    return FindBytes(buffer, length, start, pattern, direction,
                     [](uint8_t a, uint8_t b) {
                         return rtl::AsciiLowerCase(static_cast<char>(a)) == rtl::AsciiLowerCase(static_cast<char>(b));
                     });
}

int64_t FindInBufferWithTable(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern,
                              bool caseSensitive, SearchDirection direction, const CaseTable& table)
{
    if (caseSensitive)
        return FindBytes(buffer, length, start, pattern, direction, [](uint8_t a, uint8_t b) { return a == b; });
    return FindBytes(buffer, length, start, pattern, direction,
                     [&table](uint8_t a, uint8_t b) { return table[a] == table[b]; });
}

void BuildCaseFoldTable(CaseTable& table, const CodePageConverter& codePage, bool caseSensitive)
{
    for (int b = 0; b < 256; ++b)
    {
        table[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
        if (caseSensitive || !codePage.toUtf8 || !codePage.fromUtf8)
            continue;
        const char byte = static_cast<char>(b);
        const std::string back = codePage.fromUtf8(rtl::Utf8UpperCase(codePage.toUtf8(std::string_view(&byte, 1))));
        if (!back.empty())
            table[static_cast<size_t>(b)] = static_cast<uint8_t>(back[0]);
    }
}

int64_t BoyerMooreFind(const uint8_t* buffer, int64_t length, std::string_view pattern, const CaseTable& table)
{
    const int64_t m = static_cast<int64_t>(pattern.size());
    if (m == 0 || buffer == nullptr || length < m)
        return -1;
    std::vector<uint8_t> mapped(static_cast<size_t>(m));
    for (int64_t i = 0; i < m; ++i)
        mapped[static_cast<size_t>(i)] = table[static_cast<uint8_t>(pattern[static_cast<size_t>(i)])];
    const std::vector<uint8_t> reversed(mapped.rbegin(), mapped.rend());

    // 1-based positions; 0 means the byte is not in the pattern before its last position.
    std::array<int64_t, 256> badCharacter{};
    for (int64_t p = m - 1; p >= 1; --p)
        if (badCharacter[mapped[static_cast<size_t>(p - 1)]] == 0)
            badCharacter[mapped[static_cast<size_t>(p - 1)]] = p;

    const std::vector<int64_t> prefix = PrefixFunction(mapped);
    const std::vector<int64_t> reversePrefix = PrefixFunction(reversed);
    std::vector<int64_t> goodSuffix(static_cast<size_t>(m) + 1, m - prefix[static_cast<size_t>(m)]);
    for (int64_t l = 1; l <= m; ++l)
    {
        const int64_t j = m - reversePrefix[static_cast<size_t>(l)];
        goodSuffix[static_cast<size_t>(j)] =
            std::min(goodSuffix[static_cast<size_t>(j)], l - reversePrefix[static_cast<size_t>(l)]);
    }

    for (int64_t s = 0; s <= length - m;)
    {
        int64_t position = m; // 1-based position in the pattern
        while (position >= 1 && table[buffer[s + position - 1]] == mapped[static_cast<size_t>(position - 1)])
            --position;
        if (position == 0)
            return s;
        if (position == m)
            s += m - badCharacter[table[buffer[s + m - 1]]];
        else
            s += goodSuffix[static_cast<size_t>(position)];
    }
    return -1;
}

int64_t FindThroughCaseTable(const uint8_t* buffer, int64_t length, std::string_view pattern, const CaseTable& table)
{
    const auto m = static_cast<int64_t>(pattern.size());
    if (m == 0 || buffer == nullptr || length < m)
        return -1;
    // The anchor: the rarest pattern byte that stands for at most two bytes of the text.
    int64_t anchor = -1;
    std::array<uint8_t, 2> anchorBytes{};
    int anchorScore = 1000;
    for (int64_t i = 0; i < std::min<int64_t>(m, 64); ++i)
    {
        const uint8_t folded = table[static_cast<uint8_t>(pattern[static_cast<size_t>(i)])];
        std::array<uint8_t, 2> bytes{};
        int count = 0;
        for (int b = 0; b < 256 && count <= 2; ++b)
            if (table[static_cast<size_t>(b)] == folded)
            {
                if (count < 2)
                    bytes[static_cast<size_t>(count)] = static_cast<uint8_t>(b);
                ++count;
            }
        if (count == 0 || count > 2)
            continue;
        if (count == 1)
            bytes[1] = bytes[0];
        const int score = bytes[0] < 0x80 ? ByteCommonness(rtl::AsciiLowerCase(static_cast<char>(bytes[0]))) : 10;
        if (score < anchorScore)
        {
            anchorScore = score;
            anchor = i;
            anchorBytes = bytes;
        }
    }
    if (anchor < 0)
        return BoyerMooreFind(buffer, length, pattern, table);

    const uint8_t* const end = buffer + length - m + anchor + 1; // past the last place of the anchor
    for (const uint8_t* candidate = FindEitherByte(buffer + anchor, end, anchorBytes[0], anchorBytes[1]);
         candidate != end; candidate = FindEitherByte(candidate + 1, end, anchorBytes[0], anchorBytes[1]))
    {
        const uint8_t* at = candidate - anchor;
        int64_t i = 0;
        while (i < m && table[at[i]] == table[static_cast<uint8_t>(pattern[static_cast<size_t>(i)])])
            ++i;
        if (i == m)
            return at - buffer;
    }
    return -1;
}

namespace
{

// For every code point, the characters other than itself whose lower-cased form holds it: 'K' and the
// Kelvin sign for 'k', U+0130 for 'i' and U+0307. Worked out once, from the same lowering the search uses.
const std::unordered_map<char32_t, std::vector<char32_t>>& CharactersLoweringTo()
{
    static const std::unordered_map<char32_t, std::vector<char32_t>> s_map = []
    {
        std::unordered_map<char32_t, std::vector<char32_t>> map;
        std::string bytes;
        std::string lowered;
        for (char32_t c = 'A'; c <= 'Z'; ++c)
            map[c + 0x20].push_back(c);
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c)
        {
            // A character whose simple lower case is itself has no other full one (the special cases of
            // full lowering, U+0130 and the final sigma, all have a simple one too).
            if ((c >= 0xD800 && c <= 0xDFFF) || rtl::ToLower(c) == c)
                continue;
            bytes.clear();
            rtl::AppendUtf8(bytes, c);
            lowered.clear();
            AppendLoweredCharacter(lowered, bytes, c);
            for (size_t i = 0; i < lowered.size();)
            {
                const rtl::DecodedCodePoint part = rtl::DecodeUtf8(std::string_view(lowered).substr(i));
                std::vector<char32_t>& sources = map[part.codePoint];
                if (part.codePoint != c && std::find(sources.begin(), sources.end(), c) == sources.end())
                    sources.push_back(c);
                i += part.length;
            }
        }
        return map;
    }();
    return s_map;
}

// How a caseless UTF-8 search finds its candidates: the text is scanned for the last byte of every form
// (at most four different ones) that one character of the needle, its anchor, can take in the text.
struct Utf8Anchor
{
    struct Form
    {
        std::string bytes;
        bool lowersToAnchor = false; // lowers to the anchor alone, not to a longer text holding it
    };
    size_t offset = 0; // in the lowered needle
    std::string lowered;
    std::vector<Form> forms;
    uint8_t lastBytes[4]{};
    size_t lastByteCount = 0;
};

// How often a character of the needle begins a candidate; the rarest is the anchor. Letters beyond
// ASCII are rarer than any ASCII letter in the texts that hold them beside ASCII.
int AnchorCommonness(char32_t codePoint)
{
    return codePoint < 0x80 ? ByteCommonness(static_cast<char>(codePoint)) : 30;
}

// False where no character of the needle can anchor (each takes too many forms).
bool ChooseUtf8Anchor(std::string_view needle, Utf8Anchor& anchor)
{
    int best = 1000;
    for (size_t i = 0; i < needle.size();)
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(needle.substr(i));
        Utf8Anchor candidate;
        candidate.offset = i;
        candidate.lowered = std::string(needle.substr(i, decoded.length));
        std::vector<char32_t> sources{decoded.codePoint};
        if (const auto found = CharactersLoweringTo().find(decoded.codePoint); found != CharactersLoweringTo().end())
            sources.insert(sources.end(), found->second.begin(), found->second.end());
        bool fits = decoded.valid;
        for (const char32_t source : sources)
        {
            Utf8Anchor::Form form;
            rtl::AppendUtf8(form.bytes, source);
            std::string lowered;
            if (source < 0x80)
                lowered = rtl::AsciiLowerCase(static_cast<char>(source));
            else
                AppendLoweredCharacter(lowered, form.bytes, source);
            form.lowersToAnchor = lowered == candidate.lowered;
            const auto last = static_cast<uint8_t>(form.bytes.back());
            if (std::find(candidate.lastBytes, candidate.lastBytes + candidate.lastByteCount, last) ==
                candidate.lastBytes + candidate.lastByteCount)
            {
                if (candidate.lastByteCount == 4)
                    fits = false;
                else
                    candidate.lastBytes[candidate.lastByteCount++] = last;
            }
            candidate.forms.push_back(std::move(form));
        }
        const int score = AnchorCommonness(decoded.codePoint);
        if (fits && score < best)
        {
            best = score;
            anchor = std::move(candidate);
        }
        i += decoded.length;
    }
    return best < 1000;
}

// The first offset in [from, to) whose byte is one of `values` (one to four); `to` when there is none.
int64_t FindAnyByteOf(const uint8_t* buffer, int64_t from, int64_t to, const uint8_t (&values)[4], size_t count)
{
    int64_t i = from;
#if defined(__SSE2__)
    __m128i wanted[4];
    for (size_t k = 0; k < 4; ++k)
        wanted[k] = _mm_set1_epi8(static_cast<char>(values[std::min(k, count - 1)]));
    const auto matches = [&](int64_t at)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + at));
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, wanted[0]), _mm_cmpeq_epi8(block, wanted[1])),
                            _mm_or_si128(_mm_cmpeq_epi8(block, wanted[2]), _mm_cmpeq_epi8(block, wanted[3])));
    };
    // Four blocks a step while nothing is found, which is most of the time.
    for (; i + 64 <= to; i += 64)
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(matches(i), matches(i + 16)),
                                           _mm_or_si128(matches(i + 32), matches(i + 48)))) != 0)
            break;
    for (; i + 16 <= to; i += 16)
        if (const int hits = _mm_movemask_epi8(matches(i)); hits != 0)
            return i + __builtin_ctz(static_cast<unsigned>(hits));
#endif
    for (; i < to; ++i)
        if (std::find(values, values + count, buffer[i]) != values + count)
            return i;
    return to;
}

// One character of the text lowered: its bytes [at, at + length) and its lowered form (a view into a
// table, or into `scratch`); false for bytes that begin no valid character (they lower to the mark,
// which the needle here never holds).
bool LowerCharacterAt(const uint8_t* buffer, int64_t at, int64_t end, int64_t& characterLength, std::string& scratch,
                      std::string_view& lowered)
{
    const std::string_view bytes(reinterpret_cast<const char*>(buffer + at),
                                 static_cast<size_t>(std::min<int64_t>(end - at, 4)));
    const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(bytes);
    if (!decoded.valid)
        return false;
    characterLength = static_cast<int64_t>(decoded.length);
    if (decoded.codePoint < kLoweredTableSize)
        lowered = LoweredTwoByteCharacters()[decoded.codePoint];
    else
    {
        scratch.clear();
        AppendLoweredCharacter(scratch, bytes.substr(0, decoded.length), decoded.codePoint);
        lowered = scratch;
    }
    return true;
}

enum class Verdict
{
    Match,
    NoMatch,
    Unsure, // the text lowers to more than one character about the anchor: lower a window to tell
};

// Whether the needle matches with its anchor on the character at `at` (a form that lowers to the anchor
// alone), comparing one lowered character at a time outwards (ASCII byte by byte); `matchStart` where the
// match begins.
Verdict CompareAroundAnchor(const uint8_t* buffer, int64_t length, int64_t at, int64_t formLength,
                            std::string_view needle, const Utf8Anchor& anchor, int64_t& matchStart)
{
    std::string scratch;
    std::string_view lowered;
    // After the anchor: each character's lowered form must go on with the needle; the needle may end inside
    // the last one.
    std::string_view rest = needle.substr(anchor.offset + anchor.lowered.size());
    for (int64_t position = at + formLength; !rest.empty();)
    {
        if (position >= length)
            return Verdict::NoMatch;
        if (buffer[position] < 0x80)
        {
            if (rtl::AsciiLowerCase(static_cast<char>(buffer[position])) != rest.front())
                return Verdict::NoMatch;
            rest.remove_prefix(1);
            ++position;
            continue;
        }
        int64_t characterLength = 0;
        if (!LowerCharacterAt(buffer, position, length, characterLength, scratch, lowered))
            return Verdict::NoMatch;
        if (lowered.size() >= rest.size())
        {
            if (lowered.substr(0, rest.size()) != rest)
                return Verdict::NoMatch;
            break;
        }
        if (rest.substr(0, lowered.size()) != lowered)
            return Verdict::NoMatch;
        rest.remove_prefix(lowered.size());
        position += characterLength;
    }
    // Before it, back character by character; the needle may begin inside the first one.
    std::string_view head = needle.substr(0, anchor.offset);
    int64_t position = at;
    while (!head.empty())
    {
        if (position == 0)
            return Verdict::NoMatch;
        if (buffer[position - 1] < 0x80)
        {
            if (rtl::AsciiLowerCase(static_cast<char>(buffer[position - 1])) != head.back())
                return Verdict::NoMatch;
            head.remove_suffix(1);
            --position;
            continue;
        }
        int64_t begin = position - 1;
        while (begin > 0 && position - begin < 4 && (buffer[begin] & 0xC0) == 0x80)
            --begin;
        int64_t characterLength = 0;
        // A byte that ends no valid character is the mark, which the needle does not hold.
        if (!LowerCharacterAt(buffer, begin, position, characterLength, scratch, lowered) ||
            begin + characterLength != position)
            return Verdict::NoMatch;
        if (lowered.size() >= head.size())
        {
            if (lowered.substr(lowered.size() - head.size()) != head)
                return Verdict::NoMatch;
            position = begin;
            break;
        }
        if (head.substr(head.size() - lowered.size()) != lowered)
            return Verdict::NoMatch;
        head.remove_suffix(lowered.size());
        position = begin;
    }
    matchStart = position;
    return Verdict::Match;
}

// Forwards from `start`, the first match of the lowered needle, lowering the text only about the
// characters that can stand for the needle's anchor: what grep's speed asks of a text with a letter
// beyond ASCII on every line.
int64_t FindByAnchor(const uint8_t* buffer, int64_t length, int64_t start, std::string_view needle,
                     const Utf8Anchor& anchor, LoweredText& lowered)
{
    // A match takes at most three bytes of text for a byte of the lowered needle.
    const int64_t reach = 3 * static_cast<int64_t>(needle.size()) + 4;
    const auto isContinuation = [buffer](int64_t at) { return (buffer[at] & 0xC0) == 0x80; };
    const size_t next = anchor.offset + anchor.lowered.size();
    for (int64_t position = std::max<int64_t>(start, 0); position < length;)
    {
        const int64_t last = FindAnyByteOf(buffer, position, length, anchor.lastBytes, anchor.lastByteCount);
        if (last == length)
            return -1;
        position = last + 1;
        for (const Utf8Anchor::Form& form : anchor.forms)
        {
            const auto formLength = static_cast<int64_t>(form.bytes.size());
            const int64_t at = last + 1 - formLength;
            if (at < start || at < 0 || std::memcmp(buffer + at, form.bytes.data(), form.bytes.size()) != 0)
                continue;
            // Most candidates fail on the next byte already, where it is ASCII.
            if (form.lowersToAnchor && next < needle.size() && last + 1 < length && buffer[last + 1] < 0x80 &&
                rtl::AsciiLowerCase(static_cast<char>(buffer[last + 1])) != needle[next])
                continue;
            int64_t matchStart = -1;
            const Verdict verdict =
                form.lowersToAnchor ? CompareAroundAnchor(buffer, length, at, formLength, needle, anchor, matchStart)
                                    : Verdict::Unsure;
            if (verdict == Verdict::Match && matchStart >= start)
                return matchStart;
            if (verdict != Verdict::Unsure)
                continue;
            // Lowered whole about the candidate, widened to whole characters; only a match whose anchor
            // lies on this candidate counts, so that the first match is still found first.
            int64_t from = std::max<int64_t>(0, at - reach);
            int64_t to = std::min(length, at + formLength + reach);
            for (int k = 0; k < 3 && from > 0 && isContinuation(from); ++k)
                --from;
            for (int k = 0; k < 3 && to < length && isContinuation(to); ++k)
                ++to;
            LowerUtf8(std::string_view(reinterpret_cast<const char*>(buffer + from), static_cast<size_t>(to - from)),
                      from, lowered);
            for (size_t hit = lowered.text.find(needle); hit != std::string::npos;
                 hit = lowered.text.find(needle, hit + 1))
                if (lowered.source[hit] >= start && lowered.source[hit + anchor.offset] == at)
                    return lowered.source[hit];
        }
    }
    return -1;
}

// `shortcut`: forwards, only the places where a match can begin are lowered (below); without it every
// window is lowered whole, the long way the shortcut is checked against.
int64_t FindMultiByte(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern,
                      SearchDirection direction, bool shortcut)
{
    if (pattern.empty() || buffer == nullptr || length <= 0)
        return -1;
    LoweredText loweredPattern;
    LowerUtf8(pattern, 0, loweredPattern);
    const std::string_view needle = loweredPattern.text;
    // A match in the text may be up to three times as long as the lower-cased pattern (one byte
    // letters whose capitals take three), so windows overlap by that much.
    const int64_t overlap = 3 * static_cast<int64_t>(needle.size());
    const int64_t window = std::max(kWindowBytes, 2 * overlap);
    // Lower-casing may shorten the text, so every non-empty rest is searched.
    constexpr int64_t minimum = 1;

    LoweredText lowered;
    const auto isContinuation = [buffer](int64_t at) { return (buffer[at] & 0xC0) == 0x80; };
    const auto search = [&](int64_t windowStart, int64_t windowLength, bool backward) -> int64_t
    {
        // Forwards, a window that begins or ends inside a character is widened to the whole
        // character (at most three bytes each way), so that its pieces never count as invalid bytes a
        // pattern could match; a hit must still start inside the window proper.
        int64_t from = windowStart;
        int64_t to = windowStart + windowLength;
        if (!backward)
        {
            while (from > 0 && windowStart - from < 3 && isContinuation(from))
                --from;
            while (to < length && to - (windowStart + windowLength) < 3 && isContinuation(to))
                ++to;
        }
        LowerUtf8(std::string_view(reinterpret_cast<const char*>(buffer + from), static_cast<size_t>(to - from)), from,
                  lowered);
        if (backward)
        {
            const size_t at = lowered.text.rfind(needle);
            return at == std::string::npos ? -1 : lowered.source[at];
        }
        const size_t first = static_cast<size_t>(
            std::lower_bound(lowered.source.begin(), lowered.source.end(), windowStart) - lowered.source.begin());
        const size_t at = lowered.text.find(needle, first);
        return at == std::string::npos ? -1 : lowered.source[at];
    };
    // The mark of invalid bytes stands for many texts, so a needle that holds one is searched the long way.
    if (!shortcut || direction == SearchDirection::Backward || needle.find(kInvalidByteMark) != std::string_view::npos)
        return SearchWindows(length, start, window, overlap, minimum, direction, search);
    // The find commands search one needle again and again (every next hit): its anchor is kept.
    struct TAnchorTag;
    struct KnownAnchor
    {
        std::string needle;
        Utf8Anchor anchor;
        bool found = false;
    };
    KnownAnchor& known = rtl::ThreadOwned<KnownAnchor, TAnchorTag>();
    if (known.needle != needle || known.anchor.lowered.empty())
    {
        known.needle = std::string(needle);
        known.found = ChooseUtf8Anchor(needle, known.anchor);
    }
    if (!known.found)
        return SearchWindows(length, start, window, overlap, minimum, direction, search);
    return FindByAnchor(buffer, length, start, needle, known.anchor, lowered);
}

} // namespace

int64_t FindInMultiByteText(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern,
                            SearchDirection direction)
{
    return FindMultiByte(buffer, length, start, pattern, direction, true);
}

int64_t FindInMultiByteTextWindowed(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern,
                                    SearchDirection direction)
{
    return FindMultiByte(buffer, length, start, pattern, direction, false);
}

int64_t FindInUtf16Text(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern,
                        SearchDirection direction, ByteOrder order)
{
    const int64_t patternUnits = static_cast<int64_t>(pattern.size()) / 2;
    if (patternUnits == 0 || buffer == nullptr || length < 2)
        return -1;
    const std::u16string needle = ReadUnits(reinterpret_cast<const uint8_t*>(pattern.data()), patternUnits, order);
    const int64_t overlap = 2 * patternUnits;
    const int64_t window = std::max(kWindowBytes, 2 * overlap);

    // Only whole units count: forwards the start rounds up to even, backwards the end down.
    length &= ~int64_t{1};
    start = direction == SearchDirection::Forward ? (std::max<int64_t>(start, 0) + 1) & ~int64_t{1}
                                                  : std::min(start, length) & ~int64_t{1};
    const auto search = [&](int64_t windowStart, int64_t windowLength, bool backward) -> int64_t
    {
        const std::u16string units = ReadUnits(buffer + windowStart, windowLength / 2, order);
        const size_t at = backward ? units.rfind(needle) : units.find(needle);
        return at == std::u16string::npos ? -1 : windowStart + 2 * static_cast<int64_t>(at);
    };
    const std::vector<uint16_t>& firsts = UnitsLoweringTo(needle.front());
    if (direction == SearchDirection::Backward || firsts.empty() || firsts.size() > 4)
        return SearchWindows(length, start, window, overlap, overlap, direction, search);
    // Windows are read only from a unit that lowers to the needle's first on.
    uint16_t raw[4];
    for (size_t k = 0; k < firsts.size(); ++k)
    {
        const uint8_t bytes[2] = {static_cast<uint8_t>(order == ByteOrder::LittleEndian ? firsts[k] : firsts[k] >> 8),
                                  static_cast<uint8_t>(order == ByteOrder::LittleEndian ? firsts[k] >> 8 : firsts[k])};
        std::memcpy(&raw[k], bytes, 2);
    }
    const int64_t units = length / 2;
    for (int64_t position = start; length - position >= overlap;)
    {
        const int64_t candidate = 2 * FindUnitOf(buffer, position / 2, units, raw, firsts.size());
        if (length - candidate < overlap)
            return -1;
        bool done = false;
        const int64_t hit = SearchWindowFrom(search, candidate, window, overlap, length, position, done);
        if (done)
            return hit;
    }
    return -1;
}

} // namespace foundation
