// What the differ window does with the text of its two files, apart from any window: reading a file's
// bytes into UTF-8 in its encoding and writing them back (refusing a character the encoding cannot
// hold), hashing the lines, checking the rows the hashes call equal against the text, aligning the two
// panes from the engine's script, and the texts that tell the user the files are identical.
#pragma once

#include "editor/diff/DiffTypes.h"
#include "editor/differ/DiffLineTags.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::differ
{

using editor::diff::TDiffCounts;
using editor::diff::TDiffEntry;

// The encoding names "UTF-16LE" and "utf16le" alike: lower case, every "-" removed.
std::string DifferEncodingKey(std::string_view name);

struct TDifferText
{
    std::string text;     // UTF-8
    std::string encoding; // the name it was read in
};

// The bytes of a file as UTF-8: in `encoding`, or when it is empty in the encoding detected. A UTF-16
// byte-order mark is dropped when the bytes begin with it.
TDifferText ReadDifferText(std::string_view bytes, std::string encoding);

struct TDifferEncoded
{
    std::string bytes;
    // Empty when the whole text was encoded; otherwise the first character the encoding cannot hold,
    // and `bytes` is empty.
    std::string unmappable;
    bool Succeeded() const noexcept { return unmappable.empty(); }
};

// UTF-8 text as the bytes of a file in `encoding`, behind its byte-order mark for UTF-16. A character
// the conversion does not give back unchanged is refused rather than written as a replacement.
TDifferEncoded EncodeDifferText(std::string_view text, std::string_view encoding);

// The lines joined by the break, none after the last.
template <class Lines> std::string JoinDifferLines(const Lines& lines, std::string_view lineBreak)
{
    std::string text;
    const int count = lines.Count();
    for (int index = 0; index < count; ++index)
    {
        if (index > 0)
            text += lineBreak;
        text += lines.Get(index);
    }
    return text;
}

using TLineHashFunction = std::function<int32_t(std::string_view line, bool ignoreCase, bool ignoreWhiteSpace)>;

// One line's hash (LineHash unless `hash` is given).
int32_t HashDifferLine(std::string_view line, bool ignoreCase, bool ignoreWhiteSpace, const TLineHashFunction& hash);

struct TDifferHashes
{
    std::vector<int32_t> hashes;
    int32_t longestLine = 0; // bytes of the longest line as it stands
};

// The longest line the in-line differences allow.
constexpr int32_t kLongestInLineDifference = 65534;

// One hash a line (LineHash unless `hash` is given).
template <class Lines>
TDifferHashes BuildHashList(const Lines& lines, bool ignoreCase, bool ignoreWhiteSpace,
                            const TLineHashFunction& hash = {})
{
    TDifferHashes result;
    const int count = lines.Count();
    result.hashes.reserve(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index)
    {
        const std::string line = lines.Get(index);
        result.hashes.push_back(HashDifferLine(line, ignoreCase, ignoreWhiteSpace, hash));
        result.longestLine =
            std::max(result.longestLine, static_cast<int32_t>(std::min<size_t>(line.size(), INT32_MAX)));
    }
    return result;
}

// The script with every row the hashes call equal compared as text under the same options: one whose
// lines differ (two lines whose hashes collide) becomes a modification, and the counts follow.
std::vector<TDiffEntry> CheckEqualRows(std::span<const TDiffEntry> entries, const std::vector<std::string>& left,
                                       const std::vector<std::string>& right, bool ignoreCase, bool ignoreWhiteSpace,
                                       TDiffCounts& counts);

// Both panes aligned by the script: one row an entry, fake lines opposite the additions and deletions,
// every real line tagged with its kind and its 1-based number in its file.
template <class Lines> void AlignPanes(std::span<const TDiffEntry> entries, Lines& left, Lines& right)
{
    int row = 0;
    for (const TDiffEntry& entry : entries)
    {
        switch (entry.Kind)
        {
        case TDiffKind::dkAdd:
            InsertFakeLine(left, row, TDiffKind::dkAdd);
            SetLineKindAndNumber(right, row, TDiffKind::dkAdd, static_cast<std::uint64_t>(entry.Index2) + 1);
            break;
        case TDiffKind::dkDelete:
            SetLineKindAndNumber(left, row, TDiffKind::dkDelete, static_cast<std::uint64_t>(entry.Index1) + 1);
            InsertFakeLine(right, row, TDiffKind::dkDelete);
            break;
        case TDiffKind::dkEqual:
        case TDiffKind::dkModify:
            SetLineKindAndNumber(left, row, entry.Kind, static_cast<std::uint64_t>(entry.Index1) + 1);
            SetLineKindAndNumber(right, row, entry.Kind, static_cast<std::uint64_t>(entry.Index2) + 1);
            break;
        }
        ++row;
    }
}

// What the identical-files messages say.
struct TIdenticalFacts
{
    std::string leftPath, rightPath; // as shown to the user
    bool textMode = true;
    std::string leftEncoding, rightEncoding;
    rtl::TextLineBreakStyle leftBreaks = rtl::TextLineBreakStyle::CRLF;
    rtl::TextLineBreakStyle rightBreaks = rtl::TextLineBreakStyle::CRLF;
    bool ignoreCase = false, ignoreWhiteSpace = false;
    std::string ignoreCaseCaption = "Ignore Case";
    std::string ignoreWhiteSpaceCaption = "Ignore Blanks";
};

// The choice box's text after a first compare that found nothing.
std::string IdenticalFilesMessage(const TIdenticalFacts& facts);
// The warning after a later compare that found nothing, or empty when the files match.
std::string TextNotMatchMessage(const TIdenticalFacts& facts);

} // namespace editor::differ
