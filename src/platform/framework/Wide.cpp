/*
 * Both conversions call the system twice, first for the length and then to fill a string of
 * exactly that size.
 */
#include "platform/framework/Wide.h"

#include <windows.h>

namespace framework
{

std::wstring Widen(std::string_view text)
{
    // The system call rejects a length of 0, so empty text returns early.
    if (text.empty())
        return {};
    // The explicit size means the view needs no terminator and none is counted: the two UTF-8
    // bytes of "é" give length 1.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
    return result;
}

std::string Narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr,
                          nullptr);
    return result;
}

} // namespace framework
