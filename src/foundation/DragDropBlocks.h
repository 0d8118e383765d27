// The data blocks of the shell's file transfer, as bytes: the drop effect, the file list (CF_HDROP,
// a DROPFILES header and the names) and the single-name blocks, built from our names and read from
// blocks that other programs filled. The clipboard and drag and drop put them into global memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace foundation
{

// DROPEFFECT values of the "Preferred DropEffect" block.
constexpr uint32_t kDropEffectCopy = 1;
constexpr uint32_t kDropEffectMove = 2;
constexpr uint32_t kDropEffectLink = 4;

// The size of the DROPFILES header that starts a file-list block.
constexpr size_t kDropFilesHeaderSize = 20;

// The names (full UTF-8 paths) of one transfer and the blocks made from them.
class TDragDropInfo
{
public:
    explicit TDragDropInfo(uint32_t dropEffect) noexcept
        : m_dropEffect(dropEffect)
    {
    }
    void Add(std::string fileName) { m_files.push_back(std::move(fileName)); }
    const std::vector<std::string>& Files() const noexcept { return m_files; }
    uint32_t DropEffect() const noexcept { return m_dropEffect; }

    // One 32-bit value, little-endian.
    std::vector<uint8_t> MakeDropEffectBlock() const;
    // The DROPFILES header (list offset 20, the wide flag set) and the names in UTF-16, each ended
    // by a null and the list by a second one.
    std::vector<uint8_t> MakeHDropBlock() const;
    // The first name, null-ended: in the ANSI code page ("FileName") or UTF-16 ("FileNameW").
    std::vector<uint8_t> MakeFileNameBlock() const;
    std::vector<uint8_t> MakeFileNameWBlock() const;

private:
    uint32_t m_dropEffect;
    std::vector<std::string> m_files;
};

// The reader of dropped and pasted file lists.
class TFileDropTarget
{
public:
    // The names of a CF_HDROP block, as UTF-8. Whatever the header claims, only bytes inside the
    // block are read: a list offset outside it gives no names, and a name without its null ends at
    // the block's end. The wide flag chooses UTF-16 or the ANSI code page.
    static std::vector<std::string> FileNamesFromHDrop(std::span<const uint8_t> block);
};

} // namespace foundation
