// What the operation benchmarks share: a local source, a thread that runs one operation as the
// program does, and a user interface that reports any question (the benchmarks expect none).
#pragma once

#include "filesources/FileSource.h"
#include "filesources/FileSourceOperation.h"
#include "platform/rtl/Thread.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace operationbench
{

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
