// Starting a program again and again and timing each start to its painted window, shared by the
// start-up benchmarks; the yardstick they compare with is the empty framework form's start.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace programstarts
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct TWindowSearch
{
    DWORD processId;
    const wchar_t* className; // null: any
    HWND found;
};

inline HWND VisibleWindowOf(DWORD processId, const wchar_t* className)
{
    TWindowSearch search{processId, className, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM raw) -> BOOL
        {
            auto& search = *reinterpret_cast<TWindowSearch*>(raw);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != search.processId || !::IsWindowVisible(window))
                return TRUE;
            if (search.className)
            {
                wchar_t name[64] = {};
                ::GetClassNameW(window, name, 64);
                if (wcscmp(name, search.className) != 0)
                    return TRUE;
            }
            search.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline bool NothingToPaint(HWND window)
{
    if (::GetUpdateRect(window, nullptr, FALSE))
        return false;
    bool clean = true;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM raw) -> BOOL
        {
            if (::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE))
            {
                *reinterpret_cast<bool*>(raw) = false;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&clean));
    return clean;
}

// Whether a control of `window` has `text` as its text.
inline bool ShowsText(HWND window, const std::wstring& text)
{
    std::pair<const std::wstring*, bool> search{&text, false};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM raw) -> BOOL
        {
            auto& [wanted, found] = *reinterpret_cast<std::pair<const std::wstring*, bool>*>(raw);
            wchar_t caption[512] = {};
            ::GetWindowTextW(child, caption, 512);
            found = *wanted == caption;
            return !found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

// Milliseconds from the start of the process to its painted window; negative when it never came, or
// when `shown` is given and no control of the window comes to show it as its text (not timed: a panel on
// a folder has it in its path label). `painted`, when given, sees the window at that moment, before it
// is closed.
inline double TimeOneStart(const std::wstring& commandLine, const wchar_t* className, const std::wstring& shown = {},
                           const std::function<void(HWND)>& painted = {})
{
    std::wstring command = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const Clock::time_point start = Clock::now();
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    double elapsed = -1;
    HWND window = nullptr;
    const Clock::time_point deadline = start + std::chrono::seconds(60);
    while (Clock::now() < deadline && ::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
    {
        if (!window)
            window = VisibleWindowOf(process.dwProcessId, className);
        DWORD_PTR ignored = 0;
        if (window && ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored) &&
            NothingToPaint(window))
        {
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (painted)
                painted(window);
            break;
        }
        ::Sleep(1);
    }
    if (elapsed >= 0 && !shown.empty())
    {
        const Clock::time_point shownDeadline = Clock::now() + std::chrono::seconds(10);
        while (!ShowsText(window, shown) && Clock::now() < shownDeadline)
            ::Sleep(10);
        if (!ShowsText(window, shown))
        {
            std::fprintf(stderr, "the window never showed \"%ls\"\n", shown.c_str());
            elapsed = -1;
        }
    }
    if (window)
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process.hProcess, 30000) == WAIT_TIMEOUT)
        ::TerminateProcess(process.hProcess, 9);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return elapsed;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One warm-up, then `starts` timed ones; each ravlen.exe start gets a configuration folder of its own,
// with `tabsXml` as its tabs file when it is not empty.
inline std::vector<double> TimeStarts(int starts, const fs::path& program, const wchar_t* className,
                                      const fs::path& work, const std::string& tabsXml = {},
                                      const std::wstring& shown = {})
{
    std::vector<double> times;
    for (int i = 0; i <= starts; ++i)
    {
        std::wstring command = L"\"" + program.wstring() + L"\"";
        if (!work.empty())
        {
            const fs::path config = work / ("cfg" + std::to_string(i));
            fs::create_directories(config);
            if (!tabsXml.empty())
                std::ofstream(config / "tabs.xml", std::ios::binary) << tabsXml;
            command += L" --no-splash \"--config-dir=" + config.wstring() + L"\"";
        }
        const double ms = TimeOneStart(command, className, shown);
        if (ms < 0)
        {
            std::fprintf(stderr, "start %d of %ls showed no painted window\n", i, program.c_str());
            continue;
        }
        if (i > 0)
            times.push_back(ms);
    }
    return times;
}

inline void PrintTimes(const char* what, const std::vector<double>& times)
{
    std::printf("%-45s median %.1f ms (min %.1f, max %.1f)\n", what, Median(times),
                *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
}

// The folder of the running benchmark, where ravlen.exe and the yardstick's program lie.
inline fs::path ProgramFolder()
{
    wchar_t self[MAX_PATH];
    return fs::path(std::wstring(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH))).parent_path();
}

// False, after saying so, when ravlen.exe or the yardstick's program is missing.
inline bool ProgramsPresent(const fs::path& folder, const char* bench)
{
    if (fs::exists(folder / L"ravlen.exe") && fs::exists(folder / L"empty_form_program.exe"))
        return true;
    std::fprintf(stderr, "%s: ravlen.exe and empty_form_program.exe must lie beside it\n", bench);
    return false;
}

// The empty framework form beside the benchmark, started `starts` times after one warm-up.
inline std::vector<double> TimeYardstickStarts(int starts, const fs::path& folder)
{
    return TimeStarts(starts, folder / L"empty_form_program.exe", nullptr, {});
}

} // namespace programstarts
