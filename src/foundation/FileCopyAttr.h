// Copying a file's attributes, times, compression state and security descriptor onto another file,
// each part attempted and reported on its own.
#pragma once

#include "foundation/FileTypes.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace foundation
{

using TAttrCopyErrors = std::array<uint32_t, kAttrCopyErrorCount>;

// Returns the options that failed, 0 when all succeeded. A failed attribute step shows as acoAttributes
// and a failed time step as acoDateTime whichever bits asked for them. When the source can't be read
// the whole options word comes back. `errors`, when given, receives the system error of each failed
// bit at the bit's index. Times and compression are not copied onto links.
TAttrCopyOptions FileCopyAttr(std::string_view source, std::string_view target, TAttrCopyOptions options,
                              TAttrCopyErrors* errors = nullptr);

// Compresses the target when the source is compressed and the target's volume can compress.
bool CopyCompressionState(std::string_view source, std::string_view target);

// Copies owner, group and DACL, and the SACL when the thread may read it (the security privilege is
// held). The backup, restore and security privileges are enabled for this thread only, for the time
// of the call.
bool CopySecurity(std::string_view source, std::string_view target);

} // namespace foundation
