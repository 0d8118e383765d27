// The files and timing of the viewer's Windows benchmarks: a text file of any size, sparse in the
// middle when asked, medians of timed rounds, and a bare mapping that touches the bytes a page shows.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace viewerbench
{

constexpr int64_t kLargeSize = int64_t{2} << 30;
constexpr int64_t kTouched = 64 * 1024;
constexpr int kRounds = 25;

// A folder made for the run inside the one named on the command line (or the temporary folder), so
// that the benchmark's files, and the window's session.ini, never meet files of someone's; empty when
// it cannot be made. The caller removes it whole at the end.
inline std::filesystem::path RunFolder(int argc, char** argv, const std::string& name)
{
    const std::filesystem::path base =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
    std::error_code error;
    for (unsigned i = 0; i < 1000; ++i)
    {
        const std::filesystem::path folder =
            base / (name + "-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(i));
        if (std::filesystem::create_directory(folder, error))
            return folder;
        if (error)
            break;
    }
    return {};
}

inline std::string Text(size_t size)
{
    std::string text;
    for (int line = 0; text.size() < size; ++line)
        text += "line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog\r\n";
    text.resize(size);
    return text;
}

inline bool WriteAt(HANDLE file, int64_t offset, const std::string& bytes)
{
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    DWORD written = 0;
    return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
           ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// False when the file could not be made whole: a benchmark then has nothing to time.
inline bool MakeFile(const std::wstring& path, int64_t size, bool sparseMiddle)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool made = false;
    if (sparseMiddle)
    {
        const std::string text = Text(1 << 20);
        made = WriteAt(file, 0, text) && WriteAt(file, size - static_cast<int64_t>(text.size()), text);
    }
    else
        made = WriteAt(file, 0, Text(static_cast<size_t>(size)));
    ::CloseHandle(file);
    return made;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double Seconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline volatile unsigned g_sink = 0;

// Maps the file and touches its first 64 KiB, and its last ones with `last`.
inline void TouchMapped(const std::wstring& path, int64_t size, bool last = true)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const auto* view = static_cast<const unsigned char*>(::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    unsigned sum = 0;
    for (int64_t index = 0; index < kTouched; ++index)
        sum += view[index] + (last ? view[size - kTouched + index] : 0);
    g_sink = sum;
    ::UnmapViewOfFile(view);
    ::CloseHandle(mapping);
    ::CloseHandle(file);
}

} // namespace viewerbench
