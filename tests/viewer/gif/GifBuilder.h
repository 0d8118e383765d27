// Writing GIF files byte by byte for the tests: whole images with a plain LZW encoder that sends every
// index as its own code, or exact code lists to build damaged data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace viewer::testing_support
{

// Appends GIF blocks to one growing byte list, with each chained call writing its block straight
// away. Nothing checks or reorders the calls, so their order is the file's order and a test can
// leave a block out or write a damaged one. Image turns indices into codes and hands them to
// Codes, which writes the descriptor through Head, packs the codes into bits with Pack and cuts
// the result up with SubBlocks. Global and local palettes share TableBits and Table, so the size
// in the flags and the entries written agree.
struct Rgb
{
    std::uint8_t red, green, blue;
};

class GifBuilder
{
public:
    explicit GifBuilder(std::string signature = "GIF89a") { bytes.assign(signature.begin(), signature.end()); }
    GifBuilder& Screen(int width, int height, const std::vector<Rgb>& palette = {}, int background = 0)
    {
        Word(width);
        Word(height);
        // Four colours give TableBits 1 and the byte 0x81. Without a palette the byte is 0 and
        // Table writes nothing, so a reader does not look for a table.
        bytes.push_back(palette.empty() ? 0 : static_cast<std::uint8_t>(0x80 | TableBits(palette)));
        bytes.push_back(static_cast<std::uint8_t>(background));
        bytes.push_back(0);
        Table(palette);
        return *this;
    }
    // A graphic control: the disposal, the delay in hundredths, the transparent index (or none).
    GifBuilder& Control(int disposal, int delay, int transparentIndex = -1)
    {
        // The 4 counts the bytes up to the closing 0: the flags, two of delay and the index.
        bytes.insert(bytes.end(), {0x21, 0xF9, 4});
        bytes.push_back(static_cast<std::uint8_t>((disposal << 2) | (transparentIndex >= 0 ? 1 : 0)));
        Word(delay);
        bytes.push_back(static_cast<std::uint8_t>(transparentIndex >= 0 ? transparentIndex : 0));
        bytes.push_back(0);
        return *this;
    }
    GifBuilder& Comment(const std::string& text)
    {
        bytes.insert(bytes.end(), {0x21, 0xFE});
        // The length has one byte, so the text may hold 255 bytes at most.
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return *this;
    }
    struct Descriptor
    {
        Descriptor(int left, int top, int width, int height, bool interlaced = false,
                   std::vector<Rgb> localPalette = {})
            : left(left)
            , top(top)
            , width(width)
            , height(height)
            , interlaced(interlaced)
            , localPalette(std::move(localPalette))
        {
        }
        int left, top, width, height;
        bool interlaced;
        std::vector<Rgb> localPalette;
    };
    // `indices` in the order they are sent (an interlaced image's rows already in pass order).
    GifBuilder& Image(const Descriptor& d, const std::vector<std::uint8_t>& indices, int minCodeSize = 2,
                      int codeSizeByte = -1)
    {
        // With minCodeSize 2 the clear code is 4 and the end code 5: indices {0, 3} become {4, 0,
        // 3, 5}. An index must stay below the clear code, or it would be read as something other
        // than a pixel.
        std::vector<int> codes{1 << minCodeSize};
        codes.insert(codes.end(), indices.begin(), indices.end());
        codes.push_back((1 << minCodeSize) + 1);
        return Codes(d, codes, minCodeSize, codeSizeByte);
    }
    // Codes written at the sizes the decoder reads them at.
    GifBuilder& Codes(const Descriptor& d, const std::vector<int>& codes, int minCodeSize, int codeSizeByte = -1)
    {
        Head(d);
        // codeSizeByte changes only the size the file declares; the codes are still packed from
        // minCodeSize, so the two can be made to disagree.
        bytes.push_back(static_cast<std::uint8_t>(codeSizeByte >= 0 ? codeSizeByte : minCodeSize));
        SubBlocks(Pack(codes, minCodeSize));
        return *this;
    }
    // Ends after the local palette. The caller still has to add the code size byte and the data
    // blocks, as Codes does.
    GifBuilder& Head(const Descriptor& d)
    {
        bytes.push_back(0x2C);
        Word(d.left);
        Word(d.top);
        Word(d.width);
        Word(d.height);
        std::uint8_t packed = d.interlaced ? 0x40 : 0;
        if (!d.localPalette.empty())
            packed |= static_cast<std::uint8_t>(0x80 | TableBits(d.localPalette));
        bytes.push_back(packed);
        Table(d.localPalette);
        return *this;
    }
    // 600 bytes go out in blocks of 255, 255 and 90. Empty data leaves only the closing 0.
    GifBuilder& SubBlocks(const std::vector<std::uint8_t>& data)
    {
        for (size_t at = 0; at < data.size(); at += 255)
        {
            const size_t n = std::min<size_t>(255, data.size() - at);
            bytes.push_back(static_cast<std::uint8_t>(n));
            bytes.insert(bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                         data.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        bytes.push_back(0);
        return *this;
    }
    GifBuilder& Trailer()
    {
        bytes.push_back(0x3B);
        return *this;
    }
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }

    static std::vector<std::uint8_t> Pack(const std::vector<int>& codes, int minCodeSize)
    {
        const int clear = 1 << minCodeSize;
        int next = clear + 2, size = minCodeSize + 1;
        bool first = true, full = false;
        std::vector<std::uint8_t> out;
        std::uint32_t buffer = 0;
        int bits = 0;
        for (int code : codes)
        {
            // Codes fill the bytes from the low bit up. At most 7 bits wait from before and a code
            // has at most 12, so 32 bits are enough.
            buffer |= static_cast<std::uint32_t>(code & ((1 << size) - 1)) << bits;
            bits += size;
            while (bits >= 8)
            {
                out.push_back(static_cast<std::uint8_t>(buffer));
                buffer >>= 8;
                bits -= 8;
            }
            // The decoder's table, followed so that each code goes out at the size it is read at.
            if (code > next || code == clear)
            {
                next = clear + 2;
                size = minCodeSize + 1;
                first = true;
                full = false;
            }
            else if (code == clear + 1)
                break;
            else if (first)
                first = false;
            else if (!full)
            {
                // With minCodeSize 2, the first code after a clear adds no entry, the second moves
                // next from 6 to 7, and the third finds next at 7 and widens the size to 4 bits
                // for the fourth. At 12 bits the size stays until a clear code.
                if (next == (1 << size) - 1)
                {
                    if (size < 12)
                        ++size;
                    else
                        full = true;
                }
                if (next < 4096)
                    ++next;
            }
        }
        if (bits > 0)
            out.push_back(static_cast<std::uint8_t>(buffer));
        return out;
    }

    std::vector<std::uint8_t> bytes;

private:
    void Word(int value)
    {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
    static int TableBits(const std::vector<Rgb>& palette)
    {
        int bits = 0;
        while ((size_t{2} << bits) < palette.size())
            ++bits;
        return bits;
    }
    void Table(const std::vector<Rgb>& palette)
    {
        if (palette.empty())
            return;
        // The flags can only express powers of two, so five colours become eight entries, the last
        // three black.
        const size_t entries = size_t{2} << TableBits(palette);
        for (size_t i = 0; i < entries; ++i)
        {
            const Rgb c = i < palette.size() ? palette[i] : Rgb{0, 0, 0};
            bytes.insert(bytes.end(), {c.red, c.green, c.blue});
        }
    }
};

} // namespace viewer::testing_support
