// The system's reparse-buffer layouts for junctions, symbolic links and WSL links, built and parsed
// without system calls. Parsing takes the buffer as outside data: every offset and length is checked
// against the bytes actually present.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

constexpr uint32_t kReparseTagMountPoint = 0xA0000003;
constexpr uint32_t kReparseTagSymlink = 0xA000000C;
constexpr uint32_t kReparseTagWslSymlink = 0xA000001D;

constexpr int32_t kAttributeDirectory = 0x10;
constexpr int32_t kAttributeReparsePoint = 0x400;

// A junction or a folder symbolic link: both the reparse-point and the directory bits are set.
constexpr bool IsFolderLinkAttr(int32_t attributes) noexcept
{
    return attributes != -1 && (attributes & kAttributeReparsePoint) != 0 && (attributes & kAttributeDirectory) != 0;
}

struct ReparseTarget
{
    uint32_t tag = 0;
    // The substitute name of a junction or symbolic link, as stored (with its "\??\" prefix).
    std::u16string name;
    // The target of a WSL link, UTF-8 as stored.
    std::string utf8Name;
};

// False when the buffer is too short for its tag's header or a name lies outside it. Tags other than
// the three above give true with both names empty.
bool ParseReparseBuffer(const uint8_t* data, size_t size, ReparseTarget& target);

// What a reparse point is to code that follows links: a junction or symbolic link (a name surrogate
// whose buffer parses), the file itself (other tags: a cloud placeholder, a deduplicated file), or
// damaged data.
enum class ReparseKind
{
    Link,
    PlainFile,
    Damaged
};

constexpr bool IsNameSurrogateTag(uint32_t tag) noexcept
{
    return (tag & 0x20000000) != 0;
}

ReparseKind ClassifyReparseBuffer(const uint8_t* data, size_t size);

// The mount-point buffer for a junction to `target` (a full path; a leading "\\?\" is dropped and
// "\??\" put in front). Empty when the name does not fit the system's 16 KiB limit.
std::vector<uint8_t> BuildJunctionBuffer(std::u16string_view target);

// A stored substitute name as the program shows it: "\??\UNC\server\share" gives "\\server\share",
// "\??\C:\x" gives "C:\x"; other names stay.
std::u16string StripNtPrefix(std::u16string_view name);

} // namespace foundation
