// Our fake lister plug-in for the viewer's tests, and the counters it keeps in shared memory: the
// tests read there what it was called with, in the test process or in ravlen.exe, and set there
// whether loading fails. The mapping is named after RAVLEN_FAKE_WLX (or the process id when unset)
// and the library's own base name, so two copies of the plug-in count apart.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace fake_wlx
{

struct TCounters
{
    // Calls made, by export.
    LONG listLoad, listLoadNext, listCloseWindow, listSendCommand, listSearchText, listSearchDialog, listPrint,
        listPreview;
    // Calls running now, and the most that ever ran at once.
    LONG inProgress, maxInProgress;
    int32_t lastShowFlags;
    DWORD loadThread; // the thread ListSetDefaultParams ran on: the one that loaded the library
    int32_t lastCommand, lastCommandParameter;
    int32_t searchFlags[8];   // of the calls to ListSearchText, in order
    int32_t searchDialogs[8]; // the parameter of each call to ListSearchDialog
    int32_t printFlags;
    int32_t printMargins[4];
    wchar_t lastFile[520];
    wchar_t printFile[520];
    wchar_t printer[64];
    wchar_t searchText[128];
    wchar_t previewed[8][64]; // the names without folder of the first files asked for a preview
    // Switches the tests set: ListLoad answers no window; ListLoadNext's result; ListSearchDialog's
    // result (0: the plug-in showed its own); a pause inside every preview, in milliseconds.
    int32_t failLoad;
    int32_t loadNextResult;
    int32_t searchDialogResult;
    int32_t previewPauseMs;
};

inline std::wstring MappingName(const std::wstring& libraryBaseName)
{
    wchar_t prefix[128] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"RAVLEN_FAKE_WLX", prefix, 128);
    const std::wstring start = length > 0 && length < 128
                                   ? std::wstring(prefix, length)
                                   : L"RavlenFakeWlx-" + std::to_wstring(::GetCurrentProcessId());
    return start + L"-" + libraryBaseName;
}

// The counters of the plug-in of that base name ("fakewlx"), zeroed when first made; null on failure.
// The mapping stays for the process.
inline TCounters* OpenCounters(const std::wstring& libraryBaseName)
{
    const HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TCounters),
                                                MappingName(libraryBaseName).c_str());
    if (!mapping)
        return nullptr;
    return static_cast<TCounters*>(::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TCounters)));
}

// The built plug-in of that base name beside the test program, as UTF-8.
inline std::string TestPluginPath(const std::string& libraryBaseName)
{
    wchar_t exe[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, length);
    path = path.substr(0, path.rfind(L'\\') + 1) + L"testplugins\\";
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    return narrow + libraryBaseName + ".wlx64";
}

} // namespace fake_wlx
