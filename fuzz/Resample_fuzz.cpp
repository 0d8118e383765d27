// Any picture of up to 64 x 64 to any size up to 64 x 64 with every filter: no read outside the
// source, and premultiplied colour never above its alpha.
#include "viewer/images/Resample.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const int sourceWidth = data[0] % 64 + 1;
    const int sourceHeight = data[1] % 64 + 1;
    const int targetWidth = data[2] % 65;
    const int targetHeight = data[3] % 65;
    const viewer::TResampleFilter& filter = viewer::ResampleFilters[data[4] % viewer::ResampleFilters.size()];
    viewer::TPixels source = viewer::TPixels::Blank(sourceWidth, sourceHeight);
    const size_t bytes = std::min(size - 5, source.data.size() * 4);
    std::memcpy(source.data.data(), data + 5, bytes);
    viewer::TPixels target = viewer::TPixels::Blank(targetWidth, targetHeight);
    viewer::ResampleBitmap(source, target, filter.filter, filter.support);
    if (target.width != targetWidth || target.height != targetHeight)
        std::abort();
    for (uint32_t pixel : target.data)
        for (int shift : {0, 8, 16})
            if (viewer::Channel(pixel, shift) > (pixel >> 24))
                std::abort();
    return 0;
}
