// Conversions between the program's UTF-8 strings and the UTF-16 strings of Win32.
#pragma once

#include <string>
#include <string_view>

namespace framework
{

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

} // namespace framework
