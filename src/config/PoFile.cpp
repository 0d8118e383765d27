/*
 * Reads the text of a .po file into entries and answers translation look-ups from two hash
 * indexes. The TPOFile constructor goes through the lines once as a state machine: NextLine cuts a
 * line, Unquote decodes its string into the field the last keyword opened, and `finish` closes the
 * entry and hands it to Add. Add keeps the header apart and indexes only usable entries, which
 * Find then reaches by identifier or English text; the pointers it returns lead into m_entries.
 * NativeLanguageOfPoText works without the parser and scans raw lines.
 */
#include "config/PoFile.h"

#include <algorithm>
#include <cctype>

namespace config
{

namespace
{

// Folds only A to Z, whatever the locale, and leaves the bytes of UTF-8 sequences alone. Stored
// and requested identifiers both pass through here, which makes their comparison ignore case.
std::string LowerAscii(std::string_view text)
{
    std::string result(text);
    for (char& ch : result)
    {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return result;
}

// The result is a view into the same characters, so the underlying text must outlive it.
std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The text of a quoted C string ("..." with the usual escapes); false when the line holds none.
bool Unquote(std::string_view text, std::string& out)
{
    text = TrimSpaces(text);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    // Nothing has been written to `out` when this fails.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    text = text.substr(1, text.size() - 2);
    // Characters are appended to `out`, never replacing what it holds, so that continuation lines
    // build up one string.
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char ch = text[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (ch != '\\' || i + 1 == text.size())
        {
            out += ch;
            continue;
        }
        const char escape = text[++i];
        switch (escape)
        {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'a':
            out += '\a';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'v':
            out += '\v';
            break;
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        {
            // `i` still stands on the digit already read as `escape`, so the loop takes it again
            // and at most two more: "\101" runs through 1, 8 and 65, which is 'A'.
            int value = 0;
            size_t digits = 0;
            while (digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7')
            {
                value = value * 8 + (text[i] - '0');
                ++i;
                ++digits;
            }
            // The loop stops one past the last digit; stepping back lets the outer ++i land on the
            // character after the escape.
            --i;
            out += static_cast<char>(value & 0xFF);
            break;
        }
        case 'x':
        {
            // As in C, every hex digit that follows belongs to the escape; without one it is a plain 'x'.
            int value = 0;
            size_t digits = 0;
            // Looks one character ahead, so `i` ends on the last digit and needs no step back,
            // unlike the octal case.
            while (i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])))
            {
                const char digit = text[++i];
                // In ASCII the digits sort below the letters, and | 0x20 folds upper case to
                // lower: 'B' gives 0x62 - 0x61 + 10 = 11.
                const int nibble = digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
                // Masking at each step keeps the last two digits and prevents overflow however
                // long the run is: "\x141" goes through 0x01 and 0x14 to 0x41.
                value = ((value << 4) | nibble) & 0xFF;
                ++digits;
            }
            out += digits > 0 ? static_cast<char>(value) : 'x';
            break;
        }
        default: // \" \\ \' \? and anything unknown stand for themselves
            out += escape;
            break;
        }
    }
    return true;
}

// The next line of `text` from `position` on, without its break (CR LF, CR or LF); false at the end.
bool NextLine(std::string_view text, size_t& position, std::string_view& line)
{
    // A break at the end of the text yields no extra empty line after it.
    if (position >= text.size())
        return false;
    const size_t end = text.find_first_of("\r\n", position);
    if (end == std::string_view::npos)
    {
        line = text.substr(position);
        position = text.size();
        return true;
    }
    line = text.substr(position, end - position);
    position = end + 1;
    // CR LF must count as one break; otherwise the LF would give an empty line, and empty lines
    // finish an entry.
    if (text[end] == '\r' && position < text.size() && text[position] == '\n')
        ++position;
    return true;
}

// Tells which string a following line that starts with a quote continues. None means that the
// current entry has had no keyword yet.
enum class Field
{
    None,
    Context,
    Id,
    IdPlural,
    Str,
    StrPlural
};

} // namespace

TPOFile::TPOFile(std::string_view text)
{
    PoEntry entry;
    std::string context;
    std::string reference;
    bool hasId = false;
    bool plural = false;
    // Set by a line that cannot be read. The whole entry is then dropped at its end, while reading
    // goes on.
    bool broken = false;
    Field field = Field::None;

    // May run with nothing collected, as after several blank lines; without a msgid it only resets
    // the state. Entries with plural forms are dropped here too.
    const auto finish = [&]
    {
        if (hasId && !broken && !plural)
        {
            // The message context wins; the reference is used only when there is no context.
            entry.identifier = LowerAscii(!context.empty() ? context : reference);
            Add(std::move(entry));
        }
        // The entry may have been moved from, so it is replaced rather than reused.
        entry = PoEntry{};
        context.clear();
        reference.clear();
        hasId = plural = broken = false;
        field = Field::None;
    };

    size_t position = 0;
    std::string_view line;
    bool first = true;
    while (NextLine(text, position, line))
    {
        std::string_view view = TrimSpaces(line);
        if (first)
        {
            first = false;
            // A UTF-8 byte-order mark would otherwise stick to the first keyword or '#' and hide
            // it.
            if (view.substr(0, 3) == "\xEF\xBB\xBF")
                view = TrimSpaces(view.substr(3));
        }
        if (view.empty())
        {
            finish(); // blank lines separate entries
            continue;
        }
        if (view.front() == '#')
        {
            // A comment after the strings starts the next entry.
            if (field == Field::Str || field == Field::StrPlural)
                finish();
            if (view.substr(0, 2) == "#:" && reference.empty())
            {
                std::string_view references = TrimSpaces(view.substr(2));
                // Only the first reference of an entry counts, up to its first space: "#:
                // ulng.rsone ulng.rstwo" gives "ulng.rsone".
                reference = std::string(references.substr(0, references.find(' ')));
            }
            else if (view.substr(0, 2) == "#,")
            {
                // Flags add up when an entry has several "#," lines.
                entry.fuzzy = entry.fuzzy || view.find("fuzzy") != std::string_view::npos;
                entry.badFormat = entry.badFormat || view.find("badformat") != std::string_view::npos;
            }
            continue;
        }
        if (view.front() == '"')
        {
            std::string* target = nullptr;
            // Plural strings are decoded into this scratch text and discarded.
            std::string ignored;
            switch (field)
            {
            case Field::Context:
                target = &context;
                break;
            case Field::Id:
                target = &entry.english;
                break;
            case Field::Str:
                target = &entry.translation;
                break;
            case Field::IdPlural:
            case Field::StrPlural:
                target = &ignored;
                break;
            case Field::None:
                break;
            }
            // A quoted line before any keyword has no string to continue and spoils the entry.
            if (target == nullptr || !Unquote(view, *target))
                broken = true;
            continue;
        }
        const size_t space = view.find_first_of(" \t");
        const std::string_view keyword = view.substr(0, space);
        // Without a blank after the keyword the value is empty, Unquote fails below and the entry
        // counts as broken.
        const std::string_view value = space == std::string_view::npos ? std::string_view() : view.substr(space);
        // The comments and flags read so far belong to the entry this keyword starts, so only a keyword
        // after another entry's strings finishes that entry.
        if ((keyword == "msgctxt" && field != Field::None) ||
            (keyword == "msgid" && (field == Field::Str || field == Field::StrPlural)))
            finish();
        std::string* target = nullptr;
        std::string ignored;
        if (keyword == "msgctxt")
        {
            field = Field::Context;
            target = &context;
        }
        else if (keyword == "msgid")
        {
            // Two msgid lines with no msgstr between them cannot be told apart as entries, so
            // neither is kept.
            if (hasId)
                broken = true;
            hasId = true;
            field = Field::Id;
            target = &entry.english;
        }
        else if (keyword == "msgid_plural")
        {
            plural = true;
            field = Field::IdPlural;
            target = &ignored;
        }
        else if (keyword == "msgstr")
        {
            field = Field::Str;
            target = &entry.translation;
        }
        else if (keyword.substr(0, 7) == "msgstr[")
        {
            field = Field::StrPlural;
            target = &ignored;
        }
        if (target == nullptr || !Unquote(value, *target))
        {
            broken = true;
            // An unreadable keyword at the start of an entry moves the state on to Str, so that
            // the next msgctxt, msgid or comment finishes the broken entry and does not join it.
            field = field == Field::None ? Field::Str : field;
        }
    }
    // The last entry needs no blank line after it.
    finish();
}

void TPOFile::Add(PoEntry entry)
{
    // An entry with neither English text nor identifier is the header. The first one with a
    // translation is kept, and none goes into m_entries.
    if (entry.english.empty() && entry.identifier.empty())
    {
        if (m_header.empty())
            m_header = entry.translation;
        return;
    }
    // The maps hold positions, not pointers, because m_entries may move its elements as it grows.
    const size_t index = m_entries.size();
    // Unusable entries are still listed by Entries(), but no look-up finds them.
    if (!entry.fuzzy && !entry.badFormat && !entry.translation.empty())
    {
        // emplace leaves an existing key alone, so the first usable entry wins among duplicates.
        if (!entry.identifier.empty())
            m_byIdentifier.emplace(entry.identifier, index);
        if (!entry.english.empty())
            m_byEnglish.emplace(entry.english, index);
    }
    m_entries.push_back(std::move(entry));
}

const std::string* TPOFile::Find(std::string_view identifier, std::string_view english) const
{
    if (!identifier.empty())
    {
        const auto found = m_byIdentifier.find(LowerAscii(identifier));
        if (found != m_byIdentifier.end())
            return &m_entries[found->second].translation;
    }
    // Also reached when an identifier was given but not found. The English text must match byte
    // for byte, case included.
    if (!english.empty())
    {
        const auto found = m_byEnglish.find(std::string(english));
        if (found != m_byEnglish.end())
            return &m_entries[found->second].translation;
    }
    return nullptr;
}

std::string TPOFile::Translate(std::string_view identifier, std::string_view english) const
{
    const std::string* found = Find(identifier, english);
    return found ? *found : std::string(english);
}

std::string NativeLanguageOfPoText(std::string_view text)
{
    constexpr std::string_view kKey = "X-Native-Language";
    size_t position = 0;
    std::string_view line;
    // Counts 0 to 256 allow 257 lines; the count is tested first, so no further line is read.
    for (int count = 0; count <= 256 && NextLine(text, position, line); ++count)
    {
        const size_t key = line.find(kKey);
        if (key == std::string_view::npos)
            continue;
        const size_t colon = line.find(':', key + kKey.size());
        if (colon == std::string_view::npos)
            continue;
        // Skips the colon and the blank after it. The limit keeps substr from throwing when the
        // line ends right at the colon.
        const size_t start = std::min(colon + 2, line.size());
        // Looks for a backslash followed by the letter n, since the line is still undecoded:
        // "X-Native-Language: Deutsch\n" gives "Deutsch".
        const size_t end = line.find("\\n", start);
        return std::string(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    }
    return "Unknown";
}

} // namespace config
