// Attribute and mode texts come from external archivers' listings: any bytes must parse without fault,
// and the texts we write must read back to the same bits.
#include "filesources/FileProperty.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const uint32_t mode = filesources::UnixModeTextToWord(text);
    const uint32_t attributes = filesources::AttributeLettersToWord(text);

    // What a listing gave us, written and read again, stays what it was.
    if (filesources::UnixModeTextToWord(filesources::UnixModeToText(mode)) != mode)
        std::abort();
    const uint32_t again = filesources::AttributeLettersToWord(filesources::AttributesToText(attributes));
    if (filesources::AttributeLettersToWord(filesources::AttributesToText(again)) != again)
        std::abort();

    if (size >= 4)
    {
        uint32_t bits;
        std::memcpy(&bits, data, sizeof bits);
        bits &= 0xFFFF;
        if (filesources::UnixModeToText(bits).size() != 10)
            std::abort();
    }
    return 0;
}
