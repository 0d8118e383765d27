#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "viewer/images/PnmReader.h"

#include <gtest/gtest.h>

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

TPnmImage Read(const std::string& bytes)
{
    rtl::TStringStream stream(bytes);
    return ReadPnmImage(stream);
}

std::string ErrorOf(const std::string& bytes)
{
    try
    {
        Read(bytes);
        return "no error";
    }
    catch (const rtl::EReadError& error)
    {
        return std::string("read: ") + error.what();
    }
    catch (const rtl::EConvertError&)
    {
        return "conversion";
    }
    catch (const rtl::Exception& error)
    {
        return error.what();
    }
}

TEST(PnmReader, TheFormatCheck)
{
    EXPECT_TRUE(IsPnm("P6\n"));
    EXPECT_TRUE(IsPnm("P7 "));
    EXPECT_TRUE(IsPnm("P1\t1"));
    EXPECT_FALSE(IsPnm("P8\n"));
    EXPECT_FALSE(IsPnm("P6"));
    EXPECT_FALSE(IsPnm("P6x"));
    EXPECT_FALSE(IsPnm("Q6\n"));
}

TEST(PnmReader, HeadersThatAreRefused)
{
    struct Case
    {
        std::string bytes, error;
    };
    const std::vector<Case> cases = {
        {"P7\n1 1\n255\n", "Unknown PNM subtype : 7"},
        {"X6\n1 1\n255\n", "Not a valid PNM image."},
        {"P2\n0 1\n255\n", "Invalid PNM header data"},
        {"P2\n1 1\n0\n", "Invalid PNM header data"},
        // Nearly 10^14 pixels: refused before anything is allocated.
        {"P5\n9999999 9999999\n255\n", "Invalid PNM header data"},
        {"P5\n16385 16384\n255\n", "Invalid PNM header data"},
        {"P2\n2 x\n255\n", "conversion"},
        // Binary rows come in blocks: a short stream is the stream's own read error.
        {"P5\n4 4\n255\n\x01\x02", "read: Stream read error"},
        {"P3\n1 1\n255\n1 2", "read: Failed to read from stream"},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(ErrorOf(testCase.bytes), testCase.error) << testCase.bytes;
}

uint16_t Gray(const TPnmImage& image, int x, int y = 0)
{
    return image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
}

TEST(PnmReader, SamplesAsThePartsCasesSay)
{
    // A comment between width and height.
    EXPECT_EQ(Read("P2\n2 # the height follows\n1\n255\n0 255\n").height, 1);
    // A plain bitmap's samples are single characters: "0110" is four pixels, and each sets its own.
    const TPnmImage joined = Read("P1\n5 1\n0110 1\n");
    EXPECT_EQ(Gray(joined, 0), 65535);
    EXPECT_EQ(Gray(joined, 1), 0);
    EXPECT_EQ(Gray(joined, 2), 0);
    EXPECT_EQ(Gray(joined, 3), 65535);
    EXPECT_EQ(Gray(joined, 4), 0);
    EXPECT_EQ(ErrorOf("P1\n2 1\n0 2\n"), "conversion");
    // Two-byte samples, most significant first, up to the maximum 1000.
    EXPECT_EQ(Gray(Read(std::string("P5\n1 1\n1000\n\x03\xE8", 15)), 0), 65535);
    EXPECT_EQ(Gray(Read("P2\n1 1\n65535\n256\n"), 0), 256);
    // Above the maximum: as bright as the maximum, not wrapped.
    EXPECT_EQ(Gray(Read("P2\n1 1\n255\n300\n"), 0), 65535);
    // Nine pixels wide in two bytes a row; the last seven bits of each row are not pixels.
    const TPnmImage packed = Read(std::string("P4\n9 2\n\xFF\x80\x00\x7F", 12));
    for (int x = 0; x < 9; ++x)
    {
        EXPECT_EQ(Gray(packed, x, 0), 0) << x;
        EXPECT_EQ(Gray(packed, x, 1), 65535) << x;
    }
    const TPnmImage colour = Read("P3\n1 1\n15\n15 0 7\n");
    EXPECT_EQ(colour.rgb, (std::vector<uint16_t>{65535, 0, 30583}));
}

#ifndef _WIN32
// Netpbm makes every kind from one picture; our reading equals what it reads back.
std::string RunCommand(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[65536];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            output.append(buffer, read);
        EXPECT_EQ(::pclose(pipe), 0) << command;
    }
    return output;
}

TEST(PnmReader, EveryKindAsNetpbmReadsIt)
{
    if (std::system("command -v pnmtopng >/dev/null && command -v pamdepth >/dev/null") != 0)
        GTEST_SKIP() << "netpbm is missing (scripts/setup installs it)";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ravlen-pnm-kinds";
    std::filesystem::create_directories(folder);
    const std::string base = (folder / "base.ppm").string();
    // 13 x 7 of varied colours, and a comment in the header.
    {
        std::ofstream out(base, std::ios::binary);
        out << "P6\n# made by the test\n13 7\n255\n";
        for (int i = 0; i < 13 * 7; ++i)
            out << static_cast<char>(i * 37) << static_cast<char>(255 - i * 11) << static_cast<char>(i * i);
    }
    struct Kind
    {
        const char* name;
        std::string make;
    };
    const std::vector<Kind> kinds = {
        {"P6 8-bit", "cat " + base},
        {"P3", "pnmtoplainpnm " + base},
        {"P6 16-bit", "pamdepth 65535 " + base},
        {"P3 maximum 1000", "pamdepth 1000 " + base + " | pnmtoplainpnm"},
        {"P5", "ppmtopgm " + base},
        {"P2", "ppmtopgm " + base + " | pnmtoplainpnm"},
        {"P5 16-bit", "ppmtopgm " + base + " | pamdepth 65535"},
        {"P4", "ppmtopgm " + base + " | pgmtopbm -threshold"},
        {"P1", "ppmtopgm " + base + " | pgmtopbm -threshold | pnmtoplainpnm"},
    };
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        const std::string file = RunCommand(kind.make);
        const TPnmImage ours = Read(file);
        // Netpbm's reading of the same file, as plain 16-bit samples.
        std::istringstream theirs(RunCommand(kind.make + " | pamdepth 65535 | pnmtoplainpnm"));
        std::string magic;
        int width = 0, height = 0, maximum = 1;
        theirs >> magic >> width >> height;
        if (magic != "P1")
            theirs >> maximum;
        ASSERT_EQ(width, ours.width);
        ASSERT_EQ(height, ours.height);
        const int channels = magic == "P3" ? 3 : 1;
        for (int i = 0; i < width * height; ++i)
            for (int c = 0; c < channels; ++c)
            {
                int value = 0;
                theirs >> value;
                const int expected = magic == "P1" ? (value ? 0 : 65535) : value;
                // Netpbm rounds where we truncate when a maximum other than 255 or 65535 is scaled.
                ASSERT_NEAR(ours.rgb[static_cast<size_t>(i) * 3 + c], expected, 1) << "pixel " << i;
            }
    }
    std::filesystem::remove_all(folder);
}
#endif

} // namespace
} // namespace viewer
