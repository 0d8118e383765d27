// The editor benchmarks' text: the 50 MB UTF-8 file (about 700,000 lines with tabs and words), made
// once in the temporary folder unless one is given, read whole by plain ReadFile calls; and the
// editor they run in.
#pragma once

#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/Wide.h"
#include "platform/framework/editor/SynEdit.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace bench
{

inline double Ms(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline std::string MakeText()
{
    std::string text;
    text.reserve(52u << 20);
    char line[128];
    for (int i = 0; text.size() < (50u << 20); ++i)
    {
        const int length =
            std::snprintf(line, sizeof line, "%07d\tZeile %d — ünïcödé text, words and\tTABS; size %d of a line %s\n",
                          i, i * 7 % 1000, (i * 7919) % 100000, i % 3 ? "here" : "(last word)");
        text.append(line, static_cast<size_t>(length));
    }
    return text;
}

inline std::wstring PrepareFile(int argc, char** argv)
{
    if (argc > 1)
        return framework::Widen(argv[1]);
    wchar_t folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"ravlen-editor-bench.txt";
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        const std::string text = MakeText();
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        ::CloseHandle(file);
    }
    return path;
}

// The floor: the file's bytes into memory by 512 KiB reads.
inline std::string ReadWholeFile(const std::wstring& path)
{
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    LARGE_INTEGER size{};
    ::GetFileSizeEx(file, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    DWORD read = 0;
    while (done < bytes.size() &&
           ::ReadFile(file, bytes.data() + done, static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 512u << 10)),
                      &read, nullptr) &&
           read > 0)
        done += read;
    ::CloseHandle(file);
    return bytes;
}

// The editor in a borderless form of 1280 x 900 pixels, shown.
inline framework::TSynEdit& ShowBenchEditor(framework::Application& application)
{
    application.Initialize();
    framework::Form& form = application.CreateForm<framework::Form>();
    form.SetBorderStyle(framework::BorderStyle::None);
    form.SetBounds(0, 0, 1280, 900);
    framework::TSynEdit& editor = form.Add<framework::TSynEdit>();
    editor.SetAlign(framework::Align::Client);
    editor.SetFont(framework::Font("DejaVu Sans Mono", 10));
    form.Show();
    return editor;
}

} // namespace bench
