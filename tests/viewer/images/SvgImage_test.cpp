/*
 * Parses SVG text, plain or in gzip, renders it to premultiplied pixels and checks size, placement
 * and colour. The gzip inputs are put together by hand, with raw deflate data after a header whose
 * optional fields can be chosen, so that each way through the header is walked. Other inputs go
 * just past the limits on nesting, references, path points, picture size and inflated text, and
 * must give an empty result. Where the converter tools are installed, outside Windows, a set of
 * drawings is also compared pixel by pixel with librsvg's output.
 */
#include "UniqueTempName.h"
#include "viewer/images/SvgImage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace viewer
{
namespace
{

// A view that owns nothing, so `text` must outlive it. Called with kSquare it views a temporary
// string that is gone after the full expression, so a parsed picture must not point back into its
// input.
std::span<const std::uint8_t> BytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A gzip member of `text` with the header fields `flags` asks for.
std::string Gzip(const std::string& text, std::uint8_t flags)
{
    // The fixed ten bytes: signature, method 8 for deflate, the flags, then time, extra flags and
    // system. The optional fields have to follow in the format's order, which is extra data, name,
    // comment, header checksum, and not the order of the flag bits.
    std::string out = {'\x1f', '\x8b', '\x08', static_cast<char>(flags), 0, 0, 0, 0, 0, '\x03'};
    if (flags & 4)
        out += std::string("\x05\x00"
                           "extra",
                           7);
    if (flags & 8)
        out += std::string("drawing.svg\0", 12);
    if (flags & 16)
        out += std::string("a comment\0", 10);
    if (flags & 2)
        out += std::string("\x12\x34", 2);
    z_stream stream{};
    // Negative window bits make zlib write raw deflate data without its own header and trailer,
    // which is what a gzip member holds after the header written above.
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // A buffer of deflateBound's size lets one call with Z_FINISH write everything, so no loop is
    // needed here.
    std::vector<char> buffer(deflateBound(&stream, text.size()) + 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = static_cast<uInt>(buffer.size());
    deflate(&stream, Z_FINISH);
    out.append(buffer.data(), buffer.size() - stream.avail_out);
    deflateEnd(&stream);
    out += std::string(8, '\0'); // the trailer is not examined
    return out;
}

// The left half is red and the right half is not painted, so it must stay fully clear.
const char kSquare[] = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                       "<rect x='0' y='0' width='20' height='20' fill='#ff0000'/></svg>";

TEST(SvgImage, ParsesPlainAndCompressedPicturesAtTheirOwnSize)
{
    // 0 stands for the plain text without gzip; 30 is 2 + 4 + 8 + 16, all four optional fields at
    // once.
    for (std::uint8_t flags : {0, 2, 4, 8, 16, 30})
    {
        // Cast because a std::uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(flags));
        const std::string bytes = flags == 0 ? std::string(kSquare) : Gzip(kSquare, flags);
        const auto picture = TSvgPicture::Parse(BytesOf(bytes));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Width(), 40);
        EXPECT_EQ(picture->Height(), 20);
        const auto pixels = picture->Render();
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->At(5, 5), PixelOf(255, 0, 0));
        EXPECT_EQ(pixels->At(35, 5), 0u);
    }
}

TEST(SvgImage, FitsIntoTheAskedSizeKeepingItsAspect)
{
    const auto picture = TSvgPicture::Parse(BytesOf(kSquare));
    ASSERT_TRUE(picture);
    // 40 x 20 into 32 x 32: 32 x 16, centred vertically.
    const auto pixels = picture->Render(32, 32);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 32);
    EXPECT_EQ(pixels->height, 32);
    EXPECT_EQ(pixels->At(4, 3), 0u);
    EXPECT_EQ(pixels->At(4, 16), PixelOf(255, 0, 0));
    EXPECT_EQ(pixels->At(24, 16), 0u);
    EXPECT_EQ(pixels->At(4, 29), 0u);
}

// What does not parse or costs too much gives nothing, never a crash or an exhausted memory.
TEST(SvgImage, RefusesDamagedAndHostilePictures)
{
    // Well-formed, but 10,000 groups deep: a parser that calls itself for each level without a
    // limit could exhaust the stack.
    std::string deepNest = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
    for (int i = 0; i < 10000; ++i)
        deepNest += "<g>";
    deepNest += "<rect width='5' height='5'/>";
    for (int i = 0; i < 10000; ++i)
        deepNest += "</g>";
    deepNest += "</svg>";
    std::string manyPoints = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><path d='M0 0";
    for (int i = 0; i < 1000001; ++i)
        manyPoints += " L1 1";
    manyPoints += "'/></svg>";
    const std::string deflated = Gzip(kSquare, 8);
    std::string useChain = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                           "width='10' height='10'><rect id='u0' width='1' height='1'/>";
    // u1 to u17 and the last element make 18 references in a row before the rectangle is reached.
    // There is no cycle, so it is the length that has to be refused.
    for (int i = 1; i <= 17; ++i)
        useChain += "<use id='u" + std::to_string(i) + "' xlink:href='#u" + std::to_string(i - 1) + "'/>";
    useChain += "<use xlink:href='#u17'/></svg>";

    // Each case must fail at parsing already. The early gzip header announces a name, bit 8, and
    // ends after "name" without the closing zero. The cut stream loses 20 bytes, the eight of the
    // trailer and the last 12 of the deflate data, so it has no proper end.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not SVG at all", "just some text"},
        {"empty", ""},
        {"a use that refers to itself",
         "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><use id='me' href='#me'/></svg>"},
        {"a group that uses itself", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                     "<g id='g'><rect width='1' height='1'/><use href='#g'/></g></svg>"},
        {"a use chain of 18", useChain},
        {"a 10,000-deep group nest", deepNest},
        {"a path of a million points and one", manyPoints},
        {"a gzip header that ends early", std::string("\x1f\x8b\x08\x08\0\0\0\0\0\x03name", 14)},
        {"a cut deflate stream", deflated.substr(0, deflated.size() - 20)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(TSvgPicture::Parse(BytesOf(bytes))) << name;

    // A chain of 16 with no cycle is fine.
    std::string fine = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect id='u0' width='1' "
                       "height='1'/>";
    // u1 to u15 and the last element are 16 references, which must still be accepted. Here they
    // are written as href, in the refused chain as xlink:href.
    for (int i = 1; i <= 15; ++i)
        fine += "<use id='u" + std::to_string(i) + "' href='#u" + std::to_string(i - 1) + "'/>";
    fine += "<use href='#u15'/></svg>";
    EXPECT_TRUE(TSvgPicture::Parse(BytesOf(fine)));

    const auto picture = TSvgPicture::Parse(BytesOf(kSquare));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->Render(0, 10));
    // The limit is on the pixel count: 8192 x 8192 is 67,108,864 and allowed, and one row more is
    // too many. The allowed picture takes 256 MiB at four bytes a pixel, so the test needs that
    // much memory.
    EXPECT_FALSE(picture->Render(1 << 13, (1 << 13) + 1));
    EXPECT_TRUE(picture->Render(1 << 13, 1 << 13));
}

TEST(SvgImage, StopsInflatingABombAtTheCap)
{
    // A gigabyte of spaces deflates to about a megabyte; the reader must stop at 64 MiB.
    z_stream stream{};
    // Z_RLE looks for repeats of the preceding byte alone, which is enough for a run of spaces and
    // much quicker over a gigabyte.
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_RLE);
    std::string bomb = {'\x1f', '\x8b', '\x08', 0, 0, 0, 0, 0, 0, '\x03'};
    // One block of 16 MiB is fed 64 times into the same stream, so the test itself does not need
    // to hold the gigabyte.
    const std::string spaces(16 * 1024 * 1024, ' ');
    std::vector<char> out(1024 * 1024);
    for (int block = 0; block < 64; ++block)
    {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(spaces.data()));
        stream.avail_in = static_cast<uInt>(spaces.size());
        const int flush = block == 63 ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means that deflate may have more to give, so it is called again
        // until some room is left. The next block may be set only then, when the input has been
        // used up.
        do
        {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            bomb.append(out.data(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    // Makes sure that the input really is small, so that a refusal cannot come from the size of
    // the compressed bytes.
    ASSERT_LT(bomb.size(), 4u * 1024 * 1024);
    // Asked separately because spaces are no SVG: Parse would fail on them even without a cap, and
    // this call alone shows that the inflating stopped.
    EXPECT_FALSE(SvgTextOf(BytesOf(bomb)));
    EXPECT_FALSE(TSvgPicture::Parse(BytesOf(bomb)));
}

#ifndef _WIN32
// librsvg's converter is the yardstick: its pictures of the same files, read back as RGBA.
struct TReference
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

TReference RenderWithRsvg(const std::filesystem::path& svg, int size)
{
    // The quotes are needed because file names such as "viewbox meet.svg" contain a space.
    // pngtopam with -alphapam turns the PNG into a plain header followed by raw RGBA bytes, so no
    // PNG reader is involved.
    const std::string command = "rsvg-convert -w " + std::to_string(size) + " -h " + std::to_string(size) + " '" +
                                svg.string() + "' | pngtopam -alphapam";
    TReference reference;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return reference;
    std::string data;
    char buffer[65536];
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        data.append(buffer, read);
    ::pclose(pipe);
    const size_t end = data.find("ENDHDR\n");
    if (data.rfind("P7\n", 0) != 0 || end == std::string::npos)
        return reference;
    // The lines between "P7" and "ENDHDR" are pairs of a key and a value. For a key that is not
    // needed the value is read into `key` as well and dropped, which keeps the pairs in step.
    std::istringstream header(data.substr(3, end - 3));
    std::string key;
    int depth = 0;
    while (header >> key)
    {
        if (key == "WIDTH")
            header >> reference.width;
        else if (key == "HEIGHT")
            header >> reference.height;
        else if (key == "DEPTH")
            header >> depth;
        else
            header >> key;
    }
    const size_t bytes = static_cast<size_t>(reference.width) * reference.height * 4;
    // Seven is the length of "ENDHDR" with its line end; the pixels begin right after it. Other
    // than four channels, or too few bytes, gives an empty reference and not a partly filled one.
    if (depth != 4 || data.size() < end + 7 + bytes)
        return {};
    reference.rgba.assign(data.begin() + static_cast<std::ptrdiff_t>(end + 7),
                          data.begin() + static_cast<std::ptrdiff_t>(end + 7 + bytes));
    return reference;
}

TEST(SvgImage, DrawsLikeLibrsvg)
{
    if (std::system("command -v rsvg-convert >/dev/null && command -v pngtopam >/dev/null") != 0)
        GTEST_SKIP() << "rsvg-convert or netpbm is missing (scripts/setup installs them)";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / testing_support::UniqueTempName("svg");
    std::filesystem::create_directories(folder);
    // The tag is left open so that a drawing can add attributes such as viewBox before closing it.
    // All are square, so rendering to size x size scales both axes alike.
    const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' ";
    const std::vector<std::pair<const char*, std::string>> drawings = {
        {"shapes", head + "><rect x='10' y='10' width='40' height='30' fill='#3060c0'/>"
                          "<circle cx='70' cy='60' r='25' fill='#20a040'/>"
                          "<ellipse cx='30' cy='75' rx='20' ry='10' fill='#c03020'/></svg>"},
        {"arcs", head + "><path d='M10 50 A40 40 0 0 1 90 50 A20 30 0 1 0 10 50 Z' fill='#804000'/></svg>"},
        {"transforms", head + "><g transform='translate(50 50) rotate(30) scale(1.5 0.8)'>"
                              "<rect x='-20' y='-20' width='40' height='40' fill='#0080ff'/></g>"
                              "<rect x='5' y='5' width='20' height='20' transform='skewX(20)' fill='#ff8000'/></svg>"},
        {"viewbox meet", head + "viewBox='0 0 200 100'><rect width='200' height='100' fill='#a000a0'/></svg>"},
        {"viewbox slice", head +
                              "viewBox='0 0 200 100' preserveAspectRatio='xMinYMin slice'>"
                              "<rect width='100' height='100' fill='#00a0a0'/><rect x='100' width='100' height='100' "
                              "fill='#a0a000'/></svg>"},
        {"gradients",
         head +
             "><defs><linearGradient id='l' x1='0' y1='0' x2='1' y2='1'>"
             "<stop offset='0' stop-color='#ff0000'/><stop offset='1' stop-color='#0000ff'/>"
             "</linearGradient><radialGradient id='r' cx='0.4' cy='0.4' r='0.6'><stop offset='0' stop-color='#ffffff'/>"
             "<stop offset='1' stop-color='#008000'/></radialGradient></defs>"
             "<rect width='100' height='50' fill='url(#l)'/>"
             "<circle cx='50' cy='75' r='25' fill='url(#r)'/>"
             "<ellipse cx='50' cy='20' rx='40' ry='10' fill='url(#r)'/></svg>"},
        {"opacity", head + "><rect width='60' height='60' fill='#ff0000' opacity='0.5'/>"
                           "<rect x='40' y='40' width='60' height='60' fill='#0000ff' fill-opacity='0.4'/></svg>"},
        {"strokes", head + "><polyline points='10,90 30,20 50,90 70,20' fill='none' stroke='#000000' "
                           "stroke-width='6' stroke-linejoin='round'/>"
                           "<polyline points='10,50 40,10 90,50' fill='none' stroke='#c00000' stroke-width='5' "
                           "stroke-linejoin='bevel' stroke-linecap='square'/>"
                           "<line x1='10' y1='95' x2='90' y2='95' stroke='#0000c0' stroke-width='4' "
                           "stroke-dasharray='8 4'/></svg>"},
    };
    for (const auto& [name, text] : drawings)
    {
        const std::filesystem::path file = folder / (std::string(name) + ".svg");
        // The temporary stream closes here, so the converter, a separate process, finds the whole
        // file.
        std::ofstream(file, std::ios::binary) << text;
        const auto picture = TSvgPicture::Parse(BytesOf(text));
        ASSERT_TRUE(picture) << name;
        // One size below the drawing's own 100 and one above, so both reduction and enlargement
        // are compared.
        for (int size : {64, 256})
        {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(size));
            const TReference reference = RenderWithRsvg(file, size);
            ASSERT_EQ(reference.width, size);
            ASSERT_EQ(reference.height, size);
            const auto pixels = picture->Render(size, size);
            ASSERT_TRUE(pixels);
            double total = 0;
            int64_t far = 0;
            for (int i = 0; i < size * size; ++i)
            {
                const std::uint32_t pixel = pixels->data[static_cast<size_t>(i)];
                const unsigned alpha = Channel(pixel, kAlphaShift);
                // Ours is premultiplied, the converter's is not: compare premultiplied.
                const std::uint8_t* theirs = &reference.rgba[static_cast<size_t>(i) * 4];
                const int ours[4] = {Channel(pixel, kRedShift), Channel(pixel, kGreenShift), Channel(pixel, kBlueShift),
                                     static_cast<int>(alpha)};
                for (int c = 0; c < 4; ++c)
                {
                    // Alpha is compared as it is; colours are multiplied by it with rounding, so
                    // 200 at alpha 128 becomes 25727 / 255 = 100.
                    const int expected = c == 3 ? theirs[3] : (theirs[c] * theirs[3] + 127) / 255;
                    const int difference = std::abs(ours[c] - expected);
                    total += difference;
                    // Counts channel values that are clearly off. The mean alone would hide a
                    // small misplaced shape among thousands of equal pixels.
                    far += difference > 16;
                }
            }
            const double mean = total / (size * size * 4.0);
            EXPECT_LE(mean, 2.0);
            // One value in fifty may be far off, which leaves room for edges smoothed differently:
            // 327 of 16,384 at size 64 and 5,242 of 262,144 at size 256.
            EXPECT_LE(far, size * size * 4 / 50);
        }
    }
    std::filesystem::remove_all(folder);
}
#endif

} // namespace
} // namespace viewer
