// Cryptographic random bytes from the operating system, for salts and keys. There is no fallback: a
// predictable generator must never stand in for the system's, so a failure is the caller's to report.
#pragma once

#include <cstdint>

namespace digests
{

// Looks up the system sources once; GetRandomBytes calls it when start-up has not.
void InitRandomSources() noexcept;

// Fills `buffer` with `count` bytes; false, with the buffer undefined, when no system source answered.
[[nodiscard]] bool GetRandomBytes(void* buffer, uint32_t count) noexcept;

// For tests: a source that replaces the system's (null restores it).
using RandomSource = bool (*)(void* buffer, uint32_t count) noexcept;
void SetRandomSourceForTest(RandomSource source) noexcept;

namespace detail
{
// The system's source, in RandomBytesWin.cpp or RandomBytesPosix.cpp.
void InitSystemRandom() noexcept;
bool SystemRandomBytes(void* buffer, uint32_t count) noexcept;
} // namespace detail

} // namespace digests
