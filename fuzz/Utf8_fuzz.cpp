// Decoding arbitrary bytes must never read past the input, always move forward, and agree with the
// whole-string validity check; a valid text must re-encode to the same bytes.
#include "platform/rtl/Utf8.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string reencoded;
    bool allValid = true;
    for (size_t i = 0; i < text.size();)
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text.substr(i));
        if (decoded.length == 0 || decoded.length > 4 || i + decoded.length > text.size())
            std::abort();
        allValid = allValid && decoded.valid;
        rtl::AppendUtf8(reencoded, decoded.codePoint);
        i += decoded.length;
    }
    if (allValid != rtl::IsValidUtf8(text))
        std::abort();
    if (allValid && reencoded != text)
        std::abort();
    return 0;
}
