// What the operation benchmarks share: a local source, a thread that runs one operation as the
// program does, and a user interface that reports any question (the benchmarks expect none).
#pragma once

#include "filesources/FileSource.h"
#include "filesources/FileSourceOperation.h"
#include "platform/rtl/Thread.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace operationbench
{

// The two files hold the same bytes (both must open): how a benchmark knows that what it timed was done.
inline bool SameFile(const std::wstring& a, const std::wstring& b)
{
    const auto open = [](const std::wstring& name)
    {
        return ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    };
    const HANDLE first = open(a);
    const HANDLE second = open(b);
    bool same = first != INVALID_HANDLE_VALUE && second != INVALID_HANDLE_VALUE;
    std::string x(1 << 20, '\0');
    std::string y(1 << 20, '\0');
    while (same)
    {
        DWORD readX = 0;
        DWORD readY = 0;
        same = ::ReadFile(first, x.data(), static_cast<DWORD>(x.size()), &readX, nullptr) &&
               ::ReadFile(second, y.data(), static_cast<DWORD>(y.size()), &readY, nullptr) && readX == readY &&
               std::memcmp(x.data(), y.data(), readX) == 0;
        if (readX == 0)
            break;
    }
    if (first != INVALID_HANDLE_VALUE)
        ::CloseHandle(first);
    if (second != INVALID_HANDLE_VALUE)
        ::CloseHandle(second);
    return same;
}

class TBenchSource : public filesources::TLocalFileSource
{
public:
    TBenchSource()
        : TLocalFileSource("TBenchSource")
    {
    }
};

class TRunThread : public rtl::TThread
{
public:
    explicit TRunThread(filesources::TFileSourceOperation& operation)
        : TThread(0x400000)
        , m_operation(operation)
    {
        operation.AssignThread(this);
    }

protected:
    void Execute() override { m_operation.Execute(); }

private:
    filesources::TFileSourceOperation& m_operation;
};

class TNoQuestions : public filesources::TFileSourceOperationUI
{
public:
    filesources::TFileSourceOperationUIResponse AskQuestion(
        const std::string& message, const std::string& question, const filesources::TFileSourceOperationUIResponses&,
        filesources::TFileSourceOperationUIResponse, filesources::TFileSourceOperationUIResponse,
        const filesources::TFileSourceOperationUIActionHandler&) override
    {
        std::fprintf(stderr, "unexpected question: %s %s\n", message.c_str(), question.c_str());
        return filesources::fsourAbort;
    }
};

// Runs the operation on its own thread with no questions expected; the seconds it took.
inline double RunOnThread(filesources::TFileSourceOperation& operation)
{
    TNoQuestions ui;
    operation.AddUserInterface(&ui);
    const auto start = std::chrono::steady_clock::now();
    {
        TRunThread thread(operation);
        thread.Start();
        thread.WaitFor();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    operation.RemoveUserInterface(&ui);
    if (operation.GetResult() != filesources::fsorFinished)
        std::fprintf(stderr, "%s did not finish\n", operation.ClassName());
    return seconds;
}

} // namespace operationbench
