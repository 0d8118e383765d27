// Any bytes as the start of a JPEG file: the EXIF values or none, never a read outside the bytes
// given nor past the reader's cap.
#include "filesources/plugins/ExifReader.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so that the address sanitizer sees a read one byte past what the reader was given.
    const std::vector<uint8_t> bytes(data, data + size);
    filesources::TExifReader reader;
    reader.LoadFromBytes(bytes.data(), bytes.size());
    return 0;
}
