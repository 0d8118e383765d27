#include "controls/terminal/PtyDeviceWin.h"

#include "foundation/Environment.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/Thread.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace controls
{

namespace
{

using foundation::UniqueHandle;

constexpr DWORD kReadBufferSize = 8192;
constexpr DWORD kPipeBufferSize = 65536;
// After the shell's process ended: how long a read may wait for what the console still writes.
constexpr DWORD kDrainMilliseconds = 300;
constexpr DWORD_PTR kProcThreadAttributePseudoConsole = 0x20016;

struct ConPtyCalls
{
    HRESULT(WINAPI* createPseudoConsole)(COORD, HANDLE, HANDLE, DWORD, void**) = nullptr;
    void(WINAPI* closePseudoConsole)(void*) = nullptr;
    HRESULT(WINAPI* resizePseudoConsole)(void*, COORD) = nullptr;
    BOOL(WINAPI* updateProcThreadAttribute)
    (LPPROC_THREAD_ATTRIBUTE_LIST, DWORD, DWORD_PTR, PVOID, SIZE_T, PVOID, PSIZE_T) = nullptr;
    void(WINAPI* deleteProcThreadAttributeList)(LPPROC_THREAD_ATTRIBUTE_LIST) = nullptr;
    BOOL(WINAPI* initializeProcThreadAttributeList)(LPPROC_THREAD_ATTRIBUTE_LIST, DWORD, DWORD, PSIZE_T) = nullptr;
};

// The winpty calls as the device uses them; errors are not asked for (null error objects).
struct WinPtyCalls
{
    void*(__cdecl* configNew)(UINT64, void**) = nullptr;
    void(__cdecl* configFree)(void*) = nullptr;
    void(__cdecl* configSetInitialSize)(void*, int, int) = nullptr;
    void*(__cdecl* open)(void*, void**) = nullptr;
    void(__cdecl* free)(void*) = nullptr;
    void*(__cdecl* spawnConfigNew)(UINT64, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, void**) = nullptr;
    void(__cdecl* spawnConfigFree)(void*) = nullptr;
    BOOL(__cdecl* spawn)(void*, void*, HANDLE*, HANDLE*, DWORD*, void**) = nullptr;
    BOOL(__cdecl* setSize)(void*, int, int, void**) = nullptr;
    LPCWSTR(__cdecl* coninName)(void*) = nullptr;
    LPCWSTR(__cdecl* conoutName)(void*) = nullptr;
};

template <typename T> void Bind(T& slot, void* function)
{
    slot = reinterpret_cast<T>(reinterpret_cast<void (*)()>(function));
}

struct BackEndState
{
    TPtyBackEnd backEnd = TPtyBackEnd::None;
    ConPtyCalls conPty;
    WinPtyCalls winPty;
};

const BackEndState& State()
{
    static const BackEndState s_state = []
    {
        BackEndState state;
        HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
        auto inKernel32 = [kernel32](const char* name)
        { return reinterpret_cast<void*>(::GetProcAddress(kernel32, name)); };
        // Never from the current folder: only beside the program or from the system's folder.
        HMODULE winpty = nullptr;
        auto inWinPty = [&winpty](const char* name) -> void*
        {
            if (!winpty)
                winpty = ::LoadLibraryExW(L"winpty.dll", nullptr,
                                          LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
            return winpty ? reinterpret_cast<void*>(::GetProcAddress(winpty, name)) : nullptr;
        };
        state.backEnd = ChoosePtyBackEnd(inKernel32, inWinPty);
        if (state.backEnd == TPtyBackEnd::ConPty)
        {
            ConPtyCalls& c = state.conPty;
            Bind(c.createPseudoConsole, inKernel32("CreatePseudoConsole"));
            Bind(c.closePseudoConsole, inKernel32("ClosePseudoConsole"));
            Bind(c.resizePseudoConsole, inKernel32("ResizePseudoConsole"));
            Bind(c.updateProcThreadAttribute, inKernel32("UpdateProcThreadAttribute"));
            Bind(c.deleteProcThreadAttributeList, inKernel32("DeleteProcThreadAttributeList"));
            Bind(c.initializeProcThreadAttributeList, inKernel32("InitializeProcThreadAttributeList"));
        }
        else if (state.backEnd == TPtyBackEnd::WinPty)
        {
            WinPtyCalls& w = state.winPty;
            Bind(w.configNew, inWinPty("winpty_config_new"));
            Bind(w.configFree, inWinPty("winpty_config_free"));
            Bind(w.configSetInitialSize, inWinPty("winpty_config_set_initial_size"));
            Bind(w.open, inWinPty("winpty_open"));
            Bind(w.free, inWinPty("winpty_free"));
            Bind(w.spawnConfigNew, inWinPty("winpty_spawn_config_new"));
            Bind(w.spawnConfigFree, inWinPty("winpty_spawn_config_free"));
            Bind(w.spawn, inWinPty("winpty_spawn"));
            Bind(w.setSize, inWinPty("winpty_set_size"));
            Bind(w.coninName, inWinPty("winpty_conin_name"));
            Bind(w.conoutName, inWinPty("winpty_conout_name"));
        }
        else if (winpty)
        {
            ::FreeLibrary(winpty);
        }
        return state;
    }();
    return s_state;
}

// A child on Wine's pseudo console keeps its parent's standard handles instead of the console's.
bool ChildOpensConsoleItself()
{
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The output pipe is a named one so that the reader can wait on its read together with a stop event
// (an anonymous pipe cannot be read overlapped). The console gets the write end.
bool CreateOutputPipe(UniqueHandle& readEnd, UniqueHandle& writeEnd)
{
    static std::atomic<unsigned> s_serial{0};
    const std::wstring name = L"\\\\.\\pipe\\ravlen-pty-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++s_serial) + L"-" + std::to_wstring(::GetTickCount64());
    readEnd = foundation::AdoptFileHandle(
        ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                           PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
                           kPipeBufferSize, 0, nullptr));
    if (!readEnd)
        return false;
    writeEnd = foundation::AdoptFileHandle(
        ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return writeEnd != nullptr;
}

// A job that kills the shell and everything it started when its handle closes.
UniqueHandle CreateKillJob()
{
    UniqueHandle job(::CreateJobObjectW(nullptr, nullptr));
    if (!job)
        return job;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        job.reset();
    return job;
}

// How long a disconnection waits for the pseudo console to close. With the shell killed it closes at
// once; one that is still starting up, or waits for something that does not end, closes later on its
// own thread, once the reader has let go of the output pipe.
constexpr std::chrono::milliseconds kCloseWait{5000};
constexpr std::chrono::milliseconds kCloseServeInterval{10};

// Closes the pseudo console on a thread of its own while the main thread keeps serving calls (the
// console may wait until its output is drained, and the reader may be inside a delivery), for
// kCloseWait at most. The console belongs to the closing thread.
void ClosePseudoConsoleWithin(void* console)
{
    const auto closed = std::make_shared<std::atomic<bool>>(false);
    try
    {
        rtl::StartFreeThread(
            [console, closed]
            {
                State().conPty.closePseudoConsole(console);
                *closed = true;
            });
    }
    catch (const std::exception&)
    {
        State().conPty.closePseudoConsole(console); // no thread: closed here, as the last resort
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kCloseWait;
    while (!closed->load() && std::chrono::steady_clock::now() < deadline)
    {
        if (rtl::IsMainThread())
            rtl::CheckSynchronize(kCloseServeInterval);
        else
            std::this_thread::sleep_for(kCloseServeInterval);
    }
}

} // namespace

// --- Reader -----------------------------------------------------------------------------------------

class TPtyDevice::TReader final : public rtl::TThread
{
public:
    TReader(TPtyDevice& device, HANDLE output, HANDLE process)
        : m_device(device)
        , m_output(output)
        , m_process(process)
        , m_stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
        , m_readDone(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~TReader() override
    {
        Terminate();
        if (m_started && !Finished())
            WaitFor();
    }
    bool Valid() const noexcept { return m_stop && m_readDone; }
    void Begin()
    {
        Start();
        m_started = true;
    }

protected:
    // Runs on the reader thread.
    void Execute() override
    {
        bool processEnded = m_process == nullptr;
        while (!Terminated())
        {
            OVERLAPPED overlapped{};
            overlapped.hEvent = m_readDone.get();
            ::ResetEvent(m_readDone.get());
            DWORD count = 0;
            if (!::ReadFile(m_output, m_buffer, kReadBufferSize, nullptr, &overlapped) &&
                ::GetLastError() != ERROR_IO_PENDING)
                break; // the console closed its end: the shell is gone
            HANDLE waits[3] = {m_readDone.get(), m_stop.get(), m_process};
            const DWORD waitCount = processEnded ? 2 : 3;
            DWORD woke = ::WaitForMultipleObjects(waitCount, waits, FALSE, INFINITE);
            if (woke == WAIT_OBJECT_0 + 2)
            {
                // The shell ended: take what the console still writes, then stop.
                processEnded = true;
                woke = ::WaitForMultipleObjects(2, waits, FALSE, kDrainMilliseconds);
            }
            if (woke != WAIT_OBJECT_0)
            {
                ::CancelIoEx(m_output, &overlapped);
                ::GetOverlappedResult(m_output, &overlapped, &count, TRUE);
                break;
            }
            if (!::GetOverlappedResult(m_output, &overlapped, &count, FALSE))
                break;
            ++m_device.m_readCount;
            if (count > 0 && !m_device.m_stopping.load())
                Synchronize([this, count] { m_device.Deliver(m_buffer, static_cast<int>(count)); });
        }
        if (!Terminated())
            Queue([this] { m_device.ShellEnded(); });
    }
    void TerminatedSet() override { ::SetEvent(m_stop.get()); }

private:
    TPtyDevice& m_device;
    HANDLE m_output;
    HANDLE m_process;
    UniqueHandle m_stop;
    UniqueHandle m_readDone;
    bool m_started = false;
    char m_buffer[kReadBufferSize];
};

// --- Device -----------------------------------------------------------------------------------------

TPtyBackEnd TPtyDevice::BackEnd()
{
    return State().backEnd;
}

TPtyDevice::TPtyDevice() = default;

TPtyDevice::~TPtyDevice()
{
    NotifyRemoval();
    Disconnect();
}

bool TPtyDevice::ReaderEnded() const noexcept
{
    return !m_reader || m_reader->Finished();
}

void TPtyDevice::SetConnected(bool value)
{
    if (value == m_connected)
        return;
    if (!value)
        return Disconnect();
    m_connectError.clear();
    m_shell = PtyShell(foundation::GetEnvVar("ComSpec"));
    const std::string commandLine = PtyCommandLine(m_shell, ChildOpensConsoleItself());
    m_readCount = 0;
    m_stopping = false;
    bool opened = false;
    switch (BackEnd())
    {
    case TPtyBackEnd::ConPty:
        opened = OpenConPty(commandLine);
        break;
    case TPtyBackEnd::WinPty:
        opened = OpenWinPty(commandLine);
        break;
    case TPtyBackEnd::None:
        Failed("a pseudo console back end", 0);
        break;
    }
    if (opened)
    {
        m_reader = std::make_unique<TReader>(*this, m_output.get(), m_process.get());
        opened = m_reader->Valid() || Failed("reader");
        try
        {
            if (opened)
                m_reader->Begin();
        }
        catch (const std::exception&)
        {
            opened = Failed("reader thread"); // no thread: the connection fails like any other step
        }
    }
    m_connected = opened;
    if (!opened)
    {
        m_connected = true; // so that Disconnect releases what was opened
        Disconnect();
    }
}

bool TPtyDevice::Failed(const char* step, long code)
{
    m_connectError = std::string(step) + " failed (" + std::to_string(code) + ")";
    return false;
}

bool TPtyDevice::Failed(const char* step)
{
    return Failed(step, static_cast<long>(::GetLastError()));
}

bool TPtyDevice::OpenConPty(const std::string& commandLine)
{
    const ConPtyCalls& calls = State().conPty;
    UniqueHandle inputRead;
    UniqueHandle inputWrite;
    UniqueHandle outputRead;
    UniqueHandle outputWrite;
    HANDLE rawRead = nullptr;
    HANDLE rawWrite = nullptr;
    if (!::CreatePipe(&rawRead, &rawWrite, nullptr, kPipeBufferSize))
        return Failed("input pipe");
    inputRead.reset(rawRead);
    inputWrite.reset(rawWrite);
    if (!CreateOutputPipe(outputRead, outputWrite))
        return Failed("output pipe");
    const COORD size{static_cast<SHORT>(m_columns), static_cast<SHORT>(m_rows)};
    void* console = nullptr;
    HRESULT result = calls.createPseudoConsole(size, inputRead.get(), outputWrite.get(), 0, &console);
    // Wine refuses a console now and then while an earlier one is still closing (measured: "invalid
    // function" in about one of a hundred quick reconnections); a moment later it gives one.
    for (int retry = 0; retry < 3 && result == HRESULT_FROM_WIN32(ERROR_INVALID_FUNCTION); ++retry)
    {
        ::Sleep(50);
        result = calls.createPseudoConsole(size, inputRead.get(), outputWrite.get(), 0, &console);
    }
    if (FAILED(result) || !console)
        return Failed("pseudo console", result);
    m_console = console;
    // The console holds its own references to its ends.
    inputRead.reset();
    outputWrite.reset();
    m_input = std::move(inputWrite);
    m_output = std::move(outputRead);

    SIZE_T attributeSize = 0;
    calls.initializeProcThreadAttributeList(nullptr, 1, 0, &attributeSize);
    std::vector<unsigned char> attributeBuffer(std::max<SIZE_T>(attributeSize, 1));
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBuffer.data());
    if (!calls.initializeProcThreadAttributeList(attributes, 1, 0, &attributeSize))
        return Failed("attribute list");
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    std::wstring wideCommandLine = framework::Widen(commandLine);
    m_job = CreateKillJob();
    bool started = calls.updateProcThreadAttribute(attributes, 0, kProcThreadAttributePseudoConsole, m_console,
                                                   sizeof(HANDLE), nullptr, nullptr) &&
                   ::CreateProcessW(nullptr, wideCommandLine.data(), nullptr, nullptr, FALSE,
                                    EXTENDED_STARTUPINFO_PRESENT | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                                    nullptr, nullptr, &startup.StartupInfo, &process);
    const DWORD startError = ::GetLastError();
    calls.deleteProcThreadAttributeList(attributes);
    if (!started)
        return Failed("shell process", static_cast<long>(startError));
    m_process.reset(process.hProcess);
    UniqueHandle thread(process.hThread);
    if (m_job && !::AssignProcessToJobObject(m_job.get(), m_process.get()))
        m_job.reset();
    ::ResumeThread(thread.get());
    return true;
}

bool TPtyDevice::OpenWinPty(const std::string& commandLine)
{
    const WinPtyCalls& calls = State().winPty;
    constexpr UINT64 kConfigFlags = 8;
    constexpr UINT64 kSpawnFlags = 1;
    void* config = calls.configNew(kConfigFlags, nullptr);
    if (!config)
        return false;
    calls.configSetInitialSize(config, m_columns, m_rows);
    m_console = calls.open(config, nullptr);
    calls.configFree(config);
    if (!m_console)
        return false;
    auto openPipe = [](LPCWSTR name, DWORD access)
    {
        return foundation::AdoptFileHandle(name ? ::CreateFileW(name, access, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                                                : INVALID_HANDLE_VALUE);
    };
    m_output = openPipe(calls.conoutName(m_console), GENERIC_READ);
    m_input = openPipe(calls.coninName(m_console), GENERIC_WRITE);
    if (!m_output || !m_input)
        return false;
    // winpty's pipe is not overlapped; the reader then relies on the process handle and a failed read.
    const std::wstring wideCommandLine = framework::Widen(commandLine);
    void* spawnConfig = calls.spawnConfigNew(kSpawnFlags, nullptr, wideCommandLine.c_str(), nullptr, nullptr, nullptr);
    if (!spawnConfig)
        return false;
    HANDLE process = nullptr;
    DWORD createError = 0;
    const BOOL spawned = calls.spawn(m_console, spawnConfig, &process, nullptr, &createError, nullptr);
    calls.spawnConfigFree(spawnConfig);
    m_process.reset(process);
    return spawned != FALSE;
}

void TPtyDevice::Disconnect()
{
    if (!m_connected)
        return;
    m_connected = false;
    m_stopping = true;
    // The shell first, with all it started, so that the console has nobody left to wait for.
    m_job.reset();
    if (m_console)
    {
        void* console = m_console;
        m_console = nullptr;
        if (BackEnd() == TPtyBackEnd::ConPty)
        {
            ClosePseudoConsoleWithin(console);
        }
        else if (BackEnd() == TPtyBackEnd::WinPty)
        {
            State().winPty.free(console);
        }
    }
    m_reader.reset();
    m_output.reset();
    m_input.reset();
    m_process.reset();
}

void TPtyDevice::Deliver(const char* buffer, int count)
{
    if (m_stopping.load() || !m_connected)
        return;
    if (onRxBuf)
        onRxBuf(*this, buffer, count);
}

void TPtyDevice::ShellEnded()
{
    if (m_connected && onShellEnded)
        onShellEnded(*this);
}

int TPtyDevice::WriteStr(std::string_view str)
{
    if (!m_input)
        return -1;
    DWORD written = 0;
    if (!::WriteFile(m_input.get(), str.data(), static_cast<DWORD>(str.size()), &written, nullptr))
        return -1;
    return static_cast<int>(written);
}

bool TPtyDevice::ChangeDir(const std::string& path)
{
    const std::string command = ChangeDirCommand(path);
    return !command.empty() && WriteStr(command) > 0;
}

bool TPtyDevice::SetSize(int columns, int rows)
{
    if (!m_console)
        return false;
    columns = std::clamp(columns, 1, 32767);
    rows = std::clamp(rows, 1, 32767);
    bool resized = false;
    if (BackEnd() == TPtyBackEnd::ConPty)
        resized = SUCCEEDED(State().conPty.resizePseudoConsole(
            m_console, COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)}));
    else if (BackEnd() == TPtyBackEnd::WinPty)
        resized = State().winPty.setSize(m_console, columns, rows, nullptr) != FALSE;
    if (resized)
    {
        m_columns = columns;
        m_rows = rows;
    }
    return resized;
}

} // namespace controls
