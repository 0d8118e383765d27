// Listing a large folder through the enumeration against the raw system calls, and the cost of the
// primitives that every listed file meets. Prints milliseconds for the whole folder.
#include "foundation/DirectoryEnumeration.h"
#include "foundation/FilePrimitives.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace
{

// Fills a temporary folder with files, times three ways of meeting those entries, then times two
// string helpers on fixed paths, and finally deletes the files and the folder. The disk timings
// run in three rounds over the same folder, each printing its own line, so a first pass can be
// told from later ones. Every loop adds up a result that is printed, which keeps the timed calls
// in use.
double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    namespace fd = foundation;
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    std::string folder = fd::MakeTempFileName("", "");
    if (folder.empty() || !fd::CreateDirectory(folder))
        return 1;
    // The separator goes on once the folder exists, because all later code appends a file name or
    // "*" directly to this string.
    folder += '\\';
    for (int i = 0; i < count; ++i)
    {
        const HANDLE file = fd::FileCreate(folder + "entry \xC3\xA9 " + std::to_string(i) + ".txt", fd::kOpenWrite);
        if (file == INVALID_HANDLE_VALUE)
            return 1;
        ::CloseHandle(file);
    }

    for (int round = 0; round < 3; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        int raw = 0;
        WIN32_FIND_DATAW data;
        const HANDLE search = ::FindFirstFileExW(fd::ToLongPathUtf16(folder + "*").c_str(), FindExInfoBasic, &data,
                                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        // FindFirstFileExW has already delivered the first entry, so it is counted before the next
        // is asked for. The wildcard also matches "." and "..", so this count can exceed the
        // number of files created.
        do
            ++raw;
        while (::FindNextFileW(search, &data));
        ::FindClose(search);
        const double rawTime = Milliseconds(start);

        start = std::chrono::steady_clock::now();
        int listed = 0;
        fd::TSearchRecEx rec;
        for (uint32_t result = fd::FindFirst(folder + "*", 0, rec); result == 0; result = fd::FindNext(rec))
            ++listed;
        fd::FindClose(rec);
        const double listTime = Milliseconds(start);

        start = std::chrono::steady_clock::now();
        int exists = 0;
        // Each name is built inside the timed loop, so the figure includes the concatenation.
        for (int i = 0; i < count; ++i)
            exists += fd::FileExists(folder + "entry \xC3\xA9 " + std::to_string(i) + ".txt");
        const double existsTime = Milliseconds(start);

        std::printf("%d entries: raw FindFirstFileExW %.1f ms (%d), FindFirst/FindNext %.1f ms (%d), "
                    "FileExists each %.1f ms (%d)\n",
                    count, rawTime, raw, listTime, listed, existsTime, exists);
    }

    constexpr int kCalls = 200000;
    auto start = std::chrono::steady_clock::now();
    int equal = 0;
    for (int i = 0; i < kCalls; ++i)
        equal += fd::FileNamesEqual("C:\\Users\\Someone\\Documents\\Report.txt",
                                    "c:\\users\\someone\\documents\\report.TXT");
    // Milliseconds times 1e6 gives nanoseconds: 20 ms over 200,000 calls comes to 100 ns a call.
    std::printf("FileNamesEqual (differing case) %.0f ns/call (%d)\n", Milliseconds(start) * 1e6 / kCalls, equal);
    start = std::chrono::steady_clock::now();
    size_t length = 0;
    for (int i = 0; i < kCalls; ++i)
        length += fd::ToLongPathUtf16("C:\\Users\\Someone\\Documents\\Projects\\file.txt").size();
    std::printf("ToLongPathUtf16 %.0f ns/call (%zu)\n", Milliseconds(start) * 1e6 / kCalls, length % 10);

    // The names must be formed exactly as at creation, and the files must go first, since Windows
    // removes only empty directories.
    for (int i = 0; i < count; ++i)
        fd::DeleteFile(folder + "entry \xC3\xA9 " + std::to_string(i) + ".txt");
    fd::RemoveDirectory(folder);
    return 0;
}
