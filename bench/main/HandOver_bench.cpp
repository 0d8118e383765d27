// A running ravlen.exe that allows one instance and shows the active folder in its caption; then
// `ravlen.exe <folder>` is started again and again, each time with a new folder, and each start is
// timed from CreateProcessW until the running window's caption names the folder (WM_GETTEXT polled)
// and until the second process has ended. The yardstick, measured in the same run, is the empty
// framework form's start to its painted window as the start-up benchmark times it. The first
// hand-over is a warm-up and not counted.
//
//   handover_bench.exe [<starts>]    (default 20)
#include "ProgramStarts.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace programstarts;

std::wstring CaptionOf(HWND window)
{
    wchar_t text[1024] = {};
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000, &ignored);
    return text;
}

struct THandOver
{
    double caption = -1; // ms until the caption named the folder
    double ended = -1;   // ms until the second process ended
};

THandOver TimeOneHandOver(const std::wstring& commandLine, HWND running, const std::wstring& folderName)
{
    std::wstring command = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    THandOver result;
    const Clock::time_point start = Clock::now();
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return result;
    const auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    const Clock::time_point deadline = start + std::chrono::seconds(60);
    while (Clock::now() < deadline && (result.caption < 0 || result.ended < 0))
    {
        if (result.ended < 0 && ::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
            result.ended = since();
        if (result.caption < 0 && CaptionOf(running).find(folderName) != std::wstring::npos)
            result.caption = since();
        ::Sleep(1);
    }
    if (result.ended < 0)
        ::TerminateProcess(process.hProcess, 9);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const fs::path folder = ProgramFolder();
    const fs::path ravlen = folder / L"ravlen.exe";
    if (!ProgramsPresent(folder, "handover_bench"))
        return 2;
    const fs::path work = fs::temp_directory_path() / ("handover-bench-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(work);
    fs::create_directories(work / "cfg");
    std::ofstream(work / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>True"
           "</OnlyOneAppInstance><ShowCurDirTitleBar>True</ShowCurDirTitleBar><ConfirmQuit>False</ConfirmQuit>"
           "</Behaviours></Velmora>";
    // A server name of its own keeps other instances of the machine out of the measurement.
    const std::wstring options = L"\"" + ravlen.wstring() + L"\" --no-splash \"--config-dir=" +
                                 (work / "cfg").wstring() + L"\" --servername=handover" +
                                 std::to_wstring(::GetCurrentProcessId());

    std::wstring first = options;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION running{};
    if (!::CreateProcessW(nullptr, first.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &running))
        return 2;
    HWND window = nullptr;
    for (const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60); !window && Clock::now() < deadline;
         ::Sleep(10))
        window = VisibleWindowOf(running.dwProcessId, L"DualPanelMainWindow");
    int status = 0;
    std::vector<double> captions, ends;
    if (!window)
    {
        std::fprintf(stderr, "handover_bench: the running instance showed no main window\n");
        status = 1;
    }
    else
        for (int i = 0; i <= starts; ++i)
        {
            const std::wstring name = L"handover-folder-" + std::to_wstring(i);
            fs::create_directories(work / name);
            const THandOver timed = TimeOneHandOver(options + L" \"" + (work / name).wstring() + L"\"", window, name);
            if (timed.caption < 0 || timed.ended < 0)
            {
                std::fprintf(stderr, "hand-over %d: caption %s, second process %s\n", i,
                             timed.caption < 0 ? "never named the folder" : "named the folder",
                             timed.ended < 0 ? "never ended" : "ended");
                continue;
            }
            if (i > 0)
            {
                captions.push_back(timed.caption);
                ends.push_back(timed.ended);
            }
        }
    if (window)
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(running.hProcess, 30000) == WAIT_TIMEOUT)
        ::TerminateProcess(running.hProcess, 9);
    ::CloseHandle(running.hThread);
    ::CloseHandle(running.hProcess);

    const std::vector<double> empty = TimeYardstickStarts(starts, folder);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    if (status || captions.empty() || empty.empty())
        return 1;
    const double emptyMedian = Median(empty);
    std::printf("hand-overs: %zu, empty form starts: %zu (one warm-up each, not counted)\n", captions.size(),
                empty.size());
    PrintTimes("second start to the caption naming the folder:", captions);
    PrintTimes("second start to its process's end:", ends);
    PrintTimes("empty framework form:", empty);
    std::printf("ratio caption / empty form: %.2f\n", Median(captions) / emptyMedian);
    std::printf("ratio process end / empty form: %.2f\n", Median(ends) / emptyMedian);
    return 0;
}
