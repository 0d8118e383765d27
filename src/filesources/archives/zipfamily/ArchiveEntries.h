// What the readers of our ZIP-family packer share: an entry as the archive describes it, the byte
// sources and sinks they read from and write to, and the error that carries a packer error code.
// Archives are outside data: every length is checked against what is there, and a name that would
// leave the folder it is extracted to (absolute, with a drive, or with a ".." part) is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zipfamily
{

// The packer error codes the readers raise.
constexpr int32_t kErrBadData = 12;
constexpr int32_t kErrBadArchive = 13; // a CRC that does not match
constexpr int32_t kErrUnknownFormat = 14;
constexpr int32_t kErrRead = 18;
constexpr int32_t kErrWrite = 19;
constexpr int32_t kErrAborted = 21;
constexpr int32_t kErrNotSupported = 24;

class EArchiveError : public std::runtime_error
{
public:
    EArchiveError(int32_t code, const std::string& what)
        : std::runtime_error(what)
        , m_code(code)
    {
    }
    int32_t Code() const noexcept { return m_code; }

private:
    int32_t m_code;
};

struct TEntry
{
    std::string name; // UTF-8, '\'-separated, no trailing separator
    uint64_t packedSize = 0;
    uint64_t size = 0;
    uint32_t crc = 0;
    uint32_t dosTime = 0;    // packed DOS date (high word) and time (low word)
    uint64_t fileTime = 0;   // UTC file time when the archive gives one, else 0
    uint32_t attributes = 0; // Windows attributes; 0x10 a folder
    bool directory = false;
    // A name that would leave the target: `name` is then the archive's own text ('\'-separated), so
    // that whoever lists it can refuse that entry by name and keep the others.
    bool unsafe = false;
    // Tar links: the target as the archive gives it ('/'-separated), and whether it is a hard link.
    std::string linkTarget;
    bool hardLink = false;
    // ZIP only.
    uint16_t method = 0;
    uint16_t flags = 0;
    uint64_t localHeaderOffset = 0;
    uint64_t dataOffset = 0;  // behind the local header, checked when the directory is read
    uint16_t aesStrength = 0; // WinZip AES: 1, 2, 3 for 128, 192, 256 bits; 0 none
    uint16_t aesMethod = 0;   // the method under the AES layer
    uint16_t aesVersion = 0;  // 1 AE-1 (with a CRC), 2 AE-2 (without)
};

// Random access, for ZIP.
class TByteSource
{
public:
    virtual ~TByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Raises EArchiveError(kErrRead) when fewer bytes are there.
    virtual void ReadAt(uint64_t offset, void* buffer, size_t count) = 0;
};

class TMemorySource : public TByteSource
{
public:
    TMemorySource(const void* data, size_t size)
        : m_data(static_cast<const unsigned char*>(data))
        , m_size(size)
    {
    }
    uint64_t Size() const override { return m_size; }
    void ReadAt(uint64_t offset, void* buffer, size_t count) override;

private:
    const unsigned char* m_data;
    size_t m_size;
};

// Sequential reading, for tar and gzip; Read answers 0 only at the end.
class TInputStream
{
public:
    virtual ~TInputStream() = default;
    virtual size_t Read(void* buffer, size_t count) = 0;
};

class TMemoryStream : public TInputStream
{
public:
    TMemoryStream(const void* data, size_t size)
        : m_data(static_cast<const unsigned char*>(data))
        , m_size(size)
    {
    }
    size_t Read(void* buffer, size_t count) override;

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_position = 0;
};

class TSink
{
public:
    virtual ~TSink() = default;
    virtual void Write(const void* data, size_t count) = 0;
};

class TStringSink : public TSink
{
public:
    void Write(const void* data, size_t count) override { bytes.append(static_cast<const char*>(data), count); }
    std::string bytes;
};

// '/' becomes '\', empty and "." parts go, a trailing separator goes. Raises EArchiveError(kErrBadData)
// for a name that is empty afterwards or would escape: a leading separator, a drive or a ':' anywhere,
// or a ".." part.
std::string SafeEntryName(const std::string& name);

// The name an entry is listed under: its safe form, or its own text with `unsafe` set. False for a name
// of "." parts alone ("./", the archive's own folder, which tar puts first): no entry at all.
bool TakeEntryName(const std::string& raw, TEntry& entry);

// Where a tar link points inside the archive, '\'-separated from its root: a symbolic link's target
// is taken from the link's own folder, a hard link's from the root. False for a target that is
// absolute, names a drive or a stream, or climbs above the root: such a link could lead a later entry
// out of the folder it is extracted to.
bool ResolveLinkTarget(const std::string& entryName, const std::string& linkTarget, bool hardLink, std::string& inside);

// The DOS date and time of a Unix time (seconds since 1970, UTC taken as local); 1980 at the earliest.
uint32_t UnixTimeToDosTime(int64_t unixTime) noexcept;
constexpr uint64_t UnixTimeToFileTime(int64_t unixTime) noexcept
{
    return static_cast<uint64_t>(unixTime + 11644473600LL) * 10000000ULL;
}

} // namespace zipfamily
