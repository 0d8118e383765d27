#include "foundation/Exceptions.h"

#include "foundation/EncodingConversion.h"
#include "foundation/LineInfo.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace foundation
{

namespace
{

struct ExceptionState
{
    std::mutex lock;
    ExceptionServices services;
    std::string errorFileName;
};

ExceptionState& State()
{
    static ExceptionState s_state;
    return s_state;
}

ExceptionServices Services()
{
    ExceptionServices services;
    {
        std::lock_guard guard(State().lock);
        services = State().services;
    }
    if (services.currentVersions)
        services.versions = services.currentVersions();
    if (services.currentTitle)
        services.applicationTitle = services.currentTitle();
    return services;
}

std::atomic<bool> g_showNoMoreExceptionMessages{false};
THandleException* ExceptionHandler()
{
    static THandleException s_handler;
    return &s_handler;
}

std::string Demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && plain ? plain.get() : name;
}

ExceptionDescription Describe(std::exception_ptr exception)
{
    ExceptionDescription description;
    if (!exception)
        return description;
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const std::exception& e)
    {
        description.isException = true;
        description.className = Demangled(typeid(e).name());
        description.message = e.what();
    }
    catch (...)
    {
    }
    return description;
}

// The back trace recorded where the exception was raised; only the run-time library's exceptions
// carry one.
std::vector<std::string> ThrowTrace(std::exception_ptr exception)
{
    if (!exception)
        return {};
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const rtl::Exception& e)
    {
        return BackTraceLines(e.Frames(), false);
    }
    catch (...)
    {
    }
    return {};
}

void LogDebug(const std::string& text)
{
    const ExceptionServices services = Services();
    if (services.logDebug && !text.empty())
        services.logDebug(text);
}

LocalTime Now()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

bool WriteAll(HANDLE file, const std::string& text)
{
    DWORD written = 0;
    return text.empty() || (::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                            written == text.size());
}

void AppendEntry(const std::string& fileName, const std::string& entry)
{
    if (fileName.empty())
        return;
    const std::wstring name = rtl::Utf8ToWide(fileName);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    // Only a file that others hold with full sharing is written to; a locked one loses the entry.
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size{};
    ::GetFileSizeEx(file, &size);
    if (static_cast<std::uint64_t>(size.QuadPart) + entry.size() > kMaxErrorFileSize &&
        size.QuadPart < static_cast<LONGLONG>(kMaxErrorFileSize) * 4)
    {
        std::string content(static_cast<size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        if (::ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr))
        {
            content.resize(read);
            const ErrorFileTrim trim = TrimErrorFile(content, entry.size(), kMaxErrorFileSize);
            if (trim.trim)
            {
                ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
                WriteAll(file, trim.kept);
                ::SetEndOfFile(file);
            }
        }
    }
    else if (size.QuadPart >= static_cast<LONGLONG>(kMaxErrorFileSize) * 4)
    {
        // Far too large to read back (written by someone else): start afresh.
        ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        ::SetEndOfFile(file);
    }
    ::SetFilePointer(file, 0, nullptr, FILE_END);
    WriteAll(file, entry); // a full disk loses the entry; nothing more can be done about it here
    ::CloseHandle(file);
}

std::mutex g_filterLock;

const char* ExceptionClassName(DWORD code)
{
    switch (code)
    {
    case EXCEPTION_ACCESS_VIOLATION:
        return "EAccessViolation";
    case EXCEPTION_STACK_OVERFLOW:
        return "EStackOverflow";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        return "EDivByZero";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
        return "EPrivilege";
    default:
        return "EExternalException";
    }
}

// The fault's address and the return addresses above it, walked with the unwind data of each function.
std::vector<void*> FramesOfContext(const CONTEXT& fault)
{
    CONTEXT context = fault;
    std::vector<void*> frames{reinterpret_cast<void*>(context.Rip)};
    for (int depth = 0; depth < 64; ++depth)
    {
        DWORD64 imageBase = 0;
        PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
        if (function)
        {
            void* handlerData = nullptr;
            DWORD64 establisher = 0;
            ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData,
                               &establisher, nullptr);
        }
        else if (depth == 0)
        {
            // A leaf function has no unwind data: its return address is on the top of the stack.
            context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
            context.Rsp += 8;
        }
        else
            break;
        if (context.Rip == 0)
            break;
        frames.push_back(reinterpret_cast<void*>(context.Rip));
    }
    return frames;
}

LONG WINAPI UnhandledExceptionFilterProc(EXCEPTION_POINTERS* pointers)
{
    std::lock_guard guard(g_filterLock); // a second failing thread waits for the first one's dialog
    const DWORD code = pointers->ExceptionRecord->ExceptionCode;
    ExceptionDescription description;
    description.isException = true;
    description.className = ExceptionClassName(code);
    char message[64];
    if (code == EXCEPTION_ACCESS_VIOLATION)
        std::snprintf(message, sizeof(message), "Access violation");
    else
        std::snprintf(message, sizeof(message), "External exception %08lX", static_cast<unsigned long>(code));
    description.message = message;
    const std::string report =
        BuildExceptionReport(description, BackTraceLines(FramesOfContext(*pointers->ContextRecord), true));
    LogDebug(report);
    WriteErrorFileEntry(ErrorFileName(), report);
    ShowUnhandledExceptionDialog(description.message);
    // Continuing after a fault would run on broken state: the process ends with the fault's code.
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

void SetExceptionServices(ExceptionServices services)
{
    std::lock_guard guard(State().lock);
    State().services = std::move(services);
}

ExceptionServices CurrentExceptionServices()
{
    std::lock_guard guard(State().lock);
    return State().services;
}

void SetErrorFileName(const std::string& fileName)
{
    std::lock_guard guard(State().lock);
    State().errorFileName = fileName;
}

std::string ErrorFileName()
{
    std::lock_guard guard(State().lock);
    return State().errorFileName;
}

std::vector<void*> CaptureBackTrace(unsigned skip)
{
    void* frames[62];
    const USHORT count = ::RtlCaptureStackBackTrace(skip + 1, 62, frames, nullptr);
    return std::vector<void*>(frames, frames + count);
}

std::vector<std::string> BackTraceLines(const std::vector<void*>& frames, bool firstIsInstruction)
{
    std::vector<std::string> lines;
    const BackTraceLineFunction line = BackTraceStrFunc();
    for (size_t i = 0; i < frames.size(); ++i)
    {
        if (i == 0 && firstIsInstruction && line == &LineInfoBackTraceLine)
            lines.push_back(LineInfoBackTraceLineAt(frames[i], AddressKind::Instruction));
        else
            lines.push_back(line(frames[i]));
    }
    return lines;
}

void WriteErrorFileEntry(const std::string& fileName, const std::string& report)
{
    const ExceptionServices services = Services();
    ExceptionDescription description;
    std::vector<std::string> trace;
    if (report.empty())
    {
        description = Describe(std::current_exception());
        trace = ThrowTrace(std::current_exception());
    }
    AppendEntry(fileName,
                FormatErrorFileEntry(Now(), services.versions, ::GetCurrentProcessId(), report, description, trace));
}

void WriteErrorFileEntry(const std::string& report)
{
    WriteErrorFileEntry(ErrorFileName(), report);
}

void ShowUnhandledExceptionDialog(const std::string& text)
{
    if (g_showNoMoreExceptionMessages)
        return;
    std::string shown = text;
    if (shown.empty())
    {
        const ExceptionDescription current = Describe(std::current_exception());
        if (current.isException)
            shown = current.message;
    }
    if (!rtl::IsValidUtf8(shown))
        shown = SysToUtf8(shown);
    const ExceptionServices services = Services();
    if (services.canShowDialog && !services.canShowDialog())
        return;
    const std::string caption = services.applicationTitle + " - " + framework::rsMtError.Str();
    const std::string message = UnhandledExceptionMessage(shown, ErrorFileName());
    const bool goOn =
        services.askContinue ? services.askContinue(caption, message) : AskIgnoreOrAbort(caption, message);
    if (!goOn)
    {
        g_showNoMoreExceptionMessages = true;
        ::ExitProcess(kAbortExitCode);
    }
}

void ReportException(std::exception_ptr exception, const void* thread)
{
    ExceptionHandler()->Report(std::move(exception), thread);
}

void THandleException::Report(std::exception_ptr exception, const void* /*thread*/)
{
    const ExceptionDescription description = Describe(exception);
    const std::string report = BuildExceptionReport(description, ThrowTrace(exception));
    if (rtl::IsMainThread())
    {
        LogDebug(report);
        WriteErrorFileEntry(ErrorFileName(), report);
        ShowUnhandledExceptionDialog(description.message);
        return;
    }
    // One worker at a time: the fields below serve the main thread's entry and dialog for it.
    std::lock_guard guard(m_lock);
    m_message = description.message;
    m_report = report;
    LogDebug(report);
    try
    {
        rtl::Synchronize([this] { ReportInMainThread(); });
    }
    catch (...)
    {
    }
}

void THandleException::ReportInMainThread()
{
    WriteErrorFileEntry(ErrorFileName(), m_report);
    ShowUnhandledExceptionDialog(m_message);
}

void InstallUnhandledExceptionFilter()
{
    ::SetUnhandledExceptionFilter(&UnhandledExceptionFilterProc);
}

void InstallExceptionHandling()
{
    rtl::SetStackCaptureHook(&rtl::CaptureStackFrames);
    InstallLineInfoBackTrace();
    InstallUnhandledExceptionFilter();
}

} // namespace foundation
