// Camera data of JPEG photographs: maker, model, size, orientation and the date taken from the EXIF
// block of the first APP1 segment. The file is outside input: every offset is checked against the
// bytes loaded, and a damaged block ends the reading with the values found so far.
#pragma once

#include "platform/rtl/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace filesources
{

class TExifReader
{
public:
    // No more of a file is ever read.
    static constexpr size_t kMaxLoadedBytes = 196608;

    // Clears the values first; true when an EXIF block was found and its first directory holds at
    // least one entry.
    bool LoadFromFile(const std::string& fileName);
    // The same over bytes in memory, of which at most kMaxLoadedBytes are looked at.
    bool LoadFromBytes(const uint8_t* data, size_t size);

    const std::string& Maker() const noexcept { return m_maker; }
    const std::string& Model() const noexcept { return m_model; }
    // 32 bits: panoramas are wider than 65535 pixels.
    uint32_t Width() const noexcept { return m_width; }
    uint32_t Height() const noexcept { return m_height; }
    uint16_t Orientation() const noexcept { return m_orientation; }
    // 0 when absent; local time as the camera wrote it.
    rtl::TDateTime DateTimeOriginal() const noexcept { return m_dateTimeOriginal; }

private:
    struct Entry
    {
        uint16_t tag = 0;
        uint16_t type = 0;
        uint32_t count = 0;
        uint32_t value = 0;
        uint8_t raw[4] = {};
    };
    struct EndOfData
    {
    };

    void Clear() noexcept;
    bool Parse();
    uint8_t ReadByte();
    uint16_t ReadBigEndian16();
    uint16_t Read16();
    uint32_t Read32();
    void Seek(uint64_t position);
    Entry ReadEntry();
    std::string EntryText(const Entry& entry);
    void SetDateTaken(const std::string& text);

    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    size_t m_headerPosition = 0;
    bool m_bigEndian = false;
    std::string m_maker;
    std::string m_model;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint16_t m_orientation = 0;
    rtl::TDateTime m_dateTimeOriginal = 0;
};

} // namespace filesources
