// UTF-8 to UTF-16 and back at the system boundary of the file primitives: the run-time library's
// conversions under the names these units use.
#pragma once

#include <string>
#include <string_view>

namespace foundation::detail
{

// Invalid UTF-8 becomes U+FFFD, one for each maximal invalid subpart, as the system's own conversion
// does.
void AppendWideFromUtf8(std::wstring& out, std::string_view text);
std::wstring WideFromUtf8(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

} // namespace foundation::detail
