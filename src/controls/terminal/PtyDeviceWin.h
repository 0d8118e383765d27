// The Windows pseudo-console device: runs the shell under the system's pseudo console (or winpty where
// that is missing), reads its output on a thread and hands each block to the main thread.
//
// How it works: the reader waits on an overlapped read of the output pipe, on a stop event and on the
// shell's process together, so it never spins and can always be stopped. Each block goes to the main
// thread by a synchronised call, which the main thread drops once the device is disconnecting. To
// disconnect, the device kills the shell's processes (a job object), closes the console on a helper
// thread while the main thread waits for it, a few seconds at most, and keeps serving calls (the
// console may wait until its output is drained, and the reader may be inside a delivery), then stops
// the reader and closes the handles; a console that did not close in that time closes on its helper
// thread once the reader has let go of its output. When the shell ends by itself, the reader reads what is left and
// ends; the device then reports it through onShellEnded and stays connected until it is disconnected.
#pragma once

#include "controls/terminal/PtyDevice.h"
#include "foundation/SystemHandles.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace controls
{

class TPtyDevice final : public TCustomPtyDevice
{
public:
    TPtyDevice();
    ~TPtyDevice() override;

    void SetConnected(bool value) override;
    int WriteStr(std::string_view str) override;
    bool ChangeDir(const std::string& path) override;
    bool SetSize(int columns, int rows) override;

    int Columns() const noexcept { return m_columns; }
    int Rows() const noexcept { return m_rows; }
    // The shell of the last connection.
    const std::string& Shell() const noexcept { return m_shell; }
    // Reads the reader has completed on this connection, and whether it has ended.
    uint64_t ReadCount() const noexcept { return m_readCount.load(); }
    bool ReaderEnded() const noexcept;
    // Why the last connection failed: the step and the system's error code (empty after a success).
    const std::string& ConnectError() const noexcept { return m_connectError; }

    static TPtyBackEnd BackEnd();

private:
    class TReader;
    bool OpenConPty(const std::string& commandLine);
    bool OpenWinPty(const std::string& commandLine);
    void Disconnect();
    // Main thread: a block from the reader.
    void Deliver(const char* buffer, int count);
    void ShellEnded();

    // Records the failed step with the thread's last error; false, for returning.
    bool Failed(const char* step, long code);
    bool Failed(const char* step);

    std::string m_connectError;
    void* m_console = nullptr; // the pseudo console or the winpty handle
    int m_columns = 80;
    int m_rows = 25;
    foundation::UniqueHandle m_input;
    foundation::UniqueHandle m_output;
    foundation::UniqueHandle m_process;
    foundation::UniqueHandle m_job;
    std::unique_ptr<TReader> m_reader;
    std::string m_shell;
    std::atomic<bool> m_stopping{false};
    std::atomic<uint64_t> m_readCount{0};
};

} // namespace controls
