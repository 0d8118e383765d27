// Photoshop documents made by ImageMagick from one PNG decode to that PNG's pixels; damaged and
// hostile headers and rows give the reader's error, never a picture of a size the file cannot hold.
#include "TestData.h"
#include "platform/rtl/Streams.h"
#include "viewer/images/PsdReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace viewer
{
namespace
{

// Reads the whole file as raw bytes; binary mode keeps Windows from changing line ends or stopping
// at a 0x1A byte. A file that cannot be opened gives an empty string and no error here.
std::string Fixture(const std::string& name)
{
    std::ifstream in(::testing_support::TestDataPath("viewer/psd/" + name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TPixels Read(const std::string& bytes)
{
    rtl::TStringStream stream(bytes);
    return ReadPsd(stream);
}

// Turns the reader's refusal into text that can be compared. An exception of a type not derived
// from EPsdError passes through and fails the test, so the table below also checks the type of the
// error.
std::string ErrorOf(const std::string& bytes)
{
    try
    {
        Read(bytes);
        return "no error";
    }
    catch (const EPsdError& error)
    {
        return error.what();
    }
}

// One fixture and how to work out its expected pixels: `grey` takes them from source.gray, one
// byte a pixel, and `alpha` says whether the document kept the PNG's alpha.
struct DocumentCase
{
    const char* file;
    bool grey;
    bool alpha;
};

class PsdDocuments : public testing::TestWithParam<DocumentCase>
{
};

TEST_P(PsdDocuments, DecodeToTheSourcePixels)
{
    const DocumentCase& c = GetParam();
    const std::string psd = Fixture(c.file);
    ASSERT_TRUE(IsPsd(psd));
    const TPixels pixels = Read(psd);
    ASSERT_EQ(pixels.width, 13);
    ASSERT_EQ(pixels.height, 7);
    const std::string rgba = Fixture("source.rgba");
    const std::string grey = Fixture("source.gray");
    // Four bytes for each of 13 x 7 pixels, 364 in all. The loop below indexes this string by
    // pixel, so a short reference must stop the test here.
    ASSERT_EQ(rgba.size(), 13u * 7 * 4);
    for (size_t i = 0; i < pixels.data.size(); ++i)
    {
        const auto byte = [](const std::string& bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); };
        // Without alpha in the document the expected pixel is opaque, and the multiplication below
        // then gives each colour back unchanged: (200 * 255 + 127) / 255 = 200.
        const uint8_t alpha = c.alpha ? byte(rgba, i * 4 + 3) : 255;
        // Adding 127 before the division rounds to the nearest value: 200 at alpha 128 is 25727 /
        // 255 = 100. The comparison is exact, so the reader has to round alike.
        const auto premultiplied = [alpha](uint8_t value) { return static_cast<uint8_t>((value * alpha + 127) / 255); };
        const uint32_t expected = c.grey
                                      ? PixelOf(byte(grey, i), byte(grey, i), byte(grey, i))
                                      : PixelOf(premultiplied(byte(rgba, i * 4)), premultiplied(byte(rgba, i * 4 + 1)),
                                                premultiplied(byte(rgba, i * 4 + 2)), alpha);
        ASSERT_EQ(pixels.data[i], expected) << c.file << " pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(ImageMagick, PsdDocuments,
                         testing::Values(DocumentCase{"rgb8-raw.psd", false, false},
                                         DocumentCase{"rgb8-rle.psd", false, false},
                                         DocumentCase{"rgb16-rle.psd", false, false},
                                         DocumentCase{"grey8-rle.psd", true, false},
                                         DocumentCase{"rgba8-rle.psd", false, true}));

// A header of 26 bytes and empty sections, then `data`.
std::string Document(uint16_t version, uint16_t channels, uint32_t height, uint32_t width, uint16_t depth,
                     uint16_t mode, const std::string& data)
{
    // Numbers go out high byte first, as the format stores them: a height of 30000 is 0x7530 and
    // becomes 00 00 75 30.
    std::string bytes = "8BPS";
    const auto u16 = [&bytes](uint16_t value)
    {
        bytes += static_cast<char>(value >> 8);
        bytes += static_cast<char>(value & 0xFF);
    };
    const auto u32 = [&](uint32_t value)
    {
        u16(static_cast<uint16_t>(value >> 16));
        u16(static_cast<uint16_t>(value & 0xFFFF));
    };
    u16(version);
    bytes += std::string(6, '\0');
    u16(channels);
    u32(height);
    u32(width);
    u16(depth);
    u16(mode);
    // Three section lengths of zero stand between the header and the image data, so `data` begins
    // with the two-byte compression number.
    u32(0);
    u32(0);
    u32(0);
    return bytes + data;
}

TEST(PsdReader, DamagedAndHostileDocumentsSayWhatIsWrong)
{
    // Compression 0, then the channels one after another: "ab" is red, "cd" green, "ef" blue, so
    // the first pixel is a, c, e. The explicit length 2 is needed because a literal would
    // otherwise end at its first zero byte.
    const std::string raw2x1 = std::string("\0\0", 2) + "abcdef"; // two pixels, three channels
    EXPECT_EQ(Read(Document(1, 3, 1, 2, 8, 3, raw2x1)).data,
              (std::vector<uint32_t>{PixelOf('a', 'c', 'e'), PixelOf('b', 'd', 'f')}));
    struct Case
    {
        std::string bytes;
        const char* error;
    };
    const std::string prefix = "Invalid Photoshop document: ";
    // Each document built by Document changes one thing in the valid one above, so one check alone
    // can refuse it. "8BPX" gets 22 zero bytes to reach the header's 26, past the length check. In
    // the last case 16000 rows of three channels need 48000 two-byte lengths, 96000 bytes; 95998
    // are there, one length short.
    const Case cases[] = {
        {"8BP", "the file ends in the header"},
        {"8BPX" + std::string(22, '\0'), "no signature"},
        {Document(2, 3, 1, 2, 8, 3, raw2x1), "large documents are not supported"},
        {Document(1, 3, 1, 2, 8, 4, raw2x1), "colour mode 4 is not supported"},
        {Document(1, 3, 1, 2, 32, 3, raw2x1), "32 bits a channel are not supported"},
        {Document(1, 2, 1, 2, 8, 3, raw2x1), "too few or too many channels"},
        {Document(1, 3, 0, 2, 8, 3, raw2x1), "the picture's size is out of range"},
        {Document(1, 3, 30000, 30000, 8, 3, raw2x1), "the picture's size is out of range"},
        {Document(1, 3, 1, 2, 8, 3, std::string("\0\0", 2) + "abcde"), "the file ends in the image data"},
        {Document(1, 3, 1, 2, 8, 3, std::string("\0\7", 2)), "compression 7 is not supported"},
        // PackBits rows: too short to make two bytes, longer than the file, and a run past the row.
        {Document(1, 3, 1, 2, 8, 3, std::string("\0\1\0\1\0\1\0\1", 8) + "\x01"), "a compressed row is short"},
        {Document(1, 3, 1, 2, 8, 3,
                  std::string("\0\1\0\2\0\2\0\x7F", 8) + "\xFF"
                                                         "a"),
         "the file ends in the image data"},
        {Document(1, 3, 1, 2, 8, 3,
                  std::string("\0\1\0\2\0\2\0\2", 8) + "\xFD"
                                                       "a"
                                                       "\xFF"
                                                       "b"
                                                       "\xFF"
                                                       "c"),
         "a compressed row is damaged"},
        // A huge picture whose rows the file does not hold costs nothing.
        {Document(1, 3, 16000, 16000, 8, 3, std::string("\0\1", 2) + std::string(95998, '\xFF')),
         "the file ends in the row lengths"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.bytes), prefix + c.error) << c.error;
    // A run that makes the row exactly, then the other channels.
    const std::string rle = std::string("\0\1\0\2\0\2\0\2", 8) + "\xFF"
                                                                 "a"
                                                                 "\xFF"
                                                                 "b"
                                                                 "\xFF"
                                                                 "c";
    // PackBits reads 0xFF as -1 and repeats the next byte 1 + 1 = 2 times, the row's width; 0xFD
    // in the damaged row is -3 and would make four. The literals are split after each hex escape
    // because a following "a", "b" or "c" would be read as another hex digit.
    EXPECT_EQ(Read(Document(1, 3, 1, 2, 8, 3, rle)).data,
              (std::vector<uint32_t>{PixelOf('a', 'b', 'c'), PixelOf('a', 'b', 'c')}));
}

} // namespace
} // namespace viewer
