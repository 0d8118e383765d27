#include "foundation/FileStreamEx.h"

#include "foundation/FilePrimitives.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace foundation
{

namespace
{

constexpr DWORD kMaxChunk = 1u << 30;

HANDLE OpenOrCreate(const std::string& fileName, uint32_t mode)
{
    const bool create = (mode & kOpenCreate) != 0;
    const HANDLE handle = create ? FileCreate(fileName, mode, 0666) : FileOpen(fileName, mode);
    if (handle == INVALID_HANDLE_VALUE)
    {
        const std::string message = "\"" + fileName + "\"\r\n" + rtl::SysErrorMessage(::GetLastError());
        if (create)
            throw rtl::EFCreateError("Unable to create file " + message);
        throw rtl::EFOpenError("Unable to open file " + message);
    }
    return handle;
}

} // namespace

TFileStreamEx::TFileStreamEx(const std::string& fileName, uint32_t mode)
    : THandleStream(OpenOrCreate(fileName, mode))
    , m_fileName(fileName)
{
}

TFileStreamEx::TFileStreamEx(void* handle, std::string fileName) noexcept
    : THandleStream(handle)
    , m_fileName(std::move(fileName))
{
}

TFileStreamEx::~TFileStreamEx()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_handle);
}

size_t TFileStreamEx::Read(void* buffer, size_t count)
{
    DWORD read = 0;
    if (!::ReadFile(m_handle, buffer, static_cast<DWORD>(std::min<size_t>(count, kMaxChunk)), &read, nullptr))
        throw rtl::EReadError(rtl::SysErrorMessage(::GetLastError()));
    return read;
}

size_t TFileStreamEx::Write(const void* buffer, size_t count)
{
    const size_t written = THandleStream::Write(buffer, count);
    if (!m_autoFlush || written == 0)
        return written;
    m_writtenSinceFlush += static_cast<int64_t>(written);
    if (m_writtenSinceFlush < m_flushThreshold)
        return written;
    m_writtenSinceFlush = 0;
    const ULONGLONG start = ::GetTickCount64();
    if (!::FlushFileBuffers(m_handle))
        return written;
    m_flushThreshold = NextAutoFlushThreshold(m_flushThreshold, ::GetTickCount64() - start);
    return written;
}

bool TFileStreamEx::Flush()
{
    return ::FlushFileBuffers(m_handle) != 0;
}

void TFileStreamEx::Preallocate(int64_t size)
{
    if (!FileTruncate(m_handle, size))
        throw rtl::EStreamError(rtl::SysErrorMessage(::GetLastError()));
    Seek(size, rtl::SeekOrigin::Beginning);
}

bool IsPortableExecutable(const std::string& fileName)
{
    if (!FileExists(fileName) || GetFileSizeByName(fileName) <= 1)
        return false;
    TFileStreamEx stream(fileName, 0x40);
    uint8_t bytes[2] = {};
    return stream.Read(bytes, 2) == 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

} // namespace foundation
