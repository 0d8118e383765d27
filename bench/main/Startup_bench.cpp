// Starts ravlen.exe again and again with a fresh configuration folder and times each start from
// CreateProcessW to a painted main window: visible, answering a message, and nothing of it (or of
// its controls) left to paint. Then it closes the window and waits for the process to end. In the
// same run the same for a program that shows one empty framework form, the yardstick; both medians
// and their ratio are printed. The first start of each is a warm-up and not counted. A second round
// starts ravlen.exe with both panels on folders of 1,000 files, as a "tabs.xml" left by an earlier run
// opens them, against the same yardstick; a start whose left panel's path label never shows its folder
// (the panel did not open) counts as failed. Where Wine's own file manager is there (winefile: a
// tree and a file list), a third round alternates its starts with ravlen.exe's, each with a fresh
// configuration, timed to the painted main window: the peer yardstick, whose ratio is the goal (at
// most 1.5). ravlen.exe starts on the folders of 1,000 files; winefile takes no folder (Wine 8's
// ignores its command line) and shows the user's folder.
//
// With --census it starts ravlen.exe once the same way (both panels on the folders) and, at its painted
// main window, prints the child windows it has, shown and hidden, by class: what the start made.
//
//   startup_bench.exe [<starts>]    (default 20)
//   startup_bench.exe --census
#include "BenchFolder.h"
#include "ProgramStarts.h"
#include "foundation/AppName.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace programstarts;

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

// Wine's file manager, or an empty path where there is none (Windows).
fs::path PeerProgram()
{
    wchar_t system[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    const fs::path peer = fs::path(std::wstring(system, length)) / L"winefile.exe";
    std::error_code ignored;
    return fs::exists(peer, ignored) ? peer : fs::path();
}

// Winefile keeps its settings in the registry; each start begins without them, as ravlen.exe's do.
void ForgetPeerSettings()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wine\\WineFile");
}

struct TAlternated
{
    std::vector<double> program;
    std::vector<double> peer;
};

// One warm-up of each, then `starts` of each in turn, so that both meet the same load of the machine.
TAlternated TimeAlternately(int starts, const fs::path& ravlen, const fs::path& peer, const fs::path& work,
                            const std::string& tabsXml, const std::wstring& shown)
{
    TAlternated times;
    for (int i = 0; i <= starts; ++i)
    {
        const fs::path config = work / ("alternate" + std::to_string(i));
        fs::create_directories(config);
        std::ofstream(config / "tabs.xml", std::ios::binary) << tabsXml;
        const double program =
            TimeOneStart(L"\"" + ravlen.wstring() + L"\" --no-splash \"--config-dir=" + config.wstring() + L"\"",
                         L"DualPanelMainWindow", shown);
        ForgetPeerSettings();
        const double other = TimeOneStart(L"\"" + peer.wstring() + L"\"", L"WFS_Frame");
        if (program < 0 || other < 0)
        {
            std::fprintf(stderr, "alternated start %d: %s showed no painted window\n", i,
                         program < 0 ? "ravlen.exe" : "winefile");
            continue;
        }
        if (i > 0)
        {
            times.program.push_back(program);
            times.peer.push_back(other);
        }
    }
    return times;
}

struct TClassCount
{
    int made = 0;
    int shown = 0;
};

// The child windows of `window` by class, and how many of each are shown (visible up to the main window).
std::map<std::wstring, TClassCount> CensusOf(HWND window)
{
    std::map<std::wstring, TClassCount> classes;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM raw) -> BOOL
        {
            wchar_t name[128] = {};
            ::GetClassNameW(child, name, 128);
            TClassCount& count = (*reinterpret_cast<std::map<std::wstring, TClassCount>*>(raw))[name];
            ++count.made;
            if (::IsWindowVisible(child))
                ++count.shown;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&classes));
    return classes;
}

int DescendantsOf(HWND window)
{
    int count = 0;
    ::EnumChildWindows(
        window,
        [](HWND, LPARAM raw) -> BOOL
        {
            ++*reinterpret_cast<int*>(raw);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// The hidden windows whose parent is shown, each the root of a hidden subtree, with its windows.
std::vector<std::wstring> HiddenSubtreesOf(HWND window)
{
    std::vector<std::wstring> subtrees;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM raw) -> BOOL
        {
            if (::IsWindowVisible(child) || !::IsWindowVisible(::GetParent(child)))
                return TRUE;
            wchar_t name[128] = {};
            ::GetClassNameW(child, name, 128);
            wchar_t text[64] = {};
            ::GetWindowTextW(child, text, 64);
            wchar_t parentText[64] = {};
            ::GetWindowTextW(::GetParent(child), parentText, 64);
            RECT rect{};
            ::GetWindowRect(child, &rect);
            wchar_t line[400];
            std::swprintf(line, 400, L"%4d  %ls \"%ls\" %ldx%ld in \"%ls\"", 1 + DescendantsOf(child), name, text,
                          rect.right - rect.left, rect.bottom - rect.top, parentText);
            reinterpret_cast<std::vector<std::wstring>*>(raw)->push_back(line);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&subtrees));
    std::sort(subtrees.rbegin(), subtrees.rend());
    return subtrees;
}

// One start on the folders, its window tree counted at the first paint; 1 when it showed no window.
int PrintCensus(const fs::path& ravlen, const fs::path& work, const std::string& tabsXml)
{
    const fs::path config = work / "census";
    fs::create_directories(config);
    std::ofstream(config / "tabs.xml", std::ios::binary) << tabsXml;
    std::map<std::wstring, TClassCount> classes;
    std::vector<std::wstring> hiddenSubtrees;
    const double ms =
        TimeOneStart(L"\"" + ravlen.wstring() + L"\" --no-splash \"--config-dir=" + config.wstring() + L"\"",
                     L"DualPanelMainWindow", {},
                     [&](HWND window)
                     {
                         classes = CensusOf(window);
                         hiddenSubtrees = HiddenSubtreesOf(window);
                     });
    if (ms < 0)
        return 1;
    TClassCount total;
    for (const auto& [name, count] : classes)
    {
        total.made += count.made;
        total.shown += count.shown;
    }
    std::printf("census at the first paint (%.0f ms): %d child windows, %d shown, %d hidden\n", ms, total.made,
                total.shown, total.made - total.shown);
    std::printf("%-40s %6s %6s\n", "class", "made", "shown");
    for (const auto& [name, count] : classes)
        std::printf("%-40ls %6d %6d\n", name.c_str(), count.made, count.shown);
    std::printf("hidden subtrees in shown parents (windows, class, text, size, parent's text):\n");
    for (const std::wstring& subtree : hiddenSubtrees)
        std::printf("%ls\n", subtree.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool census = argc > 1 && std::string(argv[1]) == "--census";
    const int starts = argc > 1 && !census ? std::max(1, std::atoi(argv[1])) : 20;
    const fs::path folder = ProgramFolder();
    const fs::path ravlen = folder / L"ravlen.exe";
    if (!ProgramsPresent(folder, "startup_bench"))
        return 2;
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

    if (census)
    {
        const int failed = PrintCensus(ravlen, work, TabsXmlOn(left, right));
        std::error_code ignored;
        fs::remove_all(work, ignored);
        return failed;
    }
    const std::vector<double> program = TimeStarts(starts, ravlen, L"DualPanelMainWindow", work);
    // The left panel's path label shows its folder: the panels did open.
    const std::wstring prompt = fs::path(left.substr(0, left.size() - 1)).wstring();
    const std::vector<double> full =
        TimeStarts(starts, ravlen, L"DualPanelMainWindow", work, TabsXmlOn(left, right), prompt);
    const std::vector<double> empty = TimeYardstickStarts(starts, folder);
    const fs::path peer = PeerProgram();
    const TAlternated alternated =
        peer.empty() ? TAlternated{} : TimeAlternately(starts, ravlen, peer, work, TabsXmlOn(left, right), prompt);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    if (program.empty() || full.empty() || empty.empty())
        return 1;
    if (!peer.empty() && (alternated.program.empty() || alternated.peer.empty()))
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
    if (peer.empty())
    {
        std::printf("no winefile here: the peer yardstick is left out\n");
        return 0;
    }
    std::printf("alternated: %zu starts each of ravlen.exe (both panels on %d files) and winefile\n",
                alternated.program.size(), kFolderFiles);
    PrintTimes("ravlen.exe, alternated:", alternated.program);
    PrintTimes("winefile, alternated:", alternated.peer);
    std::printf("ratio ravlen.exe / winefile: %.2f (goal: at most 1.5)\n",
                Median(alternated.program) / Median(alternated.peer));
    return 0;
}
