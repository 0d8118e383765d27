// Text of unknown origin through detection and conversion between any two encodings of the list:
// nothing may crash or throw, UTF-8 results must be valid, and single-byte text must come back from
// UTF-8 as it was wherever every byte is assigned.
#include "foundation/ConvEncoding.h"
#include "platform/rtl/Utf8.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::vector<std::string>& names = foundation::ListTextEncodings();
    const std::string& from = names[data[0] % names.size()];
    const std::string& to = names[data[1] % names.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    foundation::DetectTextEncoding(text);
    foundation::DetectTextEncoding(text, "cp1251");
    foundation::DetectCharset(text, "ru");
    foundation::ConvertTextEncoding(text, from, to);

    const std::string utf8 = foundation::ConvertTextEncoding(text, from, "UTF-8");
    // UTF-8 with a byte-order mark only loses its mark: invalid bytes in it stay as they are.
    if (from != "UTF-8" && from != "UTF-8BOM" && utf8 != text && !rtl::IsValidUtf8(utf8))
        std::abort();
    if (foundation::IsSingleByteEncoding(from) && from != "OEM" && from != "ANSI" &&
        utf8.find("\xEF\xBF\xBD") == std::string::npos && foundation::ConvertTextEncoding(utf8, "UTF-8", from) != text)
        std::abort();
    try
    {
        foundation::HexTextToBytes(text);
    }
    catch (const foundation::EConvertError&)
    {
    }
    return 0;
}
