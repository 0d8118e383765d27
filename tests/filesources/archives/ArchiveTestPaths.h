// Where the archive tests find the program's plug-ins and the archives Debian's tools made.
#pragma once

#include "TestData.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <string>

namespace archivestest
{

// With a trailing backslash: the folder of the test program, where the built plug-ins lie below.
inline std::string ProgramFolder()
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::string path = testing_support::Narrow(std::wstring(exe, length));
    return path.substr(0, path.rfind('\\') + 1);
}

// A file of tests/data/filesources/archives.
inline std::string Fixture(const std::string& name)
{
    std::string path = std::string(testing_support::SourceDirectory()) + "/tests/data/filesources/archives/" + name;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

} // namespace archivestest
