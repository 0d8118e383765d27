/*
 * Turns stream operations into Win32 calls on a raw handle and system errors into exceptions with
 * readable text. OpenFile decodes the mode word into access, sharing and creation flags before the
 * stream object exists, and the destructor of TFileStream closes the handle. Reads, writes and
 * seeks share the file pointer kept with the handle, so their order matters. Read and Write report
 * failure as 0, while Seek, GetSize and SetSize throw.
 */
#include "platform/rtl/HandleStream.h"

#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>

namespace rtl
{

namespace
{

// ReadFile and WriteFile take a 32-bit count: uncapped, a request of 4 GiB would be cast to 0. A
// caller with more than 1 GiB has to call again for the rest.
constexpr DWORD kMaxChunk = 1u << 30;

// Bits 4 to 6 choose the sharing: 0x20 >> 4 is 2, so others may read but not write.
DWORD ShareMode(uint32_t mode)
{
    switch ((mode >> 4) & 0x7)
    {
    case 2: // deny write
        return FILE_SHARE_READ;
    case 3: // deny read
        return FILE_SHARE_WRITE;
    case 4: // deny none
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: // compatible and exclusive
        return 0;
    }
}

DWORD Access(uint32_t mode)
{
    switch (mode & 0x3)
    {
    case 1:
        return GENERIC_WRITE;
    case 2:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

} // namespace

std::string SysErrorMessage(uint32_t errorCode)
{
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence
    // the cast and the LocalFree below.
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length > 0 && text)
        message = Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
    if (text)
        ::LocalFree(text);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n'))
        message.pop_back();
    if (message.empty())
        message = "System error " + std::to_string(errorCode);
    return message;
}

void RaiseLastOSError()
{
    // Taken first, because building the message makes system calls that may overwrite it.
    const DWORD error = ::GetLastError();
    throw EOSError(SysErrorMessage(error), error);
}

size_t THandleStream::Read(void* buffer, size_t count)
{
    DWORD read = 0;
    if (!::ReadFile(m_handle, buffer, static_cast<DWORD>(std::min<size_t>(count, kMaxChunk)), &read, nullptr))
        return 0;
    return read;
}

size_t THandleStream::Write(const void* buffer, size_t count)
{
    DWORD written = 0;
    if (!::WriteFile(m_handle, buffer, static_cast<DWORD>(std::min<size_t>(count, kMaxChunk)), &written, nullptr))
        return 0;
    return written;
}

int64_t THandleStream::Seek(int64_t offset, SeekOrigin origin)
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    const DWORD method = origin == SeekOrigin::Beginning ? FILE_BEGIN
                         : origin == SeekOrigin::Current ? FILE_CURRENT
                                                         : FILE_END;
    if (!::SetFilePointerEx(m_handle, distance, &position, method))
        throw EStreamError(SysErrorMessage(::GetLastError()));
    return position.QuadPart;
}

int64_t THandleStream::GetSize()
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_handle, &size))
        throw EStreamError(SysErrorMessage(::GetLastError()));
    return size.QuadPart;
}

void THandleStream::SetSize(int64_t size)
{
    const int64_t position = GetPosition();
    // SetEndOfFile cuts or extends at the file pointer, so the pointer has to move to `size`
    // first.
    Seek(size, SeekOrigin::Beginning);
    if (!::SetEndOfFile(m_handle))
    {
        // Kept before seeking back, since that call may replace the thread's last error.
        const DWORD error = ::GetLastError();
        Seek(position, SeekOrigin::Beginning);
        throw EStreamError(SysErrorMessage(error));
    }
    // After a cut the old position may lie past the end: position 70 in a file cut to 40 becomes
    // 40.
    Seek(std::min(position, size), SeekOrigin::Beginning);
}

namespace
{

void* OpenFile(const std::string& fileName, uint32_t mode)
{
    const std::u16string name = Utf8ToUtf16(fileName);
    // A bit set in the second byte asks for creation: access is then read and write whatever the
    // low bits say, and CREATE_ALWAYS empties a file that exists.
    const bool create = (mode & 0xFF00) != 0;
    const DWORD access = create ? GENERIC_READ | GENERIC_WRITE : Access(mode);
    HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t*>(name.c_str()), access, ShareMode(mode), nullptr,
                                  create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
    {
        const std::string message = "\"" + fileName + "\"\r\n" + SysErrorMessage(::GetLastError());
        if (create)
            throw EFCreateError("Unable to create file " + message);
        throw EFOpenError("Unable to open file " + message);
    }
    return handle;
}

} // namespace

// OpenFile runs before the base is built, so when it throws there is no handle to close and the
// destructor does not run.
TFileStream::TFileStream(const std::string& fileName, uint32_t mode)
    : THandleStream(OpenFile(fileName, mode))
    , m_fileName(fileName)
{
}

TFileStream::~TFileStream()
{
    ::CloseHandle(m_handle);
}

} // namespace rtl

namespace rtl
{

std::unique_ptr<TStream> OpenFileStream(const std::string& fileName, uint32_t mode)
{
    return std::make_unique<TFileStream>(fileName, mode);
}

} // namespace rtl
