// Any bytes as a Photoshop document: a composite of the size its header says, or the reader's error.
#include "platform/rtl/Streams.h"
#include "viewer/images/PsdReader.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::TStringStream stream(std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        const viewer::TPixels pixels = viewer::ReadPsd(stream);
        if (pixels.width < 1 || pixels.height < 1 ||
            pixels.data.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height))
            std::abort();
    }
    catch (const viewer::EPsdError&)
    {
    }
    return 0;
}
