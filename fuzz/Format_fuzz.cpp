// Format strings come from translation files: any of them either formats or raises EConvertError,
// never reads past its arguments or its own end.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view format(reinterpret_cast<const char*>(data), size);
    try
    {
        rtl::Format(format, {"text", 42, -7, 3.5, 1e300, 18446744073709551615ULL, 'c'});
    }
    catch (const rtl::EConvertError&)
    {
    }
    return 0;
}
