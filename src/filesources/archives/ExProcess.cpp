#include "filesources/archives/ExProcess.h"

#include <windows.h>

#include <algorithm>

namespace filesources
{

namespace
{
constexpr size_t kReadSize = 65536;

struct ExitNotice
{
    std::function<void()>& handler;
    ~ExitNotice()
    {
        if (handler)
            handler();
    }
};
} // namespace

TExProcess::TExProcess(const std::string& commandLine)
    : m_process(std::make_unique<foundation::TProcessUtf8>())
{
    m_process->CommandLine = commandLine;
    m_process->Options = {foundation::poUsePipes, foundation::poNoConsole, foundation::poNewProcessGroup};
}

TExProcess::~TExProcess() = default;

void TExProcess::SetCmdLine(const std::string& commandLine)
{
    m_process->CommandLine = commandLine;
}

void TExProcess::Stop()
{
    m_stop = true;
    // Only the handle is touched here: the process object's state belongs to Execute's thread, which
    // waits for the end and reads the exit code.
    if (const HANDLE process = m_process->ProcessHandle())
        ::TerminateProcess(process, static_cast<UINT>(-1));
}

bool TExProcess::DeliverLines()
{
    std::string line;
    while (m_output.NextLine(line))
    {
        if (m_stop)
            return false;
        if (OnReadLn)
            OnReadLn(line);
        if (OnOperationProgress)
            OnOperationProgress();
    }
    if (m_stop)
        return false;
    if (OnQueryString && !QueryString.empty() && m_output.Remainder().find(QueryString) != std::string_view::npos)
        OnQueryString(m_output.TakeRemainder());
    return !m_stop;
}

void TExProcess::DrainError()
{
    foundation::TPipeStream* error = m_process->Stderr();
    std::string bytes;
    while (error && !m_stop && error->NumBytesAvailable() > 0)
    {
        bytes.resize(kReadSize);
        bytes.resize(error->Read(bytes.data(), bytes.size()));
        if (OnQueryString && !QueryString.empty() && bytes.find(QueryString) != std::string::npos)
            OnQueryString(bytes);
    }
}

void TExProcess::Execute()
{
    m_stop = false;
    m_output = TOutputLineSplitter();
    ExitNotice notice{OnProcessExit};
    m_process->Execute();
    ReadOutput();
    if (m_stop)
        m_process->WaitOnExit();
}

void TExProcess::ReadOutput()
{
    foundation::TPipeStream& output = *m_process->Output();
    std::string chunk(kReadSize, '\0');
    bool ended = false;
    for (;;)
    {
        if (OnOperationProgress)
            OnOperationProgress();
        if (m_stop)
            return;
        if (const size_t available = output.NumBytesAvailable(); available > 0)
        {
            // What is waiting, at most a block: nothing is held back, and a flood costs few reads.
            const size_t count = output.Read(chunk.data(), std::min(available, chunk.size()));
            m_output.Append(std::string_view(chunk.data(), count));
            if (!DeliverLines())
                return;
            if (count == 0)
                break;
            continue;
        }
        // Output written just before the end is still in the pipe: read once more after the end.
        if (ended)
            break;
        if (!m_process->Running())
        {
            ended = true;
            continue;
        }
        ::Sleep(1);
        DrainError();
        if (m_stop)
            return;
    }
    if (!m_stop && OnReadLn)
    {
        const std::string rest = m_output.TakeRemainder();
        if (!rest.empty())
            OnReadLn(rest);
    }
}

} // namespace filesources
