// A GIF file from arbitrary bytes: the loader reads it (or raises one of its messages), the screen
// stays within its bound, and every frame is composed and played through, forwards, backwards and with
// the cache on, without reading outside a buffer.
#include "platform/rtl/Exceptions.h"
#include "viewer/gif/GifAnimation.h"
#include "viewer/gif/GifImageLoader.h"

#include <cstdlib>
#include <memory>

namespace
{

struct Nothing : viewer::GifPicture
{
};

// Composition allocates the screen a few times over: inputs with larger screens only load, so that a
// run stays within the fuzzer's memory.
constexpr std::int64_t kComposedPixels = std::int64_t{1} << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    viewer::TGIFImageLoader loader;
    try
    {
        loader.LoadFromBytes({data, size});
    }
    catch (const rtl::Exception&)
    {
        return 0;
    }
    if (loader.ScreenWidth() < 1 || loader.ScreenHeight() < 1 || loader.ScreenWidth() > viewer::kMaxScreenSide ||
        loader.ScreenHeight() > viewer::kMaxScreenSide ||
        std::int64_t{loader.ScreenWidth()} * loader.ScreenHeight() > viewer::kMaxScreenPixels)
        std::abort();
    if (std::int64_t{loader.ScreenWidth()} * loader.ScreenHeight() > kComposedPixels)
        return 0;
    for (const bool cache : {false, true})
    {
        viewer::GifAnimation animation(loader, [](const viewer::TFastBitmap&) { return std::make_shared<Nothing>(); });
        animation.cache = cache;
        animation.displayInvalidFrames = size % 2 == 0;
        try
        {
            animation.AfterLoad();
        }
        catch (const rtl::Exception&)
        {
            continue;
        }
        const int frames = animation.GetFrameCount();
        for (int i = 0; i <= frames; ++i)
            animation.Tick();
        for (int i = 0; i < frames; ++i)
            animation.DisplayNextFrame();
        for (int i = 0; i < frames; ++i)
            animation.DisplayPreviousFrame();
    }
    return 0;
}
