// The cost of going through the elevated worker. 10,000 attribute reads through the worker's proxy
// beside a bare ping-pong of 8 bytes over a named pipe between two processes (the floor of any
// request), and a listing of 10,000 entries through the worker beside the same listing in this
// process. Prints the best of five rounds of each and their ratios.
//   elevated_worker_bench [folder]   (default %TEMP%\ravlen-elevation-bench; the files are made once)
// The executable is its own worker ("--service") and its own ping-pong partner ("--echo").
#include "filesources/OperationServices.h"
#include "filesources/filesystem/ElevatedWorker.h"
#include "foundation/DirectoryEnumeration.h"
#include "foundation/FilePrimitives.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace
{

constexpr int kCalls = 10000;
constexpr int kEntries = 10000;
constexpr int kRounds = 5;
// The parent's process id is appended to this prefix, so two runs at the same time use different
// pipes.
constexpr wchar_t kEchoPipe[] = L"\\\\.\\pipe\\ravlen-bench-echo-";

// Folder under test, with its trailing backslash. main sets it before installing DenyUnderPrefix,
// because an empty prefix would match every path.
std::string g_prefix;

// Fault hook for SetPlainCallFault: paths that begin with g_prefix get ERROR_ACCESS_DENIED, others
// get 0. The comparison is byte for byte, so the case must match, and a path shorter than the
// prefix never matches because substr stops at its end.
uint32_t DenyUnderPrefix(std::string_view path)
{
    return path.substr(0, g_prefix.size()) == g_prefix ? ERROR_ACCESS_DENIED : 0;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Keeps the fastest round, since other load on the machine can only add time. The work runs
// kRounds times, so it must be repeatable; 1e9 seconds is just a start that the first round beats.
template <class Work> double Best(Work&& work)
{
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, Seconds(start));
    }
    return best;
}

// The partner: answers every 8 bytes with the same 8 bytes until the pipe closes.
int RunEcho(const std::wstring& name)
{
    HANDLE pipe = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                                     1, 4096, 4096, 0, nullptr);
    // The parent may open the pipe between its creation and this call. ConnectNamedPipe then fails
    // with ERROR_PIPE_CONNECTED, which counts as a connection.
    if (pipe == INVALID_HANDLE_VALUE ||
        (!::ConnectNamedPipe(pipe, nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED))
        return 1;
    char buffer[8];
    DWORD done = 0;
    // The parent closing its end makes ReadFile fail, and that is what ends this process.
    while (::ReadFile(pipe, buffer, sizeof(buffer), &done, nullptr) && done == sizeof(buffer))
        ::WriteFile(pipe, buffer, sizeof(buffer), &done, nullptr);
    ::CloseHandle(pipe);
    return 0;
}

// Starts this executable as the echo partner and returns the best time for kCalls round trips of 8
// bytes. It returns 0 if the partner can't be started or its pipe never opens, and main then
// prints a ratio of 0.0.
double PingPong()
{
    wchar_t module[MAX_PATH * 4];
    ::GetModuleFileNameW(nullptr, module, MAX_PATH * 4);
    const std::wstring name = kEchoPipe + std::to_wstring(::GetCurrentProcessId());
    // The module path is quoted because it may hold spaces. CreateProcessW may write into the
    // command line, so it gets the string's own buffer, not a literal.
    std::wstring command = L"\"" + std::wstring(module) + L"\" --echo " + name;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 0;
    HANDLE pipe = INVALID_HANDLE_VALUE;
    // The partner needs a moment to create the pipe, so opening it is tried up to 500 times with
    // 10 ms between tries, about 5 seconds in all.
    for (int i = 0; i < 500 && pipe == INVALID_HANDLE_VALUE; ++i)
    {
        pipe = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE)
            ::Sleep(10);
    }
    double best = 0;
    if (pipe != INVALID_HANDLE_VALUE)
    {
        // The five rounds share one connection, so connecting isn't timed. Closing the handle
        // afterwards ends the partner's loop, which lets the wait for its process return.
        best = Best(
            [pipe]
            {
                char buffer[8] = "ping";
                DWORD done = 0;
                for (int i = 0; i < kCalls; ++i)
                {
                    ::WriteFile(pipe, buffer, sizeof(buffer), &done, nullptr);
                    ::ReadFile(pipe, buffer, sizeof(buffer), &done, nullptr);
                }
            });
        ::CloseHandle(pipe);
    }
    ::WaitForSingleObject(process.hProcess, 5000);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    return best;
}

// Counts whatever the search returns, without a filter. The folder must end in a backslash because
// the mask is appended directly.
int CountFiles(const std::string& folder)
{
    int count = 0;
    foundation::TSearchRecEx rec;
    for (uint32_t result = foundation::FindFirst(folder + "*", 0, rec); result == 0; result = foundation::FindNext(rec))
        ++count;
    foundation::FindClose(rec);
    return count;
}

} // namespace

int main()
{
    using namespace filesources;
    // Comes first, so that the copy started as the worker leaves with its exit code here and never
    // runs the benchmark itself.
    if (const auto exitCode = RunElevatedWorkerIfRequested())
        return *exitCode;
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (count >= 3 && std::wstring(arguments[1]) == L"--echo")
        return RunEcho(arguments[2]);
    std::string folder;
    if (count >= 2)
    {
        // The length of -1 converts the terminating zero too, so the buffer can be read as a C
        // string.
        char buffer[MAX_PATH * 4];
        ::WideCharToMultiByte(CP_UTF8, 0, arguments[1], -1, buffer, sizeof(buffer), nullptr, nullptr);
        folder = buffer;
    }
    else
    {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "ravlen-elevation-bench";
    }
    // The file names and the search mask are appended directly, and with the backslash g_prefix
    // covers the folder's contents but not a sibling whose name merely starts the same.
    if (folder.back() != '\\')
        folder += '\\';
    // A folder that already holds enough entries is used as it is, so one given on the command
    // line must also contain the probe file "entry 1.txt".
    if (CountFiles(folder) < kEntries)
    {
        std::printf("creating %d files in %s\n", kEntries, folder.c_str());
        foundation::CreateDirectory(folder);
        for (int i = 0; i < kEntries; ++i)
            ::CloseHandle(
                foundation::FileCreate(folder + "entry " + std::to_string(i) + ".txt", foundation::kOpenWrite));
    }
    // Counted again after any creation, since the folder may hold more than kEntries; each listing
    // is checked against this number.
    const int entries = CountFiles(folder);

    SetIsElevated(false);
    if (!StartElevationMaster())
        return 1;
    g_prefix = folder;
    SetPlainCallFault(&DenyUnderPrefix);
    // Answers OK at once, so no dialog holds up the run.
    SetElevationPrompt([](const std::string&, const std::string&) { return msmbOK; });
    ElevationState() = 1;
    const std::string probe = folder + "entry 1.txt";
    // One untimed request shows that the worker answers, and keeps the cost of a first request out
    // of the rounds below.
    if (FileGetAttrUAC(probe) == foundation::kInvalidFileAttributes)
    {
        std::printf("the worker did not answer\n");
        return 1;
    }

    const double pingPong = PingPong();
    // Makes as many calls as PingPong makes round trips, so the two totals compare request for
    // request: 0.30 s against 0.20 s gives a ratio of 1.50.
    const double attributes = Best(
        [&]
        {
            for (int i = 0; i < kCalls; ++i)
                FileGetAttrUAC(probe);
        });
    // Both listings go through the same loop and differ only in the find calls. A wrong count is
    // printed but doesn't stop the run.
    const auto list = [&](bool viaWorker)
    {
        int listed = 0;
        foundation::TSearchRecEx rec;
        uint32_t result = viaWorker ? FindFirstUAC(folder + "*", 0, rec) : foundation::FindFirst(folder + "*", 0, rec);
        while (result == 0)
        {
            ++listed;
            result = viaWorker ? FindNextUAC(rec) : foundation::FindNext(rec);
        }
        viaWorker ? FindCloseUAC(rec) : foundation::FindClose(rec);
        if (listed != entries)
            std::printf("listed %d of %d\n", listed, entries);
    };
    const double listWorker = Best([&] { list(true); });
    const double listHere = Best([&] { list(false); });
    // Stopped only now, after the last call that needs the worker.
    StopElevationMaster();

    std::printf("%d attribute reads via the worker: %.3f s; %d pipe ping-pongs of 8 bytes: %.3f s; ratio %.2f "
                "(goal 1.5 at most)\n",
                kCalls, attributes, kCalls, pingPong, pingPong > 0 ? attributes / pingPong : 0.0);
    std::printf("listing %d entries via the worker: %.3f s; in this process: %.3f s; ratio %.2f (goal 2 at most)\n",
                entries, listWorker, listHere, listHere > 0 ? listWorker / listHere : 0.0);
    return 0;
}
