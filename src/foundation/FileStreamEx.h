// A file stream, a string list and an INI file that open files by UTF-8 name through the program's
// long-path file primitives rather than the run-time layer's own name handling.
#pragma once

#include "platform/rtl/HandleStream.h"

#include <cstdint>
#include <string>

namespace foundation
{

// The adaptive auto-flush: the next threshold after a flush of `threshold` bytes took `elapsedMs`. It
// settles where one flush takes 0.9 to 1.1 s, never below 512 KiB when shrinking nor above 2 GiB.
int64_t NextAutoFlushThreshold(int64_t threshold, uint64_t elapsedMs) noexcept;

#ifdef _WIN32

class TFileStreamEx : public rtl::THandleStream
{
public:
    // With any create bits in the mode the file is created or truncated, else opened. Raises
    // EFCreateError or EFOpenError: the message, the quoted name, a line break and the system's text.
    TFileStreamEx(const std::string& fileName, uint32_t mode);
    // Closes the handle without flushing.
    ~TFileStreamEx() override;
    TFileStreamEx(const TFileStreamEx&) = delete;
    TFileStreamEx& operator=(const TFileStreamEx&) = delete;

    // Raises EReadError when the system read fails.
    size_t Read(void* buffer, size_t count) override;
    // 0 when the system write fails.
    size_t Write(const void* buffer, size_t count) override;

    bool Flush();
    // Extends or cuts the file to `size` and leaves the position there; callers seek back afterwards.
    void Preallocate(int64_t size);

    const std::string& FileName() const noexcept { return m_fileName; }

    bool AutoFlush() const noexcept { return m_autoFlush; }
    void SetAutoFlush(bool autoFlush) noexcept { m_autoFlush = autoFlush; }
    int64_t FlushThreshold() const noexcept { return m_flushThreshold; }
    void SetFlushThreshold(int64_t threshold) noexcept { m_flushThreshold = threshold; }

protected:
    // Takes over a handle that a descendant opened its own way.
    TFileStreamEx(void* handle, std::string fileName) noexcept;

private:
    int64_t m_writtenSinceFlush = 0;
    bool m_autoFlush = false;
    int64_t m_flushThreshold = 4 * 1024 * 1024;
    std::string m_fileName;
};

// True when the file exists, holds more than one byte and starts with "MZ". A file that exists but
// can't be opened raises the stream's EFOpenError.
bool IsPortableExecutable(const std::string& fileName);

#endif

} // namespace foundation
