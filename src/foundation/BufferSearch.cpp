#include "foundation/BufferSearch.h"

#include "foundation/UnicodeUtils.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>
#include <vector>

namespace foundation
{

namespace
{

// The windowed searches convert no more than this at a time (more only for a longer pattern).
constexpr int64_t kWindowBytes = 4096;
constexpr char kInvalidByteMark = 0x1A;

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

int64_t FindLoweredWindows(const uint8_t* buffer, int64_t length, int64_t start, std::string_view needle,
                           SearchDirection direction);
bool IsPlainAsciiNeedle(std::string_view needle);
int64_t FindAsciiNeedle(const uint8_t* buffer, int64_t length, int64_t start, std::string_view needle);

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

int64_t FindMultiByte(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern,
                      SearchDirection direction, bool shortcut)
{
    if (pattern.empty() || buffer == nullptr || length <= 0)
        return -1;
    LoweredText loweredPattern;
    LowerUtf8(pattern, 0, loweredPattern);
    if (shortcut && direction == SearchDirection::Forward && IsPlainAsciiNeedle(loweredPattern.text))
        return FindAsciiNeedle(buffer, length, std::max<int64_t>(start, 0), loweredPattern.text);
    return FindLoweredWindows(buffer, length, start, loweredPattern.text, direction);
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

namespace
{

int64_t FindLoweredWindows(const uint8_t* buffer, int64_t length, int64_t start, std::string_view needle,
                           SearchDirection direction)
{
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
    return SearchWindows(length, start, window, overlap, minimum, direction, search);
}

// A needle that lower-casing left all ASCII, without the mark of invalid bytes: in the text only ASCII
// letters can make it, and the few characters whose lower-case form holds one.
bool IsPlainAsciiNeedle(std::string_view needle)
{
    return std::all_of(needle.begin(), needle.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != kInvalidByteMark; });
}

// The characters beyond ASCII whose lower-case form holds an ASCII letter (a test checks every code
// point against the case table): U+0130, "i" and a combining dot, and U+212A KELVIN SIGN, "k".
struct AsciiLoweringCharacter
{
    std::string_view bytes;
    char letter;
};
constexpr AsciiLoweringCharacter kAsciiLoweringCharacters[] = {{"\xC4\xB0", 'i'}, {"\xE2\x84\xAA", 'k'}};

const CaseTable& AsciiLowerTable()
{
    static const CaseTable s_table = []
    {
        CaseTable table{};
        for (int b = 0; b < 256; ++b)
            table[static_cast<size_t>(b)] = static_cast<uint8_t>(rtl::AsciiLowerCase(static_cast<char>(b)));
        return table;
    }();
    return s_table;
}

// The first hit at or after `start` of an all-ASCII lower-case needle among ASCII bytes of either case,
// wholly inside [start, end).
int64_t FindAsciiCaseless(const uint8_t* buffer, int64_t start, int64_t end, std::string_view needle)
{
    const int64_t hit = FindThroughCaseTable(buffer + start, end - start, needle, AsciiLowerTable());
    return hit < 0 ? -1 : start + hit;
}

// The plain ASCII needle through the text: between the characters that lower-case to one of its letters
// the text's ASCII bytes alone can make a hit, so only around those the text is lowered.
int64_t FindAsciiNeedle(const uint8_t* buffer, int64_t length, int64_t start, std::string_view needle)
{
    std::vector<std::string_view> special;
    for (const AsciiLoweringCharacter& character : kAsciiLoweringCharacters)
        if (needle.find(character.letter) != std::string_view::npos)
            special.push_back(character.bytes);
    static_assert(std::size(kAsciiLoweringCharacters) <= 2, "one pass finds the lead bytes of two");
    const uint8_t leadA = special.empty() ? 0 : static_cast<uint8_t>(special.front()[0]);
    const uint8_t leadB = special.empty() ? 0 : static_cast<uint8_t>(special.back()[0]);
    // The next of those characters at or after `from`: its offset and length, or the end.
    const auto nextSpecial = [&](int64_t from, int64_t& foundLength) -> int64_t
    {
        const uint8_t* const end = buffer + length;
        for (const uint8_t* at = special.empty() ? end : FindEitherByte(buffer + from, end, leadA, leadB); at != end;
             at = FindEitherByte(at + 1, end, leadA, leadB))
            for (const std::string_view bytes : special)
                if (static_cast<size_t>(end - at) >= bytes.size() && std::memcmp(at, bytes.data(), bytes.size()) == 0)
                {
                    foundLength = static_cast<int64_t>(bytes.size());
                    return at - buffer;
                }
        return length;
    };
    const int64_t reach = 3 * static_cast<int64_t>(needle.size());
    for (int64_t position = start; position < length;)
    {
        int64_t foundLength = 0;
        const int64_t found = nextSpecial(position, foundLength);
        if (const int64_t hit = FindAsciiCaseless(buffer, position, found, needle); hit >= 0)
            return hit;
        if (found == length)
            return -1;
        // A hit with that character in it lies within its reach on both sides.
        const int64_t from = std::max(start, found - reach);
        const int64_t to = std::min(length, found + foundLength + reach);
        if (const int64_t hit = FindLoweredWindows(buffer, to, from, needle, SearchDirection::Forward); hit >= 0)
            return hit;
        position = found + foundLength;
    }
    return -1;
}

} // namespace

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
    return SearchWindows(length, start, window, overlap, overlap, direction, search);
}

} // namespace foundation
