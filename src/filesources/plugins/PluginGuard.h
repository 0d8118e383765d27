// Calls into plug-in libraries that end only the call when the plug-in's code faults: an access
// violation, an illegal instruction or a division by zero inside the library (or in a system library
// it called) that nothing in the library handles comes back as EPluginFault, with the library, the
// function and where it stopped, and the program goes on. Faults in the program's own code are not
// taken: they still end in the crash report. Windows only.
//
// How it works: before the call the thread's registers are captured and the capture is pushed on the
// thread's list of guards; the process's unhandled-exception filter (installed in front of the
// crash report's, which it calls for everything else) resumes a faulting guarded thread at that
// capture, so the call returns as if it had ended, and the guard raises. Nothing of the plug-in's
// frames is unwound: what it held stays held, so a module that faulted should not be called again.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace filesources
{

class EPluginFault : public rtl::Exception
{
public:
    using rtl::Exception::Exception;
    const char* ClassName() const noexcept override { return "EPluginFault"; }
};

// Runs `call(argument)` guarded; raises EPluginFault "The plug-in "<library>" failed in <function>:
// access violation at <library>+0x1A2B." when the plug-in faulted.
void CallPluginGuarded(const std::string& libraryFileName, const char* functionName, void (*call)(void* argument),
                       void* argument);

template <class Call> void CallPluginGuarded(const std::string& libraryFileName, const char* functionName, Call& call)
{
    CallPluginGuarded(
        libraryFileName, functionName, [](void* argument) { (*static_cast<Call*>(argument))(); }, &call);
}

// The same for a call with a result, which it returns.
template <class Call>
auto CallPluginGuardedResult(const std::string& libraryFileName, const char* functionName, Call call)
{
    using Result = decltype(call());
    if constexpr (std::is_void_v<Result>)
    {
        CallPluginGuarded(libraryFileName, functionName, call);
    }
    else
    {
        Result result{};
        auto wrapped = [&] { result = call(); };
        CallPluginGuarded(libraryFileName, functionName, wrapped);
        return result;
    }
}

} // namespace filesources
