// The icon zip reader over any bytes: it either refuses the archive or indexes entries whose data lie
// inside it.
#include "fileviews/icons/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        fileviews::icons::TZipArchive zip(std::string(reinterpret_cast<const char*>(data), size));
        volatile unsigned sum = 0;
        for (int i = 0; i < zip.Count(); ++i)
        {
            const auto& item = *zip.Files().Items(i).Data;
            for (size_t b = 0; b < item.Size; ++b)
                sum = sum + item.Data[b];
        }
        zip.GetFileList("16");
        zip.GetFileList("16x16/places");
    }
    catch (const fileviews::icons::EInvalidContainer&)
    {
    }
    return 0;
}
