// One file copied by the system's own copy routine, with a progress callback that can cancel. The copy
// engine and the elevated worker reach it through SystemFileCopyHook.
#pragma once

#include "foundation/FilePrimitives.h"

#include <cstdint>
#include <string_view>

namespace foundation
{

// Option bit 0: copy without the file cache (data that is written once).
constexpr uint32_t kFileCopyNoBuffering = 0x1;
// Option bit 1: fail with ERROR_FILE_EXISTS where the target name is taken, instead of replacing.
constexpr uint32_t kFileCopyFailIfExists = 0x2;

// Replaces an existing target unless told not to. The progress function runs on the calling thread, inside the system
// call; returning false cancels, and the system then removes the partial target and the last error is
// ERROR_REQUEST_ABORTED. `progress` may be null.
bool FileCopyEx(std::string_view source, std::string_view target, uint32_t options, TFileCopyProgress progress,
                void* data);

} // namespace foundation
