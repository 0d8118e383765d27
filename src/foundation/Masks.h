// File-name masks with '*' and '?', as users type them everywhere: one compiled mask, a list of
// masks split from one text at the caller's separators, and one-call helpers. Matching can ignore
// case, fold accents, match Chinese characters by pinyin initials and follow the Windows rules for
// "*.*" and masks that end in '.'. Matching runs in time linear in the name for each mask.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

// Bits of the mask options; their values are fixed.
using TMaskOptions = uint32_t;
constexpr TMaskOptions moCaseSensitive = 1;
constexpr TMaskOptions moIgnoreAccents = 2;
constexpr TMaskOptions moWindowsRules = 4;
constexpr TMaskOptions moPinyin = 8;

class TMask
{
public:
    TMask(std::string_view mask, TMaskOptions options);

    void SetMaskText(std::string_view mask);
    const std::string& MaskText() const noexcept { return m_originalMask; }

    bool Matches(std::string_view name) const;

private:
    friend class TMaskList;

    enum class ItemKind : int32_t
    {
        Literal,
        AnyOne,
        AnySequence
    };

    struct MaskItem
    {
        ItemKind kind;
        char16_t character;
    };

    void Prepare();
    // `name` has been prepared with the same options: folded, lower-cased, in UTF-16.
    bool MatchesPrepared(std::u16string_view name) const;
    bool MatchItems(std::u16string_view name) const;
    // The star matching over `count` items and `length` units; equal(character, unit) tests a literal.
    template <typename Equal> static bool MatchStars(const MaskItem* items, size_t count, size_t length, Equal equal);
    // For an ASCII mask and an ASCII name as given: it needs no preparing, case is folded in place.
    bool MatchesAscii(std::string_view name) const;
    // For an ASCII mask and a name that is not ASCII: true when the ASCII bytes at the name's ends
    // already fail the mask's fixed head or tail, so that the name need not be prepared.
    bool FailsAtAsciiEnds(std::string_view name) const;
    bool WideCharacterFails(std::string_view name, size_t at, bool before) const;
    // The cheapest part of FailsAtAsciiEnds, tried inline: the first and last byte against literals.
    bool FailsAtFirstOrLast(std::string_view name) const noexcept;

    std::string m_preparedMask;
    std::string m_originalMask;
    int32_t m_minLength = 0;
    int32_t m_maxLength = 0;
    std::vector<MaskItem> m_items;
    std::u16string m_stemOfDotStar; // the prepared mask without its final ".*", when it has one
    bool m_pinyin;
    bool m_caseSensitive;
    bool m_ignoreAccents;
    bool m_windowsRules;
    bool m_endsWithDot = false;
    bool m_ascii = false; // the prepared mask is ASCII
    // Items before the first '*' and after the last one: they take fixed places at the name's ends.
    // Without a '*' all items are the head.
    size_t m_headItems = 0;
    size_t m_tailItems = 0;
    // The ASCII literals that the name's first and last units must be, or 0.
    char16_t m_firstLiteral = 0;
    char16_t m_lastLiteral = 0;
};

// The non-empty pieces of a text between any of the separator characters.
class TParseStringList : public std::vector<std::string>
{
public:
    TParseStringList(std::string_view text, std::string_view separators);
};

class TMaskList
{
public:
    TMaskList(std::string_view text, std::string_view separators, TMaskOptions options);

    size_t Count() const noexcept { return m_masks.size(); }
    const TMask& Items(size_t index) const { return *m_masks.at(index); }

    // True when any mask matches, tried in order; false for an empty list.
    bool Matches(std::string_view name) const;

private:
    std::vector<std::unique_ptr<TMask>> m_masks;
    TMaskOptions m_options;
};

// False for an empty mask.
bool MaskMatches(std::string_view name, std::string_view mask, TMaskOptions options);
// False for an empty text.
bool MaskListMatches(std::string_view name, std::string_view masks, std::string_view separators, TMaskOptions options);

} // namespace foundation
