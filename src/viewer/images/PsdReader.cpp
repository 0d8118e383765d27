/*
 * Decodes the merged picture of a Photoshop document in one forward pass over the stream: the
 * header, three skipped sections, the compression word, then the samples plane by plane. TPsdInput
 * turns a short read into EPsdError, so the decoding code needs no checks of its own after a read.
 * ReadPsd proves that the header is supported and that the data fits in the file before it takes
 * the large buffers. It then gathers 8-bit planes and at the end joins them into premultiplied
 * pixels.
 */
#include "viewer/images/PsdReader.h"

#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace viewer
{
namespace
{

// Needed beside the limit on the sides: 30000 x 30000 is 900 million pixels, far above the
// 268,435,456 allowed here.
constexpr int64_t kMaxPixels = int64_t{1} << 28;
constexpr uint32_t kMaxSide = 30000;
constexpr uint16_t kModeGrey = 1;
constexpr uint16_t kModeRgb = 3;

[[noreturn]] void Fail(const std::string& what)
{
    throw EPsdError("Invalid Photoshop document: " + what);
}

// Reads big-endian numbers from a stream it borrows, which must outlive it. The size is taken
// once, at construction, and the position stays the stream's own.
class TPsdInput
{
public:
    explicit TPsdInput(rtl::TStream& stream)
        : m_stream(stream)
        , m_size(stream.GetSize())
    {
    }

    int64_t Left() { return m_size - m_stream.GetPosition(); }
    void Read(void* buffer, size_t count, const char* what)
    {
        // The count is compared first, so a request beyond the end fails without touching the
        // stream. The second test catches a stream that delivers less than its size promised.
        if (static_cast<int64_t>(count) > Left() || m_stream.Read(buffer, count) != count)
            Fail(std::string("the file ends in ") + what);
    }
    uint16_t U16(const char* what)
    {
        uint8_t bytes[2];
        Read(bytes, 2, what);
        // High byte first: the bytes 01 2C give 300.
        return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    }
    uint32_t U32(const char* what)
    {
        uint8_t bytes[4];
        Read(bytes, 4, what);
        // The casts come before the shifts, as a byte of 0x80 or more would otherwise be shifted
        // into the sign bit of an int.
        return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
               static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    }
    // A section of its own length, which must lie inside the file.
    void SkipSection(const char* what)
    {
        const uint32_t length = U32(what);
        // Compared in 64 bits, so a length above 2^31 does not turn negative and slip through.
        if (length > Left())
            Fail(std::string("the ") + what + " runs past the end");
        m_stream.Seek(length, rtl::SeekOrigin::Current);
    }

private:
    rtl::TStream& m_stream;
    int64_t m_size;
};

// One row of PackBits data into exactly `row.size()` bytes.
void UnpackRow(const uint8_t* packed, size_t length, std::vector<uint8_t>& row)
{
    size_t in = 0;
    size_t out = 0;
    while (in < length && out < row.size())
    {
        // A header of 0 to 127 copies the next header + 1 bytes, -1 to -127 repeats the next byte
        // 1 - header times, and -128 does nothing. For example FE 07 01 05 06 unpacks to 07 07 07
        // 05 06: -2 repeats 7 three times, then 1 copies two bytes.
        const auto header = static_cast<int8_t>(packed[in++]);
        if (header >= 0)
        {
            const size_t count = static_cast<size_t>(header) + 1;
            // Both ends are checked before the copy: the run must lie inside the packed bytes and
            // must fit in what is left of the row.
            if (in + count > length || out + count > row.size())
                Fail("a compressed row is damaged");
            std::copy(packed + in, packed + in + count, row.begin() + static_cast<std::ptrdiff_t>(out));
            in += count;
            out += count;
        }
        else if (header != -128)
        {
            const size_t count = static_cast<size_t>(1 - header);
            if (in >= length || out + count > row.size())
                Fail("a compressed row is damaged");
            std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(out), count, packed[in++]);
            out += count;
        }
    }
    // The loop also ends when the packed bytes run out, which leaves the row unfilled. Packed
    // bytes left over after a full row are ignored.
    if (out != row.size())
        Fail("a compressed row is short");
}

} // namespace

bool IsPsd(std::string_view head)
{
    // The length test must stay first, as it makes the two index accesses valid. The version is a
    // big-endian 1, hence the bytes 0 and 1.
    return head.size() >= 6 && head.substr(0, 4) == "8BPS" && head[4] == 0 && head[5] == 1;
}

TPixels ReadPsd(rtl::TStream& stream)
{
    TPsdInput input(stream);
    char signature[4];
    input.Read(signature, 4, "the header");
    if (std::string_view(signature, 4) != "8BPS")
        Fail("no signature");
    const uint16_t version = input.U16("the header");
    if (version != 1)
        Fail(version == 2 ? "large documents are not supported" : "unknown version");
    // Read to move past them; their values are not checked.
    uint8_t reserved[6];
    input.Read(reserved, 6, "the header");
    const uint16_t channels = input.U16("the header");
    // The file stores the height before the width.
    const uint32_t height = input.U32("the header");
    const uint32_t width = input.U32("the header");
    const uint16_t depth = input.U16("the header");
    const uint16_t mode = input.U16("the header");
    if (mode != kModeGrey && mode != kModeRgb)
        Fail("colour mode " + std::to_string(mode) + " is not supported");
    if (depth != 8 && depth != 16)
        Fail(std::to_string(depth) + " bits a channel are not supported");
    // Also the index of the transparency plane, when there is one.
    const int colours = mode == kModeRgb ? 3 : 1;
    if (channels < colours || channels > 56)
        Fail("too few or too many channels");
    // The sides are bounded before the product is formed, and the product is taken in 64 bits.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || int64_t{width} * height > kMaxPixels)
        Fail("the picture's size is out of range");
    // These three sections follow the header in this order, each behind its own 32-bit length.
    // Leaving one out would make the compression word come from the wrong place.
    input.SkipSection("colour mode data");
    input.SkipSection("image resources");
    input.SkipSection("layer and mask information");

    // The channels read: the colours and the transparency when there is one more channel.
    const int used = channels > colours ? colours + 1 : colours;
    const size_t sampleBytes = depth / 8;
    const size_t rowBytes = width * sampleBytes;
    const uint16_t compression = input.U16("the image data");
    if (compression != 0 && compression != 1)
        Fail("compression " + std::to_string(compression) + " is not supported");

    std::vector<uint16_t> rowLengths;
    // Counts the rows of all channels in the file, not just those used, because the table of row
    // lengths covers them all: 5 channels of 100 rows have 500 lengths in 1000 bytes.
    const size_t rows = static_cast<size_t>(channels) * height;
    if (compression == 1)
    {
        // Tested before the resize, so the header's counts alone cannot make the table grow.
        if (static_cast<int64_t>(rows) * 2 > input.Left())
            Fail("the file ends in the row lengths");
        rowLengths.resize(rows);
        // PackBits makes at most 128 bytes of every two, so a row shorter than that is damaged, and
        // together the rows must lie in the file: a small file never asks for a large picture.
        const size_t shortest = (rowBytes + 127) / 128 * 2;
        int64_t total = 0;
        for (uint16_t& length : rowLengths)
        {
            length = input.U16("the row lengths");
            // A row of 300 bytes needs at least (300 + 127) / 128 * 2 = 6 packed bytes: three runs
            // of two bytes each.
            if (length < shortest)
                Fail("a compressed row is short");
            total += length;
        }
        if (total > input.Left())
            Fail("the file ends in the image data");
    }
    else if (static_cast<int64_t>(rows) * static_cast<int64_t>(rowBytes) > input.Left())
        Fail("the file ends in the image data");

    // Planes of the high bytes: each channel in turn, row by row.
    std::vector<uint8_t> planes(static_cast<size_t>(used) * width * height);
    // Both row buffers are reused for all rows; `row` keeps its size, which is how UnpackRow knows
    // how much to produce.
    std::vector<uint8_t> row(rowBytes);
    std::vector<uint8_t> packed;
    for (int channel = 0; channel < used; ++channel)
        for (uint32_t y = 0; y < height; ++y)
        {
            if (compression == 1)
            {
                // The lengths are ordered like the data, all rows of the first channel and then
                // the next. The channels beyond `used` come last and stay unread.
                const uint16_t length = rowLengths[static_cast<size_t>(channel) * height + y];
                packed.resize(length);
                input.Read(packed.data(), length, "the image data");
                UnpackRow(packed.data(), length, row);
            }
            else
                input.Read(row.data(), rowBytes, "the image data");
            uint8_t* plane = planes.data() + (static_cast<size_t>(channel) * height + y) * width;
            // For 16-bit samples, 32768 gives (32768 * 255 + 32767) / 65535 = 128. The largest
            // product is about 16.7 million, well inside an int.
            if (sampleBytes == 1)
                std::copy(row.begin(), row.end(), plane);
            else
                // The nearest 8-bit value, as a 16-bit sample of v * 257 gives v back.
                for (uint32_t x = 0; x < width; ++x)
                    plane[x] = static_cast<uint8_t>(((row[x * 2] << 8 | row[x * 2 + 1]) * 255 + 32767) / 65535);
        }

    // Taken after the last read, so a file that fails while its rows are decoded never costs this
    // memory.
    TPixels pixels = TPixels::Blank(static_cast<int>(width), static_cast<int>(height));
    const size_t area = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < area; ++i)
    {
        const uint8_t red = planes[i];
        // Greyscale repeats its one plane in all three colours.
        const uint8_t green = colours == 3 ? planes[area + i] : red;
        const uint8_t blue = colours == 3 ? planes[2 * area + i] : red;
        const uint8_t alpha = used > colours ? planes[static_cast<size_t>(colours) * area + i] : 255;
        // Rounded to the nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. The result
        // cannot exceed alpha.
        const auto premultiply = [alpha](uint8_t value) { return static_cast<uint8_t>((value * alpha + 127) / 255); };
        pixels.data[i] = PixelOf(premultiply(red), premultiply(green), premultiply(blue), alpha);
    }
    return pixels;
}

} // namespace viewer
