// The folder of many empty files that the loading benchmarks read, and the bare listing loop they
// compare with.
#pragma once

#include "foundation/FilePrimitives.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace benchfolder
{

inline double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The entries of a folder, "." and ".." included, by a bare FindFirstFileExW / FindNextFileW loop.
inline int CountEntries(const std::string& folder)
{
    int count = 0;
    WIN32_FIND_DATAW data;
    const HANDLE search = ::FindFirstFileExW(foundation::ToLongPathUtf16(folder + "*").c_str(), FindExInfoBasic, &data,
                                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do
        ++count;
    while (::FindNextFileW(search, &data));
    ::FindClose(search);
    return count;
}

// One round of the floor: the listing loop's time, the best so far kept in `floor`; false when the
// folder no longer holds `count` files.
inline bool MeasureFloor(const std::string& folder, int count, double& floor)
{
    const auto start = std::chrono::steady_clock::now();
    if (CountEntries(folder) != count + 2)
        return false;
    floor = std::min(floor, Seconds(start));
    return true;
}

// Makes `count` empty files in `folder` (ending in a backslash) unless it holds them already; false
// when they cannot be made. Making files in one folder is slow under Wine: a folder made from Linux in
// the prefix is read as it is.
inline bool MakeBenchFolder(const std::string& folder, int count)
{
    if (CountEntries(folder) == count + 2)
        return true;
    std::printf("creating %d files in %s\n", count, folder.c_str());
    foundation::CreateDirectory(folder);
    for (int i = 0; i < count; ++i)
    {
        const HANDLE file =
            foundation::FileCreate(folder + "document " + std::to_string(i) + ".txt", foundation::kOpenWrite);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        ::CloseHandle(file);
    }
    return true;
}

// The command line's "[folder] [count]": the folder (default %TEMP%\ravlen-load-bench-<count>\), with
// `count` empty files made in it when it does not hold them; empty when they cannot be made.
inline std::string BenchFolder(int argc, char** argv, int& count)
{
    count = argc > 2 ? std::atoi(argv[2]) : 100000;
    std::string folder;
    if (argc > 1)
        folder = argv[1];
    else
    {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "ravlen-load-bench-" + std::to_string(count);
    }
    if (folder.back() != '\\')
        folder += '\\';
    return MakeBenchFolder(folder, count) ? folder : std::string();
}

} // namespace benchfolder
