#include "foundation/FileTypes.h"

namespace foundation
{

namespace
{

// The system's values, spelt out so that this unit needs no system header.
constexpr uint32_t kGenericRead = 0x80000000;
constexpr uint32_t kGenericWrite = 0x40000000;
constexpr uint32_t kFileShareRead = 0x1;
constexpr uint32_t kFileShareWrite = 0x2;
constexpr uint32_t kFileShareDelete = 0x4;
constexpr uint32_t kFileFlagWriteThrough = 0x80000000;
constexpr uint32_t kFileFlagNoBuffering = 0x20000000;

} // namespace

std::optional<SystemOpenMode> DecodeOpenMode(uint32_t mode) noexcept
{
    static constexpr uint32_t kAccess[] = {kGenericRead, kGenericWrite, kGenericRead | kGenericWrite};
    static constexpr uint32_t kShare[] = {0, 0, kFileShareRead, kFileShareWrite,
                                          kFileShareRead | kFileShareWrite | kFileShareDelete};
    const uint32_t access = mode & kOpenAccessMask;
    const uint32_t share = (mode & kShareMask) >> 4;
    if (access >= 3 || share > 4)
        return std::nullopt;
    uint32_t flags = 0;
    if ((mode & kOpenWriteThrough) != 0)
        flags |= kFileFlagWriteThrough;
    if ((mode & kOpenNoBuffering) != 0)
        flags |= kFileFlagNoBuffering;
    return SystemOpenMode{kAccess[access], kShare[share], flags};
}

} // namespace foundation
