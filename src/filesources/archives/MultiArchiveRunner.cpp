#include "filesources/archives/MultiArchiveRunner.h"

#include "filesources/OperationServices.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/OutputParser.h"
#include "filesources/archives/WcxOperationReports.h"
#include "foundation/EncodingConversion.h"
#include "foundation/FilePrimitives.h"
#include "foundation/ResourceStrings.h"

#include <windows.h>

#include <tlhelp32.h>

#undef DeleteFile

namespace filesources
{
namespace
{

const foundation::ResourceString rsMsgExitStatusCode{"ulng.rsmsgexitstatuscode", "Exit status:"};

std::string TemporaryListFileName()
{
    wchar_t buffer[MAX_PATH + 2];
    const DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
    if (length == 0 || length > MAX_PATH + 1)
        return foundation::MakeTempFileName({}, {});
    std::string folder = foundation::Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(buffer), length));
    if (folder.back() != '\\')
        folder += '\\';
    return foundation::MakeTempFileName(folder + "tmp", {});
}

} // namespace

void SuspendProcessThreads(uint32_t processId, bool suspend)
{
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
    {
        if (entry.th32OwnerProcessID != processId)
            continue;
        if (const HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID))
        {
            if (suspend)
                ::SuspendThread(thread);
            else
                ::ResumeThread(thread);
            ::CloseHandle(thread);
        }
    }
    ::CloseHandle(snapshot);
}

std::string ExitStatusText(int32_t exitCode)
{
    return rsMsgExitStatusCode.Str() + " " + std::to_string(exitCode);
}

TMultiArchiveRunner::~TMultiArchiveRunner()
{
    Finalize();
}

void TMultiArchiveRunner::Initialize(TFileSourceOperation& operation, const TMultiArcItem& archiver)
{
    m_operation = &operation;
    m_archiver = &archiver;
    {
        const std::lock_guard lock(m_lock);
        m_process = std::make_unique<TExProcess>(std::string());
    }
    m_process->OnReadLn = [this](const std::string& line) { LogLine(line); };
    m_process->OnOperationProgress = [this]
    {
        // A pause that came between two commands: the new archiver waits with the operation.
        if (m_operation->GetRequestedState() == fsosPaused)
            StateChanged(*m_operation, fsosPausing);
        m_operation->CheckOperationState();
        if (OnProgress)
            OnProgress();
    };
    m_listFileName = TemporaryListFileName();
    operation.AddStateChangedListener(
        {fsosStarting, fsosPausing, fsosStopping},
        TFileSourceOperationStateChangedNotify::Bind<&TMultiArchiveRunner::StateChanged>(this));
    m_listening = true;
}

void TMultiArchiveRunner::AnswerPasswordPrompts(std::string& password)
{
    if (m_archiver->PasswordQuery.empty())
        return;
    m_process->QueryString = UTF8ToConsole(m_archiver->PasswordQuery);
    m_process->OnQueryString = [this, &password](const std::string&)
    {
        // A cancelled question must not hand the archiver a password nor let it run on.
        if (!AskArchiverPassword(m_archiver->Description, password))
        {
            m_process->Stop();
            return;
        }
        m_process->Process().Input()->Write(UTF8ToConsole(password + "\r\n"));
    };
}

void TMultiArchiveRunner::Finalize()
{
    if (m_listening && m_operation)
        m_operation->RemoveStateChangedListener(
            {fsosStarting, fsosPausing, fsosStopping},
            TFileSourceOperationStateChangedNotify::Bind<&TMultiArchiveRunner::StateChanged>(this));
    m_listening = false;
    {
        const std::lock_guard lock(m_lock);
        m_process.reset();
    }
    if (m_archiver && !m_archiver->Debug && !m_listFileName.empty())
        foundation::DeleteFile(m_listFileName);
    m_listFileName.clear();
}

void TMultiArchiveRunner::StateChanged(TFileSourceOperation&, TFileSourceOperationState state)
{
    const std::lock_guard lock(m_lock);
    if (!m_process)
        return;
    const DWORD processId = m_process->Process().ProcessID();
    // The handle we hold keeps the identifier from going to another process.
    const HANDLE handle = m_process->Process().ProcessHandle();
    const bool running = handle != nullptr && processId != 0 && ::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
    switch (state)
    {
    case fsosPausing:
        if (running && !m_suspended)
        {
            SuspendProcessThreads(processId, true);
            m_suspended = true;
        }
        break;
    case fsosStarting:
        if (m_suspended)
        {
            if (running)
                SuspendProcessThreads(processId, false);
            m_suspended = false;
        }
        break;
    case fsosStopping:
        // A suspended process ends too: termination does not wait for its threads.
        m_process->Stop();
        m_suspended = false;
        break;
    default:
        break;
    }
}

void TMultiArchiveRunner::LogLine(const std::string& line)
{
    if (m_archiver && (m_archiver->Output || m_archiver->Debug))
        LogWrite(m_operation ? m_operation->GetThread() : nullptr, line, TLogMessageType::Information, true, false);
}

void TMultiArchiveRunner::ReportError(const std::string& text)
{
    LogWcxLine(*m_operation, text, false);
    if (OperationSettings().SkipFileOpError)
        return;
    if (m_operation->AskQuestion(text, {}, {fsourSkip, fsourAbort}, fsourSkip, fsourAbort) == fsourAbort)
        TFileSourceOperation::RaiseAbortOperation();
}

bool TMultiArchiveRunner::Run(const std::string& command, const TArchiverCommandArgs& args,
                              const std::string& workingDirectory, const std::string& errorText, int32_t& exitCode)
{
    TArchiverCommand formatted;
    try
    {
        formatted = FormatArchiverCommand(m_archiver->Archiver, command, args);
    }
    catch (const EArchiverCommandError& error)
    {
        ReportError(errorText + " - " + error.Message());
        return false;
    }
    m_operation->CheckOperationState();
    LogLine(formatted.logLine);
    m_process->SetCmdLine(formatted.line);
    m_process->Process().CurrentDirectory = workingDirectory;
    try
    {
        m_process->Execute();
    }
    catch (const EFileSourceOperationAborting&)
    {
        // Aborted between reads: the archiver must not run on alone.
        m_process->Stop();
        m_process->Process().WaitOnExit();
        throw;
    }
    catch (const rtl::Exception& error)
    {
        ReportError(errorText + " - " + error.Message());
        return false;
    }
    if (m_process->Stopped() || m_operation->GetRequestedState() == fsosStopped)
        TFileSourceOperation::RaiseAbortOperation();
    exitCode = m_process->ExitStatus();
    return true;
}

bool TMultiArchiveRunner::Check(int32_t exitCode, int32_t errorLevel, const std::string& successText,
                                const std::string& errorText)
{
    // A crash leaves a negative code (0xC0000005): no success, whatever the error level.
    if (exitCode < 0 || exitCode > errorLevel)
    {
        ReportError(errorText + " - " + ExitStatusText(exitCode));
        return false;
    }
    LogWcxLine(*m_operation, successText, true);
    return true;
}

} // namespace filesources
