/*
 * Runs the vector picture code against two readers: the built-in one, and the librsvg one backed
 * by the fake libraries in the test program's folder. The registered reader class is shared static
 * state, so the fixture saves it before a test and restores it afterwards. A test first installs a
 * reader, through RegisterVectorImages or through LoadLibrsvgReader and RegisterReaderClass, and
 * then asks for bitmaps. Results are judged by their size and by exact pixel values.
 */
#include "UniqueTempName.h"
#include "viewer/images/ProgramFolder.h"
#include "viewer/images/VectorImage.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace viewer
{
namespace
{

namespace fs = std::filesystem;

using image_tests::ProgramFolder;

// The span borrows the string's bytes. A literal passed inside a call lives until that full
// expression ends, but a stored span would dangle.
std::span<const std::uint8_t> BytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Reads the pixels as one packed run. An empty bitmap passes, so the size is checked separately.
bool AllOf(const framework::Bitmap& bitmap, std::uint32_t pixel)
{
    for (int i = 0; i < bitmap.Width() * bitmap.Height(); ++i)
        if (bitmap.Pixels()[i] != pixel)
            return false;
    return true;
}

// Alpha is the top byte: opaque, no red, full green, no blue.
constexpr std::uint32_t kGreen = 0xFF00FF00;

class VectorImageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = TVectorImage::ReaderClass();
        m_folder = fs::temp_directory_path() / testing_support::UniqueTempName("vector");
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        TVectorImage::RegisterReaderClass(m_saved);
        // The error_code overload keeps a failed deletion from throwing out of the teardown.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    std::string Write(const std::string& name, const std::string& text) const
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(m_folder / name, std::ios::binary) << text;
        return (m_folder / name).string();
    }

    std::shared_ptr<const TVectorReader> m_saved;
    fs::path m_folder;
};

// Without the three libraries, or with a set that lacks an entry point, our own reader serves.
TEST_F(VectorImageTest, OurReaderServesUnlessTheWholeLibrsvgSetLoads)
{
    EXPECT_FALSE(LoadLibrsvgReader(m_folder.string()));
    EXPECT_FALSE(LoadLibrsvgReader((ProgramFolder() / "fake-rsvg" / "incomplete").string()));
    // The program folder has no librsvg: start-up chooses ours.
    const auto chosen = RegisterVectorImages(ProgramFolder().string());
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->IsLibrsvg());
    EXPECT_EQ(TVectorImage::ReaderClass(), chosen);

    const std::string file = Write("box.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
                                              "<rect width='100' height='50' fill='#00ff00'/></svg>");
    // Ours renders for exactly the size asked; the kit places the picture inside it.
    const auto thumbnail = SvgThumbnailProvider(file, {200, 200});
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->Width(), 200);
    EXPECT_EQ(thumbnail->Height(), 200);
    // 100 x 50 fits 200 x 200 at factor 2, giving 200 x 100 with 50 empty rows above and below.
    // Row 100 is therefore inside the picture and row 10 is transparent.
    EXPECT_EQ(thumbnail->Pixels()[100 * 200 + 100], kGreen);
    EXPECT_EQ(thumbnail->Pixels()[10 * 200 + 100], 0u);
    const auto own = TVectorImage::LoadOwnSize(file);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->Width(), 100);
    EXPECT_EQ(own->Height(), 50);
    EXPECT_TRUE(AllOf(*own, kGreen));
    EXPECT_FALSE(SvgThumbnailProvider(Write("box.txt", "<svg/>"), {200, 200}));
    EXPECT_FALSE(SvgThumbnailProvider(Write("broken.svg", "<svg width='10"), {200, 200}));
    // librsvg's provider answers only for its own reader.
    EXPECT_FALSE(RsvgThumbnailProvider(file, {200, 200}));
}

TEST_F(VectorImageTest, TheLibrsvgReaderStretchesForASizeAndNeverEnlargesAThumbnail)
{
    const auto reader = LoadLibrsvgReader((ProgramFolder() / "fake-rsvg" / "complete").string());
    ASSERT_TRUE(reader) << "the fake librsvg set is built beside the tests";
    ASSERT_TRUE(reader->IsLibrsvg());
    TVectorImage::RegisterReaderClass(reader);

    // 100 x 50 for 32 x 32 fills the square: each axis is scaled on its own.
    const auto stretched = TVectorImage::CreateBitmapFromStream(BytesOf("<svg small/>"), 32, 32);
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->Width(), 32);
    EXPECT_EQ(stretched->Height(), 32);
    // The factors are 32/100 = 0.32 and 32/50 = 0.64. One common factor of 0.32 would leave the
    // lower 16 rows transparent and fail here.
    EXPECT_TRUE(AllOf(*stretched, kGreen));
    EXPECT_FALSE(TVectorImage::CreateBitmapFromStream(BytesOf("not a picture"), 32, 32));

    const std::string wide = Write("wide.svg", "<svg wide/>");
    const std::string small = Write("small.svgz", "<svg small/>");
    const auto fitted = RsvgThumbnailProvider(wide, {200, 200});
    ASSERT_TRUE(fitted);
    // 2000 x 1000 shrinks by 0.1 to fit the width.
    EXPECT_EQ(fitted->Width(), 200);
    EXPECT_EQ(fitted->Height(), 100);
    EXPECT_TRUE(AllOf(*fitted, kGreen));
    const auto kept = RsvgThumbnailProvider(small, {200, 200});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Width(), 100);
    EXPECT_EQ(kept->Height(), 50);
    // The text is the same as in wide.svg, so only the file name can cause the refusal.
    EXPECT_FALSE(RsvgThumbnailProvider(Write("wide.png", "<svg wide/>"), {200, 200}));
    const auto own = TVectorImage::LoadOwnSize(wide);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->Width(), 2000);
}

} // namespace
} // namespace viewer
