// A stranger's attempt on one of the elevation pipes, shared by the probe program and the test
// executable's "--probe" mode: connect, send one request, and see whether anything answers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace elevationtest
{

enum ProbeResult
{
    kProbeAnswered = 0,
    kProbeNoAnswer = 1,
    kProbeNoPipe = 2,
};

// `kind` "register" sends a registration for this process; anything else a request for the
// existence of "C:\".
inline int RunProbe(const std::wstring& pipeName, const std::wstring& kind)
{
    const std::wstring name = L"\\\\.\\pipe\\" + pipeName;
    HANDLE pipe = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, nullptr);
    if (pipe == INVALID_HANDLE_VALUE)
        return kProbeNoPipe;
    std::string frame;
    const auto put32 = [&frame](uint32_t value) { frame.append(reinterpret_cast<const char*>(&value), 4); };
    if (kind == L"register")
    {
        put32(1);
        put32(8);
        const uint64_t self = ::GetCurrentProcessId();
        frame.append(reinterpret_cast<const char*>(&self), 8);
    }
    else
    {
        put32(9);
        put32(7);
        put32(3);
        frame += "C:\\";
    }
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    DWORD done = 0;
    int result = kProbeNoAnswer;
    if (::WriteFile(pipe, frame.data(), static_cast<DWORD>(frame.size()), &done, &overlapped) ||
        ::GetLastError() == ERROR_IO_PENDING)
    {
        if (::GetOverlappedResult(pipe, &overlapped, &done, TRUE))
        {
            char answer = 0;
            overlapped = OVERLAPPED{};
            overlapped.hEvent = event;
            ::ResetEvent(event);
            if (::ReadFile(pipe, &answer, 1, &done, &overlapped) || ::GetLastError() == ERROR_IO_PENDING)
            {
                if (::WaitForSingleObject(event, 3000) == WAIT_OBJECT_0 &&
                    ::GetOverlappedResult(pipe, &overlapped, &done, FALSE) && done == 1)
                    result = kProbeAnswered;
                else
                    ::CancelIoEx(pipe, &overlapped);
            }
        }
    }
    ::CloseHandle(event);
    ::CloseHandle(pipe);
    return result;
}

} // namespace elevationtest
