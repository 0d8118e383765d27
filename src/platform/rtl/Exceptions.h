// The exception classes that the program raises and catches: a UTF-8 message, the class name that
// reports show, and the stack captured at the throw by a process-wide hook (set by the crash report).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace rtl
{

class Exception : public std::exception
{
public:
    explicit Exception(std::string message = {});

    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& Message() const noexcept { return m_message; }
    void SetMessage(std::string message) { m_message = std::move(message); }

    // The name that reports and logs show, as it is spelled in code.
    virtual const char* ClassName() const noexcept { return "Exception"; }

    // Return addresses captured when the exception was constructed, the throw site first; empty when
    // no capture hook is installed.
    const std::vector<void*>& Frames() const noexcept { return m_frames; }

private:
    std::string m_message;
    std::vector<void*> m_frames;
};

// Fills `frames` with up to `capacity` return addresses of the calling thread, skipping the innermost
// `skip` frames, and returns how many it wrote. Must not throw and must not allocate.
using StackCaptureHook = size_t (*)(void** frames, size_t capacity, size_t skip) noexcept;

// Installs the hook that every Exception constructor calls; null switches capturing off.
void SetStackCaptureHook(StackCaptureHook hook) noexcept;

#ifdef _WIN32
// The Windows capture (RtlCaptureStackBackTrace), ready for SetStackCaptureHook.
size_t CaptureStackFrames(void** frames, size_t capacity, size_t skip) noexcept;
#endif

// Declares an exception class that adds nothing but its name. Other layers use it for their own; the
// base may be named with its namespace. The constructor is never inlined: inlined, its code would carry
// the line of this declaration, and the captured stack would lose the line of the throw.
#define RTL_DECLARE_EXCEPTION(Name, Base)                                                                              \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        using BaseException = Base;                                                                                    \
                                                                                                                       \
    public:                                                                                                            \
        template <typename... Args>                                                                                    \
        requires std::is_constructible_v<BaseException, Args&&...>                                                     \
        [[gnu::noinline]] explicit Name(Args&&... args)                                                                \
            : BaseException(std::forward<Args>(args)...)                                                               \
        {                                                                                                              \
        }                                                                                                              \
        const char* ClassName() const noexcept override { return #Name; }                                              \
    }

// Raised to end a step silently: handlers that catch it show nothing unless they choose to.
RTL_DECLARE_EXCEPTION(EAbort, Exception);
RTL_DECLARE_EXCEPTION(EOutOfMemory, Exception);
// A text that is no number, a date, or a bad format string or argument list.
RTL_DECLARE_EXCEPTION(EConvertError, Exception);
// An index outside a list, or an operation the list's mode does not allow.
RTL_DECLARE_EXCEPTION(EListError, Exception);
RTL_DECLARE_EXCEPTION(EThread, Exception);
// A value of another type than the one asked for.
RTL_DECLARE_EXCEPTION(EInvalidCast, Exception);

RTL_DECLARE_EXCEPTION(EStreamError, Exception);
RTL_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
RTL_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);
RTL_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);
RTL_DECLARE_EXCEPTION(EFilerError, EStreamError);
RTL_DECLARE_EXCEPTION(EReadError, EFilerError);
RTL_DECLARE_EXCEPTION(EWriteError, EFilerError);

// A failed system call: the message is the system's text, the code its error number.
class EOSError : public Exception
{
public:
    EOSError(std::string message, uint32_t errorCode)
        : Exception(std::move(message))
        , m_errorCode(errorCode)
    {
    }
    const char* ClassName() const noexcept override { return "EOSError"; }
    uint32_t ErrorCode() const noexcept { return m_errorCode; }

private:
    uint32_t m_errorCode;
};

} // namespace rtl
