// The native build reads file heads through the standard library, for the tests.
#include "filesources/plugins/DetectStr.h"

#include <fstream>

namespace filesources
{

int32_t ReadDetectFileHead(const std::string& fullPath, uint8_t* buffer, int32_t size)
{
    std::ifstream stream(fullPath, std::ios::binary);
    if (!stream)
        return -1;
    stream.read(reinterpret_cast<char*>(buffer), size);
    return static_cast<int32_t>(stream.gcount());
}

} // namespace filesources
