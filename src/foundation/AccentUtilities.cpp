/*
 * Folds accented characters through a sorted table and searches text in folded or upper-cased
 * form. The table is built once from two parallel lists and shared by all lookups, which find a
 * character by binary search. FindTextMatch prepares the text character by character, searches the
 * result as bytes, and maps the hit back to whole characters of the original. The pattern is taken
 * as given, so it must already be in the same form.
 */
#include "foundation/AccentUtilities.h"

#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace foundation
{
namespace
{

// The characters and their replacements, in the same order. The upper-case row has no 'Î' and no
// 'Ò' (they stay as they are); 'Í' is there twice.
constexpr std::string_view kCharacters = "á;â;à;å;ã;ä;ç;é;ê;è;ë;í;î;ì;ï;ñ;ó;ô;ò;ø;õ;ö;ú;û;ù;ü;ÿ;"
                                         "Á;Â;À;Å;Ã;Ä;Ç;É;Ê;È;Ë;Í;Í;Ì;Ï;Ñ;Ó;Ô;Ø;Õ;Ö;Ú;Û;Ù;Ü;Ÿ;"
                                         "¿;¡;"
                                         "æ;œ;ß;Æ;Œ;ẞ;"
                                         "ě;š;č;ř;ž;ý;ň;ď;ť;ů;Ě;Š;Č;Ř;Ž;Ý;Ň;Ď;Ť;Ů;"
                                         "ę;ą;ś;ł;ż;ź;ć;ń;Ę;Ą;Ś;Ł;Ż;Ź;Ć;Ń";
// Pieces pair up by position, so a character added above needs its replacement at the same place
// here.
constexpr std::string_view kReplacements = "a;a;a;a;a;a;c;e;e;e;e;i;i;i;i;n;o;o;o;o;o;o;u;u;u;u;y;"
                                           "A;A;A;A;A;A;C;E;E;E;E;I;I;I;I;N;O;O;O;O;O;U;U;U;U;Y;"
                                           "?;!;"
                                           "ae;oe;ss;AE;OE;SS;"
                                           "e;s;c;r;z;y;n;d;t;u;E;S;C;R;Z;Y;N;D;T;U;"
                                           "e;a;s;l;z;z;c;n;E;A;S;L;Z;Z;C;N";

// The replacement is a view into the constant text above, so entries own nothing.
struct AccentEntry
{
    char32_t character;
    std::string_view replacement;
};

// The pieces are views into the text. A separator at the very end yields one more, empty piece.
std::vector<std::string_view> Split(std::string_view text)
{
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;)
    {
        const size_t end = text.find(';', start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

std::vector<AccentEntry> BuildTable()
{
    const std::vector<std::string_view> characters = Split(kCharacters);
    const std::vector<std::string_view> replacements = Split(kReplacements);
    if (characters.size() != replacements.size())
        throw std::logic_error("Unexpected situation in LoadInMemoryOurAccentLookupTableList!");
    std::vector<AccentEntry> table;
    table.reserve(characters.size());
    for (size_t i = 0; i < characters.size(); ++i)
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(characters[i]);
        // Each piece must be exactly one code point; a letter followed by a combining accent would
        // be refused.
        if (!decoded.valid || decoded.length != characters[i].size())
            throw std::logic_error("Unexpected situation in LoadInMemoryOurAccentLookupTableList! (Error in Rejavik)");
        table.push_back({decoded.codePoint, replacements[i]});
    }
    // FindAccent's binary search needs this order. The doubled 'Í' stays as two neighbours, both
    // giving "I".
    std::stable_sort(table.begin(), table.end(),
                     [](const AccentEntry& a, const AccentEntry& b) { return a.character < b.character; });
    if (table.size() != characters.size())
        throw std::logic_error("Unexpected situation in LoadInMemoryOurAccentLookupTableList! (Error in Mexico)");
    return table;
}

const std::vector<AccentEntry>& Table()
{
    // Initialisation of a local static runs once even with several threads; if it throws, the next
    // call tries again.
    static const std::vector<AccentEntry> table = BuildTable();
    return table;
}

const AccentEntry* FindAccent(char32_t codePoint) noexcept
{
    const std::vector<AccentEntry>& table = Table();
    const auto found = std::lower_bound(table.begin(), table.end(), codePoint,
                                        [](const AccentEntry& e, char32_t value) { return e.character < value; });
    return found != table.end() && found->character == codePoint ? &*found : nullptr;
}

// The prepared form of one character of the text, appended: folded, then upper-cased.
void AppendPrepared(std::string& out, std::string_view character, bool caseSensitive, bool ignoreAccents)
{
    std::string piece(character);
    // Folding must come first: 'î' is in the table and becomes "i", then "I", whereas upper-casing
    // first would give 'Î', which the table lacks.
    if (ignoreAccents)
        piece = FoldAccents(piece);
    if (!caseSensitive)
        piece = rtl::Utf8UpperCase(piece);
    out += piece;
}

} // namespace

void LoadInMemoryOurAccentLookupTableList()
{
    Table();
}

std::string FoldAccents(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        // The table holds no ASCII characters, so these bytes skip decoding and lookup.
        if (static_cast<unsigned char>(text[i]) < 0x80)
        {
            result += text[i++];
            continue;
        }
        // Unknown characters and invalid bytes are copied unchanged. The loop relies on a decoded
        // length of at least one, for invalid bytes too.
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text.substr(i));
        const AccentEntry* entry = decoded.valid ? FindAccent(decoded.codePoint) : nullptr;
        if (entry != nullptr)
            result += entry->replacement;
        else
            result.append(text.substr(i, decoded.length));
        i += decoded.length;
    }
    return result;
}

size_t FindTextMatch(std::string_view pattern, std::string_view text, bool caseSensitive, bool ignoreAccents,
                     size_t& matchLength)
{
    matchLength = 0;
    // An empty pattern counts as no match, with length 0.
    if (pattern.empty())
        return 0;
    // Prepare the text one character at a time, remembering where each character's prepared form
    // ends: folding and upper-casing can lengthen a character ('ß' becomes "SS"), and the ends map a
    // match in the prepared text back to characters of the text.
    std::string prepared;
    std::vector<size_t> ends;
    prepared.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text.substr(i));
        AppendPrepared(prepared, text.substr(i, decoded.length), caseSensitive, ignoreAccents);
        ends.push_back(prepared.size());
        i += decoded.length;
    }
    const size_t found = prepared.find(pattern);
    if (found == std::string::npos)
        return 0;
    // An end is the offset just past its character, so the first end beyond the hit marks the
    // character holding its first byte. For "SS" in "Straße", caseless, the prepared text is
    // "STRASSE" with ends 1, 2, 3, 4, 6, 7. The hit at 4 falls in the character ending at 6, and
    // so does its end, giving position 5 and length 1. A match that touches only part of an
    // expanded character still counts that character whole.
    const size_t first = static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), found) - ends.begin());
    const size_t last =
        static_cast<size_t>(std::lower_bound(ends.begin(), ends.end(), found + pattern.size()) - ends.begin());
    matchLength = last - first + 1;
    return first + 1;
}

} // namespace foundation
