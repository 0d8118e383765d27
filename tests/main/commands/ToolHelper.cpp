// A stand-in editor, viewer and differ for the launchers' tests: it appends each of its arguments, a
// line each, to the file RAVLEN_TOOL_LOG names, waits RAVLEN_TOOL_DELAY milliseconds, and, when
// RAVLEN_TOOL_CHANGE is set, appends that text to every argument that names an existing file.
#include <windows.h>

#include <cstdio>
#include <string>

namespace
{

std::wstring Environment(const wchar_t* name)
{
    wchar_t value[4096];
    const DWORD length = ::GetEnvironmentVariableW(name, value, 4096);
    return length > 0 && length < 4096 ? std::wstring(value, length) : std::wstring();
}

std::string Utf8(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

void Append(const std::wstring& fileName, const std::string& bytes)
{
    const HANDLE file = ::CreateFileW(fileName.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring log = Environment(L"RAVLEN_TOOL_LOG");
    const std::wstring change = Environment(L"RAVLEN_TOOL_CHANGE");
    const std::wstring delay = Environment(L"RAVLEN_TOOL_DELAY");
    for (int i = 1; i < argc; ++i)
    {
        if (!log.empty())
            Append(log, Utf8(argv[i]) + "\n");
        if (!change.empty() && ::GetFileAttributesW(argv[i]) != INVALID_FILE_ATTRIBUTES)
        {
            // The time stamp must move even on a file system that counts in seconds.
            ::Sleep(20);
            Append(argv[i], Utf8(change));
            FILETIME later;
            ::GetSystemTimeAsFileTime(&later);
            ULARGE_INTEGER value{{later.dwLowDateTime, later.dwHighDateTime}};
            value.QuadPart += 20000000; // two seconds on
            later.dwLowDateTime = value.LowPart;
            later.dwHighDateTime = value.HighPart;
            const HANDLE file = ::CreateFileW(argv[i], FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE)
            {
                ::SetFileTime(file, nullptr, nullptr, &later);
                ::CloseHandle(file);
            }
        }
    }
    if (!delay.empty())
        ::Sleep(DWORD(std::wcstoul(delay.c_str(), nullptr, 10)));
    if (!log.empty())
        Append(log, "end\n");
    return 0;
}
