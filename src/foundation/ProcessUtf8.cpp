/*
 * Starts a child process through CreateProcessW, optionally with pipes on its standard streams,
 * and follows it to its end. Execute turns the public fields into wide texts and flags, creates
 * the pipes, limits inheritance to their child ends through HandleList, and keeps the program's
 * ends as TPipeStream objects. Running, WaitOnExit and Terminate then work on the process handle
 * that Execute stored; the exit status is recorded in WaitOnExit, which the other two call. System
 * handles are owned by unique pointers, so an exception on the way closes them.
 */
#include "foundation/ProcessUtf8.h"

#include "platform/rtl/Utf8.h"

#include <algorithm>

namespace foundation
{

namespace
{

// A pipe whose child end is inheritable and whose program end is not.
struct Pipe
{
    ProcessHandle childEnd;
    ProcessHandle programEnd;
};

// `childReads` tells the direction: true for the child's standard input, where the child gets the
// read end, false for its output and error streams, where it gets the write end.
Pipe CreateChildPipe(bool childReads, DWORD bufferSize)
{
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    // Null security attributes make both ends non-inheritable; the child's end alone is opened for
    // inheritance below. If the child also held the program's end of its own input, closing
    // Input() would never show it the end of that input.
    if (!::CreatePipe(&readEnd, &writeEnd, nullptr, bufferSize))
        throw EProcess("Failed to create pipe : " + std::to_string(::GetLastError()));
    Pipe pipe;
    // Both handles get their owners before the next call that can fail, so the exception below
    // doesn't leak them.
    pipe.childEnd.reset(childReads ? readEnd : writeEnd);
    pipe.programEnd.reset(childReads ? writeEnd : readEnd);
    if (!::SetHandleInformation(pipe.childEnd.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
        throw EProcess("Failed to create pipe : " + std::to_string(::GetLastError()));
    return pipe;
}

// The attribute list that restricts inheritance to the given handles.
class HandleList
{
public:
    explicit HandleList(std::vector<HANDLE> handles)
        : m_handles(std::move(handles))
    {
        // The first call has no buffer and fails by design; it only reports how many bytes a list
        // with one attribute takes.
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        m_storage.resize(size);
        m_list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
        if (!::InitializeProcThreadAttributeList(m_list, 1, 0, &size))
            throw EProcess("Failed to prepare the inherited handles : " + std::to_string(::GetLastError()));
        m_initialised = true;
        if (!::UpdateProcThreadAttribute(m_list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, m_handles.data(),
                                         m_handles.size() * sizeof(HANDLE), nullptr, nullptr))
            throw EProcess("Failed to prepare the inherited handles : " + std::to_string(::GetLastError()));
    }
    // Not copyable: m_list points into this object's own storage, and a copy would delete the same
    // list a second time.
    HandleList(const HandleList&) = delete;
    HandleList& operator=(const HandleList&) = delete;
    ~HandleList()
    {
        if (m_initialised)
            ::DeleteProcThreadAttributeList(m_list);
    }
    LPPROC_THREAD_ATTRIBUTE_LIST List() const noexcept { return m_list; }

private:
    std::vector<HANDLE> m_handles; // the list points into this: it lives as long as the list
    std::vector<unsigned char> m_storage;
    LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
    bool m_initialised = false;
};

} // namespace

size_t TPipeStream::Read(void* buffer, size_t size)
{
    DWORD read = 0;
    // ReadFile counts in 32 bits, so a larger request is cut to 1 GiB; the caller gets a shorter
    // read, never a wrapped length.
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    if (!m_handle || !::ReadFile(m_handle.get(), buffer, wanted, &read, nullptr))
        return 0; // a broken pipe is the end of the child's output
    return read;
}

std::string TPipeStream::ReadAll()
{
    std::string text;
    char buffer[4096];
    // A result of 0 ends the loop, so the call blocks until the child and whoever else holds the
    // write end have closed it.
    while (const size_t read = Read(buffer, sizeof(buffer)))
        text.append(buffer, read);
    return text;
}

size_t TPipeStream::NumBytesAvailable() const
{
    DWORD available = 0;
    // Peeking leaves the data in the pipe. A closed stream or a broken pipe also gives 0, so 0
    // alone doesn't tell that the child has ended.
    if (!m_handle || !::PeekNamedPipe(m_handle.get(), nullptr, 0, nullptr, &available, nullptr))
        return 0;
    return available;
}

void TPipeStream::Write(const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    // One WriteFile call may take only part of the data, so the loop advances by what was written
    // until nothing is left. It blocks while the pipe is full and the child doesn't read.
    while (size > 0)
    {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        if (!m_handle || !::WriteFile(m_handle.get(), bytes, chunk, &written, nullptr))
            throw EProcess("Failed to write to the process : " + std::to_string(::GetLastError()));
        bytes += written;
        size -= written;
    }
}

TProcessUtf8::~TProcessUtf8() = default;

void TProcessUtf8::Execute()
{
    if (ApplicationName.empty() && CommandLine.empty() && Executable.empty())
        throw EProcess("Cannot execute empty command-line");

    std::wstring programName;
    // The first filled field decides: ApplicationName, with CommandLine passed beside it
    // unchanged, then CommandLine alone, then Executable with Parameters. Only the last form goes
    // through the automatic quoting.
    std::string commandLine;
    if (!ApplicationName.empty())
    {
        programName = rtl::Utf8ToWide(ApplicationName);
        commandLine = CommandLine;
    }
    else if (!CommandLine.empty())
        commandLine = CommandLine;
    else
        commandLine = BuildProcessCommandLine(Executable, Parameters);
    std::wstring wideCommandLine = rtl::Utf8ToWide(commandLine); // CreateProcessW may write into it
    const std::wstring folder = rtl::Utf8ToWide(CurrentDirectory);
    const std::wstring environment = rtl::Utf8ToWide(BuildEnvironmentBlock(Environment));

    DWORD creationFlags = ProcessCreationFlags(Options, Priority);
    // The block is UTF-16; without this flag the system would read it as text of the ANSI code
    // page.
    if (!environment.empty())
        creationFlags |= CREATE_UNICODE_ENVIRONMENT;

    STARTUPINFOEXW startup{};
    // STARTUPINFOEXW begins with the plain structure, so one variable serves both forms. The size
    // names the plain form here and is raised to the extended one below, together with
    // EXTENDED_STARTUPINFO_PRESENT, when there is an attribute list.
    startup.StartupInfo.cb = sizeof(startup.StartupInfo);
    const bool usePipes = Options.Contains(poUsePipes);
    startup.StartupInfo.dwFlags = ProcessStartupFlags(StartupOptions, ShowWindow, usePipes, FillAttribute);
    startup.StartupInfo.wShowWindow = ShowWindowCommand(ShowWindow);
    startup.StartupInfo.dwFillAttribute = FillAttribute;
    startup.StartupInfo.dwX = WindowLeft;
    startup.StartupInfo.dwY = WindowTop;
    startup.StartupInfo.dwXSize = WindowWidth;
    startup.StartupInfo.dwYSize = WindowHeight;
    startup.StartupInfo.dwXCountChars = WindowColumns;
    startup.StartupInfo.dwYCountChars = WindowRows;

    // These locals keep the child's ends open across CreateProcessW, which duplicates them into
    // the child. They have to be closed here later, because a write end left open in this program
    // would keep ReadAll from ever seeing the end of the output.
    Pipe input, output, error;
    std::unique_ptr<HandleList> inherited;
    if (usePipes)
    {
        input = CreateChildPipe(true, PipeBufferSize);
        output = CreateChildPipe(false, PipeBufferSize);
        std::vector<HANDLE> handles{input.childEnd.get(), output.childEnd.get()};
        startup.StartupInfo.hStdInput = input.childEnd.get();
        startup.StartupInfo.hStdOutput = output.childEnd.get();
        // With a shared handle the child's two output streams arrive in one pipe in the order they
        // were written, and `error` stays empty. The handle is entered in the list once, as the
        // list is not meant to hold duplicates.
        if (Options.Contains(poStderrToOutPut))
            startup.StartupInfo.hStdError = output.childEnd.get();
        else
        {
            error = CreateChildPipe(false, PipeBufferSize);
            startup.StartupInfo.hStdError = error.childEnd.get();
            handles.push_back(error.childEnd.get());
        }
        inherited = std::make_unique<HandleList>(std::move(handles));
        startup.StartupInfo.cb = sizeof(startup);
        startup.lpAttributeList = inherited->List();
        creationFlags |= EXTENDED_STARTUPINFO_PRESENT;
    }

    PROCESS_INFORMATION information{};
    // Inheritance is switched on only together with the handle list; without pipes the child
    // inherits no handles at all.
    const BOOL started = ::CreateProcessW(
        programName.empty() ? nullptr : programName.c_str(), wideCommandLine.data(), nullptr, nullptr,
        inherited ? TRUE : FALSE, creationFlags, environment.empty() ? nullptr : (void*)environment.data(),
        folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo, &information);
    // Read at once, since the calls below may change the thread's last error before the message is
    // built.
    const DWORD startError = ::GetLastError();

    // The child's ends go with this scope whatever happened; the program's ends become the streams.
    if (usePipes)
    {
        m_input = std::make_unique<TPipeStream>(input.programEnd.release());
        m_output = std::make_unique<TPipeStream>(output.programEnd.release());
        if (error.programEnd)
            m_stderr = std::make_unique<TPipeStream>(error.programEnd.release());
    }
    if (!started)
        throw EProcess("Failed to execute " + commandLine + " : " + std::to_string(startError));

    m_process.reset(information.hProcess);
    m_thread.reset(information.hThread);
    m_processId = information.dwProcessId;
    // The results of an earlier run are reset, so one object can start several programs in turn;
    // resetting the handles closed the earlier ones without ending that process.
    m_exitStatus = 0;
    m_running = true;
    // A suspended child can't end before someone resumes it through ThreadHandle(), so waiting
    // here would block forever.
    if (Options.Contains(poWaitOnExit) && !Options.Contains(poRunSuspended))
        WaitOnExit();
}

bool TProcessUtf8::Running()
{
    // A wait of zero milliseconds only asks for the state. Once the end is noted, m_running stays
    // false and no further system call is made.
    if (m_running && ::WaitForSingleObject(m_process.get(), 0) == WAIT_OBJECT_0)
        WaitOnExit(0);
    return m_running;
}

bool TProcessUtf8::WaitOnExit(DWORD milliseconds)
{
    // Before the first start there is nothing to wait for, which counts as ended. After the end
    // the handle stays signalled, so repeated calls return true at once.
    if (!m_process)
        return true;
    if (::WaitForSingleObject(m_process.get(), milliseconds) != WAIT_OBJECT_0)
        return false;
    DWORD status = 0;
    if (::GetExitCodeProcess(m_process.get(), &status))
        m_exitStatus = status;
    m_running = false;
    return true;
}

bool TProcessUtf8::Terminate(UINT exitCode)
{
    // Running() also records the exit status of a child that ended by itself; such a child gives
    // false and keeps its own status.
    if (!m_process || !Running())
        return false;
    if (!::TerminateProcess(m_process.get(), exitCode))
        return false;
    // TerminateProcess only begins the ending; the wait makes sure the process is gone and
    // ExitStatus() is filled in before the return.
    WaitOnExit();
    return true;
}

} // namespace foundation
