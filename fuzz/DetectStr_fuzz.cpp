// Any bytes as a detect string and a file head: the first byte picks the force flag, whether the file
// has a size and its extension; the expression runs to the first NUL, the head is the rest. The parser
// must not fail, must ask for no more than 8192 bytes and read the head at most once a test, and must
// give the same answer whatever lies in the buffer past the bytes read.
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/plugins/DetectStr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{

bool Test(filesources::TParserControl& parser, const filesources::TFile& file, std::string_view head, uint8_t filler)
{
    int reads = 0;
    parser.SetHeadReader(
        [&](const std::string&, uint8_t* buffer, int32_t size) -> int32_t
        {
            if (size > filesources::kDetectHeadSize || ++reads > 1)
                std::abort();
            const size_t count = std::min(head.size(), static_cast<size_t>(size));
            if (count > 0)
                std::memcpy(buffer, head.data(), count);
            std::memset(buffer + count, filler, static_cast<size_t>(size) - count);
            return head.empty() ? -1 : static_cast<int32_t>(count);
        });
    return parser.TestFile(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t end = rest.find('\0');
    const std::string_view expression = rest.substr(0, end);
    const std::string_view head = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

    static const char* const kNames[] = {"C:\\a\\photo.jpg", "C:\\a\\archive.ZIP", "C:\\a\\noext", "C:\\a\\a.b.c"};
    filesources::TFile file;
    file.SetFullPath(kNames[(flags >> 2) & 3]);
    if (flags & 2)
        file.SetProperty(filesources::fpSize,
                         filesources::TFileSizeProperty::CreateWithSize(static_cast<int64_t>(head.size())));

    filesources::TParserControl parser;
    parser.SetIsForce((flags & 1) != 0);
    parser.SetDetectStr(expression);
    if (Test(parser, file, head, 0x00) != Test(parser, file, head, 0xFF))
        std::abort();
    return 0;
}
