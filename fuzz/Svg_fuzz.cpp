// Any bytes as an SVG or SVGZ file, parsed within the bounds and rendered small: nothing (also a render
// beyond the bounds), or a picture of exactly the size asked for.
#include "viewer/images/SvgImage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto picture = viewer::TSvgPicture::Parse({data, size});
    if (!picture)
        return 0;
    if (picture->Width() < 1 || picture->Height() < 1)
        std::abort();
    const auto pixels = picture->Render(24, 16);
    if (pixels && (pixels->width != 24 || pixels->height != 16 || pixels->data.size() != 24u * 16u))
        std::abort();
    return 0;
}
