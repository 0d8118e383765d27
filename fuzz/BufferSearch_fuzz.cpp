// Searching file contents: the first byte gives the pattern length, the rest is pattern and text.
// Boyer-Moore and the byte scans must agree with a plain search, the ASCII-folded one and the UTF-8 search
// of ASCII text with a folding scan; the windowed text searches must stay inside the buffer and report a
// match only where the pattern can start.
#include "foundation/BufferSearch.h"

#include <algorithm>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace foundation;
    if (size < 2)
        return 0;
    const size_t patternLength = std::min<size_t>(data[0] % 32 + 1, size - 1);
    const std::string_view pattern(reinterpret_cast<const char*>(data + 1), patternLength);
    const std::string text(reinterpret_cast<const char*>(data + 1 + patternLength), size - 1 - patternLength);
    // A copy of its own, so that a read beyond the text is caught.
    const auto* buffer = reinterpret_cast<const uint8_t*>(text.data());
    const int64_t length = static_cast<int64_t>(text.size());

    CaseTable identity{};
    BuildCaseFoldTable(identity, {}, true);
    const size_t expected = text.find(pattern);
    const int64_t plain = expected == std::string::npos ? -1 : static_cast<int64_t>(expected);
    if (BoyerMooreFind(buffer, length, pattern, identity) != plain ||
        FindThroughCaseTable(buffer, length, pattern, identity) != plain)
        std::abort();
    static const CaseTable cp1251 = []
    {
        CaseTable table{};
        BuildCaseFoldTable(table, CodePageConverterFor("cp1251"), false);
        return table;
    }();
    if (FindThroughCaseTable(buffer, length, pattern, cp1251) != BoyerMooreFind(buffer, length, pattern, cp1251))
        std::abort();
    if (FindInBuffer(buffer, length, 0, pattern, true, SearchDirection::Forward) != plain)
        std::abort();
    const size_t last = text.rfind(pattern);
    if (FindInBuffer(buffer, length, length, pattern, true, SearchDirection::Backward) !=
        (last == std::string::npos ? -1 : static_cast<int64_t>(last)))
        std::abort();

    // Folding ASCII letters only, forwards: the first place where every byte agrees folded. In ASCII text
    // with an ASCII pattern the UTF-8 search lowers nothing else and must find the same.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    int64_t folded = -1;
    for (size_t at = 0; folded < 0 && at + pattern.size() <= text.size(); ++at)
    {
        size_t i = 0;
        while (i < pattern.size() && fold(text[at + i]) == fold(pattern[i]))
            ++i;
        if (i == pattern.size())
            folded = static_cast<int64_t>(at);
    }
    if (FindInBuffer(buffer, length, 0, pattern, false, SearchDirection::Forward) != folded)
        std::abort();
    const auto ascii = [](std::string_view bytes)
    { return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c != 0x1A && (c & 0x80) == 0; }); };
    if (ascii(text) && ascii(pattern) &&
        FindInMultiByteText(buffer, length, 0, pattern, SearchDirection::Forward) != folded)
        std::abort();

    const int64_t start = data[0] < 128 ? 0 : length / 2;
    for (const auto direction : {SearchDirection::Forward, SearchDirection::Backward})
    {
        const int64_t from = direction == SearchDirection::Forward ? start : length - start;
        const int64_t utf8 = FindInMultiByteText(buffer, length, from, pattern, direction);
        // The places the shortcut skips hold no match the long way finds.
        if (utf8 < -1 || utf8 >= length ||
            utf8 != FindInMultiByteTextWindowed(buffer, length, from, pattern, direction))
            std::abort();
        for (const auto order : {ByteOrder::LittleEndian, ByteOrder::BigEndian})
        {
            const int64_t utf16 = FindInUtf16Text(buffer, length, from, pattern, direction, order);
            if (utf16 < -1 || utf16 >= length || (utf16 >= 0 && utf16 % 2 != 0))
                std::abort();
        }
    }
    return 0;
}
