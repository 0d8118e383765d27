// Streams over Windows file handles: THandleStream reads and writes a handle it is given, TFileStream
// opens a file by its UTF-8 name with the file-mode word and owns the handle. Windows only.
#pragma once

#include "platform/rtl/Streams.h"

#include <cstdint>
#include <string>

namespace rtl
{

// The system's text for a Win32 error code, in UTF-8, without the final line break.
std::string SysErrorMessage(uint32_t errorCode);

// Raises EOSError for the calling thread's last error.
[[noreturn]] void RaiseLastOSError();

class THandleStream : public TStream
{
public:
    // The stream does not own `handle` (a Win32 HANDLE); TFileStream does.
    explicit THandleStream(void* handle) noexcept
        : m_handle(handle)
    {
    }

    // Both return 0 when the system call fails and leave its error as the thread's last error.
    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    // Raises EStreamError when the system refuses the position.
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    int64_t GetSize() override;
    // Sets the end of file at `size` (extends or cuts) and keeps the position.
    void SetSize(int64_t size) override;

    void* Handle() const noexcept { return m_handle; }

protected:
    void* m_handle;
};

class TFileStream : public THandleStream
{
public:
    // Raises EFCreateError or EFOpenError: "Unable to create file" (or open) with the quoted name,
    // a line break and the system's text.
    TFileStream(const std::string& fileName, uint32_t mode);
    ~TFileStream() override;

    const std::string& FileName() const noexcept { return m_fileName; }

private:
    std::string m_fileName;
};

} // namespace rtl
