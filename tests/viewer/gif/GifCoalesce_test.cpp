// Composition against Debian's ImageMagick: animations made here by `convert` (interlaced, local
// palettes, each disposal, transparency, delays 0 and 5), every composed frame compared with what
// `convert -coalesce` makes of the same file. Fully transparent pixels compare as the clear colour.
#include "UniqueTempName.h"
#include "viewer/gif/GifAnimation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace viewer
{
namespace
{

namespace fs = std::filesystem;

// Makes GIF files with ImageMagick's convert in a temporary folder, composes them with
// GifAnimation and checks each pixel against ImageMagick's own coalesced output. Each test calls
// Make, which runs convert and returns the file's path, then Compare, which has the same file
// flattened to raw RGBA and reads both through ReadFile. The fixture owns the folder: SetUp
// creates it once convert is known to run, and TearDown removes it. A file that cannot be opened
// reads as empty, which Compare reports as a wrong size when it is the reference.
std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class GifCoalesce : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP() << "ImageMagick is Debian's: the comparison runs in the native build";
#endif
        if (std::system("convert -version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "ImageMagick's convert is not installed";
        m_folder = fs::temp_directory_path() / testing_support::UniqueTempName("gif-coalesce-");
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code error;
        // The error_code overload does not throw, so a failed removal cannot fail the test.
        // TearDown also runs after a skip in SetUp, when m_folder is still empty and there is
        // nothing to remove.
        fs::remove_all(m_folder, error);
    }
    fs::path Make(const std::string& name, const std::string& arguments)
    {
        const fs::path file = m_folder / name;
        // The arguments go to the shell as they are, so callers quote and escape for it
        // themselves. Only the folder and the file name are quoted here, and neither may contain a
        // single quote.
        const std::string command =
            "cd '" + m_folder.string() + "' && convert " + arguments + " '" + file.string() + "'";
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The path is
        // returned even when convert fails.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return file;
    }
    // Composes each frame and compares it with ImageMagick's; returns the delays.
    std::vector<int> Compare(const fs::path& file)
    {
        // The raw format has no header: full-screen frames follow one another at four bytes a
        // pixel. On a 40x30 screen a frame takes 4800 bytes, so pixel 5 of frame 2 starts at byte
        // 9620.
        const fs::path reference = m_folder / (file.stem().string() + ".rgba");
        const std::string command =
            "convert '" + file.string() + "' -coalesce -depth 8 'rgba:" + reference.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const std::vector<std::uint8_t> expected = ReadFile(reference);

        TGIFImageLoader loader;
        loader.LoadFromBytes(ReadFile(file));
        EXPECT_EQ(loader.ErrorList(), std::vector<std::string>{});
        // The callback returns nullptr; the pixels are read from Screen() alone.
        GifAnimation animation(loader, [](const TFastBitmap&) { return nullptr; });
        animation.AfterLoad();
        const size_t framePixels =
            static_cast<size_t>(loader.ScreenWidth()) * static_cast<size_t>(loader.ScreenHeight());
        EXPECT_EQ(expected.size(), framePixels * 4 * static_cast<size_t>(loader.FrameCount())) << file;
        std::vector<int> delays;
        // Frames are composed in ascending order from 0, since a disposal makes a GIF frame depend
        // on those before it.
        for (int frame = 0; frame < loader.FrameCount(); ++frame)
        {
            delays.push_back(loader.Frames()[static_cast<size_t>(frame)]->delay);
            animation.ComposeFrame(frame);
            const TFastBitmap& screen = animation.Screen();
            int differences = 0;
            // A frame the reference does not hold in full is passed over, which keeps the reads
            // inside expected. The size check above has already failed by then.
            for (size_t i = 0; i < framePixels && (frame + 1) * framePixels * 4 <= expected.size(); ++i)
            {
                const std::uint8_t* rgba = expected.data() + (static_cast<size_t>(frame) * framePixels + i) * 4;
                const TColor32 want = Color32(rgba[0], rgba[1], rgba[2], rgba[3]);
                const TColor32 got = screen.GetPixel(static_cast<int>(i % static_cast<size_t>(loader.ScreenWidth())),
                                                     static_cast<int>(i / static_cast<size_t>(loader.ScreenWidth())));
                // The counter rises only for a differing pixel, so all are counted while the first
                // three are printed. std::hex stays set on the stream, so it comes after the
                // decimal coordinates.
                if (!Color32Equal(want, got) && differences++ < 3)
                    ADD_FAILURE() << file.filename() << " frame " << frame << " pixel (" << i % loader.ScreenWidth()
                                  << ", " << i / loader.ScreenWidth() << "): " << std::hex << got << " want " << want;
            }
            EXPECT_EQ(differences, 0) << file.filename() << " frame " << frame;
        }
        return delays;
    }

    fs::path m_folder;
};

// Three frames: a red screen, a blue block inside it, a green block on a transparent ground.

TEST_F(GifCoalesce, EachDisposalWithTransparencyMatchesImageMagick)
{
    for (const std::string dispose : {"None", "Background", "Previous"})
    {
        SCOPED_TRACE(dispose);
        // The yellow square overlaps the lime rectangle, and the lime frame is transparent outside
        // its rectangle, so what each disposal leaves behind shows through. With None, pixel (20,
        // 10) is still blue under the lime frame.
        const fs::path file = Make(dispose + ".gif", "-dispose " + dispose + " -delay 5 -size 40x30 xc:red " +
                                                         "-page +10+5 -size 20x10 xc:blue " +
                                                         "-page +0+0 \\( -size 40x30 xc:none -fill lime -draw "
                                                         "'rectangle 5,5 15,25' \\) -page +3+3 -size 8x8 xc:yellow");
        // 5 hundredths of a second load as 50 ms.
        EXPECT_EQ(Compare(file), (std::vector<int>{50, 50, 50, 50}));
    }
}

TEST_F(GifCoalesce, MixedDisposalsAndOffsetsOfAnOptimisedAnimation)
{
    // Frames that differ a little: ImageMagick's optimiser writes small offset frames with
    // transparency and mixed disposals.
    const fs::path source = Make("moving.gif", "-delay 0 -size 60x40 xc:white -fill navy -draw 'circle 10,20 10,28' "
                                               "\\( +clone -fill white -draw 'rectangle 0,0 59,39' -fill navy -draw "
                                               "'circle 30,20 30,28' \\) \\( +clone -fill white -draw 'rectangle 0,0 "
                                               "59,39' -fill navy -draw 'circle 50,20 50,28' \\)");
    const fs::path optimised = Make("optimised.gif", "'" + source.string() + "' -layers OptimizeTransparency");
    // The delay of 0 given to convert is loaded as 100 ms. The two optimised files below are
    // compared by pixels only.
    EXPECT_EQ(Compare(source), (std::vector<int>{100, 100, 100}));
    Compare(optimised);
    const fs::path disposed = Make("disposed.gif", "'" + source.string() + "' -layers OptimizeFrame");
    Compare(disposed);
}

TEST_F(GifCoalesce, InterlacedAndLocalPalettes)
{
    // Gradients of different hues: each frame needs its own palette.
    const fs::path file = Make("palettes.gif", "-delay 5 -interlace GIF -size 50x37 gradient:red-blue "
                                               "gradient:yellow-green -size 50x37 plasma:fractal -seed 1");
    Compare(file);
    const fs::path plain = Make("plain.gif", "-delay 5 -size 50x37 gradient:red-blue gradient:yellow-green");
    Compare(plain);
}

} // namespace
} // namespace viewer
