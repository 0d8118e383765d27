// The elevation tests' executable is also the worker they start, as the program is its own: with
// "--service <pid>" it serves that master (with a stand-in copy that reports progress, as Wine's copy
// routine calls none, a hand-over that fails for "nodup.bin", and a delay before it starts when
// RAVLEN_TEST_WORKER_DELAY_MS is set). "--probe" plays a stranger on a
// pipe, "--master" a master that starts its worker and waits to be killed.
#include "ElevationProbe.h"
#include "filesources/filesystem/ElevatedWorker.h"
#include "filesources/filesystem/PipeTransport.h"
#include "foundation/FileCopyEx.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace
{

bool EndsWith(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Copies in 64 KiB steps and reports each; "hang.bin" never ends (a worker busy for good).
bool StandInCopy(std::string_view source, std::string_view target, uint32_t, foundation::TFileCopyProgress progress,
                 void* data)
{
    if (EndsWith(testing_support::Wide(std::string(source)), L"hang.bin"))
        ::Sleep(INFINITE);
    const std::string bytes = testing_support::ReadFileBytes(std::string(source));
    if (bytes == "<missing>")
    {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    std::string written;
    const auto total = static_cast<int64_t>(bytes.size());
    constexpr size_t kStep = 64 * 1024;
    for (size_t done = 0; done < bytes.size() || done == 0;)
    {
        const size_t step = std::min(kStep, bytes.size() - done);
        written.append(bytes, done, step);
        done += step;
        if (progress != nullptr && !progress(total, static_cast<int64_t>(done), data))
        {
            ::SetLastError(ERROR_REQUEST_ABORTED);
            return false;
        }
        if (bytes.empty())
            break;
    }
    testing_support::WriteFileBytes(std::string(target), written);
    ::SetLastError(0);
    return true;
}

BOOL WINAPI FailingDuplicate(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target, DWORD access,
                             BOOL inherit, DWORD options)
{
    wchar_t path[MAX_PATH * 4];
    const DWORD length = ::GetFinalPathNameByHandleW(source, path, MAX_PATH * 4, 0);
    if (length > 0 && length < MAX_PATH * 4 && EndsWith(path, L"nodup.bin"))
    {
        ::SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    return ::DuplicateHandle(sourceProcess, source, targetProcess, target, access, inherit, options);
}

uint32_t AccessDenied(std::string_view)
{
    return ERROR_ACCESS_DENIED;
}

int RunMaster()
{
    filesources::SetIsElevated(false);
    if (!filesources::StartElevationMaster())
        return 3;
    filesources::SetPlainCallFault(&AccessDenied);
    filesources::SetElevationPrompt([](const std::string&, const std::string&) { return filesources::msmbOK; });
    filesources::FileExistsUAC("C:\\");
    std::printf("%lu\n", static_cast<unsigned long>(filesources::ElevatedWorkerProcessId()));
    std::fflush(stdout);
    ::Sleep(INFINITE);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    foundation::SystemFileCopyHook = &StandInCopy;
    filesources::DuplicateHandleHook = &FailingDuplicate;
    // A worker that is slow to come up, for the test of the master's wait.
    wchar_t delay[16] = {};
    if (::GetEnvironmentVariableW(L"RAVLEN_TEST_WORKER_DELAY_MS", delay, 16) > 0 &&
        std::wstring(::GetCommandLineW()).find(L"--service") != std::wstring::npos)
        ::Sleep(static_cast<DWORD>(std::wcstoul(delay, nullptr, 10)));
    if (const std::optional<int> exitCode = filesources::RunElevatedWorkerIfRequested())
        return *exitCode;
    filesources::DuplicateHandleHook = &::DuplicateHandle;
    foundation::SystemFileCopyHook = &foundation::FileCopyEx;
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (count >= 4 && std::wstring(arguments[1]) == L"--probe")
        return elevationtest::RunProbe(arguments[2], arguments[3]);
    if (count >= 2 && std::wstring(arguments[1]) == L"--master")
        return RunMaster();
    ::LocalFree(arguments);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
