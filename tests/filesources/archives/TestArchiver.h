// Where our console archiver (testarc.exe, ConsoleArchiver.cpp) stands: beside the test program.
#pragma once

#include "foundation/TestFolder.h"

#include <windows.h>

#include <string>

namespace testing_support
{

inline std::string TestArchiverPath()
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::string path = Narrow(std::wstring(exe, length));
    return path.substr(0, path.rfind('\\') + 1) + "testarc.exe";
}

} // namespace testing_support
