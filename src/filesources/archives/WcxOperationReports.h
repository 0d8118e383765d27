// What the packer-plug-in operations share: the names their progress callbacks are given, the
// arithmetic of an unpacking kind's progress, and their log lines and error questions. Windows only.
#pragma once

#include "filesources/FileSourceOperation.h"
#include "filesources/archives/WcxModule.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace filesources
{

// A plug-in's file name in UTF-8 (from the system code page or UTF-16); empty for none.
std::string WcxCallbackName(const char* name);
std::string WcxCallbackName(const char16_t* name);

// Extracting and testing: a positive size is bytes of the current file (never past its size);
// -1 to -100 a percentage of the whole, -1000 to -1100 of the current file (a total of 0 becomes
// -100, which the progress window draws as done of its magnitude).
template <class Record> void ApplyUnpackProgress(Record& statistics, int32_t size) noexcept
{
    if (size > 0)
    {
        statistics.CurrentFileDoneBytes =
            std::min(std::max<int64_t>(0, statistics.CurrentFileDoneBytes) + size, statistics.CurrentFileTotalBytes);
        statistics.DoneBytes += size;
    }
    else if (size >= -100 && size <= -1)
    {
        if (statistics.TotalBytes == 0)
            statistics.TotalBytes = -100;
        statistics.DoneBytes = int64_t{-size} * std::abs(statistics.TotalBytes) / 100;
    }
    else if (size >= -1100 && size <= -1000)
    {
        if (statistics.CurrentFileTotalBytes == 0)
            statistics.CurrentFileTotalBytes = -100;
        statistics.CurrentFileDoneBytes = int64_t{-size - 1000} * std::abs(statistics.CurrentFileTotalBytes) / 100;
    }
}

// The handle packing and deleting give the callbacks.
inline wcx::THandle WcxPackHandle() noexcept
{
    return reinterpret_cast<wcx::THandle>(static_cast<intptr_t>(-1));
}

// The progress callback pairs of an operation kind: the global pair finds the kind's one running
// operation (plug-ins that work one at a time), the thread pair the calling thread's. The
// operation answers ReportProgress(name or null, size) with false when it is being stopped.
template <class Operation> struct TWcxProgressCallbacks
{
    static inline std::atomic<Operation*> global{nullptr};
    static inline thread_local Operation* thread = nullptr;

    template <class Char> static int32_t Call(Operation* operation, Char* fileName, int32_t size)
    {
        if (operation == nullptr)
            return 1;
        try
        {
            const std::string name = WcxCallbackName(fileName);
            return operation->ReportProgress(fileName ? &name : nullptr, size) ? 1 : 0;
        }
        catch (...)
        {
            return 0;
        }
    }
    static int32_t Global(char* fileName, int32_t size) { return Call(global.load(), fileName, size); }
    static int32_t GlobalW(char16_t* fileName, int32_t size) { return Call(global.load(), fileName, size); }
    static int32_t Thread(char* fileName, int32_t size) { return Call(thread, fileName, size); }
    static int32_t ThreadW(char16_t* fileName, int32_t size) { return Call(thread, fileName, size); }

    static void Register(Operation* operation, bool globally)
    {
        if (globally)
            global = operation;
        else
            thread = operation;
    }
    static void Install(TWcxModule& module, wcx::THandle handle, bool globally)
    {
        if (globally)
            module.SetProcessDataProc(handle, &Global, &GlobalW);
        else
            module.SetProcessDataProc(handle, &Thread, &ThreadW);
    }
};

// A "Pack/Unpack" line of the operation log.
void LogWcxLine(const TFileSourceOperation& operation, const std::string& text, bool success);
// Logged as an error; then, unless errors are only logged or the code is not positive, asked with
// skip and abort (abort raises).
void ReportWcxError(TFileSourceOperation& operation, const std::string& text, int32_t code);

} // namespace filesources
