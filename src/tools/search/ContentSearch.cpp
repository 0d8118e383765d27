/*
 * Searches files for text in several encodings, replaces it, and finds duplicate files.
 * PrepareEncodings turns the search template into one record per encoding, with converted bytes, a
 * case table, a search mode and the longest possible hit. TContentSearcher sends a file through
 * the office loader, a regular expression, a mapping or block-wise reading; the last two end in
 * FindWithEncoding, as does plain replacing. TDuplicateFinder groups files by a key of name and
 * size and compares within a group by hash or content. Its store and last match build up from call
 * to call, so it takes the files one after another.
 */
#include "tools/search/ContentSearch.h"

#include "digests/Hash.h"
#include "foundation/CodePageConverter.h"
#include "foundation/ConvEncoding.h"
#include "foundation/Masks.h"
#include "foundation/ResourceStrings.h"
#include "foundation/UnicodeUtils.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"
#include "tools/search/FindFiles.h"
#include "tools/search/SearchRegExpr.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace search
{

namespace
{

const foundation::ResourceString rsmsgbuffertoosmall{"ulng.rsmsgbuffertoosmall", "Buffer too small"};

constexpr int64_t kCompareBlock = 32768;

// Bytes that a carried block may need before its first new byte so that a character cut by the read
// is seen whole: a UTF-8 character has at most three bytes before its last.
constexpr int64_t kUtf8Context = 3;

const foundation::CaseTable& IdentityTable()
{
    static const foundation::CaseTable s_table = []
    {
        foundation::CaseTable table{};
        foundation::BuildCaseFoldTable(table, {}, true);
        return table;
    }();
    return s_table;
}

// ASCII letters compared as upper case, every other byte as itself.
const foundation::CaseTable& AsciiFoldTable()
{
    static const foundation::CaseTable s_table = []
    {
        foundation::CaseTable table{};
        for (int b = 0; b < 256; ++b)
            table[static_cast<size_t>(b)] = static_cast<uint8_t>(rtl::AsciiUpperCase(static_cast<char>(b)));
        return table;
    }();
    return s_table;
}

// The slot has no lock, so the loader is to be installed before searches run.
TOfficeTextLoader& OfficeLoaderSlot()
{
    static TOfficeTextLoader s_loader;
    return s_loader;
}

std::vector<std::string_view> SplitEncodings(std::string_view text)
{
    std::vector<std::string_view> names;
    for (;;)
    {
        const size_t bar = text.find('|');
        // "utf8|ansi" gives two names, and a text without a bar gives itself, even when empty: the
        // result has at least one entry. The views point into the caller's text.
        names.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos)
            return names;
        text.remove_prefix(bar + 1);
    }
}

std::string LowerUtf8Pattern(std::string_view pattern)
{
    // The callers use the result for its length alone: how many bytes the pattern takes once
    // lower-cased.
    std::string marked(pattern);
    foundation::MarkInvalidUtf8Bytes(marked);
    return rtl::Utf8LowerCase(marked);
}

// Where the bytes of a block that is not the file's last may be searched up to: a character the read
// cut off is left for the next block.
int64_t WholeCharactersEnd(TTextSearchMode mode, const uint8_t* data, int64_t length)
{
    // Clears the lowest bit: of 7 bytes, 6 are searched and the odd one waits for its other half.
    if (mode == tsmUtf16le || mode == tsmUtf16be)
        return length & ~int64_t{1};
    if (mode != tsmUtf8)
        return length;
    // Steps back to the last lead byte. A block ending in E2 82, two thirds of a euro sign, meets
    // E2 at `back` 2 with `need` 3, so the end moves back by 2. Complete, with AC as its last
    // byte, the sign is met at `back` 3 and stays in.
    for (int64_t back = 1; back <= 4 && back <= length; ++back)
    {
        const uint8_t byte = data[length - back];
        if ((byte & 0xC0) == 0x80)
            continue;
        const int64_t need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return need > back ? length - back : length;
    }
    return length;
}

// The number of file bytes from `at` whose lower-cased form is `loweredLength` bytes long: the length
// of a caseless UTF-8 hit there.
int64_t Utf8HitLength(const uint8_t* data, int64_t length, int64_t at, size_t loweredLength)
{
    // Progress is counted in lower-cased bytes, since a character can change its length: a
    // three-byte Kelvin sign that lowers to "k" uses up one byte of `loweredLength` but adds three
    // to the hit.
    size_t lowered = 0;
    int64_t end = at;
    while (end < length && lowered < loweredLength)
    {
        const std::string_view rest(reinterpret_cast<const char*>(data + end), static_cast<size_t>(length - end));
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(rest);
        // At least one byte per turn, or a decoded length of 0 would loop forever.
        const size_t bytes = std::max<size_t>(decoded.length, 1);
        lowered += decoded.valid ? rtl::Utf8LowerCase(rest.substr(0, bytes)).size() : bytes;
        end += static_cast<int64_t>(bytes);
    }
    return end - at;
}

} // namespace

std::vector<TEncoding> PrepareEncodings(const TSearchTemplateRec& record)
{
    std::vector<TEncoding> encodings;
    if (record.HexValue)
    {
        // Bytes given as numbers are compared as they are, whatever the case option says.
        TEncoding& encoding = encodings.emplace_back();
        encoding.Name = "ansi";
        encoding.SearchBytes = foundation::HexTextToBytes(record.FindText);
        encoding.ReplaceBytes = foundation::ConvertTextEncoding(record.ReplaceText, "utf8", "ansi");
        foundation::BuildCaseFoldTable(encoding.CaseTable, {}, true);
        encoding.Mode = tsmAnsi;
        encoding.LongestHit = static_cast<int64_t>(encoding.SearchBytes.size());
        return encodings;
    }
    for (const std::string_view shownName : SplitEncodings(record.TextEncoding))
    {
        TEncoding& encoding = encodings.emplace_back();
        encoding.Name = foundation::NormalizeEncodingName(shownName);
        encoding.SearchBytes = foundation::ConvertTextEncoding(record.FindText, "utf8", encoding.Name);
        encoding.ReplaceBytes = foundation::ConvertTextEncoding(record.ReplaceText, "utf8", encoding.Name);
        // The case option is fixed in the expression here; FindInFile and ReplaceInFile do not
        // pass it on to it.
        if (record.TextRegExp)
            encoding.Expression = CreateContentExpression(encoding.Name, record.FindText, record.CaseSensitive);
        encoding.LongestHit = static_cast<int64_t>(encoding.SearchBytes.size());
        if (foundation::IsSingleByteEncoding(encoding.Name))
        {
            encoding.Mode = tsmAnsi;
            // The case option is settled in this table, so tsmAnsi searches ignore the
            // `caseSensitive` argument.
            foundation::BuildCaseFoldTable(encoding.CaseTable, foundation::CodePageConverterFor(encoding.Name),
                                           record.CaseSensitive);
            continue;
        }
        // One byte is not one character here, so folding bytes by a code page would mix up
        // unrelated characters; the table stays exact and the mode carries the case rule.
        foundation::BuildCaseFoldTable(encoding.CaseTable, {}, true);
        if (record.CaseSensitive)
        {
            encoding.Mode = tsmBytes;
            continue;
        }
        // Resolved for the choice of mode alone; the record keeps the name "default".
        const std::string name = encoding.Name == "default" ? foundation::SystemEncodingName() : encoding.Name;
        if (name == "utf8" || name == "utf8bom")
        {
            encoding.Mode = tsmUtf8;
            const int64_t lowered = static_cast<int64_t>(LowerUtf8Pattern(encoding.SearchBytes).size());
            // A file may hold three bytes for one lower-cased byte, as with the Kelvin sign and
            // "k", so a 4-byte ASCII pattern gets 12. FindBuffered carries this much less one
            // between blocks, and a smaller figure could lose a hit that straddles two reads.
            encoding.LongestHit = 3 * std::max(encoding.LongestHit, lowered);
        }
        else if (name == "utf16le")
            encoding.Mode = tsmUtf16le;
        else if (name == "utf16be")
            encoding.Mode = tsmUtf16be;
        else
            encoding.Mode = tsmBytes;
    }
    return encodings;
}

// Gives the offset of the first hit at or after `start`, counted from `data`, or -1. `hitLength`
// may be null and is written on a hit alone. `caseSensitive` matters just for tsmBytes; for the
// other modes PrepareEncodings has already fixed the case rule.
int64_t FindWithEncoding(const TEncoding& encoding, const uint8_t* data, int64_t length, int64_t start,
                         bool caseSensitive, int64_t* hitLength)
{
    using foundation::SearchDirection;
    const std::string_view pattern = encoding.SearchBytes;
    int64_t hit = -1;
    int64_t covered = static_cast<int64_t>(pattern.size());
    switch (encoding.Mode)
    {
    case tsmAnsi:
        if (start < length)
        {
            hit = foundation::FindThroughCaseTable(data + start, length - start, pattern, encoding.CaseTable);
            if (hit >= 0)
                hit += start;
        }
        break;
    case tsmUtf8:
        hit = foundation::FindInMultiByteText(data, length, start, pattern, SearchDirection::Forward);
        // Measured on request, since a plain search needs the position alone. The hit can differ
        // in length from the pattern when case changes a character's byte length.
        if (hit >= 0 && hitLength != nullptr)
            covered = Utf8HitLength(data, length, hit, LowerUtf8Pattern(pattern).size());
        break;
    case tsmUtf16le:
    case tsmUtf16be:
        hit = foundation::FindInUtf16Text(data, length, start, pattern, SearchDirection::Forward,
                                          encoding.Mode == tsmUtf16le ? foundation::ByteOrder::LittleEndian
                                                                      : foundation::ByteOrder::BigEndian);
        break;
    case tsmBytes:
        // The exact table and the ASCII one take the fast scan: FindInBuffer is a byte loop.
        if (start < length)
        {
            hit = foundation::FindThroughCaseTable(data + start, length - start, pattern,
                                                   caseSensitive ? IdentityTable() : AsciiFoldTable());
            if (hit >= 0)
                hit += start;
        }
        break;
    }
    if (hit >= 0 && hitLength != nullptr)
        *hitLength = covered;
    return hit;
}

// Copies the gaps between hits and puts the replacement in place of each hit: "aXbXc" with X to
// "yy" has hits at 1 and 3 and gives "ayybyyc". Searching resumes behind the hit, so hits do not
// overlap and replacement text is not searched again. `result` is untouched when nothing was
// found.
bool ReplaceWithEncoding(const TEncoding& encoding, std::string_view content, bool caseSensitive, std::string& result)
{
    const auto* data = reinterpret_cast<const uint8_t*>(content.data());
    const auto length = static_cast<int64_t>(content.size());
    std::string replaced;
    int64_t copied = 0;
    int64_t from = 0;
    bool any = false;
    for (;;)
    {
        int64_t covered = 0;
        const int64_t hit = FindWithEncoding(encoding, data, length, from, caseSensitive, &covered);
        // A hit of no length would leave `from` where it is and never end the loop.
        if (hit < 0 || covered <= 0)
            break;
        any = true;
        replaced.append(content.substr(static_cast<size_t>(copied), static_cast<size_t>(hit - copied)));
        replaced.append(encoding.ReplaceBytes);
        copied = hit + covered;
        from = copied;
    }
    if (!any)
        return false;
    replaced.append(content.substr(static_cast<size_t>(copied)));
    result = std::move(replaced);
    return true;
}

void SetOfficeTextLoader(TOfficeTextLoader loader)
{
    OfficeLoaderSlot() = std::move(loader);
}

const TOfficeTextLoader& OfficeTextLoader()
{
    return OfficeLoaderSlot();
}

bool IsOfficeDocument(std::string_view fileName)
{
    static const foundation::TMaskList s_masks("*.docx;*.xlsx;*.odt;*.ods", ";", 0);
    return s_masks.Matches(fileName);
}

// A stream may hand out less than asked for, so this repeats until `count` is reached or a read
// gives 0. The callers therefore take a short total as the end of the stream.
size_t ReadBlock(rtl::TStream& stream, void* buffer, size_t count)
{
    size_t done = 0;
    while (done < count)
    {
        const size_t n = stream.Read(static_cast<uint8_t*>(buffer) + done, count - done);
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

TContentSearcher::TContentSearcher(const TSearchTemplateRec& record, TContentFiles& files,
                                   TContentSearchSettings settings, TStopQuery stopped)
    : m_findText(record.FindText)
    , m_officeXml(record.OfficeXML)
    , m_files(files)
    , m_settings(settings)
    , m_stopped(std::move(stopped))
{
    if (record.IsFindText)
        m_encodings = PrepareEncodings(record);
}

TContentSearcher::~TContentSearcher() = default;

bool TContentSearcher::FindInOffice(const std::string& name, bool caseSensitive, bool regExp) const
{
    std::string text;
    const TOfficeTextLoader& loader = OfficeTextLoader();
    // No loader, or one that cannot read the document, counts as not found.
    if (!loader || !loader(name, text))
        return false;
    if (regExp)
        return RegExprMatches(m_findText, text);
    if (caseSensitive)
        return text.find(m_findText) != std::string::npos;
    return foundation::FindInMultiByteText(reinterpret_cast<const uint8_t*>(text.data()),
                                           static_cast<int64_t>(text.size()), 0, m_findText,
                                           foundation::SearchDirection::Forward) >= 0;
}

bool TContentSearcher::FindInMapped(const TMappedContent& mapped, bool caseSensitive) const
{
    const std::string_view bytes = mapped.Bytes();
    for (const TEncoding& encoding : m_encodings)
        if (FindWithEncoding(encoding, reinterpret_cast<const uint8_t*>(bytes.data()),
                             static_cast<int64_t>(bytes.size()), 0, caseSensitive) >= 0)
            return true;
    return false;
}

bool TContentSearcher::FindBuffered(rtl::TStream& stream, bool caseSensitive)
{
    const int64_t blockSize = std::max<int64_t>(m_settings.BufferSize, 1);
    int64_t carryMost = 0;
    for (const TEncoding& encoding : m_encodings)
        carryMost = std::max(carryMost, encoding.LongestHit);
    // Reads go to a page boundary (the system copies out of its cache far slower to an odd address);
    // before it lies room for the carried hit, the context before it and a cut character after it.
    constexpr int64_t kPage = 4096;
    // Rounded up to whole pages: a longest hit of 5 needs 5 + 6 + 2 = 13 bytes and gets 4096, one
    // of 4090 needs 4098 and gets 8192.
    const int64_t front = (carryMost + 2 * kUtf8Context + 2 + kPage - 1) / kPage * kPage;
    // Kept from file to file: a fresh block each time costs a find over many small files more than
    // reading them does (under Wine, a mapping made and dropped per file).
    const auto storageSize = static_cast<size_t>(front + blockSize + kPage);
    if (m_storageSize != storageSize)
    {
        m_storage.reset(new (std::nothrow) uint8_t[storageSize]);
        // On failure the size becomes 0, so the next file tries again, and this one counts as not
        // found.
        m_storageSize = m_storage ? storageSize : 0;
    }
    if (!m_storage)
        return false;
    const auto address = reinterpret_cast<uintptr_t>(m_storage.get());
    // The first term moves to the next page boundary, 4080 bytes for an address 16 past one; the
    // extra page in `storageSize` pays for it. As `front` is whole pages, `readAt` is aligned too.
    uint8_t* const readAt = m_storage.get() + (kPage - address % kPage) % kPage + front;
    const int64_t fileSize = stream.GetSize();
    for (const TEncoding& encoding : m_encodings)
    {
        const int64_t patternLength = static_cast<int64_t>(encoding.SearchBytes.size());
        if (patternLength > blockSize)
            throw EContentSearch(std::string(rsmsgbuffertoosmall.Text()));
        if (patternLength == 0 || patternLength > fileSize)
            continue;
        // A hit that lacks one last byte begins at most this far before the end.
        const int64_t carry = std::max<int64_t>(encoding.LongestHit - 1, 0);
        stream.Seek(0, rtl::SeekOrigin::Beginning);
        int64_t held = 0;  // bytes just before readAt from the reads before
        int64_t start = 0; // where a hit not yet looked for may begin, counted from readAt - held
        while (!Stopped())
        {
            const auto read = static_cast<int64_t>(ReadBlock(stream, readAt, static_cast<size_t>(blockSize)));
            uint8_t* const data = readAt - held;
            // At the end, what was held back as a cut character is searched as the file's last bytes.
            if (read == 0 && held == 0)
                break;
            const int64_t total = held + read;
            // A file of exactly whole blocks is recognised by the following read of 0 bytes.
            const bool last = read < blockSize;
            const int64_t end = last ? total : WholeCharactersEnd(encoding.Mode, data, total);
            if (FindWithEncoding(encoding, data, end, start, caseSensitive) >= 0)
                return true;
            if (last)
                break;
            // A hit that begins before `next` ends inside what was searched; keep the rest and the
            // few bytes before it that decide how its first character reads.
            const int64_t next = std::max<int64_t>(end - carry, 0);
            int64_t keep = next;
            if (encoding.Mode == tsmUtf8)
                keep = std::max<int64_t>(next - kUtf8Context, 0);
            else if (encoding.Mode == tsmUtf16le || encoding.Mode == tsmUtf16be)
                keep = next & ~int64_t{1};
            // With a UTF-8 longest hit of 12, a block of 100 and a last character cut at 98,
            // `next` is 98 - 11 = 87, `keep` 84, `held` 16 and `start` 3, so the next search
            // begins at the same file byte that `next` named.
            held = total - keep;
            std::memmove(readAt - held, data + keep, static_cast<size_t>(held));
            start = next - keep;
        }
    }
    return false;
}

bool TContentSearcher::FindInFile(const std::string& name, bool caseSensitive, bool regExp)
{
    if (m_findText.empty())
        return false;
    if (m_officeXml && IsOfficeDocument(name))
        return FindInOffice(name, caseSensitive, regExp);
    if (regExp)
    {
        // The whole file is read, since a match has no greatest length by which blocks could
        // overlap.
        const std::unique_ptr<rtl::TStream> stream = m_files.OpenForSearch(name);
        const std::string content = stream->ReadRest();
        if (content.empty())
            return false;
        for (const TEncoding& encoding : m_encodings)
            if (encoding.Expression && encoding.Expression->Find(content))
                return true;
        return false;
    }
    // A file that cannot be mapped falls through to block-wise reading.
    if (m_settings.UseMmapInSearch)
        if (const std::unique_ptr<TMappedContent> mapped = m_files.MapReadOnly(name))
            return FindInMapped(*mapped, caseSensitive);
    const std::unique_ptr<rtl::TStream> stream = m_files.OpenForSearch(name);
    return FindBuffered(*stream, caseSensitive);
}

bool TContentSearcher::ReplaceInFile(const std::string& name, bool caseSensitive, bool regExp)
{
    if (m_encodings.empty())
        return false;
    std::string content;
    {
        // The inner block closes the stream before SaveReplaced writes to the same name.
        const std::unique_ptr<rtl::TStream> stream = m_files.OpenForSearch(name);
        const int64_t size = stream->GetSize();
        content = stream->ReadRest();
        // A read that stopped short would write the rest of the file away.
        if (static_cast<int64_t>(content.size()) != size)
            throw rtl::EReadError("Read error");
    }
    if (content.empty())
        return false;
    // Replacing uses the first encoding alone, even when the template lists several; text that
    // matches just in a later one is not replaced.
    const TEncoding& encoding = m_encodings.front();
    std::string result;
    const bool changed =
        regExp ? encoding.Expression && encoding.Expression->Replace(content, encoding.ReplaceBytes, result)
               : ReplaceWithEncoding(encoding, content, caseSensitive, result);
    // A replacement equal to the old content does not rewrite the file.
    if (!changed || result == content)
        return false;
    m_files.SaveReplaced(name, result);
    return true;
}

TDuplicateFinder::TDuplicateFinder(const TSearchTemplateRec& record, TContentFiles& files,
                                   TContentSearchSettings settings, TStopQuery stopped)
    : m_byName(record.DuplicateName)
    , m_bySize(record.DuplicateSize)
    , m_byHash(record.DuplicateHash)
    , m_byContent(record.DuplicateContent)
    , m_files(files)
    , m_settings(settings)
    , m_stopped(std::move(stopped))
{
}

std::string TDuplicateFinder::DuplicateKey(std::string_view name, int64_t size) const
{
    // With neither name nor size asked for, the key is empty and all files fall into one group, to
    // be told apart by hash or content.
    std::string key;
    if (m_byName)
        key = rtl::Utf8LowerCase(name);
    // The size's digits come after the last '/', which no digit is: "a1/23" and "a12/3" differ.
    if (m_bySize)
        key += (m_byName ? "/" : "") + std::to_string(size);
    return key;
}

// True only when exactly `size` bytes were read and hashed and the stream ended there, so a stop,
// a shorter file or one that has grown gives false.
bool TDuplicateFinder::HashFile(const std::string& name, int64_t size, std::string& hash)
{
    hash.clear();
    try
    {
        const std::unique_ptr<rtl::TStream> stream = m_files.OpenDenyWrite(name);
        if (!stream)
            return false;
        // Kept for the following files; the upper bound of 1 GiB also lets a read's length fit the
        // 32-bit count passed to UpdateHashContext.
        if (m_hashBuffer.empty())
            m_hashBuffer.resize(static_cast<size_t>(std::clamp<int64_t>(m_settings.HashBufferSize, 4096, 1 << 30)));
        digests::THashContext context;
        digests::CreateHashContext(context, digests::THashAlgorithm::HASH_BEST);
        int64_t done = 0;
        while (done < size && !Stopped())
        {
            const auto want =
                static_cast<size_t>(std::min<int64_t>(size - done, static_cast<int64_t>(m_hashBuffer.size())));
            const size_t n = ReadBlock(*stream, m_hashBuffer.data(), want);
            if (n > 0 && !digests::UpdateHashContext(context, m_hashBuffer.data(), static_cast<uint32_t>(n)))
                return false;
            done += static_cast<int64_t>(n);
            if (n < want)
                break;
        }
        uint8_t more = 0;
        if (done != size || stream->Read(&more, 1) != 0)
            return false;
        return digests::FinishHashContext(context, hash);
    }
    catch (const std::exception&)
    {
        hash.clear();
        return false;
    }
}

// FindDuplicate passes the size of the second file. A shorter first file fails at the short read,
// a longer one at the one-byte probe at the end, so differing sizes never count as equal.
bool TDuplicateFinder::CompareFileContents(const std::string& first, const std::string& second, int64_t size)
{
    try
    {
        const std::unique_ptr<rtl::TStream> a = m_files.OpenDenyWrite(first);
        const std::unique_ptr<rtl::TStream> b = a ? m_files.OpenDenyWrite(second) : nullptr;
        if (!a || !b)
            return false;
        std::vector<uint8_t> bufferA(kCompareBlock);
        std::vector<uint8_t> bufferB(kCompareBlock);
        for (int64_t done = 0; done < size;)
        {
            if (Stopped())
                return false;
            const auto want = static_cast<size_t>(std::min(kCompareBlock, size - done));
            if (ReadBlock(*a, bufferA.data(), want) != want || ReadBlock(*b, bufferB.data(), want) != want ||
                std::memcmp(bufferA.data(), bufferB.data(), want) != 0)
                return false;
            done += static_cast<int64_t>(want);
        }
        // Both must end there: a file grown since it was listed is not the other's copy.
        uint8_t more = 0;
        return a->Read(&more, 1) == 0 && b->Read(&more, 1) == 0;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Returns true when the file matches one seen before; otherwise it is remembered as a candidate
// for later files, unless it is a directory or reparse point or could not be hashed. With both
// hash and content asked for, the hash decides; with neither, an equal key is enough.
bool TDuplicateFinder::FindDuplicate(std::string_view folder, std::string_view name, uint32_t attributes, int64_t size)
{
    constexpr uint32_t kDirectory = 0x10;
    constexpr uint32_t kReparsePoint = 0x400;
    if ((attributes & (kDirectory | kReparsePoint)) != 0)
        return false;
    std::string fullName(folder);
    if (!fullName.empty() && fullName.back() != '\\' && fullName.back() != '/')
        fullName += '\\';
    fullName += name;

    const std::string key = DuplicateKey(name, size);
    std::vector<std::unique_ptr<TDuplicate>>& candidates = m_store[key];
    std::string hash;
    bool tookOver = false;
    // The first file of a key is not hashed here: its hash is made in the loop below once a second
    // one turns up, so files with a unique key are never read.
    if (!candidates.empty() && m_byHash && !HashFile(fullName, size, hash))
    {
        // Neither reported nor remembered: no later file can be its copy on what we know.
        return false;
    }
    for (const std::unique_ptr<TDuplicate>& candidate : candidates)
    {
        bool equal = false;
        if (m_byHash)
        {
            if (candidate->Hash.empty() && !HashFile(candidate->Name, candidate->Size, candidate->Hash))
            {
                // The candidate is gone or unreadable: this file stands in its place.
                candidate->Name = fullName;
                candidate->Size = size;
                candidate->Hash = hash;
                // The new file now occupies this entry, so it must not be added a second time
                // after the loop.
                tookOver = true;
                continue;
            }
            equal = candidate->Hash == hash;
        }
        else if (m_byContent)
            equal = CompareFileContents(candidate->Name, fullName, size);
        else
            equal = true;
        if (!equal)
            continue;
        ++candidate->Count;
        // Points to a TDuplicate owned through unique_ptr, so it stays valid when the vector
        // grows.
        m_lastMatch = candidate.get();
        // The first copy opens a new group number; later copies raise Count and keep that Index.
        if (candidate->Count == 1)
            candidate->Index = ++m_groups;
        return true;
    }
    if (!tookOver)
    {
        auto entry = std::make_unique<TDuplicate>();
        entry->Name = fullName;
        entry->Hash = hash;
        entry->Size = size;
        candidates.push_back(std::move(entry));
    }
    return false;
}

// Meant for the moment after FindDuplicate returned true, as a false leaves the older match in
// place. For a.txt with copies b.txt and c.txt, the call after b.txt gives a.txt and b.txt, the
// call after c.txt gives c.txt alone, so the original is not listed twice.
std::vector<TDuplicateResult> TDuplicateFinder::ResultsOfLastMatch(const std::string& fullName) const
{
    std::vector<TDuplicateResult> results;
    if (m_lastMatch == nullptr)
        return results;
    if (m_lastMatch->Count == 1)
        results.push_back({m_lastMatch->Name, m_lastMatch->Index});
    results.push_back({fullName, m_lastMatch->Index});
    return results;
}

} // namespace search
