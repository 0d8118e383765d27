#include "filesources/plugins/PluginGuard.h"

#include "foundation/PathUtils.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

namespace filesources
{

namespace
{

struct GuardFrame
{
    CONTEXT context;
    // Written by the filter on this thread, read after the capture returns a second time.
    volatile LONG faulted = 0;
    DWORD code = 0;
    const void* address = nullptr;
    GuardFrame* previous = nullptr;
};

thread_local GuardFrame* t_guard = nullptr;

std::mutex s_filterLock;
LPTOP_LEVEL_EXCEPTION_FILTER s_nextFilter = nullptr;

bool IsTakenFault(DWORD code)
{
    switch (code)
    {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
        return true;
    default:
        // A stack overflow leaves no guard page to resume with; it stays a crash.
        return false;
    }
}

HMODULE ModuleOf(const void* address)
{
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(address), &module))
        return nullptr;
    return module;
}

LONG WINAPI GuardFilter(EXCEPTION_POINTERS* info)
{
    GuardFrame* const frame = t_guard;
    const EXCEPTION_RECORD& record = *info->ExceptionRecord;
    // Our own code is not the plug-in's: a fault there keeps its crash report.
    if (frame != nullptr && IsTakenFault(record.ExceptionCode) &&
        ModuleOf(record.ExceptionAddress) != ::GetModuleHandleW(nullptr))
    {
        frame->code = record.ExceptionCode;
        frame->address = record.ExceptionAddress;
        frame->faulted = 1;
        t_guard = frame->previous;
        *info->ContextRecord = frame->context;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    LPTOP_LEVEL_EXCEPTION_FILTER next = nullptr;
    {
        const std::lock_guard lock(s_filterLock);
        next = s_nextFilter;
    }
    return next != nullptr ? next(info) : EXCEPTION_CONTINUE_SEARCH;
}

// Whoever installed a filter since (the crash report at start-up) is called after ours.
void InstallGuardFilter()
{
    const std::lock_guard lock(s_filterLock);
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = ::SetUnhandledExceptionFilter(&GuardFilter);
    if (previous != &GuardFilter)
        s_nextFilter = previous;
}

// Returns a second time, with false, when the filter resumed the thread at the capture. Kept out of
// line so that the capture is the frame the filter resumes in; after it only `frame`, which lives in
// the caller's frame, is read.
__attribute__((noinline)) bool RunGuarded(GuardFrame* frame, void (*call)(void*), void* argument)
{
    ::RtlCaptureContext(&frame->context);
    if (frame->faulted != 0)
        return false;
    frame->previous = t_guard;
    t_guard = frame;
    call(argument);
    t_guard = frame->previous;
    return true;
}

const char* FaultName(DWORD code)
{
    switch (code)
    {
    case EXCEPTION_ACCESS_VIOLATION:
        return "access violation";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
        return "illegal instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        return "division by zero";
    default:
        return "exception";
    }
}

// "probe.wcx64+0x1A2B", or the bare address outside every module.
std::string Location(const void* address)
{
    char text[64];
    if (const HMODULE module = ModuleOf(address))
    {
        wchar_t name[MAX_PATH];
        const DWORD length = ::GetModuleFileNameW(module, name, MAX_PATH);
        const std::string file = rtl::WideToUtf8(std::wstring_view(name, length));
        std::snprintf(text, sizeof(text), "+0x%llX",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address) -
                                                      reinterpret_cast<uintptr_t>(module)));
        return foundation::ExtractNamePart(file) + text;
    }
    std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
    return text;
}

} // namespace

void CallPluginGuarded(const std::string& libraryFileName, const char* functionName, void (*call)(void* argument),
                       void* argument)
{
    InstallGuardFilter();
    GuardFrame frame;
    if (RunGuarded(&frame, call, argument))
        return;
    char code[16];
    std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(frame.code));
    throw EPluginFault("The plug-in \"" + foundation::ExtractNamePart(libraryFileName) + "\" failed in " +
                       functionName + ": " + FaultName(frame.code) + " (" + code + ") at " + Location(frame.address) +
                       ".");
}

} // namespace filesources
