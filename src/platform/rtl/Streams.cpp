#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstring>

namespace rtl
{

namespace
{

// The position a seek asks for, checked against the start and the size_t range of memory streams.
size_t SeekTarget(int64_t offset, SeekOrigin origin, size_t position, size_t size)
{
    int64_t base = 0;
    if (origin == SeekOrigin::Current)
        base = static_cast<int64_t>(position);
    else if (origin == SeekOrigin::End)
        base = static_cast<int64_t>(size);
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset))
        throw EStreamError("Seek outside the stream");
    return static_cast<size_t>(base + offset);
}

} // namespace

int64_t TStream::GetSize()
{
    const int64_t position = Seek(0, SeekOrigin::Current);
    const int64_t size = Seek(0, SeekOrigin::End);
    Seek(position, SeekOrigin::Beginning);
    return size;
}

void TStream::SetSize(int64_t)
{
    throw EStreamError("The stream cannot change its size");
}

void TStream::ReadBuffer(void* buffer, size_t count)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (count > 0)
    {
        const size_t read = Read(bytes, count);
        if (read == 0)
            throw EReadError("Stream read error");
        bytes += read;
        count -= read;
    }
}

void TStream::WriteBuffer(const void* buffer, size_t count)
{
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (count > 0)
    {
        const size_t written = Write(bytes, count);
        if (written == 0)
            throw EWriteError("Stream write error");
        bytes += written;
        count -= written;
    }
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    if (count == 0)
    {
        source.SetPosition(0);
        count = source.GetSize();
    }
    constexpr size_t kChunk = 64 * 1024;
    std::vector<unsigned char> buffer(static_cast<size_t>(std::min<int64_t>(count, kChunk)));
    int64_t copied = 0;
    while (copied < count)
    {
        const size_t chunk = static_cast<size_t>(std::min<int64_t>(count - copied, kChunk));
        source.ReadBuffer(buffer.data(), chunk);
        WriteBuffer(buffer.data(), chunk);
        copied += static_cast<int64_t>(chunk);
    }
    return copied;
}

std::string TStream::ReadRest()
{
    std::string text;
    const int64_t size = GetSize();
    const int64_t position = GetPosition();
    if (size > position)
        text.reserve(static_cast<size_t>(size - position));
    char chunk[16384];
    while (const size_t read = Read(chunk, sizeof(chunk)))
        text.append(chunk, read);
    return text;
}

size_t TCustomMemoryStream::Read(void* buffer, size_t count)
{
    if (m_position >= m_size)
        return 0;
    count = std::min(count, m_size - m_position);
    std::memcpy(buffer, static_cast<const unsigned char*>(m_memory) + m_position, count);
    m_position += count;
    return count;
}

int64_t TCustomMemoryStream::Seek(int64_t offset, SeekOrigin origin)
{
    m_position = SeekTarget(offset, origin, m_position, m_size);
    return static_cast<int64_t>(m_position);
}

void TCustomMemoryStream::SetPointer(const void* memory, size_t size) noexcept
{
    m_memory = memory;
    m_size = size;
}

size_t TMemoryStream::Write(const void* buffer, size_t count)
{
    if (count == 0)
        return 0;
    const size_t end = m_position + count;
    if (end > m_data.size())
        m_data.resize(end);
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position = end;
    Sync();
    return count;
}

void TMemoryStream::SetSize(int64_t size)
{
    if (size < 0)
        throw EStreamError("Negative stream size");
    m_data.resize(static_cast<size_t>(size));
    Sync();
}

void TMemoryStream::Clear()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_position = 0;
    Sync();
}

void TMemoryStream::LoadFromStream(TStream& source)
{
    source.SetPosition(0);
    const int64_t size = source.GetSize();
    m_data.resize(static_cast<size_t>(size));
    Sync();
    m_position = 0;
    if (size > 0)
        source.ReadBuffer(m_data.data(), m_data.size());
}

size_t TStringStream::Read(void* buffer, size_t count)
{
    if (m_position >= m_data.size())
        return 0;
    count = std::min(count, m_data.size() - m_position);
    std::memcpy(buffer, m_data.data() + m_position, count);
    m_position += count;
    return count;
}

size_t TStringStream::Write(const void* buffer, size_t count)
{
    if (count == 0)
        return 0;
    const size_t end = m_position + count;
    if (end > m_data.size())
        m_data.resize(end);
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position = end;
    return count;
}

int64_t TStringStream::Seek(int64_t offset, SeekOrigin origin)
{
    m_position = SeekTarget(offset, origin, m_position, m_data.size());
    return static_cast<int64_t>(m_position);
}

void TStringStream::SetSize(int64_t size)
{
    if (size < 0)
        throw EStreamError("Negative stream size");
    m_data.resize(static_cast<size_t>(size));
}

} // namespace rtl
