/*
 * Keeps the list of configured command-line archivers, moves it to and from INI sections,
 * recognises archives by name mask or by signature bytes, and finds the archiver programs on disk.
 * Loading passes the INI texts to the item's setters, which parse them once into the masks, byte
 * patterns and positions that matching later uses. The extension, ID and position texts are also
 * kept as set, so saving writes back even the parts that did not parse. Auto-configuration works
 * on a filled list and overwrites the enabled state, and the program path where one is found.
 * Signature checks go through a small reader interface, so the matching code does not depend on
 * files.
 */
#include "filesources/archives/MultiArc.h"

#include "config/Crc32.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstring>

namespace filesources
{

TMultiArcList ConfiguredArchivers;

namespace
{

// A section with this name, in any ASCII letter case, is never loaded as an archiver.
constexpr const char* kControlSection = "MultiArc";
// Indexed keys hold at most this many lines: indexes 0 to 50.
constexpr int kMaxIndexedLines = 51;
constexpr const char* kSeekIdWord = "<SeekID>";

// The sizes are compared first because std::equal takes its length from `a` alone and would run
// past a shorter `b`. Bytes outside A to Z must match exactly.
bool EqualsAsciiCaseless(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y)
                                              {
                                                  const auto lower = [](char c)
                                                  { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
                                                  return lower(x) == lower(y);
                                              });
}

// Strips control characters as well as spaces. The casts matter: with a signed char, UTF-8 bytes
// from 0x80 up would be negative and would be trimmed as blanks.
std::string Trim(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Removes one pair of equal quotes around the whole value. "a b" in quotes loses them, a value
// with only an opening quote stays as it is, and a lone quote mark becomes empty.
std::string RemoveQuotes(std::string value)
{
    if (value.empty() || (value.front() != '"' && value.front() != '\''))
        return value;
    if (value.size() == 1)
        return {};
    if (value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The text up to the next `separator`, taken off `text` together with the separator.
std::string TakeUpTo(std::string& text, char separator)
{
    // With no separator left, the whole text is the piece and `text` ends up empty, which is what
    // ends the callers' loops. "a,b" gives "a" and leaves "b"; "a," gives "a" and leaves nothing,
    // so a trailing separator adds no empty last piece.
    const size_t at = text.find(separator);
    std::string piece = text.substr(0, at);
    text.erase(0, at == std::string::npos ? text.size() : at + 1);
    return piece;
}

std::vector<std::string> ReadIndexed(const rtl::TMemIniFile& ini, const std::string& section, std::string_view base,
                                     bool removeQuotes)
{
    std::vector<std::string> lines;
    for (int index = 0; index < kMaxIndexedLines; ++index)
    {
        std::string value = ini.ReadString(section, std::string(base) + std::to_string(index), "");
        // The first missing or empty key ends the list, so with Format0 and Format2 present only
        // Format0 is read. The test comes before the quotes are removed: a value of just two quote
        // marks counts as a line and is stored empty.
        if (value.empty())
            break;
        lines.push_back(removeQuotes ? RemoveQuotes(std::move(value)) : std::move(value));
    }
    return lines;
}

void WriteIndexed(rtl::TMemIniFile& ini, const std::string& section, std::string_view base,
                  const std::vector<std::string>& lines)
{
    // Only the keys for the present lines are written. An `ini` that already holds a longer list
    // keeps the extra keys, so start from an empty one to replace it.
    for (size_t index = 0; index < lines.size(); ++index)
        ini.WriteString(section, std::string(base) + std::to_string(index), lines[index]);
}

std::string AsExe(std::string_view name)
{
    return foundation::EnsureExeExtension(name);
}

} // namespace

TMultiArcItem::TMultiArcItem() = default;

// Copying is by hand because the mask list is held by a unique_ptr. A field added to the class
// must be added here too, or clones silently lose it.
std::unique_ptr<TMultiArcItem> TMultiArcItem::Clone() const
{
    auto copy = std::make_unique<TMultiArcItem>();
    copy->Packer = Packer;
    copy->Archiver = Archiver;
    copy->FallBackArchivers = FallBackArchivers;
    copy->Description = Description;
    // The parsed members are not copied but rebuilt by the setters from the texts. An unset seek
    // range travels as an empty text, which the setter turns back into the unset value.
    copy->SetID(m_id);
    copy->SetIDPos(m_idPos);
    copy->SetIDSeekRange(IDSeekRangeText());
    copy->SetExtension(m_extension);
    copy->Start = Start;
    copy->End = End;
    copy->Format = Format;
    copy->List = List;
    copy->Extract = Extract;
    copy->ExtractWithoutPath = ExtractWithoutPath;
    copy->Test = Test;
    copy->Delete = Delete;
    copy->Add = Add;
    copy->AddSelfExtract = AddSelfExtract;
    copy->PasswordQuery = PasswordQuery;
    copy->SizeStripChars = SizeStripChars;
    copy->FormMode = FormMode;
    copy->Flags = Flags;
    copy->IgnoreString = IgnoreString;
    copy->AskHistory = AskHistory;
    copy->Enabled = Enabled;
    copy->Output = Output;
    copy->Debug = Debug;
    return copy;
}

// Turns "zip,jar" into the mask list "*.zip,*.jar". Setting an empty text on a new item returns
// early and leaves the masks null, so the item then matches no file name.
void TMultiArcItem::SetExtension(const std::string& value)
{
    if (value == m_extension)
        return;
    m_extension = value;
    // The words are not trimmed: "zip, jar" is "*.zip" and "*. jar".
    std::string masks;
    std::string rest = value;
    do
    {
        if (!masks.empty())
            masks += ',';
        masks += "*." + TakeUpTo(rest, ',');
    } while (!rest.empty());
    m_extensionMasks = std::make_unique<foundation::TMaskList>(masks, ",", foundation::TMaskOptions{});
}

// Parses comma-separated signatures, each a run of hexadecimal bytes with spaces between: "50 4B
// 03 04, 1F 8B" gives one signature of four bytes and one of two. The earlier signatures are
// replaced, not added to.
void TMultiArcItem::SetID(const std::string& value)
{
    m_id = value;
    m_signatures.clear();
    std::string rest = value;
    while (!rest.empty())
    {
        std::string text = Trim(TakeUpTo(rest, ','));
        TSignature signature;
        bool valid = true;
        // The size limit keeps the writes inside the fixed array; bytes after the first
        // kMaxSignatureSize are ignored.
        while (!text.empty() && signature.size < kMaxSignatureSize)
        {
            const std::string piece = TakeUpTo(text, ' ');
            // Two spaces in a row yield an empty piece, which is not an error.
            if (piece.empty())
                continue;
            int32_t byte = 0;
            // The "$" prefix makes the conversion read the piece as hexadecimal. A piece that does
            // not convert drops this signature only; the others in the list still count.
            if (!rtl::TryStrToInt("$" + piece, byte))
            {
                valid = false;
                break;
            }
            // Only the low eight bits are kept, so "1FF" is stored as FF.
            signature.signature[signature.size++] = static_cast<uint8_t>(byte & 0xFF);
        }
        // An empty signature would match every file.
        if (valid && signature.size > 0)
            m_signatures.push_back(signature);
    }
}

// Each item is either the scan word or an offset, where a negative number counts back from the end
// of the file. Pieces that are neither are skipped without a report, but stay in the stored text.
void TMultiArcItem::SetIDPos(const std::string& value)
{
    m_idPos = value;
    m_signaturePositions.clear();
    // Taking "<SeekID>" out of the text turns the scan off again; it stays on only while named.
    m_seekId = false;
    std::string rest = value;
    // C-style hexadecimal is rewritten to the "$" form the conversion understands: "0x10" becomes
    // "$10", which is position 16.
    for (size_t at = rest.find("0x"); at != std::string::npos; at = rest.find("0x", at + 1))
        rest.replace(at, 2, "$");
    while (!rest.empty())
    {
        const std::string piece = Trim(TakeUpTo(rest, ','));
        // The comparison is exact, so the word in another letter case is treated as a failed
        // number and does not turn the scan on.
        if (piece == kSeekIdWord)
        {
            m_seekId = true;
            continue;
        }
        int64_t position = 0;
        // The lower bound leaves out INT32_MIN, whose negated value would not fit the 32-bit field
        // below.
        if (!rtl::TryStrToInt64(piece, position) || position > INT32_MAX || position < -int64_t(INT32_MAX))
            continue;
        // The sign moves into the flag and the value is stored without it. "-22" becomes 22 back
        // from the end; zero always means the beginning.
        m_signaturePositions.push_back({static_cast<int32_t>(position < 0 ? -position : position), position >= 0});
    }
}

void TMultiArcItem::SetIDSeekRange(std::string_view value)
{
    // The fallback is assigned after a failed conversion, so nothing the conversion may have left
    // in the member survives. A negative number is accepted, and CheckSignature then does no scan.
    if (!rtl::TryStrToInt(value, m_idSeekRange))
        m_idSeekRange = kSignatureSeekRangeUnset;
}

// A range given explicitly as the unset value also reads back as empty; loading that yields the
// same number again.
std::string TMultiArcItem::IDSeekRangeText() const
{
    return m_idSeekRange == kSignatureSeekRangeUnset ? std::string() : std::to_string(m_idSeekRange);
}

bool TMultiArcItem::MatchesFileName(std::string_view fileName) const
{
    return m_extensionMasks && m_extensionMasks->Matches(fileName);
}

// Opens the file for this one check. To test many archivers against one file, open a reader once
// and pass it to the other overload. A file that cannot be opened simply does not match.
bool TMultiArcItem::CheckSignature(const std::string& fileName) const
{
    const std::unique_ptr<TSignatureReader> reader = OpenSignatureReader(fileName);
    return reader && CheckSignature(*reader);
}

// Tries the fixed positions first, since each costs one short read, and scans the start of the
// file only when none matched and the scan is on.
bool TMultiArcItem::CheckSignature(TSignatureReader& reader) const
{
    // Past this point `longest` is at least 1, because SetID stores no empty signatures.
    if (m_signatures.empty())
        return false;
    const auto matchesAt = [this](const uint8_t* bytes, size_t available)
    {
        return std::any_of(m_signatures.begin(), m_signatures.end(),
                           [&](const TSignature& signature)
                           {
                               // The size test comes before memcmp so that a signature is never
                               // compared with bytes beyond those read, which matters near the end
                               // of the file during the scan.
                               return static_cast<size_t>(signature.size) <= available &&
                                      std::memcmp(bytes, signature.signature, static_cast<size_t>(signature.size)) == 0;
                           });
    };
    size_t longest = 0;
    for (const TSignature& signature : m_signatures)
        longest = std::max(longest, static_cast<size_t>(signature.size));
    const int64_t fileSize = reader.Size();

    // At a fixed position the longest signature must fit: a shorter one alone does not match there.
    std::vector<uint8_t> buffer(longest);
    for (const TSignaturePosition& position : m_signaturePositions)
    {
        // In a file of 1000 bytes, 22 back from the end is offset 978. A value of 1200 gives -200,
        // which lies before the file and is skipped.
        const int64_t offset = position.fromBeginning ? position.value : fileSize - position.value;
        if (offset < 0)
            continue;
        if (reader.ReadAt(offset, buffer.data(), longest) == longest && matchesAt(buffer.data(), longest))
            return true;
    }

    if (!m_seekId || fileSize <= 0 || m_idSeekRange < 0)
        return false;
    // The range limits where a signature may start, not where it ends, and is inclusive: a range
    // of 10 tests the offsets 0 to 10.
    const int64_t range = std::min<int64_t>(m_idSeekRange, fileSize);
    // Chunks overlap by the longest signature, so one that spans a chunk's end is seen whole.
    constexpr size_t kChunk = 1 << 20;
    buffer.resize(kChunk + longest);
    // With a range of 1048576, which equals kChunk, the first pass tests offsets 0 to 1048575 and
    // the second tests just 1048576. The extra `longest` bytes in the buffer serve the last
    // offsets of a pass.
    for (int64_t start = 0; start <= range; start += kChunk)
    {
        const size_t read = reader.ReadAt(start, buffer.data(), buffer.size());
        const int64_t lastOffset = std::min<int64_t>(range, start + static_cast<int64_t>(kChunk) - 1);
        for (int64_t offset = start; offset <= lastOffset; ++offset)
        {
            const size_t at = static_cast<size_t>(offset - start);
            // The data ended, or the read failed, before this offset, so no later offset can match
            // either.
            if (at >= read)
                return false;
            if (matchesAt(buffer.data() + at, read - at))
                return true;
        }
    }
    return false;
}

// The list takes ownership and returns the new index. `item` must not be null: cloning, saving,
// auto-configuring and computing the signature all dereference it without a test.
int TMultiArcList::Add(std::string name, std::unique_ptr<TMultiArcItem> item)
{
    m_items.push_back({std::move(name), std::move(item)});
    return GetCount() - 1;
}

void TMultiArcList::Insert(int index, std::string name, std::unique_ptr<TMultiArcItem> item)
{
    // An index equal to the count is allowed and appends. The check must come before the iterator
    // arithmetic, which is undefined outside the vector.
    if (index < 0 || index > GetCount())
        throw std::out_of_range("TMultiArcList::Insert");
    m_items.insert(m_items.begin() + index, Entry{std::move(name), std::move(item)});
}

// Destroys the item, so a pointer obtained from GetItem for it dangles afterwards, and later
// entries move down by one index.
void TMultiArcList::Delete(int index)
{
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("TMultiArcList::Delete");
    m_items.erase(m_items.begin() + index);
}

void TMultiArcList::Clear()
{
    while (!m_items.empty())
        m_items.pop_back();
}

std::unique_ptr<TMultiArcList> TMultiArcList::Clone() const
{
    auto copy = std::make_unique<TMultiArcList>();
    for (const Entry& entry : m_items)
        copy->Add(entry.name, entry.item->Clone());
    return copy;
}

// Replaces the whole list, one entry per section in file order, and returns whether
// auto-configuration is wanted. A file without the control section, or without its "FirstTime"
// key, answers true.
bool TMultiArcList::LoadFromIni(const rtl::TMemIniFile& ini)
{
    Clear();
    rtl::TStringList sections;
    ini.ReadSections(sections);
    bool firstTime = true;
    for (int index = 0; index < sections.Count(); ++index)
    {
        const std::string& section = sections[index];
        if (EqualsAsciiCaseless(section, kControlSection))
        {
            firstTime = ini.ReadBool(section, "FirstTime", true);
            continue;
        }
        auto item = std::make_unique<TMultiArcItem>();
        const auto read = [&](std::string_view key) { return ini.ReadString(section, key, ""); };
        const auto unquoted = [&](std::string_view key) { return RemoveQuotes(read(key)); };
        item->Packer = section;
        item->Archiver = AsExe(unquoted("Archiver"));
        item->Description = unquoted("Description");
        item->SetID(unquoted("ID"));
        item->SetIDPos(unquoted("IDPos"));
        item->SetIDSeekRange(read("IDSeekRange"));
        item->SetExtension(unquoted("Extension"));
        item->Start = unquoted("Start");
        item->End = unquoted("End");
        item->Format = ReadIndexed(ini, section, "Format", true);
        item->List = unquoted("List");
        item->Extract = unquoted("Extract");
        item->ExtractWithoutPath = unquoted("ExtractWithoutPath");
        item->Test = unquoted("Test");
        item->Delete = unquoted("Delete");
        item->Add = unquoted("Add");
        item->AddSelfExtract = unquoted("AddSelfExtract");
        item->PasswordQuery = read("PasswordQuery");
        // Unlike the Format lines, these keep their quotes, so a quote mark is part of the text.
        item->IgnoreString = ReadIndexed(ini, section, "IgnoreString", false);
        item->AskHistory = ReadIndexed(ini, section, "AskHistory", false);
        // The bits pass through a signed integer because the INI calls take one; SaveToIni casts
        // back the same way, so the top bit survives.
        item->Flags = static_cast<uint32_t>(ini.ReadInteger(section, "Flags", 0));
        item->SizeStripChars = Trim(read("SizeStripChars"));
        item->FormMode = static_cast<uint32_t>(ini.ReadInteger(section, "FormMode", 0));
        // A section without this key loads as enabled, although a newly created item starts
        // disabled.
        item->Enabled = ini.ReadBool(section, "Enabled", true);
        item->Output = ini.ReadBool(section, "Output", false);
        item->Debug = ini.ReadBool(section, "Debug", false);
        item->FallBackArchivers = read("FallBackArchivers");
        Add(section, std::move(item));
    }
    return firstTime;
}

// Keys here must match those in LoadFromIni, so a new field needs a line in both. The section is
// the entry's name, not Packer; after SetName, a reload sets Packer to the new name.
void TMultiArcList::SaveToIni(rtl::TMemIniFile& ini) const
{
    for (const Entry& entry : m_items)
    {
        const TMultiArcItem& item = *entry.item;
        const std::string& section = entry.name;
        ini.WriteString(section, "Archiver", item.Archiver);
        ini.WriteString(section, "Description", item.Description);
        ini.WriteString(section, "ID", item.ID());
        ini.WriteString(section, "IDPos", item.IDPos());
        ini.WriteString(section, "IDSeekRange", item.IDSeekRangeText());
        ini.WriteString(section, "Extension", item.Extension());
        ini.WriteString(section, "Start", item.Start);
        ini.WriteString(section, "End", item.End);
        WriteIndexed(ini, section, "Format", item.Format);
        ini.WriteString(section, "List", item.List);
        ini.WriteString(section, "Extract", item.Extract);
        ini.WriteString(section, "ExtractWithoutPath", item.ExtractWithoutPath);
        ini.WriteString(section, "Test", item.Test);
        ini.WriteString(section, "Delete", item.Delete);
        ini.WriteString(section, "Add", item.Add);
        ini.WriteString(section, "AddSelfExtract", item.AddSelfExtract);
        ini.WriteString(section, "PasswordQuery", item.PasswordQuery);
        WriteIndexed(ini, section, "IgnoreString", item.IgnoreString);
        WriteIndexed(ini, section, "AskHistory", item.AskHistory);
        ini.WriteInteger(section, "Flags", static_cast<int32_t>(item.Flags));
        ini.WriteString(section, "SizeStripChars", item.SizeStripChars);
        ini.WriteInteger(section, "FormMode", static_cast<int32_t>(item.FormMode));
        ini.WriteBool(section, "Enabled", item.Enabled);
        ini.WriteBool(section, "Output", item.Output);
        ini.WriteBool(section, "Debug", item.Debug);
        if (!item.FallBackArchivers.empty())
            ini.WriteString(section, "FallBackArchivers", item.FallBackArchivers);
    }
    // Makes the next LoadFromIni return false, so a saved list is not asked to be auto-configured
    // again.
    ini.WriteBool(kControlSection, "FirstTime", false);
}

std::string FindArchiverExecutable(const std::string& name, const TArchiverLookup& lookup)
{
    const auto exists = lookup.fileExists ? lookup.fileExists : detail::ArchiverFileExists;
    // Decides whether ".exe" is tried: "arc" is looked for as "arc" and then "arc.exe", but
    // "arc.bat" only as it stands.
    const bool hasExtension = !foundation::ExtractExtWithoutDot(name).empty();
    const auto existing = [&](const std::string& path) -> std::string
    {
        if (exists(path))
            return path;
        if (!hasExtension && exists(path + ".exe"))
            return path + ".exe";
        return {};
    };
    // An empty name would otherwise reach the search and test the folders themselves.
    if (name.empty())
        return {};
    if (name.find_first_of("\\/:") != std::string::npos)
        return existing(name);
    // The current folder is never searched: a program planted where a file was opened must not run.
    std::string folders = lookup.searchPath ? lookup.searchPath() : detail::ArchiverSearchPath();
    const char separator = detail::ArchiverSearchPathSeparator();
    while (!folders.empty())
    {
        std::string folder = Trim(TakeUpTo(folders, separator));
        // Entries in the search path may be quoted. The size test keeps a lone quote mark from
        // being taken for both ends of a pair.
        if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
            folder = folder.substr(1, folder.size() - 2);
        // Relative entries such as "." depend on the current folder, so they are passed over. For
        // "arc" and the path "C:\Tools;bin", only "C:\Tools\arc" and "C:\Tools\arc.exe" are
        // tested.
        if (folder.empty() || foundation::ClassifyPath(folder) != foundation::PathKind::Absolute)
            continue;
        // The list separator tells which system's paths these are: a semicolon means backslashes.
        if (folder.back() != '\\' && folder.back() != '/')
            folder += separator == ';' ? '\\' : '/';
        if (std::string found = existing(folder + name); !found.empty())
            return found;
    }
    return {};
}

// For each entry, tries the configured program first and then the fallbacks from left to right,
// and stops at the first one found.
void TMultiArcList::AutoConfigure(const TArchiverLookup& lookup)
{
    const auto fileExists = lookup.fileExists ? lookup.fileExists : detail::ArchiverFileExists;
    const auto expand =
        lookup.expand ? lookup.expand : [](const std::string& text) { return foundation::ExpandVariables(text); };
    // A bare name is left to the search of the "PATH" folders: as a file it would be looked for in
    // the current folder.
    const auto exists = [&](const std::string& name)
    {
        // The expansion serves only this test. The candidate keeps its variables, so they are
        // stored unexpanded in Archiver when the file exists.
        const std::string expanded = expand(name);
        return expanded.find_first_of("\\/:") != std::string::npos && fileExists(expanded);
    };
    for (Entry& entry : m_items)
    {
        TMultiArcItem& item = *entry.item;
        std::string candidate = item.Archiver;
        if (!exists(candidate))
            candidate = FindArchiverExecutable(candidate, lookup);
        std::string fallBacks = item.FallBackArchivers;
        while (candidate.empty() && !fallBacks.empty())
        {
            const std::string name = AsExe(Trim(TakeUpTo(fallBacks, ',')));
            // An empty piece, as between two commas, arrives here as a bare extension and names no
            // program.
            if (name == ".exe")
                continue;
            candidate = exists(name) ? name : FindArchiverExecutable(name, lookup);
        }
        // Any earlier enabled state is overwritten, whether the user set it or not. When nothing
        // is found, Archiver keeps its text, so a later run can try it again.
        item.Enabled = !candidate.empty();
        if (item.Enabled)
            item.Archiver = candidate;
    }
}

// Each value's checksum feeds the next, starting from `seed`, so the order of the entries and of
// these calls is part of the result. Moving a line here changes the value for an unchanged list.
uint32_t TMultiArcList::ComputeSignature(uint32_t seed) const
{
    uint32_t crc = seed;
    const auto add = [&crc](std::string_view text) { crc = config::UpdateCrc32(crc, text); };
    for (const Entry& entry : m_items)
    {
        const TMultiArcItem& item = *entry.item;
        add(entry.name);
        add(item.Description);
        add(item.Archiver);
        add(item.FallBackArchivers);
        add(item.Extension());
        add(item.List);
        add(item.Start);
        add(item.End);
        for (const std::string& line : item.Format)
            add(line);
        for (const std::string& line : item.IgnoreString)
            add(line);
        add(item.Extract);
        add(item.Add);
        add(item.Delete);
        add(item.Test);
        add(item.ExtractWithoutPath);
        add(item.AddSelfExtract);
        add(item.PasswordQuery);
        add(item.ID());
        add(item.IDPos());
        add(item.IDSeekRangeText());
        add(item.SizeStripChars);
        crc = config::UpdateCrc32Int32(crc, static_cast<int32_t>(item.Flags));
        crc = config::UpdateCrc32Int32(crc, static_cast<int32_t>(item.FormMode));
        crc = config::UpdateCrc32Byte(crc, item.Enabled);
        crc = config::UpdateCrc32Byte(crc, item.Output);
        crc = config::UpdateCrc32Byte(crc, item.Debug);
    }
    return crc;
}

namespace
{

class StreamSignatureReader final : public TSignatureReader
{
public:
    explicit StreamSignatureReader(std::unique_ptr<rtl::TStream> stream)
        : m_stream(std::move(stream))
    {
    }

    int64_t Size() override { return m_stream->GetSize(); }

    // Reads until the buffer is full or the stream gives nothing more, since a single Read may
    // return less than asked and CheckSignature compares the count with the length it needs.
    size_t ReadAt(int64_t offset, uint8_t* buffer, size_t count) override
    {
        try
        {
            if (m_stream->Seek(offset, rtl::SeekOrigin::Beginning) != offset)
                return 0;
            size_t done = 0;
            while (done < count)
            {
                const size_t read = m_stream->Read(buffer + done, count - done);
                if (read == 0)
                    break;
                done += read;
            }
            return done;
        }
        catch (const rtl::Exception&)
        {
            // A stream error counts as an unreachable offset, and bytes already read in this call
            // are not reported.
            return 0;
        }
    }

private:
    std::unique_ptr<rtl::TStream> m_stream;
};

} // namespace

// Only the library's own exceptions become a null result; others, such as a failed allocation,
// pass through to the caller.
std::unique_ptr<TSignatureReader> OpenSignatureReader(const std::string& fileName)
{
    try
    {
        return std::make_unique<StreamSignatureReader>(
            rtl::OpenFileStream(fileName, rtl::fmOpenRead | rtl::fmShareDenyNone));
    }
    catch (const rtl::Exception&)
    {
        return nullptr;
    }
}

} // namespace filesources
