/*
 * Orders two UTF-8 texts and answers -1, 0 or 1. The entry point checks the case mode, then picks
 * a byte comparison, the locale function or the natural comparer. The natural comparer takes over
 * when digits or punctuation need special treatment and the locale function is absent, gives no
 * answer or is ruled out by byte mode. It cuts both texts into runs of one byte class and walks
 * them in step until a run or a class differs.
 */
#include "foundation/TextCompare.h"

#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace foundation
{

namespace
{

int Sign(int value)
{
    // Comparison functions promise only the sign of their result, so it is reduced to -1, 0 or 1
    // here.
    return (value > 0) - (value < 0);
}

template <typename T> int Order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::u16string ToUtf16Units(std::string_view text)
{
    std::u16string units;
    units.reserve(text.size());
    while (!text.empty())
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text);
        const char32_t c = decoded.codePoint;
        if (c >= 0x10000)
        {
            // The 20 bits left after subtracting 0x10000 are split in two tens: U+1F600 leaves
            // 0xF600, which gives 0xD83D and 0xDE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        else
        {
            units.push_back(static_cast<char16_t>(c));
        }
        text.remove_prefix(decoded.length);
    }
    return units;
}

// Differs from byte order above U+FFFF: U+1F600 starts with unit 0xD83D and so sorts before
// U+FF5E, while its UTF-8 bytes sort after it.
int CompareUtf16Units(std::string_view a, std::string_view b)
{
    return Order(ToUtf16Units(a), ToUtf16Units(b));
}

int CompareBytes(std::string_view a, std::string_view b)
{
    return Sign(a.compare(b));
}

// Where the system has no answer: code points, case-folded when asked.
int CompareLocale(std::string_view a, std::string_view b, bool ignoreCase, LocaleCompareFunction locale)
{
    if (locale != nullptr)
        if (const std::optional<int> result = locale(a, b, CollationOptions{ignoreCase, false, false}))
            return Sign(*result);
    if (!ignoreCase)
        return CompareBytes(a, b);
    return CompareBytes(rtl::Utf8LowerCase(a), rtl::Utf8LowerCase(b));
}

// The order of the values matters: when two texts reach different classes after equal runs, the
// smaller value sorts first. End is lowest, so a text that stops there precedes the one that goes
// on.
enum class ByteClass
{
    End,
    Digit,
    Special,
    Other,
};

struct NaturalComparer
{
    std::string_view a;
    std::string_view b;
    bool natural;
    bool special;
    CaseSensitivity mode;
    LocaleCompareFunction locale;

    // Bytes from 0x80 up are Other, so a run boundary never falls inside a valid multi-byte
    // character. With a flag off, its class is not produced and those bytes join the Other runs.
    ByteClass ClassAt(std::string_view text, size_t i) const
    {
        if (i >= text.size())
            return ByteClass::End;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (natural && c >= '0' && c <= '9')
            return ByteClass::Digit;
        const bool punctuation = (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
                                 (c >= 0x7B && c <= 0x7E);
        if (special && punctuation)
            return ByteClass::Special;
        return ByteClass::Other;
    }

    size_t RunLength(std::string_view text, size_t i, ByteClass kind) const
    {
        size_t end = i;
        while (end < text.size() && ClassAt(text, end) == kind)
            ++end;
        return end - i;
    }

    // Compares digit runs of unlimited length without converting them, so nothing can overflow.
    // After the leading zeros go, the longer run is the larger number: "9" comes before "10".
    // "007" and "7" are equal, and a run of zeros becomes empty, where min turns npos into the
    // size.
    static int CompareNumbers(std::string_view x, std::string_view y)
    {
        x.remove_prefix(std::min(x.find_first_not_of('0'), x.size()));
        y.remove_prefix(std::min(y.find_first_not_of('0'), y.size()));
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        return CompareBytes(x, y);
    }

    int CompareOther(std::string_view x, std::string_view y) const
    {
        if (mode == CaseSensitivity::ByteValues)
            return CompareUtf16Units(x, y);
        return CompareLocale(x, y, mode == CaseSensitivity::IgnoreCase, locale);
    }

    int Run() const
    {
        // An empty text has no first run to compare; code units put it before every other text.
        if (a.empty() || b.empty())
            return CompareUtf16Units(a, b);
        ByteClass classA = ClassAt(a, 0);
        ByteClass classB = ClassAt(b, 0);
        // Leading punctuation wins over a digit or letter before the run loop starts, where the
        // class order alone would put Digit ahead of Special.
        if ((classA == ByteClass::Special) != (classB == ByteClass::Special))
            return classA == ByteClass::Special ? -1 : 1;

        size_t i = 0;
        size_t j = 0;
        bool first = true;
        for (;;)
        {
            size_t lengthA = RunLength(a, i, classA);
            size_t lengthB = RunLength(b, j, classB);
            ByteClass kind = classA;
            // Punctuation is compared over the shorter length only. For "!!" against "!a" the
            // first "!" is equal, then Special meets Other and the first text sorts first.
            if (classA == ByteClass::Special)
                lengthA = lengthB = std::min(lengthA, lengthB);
            else if (first && classA != classB)
                kind = ByteClass::Other; // a number against a word at the start compares as words

            const std::string_view runA = a.substr(i, lengthA);
            const std::string_view runB = b.substr(j, lengthB);
            int result = 0;
            if (kind == ByteClass::Digit)
                result = CompareNumbers(runA, runB);
            else if (kind == ByteClass::Special)
                result = CompareBytes(runA, runB);
            else
                result = CompareOther(runA, runB);
            if (result != 0)
                return result;

            // Past this point both classes are equal at the top of the loop, so only the first
            // round can pair a number with a word.
            i += lengthA;
            j += lengthB;
            first = false;
            classA = ClassAt(a, i);
            classB = ClassAt(b, j);
            if (classA == ByteClass::End && classB == ByteClass::End)
                return 0;
            if (classA != classB)
                return classA < classB ? -1 : 1;
        }
    }
};

} // namespace

int CompareTextByOptions(std::string_view a, std::string_view b, bool natural, bool special, CaseSensitivity mode,
                         LocaleCompareFunction locale)
{
    // An enum can hold a value outside its named ones through a cast, so this is checked before
    // the mode is used.
    if (mode != CaseSensitivity::IgnoreCase && mode != CaseSensitivity::RespectCase &&
        mode != CaseSensitivity::ByteValues)
        throw std::invalid_argument("Invalid CaseSensitivity parameter");
    const bool ignoreCase = mode == CaseSensitivity::IgnoreCase;
    if (!natural && !special)
    {
        if (mode == CaseSensitivity::ByteValues)
            return CompareBytes(a, b);
        return CompareLocale(a, b, ignoreCase, locale);
    }
    // The locale function gets the whole texts with all options first. If it gives no answer, the
    // comparer below calls it again for single word runs, without the digit and punctuation
    // options.
    if (mode != CaseSensitivity::ByteValues && locale != nullptr)
        if (const std::optional<int> result = locale(a, b, CollationOptions{ignoreCase, natural, special}))
            return Sign(*result);
    return NaturalComparer{a, b, natural, special, mode, locale}.Run();
}

} // namespace foundation
