// Starting another program with UTF-8 texts: program, command line, folder and environment reach
// CreateProcessW intact, and pipes connect the child's standard streams to the program. The child
// inherits only the handles meant for it, so two programs started at once never hold each other's pipes.
#pragma once

#include "foundation/ProcessCommandLine.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace foundation
{

RTL_DECLARE_EXCEPTION(EProcess, rtl::Exception);

struct ProcessHandleCloser
{
    void operator()(HANDLE handle) const noexcept { ::CloseHandle(handle); }
};
using ProcessHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, ProcessHandleCloser>;

// The program's end of one pipe to the child.
class TPipeStream
{
public:
    explicit TPipeStream(HANDLE handle) noexcept
        : m_handle(handle)
    {
    }

    // Blocks until data arrives; 0 when the child closed its end.
    size_t Read(void* buffer, size_t size);
    // Everything up to the child's closing of its end.
    std::string ReadAll();
    // Bytes that can be read now without waiting.
    size_t NumBytesAvailable() const;
    void Write(const void* data, size_t size);
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    // Closing the input pipe is how the child sees the end of its standard input.
    void Close() noexcept { m_handle.reset(); }
    HANDLE Handle() const noexcept { return m_handle.get(); }

private:
    ProcessHandle m_handle;
};

class TProcessUtf8
{
public:
    // The start's description, read by Execute. Texts are UTF-8.
    std::string ApplicationName;
    std::string CommandLine;
    std::string Executable;
    std::vector<std::string> Parameters;
    std::string CurrentDirectory;
    std::vector<std::string> Environment; // "name=value" entries; empty: the child inherits ours
    TProcessOptions Options;
    TProcessPriority Priority = ppNormal;
    TStartupOptions StartupOptions;
    TShowWindowOptions ShowWindow = swoNone;
    std::uint32_t WindowLeft = 0;
    std::uint32_t WindowTop = 0;
    std::uint32_t WindowWidth = 0;
    std::uint32_t WindowHeight = 0;
    std::uint32_t WindowColumns = 0;
    std::uint32_t WindowRows = 0;
    std::uint32_t FillAttribute = 0;
    std::uint32_t PipeBufferSize = 1024;

    TProcessUtf8() = default;
    TProcessUtf8(const TProcessUtf8&) = delete;
    TProcessUtf8& operator=(const TProcessUtf8&) = delete;
    ~TProcessUtf8();

    // Starts the process; raises EProcess when there is nothing to start or the start fails. With
    // poWaitOnExit (and not poRunSuspended) returns after the child has ended.
    void Execute();

    // Whether the child still runs; reads the exit status once it has ended.
    bool Running();
    // Waits for the child to end; false when `milliseconds` passed first.
    bool WaitOnExit(DWORD milliseconds = INFINITE);
    // The child's exit code once it has ended.
    DWORD ExitStatus() const noexcept { return m_exitStatus; }
    bool Terminate(UINT exitCode);

    HANDLE ProcessHandle() const noexcept { return m_process.get(); }
    HANDLE ThreadHandle() const noexcept { return m_thread.get(); }
    DWORD ProcessID() const noexcept { return m_processId; }

    // The pipes of poUsePipes; with poStderrToOutPut the error output arrives in Output.
    TPipeStream* Input() noexcept { return m_input.get(); }
    TPipeStream* Output() noexcept { return m_output.get(); }
    TPipeStream* Stderr() noexcept { return m_stderr.get(); }

private:
    foundation::ProcessHandle m_process;
    foundation::ProcessHandle m_thread;
    DWORD m_processId = 0;
    DWORD m_exitStatus = 0;
    bool m_running = false;
    std::unique_ptr<TPipeStream> m_input;
    std::unique_ptr<TPipeStream> m_output;
    std::unique_ptr<TPipeStream> m_stderr;
};

} // namespace foundation
