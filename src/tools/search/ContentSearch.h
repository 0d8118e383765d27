// The text search of the find thread: a search text in one or several encodings (or as hexadecimal
// bytes, or as a regular expression, or inside office documents) found in a file read block by block
// or through a mapped view, the found text replaced without ever leaving a cut file, and the test
// whether a file duplicates one found earlier by name, size, digest or bytes.
//
// Everything here reaches files through TContentFiles and polls a stop function between reads, so the
// same units run on the find thread and, over files in memory, in native tests.
#pragma once

#include "foundation/BufferSearch.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace search
{

struct TSearchTemplateRec;

// "Buffer too small": a search text longer than the read block.
RTL_DECLARE_EXCEPTION(EContentSearch, rtl::Exception);

enum TTextSearchMode : int32_t
{
    tsmAnsi = 0,    // single-byte code page through a case table
    tsmUtf8 = 1,    // UTF-8, case folded
    tsmUtf16le = 2, // UTF-16 little-endian, case folded
    tsmUtf16be = 3, // UTF-16 big-endian, case folded
    tsmBytes = 4,   // bytes, exact or with ASCII letters folded
};

// A regular expression compiled for one encoding's bytes.
class TContentExpression
{
public:
    virtual ~TContentExpression() = default;
    // A match anywhere in the content; a limit of the engine raises.
    virtual bool Find(std::string_view content) = 0;
    // Every match replaced (group references allowed); false, with `result` untouched, when the
    // engine cannot replace in this encoding or nothing matched.
    virtual bool Replace(std::string_view content, std::string_view replacement, std::string& result) = 0;
};

// PCRE2 for the encoding (its normalised name), the expression given in UTF-8. Raises the compile
// error; the native build has no engine and raises always.
std::unique_ptr<TContentExpression> CreateContentExpression(std::string_view encoding, std::string_view expression,
                                                            bool caseSensitive);

// One encoding to search in, in the order of the record's `TextEncoding`.
struct TEncoding
{
    std::string Name; // normalised: lower case, no '-'
    std::string SearchBytes;
    std::string ReplaceBytes;
    std::unique_ptr<TContentExpression> Expression; // only with `TextRegExp`
    foundation::CaseTable CaseTable{};              // for tsmAnsi
    TTextSearchMode Mode = tsmBytes;
    // The most bytes a hit can cover in the file: more than the search bytes where folding case
    // shortens a character (U+212A KELVIN SIGN, three bytes, is "k").
    int64_t LongestHit = 0;
};

// The encodings of a record, converted once per search. Hexadecimal text that does not convert raises
// its conversion error.
std::vector<TEncoding> PrepareEncodings(const TSearchTemplateRec& record);

// The first hit of the encoding's search bytes at or after `start`, -1 for none; `caseSensitive` is
// the flag the search was asked with (it decides tsmBytes). `hitLength` gets the bytes the hit covers.
int64_t FindWithEncoding(const TEncoding& encoding, const uint8_t* data, int64_t length, int64_t start,
                         bool caseSensitive, int64_t* hitLength = nullptr);

// Every hit of the encoding's search bytes replaced by its replacement bytes; false when there was none.
bool ReplaceWithEncoding(const TEncoding& encoding, std::string_view content, bool caseSensitive, std::string& result);

// A file mapped read-only, released with the object.
class TMappedContent
{
public:
    virtual ~TMappedContent() = default;
    virtual std::string_view Bytes() const = 0;
};

// How the content search reaches files.
class TContentFiles
{
public:
    virtual ~TContentFiles() = default;
    // For the search: full sharing, the last-access time kept. Raises the open error.
    virtual std::unique_ptr<rtl::TStream> OpenForSearch(const std::string& name) = 0;
    // For digests and comparing: others may read, not write meanwhile. Null when it can't be opened.
    virtual std::unique_ptr<rtl::TStream> OpenDenyWrite(const std::string& name) = 0;
    // Null when the file can't be mapped (empty, locked, no address space).
    virtual std::unique_ptr<TMappedContent> MapReadOnly(const std::string& name) = 0;
    // Replaces the whole file so that a failure leaves the old content; raises EWriteError.
    virtual void SaveReplaced(const std::string& name, std::string_view bytes) = 0;
};

// The program's files through the long-path file primitives (Windows only).
TContentFiles& SystemContentFiles();

// The plain text of an office document as UTF-8; start-up sets the viewer's reader. Unset, office
// documents searched as such match nothing.
using TOfficeTextLoader = std::function<bool(const std::string& fileName, std::string& text)>;
void SetOfficeTextLoader(TOfficeTextLoader loader);
const TOfficeTextLoader& OfficeTextLoader();
// "*.docx;*.xlsx;*.odt;*.ods", case ignored.
bool IsOfficeDocument(std::string_view fileName);

struct TContentSearchSettings
{
    bool UseMmapInSearch = false;     // FileOperations/UseMmapInSearch
    int64_t BufferSize = 524288;      // FileOperations/BufferSize
    int64_t HashBufferSize = 8388608; // FileOperations/HashBufferSize
};

using TStopQuery = std::function<bool()>;

// Reads `count` bytes, repeating short reads until the count or the end; the bytes read.
size_t ReadBlock(rtl::TStream& stream, void* buffer, size_t count);

class TContentSearcher
{
public:
    // Prepares the encodings when the record asks for a text; raises as PrepareEncodings does.
    TContentSearcher(const TSearchTemplateRec& record, TContentFiles& files, TContentSearchSettings settings,
                     TStopQuery stopped = {});
    ~TContentSearcher();
    TContentSearcher(const TContentSearcher&) = delete;
    TContentSearcher& operator=(const TContentSearcher&) = delete;

    const std::vector<TEncoding>& Encodings() const noexcept { return m_encodings; }

    // True when the text is in the file in any of the encodings. Raises open and read errors and
    // "Buffer too small"; a buffer that can't be had makes it false.
    bool FindInFile(const std::string& name, bool caseSensitive, bool regExp);
    // Replaces the text in the first encoding. True when the file was rewritten; a file whose content
    // would not change (nothing found, an empty file, an expression the engine can't replace in) is
    // left as it was. A file that can't be read in full is never written; raises the read and write
    // errors.
    bool ReplaceInFile(const std::string& name, bool caseSensitive, bool regExp);

private:
    bool FindInOffice(const std::string& name, bool caseSensitive, bool regExp) const;
    bool FindInMapped(const TMappedContent& mapped, bool caseSensitive) const;
    bool FindBuffered(rtl::TStream& stream, bool caseSensitive);
    bool Stopped() const { return m_stopped && m_stopped(); }

    std::string m_findText;
    bool m_officeXml = false;
    std::vector<TEncoding> m_encodings;
    TContentFiles& m_files;
    TContentSearchSettings m_settings;
    TStopQuery m_stopped;
    std::unique_ptr<uint8_t[]> m_storage;
    size_t m_storageSize = 0;
};

// One file remembered by the duplicate search.
struct TDuplicate
{
    std::string Name; // full path
    std::string Hash; // empty until computed
    int64_t Size = 0;
    int32_t Index = 0; // group number, 0 until its first duplicate
    int32_t Count = 0; // later files found equal to it
};

// One line of the results of a duplicate search.
struct TDuplicateResult
{
    std::string Name;
    int32_t Group = 0;
};

class TDuplicateFinder
{
public:
    TDuplicateFinder(const TSearchTemplateRec& record, TContentFiles& files, TContentSearchSettings settings,
                     TStopQuery stopped = {});

    // True when the file duplicates one found earlier; LastMatch is then the one it matched. A file
    // that matches none is remembered, unless its digest was needed and could not be had.
    bool FindDuplicate(std::string_view folder, std::string_view name, uint32_t attributes, int64_t size);
    const TDuplicate& LastMatch() const { return *m_lastMatch; }
    // The lines a duplicate adds to the results: the group's first file when this is its first
    // duplicate, then the file itself.
    std::vector<TDuplicateResult> ResultsOfLastMatch(const std::string& fullName) const;

    // The store key; different (name, size) pairs never share one.
    std::string DuplicateKey(std::string_view name, int64_t size) const;
    // True with the digest only when exactly `size` bytes were read and the file held no more.
    bool HashFile(const std::string& name, int64_t size, std::string& hash);
    // True only when both files were read in full, `size` bytes each and no more, and are equal.
    bool CompareFileContents(const std::string& first, const std::string& second, int64_t size);

private:
    bool Stopped() const { return m_stopped && m_stopped(); }

    bool m_byName = false;
    bool m_bySize = false;
    bool m_byHash = false;
    bool m_byContent = false;
    TContentFiles& m_files;
    TContentSearchSettings m_settings;
    TStopQuery m_stopped;
    // Each key's candidates in the order found.
    std::unordered_map<std::string, std::vector<std::unique_ptr<TDuplicate>>> m_store;
    const TDuplicate* m_lastMatch = nullptr;
    int32_t m_groups = 0;
    std::vector<uint8_t> m_hashBuffer;
};

} // namespace search
