// The icon of a mapped network drive, asked of the shell in the background: a slow or disconnected
// server must not hold up the drive bars, which show the stock icon until the drive's own arrives.
#pragma once

#include "foundation/DriveRecord.h"
#include "platform/framework/Canvas.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace filesources::shell
{

// What a loader hands back; the receiver owns it.
struct TDriveIcon
{
    foundation::TDrive drive;
    std::unique_ptr<framework::Bitmap> icon; // null when the shell gave none
};

// Runs on the loader's thread: the drive's icon at `size` pixels over `background`.
using TDriveIconFunction = std::function<std::unique_ptr<framework::Bitmap>(const foundation::TDrive& drive, int size,
                                                                            framework::Color background)>;
// Runs on the main thread, queued under `owner`, so that an owner that goes first drops it
// (rtl::RemoveAsyncCalls(owner)).
using TDriveIconReceiver = std::function<void(std::unique_ptr<TDriveIcon> icon)>;

// Starts a thread of its own (4 MiB of stack, freed when it ends) on a copy of the drive record.
void StartNetworkDriveLoader(const foundation::TDrive& drive, int size, framework::Color background,
                             TDriveIconFunction loadIcon, TDriveIconReceiver receiver, const void* owner);

} // namespace filesources::shell
