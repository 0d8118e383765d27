#include "viewer/ViewerTextSearch.h"

#include "foundation/BufferSearch.h"
#include "foundation/CodePageConverter.h"
#include "foundation/ConvEncoding.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <exception>
#include <map>

namespace viewer
{

namespace
{

using foundation::SearchDirection;

bool IsUtf8(TViewerEncoding encoding) noexcept
{
    return encoding == TViewerEncoding::veUtf8 || encoding == TViewerEncoding::veUtf8bom;
}

bool IsUtf32(TViewerEncoding encoding) noexcept
{
    return encoding == TViewerEncoding::veUtf32le || encoding == TViewerEncoding::veUtf32be;
}

const foundation::CaseTable& CaseTableFor(TViewerEncoding encoding, bool caseSensitive)
{
    // Building a table converts 256 bytes twice; a search repeated with F3 reuses it.
    static std::map<std::pair<TViewerEncoding, bool>, foundation::CaseTable> s_tables;
    const auto key = std::pair{encoding, caseSensitive};
    const auto found = s_tables.find(key);
    if (found != s_tables.end())
        return found->second;
    foundation::CaseTable& table = s_tables[key];
    foundation::BuildCaseFoldTable(
        table, foundation::CodePageConverterFor(foundation::NormalizeEncodingName(ViewerEncodingName(encoding))),
        caseSensitive);
    return table;
}

// A byte compare in UTF-16 or UTF-32 counts only where a code unit starts: the bytes of "a" can
// also stand across two units.
int64_t FindAligned(const uint8_t* data, int64_t length, int64_t start, std::string_view pattern,
                    SearchDirection direction, int64_t low, int unit)
{
    int64_t at = start;
    while (true)
    {
        const int64_t hit = foundation::FindInBuffer(data, length, at, pattern, true, direction);
        if (hit < 0 || unit <= 1 || (hit - low) % unit == 0)
            return hit;
        at = direction == SearchDirection::Forward ? hit + 1 : hit - 1;
        if (at < 0)
            return -1;
    }
}

// The byte compare over data that is read through the cache: pieces that overlap by the pattern.
int64_t FindInPieces(TViewerCore& core, int64_t start, std::string_view pattern, bool backwards, int unit)
{
    constexpr int64_t kPiece = 1 << 20;
    const int64_t size = static_cast<int64_t>(pattern.size());
    const int64_t low = core.LowLimit(), high = core.HighLimit();
    if (!backwards)
    {
        for (int64_t at = std::max(start, low); at + size <= high; at += kPiece)
        {
            const std::string piece = core.ReadBytes(at, kPiece + size - 1);
            const auto* bytes = reinterpret_cast<const uint8_t*>(piece.data());
            const int64_t hit = FindAligned(bytes, static_cast<int64_t>(piece.size()), 0, pattern,
                                            SearchDirection::Forward, low - at, unit);
            if (hit >= 0)
                return at + hit;
        }
        return -1;
    }
    for (int64_t end = std::min(start + size, high); end - size >= low; end -= kPiece)
    {
        const int64_t from = std::max(low, end - kPiece - size + 1);
        const std::string piece = core.ReadBytes(from, end - from);
        const auto* bytes = reinterpret_cast<const uint8_t*>(piece.data());
        const int64_t hit = FindAligned(bytes, static_cast<int64_t>(piece.size()), end - from - size, pattern,
                                        SearchDirection::Backward, low - from, unit);
        if (hit >= 0)
            return from + hit;
    }
    return -1;
}

// A long search runs in slices of this size, asking its progress between two: one takes a millisecond
// at grep's speed and well under a tenth of a second on the slowest texts, so that a stop is answered
// at once.
constexpr int64_t kSearchSlice = int64_t{1} << 20;

// The bytes a slice reaches beyond its end, or before its start backwards: more than the longest text
// a match of the pattern can take (three bytes for one of the folded pattern, which may be half again
// as long as the pattern), and the characters cut at the edges.
int64_t SliceMargin(size_t patternSize)
{
    return 8 * static_cast<int64_t>(patternSize) + 16;
}

// Forwards from `start`: `find`(limit, from) gives the first match at or after `from` in the data up to
// `limit`; only a match that starts inside the slice counts, the next slice finds the rest.
template <typename Find>
int64_t FindForwardsInSlices(int64_t start, int64_t high, size_t patternSize,
                             const std::function<bool(int64_t, int64_t)>& progress, Find find)
{
    for (int64_t from = start;;)
    {
        const int64_t end = std::min(high, from + kSearchSlice);
        const int64_t limit = end == high ? high : std::min(high, end + SliceMargin(patternSize));
        const int64_t hit = find(limit, from);
        if (hit >= 0 && (hit < end || limit == high))
            return hit;
        if (limit == high)
            return -1;
        if (!progress(end - start, high - start))
            return kViewerSearchCancelled;
        from = end;
    }
}

// Backwards from `start`: `find`(base, from) gives the last match at or before `from` in the data from
// `base` on; only a match that starts inside the slice counts, unless the slice reaches `low`.
template <typename Find>
int64_t FindBackwardsInSlices(int64_t start, int64_t low, int64_t high, size_t patternSize,
                              const std::function<bool(int64_t, int64_t)>& progress, Find find)
{
    const int64_t margin = SliceMargin(patternSize);
    for (int64_t from = start;;)
    {
        const int64_t bottom = std::max(low, from - kSearchSlice);
        // Even, so that a UTF-16 search keeps its units where they are.
        const int64_t base = bottom == low ? 0 : std::max<int64_t>(0, bottom - margin) & ~int64_t{1};
        const int64_t hit = find(base, from);
        if (hit >= bottom || (bottom == low && hit >= 0))
            return hit;
        if (bottom == low)
            return -1;
        if (!progress(start - bottom, start - low))
            return kViewerSearchCancelled;
        from = std::min(high - 1, bottom + margin);
    }
}

} // namespace

bool ViewerRegExprAllowed(TViewerEncoding encoding, bool pcreLoaded)
{
    if (encoding == TViewerEncoding::veUtf16le)
        return true;
    if (IsUtf8(encoding))
        return pcreLoaded;
    return encoding != TViewerEncoding::veAutoDetect && !IsMultiByteEncoding(encoding);
}

int64_t ViewerFindText(TViewerCore& core, int64_t start, std::string_view pattern, std::string_view utf8Text,
                       const TViewerSearchOptions& options)
{
    const TViewerEncoding encoding = core.Encoding();
    const int64_t low = core.LowLimit(), high = core.HighLimit();
    // Backwards from the end is from the last byte.
    if (options.backwards && start >= high)
        start = high - 1;
    if (!core.IsFileOpen() || start < low || start >= high)
        return -1;
    const SearchDirection direction = options.backwards ? SearchDirection::Backward : SearchDirection::Forward;
    const bool bytes = options.hexadecimal || (options.caseSensitive && IsMultiByteEncoding(encoding));
    if (!bytes && IsUtf32(encoding))
        return core.FindUtf8Text(start, utf8Text, options.caseSensitive, options.backwards);
    if (pattern.empty())
        return -1;
    const int unit = options.hexadecimal ? 1 : ViewerUnitSize(encoding);
    const uint8_t* data = core.GetDataAdr();
    if (data == nullptr)
    {
        if (bytes)
            return FindInPieces(core, start, pattern, options.backwards, unit);
        return core.FindUtf8Text(start, utf8Text, options.caseSensitive, options.backwards);
    }
    // Every compare over [0, limit) of the data, from `from`. The two folded searches take the end of a
    // backwards match as their start.
    const auto find = [&](const uint8_t* base, int64_t limit, int64_t from) -> int64_t
    {
        const int64_t endFrom = std::min(limit, from + static_cast<int64_t>(pattern.size()));
        if (bytes)
            return FindAligned(base, limit, from, pattern, direction, low - (base - data), unit);
        if (IsUtf8(encoding))
            return foundation::FindInMultiByteText(base, limit, options.backwards ? endFrom : from, pattern, direction);
        if (IsEvenEncoding(encoding))
            return foundation::FindInUtf16Text(base, limit, options.backwards ? endFrom : from, pattern, direction,
                                               encoding == TViewerEncoding::veUcs2le ||
                                                       encoding == TViewerEncoding::veUtf16le
                                                   ? foundation::ByteOrder::LittleEndian
                                                   : foundation::ByteOrder::BigEndian);
        const foundation::CaseTable& table = CaseTableFor(encoding, options.caseSensitive);
        if (options.backwards)
            return foundation::FindInBufferWithTable(base, limit, from, pattern, false, direction, table);
        const int64_t found = foundation::FindThroughCaseTable(base + from, limit - from, pattern, table);
        return found >= 0 ? from + found : -1;
    };
    int64_t hit = -1;
    if (!options.progress)
        hit = find(data, high, start);
    else if (!options.backwards)
        hit = FindForwardsInSlices(start, high, pattern.size(), options.progress,
                                   [&](int64_t limit, int64_t from) { return find(data, limit, from); });
    else
        hit = FindBackwardsInSlices(start, low, high, pattern.size(), options.progress,
                                    [&](int64_t base, int64_t from)
                                    {
                                        const int64_t found = find(data + base, high - base, from - base);
                                        return found >= 0 ? base + found : -1;
                                    });
    if (hit == kViewerSearchCancelled)
        return hit;
    return hit >= low ? hit : -1;
}

TViewerTextSearch::TViewerTextSearch()
    : m_regExp(MakeViewerRegExpr())
{
}

TViewerTextSearch::~TViewerTextSearch() = default;

void TViewerTextSearch::Reset() noexcept
{
    m_lastSearchPos = -1;
    m_lastMatchLength = 0;
    m_searchFromStart = false;
}

void TViewerTextSearch::ChangeEncoding(std::string_view encodingName)
{
    m_regExpEncoding = std::string(encodingName);
    if (m_regExp)
        m_regExp->ChangeEncoding(encodingName);
}

int64_t TViewerTextSearch::RegExprSearch(TViewerCore& core, std::string_view text, bool caseSensitive, int64_t start)
{
    const uint8_t* data = core.GetDataAdr();
    if (data == nullptr || !m_regExp)
        return -1;
    if (m_regExpEncoding != core.GetEncodingName())
        ChangeEncoding(core.GetEncodingName());
    int64_t position = -1, length = 0;
    if (start > core.HighLimit() ||
        !m_regExp->Find(data, core.HighLimit(), text, caseSensitive, start, position, length))
        return -1;
    m_lastMatchLength = length;
    return position;
}

TViewerSearchResult TViewerTextSearch::Search(TViewerCore& core, std::string_view text,
                                              const TViewerSearchOptions& options)
{
    TViewerSearchResult result;
    if (!core.IsFileOpen())
        return result;
    const bool regExpr = options.regularExpression && !options.hexadecimal;
    if (regExpr && (options.backwards || !m_regExp))
    {
        result.outcome = TViewerSearchOutcome::NotSupported;
        return result;
    }
    const TViewerEncoding encoding = core.Encoding();
    std::string pattern;
    if (options.hexadecimal)
    {
        try
        {
            pattern = foundation::HexTextToBytes(text);
        }
        catch (const std::exception& error)
        {
            result.outcome = TViewerSearchOutcome::BadHexadecimal;
            result.message = error.what();
            return result;
        }
    }
    else if (!regExpr)
        pattern = core.ConvertFromUTF8(text);
    // UTF-32 has no encoder: its characters are four bytes each.
    const int64_t length = !options.hexadecimal && IsUtf32(encoding) ? 4 * static_cast<int64_t>(rtl::Utf8Length(text))
                                                                     : static_cast<int64_t>(pattern.size());

    const int64_t caret = core.CaretPos();
    const int64_t low = core.LowLimit(), high = core.HighLimit();
    // A stopped search leaves the state as it found it.
    const bool searchFromStart = m_searchFromStart;
    const int64_t lastMatchLength = m_lastMatchLength;
    int64_t start = caret;
    if (m_lastSearchPos == caret)
    {
        if (regExpr)
        {
            if (m_searchFromStart)
            {
                start = low;
                m_lastMatchLength = 0;
            }
            else
            {
                start = m_lastSearchPos + m_lastMatchLength;
                // After an empty match the next one starts a character further, or it is found again.
                if (m_lastMatchLength == 0)
                {
                    int stepLength = 0;
                    core.GetNextCharAsAscii(m_lastSearchPos, stepLength);
                    start = m_lastSearchPos + std::max(stepLength, 1);
                }
            }
        }
        else if (!options.backwards)
            start = m_searchFromStart ? low : m_lastSearchPos + length;
        else
            start = m_searchFromStart ? high - 1 : m_lastSearchPos - (IsEvenEncoding(encoding) ? 2 : 1);
    }
    else
        m_lastMatchLength = 0;
    m_searchFromStart = false;

    int64_t hit = -1;
    if (regExpr)
    {
        try
        {
            hit = start <= high ? RegExprSearch(core, text, options.caseSensitive, std::max(start, low)) : -1;
        }
        catch (const std::exception& error)
        {
            result.outcome = TViewerSearchOutcome::NotSupported;
            result.message = error.what();
            return result;
        }
    }
    else
    {
        hit = ViewerFindText(core, start, pattern, text, options);
        if (hit == kViewerSearchCancelled)
        {
            m_searchFromStart = searchFromStart;
            m_lastMatchLength = lastMatchLength;
            result.outcome = TViewerSearchOutcome::Cancelled;
            return result;
        }
        m_lastMatchLength = length;
    }
    if (hit < 0)
    {
        m_searchFromStart = true;
        m_lastMatchLength = 0;
        m_lastSearchPos = caret;
        result.outcome = TViewerSearchOutcome::NotFound;
        return result;
    }
    m_lastSearchPos = hit;
    result.outcome = TViewerSearchOutcome::Found;
    result.position = hit;
    result.length = m_lastMatchLength;
    return result;
}

} // namespace viewer
