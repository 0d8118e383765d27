// Listing a folder of many files into a file list through the file-system source (every property a
// columns view shows comes with the listing) beside a bare FindFirstFileExW/FindNextFileW loop over the
// same folder, the floor. Prints the best of five rounds of each and their ratio.
//   file_system_list_bench [count]   (default 100000; the folder is made once and kept in %TEMP%)
#include "BenchFolder.h"
#include "filesources/File.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/DateTimeUtils.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using benchfolder::Seconds;

int main(int argc, char** argv)
{
    rtl::SetMainThread();
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "ravlen-list-bench-" + std::to_string(count) + "\\";
    if (!benchfolder::MakeBenchFolder(folder, count))
        return 1;

    const filesources::IFileSourceRef source = filesources::TFileSystemFileSource::GetSharedInstance();
    double floor = 1e9;
    double listing = 1e9;
    int listed = 0;
    for (int round = 0; round < 5; ++round)
    {
        if (!benchfolder::MeasureFloor(folder, count, floor))
            return 1;
        const auto start = std::chrono::steady_clock::now();
        const std::unique_ptr<filesources::TFiles> files = source->GetFiles(folder);
        listing = std::min(listing, Seconds(start));
        listed = files ? files->GetCount() : 0;
    }
    // What the three times of every file would cost if each asked the zone rules.
    auto start = std::chrono::steady_clock::now();
    uint64_t fileTime = 133000000000000000;
    for (int i = 0; i < 3 * count; ++i, fileTime += 10000)
    {
        const FILETIME value{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
        SYSTEMTIME utc;
        SYSTEMTIME local;
        ::FileTimeToSystemTime(&value, &utc);
        ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    }
    const double zoneRules = Seconds(start);
    start = std::chrono::steady_clock::now();
    double sum = 0;
    fileTime = 133000000000000000;
    for (int i = 0; i < 3 * count; ++i, fileTime += 10000)
        sum += foundation::FileTimeToLocalDateTime(fileTime);
    const double converted = Seconds(start);
    std::printf("%d local times: through the zone rules each %.3f s, FileTimeToLocalDateTime %.3f s (%g)\n", 3 * count,
                zoneRules, converted, sum > 0 ? 1.0 : 0.0);

    std::printf("%d files: FindFirstFileExW loop %.3f s, file-system source into a file list %.3f s (%d entries), "
                "ratio %.2f\n",
                count, floor, listing, listed, listing / floor);
    return 0;
}
