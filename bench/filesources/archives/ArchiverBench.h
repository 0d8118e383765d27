// What the external-archiver benchmarks share: the folder of the benchmark program (our console
// archiver lies beside it), a stopwatch, and that archiver's fixed-column listing as "multiarc.ini"
// would describe it.
#pragma once

#include "filesources/archives/MultiArc.h"

#include <windows.h>

#include <chrono>
#include <string>

namespace archiverbench
{

// With a trailing backslash, UTF-8.
inline std::string ProgramFolder()
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, length);
    path = path.substr(0, path.rfind(L'\\') + 1);
    std::string utf8(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                                             nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(),
                        static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

inline double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline const std::string& FixedColumnFormat()
{
    static const std::string format =
        std::string(40, 'n') + " " + std::string(12, 'z') + " " + std::string(12, 'p') + " yyyy-tt-dd hh:mm";
    return format;
}

// testarc.exe listing archives between its "-----" lines, folders with a trailing '\'.
inline void DescribeTestArchiver(filesources::TMultiArcItem& item)
{
    item.Archiver = ProgramFolder() + "testarc.exe";
    item.Description = "Test archiver";
    item.Start = "^-----";
    item.End = "^-----";
    item.Format = {FixedColumnFormat()};
    item.List = "%P -nUTF8%OU -dirslash l -- %AQ";
    item.Enabled = true;
}

} // namespace archiverbench
