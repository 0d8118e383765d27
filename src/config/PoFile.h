// GNU gettext message files (.po): the reader and the look-up that the translations use. A message is
// found by its identifier (the "#:" reference or the message context, such as "ulng.rsmsglogerror")
// first and by its English text second; fuzzy, badformat and empty translations count as none.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace config
{

struct PoEntry
{
    std::string identifier; // lower case; empty when the entry names none
    std::string english;    // msgid
    std::string translation;
    bool fuzzy = false;
    bool badFormat = false; // "#, badformat": the translation's format specifiers are wrong
};

class TPOFile
{
public:
    TPOFile() = default;
    // Parses the text of a .po file. Never raises: a malformed entry is skipped, the rest is read.
    explicit TPOFile(std::string_view text);

    // The translation for the identifier (ASCII case ignored) or, failing that, for the English text;
    // `english` itself when there is none.
    std::string Translate(std::string_view identifier, std::string_view english) const;
    // Null when the file has no usable translation for either.
    const std::string* Find(std::string_view identifier, std::string_view english) const;

    const std::vector<PoEntry>& Entries() const noexcept { return m_entries; }
    // The msgstr of the entry with the empty msgid.
    const std::string& Header() const noexcept { return m_header; }

private:
    void Add(PoEntry entry);

    std::vector<PoEntry> m_entries;
    std::unordered_map<std::string, size_t> m_byIdentifier;
    std::unordered_map<std::string, size_t> m_byEnglish;
    std::string m_header;
};

// The language's own name from a header line "X-Native-Language: Deutsch\n" within the first 257
// lines of the text; "Unknown" when there is none.
std::string NativeLanguageOfPoText(std::string_view text);

} // namespace config
