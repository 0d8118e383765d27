// The in-memory INI file: sections and keys in file order, looked up without regard to case, read
// with defaults when a value is missing or malformed, and written back in the order it was read.
// Sections and keys are found through hash indexes beside the ordered vectors, so that a file of
// tens of thousands of sections or keys loads and reads in linear time.
#pragma once

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtl
{

struct TIniFileOptions
{
    bool caseSensitive = false;
    // Values in matching double or single quotes are read without them.
    bool stripQuotes = false;
};

class TMemIniFile
{
public:
    explicit TMemIniFile(TIniFileOptions options = {});
    // Reads `fileName` when it exists; UpdateFile writes it.
    explicit TMemIniFile(std::string fileName, TIniFileOptions options = {});
    virtual ~TMemIniFile() = default;

    const std::string& FileName() const noexcept { return m_fileName; }
    // Takes a new name; with `reload` the content is read from it (cleared when it does not exist).
    void Rename(std::string fileName, bool reload);

    // The content as lines, and from lines: comments (';' or '#') and lines before the first section
    // are kept in place; blank lines are dropped and one is written between sections.
    void GetStrings(TStringList& lines) const;
    void SetStrings(const TStringList& lines);
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
    int64_t ReadInt64(std::string_view section, std::string_view key, int64_t fallback) const;
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
    // Floats are stored with '.', whatever the user's locale, so that a file moves between machines.
    double ReadFloat(std::string_view section, std::string_view key, double fallback) const;

    // A section name, key or value with a line break, a key with '=' or that would read back as a
    // comment or a section, raises EConvertError: it would change the file's structure.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteInt64(std::string_view section, std::string_view key, int64_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteFloat(std::string_view section, std::string_view key, double value);

    // Section names, key names of one section, and its lines as "key=value".
    void ReadSections(TStringList& sections) const;
    void ReadSection(std::string_view section, TStringList& keys) const;
    void ReadSectionValues(std::string_view section, TStringList& values) const;

    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);
    void Clear();

    // While on (the default) changes stay in memory until UpdateFile; switching it off writes the
    // file when anything changed, and every later change writes it at once.
    bool CacheUpdates() const noexcept { return m_cacheUpdates; }
    void SetCacheUpdates(bool cacheUpdates);
    bool Modified() const noexcept { return m_modified; }

    // Writes the content to FileName (creating the file) and clears Modified. Descendants write in
    // their own way (in place, or not at all when read-only).
    virtual void UpdateFile();

protected:
    void SetModified(bool modified) noexcept { m_modified = modified; }

private:
    struct Entry
    {
        std::string key; // empty for a comment
        std::string value;
        std::string comment;
    };
    // Folded key (see IndexKey) to the position of its first holder: the one a look-up finds.
    using Index = std::unordered_map<std::string, size_t>;
    struct Section
    {
        std::string name;
        std::vector<Entry> entries;
        Index keys;
    };

    // The key under which a name is indexed: equal for two names exactly when they compare equal.
    std::string IndexKey(std::string_view name) const;
    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    Section& AddSection(std::string name);
    void AddEntry(Section& section, Entry entry);
    const Entry* FindEntry(std::string_view section, std::string_view key) const;
    void RebuildIndex();
    void RebuildIndex(Section& section) const;
    void Changed();

    std::string m_fileName;
    TIniFileOptions m_options;
    std::vector<std::string> m_preamble;
    std::vector<Section> m_sections;
    Index m_sectionIndex;
    bool m_cacheUpdates = true;
    bool m_modified = false;
    // The text read began with a UTF-8 byte-order mark, which writing keeps.
    bool m_byteOrderMark = false;
};

} // namespace rtl
