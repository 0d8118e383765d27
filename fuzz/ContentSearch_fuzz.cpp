// The buffered content search against a plain search of the whole text: the first bytes choose the
// encoding, the case option, the read block and the pattern length, the rest is pattern and file.
// Wherever the reads cut the file, the answer must be the one the whole text gives.
#include "ContentTestFiles.h"
#include "tools/search/FindFiles.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace search;
    if (size < 4)
        return 0;
    static const char* const kEncodings[] = {"UTF-8", "UTF-16LE", "UTF-16BE", "cp1251", "cp1252", "UTF-8|UTF-16LE"};
    const char* encoding = kEncodings[data[0] % 6];
    const bool caseSensitive = (data[0] & 0x80) != 0;
    const bool hex = (data[0] & 0x40) != 0;
    const int64_t blockSize = data[1] % 64 + 1;
    const size_t patternLength = std::min<size_t>(data[2] % 16 + 1, size - 3);
    const std::string pattern(reinterpret_cast<const char*>(data + 3), patternLength);
    const std::string content(reinterpret_cast<const char*>(data + 3 + patternLength), size - 3 - patternLength);

    TSearchTemplateRec record;
    record.IsFindText = true;
    record.CaseSensitive = caseSensitive;
    record.TextEncoding = encoding;
    record.HexValue = hex;
    if (hex)
    {
        static const char kDigits[] = "0123456789abcdef";
        for (const char byte : pattern)
            record.FindText += std::string{kDigits[(byte >> 4) & 15], kDigits[byte & 15], ' '};
    }
    else
        record.FindText = pattern; // any bytes: invalid UTF-8 included

    search::test::FakeFiles files;
    files.files["f"].bytes = content;
    TContentSearchSettings settings;
    settings.BufferSize = blockSize;
    TContentSearcher buffered(record, files, settings);
    bool expected = false;
    bool tooLong = false;
    for (const TEncoding& prepared : buffered.Encodings())
    {
        if (static_cast<int64_t>(prepared.SearchBytes.size()) > blockSize)
        {
            tooLong = true;
            break;
        }
        if (FindWithEncoding(prepared, reinterpret_cast<const uint8_t*>(content.data()),
                             static_cast<int64_t>(content.size()), 0, caseSensitive) >= 0)
        {
            expected = true;
            break;
        }
    }
    // The plain-ASCII shortcut of the caseless UTF-8 search against the long way.
    const auto* bytes = reinterpret_cast<const uint8_t*>(content.data());
    const auto length = static_cast<int64_t>(content.size());
    for (const int64_t start : {int64_t{0}, length / 3})
        if (foundation::FindInMultiByteText(bytes, length, start, pattern, foundation::SearchDirection::Forward) !=
            foundation::FindInMultiByteTextWindowed(bytes, length, start, pattern,
                                                    foundation::SearchDirection::Forward))
            std::abort();

    bool found = false;
    try
    {
        found = buffered.FindInFile("f", caseSensitive, false);
    }
    catch (const EContentSearch&)
    {
        if (!tooLong)
            std::abort();
        return 0;
    }
    if (found != expected || (tooLong && !found))
        std::abort();

    settings.UseMmapInSearch = true;
    TContentSearcher mapped(record, files, settings);
    if (!content.empty() && mapped.FindInFile("f", caseSensitive, false) != expected && !tooLong)
        std::abort();
    return 0;
}
