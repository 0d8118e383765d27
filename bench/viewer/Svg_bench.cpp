// SVG pictures read, parsed and rendered by our reader: 200 icon-sized drawings at 48 pixels and 5
// detailed drawings at 1024, beside librsvg's `rsvg-convert` of the same files in the same run, one
// process a file as it must be, with the start of a process on an empty SVG subtracted. Each of our
// results is checked for its size and for a drawn pixel, so a failure is never timed.
//   svg_bench [rounds]   (native, host-release preset after `scripts/deps build/host-release --headers`;
//                         needs rsvg-convert)
#include "viewer/images/SvgImage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Colour(std::mt19937& random)
{
    // Room for '#', six digits and the terminating zero. The mask keeps the value to six digits
    // and the format pads it: 255 gives "#0000ff".
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(random() & 0xFFFFFF));
    return text;
}

// An icon as themes draw them: a gradient body, an outline, a few strokes and a badge.
std::string Icon(std::mt19937& random)
{
    // Each Colour call advances the shared generator. The operands of << are evaluated left to
    // right since C++17, so the same seed gives the same icon.
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' viewBox='0 0 48 48'><defs>"
        << "<linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='" << Colour(random)
        << "'/><stop offset='1' stop-color='" << Colour(random) << "'/></linearGradient></defs>"
        << "<rect x='4' y='6' width='40' height='36' rx='5' fill='url(#g)' stroke='#333' stroke-width='1.5'/>";
    // Four waves starting at y = 14, 20, 26 and 32, all within the body. Their control points lie
    // 4 above and 4 below that height.
    for (int i = 0; i < 4; ++i)
        svg << "<path d='M10 " << 14 + i * 6 << " C18 " << 10 + i * 6 << " 30 " << 18 + i * 6 << " 38 " << 14 + i * 6
            << "' fill='none' stroke='" << Colour(random) << "' stroke-width='2' "
            << "stroke-linecap='round'/>";
    svg << "<circle cx='36' cy='36' r='8' fill='" << Colour(random) << "' opacity='0.9'/></svg>";
    return svg.str();
}

// A detailed drawing: 1,500 curved shapes, filled with gradients or colours, many outlined.
std::string Drawing(std::mt19937& random)
{
    // Spans the canvas; the divisors below turn the same range into short offsets.
    std::uniform_real_distribution<double> place(0, 1000);
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'><defs>";
    for (int g = 0; g < 8; ++g)
        svg << "<radialGradient id='r" << g << "'><stop offset='0' stop-color='" << Colour(random)
            << "'/><stop offset='1' stop-color='" << Colour(random) << "'/></radialGradient>";
    // The opaque ground covers the whole canvas, so the centre pixel that RenderAll tests is drawn
    // wherever the random shapes fall.
    svg << "</defs><rect width='1000' height='1000' fill='#f4f0e8'/>";
    for (int i = 0; i < 1500; ++i)
    {
        const double x = place(random), y = place(random);
        // The lower-case commands are relative to the start point, so a shape's size does not
        // depend on its place: the first curve ends at most 84 to the right and 50 down. Shapes
        // near an edge may run over it.
        svg << "<path d='M" << x << ' ' << y << " c" << place(random) / 10 << ' ' << -place(random) / 10 << ' '
            << place(random) / 8 << ' ' << place(random) / 8 << ' ' << place(random) / 12 << ' ' << place(random) / 20
            << " s" << -place(random) / 9 << ' ' << place(random) / 9 << ' ' << -place(random) / 14 << ' '
            << -place(random) / 30 << "z' fill='";
        // Every third shape takes a gradient. As 3 and 8 share no factor, i % 8 reaches all eight:
        // shapes 0, 3, 6 and 9 use r0, r3, r6 and r1.
        if (i % 3 == 0)
            svg << "url(#r" << i % 8 << ")";
        else
            svg << Colour(random);
        svg << "' fill-opacity='0.8'";
        // Only even shapes are outlined, and for even i the width 1 + i % 4 is either 1 or 3.
        if (i % 2 == 0)
            svg << " stroke='" << Colour(random) << "' stroke-width='" << 1 + i % 4 << "' stroke-linejoin='round'";
        svg << "/>";
    }
    svg << "</svg>";
    return svg.str();
}

// Reads in binary, so the bytes reach the parser unchanged. A file that cannot be opened gives an
// empty string.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Our side: each file read, parsed and rendered; false when a picture failed.
bool RenderAll(const std::vector<fs::path>& files, int size, double& seconds)
{
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& file : files)
    {
        // Parse is handed only a view of these bytes, so they are declared before the picture and
        // outlive it.
        const std::string bytes = ReadAll(file);
        const auto picture =
            viewer::TSvgPicture::Parse({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        if (!picture)
            return false;
        const auto pixels = picture->Render(size, size);
        // The null test comes first, as the others look into the picture. The centre, pixel 24 or
        // 512 each way, lies on the icon's body or the drawing's ground, so zero there means
        // nothing was drawn. `seconds` is set only when every file passed.
        if (!pixels || pixels->width != size || pixels->height != size || pixels->At(size / 2, size / 2) == 0)
            return false;
    }
    seconds = Seconds(start);
    return true;
}

// Runs one process per file, each overwriting `output`. A failure gives -1, which no measured time
// can be.
double Convert(const std::vector<fs::path>& files, int size, const fs::path& output)
{
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& file : files)
    {
        const std::string command = "rsvg-convert -w " + std::to_string(size) + " -h " + std::to_string(size) +
                                    " -o '" + output.string() + "' '" + file.string() + "'";
        if (std::system(command.c_str()) != 0)
            return -1;
    }
    return Seconds(start);
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number; at least one round must run, or the starting values
    // of 1e9 would be printed as times.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (std::system("command -v rsvg-convert >/dev/null") != 0)
    {
        std::fprintf(stderr, "rsvg-convert is missing (librsvg2-bin)\n");
        return 2;
    }
    const fs::path folder = fs::temp_directory_path() / "ravlen-svg-bench";
    // Clears what an earlier run left behind, so the folder holds only this run's files.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A fixed seed keeps the pictures the same from run to run. Icons and drawings draw on one
    // generator in turn, so changing the number of icons changes the drawings too.
    std::mt19937 random(1234);
    std::vector<fs::path> icons, drawings;
    for (int i = 0; i < 200; ++i)
    {
        icons.push_back(folder / ("icon" + std::to_string(i) + ".svg"));
        std::ofstream(icons.back(), std::ios::binary) << Icon(random);
    }
    for (int i = 0; i < 5; ++i)
    {
        drawings.push_back(folder / ("drawing" + std::to_string(i) + ".svg"));
        std::ofstream(drawings.back(), std::ios::binary) << Drawing(random);
    }
    const fs::path empty = folder / "empty.svg";
    // Has next to nothing to draw, so converting it costs little more than starting the process.
    std::ofstream(empty, std::ios::binary) << "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'/>";
    const fs::path output = folder / "out.png";

    const struct
    {
        const char* name;
        // Refers to the vectors above rather than copying them; they must stay unchanged while the
        // cases run.
        const std::vector<fs::path>& files;
        int size;
    } cases[] = {{"200 icons at 48 px", icons, 48}, {"5 drawings at 1024 px", drawings, 1024}};
    for (const auto& c : cases)
    {
        double ours = 1e9, theirs = 1e9, startsTime = 1e9;
        for (int round = 0; round < rounds; ++round)
        {
            double seconds = 0;
            if (!RenderAll(c.files, c.size, seconds))
            {
                std::fprintf(stderr, "%s: a picture did not render\n", c.name);
                return 1;
            }
            ours = std::min(ours, seconds);
            const double converted = Convert(c.files, c.size, output);
            // Converts the empty file as often as there are real files, 200 or 5 times, to match
            // the number of process starts in `converted`.
            const double starts = Convert(std::vector<fs::path>(c.files.size(), empty), 1, output);
            // Must come before the minimums below, where a -1 would win as the best time.
            if (converted < 0 || starts < 0)
            {
                std::fprintf(stderr, "%s: rsvg-convert failed\n", c.name);
                return 1;
            }
            // The best of each side's rounds: noise only ever adds.
            theirs = std::min(theirs, converted);
            startsTime = std::min(startsTime, starts);
        }
        // For example, 0.50 s of conversions less 0.40 s of starts leaves 0.10 s. The two minimums
        // may come from different rounds, so the difference can reach zero or below; the floor
        // keeps the ratio's divisor positive.
        theirs = std::max(theirs - startsTime, 1e-6);
        std::printf("%-22s ours %7.4f s  rsvg-convert %7.4f s (its %zu process starts, %7.4f s, subtracted)  "
                    "ratio %.2f\n",
                    c.name, ours, theirs, c.files.size(), startsTime, ours / theirs);
    }
    // Reached only when every case succeeded; after a failure the folder stays until the next run
    // clears it.
    fs::remove_all(folder);
    return 0;
}
