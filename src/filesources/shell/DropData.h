// What other programs drop on the program, as bytes and names: drop effects in both codings, the
// file group descriptors of virtual files, the names those files get in the temporary folder, and the
// text formats with the files dropped text becomes. No system calls: the OLE drop target feeds it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace filesources::shell
{

// DROPEFFECT bits and key-state bits as the system passes them.
constexpr uint32_t kDropEffectCopy = 1;
constexpr uint32_t kDropEffectMove = 2;
constexpr uint32_t kDropEffectLink = 4;
constexpr uint32_t kKeyShift = 0x4;
constexpr uint32_t kKeyControl = 0x8;

// The program's drop effects (the views' TDragDropEffect): none 0, copy 1, move 2, link 3.
int32_t DropEffectFromSystem(uint32_t dropEffect) noexcept;
uint32_t DropEffectToSystem(int32_t effect) noexcept;
// Ctrl + Shift link, Ctrl copy, Shift move, neither copy; Alt is not looked at.
uint32_t DropEffectAllowedByKeys(uint32_t keyState) noexcept;

// One virtual file of a file group descriptor.
struct TVirtualFileEntry
{
    std::string name; // UTF-8, as the other program gave it
    uint32_t flags = 0;
    uint64_t fileSize = 0;
    // FILETIME values of creation, last access and last write.
    std::array<uint64_t, 3> times{};
};

constexpr uint32_t kFdFileSize = 0x40;
constexpr uint32_t kFdCreateTime = 0x8;
constexpr uint32_t kFdAccessTime = 0x10;
constexpr uint32_t kFdWriteTime = 0x20;
constexpr size_t kFileDescriptorWSize = 592;
constexpr size_t kFileDescriptorASize = 332;

// The entries of a "FileGroupDescriptorW" (wide) or "FileGroupDescriptor" block. The count is held to
// the descriptors the block really holds; nothing for a block shorter than its count field. The ANSI
// names are converted by `fromAnsi` (the system's code page; Latin-1 when empty).
std::vector<TVirtualFileEntry> ParseFileGroupDescriptor(std::span<const uint8_t> block, bool wide,
                                                        std::string (*fromAnsi)(std::string_view) = nullptr);

// The name a virtual file may have inside the temporary folder: its last component with the characters
// a file name cannot hold replaced by "_"; nothing for "." and "..", device names (CON, NUL, COM1 ...),
// and names left empty.
std::optional<std::string> SafeDroppedFileName(std::string_view name);

// `name`, or when `taken` has it already (case-insensitively), the first free one by "TypeOfDuplicatedRename":
// 0 "Copy (2) a.txt", 1 "a (2).txt", 2 "a(2).txt". The result is added to `taken`.
std::string UniqueDroppedName(const std::string& name, std::set<std::string>& taken, int typeOfDuplicatedRename);

// The text formats in their fixed order; a lower desire level is preferred.
enum class TDroppedTextFormat
{
    RichText = 0,
    Html = 1,
    Unicode = 2,
    Simple = 3,
};
const char* TextFormatDisplayName(TDroppedTextFormat format);
// The offered formats ordered by their levels (`levels` indexed by the format), equal levels in the
// fixed order.
std::vector<TDroppedTextFormat> SortTextFormatsByPreference(std::vector<TDroppedTextFormat> offered,
                                                            const std::array<int, 4>& levels);

// The default name of the file a dropped text becomes: `stamp` (the date and time), the format's
// suffix and extension.
std::string DroppedTextFileName(TDroppedTextFormat format, const std::string& stamp, bool unicodeAsUtf8);
// The file's bytes from the format's block: up to the first zero byte (the first zero character for
// Unicode text, UTF-16LE), Unicode text written as UTF-8 after EF BB BF or as UTF-16 after FF FE.
std::string DroppedTextFileBytes(TDroppedTextFormat format, std::span<const uint8_t> block, bool unicodeAsUtf8);

} // namespace filesources::shell
