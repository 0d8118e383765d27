// Any bytes as a plug-in library's header: a binary type, never a read past the bytes nor a throw.
#include "filesources/plugins/DefaultPlugins.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    filesources::GetBinaryTypeOfStream(in);
    return 0;
}
