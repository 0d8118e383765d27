// UTF-8 to UTF-16 and back at the system boundary of the file primitives. Every conversion of these
// units goes through here, so that it can move onto the shared text routines in one place.
#pragma once

#include <string>
#include <string_view>

namespace foundation::detail
{

// Invalid UTF-8 becomes U+FFFD, as the system's own conversion does.
void AppendWideFromUtf8(std::wstring& out, std::string_view text);
std::wstring WideFromUtf8(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

} // namespace foundation::detail
