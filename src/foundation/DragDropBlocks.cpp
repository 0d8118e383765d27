#include "foundation/DragDropBlocks.h"

#include "foundation/ConvEncoding.h"
#include "foundation/UnicodeUtils.h"

#include <cstring>

namespace foundation
{

namespace
{

void PutUint32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetUint32(std::span<const uint8_t> bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
    return value;
}

void AppendUtf16(std::vector<uint8_t>& bytes, const std::string& text)
{
    const std::string units = EncodeUtf16LEBytes(text);
    bytes.insert(bytes.end(), units.begin(), units.end());
    bytes.push_back(0);
    bytes.push_back(0);
}

} // namespace

std::vector<uint8_t> TDragDropInfo::MakeDropEffectBlock() const
{
    std::vector<uint8_t> block(4);
    PutUint32(block, 0, m_dropEffect);
    return block;
}

std::vector<uint8_t> TDragDropInfo::MakeHDropBlock() const
{
    // DROPFILES: pFiles, the drop point (two 32-bit values), fNC and fWide.
    std::vector<uint8_t> block(kDropFilesHeaderSize, 0);
    PutUint32(block, 0, static_cast<uint32_t>(kDropFilesHeaderSize));
    PutUint32(block, 16, 1);
    for (const std::string& file : m_files)
        AppendUtf16(block, file);
    block.push_back(0);
    block.push_back(0);
    return block;
}

std::vector<uint8_t> TDragDropInfo::MakeFileNameBlock() const
{
    const std::string name = m_files.empty() ? std::string() : m_files.front();
    std::string ansi = ConvertTextEncoding(name, "utf8", SystemEncodingName());
    std::vector<uint8_t> block(ansi.begin(), ansi.end());
    block.push_back(0);
    return block;
}

std::vector<uint8_t> TDragDropInfo::MakeFileNameWBlock() const
{
    std::vector<uint8_t> block;
    AppendUtf16(block, m_files.empty() ? std::string() : m_files.front());
    return block;
}

std::vector<std::string> TFileDropTarget::FileNamesFromHDrop(std::span<const uint8_t> block)
{
    std::vector<std::string> names;
    if (block.size() < kDropFilesHeaderSize)
        return names;
    const uint32_t offset = GetUint32(block, 0);
    const bool wide = GetUint32(block, 16) != 0;
    if (offset > block.size())
        return names;
    const std::span<const uint8_t> list = block.subspan(offset);
    const size_t unit = wide ? 2 : 1;
    size_t position = 0;
    while (position + unit <= list.size())
    {
        // One name: up to its null, or to the end of the block when the null is missing.
        size_t end = position;
        auto isNull = [&](size_t at) { return list[at] == 0 && (unit == 1 || list[at + 1] == 0); };
        while (end + unit <= list.size() && !isNull(end))
            end += unit;
        if (end == position)
            break; // the empty name that ends the list
        const std::string_view bytes(reinterpret_cast<const char*>(list.data()) + position, end - position);
        names.push_back(wide ? DecodeUtf16LEBytes(bytes) : ConvertTextEncoding(bytes, SystemEncodingName(), "utf8"));
        position = end + unit;
    }
    return names;
}

} // namespace foundation
