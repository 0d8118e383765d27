// Starts ravlen.exe again and again with a fresh configuration folder and times each start from
// CreateProcessW to a painted main window: visible, answering a message, and nothing of it (or of
// its controls) left to paint. Then it closes the window and waits for the process to end. In the
// same run the same for a program that shows one empty framework form, the yardstick; both medians
// and their ratio are printed. The first start of each is a warm-up and not counted. A second round
// starts ravlen.exe with both panels on folders of 1,000 files, as a "tabs.xml" left by an earlier run
// opens them, against the same yardstick.
//
//   startup_bench.exe [<starts>]    (default 20)
#include "BenchFolder.h"
#include "foundation/AppName.h"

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
using Clock = std::chrono::steady_clock;

struct TWindowSearch
{
    DWORD processId;
    const wchar_t* className; // null: any
    HWND found;
};

HWND VisibleWindowOf(DWORD processId, const wchar_t* className)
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

bool NothingToPaint(HWND window)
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

// Milliseconds from the start of the process to its painted window; negative when it never came.
double TimeOneStart(const std::wstring& commandLine, const wchar_t* className)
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
            break;
        }
        ::Sleep(1);
    }
    if (window)
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process.hProcess, 30000) == WAIT_TIMEOUT)
        ::TerminateProcess(process.hProcess, 9);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return elapsed;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One warm-up, then `starts` timed ones; each ravlen.exe start gets a configuration folder of its own,
// with `tabsXml` as its tabs file when it is not empty.
std::vector<double> TimeStarts(int starts, const fs::path& program, const wchar_t* className, const fs::path& work,
                               const std::string& tabsXml = {})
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
        const double ms = TimeOneStart(command, className);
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

// The tabs file of one columns view on `folder` in each panel.
std::string TabsXmlOn(const std::string& left, const std::string& right)
{
    const auto side = [](const char* name, const std::string& folder)
    {
        return std::string("<") + name +
               "><Tab><FileView Type=\"columns\"><History><Entry Active=\"True\"><FileSource Type=\"FileSystem\"/>"
               "<Paths><Path>" +
               folder + "</Path></Paths></Entry></History></FileView></Tab></" + name + ">";
    };
    const std::string root(foundation::GetAppName());
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + "><Tabs><OpenedTabs>" + side("Left", left) +
           side("Right", right) + "</OpenedTabs></Tabs></" + root + ">";
}

void PrintTimes(const char* what, const std::vector<double>& times)
{
    std::printf("%-45s median %.1f ms (min %.1f, max %.1f)\n", what, Median(times),
                *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
}

} // namespace

int main(int argc, char** argv)
{
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    wchar_t self[MAX_PATH];
    const fs::path folder = fs::path(std::wstring(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH))).parent_path();
    const fs::path ravlen = folder / L"ravlen.exe";
    const fs::path yardstick = folder / L"empty_form_program.exe";
    if (!fs::exists(ravlen) || !fs::exists(yardstick))
    {
        std::fprintf(stderr, "startup_bench: ravlen.exe and empty_form_program.exe must lie beside it\n");
        return 2;
    }
    const fs::path work = fs::temp_directory_path() / ("startup-bench-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(work);

    constexpr int kFolderFiles = 1000;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string left = std::string(temp) + "ravlen-startup-bench-left-1000\\";
    const std::string right = std::string(temp) + "ravlen-startup-bench-right-1000\\";
    if (!benchfolder::MakeBenchFolder(left, kFolderFiles) || !benchfolder::MakeBenchFolder(right, kFolderFiles))
    {
        std::fprintf(stderr, "startup_bench: cannot make the folders of %d files\n", kFolderFiles);
        return 2;
    }

    const std::vector<double> program = TimeStarts(starts, ravlen, L"DualPanelMainWindow", work);
    const std::vector<double> full = TimeStarts(starts, ravlen, L"DualPanelMainWindow", work, TabsXmlOn(left, right));
    const std::vector<double> empty = TimeStarts(starts, yardstick, nullptr, {});
    std::error_code ignored;
    fs::remove_all(work, ignored);
    if (program.empty() || full.empty() || empty.empty())
        return 1;
    const double emptyMedian = Median(empty);
    std::printf("starts: %zu of ravlen.exe, %zu with both panels on %d files, %zu of the empty form (one warm-up "
                "each, not counted)\n",
                program.size(), full.size(), kFolderFiles, empty.size());
    PrintTimes("ravlen.exe to a painted main window:", program);
    PrintTimes("ravlen.exe, both panels on 1,000 files:", full);
    PrintTimes("empty framework form:", empty);
    std::printf("ratio ravlen.exe / empty form: %.2f\n", Median(program) / emptyMedian);
    std::printf("ratio ravlen.exe on 1,000 files / empty form: %.2f\n", Median(full) / emptyMedian);
    return 0;
}
