// Starts file_holder.exe (beside the test executable) and talks to it one line at a time: the child
// process that holds files for the unlock tests.
#pragma once

#include "foundation/SystemHandles.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testing_support
{

class TFileHolderChild
{
public:
    TFileHolderChild()
    {
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        HANDLE childIn = nullptr, childOut = nullptr, ownIn = nullptr, ownOut = nullptr;
        if (!::CreatePipe(&childIn, &ownOut, &inherit, 0))
            return;
        const foundation::UniqueHandle childInOwned(childIn);
        m_input.reset(ownOut);
        if (!::CreatePipe(&ownIn, &childOut, &inherit, 0))
            return;
        const foundation::UniqueHandle childOutOwned(childOut);
        m_output.reset(ownIn);
        // The child gets its two ends and nothing else: holding its own input's other end, it would
        // never see the input end.
        HANDLE inherited[] = {childIn, childOut};
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        std::vector<char> attributes(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
        if (!::InitializeProcThreadAttributeList(list, 1, 0, &size) ||
            !::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof(inherited),
                                         nullptr, nullptr))
            return;
        // The child ends with the test, also when the test is killed.
        m_job.reset(::CreateJobObjectW(nullptr, nullptr));
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (m_job)
            ::SetInformationJobObject(m_job.get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits));
        std::wstring module(MAX_PATH * 4, L'\0');
        module.resize(::GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size())));
        std::wstring commandLine = L"\"" + module.substr(0, module.rfind(L'\\') + 1) + L"file_holder.exe\"";
        STARTUPINFOEXW startup{};
        startup.StartupInfo.cb = sizeof(startup);
        startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdInput = childIn;
        startup.StartupInfo.hStdOutput = childOut;
        startup.StartupInfo.hStdError = childOut;
        startup.lpAttributeList = list;
        PROCESS_INFORMATION info{};
        // Wine now and then loses a new process before its main (about one start in a few
        // thousand; the test command retries its own executables for the same reason), and
        // CreateProcessW then fails. The holder is the same program every time, so a start that
        // failed is tried again, said on stderr.
        BOOL started = FALSE;
        for (int attempt = 1; attempt <= 3 && !started; ++attempt)
        {
            started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                       CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT | CREATE_SUSPENDED, nullptr,
                                       nullptr, &startup.StartupInfo, &info);
            if (!started)
                std::fprintf(stderr, "file_holder.exe did not start (attempt %d, error %lu)\n", attempt,
                             ::GetLastError());
        }
        ::DeleteProcThreadAttributeList(list);
        if (!started)
            return;
        if (m_job)
            ::AssignProcessToJobObject(m_job.get(), info.hProcess);
        ::ResumeThread(info.hThread);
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
    foundation::UniqueHandle m_job;
    foundation::UniqueHandle m_process;
    uint32_t m_processId = 0;
};

} // namespace testing_support
