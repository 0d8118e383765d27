/*
 * Encodes small bitmaps and decodes hand-built or freshly encoded files, then compares sizes,
 * pixels and errors with what went in. The helpers at the top write BMP, GIF and TIFF files byte
 * by byte, so those readers are checked without a matching encoder; PNG and JPEG input comes from
 * EncodePicture and the icon from EncodeIconFile. Decoding returns the bitmap together with the
 * size of the source, which differ once a picture is reduced on reading. The later tests run the
 * codec on worker threads, where the imaging factory belongs to the thread that asked for it.
 */
#include "platform/framework/IconFile.h"
#include "platform/framework/PictureCodec.h"
#include "platform/framework/PictureCodecFactory.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace
{

using framework::Bitmap;
using framework::PictureFormat;

// Packs alpha into the top byte and blue into the lowest. The channels are not masked, so each
// must lie in 0 to 255 or it spills into its neighbour.
uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Red grows with x and green with y, while blue stays 128 and alpha 255. The division is by the
// full width, so the last column stays below 255: at width 16, x = 15 gives 15 * 255 / 16 = 239.
// Pixel 0 is 0xFF000080, never zero, which a later test relies on to tell a decoded picture from a
// blank one.
Bitmap Gradient(int width, int height)
{
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.Pixels()[y * width + x] = Argb(255, x * 255 / width, y * 255 / height, 128);
    return bitmap;
}

unsigned Channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFF;
}

// Appends one char at a time, so zero bytes are kept; a string literal holding them would end at
// the first one when appended.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

void Put16(std::string& s, unsigned v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

// Low half first, and Put16 writes its low byte first, so 0x12345678 is stored as 78 56 34 12, the
// little-endian order that BMP and the "II" form of TIFF use.
void Put32(std::string& s, uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// 2 x 2, 24 bits, rows bottom up and padded to four bytes.
std::string SmallBmp()
{
    std::string s = "BM";
    // The whole file: 14 bytes of file header, 40 of picture header and 16 of pixels. A row takes
    // 2 * 3 = 6 bytes and is padded to 8, and there are two rows.
    Put32(s, 14 + 40 + 16);
    Put32(s, 0);
    Put32(s, 14 + 40);
    Put32(s, 40);
    Put32(s, 2);
    Put32(s, 2);
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);
    Put32(s, 16);
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    // Each pixel is blue, green, red. The first row stored is red then green, the second blue then
    // white, each followed by two padding bytes.
    s += Bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0});
    return s;
}

// One red pixel: a two-colour table and the LZW codes clear, 0, end.
std::string SmallGif()
{
    return "GIF89a" + Bytes({1, 0, 1, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 0}) +
           Bytes({',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, ';'});
}

// 3 x 2 grey, one uncompressed strip.
std::string SmallTiff()
{
    std::string s = "II";
    Put16(s, 42);
    Put32(s, 8);
    // The strip offset 122 follows from the layout: 8 bytes of header, 2 for the entry count, 9 *
    // 12 for the entries and 4 for the link to a next directory. Another entry would move the
    // strip by 12 and change the count written below. The strip length 6 is 3 * 2 pixels of one
    // byte, and the entries stay in ascending tag order, as TIFF requires.
    const struct
    {
        unsigned tag, type;
        uint32_t value;
    } entries[] = {{256, 3, 3},   {257, 3, 2}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                   {273, 4, 122}, {277, 3, 1}, {278, 3, 2}, {279, 4, 6}};
    Put16(s, 9);
    for (const auto& e : entries)
    {
        Put16(s, e.tag);
        Put16(s, e.type);
        Put32(s, 1);
        // A 16-bit value sits in the first two bytes of the four-byte value field, so two zero
        // bytes fill it up; a 32-bit value takes the whole field.
        if (e.type == 3)
        {
            Put16(s, e.value);
            Put16(s, 0);
        }
        else
            Put32(s, e.value);
    }
    Put32(s, 0);
    s += Bytes({0, 50, 100, 150, 200, 255});
    return s;
}

std::string SmallIco()
{
    const Bitmap picture = Gradient(16, 16);
    return framework::EncodeIconFile(16, 16, picture.Pixels());
}

// Back buffers and pictures start from a bitmap that shows nothing until drawn on, after each resize too.
TEST(PictureCodecTest, ABitmapStartsTransparentBlackAtEverySize)
{
    Bitmap bitmap(64, 48);
    // The first pass keeps the size the bitmap was made with, the second grows it and the third
    // shrinks it back, so both directions of resizing are covered.
    for (const auto& [width, height] : {std::pair{64, 48}, std::pair{640, 480}, std::pair{64, 48}})
    {
        bitmap.SetSize(width, height);
        ASSERT_TRUE(bitmap.Pixels());
        const uint32_t* pixels = bitmap.Pixels();
        EXPECT_TRUE(std::all_of(pixels, pixels + width * height, [](uint32_t pixel) { return pixel == 0; }))
            << width << " x " << height;
        // Dirties every pixel, so that the next resize has old colour to wipe out. Without it the
        // later passes could succeed on memory that was zero already.
        bitmap.Clear(framework::Rgb(200, 100, 50));
    }
}

TEST(PictureCodecTest, PngKeepsThePixelsAndTheirAlpha)
{
    Bitmap bitmap(3, 2);
    // Covers full, zero and half alpha. No colour channel of the half-transparent pixel exceeds
    // its alpha of 128.
    const uint32_t pixels[] = {Argb(255, 255, 0, 0), Argb(255, 0, 255, 0),  Argb(255, 0, 0, 255),
                               Argb(0, 0, 0, 0),     Argb(128, 64, 32, 16), Argb(255, 10, 20, 30)};
    std::copy(std::begin(pixels), std::end(pixels), bitmap.Pixels());
    const std::string png = framework::EncodePicture(bitmap, PictureFormat::Png);
    ASSERT_EQ(png.substr(1, 3), "PNG");
    const auto decoded = framework::DecodePicture(png.data(), png.size());
    ASSERT_EQ(decoded.bitmap.Width(), 3);
    ASSERT_EQ(decoded.bitmap.Height(), 2);
    EXPECT_EQ(decoded.sourceSize, (framework::Size{3, 2}));
    // A difference of one per channel is allowed, because converting a half-transparent colour to
    // another alpha form and back can round.
    for (int i = 0; i < 6; ++i)
        for (const int shift : {0, 8, 16, 24})
            EXPECT_NEAR(Channel(decoded.bitmap.Pixels()[i], shift), Channel(pixels[i], shift), 1)
                << "pixel " << i << " shift " << shift;
}

TEST(PictureCodecTest, JpegIsOpaqueAndClose)
{
    Bitmap bitmap(64, 48);
    // A single flat colour leaves the lossy compression little to distort, so the narrow tolerance
    // of 8 below is enough.
    bitmap.Clear(framework::Rgb(200, 100, 50));
    const std::string jpeg = framework::EncodePicture(bitmap, PictureFormat::Jpeg);
    ASSERT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    framework::TPictureDecodeOptions options;
    options.format = PictureFormat::Jpeg;
    const auto decoded = framework::DecodePicture(jpeg.data(), jpeg.size(), options);
    ASSERT_EQ(decoded.sourceSize, (framework::Size{64, 48}));
    // Row 20, column 30, well inside the picture. Alpha must be exactly 255, since JPEG stores
    // none.
    const uint32_t pixel = decoded.bitmap.Pixels()[48 * 20 + 30];
    EXPECT_EQ(Channel(pixel, 24), 255u);
    EXPECT_NEAR(Channel(pixel, 16), 200, 8);
    EXPECT_NEAR(Channel(pixel, 8), 100, 8);
    EXPECT_NEAR(Channel(pixel, 0), 50, 8);
}

TEST(PictureCodecTest, EveryReadFormatDecodes)
{
    const struct
    {
        const char* name;
        std::string bytes;
        PictureFormat format;
        framework::Size size;
    } cases[] = {
        {"bmp", SmallBmp(), PictureFormat::Bmp, {2, 2}},
        {"gif", SmallGif(), PictureFormat::Gif, {1, 1}},
        {"tiff", SmallTiff(), PictureFormat::Tiff, {3, 2}},
        {"ico", SmallIco(), PictureFormat::Ico, {16, 16}},
        {"png", framework::EncodePicture(Gradient(5, 7), PictureFormat::Png), PictureFormat::Png, {5, 7}},
        {"jpeg", framework::EncodePicture(Gradient(9, 4), PictureFormat::Jpeg), PictureFormat::Jpeg, {9, 4}},
    };
    for (const auto& c : cases)
    {
        // Each file is read twice: first with the format left unset, so it has to be told from the
        // bytes, then with the format named.
        for (const bool named : {false, true})
        {
            framework::TPictureDecodeOptions options;
            if (named)
                options.format = c.format;
            // Caught inside the loop, so that one failing format is reported by name and the
            // remaining ones still run.
            try
            {
                const auto decoded = framework::DecodePicture(c.bytes.data(), c.bytes.size(), options);
                EXPECT_EQ(decoded.sourceSize, c.size) << c.name;
                EXPECT_EQ(decoded.bitmap.Width(), c.size.width) << c.name;
            }
            catch (const framework::EPictureError& error)
            {
                ADD_FAILURE() << c.name << (named ? " by name: " : ": ") << error.Message();
            }
        }
    }
    // The BMP's rows are stored bottom up: its first stored pixel (red) is the bottom-left one.
    const std::string bmp = SmallBmp();
    const auto decoded = framework::DecodePicture(bmp.data(), bmp.size());
    // The mask drops alpha, which a 24-bit BMP does not carry. With a width of 2, index 0 is the
    // top-left pixel, blue, and index 2 starts the bottom row, red.
    EXPECT_EQ(decoded.bitmap.Pixels()[0] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(decoded.bitmap.Pixels()[2] & 0xFFFFFF, 0xFF0000u);
}

TEST(PictureCodecTest, DamagedOrForeignBytesGiveAClearError)
{
    const std::string png = framework::EncodePicture(Gradient(40, 30), PictureFormat::Png);
    // The last case is an intact PNG: naming the wrong format must fail rather than fall back to
    // what the bytes say.
    const struct
    {
        const char* name;
        std::string bytes;
        std::optional<PictureFormat> format;
    } cases[] = {
        {"empty", "", std::nullopt},
        {"text", "just some text, not a picture at all", std::nullopt},
        {"cut PNG", png.substr(0, png.size() / 2), std::nullopt},
        {"PNG head only", png.substr(0, 40), std::nullopt},
        {"PNG named JPEG", png, PictureFormat::Jpeg},
    };
    for (const auto& c : cases)
    {
        framework::TPictureDecodeOptions options;
        options.format = c.format;
        try
        {
            framework::DecodePicture(c.bytes.data(), c.bytes.size(), options);
            // Reached only when nothing was thrown. An exception of another type passes the
            // handler below and fails the test too.
            ADD_FAILURE() << c.name << " decoded";
        }
        catch (const framework::EPictureError& error)
        {
            EXPECT_FALSE(error.Message().empty()) << c.name;
        }
    }
    EXPECT_THROW(framework::DecodePictureFile("C:\\no\\such\\picture.png"), framework::EPictureError);
    EXPECT_THROW(framework::EncodePicture(Bitmap(), PictureFormat::Png), framework::EPictureError);
    // Bmp can be read, as the test above shows, but not written, so asking for it is an error even
    // with a valid bitmap.
    EXPECT_THROW(framework::EncodePicture(Gradient(4, 4), PictureFormat::Bmp), framework::EPictureError);
}

TEST(PictureCodecTest, ALargePictureIsReducedWhileItIsRead)
{
    const std::string png = framework::EncodePicture(Gradient(1000, 500), PictureFormat::Png);
    framework::TPictureDecodeOptions options;
    // The box bounds the reduction loosely. The largest picture of this shape inside 128 x 128
    // would be 128 x 64, yet the result is 256 x 128, twice that, so a caller must not expect it
    // to fit the box. The source size still reports 1000 x 500.
    options.fitWithin = {128, 128};
    const auto decoded = framework::DecodePicture(png.data(), png.size(), options);
    EXPECT_EQ(decoded.sourceSize, (framework::Size{1000, 500}));
    EXPECT_EQ(decoded.bitmap.Width(), 256);
    EXPECT_EQ(decoded.bitmap.Height(), 128);
    // Already small enough: read as it is.
    options.fitWithin = {600, 600};
    EXPECT_EQ(framework::DecodePicture(png.data(), png.size(), options).bitmap.Width(), 1000);
}

TEST(PictureCodecTest, WorksOnThreadsWithAndWithoutAnApartment)
{
    for (const bool apartment : {false, true})
    {
        // Written by the worker and read here only after join, which orders the two accesses, so a
        // plain bool is enough.
        bool ok = false;
        std::thread worker(
            [&]
            {
                if (apartment)
                    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
                // An exception that leaves a thread's function ends the whole process, so it is
                // swallowed here and shows up as ok staying false.
                try
                {
                    const std::string jpeg = framework::EncodePicture(Gradient(32, 16), PictureFormat::Jpeg);
                    ok = framework::DecodePicture(jpeg.data(), jpeg.size()).bitmap.Width() == 32;
                }
                catch (const std::exception&)
                {
                }
                // Pairs with the CoInitializeEx above and stands after the try block, so it also
                // runs when the codec threw.
                if (apartment)
                    ::CoUninitialize();
            });
        worker.join();
        EXPECT_TRUE(ok) << (apartment ? "in an apartment" : "without one");
    }
}

// Each decoding once made the factory again, which under Wine cost more than the picture.
TEST(PictureCodecTest, EachThreadMakesOneFactoryAndKeepsIt)
{
    const std::string png = framework::EncodePicture(Gradient(24, 12), PictureFormat::Png);
    // Taken after the encoding above, so a factory made for this thread is already counted and the
    // difference at the end belongs to the two workers alone.
    const size_t before = framework::ImagingFactoriesMade();
    // The flags start true and are only ever combined with &&, so one bad round leaves them false
    // for good.
    struct TResult
    {
        bool decoded = true;
        bool sameFactory = true;
        const void* factory = nullptr;
    } results[2];
    // Both threads hold their factory at once, so neither could be handed the other's. A condition, not
    // std::barrier, whose atomic wait in this runtime once missed its wake-up and hung the test.
    std::mutex lock;
    std::condition_variable arrived;
    int started = 0;
    // The first thread to arrive waits, which releases the lock for the second; the second raises
    // the count to 2 and wakes it. The predicate guards against wake-ups without a notification.
    const auto bothStarted = [&]
    {
        std::unique_lock guard(lock);
        if (++started == 2)
            arrived.notify_all();
        else
            arrived.wait(guard, [&] { return started == 2; });
    };
    auto work = [&](TResult& result)
    {
        try
        {
            // Fetched before the meeting point, so both factories exist at the same time and
            // comparing their addresses means something.
            result.factory = framework::ThreadImagingFactory();
            bothStarted();
            for (int i = 0; i < 5; ++i)
            {
                const auto decoded = framework::DecodePicture(png.data(), png.size());
                result.decoded = result.decoded && decoded.bitmap.Width() == 24 && decoded.bitmap.Pixels()[0] != 0;
                result.decoded =
                    result.decoded && !framework::EncodePicture(decoded.bitmap, PictureFormat::Jpeg).empty();
                result.sameFactory = result.sameFactory && framework::ThreadImagingFactory() == result.factory;
            }
        }
        catch (const std::exception&)
        {
            result.decoded = false;
        }
    };
    // std::thread copies its arguments, so std::ref is needed for the worker to fill in this
    // array's element.
    std::thread first(work, std::ref(results[0]));
    std::thread second(work, std::ref(results[1]));
    first.join();
    second.join();
    for (const TResult& result : results)
    {
        EXPECT_TRUE(result.decoded);
        EXPECT_NE(result.factory, nullptr);
        EXPECT_TRUE(result.sameFactory);
    }
    EXPECT_NE(results[0].factory, results[1].factory);
    // Two threads did five decodings and five encodings each, yet only two factories may have been
    // added.
    EXPECT_EQ(framework::ImagingFactoriesMade() - before, 2u);
}

TEST(PictureCodecTest, FormatsByExtension)
{
    // Extensions come without a dot and in any case. An unknown or empty one, or one with a
    // trailing dot, gives no format instead of an error.
    const std::pair<const char*, std::optional<PictureFormat>> cases[] = {
        {"png", PictureFormat::Png},   {"PNG", PictureFormat::Png},  {"jpg", PictureFormat::Jpeg},
        {"JPeG", PictureFormat::Jpeg}, {"jpe", PictureFormat::Jpeg}, {"bmp", PictureFormat::Bmp},
        {"gif", PictureFormat::Gif},   {"tif", PictureFormat::Tiff}, {"TIFF", PictureFormat::Tiff},
        {"ico", PictureFormat::Ico},   {"txt", std::nullopt},        {"", std::nullopt},
        {"svg", std::nullopt},         {"png.", std::nullopt},
    };
    for (const auto& [extension, format] : cases)
        EXPECT_EQ(framework::PictureFormatOfExtension(extension), format) << extension;
}

} // namespace
