// The animated control in a form: playing on its timer, Transparent switched off reloading the file
// so that the transparent index shows its palette colour, and a huge declared screen costing what is
// shown.
#include "TestData.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/PictureCodec.h"
#include "viewer/AllocationHook.h"
#include "viewer/gif/GifBuilder.h"
#include "viewer/gif/GifViewer.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <psapi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace viewer
{
namespace
{

using testing_support::GifBuilder;
using testing_support::Rgb;

const std::vector<Rgb> kPalette{{255, 0, 0}, {0, 160, 0}, {0, 0, 255}, {255, 255, 0}};

class GifViewerGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        form.SetBounds(100, 100, 260, 160);
        form.SetColor(framework::Rgb(255, 255, 255));
        viewer = &form.Add<TGIFView>();
        viewer->SetBounds(10, 10, 200, 100);
        m_file = std::filesystem::temp_directory_path() /
                 ("gif-viewer-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++s_files) + ".gif");
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove(m_file, error);
        GuiTestFixture::TearDown();
    }
    std::string Write(const GifBuilder& gif)
    {
        std::ofstream(m_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(gif.bytes.data()), static_cast<std::streamsize>(gif.bytes.size()));
        return m_file.string();
    }
    // The colour on screen at a point of the control's client area.
    COLORREF ScreenPixel(int x, int y)
    {
        viewer->Invalidate();
        ::UpdateWindow(viewer->Handle());
        HDC dc = ::GetDC(viewer->Handle());
        const COLORREF color = ::GetPixel(dc, x, y);
        ::ReleaseDC(viewer->Handle(), dc);
        return color;
    }
    // With RAVLEN_GIF_SHOT set to a folder, the form is photographed there.
    void Photograph(const std::string& name)
    {
        const char* folder = std::getenv("RAVLEN_GIF_SHOT");
        if (!folder)
            return;
        ::UpdateWindow(form.Handle());
        RECT client{};
        ::GetClientRect(form.Handle(), &client);
        framework::Bitmap shot(client.right, client.bottom);
        HDC dc = ::GetDC(form.Handle());
        ::BitBlt(shot.Dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        ::ReleaseDC(form.Handle(), dc);
        shot.MakeOpaque();
        const std::string png = framework::EncodePicture(shot, framework::PictureFormat::Png);
        std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
            .write(png.data(), static_cast<std::streamsize>(png.size()));
    }

    framework::Form form;
    TGIFViewer* viewer = nullptr;
    std::filesystem::path m_file;
    static inline int s_files = 0;
};

TEST_F(GifViewerGui, PlaysAThreeFrameAnimationOnItsTimer)
{
    GifBuilder gif;
    gif.Screen(40, 30, kPalette);
    for (std::uint8_t color = 0; color < 3; ++color)
        gif.Control(dmNone, 5).Image({0, 0, 40, 30}, std::vector<std::uint8_t>(40 * 30, color));
    gif.Trailer();
    form.Show();
    viewer->SetCenter(true);
    viewer->LoadFromFile(Write(gif));
    EXPECT_EQ(viewer->GetFrameCount(), 3);
    EXPECT_EQ(viewer->TimerInterval(), 50u);
    EXPECT_EQ(ScreenPixel(100, 50), RGB(255, 0, 0));

    std::vector<int> frames;
    viewer->onFrameChange = [&](TGIFViewer& sender) { frames.push_back(sender.CurrentFrame()); };
    viewer->Start();
    ASSERT_TRUE(PumpUntil([&] { return frames.size() >= 7; }));
    viewer->Pause();
    EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 7), (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    const COLORREF shown[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    EXPECT_EQ(ScreenPixel(100, 50), shown[viewer->CurrentFrame()]);
    // The picture is centred: outside it the form shows.
    EXPECT_EQ(ScreenPixel(5, 5), RGB(255, 255, 255));
    Photograph("gif-playing");

    // Paused, nothing moves until Start, which goes on from the paused frame.
    const size_t seen = frames.size();
    const int paused = viewer->CurrentFrame();
    Settle();
    EXPECT_EQ(frames.size(), seen);
    viewer->Start();
    ASSERT_TRUE(PumpUntil([&] { return frames.size() > seen; }));
    EXPECT_EQ(frames[seen], (paused + 1) % 3);
    viewer->Stop();
    EXPECT_EQ(viewer->CurrentFrame(), 0);
}

TEST_F(GifViewerGui, TransparentOffReloadsAndShowsThePaletteColour)
{
    GifBuilder gif;
    gif.Screen(40, 30, kPalette);
    std::vector<std::uint8_t> pixels(40 * 30, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            pixels[static_cast<size_t>(y * 40 + x)] = 3; // yellow in the palette, the transparent index
    gif.Control(dmNone, 5, 3).Image({0, 0, 40, 30}, pixels).Trailer();
    form.Show();
    viewer->SetAutoStretchMode(smStretchAll);
    bool stretched = false;
    viewer->onStretchChanged = [&](TGIFViewer&, bool isStretched) { stretched = isStretched; };
    viewer->LoadFromFile(Write(gif));
    // Stretched to 133 × 100 at the left: red, then what lies behind.
    EXPECT_EQ(ScreenPixel(30, 50), RGB(255, 0, 0));
    EXPECT_EQ(ScreenPixel(100, 50), RGB(255, 255, 255));
    EXPECT_TRUE(stretched);
    Photograph("gif-transparent");
    viewer->SetTransparent(false);
    EXPECT_EQ(ScreenPixel(30, 50), RGB(255, 0, 0));
    EXPECT_EQ(ScreenPixel(100, 50), RGB(255, 255, 0));
    Photograph("gif-opaque");
}

TEST_F(GifViewerGui, BorderAndBevelsFrameTheCentredPicture)
{
    GifBuilder gif;
    gif.Screen(40, 30, kPalette).Image({0, 0, 40, 30}, std::vector<std::uint8_t>(40 * 30, 2)).Trailer();
    form.Show();
    viewer->border = true;
    viewer->borderWidth = 2;
    viewer->borderColor = framework::Rgb(255, 0, 0);
    viewer->SetBevelInner(TBevelCut::bvLowered);
    viewer->SetBevelOuter(TBevelCut::bvRaised);
    viewer->SetBevelWidth(2);
    viewer->SetCenter(true);
    viewer->LoadFromFile(Write(gif));
    EXPECT_EQ(ScreenPixel(0, 0), RGB(255, 0, 0)) << "the border line";
    EXPECT_EQ(ScreenPixel(199, 99), RGB(255, 0, 0));
    EXPECT_EQ(ScreenPixel(100, 50), RGB(0, 0, 255));
    EXPECT_EQ(ScreenPixel(20, 50), RGB(255, 255, 255));
    EXPECT_EQ(viewer->MeasureContent(-1), (framework::Size{40 + 2 * 4 + 2, 30 + 2 * 4 + 2}));
    Photograph("gif-border");
}

// The process's private memory (committed on Windows, touched under Wine), where bitmaps count; the
// allocation hook does not see them.
std::int64_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<std::int64_t>(counters.PagefileUsage);
}

// The fixture of a few dozen bytes declaring 16384 x 16384 (one blue pixel at the corner, erased by the
// second frame, which paints blue and red at (100, 5000)): shown whole in the form, then at its own
// size as the viewer lays it out in its scroll box, it costs a few MB, not the gigabyte of its screen.
TEST_F(GifViewerGui, AHugeDeclaredScreenCostsWhatIsShown)
{
    const std::string bytes = ::testing_support::ReadTestData("viewer/gif/huge-screen.gif");
    std::ofstream(m_file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    form.Show();
    Settle();
    const std::int64_t before = PrivateBytes();
    std::int64_t most = 0;
    viewer_test::LargestAllocation largest;
    viewer->SetAutoStretchMode(smStretchAll);
    viewer->LoadFromFile(m_file.string());
    ASSERT_EQ(viewer->GetFrameCount(), 2);
    // Scaled to 100 x 100: the sampled pixels are all the clear colour, so the form shows.
    EXPECT_EQ(ScreenPixel(50, 50), RGB(255, 255, 255));
    most = std::max(most, PrivateBytes() - before);

    // At its own size the control is far larger than the form, which shows a 240 x 120 piece of it.
    viewer->SetAutoStretchMode(smManual);
    viewer->SetStretch(false);
    viewer->SetBounds(-90, -4950, 16384, 16384);
    form.RunLayout();
    EXPECT_EQ(ScreenPixel(90, 4950), RGB(255, 255, 255));
    viewer->DisplayNextFrame();
    EXPECT_EQ(ScreenPixel(100, 5000), RGB(0, 0, 255));
    EXPECT_EQ(ScreenPixel(101, 5000), RGB(255, 0, 0));
    std::vector<int> frames;
    viewer->onFrameChange = [&](TGIFViewer& sender) { frames.push_back(sender.CurrentFrame()); };
    viewer->Start();
    ASSERT_TRUE(PumpUntil([&] { return frames.size() >= 2 && frames.back() == 0; }));
    viewer->Pause();
    EXPECT_EQ(ScreenPixel(101, 5000), RGB(255, 255, 255)) << "the first frame again";
    Photograph("gif-huge-screen");
    most = std::max(most, PrivateBytes() - before);
    EXPECT_LT(largest.Bytes(), size_t{4} << 20);
    EXPECT_LT(most, std::int64_t{16} << 20) << "bitmaps of the control";
}

} // namespace
} // namespace viewer
