// Opening a photo in the viewer window under Windows: a 24-megapixel JPEG (6000 x 4000) shown
// stretched to fit a 1280 x 800 window until it is painted, beside DecodePictureFile of the same file
// reduced within the same box the viewer asks for (the screen's size), which is the floor. Medians of
// alternating rounds (freeing the window not timed); the ratio is ours / the floor (goal 1.2).
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "config/MainConfig.h"
#include "platform/framework/Application.h"
#include "platform/framework/PictureCodec.h"
#include "viewer/ViewerBenchFiles.h"
#include "viewer/ViewerWindow.h"
#include "viewer/images/RuntimeImageFormats.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{

using namespace viewerbench;

constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
constexpr int kPhotoRounds = 9;

// A photo-like picture: smooth gradients with a fine pattern, so that the JPEG is not trivial.
std::string MakePhoto()
{
    framework::Bitmap bitmap(kPhotoWidth, kPhotoHeight);
    uint32_t* pixels = bitmap.Pixels();
    for (int y = 0; y < kPhotoHeight; ++y)
        for (int x = 0; x < kPhotoWidth; ++x)
        {
            // Red runs from left to right and green from top to bottom: x = 3000 gives 3000 * 255
            // / 6000 = 127.
            const uint32_t red = static_cast<uint32_t>(x * 255 / kPhotoWidth);
            const uint32_t green = static_cast<uint32_t>(y * 255 / kPhotoHeight);
            // The low six bits of x ^ y change from pixel to pixel and keep blue between 96 and
            // 159.
            const uint32_t blue = static_cast<uint32_t>((x ^ y) & 0x3F) + 96;
            pixels[static_cast<size_t>(y) * kPhotoWidth + x] = 0xFF000000u | red << 16 | green << 8 | blue;
        }
    return framework::EncodePicture(bitmap, framework::PictureFormat::Jpeg);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace framework;
    Application& application = Application::Instance();
    application.Initialize();
    const std::filesystem::path folder = viewerbench::RunFolder(argc, argv, "image-open-bench");
    if (folder.empty())
    {
        std::printf("no folder could be made for the photo: nothing to time\n");
        return 1;
    }
    const std::filesystem::path photo = folder / "image-open-bench.jpg";
    // Handed to remove_all, which then reports a failed clean-up here and does not throw.
    std::error_code error;
    {
        const std::string bytes = MakePhoto();
        // The enclosing block closes the file before the viewer and the decoder open it.
        std::ofstream file(photo, std::ios::binary);
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        {
            std::printf("the photo could not be made: nothing to time\n");
            // Closed by hand, because Windows would not delete the photo while this stream holds
            // it open.
            file.close();
            std::filesystem::remove_all(folder, error);
            return 1;
        }
    }
    config::ConfigDir = folder.string() + "\\";
    config::TMainSettings settings;
    config::SetDefaultOptions(settings);
    settings.viewerImageStretch = true;
    settings.viewerImageStretchLargeOnly = false;
    // The viewer gets a pointer to this local object, so it is set back to null before main ends
    // and `settings` goes away.
    viewer::SetViewerSettings(&settings);

    bool fitted = false;
    viewer::TViewerWindow* shown = nullptr;
    // Makes a new window on each call, so no round finds a picture already loaded. RedrawWindow
    // with RDW_UPDATENOW paints before it returns, which puts the painting inside the measured
    // time.
    const auto ours = [&]
    {
        viewer::TViewerWindow& window = application.Make<viewer::TViewerWindow>();
        window.SetBounds(0, 0, 1280, 800);
        window.Viewer().SetFileList({photo.string()});
        window.Viewer().LoadFileByIndex(0);
        window.Show();
        ::RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // Proves that a picture is shown and is no wider than the window; a photo left at 6000
        // pixels would fail. Each call overwrites it, so the value printed is that of the latest
        // round.
        fitted = window.Viewer().ImageShown() && window.Viewer().Image->Width() <= window.ClientWidth();
        shown = &window;
    };
    TPictureDecodeOptions options;
    options.fitWithin = {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    int decodedWidth = 0;
    int decodedHeight = 0;
    const auto floor = [&]
    {
        const TDecodedPicture picture = DecodePictureFile(photo.string(), options);
        decodedWidth = picture.bitmap.Width();
        decodedHeight = picture.bitmap.Height();
    };
    // Only `ours` runs under the clock. The window is destroyed after it, and the pending messages
    // are handled before the next round starts.
    const auto timedOurs = [&]
    {
        const double seconds = Seconds(ours);
        application.DestroyComponent(*shown);
        application.ProcessMessages();
        return seconds;
    };
    // One untimed run of each side, so that the costs of a first use do not fall into the first
    // measured round.
    timedOurs();
    floor();

    // First through the system's decoder, then through the formats start-up registers (JPEG by GDI+).
    bool shownEach = true;
    // The order matters: nothing here takes the registered formats back, so the system's decoder
    // has to be measured first.
    for (const bool startUpFormats : {false, true})
    {
        if (startUpFormats)
        {
            viewer::RegisterRuntimeImageFormats(viewer::EditPictureRegistry());
            // Another run whose time is dropped, since the newly registered formats are used for
            // the first time here.
            timedOurs();
        }
        std::vector<double> oursTimes, floorTimes;
        for (int round = 0; round < kPhotoRounds; ++round)
        {
            // Both sides take turns within each round, so a slow spell of the machine falls on
            // both and hardly moves the ratio.
            oursTimes.push_back(timedOurs());
            floorTimes.push_back(Seconds(floor));
        }
        const double a = Median(oursTimes), b = Median(floorTimes);
        std::printf("24 MP JPEG (%s), fitted=%d, decoded %dx%d: shown in the viewer %.1f ms; DecodePictureFile "
                    "%.1f ms; ratio %.2f (goal 1.2)\n",
                    startUpFormats ? "start-up's formats" : "system decoder", fitted ? 1 : 0, decodedWidth,
                    decodedHeight, a * 1e3, b * 1e3, a / b);
        // A failed pass stays failed, even when the next one succeeds. The ratio is only printed:
        // shown in 60 ms against 50 ms reads 1.20, and a higher one does not change the exit code.
        shownEach = shownEach && fitted && decodedWidth > 0 && decodedHeight > 0;
    }
    viewer::SetViewerSettings(nullptr);
    std::filesystem::remove_all(folder, error);
    if (!shownEach)
    {
        std::printf("the photo was not shown or not decoded: the timing is void\n");
        return 1;
    }
    return 0;
}
