/*
 * Builds the exception's what() text from call, code and place at construction, and asks the
 * system for its wording only in Describe.
 */
#include "platform/framework/Win32Error.h"

#include "platform/framework/Wide.h"

namespace framework
{

namespace
{

std::string Summary(const char* call, DWORD code, const std::source_location& where)
{
    return std::string(call) + " failed with error " + std::to_string(code) + " at " + where.file_name() + ":" +
           std::to_string(where.line());
}

} // namespace

// The code is read while the arguments are evaluated, before Summary builds strings that could
// change it.
Win32Error::Win32Error(const char* call, std::source_location where)
    : Win32Error(call, ::GetLastError(), where)
{
}

Win32Error::Win32Error(const char* call, DWORD code, std::source_location where)
    : std::runtime_error(Summary(call, code, where))
    , m_code(code)
    , m_where(where)
{
}

std::string Win32Error::Describe() const
{
    // The system allocates this buffer, hence the LocalFree below; it stays null when the code has
    // no text.
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, m_code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length ? Narrow(std::wstring_view(text, length)) : std::string("unknown error");
    if (text)
        ::LocalFree(text);
    // System messages end in a line break: "Access is denied.\r\n" for code 5 becomes "Access is
    // denied. (5)".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message + " (" + std::to_string(m_code) + ")";
}

} // namespace framework
