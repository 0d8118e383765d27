// The system's sort keys: LCMapStringEx under the user's default locale, with the flags that the
// text comparison gives CompareStringW. Plain ASCII names, nearly every name a listing has, are keyed
// from a table of the system's own weights for each character, learnt once per set of flags and
// checked against the system for every pair of those characters: one call costs about a microsecond
// under Wine, and a folder of 100,000 files made 100,000 of them.
#include "fileviews/SortKeys.h"
#include "platform/rtl/ThreadOwned.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace fileviews
{

namespace
{

bool IsAscii(std::string_view text) noexcept
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text as UTF-16 in a buffer kept for the thread: ASCII, the usual file name, is widened as it
// stands; anything else goes through the converter the text comparison uses.
const std::wstring& Widened(std::string_view text)
{
    struct TWideTag;
    std::wstring& t_wide = rtl::ThreadOwned<std::wstring, TWideTag>();
    if (IsAscii(text))
        t_wide.assign(text.begin(), text.end());
    else
        t_wide = rtl::Utf8ToWide(text);
    return t_wide;
}

DWORD SortKeyFlags(foundation::CollationOptions options) noexcept
{
    DWORD flags = LCMAP_SORTKEY;
    if (options.ignoreCase)
        flags |= NORM_IGNORECASE;
    if (options.digitsAsNumbers)
        flags |= SORT_DIGITSASNUMBERS;
    if (options.stringSort)
        flags |= SORT_STRINGSORT;
    return flags;
}

// The system's key of a UTF-16 text, appended without its closing zero byte.
bool AppendKeyOfWide(std::wstring_view wide, DWORD flags, std::string& keys)
{
    const size_t start = keys.size();
    const auto map = [&](int room)
    {
        return ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), static_cast<int>(wide.size()),
                               room ? reinterpret_cast<LPWSTR>(keys.data() + start) : nullptr, room, nullptr, nullptr,
                               0);
    };
    // A key takes a few bytes a character: try room that usually fits before asking for the size.
    int room = static_cast<int>(wide.size() * 6 + 16);
    keys.resize(start + static_cast<size_t>(room));
    int length = map(room);
    if (length == 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER)
    {
        room = map(0);
        if (room > 0)
        {
            keys.resize(start + static_cast<size_t>(room));
            length = map(room);
        }
    }
    if (length <= 0)
    {
        keys.resize(start);
        return false;
    }
    // The key ends in a zero byte, which compares below every other byte: dropping it keeps the order.
    keys.resize(start + static_cast<size_t>(length) - 1);
    return true;
}

// The key of an ASCII text over the table's characters: their primary weights one after the other,
// then the later levels (accents, case, special places), the same for every such text. Usable only
// where the system's own keys were found to be made so.
class TAsciiSortKeys
{
public:
    explicit TAsciiSortKeys(DWORD flags) { m_usable = Learn(flags); }

    // False, with `keys` as it was, for a text the table cannot key.
    bool Append(std::string_view text, std::string& keys) const
    {
        if (!m_usable || text.empty())
            return false;
        size_t length = m_levels.size();
        for (const char c : text)
        {
            const auto unit = static_cast<unsigned char>(c);
            if (unit >= 0x80 || m_weights[unit].length == 0)
                return false;
            length += m_weights[unit].length;
        }
        // Room for the whole last copy, given back at the end.
        const size_t start = keys.size();
        keys.resize(start + length + sizeof(TWeights::bytes));
        char* out = keys.data() + start;
        for (const char c : text)
        {
            const TWeights& weights = m_weights[static_cast<unsigned char>(c)];
            std::memcpy(out, weights.bytes, sizeof weights.bytes);
            out += weights.length;
        }
        std::memcpy(out, m_levels.data(), m_levels.size());
        keys.resize(start + length);
        return true;
    }

private:
    // A character's primary weights (two bytes in the system's keys as we know them); none where the
    // table leaves the character to the system. Copied whole, so that a key is filled by fixed moves.
    struct TWeights
    {
        char bytes[8] = {};
        size_t length = 0;
    };

    bool Learn(DWORD flags)
    {
        // Digits as numbers weigh runs of digits, not characters.
        if ((flags & SORT_DIGITSASNUMBERS) != 0)
            return false;
        std::string key;
        const auto keyOf = [&key, flags](std::wstring_view text)
        {
            key.clear();
            return AppendKeyOfWide(text, flags, key);
        };
        // The primary weights end at the first level separator; a plain letter gives the later levels
        // that the table's characters share.
        const wchar_t letter = L'a';
        if (!keyOf(std::wstring_view(&letter, 1)) || key.find('\x01') == std::string::npos)
            return false;
        m_levels = key.substr(key.find('\x01'));
        std::string chars;
        for (wchar_t c = 0x20; c < 0x7F; ++c)
        {
            if (!keyOf(std::wstring_view(&c, 1)))
                continue;
            const size_t separator = key.find('\x01');
            // Ignored at the first level, a key of another form, or weights of its own at a later level
            // (an accent, a case, a special place): left to the system.
            if (separator == 0 || separator == std::string::npos ||
                key.compare(separator, std::string::npos, m_levels) != 0)
                continue;
            if (separator > sizeof(TWeights::bytes))
                continue;
            TWeights& weights = m_weights[static_cast<size_t>(c)];
            std::memcpy(weights.bytes, key.data(), separator);
            weights.length = separator;
            chars += static_cast<char>(c);
        }
        // Contractions and expansions of the locale ("ch", "aa", "dz") weigh pairs differently from
        // their characters: any pair that the table does not key as the system does turns it off.
        std::string expected;
        wchar_t pair[2];
        for (const char a : chars)
            for (const char b : chars)
            {
                pair[0] = static_cast<unsigned char>(a);
                pair[1] = static_cast<unsigned char>(b);
                const TWeights& first = m_weights[static_cast<unsigned char>(a)];
                const TWeights& second = m_weights[static_cast<unsigned char>(b)];
                expected.assign(first.bytes, first.length);
                expected.append(second.bytes, second.length);
                expected += m_levels;
                if (!keyOf(std::wstring_view(pair, 2)) || key != expected)
                    return false;
            }
        return true;
    }

    std::array<TWeights, 128> m_weights;
    std::string m_levels;
    bool m_usable = false;
};

// Learnt on first use for each set of flags, then read without a lock: std::call_once costs a
// thread-local look-up a call here, about as much as keying a short name.
const TAsciiSortKeys& AsciiSortKeys(foundation::CollationOptions options)
{
    const size_t index =
        (options.ignoreCase ? 1 : 0) | (options.digitsAsNumbers ? 2 : 0) | (options.stringSort ? 4 : 0);
    static std::array<std::atomic<const TAsciiSortKeys*>, 8> s_tables{};
    if (const TAsciiSortKeys* table = s_tables[index].load(std::memory_order_acquire))
        return *table;
    static std::mutex s_learning;
    const std::lock_guard guard(s_learning);
    if (const TAsciiSortKeys* table = s_tables[index].load(std::memory_order_relaxed))
        return *table;
    // Kept for the run: readers hold it without a reference.
    const auto* table = new TAsciiSortKeys(SortKeyFlags(options));
    s_tables[index].store(table, std::memory_order_release);
    return *table;
}

} // namespace

bool HaveSystemSortKeys() noexcept
{
    return true;
}

bool AppendSystemSortKey(std::string_view text, foundation::CollationOptions options, std::string& keys)
{
    // Learning a table asks the system for about 9,000 keys (some 40 ms under Wine): it waits until
    // the run has asked for as many itself, so that the small folders of a start are not held up.
    static std::array<std::atomic<int>, 8> s_asked{};
    std::atomic<int>& asked =
        s_asked[(options.ignoreCase ? 1 : 0) | (options.digitsAsNumbers ? 2 : 0) | (options.stringSort ? 4 : 0)];
    if ((asked.load(std::memory_order_relaxed) >= kSortKeysBeforeTable ||
         asked.fetch_add(1, std::memory_order_relaxed) >= kSortKeysBeforeTable) &&
        AsciiSortKeys(options).Append(text, keys))
        return true;
    return AppendKeyOfWide(Widened(text), SortKeyFlags(options), keys);
}

bool AppendSortKeyFromSystem(std::string_view text, foundation::CollationOptions options, std::string& keys)
{
    return AppendKeyOfWide(Widened(text), SortKeyFlags(options), keys);
}

} // namespace fileviews
