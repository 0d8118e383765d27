/*
 * Parses INI text into ordered sections and entries, answers look-ups through hash indexes, and
 * rebuilds the text from the same vectors. Loading runs from Rename through LoadFromStream to
 * SetStrings; saving runs from UpdateFile through SaveToStream to GetStrings. The indexes hold
 * positions in the vectors, so an insertion must add to them and a removal must rebuild them. The
 * typed readers and writers convert text around ReadString and WriteString. WriteString,
 * EraseSection and DeleteKey end in Changed when they altered something, which marks the content
 * and, with caching off, writes the file.
 */
#include "platform/rtl/IniFile.h"

#include "platform/rtl/Convert.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>

namespace rtl
{

namespace
{
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}

namespace
{

// Strips spaces and tabs; the result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) noexcept
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Expects trimmed text, because it looks at the first character alone: a ';' behind a space would
// not count.
bool IsComment(std::string_view trimmed) noexcept
{
    return !trimmed.empty() && (trimmed[0] == ';' || trimmed[0] == '#');
}

bool HasLineBreak(std::string_view text) noexcept
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

TMemIniFile::TMemIniFile(TIniFileOptions options)
    : m_options(options)
{
}

TMemIniFile::TMemIniFile(std::string fileName, TIniFileOptions options)
    : m_options(options)
{
    Rename(std::move(fileName), true);
}

void TMemIniFile::Rename(std::string fileName, bool reload)
{
    m_fileName = std::move(fileName);
    if (!reload)
        return;
    // Clearing first means that a file that cannot be opened leaves no sections of the former
    // content behind.
    Clear();
    std::unique_ptr<TStream> stream;
    try
    {
        stream = OpenFileStream(m_fileName, fmOpenRead | fmShareDenyNone);
    }
    catch (const EFOpenError&)
    {
        // A missing file is an empty INI; the first UpdateFile creates it.
        return;
    }
    LoadFromStream(*stream);
    // SetStrings marks the content as modified; right after a load there is no change to write
    // back, so the mark is removed.
    m_modified = false;
}

std::string TMemIniFile::IndexKey(std::string_view name) const
{
    if (m_options.caseSensitive)
        return std::string(name);
    // Each character as the value CompareText compares it by (its lower-case code point, final sigma
    // as sigma, an invalid byte above the code-point range), in three bytes: names that compare
    // equal get the same key and no others do.
    std::string key;
    key.reserve(name.size() * 3);
    while (!name.empty())
    {
        const unsigned char lead = static_cast<unsigned char>(name.front());
        char32_t value = 0;
        if (lead < 0x80)
        {
            value = ToLower(lead);
            name.remove_prefix(1);
        }
        else if (const DecodedCodePoint decoded = DecodeUtf8(name); !decoded.valid)
        {
            // The largest code point is 0x10FFFF, so no real character can share this value. Byte
            // 0xFF gives 0x1100FF, stored as 11 00 FF.
            value = 0x110000 + lead;
            name.remove_prefix(1);
        }
        else
        {
            value = ToLower(decoded.codePoint);
            if (value == U'\u03C2')
                value = U'\u03C3';
            name.remove_prefix(decoded.length);
        }
        // The fixed width keeps characters apart without a separator: "Ab" becomes 00 00 61 00 00
        // 62.
        key += static_cast<char>(value >> 16);
        key += static_cast<char>((value >> 8) & 0xFF);
        key += static_cast<char>(value & 0xFF);
    }
    return key;
}

// The pointer refers into m_sections, so adding or erasing a section can invalidate it.
const TMemIniFile::Section* TMemIniFile::FindSection(std::string_view name) const
{
    const auto found = m_sectionIndex.find(IndexKey(name));
    return found == m_sectionIndex.end() ? nullptr : &m_sections[found->second];
}

TMemIniFile::Section* TMemIniFile::FindSection(std::string_view name)
{
    return const_cast<Section*>(static_cast<const TMemIniFile*>(this)->FindSection(name));
}

TMemIniFile::Section& TMemIniFile::AddSection(std::string name)
{
    // Indexed before the insertion: the current size is the position the new section will get, and
    // `name` is moved from on the next line. Callers look the name up beforehand, since emplace
    // would keep an existing holder.
    m_sectionIndex.emplace(IndexKey(name), m_sections.size());
    return m_sections.emplace_back(Section{std::move(name), {}, {}});
}

void TMemIniFile::AddEntry(Section& section, Entry entry)
{
    // A key that comes twice is read from its first line, as before the index; emplace keeps that one.
    if (entry.comment.empty())
        section.keys.emplace(IndexKey(entry.key), section.entries.size());
    // Comment lines take up a position too, though they get no index entry.
    section.entries.push_back(std::move(entry));
}

const TMemIniFile::Entry* TMemIniFile::FindEntry(std::string_view section, std::string_view key) const
{
    const Section* found = FindSection(section);
    if (!found)
        return nullptr;
    const auto entry = found->keys.find(IndexKey(key));
    return entry == found->keys.end() ? nullptr : &found->entries[entry->second];
}

// Positions behind an erased section drop by one: when B goes from A, B, C, section C moves from 2
// to 1. The pass covers every section, so each erase costs linear time.
void TMemIniFile::RebuildIndex()
{
    m_sectionIndex.clear();
    for (size_t i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.emplace(IndexKey(m_sections[i].name), i);
}

void TMemIniFile::RebuildIndex(Section& section) const
{
    section.keys.clear();
    for (size_t i = 0; i < section.entries.size(); ++i)
    {
        if (section.entries[i].comment.empty())
            section.keys.emplace(IndexKey(section.entries[i].key), i);
    }
}

// The flag is set before the write, so when UpdateFile throws, the change stays in memory and
// still counts as modified.
void TMemIniFile::Changed()
{
    m_modified = true;
    if (!m_cacheUpdates)
        UpdateFile();
}

void TMemIniFile::GetStrings(TStringList& lines) const
{
    lines.Clear();
    for (const std::string& line : m_preamble)
        lines.Add(line);
    // A blank line goes between sections but not after the last: section A with k=1, then section
    // B, give "[A]", "k=1", an empty line and "[B]".
    for (size_t i = 0; i < m_sections.size(); ++i)
    {
        const Section& section = m_sections[i];
        lines.Add("[" + section.name + "]");
        for (const Entry& entry : section.entries)
            lines.Add(entry.comment.empty() ? entry.key + "=" + entry.value : entry.comment);
        if (i + 1 < m_sections.size())
            lines.Add(std::string());
    }
    // The mark comes back where it was read; a first line that itself begins with one gets another in
    // front, so that reading the file again keeps that line as it is.
    const bool markedLine = !m_preamble.empty() && m_preamble.front().starts_with(kByteOrderMark);
    if ((m_byteOrderMark || markedLine) && lines.Count() > 0)
        lines.SetString(0, std::string(kByteOrderMark) + lines[0]);
}

void TMemIniFile::SetStrings(const TStringList& lines)
{
    m_preamble.clear();
    m_sections.clear();
    m_sectionIndex.clear();
    m_byteOrderMark = false;
    // A position, not a pointer: adding a section may move the others.
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t current = kNone;
    for (int i = 0; i < lines.Count(); ++i)
    {
        std::string_view line = lines[i];
        // Windows editors put a UTF-8 byte-order mark before the first line.
        if (i == 0 && line.starts_with(kByteOrderMark))
        {
            line.remove_prefix(kByteOrderMark.size());
            m_byteOrderMark = true;
        }
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty())
            continue;
        // Tested before the search for '=', so "[a=b]" is a section named a=b. A line without the
        // closing bracket goes on to the tests below.
        if (trimmed.front() == '[' && trimmed.back() == ']' && trimmed.size() >= 2)
        {
            // A section that comes twice is one section: later keys join the first.
            std::string name(Trim(trimmed.substr(1, trimmed.size() - 2)));
            const auto found = m_sectionIndex.find(IndexKey(name));
            if (found != m_sectionIndex.end())
                current = found->second;
            else
            {
                current = m_sections.size();
                AddSection(std::move(name));
            }
            continue;
        }
        // Before the first section even "a=1" is kept as plain text, which no look-up reaches.
        if (current == kNone)
        {
            m_preamble.emplace_back(trimmed);
            continue;
        }
        // The first '=' splits the line: "a=b=c" is key a with value b=c. "=x" has no key, so it
        // is kept as a comment entry.
        const size_t equals = trimmed.find('=');
        if (IsComment(trimmed) || equals == std::string_view::npos || equals == 0)
        {
            // Comments, and lines that are no key (kept so that rewriting loses nothing).
            AddEntry(m_sections[current], Entry{{}, {}, std::string(trimmed)});
            continue;
        }
        AddEntry(
            m_sections[current],
            Entry{std::string(Trim(trimmed.substr(0, equals))), std::string(Trim(trimmed.substr(equals + 1))), {}});
    }
    m_modified = true;
}

void TMemIniFile::LoadFromStream(TStream& stream)
{
    TStringList lines;
    lines.LoadFromStream(stream);
    SetStrings(lines);
}

void TMemIniFile::SaveToStream(TStream& stream) const
{
    TStringList lines;
    GetStrings(lines);
    lines.SaveToStream(stream);
}

bool TMemIniFile::SectionExists(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return FindEntry(section, key) != nullptr;
}

// A key with nothing after its '=' returns empty text, not the fallback. Quote stripping takes off
// one matching pair: 'a' gives a, while a lone quote or an unmatched pair stays as it is.
std::string TMemIniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const Entry* entry = FindEntry(section, key);
    if (!entry)
        return std::string(fallback);
    const std::string& value = entry->value;
    if (m_options.stripQuotes && value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// A missing key is passed on as empty text, so the converter's fallback serves missing and
// malformed values alike; ReadInt64, ReadBool and ReadFloat work the same way.
int32_t TMemIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const
{
    return StrToIntDef(ReadString(section, key, {}), fallback);
}

int64_t TMemIniFile::ReadInt64(std::string_view section, std::string_view key, int64_t fallback) const
{
    return StrToInt64Def(ReadString(section, key, {}), fallback);
}

bool TMemIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    return StrToBoolDef(ReadString(section, key, {}), fallback);
}

double TMemIniFile::ReadFloat(std::string_view section, std::string_view key, double fallback) const
{
    return StrToFloatDef(ReadString(section, key, {}), fallback, InvariantFormatSettings());
}

void TMemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view trimmedKey = Trim(key);
    const std::string_view trimmedSection = Trim(section);
    // Checked before anything changes, so a refused call leaves content and file untouched. A key
    // may not start with '[' because "[x" with the value "1]" would come back as a section named
    // x=1.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || trimmedKey.empty() ||
        key.find('=') != std::string_view::npos || IsComment(trimmedKey) || trimmedKey.front() == '[' ||
        trimmedSection.find(']') != std::string_view::npos)
        throw EConvertError("Invalid INI key \"" + std::string(key) + "\" in section \"" + std::string(section) + "\"");
    // Values are stored trimmed, as they read back from the file.
    const std::string stored(Trim(value));
    Section* found = FindSection(trimmedSection);
    if (!found)
        found = &AddSection(std::string(trimmedSection));
    if (const auto existing = found->keys.find(IndexKey(trimmedKey)); existing != found->keys.end())
    {
        Entry& entry = found->entries[existing->second];
        // Writing the value already held neither marks the content nor, with caching off, rewrites
        // the file.
        if (entry.value == stored)
            return;
        entry.value = stored;
        Changed();
        return;
    }
    AddEntry(*found, Entry{std::string(trimmedKey), stored, {}});
    Changed();
}

void TMemIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TMemIniFile::WriteInt64(std::string_view section, std::string_view key, int64_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TMemIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TMemIniFile::WriteFloat(std::string_view section, std::string_view key, double value)
{
    // Must match the settings used in ReadFloat, or a stored fraction might not read back.
    WriteString(section, key, FloatToStr(value, InvariantFormatSettings()));
}

void TMemIniFile::ReadSections(TStringList& sections) const
{
    sections.Clear();
    for (const Section& section : m_sections)
        sections.Add(section.name);
}

// An unknown section leaves the list empty. A key that stands on two lines is listed twice,
// although ReadString finds just the first.
void TMemIniFile::ReadSection(std::string_view section, TStringList& keys) const
{
    keys.Clear();
    if (const Section* found = FindSection(section))
    {
        for (const Entry& entry : found->entries)
        {
            if (entry.comment.empty())
                keys.Add(entry.key);
        }
    }
}

// Values come out as stored, with their quotes even when stripQuotes is set.
void TMemIniFile::ReadSectionValues(std::string_view section, TStringList& values) const
{
    values.Clear();
    if (const Section* found = FindSection(section))
    {
        for (const Entry& entry : found->entries)
        {
            if (entry.comment.empty())
                values.Add(entry.key + "=" + entry.value);
        }
    }
}

void TMemIniFile::EraseSection(std::string_view section)
{
    const auto found = m_sectionIndex.find(IndexKey(section));
    if (found == m_sectionIndex.end())
        return;
    // The position is used before RebuildIndex, which clears the index that `found` points into.
    m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(found->second));
    RebuildIndex();
    Changed();
}

void TMemIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    Section* found = FindSection(section);
    if (!found)
        return;
    const auto entry = found->keys.find(IndexKey(key));
    if (entry == found->keys.end())
        return;
    // Later entries move up, and a second line of the same key becomes the one found.
    found->entries.erase(found->entries.begin() + static_cast<std::ptrdiff_t>(entry->second));
    // Positions moved in this section alone, so the section index and the other sections' key
    // indexes still hold.
    RebuildIndex(*found);
    Changed();
}

void TMemIniFile::Clear()
{
    m_preamble.clear();
    m_sections.clear();
    m_sectionIndex.clear();
    m_modified = true;
}

void TMemIniFile::SetCacheUpdates(bool cacheUpdates)
{
    // Worked out from the old setting before it is replaced: the write happens when caching goes
    // from on to off with changes pending, and not when it was off already.
    const bool flush = m_cacheUpdates && !cacheUpdates && m_modified;
    m_cacheUpdates = cacheUpdates;
    if (flush)
        UpdateFile();
}

void TMemIniFile::UpdateFile()
{
    const std::unique_ptr<TStream> stream = OpenFileStream(m_fileName, fmCreate);
    SaveToStream(*stream);
    // Cleared last: when opening or saving throws, the content still counts as modified.
    m_modified = false;
}

} // namespace rtl
