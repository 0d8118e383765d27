// The editor window opening a large UTF-16LE file and saving it again (TfrmEditor::OpenFile and
// TfrmEditor::SaveFile: read, detect, decode, check the round trip, load the control; then join,
// encode strictly and replace the file through a temporary one), beside the bare ReadFile/WriteFile
// of the same bytes (the floor) and native iconv converting the file to UTF-8 and back (the yardstick,
// timed by editor-open-save-bench.sh in the same run and passed in). Median of three rounds after one
// that brings the file into memory. The goal of ours / iconv is 3.
//
//   editor_open_save_bench.exe <file> [iconv seconds]
#include "controls/ShowMsg.h"
#include "editor/window/EditorWindow.h"
#include "platform/framework/Application.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace
{

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// ReadFile of the whole file, then WriteFile of the bytes into a new one.
bool FloorRound(const std::wstring& from, const std::wstring& to)
{
    HANDLE in = ::CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    ::GetFileSizeEx(in, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    const bool ok = ::ReadFile(in, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) != 0;
    ::CloseHandle(in);
    HANDLE out = ::CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (!ok || out == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool wrote = ::WriteFile(out, bytes.data(), read, &written, nullptr) != 0 && ::FlushFileBuffers(out);
    ::CloseHandle(out);
    return wrote && written == read;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: editor_open_save_bench <file> [iconv seconds]\n");
        return 2;
    }
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    controls::InstallDialogs();
    const std::string file = Narrow(argv[1]);
    const std::string copy = file + ".saved";
    const std::wstring wideFile = argv[1];
    const std::wstring wideCopy = wideFile + L".floor";
    editor::window::TfrmEditor& window = application.Make<editor::window::TfrmEditor>();
    std::vector<double> ours, opens, floor;
    for (int round = 0; round < 4; ++round)
    {
        const Clock::time_point start = Clock::now();
        const bool opened = window.OpenFile(file);
        const Clock::time_point open = Clock::now();
        if (!opened || !window.SaveFile(copy))
        {
            std::fprintf(stderr, "the editor did not open and save %s\n", file.c_str());
            return 1;
        }
        const Clock::time_point middle = Clock::now();
        if (!FloorRound(wideFile, wideCopy))
        {
            std::fprintf(stderr, "the floor round failed\n");
            return 1;
        }
        const Clock::time_point end = Clock::now();
        if (round == 0)
            continue;
        ours.push_back(std::chrono::duration<double>(middle - start).count());
        opens.push_back(std::chrono::duration<double>(open - start).count());
        floor.push_back(std::chrono::duration<double>(end - middle).count());
    }
    ::DeleteFileW((wideFile + L".saved").c_str());
    ::DeleteFileW(wideCopy.c_str());
    const double oursSeconds = Median(ours);
    const double floorSeconds = Median(floor);
    std::printf("editor open+save: %.3f s (open %.3f s)\n", oursSeconds, Median(opens));
    std::printf("ReadFile+WriteFile floor: %.3f s (ours / floor %.2f)\n", floorSeconds, oursSeconds / floorSeconds);
    if (argc > 2)
    {
        const double iconvSeconds = std::atof(Narrow(argv[2]).c_str());
        std::printf("native iconv to UTF-8 and back: %.3f s (ours / iconv %.2f, goal 3)\n", iconvSeconds,
                    oursSeconds / iconvSeconds);
    }
    window.Editor().SetModified(false);
    return 0;
}
