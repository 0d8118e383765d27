#include "TestRsx.h"

#include "filesources/plugins/RsxApi.h"

#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace
{

using namespace filesources;

TRsxAddFileProc s_addFile = nullptr;
TRsxUpdateStatusProc s_updateStatus = nullptr;
char s_iniName[260] = {};
std::atomic<bool> s_stop{false};
std::thread s_search;
// The calls the host made, in order, for the tests that check it.
std::mutex s_callsLock;
std::string s_calls;

void Called(const char* name)
{
    std::lock_guard lock(s_callsLock);
    s_calls += s_calls.empty() ? name : std::string(",") + name;
}

std::wstring Wide(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                          wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

std::string Utf8(const std::wstring& text)
{
    std::string narrow(text.size() * 3, '\0');
    narrow.resize(
        static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                                                  static_cast<int>(narrow.size()), nullptr, nullptr)));
    return narrow;
}

void Search(int32_t pluginNr, std::string folder, bool wait, bool skipFirst)
{
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((Wide(folder) + L"*").c_str(), &data);
    int32_t scanned = 0;
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            if (skipFirst)
            {
                skipFirst = false;
                continue;
            }
            s_addFile(pluginNr, (folder + Utf8(data.cFileName)).c_str());
            s_updateStatus(pluginNr, folder.c_str(), ++scanned);
            while (wait && !s_stop)
                ::Sleep(5);
        } while (!s_stop && ::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    s_addFile(pluginNr, "");
}

} // namespace

extern "C"
{

    __declspec(dllexport) int32_t
        Init(TRsxDefaultParams* params, TRsxAddFileProc addFile, TRsxUpdateStatusProc updateStatus)
    {
        Called("Init");
        s_addFile = addFile;
        s_updateStatus = updateStatus;
        if (params->size == sizeof(TRsxDefaultParams) && params->versionLow == 10)
            std::memcpy(s_iniName, params->defaultIniName, sizeof s_iniName);
        return 7;
    }

    __declspec(dllexport) void StartSearch(int32_t pluginNr, TRsxSearchRecord* record)
    {
        Called("StartSearch");
        s_stop = false;
        if (s_search.joinable())
            s_search.join();
        // "*inline*": the first file is reported at once, on the caller's thread, the rest from ours.
        const std::string folder(record->startPath);
        const bool inline_ = std::strcmp(record->fileMask, "*inline*") == 0;
        if (inline_)
        {
            WIN32_FIND_DATAW data;
            HANDLE find = ::FindFirstFileW((Wide(folder) + L"*").c_str(), &data);
            if (find != INVALID_HANDLE_VALUE)
            {
                bool reported = false;
                do
                    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    {
                        s_addFile(pluginNr, (folder + Utf8(data.cFileName)).c_str());
                        reported = true;
                    }
                while (!reported && ::FindNextFileW(find, &data));
                ::FindClose(find);
            }
        }
        s_search = std::thread(Search, pluginNr, folder, std::strcmp(record->fileMask, "*wait*") == 0, inline_);
    }

    __declspec(dllexport) void StopSearch(int32_t)
    {
        Called("StopSearch");
        s_stop = true;
    }

    __declspec(dllexport) void Finalize(int32_t)
    {
        Called("Finalize");
        s_stop = true;
        if (s_search.joinable())
            s_search.join();
    }

    // The calls so far, comma-separated; the list starts again after each read.
    __declspec(dllexport) const char* TestRsxCalls()
    {
        static std::string s_read;
        std::lock_guard lock(s_callsLock);
        s_read = s_calls;
        s_calls.clear();
        return s_read.c_str();
    }

    __declspec(dllexport) const char* TestRsxIniName()
    {
        return s_iniName;
    }

} // extern "C"
