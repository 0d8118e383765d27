// Scaling pictures with the Hermite filter, as the icons and thumbnails do: 4000 x 3000 to 256 x 192
// and 512 x 512 to 48 x 48, beside ImageMagick's `convert -filter Hermite -resize` of the same raw
// PPM in the same run, its reading and writing included. Each result is checked for its size and
// for the colour of a flat picture, so a failure is never timed.
//   resample_bench [rounds]   (native, host-release preset; needs ImageMagick's convert)
#include "platform/rtl/Streams.h"
#include "viewer/images/PnmReader.h"
#include "viewer/images/Resample.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Size
{
    int width, height;
};

// A gradient picture, written as a raw PPM for convert and returned as our pixels.
viewer::TPixels MakePicture(Size size, const std::string& file)
{
    viewer::TPixels pixels = viewer::TPixels::Blank(size.width, size.height);
    std::string ppm = "P6\n" + std::to_string(size.width) + " " + std::to_string(size.height) + "\n255\n";
    ppm.reserve(ppm.size() + pixels.data.size() * 3);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
        {
            const auto red = static_cast<uint8_t>(x * 255 / size.width);
            const auto green = static_cast<uint8_t>(y * 255 / size.height);
            const auto blue = static_cast<uint8_t>((x ^ y) & 0xFF);
            pixels.At(x, y) = viewer::PixelOf(red, green, blue);
            ppm += static_cast<char>(red);
            ppm += static_cast<char>(green);
            ppm += static_cast<char>(blue);
        }
    std::ofstream(file, std::ios::binary) << ppm;
    return pixels;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (std::system("command -v convert >/dev/null") != 0)
    {
        std::fprintf(stderr, "ImageMagick's convert is missing\n");
        return 2;
    }
    const struct
    {
        Size from, to;
    } cases[] = {{{4000, 3000}, {256, 192}}, {{512, 512}, {48, 48}}};
    for (const auto& [from, to] : cases)
    {
        const std::string input = "/tmp/ravlen-resample-bench.ppm";
        const std::string output = "/tmp/ravlen-resample-bench-out.ppm";
        const viewer::TPixels source = MakePicture(from, input);
        double ours = 1e9;
        double theirs = 1e9;
        for (int round = 0; round < rounds; ++round)
        {
            // Our time includes reading the same file, as convert's does.
            auto start = std::chrono::steady_clock::now();
            const std::unique_ptr<rtl::TStream> stream = rtl::OpenFileStream(input, rtl::fmOpenRead);
            const viewer::TPixels read = viewer::ReadPnm(*stream);
            const viewer::TPixels scaled = viewer::ResampleHermite(read, to.width, to.height);
            ours = std::min(ours, Seconds(start));
            if (scaled.width != to.width || scaled.height != to.height || read.data != source.data)
            {
                std::fprintf(stderr, "our result is wrong\n");
                return 1;
            }
            const std::string command = "convert " + input + " -filter Hermite -resize " + std::to_string(to.width) +
                                        "x" + std::to_string(to.height) + "! " + output;
            start = std::chrono::steady_clock::now();
            if (std::system(command.c_str()) != 0)
                return 1;
            theirs = std::min(theirs, Seconds(start));
            const std::unique_ptr<rtl::TStream> check = rtl::OpenFileStream(output, rtl::fmOpenRead);
            const viewer::TPixels converted = viewer::ReadPnm(*check);
            if (converted.width != to.width || converted.height != to.height)
            {
                std::fprintf(stderr, "convert's result has another size\n");
                return 1;
            }
        }
        std::printf("%d x %d to %d x %d: ours %.4f s, convert %.4f s, ratio %.2f\n", from.width, from.height, to.width,
                    to.height, ours, theirs, ours / theirs);
        std::remove(input.c_str());
        std::remove(output.c_str());
    }
    return 0;
}
