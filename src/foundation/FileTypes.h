// Values shared by the file primitives and their callers: the open-mode word, attribute bits, the
// attribute-copy options and the record that the elevated worker sends whole. No system header: the
// decoding is plain arithmetic and is tested natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace foundation
{

// Attribute word bits; kInvalidFileAttributes says that the path does not exist or can't be read.
constexpr uint32_t kAttrReadOnly = 0x1;
constexpr uint32_t kAttrHidden = 0x2;
constexpr uint32_t kAttrSystem = 0x4;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrArchive = 0x20;
constexpr uint32_t kAttrReparsePoint = 0x400;
constexpr uint32_t kAttrCompressed = 0x800;
constexpr uint32_t kAttrEncrypted = 0x4000;
constexpr uint32_t kInvalidFileAttributes = 0xFFFFFFFF;

// Reparse tags with this bit stand for another name (symbolic links, junctions).
constexpr uint32_t kReparseTagNameSurrogate = 0x20000000;

// Only reparse points that stand for another name are reported as links; deduplicated and cloud
// placeholder files look like plain files.
constexpr uint32_t CorrectReparseAttribute(uint32_t attributes, uint32_t reparseTag) noexcept
{
    if ((attributes & kAttrReparsePoint) != 0 && (reparseTag & kReparseTagNameSurrogate) == 0)
        attributes &= ~kAttrReparsePoint;
    return attributes;
}

// File times count 100 ns since 1601-01-01 UTC; 0 means "none".
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000;

// Seconds since 1970 of a file time; 0 for times before 1970.
constexpr int64_t FileTimeToUnixSeconds(uint64_t fileTime) noexcept
{
    return fileTime < kUnixEpochAsFileTime ? 0 : static_cast<int64_t>((fileTime - kUnixEpochAsFileTime) / 10000000);
}

// The open-mode word of FileOpen, FileCreate, FileAccessible and the file streams.
constexpr uint32_t kOpenRead = 0x0;
constexpr uint32_t kOpenWrite = 0x1;
constexpr uint32_t kOpenReadWrite = 0x2;
constexpr uint32_t kOpenAccessMask = 0x3;
constexpr uint32_t kShareNone = 0x10;  // as the code 0
constexpr uint32_t kShareRead = 0x20;  // others may read
constexpr uint32_t kShareWrite = 0x30; // others may write
constexpr uint32_t kShareAll = 0x40;   // others may read, write and delete
constexpr uint32_t kShareMask = 0xF0;
constexpr uint32_t kOpenCreate = 0xFF00; // for the streams: create rather than open
constexpr uint32_t kOpenWriteThrough = 0x10000;
constexpr uint32_t kOpenNoBuffering = 0x20000; // whole sectors from sector-aligned buffers
constexpr uint32_t kOpenKeepAccessTime = 0x40000;

// What an open-mode word asks of CreateFileW.
struct SystemOpenMode
{
    uint32_t access;
    uint32_t share;
    uint32_t flags; // FILE_FLAG_WRITE_THROUGH and FILE_FLAG_NO_BUFFERING
};

// Empty for an access of 3 or a sharing code above 4: such a word is a caller's mistake and never
// reaches the system.
std::optional<SystemOpenMode> DecodeOpenMode(uint32_t mode) noexcept;

// The options of FileCopyAttr, a set in a 32-bit word; its failure result is a set of the same kind.
enum TAttrCopyOption : uint32_t
{
    acoAttributes = 0x01,
    acoDateTime = 0x02,
    acoOwnerGroup = 0x04, // travels with acoPermissions on this platform
    acoPermissions = 0x08,
    acoExtAttributes = 0x10, // the NTFS compression state
    acoModTimeOnly = 0x20,
    acoAttributesArchive = 0x40, // the attribute word, with ARCHIVE added for files
    acoClearReadOnly = 0x80,     // modifier of the attribute copy
};

using TAttrCopyOptions = uint32_t;
constexpr size_t kAttrCopyErrorCount = 8; // one system error a bit

// Filled by FileGetAttrEx; the elevated worker sends it whole, so its layout is fixed at 44 bytes.
// Bytes 8 to 43 are the system's own attribute-data layout.
#pragma pack(push, 4)
struct TFileAttributeDataEx
{
    uint64_t size;
    uint32_t attributes;
    uint64_t creationTime;
    uint64_t lastAccessTime;
    uint64_t lastWriteTime;
    uint32_t sizeHigh;
    uint32_t sizeLow;
};
#pragma pack(pop)

static_assert(sizeof(TFileAttributeDataEx) == 44);
static_assert(offsetof(TFileAttributeDataEx, attributes) == 8);
static_assert(offsetof(TFileAttributeDataEx, creationTime) == 12);
static_assert(offsetof(TFileAttributeDataEx, lastAccessTime) == 20);
static_assert(offsetof(TFileAttributeDataEx, lastWriteTime) == 28);
static_assert(offsetof(TFileAttributeDataEx, sizeHigh) == 36);
static_assert(offsetof(TFileAttributeDataEx, sizeLow) == 40);

} // namespace foundation
