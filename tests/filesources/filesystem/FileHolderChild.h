// Starts file_holder.exe (beside the test executable) and talks to it one line at a time: the child
// process that holds files for the unlock tests.
#pragma once

#include "foundation/SystemHandles.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace testing_support
{

class TFileHolderChild
{
public:
    TFileHolderChild()
    {
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        HANDLE childIn = nullptr, childOut = nullptr, ownIn = nullptr, ownOut = nullptr;
        if (!::CreatePipe(&childIn, &ownOut, &inherit, 0) || !::CreatePipe(&ownIn, &childOut, &inherit, 0))
            return;
        ::SetHandleInformation(ownOut, HANDLE_FLAG_INHERIT, 0);
        ::SetHandleInformation(ownIn, HANDLE_FLAG_INHERIT, 0);
        m_input.reset(ownOut);
        m_output.reset(ownIn);
        const foundation::UniqueHandle childInOwned(childIn), childOutOwned(childOut);
        std::wstring module(MAX_PATH * 4, L'\0');
        module.resize(::GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size())));
        std::wstring commandLine = L"\"" + module.substr(0, module.rfind(L'\\') + 1) + L"file_holder.exe\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        startup.hStdError = childOut;
        PROCESS_INFORMATION info{};
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                              &startup, &info))
            return;
        ::CloseHandle(info.hThread);
        m_process.reset(info.hProcess);
        m_processId = info.dwProcessId;
    }
    ~TFileHolderChild()
    {
        m_input.reset(); // the child ends with its input
        if (m_process && ::WaitForSingleObject(m_process.get(), 5000) != WAIT_OBJECT_0)
            ::TerminateProcess(m_process.get(), 2);
    }
    TFileHolderChild(const TFileHolderChild&) = delete;
    TFileHolderChild& operator=(const TFileHolderChild&) = delete;

    bool Started() const { return m_process != nullptr; }
    uint32_t ProcessId() const { return m_processId; }
    HANDLE Process() const { return m_process.get(); }
    bool Ended() const { return !m_process || ::WaitForSingleObject(m_process.get(), 0) == WAIT_OBJECT_0; }

    // The reply to one command line.
    std::string Ask(const std::string& command)
    {
        const std::string line = command + "\n";
        DWORD written = 0;
        if (!::WriteFile(m_input.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
            return "<no child>";
        std::string reply;
        char ch = 0;
        DWORD read = 0;
        while (::ReadFile(m_output.get(), &ch, 1, &read, nullptr) && read == 1 && ch != '\n')
            reply += ch;
        return reply;
    }
    // Holds `path` without sharing; the handle's value, 0 when it failed.
    uint64_t Open(const std::string& path)
    {
        const std::string reply = Ask("open " + path);
        return reply.empty() || reply.rfind("error", 0) == 0 ? 0 : std::stoull(reply);
    }
    std::string Close(uint64_t handle) { return Ask("close " + std::to_string(handle)); }
    std::string PathOf(uint64_t handle) { return Ask("path " + std::to_string(handle)); }

private:
    foundation::UniqueHandle m_input;
    foundation::UniqueHandle m_output;
    foundation::UniqueHandle m_process;
    uint32_t m_processId = 0;
};

} // namespace testing_support
