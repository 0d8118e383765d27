// Any bytes as a PNM file: a picture of the size its header says, or one of the reader's errors.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "viewer/images/PnmReader.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::TStringStream stream(std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        const viewer::TPixels pixels = viewer::ReadPnm(stream);
        if (pixels.width < 1 || pixels.height < 1 ||
            pixels.data.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height))
            std::abort();
    }
    catch (const rtl::Exception&)
    {
    }
    return 0;
}
