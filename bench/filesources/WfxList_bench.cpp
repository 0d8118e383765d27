// Listing a folder of 20,000 files through our mirroring file-system plug-in as a panel lists it (the
// list operation with its connection and status calls, the guarded wide exports, every entry made a
// file) beside a bare FsFindFirstW/FsFindNextW/FsFindClose loop over the same library in the same
// run. Prints medians of rounds and the ratio host time / bare time (lower is better; goal 1.3).
//
//   wfxlist_bench.exe [folder] [count]   (default %TEMP%\ravlen-load-bench-20000\)
#include "../BenchFolder.h"
#include "filesources/plugins/WfxPluginFileSource.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace filesources;

namespace
{

constexpr int kRounds = 7;

// The rounds of the bodies alternate, so that a busy spell of the machine falls on all of them alike.
template <class... Bodies> std::array<double, sizeof...(Bodies)> MedianSeconds(Bodies... bodies)
{
    std::array<std::vector<double>, sizeof...(Bodies)> rounds;
    for (int round = 0; round < kRounds; ++round)
    {
        size_t index = 0;
        (
            [&]
            {
                const auto start = std::chrono::steady_clock::now();
                bodies();
                rounds[index++].push_back(benchfolder::Seconds(start));
            }(),
            ...);
    }
    std::array<double, sizeof...(Bodies)> medians{};
    for (size_t i = 0; i < rounds.size(); ++i)
    {
        std::sort(rounds[i].begin(), rounds[i].end());
        medians[i] = rounds[i][rounds[i].size() / 2];
    }
    return medians;
}

std::string ProgramFolder()
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::string path = rtl::Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(exe), length));
    return path.substr(0, path.rfind('\\') + 1);
}

} // namespace

int main(int argc, char** argv)
{
    rtl::SetMainThread();
    const int count = argc > 2 ? std::atoi(argv[2]) : 20000;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    std::string folder =
        argc > 1 ? std::string(argv[1]) : std::string(temp) + "ravlen-load-bench-" + std::to_string(count);
    if (folder.back() != '\\')
        folder += '\\';
    if (!benchfolder::MakeBenchFolder(folder, count))
        return 2;
    // A copy of the plug-in beside its settings file, which names the folder and no call log.
    const std::string pluginFolder =
        std::string(temp) + "ravlen-wfxlist-bench-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(pluginFolder.c_str(), nullptr);
    const std::string library = pluginFolder + "\\mirror.wfx64";
    if (!::CopyFileA((ProgramFolder() + "testplugins\\mirror.wfx64").c_str(), library.c_str(), FALSE))
    {
        std::fprintf(stderr, "wfxlist_bench: testplugins\\mirror.wfx64 is missing (build mirror)\n");
        return 2;
    }
    const std::string ini = "[Mirror]\r\nRoot=" + folder + "\r\n";
    const HANDLE file =
        ::CreateFileA((pluginFolder + "\\mirror.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, ini.data(), static_cast<DWORD>(ini.size()), &written, nullptr);
    ::CloseHandle(file);

    ConfiguredFileSystemPlugins().Add("benchmirror", library);
    const IWfxPluginFileSourceRef source = TWfxPluginFileSource::CreateByRootName("benchmirror");
    if (!source)
        return 2;
    size_t hostEntries = 0;
    const auto host = [&]
    {
        const std::unique_ptr<TFiles> files = source->GetFiles("\\");
        hostEntries = files ? static_cast<size_t>(files->GetCount()) : 0;
    };

    const auto plugin = static_cast<HMODULE>(source->GetWfxModule()->LibraryHandle());
    const auto findFirst =
        reinterpret_cast<wfx::TFsFindFirstW>(reinterpret_cast<void*>(::GetProcAddress(plugin, "FsFindFirstW")));
    const auto findNext =
        reinterpret_cast<wfx::TFsFindNextW>(reinterpret_cast<void*>(::GetProcAddress(plugin, "FsFindNextW")));
    const auto findClose =
        reinterpret_cast<wfx::TFsFindClose>(reinterpret_cast<void*>(::GetProcAddress(plugin, "FsFindClose")));
    size_t bareEntries = 0;
    const auto bare = [&]
    {
        bareEntries = 0;
        char16_t root[] = u"\\";
        wfx::TFindDataW data;
        const wfx::THandle handle = findFirst(root, &data);
        if (handle == wfx::InvalidHandle())
            return;
        do
            ++bareEntries;
        while (findNext(handle, &data));
        findClose(handle);
    };
    // The module's wrappers alone: the guarded exports and the conversion of every entry.
    TWFXModule& module = *source->GetWfxModule();
    size_t moduleEntries = 0;
    const auto moduleOnly = [&]
    {
        moduleEntries = 0;
        TWfxFindData data;
        const wfx::THandle handle = module.FindFirst("\\", data);
        if (handle == wfx::InvalidHandle())
            return;
        do
            ++moduleEntries;
        while (module.FindNext(handle, data));
        module.FindClose(handle);
    };
    const auto [hostSeconds, bareSeconds, moduleSeconds] = MedianSeconds(host, bare, moduleOnly);
    std::printf("listing %d files through the plug-in: host %.1f ms, bare exports %.1f ms, ratio %.2f "
                "(%zu and %zu entries)\n",
                count, hostSeconds * 1e3, bareSeconds * 1e3, hostSeconds / bareSeconds, hostEntries, bareEntries);
    std::printf("  of which the module's guarded calls and conversion %.1f ms (%zu entries)\n", moduleSeconds * 1e3,
                moduleEntries);
    // Every file served is listed by each side (the host may add its "..").
    const size_t files = static_cast<size_t>(count);
    if (hostEntries < files || bareEntries < files || moduleEntries != bareEntries)
    {
        std::printf("the listings miss files served: the timing is void\n");
        return 1;
    }
    return 0;
}
