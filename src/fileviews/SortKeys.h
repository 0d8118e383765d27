// Texts prepared once for many comparisons: a key per text whose plain comparison gives the order of
// CompareTextByOptions with the same options, so that sorting 100,000 names converts each name once
// instead of twice per comparison (the system's collation costs microseconds a call).
#pragma once

#include "foundation/TextCompare.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fileviews
{

struct TTextOrder
{
    foundation::CaseSensitivity mode = foundation::CaseSensitivity::IgnoreCase;
    bool natural = false;
    bool special = false;
};

// How many keys a run asks of the system for one set of options before plain ASCII names are keyed
// from a table of its weights.
constexpr int kSortKeysBeforeTable = 8192;

// Appends the system's sort key of a UTF-8 text under the user's locale, whose byte order is that of
// its locale comparison with the same options (LCMapStringEx and CompareStringEx). False, with `keys`
// as it was, where the system has none (native builds) or the call fails.
bool AppendSystemSortKey(std::string_view text, foundation::CollationOptions options, std::string& keys);
// The same key, always from the system's own call (AppendSystemSortKey keys plain ASCII texts from a
// table of the system's weights): what the table is checked against.
bool AppendSortKeyFromSystem(std::string_view text, foundation::CollationOptions options, std::string& keys);
// Whether SystemSortKey answers at all here.
bool HaveSystemSortKeys() noexcept;

// Keys of one order, kept in one arena: adding a text never invalidates an earlier key's position.
class TTextKeys
{
public:
    explicit TTextKeys(TTextOrder order);

    struct Key
    {
        uint32_t offset = 0;
        uint32_t length = 0;
        // The first eight bytes of a byte key, big-endian and padded with zeros: where two prefixes
        // differ they decide, without a look at the arena.
        uint64_t prefix = 0;
    };

    Key Add(std::string_view text);
    // The order of CompareTextByOptions(a, b) for the texts the keys were made of: -1, 0 or 1.
    int Compare(Key a, Key b) const noexcept;
    void Reserve(size_t texts, size_t averageLength);
    // Bytes 8 to 15 of a byte key as `prefix` holds bytes 0 to 7; 0 for unit keys.
    uint64_t SecondWord(Key key) const noexcept;
    // Bytes `from` to `from + 7` of a byte key in the same form, zeros past its end; 0 for unit keys.
    uint64_t WordAt(Key key, size_t from) const noexcept;
    // How many bytes two byte keys share from their start; 0 for unit keys.
    size_t SharedLength(Key a, Key b) const noexcept;

private:
    // Byte keys compare lexicographically; unit keys (code points or UTF-16 units, lower-cased for
    // the case-blind mode) run the natural comparison where the system has no collation.
    enum class Kind
    {
        Bytes,
        Units,
    };
    int CompareUnits(const char32_t* a, uint32_t lengthA, const char32_t* b, uint32_t lengthB) const noexcept;

    TTextOrder m_order;
    Kind m_kind;
    bool m_systemKeys = false;
    std::string m_bytes;
    std::vector<char32_t> m_units;
};

// Lexicographic order of unsigned bytes, eight at a time (the run-time library's memcmp is a byte
// loop on some systems).
int CompareByteStrings(const char* a, size_t lengthA, const char* b, size_t lengthB) noexcept;

} // namespace fileviews
