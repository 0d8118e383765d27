/*
 * Picks the engine for a text encoding by comparing normalized names, with every unrecognised name
 * served as single-byte.
 */
#include "foundation/RegExprEncoding.h"

#include "foundation/ConvEncoding.h"

namespace foundation
{

std::string NormalizeRegExprEncoding(std::string_view encoding)
{
    return NormalizeEncodingName(encoding);
}

RegExprKind RegExprKindFor(std::string_view encoding, std::string_view systemEncoding)
{
    std::string name = NormalizeRegExprEncoding(encoding);
    // Resolved once only: a system encoding that is itself "default" ends as SingleByte.
    if (name == "default")
        name = NormalizeRegExprEncoding(systemEncoding);
    if (name == "utf16le")
        return RegExprKind::Wide;
    if (name == "utf8" || name == "utf8bom")
        return RegExprKind::Utf8;
    return RegExprKind::SingleByte;
}

} // namespace foundation
