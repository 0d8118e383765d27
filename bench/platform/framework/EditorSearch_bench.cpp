// Search and replace in the editor control over the 50 MB text of the open-and-page benchmark, with
// one more line at its end: a forward search for a word only that last line has, case kept and
// case ignored, against the buffer searches of foundation over the same bytes (the floor); and
// replacing every "words" (once a line) by "terms" as one undo step, against GNU sed doing the same
// to the same file on the host. Prints the times and their ratios.
//   editor_search_bench.exe [<text file> [<megabytes of it>]]
#include "foundation/BufferSearch.h"
#include "platform/framework/Application.h"
#include "platform/framework/EditorBenchText.h"
#include "platform/framework/Form.h"
#include "platform/framework/editor/SynEdit.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace framework;
using namespace bench;

namespace
{

// The host's sed over the same file, timed from here; -1 when it cannot run.
double SedMs(const std::wstring& path)
{
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    const char* name = unixName ? unixName(path.c_str()) : nullptr;
    if (!name)
        return -1;
    // Wine starts a host program named by its host path but gives no handle to wait on: the program
    // leaves a mark when it is done, which is watched for.
    const std::wstring mark = L"Z:\\tmp\\ravlen-sed-bench-" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring markUnix = L"/tmp/ravlen-sed-bench-" + std::to_wstring(::GetCurrentProcessId());
    double best = -1;
    for (int run = 0; run < 2; ++run)
    {
        ::DeleteFileW(mark.c_str());
        std::wstring command =
            L"/bin/sh -c \"sed 's/words/terms/g' '" + Widen(name) + L"' > /dev/null; touch " + markUnix + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        const auto start = std::chrono::steady_clock::now();
        if (!::CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process))
            return -1;
        while (::GetFileAttributesW(mark.c_str()) == INVALID_FILE_ATTRIBUTES && Ms(start) < 60000)
            ::Sleep(1);
        const double ms = Ms(start);
        if (process.hThread)
            ::CloseHandle(process.hThread);
        if (process.hProcess)
            ::CloseHandle(process.hProcess);
        if (best < 0 || ms < best)
            best = ms;
    }
    ::DeleteFileW(mark.c_str());
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const std::wstring path = PrepareFile(argc, argv);
    std::string text = ReadWholeFile(path);
    // A second argument keeps that many megabytes of it (whole lines).
    if (argc > 2)
        text.resize(std::min(text.size(), text.rfind('\n', static_cast<size_t>(std::atof(argv[2]) * 1e6)) + 1));
    text += "the end: zyxwvutsrq\n";
    Application& application = Application::Instance();
    TSynEdit& editor = ShowBenchEditor(application);
    editor.SetText(text);
    ::UpdateWindow(editor.Handle());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int64_t>(text.size());

    foundation::CaseTable identity{};
    for (size_t i = 0; i < identity.size(); ++i)
        identity[i] = static_cast<uint8_t>(i);
    double floorMs = 1e9;
    double floorFoldedMs = 1e9;
    double searchMs = 1e9;
    double searchFoldedMs = 1e9;
    int64_t floorAt = -1;
    for (int run = 0; run < 3; ++run)
    {
        auto start = std::chrono::steady_clock::now();
        floorAt = foundation::BoyerMooreFind(bytes, length, "zyxwvutsrq", identity);
        floorMs = std::min(floorMs, Ms(start));
        start = std::chrono::steady_clock::now();
        foundation::FindInMultiByteText(bytes, length, 0, "ZYXWVUTSRQ", foundation::SearchDirection::Forward);
        floorFoldedMs = std::min(floorFoldedMs, Ms(start));
        editor.SetLogicalCaretXY({1, 1});
        start = std::chrono::steady_clock::now();
        const int found = editor.SearchReplace("zyxwvutsrq", "", ssoMatchCase);
        searchMs = std::min(searchMs, Ms(start));
        editor.SetLogicalCaretXY({1, 1});
        start = std::chrono::steady_clock::now();
        const int foundFolded = editor.SearchReplace("ZYXWVUTSRQ", "", 0);
        searchFoldedMs = std::min(searchFoldedMs, Ms(start));
        if (found != 1 || foundFolded != 1 || editor.BlockBegin().y != editor.Lines().Count() - 1)
        {
            std::printf("the search did not find the last line's word\n");
            return 1;
        }
    }

    auto start = std::chrono::steady_clock::now();
    const int replaced = editor.SearchReplace("words", "terms", ssoReplaceAll | ssoEntireScope | ssoMatchCase);
    const double replaceMs = Ms(start);
    start = std::chrono::steady_clock::now();
    editor.Undo();
    const double undoMs = Ms(start);
    const bool undone = editor.Text().size() == text.size() && !editor.CanUndo();
    const double sedMs = SedMs(path);

    std::printf("text: %.1f MB, %d lines; the word at byte %lld\n", static_cast<double>(text.size()) / 1e6,
                editor.Lines().Count(), static_cast<long long>(floorAt));
    std::printf("search, case kept: %.2f ms, floor (BoyerMooreFind) %.2f ms: %.2f x the floor (goal at most 1.5)\n",
                searchMs, floorMs, floorMs > 0 ? searchMs / floorMs : 0.0);
    std::printf("search, case ignored: %.2f ms, floor (FindInMultiByteText) %.2f ms: %.2f x the floor\n",
                searchFoldedMs, floorFoldedMs, floorFoldedMs > 0 ? searchFoldedMs / floorFoldedMs : 0.0);
    std::printf("replace all: %d in %.1f ms, one undo step back in %.1f ms (%s)\n", replaced, replaceMs, undoMs,
                undone ? "text as before" : "TEXT DIFFERS");
    if (sedMs > 0)
        std::printf("sed on the host: %.1f ms; replace all / sed: %.2f\n", sedMs, replaceMs / sedMs);
    else
        std::printf("sed on the host could not be started\n");
    return undone ? 0 : 1;
}
