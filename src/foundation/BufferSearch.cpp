#include "foundation/BufferSearch.h"

#include "foundation/UnicodeUtils.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/ThreadOwned.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <cstring>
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

// The first offset in [from, to) whose byte is `a` or `b`, or with `high` any byte from 0x80 on; `to` when
// there is none. Sixteen bytes a step where the processor has SSE2 (every x86-64 has).
int64_t FindByteOf(const uint8_t* buffer, int64_t from, int64_t to, uint8_t a, uint8_t b, bool high)
{
    int64_t i = from;
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi8(static_cast<char>(a));
    const __m128i wantB = _mm_set1_epi8(static_cast<char>(b));
    const int highMask = high ? 0xFFFF : 0;
    for (; i + 16 <= to; i += 16)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + i));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, wantA), _mm_cmpeq_epi8(block, wantB))) |
                         (_mm_movemask_epi8(block) & highMask);
        if (hits != 0)
            return i + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    for (; i < to; ++i)
        if (buffer[i] == a || buffer[i] == b || (high && buffer[i] >= 0x80))
            return i;
    return to;
}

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
        else if (decoded.codePoint < kLoweredTableSize)
            out.text += LoweredTwoByteCharacters()[decoded.codePoint];
        else
            out.text += rtl::Utf8LowerCase(text.substr(i, decoded.length));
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

// Whether the lowered `needle` begins at `at` of ASCII text: 1 it does, 0 it does not, -1 the text leaves
// ASCII before the needle is compared through.
int AsciiMatchAt(const uint8_t* buffer, int64_t length, int64_t at, std::string_view needle)
{
    for (size_t i = 0; i < needle.size(); ++i)
    {
        if (at + static_cast<int64_t>(i) >= length)
            return 0;
        const uint8_t byte = buffer[at + static_cast<int64_t>(i)];
        if (byte >= 0x80)
            return -1;
        if (rtl::AsciiLowerCase(static_cast<char>(byte)) != needle[i])
            return 0;
    }
    return 1;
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
    if (!shortcut)
        return SearchWindows(length, start, window, overlap, minimum, direction, search);
    const uint8_t first = static_cast<uint8_t>(needle.front());
    if (direction == SearchDirection::Backward || first == static_cast<uint8_t>(kInvalidByteMark))
        return SearchWindows(length, start, window, overlap, minimum, direction, search);
    // An ASCII byte lowers only to itself or its small letter, so a match can begin only at the needle's
    // first byte in either case or at a character beyond ASCII (the Kelvin sign lowers to "k"): windows
    // are lowered only from such a place on.
    const uint8_t upper = static_cast<uint8_t>(rtl::AsciiUpperCase(static_cast<char>(first)));
    const bool ascii = first < 0x80;
    for (int64_t position = std::max<int64_t>(start, 0); position < length;)
    {
        const int64_t candidate = ascii ? FindByteOf(buffer, position, length, first, upper, true)
                                        : FindByteOf(buffer, position, length, 0x80, 0x80, true);
        if (candidate == length)
            return -1;
        if (buffer[candidate] < 0x80)
        {
            // ASCII text lowers byte for byte: the needle is compared in place until the text leaves ASCII.
            const int verdict = AsciiMatchAt(buffer, length, candidate, needle);
            if (verdict > 0)
                return candidate;
            if (verdict == 0)
            {
                position = candidate + 1;
                continue;
            }
        }
        bool done = false;
        const int64_t hit = SearchWindowFrom(search, candidate, window, overlap, length, position, done);
        if (done)
            return hit;
    }
    return -1;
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
