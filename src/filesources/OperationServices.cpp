/*
 * Holds the process-wide hooks through which operations log, report exceptions, read the time and
 * pump messages, each with a fallback when none is set. The std::function hooks share s_hooksLock,
 * while the plain function pointers are atomics. The elevation answer is separate for each thread.
 */
#include "filesources/OperationServices.h"

#include "filesources/Services.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MainThread.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <utility>

namespace filesources
{

namespace
{

std::mutex s_hooksLock;
TOperationLogSink s_logSink;
TExceptionReporter s_exceptionReporter;
std::atomic<TOperationClock> s_clock{nullptr};
std::atomic<TProcessMessagesHook> s_processMessages{nullptr};

rtl::TDateTime SystemNow()
{
    // Days since 1899-12-30, the date-time epoch; the Unix epoch is day 25569.
    using namespace std::chrono;
    // A day has 86400e6 microseconds, so noon on 1970-01-01 UTC gives 43200e6 / 86400e6 = 0.5 and
    // the result 25569.5.
    const auto sinceUnix = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return 25569.0 + static_cast<double>(sinceUnix) / 86400e6;
}

} // namespace

TOperationSettings& OperationSettings() noexcept
{
    static TOperationSettings s_settings;
    return s_settings;
}

void SetOperationLogSink(TOperationLogSink sink)
{
    std::lock_guard lock(s_hooksLock);
    s_logSink = std::move(sink);
}

void LogWrite(rtl::TThread* thread, const std::string& text, TLogMessageType type, bool force, bool toFile)
{
    // The sink is copied under the lock and called after its release, so it may itself log or
    // replace the sink without a deadlock.
    TOperationLogSink sink;
    {
        std::lock_guard lock(s_hooksLock);
        sink = s_logSink;
    }
    if (sink)
        sink(thread, text, type, force, toFile);
    else if (IsDebugLogEnabled())
        LogDebug(text);
}

void SetExceptionReporter(TExceptionReporter reporter)
{
    std::lock_guard lock(s_hooksLock);
    s_exceptionReporter = std::move(reporter);
}

void HandleException(std::exception_ptr exception, rtl::TThread* thread) noexcept
{
    try
    {
        TExceptionReporter reporter;
        {
            std::lock_guard lock(s_hooksLock);
            reporter = s_exceptionReporter;
        }
        if (reporter)
        {
            reporter(exception, thread);
            return;
        }
        try
        {
            // Rethrowing is the way to learn the type behind the pointer, which must not be null
            // here.
            std::rethrow_exception(exception);
        }
        catch (const rtl::Exception& e)
        {
            LogDebug(std::string("Unhandled exception in an operation thread: ") + e.ClassName() + ": " + e.Message());
        }
        catch (const std::exception& e)
        {
            LogDebug(std::string("Unhandled exception in an operation thread: ") + e.what());
        }
        catch (...)
        {
            LogDebug("Unhandled exception in an operation thread");
        }
    }
    catch (...)
    {
        // The reporter's own failure has nowhere else to go.
    }
}

void SetOperationClock(TOperationClock clock) noexcept
{
    s_clock.store(clock);
}

rtl::TDateTime OperationNow()
{
    // One load serves both the test and the call, so a concurrent SetOperationClock(nullptr)
    // cannot slip in between. Null restores the system clock.
    const TOperationClock clock = s_clock.load();
    return clock ? clock() : SystemNow();
}

void SetProcessMessagesHook(TProcessMessagesHook hook) noexcept
{
    s_processMessages.store(hook);
}

void ProcessMessages()
{
    if (const TProcessMessagesHook hook = s_processMessages.load())
        hook();
    else
        rtl::CheckSynchronize();
}

int32_t& ElevationState() noexcept
{
    // Each thread starts at 0 and the reference reaches only the caller's own value.
    thread_local int32_t s_state = 0;
    return s_state;
}

} // namespace filesources
