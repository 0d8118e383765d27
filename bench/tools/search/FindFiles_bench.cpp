// The find thread over a tree of 20,000 text files in 100 folders (the text in 1 % of them): a text
// search case-sensitive and caseless, and a mask alone, each through the real thread and a counting
// receiver, beside grep -rl, grep -rli and find -name timed natively by find-files-bench.sh on the
// same tree; and a bare FindFirstFileExW walk of the tree, the floor under every search. Each search
// must find as many files as its yardstick did (and some), else the run fails.
//
//   find_files_bench <folder> <text> <seconds of: grep -rl, grep -rli, find -name '*.log'>
//                    <files found by: grep -rl, grep -rli, find -name '*.log'>
#include "platform/rtl/MainThread.h"
#include "tools/search/FindThread.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

class Counter final : public search::TFindReceiver
{
public:
    size_t found = 0;
    bool finished = false;

protected:
    void AddResults(std::vector<search::TFindResult>& results) override { found += results.size(); }
    void SearchFinished() override { finished = true; }
};

size_t Search(search::TSearchTemplateRec record)
{
    search::TFindServices services;
    services.fileSystem = &search::SystemFindFileSystem();
    services.contentFiles = &search::SystemContentFiles();
    Counter counter;
    auto* thread = new search::TFindThread(record, services);
    thread->SetReceiver(counter);
    thread->Start();
    while (!counter.finished)
        rtl::CheckSynchronize(std::chrono::milliseconds(20));
    return counter.found;
}

std::wstring Wide(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                          wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

// Every file below the folder handed to `onFile` through the bare system calls.
template <class OnFile> void BareWalk(const std::wstring& folder, OnFile&& onFile)
{
    WIN32_FIND_DATAW data;
    const HANDLE find = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do
    {
        const std::wstring path = folder + L"\\" + data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            onFile(path);
        else if (std::wcscmp(data.cFileName, L".") != 0 && std::wcscmp(data.cFileName, L"..") != 0)
            BareWalk(path, onFile);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
}

size_t CountFiles(const std::wstring& folder)
{
    size_t files = 0;
    BareWalk(folder, [&](const std::wstring&) { ++files; });
    return files;
}

// Every file opened, read in 512 KiB blocks and closed: the floor of a text search.
size_t ReadFiles(const std::wstring& folder)
{
    std::vector<char> buffer(524288);
    size_t bytes = 0;
    BareWalk(folder,
             [&](const std::wstring& path)
             {
                 const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                   nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
                 DWORD read = 0;
                 while (::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) && read > 0)
                     bytes += read;
                 ::CloseHandle(file);
             });
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 9)
    {
        std::fprintf(stderr, "usage: find_files_bench <folder> <text> <grep -rl s> <grep -rli s> <find s> "
                             "<grep -rl files> <grep -rli files> <find files>\n");
        return 2;
    }
    rtl::SetMainThread();
    const std::string folder = argv[1];
    const double yardsticks[] = {std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5])};
    const long long expected[] = {std::atoll(argv[6]), std::atoll(argv[7]), std::atoll(argv[8])};
    bool wrong = false;

    CountFiles(Wide(folder)); // warm the caches as the yardsticks' own runs did
    auto start = std::chrono::steady_clock::now();
    const size_t files = CountFiles(Wide(folder));
    const double floor = Seconds(start);
    std::printf("bare FindFirstFileExW walk: %zu files, %.3f s\n", files, floor);
    start = std::chrono::steady_clock::now();
    const size_t bytes = ReadFiles(Wide(folder));
    const double readFloor = Seconds(start);
    std::printf("bare walk, open, read and close: %zu bytes, %.3f s\n", bytes, readFloor);

    search::TSearchTemplateRec record;
    record.StartPath = folder;
    record.FilesMasks = "*";
    record.SearchDepth = -1;
    record.IsFindText = true;
    record.FindText = argv[2];
    record.TextEncoding = "UTF-8";
    const char* names[] = {"text, case-sensitive / grep -rl", "text, caseless / grep -rli", "mask *.log / find -name"};
    for (int run = 0; run < 3; ++run)
    {
        search::TSearchTemplateRec search = record;
        search.CaseSensitive = run == 0;
        if (run == 2)
        {
            search.IsFindText = false;
            search.FilesMasks = "*.log";
        }
        start = std::chrono::steady_clock::now();
        const size_t found = Search(search);
        const double seconds = Seconds(start);
        const double under = run == 2 ? floor : readFloor;
        std::printf("%-34s %6zu found, %.3f s, ratio %.2f, to the floor %.2f\n", names[run], found, seconds,
                    yardsticks[run] > 0 ? seconds / yardsticks[run] : 0.0, under > 0 ? seconds / under : 0.0);
        if (found == 0 || static_cast<long long>(found) != expected[run] || yardsticks[run] <= 0)
        {
            std::printf("%s: %zu found where the yardstick found %lld: the timing is void\n", names[run], found,
                        expected[run]);
            wrong = true;
        }
    }
    return wrong ? 1 : 0;
}
