#include "viewer/images/PnmReader.h"

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"

#include <algorithm>

namespace viewer
{

namespace
{

constexpr size_t kBufferSize = 1024;
constexpr int64_t kMaxPixels = int64_t(1) << 28;
constexpr size_t kMaxNumberLength = 7;

bool IsBlank(uint8_t byte)
{
    return byte == 9 || byte == 10 || byte == 13 || byte == 32;
}

class PnmStream
{
public:
    explicit PnmStream(rtl::TStream& stream)
        : m_stream(stream)
    {
    }

    uint8_t Byte()
    {
        if (m_position == m_filled)
        {
            m_filled = m_stream.Read(m_buffer, kBufferSize);
            m_position = 0;
            if (m_filled == 0)
                throw rtl::EReadError("Failed to read from stream");
        }
        return m_buffer[m_position++];
    }

    void Block(uint8_t* target, size_t count)
    {
        const size_t buffered = std::min(count, m_filled - m_position);
        std::copy(m_buffer + m_position, m_buffer + m_position + buffered, target);
        m_position += buffered;
        if (buffered < count)
            m_stream.ReadBuffer(target + buffered, count - buffered);
    }

    // The bytes the buffer and the stream still hold, as far as the stream can tell.
    uint64_t Available()
    {
        uint64_t rest = m_filled - m_position;
        try
        {
            const int64_t size = m_stream.GetSize();
            const int64_t position = m_stream.GetPosition();
            if (size > position)
                rest += static_cast<uint64_t>(size - position);
        }
        catch (const rtl::Exception&)
        {
        }
        return rest;
    }

    uint8_t NonBlank()
    {
        for (;;)
        {
            const uint8_t byte = Byte();
            if (byte == '#')
            {
                while (Byte() != '\n')
                {
                }
                continue;
            }
            if (!IsBlank(byte))
                return byte;
        }
    }

    // A plain bitmap's sample is one character, '0' or '1', blanks between them optional: "0110" is
    // four pixels, as the format and the tools that write it have it.
    bool Bit()
    {
        const uint8_t byte = NonBlank();
        if (byte != '0' && byte != '1')
            throw rtl::EConvertError(std::string("\"") + static_cast<char>(byte) + "\" is not a valid bit");
        return byte == '1';
    }

    uint32_t Number()
    {
        std::string text(1, static_cast<char>(NonBlank()));
        for (;;)
        {
            const uint8_t byte = Byte();
            if (IsBlank(byte))
                break;
            if (text.size() == kMaxNumberLength)
                break; // the byte read here is dropped
            text += static_cast<char>(byte);
        }
        if (text.find_first_not_of("0123456789") != std::string::npos)
            throw rtl::EConvertError("\"" + text + "\" is not a valid integer value");
        return static_cast<uint32_t>(std::stoul(text));
    }

private:
    rtl::TStream& m_stream;
    uint8_t m_buffer[kBufferSize];
    size_t m_filled = 0;
    size_t m_position = 0;
};

// To 16 bits: a byte of maximum 255 by 257, everything else by the integer formula, never above
// 65535 (a sample above the maximum is as bright as the maximum, not wrapped into a dark value).
uint16_t Scale(uint32_t value, uint32_t maximum, bool isByte)
{
    if (isByte && maximum == 255)
        return static_cast<uint16_t>(value * 257);
    if (!isByte && maximum == 65535)
        return static_cast<uint16_t>(std::min<uint32_t>(value, 65535));
    value = std::min(value, maximum);
    const uint64_t scaled =
        uint64_t(value) * (uint64_t(maximum) + 2) * 65535 / (uint64_t(maximum) * (uint64_t(maximum) + 2));
    return static_cast<uint16_t>(std::min<uint64_t>(scaled, 65535));
}

} // namespace

bool IsPnm(std::string_view head)
{
    return head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '7' &&
           IsBlank(static_cast<uint8_t>(head[2]));
}

TPnmImage ReadPnmImage(rtl::TStream& stream)
{
    PnmStream input(stream);
    if (input.Byte() != 'P')
        throw rtl::Exception("Not a valid PNM image.");
    const char subtype = static_cast<char>(input.Byte());
    if (subtype < '1' || subtype > '6')
        throw rtl::Exception(rtl::Format("Unknown PNM subtype : %s", {std::string(1, subtype)}));
    const int type = subtype - '0';
    const uint32_t width = input.Number();
    const uint32_t height = input.Number();
    const uint32_t maximum = (type == 1 || type == 4) ? 1 : input.Number();
    if (width < 1 || height < 1 || maximum == 0 || int64_t(width) * height > kMaxPixels)
        throw rtl::Exception("Invalid PNM header data");
    // A maximum above 255 in the binary forms means two bytes a sample, most significant first.
    const bool wide = maximum > 255;

    TPnmImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // Pixels are added as their data arrives, so a header that promises more than the file holds
    // costs no more memory than the file's own data.
    image.rgb.reserve(std::min<size_t>(size_t(width) * height * 3, size_t(1) << 20));
    const bool binaryBytes = (type == 5 || type == 6) && !wide;
    const auto sample = [&]() -> uint16_t
    {
        if (type == 2 || type == 3)
            return Scale(input.Number(), maximum, false);
        if (!wide)
            return Scale(input.Byte(), maximum, binaryBytes);
        const uint32_t high = input.Byte();
        return Scale(high << 8 | input.Byte(), maximum, false);
    };
    const auto gray = [&](uint16_t value) { image.rgb.insert(image.rgb.end(), 3, value); };

    // Binary samples of one byte: through a table, read in large blocks.
    if (binaryBytes)
    {
        uint16_t table[256];
        for (uint32_t value = 0; value < 256; ++value)
            table[value] = Scale(value, maximum, true);
        const size_t samplesPerPixel = type == 6 ? 3 : 1;
        uint64_t remaining = uint64_t(width) * height * samplesPerPixel;
        // All at once only when the data is there to fill it.
        if (input.Available() >= remaining)
            image.rgb.reserve(size_t(width) * height * 3);
        std::vector<uint8_t> block(size_t(1) << 16);
        while (remaining > 0)
        {
            const size_t count = static_cast<size_t>(std::min<uint64_t>(remaining, block.size()));
            input.Block(block.data(), count);
            const size_t at = image.rgb.size();
            image.rgb.resize(at + count * (4 - samplesPerPixel));
            uint16_t* out = image.rgb.data() + at;
            if (samplesPerPixel == 3)
                for (size_t i = 0; i < count; ++i)
                    out[i] = table[block[i]];
            else
                for (size_t i = 0; i < count; ++i)
                    out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = table[block[i]];
            remaining -= count;
        }
        return image;
    }

    for (uint32_t y = 0; y < height; ++y)
    {
        uint8_t bits = 0;
        for (uint32_t x = 0; x < width; ++x)
        {
            switch (type)
            {
            case 1:
                gray(input.Bit() ? 0 : 65535);
                break;
            case 4:
                if (x % 8 == 0)
                    bits = input.Byte();
                gray((bits >> (7 - x % 8)) & 1 ? 0 : 65535);
                break;
            case 2:
            case 5:
                gray(sample());
                break;
            default:
                for (int c = 0; c < 3; ++c)
                    image.rgb.push_back(sample());
                break;
            }
        }
    }
    return image;
}

TPixels ReadPnm(rtl::TStream& stream)
{
    const TPnmImage image = ReadPnmImage(stream);
    TPixels pixels = TPixels::Blank(image.width, image.height);
    for (size_t i = 0; i < pixels.data.size(); ++i)
        pixels.data[i] =
            PixelOf(static_cast<uint8_t>(image.rgb[3 * i] >> 8), static_cast<uint8_t>(image.rgb[3 * i + 1] >> 8),
                    static_cast<uint8_t>(image.rgb[3 * i + 2] >> 8));
    return pixels;
}

} // namespace viewer
