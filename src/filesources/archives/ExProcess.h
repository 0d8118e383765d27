// One external archiver command run to its end on the caller's thread, its standard output handed
// over line by line while it runs. Standard error is always drained, so an archiver that writes much
// there never blocks; only a prompt found in it is passed on.
#pragma once

#include "filesources/archives/MultiArchiveParser.h"
#include "foundation/ProcessUtf8.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace filesources
{

class TExProcess
{
public:
    // Why Execute ended early.
    enum class StopReason
    {
        None,
        Requested
    };

    explicit TExProcess(const std::string& commandLine);
    TExProcess(const TExProcess&) = delete;
    TExProcess& operator=(const TExProcess&) = delete;
    ~TExProcess();

    void SetCmdLine(const std::string& commandLine);
    // Raises foundation::EProcess when the program does not start.
    void Execute();
    // Any thread: ends the run with exit code -1; the output not yet delivered is dropped.
    void Stop();
    bool Stopped() const noexcept { return m_stop.load(); }
    // The exit code, negative for codes such as 0xC0000005.
    int32_t ExitStatus() const noexcept { return static_cast<int32_t>(m_process->ExitStatus()); }

    foundation::TProcessUtf8& Process() noexcept { return *m_process; }

    // Output that holds this text without a line end asks for input.
    std::string QueryString;
    std::function<void(const std::string& line)> OnReadLn;
    std::function<void(const std::string& text)> OnQueryString;
    // Last, in every case.
    std::function<void()> OnProcessExit;
    // Between reads; may pause or throw to abort.
    std::function<void()> OnOperationProgress;

private:
    void ReadOutput();
    // Whether the run goes on.
    bool DeliverLines();
    void DrainError();

    std::unique_ptr<foundation::TProcessUtf8> m_process;
    TOutputLineSplitter m_output;
    std::atomic<bool> m_stop{false};
};

} // namespace filesources
