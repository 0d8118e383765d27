// The small window that shows while a network connection of the main thread (a mapped drive being
// restored before it opens) takes longer than three seconds: the resource's name, a running bar and
// Abort. It closes itself when the attempt ends.
#pragma once

#include "filesources/shell/NetworkThread.h"

#include <cstdint>
#include <functional>
#include <string>

namespace filesources::shell
{

// Modal; true once `finished` answers true, false when the user aborts or the program ends.
bool ShowNetworkWaitingDialog(const std::u16string& remoteName, const std::function<bool()>& finished);
// The main thread's way of waiting: Escape in one of the program's windows, the system's tick count
// and the dialog above.
TNetworkWaitServices NetworkDialogWaitServices();
// Restores a connection ("X:" and the remote name) with the dialog; the system's error code, 1223 when
// the user gave up. Main thread only.
uint32_t ConnectNetworkResourceWithDialog(const std::string& localName, const std::string& remoteName,
                                          uint32_t resourceType);

} // namespace filesources::shell
