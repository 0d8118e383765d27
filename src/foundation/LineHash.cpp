/*
 * Reduces a line to the bytes that count under the ignore options, then takes their CRC-32.
 */
#include "foundation/LineHash.h"

#include "platform/rtl/Utf8Case.h"

#include <zlib.h>

#include <string>

namespace foundation
{

std::string LineHashText(std::string_view line, bool ignoreCase, bool ignoreWhiteSpace)
{
    std::string copy;
    if (ignoreWhiteSpace)
    {
        copy.reserve(line.size());
        // Dropping these bytes cannot split a UTF-8 character, whose multi-byte sequences hold no
        // byte below 0x80.
        for (const char c : line)
            if (c != ' ' && c != '\t')
                copy += c;
        line = copy;
    }
    if (ignoreCase)
        return rtl::Utf8LowerCase(line);
    return ignoreWhiteSpace ? copy : std::string(line);
}

int32_t LineHash(std::string_view line, bool ignoreCase, bool ignoreWhiteSpace)
{
    std::string copy;
    // Without options the line is hashed in place, uncopied.
    if (ignoreCase || ignoreWhiteSpace)
    {
        copy = LineHashText(line, ignoreCase, ignoreWhiteSpace);
        line = copy;
    }
    const auto crc = crc32_z(0, reinterpret_cast<const Bytef*>(line.data()), line.size());
    // Values above 0x7FFFFFFF turn negative: 0xFFFFFFFF becomes -1.
    return static_cast<int32_t>(static_cast<uint32_t>(crc));
}

} // namespace foundation
