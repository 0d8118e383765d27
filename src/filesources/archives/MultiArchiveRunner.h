// What every external-archiver operation shares: the archiver process run on the operation's thread
// (suspended while the operation pauses, ended when it stops), the temporary list file, the log
// window's copy of command lines and output, and the check of an exit code. A stopped run aborts the
// operation and is never logged as done; a crash (a negative code) is an error like a code above the
// error level. Windows only.
#pragma once

#include "filesources/FileSourceOperation.h"
#include "filesources/archives/ExProcess.h"
#include "filesources/archives/MultiArchiveUtil.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace filesources
{

class TMultiArcItem;

// Suspends (or resumes) every thread of the process, not only its first one.
void SuspendProcessThreads(uint32_t processId, bool suspend);

// A member of the operation: it lives as long as the operation, so the state listener (called in the
// main thread, perhaps after Finalize) never reaches a freed process.
class TMultiArchiveRunner
{
public:
    TMultiArchiveRunner() = default;
    TMultiArchiveRunner(const TMultiArchiveRunner&) = delete;
    TMultiArchiveRunner& operator=(const TMultiArchiveRunner&) = delete;
    ~TMultiArchiveRunner();

    // The common initialisation: process, list-file name, state listener.
    void Initialize(TFileSourceOperation& operation, const TMultiArcItem& archiver);
    // The common finalisation: the process goes; the list file too unless "Debug" is on.
    void Finalize();

    TExProcess& Process() { return *m_process; }
    // With the archiver's "PasswordQuery": its prompt is answered with `password` (which the masked
    // question may change) plus CR LF; a cancelled question stops the archiver, which aborts the run.
    // The text outlives the runner's use.
    void AnswerPasswordPrompts(std::string& password);
    const std::string& ListFileName() const noexcept { return m_listFileName; }
    // After the state check, between reads (packing follows the growing archive).
    std::function<void()> OnProgress;

    // Builds the command (a name no command line can carry is reported as an error of `errorText`)
    // and runs it in `workingDirectory` (empty: the program's current folder). The exit code, or
    // nothing when the command was not run. Raises the aborting exception when stopped.
    bool Run(const std::string& command, const TArchiverCommandArgs& args, const std::string& workingDirectory,
             const std::string& errorText, int32_t& exitCode);
    // Logs success (true), or reports `errorText` + " - Exit status: <code>" (skip goes on, abort
    // raises).
    bool Check(int32_t exitCode, int32_t errorLevel, const std::string& successText, const std::string& errorText);
    // Logged as an error; asked with skip and abort unless errors are only logged.
    void ReportError(const std::string& text);
    void LogLine(const std::string& line);

private:
    void StateChanged(TFileSourceOperation& operation, TFileSourceOperationState state);

    TFileSourceOperation* m_operation = nullptr;
    const TMultiArcItem* m_archiver = nullptr;
    std::unique_ptr<TExProcess> m_process;
    std::string m_listFileName;
    // Guards the process against the listener.
    std::mutex m_lock;
    bool m_suspended = false;
    bool m_listening = false;
};

// "Exit status:".
std::string ExitStatusText(int32_t exitCode);

} // namespace filesources
