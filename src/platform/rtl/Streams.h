// Streams: the stream base that lists, INI files and the file classes read and write through, and
// the streams over memory and over a string. File streams over handles live in HandleStream.h.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rtl
{

// The file-mode word: the access in the low two bits, the sharing in bits 4 to 6, and fmCreate in the
// second byte (any non-zero second byte creates).
constexpr uint32_t fmOpenRead = 0x0000;
constexpr uint32_t fmOpenWrite = 0x0001;
constexpr uint32_t fmOpenReadWrite = 0x0002;
constexpr uint32_t fmShareCompat = 0x0000;
constexpr uint32_t fmShareExclusive = 0x0010;
constexpr uint32_t fmShareDenyWrite = 0x0020;
constexpr uint32_t fmShareDenyRead = 0x0030;
constexpr uint32_t fmShareDenyNone = 0x0040;
constexpr uint32_t fmCreate = 0xFF00;

enum class SeekOrigin
{
    Beginning,
    Current,
    End
};

class TStream
{
public:
    virtual ~TStream() = default;
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Reads up to `count` bytes; returns how many were read, 0 at the end.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Writes up to `count` bytes; returns how many were written (fewer on failure).
    virtual size_t Write(const void* buffer, size_t count) = 0;
    // Moves the position and returns the new one. A position before the start raises EStreamError;
    // memory streams allow one beyond the end (a write there fills the gap with zeros).
    virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;

    virtual int64_t GetSize();
    // Sets the length; the position stays unless it was beyond the new end.
    virtual void SetSize(int64_t size);

    int64_t GetPosition() { return Seek(0, SeekOrigin::Current); }
    void SetPosition(int64_t position) { Seek(position, SeekOrigin::Beginning); }

    // The whole buffer or EReadError / EWriteError.
    void ReadBuffer(void* buffer, size_t count);
    void WriteBuffer(const void* buffer, size_t count);
    void WriteString(std::string_view text) { WriteBuffer(text.data(), text.size()); }

    // Copies `count` bytes from `source`'s position; a count of 0 copies the whole source from its
    // start. Returns the bytes copied.
    int64_t CopyFrom(TStream& source, int64_t count);

    // The rest of the stream from the position on.
    std::string ReadRest();
};

// A stream over a block it does not manage; descendants decide who owns the memory.
class TCustomMemoryStream : public TStream
{
public:
    size_t Read(void* buffer, size_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    int64_t GetSize() override { return static_cast<int64_t>(m_size); }

    const void* Memory() const noexcept { return m_memory; }
    void SaveToStream(TStream& target) { target.WriteBuffer(m_memory, m_size); }

protected:
    void SetPointer(const void* memory, size_t size) noexcept;
    // Writes are the owning descendant's business.
    size_t Write(const void*, size_t) override { return 0; }

    const void* m_memory = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;
};

// A growable stream in memory.
class TMemoryStream : public TCustomMemoryStream
{
public:
    size_t Write(const void* buffer, size_t count) override;
    void SetSize(int64_t size) override;

    void* Memory() noexcept { return m_data.data(); }
    void Clear();
    // Replaces the content with the whole of `source`, positioned at 0.
    void LoadFromStream(TStream& source);

private:
    void Sync() noexcept { SetPointer(m_data.data(), m_data.size()); }

    std::vector<unsigned char> m_data;
};

// A stream over a std::string, for code that builds or parses text through a stream.
class TStringStream : public TStream
{
public:
    explicit TStringStream(std::string data = {})
        : m_data(std::move(data))
    {
    }

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    int64_t GetSize() override { return static_cast<int64_t>(m_data.size()); }
    void SetSize(int64_t size) override;

    const std::string& DataString() const noexcept { return m_data; }

private:
    std::string m_data;
    size_t m_position = 0;
};

// Opens a file by its UTF-8 name: a TFileStream in the Windows build, a C-stdio stream in the native
// build (tests and fuzzers), which ignores the sharing bits. Raises EFCreateError or EFOpenError.
std::unique_ptr<TStream> OpenFileStream(const std::string& fileName, uint32_t mode);

} // namespace rtl
