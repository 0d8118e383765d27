// Connecting to a network share without blocking whoever waits for it: the attempt (which may ask the
// user for credentials and may take long against a slow or dead server) runs on a thread of its own,
// while the caller polls every millisecond its abort check, or Escape, or after three seconds shows a
// waiting dialog that closes itself when the attempt ends.
//
// How it works: the attempt's record, the connect function and the result live in one shared state
// that the thread holds from its start to its end. A caller that gives up (a stop, Escape, the
// dialog's button) leaves at once; the thread finishes the attempt into the shared state, which goes
// with the last of the two holders, and ends without calling anyone back. At program end nobody
// waits for it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace filesources::shell
{

// The system's answer for a connection the user cancelled.
constexpr uint32_t kNetworkCancelled = 1223;

struct TNetworkResource
{
    std::u16string localName; // empty: none
    std::u16string remoteName;
    uint32_t type = 0; // RESOURCETYPE_ANY 0, RESOURCETYPE_DISK 1
};

// Runs on the connection's thread with the thread's own copy of the record; answers the system error
// code (0 connected). It must reach nothing of the caller's: the caller may be gone when it returns.
using TNetworkConnectFunction = uint32_t (*)(const TNetworkResource& resource);

struct TNetworkWaitServices
{
    // Raises to abort the wait (an operation's state check); when set, Escape is not asked.
    std::function<void()> abortCheck;
    // True while Escape is held down in one of the program's windows.
    std::function<bool()> escapePressed;
    // Milliseconds of a steady clock; the dialog appears once more than 3000 of them have passed.
    std::function<uint64_t()> tickCount;
    // Shows the waiting dialog for the remote name, modally, until `finished` answers true (then it
    // answers true) or the user gives up (false). Without it no dialog is shown.
    std::function<bool(const std::u16string& remoteName, const std::function<bool()>& finished)> showWaitingDialog;
};

constexpr uint64_t kNetworkDialogDelay = 3000;

// The attempt's result (0 connected), or kNetworkCancelled when the caller gave up; an abort check
// that raises leaves through here, the attempt going on alone.
uint32_t ConnectNetworkResource(TNetworkResource resource, TNetworkConnectFunction connect,
                                const TNetworkWaitServices& services);

// How many attempts have started and not yet ended, for tests that wait for the threads to finish.
int RunningNetworkConnections() noexcept;

} // namespace filesources::shell
