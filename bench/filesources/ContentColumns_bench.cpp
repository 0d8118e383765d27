// One content-plug-in column over 10,000 files: the test WDX's "Text" field asked through the host,
// as a file view's column asks it (the detect string, the field by name, the guarded wide export, the
// value converted), beside a bare loop that calls the same export of the same library with the same
// names. Prints medians of rounds and the ratio host time / bare time (lower is better; goal 1.3).
#include "filesources/File.h"
#include "filesources/plugins/PluginWdx.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace filesources;

namespace
{

constexpr size_t kFiles = 10000;
constexpr int kRounds = 9;
constexpr int32_t kTextField = 7;

template <class Body> double MedianSeconds(Body body)
{
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        body();
        rounds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

std::string PluginPath()
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::string path = rtl::Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(exe), length));
    return path.substr(0, path.rfind('\\') + 1) + "testplugins\\testwdx.wdx64";
}

} // namespace

int main()
{
    TWDXModuleList modules;
    TWDXModule* module = modules.GetWdxModule(modules.AddFromFile(PluginPath()));
    if (module == nullptr || !module->LoadModule())
    {
        std::fprintf(stderr, "content_columns_bench: %s does not load (build testwdx)\n", PluginPath().c_str());
        return 2;
    }
    std::vector<std::unique_ptr<TFile>> files;
    for (size_t i = 0; i < kFiles; ++i)
    {
        auto file = std::make_unique<TFile>();
        file->SetFullPath("C:\\data\\reports\\report_" + std::to_string(i) + (i % 2 == 0 ? ".txt" : ".dat"));
        files.push_back(std::move(file));
    }
    size_t hostBytes = 0;
    const double hostSeconds = MedianSeconds(
        [&]
        {
            hostBytes = 0;
            for (const auto& file : files)
                if (module->FileMatchesDetectString(*file))
                {
                    const TVariant value = module->CallContentGetValueV(file->GetFullPath(), "TEXT", "", 0);
                    hostBytes += std::get<std::string>(value).size();
                }
        });

    size_t detected = 0;
    const double detectSeconds = MedianSeconds(
        [&]
        {
            detected = 0;
            for (const auto& file : files)
                detected += module->FileMatchesDetectString(*file) ? 1 : 0;
        });
    size_t valueBytes = 0;
    const double valueSeconds = MedianSeconds(
        [&]
        {
            valueBytes = 0;
            for (const auto& file : files)
                valueBytes += module->CallContentGetValueByIndex(file->GetFullPath(), kTextField, 0, 0).size();
        });

    const auto getValueW = reinterpret_cast<TContentGetValueW>(
        reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module->LibraryHandle()), "ContentGetValueW")));
    size_t bareBytes = 0;
    const double bareSeconds = MedianSeconds(
        [&]
        {
            bareBytes = 0;
            std::array<char, kWdxValueSize> buffer;
            for (const auto& file : files)
            {
                const std::u16string name = rtl::Utf8ToUtf16(file->GetFullPath());
                if (getValueW(name.c_str(), kTextField, 0, buffer.data(), kWdxValueSize, 0) == ft_string)
                    bareBytes += std::string(buffer.data()).size();
            }
        });
    std::printf("one plug-in column, %zu files: host %.0f ns a file, bare export %.0f ns, ratio %.2f "
                "(%zu and %zu bytes)\n",
                kFiles, hostSeconds * 1e9 / kFiles, bareSeconds * 1e9 / kFiles, hostSeconds / bareSeconds, hostBytes,
                bareBytes);
    std::printf("  of which the detect string %.0f ns (%zu files), the value by index as text %.0f ns (%zu bytes)\n",
                detectSeconds * 1e9 / kFiles, detected, valueSeconds * 1e9 / kFiles, valueBytes);
    // Every side must have read values: a plug-in that gave none was timed doing nothing.
    if (detected == 0 || hostBytes == 0 || bareBytes == 0 || valueBytes == 0)
    {
        std::printf("a side read no value: the timing is void\n");
        return 1;
    }
    return 0;
}
