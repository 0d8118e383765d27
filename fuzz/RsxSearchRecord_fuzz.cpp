// Random criteria and reported names through the search-plug-in record builder and the name
// conversion: the record is whole, every text ends inside its field and is UTF-8; names come out UTF-8.
#include "platform/rtl/Utf8.h"
#include "tools/search/SearchPluginRecord.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace
{

// N is deduced from the array, so the bound is the field's own size. strnlen returns N when no
// zero byte lies inside the field, so length == N means an unterminated text.
template <size_t N> void CheckField(const char (&field)[N])
{
    const size_t length = strnlen(field, N);
    if (length == N || !rtl::IsValidUtf8(std::string_view(field, length)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // Cuts up to `wanted` bytes off the front of the input. Used-up input gives short or empty
    // texts, so an input of any length builds a record.
    const auto take = [&input](size_t wanted)
    {
        const std::string_view part = input.substr(0, std::min(wanted, input.size()));
        input.remove_prefix(part.size());
        return std::string(part);
    };
    const std::string flags = take(4);
    search::TSearchTemplateRec record;
    const auto bit = [&flags](size_t i) { return i / 8 < flags.size() && ((flags[i / 8] >> (i % 8)) & 1) != 0; };
    record.IsPartialNameSearch = bit(0);
    record.IsFileSizeFrom = bit(1);
    record.IsFindText = bit(2);
    record.FileSizeUnit = flags.size() > 1 ? static_cast<unsigned char>(flags[1]) % 6 : 0;
    // The signed byte yields negative sizes too: 0xFF gives -1000003.
    record.FileSizeFrom = flags.size() > 2 ? static_cast<signed char>(flags[2]) * 1000003LL : 0;
    // Adding 1 keeps the divisor between 1 and 256.
    record.FileSizeTo = INT64_MAX / ((flags.size() > 3 ? static_cast<unsigned char>(flags[3]) : 0) + 1);
    // The byte that holds the three option bits also sets the text lengths: 7 switches all three
    // on and asks for 35 bytes of start path, 255 asks for 1275.
    const size_t lengths = static_cast<size_t>(flags.empty() ? 0 : static_cast<unsigned char>(flags[0])) * 5;
    record.StartPath = take(lengths);
    record.FilesMasks = take(lengths);
    record.AttributesPattern = take(lengths / 4);
    record.FindText = take(lengths);
    record.ReplaceText = take(lengths);
    filesources::TRsxSearchRecord built;
    std::string error;
    if (search::BuildSearchPluginRecord(record, built, error))
    {
        static_assert(sizeof built == 4288);
        CheckField(built.startPath);
        CheckField(built.fileMask);
        CheckField(built.attribStr);
        CheckField(built.findText);
        CheckField(built.replaceText);
    }
    // The name is whatever the criteria left over; c_str() ends it at its first zero byte.
    const std::string name(input);
    if (!rtl::IsValidUtf8(search::PluginReportedText(name.c_str())))
        std::abort();
    return 0;
}
