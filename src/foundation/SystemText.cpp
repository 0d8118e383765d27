/*
 * Forwards conversions between UTF-8 and wide text to the run-time library; the append form keeps
 * what the string already holds.
 */
#include "foundation/SystemText.h"

#include "platform/rtl/Utf8.h"

namespace foundation::detail
{

void AppendWideFromUtf8(std::wstring& out, std::string_view text)
{
    out += rtl::Utf8ToWide(text);
}

std::wstring WideFromUtf8(std::string_view text)
{
    return rtl::Utf8ToWide(text);
}

std::string Utf8FromWide(std::wstring_view text)
{
    return rtl::WideToUtf8(text);
}

} // namespace foundation::detail
