// A failed Win32 call, captured where it happened: the error code and the place. The system's text
// for the code is looked up only when the error is shown.
#pragma once

#include <windows.h>

#include <source_location>
#include <stdexcept>
#include <string>

namespace framework
{

class Win32Error : public std::runtime_error
{
public:
    // Reads GetLastError now, so construct it right after the failed call.
    explicit Win32Error(const char* call, std::source_location where = std::source_location::current());
    Win32Error(const char* call, DWORD code, std::source_location where = std::source_location::current());

    DWORD Code() const noexcept { return m_code; }
    const std::source_location& Where() const noexcept { return m_where; }
    // "CreateWindowExW: <the system's text> (1400)".
    std::string Describe() const;

private:
    DWORD m_code;
    std::source_location m_where;
};

} // namespace framework
